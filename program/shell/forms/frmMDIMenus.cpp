/*
 * Fills the main window's changing menus each time one of their bands opens, and shows hover
 * descriptions in the status panel. BandOpen picks a builder by the band's name and runs it
 * through Tenta. The builders work from the active folder, the MDI area's child windows, the
 * recent-folder list, or the globals iQtdPrestadores and iQtdJanelasPasta. Hover events write a
 * tool's description to m_painel, and HoverEnd clears it.
 */
#include "program/shell/forms/frmMDIMenus.h"

#include "Dlls/MDIdll/clsColunas.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/RotinasSorvane.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/shell/GlobaisJanela.h"
#include "program/shell/forms/frmMDI.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace zub {

using controles::Banda;
using controles::Barra;
using controles::Ferramenta;

void MontaMenuOrganizar(Banda* b, Barra& barra, clsKvInterface& kv) {
    clsPasta* p = kv.PastaAtiva();
    if (!p)
        return;
    // The band is emptied first, so opening the menu again does not duplicate its entries.
    b->removeTodas();
    const auto colunas = p->Colunas();
    const int n = colunas->Count();
    // Columns are counted from 1, and i becomes the Tag, so the handler gets the column number.
    // For example, three columns give Tags 1, 2 and 3.
    for (int i = 1; i <= n; ++i) {
        const clsColuna c = colunas->Item(i);
        const QString texto = c.TextOrganizarIcones().isEmpty() ? c.Text() : c.TextOrganizarIcones();
        Ferramenta* f = b->adiciona(0, QStringLiteral("OrganizarIcones"));
        f->defineVisivel(true);
        f->defineHabilitada(true);
        f->defineLegenda(texto);
        f->defineDescricao(QStringLiteral("Organiza os ícones por ") + texto);
        f->defineTag(i);
    }
    Ferramenta* a = b->adiciona(0, QStringLiteral("AutoOrganizar"));
    a->defineLegenda(QStringLiteral("&Auto Organizar"));
    a->defineDescricao(QStringLiteral("Organiza os ícones automaticamente"));
    a->defineInicioGrupo(true);
    a->defineMarcada(p->Arrange() != 0);
    // The "por " prefix is added only after this call, so this call sees the bare captions.
    oRotinasSorvane().LetrasAtalhoActiveBar(barra, b);
    // The bound conta() - 1 leaves out the last tool, "AutoOrganizar". For example, with three
    // columns there are four tools, and only i = 0, 1 and 2 get the prefix.
    for (int i = 0; i < b->conta() - 1; ++i) {
        Ferramenta* f = b->ferramenta(i);
        f->defineLegenda(QStringLiteral("por ") + f->legenda());
    }
}

void MontaMenuJanela(Banda* b, Barra& barra, QMdiArea* area) {
    // The first three tools stay, and every entry after them is removed from the end.
    while (b->conta() > 3)
        b->remove(b->conta() - 1);
    const QList<QMdiSubWindow*> todas = area->subWindowList();
    QList<QMdiSubWindow*> janelas;
    for (QMdiSubWindow* s : todas) {
        // Hidden child windows get no entry.
        if (!s->isHidden())
            janelas << s;
    }
    // Listed by caption, as the window list dialog orders them; the Tag still counts in the
    // area's own order, which the tool handler uses.
    std::stable_sort(janelas.begin(), janelas.end(), [](const QMdiSubWindow* a, const QMdiSubWindow* b) {
        return QString::compare(a->windowTitle(), b->windowTitle(), Qt::CaseInsensitive) < 0;
    });
    const int n = int(janelas.size());
    // Arranging is disabled when no child window is visible.
    barra.ferramenta(QStringLiteral("ArrangeForms"))->defineHabilitada(n > 0);
    if (n == 0)
        return;
    // The window entries take consecutive ids, starting from the next free id of the bar.
    int id = oRotinasSorvane().ProximaToolIdActiveBar(barra);
    QMdiSubWindow* ativa = area->activeSubWindow();
    // At most nine numbered entries are built, with access keys &1 to &9. For example, twelve
    // visible windows give nine entries plus "&Mais Janelas..." with Tag -1.
    for (int k = 0; k < n && k < 9; ++k) {
        const QString titulo = janelas[k]->windowTitle();
        Ferramenta* f = b->adiciona(id++, QStringLiteral("Janela"));
        f->defineInicioGrupo(k == 0);
        f->defineLegenda(QStringLiteral("&%1 ").arg(k + 1) + titulo);
        f->defineMarcada(janelas[k] == ativa);
        f->defineDescricao(QStringLiteral("Exibe a janela ") + titulo);
        // The Tag is the window's index in todas, which also counts hidden windows.
        f->defineTag(int(todas.indexOf(janelas[k])));
    }
    if (n > 9) {
        Ferramenta* f = b->adiciona(id, QStringLiteral("Janela"));
        f->defineLegenda(QStringLiteral("&Mais Janelas..."));
        f->defineTag(-1);
    }
}

