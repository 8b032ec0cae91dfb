// The main window on a seeded program folder: its bar set against the reference table, the
// first activation, the folders opening into list windows filled from the database, folder
// visibility by provider type, the tool dispatcher, the menus that change with the moment and
// the layout kept between runs.
#include "Dlls/MDIdll/clsColunas.h"
#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/controles/ListaVisual.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/folders/Pastas.h"
#include "program/shell/CatalogoPastas.h"
#include "program/shell/Despacho.h"
#include "program/shell/GlobaisJanela.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/Twips.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmObjS1.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Referencia.h"
#include "testsupport/programa/SementePrograma.h"
#include "testsupport/programa/ui/JanelaPrincipalSemeada.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace zub::teste {
namespace {

using controles::Banda;
using controles::Ferramenta;

// Turns a tool's shortcut code into the name written in the reference table. Codes 1 to 26 become
// Ctrl plus a letter, so 3 gives "Ctrl+C". Codes 27 to 35 become function keys, so 28 gives "F2".
// Code 73 becomes "Del" and 0 gives an empty field. Any other code comes out as "?" followed by
// the number, so an unmapped code still shows up in the table instead of disappearing.
QString NomeTecla(int c) {
    if (c >= 1 && c <= 26)
        return QStringLiteral("Ctrl+") + QChar('A' + c - 1);
    if (c >= 27 && c <= 35)
        return QStringLiteral("F%1").arg(c - 26);
    if (c == 73)
        return QStringLiteral("Del");
    return c == 0 ? QString() : QStringLiteral("?%1").arg(c);
}

// Builds one tab-separated line per tool in the column order that the reference header names. The
// marks field holds only the flags that apply, joined by commas: "grupo" when the tool starts a
// group, "oculta" when hidden, "desabilitada" when disabled, "marcada" when checked. A visible,
// enabled, unchecked tool that starts no group therefore has an empty marks field.
QString Linha(const Ferramenta* f) {
    QStringList marcas;
    if (f->inicioGrupo())
        marcas << QStringLiteral("grupo");
    if (!f->visivel())
        marcas << QStringLiteral("oculta");
    if (!f->habilitada())
        marcas << QStringLiteral("desabilitada");
    if (f->marcada())
        marcas << QStringLiteral("marcada");
    // The order of these nine fields must match the header written into the generated text;
    // reordering them changes every tool line of the reference file.
    return QStringList{f->nome(),
                       f->legenda(),
                       f->descricao(),
                       f->dica(),
                       NomeTecla(f->teclaAtalho()),
                       f->subBanda(),
                       marcas.join(QLatin1Char(',')),
                       QString::number(f->tag()),
                       f->categoria()}
        .join(QLatin1Char('\t'));
}

// Popup breaks out of the switch into the final return, so a popup band reads "popup", as would
// any value outside the three cases.
QString TipoTexto(const Banda* b) {
    switch (b->tipo()) {
    case controles::TipoBanda::BarraMenus:
        return QStringLiteral("menus");
    case controles::TipoBanda::Normal:
        return QStringLiteral("barra");
    case controles::TipoBanda::Popup:
        break;
    }
    return QStringLiteral("popup");
}

// Each helper looks bands up through the window's active bar at the moment of the call, so it sees
// the bands as the window has them after its latest change.
class JanelaPrincipalTeste : public JanelaPrincipalSemeada {
protected:
    Banda* banda(const QString& nome) { return m_mdi->ActiveBar()->banda(nome); }
    Ferramenta* ferramenta(const QString& b, const QString& nome) { return banda(b)->ferramenta(nome); }
    QStringList nomes(const QString& b) {
        QStringList r;
        for (const Ferramenta* f : banda(b)->ferramentas())
            r << f->nome();
        return r;
    }
    QStringList visiveis(const QString& b) {
        QStringList r;
        for (const Ferramenta* f : banda(b)->ferramentas()) {
            if (f->visivel())
                r << f->nome();
        }
        return r;
    }
    // Events are processed after the click so that work the click leaves queued has run before the
    // test looks at the window.
    void clica(const QString& b, const QString& nome) {
        m_mdi->ActiveBar()->clica(ferramenta(b, nome));
        QApplication::processEvents();
    }
    // Returns the texts of every column of one item, as a 0-based list. Item and column numbers
    // start at 1, so column 3 of item 2 is colunas(nome, 2).value(2).
    QStringList colunas(const QString& nome, int item) {
        clsItem it = pasta(nome)->Itens()->Item(item);
        QStringList r;
        for (int c = 1; c <= pasta(nome)->Colunas()->Count(); ++c)
            r << it.ColText(c);
        return r;
    }
    // Counts the subwindows currently in the MDI area, folder windows included.
    int janelas() { return int(m_mdi->areaMDI()->subWindowList().size()); }
};

// ---------------------------------------------------------------------------------------

// Every command a tool's name can lead to has its handler: none is left doing nothing.
TEST(JanelaPrincipalFerramentas, TodoComandoDoDespachoTemTratamento) {
    // The expected set is the five fixed commands plus the command of every dispatch rule. Repeats
    // are harmless because only membership in the handled list is checked.
    const QList<Comando> tratados = frmMDI::ComandosTratados();
    QList<Comando> pedidos = {Comando::AbrePasta, Comando::AcaoPasta, Comando::AcaoAtiva,
                              Comando::FecharPasta, Comando::Visao};
    for (const auto& [nome, d] : RegrasDespacho())
        pedidos << d.comando;
    for (const Comando c : pedidos)
        EXPECT_TRUE(tratados.contains(c)) << "comando " << int(c);
    // Nenhum is checked on its own: it must not appear among the handled commands.
    EXPECT_FALSE(tratados.contains(Comando::Nenhum));
}

TEST_F(JanelaPrincipalTeste, BarrasConferemComATabelaDeReferencia) {
    // The window as its loading leaves it, before the first activation, written in the
    // reference's form: the catalogue, then each band with its header and its tools.
    m_mdi = new frmMDI();
    controles::Barra* bar = m_mdi->ActiveBar();
    QString gerado = QStringLiteral(
        "# The main window's bar set right after loading, before its first activation.\n"
        "# [band] name | caption | kind | visible; then one tool per line:\n"
        "# name, caption, description, tooltip, key, opens, marks, tag, category (tab-separated).\n"
        "[catalogo]\n");
    for (const Ferramenta* t : bar->ferramentas())
        gerado += Linha(t) + QLatin1Char('\n');
    // Popup bands write "-" in the visible field, so the reference records visibility only for the
    // menu bar and the toolbars.
    for (const Banda* b : bar->bandas()) {
        const QString visivel = b->tipo() == controles::TipoBanda::Popup
                                    ? QStringLiteral("-")
                                    : (b->visivel() ? QStringLiteral("visivel") : QStringLiteral("oculta"));
        gerado += QStringList{QStringLiteral("[banda]"), b->nome(), b->legenda(), TipoTexto(b), visivel}.join(
                      QLatin1Char('\t')) +
                  QLatin1Char('\n');
        for (const Ferramenta* t : b->ferramentas()) {
            gerado += Linha(t) + QLatin1Char('\n');
            // What the menu or button shows is the tool's own caption, not its sub-band's.
            EXPECT_EQ(t->acao()->text().section(QLatin1Char('\t'), 0, 0).toStdString(),
                      t->legenda().toStdString())
                << "banda " << b->nome().toStdString() << ", ferramenta " << t->nome().toStdString();
        }
    }
    // The band count is checked separately from the reference text comparison.
    EXPECT_EQ(bar->bandas().size(), 23);
    // The generated text is compared, as UTF-8, with barras_principais.txt in the forms reference
    // folder.
    EXPECT_TRUE(
        ComparaReferenciaEm(QStringLiteral(ZUB_REFERENCIA_FORMS), gerado.toUtf8(), "barras_principais.txt"));
}

TEST_F(JanelaPrincipalTeste, PrimeiraAtivacaoPoeONomeDoPrestadorEAjustaAsBarras) {
    // Opens the window on the default seed: a complete provider, no electronic appeal.
    abreJanelaPrincipal();
    // The joined messages are printed only when the check fails, to show which dialogs appeared.
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join(" | ").toStdString();
    EXPECT_EQ(m_mdi->windowTitle(), "ZUB - Digitação e Validação de Cobrança - " + NomePrestadorSemente);
    EXPECT_TRUE(banda(BandaPastas)->visivel());
    EXPECT_FALSE(banda(BandaPastas)->barraFerramentas()->isHidden());
    EXPECT_FALSE(ferramenta("BarraFerramentas", "RelResumo")->visivel()) << "escondida pelo catálogo";
    EXPECT_FALSE(ferramenta("mnuFerramentas", "Reanalise")->visivel());
    // With the default seed, the electronic-appeal flag stays "0" and no folder window is counted
    // yet.
    EXPECT_EQ(sFazRecursoEletronico, "0");
    EXPECT_EQ(iQtdJanelasPasta, 0);
    EXPECT_EQ(m_mdi->contextoAjuda(), 8);
    // Showing the window again repeats nothing of the first activation.
    m_mdi->setWindowTitle("outro");
    m_mdi->hide();
    m_mdi->show();
    QApplication::processEvents();
    EXPECT_EQ(m_mdi->windowTitle(), "outro");
}

TEST_F(JanelaPrincipalTeste, RecursoEletronicoMantemAFerramentaDeRecurso) {
    Semente s;
    // With electronic appeal seeded, the flag becomes "1" and the Reanalise tool stays visible,
    // unlike the default seed where it is hidden.
    s.recursoEletronico = true;
    abreJanelaPrincipal(s);
    EXPECT_EQ(sFazRecursoEletronico, "1");
    EXPECT_TRUE(ferramenta("mnuFerramentas", "Reanalise")->visivel());
}

TEST_F(JanelaPrincipalTeste, PrestadorIncompletoPedeAtualizacao) {
    Semente s;
    // An incomplete provider record makes the first activation ask for the missing data.
    s.completo = false;
    abreJanelaPrincipal(s);
    // One provider: the selection first, then the provider form; both come with later
    // versions and say so.
    const QStringList m = dialogos().mensagens();
    // ASSERT rather than EXPECT, so m[0] and m[1] are never read from a shorter list.
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], TextoNaoDisponivel("Selecionar Prestador"));
    EXPECT_EQ(m[1], TextoNaoDisponivel("Manutenção de Prestador"));
    // Even after both messages, the title still carries the seeded provider's name.
    EXPECT_EQ(m_mdi->windowTitle(), "ZUB - Digitação e Validação de Cobrança - " + NomePrestadorSemente);
}

