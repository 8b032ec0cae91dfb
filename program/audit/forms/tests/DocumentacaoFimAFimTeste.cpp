// The audit and appeal windows end to end: the list fetched by the window from a fake HTTPS web
// gateway page by page, merged and shown; PDFs associated through the window; the documentation
// sent from the window to the fake document-exchange server and received whole.
#include "plataforma/Arquivos.h"
#include "plataforma/Configuracoes.h"
#include "plataforma/Texto.h"
#include "program/audit/ArquivoDados.h"
#include "program/audit/forms/frmDocumentacao.h"
#include "program/audit/forms/tests/FotoJanela.h"
#include "program/audit/tests/ApoioAudit.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/ServicoWeb.h"
#include "program/transmission/tests/GatewayFalso.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace zub;
using namespace zub::teste;

namespace {

// The continuation value of 21 zeros opens a list: the fake gateway answers page 1 to it, and page
// 2 ends with it too. Page 1 instead ends with twenty zeros and a 7, so the two requests differ
// only in that last digit.
const std::string Zeros21(21, '0');

// In this fixture the TLS certificates are made once per suite and shared. Each test gets a
// prepared client, a validated provider, a restored document-exchange server and its own fake
// gateway. Any error the gateway recorded while serving fails the test in TearDown.
class FimAFim : public AmbienteAudit {
protected:
    static void SetUpTestSuite() {
        // Requests to the loopback gateway must not be routed through a proxy that the environment
        // may configure.
        qputenv("no_proxy", "127.0.0.1");
        // Generation failures are kept in the certificates' `erro` field rather than thrown, and
        // SetUp checks that field.
        s_certificados = std::make_unique<CertificadosTeste>();
        GeraCertificados(*s_certificados);
    }
    static void TearDownTestSuite() { s_certificados.reset(); }

    void SetUp() override {
        AmbienteAudit::SetUp();
        // Every test stops at once if the suite's certificates could not be made, with the
        // generation error as the message.
        ASSERT_EQ(s_certificados->erro, "");
        pastasCurtas = true; // the library refuses long paths: not under TMPDIR
        preparaCliente();
        // Transmissions later in the file need a valid Nubrixel user, so the test stops here if
        // validation left the flag false.
        ValidaPrestadorNubrixel();
        ASSERT_TRUE(bUsuarioNubrixelValido);
        // The server answers the history of sent files too (every send reads it first).
        restauraServidor();
        // The dialog recorder is emptied, so the messages and queued answers that later checks
        // count come only from this test.
        dialogos().limpa();
        gateway = std::make_unique<GatewayFalso>(*s_certificados);
        // From here on, the program's web-service calls go to this test's gateway over TLS, with
        // the suite's certificates.
        ApontaServicoWeb(*gateway, *s_certificados);
    }
    void TearDown() override {
        // The gateway is null if SetUp stopped at an assertion before creating it. Only the first
        // recorded error is printed, but any error fails the test.
        if (gateway) {
            const auto e = gateway->Erros();
            EXPECT_TRUE(e.empty()) << (e.empty() ? "" : e.front());
        }
        gateway.reset();
        AmbienteAudit::TearDown();
    }

