/*
 * Builds the main window's bar set and its tool catalogue as plain DefBanda and DefFerramenta
 * values. F turns narrow UTF-8 literals into a DefFerramenta. Small factories return tools that
 * appear in several places, so every copy shares captions, keys and tags, while the caller passes
 * the marks or category that differ. Monta appends the bands in the fixed bar-set order, and bands
 * refer to popups by the name in subBanda. MontaCatalogo assembles the catalogue from the same
 * factories. The two public accessors build their lists once and return references to them, while
 * TextosPersonalizacao builds a new list on every call.
 */
#include "program/shell/DefinicaoBarras.h"

namespace zub {
namespace {

// Shortcut codes used by the main window.
constexpr int CtrlA = 1, CtrlB = 2, CtrlC = 3, CtrlH = 8, CtrlL = 12, CtrlO = 15, CtrlP = 16, CtrlR = 18,
              CtrlT = 20, CtrlV = 22, CtrlX = 24, CtrlZ = 26, F1 = 27, F5 = 31, Del = 73;

// The brace list fills DefFerramenta in member order (nome, legenda, descricao, dica, tecla,
// subBanda, marcas, tag, categoria). Reordering that struct's members would silently shift these
// arguments into the wrong fields. fromUtf8 keeps the accented letters of the literals intact.
DefFerramenta F(const char* nome, const char* legenda, const char* descricao, const char* dica, int tecla,
                const char* sub, unsigned marcas, int tag, const char* categoria) {
    return {QString::fromUtf8(nome),
            QString::fromUtf8(legenda),
            QString::fromUtf8(descricao),
            QString::fromUtf8(dica),
            tecla,
            QString::fromUtf8(sub),
            marcas,
            tag,
            QString::fromUtf8(categoria)};
}

// This category is shared by the menu-bar titles, the recent-object entries and submenu openers
// such as OrganizarIcones, BarrasFerramentas and Relatorios.
const char* const MI = "Menus internos";

// Tools that stand in several bands with the same definition.
DefFerramenta Abrir() {
    // Opens the mnuAAbrirPasta band, which Monta appends with no tools. It is the band named
    // BandaAbrirPasta among those receiving folder tools.
    return F("Abrir", "&Abrir", "Contém comandos para abrir as pastas disponíveis", "Abrir pastas", CtrlA,
             "mnuAAbrirPasta", Nenhuma, 0, "Arquivo");
}
// Marks differ per place: Oculta|Desabilitada in mnuArquivo, Grupo|Oculta|Desabilitada on the
// toolbar, and Grupo|Desabilitada in the catalogue.
DefFerramenta Imprimir(unsigned marcas) {
    return F("Imprimir", "&Imprimir...", "Imprime o objeto selecionado", "Imprimir", CtrlP, "", marcas, 0,
             "Arquivo");
}
DefFerramenta VisualizarImpressao(unsigned marcas) {
    return F("VisualizarImpressao", "Visuali&zar impressão...",
             "Exibe o objeto selecionado tal como ele aparecerá quando impresso", "Visualizar impressão", 0,
             "", marcas, 0, "Arquivo");
}
// The three view modes carry tags 0 to 2. Only the first starts a group, so one separator precedes
// the set wherever it is spliced in. Detalhes, with tag 3, is a separate factory because mnuExibir
// puts Arvore between the set and Detalhes.
QList<DefFerramenta> Visoes() {
    return {F("IconesGrandes", "Ícones &grandes", "Exibe itens utilizando ícones grandes", "Ícones grandes",
              0, "", Grupo | Desabilitada, 0, "Exibir"),
            F("IconesPequenos", "Ícones &pequenos", "Exibe itens utilizando ícones pequenos",
              "Ícones pequenos", 0, "", Desabilitada, 1, "Exibir"),
            F("Lista", "&Lista", "Exibe itens em listas verticais com ícones pequenos", "Lista", 0, "",
              Desabilitada, 2, "Exibir")};
}
DefFerramenta Detalhes() {
    return F("Detalhes", "&Detalhes", "Exibe informações sobre cada um dos itens", "Detalhes", 0, "",
             Desabilitada, 3, "Exibir");
}
DefFerramenta Arvore() {
    return F("Arvore", "Ár&vore", "Exibe itens em listas hierárquicas", "Árvore", 0, "",
             Oculta | Desabilitada, 0, "Exibir");
}
// Opens mnuExItemAnterior, and that band lists this same tool first, followed by PrimeiroItem.
DefFerramenta ItemAnterior() {
    return F("ItemAnterior", "Item &anterior", "Exibe o item anterior da lista", "Item anterior", 0,
             "mnuExItemAnterior", Grupo | Oculta, 0, "Exibir");
}
// Opens mnuExItemProximo, which lists this same tool first, followed by UltimoItem.
DefFerramenta ProximoItem() {
    return F("ProximoItem", "Próxi&mo", "Exibe o próximo item da lista", "Próximo item", 0,
             "mnuExItemProximo", Oculta, 0, "Exibir");
}
// Opens the mnuANovoObjeto band, which starts empty; it is the band named BandaNovoObjeto among
// those receiving folder tools.
DefFerramenta NovoBarra() {
    return F("Novo", "&Novo", "Contém comandos para criar novos objetos", "Novo Objeto", CtrlO,
             "mnuANovoObjeto", Grupo, 0, "Arquivo");
}
DefFerramenta Salvar() {
    return F("Salvar", "&Salvar", "Salva o <objeto> ativo", "Salvar", CtrlB, "", Grupo | Desabilitada, 0,
             "Arquivo");
}
DefFerramenta RelResumo() {
    return F("RelResumo", "Resumo de arquivo externo", "Resumo de arquivo externo",
             "Resumo de arquivo externo", CtrlH, "", Grupo, 0, "Arquivo");
}
DefFerramenta FecharPasta() {
    return F("FecharPasta", "&Fechar", "Fecha a janela de <pasta>", "Fechar", 0, "", Desabilitada, 0,
             "Arquivo");
}
// Has no tooltip. Marks come from the caller: Grupo|Oculta|Desabilitada in mnuArquivo and
// Grupo|Desabilitada in the catalogue.
DefFerramenta ConfigurarPagina(unsigned marcas) {
    return F("ConfigurarPagina", "C&onfigurar página...",
             "Define opções de layout de página para o objeto selecionado", "", 0, "", marcas, 0, "Arquivo");
}
DefFerramenta Sair() {
    return F("Sair", "Sai&r", "Finaliza sua sessão e sai do aplicativo", "", 0, "", Grupo, 0, "Arquivo");
}
// Only Recortar carries Grupo, so Recortar, Copiar and Colar sit together after one separator.
DefFerramenta Recortar() {
    return F("Recortar", "Recor&tar", "Remove o item selecionado e o coloca na Área de Transferência",
             "Recortar", CtrlX, "", Grupo | Oculta | Desabilitada, 0, "Editar");
}
DefFerramenta Copiar() {
    return F("Copiar", "&Copiar", "Copia o item selecionado para a Área de Transferência", "Copiar", CtrlC,
             "", Oculta | Desabilitada, 0, "Editar");
}
DefFerramenta Colar() {
    return F("Colar", "C&olar", "Insere o conteúdo da Área de Transferência no local selecionado", "Colar",
             CtrlV, "", Oculta | Desabilitada, 0, "Editar");
}
// The category comes from the caller: "Editar" in mnuEditar, empty in the catalogue.
DefFerramenta SelecionarTudo(const char* cat) {
    return F("SelecionarTudo", "&Selecionar tudo", "Seleciona todos os itens na janela ativa", "", CtrlT, "",
             Grupo | Desabilitada, 0, cat);
}
DefFerramenta InverterSelecao(const char* cat) {
    return F("InverterSelecao", "&Inverter seleção", "Inverte os itens selecionados e não selecionados", "",
             0, "", Desabilitada, 0, cat);
}
DefFerramenta Localizar(const char* cat) {
    return F("Localizar", "&Localizar...", "Procura por uma seqüência de caracteres na janela ativa",
             "Localizar", CtrlL, "", Grupo | Oculta, 0, cat);
}
// Opens mnuExOrganizar, whose first entry has the same name, OrganizarIcones.
DefFerramenta OrganizarIcones(const char* cat) {
    return F("OrganizarIcones", "O&rganizar ícones", "Contém comandos para organizar ícones na janela ativa",
             "", 0, "mnuExOrganizar", Grupo | Oculta, 0, cat);
}
DefFerramenta AlinharIcones(const char* cat) {
    return F("AlinharIcones", "Al&inhar ícones", "Organiza os ícones na janela ativa sem classificá-los", "",
             0, "", Oculta, 0, cat);
}
// All three variants share the name ArrangeForms and differ only by caption and tag. Tag 1 gives
// the horizontal layout and tag 2 the vertical one. Any other value gives the cascade with tag 0,
// so Arrange(5, ...) yields the cascade.
DefFerramenta Arrange(int tag, const char* cat) {
    switch (tag) {
    case 1:
        return F("ArrangeForms", "Lado a lado &horizontal", "Organiza as janelas com separação horizontal",
                 "", 0, "", Nenhuma, 1, cat);
    case 2:
        return F("ArrangeForms", "Lado a lado &vertical", "Organiza as janelas com separação vertical", "", 0,
                 "", Nenhuma, 2, cat);
    default:
        return F("ArrangeForms", "Em &cascata", "Organiza as janelas sobrepostas em cascata", "", 0, "",
                 Nenhuma, 0, cat);
    }
}
// Carries Grupo, so in mnuJanela a separator splits it from the three ArrangeForms entries before
// it.
DefFerramenta JanelaLista(const char* cat) {
    return F("Janela", "&1 <Janela 1>", "Exibe a janela <Janela 1>", "", 0, "", Grupo, 0, cat);
}

// The order of appending is the order of BandasPrincipais. Only the menu bar and BarraFerramentas
// start visible.
QList<DefBanda> Monta() {
    QList<DefBanda> b;
    // Each top-level title opens the popup whose name is in its subBanda. Objeto starts hidden.
    b.append(
        {"mnuBarra",
         "Barra de Menus",
         TipoBanda::BarraMenus,
         true,
         {F("Arquivo", "&Arquivo", "Contém comandos para trabalhar com os itens selecionados", "", 0,
            "mnuArquivo", Nenhuma, 0, MI),
          F("Editar", "&Editar", "Contém comandos para selecionar e transferir itens", "", 0, "mnuEditar",
            Nenhuma, 0, MI),
          F("Exibir", "E&xibir", "Contém comandos para alterar a forma de exibição do aplicativo", "", 0,
            "mnuExibir", Nenhuma, 0, MI),
          F("Objeto", "<O&bjeto>", "Contém comandos para trabalhar com <objetos>", "", 0, "mnuAcaoObjeto",
            Oculta, 0, MI),
          F("Ferramentas", "&Ferramentas", "Contém comandos extras para o aplicativo", "", 0,
            "mnuFerramentas", Nenhuma, 0, MI),
          F("Janela", "&Janela", "Contém comandos para organizar janelas", "", 0, "mnuJanela", Nenhuma, 0,
            MI),
          F("Ajuda", "Aj&uda", "Contém comandos para exibir a Ajuda", "", 0, "mnuAjuda", Nenhuma, 0, MI)}});
    // Only the first of the four recent-object entries starts a group, and Sair starts its own.
    b.append({"mnuArquivo",
              "mnuArquivo",
              TipoBanda::Popup,
              false,
              {Abrir(), FecharPasta(), ConfigurarPagina(Grupo | Oculta | Desabilitada),
               VisualizarImpressao(Oculta | Desabilitada), Imprimir(Oculta | Desabilitada),
               F("ObjetoRecente1", "&1 <Objeto recente 1>", "Abre <Objeto 1>s", "", 0, "", Grupo, 0, MI),
               F("ObjetoRecente2", "&2 <Objeto recente 2>", "Abre <Objeto 2>s", "", 0, "", Nenhuma, 0, MI),
               F("ObjetoRecente3", "&3 <Objeto recente 3>", "Abre <Objeto 3>s", "", 0, "", Nenhuma, 0, MI),
               F("ObjetoRecente4", "&4 <Objeto recente 4>", "Abre <Objeto 4>s", "", 0, "", Nenhuma, 0, MI),
               Sair()}});
    // Starts empty; folder tools come in through this name (BandaAbrirPasta).
    b.append({"mnuAAbrirPasta", "Abrir pasta", TipoBanda::Popup, false, {}});
    // Atualizar sits in this band but carries the category "Arquivo" and F5, and starts disabled.
    b.append({"mnuEditar",
              "Editar",
              TipoBanda::Popup,
              false,
              {F("Desfazer", "Desfa&zer <ação>", "Desfaz a sua mais recente ação reversível",
                 "Desfazer <ação>", CtrlZ, "", Grupo | Oculta | Desabilitada, 0, "Editar"),
               F("RefazerAcao", "&Refazer <ação>", "Reverte a ação do comando Desfazer", "Refazer <ação>",
                 CtrlR, "", Oculta | Desabilitada, 0, "Editar"),
               Recortar(), Copiar(), Colar(), SelecionarTudo("Editar"), InverterSelecao("Editar"),
               Localizar("Editar"),
               F("Atualizar", "Atualizar", "", "", F5, "", Grupo | Desabilitada, 0, "Arquivo")}});
    {
        // The list is built in pieces so the Visoes set can be spliced between the navigation
        // tools and Arvore.
        QList<DefFerramenta> t{ItemAnterior(), ProximoItem()};
        t += Visoes();
        t += {Arvore(),
              Detalhes(),
              OrganizarIcones(MI),
              AlinharIcones("Exibir"),
              F("BarrasFerramentas", "&Barras de ferramentas",
                "Contém comandos para personalizar as barras de ferramentas", "", 0, "mnuExBarra", Grupo, 0,
                MI),
              F("BarraStatus", "Ba&rra de &status", "Exibe ou oculta a barra de status", "", 0, "", Marcada,
                0, "Exibir")};
        b.append({"mnuExibir", "Exibir", TipoBanda::Popup, false, t});
    }
    // The band's name is mnuFerramentas but its caption is "Serviços". Its LaudosOnline,
    // toolTabelas and ManutencaoPrestador entries open popupLaudosOnline, popupTabelas and
    // mnuPrestador, which are appended further down.
    b.append(
        {"mnuFerramentas",
         "Serviços",
         TipoBanda::Popup,
         false,
         {F("CriticaArquivo", "&Crítica de Arquivo", "", "", 0, "", Grupo, 0, "Ferramentas"),
          F("LaudosOnline", "Transmissão para o ZUB", "", "", 0, "popupLaudosOnline", Nenhuma, 0, "Arquivo"),
          F("Reanalise", "Recurso Eletrônico de Notas", "", "", 0, "", Nenhuma, 0, "Janela"),
          F("RelatArqExt", "Re&latório de Arquivo Externo", "", "Emite notas de arquivo texto", 0, "", Grupo,
            0, "Arquivo"),
          F("RelaResumo", "Res&umo de Arquivo Externo", "", "", 0, "", Nenhuma, 0, "Arquivo"),
          // Shown: archiving and its restore are reached from here.
          F("ArquivaRegistros", "&Arquivar Registros", "", "", 0, "", Grupo, 0, "Arquivo"),
          F("RestaurarRegistros", "&Restaurar Registros", "", "", 0, "", Nenhuma, 0, "Arquivo"),
          F("CopiaSeguranca", "Cópia de &Segurança", "", "Cópia de Segurança", 0, "", Grupo, 0, "Arquivo"),
          F("RestauraCopia", "R&estaurar Cópia", "", "Restaura Cópia", 0, "", Nenhuma, 0, "Arquivo"),
          F("ReorganizaBD", "Reorganizar Banco de &Dados", "", "Reorganizar Banco de Dados", 0, "", Nenhuma,
            0, "Arquivo"),
          F("toolTabelas", "Importação de Tabelas", "", "", 0, "popupTabelas", Grupo, 0, "Arquivo"),
          F("ManutencaoPrestador", "&Manutenção de Prestador", "", "Manutenção de Prestador", 0,
            "mnuPrestador", Nenhuma, 0, "Arquivo"),
          F("Parametrizar", "Parametri&zação", "", "", 0, "", Nenhuma, 0, "Ferramentas"),
          F("toolBrasIndice", "Consulta &BrasIndice", "", "", 0, "", Nenhuma, 0, "Arquivo"),
          F("toolOpcoes", "&Opções", "", "", 0, "", Grupo, 0, MI)}});
    // Order here is horizontal, vertical, cascade (tags 1, 2, 0); the catalogue lists them 2, 0,
    // 1.
    b.append({"mnuJanela",
              "Janela",
              TipoBanda::Popup,
              false,
              {Arrange(1, "Janela"), Arrange(2, "Janela"), Arrange(0, "Janela"), JanelaLista("Janela")}});
    b.append({"mnuAjuda",
              "Ajuda",
              TipoBanda::Popup,
              false,
              {F("TopicosAjuda", "&Ajuda", "Abre a ajuda on-line", "Ajuda", F1, "", Grupo, 0, "Ajuda"),
               F("Sobre", "&Sobre o <nome-aplicação>",
                 "Exibe informações sobre o programa, número de versão e copyright", "", 0, "", Grupo, 0,
                 "Ajuda")}});
    // Opened by OrganizarIcones in mnuExibir; its placeholder caption keeps the "<critério 1>"
    // text as written.
    b.append({"mnuExOrganizar",
              "Organizar Ícones",
              TipoBanda::Popup,
              false,
              {F("OrganizarIcones", "por <critério 1>", "Classifica <objeto>s por <critério 1>", "", 0, "",
                 Nenhuma, 0, "Exibir"),
               F("AutoOrganizar", "&Auto organizar", "Organiza os ícones automaticamente", "", 0, "", Grupo,
                 0, "Exibir")}});
    {
        // The toolbar is the second visible band. It reuses the menu factories, so its entries
        // match mnuArquivo and mnuExibir except for Imprimir, which adds Grupo.
        QList<DefFerramenta> t{NovoBarra(), Abrir(), Salvar(), Imprimir(Grupo | Oculta | Desabilitada),
                               VisualizarImpressao(Oculta | Desabilitada)};
        t += Visoes();
        t += {Detalhes(), RelResumo(), ItemAnterior(), ProximoItem()};
        b.append({"BarraFerramentas", "Barra de ferramentas", TipoBanda::BarraFerramentas, true, t});
    }
    // The list puts ItemAnterior before PrimeiroItem, so the opener is also the first entry of its
    // own popup.
    b.append({"mnuExItemAnterior",
              "Anterior",
              TipoBanda::Popup,
              false,
              {ItemAnterior(), F("PrimeiroItem", "&Primeiro item da lista", "Exibe o primeiro item da lista",
                                 "", 0, "", Nenhuma, 0, "Exibir")}});
    b.append({"mnuExItemProximo",
              "Próximo",
              TipoBanda::Popup,
              false,
              {ProximoItem(), F("UltimoItem", "&Último item da lista", "Exibe o último item da lista",
                                "Último item da lista", 0, "", Nenhuma, 0, "Exibir")}});
    // The hidden folder toolbar starts with no tools; it is the band named BandaPastas.
    b.append({"Pastas", "Pastas", TipoBanda::BarraFerramentas, false, {}});
    // Opened by the hidden Objeto title of the menu bar. Its last entry opens mnuAcRelatorio.
    b.append(
        {"mnuAcaoObjeto",
         "Ações do objeto",
         TipoBanda::Popup,
         false,
         {F("Pesquisar", "&Pesquisar...", "Define e efetua pesquisa sobre os dados de <objeto>", "Pesquisar",
            0, "", Nenhuma, 0, "Ações"),
          F("Novo", "&Novo...", "Cria um novo <objeto>", "Novo <objeto>", CtrlO, "", Grupo, 0, "Ações"),
          F("EditarPropriedades", "&Editar...", "Exibe e permite alterar dados do <objeto> selecionado",
            "Editar", 0, "", Nenhuma, 0, "Ações"),
          F("Excluir", "E&xcluir", "Exclui o(s) <objeto>(s) selecionado(s)", "Excluir <objeto>", Del, "",
            Nenhuma, 0, "Ações"),
          F("Acao1", "<Ação&1>...", "", "", 0, "", Grupo, 0, "Ações"),
          F("Acao2", "<Ação2>...", "", "", 0, "", Nenhuma, 0, "Ações"),
          F("Relacionamento1", "<Relacionamento1>...",
            "Exibe e permite alterar os <objetos 1> do <objeto> selecionado", "", 0, "", Grupo, 0, "Ações"),
          F("Relacionamento2", "<Relacionamento2>...",
            "Exibe e permite alterar os <objetos 2> do <objeto> selecionado", "", 0, "", Nenhuma, 0, "Ações"),
          F("Relatorios", "&Relatórios", "Contém lista de relatórios sobre <objeto>", "", 0, "mnuAcRelatorio",
            Grupo, 0, MI)}});
    b.append(
        {"mnuAcRelatorio",
         "Relatórios",
         TipoBanda::Popup,
         false,
         {F("RelatCritica", "Relatório de &Crítica", "Imprime relatório de crítica", "", 0, "", Nenhuma, 0,
            MI),
          F("RelaNotas", "&Emissão de Notas", "Imprimerelatório de Notas", "", 0, "", Nenhuma, 0, MI),
          F("Relatorio3", "&3 <Nome-relatório3>...", "Imprime <Relatorio 3>", "", 0, "", Nenhuma, 0, MI)}});
    // All three entries share the name BarraFerramentas and differ by caption. Only Padrão starts
    // checked.
    b.append({"mnuExBarra",
              "Barras de ferramentas",
              TipoBanda::Popup,
              false,
              {F("BarraFerramentas", "&Padrão", "Exibe ou oculta a barra de ferramentas Padrão", "", 0, "",
                 Marcada, 0, "Exibir"),
               F("BarraFerramentas", "Pastas", "Exibe ou oculta a barra de pastas", "", 0, "", Nenhuma, 0,
                 "Exibir"),
               F("BarraFerramentas", "&Banco de dados",
                 "Exibe ou oculta a barra de ferramentas Banco de dados", "", 0, "", Nenhuma, 0, "Exibir")}});
    // Starts empty; it is the band named BandaNovoObjeto, which receives folder tools.
    b.append({"mnuANovoObjeto", "Novo objeto", TipoBanda::Popup, false, {}});
    b.append({"mnuContexto", "Contexto Pastas", TipoBanda::Popup, false, {}});
    {
        // A copy of the view set plus Detalhes; the catalogue's ExibirLvw opens this band through
        // its subBanda.
        QList<DefFerramenta> t = Visoes();
        t.append(Detalhes());
        b.append({"mnuExListView", "ExibirListview", TipoBanda::Popup, false, t});
    }
    b.append({"popupTabelas",
              "popupTabelas",
              TipoBanda::Popup,
              false,
              {F("AtualBrasIndice", "Atualiza BrasIndice", "", "Atualiza BrasIndice", 0, "", Nenhuma, 0,
                 "Arquivo"),
               F("AtualTabelas", "Atualiza Despesas e Honorários", "", "Atualiza Honorários e Despesas", 0,
                 "", Nenhuma, 0, "Arquivo"),
               F("popupUnidadeMedida", "Atualiza Unidades de Medida", "", "", 0, "", Nenhuma, 0, "Arquivo"),
               F("popupCID", "Atualiza Tabela de CID", "", "", 0, "", Nenhuma, 0, "Arquivo")}});
    // Opened by ManutencaoPrestador in mnuFerramentas.
    b.append({"mnuPrestador",
              "Manutenção do Prestador",
              TipoBanda::Popup,
              false,
              {F("toolSelPrestador", "&Selecionar Prestador", "", "Seleciona o prestador", 0, "", Nenhuma, 0,
                 "Arquivo"),
               F("toolAltPrestador", "&Alterar Prestador", "", "Altera dados do prestador atual", 0, "",
                 Nenhuma, 0, "Arquivo"),
               F("toolIncPrestador", "&Incluir Prestador", "", "Inclui um novo prestador", 0, "", Nenhuma, 0,
                 "Arquivo"),
               F("toolExcPrestador", "&Excluir Prestador", "", "Exclui o prestador corrente", 0, "", Nenhuma,
                 0, "Arquivo"),
               // The local mode's list of providers; shown only in local mode.
               F("ListaPrestadores", "&Lista de Prestadores", "", "Lista de Prestadores", 0, "",
                 Grupo | Oculta, 0, "Arquivo")}});
    // Opened by LaudosOnline in mnuFerramentas. ConfiguracaoLaudos starts hidden and in its own
    // group.
    b.append({"popupLaudosOnline",
              "popupLaudosOnline",
              TipoBanda::Popup,
              false,
              {F("transmissaoZUB", "&Transmitir", "", "", 0, "", Nenhuma, 0, "Arquivo"),
               F("transmissaoAuditoria", "Transmitir &Auditoria", "", "", 0, "", Nenhuma, 0, "Arquivo"),
               F("retornoZUB", "&Receber retorno do ZUB", "", "", 0, "", Nenhuma, 0, "Arquivo"),
               F("historicoTransmissoes", "&Histórico de transmissões", "", "", 0, "", Grupo, 0, "Arquivo"),
               F("associarPDF", "Associar &PDFs", "Associa arquivo de Exames com os arquivos PDF", "", 0, "",
                 Nenhuma, 0, "Arquivo"),
               F("ConfiguracaoLaudos", "&Configuração", "", "", 0, "", Grupo | Oculta, 0, "Arquivo"),
               F("ajudaLaudosOnline", "Aj&uda", "", "Atualiza Tabelas", 0, "", Grupo, 0, "Arquivo")}});
    // This band comes last in the bar set.
    b.append({"popupHistoricoTransmissoes",
              "popupHistoricoTransmissoes",
              TipoBanda::Popup,
              false,
              {F("verificarServidorZUB", "&Verificar servidor do ZUB (remoto)", "", "", 0, "", Nenhuma, 0,
                 "Arquivo"),
               F("pastaBackup", "&Abrir pasta de backup (local)", "", "", 0, "", Nenhuma, 0, "Arquivo")}});
    return b;
}

// The catalogue repeats many band tools but with their own marks and captions. For example,
// Desfazer here reads "Desfa&zer" without "<ação>", and ConfigurarPagina drops Oculta.
QList<DefFerramenta> MontaCatalogo() {
    // Tools from "ExibirLvw" to "SelecionarTudo" have no category in the catalogue.
    auto semCategoria = [](DefFerramenta f) {
        // The lambda takes its argument by value, so it clears the category of a copy and the
        // factory's result elsewhere is untouched.
        f.categoria.clear();
        return f;
    };
    QList<DefFerramenta> c{NovoBarra(),
                           Abrir(),
                           FecharPasta(),
                           Salvar(),
                           F("SalvarComo", "Salvar &como...", "Salva o <objeto> ativo com nome diferente", "",
                             0, "", Desabilitada, 0, "Arquivo"),
                           F("SalvarHTML", "Salvar como &HTML...", "Salva o <objeto> ativo no formato HTML",
                             "", 0, "", Desabilitada, 0, "Arquivo"),
                           ConfigurarPagina(Grupo | Desabilitada),
                           VisualizarImpressao(Desabilitada),
                           Imprimir(Grupo | Desabilitada),
                           RelResumo(),
                           Sair(),
                           F("Desfazer", "Desfa&zer", "Desfaz a sua mais recente ação reversível", "Desfazer",
                             CtrlZ, "", Grupo | Oculta | Desabilitada, 0, "Editar"),
                           F("RefazerAcao", "&Refazer", "Reverte a ação do comando Desfazer", "Refazer",
                             CtrlR, "", Oculta | Desabilitada, 0, "Editar"),
                           Recortar(),
                           Copiar(),
                           Colar()};
    c += Visoes();
    // TopicosAjuda here is hidden and captioned "&Tópicos da ajuda", unlike the visible "&Ajuda"
    // of mnuAjuda. ExibirLvw opens mnuExListView.
    c += {Arvore(),
          Detalhes(),
          ItemAnterior(),
          ProximoItem(),
          F("TopicosAjuda", "&Tópicos da ajuda", "Abre a ajuda on-line", "Tópicos da ajuda", F1, "",
            Grupo | Oculta, 0, "Ajuda"),
          F("ExibirLvw", "E&xibir", "", "", 0, "mnuExListView", Nenhuma, 0, ""),
          F("Pasta", "Pasta", "", "", 0, "", Nenhuma, 0, ""),
          semCategoria(Localizar("")),
          semCategoria(OrganizarIcones("")),
          semCategoria(AlinharIcones("")),
          semCategoria(JanelaLista("")),
          Arrange(2, ""),
          Arrange(0, ""),
          Arrange(1, ""),
          F("Novo", "&Novo...", "Cria um novo <objeto>", "Novo <objeto>", CtrlO, "", Grupo, 0, ""),
          InverterSelecao(""),
          SelecionarTudo(""),
          F("CompactaArquivo", "&Compactação de Arquivos", "", "", 0, "", Nenhuma, 0, "Arquivo"),
          F("", "New Tool1", "", "", 0, "", Nenhuma, 0, "Arquivo")};
    return c;
}

} // namespace

const QList<DefBanda>& BandasPrincipais() {
    // The function-local static is initialised once, on the first call, and that happens once even
    // if the first calls are concurrent. Every caller receives a reference to the same const list.
    static const QList<DefBanda> bandas = Monta();
    return bandas;
}

const QList<DefFerramenta>& CatalogoFerramentas() {
    // The same once-only initialisation as the bands; this list holds 38 entries.
    static const QList<DefFerramenta> catalogo = MontaCatalogo();
    return catalogo;
}

QStringList TextosPersonalizacao() {
    // split keeps empty parts by default, so the ";;" gives an empty string at index 3 and the
    // later texts keep their positions. The result has 26 items, for example index 4 "&Nova..."
    // and index 25 "Alt". The two adjacent literals join "Informe o nome " and "para a Barra" into
    // one text.
    return QStringLiteral(
               "Personalizando as Barras de Ferramentas;&Barras;&Comandos;;&Nova...;&Renomear...;&Excluir;"
               "Re&definir;Categorias;Comandos;Descrição;Fechar;Nova Barra de Ferramentas;Informe o nome "
               "para a Barra;OK;Cancelar;Renomear Barra de Ferramentas;Tem certeza de que deseja excluir?;"
               "Excluir Barra de Ferramentas;Este nome já está sendo usado por outra barra de ferramentas;"
               "Ctrl;Shift;Ins;Del;BackSpace;Alt")
        .split(QLatin1Char(';'));
}

} // namespace zub
