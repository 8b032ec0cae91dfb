#include "program/shell/forms/Inicializacao.h"

#include "plataforma/Arquivos.h"
#include "program/core/Inicio.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmSplash.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zub {

frmMDI* Main() {
    static const QString rotina = QStringLiteral("Main");
    frmSplash* splash = nullptr;
    frmMDI* mdi = nullptr;
    // A new installation starts with nothing: the program folder is made first.
    const bool ok = Tenta(rotina, [] { GarantePastaPrograma(); }) &&
                    Tenta(rotina, [] { IniciaCaminhosNubrixel(); }) &&
                    Tenta(rotina,
                          [&] {
                              splash = new frmSplash();
                              splash->show();
                          }) &&
                    Tenta(rotina, [&] { splash->repaint(); }) && Tenta(rotina, [&] {
                        if (!mdi) {
                            mdi = new frmMDI();
                            mdi->setAttribute(Qt::WA_DeleteOnClose);
                        }
                        // A loading that failed has told the user and ends the program.
                        if (!mdi->encerrar())
                            mdi->show();
                    });
    delete splash;
    if (!ok || !mdi || mdi->encerrar()) {
        delete mdi;
        return nullptr;
    }
    if (!Tenta(rotina, [] { DefineModoLocal(); }))
        return mdi;
    mdi->MostraModoLocal();
    Tenta(rotina, [] { LimpaFiltros(); });
    return mdi;
}

} // namespace zub
