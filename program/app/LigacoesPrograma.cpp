#include "program/app/LigacoesPrograma.h"
#include "program/app/TrabalhosGeracao.h"

#include "plataforma/ui/CursorEspera.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/shell/forms/Formularios.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/transmission/ServicosTransmissao.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <memory>

namespace zub {

namespace LigacoesPrograma {

// A click or a key in any window starts new work of the user: the error context of
// the work before it is dropped.
class NovaAcaoDoUsuario : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)
            LimpaContextoErro();
        return QObject::eventFilter(o, e);
    }
};

std::unique_ptr<NovaAcaoDoUsuario>& FiltroAcoes() {
    static std::unique_ptr<NovaAcaoDoUsuario> f;
    return f;
}

} // namespace LigacoesPrograma

void LigaServicosJanelas() {
    if (!LigacoesPrograma::FiltroAcoes() && qApp) {
        LigacoesPrograma::FiltroAcoes() = std::make_unique<LigacoesPrograma::NovaAcaoDoUsuario>();
        qApp->installEventFilter(LigacoesPrograma::FiltroAcoes().get());
    }
    DefineFormularios(FormAtivoJanelas, FormCarregadoJanelas);
    GanchosPrograma ganchos;
    // The hourglass is one switch, not a stack (setting it twice needs one reset), and one hold
    // of the program's one wait cursor, which the windows hold through the same owner.
    ganchos.ampulheta = AmpulhetaPrograma;
    // The orderly end: the main window closes (its folder windows first, each storing its
    // layout) and ends the event loop; the databases are closed after it. Unloading the main
    // window takes the same way.
    ganchos.encerra = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmMDI"))
                w->close();
        }
    };
    defineGanchosPrograma(ganchos);
    // The opening services: the document-exchange client around the program's own.
    defineServicosAbertura(std::make_shared<ServicosTransmissao>(std::make_shared<ServicosPrograma>()));
    // The jobs that validate a file by its kind for the windows that do not write it.
    InstalaTrabalhosGeracao();
}

void DesligaServicosJanelas() {
    if (LigacoesPrograma::FiltroAcoes()) {
        if (qApp)
            qApp->removeEventFilter(LigacoesPrograma::FiltroAcoes().get());
        LigacoesPrograma::FiltroAcoes().reset();
    }
    DefineFormularios({}, {});
    defineGanchosPrograma({});
    defineServicosAbertura(nullptr);
    DesinstalaTrabalhosGeracao();
}

} // namespace zub
