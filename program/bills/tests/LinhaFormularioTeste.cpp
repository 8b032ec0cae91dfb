// The line forms' decisions: positions of new lines and after a saved one, the fee limit,
// the Brasíndice switch, the leaving formats and the rows the lines become.
#include "program/bills/LinhaFormulario.h"

#include "plataforma/Regional.h"

#include <gtest/gtest.h>

using namespace zub;

namespace {

// For a non-empty ultima, builds a stored line "01 - 01" (key "0101") followed by a new line whose
// position text is ultima. The next position therefore follows the text of the last line, not the
// count: two lines ending in "03 - 07" give "03 - 08". An empty ultima gives an empty list.
ListaLinhasConta ComUltima(ListaConta l, const QString& ultima) {
    ListaLinhasConta lista(l);
    if (!ultima.isEmpty()) {
        lista.adicionaGuardada({QStringLiteral("01 - 01"), QStringLiteral("01/10/2026")},
                               QStringLiteral("0101"));
        lista.adiciona({ultima, QStringLiteral("02/10/2026")});
    }
    return lista;
}

// Returns nullopt when ProximaPosicao finds no free position; otherwise the position formatted for
// that list.
std::optional<QString> Proxima(ListaConta l, const QString& ultima) {
    const auto p = ProximaPosicao(ComUltima(l, ultima));
    if (!p)
        return std::nullopt;
    return TextoPosicao(l, *p);
}

} // namespace

