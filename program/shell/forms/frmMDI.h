// The main window: the MDI frame of the program. Creating it builds its menus and toolbars,
// the folder shell framework and the five billing folders, and restores its layout; showing
// it the first time runs its first activation (configuration paths, databases, the provider
// checks, the caption with the provider's name); closing it closes the folder windows,
// stores the layout and ends the program. Every tool of its bars reaches ToolClick, every
// folder action ExecutaAcao. The windows it opens are found by name in the registry of forms,
// which the composition root fills; the window registers none itself.
#pragma once

#include "Dlls/MDIdll/clsCustomizaForm.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/controles/Barra.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <exception>
#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QStatusBar;

namespace Rotanel {
class Repositorio;
}

namespace zub {

namespace controles {
class ListaImagens;
class RotinasSorvane;
} // namespace controles

class frmObjS1;
struct DefPasta;
enum class Comando;

inline const QString TituloPrincipal = QStringLiteral("ZUB - Digitação e Validação de Cobrança - ");
inline const QString TituloProjetado = QStringLiteral("ZUB - Digitação e Validação de Cobrança");

class frmMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDI(QWidget* pai = nullptr);
    ~frmMDI() override;

    QMdiArea* areaMDI() const { return m_area; }
    controles::Barra* ActiveBar() const { return m_barra; }
    QStatusBar* StatusBar() const { return m_status; }
    // The text of the status bar's first panel (the tool hints).
    QString textoStatus() const;
    clsKvInterface& oKvInterface() { return *m_kv; }
    controles::ListaImagens* imlPastas() const { return m_imlPastas; }
    controles::ListaImagens* imlCategorias() const { return m_imlCategorias; }
    controles::ListaImagens* imlAcoes() const { return m_imlAcoes; }
    // The help topic of the window (8 normally; 6, 7, 83 while their questions are open).
    int contextoAjuda() const { return m_contextoAjuda; }

    // True once the loading or the first activation decided that the program must end.
    bool encerrar() const { return m_encerrar; }
    // The caption with the provider's name.
    void defineTitulo(const QString& nomePrestador);
    // The tools of the local mode ("ListaPrestadores") follow bModoLocal.
    void MostraModoLocal();

    // A tool chosen in the bar set: what its name says.
    void ToolClick(controles::Ferramenta* f);
    // Every window name the tools, the folder actions and the first activation may ask the
    // registry of forms for.
    static QStringList FormulariosPedidos();
    // The commands ToolClick carries out (any other does nothing).
    static QList<Comando> ComandosTratados();
    // A folder action, by the folder's and the action's names.
    void ExecutaAcao(const QString& sNomePasta, const QString& sNomeAcao);
    // Opens a folder: its list window is made, defined and filled the first time (and again
    // after it was closed); an open one comes to the front.
    void AbrePasta(clsPasta* oPasta);
    // Refills the folder of that name from the database, with its filter. False after a
    // failure the user did not repeat (and for a folder without a list window).
    bool MontaPasta(const QString& nomePasta);
    // Refills every folder whose list window is open; one that fails is closed.
    void AtualizaPastas();
    // Shows the folder tools that a provider type allows (-1: only the consultation notes).
    void ControlaAcessoPastas(int tipo);
    // The list window of a folder, while it is open.
    frmObjS1* janelaPasta(const QString& nomePasta) const;

    // The bar set's events (public for the tests that drive them).
    void BandOpen(controles::Banda* b);
    void BandClose(controles::Banda* b);
    void ToolbarListFill(controles::Banda* b);
    void ToolHover(controles::Ferramenta* f);
    void MenuTitleHover(controles::Ferramenta* f);
    void HoverEnd();

    // Showing the window the first time runs its first activation once the window itself is
    // on screen, so that the questions of that activation stand over the shown main window.
    void setVisible(bool visivel) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct Ferramentas;

    bool InicializaAplicacao();
    // A failure of the loading: the user is told in which step, and the program ends.
    void FalhaAoIniciar(const QString& rotina, const std::exception& e);
    void CriaPastasSemYAV();
    void AplicaDefinicoes(clsPasta* oPasta, const DefPasta& d);
    static QStringList FormulariosAtivacao();
    void PrimeiraAtivacao();
    void VerificaPrestador();
    void LeRecursoEletronico();
    void Descarrega();

    // True while a provider database is open (and, with `prestadorAtual`, a provider is current
    // in it); otherwise the user is told that `oQue` needs a provider ("abrir a pasta") and
    // False comes back.
    bool ExigeBancoPrestador(const QString& oQue, bool prestadorAtual);
    // A tool that opens a popup band and has nothing else to do opens it: under its toolbar
    // button when one is shown, else at the top left of the window's work area. False when the
    // tool opens no band.
    bool AbreSubBanda(controles::Ferramenta* f);

    void subjanelaAtivada(QMdiSubWindow* w);
    void abre(const QString& nome, const QString& descricao, const QString& pasta = {},
              const QString& legenda = {});
    void ExclusaoPrestador();
    void Transmissao(const QString& nome, const QString& descricao);
    void TopicosAjuda();
    void Organiza(int codigo);
    // The windows one a step below the other, the last of `janelas` on top.
    void EmCascata(const QList<QMdiSubWindow*>& janelas, const QRect& area);
    void AlternaBarra(int indice);

    QMdiArea* m_area;
    QStatusBar* m_status;
    QLabel* m_painel;
    controles::Barra* m_barra;
    controles::ListaImagens* m_imlPastas;
    controles::ListaImagens* m_imlCategorias;
    controles::ListaImagens* m_imlAcoes;
    std::shared_ptr<Rotanel::Repositorio> m_registry;
    std::unique_ptr<clsKvInterface> m_kv;
    std::unique_ptr<clsCustomizaForm> m_customiza;
    QPointer<QMdiSubWindow> m_pastaAtivaEdicao;
    int m_contextoAjuda = 8;
    bool m_primeiraAtivacao = true;
    bool m_encerrar = false;
    bool m_descarregado = false;
};

// What a folder's fill tells when `n` rows of the folder `plural` could not be listed.
QString TextoNaoListadas(int n, const QString& plural);

// The main window of the run (nullptr before it exists and after it is gone).
frmMDI* JanelaPrincipal();
// The outside routines that the windows share.
controles::RotinasSorvane& oRotinasSorvane();

} // namespace zub
