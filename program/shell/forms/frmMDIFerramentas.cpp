// The main window's tools: what a tool's name decides (Despacho) carried out by one handler
// per command, each naming the windows it may open; the folder actions; the checks before the
// provider's removal and the transmission windows; help and the arrangement of the windows.
#include "Dlls/MDIdll/controles/Barra.h"
#include "plataforma/Configuracoes.h"
#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/folders/PrestadorAtual.h"
#include "program/shell/CatalogoPastas.h"
#include "program/shell/Despacho.h"
#include "program/shell/forms/AcoesPastaJanela.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"

#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <map>

namespace zub {

using controles::Banda;
using controles::Ferramenta;

namespace {

// A caption as a message names it: without its access letter and its trailing dots.
QString SemAcelerador(QString s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&'))
            s.remove(i, 1); // "&&" keeps one "&"
    }
    while (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s.trimmed();
}

const QString Personalizar = QStringLiteral("Personalizar");
const QString DescricaoPersonalizar = QStringLiteral("Personalizar barras de ferramentas");
const QString ListaPrestadores = QStringLiteral("frmListaPrestadores");
const QString RelResumo = QStringLiteral("RelResumo");
const QString MaisJanelas = QStringLiteral("frmMaisJanelas");
const QString ExcluiPrestador = QStringLiteral("toolExcPrestador");

} // namespace

// The handlers of the commands. A nested class: the handlers reach the window's own steps.
struct frmMDI::Ferramentas {
    // A chosen tool, copied: the tool may be rebuilt while its window is open.
    struct Clique {
        Despacho d;
        QString descricao;
        int tag = 0;
        bool marcada = false;
        clsPasta* ativa = nullptr;
        // The tool itself, for a handler that opens its popup band.
        QPointer<Ferramenta> ferramenta;
    };
    using Executa = void (*)(frmMDI&, const Clique&);
    struct Tratamento {
        Executa executa;
        // The window named by the rule's argument is opened.
        bool abreArgumento = false;
        // A folder action is run (the window of the action's name).
        bool acoesPasta = false;
        // The windows the handler opens by their own names.
        QStringList formularios;
    };

