// Checks that a window shows its texts whole: every visible label, button, group box title and
// one-line box holds its text in its own geometry and lies inside each of its parents. And, when
// the variable ZUB_FOTOS names a folder, a picture of the window saved there for a person to
// look at (run under a virtual X server for the real window look).
#pragma once

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <string>

namespace zub::teste {

inline QString Descreve(const QWidget* w, const QString& texto, QSize precisa) {
    return QStringLiteral("%1 \"%2\": precisa %3x%4, tem %5x%6")
        .arg(w->objectName(), texto)
        .arg(precisa.width())
        .arg(precisa.height())
        .arg(w->width())
        .arg(w->height());
}

// The texts of `janela` (shown) that are cut, one description each; empty when none is.
inline QStringList ListaCortados(QWidget* janela) {
    QStringList cortados;
    auto dentro = [&](QWidget* w) {
        const QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            const QRect rp = p == janela ? janela->rect() : QRect(p->mapTo(janela, QPoint(0, 0)), p->size());
            if (!rp.contains(r))
                cortados << w->objectName() + QStringLiteral(" sai de ") + p->objectName();
            if (p == janela)
                break;
        }
    };
    for (QLabel* l : janela->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(janela) || l->text().isEmpty())
            continue;
        const QSize precisa = l->wordWrap()
                                  ? QSize(l->minimumSizeHint().width(), l->heightForWidth(l->width()))
                                  : l->sizeHint();
        if (precisa.width() > l->width() || precisa.height() > l->height())
            cortados << Descreve(l, l->text(), precisa);
        dentro(l);
    }
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(janela) || b->text().isEmpty())
            continue;
        if (b->sizeHint().width() > b->width() || b->sizeHint().height() > b->height())
            cortados << Descreve(b, b->text(), b->sizeHint());
        dentro(b);
    }
    for (QGroupBox* g : janela->findChildren<QGroupBox*>()) {
        if (!g->isVisibleTo(janela))
            continue;
        if (g->minimumSizeHint().width() > g->width() || g->minimumSizeHint().height() > g->height())
            cortados << Descreve(g, g->title(), g->minimumSizeHint());
        dentro(g);
    }
    for (QLineEdit* e : janela->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(janela) || e->text().isEmpty())
            continue;
        // The frame and the box's inner margin of 2 pixels a side.
        const int quadro =
            e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const QMargins m = e->textMargins();
        const int livre = e->width() - 2 * quadro - 4 - m.left() - m.right();
        const int precisa = e->fontMetrics().horizontalAdvance(e->displayText());
        if (precisa > livre)
            cortados << Descreve(e, e->text(), QSize(precisa + e->width() - livre, e->height()));
        dentro(e);
    }
    return cortados;
}

// The same as one text, for a readable failure: empty when nothing is cut.
inline std::string TextosCortados(QWidget* janela) {
    return ListaCortados(janela).join(QLatin1Char('\n')).toStdString();
}

inline void FotografaSePedido(QWidget* janela, const QString& nome) {
    const QString pasta = qEnvironmentVariable("ZUB_FOTOS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    janela->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

} // namespace zub::teste
