/*
 * Tests the rules that refuse a bill's header and its fee, expense and service lines. Each case
 * starts from a bill or line that passes, changes one thing, and checks the single refusal
 * returned: the field, the exact message, the title, whether the text is selected, and for bill
 * checks also the tab, row and icon. ConsultasFixas answers the CID and BRASÍNDICE lookups from
 * lists held in the test. The fixed date Hoje is passed to every bill check, so rules about "this
 * year" or "after today" do not depend on the clock.
 */
#include "program/bills/Criticas.h"

#include "plataforma/Regional.h"
#include "program/bills/tests/ApoioConta.h"
#include "testsupport/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zub;
using zub::teste::MatriculaValida;

namespace {

// Lookups answered from the test's own lists.
struct ConsultasFixas : ConsultasConta {
    // ExisteCID matches these case-insensitively, which is why "j18" passes in BordasQuePassam.
    QStringList cids = {"J18", "K35"};
    bool cidVazia = false;
    // When this returns true, CriticaConta reports the table as not installed instead of calling a
    // typed code invalid (see TabelaDeCIDNaoInstalada).
    bool TabelaCIDVazia() override { return cidVazia; }
    // ExisteBrasindice upper-cases its arguments but not these entries, so entries must be stored
    // in upper case or they never match. The single entry's parts have 3, 4 and 3 characters, the
    // 10 of DespesaValida's code.
    QList<std::array<QString, 3>> brasindice = {{"123", "4567", "ABC"}};
    // Counts lookups so a test can prove that a malformed code is refused before any lookup is
    // made.
    int consultasBrasindice = 0;
    bool ExisteCID(const QString& c) override { return cids.contains(c, Qt::CaseInsensitive); }
    bool ExisteBrasindice(const QString& a, const QString& b, const QString& c) override {
        ++consultasBrasindice;
        for (const auto& x : brasindice)
            if (x[0] == a.toUpper() && x[1] == b.toUpper() && x[2] == c.toUpper())
                return true;
        return false;
    }
    // Return nothing and zero, so any check that relies on code lists or sequences sees an empty
    // list or 0.
    QList<CodigoLista> Codigos(int, const QString&) override { return {}; }
    int Sequencia(int) override { return 0; }
};

// Year 26 is the current year for the guide rule: "260101" and "261201" pass, "270101" fails.
// Hoje.addDays(1) as end date is refused.
const QDate Hoje(2026, 12, 12);
// The refusal says the form the guide must take, with an example of this year.
const char* const GuiaInvalida =
    "Formato da guia de atendimento inválido. A guia tem 6 dígitos no formato AAMMSS: "
    "ano (2 dígitos, de 1990 até o ano atual), mês (01 a 12) e sequência (01 a 99); "
    "por exemplo, 260101.";

// Builds a field whose text is the regional formatting of d and is marked valid, so its text and
// date always agree.
CampoData Data(const QDate& d) {
    return {regional().formataData(d), true, d};
}

// iTipo 0 gives the "Conta Hospitalar" title and 1 gives "Conta Ambulatorial". The values pass
// every header rule. Guide "260101" is year 26 (within 1990 to 2026), month 01 and sequence 01.
// The period runs from 1 to 20 October 2026: 19 days, ending before Hoje.
Conta ContaValida(int iTipo = 0) {
    Conta c(iTipo, true);
    CabecalhoConta& h = c.cabecalho;
    h.numero = "12";
    h.guia = "260101";
    h.cid = "J18";
    h.matricula = MatriculaValida();
    h.nome = "Maria Silva";
    h.inicio = Data(QDate(2026, 10, 1));
    h.fim = Data(QDate(2026, 10, 20));
    return c;
}

// The defaults describe a header refusal: tab 0, no row (-1) and the hospital title. List refusals
// set tab 1, 2 or 3 and the row index.
struct Esperado {
    const char* campo;
    const char* mensagem;
    bool seleciona;
    int aba = 0;
    int linha = -1;
    const char* titulo = "Conta Hospitalar";
};

class CriticaContaCasos : public zub::teste::AmbienteTeste {};

} // namespace