    static const std::map<Comando, Tratamento>& Tabela();
};

const std::map<Comando, frmMDI::Ferramentas::Tratamento>& frmMDI::Ferramentas::Tabela() {
    using C = Comando;
    // The kinds of handler: one that opens no window by name, one that opens the window of
    // the rule's argument, one that runs a folder action, one that opens windows of its own.
    auto so = [](Executa e) { return Tratamento{e, false, false, {}}; };
    auto argumento = [](Executa e) { return Tratamento{e, true, false, {}}; };
    auto acoes = [](Executa e) { return Tratamento{e, false, true, {}}; };
    auto abre = [](Executa e, const QStringList& f) { return Tratamento{e, false, false, f}; };
    static const std::map<Comando, Tratamento> t = {
        {C::AbrePasta,
         so([](frmMDI& m, const Clique& c) { m.AbrePasta(m.m_kv->Pastas().Item(c.d.argumento)); })},
        {C::AcaoPasta, acoes([](frmMDI& m, const Clique& c) { m.ExecutaAcao(c.d.argumento, c.d.acao); })},
        {C::AcaoAtiva, acoes([](frmMDI& m, const Clique& c) {
             if (c.ativa)
                 m.ExecutaAcao(c.ativa->Name(), c.d.acao);
         })},
        {C::FecharPasta, so([](frmMDI&, const Clique& c) {
             if (c.ativa)
                 c.ativa->Unload();
         })},
        {C::Formulario, argumento([](frmMDI& m, const Clique& c) {
             if (c.d.ampulheta)
                 Ampulheta(true);
             if (c.d.argumento == QLatin1String("ReorganizaBD"))
                 m.m_contextoAjuda = 83;
             m.abre(c.d.argumento, c.descricao);
             m.m_contextoAjuda = 8;
         })},
        {C::Prestador, argumento([](frmMDI& m, const Clique& c) {
             Ampulheta(true);
             m.abre(c.d.argumento, c.descricao, {}, c.d.legenda);
             m.defineTitulo(sNomePrestador);
         })},
        {C::ExclusaoPrestador,
         abre([](frmMDI& m, const Clique&) { m.ExclusaoPrestador(); }, {ExcluiPrestador})},
        {C::BarraFerramentas, abre(
                                  [](frmMDI& m, const Clique& c) {
                                      if (c.tag == 0)
                                          m.abre(Personalizar, DescricaoPersonalizar);
                                      else
                                          m.AlternaBarra(c.tag);
                                      m.m_barra->recalculaLayout();
                                  },
                                  {Personalizar})},
        {C::Novo, acoes([](frmMDI& m, const Clique& c) {
             // Without an active folder the toolbar's "Novo" offers what can be made new.
             if (c.ativa)
                 m.ExecutaAcao(c.ativa->Name(), QStringLiteral("Ação_Novo"));
             else
                 m.AbreSubBanda(c.ferramenta);
         })},
        {C::BarraStatus, so([](frmMDI& m, const Clique&) {
             const bool visivel = m.m_status->isHidden();
             m.m_status->setVisible(visivel);
             m.m_barra->banda(QStringLiteral("mnuExibir"))
                 ->ferramenta(QStringLiteral("BarraStatus"))
                 ->defineMarcada(visivel);
         })},
        {C::Visao, so([](frmMDI&, const Clique& c) {
             if (c.ativa)
                 c.ativa->defineView(c.tag);
         })},
        {C::OrganizarIcones, so([](frmMDI&, const Clique& c) {
             if (c.ativa)
                 c.ativa->OrganizarIcones(c.tag, 0);
         })},
        {C::AutoOrganizar, so([](frmMDI&, const Clique& c) {
             if (c.ativa)
                 c.ativa->defineArrange(c.marcada ? 0 : 2);
         })},
        {C::AlinharIcones, so([](frmMDI&, const Clique& c) {
             if (c.ativa)
                 c.ativa->AlinharIcones(2);
         })},
        {C::SelecionarTudo, so([](frmMDI&, const Clique& c) {
             if (c.ativa)
                 c.ativa->SelecionarTudo();
         })},
        {C::InverterSelecao, so([](frmMDI&, const Clique& c) {
             if (c.ativa)
                 c.ativa->InverterSelecao();
         })},
        {C::RelResumo, abre(
                           [](frmMDI& m, const Clique& c) {
                               if (bModoLocal)
                                   m.abre(ListaPrestadores, QStringLiteral("Lista de Prestadores"));
                               else
                                   m.abre(RelResumo, c.descricao);
                           },
                           {ListaPrestadores, RelResumo})},
        {C::Atualizar, so([](frmMDI& m, const Clique& c) {
             if (c.ativa && AchaDefPasta(c.ativa->Name()))
                 m.MontaPasta(c.ativa->Name());
         })},
        {C::TopicosAjuda, so([](frmMDI& m, const Clique&) { m.TopicosAjuda(); })},
        {C::ArrangeForms, so([](frmMDI& m, const Clique& c) { m.Organiza(c.tag); })},
        {C::Janela, abre(
                        [](frmMDI& m, const Clique& c) {
                            if (c.tag == -1) {
                                m.abre(MaisJanelas, QStringLiteral("Mais Janelas"));
                            } else if (!c.marcada) {
                                const QList<QMdiSubWindow*> janelas = m.m_area->subWindowList();
                                if (c.tag >= 0 && c.tag < janelas.size()) {
                                    m.m_area->setActiveSubWindow(janelas[c.tag]);
                                    janelas[c.tag]->setFocus();
                                }
                            }
                        },
                        {MaisJanelas})},
        {C::Personalizar,
         abre([](frmMDI& m, const Clique&) { m.abre(Personalizar, DescricaoPersonalizar); }, {Personalizar})},
        {C::Sair, so([](frmMDI& m, const Clique&) { m.close(); })},
        {C::Transmissao,
         argumento([](frmMDI& m, const Clique& c) { m.Transmissao(c.d.argumento, c.descricao); })},
    };
    return t;
}

void frmMDI::ToolClick(Ferramenta* f) {
    if (!f || !m_kv)
        return;
    LimpaContextoErro();
    Ferramentas::Clique c;
    c.d = DespachaFerramenta(f->nome());
    c.descricao = SemAcelerador(f->legenda());
    c.tag = f->tag();
    c.marcada = f->marcada();
    c.ativa = m_kv->PastaAtiva();
    c.ferramenta = f;
    const auto& tabela = Ferramentas::Tabela();
    if (const auto it = tabela.find(c.d.comando); it != tabela.end())
        Tenta(QStringLiteral("ToolClick"), [&] { it->second.executa(*this, c); });
    else
        AbreSubBanda(f); // "Abrir", its button or its key: the click opens the menu
    Ampulheta(false);
}

bool frmMDI::AbreSubBanda(Ferramenta* f) {
    if (!f || f->subBanda().isEmpty())
        return false;
    Banda* sub = m_barra->achaBanda(f->subBanda());
    if (!sub || !sub->menu())
        return false;
    // Under the button clicked, or under a shown toolbar button of the same tool (a key or a
    // menu entry chose it); else at the top left of the work area.
    auto botaoDe = [](const Ferramenta* t) -> QWidget* {
        QToolBar* barra = t->banda() ? t->banda()->barraFerramentas() : nullptr;
        if (!barra || !barra->isVisible())
            return nullptr;
        QWidget* w = barra->widgetForAction(t->acao());
        return w && w->isVisible() ? w : nullptr;
    };
    QWidget* botao = botaoDe(f);
    for (qsizetype i = 0; !botao && i < m_barra->bandas().size(); ++i) {
        const Ferramenta* t = m_barra->bandas()[i]->achaFerramenta(f->nome());
        if (t && t->subBanda() == f->subBanda())
            botao = botaoDe(t);
    }
    const QPoint p =
        botao ? botao->mapToGlobal(QPoint(0, botao->height())) : m_area->mapToGlobal(QPoint(0, 0));
    sub->exibePopup(p.x(), p.y());
    return true;
}

QList<Comando> frmMDI::ComandosTratados() {
    QList<Comando> r;
    for (const auto& [comando, t] : Ferramentas::Tabela())
        r << comando;
    return r;
}

QStringList frmMDI::FormulariosPedidos() {
    QStringList r;
    const auto& tabela = Ferramentas::Tabela();
    bool acoesPasta = false;
    for (const auto& [comando, t] : tabela) {
        r << t.formularios;
        acoesPasta = acoesPasta || t.acoesPasta;
    }
    for (const auto& [nome, d] : RegrasDespacho()) {
        const auto it = tabela.find(d.comando);
        if (it != tabela.end() && it->second.abreArgumento)
            r << d.argumento;
    }
    if (acoesPasta)
        r << FormulariosAcoesPasta();
    r << FormulariosAtivacao();
    r.removeDuplicates();
    return r;
}

void frmMDI::ExecutaAcao(const QString& sNomePasta, const QString& sNomeAcao) {
    LimpaContextoErro();
    // Only the actions of the five folders do anything.
    const DefPasta* d = AchaDefPasta(sNomePasta);
    const DefAcao* a = nullptr;
    if (d) {
        for (const DefAcao& x : d->acoes) {
            if (x.nome == sNomeAcao)
                a = &x;
        }
    }
    // A billing file also needs a current provider: its header carries the provider's code.
    const bool geraArquivo = sNomeAcao == QStringLiteral("Ação_GeraArquivo");
    if (a && ExigeBancoPrestador(
                 geraArquivo ? QStringLiteral("gerar arquivo") : QStringLiteral("usar a pasta"), geraArquivo))
        ExecutaAcaoPasta(*this, sNomePasta, sNomeAcao);
    Ampulheta(false);
}

void frmMDI::ExclusaoPrestador() {
    defineTitulo(sNomePrestador);
    Ampulheta(true);
    bool guardadas = false;
    if (!Tenta(QStringLiteral("ToolClick"), [&] { guardadas = HaNotasGuardadas(); })) {
        Ampulheta(false);
        return;
    }
    Ampulheta(false);
    if (guardadas) {
        MsgBox(QStringLiteral("Existem notas para o prestador atual. ") + QChar(10) + QChar(13) +
                   QStringLiteral("É necessário excluir as notas para liberar o prestador."),
               Botoes::OK, Icone::Critico, QStringLiteral("Exclusão de Prestador"));
        return;
    }
    abre(ExcluiPrestador, QStringLiteral("Excluir Prestador"));
}

void frmMDI::Transmissao(const QString& nome, const QString& descricao) {
    // Until the transmission window exists, no validation can lead to it: the user is told so.
    if (!FormularioRegistrado(nome)) {
        abre(nome, descricao);
        return;
    }
    if (bUsuarioNubrixelValido) {
        abre(nome, descricao);
        return;
    }
    // The provider is registered and validated again; the user chooses the tool again after.
    servicosAbertura().RepeteValidacaoNubrixel();
}

void frmMDI::TopicosAjuda() {
    const QString endereco =
        AbreConfiguracoes()->value(QStringLiteral("Ajuda/Endereco")).toString().trimmed();
    const QUrl url(endereco);
    const bool web =
        url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    if (!web) {
        MsgBox(QStringLiteral("O endereço da página de ajuda do sistema ZubWin não está configurado. Para "
                              "configurá-lo, acrescente ao arquivo de configurações ") +
                   AbreConfiguracoes()->fileName() +
                   QStringLiteral(" as linhas:\n\n[Ajuda]\nEndereco=https://endereço-da-página-de-ajuda\n\ne "
                                  "pressione F1 de novo."),
               Botoes::OK, Icone::Informacao);
        return;
    }
    MsgBox(QStringLiteral(
               "Será aberta a página do site do ZUB, contendo informações e vídeo-aulas sobre a utilização "
               "do sistema ZubWin: ") +
               endereco,
           Botoes::OK, Icone::Informacao);
    // Where no web browser can be started, the clerk is told where the page is.
    if (!QDesktopServices::openUrl(url))
        MsgBox(QStringLiteral("Não foi possível abrir a página de ajuda: nenhum navegador pôde ser iniciado. "
                              "Abra num navegador o endereço ") +
                   endereco,
               Botoes::OK, Icone::Exclamacao);
}

void frmMDI::Organiza(int codigo) {
    // The shown windows; in cascade the one on top stays on top.
    QList<QMdiSubWindow*> janelas;
    for (QMdiSubWindow* s :
         m_area->subWindowList(codigo == 0 ? QMdiArea::StackingOrder : QMdiArea::CreationOrder)) {
        if (!s->isHidden() && !s->isMinimized())
            janelas << s;
    }
    if (janelas.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    if (codigo == 0) {
        EmCascata(janelas, area);
        return;
    }
    const int n = int(janelas.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = janelas[i];
        if (s->isMaximized())
            s->showNormal();
        if (codigo == 1) {
            // One above the other, separated by horizontal lines.
            const int h = area.height() / n;
            s->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            s->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void frmMDI::EmCascata(const QList<QMdiSubWindow*>& janelas, const QRect& area) {
    // The windows keep a working size: each as large as the area less the steps of the windows
    // above it, and never under two thirds of the area.
    const int n = int(janelas.size());
    const int passo = std::max(20, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, janelas.first()));
    const int w = std::max(area.width() - (n - 1) * passo, area.width() * 2 / 3);
    const int h = std::max(area.height() - (n - 1) * passo, area.height() * 2 / 3);
    // Steps that still keep a window inside the area; the next window starts again at the top.
    const int degraus = std::max(1, std::min((area.width() - w) / passo, (area.height() - h) / passo) + 1);
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = janelas[i];
        if (s->isMaximized())
            s->showNormal();
        const int k = i % degraus;
        s->setGeometry(k * passo, k * passo, w, h);
        s->raise();
    }
}

void frmMDI::AlternaBarra(int indice) {
    Banda* b = m_barra->banda(indice);
    b->defineVisivel(!b->visivel());
}

} // namespace zub
