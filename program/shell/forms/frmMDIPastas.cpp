// The main window's folders: the five folders created in the folder shell, their list windows
// opened, defined from the catalogue and filled from the database, refilled, and the folder
// tools a provider type allows.
#include "Dlls/MDIdll/clsAcoes.h"
#include "Dlls/MDIdll/clsColunas.h"
#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/controles/Barra.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"
#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/folders/Pastas.h"
#include "program/shell/CatalogoPastas.h"
#include "program/shell/GlobaisJanela.h"
#include "program/shell/forms/ImagensPrograma.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmMDIBarras.h"
#include "program/shell/forms/frmObjS1.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace zub {

using controles::ListaImagens;

namespace {

QIcon Figura(const ListaImagens* lista, const QString& chave) {
    return lista->figura(lista->indice(chave));
}

// A step of a folder's fill through Tenta: the hourglass is off while the error window is
// open and on again for a repeated step.
template <class F> bool PassoPasta(const QString& rotina, F&& passo) {
    bool repetido = false;
    return Tenta(rotina, [&] {
        if (repetido)
            Ampulheta(true);
        repetido = true;
        try {
            passo();
        } catch (...) {
            Ampulheta(false);
            throw;
        }
    });
}

// A column's width measures its characters alone: the cell also holds the text's margins, the
// first column the item's picture too, and the header its caption. Each column gets at least
// that, so that neither the key of a bill nor a caption is cut.
void AlargaColunas(controles::ListaVisual* lista) {
    QTreeView* arvore = lista->vistaDetalhes();
    QStyle* estilo = arvore->style();
    const int margem = 2 * (estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, arvore) + 1);
    const int figura = arvore->iconSize().isValid()
                           ? arvore->iconSize().width()
                           : estilo->pixelMetric(QStyle::PM_SmallIconSize, nullptr, arvore);
    for (int i = 1; i <= lista->contaColunas(); ++i) {
        double largura = lista->larguraColuna(i) + margem;
        if (i == 1)
            largura += figura + margem;
        largura = std::max<double>(largura, arvore->header()->sectionSizeHint(i - 1));
        lista->defineLarguraColuna(i, std::max(largura, lista->larguraColuna(i)));
    }
}

// A folder's rows as the list window shows them.
struct FonteLinhasPasta : controles::FonteLinhas {
    LinhasPasta linhas;
    int conta() const override { return linhas.conta(); }
    int colunas() const override { return linhas.colunas(); }
    QString texto(int linha, int coluna) const override { return linhas.texto(linha, coluna); }
    QString tag(int linha) const override { return linhas.tag(linha); }
};

} // namespace

QString TextoNaoListadas(int n, const QString& plural) {
    if (n == 1)
        return QStringLiteral("Na pasta %1, 1 registro não pôde ser listado: falta-lhe um ano, mês, número "
                              "ou lote legível.")
            .arg(plural);
    return QStringLiteral("Na pasta %1, %2 registros não puderam ser listados: falta-lhes um ano, mês, "
                          "número ou lote legível.")
        .arg(plural)
        .arg(n);
}

void frmMDI::CriaPastasSemYAV() {
    try {
        for (const DefPasta& d : CatalogoPastas()) {
            clsPasta* p = m_kv->Pastas().Add(d.nome, d.legenda);
            p->defineGenero(gpFeminino);
            p->definePlural(d.plural);
            p->defineIcon(Figura(m_imlPastas, p->Name()));
            p->defineMenuAbrir(BandaAbrirPasta);
            p->defineOrdemMenuAbrir(d.ordem);
            p->defineMenuNovo(BandaNovoObjeto);
            p->defineOrdemMenuNovo(d.ordem);
            p->defineOrdemBarra(d.ordem);
        }
    } catch (const std::exception& e) {
        FalhaAoIniciar(QStringLiteral("CriaPastasSemYAV"), e);
    }
}

