/*
 * Tests ControlaDataAlteracao, the check that refuses to save a record whose change stamp differs
 * from the one the form read, and that writes a new stamp when it passes. Each test starts from a
 * note row (TR 35, Lote 4, Numero 1) and a ContaHospitalar row. salva runs the check and then
 * bumps Numero inside one Transacao, so Numero counts the saves that got through. A refusal shows
 * one dialog and leaves the row untouched, and a save rolled back after the check keeps the old
 * stamp. The last test repeats the race with a second process.
 */
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Carimbo.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace zub;
using namespace zub::teste;

namespace {

const QDateTime kMomento(QDate(2026, 12, 12), QTime(10, 30, 0));

class CarimboAlteracao : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        abrePrograma();
        bdPrestador.executa(
            "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (0, 35, 2026, 11, 1, 4)");
        bdPrestador.executa(
            "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Nome) VALUES (0, 2026, 11, 9, 'X')");
    }
    // Reads the note's current stamp from its row; a Carimbo with no value means the row has never
    // been stamped, as the first test checks before any save.
    Carimbo leNota() {
        Consulta c =
            bdPrestador.consulta("SELECT * FROM NotaDes WHERE Tmp = 0 AND Lote = ? AND TR = ?", {4, 35});
        return LeCarimbo(c);
    }
    // A whole save: the check and a change of the note, committed when `confirma`.
    bool salva(const Carimbo& lido, Carimbo* gravado = nullptr, bool confirma = true) {
        Transacao t(wsPadrao);
        // A refused check returns before the update, so Numero only moves on saves that pass.
        if (!ControlaDataAlteracao(t, RegistroCarimbo::Nota(35, 4), lido, gravado))
            return false;
        bdPrestador.executa("UPDATE NotaDes SET Numero = Numero + 1 WHERE Lote = 4");
        // Without confirma the Transacao ends uncommitted, and GravacaoQueFalhaNaoTrancaOUsuario
        // relies on that to undo both the update and the new stamp.
        if (confirma)
            t.confirma();
        return true;
    }
};