    // The gateway answers page 1 to the first request of a list and page 2 to the request that
    // carries page 1's continuation value; `falhaPagina2` answers that one with a 500.
    void respondeLista(TipoLista t, const QString& pagina1, const QString& pagina2,
                       bool falhaPagina2 = false) {
        // The continuation tag name depends on the list type. Audit pages close with
        // `rel_aud_continua`, appeal pages with `isn_continua`.
        const std::string tag = t == TipoLista::Auditoria ? "rel_aud_continua" : "isn_continua";
        // This date and time header is what the window shows as "12/12/2026 - 09:45" in
        // lblPendencias, as the expected label texts show.
        const std::string cabecalho = "<data_ibm>12122026</data_ibm><hora_ibm>0945</hora_ibm>";
        // The record text is converted to cp1252 before going into the body, so accented names
        // reach the window in that one-byte encoding.
        const std::string p1 = cabecalho + ParaCp1252(pagina1).toStdString() + "<" + tag + ">" +
                               std::string(20, '0') + "7</" + tag + ">";
        // Page 2 carries the 21-zero value, and the tests expect exactly two requests, so the
        // window fetches no third page after it.
        const std::string p2 =
            cabecalho + ParaCp1252(pagina2).toStdString() + "<" + tag + ">" + Zeros21 + "</" + tag + ">";
        // The lambda captures by copy, so both pages and `falhaPagina2` outlive this call. Any
        // body that carries neither continuation value gets a 404, which makes a stray request
        // visible.
        gateway->DefineTratador([=](const PedidoWeb& p) {
            RespostaWeb r;
            if (p.corpo.find("continua=" + Zeros21) != std::string::npos) {
                r.corpo = p1;
            } else if (p.corpo.find("continua=" + std::string(20, '0') + "7") != std::string::npos) {
                if (falhaPagina2)
                    return RespostaWeb{500, "Internal Server Error", "falha", {}, 0};
                r.corpo = p2;
            } else {
                return RespostaWeb{404, "Not Found", "?", {}, 0};
            }
            return r;
        });
    }
    // This helper gathers column `c` of each top-level row, in the order the tree shows them.
    static QStringList ColunaLista(QTreeWidget* l, int c) {
        QStringList r;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            r << l->topLevelItem(i)->text(c);
        return r;
    }
    // Associates `nome` (a file of the PDF folder) to row `i` through the association windows.
    void associa(frmDocumentacao& w, QTreeWidget* lista, int i, const QString& nome) {
        // cmdAssociar acts on the current row, so the row is selected before the click.
        lista->setCurrentItem(lista->topLevelItem(i));
        // The handlers are registered before the click that opens each modal. The outer one drives
        // the association window; the inner one drives the file list that cmdBuscaArquivo opens
        // from it.
        auto associacao = NaProximaModal([&](QDialog* d) {
            auto escolha = NaProximaModal([&](QDialog* l) {
                auto* arquivos = Filho<QListWidget>(l, "File1");
                const auto achados = arquivos->findItems(nome, Qt::MatchExactly);
                // An ASSERT inside the lambda only leaves the lambda, so the name must match
                // exactly one file in the list.
                ASSERT_EQ(achados.size(), 1);
                arquivos->setCurrentItem(achados[0]);
                Clica(l, "cmdOK");
            });
            Clica(d, "cmdBuscaArquivo");
            Clica(d, "cmdSalvar");
        });
        // This click opens the association window that the outer handler waits for. Its cmdSalvar
        // stores the chosen file for the selected row.
        Clica(w, "cmdAssociar");
    }

