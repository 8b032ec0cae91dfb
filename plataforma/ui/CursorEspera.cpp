/*
 * Counts the holds on the hourglass and keeps Qt's override cursor in step with that count. One
 * entry is pushed when the count rises from zero and popped when it returns to zero.
 */
#include "plataforma/ui/CursorEspera.h"

#include <QCursor>
#include <QGuiApplication>

#include <optional>

namespace zub {
namespace {

int g_esperas = 0;
// Whether the entry of the hourglass is on Qt's override stack.
bool g_mostrada = false;

void Aplica() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        g_mostrada = false;
        return;
    }
    if (g_esperas > 0 && !g_mostrada) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        g_mostrada = true;
    } else if (g_esperas == 0 && g_mostrada) {
        QGuiApplication::restoreOverrideCursor();
        g_mostrada = false;
    }
}

// The switch's one hold lives here; it is emplaced only when empty, so turning the switch on twice
// still counts once.
std::optional<CursorEspera>& Programa() {
    static std::optional<CursorEspera> p;
    return p;
}

} // namespace

CursorEspera::CursorEspera() {
    ++g_esperas;
    Aplica();
}

CursorEspera::~CursorEspera() {
    --g_esperas;
    Aplica();
}

int CursorEspera::contagem() {
    return g_esperas;
}

void AmpulhetaPrograma(bool ligada) {
    auto& p = Programa();
    if (ligada && !p)
        p.emplace();
    else if (!ligada)
        p.reset();
}

bool AmpulhetaProgramaLigada() {
    return Programa().has_value();
}

} // namespace zub
