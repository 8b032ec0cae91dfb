/*
 * Stores and restores a window's layout in the repository of the layouts through the Rotanel value
 * routines. This covers its placement and, for named list views, status bars, toolbars and
 * customisable combo boxes, one record each under the window's id. Inicializa binds the window.
 * CarregaCustomizacao reads and applies the records and remembers what it read in m_carregados,
 * placement first. GravaCustomizacao later rebuilds each record from the window and writes only
 * those that differ. The normal-or-maximised state of the folder windows is read once per process
 * into the shared EstadoMirvale.
 */
#include "Dlls/MDIdll/clsCustomizaForm.h"

#include "Dlls/MDIdll/Mirvale.h"
#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"
#include "Dlls/MDIdll/controles/RotinasSorvane.h"
#include "plataforma/Erro.h"
#include "plataforma/Regional.h"
#include "rotanel/Rotanel.h"

#include <QComboBox>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QStatusBar>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace zub {

using controles::Banda;
using controles::Barra;
using controles::ListaVisual;
using controles::TipoBanda;

namespace {

// Twips per pixel at 96 dots per inch, the resolution the stored layouts assume.
constexpr int TwipsPorPixel = 15;
// Beyond this a stored coordinate or size is damage, not a screen.
constexpr qint64 LimiteCoordenada = 100000;

// The show commands of the stored placement record.
constexpr int MostraNormal = 1;
constexpr int MostraMinimizada = 2;
constexpr int MostraMaximizada = 3;

// A whole number as the layouts write them; anything else is damage.
std::optional<qint64> Inteiro(const QString& s, qint64 minimo, qint64 maximo) {
    // Trims blanks and accepts only a whole number within the limits. " 42 " gives 42; "4.5", ""
    // or a value past the limits gives nullopt.
    bool ok = false;
    const qint64 v = s.trimmed().toLongLong(&ok);
    if (!ok || v < minimo || v > maximo)
        return std::nullopt;
    return v;
}

QString TextoNumero(double v) {
    // A whole value below 1e15 is written without decimals, so 100.0 gives "100".
    if (v == std::floor(v) && std::abs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    // Otherwise the value gets two decimals, trailing zeros are dropped and the point becomes the
    // regional decimal symbol. With a comma as that symbol, 12.5 gives "12.50", then "12.5", then
    // "12,5".
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    s.replace(QLatin1Char('.'), regional().decimal);
    return s;
}

bool ComboCustomizado(QObject* o) {
    // Only an editable combo box whose "Tag" property contains CUSTOMIZA, in any case, takes part.
    auto* c = qobject_cast<QComboBox*>(o);
    return c && c->isEditable() &&
           c->property("Tag").toString().toUpper().contains(QLatin1String("CUSTOMIZA"));
}

Rotanel::_clsRotinas& RotinasValores() {
    EstadoMirvale& e = estadoMirvale();
    // Raises 91 while the shared state holds no value routines. RepositorioLayouts below does the
    // same for the repository.
    if (!e.rotinasRotanel)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("rotinas de valores"));
    return *e.rotinasRotanel;
}

Rotanel::Repositorio& RepositorioLayouts() {
    EstadoMirvale& e = estadoMirvale();
    if (!e.repositorio)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("repositório das customizações"));
    return *e.repositorio;
}

// One band record of a toolbar, read and checked before anything is applied.
struct RegistroBanda {
    QString nome;
    QString atributo1;
    qint32 area = 0;
    qint16 quebra = 0;
    qint32 x = 0;
    qint32 y = 0;
    bool visivel = true;
    QStringList ferramentas;
};

