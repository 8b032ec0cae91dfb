// The two cuts of a bill line, field by field: every usual line (each digit of each number
// field changed, the periods at the edges of the calendar, both layouts of the tail), in bills
// with and without dates, in an expense sheet and out of one, is cut by the quick cut into
// exactly the values of the general cut, whatever the quick cut's target held before; any
// other line is left to the general cut untouched.
#include "program/billfiles/CamposConta.h"
#include "program/billfiles/CorteLinhaConta.h"
#include "program/billfiles/tests/LinhasUsuais.h"
#include "program/core/LayoutSMH.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

using namespace zub;
using namespace zub::corte_conta;

namespace CortesDaLinhaContaTeste {

namespace Lan = smh::LancamentoConta;

// A fee line of the older layout (nothing but blanks after the amount) and an expense line
// with its Brasíndice code and unit as zeros; both usual.
QByteArray Honorario() {
    return teste::LinhaUsualDeHonorario();
}
QByteArray Despesa() {
    return teste::LinhaUsualDeDespesa();
}
QByteArray Com(QByteArray linha, const smh::Campo& campo, const QByteArray& bytes) {
    return linha.replace(campo.inicio - 1, bytes.size(), bytes);
}

// The bills and groups a line is cut in.
const ContextoLinha Contextos[] = {
    {2026, true, 2026, false},
    {2026, true, 2026, true},
    // A stay across New Year, from a leap year and into one.
    {2023, true, 2024, true},
    {2024, true, 2025, false},
    // Without an end date, and without any date.
    {2026, true, 0, false},
    {0, false, 0, true},
};

// A cut whose every field holds something a cut never gives, with its flags all `marcas`.
CorteLinha Sujo(bool marcas, int valor) {
    static const QByteArray outra(200, '#');
    CorteLinha c;
    c.v = c.cgc = c.codigo = c.urgencia = c.brasindice = c.unidade = c.filler = outra;
    c.ref = c.folha = valor;
    c.dias = c.ocorr = c.valor = c.trLinha = valor;
    c.periodo = valor;
    c.aux = c.vias = Indicador{{'#', '#'}};
    c.antigo = c.inicioEmBranco = c.comUnidade = c.materialBrasindice = marcas;
    c.semBrasindice = c.brasindiceComValor = c.fillerEmBranco = marcas;
    return c;
}

// The differences of the quick cut from the general one for a usual line, each in a target
// that held other values; fails when the quick cut refuses the line.
QStringList Diferencas(const QByteArray& linha, const ContextoLinha& x) {
    CorteLinha geral;
    const char* rotulo = "";
    CortaLinha(linha, x, geral, rotulo);
    QStringList r;
    for (const CorteLinha& antes : {Sujo(true, -7), Sujo(false, 99999999)}) {
        CorteLinha rapida = antes;
        PeriodoVisto visto;
        if (!CortaLinhaComum(linha, x, visto, rapida))
            return {QStringLiteral("a linha não foi cortada como usual")};
        r += CamposDiferentes(rapida, geral);
    }
    r.removeDuplicates();
    return r;
}

QString Nome(const ContextoLinha& x) {
    return QStringLiteral("início %1 (%2), fim %3, %4")
        .arg(x.anoInicio)
        .arg(x.comInicio ? QStringLiteral("com data") : QStringLiteral("sem data"))
        .arg(x.anoFim)
        .arg(x.despesas ? QStringLiteral("despesas") : QStringLiteral("outro grupo"));
}

TEST(CortesDaLinhaConta, CadaDigitoDeCadaCampoNumericoIgualAoCorteGeral) {
    int linhas = 0;
    for (const QByteArray& base : {Honorario(), Despesa()})
        for (int i = Lan::Ref.inicio - 1; i < Lan::Valor.fim(); ++i)
            for (char d = '0'; d <= '9'; ++d) {
                QByteArray l = base;
                l[i] = d;
                ASSERT_TRUE(campos_conta::LinhaComum(l)) << i;
                for (const ContextoLinha& x : Contextos) {
                    const QStringList dif = Diferencas(l, x);
                    ASSERT_TRUE(dif.isEmpty())
                        << "byte " << i + 1 << " = " << d << ", " << qPrintable(Nome(x)) << ": "
                        << qPrintable(dif.join(QStringLiteral("; ")));
                }
                ++linhas;
            }
    EXPECT_EQ(linhas, 2 * 56 * 10);
}

TEST(CortesDaLinhaConta, CasosNasBordasIguaisAoCorteGeral) {
    const QByteArray h = Honorario(), d = Despesa();
    const struct {
        const char* nome;
        QByteArray linha;
    } casos[] = {
        {"honorário", h},
        {"despesa", d},
        {"ocorrências de cinco dígitos", Com(d, Lan::OcorrDias, "98765")},
        {"ocorrências zero", Com(h, Lan::OcorrDias, "00000")},
        {"valor máximo", Com(d, Lan::Valor, "99999999999")},
        {"valor zero", Com(h, Lan::Valor, "00000000000")},
        {"dias 99", Com(h, Lan::Dias, "99")},
        {"sequência 00 e folha 99", Com(Com(d, Lan::Ref, "00"), Lan::Folha, "99")},
        {"29 de fevereiro", Com(h, Lan::PeriodoInicio, "0229")},
        {"28 de fevereiro", Com(h, Lan::PeriodoInicio, "0228")},
        {"31 de novembro", Com(d, Lan::PeriodoInicio, "1131")},
        {"31 de dezembro", Com(d, Lan::PeriodoInicio, "1231")},
        {"1º de janeiro", Com(d, Lan::PeriodoInicio, "0101")},
        {"mês 00", Com(h, Lan::PeriodoInicio, "0010")},
        {"mês 13", Com(h, Lan::PeriodoInicio, "1310")},
        {"dia 00", Com(d, Lan::PeriodoInicio, "1000")},
        {"dia 32", Com(d, Lan::PeriodoInicio, "1032")},
        {"material Brasíndice", Com(d, Lan::Codigo, "00000701")},
        {"material Brasíndice no layout antigo", Com(h, Lan::Codigo, "00000701")},
        {"documento zero", Com(d, Lan::CGCCPF, "00000000000000")},
        {"auxiliar e vias 99", Com(Com(h, Lan::Aux, "99"), Lan::ViasAcesso, "99")},
        {"urgência 99", Com(d, Lan::Urgencia, "99")},
    };
    for (const auto& c : casos)
        for (const ContextoLinha& x : Contextos) {
            SCOPED_TRACE(std::string(c.nome) + ", " + Nome(x).toStdString());
            ASSERT_TRUE(campos_conta::LinhaComum(c.linha));
            EXPECT_EQ(Diferencas(c.linha, x), QStringList());
        }
}

// The same period answered for lines one after another in one cut's memory, across the
// bills' years, as a group's lines and the next bill's give it.
TEST(CortesDaLinhaConta, PeriodoGuardadoEntreLinhasIgualAoCorteGeral) {
    const QByteArray periodos[] = {"0229", "0229", "1010", "0229", "1301", "1301", "0101"};
    PeriodoVisto visto;
    for (const ContextoLinha& x : Contextos)
        for (const QByteArray& p : periodos) {
            const QByteArray l = Com(Honorario(), Lan::PeriodoInicio, p);
            CorteLinha geral, rapida;
            const char* rotulo = "";
            CortaLinha(l, x, geral, rotulo);
            ASSERT_TRUE(CortaLinhaComum(l, x, visto, rapida));
            EXPECT_EQ(CamposDiferentes(rapida, geral), QStringList())
                << p.constData() << ", " << qPrintable(Nome(x));
        }
}

// A line of any other shape is not cut by the quick cut: its target keeps what it held.
TEST(CortesDaLinhaConta, LinhaIncomumNaoECortadaPeloCorteRapido) {
    const QByteArray h = Honorario(), d = Despesa();
    QByteArray misto = d;
    misto.replace(Lan::Brasindice.inicio - 1, 13, QByteArray(13, ' '));
    const QList<QByteArray> linhas = {
        Com(h, Lan::Dias, " 1"),
        Com(h, Lan::OcorrDias, "-0001"),
        Com(d, Lan::Valor, "    5050   "),
        Com(d, Lan::Brasindice, "0000000000001"),
        Com(h, Lan::Espacos, "0"),
        misto,
        h.left(159),
        h + ' ',
        h.left(69),
        {},
    };
    const CorteLinha antes = Sujo(true, 5);
    for (const QByteArray& l : linhas) {
        CorteLinha c = antes;
        PeriodoVisto visto;
        EXPECT_FALSE(CortaLinhaComum(l, Contextos[0], visto, c)) << l.constData();
        EXPECT_EQ(CamposDiferentes(c, antes), QStringList()) << l.constData();
    }
}

// The comparison itself names a field that differs, with both values.
TEST(CortesDaLinhaConta, DiferencaNomeiaOCampoEOsValores) {
    const QByteArray l = Com(Despesa(), Lan::OcorrDias, "12345");
    CorteLinha geral, rapida;
    const char* rotulo = "";
    CortaLinha(l, Contextos[0], geral, rotulo);
    PeriodoVisto visto;
    ASSERT_TRUE(CortaLinhaComum(l, Contextos[0], visto, rapida));
    rapida.ocorr = 345;
    rapida.codigo = rapida.codigo.sliced(1);
    EXPECT_EQ(
        CamposDiferentes(rapida, geral),
        QStringList({QStringLiteral("OcorrDias: 345 e 12345"),
                     QStringLiteral("Codigo: 7 bytes em 39 \"0000019\" e 8 bytes em 38 \"00000019\"")}));
}

} // namespace CortesDaLinhaContaTeste
