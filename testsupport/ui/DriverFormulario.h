// The form driver of the form tests: children found by name or the test fails, typing into a
// box as the user does, and acting on the next modal dialog without timers of the test's own.
//
//     auto* ok = Filho<QPushButton>(form, "cmdOK");      // fails the test when missing
//     Digita(form, "txtNumero", "42");
//     auto modal = NaProximaModal([&](QDialog* d) {      // runs once the dialog's loop runs
//         Digita(d, "txtNome", "Ana");
//         Filho<QPushButton>(d, "cmdOK")->click();
//     });
//     form.abreAlgo();                                    // opens the dialog with exec()
//     // `modal` checks at the end of its scope that a modal dialog did appear.
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace zub::teste {

// Thrown after the failure is recorded, so that the test stops instead of using a null
// pointer; gtest reports it with the test.
struct FilhoAusente : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The names of the children of a kind, for the failure message.
QStringList NomesFilhos(const QObject& pai, const QMetaObject& tipo);
[[noreturn]] void FalhaFilhoAusente(const QObject& pai, const QString& nome, const QMetaObject& tipo);

// The child of `pai` of the type T named `nome`, searched through every level. When there is
// none, the test fails with the names that exist, and FilhoAusente ends it.
template <class T = QWidget> T* Filho(const QObject& pai, const QString& nome) {
    T* c = pai.findChild<T*>(nome);
    if (!c)
        FalhaFilhoAusente(pai, nome, T::staticMetaObject);
    return c;
}
// The object itself, or the test fails when it is null.
const QObject& Janela(const QObject* pai);
template <class T = QWidget> T* Filho(const QObject* pai, const QString& nome) {
    return Filho<T>(Janela(pai), nome);
}

// Gives the box the focus and types the text key by key (the key filters and the change
// handlers run as for the user). A composite box takes the keys in its inner text box; an
// empty name types into `pai` itself.
void Digita(const QObject& pai, const QString& nome, const QString& texto);
// Clicks the button with the mouse.
void Clica(const QObject& pai, const QString& nome);
inline void Digita(const QObject* pai, const QString& nome, const QString& texto) {
    Digita(Janela(pai), nome, texto);
}
inline void Clica(const QObject* pai, const QString& nome) {
    Clica(Janela(pai), nome);
}

// Acts on the next modal dialog shown from now on (QDialog::exec and the like): `acao` runs
// with the dialog as soon as its own event loop runs, before the work the dialog queued for
// its first showing (an entry form's filling): wait for that with QTest::qWaitFor. An exception or a fatal
// assertion in the action fails the test and closes the dialog. A dialog still open `limiteMs` after it was
// shown fails the test and is closed, so that a forgotten dialog never hangs the run.
class EsperaModal {
public:
    // `nome` empty: the next modal dialog whatever it is; else the next one of that objectName.
    EsperaModal(std::function<void(QDialog*)> acao, int limiteMs, const QString& nome = {});
    EsperaModal(EsperaModal&&) noexcept;
    EsperaModal& operator=(EsperaModal&&) = delete;
    // Fails the test when no modal dialog appeared.
    ~EsperaModal();
    bool executou() const;

    struct Estado;

private:
    std::unique_ptr<Estado> m_estado;
};

[[nodiscard]] EsperaModal NaProximaModal(std::function<void(QDialog*)> acao, int limiteMs = 30000);
// The same for the next modal dialog named `nome` (its objectName): any other shown before it (a
// transfer's progress window, which a busy machine shows long enough to be seen) is left to run
// on its own. A test that means one window waits for that window, never for whichever comes first.
[[nodiscard]] EsperaModal NaProximaModal(const QString& nome, std::function<void(QDialog*)> acao,
                                         int limiteMs = 30000);

} // namespace zub::teste