    std::unique_ptr<GatewayFalso> gateway;
    static std::unique_ptr<CertificadosTeste> s_certificados;
};

std::unique_ptr<CertificadosTeste> FimAFim::s_certificados;

// The gateway holds its answer for 5000 ms. After 400 ms a timer finds the visible wait window and
// presses its Cancelar button. An elapsed time under 3000 ms proves that the cancel, not the
// delay, ended the query.
TEST_F(FimAFim, CancelarDaEsperaParaAConsultaNaHora) {
    gateway->DefineTratador([](const PedidoWeb&) {
        RespostaWeb r;
        r.corpo = "<rel_aud_continua>" + Zeros21 + "</rel_aud_continua>";
        r.atrasoMs = 5000;
        return r;
    });
    bool vista = false;
    // The timer can only fire while the constructor is still running if the wait window runs an
    // event loop. `vista` confirms that it does.
    QTimer::singleShot(400, [&] {
        for (QWidget* j : QApplication::topLevelWidgets())
            if (j->objectName() == "frmMensagemAguarde" && j->isVisible()) {
                vista = true;
                Clica(j, "cmdCancelarConsulta");
            }
    });
    // A note kept from an earlier list.
    bdPrestador.executa("INSERT INTO Auditoria (chave_nota, nro_nota, arquivoPDF, importado) VALUES "
                        "('00000000001', '0000000101', 'um.pdf', '1')");
    QElapsedTimer t;
    t.start();
    frmDocumentacao w(TipoLista::Auditoria);
    EXPECT_TRUE(vista) << "the wait window is up while the page is on its way";
    EXPECT_LT(t.elapsed(), 3000) << "stopped by Cancelar, not waited out";
    // A cancel must not be reported as a timeout.
    EXPECT_FALSE(dialogos().mensagens().contains(QStringLiteral("Erro: excedido tempo limite.")));
    // The window says the list is not up to date and why, and shows the note it already had.
    EXPECT_EQ(
        Filho<QLabel>(w, "lblPendencias")->text(),
        "Notas pendentes de documentação: lista não atualizada (a consulta foi cancelada). Nenhuma nota "
        "nova foi recebida; são mostradas as notas já guardadas.");
    // Column 0 holds the associated PDF's file name.
    EXPECT_EQ(ColunaLista(Filho<QTreeWidget>(w, "lvwNotas"), 0), QStringList{"um.pdf"});
    EXPECT_EQ(Filho<QLabel>(w, "Label3")->text(), "Total de notas:  1");
    EXPECT_EQ(Filho<QLabel>(w, "Label4")->text(), "Total de notas com PDF associado:  1");
    // A filter over the kept notes, still said to be out of date.
    Digita(w, "txtNroNota", "0000000102");
    Clica(w, "btnFiltrar");
    EXPECT_EQ(Filho<QTreeWidget>(w, "lvwNotas")->topLevelItemCount(), 0);
    EXPECT_TRUE(Filho<QLabel>(w, "lblPendencias")
                    ->text()
                    .contains("lista não atualizada (a consulta foi cancelada)"));
    EXPECT_EQ(Filho<QLabel>(w, "Label3")->text(), "Total de notas:  0");
    // Each `tabela` entry reads key|PDF|sent mark, and the filter left the stored row untouched.
    EXPECT_EQ(tabela(TipoLista::Auditoria), QStringList{"00000000001|um.pdf|"});
}

// The gateway answers the first page with a failure: its message, then the window says the
// list could not be brought up to date and keeps the references it had.
TEST_F(FimAFim, ConsultaRecusadaDizQueAListaNaoFoiAtualizada) {
    // Two stored references have no PDF. A refused query must keep both and show them.
    bdPrestador.executa("INSERT INTO Reanalise (cheve_not_refs, importado) VALUES ('K1', '1'), ('K2', '1')");
    gateway->DefineTratador([](const PedidoWeb&) {
        return RespostaWeb{500, "Internal Server Error", "falha", {}, 0};
    });
    // An OK is queued for the error message box raised by the 500.
    dialogos().responde(Resposta::OK);
    frmDocumentacao w(TipoLista::Reanalise);
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{"Falha ao receber resposta do serviço Web. Código do erro: 500 - Internal Server Error"});
    EXPECT_EQ(
        Filho<QLabel>(w, "lblPendencias")->text(),
        "Referências pendentes de documentação: lista não atualizada (não foi possível obter a lista do "
        "serviço Web; veja a mensagem de erro). Nenhuma referência nova foi recebida; são mostradas as "
        "referências já guardadas.");
    EXPECT_EQ(Filho<QTreeWidget>(w, "lvwReferencias")->topLevelItemCount(), 2);
    EXPECT_EQ(Filho<QLabel>(w, "Label3")->text(), "Total de referências:  2");
    // The refused query leaves both stored rows unchanged, with empty PDF and sent fields.
    EXPECT_EQ(tabela(TipoLista::Reanalise), (QStringList{"K1||", "K2||"}));
}