TEST_F(CarimboAlteracao, SemCarimboPassaECarimba) {
    EXPECT_FALSE(leNota().has_value());
    Carimbo novo;
    EXPECT_TRUE(salva(std::nullopt, &novo));
    EXPECT_EQ(leNota(), novo);
    EXPECT_EQ(*novo, "2026-12-12T10:30:00.000") << "a data e a hora do relógio";
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(CarimboAlteracao, CarimboIgualPassaEOAntigoERecusado) {
    Carimbo primeiro;
    ASSERT_TRUE(salva(std::nullopt, &primeiro));
    Carimbo segundo;
    EXPECT_TRUE(salva(primeiro, &segundo)) << "o formulário que leu o carimbo atual grava";
    EXPECT_NE(segundo, primeiro) << "no mesmo instante o carimbo ainda muda";
    EXPECT_EQ(leNota(), segundo);

    EXPECT_FALSE(salva(primeiro)) << "quem ainda tem o carimbo antigo é recusado";
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    const auto& m = dialogos().exibidas()[0];
    EXPECT_EQ(m.texto, "Este registro foi alterado por outro usuário. Você não poderá salvar as alterações!");
    EXPECT_EQ(m.titulo, "Módulo de Segurança");
    EXPECT_EQ(m.icone, Icone::Exclamacao);
    EXPECT_EQ(m.botoes, Botoes::OK);
    EXPECT_EQ(leNota(), segundo);
    // Numero started at 1, and only the two saves that passed added to it: 1 + 2 = 3.
    EXPECT_EQ(bdPrestador.escalar("SELECT Numero FROM NotaDes WHERE Lote = 4").toInt(), 3)
        << "nada foi gravado";
}

TEST_F(CarimboAlteracao, NuloGravadoContraCarimboDoFormularioERecusado) {
    // The row has no stamp, so it does not match a form that holds one; the check refuses, shows
    // one message and writes nothing.
    EXPECT_FALSE(salva(QString("2026-01-01T00:00:00.000")));
    EXPECT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_FALSE(leNota().has_value());
}

TEST_F(CarimboAlteracao, QuemLeuNuloERecusadoSeOutroJaCarimbou) {
    ASSERT_TRUE(salva(std::nullopt));
    EXPECT_FALSE(salva(std::nullopt)) << "duas gravações do mesmo registro nunca passam as duas";
}

TEST_F(CarimboAlteracao, GravacaoQueFalhaNaoTrancaOUsuario) {
    const Carimbo lido = leNota();
    EXPECT_TRUE(salva(lido, nullptr, false)); // the save fails after the check: rolled back
    EXPECT_EQ(leNota(), lido);
    EXPECT_TRUE(salva(lido)) << "ele tenta de novo com o carimbo que tinha";
}

TEST_F(CarimboAlteracao, ContaEPelaChaveERegistroApagadoDaErro) {
    Transacao t(wsPadrao);
    Carimbo novo;
    // The fifth argument gives the moment to stamp: kMomento plus one day is written as
    // 2026-12-13T10:30:00.000, with milliseconds, and the same text lands in CtrDatAlt.
    EXPECT_TRUE(ControlaDataAlteracao(t, RegistroCarimbo::Conta(75, 2026, 11, 9), std::nullopt, &novo,
                                      kMomento.addDays(1)));
    EXPECT_EQ(*novo, "2026-12-13T10:30:00.000");
    EXPECT_EQ(bdPrestador.escalar("SELECT CtrDatAlt FROM ContaHospitalar").toString(), *novo);
    try {
        // Only the first argument differs from the call above, and for this record the test
        // expects error 3021 thrown rather than a dialog.
        ControlaDataAlteracao(t, RegistroCarimbo::Conta(85, 2026, 11, 9), std::nullopt);
        ADD_FAILURE() << "conta ambulatorial inexistente";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 3021);
    }
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
    t.confirma();
    // Outside a transaction the check is refused before it writes anything.
    Espaco outro;
    Banco b(outro, "main");
    b.abre(arquivoConfiguracao());
    Transacao alheia(outro);
    try {
        ControlaDataAlteracao(alheia, RegistroCarimbo::Nota(35, 4), std::nullopt);
        ADD_FAILURE();
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 3034);
    }
}

// Another program (a second process with its own opening of the databases) saves the note
// between this form's loading and its save.
TEST_F(CarimboAlteracao, OutroProcessoGravaEntreALeituraEAGravacao) {
    const Carimbo lido = leNota();
    FechaBancos(); // no connection crosses the fork
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child reopens the databases on its own and reports success only through exit code 0;
    // _exit skips the exit handlers and static destructors it inherited from the parent through
    // fork.
    if (pid == 0) {
        int r = 1;
        try {
            if (AbreBD() && salva(lido))
                r = 0;
        } catch (...) {
        }
        _exit(r);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(pid, &estado, 0), pid);
    ASSERT_TRUE(WIFEXITED(estado));
    ASSERT_EQ(WEXITSTATUS(estado), 0) << "o outro processo gravou";

    // The parent closed its connections before the fork, so it must reopen them before reading the
    // row again.
    ASSERT_TRUE(AbreBD());
    const Carimbo doOutro = leNota();
    EXPECT_NE(doOutro, lido);
    EXPECT_FALSE(salva(lido));
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{"Este registro foi alterado por outro usuário. Você não poderá salvar as alterações!"});
    EXPECT_EQ(leNota(), doOutro);
    // Numero went from 1 to 2 through the child's save; the refused save here added nothing.
    EXPECT_EQ(bdPrestador.escalar("SELECT Numero FROM NotaDes WHERE Lote = 4").toInt(), 2)
        << "só a gravação do outro";
}

} // namespace
