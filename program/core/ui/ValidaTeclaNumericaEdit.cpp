/*
 * Adapts the numeric keystroke filter ValidaTeclaNumerica to a QLineEdit through a Qt event
 * filter. The constructor makes the object a child of the box and installs it there, so the filter
 * is destroyed with the box. eventFilter turns each key press into a key code with CodigoTecla. A
 * negative code leaves the key to the box, and zero swallows it. Any other code runs through
 * ValidaTeclaNumerica on a snapshot of the box's text and selection. A paste is written back
 * through the box itself; any other key is dropped when ValidaTeclaNumerica returns 0 and
 * otherwise reaches the box unchanged.
 */
#include "program/core/ui/ValidaTeclaNumericaEdit.h"

#include "plataforma/Regional.h"
#include "program/core/rotinas/FuncoesTexto.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace zub {

ValidaTeclaNumericaEdit::ValidaTeclaNumericaEdit(QLineEdit* caixa, bool bDecimais, int iMaximo)
    : QObject(caixa), m_caixa(caixa), m_decimais(bDecimais), m_maximo(iMaximo) {
    // From here on, every event of the box passes through eventFilter before the box itself
    // handles it.
    caixa->installEventFilter(this);
}

// The standard key sequences are checked before the raw key, so that each platform binding of a
// command gets the same code; Shift+Insert, for instance, matches Paste and yields CtrlV.
int ValidaTeclaNumericaEdit::CodigoTecla(const QKeyEvent& e) {
    if (e.matches(QKeySequence::Paste))
        return tecla::CtrlV;
    if (e.matches(QKeySequence::Copy))
        return tecla::CtrlC;
    if (e.matches(QKeySequence::Cut))
        return tecla::CtrlX;
    if (e.matches(QKeySequence::Undo))
        return tecla::CtrlZ;
    // Select all types nothing: the box selects its text, so that retyping a code needs no
    // End and Backspace.
    if (e.matches(QKeySequence::SelectAll))
        return -1;
    switch (e.key()) {
    case Qt::Key_Backspace:
        return tecla::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return -1;
    default:
        break;
    }
    // Shift and keypad are masked off, so Ctrl+Shift+letter still counts as a Ctrl+letter and a
    // keypad digit counts as a typed character.
    const Qt::KeyboardModifiers mods = e.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods == Qt::ControlModifier && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
        return e.key() - Qt::Key_A + 1;
    const QString t = e.text();
    if (t.isEmpty() || mods.testFlag(Qt::AltModifier) || mods.testFlag(Qt::ControlModifier) ||
        mods.testFlag(Qt::MetaModifier))
        return -1;
    if (t.size() > 1)
        return 0; // several characters at once (an input method): refused
    const char16_t c = t.at(0).unicode();
    // Control characters and DEL type nothing, so they go to the box as -1.
    if (c < 0x20 || c == 0x7f)
        return -1;
    return c;
}

bool ValidaTeclaNumericaEdit::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != m_caixa || evento->type() != QEvent::KeyPress)
        return QObject::eventFilter(objeto, evento);
    // The cast is sound because the type was checked as KeyPress above.
    const int codigo = CodigoTecla(*static_cast<QKeyEvent*>(evento));
    if (codigo < 0)
        return false;
    if (codigo == 0)
        return true;

    const QString antes = m_caixa->text();
    // With a selection, the position is the selection's start; without one, it is the cursor with
    // length 0.
    CaixaNumerica caixa{antes,
                        m_caixa->hasSelectedText() ? m_caixa->selectionStart() : m_caixa->cursorPosition(),
                        static_cast<int>(m_caixa->selectedText().size())};
    // Kept apart because ValidaTeclaNumerica may change caixa, and the paste below needs the
    // values from before the key.
    const int inicio = caixa.selInicio;
    const int tamanho = caixa.selTamanho;
    bool decimais = m_decimais; // each key works on a copy, as the forms passed one
    int maximo = m_maximo;
    QString area;
    // The clipboard is read only for a paste; with no clipboard, the area stays empty.
    if (codigo == tecla::CtrlV && QGuiApplication::clipboard())
        area = QGuiApplication::clipboard()->text();
    const int resultado = ValidaTeclaNumerica(caixa, codigo, decimais, maximo, area, regional());

    if (codigo == tecla::CtrlV) {
        if (caixa.texto != antes || caixa.selInicio != inicio) {
            // Paste through the box, so that its own undo knows the change.
            const QString colado = caixa.texto.mid(inicio, caixa.texto.size() - (antes.size() - tamanho));
            if (tamanho > 0)
                m_caixa->setSelection(inicio, tamanho);
            m_caixa->insert(colado);
        }
        // Every paste is swallowed, because the box's own paste would take the clipboard
        // unfiltered; a refused paste leaves the text as it was.
        return true;
    }
    return resultado == 0;
}

// The object's parent is the box, so the caller need not delete the returned pointer.
ValidaTeclaNumericaEdit* InstalaValidaTeclaNumerica(QLineEdit* caixa, bool bDecimais, int iMaximo) {
    return new ValidaTeclaNumericaEdit(caixa, bDecimais, iMaximo);
}

} // namespace zub
