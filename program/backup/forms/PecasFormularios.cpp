/*
 * Builds the buttons and the closing button row shared by the backup windows, and handles a
 * file-path box. EscolheArquivo fills the box from the picker, and ArquivoExigido checks it before
 * use, warning when the check fails.
 */
#include "program/backup/forms/PecasFormularios.h"

#include "plataforma/Dialogos.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace zub {

// setAutoDefault(false) keeps a non-default button from taking the Enter key while it has focus.
QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto, bool padrao) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    if (padrao)
        b->setDefault(true);
    else
        b->setAutoDefault(false);
    return b;
}

QHBoxLayout* LinhaBotoes(QPushButton* a, QPushButton* b) {
    auto* l = new QHBoxLayout;
    l->addStretch();
    l->addWidget(a);
    l->addWidget(b);
    return l;
}

void EscolheArquivo(QLineEdit* caixa, const QString& titulo, const QString& filtro) {
    const QFileInfo atual(caixa->text());
    // The picker starts in the box's folder: the path itself when it is a folder, else its parent.
    // An empty result leaves the box unchanged.
    const QString c = dialogos().abreArquivo(titulo, atual.isDir() ? atual.filePath() : atual.path(), filtro);
    if (!c.isEmpty())
        caixa->setText(c);
}

QString ArquivoExigido(QLineEdit* caixa, const QString& vazio, const QString& inexistente) {
    const QString arquivo = caixa->text().trimmed();
    const QString falta = arquivo.isEmpty() ? vazio : !QFileInfo(arquivo).isFile() ? inexistente : QString();
    if (falta.isEmpty())
        return arquivo;
    MsgBox(falta, Botoes::OK, Icone::Exclamacao);
    caixa->setFocus();
    return {};
}

} // namespace zub