TEST_F(JanelaPrincipalTeste, TipoDoPrestadorMostraSoAsPastasQuePermite) {
    // One case per provider type, listing the folders expected visible; the same order must hold
    // in all three bands.
    struct Caso {
        int tipo;
        QStringList pastas;
    };
    const QList<Caso> casos = {
        {2,
         {"ConsultaMedica", "ProntoAtendimento", "AtendimentoComplementar", "ContaHospitalar",
          "ContaAmbulatorial"}},
        {5, {"ConsultaMedica", "AtendimentoComplementar"}},
        {9, {"ConsultaMedica"}}, // no row for the type: only the consultation notes
    };
    // Each case opens and closes its own window.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Semente s;
        s.tipo = c.tipo;
        abreJanelaPrincipal(s);
        // The folders bar and the Open menu list "Pasta:" tools; the New menu lists "PastaNova:"
        // tools for the same folders.
        QStringList abrir, novo;
        for (const QString& p : c.pastas) {
            abrir << "Pasta:" + p;
            novo << "PastaNova:" + p;
        }
        EXPECT_EQ(visiveis(BandaPastas), abrir);
        EXPECT_EQ(visiveis(BandaAbrirPasta), abrir);
        EXPECT_EQ(visiveis(BandaNovoObjeto), novo);
        fechaJanelaPrincipal();
        // The databases are reset and the seeded provider, configuration and data files are
        // removed, so the next case seeds everything again with its own type.
        ReiniciaBancos();
        QFile::remove(ArquivoPrestadorSemente());
        QFile::remove(ArquivoConfiguracaoSemente());
        QFile::remove(caminho("Dados/ZubWin.Mdb"));
    }
}

TEST_F(JanelaPrincipalTeste, ColunasDeNumerosOrdenamComoNumeros) {
    abreJanelaPrincipal();
    clica(BandaPastas, "Pasta:ConsultaMedica");
    clsPasta* p = pasta("ConsultaMedica");
    ASSERT_EQ(p->Itens()->Count(), 3);
    // Numbers of different widths: as texts, 1000 would come between 100 and 101.
    const QStringList numeros = {"1000", "101", "100"};
    for (int i = 1; i <= 3; ++i)
        p->Itens()->Item(i).defineColText(3, numeros[i - 1]);
    // Sorts the folder by column 3.
    p->ClassificaColuna(3, 0);
    QStringList ordem;
    for (int i = 1; i <= 3; ++i)
        ordem << colunas("ConsultaMedica", i).value(2);
    EXPECT_EQ(ordem, (QStringList{"100", "101", "1000"}));
}

