#include "program/tables/ImportaTabelas.h"

#include "program/tables/tests/ApoioTabelas.h"
#include "program/tables/tests/EscritorDbf.h"

#include <QDir>

using namespace zub;
using namespace zub::teste;

namespace {

class Tabelas : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        m_pasta = caminho("tabelas/");
        QDir().mkpath(m_pasta);
        bdPrestador.executa("INSERT INTO TabDespesa VALUES ('00000701', ' MEDICAMENTOS ')");
        bdPrestador.executa("INSERT INTO TabHonorario VALUES ('10101012', 'CONSULTA')");
    }
    static bool Nunca(double, const QString&) { return false; }
    QString m_pasta;
};

TEST_F(Tabelas, TextoAtualizaSoODiferenteETrocaCaracteres) {
    escreve("tabelas/DESPESAA.TXT", {"00000701MEDICAMENTOS", "00000702TAXA \"A\" | B'C", "00000703"});
    escreve("tabelas/fhonor.txt", {"10101012consulta", "10101013VISITA"});
    escreve("tabelas/DESPESAB.TXT", {"00000999NUNCA LIDA"});
    ASSERT_EQ(ImportacaoTabelas::FonteNaPasta(m_pasta), ImportacaoTabelas::Fonte::Texto);
    ImportacaoTabelas imp;
    EXPECT_EQ(imp.executa(m_pasta, Nunca), ImportacaoBrasindiceDbf::Resultado::Sucesso);
    // Trimmed-equal: nothing written; differing in case: updated.
    EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000701'"), " MEDICAMENTOS ");
    EXPECT_EQ(texto("SELECT DsHonorario FROM TabHonorario WHERE CdHonorario = '10101012'"), "consulta");
    EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000702'"), "TAXA  A    B C");
    EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000703'"), " ");
    EXPECT_EQ(conta("TabDespesa"), 3);
    EXPECT_EQ(PastaLembrada("Tabelas", "x"), m_pasta);
}

// The text files are read as the other imports read theirs: Windows-1252 or UTF-8, whichever
// the file is in.
TEST_F(Tabelas, TextoEmWindows1252OuUtf8) {
    const struct {
        const char* nome;
        QByteArray despesa;
    } casos[] = {
        {"windows-1252", "00000705SOLU\xC7\xC3O\r\n"},
        {"utf-8", "00000705SOLU\xC3\x87\xC3\x83O\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        escreveBytes("tabelas/DESPESAA.TXT", c.despesa);
        escreve("tabelas/Fhonor.txt", {"10101013VISITA"});
        ImportacaoTabelas imp;
        EXPECT_EQ(imp.executa(m_pasta, Nunca), ImportacaoBrasindiceDbf::Resultado::Sucesso);
        EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000705'"), "SOLUÇÃO");
    }
}

TEST_F(Tabelas, DbfSoInsereEPrefereDbf) {
    escreve("tabelas/DESPESAA.TXT", {"00000701OUTRA"});
    escreve("tabelas/Fhonor.txt", {"10101012OUTRA"});
    EscreveDbf(m_pasta + "fdesp.dbf", {{"COD_DESP", 8}, {"DESC_DESP", 100}},
               {{{"00000701", "NAO MUDA"}}, {{"00000704", "GASES \"X\" 'Y' |"}}});
    EscreveDbf(m_pasta + "FHONOR.DBF", {{"COD_HON", 8}, {"DESC_HON", 100}}, {{{"10101015", "CIRURGIA"}}});
    ASSERT_EQ(ImportacaoTabelas::FonteNaPasta(m_pasta), ImportacaoTabelas::Fonte::Dbf);
    ImportacaoTabelas imp;
    EXPECT_EQ(imp.executa(m_pasta, Nunca), ImportacaoBrasindiceDbf::Resultado::Sucesso);
    EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000701'"), " MEDICAMENTOS ");
    EXPECT_EQ(texto("SELECT DsDespesa FROM TabDespesa WHERE CdDespesa = '00000704'"), "GASES 'X' 'Y' |");
    EXPECT_EQ(conta("TabHonorario"), 2);
}

TEST_F(Tabelas, CancelarNaDespesaNaoLeHonorariosEDesfazTudo) {
    escreve("tabelas/DESPESAA.TXT", {"00000801A", "00000802B", "00000803C"});
    escreve("tabelas/Fhonor.txt", {"20000000X"});
    bdPrestador.executa("INSERT INTO LocalPastas VALUES ('Tabelas', '/antiga/')");
    QStringList passos;
    ImportacaoTabelas imp;
    const auto r = imp.executa(m_pasta, [&](double, const QString& p) {
        if (!p.isEmpty())
            passos << p;
        return p.isEmpty(); // after the first line
    });
    EXPECT_EQ(r, ImportacaoBrasindiceDbf::Resultado::Cancelado);
    EXPECT_EQ(imp.textoFinal(), QStringLiteral("Processo de importação foi cancelado."));
    EXPECT_EQ(passos, QStringList{"Importando Tabela de Despesas."});
    EXPECT_EQ(conta("TabDespesa"), 1);
    EXPECT_EQ(conta("TabHonorario"), 1);
    EXPECT_EQ(PastaLembrada("Tabelas", "x"), "/antiga/");
}

TEST_F(Tabelas, PastaEFontes) {
    const struct {
        QStringList arquivos;
        ImportacaoTabelas::Fonte fonte;
    } casos[] = {
        {{"FDesp.dbf", "DESPESAA.TXT", "Fhonor.txt"}, ImportacaoTabelas::Fonte::Texto},
        {{"FDesp.dbf", "Fhonor.txt"}, ImportacaoTabelas::Fonte::Nenhuma},
        {{"fdesp.DBF", "fhonor.dbf"}, ImportacaoTabelas::Fonte::Dbf},
    };
    int n = 0;
    for (const auto& c : casos) {
        const QString p = caminho(QStringLiteral("caso%1/").arg(++n));
        QDir().mkpath(p);
        for (const QString& a : c.arquivos)
            escreveBytes(QStringLiteral("caso%1/").arg(n) + a, "x");
        EXPECT_EQ(ImportacaoTabelas::FonteNaPasta(p), c.fonte) << n;
    }
    QString semBarra = caminho("caso2");
    EXPECT_FALSE(ImportacaoTabelas::ValidaPasta(semBarra));
    EXPECT_EQ(semBarra, caminho("caso2/"));
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos não foram encontrados na pasta informada."});
}

} // namespace