TEST_F(FimAFim, ListasBaixadasPelaJanelaGuardadasEMostradas) {
    // Each case gives a list type, the two gateway pages, the tree's object name, the keys in the
    // expected display order and the two label texts.
    struct Caso {
        TipoLista t;
        QString pagina1, pagina2;
        const char* lista;
        QStringList chaves; // in the list's order
        QString pendencias, total;
    };
    // Page 1 brings keys 2 then 1, and page 2 brings key 3. The expected display order is 3, 1, 2,
    // which is not the order of arrival.
    const QList<Caso> casos = {
        {TipoLista::Auditoria,
         Texto(RegAuditoria{.chave = "00000000002", .nota = "0000000102"}) +
             Texto(RegAuditoria{.chave = "00000000001", .nota = "0000000101"}),
         Texto(RegAuditoria{.chave = "00000000003", .relatorio = "00000000007"}),
         "lvwNotas",
         {"00000000003", "00000000001", "00000000002"},
         "Notas pendentes de documentação em 12/12/2026 - 09:45",
         "Total de notas:  3"},
        {TipoLista::Reanalise,
         Texto(RegReanalise{.chave = "K2", .tipo = "55"}) + Texto(RegReanalise{.chave = "K1"}),
         Texto(RegReanalise{.chave = "K3", .tipo = "25"}),
         "lvwReferencias",
         {"K3", "K1", "K2"},
         "Referências pendentes de documentação em 12/12/2026 - 09:45",
         "Total de referências:  3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista);
        respondeLista(c.t, c.pagina1, c.pagina2);
        // The gateway keeps its requests across the loop's cases, so the count is taken before
        // each opening.
        const std::size_t antes = gateway->Pedidos().size();
        frmDocumentacao w(c.t);
        EXPECT_EQ(gateway->Pedidos().size() - antes, 2u) << "two pages";
        // Every request must have come over TLS.
        EXPECT_EQ(gateway->PedidosSemTls(), 0);
        EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
        auto* lista = Filho<QTreeWidget>(w, c.lista);
        QStringList chaves;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            chaves << lista->topLevelItem(i)->data(0, Qt::UserRole).toString();
        EXPECT_EQ(chaves, c.chaves);
        // Both pages' records, three in all, are stored in the list's table.
        EXPECT_EQ(tabela(c.t).size(), 3) << "stored";
        EXPECT_EQ(Filho<QLabel>(w, "lblPendencias")->text(), c.pendencias);
        EXPECT_EQ(Filho<QLabel>(w, "Label3")->text(), c.total);
    }
}

TEST_F(FimAFim, ListaSemUmRegistroTiraSoEleEDownloadIncompletoNaoMudaNada) {
    const QString a = Texto(RegAuditoria{.chave = "00000000001"});
    const QString b = Texto(RegAuditoria{.chave = "00000000002", .nota = "0000000102"});
    const QString c = Texto(RegAuditoria{.chave = "00000000003", .nota = "0000000103"});
    // The PDFs are created in the audit PDF folder so that the file list offers them for
    // association.
    criaPDF(TipoLista::Auditoria, "um.pdf");
    criaPDF(TipoLista::Auditoria, "tres.pdf");
    respondeLista(TipoLista::Auditoria, a + b, c);
    {
        frmDocumentacao w(TipoLista::Auditoria);
        auto* lista = Filho<QTreeWidget>(w, "lvwNotas");
        ASSERT_EQ(lista->topLevelItemCount(), 3);
        associa(w, lista, 0, "um.pdf");
        associa(w, lista, 2, "tres.pdf");
        EXPECT_EQ(Filho<QLabel>(w, "Label4")->text(), "Total de notas com PDF associado:  2");
    }
    // Note 2 was left without a PDF, so its entry has an empty PDF field.
    const QStringList guardadas{"00000000001|um.pdf|", "00000000002||", "00000000003|tres.pdf|"};
    EXPECT_EQ(tabela(TipoLista::Auditoria), guardadas);

    // Page 2 fails: the window opens on page 1 alone and nothing stored goes.
    respondeLista(TipoLista::Auditoria, a, c, true);
    // An OK is queued for the 500 error message.
    dialogos().responde(Resposta::OK);
    {
        frmDocumentacao w(TipoLista::Auditoria);
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{"Falha ao receber resposta do serviço Web. Código do erro: 500 - "
                              "Internal Server Error"});
        // All three stored rows are shown, even though page 1 brought only note 1.
        EXPECT_EQ(Filho<QTreeWidget>(w, "lvwNotas")->topLevelItemCount(), 3);
        EXPECT_EQ(
            Filho<QLabel>(w, "lblPendencias")->text(),
            "Notas pendentes de documentação em 12/12/2026 - 09:45 (lista incompleta: o serviço Web não "
            "enviou a lista inteira; 1 página recebida)");
    }
    EXPECT_EQ(tabela(TipoLista::Auditoria), guardadas);

    // The whole list without note 2: its row goes, the others keep their PDFs.
    dialogos().limpa();
    // This time the list is whole but lacks note 2. Only note 2's stored row is removed, and notes
    // 1 and 3 keep their PDFs.
    respondeLista(TipoLista::Auditoria, a, c);
    frmDocumentacao w(TipoLista::Auditoria);
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    EXPECT_EQ(ColunaLista(Filho<QTreeWidget>(w, "lvwNotas"), 0), (QStringList{"um.pdf", "tres.pdf"}));
    EXPECT_EQ(tabela(TipoLista::Auditoria), (QStringList{"00000000001|um.pdf|", "00000000003|tres.pdf|"}));
    EXPECT_EQ(Filho<QLabel>(w, "Label3")->text(), "Total de notas:  2");
}

