// The root of Mirvale: the one object through which the program reaches the folders, the
// recent folders, the menu bands and the standard tools of its main window's bar, and which
// hands the actions of the active folder back as ExecutaAcao. The program creates one for
// its whole run, initialises it with its main window (a QMainWindow whose MDI area holds the
// folder windows), that window's bar and the repository of the window layouts, and calls
// Finaliza when the main window unloads.
#pragma once

#include "Dlls/MDIdll/Mirvale.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/clsPastas.h"
#include "Dlls/MDIdll/clsPastasRecentes.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class QMainWindow;
class QMdiArea;
class QWidget;

namespace zub {

// The standard tools of the main bar that the root looks up by name.
enum class FerramentaPadrao : int {
    IconesGrandes,
    IconesPequenos,
    Lista,
    Detalhes,
    OrganizarIcones,
    AlinharIcones,
    Janela,
    ArrangeForms,
    FecharPasta,
    ConfigurarPagina,
    Imprimir,
    VisualizarImpressao,
    Novo,
    ExibirLvw,
    Recortar,
    Copiar,
    Colar,
    SelecionarTudo,
    InverterSelecao,
};
inline constexpr int QuantidadeFerramentasPadrao = 19;
// The tool name of each standard tool, in the order above.
QString NomeFerramentaPadrao(FerramentaPadrao f);

class clsKvInterface : public QObject {
    Q_OBJECT
public:
    // Creates the routines objects of the component (the outside routines and Rotanel's).
    explicit clsKvInterface(QObject* pai = nullptr);
    ~clsKvInterface() override;

    // sSistema names the layouts' key; frmMDIform must be a QMainWindow with an MDI area
    // (13 otherwise); the standard tools are found by exact name in the bar's catalogue, the
    // later of two tools of one name winning. With the registry repository the key paths
    // become "\HKEY_CURRENT_USER\Software\CALDREV\<sistema>" and the machine-wide one.
    void Inicializa(const QString& sSistema, QWidget* frmMDIform, controles::Barra* acbMDIform,
                    std::shared_ptr<Rotanel::Repositorio> oRepositCustomiz);
    // Stores the window state shared by the folder windows ("WinStat").
    void Finaliza();

    QMainWindow* MDI() const;
    QMdiArea* AreaMDI() const;
    controles::Barra* ActiveBarMDI() const;
    clsPastas& Pastas();
    clsPastasRecentes& PastasRecentes();
    // The transparent colour of the action pictures, as 0x00BBGGRR.
    quint32 MaskColor() const { return m_maskColor; }
    void defineMaskColor(quint32 v) { m_maskColor = v; }
    controles::Banda* MenuPrinc() const;
    void defineMenuPrinc(controles::Banda* b);
    controles::Banda* MenuOrganizarIcones() const;
    void defineMenuOrganizarIcones(controles::Banda* b);
    controles::Banda* MenuContexto() const;
    void defineMenuContexto(controles::Banda* b);
    clsPasta* PastaAtiva() const;
    // Binds the folder whose ExecutaAcao the root passes on (nullptr: none).
    void definePastaAtiva(clsPasta* p);

    controles::Ferramenta* Ferramenta(FerramentaPadrao f) const;
    void defineFerramenta(FerramentaPadrao f, controles::Ferramenta* t);
    controles::Ferramenta* FerrIconesGrandes() const { return Ferramenta(FerramentaPadrao::IconesGrandes); }
    controles::Ferramenta* FerrIconesPequenos() const { return Ferramenta(FerramentaPadrao::IconesPequenos); }
    controles::Ferramenta* FerrLista() const { return Ferramenta(FerramentaPadrao::Lista); }
    controles::Ferramenta* FerrDetalhes() const { return Ferramenta(FerramentaPadrao::Detalhes); }
    controles::Ferramenta* FerrOrganizarIcones() const {
        return Ferramenta(FerramentaPadrao::OrganizarIcones);
    }
    controles::Ferramenta* FerrAlinharIcones() const { return Ferramenta(FerramentaPadrao::AlinharIcones); }
    controles::Ferramenta* FerrJanela() const { return Ferramenta(FerramentaPadrao::Janela); }
    controles::Ferramenta* FerrArrangeForms() const { return Ferramenta(FerramentaPadrao::ArrangeForms); }
    controles::Ferramenta* FerrFecharPasta() const { return Ferramenta(FerramentaPadrao::FecharPasta); }
    controles::Ferramenta* FerrConfigurarPagina() const {
        return Ferramenta(FerramentaPadrao::ConfigurarPagina);
    }
    controles::Ferramenta* FerrImprimir() const { return Ferramenta(FerramentaPadrao::Imprimir); }
    controles::Ferramenta* FerrVisualizarImpressao() const {
        return Ferramenta(FerramentaPadrao::VisualizarImpressao);
    }
    controles::Ferramenta* FerrNovo() const { return Ferramenta(FerramentaPadrao::Novo); }
    controles::Ferramenta* FerrExibirLvw() const { return Ferramenta(FerramentaPadrao::ExibirLvw); }
    controles::Ferramenta* FerrRecortar() const { return Ferramenta(FerramentaPadrao::Recortar); }
    controles::Ferramenta* FerrCopiar() const { return Ferramenta(FerramentaPadrao::Copiar); }
    controles::Ferramenta* FerrColar() const { return Ferramenta(FerramentaPadrao::Colar); }
    controles::Ferramenta* FerrSelecionarTudo() const { return Ferramenta(FerramentaPadrao::SelecionarTudo); }
    controles::Ferramenta* FerrInverterSelecao() const {
        return Ferramenta(FerramentaPadrao::InverterSelecao);
    }

    // Component-wide: shared with the layout objects.
    QString ChaveRegistryUsuario() const;
    void defineChaveRegistryUsuario(const QString& v);
    QString ChaveRegistrySistema() const;
    void defineChaveRegistrySistema(const QString& v);
    QString Sistema() const;
    void defineSistema(const QString& v);

signals:
    void ExecutaAcao(const QString& sNomePasta, const QString& sNomeAcao);

private:
    QPointer<QMainWindow> m_mdi;
    QPointer<QMdiArea> m_area;
    QPointer<controles::Barra> m_barra;
    clsPastas m_pastas;
    bool m_pastasIniciadas = false;
    std::unique_ptr<clsPastasRecentes> m_recentes;
    quint32 m_maskColor = 0;
    QPointer<controles::Banda> m_menuPrinc;
    QPointer<controles::Banda> m_menuOrganizar;
    QPointer<controles::Banda> m_menuContexto;
    QPointer<clsPasta> m_pastaAtiva;
    QMetaObject::Connection m_conexaoAtiva;
    std::array<QPointer<controles::Ferramenta>, QuantidadeFerramentasPadrao> m_ferramentas;
};

} // namespace zub
