// The document-exchange server down, through the real windows: the provider's validation at an
// opening of the databases, "Receber retorno" and the history window each bring up the
// library's progress window, which counts the seconds before the next attempt while the
// program's timers keep running; the window is gone before the one message. The history then
// says that it is not up to date, until a query that the server answers.
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/HistoricoNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/forms/frmHistorico.h"
#include "program/transmission/forms/frmProgressoTransmissao.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "qnt500/tests/ServidorFalso.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

using namespace zub;
using namespace zub::teste;

namespace {

class ServidorForaDoArJanelas : public AmbienteTransmissao {
protected:
    void SetUp() override {
        AmbienteTransmissao::SetUp();
        preparaClienteValidado();
        porta = servidor->porta();
        paraServidor();
        InstalaJanelasBiblioteca(std::make_shared<JanelaProgressoQt>());
        // At each slice of the library's waits: what the progress window shows, and how often
        // the program's timer has run by then.
        pausasBiblioteca.aoPausar = [this](int) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != "frmProgressoTransmissao" || !w->isVisible())
                    continue;
                titulos << w->windowTitle();
                const QString etapa = w->findChild<QLabel*>("lblEtapa")->text();
                if (etapas.isEmpty() || etapas.last() != etapa)
                    etapas << etapa;
                tiquesNaEspera << tiques;
            }
        };
        QObject::connect(&relogio, &QTimer::timeout, [this] { ++tiques; });
        relogio.start(0);
    }
    void TearDown() override {
        relogio.stop();
        RetiraJanelasBiblioteca();
        AmbienteTransmissao::TearDown();
    }
    // Runs `chamada` and checks what the clerk saw of the progress window titled `titulo`.
    void confereEspera(const QString& titulo, const std::function<void()>& chamada) {
        SCOPED_TRACE(titulo.toStdString());
        titulos.clear();
        etapas.clear();
        tiquesNaEspera.clear();
        dialogos().limpa();
        chamada();
        QStringList contagem;
        for (int tentativa = 2; tentativa <= 3; ++tentativa)
            for (int s = 10; s >= 1; --s)
                contagem << QStringLiteral("Tentativa %1 de 3: nova tentativa em %2 s").arg(tentativa).arg(s);
        EXPECT_EQ(etapas, contagem);
        EXPECT_EQ(titulos.size(), 200) << "up at every slice of the two waits";
        EXPECT_EQ(titulos.count(titulo), titulos.size());
        ASSERT_FALSE(tiquesNaEspera.isEmpty());
        EXPECT_GT(tiquesNaEspera.last(), tiquesNaEspera.first()) << "the timer ran during the wait";
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->objectName() == "frmProgressoTransmissao" && w->isVisible());
        EXPECT_EQ(dialogos().mensagens().filter("Ocorreu o erro Nubrixel: ").size(), 1)
            << dialogos().mensagens().join("|").toStdString();
    }

    int porta = 0;
    QStringList titulos, etapas;
    QList<int> tiquesNaEspera;
    int tiques = 0;
    QTimer relogio;
};

TEST_F(ServidorForaDoArJanelas, ValidacaoNaAberturaDosBancos) {
    sql(arquivoPrestador(), "UPDATE Prestador SET codigoNubrixel = ?, senhaNubrixel = ?",
        {sCodigoNubrixel, senhaCertaCodificada});
    defineServicosAbertura(std::make_shared<ServicosTransmissao>());
    confereEspera("Nubrixel validando o prestador", [] { ASSERT_TRUE(AbreBD()); });
    EXPECT_FALSE(bUsuarioNubrixelValido);
    defineServicosAbertura(m_servicos);
}

TEST_F(ServidorForaDoArJanelas, ReceberRetorno) {
    confereEspera("Nubrixel consultando os arquivos a receber", [this] {
        dialogos().responde(Resposta::OK); // the explanation
        RecebeRelatoriosRetorno();
    });
}

TEST_F(ServidorForaDoArJanelas, HistoricoDizQueNaoFoiAtualizado) {
    std::unique_ptr<frmHistorico> f;
    confereEspera("Nubrixel consultando o histórico", [&f] { f = std::make_unique<frmHistorico>(); });
    f->show();
    EXPECT_EQ(f->findChild<QLabel*>("lblNroArquivos")->text(), "0 registros.");
    auto* aviso = f->findChild<QLabel*>("lblDesatualizado");
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_EQ(aviso->text(), "Histórico não atualizado (não foi possível obter do servidor a lista dos "
                             "arquivos enviados; veja a mensagem de erro).");

    // The server back: "Atualizar" brings the list, and the window no longer says it is old.
    servidor = std::make_unique<qnt500::teste::ServidorFalso>(porta);
    servidor->DefineTratador([](const qnt500::teste::Pedido& p) {
        return qnt500::teste::RespostaPara(p,
                                           "<Rot>10000001</Rot><DMATransm>01/03/2026</DMATransm><HMSTransm>"
                                           "12:00:00</HMSTransm><ArqDest>SMHD1.035</ArqDest><Modo>E</Modo>"
                                           "<Tam>10</Tam><CodTrans>TE</CodTrans>\r\n");
    });
    dialogos().limpa();
    f->findChild<QPushButton*>("Command1")->click();
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(f->findChild<QLabel*>("lblNroArquivos")->text(), "1 registros.");
    EXPECT_FALSE(aviso->isVisible());
}

} // namespace
