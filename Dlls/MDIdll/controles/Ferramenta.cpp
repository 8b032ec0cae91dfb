/*
 * Each tool holds a QAction for the command and a hidden separator action shown only when the tool
 * starts a group. Shared properties go through propaga, which from a catalogue tool also sets
 * every band tool of the same name; name, key, group mark and sub-band are set on this tool only.
 * atualizaTexto, atualizaVisibilidade and ligaSubBanda rebuild the actions from the fields, and
 * copiaDe copies the fields and then runs all three.
 */
#include "Dlls/MDIdll/controles/Ferramenta.h"

#include "Dlls/MDIdll/controles/Banda.h"
#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/CodigosTecla.h"
#include "Dlls/MDIdll/controles/ErrosControles.h"
#include "plataforma/Erro.h"

#include <QAction>
#include <QBitmap>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

namespace zub::controles {

namespace {

// Drops mnemonic marks and keeps doubled ones as one: "&Abrir && Salvar" becomes "Abrir & Salvar";
// a trailing '&' is dropped.
QString SemAcelerador(const QString& s) {
    QString r;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&'))
                r += QLatin1Char('&'), ++i;
            continue;
        }
        r += s[i];
    }
    return r;
}

} // namespace

// A band tool belongs to its band, a catalogue tool to the bar.
Ferramenta::Ferramenta(Barra* barra, Banda* banda, int id, const QString& nome)
    : QObject(banda ? static_cast<QObject*>(banda) : static_cast<QObject*>(barra)), m_barra(barra),
      m_banda(banda), m_id(id) {
    setObjectName(nome);
    m_acao = new QAction(this);
    m_acao->setObjectName(nome);
    m_separador = new QAction(this);
    m_separador->setSeparator(true);
    m_separador->setVisible(false);
    // Qt toggles a checkable action on click; putting m_marcada back keeps the state the code set.
    connect(m_acao, &QAction::triggered, this, [this] {
        // The bar's tick is the code's to set, never the click's.
        m_acao->setChecked(m_marcada);
        if (m_barra)
            m_barra->clica(this);
    });
    connect(m_acao, &QAction::hovered, this, [this] {
        if (!m_barra)
            return;
        // Tools of a menu-bar band report as menu titles.
        if (m_banda && m_banda->tipo() == TipoBanda::BarraMenus)
            emit m_barra->tituloMenuSobre(this);
        else
            emit m_barra->ferramentaSobre(this);
    });
    atualizaTexto();
}

Ferramenta::~Ferramenta() = default;

template <class F> void Ferramenta::propaga(F f) {
    f(*this);
    // Band tools and tools cut from their bar stop here; a catalogue tool reaches the same-named
    // tools of every band, hidden ones too.
    if (m_banda || !m_barra)
        return;
    for (Banda* b : m_barra->m_bandas) {
        for (Ferramenta* t : b->m_ferramentas) {
            if (t->objectName() == objectName())
                f(*t);
        }
    }
}

// The name is never propagated.
void Ferramenta::defineNome(const QString& nome) {
    setObjectName(nome);
    m_acao->setObjectName(nome);
}

void Ferramenta::defineLegenda(const QString& s) {
    propaga([&](Ferramenta& t) {
        t.m_legenda = s;
        t.atualizaTexto();
    });
}

void Ferramenta::defineDescricao(const QString& s) {
    propaga([&](Ferramenta& t) { t.m_descricao = s; });
}

void Ferramenta::defineDica(const QString& s) {
    propaga([&](Ferramenta& t) {
        t.m_dica = s;
        t.atualizaTexto();
    });
}

void Ferramenta::defineTeclaAtalho(int codigo) {
    // The code only shows in the caption; the bar's key filter matches it, not the action.
    m_tecla = codigo;
    atualizaTexto();
}

void Ferramenta::defineInicioGrupo(bool b) {
    m_grupo = b;
    atualizaVisibilidade();
}

void Ferramenta::defineHabilitada(bool b) {
    propaga([&](Ferramenta& t) {
        t.m_habilitada = b;
        t.m_acao->setEnabled(b);
    });
}

void Ferramenta::defineVisivel(bool b) {
    propaga([&](Ferramenta& t) {
        t.m_visivel = b;
        t.atualizaVisibilidade();
    });
}

