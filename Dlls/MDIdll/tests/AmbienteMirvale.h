// What the Mirvale tests share: a "program" made of an MDI main window with a bar set like
// the program's (menu bar, view, file and context bands, a toolbar, the standard tools in
// the catalogue), a status bar and the one root object, over the user's settings store in
// the test's temporary folder; a list window that passes its events on as the program's
// folder list window does; a folder defined as the program defines its consultation folder;
// and a repository that counts what is written through it.
#pragma once

#include "Dlls/MDIdll/clsAcoes.h"
#include "Dlls/MDIdll/clsCategorias.h"
#include "Dlls/MDIdll/clsColunas.h"
#include "Dlls/MDIdll/clsCustomizaForm.h"
#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"
#include "plataforma/Erro.h"
#include "rotanel/Registry.h"
#include "testsupport/AmbienteTeste.h"

#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QStringList>

#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
// Texts as text in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace zub::teste {

QIcon Figura(const QColor& cor);

// The registry over the test's settings store, counting the values it writes.
class RegistroContador : public Rotanel::RepositorioRegistro {
public:
    RegistroContador();
    std::unique_ptr<Rotanel::ChaveRegistro> RegKeyFromString(const QString& caminho) override;
    int escritas = 0;
    QStringList chavesEscritas;
    // Makes every write fail, as a full disk would (the store reports it for new keys).
    bool falha = false;

private:
    Rotanel::Registry m_registro;
};

// The folder list window of the tests: the program's frmObjS1 in small.
class JanelaLista : public QWidget {
public:
    explicit JanelaLista(clsKvInterface& raiz);
    ControlesPasta controles();
    controles::ListaVisual* lista;
    QLabel* total;
    controles::ListaImagens* grandes;
    controles::ListaImagens* pequenas;
    controles::Barra* barra;
    controles::Banda* banda;
};

struct Programa {
    Programa();
    ~Programa();
    // Stores the main window's layout and the shared window state, as the main window's
    // unloading does, after its folder windows closed.
    void encerra();

    std::unique_ptr<QMainWindow> mdi;
    QMdiArea* area = nullptr;
    QStatusBar* status = nullptr;
    controles::Barra* barra = nullptr;
    std::shared_ptr<RegistroContador> registro;
    std::unique_ptr<clsKvInterface> raiz;
    std::unique_ptr<clsCustomizaForm> customiza;
};

class AmbienteMirvale : public AmbienteTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    Programa& prog() { return *m_prog; }
    clsKvInterface& raiz() { return *m_prog->raiz; }
    controles::Barra& barra() { return *m_prog->barra; }
    void novoPrograma();
    void encerraPrograma();

    // A folder with the identity the program gives its consultation folder.
    clsPasta* definePasta(const QString& nome = QStringLiteral("ConsultaMedica"),
                          const QString& caption = QStringLiteral("Consulta Médica"),
                          const QString& plural = QStringLiteral("Consultas Médicas"));
    // Opens it as the program does: a new list window, its columns, categories, bands and
    // actions, `linhas` items (keys "*1".., texts "2026", categories alternating), then Show.
    JanelaLista* abrePasta(clsPasta* p, int linhas = 3);
    // The names of the tools of a band, in order.
    QStringList nomes(const QString& banda);
    QStringList nomes(controles::Banda* banda);

    std::unique_ptr<Programa> m_prog;
};

} // namespace zub::teste
