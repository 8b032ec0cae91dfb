// The history window driven offscreen against the fake document-exchange server: the query of
// each option, the filters typed, a column title clicked, the tools registered by name.
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/HistoricoNubrixel.h"
#include "program/transmission/forms/RegistraTransmission.h"
#include "program/transmission/forms/frmHistorico.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/ServidorFalso.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace zub;
using qnt500::teste::Pedido;

namespace {

// Looks up a child widget by object name and records a non-fatal failure naming it when none is
// found, so the test goes on and gets a null pointer back.
template <class T> T* Filho(QWidget& w, const char* nome) {
    T* c = w.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// Builds one record line of the fake server's answer, ending in CRLF. The time is always 12:00:00
// and the transaction code is "T" plus the mode. For example, Registro("10000001", "01/03/2026",
// "SMHD1.035", "E", "10") yields a record whose Tam is 10 and whose CodTrans is TE.
std::string Registro(const char* rot, const char* data, const char* arquivo, const char* modo,
                     const char* tam) {
    return std::string("<Rot>") + rot + "</Rot><DMATransm>" + data +
           "</DMATransm><HMSTransm>12:00:00</HMSTransm>" + "<ArqDest>" + arquivo + "</ArqDest><Modo>" + modo +
           "</Modo><Tam>" + tam + "</Tam><CodTrans>T" + modo + "</CodTrans>\r\n";
}

// Each test starts from reset globals and Nubrixel state, with a fake server running. The library
// is configured with that server's port, and a handler logs every request name into nomes before
// answering.
class JanelaHistorico : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
        ReiniciaEstadoNubrixel();
        IniciaCaminhosNubrixel();
        CarregaCaminhos();
        sCodigoNubrixel = "020001230001";
        // The client folder must exist before any window opens; the return-file test plants
        // entries inside it.
        QDir().mkpath(caminhoNubrixel);
        servidor = std::make_unique<qnt500::teste::ServidorFalso>();
        gravaArquivo("qnt500.conf", QByteArray::fromStdString(
                                        qnt500::teste::ConfiguracaoDeTeste("127.0.0.1", servidor->porta())));
        // The configuration file is written with the server's port first and only then loaded, so
        // the library connects to this test's server.
        ASSERT_EQ(Qnt500DefineConfiguracao(QFile::encodeName(caminho("qnt500.conf")).constData()), 1);
        servidor->DefineTratador([this](const Pedido& p) {
            nomes.push_back(p.Nome());
            std::string payload;
            // A sent-files query gets two sent records dated 01/03 and 02/03; any other query gets
            // one received record dated 03/03.
            if (p.Nome() == ConsultaEnviados)
                payload = Registro("10000001", "01/03/2026", "SMHD1.035", "E", "10") +
                          Registro("10000002", "02/03/2026", "SMHA2.075", "E", "9");
            else
                payload = Registro("10000003", "03/03/2026", "RET3.TXT", "R", "100");
            return qnt500::teste::RespostaPara(p, payload);
        });
    }
    // The library call is made while the fake server is still alive, since reset destroys it right
    // after. Only the header buffer is zeroed.
    void TearDown() override {
        unsigned char dados[QNT500_TAM_DADOS], cab[QNT500_TAM_CABECALHO] = {};
        EnvRecDadosCli(1, 4, QNT500_TAM_DADOS, '4', dados, cab);
        servidor.reset();
        ReiniciaEstadoNubrixel();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // Reads column c of every top-level row in display order, so comparing the result also checks
    // the sort order.
    static QStringList Coluna(QTreeWidget* l, int c) {
        QStringList r;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            r << l->topLevelItem(i)->text(c);
        return r;
    }
    // Recreated for each test; the handlers reach it through this fixture.
    std::unique_ptr<qnt500::teste::ServidorFalso> servidor;
    // Names of the requests the server received, in order; tests compare its size before and after
    // a click to count queries.
    std::vector<std::string> nomes;
};

TEST_F(JanelaHistorico, OpcoesFiltrosEColunas) {
    frmHistorico f;
    EXPECT_EQ(f.windowTitle(), "Histórico de transações no Nubrixel");
    // Constructing the window alone runs exactly one query, and no query is made later for the
    // first option.
    EXPECT_EQ(nomes, std::vector<std::string>{ConsultaEnviados}) << "opening queries the sent files";
    auto* lista = Filho<QTreeWidget>(f, "lvwArquivos");
    auto* contagem = Filho<QLabel>(f, "lblNroArquivos");
    EXPECT_TRUE(Filho<QRadioButton>(f, "optEnviados")->isChecked());
    EXPECT_TRUE(Filho<QPushButton>(f, "Command1")->isDefault());
    EXPECT_EQ(Filho<QPushButton>(f, "Command3")->text(), "Abrir pasta de arquivos enviados");
    const QStringList titulos = {"Data - Hora", "Arquivo", "Modo", "Tamanho", "Tipo"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(lista->headerItem()->text(c), titulos[c]);
    // Dates decide the order: SMHA2.075 (02/03) comes before SMHD1.035 (01/03).
    EXPECT_EQ(Coluna(lista, 1), (QStringList{"SMHA2.075", "SMHD1.035"})) << "newest first";
    EXPECT_EQ(Coluna(lista, 0).first(), "02/03/2026 - 12:00:00");
    EXPECT_EQ(Coluna(lista, 2), (QStringList{"enviado", "enviado"}));
    // Tam values are shown with a " KB" suffix: 9 becomes "9 KB".
    EXPECT_EQ(Coluna(lista, 3), (QStringList{"9 KB", "10 KB"}));
    EXPECT_EQ(contagem->text(), "2 registros.");

    // The window is shown before the radio buttons are clicked.
    f.show();
    Filho<QRadioButton>(f, "optTodos")->click();
    EXPECT_EQ(Coluna(lista, 1), (QStringList{"RET3.TXT", "SMHA2.075", "SMHD1.035"}));
    EXPECT_EQ(contagem->text(), "3 registros.");

    // The header's signal is emitted directly. The expected order 9, 10, 100 KB proves a numeric
    // sort; a text sort would give "10 KB", "100 KB", "9 KB".
    lista->header()->sectionClicked(3);
    EXPECT_EQ(Coluna(lista, 3), (QStringList{"9 KB", "10 KB", "100 KB"}));

    // The lowercase "smh" still matches SMHA2.075 and SMHD1.035, so the name filter ignores case;
    // RET3.TXT drops out.
    Filho<QLineEdit>(f, "txtNomeArquivo")->setText("smh");
    EXPECT_EQ(contagem->text(), "2 registros.");
    // "02/03/2" is not yet a whole date, and the list empties rather than ignoring the field.
    Filho<QLineEdit>(f, "txtDataInicial")->setText("02/03/2");
    EXPECT_EQ(lista->topLevelItemCount(), 0) << "a date not yet complete lets nothing pass";
    // With the start date at 02/03/2026, SMHD1.035 (01/03) is excluded, leaving one row.
    Filho<QLineEdit>(f, "txtDataInicial")->setText("02/03/2026");
    EXPECT_EQ(Coluna(lista, 1), QStringList{"SMHA2.075"});

    // Switching to received files must send exactly one new query.
    const auto antes = nomes.size();
    Filho<QRadioButton>(f, "optRecebidos")->click();
    EXPECT_EQ(nomes.size(), antes + 1);
    EXPECT_EQ(lista->topLevelItemCount(), 0) << "the filters stay: RET3.TXT does not contain \"smh\"";
    Filho<QLineEdit>(f, "txtNomeArquivo")->clear();
    EXPECT_EQ(Coluna(lista, 1), QStringList{"RET3.TXT"});
    // Command1 re-runs the query of the option now selected, which here is the received files.
    Filho<QPushButton>(f, "Command1")->click();
    EXPECT_EQ(nomes.back(), ConsultaRecebidos);
    EXPECT_EQ(nomes.size(), antes + 2);
    // If any dialog was shown, its messages are joined into the failure text.
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
    Filho<QPushButton>(f, "Command2")->click();
    EXPECT_FALSE(f.isVisible());
}

// Values of any length fill the list: every title and value fits its column, every column is in
// view beside the scroll bar of a full list (the type code comes as the service sends it, and
// a record without one shows the marker).
TEST_F(JanelaHistorico, NenhumValorCortadoNaListaCheia) {
    // Cycled by i % 3. The null entry omits CodTrans, so every third record shows the marker
    // checked below.
    const char* tipos[] = {"TE", "TRANSFERENCIA-LOTE", nullptr};
    servidor->DefineTratador([&](const Pedido& p) {
        std::string payload;
        // Forty records with 41-character names (SMHD, 33 zeros, .035) and six-digit sizes. Even i
        // gives mode R and odd i gives mode E, so both modes appear.
        for (int i = 0; i < 40; ++i) {
            const char* tipo = tipos[i % 3];
            payload += "<Rot>" + std::to_string(10000000 + i) +
                       "</Rot><DMATransm>01/03/2026</DMATransm><HMSTransm>12:00:00</HMSTransm><ArqDest>SMHD" +
                       std::string(33, '0') + ".035</ArqDest><Modo>" + (i % 2 ? "E" : "R") + "</Modo><Tam>" +
                       std::to_string(100000 + i) + "</Tam>" +
                       (tipo ? std::string("<CodTrans>") + tipo + "</CodTrans>" : std::string()) + "\r\n";
        }
        // Only the sent-files query gets the long list; any other query gets an empty answer.
        return qnt500::teste::RespostaPara(p, p.Nome() == ConsultaEnviados ? payload : std::string());
    });
    frmHistorico f;
    f.show();
    // Lets the shown window finish its layout before column widths are measured.
    QApplication::processEvents();
    auto* lista = Filho<QTreeWidget>(f, "lvwArquivos");
    ASSERT_EQ(lista->topLevelItemCount(), 40);
    ASSERT_TRUE(Coluna(lista, 4).contains("xynaoencontradoxy"));
    ASSERT_TRUE(lista->verticalScrollBar()->isVisible()) << "a full list scrolls";
    const QFontMetrics fm(lista->font());
    const QFontMetrics fmTitulo(lista->header()->font());
    int soma = 0;
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        const int largura = lista->header()->sectionSize(c);
        soma += largura;
        // Each column must hold its title in the header font plus an 8-pixel margin; the loop
        // below applies the same margin to every value.
        EXPECT_GE(largura, fmTitulo.horizontalAdvance(lista->headerItem()->text(c)) + 8);
        for (const QString& v : Coluna(lista, c))
            ASSERT_GE(largura, fm.horizontalAdvance(v) + 8) << v.toStdString();
    }
    // The viewport width excludes the vertical scroll bar, so the columns must fit beside it.
    EXPECT_LE(soma, lista->viewport()->width()) << "no column out of view";
    EXPECT_FALSE(lista->horizontalScrollBar()->isVisible());
}

// Page 1 laid out one element a line, page 2 answered 510 (the server lost its paging state):
// the window shows the records of page 1 read whole, and says under the count that the list did
// not come whole, with no error message.
TEST_F(JanelaHistorico, Pagina2Com510MostraOQueVeioEDizQueNaoEstaAtualizado) {
    servidor->DefineTratador([this](const Pedido& p) {
        nomes.push_back(p.Nome());
        // A request carrying '1' at byte 80 of its application header, as the first reply sets it,
        // is refused with 510.
        if (p.cabAplicacao[80] == '1')
            return qnt500::teste::RespostaPara(p, "Nenhum registro", 510);
        std::string payload;
        for (const char* r : {"10000001", "10000002"}) {
            const std::string arquivo = std::string("SMHD") + r + ".035";
            // r[7] is the rot's last digit, so record 1 is dated 01/03 with size 1 and record 2 is
            // dated 02/03 with size 2. No CodTrans is sent, so the type column shows the marker.
            payload += std::string("<Rot>") + r + "</Rot>\r\n<DMATransm>0" + r[7] +
                       "/03/2026</DMATransm>\r\n<HMSTransm>12:00:00</HMSTransm>\r\n<ArqDest>" + arquivo +
                       "</ArqDest>\r\n<Modo>E</Modo>\r\n<Tam>" + r[7] + "</Tam>\r\n";
        }
        qnt500::teste::Resposta r = qnt500::teste::RespostaPara(p, payload);
        // Marks the first reply so that the window asks for a further page.
        r.cabAplicacao[80] = '1';
        return r;
    });
    frmHistorico f;
    f.show();
    QApplication::processEvents();
    auto* lista = Filho<QTreeWidget>(f, "lvwArquivos");
    EXPECT_EQ(Coluna(lista, 1), (QStringList{"SMHD10000002.035", "SMHD10000001.035"}));
    EXPECT_EQ(Coluna(lista, 3), (QStringList{"2 KB", "1 KB"}));
    EXPECT_EQ(Coluna(lista, 4), (QStringList{"xynaoencontradoxy", "xynaoencontradoxy"}));
    EXPECT_EQ(Filho<QLabel>(f, "lblNroArquivos")->text(), "2 registros.");
    auto* aviso = Filho<QLabel>(f, "lblDesatualizado");
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_EQ(aviso->text(), "Histórico não atualizado (o servidor não enviou a lista inteira dos arquivos "
                             "enviados: depois de 1 página(s), o servidor perdeu a continuação da lista).");
    // One request for page 1 and one refused request for page 2; the window does not retry.
    EXPECT_EQ(nomes.size(), 2u);
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
}

// Whatever stands at the return file's name in the client folder (another user's file or FIFO, which
// only root can plant, or the user's own folder), the window lists the history, read into the program
// folder's return file, and one plain box says what stands there and a way out that exists (nothing to
// do for another user's entry, which whoever installed the client may take away; "Tire-o de lá" for the
// user's own), never a setting the window of options does not let the clerk change; never the error
// window. Where no return file can be used at all (a folder at the program folder's name too), one plain
// box says why and the window says under its count that the list could not be read.
TEST_F(JanelaHistorico, ArquivoDeRetornoQueNaoEDoUsuarioNaoImpedeALista) {
    // The return file's place in the client folder; alternativo is the same name in the program
    // folder.
    const QString arquivo = caminhoNubrixel + "qntretorno.xml";
    const QByteArray nome = QFile::encodeName(arquivo);
    const QString alternativo = caminho("qntretorno.xml");
    // Gives the entry to uid and gid 65534 without following links. It succeeds only when running
    // as root, so as a plain user the two "outro" cases are skipped.
    const auto doOutro = [&] { return ::geteuid() == 0 && ::lchown(nome.constData(), 65534, 65534) == 0; };
    const struct {
        const char* forma;
        std::function<bool()> planta;
        bool nenhumUtil; // the program folder's name taken too
        QString saida;   // how the box ends
    } casos[] = {
        {"arquivo de outro usuário",
         [&] {
             QFile f(arquivo);
             return f.open(QIODevice::WriteOnly) && f.write("dele") == 4 && doOutro();
         },
         false,
         "Se quiser que o histórico seja lido na pasta do Nubrixel, peça a quem instalou o Nubrixel que o "
         "tire de lá."},
        {"FIFO de outro usuário", [&] { return ::mkfifo(nome.constData(), 0666) == 0 && doOutro(); }, false,
         "Se quiser que o histórico seja lido na pasta do Nubrixel, peça a quem instalou o Nubrixel que o "
         "tire "
         "de lá."},
        {"pasta do usuário", [&] { return QDir().mkpath(arquivo); }, false, "que é só seu. Tire-o de lá."},
        {"pastas do usuário nos dois lugares",
         [&] { return QDir().mkpath(arquivo) && QDir().mkpath(alternativo); }, true,
         "O histórico de transmissões não pôde ser lido. Tire-o de lá."},
    };
    // Each case clears both places, whether as folder or file, so no entry from the previous case
    // remains.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        QDir(arquivo).removeRecursively();
        QFile::remove(arquivo);
        QDir(alternativo).removeRecursively();
        QFile::remove(alternativo);
        // A plant that fails is allowed only for a non-root user, whose ownership change cannot
        // work.
        if (!c.planta()) {
            ASSERT_NE(::geteuid(), 0u) << "only another user's rows may not run, and only for a plain user";
            continue;
        }
        // Dialogs and the error context are cleared so that the single expected box belongs to
        // this window.
        dialogos().limpa();
        LimpaContextoErro();
        frmHistorico f;
        f.show();
        QApplication::processEvents();
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(dialogos().exibidas()[0].tipo, teste::Exibicao::Mensagem) << "a plain box";
        const QString caixa = dialogos().mensagens()[0];
        EXPECT_TRUE(caixa.startsWith("O arquivo do histórico de transmissões " + arquivo))
            << caixa.toStdString();
        EXPECT_TRUE(caixa.endsWith(c.saida)) << caixa.toStdString();
        // The box must not point the clerk to the options window.
        EXPECT_FALSE(caixa.contains("Opções") || caixa.contains("scolha")) << caixa.toStdString();
        auto* lista = Filho<QTreeWidget>(f, "lvwArquivos");
        auto* aviso = Filho<QLabel>(f, "lblDesatualizado");
        // With both places blocked, the list is empty and the warning under the count explains
        // why.
        if (c.nenhumUtil) {
            EXPECT_TRUE(caixa.contains("O histórico de transmissões não pôde ser lido."))
                << caixa.toStdString();
            EXPECT_EQ(lista->topLevelItemCount(), 0);
            EXPECT_EQ(Filho<QLabel>(f, "lblNroArquivos")->text(), "0 registros.");
            EXPECT_TRUE(aviso->isVisible()) << "never only \"0 registros.\"";
            EXPECT_EQ(aviso->text(),
                      "Histórico não atualizado (a lista dos arquivos enviados não pôde ser lida; "
                      "veja a mensagem de erro).");
            continue;
        }
        // Otherwise the history is read through the program folder's file, and the box names that
        // path.
        EXPECT_TRUE(caixa.contains("O histórico foi lido no arquivo " + alternativo)) << caixa.toStdString();
        EXPECT_EQ(Coluna(lista, 1), (QStringList{"SMHA2.075", "SMHD1.035"}));
        EXPECT_EQ(Filho<QLabel>(f, "lblNroArquivos")->text(), "2 registros.");
        EXPECT_FALSE(aviso->isVisible());
    }
    // Leaves neither place occupied for later tests.
    QDir(arquivo).removeRecursively();
    QFile::remove(arquivo);
    QDir(alternativo).removeRecursively();
}

TEST_F(JanelaHistorico, FerramentasRegistradas) {
    // Registration must run before the forms can be looked up by name.
    RegistraTransmission();
    EXPECT_TRUE(FormularioRegistrado("historicoTransmissoes"));
    EXPECT_TRUE(FormularioRegistrado("retornoZUB"));
    // The return tool explains first; Cancel asks nothing of the service.
    dialogos().responde(Resposta::Cancelar);
    PedidoFormulario p;
    p.nome = "retornoZUB";
    EXPECT_TRUE(AbreFormulario(p));
    EXPECT_EQ(dialogos().exibidas().size(), 1);
    // Cancel ends the tool before any request reaches the server.
    EXPECT_TRUE(nomes.empty());
}

} // namespace
