// A folder: one kind of object that the host shows as a list, with its captions, columns,
// categories, items and actions, and the MDI child window that shows them. The host binds it
// to a list window it built (Inicializa), shows it (Show) and passes the events of the
// window's list and action bar to ExecutaEventoControles; the folder keeps its action tools
// in step with the selection, places them in the main window's bar and in its own, follows
// the activation and closing of its window, and raises ExecutaAcao(folder, action).
//
// Errors are not trapped here: they reach the caller as zub::Erro (91 for a member that
// needs a window or list the folder does not have, the controls' own numbers otherwise).
#pragma once

#include "Dlls/MDIdll/Mirvale.h"
#include "Dlls/MDIdll/clsCategorias.h"
#include "Dlls/MDIdll/clsPastas.h"
#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace zub {

namespace controles {
class RotinasSorvane;
}

class clsKvInterface;
enum class FerramentaPadrao : int;
class clsAcoes;
class clsColunas;
class clsItens;
class clsItem;
class clsCustomizaForm;

// What the host hands over when it binds a list window; any of them may be absent.
struct ControlesPasta {
    QWidget* janela = nullptr;
    controles::ListaVisual* lista = nullptr;
    QLabel* total = nullptr;
    controles::ListaImagens* iconesGrandes = nullptr;
    controles::ListaImagens* iconesPequenos = nullptr;
    controles::Barra* barra = nullptr;
    controles::Banda* bandaAcoes = nullptr;
};

class clsPasta : public QObject {
    Q_OBJECT
public:
    clsPasta();
    ~clsPasta() override;

    // Binds the list window (style 1 only): the window is placed in the main window's MDI
    // area and loaded, the columns, categories and items get their controls, and the total
    // label shows the item count.
    void Inicializa(clsKvInterface* oKvInterf, int nEstiloPasta, std::optional<ControlesPasta> aControles);
    bool Inicializada() const;
    // An identity of the bound window.
    quintptr HWnd() const;
    // Closes the bound window (its closing steps run).
    void Unload();
    void SelecionarTudo();
    void RemoveSelecao(std::optional<int> Index = std::nullopt);
    void InverterSelecao();

    QString Name() const { return m_name; }
    void defineName(const QString& v) { m_name = v; }
    QString Caption() const { return m_caption; }
    void defineCaption(const QString& v) { m_caption = v; }
    QString Plural() const { return m_plural; }
    void definePlural(const QString& v) { m_plural = v; }
    int ColunaOrdenada() const { return m_colunaOrdenada; }
    void defineColunaOrdenada(int v) { m_colunaOrdenada = v; }
    int Genero() const { return m_genero; }
    void defineGenero(int v) { m_genero = v; }
    bool MovimentaReg() const { return m_movimentaReg; }
    void defineMovimentaReg(bool v) { m_movimentaReg = v; }
    bool MultiSelect() const { return m_multiSelect; }
    void defineMultiSelect(bool v) { m_multiSelect = v; }
    int OrdemMenuAbrir() const { return m_ordemMenuAbrir; }
    void defineOrdemMenuAbrir(int v) { m_ordemMenuAbrir = v; }
    int OrdemMenuNovo() const { return m_ordemMenuNovo; }
    void defineOrdemMenuNovo(int v) { m_ordemMenuNovo = v; }
    int OrdemBarra() const { return m_ordemBarra; }
    void defineOrdemBarra(int v) { m_ordemBarra = v; }
    QIcon Icon() const { return m_icon; }
    void defineIcon(const QIcon& v);
    std::shared_ptr<clsCategorias> Categorias() const;
    void defineCategorias(std::shared_ptr<clsCategorias> v) { m_categorias = std::move(v); }
    std::shared_ptr<clsColunas> Colunas() const;
    void defineColunas(std::shared_ptr<clsColunas> v) { m_colunas = std::move(v); }
    std::shared_ptr<clsItens> Itens() const;
    void defineItens(std::shared_ptr<clsItens> v) { m_itens = std::move(v); }
    QString MenuAbrir() const { return m_menuAbrir; }
    void defineMenuAbrir(const QString& v) { m_menuAbrir = v; }
    QString MenuNovo() const { return m_menuNovo; }
    void defineMenuNovo(const QString& v) { m_menuNovo = v; }
    QString MenuAcoes() const { return m_menuAcoes; }
    void defineMenuAcoes(const QString& v) { m_menuAcoes = v; }
    std::shared_ptr<clsAcoes> Acoes() const { return m_acoes; }
    void defineAcoes(std::shared_ptr<clsAcoes> v) { m_acoes = std::move(v); }
    controles::Ferramenta* FerramMenuPrinc() const;
    void defineFerramMenuPrinc(controles::Ferramenta* f);
    controles::Barra* ActiveBarAcoes() const;
    void defineActiveBarAcoes(controles::Barra* b);
    QWidget* FormdeEdicao() const { return m_formEdicao; }
    void defineFormdeEdicao(QWidget* f);
    controles::Banda* BarraAcoes() const;
    void defineBarraAcoes(controles::Banda* b);
    // The list's display mode; setting it also ticks the main bar's view tool.
    int View() const;
    void defineView(int v);

