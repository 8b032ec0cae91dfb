// The opening of the databases with the transmission services installed: the client is
// prepared, registered and the provider validated against the fake server.
#include "plataforma/Relogio.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <QDir>
#include <QFile>

using namespace zub;

namespace {

class Abertura : public teste::AmbienteTransmissao {};

TEST_F(Abertura, ProvedorValidadoAoAbrirOsBancos) {
    bdPrestador.executa("UPDATE Prestador SET codigoNubrixel = ?, senhaNubrixel = ?",
                        {sCodigoNubrixel, senhaCertaCodificada});
    QDir().mkpath(caminho("nubrixel"));
    gravaArquivo(
        "nubrixel/NubrixelAutoParms.xml",
        ("<CodUsuario>" + sCodigoNubrixel + "</CodUsuario>\r\n<Controle></Controle>\r\n").toLatin1());
    m_servicos->chamadas.clear();
    defineServicosAbertura(std::make_shared<ServicosTransmissao>(m_servicos));
    bUsuarioNubrixelValido = false;
    ASSERT_TRUE(AbreBD());
    EXPECT_TRUE(bUsuarioNubrixelValido);
    EXPECT_EQ(sTicketSenhaNubrixel.toStdString(), servidor->catalogo().ticket);
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(pegaStringXML(arquivoParametrosNubrixel, "Controle", 0, 0), senhaCertaCodificada);
    // What is not the transmission's goes to the program's services.
    EXPECT_TRUE(m_servicos->chamadas.contains("ControlaAcessoPastas:2"))
        << m_servicos->chamadas.join(",").toStdString();
    EXPECT_FALSE(m_servicos->chamadas.contains("ValidaPrestadorNubrixel"));
    defineServicosAbertura(m_servicos);
}

TEST_F(Abertura, PrimeiroInicioLevaASenhaGuardadaParaOArquivoNovo) {
    bdPrestador.executa("UPDATE Prestador SET senhaNubrixel = ?", {senhaCertaCodificada});
    defineServicosAbertura(std::make_shared<ServicosTransmissao>(m_servicos));
    int formularios = 0;
    defineGanchosTransmissao({[&] { ++formularios; }, {}, {}, {}});
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Informe o seu código de usuário do Nubrixel."})
        << "no error window, no password asked again";
    EXPECT_EQ(formularios, 1);
    EXPECT_EQ(teste::ModoArquivo(arquivoParametrosNubrixel), 0600);
    EXPECT_EQ(pegaStringXML(arquivoParametrosNubrixel, "Controle", 0, 0), senhaCertaCodificada);
    EXPECT_TRUE(bUsuarioNubrixelValido);
    defineServicosAbertura(m_servicos);
}

// The library reads the program's clock, once the program handed it over (at start-up, and in the
// fixture): a registration logs in the file of the month of that clock, pinned or moved after the
// handing over, and of the system's once the program's is the system's again.
TEST_F(Abertura, BibliotecaLeORelogioDoPrograma) {
    preparaCliente();
    const QString logs = caminho("nubrixel/logs/");
    const auto arquivos = [&] {
        return QDir(logs).entryList({QStringLiteral("*nubrixel_log.txt")}, QDir::Files, QDir::Name);
    };
    const auto limpa = [&] {
        for (const QString& a : arquivos())
            QFile::remove(logs + a);
    };
    limpa();
    relogio().define(QDateTime(QDate(2024, 6, 15), QTime(9, 8, 7)));
    RegistraParametrosNubrixel();
    EXPECT_EQ(arquivos(), QStringList{"2406nubrixel_log.txt"});
    limpa();
    relogio().define(QDateTime(QDate(2024, 7, 25), QTime(9, 8, 7)));
    RegistraParametrosNubrixel();
    EXPECT_EQ(arquivos(), QStringList{"2407nubrixel_log.txt"});
    limpa();
    defineRelogio(nullptr);
    const QString antes = QDate::currentDate().toString(QStringLiteral("yyMM"));
    RegistraParametrosNubrixel();
    const QString depois = QDate::currentDate().toString(QStringLiteral("yyMM"));
    const QStringList feitos = arquivos();
    ASSERT_EQ(feitos.size(), 1) << feitos.join("|").toStdString();
    EXPECT_TRUE(feitos[0] == antes + "nubrixel_log.txt" || feitos[0] == depois + "nubrixel_log.txt")
        << feitos[0].toStdString();
}

} // namespace
