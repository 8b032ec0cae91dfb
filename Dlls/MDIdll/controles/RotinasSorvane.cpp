/*
 * Routines shared by the forms: selecting all text in the focused editor, sorting a ListaVisual by
 * a column compared as text, number or date, and numbering, lettering and listing the tools of a
 * Barra. Text selection dispatches on the editor's widget type. Sorting builds one comparator per
 * call, with a case-insensitive Brazilian Portuguese collator as the fallback and tie-breaker, and
 * hands it to the list's ordena. The bar routines walk the tools of the bar or of one band, and
 * new ids always come from ProximaToolIdActiveBar.
 */
#include "Dlls/MDIdll/controles/RotinasSorvane.h"

#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"
#include "plataforma/Regional.h"

#include <QAbstractSpinBox>
#include <QCollator>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace zub::controles {

namespace {

// Returns whether w was an editor kind this handles; a combo box counts only when it is editable,
// that is, when it has a line edit.
bool SelecionaTexto(QWidget* w) {
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        l->selectAll();
        return true;
    }
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        s->selectAll();
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) {
        c->lineEdit()->selectAll();
        return true;
    }
    if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->selectAll();
        return true;
    }
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        t->selectAll();
        return true;
    }
    return false;
}

QWidget* CampoAtivo(QWidget* form) {
    if (!form)
        return nullptr;
    QWidget* w = form->focusWidget();
    // Falls back to the window's focus widget when the form itself reports none.
    return w ? w : form->window()->focusWidget();
}

// Texts that are not values of the type sort before those that are, among themselves as text.
template <class T, class Le>
bool MenorComo(const QString& a, const QString& b, Le le, const QCollator& texto) {
    // With numbers, e.g. "abc" sorts before "5", and "2" before "10"; two unreadable texts compare
    // by collation.
    const std::optional<T> va = le(a);
    const std::optional<T> vb = le(b);
    if (va && vb)
        return *va < *vb;
    // Exactly one side is a value here, and the side without one is the smaller.
    if (va != vb)
        return !va.has_value();
    return texto.compare(a, b) < 0;
}

QString SemAcelerador(const QString& s) {
    // Drops single '&' markers but keeps each literal "&&", e.g. "&Abrir && Sair" becomes "Abrir
    // && Sair"; a trailing '&' is dropped.
    QString r;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
                r += QStringLiteral("&&");
                ++i;
            }
            continue;
        }
        r += s[i];
    }
    return r;
}

// The letter marked by a single "&", or a null char.
QChar LetraMarcada(const QString& s) {
    // The loop stops one short of the end because a trailing '&' marks nothing.
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (s[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            // Case-folded so 'A' and 'a' count as the same letter.
            return s[i + 1].toCaseFolded();
        }
    }
    return {};
}

} // namespace

void RotinasSorvane::TestaSelTexto(QWidget* form) {
    QWidget* w = CampoAtivo(form);
    if (!w || !SelecionaTexto(w))
        return;
    // A click that gave the focus places the cursor after this; select again once it has.
    QPointer<QWidget> p(w);
    // The QPointer covers the field being deleted before the zero-delay timer fires; tying the
    // timer to w also cancels it then.
    QTimer::singleShot(0, w, [p] {
        // Reselects only if the field still holds its window's focus.
        if (p && p->window()->focusWidget() == p)
            SelecionaTexto(p);
    });
}

void RotinasSorvane::SelTexto(QWidget* form) {
    if (QWidget* w = CampoAtivo(form))
        SelecionaTexto(w);
}

void RotinasSorvane::ClassificaColuna(ListaVisual* lista, int coluna, int tipo, std::optional<int> ordem) {
    if (!lista)
        return;
    int o = 0;
    // An explicit `ordem` other than 1 means ascending.
    if (ordem)
        o = *ordem == 1 ? 1 : 0;
    else if (lista->sorted() && lista->sortKey() == coluna && lista->sortOrder() == 0)
        o = 1;
    // The collator ignores case and also breaks ties between unreadable numbers or dates.
    QCollator texto(QLocale(QLocale::Portuguese, QLocale::Brazil));
    texto.setCaseSensitivity(Qt::CaseInsensitive);
    std::function<bool(const QString&, const QString&)> menor;
    switch (tipo) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        // Each comparator copies the collator, so it outlives this call.
        menor = [texto](const QString& a, const QString& b) {
            return MenorComo<double>(
                a, b, [](const QString& s) { return regional().leNumero(s); }, texto);
        };
        break;
    case 7:
        menor = [texto](const QString& a, const QString& b) {
            auto le = [](const QString& s) -> std::optional<QDate> {
                const QDate d = regional().leData(s);
                // An invalid date counts as no value and so sorts first.
                return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
            };
            return MenorComo<QDate>(a, b, le, texto);
        };
        break;
    default:
        menor = [texto](const QString& a, const QString& b) { return texto.compare(a, b) < 0; };
        break;
    }
    lista->ordena(coluna, menor, o);
}

