// "Cancelar" on the question about a text table's encoding, through the four import windows
// driven as the clerk drives them: one box tells it (the question's title, the information icon,
// never the error mark), the import ends there (no other file of the Brasíndice import read nor
// asked about), and the tables hold what they held. A refused file still ends with the error mark.
#include "program/core/LeitorLinhas.h"
#include "program/tables/ImportaBrasindiceTexto.h"
#include "program/tables/ImportaUnidades.h"
#include "program/tables/PerguntaCodificacao.h"
#include "program/tables/forms/PaginasImportacao.h"
#include "program/tables/forms/frmAtualBrasIndice.h"
#include "program/tables/forms/frmAtualCID.h"
#include "program/tables/forms/frmAtualTabelas.h"
#include "program/tables/tests/ApoioTabelas.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

using namespace zub;
using namespace zub::teste;

namespace {

// A Windows-1252 line whose pair no word decides: "IRMÃ’S" is UTF-8's "IRMÒS".
const QByteArray LinhaIndecisa = "CASA DA IRM\xC3\x92S";

class CancelarNasJanelas : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        QDir().mkpath(caminho("tabelas"));
        LinhasAntigas();
        bdPrestador.executa("INSERT INTO AbaMedi VALUES ('00001', 'ANTIGO')");
        // The files each reader reads its lines from.
        LeitorLinhas::AntesDeLerTeste = [this](const LeitorLinhas& l) { m_lidos.insert(l.caminho()); };
    }
    void TearDown() override {
        LeitorLinhas::AntesDeLerTeste = nullptr;
        AmbienteTabelas::TearDown();
    }
    static QString tabelas() {
        QStringList r;
        for (const char* sql :
             {"SELECT group_concat(CodCID, '|') FROM CodCID",
              "SELECT group_concat(descricaoUnidade, '|') FROM UnidadeMedida",
              "SELECT group_concat(DsDespesa, '|') FROM TabDespesa",
              "SELECT group_concat(Med_Desc, '|') FROM AbaMedi", "SELECT COUNT(*) FROM AbaPrecSol"})
            r << texto(QString::fromLatin1(sql));
        return r.join('#');
    }
    static QByteArray brasindice(const QByteArray& nome, int i) {
        return "\"1\",\"LAB\",\"" + QByteArray::number(10000 + i) + "\",\"" + nome + "\",\"A" +
               QByteArray::number(i).rightJustified(3, '0') + "\",\"X\",\"10,00\",\"x\"\r\n";
    }
    // The message boxes shown, in order.
    QList<Exibicao> caixas() {
        QList<Exibicao> r;
        for (const Exibicao& e : dialogos().exibidas())
            if (e.tipo == Exibicao::Mensagem)
                r << e;
        return r;
    }
    // After `antes` questions answered otherwise, the question answered "Cancelar", then the one
    // box that tells it, and no other box.
    void confereUmaCaixa(const QString& titulo, const QString& arquivo, int antes = 0) {
        const QList<Exibicao> c = caixas();
        ASSERT_EQ(c.size(), antes + 2) << dialogos().mensagens().join('|').toStdString();
        for (int i = 0; i <= antes; ++i) {
            EXPECT_EQ(c[i].botoes, Botoes::SimNaoCancelar);
            EXPECT_EQ(c[i].titulo, titulo);
        }
        EXPECT_EQ(c[antes + 1].texto, TextoImportacaoCancelada(arquivo));
        EXPECT_EQ(c[antes + 1].titulo, titulo);
        EXPECT_EQ(c[antes + 1].icone, Icone::Informacao);
    }
    QSet<QString> m_lidos;
};

TEST_F(CancelarNasJanelas, UnidadesUmaCaixaComOTituloDaJanela) {
    const QString antes = tabelas();
    const QString arquivo =
        escreveBytes("u.txt", "100" + (LinhaIndecisa + QByteArray(20, ' ')).left(20) + "UN\r\n");
    frmAtualUnidadeMedida f;
    Filho<QLineEdit>(&f, "txtArquivoUnidadeMedida")->setText(arquivo);
    dialogos().responde(Resposta::Cancelar);
    Clica(&f, "cmdIniciarWindows");
    confereUmaCaixa(f.windowTitle(), arquivo);
    EXPECT_EQ(f.windowTitle(), ImportacaoUnidades::titulo());
    EXPECT_EQ(tabelas(), antes);
}

// "Cancelar" on the first file ends the run there: the other two are neither read nor asked
// about. On the second, after the first was read: the third is not read, and the first's rows
// are undone.
TEST_F(CancelarNasJanelas, BrasindiceUmCancelarTerminaAImportacao) {
    const QString antes = tabelas();
    for (const int cancelado : {0, 1}) {
        SCOPED_TRACE(cancelado);
        const QString arquivos[3] = {
            escreveBytes("med.txt", brasindice(LinhaIndecisa, 1)),
            escreveBytes("sol.txt", brasindice(cancelado == 1 ? LinhaIndecisa : "SORO", 2)),
            escreveBytes("mat.txt", brasindice("GAZE", 3))};
        frmAtualBrasIndice f;
        for (int i = 0; i < 3; ++i)
            Filho<QLineEdit>(
                &f, QStringList{"txtArquivoMedicamentos", "txtArquivoSolucoes", "txtArquivosMateriais"}[i])
                ->setText(arquivos[i]);
        dialogos().limpa();
        m_lidos.clear();
        if (cancelado == 1)
            dialogos().responde(Resposta::Sim);
        dialogos().responde(Resposta::Cancelar);
        Clica(&f, "cmdIniciarWindows");
        confereUmaCaixa(ImportacaoBrasindiceTexto::titulo(), arquivos[cancelado], cancelado);
        EXPECT_EQ(m_lidos, cancelado == 1 ? QSet<QString>{arquivos[0]} : QSet<QString>{});
        EXPECT_EQ(tabelas(), antes);
    }
}

