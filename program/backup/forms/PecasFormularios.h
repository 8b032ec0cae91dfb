// Pieces the backup and archiving windows share: their buttons, the row of the two closing
// buttons, and the source file box with its picker and its checks.
#pragma once

#include <QString>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zub {

// A button named `nome`; the default button when `padrao`, else one that never becomes it.
QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto, bool padrao = false);
// The two buttons at the right of a row.
QHBoxLayout* LinhaBotoes(QPushButton* a, QPushButton* b);
// The open-file picker started from the box's path; the chosen file goes into the box.
void EscolheArquivo(QLineEdit* caixa, const QString& titulo, const QString& filtro);
// The box's trimmed path when it names an existing file; else `vazio` or `inexistente` is
// shown (warning), the box takes the focus and the result is empty.
QString ArquivoExigido(QLineEdit* caixa, const QString& vazio, const QString& inexistente);

} // namespace zub
