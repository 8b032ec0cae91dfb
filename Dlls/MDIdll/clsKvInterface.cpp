/*
 * Implements the root object. The constructor puts fresh routines objects in the component-wide
 * state. Inicializa binds the main window, its MDI area, its bar and the customisation repository,
 * and Finaliza writes the shared window state back to that repository. The standard tools are
 * found once, in Inicializa, by matching each bar tool's name against a fixed name table, and are
 * kept in a slot array indexed by FerramentaPadrao. The system name and the registry key paths
 * live in the component-wide state, so the folder objects see what these accessors read and write.
 */
#include "Dlls/MDIdll/clsKvInterface.h"

#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/RotinasSorvane.h"
#include "plataforma/Erro.h"
#include "rotanel/Rotanel.h"

#include <QMainWindow>
#include <QMdiArea>

namespace zub {

using controles::Banda;
using controles::Barra;

QString NomeFerramentaPadrao(FerramentaPadrao f) {
    // The entries must stay in the enum's order, since the enum value is used directly as the
    // index. For example, FerramentaPadrao::Copiar is 15 and gives "Copiar". There is no range
    // check, so only the 19 enum values are valid.
    static const char* const nomes[QuantidadeFerramentasPadrao] = {"IconesGrandes",
                                                                   "IconesPequenos",
                                                                   "Lista",
                                                                   "Detalhes",
                                                                   "OrganizarIcones",
                                                                   "AlinharIcones",
                                                                   "Janela",
                                                                   "ArrangeForms",
                                                                   "FecharPasta",
                                                                   "ConfigurarPagina",
                                                                   "Imprimir",
                                                                   "VisualizarImpressao",
                                                                   "Novo",
                                                                   "ExibirLvw",
                                                                   "Recortar",
                                                                   "Copiar",
                                                                   "Colar",
                                                                   "SelecionarTudo",
                                                                   "InverterSelecao"};
    return QString::fromLatin1(nomes[static_cast<int>(f)]);
}

clsKvInterface::clsKvInterface(QObject* pai) : QObject(pai) {
    // These go into the component-wide state rather than this object, so building a second root
    // replaces the routines that every folder reaches.
    EstadoMirvale& e = estadoMirvale();
    e.rotinasSorvane = std::make_shared<controles::RotinasSorvane>();
    e.rotinasRotanel = std::make_shared<Rotanel::clsRotinas>();
}

clsKvInterface::~clsKvInterface() = default;

void clsKvInterface::Inicializa(const QString& sSistema, QWidget* frmMDIform, Barra* acbMDIform,
                                std::shared_ptr<Rotanel::Repositorio> oRepositCustomiz) {
    EstadoMirvale& e = estadoMirvale();
    e.Sistema = sSistema;
    auto* mw = qobject_cast<QMainWindow*>(frmMDIform);
    // The MDI area is taken from the central widget first, then from any descendant. A frmMDIform
    // that is not a QMainWindow leaves the area null and ends in the error below.
    QMdiArea* area = mw ? qobject_cast<QMdiArea*>(mw->centralWidget()) : nullptr;
    if (mw && !area)
        area = mw->findChild<QMdiArea*>();
    if (!area)
        ErroMirvale(errosMirvale::TipoIncompativel,
                    QStringLiteral("a janela principal não é uma janela MDI"));
    m_mdi = mw;
    m_area = area;
    m_barra = acbMDIform;
    e.repositorio = std::move(oRepositCustomiz);
    Pastas().Inicializa(this);
    // Finaliza stores this value unless a folder window changes it first.
    e.iEstadoJanelas = -1;
    if (!acbMDIform)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("barra da janela principal"));
    // Every tool is compared with all 19 names, so when two tools share a name the later one wins.
    // Slots whose name is absent keep whatever they held before, which is null on a first call.
    for (controles::Ferramenta* f : acbMDIform->ferramentas()) {
        for (int i = 0; i < QuantidadeFerramentasPadrao; ++i) {
            if (f->nome() == NomeFerramentaPadrao(static_cast<FerramentaPadrao>(i)))
                m_ferramentas[i] = f;
        }
    }
    // The key paths are only rebuilt for a "Registry" repository. With any other repository they
    // keep their previous values.
    if (e.repositorio && e.repositorio->NomeTipo() == QLatin1String("Registry")) {
        e.ChaveRegistryUsuario = QStringLiteral("\\HKEY_CURRENT_USER\\Software\\CALDREV\\") + e.Sistema;
        e.ChaveRegistrySistema = QStringLiteral("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\CALDREV\\") + e.Sistema;
    }
}

