/*
 * Translates between the stored shortcut codes and Qt keys, with SequenciaDoCodigo and
 * CodigoDaTecla as mirror images. Function keys share one index from 0 to 10 (F10 has none), and
 * each modifier set owns a run of 11 codes starting at 27, 38, 49 or 60.
 */
#include "Dlls/MDIdll/controles/CodigosTecla.h"

namespace zub::controles {

namespace {

// Function keys in the order of the codes: F1..F9, F11, F12 (there is no F10).
int IndiceFuncao(int tecla) {
    // F1 gives 0, F9 gives 8, F11 gives 9, F12 gives 10; F10 gives -1.
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F9)
        return tecla - Qt::Key_F1;
    if (tecla == Qt::Key_F11)
        return 9;
    if (tecla == Qt::Key_F12)
        return 10;
    return -1;
}

int TeclaFuncao(int i) {
    // Inverse of IndiceFuncao for 0..10; callers only pass c minus a range start, always in that
    // span.
    return i < 9 ? Qt::Key_F1 + i : (i == 9 ? Qt::Key_F11 : Qt::Key_F12);
}

} // namespace

QKeySequence SequenciaDoCodigo(int c) {
    // Code 5 gives Ctrl+E.
    if (c >= 1 && c <= 26)
        return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_A + c - 1));
    struct Faixa {
        int inicio;
        Qt::KeyboardModifiers mods;
    };
    static const Faixa faixas[] = {{27, Qt::NoModifier},
                                   {38, Qt::ControlModifier},
                                   {49, Qt::ShiftModifier},
                                   {60, Qt::ShiftModifier | Qt::ControlModifier}};
    for (const Faixa& f : faixas) {
        // Code 40 falls in the range from 38, index 2: Ctrl+F3; code 64 is index 4 from 60:
        // Shift+Ctrl+F5.
        if (c >= f.inicio && c < f.inicio + 11)
            return QKeySequence(QKeyCombination(f.mods, static_cast<Qt::Key>(TeclaFuncao(c - f.inicio))));
    }
    switch (c) {
    case 71:
        return QKeySequence(Qt::CTRL | Qt::Key_Insert);
    case 72:
        return QKeySequence(Qt::SHIFT | Qt::Key_Insert);
    case 73:
        return QKeySequence(Qt::Key_Delete);
    case 74:
        return QKeySequence(Qt::SHIFT | Qt::Key_Delete);
    case 75:
        return QKeySequence(Qt::ALT | Qt::Key_Backspace);
    default:
        return {};
    }
}

int CodigoDaTecla(int tecla, Qt::KeyboardModifiers mods) {
    // Other flags such as the keypad one are dropped, and the rest must match exactly:
    // Ctrl+Shift+A has no code.
    mods &= (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::ControlModifier && tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
        return tecla - Qt::Key_A + 1;
    if (const int f = IndiceFuncao(tecla); f >= 0) {
        if (mods == Qt::NoModifier)
            return 27 + f;
        if (mods == Qt::ControlModifier)
            return 38 + f;
        if (mods == Qt::ShiftModifier)
            return 49 + f;
        if (mods == (Qt::ShiftModifier | Qt::ControlModifier))
            return 60 + f;
        // A function key with any other modifier set, such as Alt+F4, has no code.
        return 0;
    }
    if (tecla == Qt::Key_Insert && mods == Qt::ControlModifier)
        return 71;
    if (tecla == Qt::Key_Insert && mods == Qt::ShiftModifier)
        return 72;
    if (tecla == Qt::Key_Delete && mods == Qt::NoModifier)
        return 73;
    if (tecla == Qt::Key_Delete && mods == Qt::ShiftModifier)
        return 74;
    if (tecla == Qt::Key_Backspace && mods == Qt::AltModifier)
        return 75;
    return 0;
}

} // namespace zub::controles
