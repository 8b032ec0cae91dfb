// The one list of upgrades, run on a database of its own workspace while the program's
// databases stay open: the steps in the opening's order, the caller's points between them,
// and a caller that stops them.
#include "plataforma/Arquivos.h"
#include "program/core/bd/Atualizacoes.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QFile>

using namespace zub;
using namespace zub::teste;

namespace {

class Atualizacoes : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        m_vivo = criaPrestador();
        ASSERT_TRUE(AbreBD());
        // A database as the template makes it (none of the upgrades yet), and an empty main
        // database to attach it to.
        m_velho = caminho("velho.mdb");
        ASSERT_TRUE(QFile::copy(ModeloPrestador(), m_velho));
        gravaArquivo("principal.mdb", "");
        m_principal.abre(caminho("principal.mdb"));
        m_prestador.abre(m_velho);
    }
    void TearDown() override {
        m_prestador.fecha();
        m_principal.fecha();
        AmbientePrograma::TearDown();
    }
    // What of the upgrades the database given has so far.
    QStringList feitas() {
        QStringList r;
        const std::pair<const char*, const char*> colunas[] = {{"Prestador", "codigoNubrixel"},
                                                               {"Prestador", "fazRecursoEletronico"},
                                                               {"DespesasHosp", "unidadeMedida"},
                                                               {"NotaLan35", "arquivoPDF"}};
        for (const auto& [tabela, coluna] : colunas)
            if (m_prestador.existeCampo(coluna, tabela))
                r << QString::fromLatin1(coluna);
        for (const char* tabela : {"Reanalise", "UnidadeMedida", "Auditoria"})
            if (m_prestador.existeTabela(tabela))
                r << QString::fromLatin1(tabela);
        return r;
    }

    QString m_vivo, m_velho;
    Espaco m_ws;
    Banco m_principal{m_ws, QStringLiteral("main")};
    Banco m_prestador{m_ws, QStringLiteral("prestador")};
};

TEST_F(Atualizacoes, CorremNoBancoDadoNaOrdemDaAberturaComOsDoProgramaAbertos) {
    const QStringList programa = definicoes(m_vivo);
    ASSERT_TRUE(feitas().isEmpty());
    QStringList pontos;
    RoteiroAtualizacoes r;
    r.entre = [&](EntreAtualizacoes ponto) {
        pontos << QString::number(int(ponto)) + ": " + feitas().join(' ');
        return true;
    };
    EXPECT_TRUE(AtualizaBancoPrestador(m_prestador, r));
    EXPECT_EQ(pontos,
              QStringList({
                  "0: codigoNubrixel fazRecursoEletronico unidadeMedida",
                  "1: codigoNubrixel fazRecursoEletronico unidadeMedida arquivoPDF",
                  "2: codigoNubrixel fazRecursoEletronico unidadeMedida arquivoPDF Reanalise UnidadeMedida",
              }));
    m_prestador.fecha();
    // The layout the opening gives the program's own database, which stayed open and untouched.
    EXPECT_EQ(definicoes(m_velho), programa);
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_EQ(bdPrestador.escalar("SELECT Nome FROM Prestador").toString(), "Clínica Exemplo");
    EXPECT_EQ(definicoes(m_vivo), programa);
}

// A caller that answers false (a step it ran through the error window and gave up on, or its
// own work between the steps) stops the upgrades there.
TEST_F(Atualizacoes, QuemChamaParaAsAtualizacoesOndeQuiser) {
    struct Caso {
        const char* nome;
        int passosAceitos;                     // steps run before the one refused (-1: none refused)
        std::optional<EntreAtualizacoes> para; // the point that answers false
        QStringList feitas;
    };
    const Caso casos[] = {
        {"terceiro passo recusado", 2, std::nullopt, {"codigoNubrixel"}},
        {"parada na troca de documentos",
         -1,
         EntreAtualizacoes::TrocaDeDocumentos,
         {"codigoNubrixel", "fazRecursoEletronico", "unidadeMedida", "arquivoPDF"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        m_prestador.fecha();
        QFile::remove(m_velho);
        ASSERT_TRUE(QFile::copy(ModeloPrestador(), m_velho));
        m_prestador.abre(m_velho);
        int passos = 0;
        QList<EntreAtualizacoes> pontos;
        RoteiroAtualizacoes r;
        r.executa = [&](const std::function<void()>& passo) {
            if (c.passosAceitos >= 0 && passos == c.passosAceitos)
                return false;
            ++passos;
            passo();
            return true;
        };
        r.entre = [&](EntreAtualizacoes ponto) {
            pontos << ponto;
            return ponto != c.para;
        };
        EXPECT_FALSE(AtualizaBancoPrestador(m_prestador, r));
        EXPECT_EQ(feitas(), c.feitas);
        EXPECT_EQ(pontos.isEmpty() ? std::nullopt : std::optional(pontos.last()), c.para);
    }
}

} // namespace
