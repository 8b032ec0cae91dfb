/*
 * Widget helpers that work through generic Qt interfaces rather than concrete widget types. One
 * checks a field's characters, naming the field by its label when the caller gives no name. The
 * other removes the selected row of any item view and moves the selection to a neighbouring row.
 */
#include "program/core/ui/FuncoesUi.h"

#include "plataforma/Erro.h"
#include "program/core/rotinas/FuncoesTexto.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zub {

namespace {
QString TextoDe(QWidget* w) {
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    // Widgets of other types are read through their "text" property. A widget without one yields
    // an empty string.
    return w->property("text").toString();
}
} // namespace

bool ValidaCaracteres(QWidget* caixa, QString& sCampo) {
    QString rotulo;
    if (sCampo.isEmpty()) {
        // Every label in the window is scanned, and the last one whose buddy is this box wins.
        for (QLabel* l : caixa->window()->findChildren<QLabel*>()) {
            if (l->buddy() == caixa)
                rotulo = l->text();
        }
    }
    return ValidaCaracteres(TextoDe(caixa), sCampo, rotulo);
}

void RemoveItemSelecionado(QWidget* lista) {
    auto* vista = qobject_cast<QAbstractItemView*>(lista);
    if (!vista || !vista->model())
        return;
    QAbstractItemModel* modelo = vista->model();
    const QModelIndex raiz = vista->rootIndex();
    QItemSelectionModel* selecao = vista->selectionModel();
    int linha = -1;
    // The current row is preferred when it is selected; otherwise the first selected index is
    // used.
    if (selecao) {
        const QModelIndex atual = selecao->currentIndex();
        if (atual.isValid() && selecao->isSelected(atual))
            linha = atual.row();
        else if (!selecao->selectedIndexes().isEmpty())
            linha = selecao->selectedIndexes().first().row();
    }
    if (linha < 0) {
        if (qobject_cast<QListWidget*>(lista))
            LancaErro(erros::ArgumentoInvalido, QStringLiteral("nenhuma linha selecionada"));
        throw Erro(erros::ObjetoNaoDefinido,
                   QStringLiteral("Variável de objeto ou variável do bloco With não definida"));
    }
    modelo->removeRow(linha, raiz);
    const int restantes = modelo->rowCount(raiz);
    if (restantes == 0) {
        if (selecao)
            selecao->clear();
        return;
    }
    // The row now at the same position is selected, or the new last row when the last was removed.
    // Example: 5 rows, remove row 4, 4 remain, so min(4,3)=3.
    const QModelIndex nova = modelo->index(std::min(linha, restantes - 1), 0, raiz);
    if (selecao)
        selecao->setCurrentIndex(nova, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace zub