void clsKvInterface::Finaliza() {
    EstadoMirvale& e = estadoMirvale();
    if (!e.repositorio)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("repositório das customizações"));
    // The value is stored as text, so -1 is written as "-1". With a registry repository the path
    // parts are the user key then "WinStat"; otherwise they are just "WinStat".
    const Rotanel::Colecao valores{QString::number(e.iEstadoJanelas)};
    QVariantList partes;
    if (e.repositorio->NomeTipo() == QLatin1String("Registry"))
        partes << e.ChaveRegistryUsuario;
    partes << QStringLiteral("WinStat");
    e.rotinasRotanel->GravaValores(*e.repositorio, valores, 0, partes);
}

QMainWindow* clsKvInterface::MDI() const {
    return m_mdi;
}
QMdiArea* clsKvInterface::AreaMDI() const {
    return m_area;
}
Barra* clsKvInterface::ActiveBarMDI() const {
    return m_barra;
}

// The folders are initialised with this root on first use only, which the flag records.
clsPastas& clsKvInterface::Pastas() {
    if (!m_pastasIniciadas) {
        m_pastas.Inicializa(this);
        m_pastasIniciadas = true;
    }
    return m_pastas;
}

clsPastasRecentes& clsKvInterface::PastasRecentes() {
    if (!m_recentes)
        m_recentes = std::make_unique<clsPastasRecentes>();
    return *m_recentes;
}

Banda* clsKvInterface::MenuPrinc() const {
    return m_menuPrinc;
}
void clsKvInterface::defineMenuPrinc(Banda* b) {
    m_menuPrinc = b;
}
Banda* clsKvInterface::MenuOrganizarIcones() const {
    return m_menuOrganizar;
}
void clsKvInterface::defineMenuOrganizarIcones(Banda* b) {
    m_menuOrganizar = b;
}
Banda* clsKvInterface::MenuContexto() const {
    return m_menuContexto;
}
void clsKvInterface::defineMenuContexto(Banda* b) {
    m_menuContexto = b;
}

clsPasta* clsKvInterface::PastaAtiva() const {
    return m_pastaAtiva;
}

void clsKvInterface::definePastaAtiva(clsPasta* p) {
    // Returning early when the same folder is already connected keeps ExecutaAcao from being
    // forwarded twice for one action. The same folder with no live connection is connected again.
    if (p == m_pastaAtiva && (p == nullptr || m_conexaoAtiva))
        return;
    disconnect(m_conexaoAtiva);
    m_pastaAtiva = p;
    if (p)
        m_conexaoAtiva = connect(p, &clsPasta::ExecutaAcao, this, &clsKvInterface::ExecutaAcao);
}

controles::Ferramenta* clsKvInterface::Ferramenta(FerramentaPadrao f) const {
    // The slot is a QPointer, so a tool that was not found, or that has since been destroyed,
    // comes back as nullptr. The enum value is used as the index unchecked.
    return m_ferramentas[static_cast<int>(f)];
}
void clsKvInterface::defineFerramenta(FerramentaPadrao f, controles::Ferramenta* t) {
    m_ferramentas[static_cast<int>(f)] = t;
}

QString clsKvInterface::ChaveRegistryUsuario() const {
    return estadoMirvale().ChaveRegistryUsuario;
}
void clsKvInterface::defineChaveRegistryUsuario(const QString& v) {
    estadoMirvale().ChaveRegistryUsuario = v;
}
QString clsKvInterface::ChaveRegistrySistema() const {
    return estadoMirvale().ChaveRegistrySistema;
}
void clsKvInterface::defineChaveRegistrySistema(const QString& v) {
    estadoMirvale().ChaveRegistrySistema = v;
}
QString clsKvInterface::Sistema() const {
    return estadoMirvale().Sistema;
}
void clsKvInterface::defineSistema(const QString& v) {
    estadoMirvale().Sistema = v;
}

} // namespace zub
