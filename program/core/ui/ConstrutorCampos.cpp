/*
 * Turns a field table into labelled Qt widgets, so that one form can be built from data rather
 * than by hand. Each constroi call works the same way: selecionados picks the table's fields, faz
 * makes each field's widget and label, the layout receives them, and encadeiaTabulacao rebuilds
 * the tab chain. The hashes of fields and labels and m_ordem build up over every constroi call on
 * the same object. A factory set with defineFabrica replaces the built-in widget for its kind, and
 * it must be set before constroi is called.
 */
#include "program/core/ui/ConstrutorCampos.h"

#include "plataforma/Erro.h"
#include "program/core/ui/ValidaTeclaNumericaEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace zub {

ConstrutorCampos& ConstrutorCampos::defineFabrica(TipoEntrada tipo, Fabrica f) {
    m_fabricas.insert(int(tipo), std::move(f));
    return *this;
}

// Worked examples: "txtNumeroNota" stops at i=3 and gives "lblNumeroNota". "Nome" (i=0) gives
// "lblNome", and "nome" (i equals the size) gives "lblnome". An empty name gives just "lbl".
QString ConstrutorCampos::NomeRotulo(const QString& campo) {
    // The lower-case prefix of the control's kind ("txt", "cbo", "msk") gives way to "lbl".
    qsizetype i = 0;
    while (i < campo.size() && campo[i].isLower())
        ++i;
    if (i == 0 || i == campo.size())
        return QStringLiteral("lbl") + campo;
    return QStringLiteral("lbl") + campo.mid(i);
}

// The result is a width in pixels, and the caller fixes the box to it. Example: a free-text box of
// 10 characters whose widest glyph is 9px has 90px of text before its margins are added. A count
// of zero or less is measured as one character.
int ConstrutorCampos::LarguraPara(QWidget* caixa, const Campo& c, int caracteres) {
    const QFontMetrics fm = caixa->fontMetrics();
    // The widest text the field may hold: digits for numeric fields, the widest letter of
    // the capitals and digits for free text (names and codes in capitals are common).
    int largo = 0;
    if (c.filtro == FiltroTecla::Livre) {
        for (QChar ch : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
            largo = std::max(largo, fm.horizontalAdvance(ch));
    } else {
        for (QChar ch : QStringLiteral("0123456789"))
            largo = std::max(largo, fm.horizontalAdvance(ch));
    }
    int texto = largo * std::max(caracteres, 1);
    // A decimal field gets room for one comma and one dot on top of its digits.
    if (c.filtro == FiltroTecla::Decimal)
        texto += fm.horizontalAdvance(QLatin1Char(',')) + fm.horizontalAdvance(QLatin1Char('.'));
    if (auto* l = qobject_cast<QLineEdit*>(caixa)) {
        // As QLineEdit measures itself: the text, its inner margins, the cursor, the frame.
        const QMargins tm = l->textMargins();
        const QMargins cm = l->contentsMargins();
        const int conteudo = texto + 2 * 2 + 1 + tm.left() + tm.right() + cm.left() + cm.right();
        QStyleOptionFrame op;
        op.initFrom(l);
        op.rect = l->rect();
        op.lineWidth = l->hasFrame() ? l->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &op, l) : 0;
        op.midLineWidth = 0;
        op.state |= QStyle::State_Sunken;
        op.features = QStyleOptionFrame::None;
        return l->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &op, QSize(conteudo, fm.height()), l)
            .width();
    }
    // For anything other than a QLineEdit, the text width plus 16px.
    return texto + 16;
}