TEST_F(FimAFim, DocumentacaoEnviadaPelaJanelaERecebidaInteira) {
    struct Caso {
        TipoLista t;
        QString pagina1, pagina2;
        const char* lista;
        QStringList pdfs;
        QString dados, zip;
        QStringList mensagens;
    };
    // The two cases expect different file names: `base` for the first transmission and `base2` for
    // the second.
    const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + "001121226";
    const QString base2 = sCodigoUsuarioPadrao + sCodigoNubrixel + "002121226";
    // This prefix is expected before each audit PDF's name inside the sent zip. `nomeRea` plays
    // the same role for the appeal.
    const QString nomeAud = "202612"
                            "02000123"
                            "0012345678901"
                            "12122026103000";
    const QString nomeRea = "202611"
                            "2"
                            "02000123"
                            "0098765432109"
                            "12122026103000";
    const QList<Caso> casos = {
        {TipoLista::Auditoria,
         Texto(RegAuditoria{.chave = "00000000001"}) +
             Texto(RegAuditoria{.chave = "00000000002", .nota = "0000000102"}),
         Texto(RegAuditoria{.chave = "00000000003", .relatorio = "00000000013", .nota = "0000000103"}),
         "lvwNotas",
         {"laudo-a.pdf", "laudo-b.pdf", ""},
         "SMHT" + base + ".091",
         "SMHP" + base + "T",
         {"Serão transmitidos para o ZUB todos os arquivos PDF associados que ainda não foram enviados "
          "(2 arquivos). Deseja continuar?",
          "Os arquivos <SMHT" + base + ".091> e <SMHP" + base + "T> foram transmitidos com sucesso."}},
        {TipoLista::Reanalise,
         Texto(RegReanalise{.chave = "K1"}),
         Texto(RegReanalise{.chave = "K2", .nota = "0000000202"}),
         "lvwReferencias",
         {"", "recurso.pdf"},
         "SMHR" + base2 + ".090",
         "SMHP" + base2,
         {"Serão transmitidos para o ZUB todos os arquivos PDF associados que ainda não foram enviados "
          "(1 arquivo). Deseja continuar?",
          "O arquivo <SMHR" + base2 + ".090> foi transmitido com sucesso.",
          "O arquivo <SMHP" + base2 + "> foi transmitido com sucesso."}},
    };
    // The counter starts at 0, and after the two transmissions gerenciador.txt must store 2.
    contadorNubrixel = "0";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista);
        // Each non-empty entry becomes a 3000-byte PDF associated with the row at the same index.
        // An empty entry leaves that row without a PDF.
        for (const QString& p : c.pdfs)
            if (!p.isEmpty())
                criaPDF(c.t, p, 3000);
        respondeLista(c.t, c.pagina1, c.pagina2);
        frmDocumentacao w(c.t);
        auto* lista = Filho<QTreeWidget>(w, c.lista);
        // There is one `pdfs` entry per row, so the list must have exactly that many rows.
        ASSERT_EQ(lista->topLevelItemCount(), c.pdfs.size());
        for (int i = 0; i < c.pdfs.size(); ++i)
            if (!c.pdfs[i].isEmpty())
                associa(w, lista, i, c.pdfs[i]);

        dialogos().limpa();
        const std::size_t antes = servidor->Enviados().size();
        // The confirmation is answered Sim, and then one OK is queued for each message after it.
        dialogos().responde(Resposta::Sim);
        for (int i = 1; i < c.mensagens.size(); ++i)
            dialogos().responde(Resposta::OK);
        // Command1 is "Transmitir arquivos".
        Clica(w, "Command1");
        EXPECT_EQ(dialogos().mensagens(), c.mensagens);

        auto enviados = servidor->Enviados();
        // Each transmission sends exactly two files to the server: the data file first, then the
        // zip.
        ASSERT_EQ(enviados.size() - antes, 2u);
        const auto& dados = enviados[antes];
        const auto& zip = enviados[antes + 1];
        EXPECT_TRUE(dados.concluido && zip.concluido) << dados.erro << zip.erro;
        // The last four characters of the sent name (".091" or ".090") are dropped to find the
        // copy kept in the working data folder.
        const QString arquivoDados = c.dados.left(c.dados.size() - 4);
        EXPECT_EQ(zub::LeArquivo(QString::fromStdString(dados.reconstruido)),
                  zub::LeArquivo(PastaTrabalhoDados() + arquivoDados))
            << "the data file received whole";
        QStringList esperados;
        for (const QString& p : c.pdfs)
            if (!p.isEmpty())
                esperados << (c.t == TipoLista::Auditoria ? nomeAud : nomeRea) + p;
        // The zip must hold the PDFs under the prefixed names alone, without any folder path.
        EXPECT_EQ(NomesNoZip(zip.reconstruido), esperados) << "bare names";
        for (int i = 0; i < c.pdfs.size(); ++i)
            EXPECT_EQ(lista->topLevelItem(i)->text(1), c.pdfs[i].isEmpty() ? "" : "X") << i;
        for (const QString& l : tabela(c.t))
            EXPECT_EQ(l.endsWith("|X"), !l.endsWith("||")) << l.toStdString();
        EXPECT_TRUE(Filho<QPushButton>(w, "Command1")->isEnabled());
        EXPECT_FALSE(Filho<QLabel>(w, "lblMensagem")->isVisible());
        // The DirOrig folder is left with no files after a successful send.
        EXPECT_TRUE(QDir(DirOrig).entryList(QDir::Files).isEmpty());
        FotoJanela(w, QString(c.t == TipoLista::Auditoria ? "frmAuditoria" : "frmReanalise") + "_enviada");
    }
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=2\r\n"))
        << "one step per transmission, stored";
}

