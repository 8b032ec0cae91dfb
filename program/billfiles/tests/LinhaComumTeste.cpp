// The usual line of a group is read at once: its shape is recognised as a byte-by-byte look
// recognises it, whatever byte stands at whatever place, and a file validated with that reading
// writes the very rows, outcome, marker and error window of the general reading, for lines with
// every kind of finding, with blanks, signs, bytes above 127, tabs, and lines shorter or longer
// than the usual 160 bytes.
#include "program/billfiles/CamposConta.h"
#include "program/billfiles/tests/ApoioConta.h"
#include "program/billfiles/tests/LinhasUsuais.h"

#include <QFileInfo>

using namespace zub;
using namespace zub::teste;

namespace LinhaComumTeste {

namespace Des = smh::DesignativoConta;
namespace Lan = smh::LancamentoConta;

TEST(LinhaComum, FormaComoAoOlharByteAByte) {
    const QByteArray honorario = LinhaUsualDeHonorario(), despesa = LinhaUsualDeDespesa();
    ASSERT_EQ(honorario.size(), 160);
    ASSERT_EQ(despesa.size(), 160);
    EXPECT_TRUE(campos_conta::LinhaComumPorByte(honorario));
    EXPECT_TRUE(campos_conta::LinhaComumPorByte(despesa));
    // Every byte of the two lines replaced by each of these bytes.
    const char trocas[] = {' ', '0',  '1',  '9',    '/',    ':',    '-',    '+',
                           'A', '\t', '\0', '\x7f', '\x80', '\xa0', '\xb0', '\xff'};
    int comuns = 0, outras = 0;
    for (const QByteArray& base : {honorario, despesa})
        for (qsizetype i = 0; i < base.size(); ++i)
            for (const char b : trocas) {
                QByteArray l = base;
                l[i] = b;
                const bool esperado = campos_conta::LinhaComumPorByte(l);
                ASSERT_EQ(campos_conta::LinhaComum(l), esperado) << "byte " << i << " = " << int(quint8(b));
                (esperado ? comuns : outras)++;
            }
    EXPECT_GT(comuns, 400);
    EXPECT_GT(outras, 1000);
    // The code and unit half blanks, half zeros; other lengths.
    QByteArray misto = despesa;
    misto.replace(69, 13, QByteArray(13, ' '));
    const QList<QByteArray> casos = {
        misto, honorario.left(159),  honorario + ' ',     honorario.left(85), honorario + QByteArray(40, ' '),
        {},    QByteArray(160, ' '), QByteArray(160, '0')};
    for (const QByteArray& l : casos) {
        EXPECT_FALSE(campos_conta::LinhaComumPorByte(l)) << l.constData();
        EXPECT_FALSE(campos_conta::LinhaComum(l)) << l.constData();
    }
}

// The rows, outcome, marker and error windows of one validation.
struct Resultado {
    QList<QStringList> rows;
    int modo = 0;
    bool cancelado = false, marcador = false;
    QStringList janelas;
    bool operator==(const Resultado&) const = default;
};
void PrintTo(const Resultado& r, std::ostream* os) {
    *os << "modo " << r.modo << (r.cancelado ? " cancelado" : "") << (r.marcador ? " marcador" : "");
    for (const QStringList& l : r.rows)
        *os << "\n  " << l.join(QLatin1Char('|')).toStdString();
    for (const QString& j : r.janelas)
        *os << "\n  janela " << j.toStdString();
}

class LinhaComumConta : public ContaSemeada {
protected:
    void SetUp() override {
        ContaSemeada::SetUp();
        semeia();
        // A second plain expense line and a second service line, so that lines follow lines
        // of the same shape.
        despesa(12, 1, 3, QStringLiteral("00008001"), 3.0);
        servico(12, 1, 2, QStringLiteral("32200005"), 1.5);
        ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
        m_bom = linhas();
        // Lines: 0 header; 1 bill; 2, 3 fees; 4 expense sheet; 5 drug line; 6, 7 plain expense
        // lines; 8 service sheet; 9, 10 service lines.
        ASSERT_EQ(m_bom.size(), 11);
        for (const int i : {2, 3, 6, 7, 9, 10})
            ASSERT_TRUE(campos_conta::LinhaComum(m_bom[i])) << i << " " << m_bom[i].constData();
        ASSERT_FALSE(campos_conta::LinhaComum(m_bom[5]));
    }
    void TearDown() override {
        disco.leituraRapida = true;
        ContaSemeada::TearDown();
    }
    Resultado valida(const QList<QByteArray>& ls, bool deUmaVez) {
        regrava(ls);
        disco.leituraRapida = deUmaVez;
        dialogos().limpa();
        dialogos().respondeErro(false);
        critica(caminhoArquivoSMH, true);
        disco.leituraRapida = true;
        Resultado r;
        r.rows = ocorrencias();
        r.modo = ultimaCritica.modo;
        r.cancelado = progresso().bCancel;
        const QString marcador = pastaSMH + QStringLiteral("CriticOK.075");
        r.marcador = QFileInfo::exists(marcador);
        QFile::remove(marcador);
        for (const Exibicao& e : dialogos().exibidas())
            r.janelas << e.texto + u'|' + e.erro.descricao + u'|' + e.erro.campo + u'|' + e.erro.linha;
        progresso().bCancel = false;
        return r;
    }