TEST(LinhaFormulario, ProximaPosicaoPelaUltimaLinhaDaLista) {
    struct Caso {
        ListaConta l;
        const char* ultima;
        std::optional<QString> esperada;
    } casos[] = {
        {ListaConta::Despesas, "", QStringLiteral("01 - 01")},
        {ListaConta::Despesas, "03 - 07", QStringLiteral("03 - 08")},
        {ListaConta::Despesas, "03 - 24", QStringLiteral("03 - 25")},
        {ListaConta::Despesas, "03 - 25", QStringLiteral("04 - 01")},
        {ListaConta::Despesas, "98 - 25", QStringLiteral("99 - 01")},
        {ListaConta::Despesas, "99 - 25", std::nullopt},
        {ListaConta::Servicos, "", QStringLiteral("01 - 01")},
        {ListaConta::Servicos, "04 - 22", QStringLiteral("04 - 23")},
        {ListaConta::Servicos, "04 - 23", QStringLiteral("05 - 01")},
        {ListaConta::Servicos, "07 - 23", QStringLiteral("08 - 01")},
        {ListaConta::Servicos, "99 - 23", std::nullopt},
        {ListaConta::Honorarios, "", QStringLiteral("01")},
        {ListaConta::Honorarios, "07", QStringLiteral("08")},
        {ListaConta::Honorarios, "98", QStringLiteral("99")},
        {ListaConta::Honorarios, "99", std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Proxima(c.l, QString::fromLatin1(c.ultima)), c.esperada) << c.ultima << " " << int(c.l);
}

TEST(LinhaFormulario, PosicaoSeguinteAposSalvarENovo) {
    // Services: 04 - 22 saved gives 04 - 23, then 05 - 01.
    auto p = PosicaoSeguinte(ListaConta::Servicos, LePosicao(ListaConta::Servicos, "04 - 22"));
    ASSERT_TRUE(p);
    EXPECT_EQ(TextoPosicao(ListaConta::Servicos, *p), "04 - 23");
    p = PosicaoSeguinte(ListaConta::Servicos, *p);
    ASSERT_TRUE(p);
    EXPECT_EQ(TextoPosicao(ListaConta::Servicos, *p), "05 - 01");
    // Expenses: 03 - 25 gives 04 - 01; the 25th line of sheet 99 has no next.
    p = PosicaoSeguinte(ListaConta::Despesas, {3, 25});
    ASSERT_TRUE(p);
    EXPECT_EQ(TextoPosicao(ListaConta::Despesas, *p), "04 - 01");
    EXPECT_FALSE(PosicaoSeguinte(ListaConta::Despesas, {99, 25}));
    EXPECT_TRUE(PosicaoSeguinte(ListaConta::Despesas, {99, 24}));
}

TEST(LinhaFormulario, LimiteDeHonorariosEUmMaximo) {
    // The setting at 2: a list of 0 or 1 line takes another; one of 2 is full.
    const int limite = LimiteHonorarios(2);
    EXPECT_EQ(limite, 2);
    EXPECT_TRUE(CabeHonorario(0, limite));
    EXPECT_TRUE(CabeHonorario(1, limite));
    EXPECT_FALSE(CabeHonorario(2, limite));
    EXPECT_FALSE(CabeHonorario(3, limite));
    // No setting, or one beyond what the sequence can hold: 99.
    EXPECT_EQ(LimiteHonorarios(0), 99);
    EXPECT_EQ(LimiteHonorarios(150), 99);
    EXPECT_EQ(LimiteHonorarios(-3), 99);
    EXPECT_FALSE(CabeHonorario(99, LimiteHonorarios(0)));
}

TEST(LinhaFormulario, MensagensDeMaximo) {
    // The two texts differ only in the final period, which the fee message has and the expense
    // message lacks.
    EXPECT_EQ(MensagemMaximoLancamentos(ListaConta::Honorarios),
              QStringLiteral("Quantidade máxima de lançamentos atingida.\n\rClique em OK para encerrar."));
    EXPECT_EQ(MensagemMaximoLancamentos(ListaConta::Despesas),
              QStringLiteral("Quantidade máxima de lançamentos atingida.\n\rClique em OK para encerrar"));
    // The second argument selects the bill type: 1 gives the ambulatory title and 0 the hospital
    // one.
    EXPECT_EQ(TituloMaximoLancamentos(ListaConta::Despesas, 1),
              QStringLiteral("Inclusão de Despesas Ambulatoriais"));
    EXPECT_EQ(TituloMaximoLancamentos(ListaConta::Despesas, 0),
              QStringLiteral("Inclusão de Despesas Hospitalares"));
    EXPECT_EQ(TituloMaximoLancamentos(ListaConta::Servicos, 1),
              QStringLiteral("Inclusão de Serviços Complementares"));
}

TEST(LinhaFormulario, CamposDoBrasindiceSoParaACodigo701) {
    struct Caso {
        const char* codigo;
        bool habilitado;
    } casos[] = {{"701", true}, {"00000701", true}, {" 701 ", true}, {"702", false},     {"7010", false},
                 {"", false},   {"0", false},       {"abc", false},  {"00000700", false}};
    for (const Caso& c : casos)
        EXPECT_EQ(BrasindiceHabilitado(QString::fromLatin1(c.codigo)), c.habilitado) << c.codigo;
}

TEST(LinhaFormulario, FormatosAoDeixarOCampo) {
    defineRegional(RegionalBrasil());
    // Codes are trimmed and padded with zeros to eight digits.
    EXPECT_EQ(FormataCodigoLinha(" 701 "), "00000701");
    EXPECT_EQ(FormataCodigoLinha(""), "");
    // Under the Brazilian setting, values get a thousands separator and two decimals. Empty text
    // stays empty, and text that is not a number is kept as typed.
    EXPECT_EQ(FormataValorLinha("1234,5"), "1.234,50");
    EXPECT_EQ(FormataValorLinha("150,5"), "150,50");
    EXPECT_EQ(FormataValorLinha(""), "");
    EXPECT_EQ(FormataValorLinha("abc"), "abc");
    const QStringList entradas = {"00", "01", "05"};
    // Finds the entry whose number equals the typed text ("5" matches "05" at index 2) and returns
    // -1 when none does.
    EXPECT_EQ(EntradaDoTexto(entradas, "1"), 1);
    EXPECT_EQ(EntradaDoTexto(entradas, "5"), 2);
    EXPECT_EQ(EntradaDoTexto(entradas, "7"), -1);
}

TEST(LinhaFormulario, LinhaDeDespesaInteira) {
    defineRegional(RegionalBrasil());
    LinhaDespesa d;
    d.inicio = {"03/10/2026", true, QDate(2026, 10, 3)};
    d.dias = "05";
    d.ocorrencias = "002";
    d.codigo = "00000701";
    d.valor = "1.234,50";
    d.brasindice = " 123456789abc ";
    d.cgcCpf = "11.222.333/0001-81";
    d.urgencia.texto = "";
    // Days "05" and occurrences "002" lose their zeros, and an empty urgency becomes "00". The
    // Brasíndice code is trimmed and uppercased, and the unit 12 becomes text.
    EXPECT_EQ(CelulasDespesa(d, "03 - 07", 12),
              (QStringList{"03 - 07", "03/10/2026", "00000701", "11.222.333/0001-81", "5", "2", "1.234,50",
                           "00", "123456789ABC", "12"}));
    // Another code: neither the Brasíndice code nor the unit is kept.
    d.codigo = "00000702";
    const QStringList c = CelulasDespesa(d, "03 - 07", 12);
    EXPECT_EQ(c.at(colDespesa::Brasindice), "");
    EXPECT_EQ(c.at(colDespesa::Unidade), "0");
}

TEST(LinhaFormulario, LinhasDeHonorarioEServico) {
    defineRegional(RegionalBrasil());
    LinhaHonorario h;
    h.inicio = {"02/10/2026", true, QDate(2026, 10, 2)};
    h.dias = "1";
    h.ocorrencias = "2";
    h.codigo = "00000701";
    h.cgcCpf = "11222333000181";
    h.valor = "10";
    h.auxiliar.texto = "01";
    h.viasAcesso.texto = "2";
    h.urgencia.texto = "5";
    // Fourteen digits of CNPJ/CPF get punctuation, urgency "5" is padded to "05", access routes
    // "2" stays as typed, and value "10" becomes "10,00".
    EXPECT_EQ(CelulasHonorario(h, "04"), (QStringList{"04", "02/10/2026", "1", "2", "00000701",
                                                      "11.222.333/0001-81", "01", "2", "05", "10,00"}));
    LinhaServico s;
    s.inicio = h.inicio;
    s.dias = "2";
    s.ocorrencias = "1";
    s.codigo = "00000701";
    s.cgcCpf = "11222333000181";
    s.valor = "150,5";
    s.urgencia.texto = "00";
    // A service row has no auxiliary or access-route cells; its value "150,5" becomes "150,50".
    EXPECT_EQ(CelulasServico(s, "01 - 01"), (QStringList{"01 - 01", "02/10/2026", "00000701",
                                                         "11.222.333/0001-81", "2", "1", "150,50", "00"}));
}

TEST(LinhaFormulario, GravarNaListaNovaOuAlterada) {
    ListaLinhasConta l(ListaConta::Despesas);
    l.adicionaGuardada({"03 - 07", "01/10/2026"}, "0307");
    // A new row goes at the end and its index is returned; its mark stays empty because it has no
    // stored key.
    EXPECT_EQ(GravaLinhaNaLista(l, true, -1, {"03 - 08", "02/10/2026"}), 1);
    EXPECT_EQ(l.linha(1).marca, "");
    // An edit keeps the row text; a stored row is marked with its key, again and again.
    EXPECT_EQ(GravaLinhaNaLista(l, false, 0, {"99 - 99", "05/10/2026"}), 0);
    EXPECT_EQ(l.linha(0).celula(0), "03 - 07");
    EXPECT_EQ(l.linha(0).celula(1), "05/10/2026");
    EXPECT_EQ(l.linha(0).marca, "X0307");
    GravaLinhaNaLista(l, false, 0, {"", "06/10/2026"});
    EXPECT_EQ(l.linha(0).marca, "X0307");
    // Editing a row that was never stored leaves its mark empty and keeps its position.
    GravaLinhaNaLista(l, false, 1, {"", "06/10/2026"});
    EXPECT_EQ(l.linha(1).marca, "");
    EXPECT_EQ(l.linha(1).celula(0), "03 - 08");
}
