// The main window on a seeded program folder, for the tests of the main window and of the
// windows that open from it: the program-folder fixture with the program's own opening
// services, the shell's windows registered, no stored window layout applied, and the main
// window shown on demand over the seeded data (SemeiaPrograma).
#pragma once

#include "testsupport/programa/AmbientePrograma.h"
#include "testsupport/programa/SementePrograma.h"

#include <QPointer>
#include <QString>

namespace zub {
class clsPasta;
class frmMDI;
} // namespace zub

namespace zub::teste {

class JanelaPrincipalSemeada : public AmbientePrograma {
protected:
    void SetUp() override;
    // Deletes the main window still open, then ends the program-folder fixture.
    void TearDown() override;

public:
    // Seeds the program folder (unless `semeia` is false: a second run over the same folder)
    // and shows the main window, its first activation run.
    frmMDI* abreJanelaPrincipal(const Semente& s = {}, bool semeia = true);
    // Deletes the main window; with `comoUsuario` it is closed first, as the user closes it,
    // so that it stores its layout.
    void fechaJanelaPrincipal(bool comoUsuario = false);
    // A folder of the main window by its name ("ConsultaMedica").
    clsPasta* pasta(const QString& nome) const;

    QPointer<frmMDI> m_mdi;
};

} // namespace zub::teste