TEST_F(JanelaPrincipalTeste, AbrirAPastaDeConsultasMostraColunasItensEContagem) {
    abreJanelaPrincipal();
    clica(BandaPastas, "Pasta:ConsultaMedica");
    // Clicking the folders bar entry must initialize the folder, create its window and make it the
    // active folder.
    clsPasta* p = pasta("ConsultaMedica");
    ASSERT_TRUE(p->Inicializada());
    frmObjS1* j = m_mdi->janelaPasta("ConsultaMedica");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(p->janelaMDI()->windowTitle(), "Consultas Médicas");
    EXPECT_EQ(m_mdi->oKvInterface().PastaAtiva(), p);
    EXPECT_EQ(iQtdJanelasPasta, 1);
    ASSERT_EQ(p->Colunas()->Count(), 3);
    EXPECT_EQ(p->Colunas()->Item(2).Text(), "Mês");
    // The three stored consultation notes, ordered; the temporary copy is not listed.
    ASSERT_EQ(p->Itens()->Count(), 3);
    EXPECT_EQ(colunas("ConsultaMedica", 1), (QStringList{"2026", "10", "101"}));
    EXPECT_EQ(colunas("ConsultaMedica", 3), (QStringList{"2026", "11", "103"}));
    // In this folder an item's key is its tag with "*" in front: item 2 has tag "2" and key "*2".
    EXPECT_EQ(p->Itens()->Item(2).Key(), "*2");
    EXPECT_EQ(p->Itens()->Item(2).Tag(), "2");
    // Item 2 is in the sent category and item 1 in the to-send category.
    EXPECT_EQ(p->Itens()->Item(2).Categoria().toString(), "Enviado");
    EXPECT_EQ(p->Itens()->Item(1).Categoria().toString(), "AEnviar");
    EXPECT_EQ(j->lblTotalItens()->text(), "3 Notas encontradas.");
    // The folder's menus and its window's action bar.
    EXPECT_EQ(nomes("mnuAcoesConsultaMedica"),
              (QStringList{"Ação_Pesquisar", "Ação_Novo", "Ação_Editar", "Ação_Excluir", "Ação_GeraArquivo",
                           "Relatorios", "Ação_CopiaNota"}));
    EXPECT_EQ(nomes("mnuAcConsultaMedicaRelat"),
              (QStringList{"Ação_RelacaoConsulta", "Ação_RelatorioCritica"}));
    EXPECT_EQ(ferramenta("mnuAcConsultaMedicaRelat", "Ação_RelacaoConsulta")->legenda().remove('&'),
              "Relação de Consultas");
    // The window's action bar has the same tools as the folder's action menu, except Relatorios,
    // which only opens the reports submenu.
    QStringList barra;
    for (const Ferramenta* f : j->bandaAcoes()->ferramentas())
        barra << f->nome();
    EXPECT_EQ(barra, (QStringList{"Ação_Pesquisar", "Ação_Novo", "Ação_Editar", "Ação_Excluir",
                                  "Ação_GeraArquivo", "Ação_CopiaNota"}));
    // The menu bar's Objeto entry is shown and opens this folder's action menu.
    EXPECT_TRUE(ferramenta("mnuBarra", "Objeto")->visivel());
    EXPECT_EQ(ferramenta("mnuBarra", "Objeto")->subBanda(), "mnuAcoesConsultaMedica");
    for (const char* t : {"Atualizar", "SelecionarTudo", "InverterSelecao"})
        EXPECT_TRUE(ferramenta("mnuEditar", t)->habilitada()) << t;

    // Opening it again brings the same window forward.
    clica(BandaAbrirPasta, "Pasta:ConsultaMedica");
    EXPECT_EQ(janelas(), 1);
    EXPECT_EQ(iQtdJanelasPasta, 1);

    // Closing and opening again: a new window, the actions once each.
    clica("mnuArquivo", "FecharPasta");
    EXPECT_FALSE(p->Inicializada());
    EXPECT_EQ(iQtdJanelasPasta, 0);
    for (const char* t : {"Atualizar", "SelecionarTudo", "InverterSelecao"})
        EXPECT_FALSE(ferramenta("mnuEditar", t)->habilitada()) << t;
    clica(BandaPastas, "Pasta:ConsultaMedica");
    EXPECT_EQ(iQtdJanelasPasta, 1);
    // After reopening there are still seven actions, so opening the folder again does not add them
    // a second time.
    EXPECT_EQ(nomes("mnuAcoesConsultaMedica").size(), 7);
    EXPECT_EQ(p->Itens()->Count(), 3);
}

TEST_F(JanelaPrincipalTeste, PastaDeContasListaContaSemDataFinal) {
    abreJanelaPrincipal();
    clica(BandaPastas, "Pasta:ContaHospitalar");
    clsPasta* p = pasta("ContaHospitalar");
    ASSERT_TRUE(p->Inicializada());
    ASSERT_EQ(p->Colunas()->Count(), 7);
    EXPECT_EQ(p->Colunas()->Item(3).Text(), "Data Final");
    // The streamed text is only the failure message.
    EXPECT_EQ(p->Colunas()->Item(3).Alignment(), 1) << "a data à direita";
    ASSERT_EQ(p->Itens()->Count(), 2);
    // The first column shows year and month, then " - ", then the number padded to five digits, as
    // in "202610 - 00012".
    EXPECT_EQ(colunas("ContaHospitalar", 1), (QStringList{"202610 - 00012", "03", "09/10/2026",
                                                          "1234567890123", "Maria Silva", "4455", "J18"}));
    EXPECT_EQ(colunas("ContaHospitalar", 2).value(2), "") << "sem data final, a coluna fica vazia";
    // The key holds the same digits with "*" in front, "*20261000012". The tag holds "p" with the
    // year, then the month, then the unpadded number "12", each followed by Chr128().
    EXPECT_EQ(p->Itens()->Item(1).Key(), "*20261000012");
    EXPECT_EQ(p->Itens()->Item(1).Tag(),
              QStringLiteral("p2026") + Chr128() + "10" + Chr128() + "12" + Chr128());
    EXPECT_EQ(p->Itens()->Item(1).Categoria().toString(), "Enviado");
    EXPECT_EQ(m_mdi->janelaPasta("ContaHospitalar")->lblTotalItens()->text(),
              "2 Contas Hospitalares encontradas.");
}