bool frmMDI::ExigeBancoPrestador(const QString& oQue, bool prestadorAtual) {
    if (bdPrestador.aberto() && (!prestadorAtual || lNumeroPrestador != 0))
        return true;
    // No provider database yet (a first start whose provider was not saved): the folders have
    // nothing to read, and the user is told where the provider is entered.
    MsgBox(QStringLiteral("Não é possível ") + oQue +
               QStringLiteral(". Entre com os dados de prestador em Ferramentas."),
           Botoes::OK, Icone::Exclamacao);
    return false;
}

void frmMDI::AbrePasta(clsPasta* oPasta) {
    if (!ExigeBancoPrestador(QStringLiteral("abrir a pasta"), false))
        return;
    bool preenchida = true;
    if (!oPasta->Inicializada()) {
        auto* janela = new frmObjS1(m_kv.get(), m_barra);
        // Counted at once: the window's unload, also after a failed binding, lowers it again.
        ++iQtdJanelasPasta;
        try {
            oPasta->Inicializa(m_kv.get(), epSelecaoComListView, janela->controles());
        } catch (...) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget())) {
                sub->close();
                sub->deleteLater();
            } else {
                delete janela;
                --iQtdJanelasPasta;
            }
            throw;
        }
        janela->AjustaTotal();
        if (const DefPasta* d = AchaDefPasta(oPasta->Name())) {
            try {
                AplicaDefinicoes(oPasta, *d);
                AlargaColunas(janela->lvwSelecao());
            } catch (...) {
                oPasta->Unload();
                throw;
            }
            preenchida = MontaPasta(oPasta->Name());
        }
    }
    if (preenchida)
        oPasta->Show();
    else
        oPasta->Unload();
}

void frmMDI::AplicaDefinicoes(clsPasta* oPasta, const DefPasta& d) {
    oPasta->defineFerramMenuPrinc(
        m_barra->banda(QStringLiteral("mnuBarra"))->ferramenta(QStringLiteral("Objeto")));
    oPasta->defineHabilitaImpressao(true);
    for (const DefColuna& c : d.colunas)
        oPasta->Colunas()->Add(std::nullopt, std::nullopt, c.texto, c.tipo, c.largura);
    for (const QString& c : ChavesCategorias())
        oPasta->Categorias()->Add(std::nullopt, c, Figura(m_imlCategorias, c));
    CriaBandaPopup(*m_barra, d.bandaAcoes());
    oPasta->defineMenuAcoes(d.bandaAcoes());
    for (const DefAcao& a : d.acoes) {
        if (a.relatorio)
            continue;
        auto acao = oPasta->Acoes()->Add(a.nome, a.legenda, Figura(m_imlAcoes, a.icone), d.bandaAcoes());
        if (a.habilita >= 0)
            acao->defineHabilita(a.habilita);
        acao->defineOrdemMenu(a.ordemMenu);
        acao->defineOrdemBarra(a.ordemBarra);
        acao->defineOrdemMenuContexto(a.ordemContexto);
        acao->defineBeginGroup(a.grupo);
        acao->defineToolTipText(a.dica);
        if (a.padrao)
            acao->defineDefault(true);
        if (a.tecla != 0)
            acao->defineShortcutKey(a.tecla);
    }
    CriaFerramentaSubmenu(*m_barra, m_imlAcoes, CorDaMascara(lCorMascaraAcao), d.bandaRelatorios(),
                          d.bandaAcoes(), QStringLiteral("Relatorios"), QStringLiteral("&Relatórios"), true,
                          6);
    for (const DefAcao& a : d.acoes) {
        if (!a.relatorio)
            continue;
        auto acao = oPasta->Acoes()->Add(a.nome, a.legenda, Figura(m_imlAcoes, a.icone), d.bandaRelatorios());
        acao->defineOrdemMenu(a.ordemMenu);
    }
}