// A toolbar record is a flat list of bands. Each band has eight fields (name, atributo1, area,
// quebra, x, y, "T" or "F", tool count) followed by that many tool names.
// "B","a","1","0","10","20","T","2","X","Y" gives one visible band with two tools, with k going 0,
// 8, 10. Any bad field rejects the whole record, so nothing of it is applied. An empty list gives
// no bands.
std::optional<QList<RegistroBanda>> LeBandas(const QStringList& r) {
    QList<RegistroBanda> bandas;
    qsizetype k = 0;
    // A single element left over after the last band ends the loop without an error.
    while (k < r.size() - 1) {
        if (k + 7 >= r.size())
            return std::nullopt;
        RegistroBanda b;
        b.nome = r[k];
        b.atributo1 = r[k + 1];
        const auto area =
            Inteiro(r[k + 2], std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        const auto quebra =
            Inteiro(r[k + 3], std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        const auto x = Inteiro(r[k + 4], -LimiteCoordenada, LimiteCoordenada);
        const auto y = Inteiro(r[k + 5], -LimiteCoordenada, LimiteCoordenada);
        // The count is bounded by the list size, so k + n below cannot overflow and a count past
        // the end is caught.
        const auto n = Inteiro(r[k + 7], 0, r.size());
        const QString visivel = r[k + 6];
        if (b.nome.isEmpty() || !area || !quebra || !x || !y || !n ||
            (visivel != QLatin1String("T") && visivel != QLatin1String("F")))
            return std::nullopt;
        b.area = static_cast<qint32>(*area);
        b.quebra = static_cast<qint16>(*quebra);
        b.x = static_cast<qint32>(*x);
        b.y = static_cast<qint32>(*y);
        b.visivel = visivel == QLatin1String("T");
        k += 8;
        if (k + *n > r.size())
            return std::nullopt;
        b.ferramentas = r.mid(k, *n);
        k += *n;
        bandas.append(b);
    }
    return bandas;
}

} // namespace

// Keeps the last size and place of the window while it is neither maximised nor minimised:
// an MDI child window has no restore rectangle of its own to ask for.
class clsCustomizaForm::Rastreador : public QObject {
public:
    // Parented to the window, so it is destroyed with it. It starts from the window's current
    // geometry.
    explicit Rastreador(QWidget* w) : QObject(w), m_w(w), m_normal(w->geometry()) {
        w->installEventFilter(this);
    }
    QRect normal() const { return m_normal; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == m_w && (e->type() == QEvent::Move || e->type() == QEvent::Resize) && !m_w->isMaximized() &&
            !m_w->isMinimized())
            m_normal = m_w->geometry();
        // Returning false lets every event reach the window as before.
        return false;
    }

private:
    QWidget* m_w;
    QRect m_normal;
};

clsCustomizaForm::clsCustomizaForm() = default;

clsCustomizaForm::~clsCustomizaForm() {
    // m_rastreador is a QPointer. When the window has been destroyed, it already took the tracker
    // with it and this is null.
    if (m_rastreador)
        delete m_rastreador.data();
}

void clsCustomizaForm::Inicializa(QWidget* oForm, const QString& sIdForm) {
    if (!oForm)
        ErroMirvale(errosMirvale::TipoIncompativel, QStringLiteral("a janela da customização"));
    // A second Inicializa drops the previous window's tracker before binding the new one.
    if (m_rastreador)
        delete m_rastreador.data();
    m_form = oForm;
    // An empty id falls back to the window's objectName, which is the first part of every record's
    // key.
    m_id = sIdForm.isEmpty() ? oForm->objectName() : sIdForm;
    m_carregados.clear();
    m_rastreador = new Rastreador(oForm);
}

// A main window with an MDI area is MDIPrincipal. An MDI child, or a window whose minimum and
// maximum sizes differ, is Dimensionavel. A fixed-size window is Outra. The type picks the form of
// the placement record in aplicaPosicao and posicaoAtual.
clsCustomizaForm::Tipo clsCustomizaForm::tipo() const {
    if (auto* mw = qobject_cast<QMainWindow*>(m_form.data());
        mw && (qobject_cast<QMdiArea*>(mw->centralWidget()) || mw->findChild<QMdiArea*>()))
        return Tipo::MDIPrincipal;
    if (filhaMDI() || m_form->minimumSize() != m_form->maximumSize())
        return Tipo::Dimensionavel;
    return Tipo::Outra;
}

bool clsCustomizaForm::filhaMDI() const {
    return qobject_cast<QMdiSubWindow*>(m_form.data()) != nullptr;
}

QString clsCustomizaForm::prefixo() const {
    EstadoMirvale& e = estadoMirvale();
    // Only a repository whose NomeTipo is "Registry" gets the user key as prefix, with a trailing
    // backslash added. Any other gets no prefix, and keys start with the window's id.
    if (!e.repositorio || e.repositorio->NomeTipo() != QLatin1String("Registry"))
        return {};
    QString p = e.ChaveRegistryUsuario;
    if (!p.endsWith(QLatin1Char('\\')))
        p += QLatin1Char('\\');
    return p;
}