// Rows that cannot be listed are not left out without a word: the folder says how many.
TEST_F(JanelaPrincipalTeste, LinhasQueNaoSeListamSaoContadasAoUsuario) {
    abreJanelaPrincipal();
    // Inserted straight into the table with a month of 'x', which is not a number, so this row
    // cannot be listed.
    bdPrestador.executa("INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, Nome, Transmitido) "
                        "VALUES (0, 2026, 'x', 20, 1, 'Sem Mês', 0)");
    clica(BandaPastas, "Pasta:ContaHospitalar");
    // The two readable bills are still listed; the bad row is left out and counted in one
    // exclamation dialog.
    EXPECT_EQ(pasta("ContaHospitalar")->Itens()->Count(), 2);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "Na pasta Contas Hospitalares, 1 registro não pôde ser listado: falta-lhe um ano, mês, número "
              "ou lote legível.");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
    // Refilled with two such rows, the count follows; once they are gone, nothing is said.
    bdPrestador.executa("INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, Nome, Transmitido) "
                        "VALUES (0, 'y', 10, 21, 1, 'Sem Ano', 0)");
    // Cleared before each refresh, so only the messages from that refresh are counted.
    dialogos().limpa();
    clica("mnuEditar", "Atualizar");
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Na pasta Contas Hospitalares, 2 registros não puderam ser listados: falta-lhes um "
                          "ano, mês, número ou lote legível."});
    // Once both bad rows are deleted, a refresh lists the two bills and shows no dialog.
    bdPrestador.executa("DELETE FROM ContaHospitalar WHERE Numero IN (20, 21)");
    dialogos().limpa();
    clica("mnuEditar", "Atualizar");
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    EXPECT_EQ(pasta("ContaHospitalar")->Itens()->Count(), 2);
}

TEST_F(JanelaPrincipalTeste, FalhaAoPreencherNaoDeixaJanela) {
    abreJanelaPrincipal();
    {
        ConexaoAvulsa c(ArquivoPrestadorSemente(), false);
        // Renaming NotaDes makes the Pronto Atendimento fill fail, as the routine name in the
        // error shows.
        c.executa("ALTER TABLE NotaDes RENAME TO NotaDesFora");
    }
    // Queues the answer for the error dialog that the failed fill shows.
    dialogos().respondeErro(false);
    clica(BandaPastas, "Pasta:ProntoAtendimento");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].tipo, Exibicao::Erro);
    EXPECT_EQ(dialogos().exibidas()[0].erro.rotina, "MontaPastaProntoAtendimento");
    EXPECT_FALSE(pasta("ProntoAtendimento")->Inicializada());
    // Events are processed so that a subwindow whose removal is queued is gone before the windows
    // are counted.
    QApplication::processEvents();
    EXPECT_EQ(janelas(), 0);
    EXPECT_EQ(iQtdJanelasPasta, 0);
    // Put right, the folder opens from the start.
    {
        ConexaoAvulsa c(ArquivoPrestadorSemente(), false);
        c.executa("ALTER TABLE NotaDesFora RENAME TO NotaDes");
    }
    clica(BandaPastas, "Pasta:ProntoAtendimento");
    EXPECT_EQ(pasta("ProntoAtendimento")->Itens()->Count(), 2);
    // With the table named back, the folder opens as if for the first time: two items and all
    // seven actions.
    EXPECT_EQ(nomes("mnuAcoesProntoAtendimento").size(), 7);
}

