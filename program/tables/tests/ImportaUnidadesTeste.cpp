#include "program/tables/ImportaUnidades.h"

#include "program/tables/tests/ApoioTabelas.h"

using namespace zub;
using namespace zub::teste;

namespace {

class Unidades : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        bdPrestador.executa("INSERT INTO UnidadeMedida VALUES ('999', 'ANTIGA', 'A')");
    }
    // Code (3), description (20), abbreviation (9).
    static QString L(const char* c, const char* d, const char* a) {
        return QString::fromUtf8(c).leftJustified(3) + QString::fromUtf8(d).leftJustified(20) +
               QString::fromUtf8(a);
    }
};

TEST_F(Unidades, SubstituiATabelaEConta) {
    const QString f =
        escreve("u.txt", {L("001", "AMPOLA \"X\"", "AMP"), L("002", "CAIXA", "CX"), L("002", "CAIXA", "CX")});
    ImportacaoUnidades imp;
    EXPECT_EQ(imp.executa(f), QStringLiteral("A importação foi concluída.\r\rForam importados 3 registros."));
    EXPECT_EQ(conta("UnidadeMedida"), 3);
    EXPECT_EQ(texto("SELECT descricaoUnidade FROM UnidadeMedida WHERE codigoUnidade = '001'"), "AMPOLA 'X'");
    EXPECT_EQ(texto("SELECT abreviacaoUnidade FROM UnidadeMedida WHERE codigoUnidade = '001'"), "AMP");
}

TEST_F(Unidades, FalhaDeixaATabelaIntacta) {
    const struct {
        const char* nome;
        QByteArray bytes;
        const char* mensagem;
    } casos[] = {
        {"linha em branco no fim", (L("001", "AMPOLA", "AMP") + "\r\n\r\n").toLatin1(), "Arquivo inválido."},
        {"17 caracteres", (L("001", "AMPOLA", "AMP") + "\r\n" + QString(17, 'X') + "\r\n").toLatin1(),
         "Arquivo inválido."},
        {"36 caracteres", QString(36, 'X').toLatin1() + "\r\n", "Arquivo inválido."},
        {"euro", (L("001", "AMPOLA", "AMP") + "\r\n").toLatin1() + "002BISNAGA              \x80\r\n",
         "Arquivo inválido: a linha \"002BISNAGA              €\" traz o caractere \"€\", que os arquivos do "
         "sistema não levam."},
        {"controle", QByteArray("002B\x01G                   BG\r\n"),
         "Arquivo inválido: a linha \"002B\x01G                   BG\" traz o caractere de controle, que os "
         "arquivos do sistema não levam."},
        {"linha sem fim", QByteArray(100000, 'X'), "Arquivo inválido."},
    };
    for (const auto& c : casos) {
        dialogos().limpa();
        const QString f = escreveBytes("u.txt", c.bytes);
        ImportacaoUnidades imp;
        EXPECT_EQ(imp.executa(f), QStringLiteral("A importação não foi efetuada corretamente.")) << c.nome;
        EXPECT_EQ(dialogos().mensagens().value(0), QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(texto("SELECT group_concat(codigoUnidade) FROM UnidadeMedida"), "999") << c.nome;
    }
    const QString vazio = escreveBytes("v.txt", {});
    dialogos().limpa();
    ImportacaoUnidades().executa(vazio);
    EXPECT_EQ(dialogos().mensagens().value(0),
              QStringLiteral("O arquivo ") + vazio +
                  QStringLiteral(" está vazio. A importação desse arquivo não foi efetuada."));
    EXPECT_EQ(conta("UnidadeMedida"), 1);
}

TEST_F(Unidades, DezoitoCaracteresValemECampoCortadoDaLinhaSemAparar) {
    // Leading blanks count against the positions.
    const QString f = escreve("u.txt", {QStringLiteral("  001DESCRICAO BOAS1")});
    ImportacaoUnidades imp;
    ASSERT_TRUE(imp.importa(f));
    EXPECT_EQ(
        texto(
            "SELECT codigoUnidade || '|' || descricaoUnidade || '|' || abreviacaoUnidade FROM UnidadeMedida"),
        "0|01DESCRICAO BOAS1|");
}

} // namespace
