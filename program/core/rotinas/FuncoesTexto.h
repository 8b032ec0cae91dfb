// Small text routines the forms and the billing-file critiques share: values of a list
// text, the keystroke filter of numeric boxes, the refusal of "|" and "'" in names, the
// blanking of quotes in lines read from files, and the check of a Brasíndice code.
#pragma once

#include "plataforma/Regional.h"

#include <QString>

namespace zub {

// Value n (from 1) of a list text: values are separated by character 128 when the text
// holds one, else by ","; they are not trimmed. An n below 1 goes to the error window
// ("PegaString") and gives the empty text.
QString PegaString(int n, const QString& sTexto);

// Key codes the numeric boxes see (KeyPress codes).
namespace tecla {
inline constexpr int Backspace = 8;
inline constexpr int CtrlC = 3;
inline constexpr int CtrlV = 22;
inline constexpr int CtrlX = 24;
inline constexpr int CtrlZ = 26;
} // namespace tecla

// What the keystroke filter sees of a box: its text and its selection (start, length).
// A paste changes it: the pasted text replaces the selection and the caret ends after it.
struct CaixaNumerica {
    QString texto;
    int selInicio = 0;
    int selTamanho = 0;
};

// The keystroke filter of a numeric box: the key code to let through, or 0 to drop the key.
// bDecimais allows the decimal and thousands symbols of the settings; it becomes false when
// the text holds the decimal symbol. iMaximo is the maximum length (0: none). Ctrl+V pastes by itself
// (when the clipboard's text is a number that fits) and always answers 0; with a maximum,
// iMaximo receives the room the paste had. The clipboard's text is read only for Ctrl+V.
int ValidaTeclaNumerica(CaixaNumerica& caixa, int iTecla, bool& bDecimais, int& iMaximo,
                        const QString& sAreaTransferencia, const Regional& r = regional());
int ValidaTeclaNumerica(CaixaNumerica& caixa, int iTecla, bool& bDecimais, const QString& sAreaTransferencia,
                        const Regional& r = regional());

// False, after the warning "O campo <nome> não pode conter os caracteres | ou '" (title
// "Caracteres Inválidos"), when sTexto holds "|" or "'". An empty field name takes the
// caption of the box's label (sRotulo) without "&" and ":"; sCampo ends with a blank.
bool ValidaCaracteres(const QString& sTexto, QString& sCampo, const QString& sRotulo = {});

// Blanks out every double quote, apostrophe and "|", in place; the length never changes.
// An empty text answers one blank and stays empty.
QString TrocaCaracteresInvalidos(QString& sTexto);

// The characters of sTexto that do not occur in sCaracteres (exact comparison).
QString RemoveCaracteres(const QString& sTexto, const QString& sCaracteres);

// The three parts of a Brasíndice code; the first faulty one is named in a message box
// (OK, no icon) and the answer is false.
bool ValidaCodigoBrasindice(const QString& sLaboratorio, const QString& sMedicamento,
                            const QString& sApresentacao);

} // namespace zub