TEST_F(JanelaPrincipalTeste, FiltroDeNomeComAspasETextoSQLEhSoTexto) {
    abreJanelaPrincipal();
    clica(BandaPastas, "Pasta:ContaHospitalar");
    clsPasta* p = pasta("ContaHospitalar");
    const QString c = Chr128();
    struct Caso {
        QString nome;
        int itens;
    };
    // The accented name with an apostrophe matches in either letter case. The quote-and-SQL texts
    // and "%" match nothing, so they are read as plain name text. "**" matches both bills.
    const QList<Caso> casos = {{"*D'Ávila*", 1},     {"*d'ávila*", 1},
                               {"*' OR '1'='1*", 0}, {"*'; DELETE FROM ContaHospitalar; --*", 0},
                               {"*%*", 0},           {"**", 2}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome.toStdString());
        // The name pattern is placed after four Chr128() marks with nothing between them. Each
        // refresh then refills the folder with that filter.
        sFiltroContaHospitalar = c + c + c + c + k.nome;
        clica("mnuEditar", "Atualizar");
        EXPECT_EQ(p->Itens()->Count(), k.itens);
    }
    // The table still has two rows, so the text holding DELETE never ran as a statement.
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM ContaHospitalar").toInt(), 2);
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(JanelaPrincipalTeste, PesquisarAbreODialogoDaPasta) {
    abreJanelaPrincipal();
    clica(BandaPastas, "Pasta:ContaAmbulatorial");
    QString titulo;
    // The callback runs on the next modal dialog: it records the title and closes the dialog so
    // the click can return. The returned object is kept in modal until the end of the test.
    auto modal = NaProximaModal([&](QDialog* d) {
        titulo = d->windowTitle();
        d->close();
    });
    clica("mnuAcoesContaAmbulatorial", "Ação_Pesquisar");
    EXPECT_EQ(titulo, "Pesquisa Conta Ambulatorial");
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(JanelaPrincipalTeste, FuncoesAindaSemJanelaAvisamOUsuario) {
    abreJanelaPrincipal();
    struct Caso {
        const char* banda;
        const char* ferramenta;
        const char* descricao;
    };
    // Each case clicks one tool and expects exactly one information dialog, with
    // TextoNaoDisponivel of that case's description.
    const Caso casos[] = {{"mnuFerramentas", "Parametrizar", "Parametrização"},
                          {"mnuFerramentas", "CopiaSeguranca", "Cópia de Segurança"},
                          {"popupTabelas", "AtualBrasIndice", "Atualiza BrasIndice"},
                          {"popupLaudosOnline", "transmissaoZUB", "Transmitir"},
                          {"mnuPrestador", "toolAltPrestador", "Alterar Prestador"},
                          {"mnuANovoObjeto", "PastaNova:ContaHospitalar", "Novo"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.ferramenta);
        // Cleared before each click, so the size check counts only this tool's dialog.
        dialogos().limpa();
        clica(k.banda, k.ferramenta);
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_EQ(dialogos().exibidas()[0].texto, TextoNaoDisponivel(k.descricao));
        EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Informacao);
    }
    // A folder action from the list: Enter on a selected note runs its default action.
    clica(BandaPastas, "Pasta:ConsultaMedica");
    dialogos().limpa();
    frmObjS1* j = m_mdi->janelaPasta("ConsultaMedica");
    // With item 2 selected, Enter (key 13) runs the folder's default action, Editar.
    j->lvwSelecao()->defineItemSelecionado(2);
    emit j->lvwSelecao()->teclaPressionada(13);
    EXPECT_EQ(dialogos().mensagens(), QStringList{TextoNaoDisponivel("Editar")});
    // Enter with nothing selected passes nothing.
    dialogos().limpa();
    // With selection 0 there is no item, so Enter shows nothing.
    j->lvwSelecao()->defineItemSelecionado(0);
    emit j->lvwSelecao()->teclaPressionada(13);
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    // A registered window opens instead of the message.
    QStringList pedidos;
    // While frmConsultaM1 is registered, Enter on item 1 calls the handler with the folder and
    // form names instead of showing the message.
    RegistraFormulario("frmConsultaM1",
                       [&](const PedidoFormulario& p) { pedidos << p.pasta + "/" + p.nome; });
    j->lvwSelecao()->defineItemSelecionado(1);
    emit j->lvwSelecao()->teclaPressionada(13);
    // Registering an empty function removes the handler, so the registration does not last beyond
    // this test.
    RegistraFormulario("frmConsultaM1", {});
    EXPECT_EQ(pedidos, QStringList{"ConsultaMedica/frmConsultaM1"});
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

// A provider database without a current provider (code 0) lists its folders, but generates no
// billing file: the user is told to enter the provider first.
TEST_F(JanelaPrincipalTeste, GerarArquivoSemPrestadorAtualPedeOPrestador) {
    abreJanelaPrincipal();
    clica(BandaPastas, "Pasta:ConsultaMedica");
    // The provider number is set to 0 after opening, so the folder is already listed when the file
    // generation is tried.
    lNumeroPrestador = 0;
    dialogos().limpa();
    clica("mnuAcoesConsultaMedica", "Ação_GeraArquivo");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "Não é possível gerar arquivo. Entre com os dados de prestador em Ferramentas.");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
    // The folder's other actions go on.
    dialogos().limpa();
    // Novo still shows its usual message, so only file generation depends on the provider number.
    clica("mnuAcoesConsultaMedica", "Ação_Novo");
    EXPECT_EQ(dialogos().mensagens(), QStringList{TextoNaoDisponivel("Novo")});
}

TEST_F(JanelaPrincipalTeste, NovoSemPastaAtivaNadaFazEComPastaAtivaRodaANovaAcao) {
    abreJanelaPrincipal();
    // With no active folder, the toolbar's Novo does nothing at all, not even a message.
    clica("BarraFerramentas", "Novo");
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    clica(BandaPastas, "Pasta:ProntoAtendimento");
    clica("BarraFerramentas", "Novo");
    EXPECT_EQ(dialogos().mensagens(), QStringList{TextoNaoDisponivel("Novo")});
}

TEST_F(JanelaPrincipalTeste, ReorganizarPerguntaAntesENaoNadaFaz) {
    abreJanelaPrincipal();
    // The "no" answer is queued before the click, so the question is answered and nothing further
    // happens.
    dialogos().responde(Resposta::Nao);
    clica("mnuFerramentas", "ReorganizaBD");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto, "Deseja reorganizar banco de dados?");
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Reorganizar banco de dados");
}

TEST_F(JanelaPrincipalTeste, ExclusaoDoPrestadorRecusadaComNotasGuardadas) {
    abreJanelaPrincipal();
    // With the seeded notes stored, the removal is refused with one critical dialog.
    clica("mnuPrestador", "toolExcPrestador");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Exclusão de Prestador");
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "Existem notas para o prestador atual. \n\rÉ necessário excluir as notas "
              "para liberar o prestador.");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Critico);
    // Without notes or bills the removal window is next (it comes with a later version).
    bdPrestador.executa("DELETE FROM ContaAmbulatorial");
    bdPrestador.executa("DELETE FROM ContaHospitalar");
    bdPrestador.executa("DELETE FROM NotaDes WHERE Tmp = 0");
    dialogos().limpa();
    // The title is changed first, so the check below shows that the attempt resets it to the main
    // title with the provider's name.
    m_mdi->setWindowTitle("antes");
    clica("mnuPrestador", "toolExcPrestador");
    EXPECT_EQ(dialogos().mensagens(), QStringList{TextoNaoDisponivel("Excluir Prestador")});
    EXPECT_EQ(m_mdi->windowTitle(), TituloPrincipal + NomePrestadorSemente);
}

TEST_F(JanelaPrincipalTeste, MenuDoPrestadorSegueAsJanelasAbertas) {
    abreJanelaPrincipal();
    // Opens the band first, so its states are recomputed as when the user opens the menu. It then
    // returns each tool's enabled state as "0" or "1".
    auto estados = [&] {
        m_mdi->BandOpen(banda("mnuPrestador"));
        QStringList r;
        for (const Ferramenta* f : banda("mnuPrestador")->ferramentas())
            r << QString::number(f->habilitada());
        return r;
    };
    // The last is the local mode's provider list.
    EXPECT_EQ(estados(), (QStringList{"0", "1", "1", "1", "1"})) << "um prestador: nada a selecionar";
    clica(BandaPastas, "Pasta:ConsultaMedica");
    // With a folder window open, all five provider tools are disabled.
    EXPECT_EQ(estados(), (QStringList{"0", "0", "0", "0", "0"}));
}

