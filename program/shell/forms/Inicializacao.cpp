#include "Inicializacao.h"

#include "Arquivos.h"
#include "Inicio.h"
#include "Nubrixel.h"
#include "TrataErro.h"
#include "frmMDI.h"
#include "frmSplash.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zub {

frmMDI* Main() {
    static const QString rotina = QStringLiteral("Main");
    frmSplash* splash = nullptr;
    frmMDI* mdi = nullptr;
    // A new installation starts with nothing: the program folder is made first.
    const bool ok = Tenta(rotina, [] { GarantePastaPrograma(); }) && Tenta(rotina, [] { IniciaCaminhosNubrixel(); }) && Tenta(rotina, [&] {
        splash = new frmSplash();
        splash->show();
    }) && Tenta(rotina, [&] { splash->repaint(); }) && Tenta(rotina, [&] {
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
    Tenta(rotina, [] { LimpaFiltros(); });
    return mdi;
}

} // namespace zub
