/*
 * Implements the form driver. Child lookup records a gtest failure listing the existing names of
 * that kind, then throws FilhoAusente. Typing goes through QTest key clicks into a box's focus
 * proxy or inner line edit, and buttons get mouse clicks. EsperaModal owns an Estado that is
 * installed as an application-wide event filter at construction. The first Show of a matching
 * modal window-level QDialog removes the filter, queues the action and arms a single-shot timer
 * that rejects the dialog if it is still visible; the destructor removes the filter and fails the
 * test when the action never ran.
 */
#include "testsupport/ui/DriverFormulario.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace zub::teste {

// Walks every descendant and keeps only named ones whose meta-object inherits `tipo`, sorted so
// the failure message is stable.
QStringList NomesFilhos(const QObject& pai, const QMetaObject& tipo) {
    QStringList r;
    for (QObject* o : pai.findChildren<QObject*>()) {
        if (!o->objectName().isEmpty() && o->metaObject()->inherits(&tipo))
            r << o->objectName();
    }
    r.sort();
    return r;
}

void FalhaFilhoAusente(const QObject& pai, const QString& nome, const QMetaObject& tipo) {
    ADD_FAILURE() << "falta o filho " << nome.toStdString() << " (" << tipo.className() << ") em "
                  << pai.objectName().toStdString() << " (" << pai.metaObject()->className()
                  << "); existem: " << NomesFilhos(pai, tipo).join(", ").toStdString();
    // Throwing after ADD_FAILURE keeps the recorded failure non-fatal while still stopping the
    // caller before it uses a null child.
    throw FilhoAusente("falta o filho " + nome.toStdString());
}

const QObject& Janela(const QObject* pai) {
    if (!pai) {
        ADD_FAILURE() << "sem janela onde procurar";
        throw FilhoAusente("janela nula");
    }
    return *pai;
}

void Digita(const QObject& pai, const QString& nome, const QString& texto) {
    // An empty name: `pai` is the box itself.
    QWidget* w =
        nome.isEmpty() ? const_cast<QWidget*>(qobject_cast<const QWidget*>(&pai)) : Filho<QWidget>(pai, nome);
    if (!w) {
        ADD_FAILURE() << "Digita: " << pai.objectName().toStdString() << " não é um campo";
        throw FilhoAusente("não é um campo");
    }
    QWidget* alvo = w;
    // A focus proxy wins; otherwise a widget that is not a QLineEdit hands the keys to its first
    // inner QLineEdit, if any.
    if (w->focusProxy())
        alvo = w->focusProxy();
    else if (!qobject_cast<QLineEdit*>(w)) {
        if (auto* l = w->findChild<QLineEdit*>())
            alvo = l;
    }
    // Focus first so keys land where the user's would: with maxLength 5, "abcdefg" leaves "abcde".
    alvo->setFocus();
    QTest::keyClicks(alvo, texto);
}

void Clica(const QObject& pai, const QString& nome) {
    QTest::mouseClick(Filho<QAbstractButton>(pai, nome), Qt::LeftButton);
}

// The watcher of the application's Show events, one per call.
struct EsperaModal::Estado : QObject {
    std::function<void(QDialog*)> acao;
    int limiteMs = 0;
    QString nome;
    bool apareceu = false;
    bool executou = false;
    QPointer<QDialog> dialogo;

    bool eventFilter(QObject* o, QEvent* e) override {
        // Once a dialog has matched, later Show events pass; returning false never swallows an
        // event.
        if (apareceu || e->type() != QEvent::Show)
            return false;
        auto* d = qobject_cast<QDialog*>(o);
        if (!d || !d->isWindow() || !d->isModal() || (!nome.isEmpty() && d->objectName() != nome))
            return false;
        apareceu = true;
        dialogo = d;
        // Removed at once, so a second modal dialog is left alone.
        qApp->removeEventFilter(this);
        // Queued: it runs inside the dialog's own event loop, once exec() has started it, and
        // before what the dialog itself queued on its first showing (this Show event comes
        // first); an action that needs that work done waits for it (QTest::qWaitFor).
        QMetaObject::invokeMethod(this, &Estado::age, Qt::QueuedConnection);
        // Parented to Estado, so the timer is destroyed with it and cannot fire after the
        // EsperaModal ends.
        auto* limite = new QTimer(this);
        limite->setSingleShot(true);
        connect(limite, &QTimer::timeout, this, [this] {
            if (dialogo && dialogo->isVisible()) {
                ADD_FAILURE() << "o diálogo modal " << dialogo->metaObject()->className() << " ("
                              << dialogo->windowTitle().toStdString() << ") continuou aberto por " << limiteMs
                              << " ms";
                // Rejecting ends exec(), so an unanswered dialog cannot hang the run.
                dialogo->done(QDialog::Rejected);
            }
        });
        limite->start(limiteMs);
        return false;
    }

    void age() {
        // The QPointer is null when the dialog was destroyed between the Show event and this
        // queued call.
        if (!dialogo) {
            ADD_FAILURE() << "o diálogo modal fechou antes da ação do teste";
            return;
        }
        // Set before the action, so an action that throws still counts as run.
        executou = true;
        try {
            acao(dialogo);
        } catch (const FilhoAusente&) {
            // Already reported as the test's failure.
            if (dialogo)
                dialogo->done(QDialog::Rejected);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exceção na ação sobre o diálogo modal: " << e.what();
            if (dialogo)
                dialogo->done(QDialog::Rejected);
        }
        // A fatal assertion in the action only leaves the action; close what it left open.
        if (::testing::Test::HasFatalFailure() && dialogo && dialogo->isVisible())
            dialogo->done(QDialog::Rejected);
    }
};

EsperaModal::EsperaModal(std::function<void(QDialog*)> acao, int limiteMs, const QString& nome)
    : m_estado(std::make_unique<Estado>()) {
    m_estado->acao = std::move(acao);
    m_estado->limiteMs = limiteMs;
    m_estado->nome = nome;
    qApp->installEventFilter(m_estado.get());
}

EsperaModal::EsperaModal(EsperaModal&&) noexcept = default;

EsperaModal::~EsperaModal() {
    // A moved-from EsperaModal has a null m_estado and checks nothing.
    if (!m_estado)
        return;
    qApp->removeEventFilter(m_estado.get());
    if (!m_estado->executou)
        ADD_FAILURE() << "nenhum diálogo modal "
                      << (m_estado->nome.isEmpty() ? std::string() : m_estado->nome.toStdString() + " ")
                      << "apareceu para a ação do teste";
}

bool EsperaModal::executou() const {
    return m_estado && m_estado->executou;
}

EsperaModal NaProximaModal(std::function<void(QDialog*)> acao, int limiteMs) {
    return EsperaModal(std::move(acao), limiteMs);
}

EsperaModal NaProximaModal(const QString& nome, std::function<void(QDialog*)> acao, int limiteMs) {
    return EsperaModal(std::move(acao), limiteMs, nome);
}

} // namespace zub::teste