TEST_F(CriticaContaCasos, RegrasDoCabecalhoEmOrdemComTextosExatos) {
    // The matrícula of the fixture must pass its check digit; find one that does.
    Conta base = ContaValida();
    ConsultasFixas consultas;
    // A clean baseline ensures each case's single refusal comes from its own change. If it is not
    // clean, the first refusal's message is shown.
    ASSERT_TRUE(CriticaConta(base, consultas, Hoje).isEmpty())
        << CriticaConta(base, consultas, Hoje).first().mensagem.toStdString();
    struct Caso {
        const char* nome;
        std::function<void(Conta&)> muda;
        Esperado e;
    };
    // Adds two rows to list l. The first is dated 5 Oct 2026, inside the period, and the second is
    // dated d. An out-of-period row is therefore always at index 1, which the expected linha of 1
    // relies on.
    const auto linha = [](ListaConta l, const QDate& d) {
        return [l, d](Conta& c) {
            c.lista(l).adiciona({"01", regional().formataData(QDate(2026, 10, 5))});
            c.lista(l).adiciona({"02", regional().formataData(d)});
        };
    };
    // Guide cases: "000000" has month 00, "890101" has year 89 (before 1990), "270101" has a year
    // after Hoje's, and "900100" has sequence 00. Every case must produce exactly one refusal.
    const Caso casos[] = {
        {"numero vazio",
         [](Conta& c) { c.cabecalho.numero = "  "; },
         {"txtNumeroNota", "Informe o número da nota.", false}},
        {"numero zero",
         [](Conta& c) { c.cabecalho.numero = "0"; },
         {"txtNumeroNota", "O número da nota não pode ser zero.", false}},
        {"guia vazia",
         [](Conta& c) { c.cabecalho.guia = ""; },
         {"txtGuiaAtendimento", "Informe a guia de atendimento.", false}},
        {"guia mes 00",
         [](Conta& c) { c.cabecalho.guia = "000000"; },
         {"txtGuiaAtendimento", GuiaInvalida, false}},
        {"guia 1989",
         [](Conta& c) { c.cabecalho.guia = "890101"; },
         {"txtGuiaAtendimento", GuiaInvalida, false}},
        {"guia do ano que vem",
         [](Conta& c) { c.cabecalho.guia = "270101"; },
         {"txtGuiaAtendimento", GuiaInvalida, false}},
        {"guia termina em 00",
         [](Conta& c) { c.cabecalho.guia = "900100"; },
         {"txtGuiaAtendimento", GuiaInvalida, false}},
        {"motivo sem escolha",
         [](Conta& c) { c.cabecalho.motivoVisivel = true; },
         {"cboMotivoCobranca", "Motivo da Cobrança inválido.", false}},
        {"cid vazio",
         [](Conta& c) { c.cabecalho.cid = " "; },
         {"txtCID", "Informe a Classificação Internacional de Doenças.", false}},
        {"cid com branco",
         [](Conta& c) { c.cabecalho.cid = " J18"; },
         {"txtCID", "Classificação Internacional de Doenças inválida.", true}},
        {"cid com apostrofo",
         [](Conta& c) { c.cabecalho.cid = "J'18"; },
         {"txtCID", "Classificação Internacional de Doenças inválida.", true}},
        {"inicio vazio",
         [](Conta& c) { c.cabecalho.inicio = {}; },
         {"txtDataInicio", "Informe a data inicial.", false}},
        {"inicio invalido",
         [](Conta& c) {
             // The text is unreadable and the flag is false while the date is a real one. The
             // refusal follows the flag, not the date.
             c.cabecalho.inicio = {"31/02", false, QDate(2026, 10, 1)};
         },
         {"txtDataInicio", "Data Inicial inválida.", true}},
        {"fim vazio",
         [](Conta& c) { c.cabecalho.fim = {}; },
         {"txtDataFinal", "Informe a data final.", false}},
        {"fim invalido",
         [](Conta& c) { c.cabecalho.fim.valida = false; },
         {"txtDataFinal", "Data Final inválida.", true}},
        {"fim amanha",
         [](Conta& c) { c.cabecalho.fim = Data(Hoje.addDays(1)); },
         {"txtDataFinal", "Data Final não pode ser posterior à atual.", true}},
        {"inicio depois do fim",
         [](Conta& c) { c.cabecalho.inicio = Data(QDate(2026, 10, 21)); },
         {"txtDataFinal", "Data final não pode ser anterior à data inicial.", true}},
        {"121 dias",
         [](Conta& c) { c.cabecalho.inicio = Data(QDate(2026, 10, 20).addDays(-121)); },
         {"txtDataInicio", "A diferença entra a data inicial e final não deve ultrapassar 120 dias.", true}},
        {"matricula vazia",
         [](Conta& c) { c.cabecalho.matricula = ""; },
         {"txtMatricula", "Informe a matrícula.", false}},
        {"matricula de brancos",
         [](Conta& c) { c.cabecalho.matricula = "   "; },
         {"txtMatricula", "Matrícula inválida.", true}},
        {"nome vazio", [](Conta& c) { c.cabecalho.nome = " "; }, {"txtNome", "Informe o nome.", false}},
        {"nome com barra",
         [](Conta& c) { c.cabecalho.nome = "Ana|Silva"; },
         {"txtNome", "O campo Nome não pode conter os caracteres | ou '", true, 0, -1,
          "Caracteres Inválidos"}},
        {"honorario antes",
         linha(ListaConta::Honorarios, QDate(2026, 9, 30)),
         {"lvwHonorariosProfissionais",
          "Não foi possível gravar os dados, pois existe um honorário fora do período da conta.", false, 1,
          1}},
        {"despesa depois",
         linha(ListaConta::Despesas, QDate(2026, 10, 21)),
         {"lvwDespesas",
          "Não foi possível gravar os dados, pois existe uma despesa fora do período da conta.", false, 2,
          1}},
        {"servico depois",
         linha(ListaConta::Servicos, QDate(2026, 10, 21)),
         {"lvwServicosComplementares",
          "Não foi possível gravar os dados, pois existe um serviço fora do período da conta.", false, 3, 1}},
        // Only the first failure is told.
        {"honorario e despesa fora",
         [&](Conta& c) {
             // Expenses are added before fees, yet the fee is reported. The order in which the
             // lists are checked decides which refusal is told, not the order in which rows were
             // added.
             linha(ListaConta::Despesas, QDate(2026, 9, 1))(c);
             linha(ListaConta::Honorarios, QDate(2026, 9, 1))(c);
         },
         {"lvwHonorariosProfissionais",
          "Não foi possível gravar os dados, pois existe um honorário fora do período da conta.", false, 1,
          1}},
    };
    // Each case gets a fresh valid bill, so changes never accumulate between cases.
    for (const Caso& caso : casos) {
        Conta c = ContaValida();
        caso.muda(c);
        const Recusas r = CriticaConta(c, consultas, Hoje);
        // ASSERT stops the test at the first case that does not give exactly one refusal, and
        // caso.nome identifies it.
        ASSERT_EQ(r.size(), 1) << caso.nome;
        EXPECT_EQ(r.first().campo, caso.e.campo) << caso.nome;
        EXPECT_EQ(r.first().mensagem, QString::fromUtf8(caso.e.mensagem)) << caso.nome;
        EXPECT_EQ(r.first().titulo, QString::fromUtf8(caso.e.titulo)) << caso.nome;
        EXPECT_EQ(r.first().selecionaTexto, caso.e.seleciona) << caso.nome;
        EXPECT_EQ(r.first().aba, caso.e.aba) << caso.nome;
        EXPECT_EQ(r.first().linha, caso.e.linha) << caso.nome;
        // All refusals in these cases carry the exclamation icon.
        EXPECT_EQ(r.first().icone, Icone::Exclamacao) << caso.nome;
    }
}