    void Show();
    void Hide();
    void OrganizarIcones(int nNumColuna, int nOrdem);
    void AlinharIcones(int nArranjo);
    int Arrange() const;
    void defineArrange(int v);
    bool HabilitaImpressao() const { return m_habilitaImpressao; }
    void defineHabilitaImpressao(bool v) { m_habilitaImpressao = v; }
    void HabilitaAcoes();
    void ClassificaColuna(int nNumColuna, int nOrdem);
    // The events of the window's list and action bar, by name (compared in upper case):
    // the list's "Click", "ItemClick", "ColumnClick" (the 1-based column), "DblClick",
    // "KeyPress" (the key code) and "MouseUp" (button, shift, x, y); the action bar's
    // "Click" (the tool, or its name).
    void ExecutaEventoControles(QObject* oControle, const QString& sEvento, const QVariantList& aParametros);
    std::optional<clsItem> SelectedItem() const;
    void defineSelectedItem(const std::optional<clsItem>& item);
    bool MostraTotalItens() const { return m_mostraTotal; }
    void defineMostraTotalItens(bool v) { m_mostraTotal = v; }
    void SelecionaProximoItem(int iIndice);
    bool VisivelnaBarraObjetos() const { return m_visivelBarraObjetos; }
    void defineVisivelnaBarraObjetos(bool v) { m_visivelBarraObjetos = v; }
    bool MenuExibirIconesVisivel() const { return m_menuExibirIcones; }
    void defineMenuExibirIconesVisivel(bool v) { m_menuExibirIcones = v; }

    // The MDI child window that holds the bound window (nullptr when unbound).
    QMdiSubWindow* janelaMDI() const { return m_sub; }
    controles::ListaVisual* lista() const { return m_lista; }

signals:
    void ExecutaAcao(const QString& sNamePasta, const QString& sNomeAcao);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    controles::ListaVisual* listaObrigatoria() const;
    controles::Barra* barraMDI() const;
    clsKvInterface* raiz() const;
    void CarregaJanela();
    void Ativacao();
    void Desativacao();
    void Fechamento();
    void Descarga();
    void Redimensiona();
    void MontaFerramentasAcoes();
    static int PosicaoFerramenta(controles::Banda* banda, int ordem);
    void LimpaBanda(controles::Barra* barra, const QString& nomeBanda, QList<QString>& vistas);
    void MarcaFerramentaExibicao(int view);
    void MostraMenuContexto();
    void subjanelaAtivada(QMdiSubWindow* w);
    void soltaJanela();
    controles::Ferramenta* padrao(int f) const;
    template <class F> void relata(const char* rotina, F passo);
    static controles::RotinasSorvane& Rotinas();
    static QColor CorDaMascara(quint32 c);
    // The main bar's tools of the four display modes, in the order of the modes.
    static const FerramentaPadrao FerramentasExibicao[4];

    QPointer<clsKvInterface> m_raiz;
    int m_estilo = 0;
    QPointer<QWidget> m_janela;
    QPointer<QMdiSubWindow> m_sub;
    QPointer<controles::ListaVisual> m_lista;
    QPointer<QLabel> m_total;
    std::unique_ptr<clsCustomizaForm> m_customiza;
    bool m_primeiroShowPendente = false;
    bool m_ativa = false;
    bool m_fechando = false;
    bool m_ocultando = false;
    QMetaObject::Connection m_conexaoArea;

    QString m_name = QStringLiteral("Pasta");
    QString m_caption;
    QString m_plural = QStringLiteral("Pastas");
    int m_colunaOrdenada = 0;
    int m_genero = gpMasculino;
    bool m_movimentaReg = false;
    bool m_multiSelect = false;
    int m_ordemMenuAbrir = 0;
    int m_ordemMenuNovo = 0;
    int m_ordemBarra = 0;
    QIcon m_icon;
    // Created on first read.
    mutable std::shared_ptr<clsCategorias> m_categorias;
    mutable std::shared_ptr<clsColunas> m_colunas;
    mutable std::shared_ptr<clsItens> m_itens;
    QString m_menuAbrir;
    QString m_menuNovo;
    QString m_menuAcoes;
    std::shared_ptr<clsAcoes> m_acoes;
    QPointer<controles::Ferramenta> m_ferramMenuPrinc;
    QPointer<controles::Barra> m_barraAcoes;
    QPointer<controles::Banda> m_bandaAcoes;
    QPointer<QWidget> m_formEdicao;
    bool m_habilitaImpressao = false;
    bool m_mostraTotal = true;
    bool m_visivelBarraObjetos = false;
    bool m_menuExibirIcones = false;
};

} // namespace zub
