/*
 * Dialog for showing or hiding each normal toolbar of a Barra and checking which tools appear on
 * the selected one, plus a button that rebuilds the bands from a layout snapshot the bar takes the
 * first time the dialog opens on it. The left list holds the toolbars, and the right list the
 * tools offered for the current one; changing the current toolbar refills the right list. Each
 * check change edits the bands directly, marks the bar as customised and recalculates its layout.
 * m_preenchendo makes the handlers ignore the itemChanged signals the lists send while they are
 * being refilled.
 */
#include "Dlls/MDIdll/frmPersonalizar.h"

#include "Dlls/MDIdll/controles/Barra.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace zub {

using controles::Banda;
using controles::Barra;
using controles::Ferramenta;
using controles::TipoBanda;

namespace {

QString SemAcelerador(QString s) {
    // Strips every '&', including doubled ones, plus trailing dots and surrounding spaces, e.g.
    // "&Personalizar..." becomes "Personalizar".
    s.remove(QLatin1Char('&'));
    while (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s.trimmed();
}

QString TextoFerramenta(const Barra& barra, const QString& nome) {
    const Ferramenta* f = barra.achaFerramenta(nome);
    QString t = f ? SemAcelerador(f->legenda()) : QString();
    // Falls back to the tool's tip, then to the bare name when the tool is unknown or both texts
    // are empty.
    if (t.isEmpty() && f)
        t = SemAcelerador(f->dica());
    return t.isEmpty() ? nome : t;
}

} // namespace

frmPersonalizar::frmPersonalizar(Barra& barra, QWidget* dono) : QDialog(dono), m_barra(barra) {
    setObjectName(QStringLiteral("frmPersonalizar"));
    setWindowTitle(QStringLiteral("Personalizar"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The snapshot is kept on the bar and used by oferecidas and restaura.
    if (!m_barra.temDesenho())
        m_barra.guardaDesenho();

    auto* rotuloBarras = new QLabel(QStringLiteral("&Barras de ferramentas:"), this);
    m_barras = new QListWidget(this);
    m_barras->setObjectName(QStringLiteral("lstBarras"));
    rotuloBarras->setBuddy(m_barras);
    auto* rotuloFerramentas = new QLabel(QStringLiteral("&Ferramentas da barra:"), this);
    m_ferramentas = new QListWidget(this);
    m_ferramentas->setObjectName(QStringLiteral("lstFerramentas"));
    rotuloFerramentas->setBuddy(m_ferramentas);

    auto* botoes = new QDialogButtonBox(this);
    m_restaurar = botoes->addButton(QStringLiteral("&Restaurar"), QDialogButtonBox::ResetRole);
    m_restaurar->setObjectName(QStringLiteral("cmdRestaurar"));
    m_restaurar->setToolTip(QStringLiteral("Volta as barras de ferramentas ao padrão do sistema"));
    QPushButton* fechar = botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    fechar->setObjectName(QStringLiteral("cmdFechar"));
    fechar->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(rotuloBarras, 0, 0);
    layout->addWidget(rotuloFerramentas, 0, 1);
    layout->addWidget(m_barras, 1, 0);
    layout->addWidget(m_ferramentas, 1, 1);
    layout->addWidget(botoes, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    // The minimum sizes follow the font: 16 and 22 'M' widths wide, 12 lines tall.
    const int m = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    m_barras->setMinimumSize(m * 16, fontMetrics().height() * 12);
    m_ferramentas->setMinimumSize(m * 22, fontMetrics().height() * 12);

    connect(m_barras, &QListWidget::currentRowChanged, this, [this] { preencheFerramentas(); });
    connect(m_barras, &QListWidget::itemChanged, this, &frmPersonalizar::barraMarcada);
    connect(m_ferramentas, &QListWidget::itemChanged, this, &frmPersonalizar::ferramentaMarcada);
    connect(m_restaurar, &QPushButton::clicked, this, &frmPersonalizar::restaura);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    preencheBarras();
}

void frmPersonalizar::preencheBarras() {
    // Set while items are added, so barraMarcada ignores the itemChanged signals that
    // setCheckState raises.
    m_preenchendo = true;
    // The current row is remembered and clamped after refilling; -1, meaning no selection, becomes
    // 0.
    const int linha = std::max(0, m_barras->currentRow());
    m_barras->clear();
    for (const Banda* b : m_barra.bandas()) {
        if (b->tipo() != TipoBanda::Normal)
            continue;
        auto* item = new QListWidgetItem(SemAcelerador(b->legenda()).isEmpty() ? b->nome()
                                                                               : SemAcelerador(b->legenda()));
        // The band's name, not its caption, identifies it in later lookups.
        item->setData(Qt::UserRole, b->nome());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(b->visivel() ? Qt::Checked : Qt::Unchecked);
        m_barras->addItem(item);
    }
    m_preenchendo = false;
    if (m_barras->count() > 0)
        m_barras->setCurrentRow(std::min(linha, m_barras->count() - 1));
    // Called explicitly as well, so the tool list is refilled even when no toolbar is left.
    preencheFerramentas();
}

Banda* frmPersonalizar::bandaEscolhida() const {
    const QListWidgetItem* item = m_barras->currentItem();
    return item ? m_barra.achaBanda(item->data(Qt::UserRole).toString()) : nullptr;
}

bool frmPersonalizar::naBarra(const Banda* b, const QString& nome) {
    const Ferramenta* f = b->achaFerramenta(nome);
    return f && f->visivel();
}

QStringList frmPersonalizar::oferecidas(const Banda* b) const {
    QStringList r;
    // Starts from the tools the band had in the snapshot; if several snapshot entries share the
    // name, the last one wins.
    for (const Barra::DesenhoBanda& d : m_barra.desenho()) {
        if (d.nome == b->nome())
            r = d.ferramentas;
    }
    // Tools added to the band since the snapshot come after them.
    for (const Ferramenta* f : b->ferramentas()) {
        if (!r.contains(f->nome()))
            r << f->nome();
    }
    // What is on the bar, and what can be put there: not a tool the band was built with hidden
    // (it has nothing to do there) nor one the program hides for now.
    r.removeDuplicates();
    // Tools shown on the band always stay; the others go when the snapshot hides them on this
    // band, or when the bar has no visible tool of that name to copy.
    r.removeIf([&](const QString& nome) {
        if (naBarra(b, nome))
            return false;
        if (m_barra.ocultaNoDesenho(b->nome(), nome))
            return true;
        const Ferramenta* modelo = m_barra.achaFerramenta(nome);
        return !modelo || !modelo->visivel();
    });
    return r;
}

void frmPersonalizar::preencheFerramentas() {
    // Suppresses ferramentaMarcada while the items are created.
    m_preenchendo = true;
    m_ferramentas->clear();
    // With no current toolbar, the list stays empty.
    if (const Banda* b = bandaEscolhida()) {
        for (const QString& nome : oferecidas(b)) {
            auto* item = new QListWidgetItem(TextoFerramenta(m_barra, nome));
            item->setData(Qt::UserRole, nome);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(naBarra(b, nome) ? Qt::Checked : Qt::Unchecked);
            m_ferramentas->addItem(item);
        }
    }
    m_preenchendo = false;
}

void frmPersonalizar::barraMarcada(QListWidgetItem* item) {
    if (m_preenchendo || !item)
        return;
    if (Banda* b = m_barra.achaBanda(item->data(Qt::UserRole).toString())) {
        // A toolbar is hidden, not removed, when unchecked.
        b->defineVisivel(item->checkState() == Qt::Checked);
        m_barra.marcaPersonalizada();
        m_barra.recalculaLayout();
    }
}

void frmPersonalizar::ferramentaMarcada(QListWidgetItem* item) {
    if (m_preenchendo || !item)
        return;
    Banda* b = bandaEscolhida();
    if (!b)
        return;
    const QString nome = item->data(Qt::UserRole).toString();
    if (item->checkState() == Qt::Checked) {
        if (Ferramenta* presente = b->achaFerramenta(nome)) {
            // Held by the band but not shown: shown now.
            if (presente->visivel())
                return;
            presente->defineVisivel(true);
            m_barra.marcaPersonalizada();
            m_barra.recalculaLayout();
            return;
        }
        // A name the bar cannot find cannot be inserted, so nothing changes.
        if (!m_barra.achaFerramenta(nome))
            return;
        // In its place of the list: after the last tool that comes before it and is in the bar.
        int pos = 0;
        // Among the list items above this one, the last that the band holds sets the position,
        // e.g. if it is at band position 2, the new tool goes at 3.
        for (int i = 0; i < m_ferramentas->row(item); ++i) {
            const Ferramenta* antes =
                b->achaFerramenta(m_ferramentas->item(i)->data(Qt::UserRole).toString());
            if (antes)
                pos = b->posicao(antes) + 1;
        }
        // A position at or past the end is passed as -1.
        m_barra.insereDoCatalogo(b, pos >= b->conta() ? -1 : pos, nome);
    } else if (const Ferramenta* f = b->achaFerramenta(nome)) {
        // Unchecking removes the tool from the band outright instead of hiding it.
        b->remove(b->posicao(f));
    }
    m_barra.marcaPersonalizada();
    m_barra.recalculaLayout();
}

void frmPersonalizar::restaura() {
    for (const Barra::DesenhoBanda& d : m_barra.desenho()) {
        // Snapshot bands that no longer exist are skipped.
        Banda* b = m_barra.achaBanda(d.nome);
        if (!b)
            continue;
        b->removeTodas();
        // Each tool as the band was built with it: one it held hidden stays hidden.
        for (const QString& nome : d.ferramentas)
            m_barra.insereDoCatalogo(b, -1, nome);
        b->defineVisivel(d.visivel);
    }
    m_barra.marcaPersonalizada();
    m_barra.recalculaLayout();
    // Both lists are rebuilt to match the restored bands.
    preencheBarras();
}

void frmPersonalizar::Mostra(Barra& barra, QWidget* dono) {
    // The dialog lives on the stack and exec blocks until it closes; each edit has already been
    // applied to the bar by then.
    frmPersonalizar f(barra, dono);
    f.exec();
}

} // namespace zub