// Before the disease-code list is imported a typed code is not called invalid: the form says
// the table is not installed and where to import it; a blank code is still asked for first.
TEST_F(CriticaContaCasos, TabelaDeCIDNaoInstalada) {
    ConsultasFixas consultas;
    consultas.cidVazia = true;
    // With the list also emptied, "J18" would be unknown. The expected message shows that the
    // empty-table flag is checked before the code is looked up.
    consultas.cids.clear();
    Conta c = ContaValida();
    Recusas r = CriticaConta(c, consultas, Hoje);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().campo, "txtCID");
    EXPECT_EQ(r.first().mensagem,
              "A tabela de CID não está instalada. Importe a lista de códigos em Ferramentas > "
              "Importação de Tabelas > Atualiza Tabela de CID.");
    EXPECT_EQ(r.first().titulo, "Conta Hospitalar");
    c.cabecalho.cid = " ";
    r = CriticaConta(c, consultas, Hoje);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().mensagem, "Informe a Classificação Internacional de Doenças.");
}

TEST_F(CriticaContaCasos, BordasQuePassam) {
    ConsultasFixas consultas;
    // Edge values that must produce no refusal at all.
    const std::function<void(Conta&)> passam[] = {
        [](Conta& c) {
            c.inclusao = false;
            c.cabecalho.numero = "";
        },                                             // stored bill: number not checked
        [](Conta& c) { c.cabecalho.guia = "900101"; }, // 1990
        [](Conta& c) { c.cabecalho.guia = "261201"; }, // this year, later month
        [](Conta& c) {
            // Exactly 120 days, ending today, is allowed. The "121 dias" case shows one more day
            // is refused.
            c.cabecalho.fim = Data(Hoje);
            c.cabecalho.inicio = Data(Hoje.addDays(-120));
        },
        [](Conta& c) { c.cabecalho.inicio = c.cabecalho.fim; },
        [](Conta& c) { c.cabecalho.cid = "j18"; }, // case does not matter
        [](Conta& c) {
            // Rows on the first and last day of the period pass, so both period bounds are
            // inclusive.
            c.lista(ListaConta::Honorarios).adiciona({"01", regional().formataData(QDate(2026, 10, 1))});
            c.lista(ListaConta::Despesas).adiciona({"01 - 01", regional().formataData(QDate(2026, 10, 20))});
        },
    };
    // Counts the cases, so a failure message identifies the case by its position.
    int i = 0;
    for (const auto& muda : passam) {
        Conta c = ContaValida();
        muda(c);
        const Recusas r = CriticaConta(c, consultas, Hoje);
        EXPECT_TRUE(r.isEmpty()) << i << ": " << (r.isEmpty() ? "" : r.first().mensagem.toStdString());
        ++i;
    }
    // The kind changes only the title.
    Conta amb = ContaValida(1);
    // The blank name forces a refusal, so the title for kind 1 can be read.
    amb.cabecalho.nome = "";
    EXPECT_EQ(CriticaConta(amb, consultas, Hoje).first().titulo, "Conta Ambulatorial");
}

