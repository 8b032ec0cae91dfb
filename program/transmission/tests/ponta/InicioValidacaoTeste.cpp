// The program started as ZubWin starts, on a provider whose telephone is missing: the start-up
// opens the databases, then the provider selection (answered OK, which reopens them on the same
// provider) and the provider form (left). The provider is validated with the server once for
// the whole start, the server up or down; with the server down the clerk reads one message.
#include "program/app/LigacoesPrograma.h"
#include "program/app/RegistraTudo.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/frmMDI.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace zub;
using namespace zub::teste;

namespace {

// Acts once on the window named `nome` when it is up, whatever other windows come before it.
class QuandoAparecer {
public:
    QuandoAparecer(const QString& nome, std::function<void(QWidget*)> acao) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, nome, acao] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == nome && w->isVisible()) {
                    m_timer.stop();
                    ++vezes;
                    acao(w);
                    return;
                }
            }
        });
        m_timer.start(10);
    }
    int vezes = 0;

private:
    QTimer m_timer;
};

class InicioValidacao : public AmbienteTransmissao {
protected:
    void SetUp() override {
        AmbienteTransmissao::SetUp();
        preparaCliente(false);
        sql(arquivoPrestador(), "UPDATE Prestador SET Telefone = NULL, codigoNubrixel = ?, senhaNubrixel = ?",
            {sCodigoNubrixel, senhaCertaCodificada});
        FechaBancos();
        LigaServicosJanelas();
        RegistraTudo();
    }
    void TearDown() override {
        delete m_mdi.data();
        QApplication::processEvents();
        DesligaServicosJanelas();
        AmbienteTransmissao::TearDown();
    }
    // Starts the program; the selection answered OK, the provider form left.
    void inicia() {
        QuandoAparecer selecao("frmSelPrestador", [](QWidget* w) {
            QMetaObject::invokeMethod(
                w, [w] { w->findChild<QPushButton*>("cmdOK")->click(); }, Qt::QueuedConnection);
        });
        QuandoAparecer formulario("frmManutencaoPrestador", [](QWidget* w) {
            QMetaObject::invokeMethod(
                w, [w] { static_cast<QDialog*>(w)->reject(); }, Qt::QueuedConnection);
        });
        m_mdi = Main();
        ASSERT_NE(m_mdi, nullptr);
        EXPECT_EQ(selecao.vezes, 1);
        EXPECT_EQ(formulario.vezes, 1);
    }
    int validacoes() const { return int(pedidos().count("smh-prestador-valida")); }
    QPointer<frmMDI> m_mdi;
};

TEST_F(InicioValidacao, ServidorNoArUmaValidacao) {
    inicia();
    EXPECT_EQ(validacoes(), 1);
    EXPECT_TRUE(bUsuarioNubrixelValido) << "the outcome of the first validation kept";
    EXPECT_EQ(sTicketRequisicao, QString::fromStdString(servidor->catalogo().ticket));
    EXPECT_TRUE(dialogos().mensagens().filter("Nubrixel").isEmpty())
        << dialogos().mensagens().join("|").toStdString();
}

TEST_F(InicioValidacao, ServidorForaDoArUmaEsperaEUmaMensagem) {
    paraServidor();
    inicia();
    EXPECT_FALSE(bUsuarioNubrixelValido);
    EXPECT_EQ(pausasBiblioteca.pausas, (QList<int>{10'000, 10'000})) << "one run of the library's attempts";
    const QStringList falhas = dialogos().mensagens().filter("Ocorreu o erro Nubrixel: ");
    ASSERT_EQ(falhas.size(), 1) << dialogos().mensagens().join("|").toStdString();
    EXPECT_TRUE(falhas[0].contains("Verifique a conexão com a Internet"));
}

} // namespace
