// The main window's first activation: the configuration paths, the databases, the provider
// checks, the tools the provider's data decide and the caption with the provider's name.
#include "Dlls/MDIdll/controles/Barra.h"
#include "plataforma/Dialogos.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/RecusasDoInicio.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/bd/ValidacaoInicio.h"
#include "program/folders/PrestadorAtual.h"
#include "program/shell/CatalogoPastas.h"
#include "program/shell/GlobaisJanela.h"
#include "program/shell/forms/frmMDI.h"

#include <QShowEvent>

namespace zub {
namespace {

// The windows the first activation may open.
const QString IncluiPrestador = QStringLiteral("toolIncPrestador");
const QString AlteraPrestador = QStringLiteral("toolAltPrestador");
const QString SelecionaPrestador = QStringLiteral("toolSelPrestador");
const QString ManutencaoPrestador = QStringLiteral("ManutencaoPrestador");
const QString Opcoes = QStringLiteral("toolOpcoes");

} // namespace

QStringList frmMDI::FormulariosAtivacao() {
    return {IncluiPrestador, AlteraPrestador, SelecionaPrestador, ManutencaoPrestador, Opcoes};
}

void frmMDI::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    m_contextoAjuda = 8;
}

void frmMDI::setVisible(bool visivel) {
    // The show event comes before the window reaches the screen: the first activation waits
    // until it is there, maximised or where its layout put it.
    QMainWindow::setVisible(visivel);
    if (!visivel || !m_primeiraAtivacao || m_encerrar || !m_kv)
        return;
    m_primeiraAtivacao = false;
    PrimeiraAtivacao();
}

void frmMDI::PrimeiraAtivacao() {
    // One validation of the provider with the server for the whole start-up: the provider
    // selection below, shown for an incomplete provider, reopens the same one.
    ValidacaoUnicaNoInicio umaValidacao;
    // What stands in the way of the start-up (a parameter file that is a FIFO) is told once in it.
    RecusasDitasUmaVezNoInicio umaVez;
    CarregaCaminhos();
    iQtdJanelasPasta = 0;
    AcoesPrestador acoes;
    acoes.cadastraPrestador = [this] {
        // The question follows any opening that found no provider, and one that opened nothing (no
        // database path, a path to no database, a database refused) too; a provider is registered
        // in the open databases, and the registration form reads them from its first step. So with
        // none open the clerk names the database first, in the options' window, as after "Não":
        // the registration opens only once one is open and still holds no provider, and without one
        // the program ends as after "Não".
        if (!bdCustomiza.aberto()) {
            MsgBox(QStringLiteral("Nenhum banco de dados está aberto para cadastrar o prestador. Indique o "
                                  "banco de dados na janela de opções."),
                   Botoes::OK, Icone::Exclamacao, TituloControlePrestadores);
            abre(Opcoes, QStringLiteral("Opções"));
            if (iQtdPrestadores > 0 || EncerramentoPedido())
                return;
            if (!bdCustomiza.aberto()) {
                MsgBox(QStringLiteral("Não existem prestadores cadastrados. O sistema será encerrado."),
                       Botoes::OK, Icone::Critico, TituloControlePrestadores);
                EncerraPrograma();
                return;
            }
        }
        abre(IncluiPrestador, QStringLiteral("Inclusão de Prestador"), {},
             QStringLiteral("Inclusão de Prestador"));
    };
    acoes.escolheBanco = [this] { abre(Opcoes, QStringLiteral("Opções")); };
    m_contextoAjuda = 6;
    // Opens the databases when "gerenciador.txt" exists and asks what to do when there is no
    // provider; the program ends when the user gives up there.
    if (AbreBancosInicio(acoes) || EncerramentoPedido()) {
        m_encerrar = true;
        return;
    }
    if (caminhoBD.isEmpty())
        abre(Opcoes, QStringLiteral("Opções"));
    VerificaPrestador();
    m_contextoAjuda = 8;
    m_barra->banda(BandaPastas)->defineVisivel(true);
    m_barra->ferramenta(QStringLiteral("RelResumo"))->defineVisivel(false);
    LeRecursoEletronico();
    if (sFazRecursoEletronico != QLatin1String("1"))
        m_barra->banda(QStringLiteral("mnuFerramentas"))
            ->ferramenta(QStringLiteral("Reanalise"))
            ->defineVisivel(false);
    m_barra->recalculaLayout();
    defineTitulo(sNomePrestador);
}

void frmMDI::MostraModoLocal() {
    m_barra->banda(QStringLiteral("mnuPrestador"))
        ->ferramenta(QStringLiteral("ListaPrestadores"))
        ->defineVisivel(bModoLocal);
    m_barra->recalculaLayout();
}

void frmMDI::VerificaPrestador() {
    if (!sEnderecoPrestador.isEmpty() && !sCidadePrestador.isEmpty() && !sTelefonePrestador.isEmpty())
        return;
    const QString titulo = TituloControlePrestadores;
    if (iQtdPrestadores > 0) {
        abre(SelecionaPrestador, QStringLiteral("Selecionar Prestador"));
        m_contextoAjuda = 7;
        abre(ManutencaoPrestador, QStringLiteral("Manutenção de Prestador"));
    } else if (lNumeroPrestador == 0) {
        MsgBox(QStringLiteral("É necessário incluir o prestador de serviços."), Botoes::OK, Icone::Exclamacao,
               titulo);
        m_contextoAjuda = 7;
        abre(IncluiPrestador, QStringLiteral("Inclusão de Prestador"), {},
             QStringLiteral("Inclusão de Prestador"));
    } else {
        MsgBox(QStringLiteral("É necessário atualizar os dados do prestador de serviços."), Botoes::OK,
               Icone::Exclamacao, titulo);
        m_contextoAjuda = 7;
        abre(AlteraPrestador, QStringLiteral("Manutenção de Prestador"), {},
             QStringLiteral("Manutenção de Prestador"));
    }
}

void frmMDI::LeRecursoEletronico() {
    // Without a provider database (the user left the provider forms unsaved) the provider
    // does not use the electronic appeal; a failed reading the user gives up on leaves it so.
    sFazRecursoEletronico = QStringLiteral("0");
    Tenta(QStringLiteral("MDIForm_Activate"), [] { sFazRecursoEletronico = LeFazRecursoEletronico(); });
}

} // namespace zub