void MontaMenuRecentes(Banda* b, clsKvInterface& kv) {
    clsPastasRecentes& recentes = kv.PastasRecentes();
    int j = 1;
    for (Ferramenta* f : b->ferramentas()) {
        const QString nome = f->nome();
        if (nome.left(13) != QLatin1String("ObjetoRecente") && nome.left(6) != QLatin1String("Pasta:"))
            continue;
        // j counts the slots from 1. Slots beyond the number of recent folders are hidden.
        if (recentes.Count() < j) {
            f->defineVisivel(false);
            continue;
        }
        clsPasta* p = kv.Pastas().Item(recentes.Item(j)->Name());
        QString legenda = p->Caption();
        // Only the first '&' of the caption is removed, so the number gives the slot's access key.
        if (const qsizetype e = legenda.indexOf(QLatin1Char('&')); e >= 0)
            legenda.remove(e, 1);
        f->defineVisivel(true);
        f->defineNome(QStringLiteral("Pasta:") + p->Name());
        f->defineLegenda(QStringLiteral("&%1 ").arg(j) + legenda);
        f->defineDescricao(QStringLiteral("Abre a pasta de ") + p->Plural());
        ++j;
    }
}

void HabilitaMenuPrestador(Banda* b) {
    for (Ferramenta* f : b->ferramentas()) {
        const QString nome = f->nome();
        // Selecting needs at least two providers, while changing or deleting needs one. These
        // tools, and every other tool in the band, are disabled while a folder window is open.
        if (nome == QLatin1String("toolSelPrestador"))
            f->defineHabilitada(iQtdPrestadores >= 2 && iQtdJanelasPasta <= 0);
        else if (nome == QLatin1String("toolAltPrestador") || nome == QLatin1String("toolExcPrestador"))
            f->defineHabilitada(iQtdPrestadores >= 1 && iQtdJanelasPasta <= 0);
        else
            f->defineHabilitada(iQtdJanelasPasta < 1);
    }
}

// ---------------------------------------------------------------------------------------
// The bar set's menu events and the status hints

void frmMDI::BandOpen(Banda* b) {
    // No menu is built before the folder interface exists.
    if (!b || !m_kv)
        return;
    const QString nome = b->nome();
    Tenta(QStringLiteral("BandOpen"), [&] {
        if (nome == QLatin1String("mnuExBarra"))
            oRotinasSorvane().MontaMenuBarrasActiveBar(b, *m_barra, QStringLiteral("BarraFerramentas"));
        else if (nome == QLatin1String("mnuExOrganizar"))
            MontaMenuOrganizar(b, *m_barra, *m_kv);
        else if (nome == QLatin1String("mnuJanela"))
            MontaMenuJanela(b, *m_barra, m_area);
        else if (nome == QLatin1String("mnuArquivo"))
            MontaMenuRecentes(b, *m_kv);
        else if (nome == QLatin1String("mnuPrestador"))
            HabilitaMenuPrestador(b);
    });
}

void frmMDI::BandClose(Banda* b) {
    // The window list is built from the MDI area itself each time; nothing stays loaded.
    Q_UNUSED(b);
}

void frmMDI::ToolbarListFill(Banda* b) {
    if (b)
        Tenta(QStringLiteral("ToolbarListFill"), [&] {
            oRotinasSorvane().MontaMenuBarrasActiveBar(b, *m_barra, QStringLiteral("BarraFerramentas"));
        });
}

void frmMDI::ToolHover(Ferramenta* f) {
    if (f)
        m_painel->setText(f->descricao());
}

void frmMDI::MenuTitleHover(Ferramenta* f) {
    static const QStringList titulos = {QStringLiteral("Arquivo"),     QStringLiteral("Editar"),
                                        QStringLiteral("Exibir"),      QStringLiteral("Objeto"),
                                        QStringLiteral("Ferramentas"), QStringLiteral("Janela"),
                                        QStringLiteral("Ajuda")};
    // A title hover shows its description only for the seven top-level menu titles.
    if (f && titulos.contains(f->nome()))
        m_painel->setText(f->descricao());
}

void frmMDI::HoverEnd() {
    m_painel->setText(QString());
}

} // namespace zub