TEST_F(JanelaPrincipalTeste, MenusQueMudamComOMomento) {
    abreJanelaPrincipal();
    // No recent folder: the four slots hidden.
    m_mdi->BandOpen(banda("mnuArquivo"));
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(ferramenta("mnuArquivo", QStringLiteral("ObjetoRecente%1").arg(i))->visivel());
    // No open window: only the arrangement tools, disabled.
    m_mdi->BandOpen(banda("mnuJanela"));
    // The three arrangement entries share one name; the cascade test tells them apart by tag.
    EXPECT_EQ(nomes("mnuJanela"), (QStringList{"ArrangeForms", "ArrangeForms", "ArrangeForms"}));
    EXPECT_FALSE(ferramenta("mnuJanela", "ArrangeForms")->habilitada());

    // Opened in an order that is not the captions' order: the list goes by caption.
    clica(BandaPastas, "Pasta:ProntoAtendimento");
    clica(BandaPastas, "Pasta:ConsultaMedica");
    clica(BandaPastas, "Pasta:ContaHospitalar");
    m_mdi->BandOpen(banda("mnuJanela"));
    // The three arrangement entries plus one entry per open window. Indices 3 to 5 are the window
    // entries.
    ASSERT_EQ(banda("mnuJanela")->conta(), 6);
    EXPECT_TRUE(ferramenta("mnuJanela", "ArrangeForms")->habilitada());
    QStringList legendas, marcadas;
    for (int i = 3; i < 6; ++i) {
        legendas << banda("mnuJanela")->ferramenta(i)->legenda();
        marcadas << QString::number(banda("mnuJanela")->ferramenta(i)->marcada());
    }
    // Sorted by caption and numbered &1 to &3, even though they were opened as Pronto, Consultas,
    // Contas.
    EXPECT_EQ(legendas,
              (QStringList{"&1 Consultas Médicas", "&2 Contas Hospitalares", "&3 Pronto Atendimentos"}));
    // Contas Hospitalares, opened last, is the active window, so only its entry is checked.
    EXPECT_EQ(marcadas, (QStringList{"0", "1", "0"})) << "a janela ativa";
    EXPECT_EQ(banda("mnuJanela")->ferramenta(3)->descricao(), "Exibe a janela Consultas Médicas");
    // Each entry activates its own window.
    m_mdi->ActiveBar()->clica(banda("mnuJanela")->ferramenta(5));
    EXPECT_EQ(m_mdi->oKvInterface().PastaAtiva(), pasta("ProntoAtendimento"));
    // The menu is opened again before the next click, so the entries reflect the new active
    // window.
    m_mdi->BandOpen(banda("mnuJanela"));
    m_mdi->ActiveBar()->clica(banda("mnuJanela")->ferramenta(3));
    EXPECT_EQ(m_mdi->oKvInterface().PastaAtiva(), pasta("ConsultaMedica"));

    // The sort entries of the active folder.
    m_mdi->BandOpen(banda("mnuExOrganizar"));
    QStringList descricoes, tags;
    legendas.clear();
    for (const Ferramenta* f : banda("mnuExOrganizar")->ferramentas()) {
        legendas << f->legenda();
        descricoes << f->descricao();
        tags << QString::number(f->tag());
    }
    EXPECT_EQ(legendas, (QStringList{"por A&no", "por &Mês", "por N&úmero", "&Auto Organizar"}));
    EXPECT_EQ(descricoes.mid(0, 3), (QStringList{"Organiza os ícones por Ano", "Organiza os ícones por Mês",
                                                 "Organiza os ícones por Número"}));
    EXPECT_EQ(tags.mid(0, 3), (QStringList{"1", "2", "3"}));

    // Closing the consultation folder makes it the first recent one.
    clica("mnuArquivo", "FecharPasta");
    m_mdi->BandOpen(banda("mnuArquivo"));
    const Ferramenta* slot = banda("mnuArquivo")->ferramenta(5);
    EXPECT_EQ(slot->nome(), "Pasta:ConsultaMedica");
    // The slot uses the folder's singular caption, not the window's plural title.
    EXPECT_EQ(slot->legenda(), "&1 Consulta Médica");
    EXPECT_EQ(slot->descricao(), "Abre a pasta de Consultas Médicas");
    EXPECT_TRUE(slot->visivel());
    EXPECT_FALSE(banda("mnuArquivo")->ferramenta(6)->visivel());
    // Its slot opens the folder again.
    m_mdi->ActiveBar()->clica(banda("mnuArquivo")->ferramenta(5));
    EXPECT_TRUE(pasta("ConsultaMedica")->Inicializada());
}

TEST_F(JanelaPrincipalTeste, DicasNaBarraDeStatus) {
    abreJanelaPrincipal();
    // Right after opening, the status bar reads "Pronto".
    EXPECT_EQ(m_mdi->textoStatus(), "Pronto");
    m_mdi->ToolHover(ferramenta("mnuArquivo", "Sair"));
    EXPECT_EQ(m_mdi->textoStatus(), "Finaliza sua sessão e sai do aplicativo");
    m_mdi->ToolHover(ferramenta("mnuFerramentas", "CriticaArquivo"));
    // A tool without a description empties the status text.
    EXPECT_EQ(m_mdi->textoStatus(), "") << "sem descrição, o painel fica vazio";
    m_mdi->MenuTitleHover(ferramenta("mnuBarra", "Exibir"));
    EXPECT_EQ(m_mdi->textoStatus(), "Contém comandos para alterar a forma de exibição do aplicativo");
    // A menu-title hover over a tool that is not a menu title leaves the previous text in place.
    m_mdi->MenuTitleHover(ferramenta("mnuArquivo", "Sair"));
    EXPECT_EQ(m_mdi->textoStatus(), "Contém comandos para alterar a forma de exibição do aplicativo");
    // Ending the hover empties the text instead of going back to "Pronto".
    m_mdi->HoverEnd();
    EXPECT_EQ(m_mdi->textoStatus(), "");
}