bool frmMDI::MontaPasta(const QString& nomePasta) {
    if (!m_kv)
        return false;
    const QString rotina =
        RotinaMontaPasta(nomePasta).isEmpty() ? QStringLiteral("MontaPasta") : RotinaMontaPasta(nomePasta);
    auto passo = [&rotina](auto&& f) { return PassoPasta(rotina, f); };
    clsPasta* p = nullptr;
    if (!passo([&] { p = m_kv->Pastas().Item(nomePasta); }))
        return false;
    if (!p->Inicializada())
        return false;

    Ampulheta(true);
    int naoListadas = 0;
    // While the rows go in, the folder's action tools are not re-evaluated at every row; once,
    // at the end, is enough for a list that ends with no selection.
    const QString menuAcoes = p->MenuAcoes();
    p->defineMenuAcoes(QString());
    auto fim = [&](bool ok) {
        p->defineMenuAcoes(menuAcoes);
        if (!ok)
            return false;
        Ampulheta(false);
        passo([&] { p->HabilitaAcoes(); });
        if (frmObjS1* j = janelaPasta(nomePasta))
            j->AjustaTotal();
        // Rows that could not be listed make the list and its count short: the user is told.
        if (naoListadas > 0)
            MsgBox(TextoNaoListadas(naoListadas, p->Plural()), Botoes::OK, Icone::Exclamacao, p->Plural());
        return true;
    };

    if (!passo([&] { p->Itens()->Clear(); }))
        return fim(false);
    auto linhas = std::make_shared<FonteLinhasPasta>();
    if (!passo([&] { linhas->linhas = LeLinhasPasta(nomePasta, naoListadas); }))
        return fim(false);
    // The rows go into the list in one step, each made as it goes in, their texts made when the
    // list shows them; the count text is written once, at the end.
    const auto item = [&linhas](qsizetype i) {
        ItemLote it;
        it.Key = linhas->linhas.chave(int(i));
        it.Categoria = linhas->linhas.categoria(int(i));
        it.Origem = int(i);
        return it;
    };
    if (!passo([&] { p->Itens()->AddVarios(linhas->conta(), item, linhas); }))
        return fim(false);
    return fim(true);
}

void frmMDI::AtualizaPastas() {
    if (!m_kv)
        return;
    for (const QString& nome : NomesPastas()) {
        clsPasta* p = m_kv->Pastas().Item(nome);
        if (p->Inicializada() && !MontaPasta(nome))
            p->Unload();
    }
}

frmObjS1* frmMDI::janelaPasta(const QString& nomePasta) const {
    if (!m_kv)
        return nullptr;
    for (QMdiSubWindow* s : m_area->subWindowList()) {
        auto* j = qobject_cast<frmObjS1*>(s->widget());
        if (j && j->property("Tag").toString() == m_kv->Pastas().Item(nomePasta)->Plural())
            return j;
    }
    return nullptr;
}

void frmMDI::ControlaAcessoPastas(int tipo) {
    static const QString rotina = QStringLiteral("ControlaAcessoPastas");
    VisibilidadePastas v{false, false, false, false};
    if (!Tenta(rotina, [&] { v = VisibilidadePorTipo(tipo); }))
        return;
    const QList<std::pair<QString, bool>> pastas = {
        {QStringLiteral("AtendimentoComplementar"), v.atendimentoComplementar},
        {QStringLiteral("ProntoAtendimento"), v.prontoAtendimento},
        {QStringLiteral("ContaHospitalar"), v.contaHospitalar},
        {QStringLiteral("ContaAmbulatorial"), v.contaAmbulatorial}};
    const QList<std::pair<QString, QString>> lugares = {{BandaPastas, QStringLiteral("Pasta:")},
                                                        {BandaAbrirPasta, QStringLiteral("Pasta:")},
                                                        {BandaNovoObjeto, QStringLiteral("PastaNova:")}};
    // Plain pairs, not structured bindings: clang before 16 (the fuzz build's) cannot capture those.
    for (const auto& lugar : lugares) {
        for (const auto& p : pastas) {
            if (!Tenta(rotina, [&] {
                    m_barra->banda(lugar.first)->ferramenta(lugar.second + p.first)->defineVisivel(p.second);
                }))
                return;
        }
    }
    m_barra->recalculaLayout();
}

} // namespace zub