// The window's own controls in the order of its children: what lives in another window
// (an MDI child window of the main window, a dialog) is that window's.
QList<QObject*> clsCustomizaForm::controles() const {
    QList<QObject*> r;
    std::function<void(QObject*)> visita = [&](QObject* pai) {
        for (QObject* o : pai->children()) {
            // A child window or MDI subwindow is skipped together with all its descendants.
            // Anything else is listed before its own children, depth first.
            if (auto* w = qobject_cast<QWidget*>(o); w && (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)))
                continue;
            r.append(o);
            visita(o);
        }
    };
    visita(m_form);
    return r;
}

QStringList clsCustomizaForm::busca(const QStringList& partes) const {
    Rotanel::Colecao col;
    QVariantList p;
    for (const QString& s : partes)
        p << s;
    // Each part becomes one element of the key path given to BuscaValores, and the values come
    // back as strings.
    RotinasValores().BuscaValores(RepositorioLayouts(), col, 0, p);
    QStringList r;
    for (const QVariant& v : col)
        r << v.toString();
    return r;
}

void clsCustomizaForm::grava(const QStringList& partes, const QStringList& valores) const {
    Rotanel::Colecao col;
    for (const QString& s : valores)
        col << s;
    QVariantList p;
    for (const QString& s : partes)
        p << s;
    RotinasValores().GravaValores(RepositorioLayouts(), col, 0, p);
}

bool clsCustomizaForm::iguais(const QStringList& a, const QStringList& b) const {
    Rotanel::Colecao ca;
    Rotanel::Colecao cb;
    for (const QString& s : a)
        ca << s;
    for (const QString& s : b)
        cb << s;
    // What counts as unchanged is the rule of ColecoesIguais, not QStringList equality.
    return RotinasValores().ColecoesIguais(ca, cb);
}

// ---------------------------------------------------------------------------------------
// Restoring

void clsCustomizaForm::CarregaCustomizacao() {
    if (!m_form)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("janela da customização"));
    EstadoMirvale& e = estadoMirvale();
    const QString p = prefixo();
    // Both are reset so a repeated call starts a fresh list. GravaCustomizacao relies on
    // m_posicaoPendente meaning the first entry is the placement.
    m_carregados.clear();
    m_posicaoPendente = false;

    if (e.iEstadoJanelas == -1) {
        QStringList ws;
        try {
            ws = busca({p + QStringLiteral("WinStat")});
        } catch (const Erro&) {
            ws.clear(); // unreadable: as if nothing were stored
        }
        const auto v = ws.isEmpty() ? std::nullopt : Inteiro(ws.first(), -32768, 32767);
        // Read once per process: a stored 0 means normal. Any other value, nothing stored or an
        // unreadable value means 2, maximised.
        e.iEstadoJanelas = (v && *v == 0) ? 0 : 2;
    }

    QStringList posicao;
    bool posicaoLegivel = true;
    try {
        posicao = busca({p + m_id, QStringLiteral("PosicaoForm")});
    } catch (const Erro&) {
        // An unreadable placement still lets the control records load; the window then takes the
        // shared state.
        posicaoLegivel = false;
    }
    // The toolbars as the program built them, before a stored layout changes them: the
    // customisation dialog goes back to it.
    for (QObject* c : controles()) {
        if (auto* bar = qobject_cast<Barra*>(c); bar && tipo() == Tipo::MDIPrincipal)
            bar->guardaDesenho();
    }
    // Readable but empty means a first run for this window. The shared state is applied and one
    // placement entry with nothing read is queued, so the close writes the placement. No control
    // record is queued.
    if (posicaoLegivel && posicao.isEmpty()) {
        aplicaEstado(e.iEstadoJanelas);
        m_carregados.append(QStringList{m_id});
        m_posicaoPendente = true;
        // A toolbar the user customises already in this first run is stored at the close.
        m_barrasPrimeiraVez.clear();
        for (QObject* c : controles()) {
            if (auto* bar = qobject_cast<Barra*>(c);
                bar && tipo() == Tipo::MDIPrincipal && !bar->objectName().isEmpty())
                m_barrasPrimeiraVez.append(bar);
        }
        return;
    }

    for (QObject* c : controles()) {
        const QString nome = c->objectName();
        // Unnamed controls and other kinds are skipped, since the name is the record's key.
        if (nome.isEmpty())
            continue;
        const bool conhecido = qobject_cast<ListaVisual*>(c) || qobject_cast<QStatusBar*>(c) ||
                               qobject_cast<Barra*>(c) || ComboCustomizado(c);
        if (!conhecido)
            continue;
        QStringList r;
        try {
            r = busca({p + m_id, nome});
            if (!r.isEmpty())
                aplicaControle(c, r);
        } catch (const Erro&) {
            // An unreadable record leaves the control as the program built it; storing it
            // again at the close puts a sound one in its place.
        }
        if (auto* bar = qobject_cast<Barra*>(c)) {
            // Called for every bar, whether or not a record was found or applied.
            if (estadoMirvale().rotinasSorvane)
                estadoMirvale().rotinasSorvane->ToolIDsActiveBar(*bar);
        }
        // What was read is what the close compares against. It is empty when nothing was stored or
        // the record could not be read.
        m_carregados.append(QStringList{nome} + r);
    }

    const short estado = e.iEstadoJanelas;
    // An unreadable or rejected placement falls back to the shared state.
    if (!posicaoLegivel || !aplicaPosicao(posicao, estado))
        aplicaEstado(estado);
    // Prepended so the placement is the first entry, the one GravaCustomizacao handles while
    // m_posicaoPendente is set.
    m_carregados.prepend(QStringList{m_id} + posicao);
    m_posicaoPendente = true;
}

