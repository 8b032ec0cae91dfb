/*
 * Builds the main window's bar set from its definitions and places the tools each folder adds.
 * MontaBarras fills the catalogue first, then every band with tools of the same names, then gives
 * each tool its picture. ReaplicaEstadosBarras later brings back the defined states of toolbar
 * tools that a stored layout rebuilt from the catalogue. CriaFerramentasPasta uses the catalogue
 * tool "Pasta" as a template: it renames and dresses it for one folder, inserts copies of it into
 * bands by order, then gives it back its name, so folders are placed one call after another.
 */
#include "program/shell/forms/frmMDIBarras.h"

#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"
#include "program/shell/CatalogoPastas.h"
#include "program/shell/DefinicaoBarras.h"
#include "program/shell/forms/ImagensPrograma.h"

#include <QToolBar>

namespace zub {

using controles::Banda;
using controles::Barra;
using controles::Ferramenta;

namespace {

// Popup, and any value the switch does not list, becomes a popup band.
controles::TipoBanda TipoDaBanda(zub::TipoBanda t) {
    switch (t) {
    case zub::TipoBanda::BarraMenus:
        return controles::TipoBanda::BarraMenus;
    case zub::TipoBanda::BarraFerramentas:
        return controles::TipoBanda::Normal;
    case zub::TipoBanda::Popup:
        break;
    }
    return controles::TipoBanda::Popup;
}

// Each flag in d.marcas sets one state; an empty subBanda leaves the tool's current sub-band as it
// is.
void AplicaDef(Ferramenta* f, const DefFerramenta& d) {
    f->defineLegenda(d.legenda);
    f->defineDescricao(d.descricao);
    f->defineDica(d.dica);
    f->defineTeclaAtalho(d.tecla);
    if (!d.subBanda.isEmpty())
        f->defineSubBanda(d.subBanda);
    f->defineInicioGrupo(d.marcas & Grupo);
    f->defineVisivel(!(d.marcas & Oculta));
    f->defineHabilitada(!(d.marcas & Desabilitada));
    f->defineMarcada(d.marcas & Marcada);
    f->defineTag(d.tag);
    f->defineCategoria(d.categoria);
}

// The tools' tags hold their orders (the folder tools get their order as tag before insertion), so
// PosicaoPorOrdem places order iOrdem among them.
int PosicaoFerramenta(Banda* oBanda, int iOrdem) {
    QList<int> tags;
    for (const Ferramenta* f : oBanda->ferramentas())
        tags << f->tag();
    return PosicaoPorOrdem(tags, iOrdem);
}

// The template is renamed and tagged with its new-menu order before being copied; the caller
// restores the name "Pasta" afterwards.
void CriaFerramentaPastaNova(Barra& barra, clsPasta* oPasta, Ferramenta* oFerramenta, const QColor& mascara) {
    oFerramenta->defineNome(QStringLiteral("PastaNova:") + oPasta->Name());
    oFerramenta->defineDescricao(QStringLiteral("Cria nova ocorrência de ") + oPasta->Caption());
    oFerramenta->defineFigura(0, oPasta->Icon(), mascara);
    oFerramenta->defineTag(oPasta->OrdemMenuNovo());
    Banda* b = barra.banda(oPasta->MenuNovo());
    b->insere(PosicaoFerramenta(b, oPasta->OrdemMenuNovo()), *oFerramenta)->defineVisivel(true);
}

} // namespace

// Bytes from low to high are red, green, blue; the top byte is ignored. Example: 0x00FF0000 gives
// red 0, green 0, blue 255.
QColor CorDaMascara(quint32 c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void MontaBarras(Barra& barra) {
    // The catalogue first: a property set on a catalogue tool reaches the band tools of its
    // name, and the bands' own states must not be overwritten.
    for (const DefFerramenta& d : CatalogoFerramentas())
        AplicaDef(barra.adicionaFerramenta(0, d.nome), d);
    for (const DefBanda& b : BandasPrincipais()) {
        Banda* banda = barra.adicionaBanda(b.nome, TipoDaBanda(b.tipo));
        banda->defineLegenda(b.legenda);
        for (const DefFerramenta& d : b.ferramentas)
            AplicaDef(banda->adiciona(0, d.nome), d);
        // A popup band's visibility is not taken from its definition.
        if (b.tipo != zub::TipoBanda::Popup)
            banda->defineVisivel(b.visivel);
        if (QToolBar* t = banda->barraFerramentas())
            t->setIconSize(QSize(22, 22));
    }
    // The pictures of the toolbar buttons, through the catalogue to every copy.
    for (Ferramenta* f : barra.ferramentas()) {
        // A tool with no picture of its name keeps the one it has.
        const QIcon figura = FiguraFerramenta(f->nome());
        if (!figura.isNull())
            f->defineFigura(0, figura);
    }
}

void ReaplicaEstadosBarras(Barra& barra) {
    // A restored toolbar gets its tools anew from the catalogue, whose entries are not hidden
    // where the band's copies are ("Imprimir"): the states the window defines for the tools of
    // its toolbars come back. Tools the user added keep the catalogue's.
    for (const DefBanda& def : BandasPrincipais()) {
        if (def.tipo != zub::TipoBanda::BarraFerramentas)
            continue;
        // A band the bar set does not hold is skipped.
        Banda* b = barra.achaBanda(def.nome);
        if (!b)
            continue;
        for (Ferramenta* f : b->ferramentas()) {
            // The first definition with the tool's name wins; a tool with no definition keeps the
            // catalogue's states.
            for (const DefFerramenta& d : def.ferramentas) {
                if (d.nome == f->nome()) {
                    f->defineVisivel(!(d.marcas & Oculta));
                    f->defineHabilitada(!(d.marcas & Desabilitada));
                    f->defineInicioGrupo(d.marcas & Grupo);
                    f->defineTag(d.tag);
                    break;
                }
            }
        }
    }
}

void CriaFerramentasPasta(Barra& barra, clsPasta* oPasta, const QColor& mascara) {
    // The catalogue's prototype "Pasta" lends itself to every folder and stays hidden; the
    // copies placed on the bands are independent of it and visible.
    Ferramenta* oFerramenta = barra.ferramenta(QStringLiteral("Pasta"));
    oFerramenta->defineVisivel(false);
    oFerramenta->defineNome(QStringLiteral("Pasta:") + oPasta->Name());
    oFerramenta->defineLegenda(oPasta->Caption());
    oFerramenta->defineDica(oPasta->Caption());
    oFerramenta->defineDescricao(QStringLiteral("Abre a pasta de ") + oPasta->Plural());
    oFerramenta->defineFigura(0, oPasta->Icon(), mascara);
    if (!oPasta->MenuAbrir().isEmpty()) {
        // The tag is set to this menu's order just before the copy, because the copy carries it
        // and later insertions read it.
        oFerramenta->defineTag(oPasta->OrdemMenuAbrir());
        Banda* b = barra.banda(oPasta->MenuAbrir());
        b->insere(PosicaoFerramenta(b, oPasta->OrdemMenuAbrir()), *oFerramenta)->defineVisivel(true);
    }
    // An order of 0 or less means the folder has no button on the folder bar.
    if (oPasta->OrdemBarra() > 0) {
        oFerramenta->defineTag(oPasta->OrdemBarra());
        Banda* b = barra.banda(BandaPastas);
        b->insere(PosicaoFerramenta(b, oPasta->OrdemBarra()), *oFerramenta)->defineVisivel(true);
    }
    if (!oPasta->Icon().isNull()) {
        // Only a folder with a picture gets this catalogue tool, made with the template's id and
        // the "Pasta:<name>" name.
        Ferramenta* objeto = barra.adicionaFerramenta(oFerramenta->id(), oFerramenta->nome());
        objeto->defineCategoria(QStringLiteral("Objetos"));
        objeto->defineLegenda(oFerramenta->legenda());
        objeto->defineDica(oFerramenta->dica());
        objeto->defineDescricao(oFerramenta->descricao());
        objeto->defineFigura(0, oPasta->Icon(), mascara);
    }
    if (!oPasta->MenuNovo().isEmpty())
        CriaFerramentaPastaNova(barra, oPasta, oFerramenta, mascara);
    // The next folder looks the template up by this name, so it has to be restored after every
    // folder.
    oFerramenta->defineNome(QStringLiteral("Pasta"));
}

void CriaBandaPopup(Barra& barra, const QString& nome) {
    // A band left from an earlier opening is used again, empty.
    if (Banda* b = barra.achaBanda(nome)) {
        // Emptying the existing band keeps one band per name and drops the tools of the earlier
        // opening.
        b->removeTodas();
        return;
    }
    barra.adicionaBanda(nome, controles::TipoBanda::Popup);
}

void CriaFerramentaSubmenu(Barra& barra, const controles::ListaImagens* acoes, const QColor& mascara,
                           const QString& subBanda, const QString& banda, const QString& nome,
                           const QString& legenda, bool grupo, int ordem) {
    // The popup exists, empty, before the tool that opens it points to it.
    CriaBandaPopup(barra, subBanda);
    Ferramenta* f = barra.banda(banda)->adiciona(0, nome);
    f->defineLegenda(legenda);
    f->defineSubBanda(subBanda);
    f->defineInicioGrupo(grupo);
    f->defineTag(ordem);
    // The picture is found in acoes by the tool's name.
    f->defineFigura(0, acoes->figura(acoes->indice(nome)), mascara);
}

} // namespace zub