void Ferramenta::defineMarcada(bool b) {
    propaga([&](Ferramenta& t) {
        t.m_marcada = b;
        // The action is checkable only while checked, so unchecking also makes it uncheckable.
        t.m_acao->setCheckable(b);
        t.m_acao->setChecked(b);
    });
}

void Ferramenta::defineSubBanda(const QString& nome) {
    m_subBanda = nome;
    ligaSubBanda();
}

void Ferramenta::defineFigura(int indice, const QIcon& figura, std::optional<QColor> mascara) {
    // Only slot 0 exists; any other index throws 35600.
    if (indice != 0)
        ForaDosLimites(QStringLiteral("figura %1 da ferramenta %2").arg(indice).arg(nome()));
    QIcon f = figura;
    if (!figura.isNull() && mascara) {
        const QList<QSize> tamanhos = figura.availableSizes();
        // The mask is taken from the last listed size, or 32x32 when none is listed, and the one
        // result is shared by every tool reached.
        QPixmap p = figura.pixmap(tamanhos.isEmpty() ? QSize(32, 32) : tamanhos.last());
        p.setMask(p.createMaskFromColor(*mascara, Qt::MaskInColor));
        f = QIcon(p);
    }
    propaga([&](Ferramenta& t) {
        t.m_figura = f;
        t.m_acao->setIcon(f);
    });
}

void Ferramenta::defineTexto(const QString& propriedade, const QString& valor) {
    if (propriedade.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
        defineLegenda(valor);
    else if (propriedade.compare(QLatin1String("ToolTipText"), Qt::CaseInsensitive) == 0)
        defineDica(valor);
    else if (propriedade.compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0)
        defineDescricao(valor);
    else
        throw Erro(438,
                   QStringLiteral("O objeto não aceita esta propriedade ou método: %1").arg(propriedade));
}

// The name and the tool's band and bar are kept; after the fields come over, the actions are
// brought in line with them.
void Ferramenta::copiaDe(const Ferramenta& f) {
    m_id = f.m_id;
    m_legenda = f.m_legenda;
    m_descricao = f.m_descricao;
    m_dica = f.m_dica;
    m_tag = f.m_tag;
    m_tecla = f.m_tecla;
    m_grupo = f.m_grupo;
    m_habilitada = f.m_habilitada;
    m_visivel = f.m_visivel;
    m_marcada = f.m_marcada;
    m_subBanda = f.m_subBanda;
    m_categoria = f.m_categoria;
    m_figura = f.m_figura;
    m_acao->setEnabled(m_habilitada);
    m_acao->setCheckable(m_marcada);
    m_acao->setChecked(m_marcada);
    m_acao->setIcon(m_figura);
    atualizaTexto();
    atualizaVisibilidade();
    ligaSubBanda();
}

void Ferramenta::atualizaTexto() {
    QString texto = m_legenda;
    const QKeySequence tecla = SequenciaDoCodigo(m_tecla);
    if (!tecla.isEmpty())
        texto += QLatin1Char('\t') + tecla.toString(QKeySequence::NativeText);
    m_acao->setText(texto);
    m_acao->setIconText(SemAcelerador(m_legenda));
    // The tip falls back to the caption without mnemonic marks.
    m_acao->setToolTip(m_dica.isEmpty() ? SemAcelerador(m_legenda) : m_dica);
}

void Ferramenta::atualizaVisibilidade() {
    m_acao->setVisible(m_visivel);
    // The separator shows only for a visible tool that starts a group.
    m_separador->setVisible(m_visivel && m_grupo);
}

void Ferramenta::ligaSubBanda() {
    Banda* sub = (m_barra && !m_subBanda.isEmpty()) ? m_barra->achaBanda(m_subBanda) : nullptr;
    QMenu* menu = sub ? sub->menu() : nullptr;
    // Comparing first spares a needless setMenu on each relink.
    if (m_acao->menu<QMenu*>() != menu)
        m_acao->setMenu(menu);
    if (m_banda) {
        if (QToolBar* tb = m_banda->barraFerramentas()) {
            if (auto* botao = qobject_cast<QToolButton*>(tb->widgetForAction(m_acao)))
                botao->setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
        }
    }
}

} // namespace zub::controles
