// The opening of the databases with the transmission services installed: the client is
// prepared, registered and the provider validated against the fake server.
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <QDir>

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

} // namespace