void clsCustomizaForm::aplicaEstado(short estado) {
    // Fixed-size windows keep their state. For others, minimised and maximised are cleared and
    // only 2 maximises, so 0 leaves the window normal.
    if (tipo() == Tipo::Outra)
        return;
    Qt::WindowStates s = m_form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (estado == 2)
        s |= Qt::WindowMaximized;
    m_form->setWindowState(s);
}

// False when the record cannot be read; nothing is applied then.
bool clsCustomizaForm::aplicaPosicao(const QStringList& r, short estado) {
    const Tipo t = tipo();
    if (t == Tipo::Outra) {
        // A fixed-size window stores top and left in twips: "1500", "3000" moves it to x 200, y
        // 100.
        if (r.size() < 2)
            return false;
        const auto topo = Inteiro(r[0], -LimiteCoordenada * TwipsPorPixel, LimiteCoordenada * TwipsPorPixel);
        const auto esquerda =
            Inteiro(r[1], -LimiteCoordenada * TwipsPorPixel, LimiteCoordenada * TwipsPorPixel);
        if (!topo || !esquerda)
            return false;
        m_form->move(static_cast<int>(*esquerda / TwipsPorPixel), static_cast<int>(*topo / TwipsPorPixel));
        return true;
    }
    if (r.size() < 10)
        return false;
    qint64 campo[10];
    for (int i = 0; i < 10; ++i) {
        const auto v = Inteiro(r[i], -LimiteCoordenada, LimiteCoordenada);
        if (!v)
            return false;
        campo[i] = *v;
    }
    // Fields 6-9 are left, top, right and bottom in pixels, so 10, 20, 810, 620 give an 800 x 600
    // rectangle at (10, 20). Field 1 is the show command, 0 to 11. The other fields are only
    // checked as numbers.
    const QRect normal(QPoint(static_cast<int>(campo[6]), static_cast<int>(campo[7])),
                       QSize(static_cast<int>(campo[8] - campo[6]), static_cast<int>(campo[9] - campo[7])));
    if (normal.width() <= 0 || normal.height() <= 0 || normal.width() > LimiteCoordenada ||
        normal.height() > LimiteCoordenada || campo[1] < 0 || campo[1] > 11)
        return false;

    // Minimised and maximised are cleared before setGeometry so the rectangle becomes the normal
    // one. Maximising afterwards keeps it for restoring.
    Qt::WindowStates s = m_form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    m_form->setWindowState(s);
    m_form->setGeometry(normal);
    if (t == Tipo::MDIPrincipal) {
        // A window stored minimised comes back normal.
        if (campo[1] == MostraMaximizada)
            s |= Qt::WindowMaximized;
    } else {
        // The shared state of the folder windows decides, not the stored show command.
        if (estado == 2)
            s |= Qt::WindowMaximized;
    }
    m_form->setWindowState(s);
    Q_UNUSED(MostraNormal);
    Q_UNUSED(MostraMinimizada);
    return true;
}

