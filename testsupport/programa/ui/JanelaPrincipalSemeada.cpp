/*
 * Extends the program-folder fixture with the program's own opening services in place of the
 * recording ones, and registers the shell and report layouts. The main window is held in the
 * QPointer m_mdi, so fechaJanelaPrincipal and TearDown can delete it even after something else has
 * deleted it.
 */
#include "testsupport/programa/ui/JanelaPrincipalSemeada.h"

#include "Dlls/MDIdll/Mirvale.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPastas.h"
#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/reports/relatorios/LayoutsReports.h"
#include "program/shell/forms/RegistraShell.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/shell/forms/frmMDI.h"

#include <QApplication>

#include <memory>

namespace zub::teste {

void JanelaPrincipalSemeada::SetUp() {
    AmbientePrograma::SetUp();
    // Replaces the ServicosGravados from the base SetUp; m_servicos still holds that object, but
    // the opening no longer calls it.
    defineServicosAbertura(std::make_shared<ServicosPrograma>());
    RegistraShell();
    RegistraLayoutsArquivos();
    RegistraLayoutsReports();
    estadoMirvale().iEstadoJanelas = -1;
}

void JanelaPrincipalSemeada::TearDown() {
    fechaJanelaPrincipal();
    AmbientePrograma::TearDown();
}

frmMDI* JanelaPrincipalSemeada::abreJanelaPrincipal(const Semente& s, bool semeia) {
    if (semeia)
        SemeiaPrograma(s);
    m_mdi = new frmMDI();
    m_mdi->show();
    // Lets the window's first activation run before the test gets the pointer.
    QApplication::processEvents();
    return m_mdi;
}

void JanelaPrincipalSemeada::fechaJanelaPrincipal(bool comoUsuario) {
    if (comoUsuario && m_mdi)
        m_mdi->close();
    // A window deleted elsewhere leaves m_mdi null and the delete does nothing, so a test's own
    // close followed by TearDown deletes only once.
    delete m_mdi.data();
    QApplication::processEvents();
}

clsPasta* JanelaPrincipalSemeada::pasta(const QString& nome) const {
    // Only while the main window exists: m_mdi is dereferenced without a check.
    return m_mdi->oKvInterface().Pastas().Item(nome);
}

} // namespace zub::teste
