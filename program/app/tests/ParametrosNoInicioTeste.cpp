// A parameter file of the document-exchange client that is a FIFO when the program starts: told once
// at the start, and at each tool that needs a validated provider, in the plain box that names it and
// says what it is, never a tool that opens nothing and says nothing.
#include "Dlls/MDIdll/controles/Barra.h"
#include "program/app/LigacoesPrograma.h"
#include "program/app/RegistraTudo.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/frmMDI.h"
#include "program/transmission/EstadoNubrixel.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/SemEsperaSemFim.h"
#include "testsupport/programa/SementePrograma.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <sys/stat.h>

namespace zub::teste {
namespace {

class ParametrosNoInicio : public AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
        ReiniciaBancos();
        ReiniciaEstadoNubrixel();
        LigaServicosJanelas();
        RegistraTudo();
    }
    void TearDown() override {
        dialogos().aoMostrarMensagem = nullptr;
        delete m_mdi.data();
        QApplication::processEvents();
        DesligaServicosJanelas();
        ReiniciaEstadoNubrixel();
        ReiniciaBancos();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // The boxes shown that name the parameter file and say what stands there.
    QStringList caixasDoFifo() {
        QStringList c;
        for (const auto& e : dialogos().exibidas())
            if (e.texto.contains(arquivo) && e.texto.contains("é um FIFO (pipe nomeado)"))
                c << e.texto;
        return c;
    }
    void semJanelaDeErro() {
        for (const auto& e : dialogos().exibidas())
            EXPECT_NE(e.tipo, Exibicao::Erro) << e.erro.descricao.toStdString();
    }

    QString arquivo;
    QPointer<frmMDI> m_mdi;
};

TEST_F(ParametrosNoInicio, FifoDitoUmaVezNoInicioEACadaFerramentaQueOPede) {
    const SemEsperaSemFim prazo;
    CarregaCaminhos();
    SemeiaPrograma({});
    arquivo = caminho("nubrixel/NubrixelAutoParms.xml");
    ASSERT_TRUE(QDir().mkpath(caminho("nubrixel")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0);
    // The clerk's click on a box's OK starts new work in the program, as any click does.
    dialogos().aoMostrarMensagem = [](const QString&) { LimpaContextoErro(); };
    m_mdi = Main();
    ASSERT_FALSE(m_mdi.isNull()) << dialogos().mensagens().join(" | ").toStdString();
    semJanelaDeErro();
    EXPECT_EQ(caixasDoFifo().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
    EXPECT_FALSE(bUsuarioNubrixelValido);

    for (const char* ferramenta : {"transmissaoZUB", "retornoZUB", "historicoTransmissoes"}) {
        SCOPED_TRACE(ferramenta);
        dialogos().limpa();
        m_mdi->ActiveBar()->clica(
            m_mdi->ActiveBar()->banda("popupLaudosOnline")->ferramenta(QString::fromLatin1(ferramenta)));
        QApplication::processEvents();
        semJanelaDeErro();
        const QStringList ditas = caixasDoFifo();
        ASSERT_EQ(ditas.size(), 1) << dialogos().mensagens().join(" | ").toStdString();
        EXPECT_EQ(ditas[0].toStdString(),
                  ("O arquivo de parâmetros da transmissão " + arquivo +
                   ": é um FIFO (pipe nomeado), e não um arquivo comum. O programa não o lê nem grava nada "
                   "nele ou no lugar dele: troque-o por um arquivo comum seu (ou apague-o, para que o "
                   "programa faça outro) e abra o programa de novo.")
                      .toStdString());
        EXPECT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "deixado como está";
    }
}

} // namespace
} // namespace zub::teste
