// The folder catalogue as data, the place of a tool by its order, the note folders' count
// text and the name rules of the main window's tool handler.
#include "program/shell/CatalogoPastas.h"
#include "program/shell/Despacho.h"

#include <gtest/gtest.h>

#include <ostream>

// Declaring PrintTo inside Qt's namespace lets gtest find it by argument-dependent lookup for
// QString, so a failed comparison prints the text in quotes rather than as raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace zub {
namespace {

// Collects the action names in catalogue order, so that a single comparison checks both which
// actions exist and their order.
QStringList Nomes(const QList<DefAcao>& acoes) {
    QStringList r;
    for (const DefAcao& a : acoes)
        r << a.nome;
    return r;
}

// Each folder's band names come from its name: "ConsultaMedica" gives "mnuAcoesConsultaMedica" and
// "mnuAcConsultaMedicaRelat". Only the first three folders are note folders (i < 3).
TEST(CatalogoPastas, CincoPastasNaOrdemComIdentidade) {
    const QList<DefPasta>& p = CatalogoPastas();
    ASSERT_EQ(p.size(), 5);
    const QStringList nomes = {"ConsultaMedica", "ProntoAtendimento", "AtendimentoComplementar",
                               "ContaHospitalar", "ContaAmbulatorial"};
    const QStringList plurais = {"Consultas Médicas", "Pronto Atendimentos", "Atendimentos Complementares",
                                 "Contas Hospitalares", "Contas Ambulatoriais"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p[i].ordem, i + 1);
        EXPECT_EQ(p[i].nome, nomes[i]);
        EXPECT_EQ(p[i].plural, plurais[i]);
        EXPECT_EQ(p[i].nota, i < 3);
        EXPECT_EQ(p[i].bandaAcoes(), "mnuAcoes" + nomes[i]);
        EXPECT_EQ(p[i].bandaRelatorios(), "mnuAc" + nomes[i] + "Relat");
    }
    // The lookup returns a pointer into the catalogue itself, so the address equals &p[4]; a name
    // that differs only in case finds nothing.
    EXPECT_EQ(AchaDefPasta("ContaAmbulatorial"), &p[4]);
    EXPECT_EQ(AchaDefPasta("contaambulatorial"), nullptr) << "comparação exata";
}

// Both account folders share their column titles and types. They differ only in the widths of
// columns 5 and 6, the group flag of the first action and the tooltip of the second action.
TEST(CatalogoPastas, AmbulatorialDifereDaHospitalarEmTresPontos) {
    const DefPasta* h = AchaDefPasta("ContaHospitalar");
    const DefPasta* a = AchaDefPasta("ContaAmbulatorial");
    ASSERT_TRUE(h && a);
    ASSERT_EQ(h->colunas.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(h->colunas[i].texto, a->colunas[i].texto);
        EXPECT_EQ(h->colunas[i].tipo, a->colunas[i].tipo);
        // For columns 0 to 4 these two lines compare each width with the other folder's, so the
        // widths must be equal. Columns 5 and 6 must be 10 wide in the hospital folder and 6 wide
        // in the ambulatory one.
        EXPECT_EQ(h->colunas[i].largura, i >= 5 ? 10 : a->colunas[i].largura);
        EXPECT_EQ(a->colunas[i].largura, i >= 5 ? 6 : h->colunas[i].largura);
    }
    EXPECT_EQ(h->colunas[2].tipo, 7) << "Data Final é a coluna de data";
    EXPECT_FALSE(h->acoes[0].grupo);
    EXPECT_TRUE(a->acoes[0].grupo);
    EXPECT_EQ(h->acoes[1].dica, "Incluir");
    EXPECT_EQ(a->acoes[1].dica, "Novo");
}

// The folder's six actions come first and its two reports last. Report menu orders restart at 1
// (index 6 gives 1, index 7 gives 2), and reports have order 0 on the toolbar and in the context
// menu.
TEST(CatalogoPastas, AcoesComOrdensHabilitacaoEPadrao) {
    const DefPasta* c = AchaDefPasta("ConsultaMedica");
    ASSERT_TRUE(c);
    EXPECT_EQ(Nomes(c->acoes),
              (QStringList{"Ação_Pesquisar", "Ação_Novo", "Ação_Editar", "Ação_Excluir", "Ação_GeraArquivo",
                           "Ação_CopiaNota", "Ação_RelacaoConsulta", "Ação_RelatorioCritica"}));
    const QList<int> habilita = {-1, -1, 1, 2, 2, 1, -1, -1};
    for (int i = 0; i < 8; ++i) {
        const DefAcao& a = c->acoes[i];
        EXPECT_EQ(a.habilita, habilita[i]) << a.nome.toStdString();
        EXPECT_EQ(a.relatorio, i >= 6);
        EXPECT_EQ(a.ordemMenu, i < 6 ? i + 1 : i - 5);
        EXPECT_EQ(a.ordemBarra, i < 6 ? i + 1 : 0);
        EXPECT_EQ(a.ordemContexto, i < 6 ? i + 1 : 0);
        EXPECT_EQ(a.padrao, a.nome == "Ação_Editar");
        // Only Ação_Excluir carries a key code; every other action has 0.
        EXPECT_EQ(a.tecla, a.nome == "Ação_Excluir" ? 73 : 0);
    }
    EXPECT_EQ(c->acoes[6].legenda, "Relação de Consultas");
    // In the other four folders, the report at index 6 is named after the folder. It shares the
    // caption "Relação de Notas" and reuses the consultation list's icon.
    for (const char* n :
         {"ProntoAtendimento", "AtendimentoComplementar", "ContaHospitalar", "ContaAmbulatorial"}) {
        const DefPasta* p = AchaDefPasta(n);
        EXPECT_EQ(p->acoes[6].nome, QStringLiteral("Ação_Relacao") + n);
        EXPECT_EQ(p->acoes[6].legenda, "Relação de Notas");
        EXPECT_EQ(p->acoes[6].icone, "RelacaoConsulta");
    }
}