// The windows with a result page: after "Cancelar" the page says the import was cancelled with the
// information mark, not the error mark; a refused file keeps the error mark.
TEST_F(CancelarNasJanelas, PaginaDoResultadoSemErroAoCancelar) {
    const QString antes = tabelas();
    escreveBytes("tabelas/Fhonor.txt", "10101013VISITA\r\n");
    for (const bool recusado : {false, true}) {
        SCOPED_TRACE(recusado ? "arquivo recusado" : "Cancelar");
        // Two sources, what only Windows-1252 makes beside what only UTF-8 makes: refused without
        // a question.
        const auto linhas = [&](const QByteArray& a, const QByteArray& b) {
            return recusado ? a + "CAF\xC9\r\n" + b + "A \xE2\x80\x94 B\r\n" : a + LinhaIndecisa + "\r\n";
        };
        {
            const QString arquivo = escreveBytes("tabelas/DESPESAA.TXT", linhas("10000801", "10000802"));
            frmAtualTabelas f;
            Filho<QLineEdit>(&f, "txtCaminhoBD")->setText(caminho("tabelas/"));
            dialogos().limpa();
            if (!recusado)
                dialogos().responde(Resposta::Cancelar);
            Clica(&f, "cmdIniciar");
            if (!recusado)
                confereUmaCaixa(QStringLiteral("Atualização de Tabelas"), arquivo);
            EXPECT_EQ(Filho<QLabel>(&f, "lblMsgFinal")->text(), "Processo de importação foi cancelado.");
            EXPECT_EQ(Filho<QLabel>(&f, "pctInformacao")->isVisibleTo(&f), !recusado);
            EXPECT_EQ(Filho<QLabel>(&f, "pctErrado")->isVisibleTo(&f), recusado);
            EXPECT_FALSE(Filho<QLabel>(&f, "pctCerto")->isVisibleTo(&f));
        }
        {
            const QString arquivo = escreveBytes("cid.txt", linhas("A10;", "A11;"));
            frmAtualCID f;
            Filho<QLineEdit>(&f, "txtArquivoCID")->setText(arquivo);
            dialogos().limpa();
            if (!recusado)
                dialogos().responde(Resposta::Cancelar);
            Clica(&f, "cmdIniciar");
            if (!recusado) {
                confereUmaCaixa(f.windowTitle(), arquivo);
                EXPECT_EQ(Filho<QLabel>(&f, "lblMsgFinal")->text(), "Processo de importação foi cancelado.");
            }
            EXPECT_EQ(Filho<QLabel>(&f, "pctInformacao")->isVisibleTo(&f), !recusado);
            EXPECT_EQ(Filho<QLabel>(&f, "pctErrado")->isVisibleTo(&f), recusado);
            EXPECT_FALSE(Filho<QLabel>(&f, "pctCerto")->isVisibleTo(&f));
        }
        EXPECT_EQ(tabelas(), antes);
    }
}

// The result page's mark by who ended the run: "Cancelar" on the progress page is the run's
// cancellation and keeps the failure mark; a "Cancelar" answered to a question of the import
// (the run ends Cancelado without the page's button) shows the information mark.
TEST(PaginasDoResultado, MarcaConformeQuemCancelou) {
    using R = ImportacaoBrasindiceDbf::Resultado;
    struct Caso {
        const char* nome;
        bool clicaCancelar;
        R resultado;
        bool certo, errado, informacao;
    };
    const Caso casos[] = {
        {"sucesso", false, R::Sucesso, true, false, false},
        {"falha", false, R::Falha, false, true, false},
        {"Cancelar de uma pergunta", false, R::Cancelado, false, false, true},
        {"Cancelar da página", true, R::Cancelado, false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PaginasImportacao p(new QWidget);
        bool pedido = false;
        p.executa(
            [&](const ImportacaoBrasindiceDbf::Progresso& progresso) {
                if (c.clicaCancelar)
                    Clica(&p, "cmdCancel");
                pedido = progresso(50, QStringLiteral("passo"));
                return c.resultado;
            },
            [] { return QStringLiteral("fim"); });
        EXPECT_EQ(pedido, c.clicaCancelar);
        EXPECT_EQ(Filho<QLabel>(&p, "pctCerto")->isVisibleTo(&p), c.certo);
        EXPECT_EQ(Filho<QLabel>(&p, "pctErrado")->isVisibleTo(&p), c.errado);
        EXPECT_EQ(Filho<QLabel>(&p, "pctInformacao")->isVisibleTo(&p), c.informacao);
    }
}

} // namespace
