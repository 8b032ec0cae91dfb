// The save of a record in one transaction, with its change stamp inside it.
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Gravacao.h"
#include "testsupport/programa/AmbientePrograma.h"

using namespace zub;
using namespace zub::teste;

namespace {

// Each test starts from one NotaDes row (TR 25, lot 4) whose Numero is 1 and whose CtrDatAlt the
// insert leaves unset, so every save under test changes and reads back this single row.
class Gravacao : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        abrePrograma();
        bdPrestador.executa(
            "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (0, 25, 2026, 11, 1, 4)");
    }
    // Numero counts the committed changes: it stays 1 when a save is rolled back and grows by one
    // for each save whose body ran muda() and was kept.
    int numero() {
        return bdPrestador.escalar("SELECT Numero FROM NotaDes WHERE Lote = 4 AND TR = 25").toInt();
    }
    // Reads the stamp the database actually holds for the row through LeCarimbo, so a test can
    // compare it with the stamp the form was handed back.
    Carimbo carimboGravado() {
        Consulta c = bdPrestador.consulta("SELECT CtrDatAlt FROM NotaDes WHERE Lote = 4 AND TR = 25");
        return LeCarimbo(c);
    }
    // Incrementing instead of setting a value lets a test tell one committed save from two.
    void muda() { bdPrestador.executa("UPDATE NotaDes SET Numero = Numero + 1 WHERE Lote = 4 AND TR = 25"); }
    // Names the same row (TR 25, lot 4) for the stamped form of GravaNoBanco that checks and
    // writes CtrDatAlt.
    const RegistroCarimbo nota = RegistroCarimbo::Nota(25, 4);
};

// A body with no return value counts as no refusal: the save commits, Numero goes from 1 to 2, and
// the transaction level is back at 0.
TEST_F(Gravacao, CorpoSemRecusaConfirma) {
    EXPECT_TRUE(GravaNoBanco(wsPadrao, [&] { muda(); }).isEmpty());
    EXPECT_EQ(numero(), 2);
    EXPECT_EQ(wsPadrao.nivelTransacao(), 0);
}

// Refusals returned by the body roll back the body's own changes and come back to the caller
// unchanged; the save itself opens no dialog.
TEST_F(Gravacao, RecusaDoCorpoDesfazTudo) {
    const Recusas r = GravaNoBanco(wsPadrao, [&] {
        muda();
        return Recusas{Recusa::Campo("txtNumero", "Já existe")};
    });
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].campo, "txtNumero");
    EXPECT_EQ(numero(), 1) << "the change before the refusal was rolled back";
    EXPECT_EQ(wsPadrao.nivelTransacao(), 0);
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << "the save shows nothing";
}

// An Erro thrown inside the body rolls back the earlier muda() and still reaches the caller, with
// no transaction left open.
TEST_F(Gravacao, ErroDoCorpoDesfazEChegaAoChamador) {
    EXPECT_THROW(GravaNoBanco(wsPadrao,
                              [&] {
                                  muda();
                                  bdPrestador.executa("INSERT INTO TabelaQueNaoExiste VALUES (1)");
                              }),
                 Erro);
    EXPECT_EQ(numero(), 1);
    EXPECT_EQ(wsPadrao.nivelTransacao(), 0);
}

// An empty Carimbo matches a row that was never stamped, so the save passes, writes a new stamp
// and stores that same value in lido.
TEST_F(Gravacao, CarimboDoFormularioPassaEOFormularioFicaComONovo) {
    Carimbo lido; // the note was never stamped
    EXPECT_TRUE(GravaNoBanco(wsPadrao, nota, lido, [&] { muda(); }).isEmpty());
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(*lido, "2026-12-12T10:30:00.000");
    EXPECT_EQ(carimboGravado(), lido);
    EXPECT_EQ(numero(), 2);
    // The next save of the same form passes with the stamp it now holds.
    const Carimbo anterior = lido;
    // The second save compares the row's stamp with the one lido now holds, so it passes and
    // replaces lido with a newer stamp.
    EXPECT_TRUE(GravaNoBanco(wsPadrao, nota, lido, [&] { muda(); }).isEmpty());
    EXPECT_NE(lido, anterior);
    EXPECT_EQ(numero(), 3);
}

TEST_F(Gravacao, CarimboDeOutroUsuarioRecusaSemRodarOCorpo) {
    Carimbo outro;
    // The first save stamps the row, so a form still holding the empty stamp it read earlier no
    // longer matches the row.
    ASSERT_TRUE(GravaNoBanco(wsPadrao, nota, outro, [] {}).isEmpty()); // another workstation saved
    Carimbo lido;                                                      // this form read it before
    bool rodou = false;
    const Recusas r = GravaNoBanco(wsPadrao, nota, lido, [&] {
        rodou = true;
        muda();
    });
    // The stamp check refuses before the body runs; the refusal has no field and page -1, and the
    // row keeps the other save's stamp and Numero 1.
    EXPECT_FALSE(rodou);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0], RecusaRegistroAlterado());
    EXPECT_EQ(r[0].mensagem,
              "Este registro foi alterado por outro usuário. Você não poderá salvar as alterações!");
    EXPECT_EQ(r[0].titulo, "Módulo de Segurança");
    EXPECT_TRUE(r[0].campo.isEmpty()) << "no field, no page";
    EXPECT_EQ(r[0].aba, -1);
    EXPECT_FALSE(lido.has_value()) << "the form keeps the stamp it read";
    EXPECT_EQ(carimboGravado(), outro);
    EXPECT_EQ(numero(), 1);
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << "the form shows the refusal, not the save";
}

// The stamp is written inside the same transaction as the body, so a throw after it rolls both
// back and lido stays empty, matching the row for the retry.
TEST_F(Gravacao, FalhaDepoisDoCarimboDesfazOCarimboEARepeticaoPassa) {
    Carimbo lido;
    bool falha = true;
    auto corpo = [&] {
        muda();
        if (falha)
            throw Erro(erros::DiscoCheio, "Disco cheio");
    };
    EXPECT_THROW(GravaNoBanco(wsPadrao, nota, lido, corpo), Erro);
    EXPECT_FALSE(lido.has_value()) << "a stamp that was rolled back is not the form's";
    EXPECT_FALSE(carimboGravado().has_value());
    EXPECT_EQ(numero(), 1);
    falha = false;
    EXPECT_TRUE(GravaNoBanco(wsPadrao, nota, lido, corpo).isEmpty()) << "the repeated save is not refused";
    EXPECT_EQ(numero(), 2);
    EXPECT_EQ(carimboGravado(), lido);
}

// A refusal from the body also undoes the stamp and leaves lido as read, so the next save is not
// taken for another user's change.
TEST_F(Gravacao, RecusaDoCorpoMantemOCarimboLido) {
    Carimbo lido;
    const Recusas r = GravaNoBanco(wsPadrao, nota, lido, [&] {
        muda();
        return Recusas{Recusa::Campo("txtDataInicio", "fora do período")};
    });
    ASSERT_EQ(r.size(), 1);
    EXPECT_FALSE(lido.has_value());
    EXPECT_FALSE(carimboGravado().has_value());
    EXPECT_TRUE(GravaNoBanco(wsPadrao, nota, lido, [&] { muda(); }).isEmpty());
}

} // namespace