// Applies a control's record when all of it can be read; otherwise leaves the control.
bool clsCustomizaForm::aplicaControle(QObject* c, const QStringList& r) {
    if (auto* l = qobject_cast<ListaVisual*>(c)) {
        std::optional<qint64> view, sortKey, sortOrder, arrange;
        QList<double> larguras;
        // A list record is view, sortKey, sortOrder, arrange, tag, tooltip, then one width per
        // column. A shorter record sets only what it has. Every field is checked before any is
        // applied.
        if (r.size() >= 1 && !(view = Inteiro(r[0], 0, 3)))
            return false;
        if (r.size() >= 2) {
            sortKey = Inteiro(r[1], std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
            // A negative sort key passes and is not applied. A non-negative one must be below the
            // column count when the list has columns.
            if (!sortKey || (*sortKey >= 0 && l->contaColunas() > 0 && *sortKey >= l->contaColunas()))
                return false;
        }
        if (r.size() >= 3 && !(sortOrder = Inteiro(r[2], 0, 1)))
            return false;
        if (r.size() >= 4 && !(arrange = Inteiro(r[3], 0, 2)))
            return false;
        // Digits with at most one decimal symbol of either kind, as any user's settings write them.
        static const QRegularExpression numero(QStringLiteral("^\\s*\\d+([.,]\\d+)?\\s*$"));
        for (qsizetype k = 6; k < r.size(); ++k) {
            if (!numero.match(r[k]).hasMatch())
                return false;
            // The pattern admits either decimal symbol. The number FormataValor gives must be
            // finite and within the coordinate limit.
            const double w = RotinasValores().FormataValor(r[k]);
            if (!std::isfinite(w) || w < 0 || w > LimiteCoordenada)
                return false;
            larguras << w;
        }
        if (view)
            l->defineView(static_cast<int>(*view));
        if (sortKey && *sortKey >= 0 && l->contaColunas() > 0)
            l->defineSortKey(static_cast<int>(*sortKey));
        if (sortOrder && l->contaColunas() > 0)
            l->defineSortOrder(static_cast<int>(*sortOrder));
        if (arrange)
            l->defineArrange(static_cast<int>(*arrange));
        if (r.size() >= 5)
            l->defineTag(r[4]);
        if (r.size() >= 6)
            l->setToolTip(r[5]);
        // Width k of the record goes to column k + 1, and widths beyond the list's columns are
        // ignored.
        for (int k = 0; k < larguras.size() && k < l->contaColunas(); ++k)
            l->defineLarguraColuna(k + 1, larguras[k]);
        return true;
    }
    if (auto* s = qobject_cast<QStatusBar*>(c)) {
        // The caller passes only non-empty records. "S" shows the bar, "N" hides it, and anything
        // else is rejected.
        if (r.first() != QLatin1String("S") && r.first() != QLatin1String("N"))
            return false;
        s->setVisible(r.first() == QLatin1String("S"));
        return true;
    }
    if (auto* b = qobject_cast<Barra*>(c)) {
        const auto bandas = LeBandas(r);
        if (!bandas)
            return false;
        for (const RegistroBanda& rb : *bandas) {
            Banda* banda = b->achaBanda(rb.nome);
            if (banda && banda->tipo() != TipoBanda::Normal)
                continue; // a menu of the program now: its design wins
            // A band missing from the bar is created as Normal with creation attribute 1. An
            // existing Normal band is emptied and refilled from the catalog in the stored order.
            if (!banda) {
                banda = b->adicionaBanda(rb.nome, TipoBanda::Normal);
                banda->defineAtributoCriacao(1);
            } else {
                banda->removeTodas();
            }
            banda->defineAtributos(rb.atributo1, rb.area, rb.quebra, rb.x, rb.y);
            banda->defineVisivel(rb.visivel);
            // A tool the bar no longer has is left out; one the program keeps hidden stays so.
            for (const QString& nome : rb.ferramentas)
                b->insereDoCatalogo(banda, -1, nome);
        }
        return true;
    }
    if (auto* cb = qobject_cast<QComboBox*>(c)) {
        cb->clear();
        cb->addItems(r);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Storing

QStringList clsCustomizaForm::posicaoAtual() const {
    const Tipo t = tipo();
    // For a fixed-size window, top and left are stored in twips, so y 100 gives "1500".
    if (t == Tipo::Outra)
        return {QString::number(m_form->y() * TwipsPorPixel), QString::number(m_form->x() * TwipsPorPixel)};
    QRect normal;
    // An MDI child's normal rectangle comes from the tracker. Any other window uses normalGeometry
    // when valid, and its geometry otherwise.
    if (filhaMDI())
        normal = m_rastreador ? m_rastreador->normal() : m_form->geometry();
    else
        normal = m_form->normalGeometry().isValid() ? m_form->normalGeometry() : m_form->geometry();
    const int mostra =
        m_form->isMinimized() ? MostraMinimizada : (m_form->isMaximized() ? MostraMaximizada : MostraNormal);
    // The ten fields mirror aplicaPosicao: 0, the show command, four -1, then left, top, right and
    // bottom. Right and bottom are summed in 64 bits.
    const qint64 campos[10] = {0,
                               mostra,
                               -1,
                               -1,
                               -1,
                               -1,
                               normal.left(),
                               normal.top(),
                               static_cast<qint64>(normal.left()) + normal.width(),
                               static_cast<qint64>(normal.top()) + normal.height()};
    QStringList r;
    for (qint64 c : campos)
        r << QString::number(c);
    return r;
}

QStringList clsCustomizaForm::registroControle(QObject* c) const {
    QStringList r;
    if (auto* l = qobject_cast<ListaVisual*>(c)) {
        // Uses the same field order aplicaControle reads, with widths passed through TextoNumero.
        r << QString::number(l->view()) << QString::number(l->sortKey()) << QString::number(l->sortOrder())
          << QString::number(l->arrange()) << l->tag() << l->toolTip();
        for (int i = 1; i <= l->contaColunas(); ++i)
            r << TextoNumero(l->larguraColuna(i));
    } else if (auto* s = qobject_cast<QStatusBar*>(c)) {
        // Uses isVisibleTo the window, so a bar stored while the window is hidden still records
        // its own setting.
        r << (s->isVisibleTo(m_form) ? QStringLiteral("S") : QStringLiteral("N"));
    } else if (auto* b = qobject_cast<Barra*>(c)) {
        if (tipo() != Tipo::MDIPrincipal)
            return r;
        for (Banda* banda : b->bandas()) {
            // Only Normal bands are stored, matching aplicaControle, which leaves the program's
            // menus to the program.
            if (banda->tipo() != TipoBanda::Normal)
                continue;
            r << banda->nome() << banda->atributo1() << QString::number(banda->areaDoca())
              << QString::number(banda->quebraAntes()) << QString::number(banda->posX())
              << QString::number(banda->posY())
              << (banda->visivel() ? QStringLiteral("T") : QStringLiteral("F"))
              << QString::number(banda->conta());
            for (const controles::Ferramenta* f : banda->ferramentas())
                r << f->nome();
        }
    } else if (ComboCustomizado(c)) {
        auto* cb = qobject_cast<QComboBox*>(c);
        for (int i = 0; i < cb->count(); ++i)
            r << cb->itemText(i);
    }
    return r;
}

void clsCustomizaForm::GravaCustomizacao() {
    // Without a window nothing is written and the queue is dropped.
    if (!m_form) {
        m_carregados.clear();
        return;
    }
    const QString p = prefixo();
    // Each record leaves the list once it is dealt with: after a failed write, calling this
    // again carries on with what was not stored yet.
    while (!m_carregados.isEmpty()) {
        const QStringList registro = m_carregados.first();
        const QStringList lido = registro.mid(1);
        // While this is set, the first entry is the placement, which CarregaCustomizacao queued
        // first.
        if (m_posicaoPendente) {
            const QStringList novo = posicaoAtual();
            if (!iguais(novo, lido))
                grava({p + m_id, QStringLiteral("PosicaoForm")}, novo);
            m_posicaoPendente = false;
            m_carregados.removeFirst();
            continue;
        }
        QObject* controle = nullptr;
        for (QObject* c : controles()) {
            if (!registro.isEmpty() && c->objectName() == registro.first()) {
                controle = c;
                break;
            }
        }
        // A control no longer found by name is dropped without writing.
        if (controle) {
            const QStringList novo = registroControle(controle);
            // Only a record that differs from the one read is written. After a first run the read
            // part is empty, so the record is written.
            if (!iguais(novo, lido))
                grava({p + m_id, registro.first()}, novo);
        }
        m_carregados.removeFirst();
    }
    // The list is emptied before writing, so these bars are written at most once. A bar already
    // destroyed is skipped through its QPointer, and only a bar reporting personalizada is stored.
    const auto barras = std::exchange(m_barrasPrimeiraVez, {});
    for (const QPointer<Barra>& bar : barras) {
        if (bar && bar->personalizada())
            grava({p + m_id, bar->objectName()}, registroControle(bar));
    }
}

} // namespace zub