    QList<QByteArray> m_bom;
};

// A change: the bytes put at a 1-based position of a line (replacing as many), or the line
// cut or lengthened to `tamanho` with blanks.
struct Mudanca {
    int linha;
    int posicao;
    QByteArray bytes;
    int tamanho = -1;
};

TEST_F(LinhaComumConta, MesmasLinhasDeOcorrenciaQueALeituraGeral) {
    const auto em = [](const smh::Campo& c) { return c.inicio; };
    const struct {
        const char* nome;
        QList<Mudanca> mudancas;
    } casos[] = {
        {"sem mudança", {}},
        {"sequência repetida", {{3, em(Lan::Ref), "01"}}},
        {"sequência zero", {{2, em(Lan::Ref), "00"}}},
        {"sequência acima do máximo do honorário", {{3, em(Lan::Ref), "53"}}},
        {"sequência 25 e 26 na despesa", {{6, em(Lan::Ref), "25"}, {7, em(Lan::Ref), "26"}}},
        {"sequência 24 no serviço", {{10, em(Lan::Ref), "24"}}},
        {"tipo de registro", {{6, em(Lan::TR), "77"}}},
        {"folha", {{9, em(Lan::Folha), "02"}}},
        {"mês 13", {{2, em(Lan::MesInicio), "13"}}},
        {"dia 32", {{6, em(Lan::DiaInicio), "32"}}},
        {"dia 00", {{9, em(Lan::DiaInicio), "00"}}},
        {"fora da conta", {{3, em(Lan::MesInicio), "09"}}},
        // A bill to November 1st: a day 32 of October falls between its start and end.
        {"dia 32 dentro da conta", {{1, em(Des::DataFim), "011126"}, {2, em(Lan::MesInicio), "1032"}}},
        {"1º de novembro dentro da conta",
         {{1, em(Des::DataFim), "011126"}, {3, em(Lan::MesInicio), "1101"}}},
        {"29 de fevereiro", {{3, em(Lan::MesInicio), "0229"}}},
        {"documento inválido", {{2, em(Lan::CGCCPF), "11222333000182"}}},
        {"documento zero no honorário", {{2, em(Lan::CGCCPF), "00000000000000"}}},
        {"documento zero na despesa", {{7, em(Lan::CGCCPF), "00000000000000"}}},
        {"documento inválido na despesa", {{7, em(Lan::CGCCPF), "00000000000001"}}},
        {"documentos alternados",
         {{3, em(Lan::CGCCPF), "11444777000161"}, {9, em(Lan::CGCCPF), "11444777000161"}}},
        {"código sem dígito", {{2, em(Lan::Codigo), "10101013"}}},
        {"material Brasíndice sem código", {{7, em(Lan::Codigo), "00000701"}}},
        {"código de material da folha de serviços", {{9, em(Lan::Codigo), "00008001"}}},
        {"dias negativos", {{2, em(Lan::Dias), "-1"}}},
        {"dias com brancos", {{6, em(Lan::Dias), " 1"}}},
        {"ocorrências com sinal", {{9, em(Lan::OcorrDias), "-0001"}}},
        {"ocorrências com brancos", {{9, em(Lan::OcorrDias), "   01"}}},
        {"auxiliar inativo na primeira", {{2, em(Lan::Aux), "02"}}},
        {"auxiliar inativo na segunda", {{3, em(Lan::Aux), "02"}}},
        {"auxiliar desconhecido", {{3, em(Lan::Aux), "07"}}},
        {"auxiliar com branco", {{3, em(Lan::Aux), " 1"}}},
        {"vias", {{2, em(Lan::ViasAcesso), "02"}}},
        {"vias 00", {{2, em(Lan::ViasAcesso), "00"}}},
        {"auxiliar na despesa", {{6, em(Lan::Aux), "01"}}},
        {"vias no serviço", {{10, em(Lan::ViasAcesso), "01"}}},
        {"urgência", {{6, em(Lan::Urgencia), "01"}}},
        {"urgência desconhecida", {{10, em(Lan::Urgencia), "05"}}},
        {"valor zero", {{2, em(Lan::Valor), "00000000000"}}},
        {"valor zero na despesa", {{7, em(Lan::Valor), "00000000000"}}},
        {"valor máximo", {{6, em(Lan::Valor), "99999999999"}}},
        {"valor com brancos", {{3, em(Lan::Valor), "    5050   "}}},
        {"valor com sinal", {{3, em(Lan::Valor), "-0000005050"}}},
        {"Brasíndice na despesa comum", {{6, em(Lan::Brasindice), "0000000000001"}}},
        {"unidade na despesa comum", {{6, em(Lan::UnidadeMedida), "001"}}},
        {"Brasíndice em branco, unidade zero", {{6, em(Lan::Brasindice), "             "}}},
        {"Brasíndice no honorário", {{2, em(Lan::Brasindice), "0012345678901"}}},
        {"enchimento com letra", {{10, 160, "X"}}},
        {"enchimento com NBSP", {{2, 120, "\xa0"}}},
        {"enchimento com tab", {{6, 90, "\t"}}},
        {"início com byte acima de 127", {{3, 5, "\xe9"}}},
        {"início com dígito", {{9, 13, "0"}}},
        {"byte acima de 127 no código", {{2, em(Lan::Codigo), "1010101\xb2"}}},
        {"linha de 159", {{2, 0, {}, 159}}},
        {"linha de 161", {{6, 0, {}, 161}}},
        {"linha de 85", {{7, 0, {}, 85}}},
        {"linha de 69", {{9, 0, {}, 69}}},
        {"linha de 40", {{3, 0, {}, 40}}},
        {"linha de 200", {{10, 0, {}, 200}}},
    };
    int comAchados = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QList<QByteArray> ls = m_bom;
        for (const Mudanca& m : c.mudancas) {
            QByteArray& l = ls[m.linha];
            if (m.tamanho >= 0)
                l = m.tamanho < l.size() ? l.left(m.tamanho) : l + QByteArray(m.tamanho - l.size(), ' ');
            else
                l.replace(m.posicao - 1, m.bytes.size(), m.bytes);
        }
        const Resultado geral = valida(ls, false);
        const Resultado deUmaVez = valida(ls, true);
        EXPECT_EQ(deUmaVez, geral);
        comAchados += geral.modo != 1;
    }
    // Most of the cases have findings; the table is no list of clean files.
    EXPECT_GT(comAchados, 35);
}

} // namespace LinhaComumTeste
