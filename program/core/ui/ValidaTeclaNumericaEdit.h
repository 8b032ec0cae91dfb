// Puts the keystroke filter of numeric boxes (ValidaTeclaNumerica) on a QLineEdit, also the
// edit field of a QComboBox: every typed key goes through the filter first; a refused key has
// no effect, and Ctrl+V pastes only what the filter lets in. Keys that type nothing (arrows,
// Delete, Home, End, Tab, Enter, Escape, function keys) pass untouched, as they never reached
// the key-press filter of the numeric boxes; so does Ctrl+A, which selects the box's text.
#pragma once

#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace zub {

class ValidaTeclaNumericaEdit : public QObject {
    Q_OBJECT
public:
    // Lives as long as the box. bDecimais: money values (True) or counts, codes, days (False).
    ValidaTeclaNumericaEdit(QLineEdit* caixa, bool bDecimais, int iMaximo = 0);

    // The key-press code of a key event (8 Backspace, 3/24/26/22 Ctrl+C/X/Z/V, 1-26 other
    // Ctrl+letters, the character typed), or -1 for a key that types nothing.
    static int CodigoTecla(const QKeyEvent& e);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* m_caixa;
    bool m_decimais;
    int m_maximo;
};

// Shorthand: the filter for a box, owned by the box.
ValidaTeclaNumericaEdit* InstalaValidaTeclaNumerica(QLineEdit* caixa, bool bDecimais, int iMaximo = 0);

} // namespace zub
