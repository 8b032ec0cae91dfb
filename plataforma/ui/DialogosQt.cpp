/*
 * Shows the program's dialogs through Qt widgets, each parented to the active window. A message is
 * built from a Mensagem: its buttons come from the Botoes set in a fixed order, and the answer is
 * the Resposta at the index of the clicked button, so the label list and the created buttons must
 * stay in step. A detail text is placed inside the box's own grid. Text input, file, folder and
 * printer choices go straight to Qt's standard dialogs, and an error report is a message whose
 * Repetir answer returns true.
 */
#include "plataforma/ui/DialogosQt.h"

#include "plataforma/ui/LarguraTitulo.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

namespace zub {
namespace {
// An empty title becomes ZUB.
QString Titulo(const QString& t) {
    return t.isEmpty() ? QStringLiteral("ZUB") : t;
}

struct Botao {
    QString texto;
    Resposta resposta;
    QMessageBox::ButtonRole papel;
};

// Each list's order is the order on screen and the order botaoPadrao counts in; a value outside
// the listed cases gives no buttons.
QList<Botao> BotoesDe(Botoes b) {
    using R = Resposta;
    switch (b) {
    case Botoes::OK:
        return {{QStringLiteral("OK"), R::OK, QMessageBox::AcceptRole}};
    case Botoes::OKCancelar:
        return {{QStringLiteral("OK"), R::OK, QMessageBox::AcceptRole},
                {QStringLiteral("Cancelar"), R::Cancelar, QMessageBox::RejectRole}};
    case Botoes::AbortarRepetirIgnorar:
        return {{QStringLiteral("Anular"), R::Abortar, QMessageBox::RejectRole},
                {QStringLiteral("Repetir"), R::Repetir, QMessageBox::AcceptRole},
                {QStringLiteral("Ignorar"), R::Ignorar, QMessageBox::AcceptRole}};
    case Botoes::SimNaoCancelar:
        return {{QStringLiteral("&Sim"), R::Sim, QMessageBox::YesRole},
                {QStringLiteral("&Não"), R::Nao, QMessageBox::NoRole},
                {QStringLiteral("Cancelar"), R::Cancelar, QMessageBox::RejectRole}};
    case Botoes::SimNao:
        return {{QStringLiteral("&Sim"), R::Sim, QMessageBox::YesRole},
                {QStringLiteral("&Não"), R::Nao, QMessageBox::NoRole}};
    case Botoes::RepetirCancelar:
        return {{QStringLiteral("Repetir"), R::Repetir, QMessageBox::AcceptRole},
                {QStringLiteral("Cancelar"), R::Cancelar, QMessageBox::RejectRole}};
    }
    return {};
}
} // namespace

// With no active window this is null, and the dialog opens without a parent.
QWidget* DialogosQt::dono() {
    return QApplication::activeWindow();
}

Resposta DialogosQt::mensagem(const Mensagem& m) {
    QMessageBox caixa(dono());
    caixa.setWindowTitle(Titulo(m.titulo));
    // Message texts end lines with CR or CR LF; a Qt label breaks lines at LF.
    QString texto = m.texto;
    // CR LF is replaced first; replacing lone CRs first would turn each CR LF into two line
    // breaks.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    caixa.setText(texto);
    switch (m.icone) {
    case Icone::Nenhum:
        caixa.setIcon(QMessageBox::NoIcon);
        break;
    case Icone::Critico:
        caixa.setIcon(QMessageBox::Critical);
        break;
    case Icone::Pergunta:
        caixa.setIcon(QMessageBox::Question);
        break;
    case Icone::Exclamacao:
        caixa.setIcon(QMessageBox::Warning);
        break;
    case Icone::Informacao:
        caixa.setIcon(QMessageBox::Information);
        break;
    }
    const auto botoes = BotoesDe(m.botoes);
    QList<QPushButton*> criados;
    for (const auto& b : botoes)
        criados.append(caixa.addButton(b.texto, b.papel));
    // An index outside the buttons, such as -1, leaves the default button to Qt.
    if (m.botaoPadrao >= 0 && m.botaoPadrao < criados.size())
        caixa.setDefaultButton(criados[m.botaoPadrao]);
    // Esc and the close box answer Cancel where there is one, else the only button.
    for (int i = 0; i < botoes.size(); ++i) {
        // A single button takes Esc; with more, only Cancelar does, so a Sim/Não box has no escape
        // button.
        if (botoes[i].resposta == Resposta::Cancelar || botoes.size() == 1)
            caixa.setEscapeButton(criados[i]);
    }
    // A list goes under the text, above the buttons, in a scrolled area that wraps long lines: the
    // box stays as wide as its text needs, however long a line of the list.
    if (auto* grade = qobject_cast<QGridLayout*>(caixa.layout()); grade && !m.detalhe.isEmpty()) {
        auto* lista = new QPlainTextEdit(&caixa);
        lista->setObjectName(QStringLiteral("detalhe"));
        QString d = m.detalhe;
        d.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        lista->setPlainText(d);
        lista->setReadOnly(true);
        lista->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QFontMetrics fm = lista->fontMetrics();
        // The size is fixed at 72 average characters by 12 lines, so long lines wrap instead of
        // widening the box.
        lista->setFixedSize(fm.averageCharWidth() * 72, fm.lineSpacing() * 12);
        auto* botoesCaixa = caixa.findChild<QDialogButtonBox*>();
        const int iBotoes = botoesCaixa ? grade->indexOf(botoesCaixa) : -1;
        if (iBotoes >= 0) {
            int linha = 0, coluna = 0, linhas = 0, colunas = 0;
            // The list takes the button box's row from column 1 on, and the button box moves one
            // row down, keeping its own span.
            grade->getItemPosition(iBotoes, &linha, &coluna, &linhas, &colunas);
            grade->removeWidget(botoesCaixa);
            grade->addWidget(lista, linha, 1, 1, std::max(1, grade->columnCount() - 1));
            grade->addWidget(botoesCaixa, linha + 1, coluna, linhas, colunas);
        } else {
            // With no button box found in the grid, the list goes into a new last row across every
            // column.
            grade->addWidget(lista, grade->rowCount(), 0, 1, std::max(1, grade->columnCount()));
        }
    }
    // The box takes the width of its text and buttons; a title longer than they are would be cut
    // by the frame. A spacer across the box's grid makes it at least as wide as its title needs.
    if (auto* grade = qobject_cast<QGridLayout*>(caixa.layout()))
        grade->addItem(new QSpacerItem(LarguraDoTitulo(caixa), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                       grade->rowCount(), 0, 1, std::max(1, grade->columnCount()));
    caixa.exec();
    // The match is by index, which lines up with botoes because both lists were filled in the same
    // loop.
    for (int i = 0; i < criados.size(); ++i) {
        if (caixa.clickedButton() == criados[i])
            return botoes[i].resposta;
    }
    // When none of these buttons was clicked, an OK-only box answers OK and any other box answers
    // Cancelar.
    return m.botoes == Botoes::OK ? Resposta::OK : Resposta::Cancelar;
}

QString DialogosQt::entrada(const QString& prompt, const QString& titulo, const QString& padrao, bool senha) {
    bool ok = false;
    const QString t = QInputDialog::getText(dono(), Titulo(titulo), prompt,
                                            senha ? QLineEdit::Password : QLineEdit::Normal, padrao, &ok);
    // A cancelled input gives a null string.
    return ok ? t : QString();
}

QString DialogosQt::abreArquivo(const QString& titulo, const QString& pasta, const QString& filtro) {
    return QFileDialog::getOpenFileName(dono(), titulo, pasta, filtro);
}

QStringList DialogosQt::abreArquivos(const QString& titulo, const QString& pasta, const QString& filtro) {
    return QFileDialog::getOpenFileNames(dono(), titulo, pasta, filtro);
}

QString DialogosQt::salvaArquivo(const QString& titulo, const QString& caminho, const QString& filtro) {
    return QFileDialog::getSaveFileName(dono(), titulo, caminho, filtro);
}

QString DialogosQt::escolhePasta(const QString& titulo, const QString& inicial) {
    return QFileDialog::getExistingDirectory(dono(), titulo, inicial);
}

bool DialogosQt::escolheImpressora(QPrinter& impressora) {
    QPrintDialog dlg(&impressora, dono());
    // Only an accepted dialog answers true; the chosen settings go into the given printer.
    return dlg.exec() == QDialog::Accepted;
}

bool DialogosQt::mostraErro(const DadosErro& d) {
    Mensagem m;
    m.titulo = QStringLiteral("Módulo de Segurança");
    // Routine, code and description appear on one line. Only Repetir returns true, so Cancelar,
    // Esc and the close box give false.
    m.texto = d.rotina + QStringLiteral(": ") + d.codigo + QStringLiteral(" - ") + d.descricao;
    m.botoes = Botoes::RepetirCancelar;
    m.icone = Icone::Critico;
    return mensagem(m) == Resposta::Repetir;
}

} // namespace zub