TEST_F(CriticaContaCasos, DataIlegivelNumaLinhaEErro) {
    ConsultasFixas consultas;
    Conta c = ContaValida();
    // An unreadable date in a list row throws Erro instead of producing a refusal.
    c.lista(ListaConta::Servicos).adiciona({"01 - 01", "xx"});
    EXPECT_THROW(CriticaConta(c, consultas, Hoje), Erro);
}

namespace {
// The via list holds "00", so a blank via box is accepted. The "via vazia sem zero" case shows it
// is refused when "00" is missing.
LinhaHonorario HonorarioValido() {
    LinhaHonorario l;
    l.inicio = Data(QDate(2026, 10, 2));
    l.dias = "1";
    l.ocorrencias = "1";
    l.codigo = "00000701";
    // The tests expect this punctuated CGC to pass. ServicoValido uses the same digits without
    // punctuation, and changing the last digit to 2 is refused.
    l.cgcCpf = "11.222.333/0001-81";
    l.valor = "10,00";
    l.viasAcesso.entradas = {"00", "01"};
    l.urgencia.entradas = {"00", "01"};
    l.auxiliar.entradas = {"00"};
    return l;
}
LinhaDespesa DespesaValida() {
    LinhaDespesa l;
    l.inicio = Data(QDate(2026, 10, 2));
    l.dias = "1";
    l.ocorrencias = "1";
    l.codigo = "00000701";
    l.valor = "10,00";
    // Lower-case letters here still match the upper-case entry, because ExisteBrasindice
    // upper-cases its arguments.
    l.brasindice = "1234567abc";
    l.urgencia.entradas = {"00", "01"};
    return l;
}
LinhaServico ServicoValido() {
    LinhaServico l;
    l.inicio = Data(QDate(2026, 10, 2));
    l.dias = "1";
    l.ocorrencias = "1";
    l.codigo = "00000701";
    l.valor = "10,00";
    l.cgcCpf = "11222333000181";
    l.urgencia.entradas = {"00", "01"};
    return l;
}

// An empty campo means the case expects no refusal.
template <class L> struct CasoLinha {
    const char* nome;
    std::function<void(L&)> muda;
    const char* campo; // empty: passes
    const char* mensagem;
    bool seleciona;
};

// base is taken by value, so each case changes its own copy. critica is any callable that takes
// the line and returns Recusas. Tab, row and icon are not checked for lines.
template <class L, class F> void Confere(const CasoLinha<L>& c, L base, F critica, const char* titulo) {
    c.muda(base);
    const Recusas r = critica(base);
    // Tests for an empty campo string by looking at its first character.
    if (!*c.campo) {
        EXPECT_TRUE(r.isEmpty()) << c.nome << ": " << (r.isEmpty() ? "" : r.first().mensagem.toStdString());
        return;
    }
    ASSERT_EQ(r.size(), 1) << c.nome;
    EXPECT_EQ(r.first().campo, c.campo) << c.nome;
    EXPECT_EQ(r.first().mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
    EXPECT_EQ(r.first().selecionaTexto, c.seleciona) << c.nome;
    EXPECT_EQ(r.first().titulo, QString::fromUtf8(titulo)) << c.nome;
}
} // namespace

// Fees accept 0 days and 0 occurrences, while expenses and services refuse them. With both the
// date and the code wrong, only the date is reported, so the date is checked first. Values follow
// the boundaries shown: 0,50 counts as no value, 999.999.999,50 counts as too long, and
// 999.999.999,49 passes.
TEST_F(CriticaContaCasos, RegrasDoHonorario) {
    using L = LinhaHonorario;
    const CasoLinha<L> casos[] = {
        {"valida", [](L&) {}, "", "", false},
        {"0 dias passa",
         [](L& l) {
             l.dias = "0";
             l.ocorrencias = "0";
         },
         "", "", false},
        {"data vazia e codigo errado",
         [](L& l) {
             l.inicio = {};
             l.codigo = "1";
         },
         "txtDataInicio", "Informe a data de inicio.", false},
        {"data invalida", [](L& l) { l.inicio.valida = false; }, "txtDataInicio", "Data de inicio inválida.",
         true},
        {"dias vazio", [](L& l) { l.dias = ""; }, "txtDiasHonor",
         "Informe a quantidade de dias consecutivos.", false},
        {"ocorr vazio", [](L& l) { l.ocorrencias = ""; }, "txtOcorrHonor",
         "Informe a quantidade de ocorrências.", false},
        {"codigo vazio", [](L& l) { l.codigo = ""; }, "txtCodHonorarioHonor",
         "Informe o código de honorário.", false},
        {"codigo de brancos", [](L& l) { l.codigo = "   "; }, "txtCodHonorarioHonor",
         "Código de Honorário inválido.", true},
        {"oito zeros", [](L& l) { l.codigo = "00000000"; }, "txtCodHonorarioHonor",
         "Código de Honorário inválido.", true},
        {"cpf vazio", [](L& l) { l.cgcCpf = " "; }, "txtCGCCPFHonor", "Informe o CGC/CPF do prestador.",
         false},
        {"cpf errado", [](L& l) { l.cgcCpf = "11222333000182"; }, "txtCGCCPFHonor",
         "CGC ou CPF não é válido.", true},
        {"auxiliar fora", [](L& l) { l.auxiliar.texto = "7"; }, "cboCodMedicoAux",
         "Código de Médicos Auxiliares inválido.", true},
        {"urgencia fora", [](L& l) { l.urgencia.texto = "9"; }, "cboCodUrgencia",
         "Código de Urgência inválido.", true},
        {"valor 0,50", [](L& l) { l.valor = "0,50"; }, "txtValorHonor", "Informe o valor.", true},
        {"valor grande", [](L& l) { l.valor = "999.999.999,50"; }, "txtValorHonor",
         "Valor não pode ter mais de 11 dígitos.", true},
        {"valor no limite", [](L& l) { l.valor = "999.999.999,49"; }, "", "", false},
        {"via vazia sem zero", [](L& l) { l.viasAcesso.entradas = {"01"}; }, "cboCodViaAcesso",
         "Via de Acesso inválido.", true},
        {"sem vias", [](L& l) { l.viasAcesso.entradas = {}; }, "cboCodViaAcesso", "Via de Acesso inválido.",
         true},
    };
    // Each case starts from a fresh valid fee line.
    for (const auto& c : casos)
        Confere(
            c, HonorarioValido(), [](L& l) { return CriticaHonorarios(l); }, "Honorário Profissional");
}

// CriticaHonorarios writes back into its line. Urgency "1" becomes "01", selected index 1 is its
// position in {"00","01"}, and a blank optional box becomes "00".
TEST_F(CriticaContaCasos, CaixasDeCodigoSaoNormalizadas) {
    LinhaHonorario l = HonorarioValido();
    l.urgencia.texto = "1";
    ASSERT_TRUE(CriticaHonorarios(l).isEmpty());
    EXPECT_EQ(l.urgencia.texto, "01");
    EXPECT_EQ(l.urgencia.selecionada, 1);
    EXPECT_EQ(l.auxiliar.texto, "00"); // blank optional box
    CaixaCodigo semLista;
    // An optional box with no entries still passes and gets "00".
    EXPECT_TRUE(RegraCaixaOpcional(semLista));
    EXPECT_EQ(semLista.texto, "00");
    // Text "1" against a list whose only entry "ab" is not a number throws Erro from the
    // required-box rule.
    CaixaCodigo ilegivel{"1", {"ab"}, -1};
    EXPECT_THROW(RegraCaixaObrigatoria(ilegivel), Erro);
}

// Unlike fees, 0 days is refused here. A blank code is reported without selecting text, while a
// wrong code selects it. BRASÍNDICE codes of 9, 11 and 14 characters are refused and one of 10
// passes. Surrounding blanks are trimmed and case is ignored. When the BRASÍNDICE and urgency are
// both wrong, the BRASÍNDICE is reported. Code "00001015" skips the BRASÍNDICE check. An empty
// CGC/CPF passes but a blank one is refused.
TEST_F(CriticaContaCasos, RegrasDaDespesaEBrasindice) {
    using L = LinhaDespesa;
    const CasoLinha<L> casos[] = {
        {"valida", [](L&) {}, "", "", false},
        {"0 dias", [](L& l) { l.dias = "0"; }, "txtDias", "Informe a quantidade de dias consecutivos.", true},
        {"ocorr negativa", [](L& l) { l.ocorrencias = "-3"; }, "txtOcorr",
         "Informe a quantidade de ocorrências.", true},
        {"codigo de brancos", [](L& l) { l.codigo = "  "; }, "txtCodigo", "Informe o código de despesa.",
         false},
        {"codigo errado", [](L& l) { l.codigo = "00000702"; }, "txtCodigo", "Código de Despesa inválido.",
         true},
        {"valor 0,00", [](L& l) { l.valor = "0,00"; }, "txtValor", "Informe o valor.", true},
        {"brasindice vazio", [](L& l) { l.brasindice = " "; }, "txtBrasindi",
         "Informe o código de BRASÍNDICE.", true},
        {"brasindice de 9", [](L& l) { l.brasindice = "1234567ab"; }, "txtBrasindi",
         "Código de BRASÍNDICE inválido.", true},
        {"brasindice de 11", [](L& l) { l.brasindice = "1234567abcd"; }, "txtBrasindi",
         "Código de BRASÍNDICE inválido.", true},
        {"brasindice de 14", [](L& l) { l.brasindice = "1234567abcdefg"; }, "txtBrasindi",
         "Código de BRASÍNDICE inválido.", true},
        {"brasindice que nao existe", [](L& l) { l.brasindice = "1234567abd"; }, "txtBrasindi",
         "Código de BRASÍNDICE inválido.", true},
        {"brasindice com brancos em volta", [](L& l) { l.brasindice = " 1234567abc "; }, "", "", false},
        {"brasindice em minusculas", [](L& l) { l.brasindice = "1234567ABC"; }, "", "", false},
        {"brasindice e urgencia errados",
         [](L& l) {
             l.brasindice = "x";
             l.urgencia.texto = "9";
         },
         "txtBrasindi", "Código de BRASÍNDICE inválido.", true},
        {"outro codigo ignora o brasindice",
         [](L& l) {
             l.codigo = "00001015";
             l.brasindice = "lixo";
         },
         "", "", false},
        {"urgencia", [](L& l) { l.urgencia.texto = "5"; }, "cboCodUrgencia", "Código de Urgência inválido.",
         true},
        {"cpf vazio passa", [](L& l) { l.cgcCpf = ""; }, "", "", false},
        {"cpf de brancos", [](L& l) { l.cgcCpf = "  "; }, "txtCGCCPFDesp", "CGC/CPF inválido.", true},
    };
    for (const auto& c : casos) {
        // A fresh lookup object per case keeps each case's lookup count separate.
        ConsultasFixas consultas;
        Confere(
            c, DespesaValida(), [&](L& l) { return CriticaDespesas(l, 0, consultas); }, "Despesa Hospitalar");
    }
    ConsultasFixas consultas;
    LinhaDespesa l = DespesaValida();
    l.valor = "";
    // A line kind of 1 gives the ambulatory title. The blank value is there only to force a
    // refusal.
    EXPECT_EQ(CriticaDespesas(l, 1, consultas).first().titulo, "Despesa Ambulatorial");
    l = DespesaValida();
    // Nine characters: the length is refused before ExisteBrasindice is called, so the counter
    // stays at 0.
    l.brasindice = "123456789";
    CriticaDespesas(l, 0, consultas);
    EXPECT_EQ(consultas.consultasBrasindice, 0); // refused before any lookup
}

// The expected code message ends in two spaces and is compared exactly. Unlike fees, a value of
// 0,50 here is refused without selecting the text.
TEST_F(CriticaContaCasos, RegrasDoServico) {
    using L = LinhaServico;
    const CasoLinha<L> casos[] = {
        {"valido", [](L&) {}, "", "", false},
        {"0 dias", [](L& l) { l.dias = ""; }, "txtDiasServ", "Informe a quantidade de dias consecutivos.",
         true},
        {"ocorr", [](L& l) { l.ocorrencias = "0"; }, "txtOcorrServ", "Informe a quantidade de ocorrências.",
         true},
        {"codigo vazio", [](L& l) { l.codigo = ""; }, "txtCodServicosServ", "Informe o código de serviços.",
         false},
        {"codigo errado", [](L& l) { l.codigo = "00000700"; }, "txtCodServicosServ",
         "Código de Serviços inválido.  ", true},
        {"valor sem selecao", [](L& l) { l.valor = "0,50"; }, "txtValorServ", "Informe o valor.", false},
        {"valor grande", [](L& l) { l.valor = "1.000.000.000,00"; }, "txtValorServ",
         "Valor não pode ter mais de 11 dígitos.", true},
        {"cpf vazio", [](L& l) { l.cgcCpf = ""; }, "txtCGCCPFServ", "Informe o CGC/CPF do prestador.", false},
        {"cpf errado", [](L& l) { l.cgcCpf = "123"; }, "txtCGCCPFServ", "CGC ou CPF não é válido.", true},
        {"urgencia", [](L& l) { l.urgencia.texto = "7"; }, "cboCodUrgencia", "Código de Urgência inválido.",
         true},
    };
    // Each case starts from a fresh valid service line.
    for (const auto& c : casos)
        Confere(
            c, ServicoValido(), [](L& l) { return CriticaServicos(l); }, "Serviços Complementares");
}
