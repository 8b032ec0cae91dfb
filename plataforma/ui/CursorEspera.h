// The hourglass of the whole program, with one owner. Every part that shows the wait cursor
// holds it through here, and the pointer stays an hourglass while any hold is taken: a window
// that is done with its own wait gives back its own hold and never takes down another's. Qt's
// override cursor is set and restored only here, one entry on its stack at most.
//
// Two ways to hold it:
//  - CursorEspera, a scope: the hourglass while some work runs in a window;
//  - AmpulhetaPrograma, the program's switch (Ampulheta(True/False) of the routines): on takes
//    one hold however many times it is set, off gives that hold back. The report window sets it
//    off once the report is up, as the callers show it while they prepare a report.
//
// Main thread only. Without a QGuiApplication nothing is shown, but the holds are still counted.
#pragma once

namespace zub {

class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;

    // Holds taken and not given back, the program's switch included.
    static int contagem();
};

void AmpulhetaPrograma(bool ligada);
bool AmpulhetaProgramaLigada();

} // namespace zub