TEST_F(JanelaPrincipalTeste, LayoutGuardadoAoSairERestauradoNaProximaExecucao) {
    // The first run keeps only where the window stood; from the second on, its bars too.
    abreJanelaPrincipal();
    // The first run only opens and exits. The second run is the one whose status bar, toolbar and
    // geometry are changed.
    clica("mnuArquivo", "Sair");
    fechaJanelaPrincipal();
    ReiniciaBancos();
    abreJanelaPrincipal({}, false);
    // Leaving the maximized state makes the set geometry the normal one that the exit stores and
    // the next run restores.
    m_mdi->showNormal();
    m_mdi->setGeometry(60, 40, 900, 600);
    QApplication::processEvents();
    clica("mnuExibir", "BarraStatus");
    EXPECT_TRUE(m_mdi->StatusBar()->isHidden());
    EXPECT_FALSE(ferramenta("mnuExibir", "BarraStatus")->marcada());
    // The toolbar switch of the standard toolbar hides it.
    m_mdi->BandOpen(banda("mnuExBarra"));
    Ferramenta* padrao = nullptr;
    // The switch for the standard toolbar is the mnuExBarra entry whose tag equals that band's
    // index in the bar.
    for (Ferramenta* f : banda("mnuExBarra")->ferramentas()) {
        if (f->tag() == m_mdi->ActiveBar()->indiceBanda(banda("BarraFerramentas")))
            padrao = f;
    }
    ASSERT_NE(padrao, nullptr);
    m_mdi->ActiveBar()->clica(padrao);
    EXPECT_FALSE(banda("BarraFerramentas")->visivel());
    // A folder is left open, so the exit also has to close it before the layout is stored.
    clica(BandaPastas, "Pasta:ConsultaMedica");
    clica("mnuArquivo", "Sair");
    // After Sair, the window is either already deleted, which the guarded pointer shows as null,
    // or hidden.
    EXPECT_TRUE(m_mdi.isNull() || !m_mdi->isVisible());
    fechaJanelaPrincipal();
    ReiniciaBancos();

    // The third run must restore the non-maximized geometry, the hidden status bar and the hidden
    // standard toolbar.
    abreJanelaPrincipal({}, false);
    EXPECT_FALSE(m_mdi->isMaximized());
    EXPECT_EQ(m_mdi->geometry(), QRect(60, 40, 900, 600));
    EXPECT_TRUE(m_mdi->StatusBar()->isHidden());
    EXPECT_FALSE(banda("BarraFerramentas")->visivel());
    EXPECT_TRUE(banda(BandaPastas)->visivel());
    // The restored toolbar keeps the states the window defines for its tools.
    EXPECT_FALSE(ferramenta("BarraFerramentas", "Imprimir")->visivel());
    EXPECT_FALSE(ferramenta("BarraFerramentas", "ItemAnterior")->visivel());
    EXPECT_FALSE(ferramenta("BarraFerramentas", "IconesGrandes")->habilitada());
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(JanelaPrincipalTeste, SairFechaAsPastasAntesDeGuardar) {
    abreJanelaPrincipal();
    clica(BandaPastas, "Pasta:ConsultaMedica");
    clica(BandaPastas, "Pasta:ContaAmbulatorial");
    EXPECT_EQ(iQtdJanelasPasta, 2);
    clica("mnuArquivo", "Sair");
    // Exiting closes both folders; both are then listed as recent.
    EXPECT_EQ(iQtdJanelasPasta, 0);
    EXPECT_FALSE(pasta("ConsultaMedica")->Inicializada());
    EXPECT_EQ(m_mdi->oKvInterface().PastasRecentes().Count(), 2);
}

TEST_F(JanelaPrincipalTeste, AtualizaPastasRefazSoAsAbertasEFechaAQueFalha) {
    abreJanelaPrincipal();
    clica(BandaPastas, "Pasta:ConsultaMedica");
    clica(BandaPastas, "Pasta:ProntoAtendimento");
    // A new consultation note and a new ambulatory bill are inserted. Only the folders already
    // open are refilled, so Consultas goes from 3 to 4 items and Contas Ambulatoriais stays
    // closed.
    bdPrestador.executa("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, Transmitido) "
                        "VALUES (0, 25, 2026, 12, 104, 4, 0)");
    bdPrestador.executa("INSERT INTO ContaAmbulatorial (Tmp, Ano, Mes, Numero, Dia, Nome, Transmitido) "
                        "VALUES (0, 2026, 12, 8, 1, 'Nova', 0)");
    m_mdi->AtualizaPastas();
    EXPECT_EQ(pasta("ConsultaMedica")->Itens()->Count(), 4);
    EXPECT_EQ(m_mdi->janelaPasta("ConsultaMedica")->lblTotalItens()->text(), "4 Notas encontradas.");
    EXPECT_FALSE(pasta("ContaAmbulatorial")->Inicializada()) << "uma pasta fechada não é aberta";

    // Which item is selected, as the billing-file forms ask.
    frmObjS1* j = m_mdi->janelaPasta("ConsultaMedica");
    // Selecting item 4 makes ItemSelecionado true for "*4". It stays false for an unselected key,
    // for a key not in the list and for a folder with no window.
    j->lvwSelecao()->defineSelecionado(4, true);
    EXPECT_TRUE(ItemSelecionado("*4", "ConsultaMedica"));
    EXPECT_FALSE(ItemSelecionado("*1", "ConsultaMedica"));
    EXPECT_FALSE(ItemSelecionado("*99", "ConsultaMedica"));
    EXPECT_FALSE(ItemSelecionado("*20261100007", "ContaAmbulatorial")) << "pasta sem janela";

    // A folder whose fill fails is closed; the others stay.
    bdPrestador.executa("ALTER TABLE NotaDes RENAME TO NotaDesFora");
    dialogos().respondeErro(false).respondeErro(false);
    m_mdi->AtualizaPastas();
    QApplication::processEvents();
    // Both failing folders are closed, which leaves no folder window open.
    EXPECT_FALSE(pasta("ConsultaMedica")->Inicializada());
    EXPECT_FALSE(pasta("ProntoAtendimento")->Inicializada());
    EXPECT_EQ(iQtdJanelasPasta, 0);
    EXPECT_EQ(dialogos().exibidas().size(), 2);
    // The table is renamed back, so the provider database ends the test with its usual tables.
    bdPrestador.executa("ALTER TABLE NotaDesFora RENAME TO NotaDes");
}

TEST_F(JanelaPrincipalTeste, JanelaDaPastaGuardaOsTamanhosMinimos) {
    abreJanelaPrincipal();
    clica(BandaPastas, "Pasta:ConsultaMedica");
    frmObjS1* j = m_mdi->janelaPasta("ConsultaMedica");
    QMdiSubWindow* sub = pasta("ConsultaMedica")->janelaMDI();
    // The window is shrunk far below its minimum: the list keeps 2000 by 1000 twips and the label
    // stays Px(70) below it.
    sub->showNormal();
    sub->resize(60, 50);
    QApplication::processEvents();
    const QRect l = j->lvwSelecao()->geometry();
    EXPECT_EQ(l.height(), Px(1000));
    EXPECT_EQ(l.width(), Px(2000));
    EXPECT_EQ(j->lblTotalItens()->y(), l.y() + l.height() + Px(70));
    // At a normal size the list fills the width, less a Px(60) margin on each side.
    sub->resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(j->lvwSelecao()->geometry().width(), j->width() - 2 * Px(60));
}

// "Abrir" and "Novo" of the toolbar: a click on the button itself (not its arrow) and the
// tool's key open the tool's menu, under the button.
TEST_F(JanelaPrincipalTeste, AbrirENovoAbremSeuMenuPeloBotaoEPelaTecla) {
    abreJanelaPrincipal();
    struct Caso {
        const char* ferramenta;
        QString menu;
        Qt::Key tecla;
    };
    const Caso casos[] = {{"Abrir", BandaAbrirPasta, Qt::Key_A}, {"Novo", BandaNovoObjeto, Qt::Key_O}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ferramenta);
        // The button is found through the tool's action on the standard toolbar.
        QToolBar* barra = banda("BarraFerramentas")->barraFerramentas();
        auto* botao = qobject_cast<QToolButton*>(
            barra->widgetForAction(ferramenta("BarraFerramentas", c.ferramenta)->acao()));
        ASSERT_NE(botao, nullptr);
        QMenu* menu = banda(c.menu)->menu();
        ASSERT_FALSE(menu->isVisible());
        // The click lands at x = 4, at half the button's height, which is on the button itself and
        // not on its arrow.
        QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(4, botao->height() / 2));
        QApplication::processEvents();
        EXPECT_TRUE(menu->isVisible()) << "o clique no botão";
        // The menu opens at the button's bottom-left corner, in screen coordinates.
        EXPECT_EQ(menu->pos(), botao->mapToGlobal(QPoint(0, botao->height())));
        menu->close();
        QApplication::processEvents();

        // The key goes to the focused widget, or to the main window when nothing has focus.
        QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : m_mdi.data();
        // Ctrl+A opens the Open menu and Ctrl+O opens the New menu.
        QTest::keyClick(foco, c.tecla, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_TRUE(menu->isVisible()) << "a tecla";
        menu->close();
        QApplication::processEvents();
    }
    // With a folder active, the "Novo" button makes a new item of that folder.
    clica(BandaPastas, "Pasta:ConsultaMedica");
    auto* novo =
        qobject_cast<QToolButton*>(banda("BarraFerramentas")
                                       ->barraFerramentas()
                                       ->widgetForAction(ferramenta("BarraFerramentas", "Novo")->acao()));
    // With a folder active, the button runs the folder's new-item action: the menu stays closed
    // and the folder's message appears.
    QTest::mouseClick(novo, Qt::LeftButton, {}, QPoint(4, novo->height() / 2));
    QApplication::processEvents();
    EXPECT_FALSE(banda(BandaNovoObjeto)->menu()->isVisible());
    EXPECT_EQ(dialogos().mensagens(), QStringList{TextoNaoDisponivel("Novo")});
}