int RotinasSorvane::ProximaToolIdActiveBar(const Barra& barra) {
    // Starting at 0 means an empty bar yields 1, and ids 3 and 7 yield 8.
    int maior = 0;
    for (const Ferramenta* f : barra.todasFerramentas())
        maior = std::max(maior, f->id());
    return maior + 1;
}

void RotinasSorvane::ToolIDsActiveBar(Barra& barra) {
    int proximo = ProximaToolIdActiveBar(barra);
    for (Ferramenta* f : barra.todasFerramentas()) {
        // Id-0 tools get consecutive ids past the highest, e.g. highest 7 gives 8, then 9.
        if (f->id() == 0)
            f->defineId(proximo++);
    }
}

void RotinasSorvane::LetrasAtalhoActiveBar(Barra& barra, Banda* banda, bool refaz) {
    Q_UNUSED(barra);
    if (!banda)
        return;
    // Only visible tools take part, both in the reserved letters and in those handed out.
    QList<Ferramenta*> mostradas;
    for (Ferramenta* f : banda->ferramentas()) {
        if (f->visivel())
            mostradas.append(f);
    }
    QSet<QChar> usadas;
    // With `refaz` every marker is stripped so each tool picks again; otherwise the letters
    // already marked are reserved.
    if (refaz) {
        for (Ferramenta* f : mostradas)
            f->defineLegenda(SemAcelerador(f->legenda()));
    } else {
        for (Ferramenta* f : mostradas) {
            if (const QChar c = LetraMarcada(f->legenda()); !c.isNull())
                usadas.insert(c);
        }
    }
    for (Ferramenta* f : mostradas) {
        const QString legenda = f->legenda();
        // Tools already marked keep their letter.
        if (!LetraMarcada(legenda).isNull())
            continue;
        // Takes the first unused letter or digit, e.g. "Abrir" becomes "&Abrir", then "Arquivo"
        // skips 'a' and becomes "A&rquivo"; a tool whose characters are all taken gets no marker.
        for (qsizetype i = 0; i < legenda.size(); ++i) {
            if (legenda[i] == QLatin1Char('&')) {
                ++i; // a literal "&&"
                continue;
            }
            const QChar c = legenda[i].toCaseFolded();
            if (legenda[i].isLetterOrNumber() && !usadas.contains(c)) {
                usadas.insert(c);
                f->defineLegenda(legenda.left(i) + QLatin1Char('&') + legenda.mid(i));
                break;
            }
        }
    }
}

void RotinasSorvane::MontaMenuBarrasActiveBar(Banda* banda, Barra& barra, const QString& nome) {
    if (!banda)
        return;
    // Emptying the band first means calling this again rebuilds the menu instead of adding to it.
    banda->removeTodas();
    for (int i = 0; i < barra.contaBandas(); ++i) {
        Banda* b = barra.banda(i);
        if (b->tipo() != TipoBanda::Normal)
            continue;
        // The id is recomputed for each new tool.
        Ferramenta* f = banda->adiciona(ProximaToolIdActiveBar(barra), nome);
        f->defineLegenda(b->legenda());
        f->defineDescricao(QStringLiteral("Exibe ou oculta a barra de ferramentas ") +
                           SemAcelerador(b->legenda()));
        // The Tag is the toolbar's index among all bands, including the non-normal ones skipped
        // here.
        f->defineTag(i);
        f->defineMarcada(b->visivel());
    }
    // The bar set's customisation: the switch of Tag 0.
    Ferramenta* p = banda->adiciona(ProximaToolIdActiveBar(barra), nome);
    p->defineLegenda(QStringLiteral("&Personalizar..."));
    p->defineDescricao(QStringLiteral("Personaliza as barras de ferramentas"));
    // conta already counts this tool, so more than 1 means a switch precedes it.
    p->defineInicioGrupo(banda->conta() > 1);
    p->defineTag(0);
}

void RotinasSorvane::SetaProprToolActiveBar(Barra& barra, const QString& ferramenta,
                                            const QString& propriedade, const QString& valor) {
    // Every tool of that name is changed; with none, nothing happens.
    for (Ferramenta* f : barra.todasFerramentas()) {
        if (f->nome() == ferramenta)
            f->defineTexto(propriedade, valor);
    }
}

} // namespace zub::controles