// PosicaoPorOrdem takes a band's tags as orders and returns the index to insert before, or -1 to
// append.
TEST(CatalogoPastas, PosicaoPelaOrdem) {
    struct Caso {
        QList<int> tags;
        int ordem;
        int posicao;
    };
    const QList<Caso> casos = {
        {{}, 3, -1},        // an empty band: after the last
        {{1, 3}, 2, 1},     // before the first greater order
        {{1, 2, 2}, 2, -1}, // the same order goes after those of its order
        {{1, 0, 5}, 4, 1},  // a tool without order stays after the ordered ones
        {{1, 2, 6}, 6, -1}, // "Ação_CopiaNota" after "Relatorios": no tool qualifies
        {{0}, 1, 0},
    };
    // In the case {1, 0, 5} with order 4, the result is index 1, before the 0 tag, even though 5
    // is greater. In the case {0} with order 1, the new tool goes before the lone tool that has no
    // order.
    for (const Caso& c : casos)
        EXPECT_EQ(PosicaoPorOrdem(c.tags, c.ordem), c.posicao);
    // Placed in the order 2, 1, 3, they end up as 1, 2, 3.
    QList<int> banda;
    // Inserting in the order 2, 1, 3 runs like this: 2 into an empty band gives -1 and [2]; 1 goes
    // before 2, giving [1, 2]; 3 finds no greater order, gives -1 and is appended.
    for (int ordem : {2, 1, 3}) {
        const int pos = PosicaoPorOrdem(banda, ordem);
        banda.insert(pos == -1 ? banda.size() : pos, ordem);
    }
    EXPECT_EQ(banda, (QList<int>{1, 2, 3}));
}

// In the three note folders, the count line is rewritten to count "Nota" or "Notas" and keeps its
// number or "Nenhuma". Account folders' lines and lines already rewritten pass unchanged.
TEST(CatalogoPastas, TextoDeTotalDasNotas) {
    const QList<std::pair<QString, QString>> casos = {
        {"1 Consulta Médica encontrada.", "1 Nota encontrada."},
        {"5 Consultas Médicas encontradas.", "5 Notas encontradas."},
        {"12 Atendimentos Complementares encontradas.", "12 Notas encontradas."},
        {"Nenhuma Pronto Atendimento encontrada.", "Nenhuma Nota encontrada."},
        {"3 Pronto Atendimentos encontradas.", "3 Notas encontradas."},
        {"3 Contas Hospitalares encontradas.", "3 Contas Hospitalares encontradas."},
        {"Nenhuma Conta Ambulatorial encontrada.", "Nenhuma Conta Ambulatorial encontrada."},
        {"3 Notas encontradas.", "3 Notas encontradas."},
    };
    for (const auto& [antes, depois] : casos) {
        EXPECT_EQ(TextoTotalNotas(antes), depois);
        // Applying the function to its own output must change nothing, so it can be called again
        // on a line that is already rewritten.
        EXPECT_EQ(TextoTotalNotas(TextoTotalNotas(antes)), depois) << "idempotente";
    }
}