// Here the server answers the transaction request with authorization code 510. The first send
// fails, and the window must lock association and transmission while keeping filter and close
// available.
TEST_F(FimAFim, PrimeiroEnvioQueFalhaTravaAJanelaEAjudaViraFechar) {
    criaPDF(TipoLista::Reanalise, "recurso.pdf", 3000);
    respondeLista(TipoLista::Reanalise, Texto(RegReanalise{.chave = "K1"}),
                  Texto(RegReanalise{.chave = "K2"}));
    contadorNubrixel = "0";
    // The counter is stored as 0 so the check near the end can show the failure left it unchanged.
    gravaGerenciador();
    frmDocumentacao w(TipoLista::Reanalise);
    // The window is shown so that the later visibility checks mean something.
    w.show();
    auto* lista = Filho<QTreeWidget>(w, "lvwReferencias");
    ASSERT_EQ(lista->topLevelItemCount(), 2);
    associa(w, lista, 0, "recurso.pdf");
    // Every request still goes through the default catalogue. Only the transaction request first
    // sets code 510.
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        if (p.Nome() == "qnt-transacao-env")
            servidor->catalogo().codigoAutorizacao = 510;
        return catalogo(p);
    });
    dialogos().limpa();
    // The queued answers are Sim for the question and OK for the Nubrixel error.
    dialogos().responde(Resposta::Sim).responde(Resposta::OK);
    Clica(w, "Command1");
    ASSERT_EQ(dialogos().mensagens().size(), 2);
    EXPECT_TRUE(dialogos().mensagens()[1].startsWith("Ocorreu o erro Nubrixel: "));
    EXPECT_FALSE(Filho<QPushButton>(w, "cmdAssociar")->isEnabled());
    EXPECT_FALSE(Filho<QPushButton>(w, "Command1")->isEnabled());
    auto* ajuda = Filho<QPushButton>(w, "Command2");
    // After the failure the Ajuda button is relabelled "Fechar", and clicking it hides the window.
    EXPECT_EQ(ajuda->text(), "Fechar");
    EXPECT_TRUE(ajuda->isEnabled());
    EXPECT_FALSE(Filho<QLabel>(w, "lblMensagem")->isVisible());
    // No busy cursor is left over after the failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(lista->topLevelItem(0)->text(1), "");
    // The association is kept, but no row is marked as sent.
    EXPECT_EQ(tabela(TipoLista::Reanalise), (QStringList{"K1|recurso.pdf|", "K2||"}));
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=0\r\n"));
    EXPECT_TRUE(Filho<QPushButton>(w, "btnFiltrar")->isEnabled()) << "filtering stays available";
    Clica(w, "Command2");
    EXPECT_FALSE(w.isVisible());
}

} // namespace
