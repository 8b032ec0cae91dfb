// The numeric shortcut codes that tools and their layouts store, and their translation to and
// from Qt key sequences and key presses.
#pragma once

#include <QKeySequence>
#include <Qt>

namespace zub::controles {

// The stored shortcut codes: 1..26 Ctrl+A..Ctrl+Z, 27..35 F1..F9, 36 F11, 37 F12, 38..48 the
// same with Ctrl, 49..59 with Shift, 60..70 with Shift+Ctrl, 71 Ctrl+Ins, 72 Shift+Ins,
// 73 Del, 74 Shift+Del, 75 Alt+Backspace; 0 none. Codes 76 to 79 stand for no key.
QKeySequence SequenciaDoCodigo(int codigo);
// The code of a key press, 0 when the key has none.
int CodigoDaTecla(int teclaQt, Qt::KeyboardModifiers mods);

} // namespace zub::controles