// "Pasta:" opens the folder named after the colon, even an empty name, and "PastaNova:" runs
// Ação_Novo on the named folder. Any name starting with "Ação" goes unchanged to the active folder
// as its action. Matching is case-sensitive, and unknown names such as "Salvar" give Nenhum.
TEST(Despacho, RegrasPorNomeNaOrdem) {
    struct Caso {
        QString nome;
        Comando comando;
        QString argumento;
        QString acao;
    };
    const QList<Caso> casos = {
        {"Pasta:ContaHospitalar", Comando::AbrePasta, "ContaHospitalar", ""},
        {"Pasta:", Comando::AbrePasta, "", ""},
        {"PastaNova:ProntoAtendimento", Comando::AcaoPasta, "ProntoAtendimento", "Ação_Novo"},
        {"Ação_Excluir", Comando::AcaoAtiva, "", "Ação_Excluir"},
        {"Açãozinha", Comando::AcaoAtiva, "", "Açãozinha"},
        {"Acao1", Comando::Nenhum, "", ""}, // without the cedilla it is no action
        {"ArquivaRegistros", Comando::Formulario, "ArquivaRegistros", ""},
        {"FecharPasta", Comando::FecharPasta, "", ""},
        {"toolExcPrestador", Comando::ExclusaoPrestador, "toolExcPrestador", ""},
        {"toolSelPrestador", Comando::Prestador, "toolSelPrestador", ""},
        {"Novo", Comando::Novo, "", ""},
        {"IconesGrandes", Comando::Visao, "", ""},
        {"Detalhes", Comando::Visao, "", ""},
        {"Icones", Comando::Visao, "", ""}, // a part of the list of view names counts too
        {"", Comando::Nenhum, "", ""},      // the unnamed tool does nothing
        {"OrganizarIcones", Comando::OrganizarIcones, "", ""},
        {"Sobre", Comando::Formulario, "Sobre", ""},
        {"ReorganizaBD", Comando::Formulario, "ReorganizaBD", ""},
        {"retornoZUB", Comando::Transmissao, "retornoZUB", ""},
        {"associarPDF", Comando::Formulario, "associarPDF", ""},
        {"Sair", Comando::Sair, "", ""},
        {"Salvar", Comando::Nenhum, "", ""},
        {"pasta:ConsultaMedica", Comando::Nenhum, "", ""}, // case counts
    };
    for (const Caso& c : casos) {
        // All the cases share one test, so the trace labels each failure with the tool name that
        // caused it.
        SCOPED_TRACE(c.nome.toStdString());
        const Despacho d = DespachaFerramenta(c.nome);
        EXPECT_EQ(d.comando, c.comando);
        EXPECT_EQ(d.argumento, c.argumento);
        EXPECT_EQ(d.acao, c.acao);
    }
}

// Only the alteration and inclusion windows get a caption. AtualTabelas shows the hourglass, while
// toolBrasIndice and CriticaArquivo do not.
TEST(Despacho, JanelasDoPrestadorComAmpulhetaELegenda) {
    const Despacho alt = DespachaFerramenta("toolAltPrestador");
    EXPECT_TRUE(alt.ampulheta);
    EXPECT_EQ(alt.legenda, "Alteração de Prestador");
    EXPECT_EQ(DespachaFerramenta("toolIncPrestador").legenda, "Inclusão de Prestador");
    EXPECT_TRUE(DespachaFerramenta("ManutencaoPrestador").legenda.isEmpty());
    EXPECT_TRUE(DespachaFerramenta("AtualTabelas").ampulheta);
    EXPECT_FALSE(DespachaFerramenta("toolBrasIndice").ampulheta);
    EXPECT_FALSE(DespachaFerramenta("CriticaArquivo").ampulheta);
}

// The listed rules are the ones the dispatcher applies: no earlier prefix or view rule hides
// one of them, and each name is listed once.
TEST(Despacho, RegrasListadasSaoAsQueODespachoAplica) {
    // Each listed pair of name and Despacho is run back through DespachaFerramenta, and all five
    // fields must match what the list states.
    const auto regras = RegrasDespacho();
    QStringList nomes;
    for (const auto& [nome, d] : regras) {
        SCOPED_TRACE(nome.toStdString());
        nomes << nome;
        EXPECT_NE(d.comando, Comando::Nenhum);
        const Despacho aplicado = DespachaFerramenta(nome);
        EXPECT_EQ(aplicado.comando, d.comando);
        EXPECT_EQ(aplicado.argumento, d.argumento);
        EXPECT_EQ(aplicado.acao, d.acao);
        EXPECT_EQ(aplicado.ampulheta, d.ampulheta);
        EXPECT_EQ(aplicado.legenda, d.legenda);
    }
    // If removing duplicates leaves the count unchanged, no name appears twice in the list.
    const qsizetype total = nomes.size();
    nomes.removeDuplicates();
    EXPECT_EQ(nomes.size(), total);
    for (const char* n : {"ArquivaRegistros", "RestaurarRegistros", "CriticaArquivo", "toolExcPrestador",
                          "Sair", "retornoZUB", "Personalizar", "BarraStatus"})
        EXPECT_TRUE(nomes.contains(QString::fromLatin1(n))) << n;
    // These names are handled by prefix, view or empty-name rules, so they must not appear as
    // exact entries.
    for (const char* n : {"Pasta:ConsultaMedica", "Ação_Novo", "IconesGrandes", ""})
        EXPECT_FALSE(nomes.contains(QString::fromUtf8(n))) << n << ": regra por parte do nome";
}

} // namespace
} // namespace zub
