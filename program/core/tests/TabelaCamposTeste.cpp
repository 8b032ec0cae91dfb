// The field table of the entry forms and the refusals built from it.
#include "plataforma/Erro.h"
#include "program/core/TabelaCampos.h"

#include <gtest/gtest.h>

using namespace zub;

namespace {

// Fixture of three fields: one required with its own empty-field message, one required without a
// message on page 2, and one optional field with only a caption and width.
TabelaCampos Tabela() {
    return {{.nome = "txtNumero",
             .legenda = "&Nº da Nota:",
             .largura = 3,
             .filtro = FiltroTecla::Digitos,
             .tamanhoMaximo = 3,
             .obrigatorio = true,
             .mensagemVazio = "Informe o número da nota."},
            {.nome = "txtNome",
             .legenda = "&Nome:",
             .largura = 45,
             .tamanhoMaximo = 45,
             .obrigatorio = true,
             .aba = 2},
            {.nome = "txtCID", .legenda = "CID", .largura = 5}};
}

TEST(TabelaCampos, ObrigatorioVazioRecusaComAMensagemDoCampo) {
    const TabelaCampos t = Tabela();
    struct Caso {
        const char* campo;
        QString valor;
        bool apara;
        std::optional<QString> mensagem;
    };
    const Caso casos[] = {
        {"txtNumero", "", true, QString("Informe o número da nota.")},
        {"txtNumero", "   ", true, QString("Informe o número da nota.")},
        {"txtNumero", "   ", false, std::nullopt}, // blanks count only when trimmed
        {"txtNumero", "7", true, std::nullopt},
        {"txtNome", "", true, QString("Informe Nome.")}, // the caption without "&" and ":"
        {"txtCID", "", true, std::nullopt},              // not required
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " '" + c.valor.toStdString() + "'");
        const auto r = t.verificaObrigatorio(c.campo, c.valor, c.apara);
        // ASSERT stops the case when presence differs, so c.mensagem is dereferenced below only
        // when a refusal was expected.
        ASSERT_EQ(r.has_value(), c.mensagem.has_value());
        if (r) {
            EXPECT_EQ(r->mensagem, *c.mensagem);
            EXPECT_EQ(r->campo, c.campo);
            EXPECT_FALSE(r->selecionaTexto) << "an empty field has nothing to select";
            EXPECT_EQ(r->icone, Icone::Exclamacao);
        }
    }
    // Dereferenced unchecked: the empty required txtNome must be refused under the call's default
    // third argument, and the refusal must carry page 2 from the fixture.
    EXPECT_EQ(t.verificaObrigatorio("txtNome", "")->aba, 2) << "the refusal brings the field's page";
}

// A duplicate name and a field with no name both throw, and the size staying 3 shows a failed add
// leaves the table unchanged.
TEST(TabelaCampos, NomeRepetidoOuDesconhecidoEErro) {
    TabelaCampos t = Tabela();
    EXPECT_THROW(t.adiciona({.nome = "txtNome"}), Erro);
    EXPECT_THROW(t.adiciona({}), Erro);
    EXPECT_EQ(t.tamanho(), 3);
    // An unknown name throws in verificaObrigatorio, whereas campo answers the same name with
    // nullptr.
    EXPECT_THROW(t.verificaObrigatorio("txtNada", ""), Erro);
    EXPECT_EQ(t.campo("txtCID")->largura, 5);
    EXPECT_EQ(t.campo("txtNada"), nullptr);
}

TEST(TabelaCampos, LegendaLimpa) {
    struct Caso {
        QString legenda, limpa;
    };
    // Cases: a leading "&" dropped, trailing blanks trimmed, "&&" kept as one "&", a colon after a
    // space removed with the space, and empty in, empty out.
    const Caso casos[] = {{"&Mês/Ano:", "Mês/Ano"},
                          {"Guia de Atendimento  ", "Guia de Atendimento"},
                          {"Sal && Pimenta:", "Sal & Pimenta"},
                          {"&Nº da Nota :", "Nº da Nota"},
                          {"", ""}};
    for (const Caso& c : casos)
        EXPECT_EQ(LegendaLimpa(c.legenda), c.limpa) << c.legenda.toStdString();
}

// Each shortcut sets a different default: Linha leaves the text unselected, Aviso leaves page and
// row at -1 with no field, and Campo selects the text.
TEST(Recusa, AtalhosPreenchemOQueCadaCasoPede) {
    const Recusa l = Recusa::Linha("lvwDespesas", 4, "fora do período", "Conta Hospitalar", 2);
    EXPECT_EQ(l.campo, "lvwDespesas");
    EXPECT_EQ(l.linha, 4);
    EXPECT_EQ(l.aba, 2);
    EXPECT_FALSE(l.selecionaTexto);
    const Recusa a = Recusa::Aviso("alterado", "Módulo de Segurança");
    EXPECT_TRUE(a.campo.isEmpty());
    EXPECT_EQ(a.aba, -1);
    EXPECT_EQ(a.linha, -1);
    const Recusa c = Recusa::Campo("txtCID", "inválida").naAba(0).focoAntes();
    EXPECT_TRUE(c.selecionaTexto);
    EXPECT_TRUE(c.focoAntesDaMensagem);
    EXPECT_EQ(c.aba, 0);
}

} // namespace