// "Em cascata" keeps the folder windows at a working size, each a step below the other and
// inside the area, the active one on top.
TEST_F(JanelaPrincipalTeste, EmCascataMantemAsJanelasUtilizaveis) {
    abreJanelaPrincipal();
    // Three folder windows are opened before arranging them.
    for (const char* p : {"Pasta:ConsultaMedica", "Pasta:ContaHospitalar", "Pasta:ProntoAtendimento"})
        clica(BandaPastas, p);
    const Ferramenta* cascata = nullptr;
    for (const Ferramenta* f : banda("mnuJanela")->ferramentas()) {
        // The cascade entry is the arrangement tool with tag 0.
        if (f->nome() == "ArrangeForms" && f->tag() == 0)
            cascata = f;
    }
    ASSERT_NE(cascata, nullptr);
    QMdiSubWindow* ativa = m_mdi->areaMDI()->activeSubWindow();
    // The cast is needed because clica takes a non-const tool.
    m_mdi->ActiveBar()->clica(const_cast<Ferramenta*>(cascata));
    QApplication::processEvents();
    const QRect area = m_mdi->areaMDI()->viewport()->rect();
    // StackingOrder lists the windows from bottom to top, so the last one is the top window.
    const QList<QMdiSubWindow*> j = m_mdi->areaMDI()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(j.size(), 3);
    for (qsizetype i = 0; i < j.size(); ++i) {
        SCOPED_TRACE(j[i]->windowTitle().toStdString());
        // Each window must keep at least two thirds of the viewport's width and height.
        EXPECT_GE(j[i]->width(), area.width() * 2 / 3);
        EXPECT_GE(j[i]->height(), area.height() * 2 / 3);
        EXPECT_TRUE(area.contains(j[i]->geometry())) << "dentro da área";
        if (i > 0) {
            // Each window sits to the right of and below the one beneath it, so every title bar
            // stays visible.
            EXPECT_GT(j[i]->x(), j[i - 1]->x());
            EXPECT_GT(j[i]->y(), j[i - 1]->y()) << "cada título à vista";
        }
    }
    // The window that was active before arranging ends on top and is still active.
    EXPECT_EQ(j.last(), ativa);
    EXPECT_EQ(m_mdi->areaMDI()->activeSubWindow(), ativa);
}

// The bill folders' columns hold their whole header and their whole contents (the bill key
// "202610 - 00012" beside its picture).
TEST_F(JanelaPrincipalTeste, ColunasDasContasMostramCabecalhoEConteudoInteiros) {
    abreJanelaPrincipal();
    for (const char* nome : {"ContaHospitalar", "ContaAmbulatorial", "ConsultaMedica"}) {
        SCOPED_TRACE(nome);
        clica(BandaPastas, QStringLiteral("Pasta:") + nome);
        // Detalhes switches the list to its details view, so the tree view's columns are measured.
        clica("BarraFerramentas", "Detalhes");
        frmObjS1* j = m_mdi->janelaPasta(nome);
        ASSERT_NE(j, nullptr);
        ASSERT_GT(j->lvwSelecao()->contaItens(), 0);
        QTreeView* arvore = j->lvwSelecao()->vistaDetalhes();
        for (int c = 0; c < arvore->header()->count(); ++c) {
            SCOPED_TRACE(arvore->model()->headerData(c, Qt::Horizontal).toString().toStdString());
            const int largura = arvore->columnWidth(c);
            // sectionSizeHint is the width the header needs for the column title.
            EXPECT_GE(largura, arvore->header()->sectionSizeHint(c)) << "o título";
            // What the view itself would need for the title and every row.
            arvore->resizeColumnToContents(c);
            EXPECT_GE(largura, arvore->columnWidth(c)) << "o conteúdo";
            arvore->setColumnWidth(c, largura);
        }
    }
}

} // namespace
} // namespace zub::teste