std::pair<QLabel*, QWidget*> ConstrutorCampos::faz(const Campo& c, QWidget* pai) {
    QWidget* w = nullptr;
    // A registered factory wins over the built-in switch, even for kinds the switch handles.
    if (auto f = m_fabricas.value(int(c.tipo))) {
        w = f(c, pai);
    } else {
        switch (c.tipo) {
        case TipoEntrada::Texto:
        case TipoEntrada::Mascara: {
            auto* l = new QLineEdit(pai);
            if (c.tipo == TipoEntrada::Mascara)
                l->setInputMask(c.mascara);
            // Only Texto gets the length limit. A Mascara box is left to its mask.
            if (c.tamanhoMaximo > 0 && c.tipo == TipoEntrada::Texto)
                l->setMaxLength(c.tamanhoMaximo);
            if (c.alinhaDireita)
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c.filtro != FiltroTecla::Livre)
                InstalaValidaTeclaNumerica(l, c.filtro == FiltroTecla::Decimal);
            l->setFixedWidth(LarguraPara(l, c, c.largura));
            w = l;
            break;
        }
        case TipoEntrada::Lista: {
            auto* b = new QComboBox(pai);
            b->setEditable(false);
            b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            b->setMinimumContentsLength(c.largura);
            w = b;
            break;
        }
        // Data has no built-in widget, so it reaches the throw below unless a factory was set for
        // it.
        case TipoEntrada::Data:
            break;
        }
    }
    if (!w)
        throw Erro(erros::ArgumentoInvalido, QStringLiteral("Sem construtor para o campo ") + c.nome);
    // The field's objectName is its table name. FormularioEdicao::focaCampo and aplicaRecusa find
    // fields again by this name.
    w->setObjectName(c.nome);
    auto* rotulo = new QLabel(c.legenda, pai);
    rotulo->setObjectName(NomeRotulo(c.nome));
    rotulo->setBuddy(w);
    // Building a name a second time replaces its entry in both hashes.
    m_campos.insert(c.nome, w);
    m_rotulos.insert(c.nome, rotulo);
    m_ordem << w;
    return {rotulo, w};
}

// Name checking runs inside selecionados, before faz. An unknown name therefore throws before any
// widget of the call is made. A name given twice still yields one entry, because the loop walks
// the table.
QList<const Campo*> ConstrutorCampos::selecionados(const QStringList& nomes) const {
    QList<const Campo*> r;
    if (nomes.isEmpty()) {
        for (const Campo& c : m_tabela.campos())
            r << &c;
        return r;
    }
    // The table's order, not the order of the names given.
    for (const Campo& c : m_tabela.campos()) {
        if (nomes.contains(c.nome))
            r << &c;
    }
    for (const QString& n : nomes) {
        if (!m_tabela.campo(n))
            throw Erro(erros::ArgumentoInvalido, QStringLiteral("Campo desconhecido: ") + n);
    }
    return r;
}

void ConstrutorCampos::constroi(QFormLayout* layout, QWidget* pai, const QStringList& nomes) {
    for (const Campo* c : selecionados(nomes)) {
        auto [rotulo, w] = faz(*c, pai);
        layout->addRow(rotulo, w);
    }
    encadeiaTabulacao();
}

// Example: colunas=2 and linhaInicial=1. Field i=3 goes to row 1+3/2=2, with its label in column 2
// and its box in column 3. A colunas below 1 is treated as 1.
void ConstrutorCampos::constroi(QGridLayout* layout, QWidget* pai, int colunas, int linhaInicial,
                                const QStringList& nomes) {
    colunas = std::max(colunas, 1);
    int i = 0;
    for (const Campo* c : selecionados(nomes)) {
        auto [rotulo, w] = faz(*c, pai);
        const int linha = linhaInicial + i / colunas;
        const int col = 2 * (i % colunas);
        layout->addWidget(rotulo, linha, col);
        layout->addWidget(w, linha, col + 1, Qt::AlignLeft);
        ++i;
    }
    encadeiaTabulacao();
}

void ConstrutorCampos::encadeiaTabulacao() {
    // Every field built so far, in the table's order, whatever layouts they went to.
    QList<QWidget*> ordem;
    for (const Campo& c : m_tabela.campos()) {
        if (QWidget* w = m_campos.value(c.nome))
            ordem << w;
    }
    m_ordem = ordem;
    // Each pair links one field to the next, so the chain follows the table even when fields sit
    // in separate layouts built by separate calls.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

} // namespace zub
