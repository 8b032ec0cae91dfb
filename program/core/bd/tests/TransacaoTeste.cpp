#include "program/core/bd/Bancos.h"
#include "program/core/bd/ReservaEscrita.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QElapsedTimer>

using namespace zub;
using namespace zub::teste;

namespace {

// A second workstation: its own connection, the configuration database with another
// provider's database attached, as the program opens them.
struct Estacao {
    Espaco ws;
    Banco cfg{ws, "main"};
    Banco prov{ws, "prestador"};
    Estacao(const QString& configuracao, const QString& prestador) {
        cfg.abre(configuracao);
        prov.abre(prestador);
    }
};

class Transacoes : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaPrestador();
        DadosPrestador outro;
        outro.numero = "000124";
        outro.nome = "Laboratório Dois";
        criaPrestador(outro, false);
        ASSERT_TRUE(AbreBD());
    }
};

// Two workstations save notes of two different providers at the same time: neither waits
// for the other, because neither locks the shared configuration database it only reads.
TEST_F(Transacoes, GravacoesDeDoisPrestadoresNaoEsperamUmaPelaOutra) {
    Estacao outra(arquivoConfiguracao(), arquivoPrestador("000124"));
    Transacao t(wsPadrao);
    EXPECT_EQ(bdCustomiza.escalar("SELECT count(*) FROM Prestadores").toInt(), 2);
    bdPrestador.executa("UPDATE Prestador SET Nome = 'um'");

    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(erroDe([&] {
                  Transacao t2(outra.ws);
                  EXPECT_EQ(outra.cfg.escalar("SELECT count(*) FROM Prestadores").toInt(), 2);
                  outra.prov.executa("UPDATE Prestador SET Nome = 'dois'");
                  t2.confirma();
              }),
              0);
    EXPECT_LT(relogio.elapsed(), 1000) << "a outra estação esperou pelo banco de configuração";
    t.confirma();
    EXPECT_EQ(linhas(arquivoPrestador("000123"), "SELECT Nome FROM Prestador"), QList<QStringList>{{"um"}});
    EXPECT_EQ(linhas(arquivoPrestador("000124"), "SELECT Nome FROM Prestador"), QList<QStringList>{{"dois"}});
}

// Two writers of the same database still wait for each other, and the second one is refused
// with 3260 after the busy time-out rather than overwriting.
TEST_F(Transacoes, DuasGravacoesDoMesmoBancoAindaSeExcluem) {
    Estacao outra(arquivoConfiguracao(), arquivoPrestador("000123"));
    Transacao t(wsPadrao);
    bdPrestador.executa("UPDATE Prestador SET Nome = 'um'");
    EXPECT_EQ(erroDe([&] {
                  Transacao t2(outra.ws);
                  outra.prov.executa("UPDATE Prestador SET Nome = 'dois'");
                  t2.confirma();
              }),
              3260);
    t.confirma();
    EXPECT_EQ(linhas(arquivoPrestador("000123"), "SELECT Nome FROM Prestador"), QList<QStringList>{{"um"}});
}

// A reserved transaction holds the write lock of its own database from the start, before it
// has written anything, and leaves every other file free.
TEST_F(Transacoes, ReservaTravaSoOBancoEscrito) {
    Transacao t(wsPadrao);
    ReservaEscrita(t, bdPrestador, "Ocorrencia");
    {
        ConexaoAvulsa mesmo(arquivoPrestador("000123"), false);
        EXPECT_EQ(erroDe([&] { mesmo.executa("BEGIN IMMEDIATE"); }), 3260) << "o banco reservado";
    }
    {
        ConexaoAvulsa configuracao(arquivoConfiguracao(), false);
        EXPECT_EQ(erroDe([&] {
                      configuracao.executa("BEGIN IMMEDIATE");
                      configuracao.executa("ROLLBACK");
                  }),
                  0)
            << "o banco de configuração fica livre";
    }
    t.confirma();
    ConexaoAvulsa mesmo(arquivoPrestador("000123"), false);
    EXPECT_EQ(erroDe([&] {
                  mesmo.executa("BEGIN IMMEDIATE");
                  mesmo.executa("ROLLBACK");
              }),
              0)
        << "livre depois da confirmação";

    EXPECT_EQ(erroDe([&] { ReservaEscrita(t, bdPrestador, "Ocorrencia"); }), 3034) << "fora de uma transação";
    Transacao t2(wsPadrao);
    EXPECT_EQ(erroDe([&] { ReservaEscrita(t2, bdPrestador, "NaoExiste"); }), 3078);
}

} // namespace
