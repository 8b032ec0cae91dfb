#include "program/shell/forms/Inicializacao.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/TravaPresenca.h"
#include "program/core/Globais.h"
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
    // A new installation starts with nothing: the program folder is made first. Then the folder
    // is locked, for the rest of the run, before anything in it or named by it is read or emptied:
    // a second copy on the same program folder stops here, before any question, and never empties
    // the folders a first copy sends from. The lock is on the folder the start goes on to use.
    // A folder that cannot be made or written is no fault of the program: told in a plain box
    // with the place, the cause and how to name another, and the program ends.
    // Its lock file that cannot be made (a full disk) is such a folder too.
    QString recusada;
    bool sozinho = true;
    if (!Tenta(rotina, [&] {
            try {
                GarantePastaPrograma();
                sozinho = TravaPastaPrograma(PastaPrograma());
            } catch (const PastaProgramaRecusada& e) {
                recusada = e.descricao();
            }
        }))
        return nullptr;
    if (!recusada.isEmpty()) {
        MsgBox(recusada, Botoes::OK, Icone::Critico, QStringLiteral("Pasta do programa"));
        return nullptr;
    }
    if (!sozinho) {
        MsgBox(MensagemOutraCopia(), Botoes::OK, Icone::Exclamacao, TituloOutraCopia());
        return nullptr;
    }
    const bool ok = Tenta(rotina, [] { IniciaCaminhosNubrixel(); }) &&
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
