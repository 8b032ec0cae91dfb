// The validation of a chosen file: the kind by the extension (any case, ".TXT" as the
// complementary-care kind) and the files the window lists.
#include "program/notefiles/CriticaArquivo.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>

using namespace zub;
using namespace zub::teste;

namespace {

// The fixture adds no members of its own.
class CriticaArquivoTeste : public AmbienteTeste {};

// Only the extension decides the kind, in upper or lower case; the last three rows expect no kind
// for a foreign extension, a four-digit one and a name with no extension.
TEST_F(CriticaArquivoTeste, TipoPelaExtensao) {
    const struct {
        const char* arquivo;
        const char* modelo;
        const char* legenda;
    } casos[] = {
        {"/x/SMH00001.025", "RelatorioCritica.Rpt", "Resumo de Arquivo de Consulta Médica"},
        {"/x/SMH00001.035", "RelatorioCritica.Rpt", "Resumo de Arquivo de Atendimento Complementar"},
        {"/x/SMH00001.TXT", "RelatorioCritica.Rpt", "Resumo de Arquivo de Atendimento Complementar"},
        {"/x/smh00001.txt", "RelatorioCritica.Rpt", "Resumo de Arquivo de Atendimento Complementar"},
        {"/x/SMH00001.055", "RelatorioCritica.Rpt", "Resumo de Arquivo de Pronto Atendimento"},
        {"/x/SMH00001.075", "RelatorioCriticaConta.Rpt", "Resumo de Arquivo de Conta Hospitalar"},
        {"/x/SMH00001.085", "RelatorioCriticaConta.Rpt", "Resumo de Arquivo de Conta Ambulatorial"},
        {"/x/SMH00001.ZIP", nullptr, nullptr},
        {"/x/SMH00001.0255", nullptr, nullptr},
        {"/x/SMH", nullptr, nullptr},
    };
    for (const auto& c : casos) {
        const auto t = TipoDoArquivo(QString::fromUtf8(c.arquivo));
        // ASSERT stops at the first case whose presence differs from the table, so the
        // dereferences below run only on a kind that exists.
        ASSERT_EQ(t.has_value(), c.modelo != nullptr) << c.arquivo;
        if (t) {
            EXPECT_STREQ(t->modelo, c.modelo) << c.arquivo;
            EXPECT_STREQ(t->legenda, c.legenda) << c.arquivo;
        }
    }
}

// A missing folder gives an empty list; a full one gives only files whose names start with SMH in
// either case, whatever the extension, leaving out "outro.025", the marker "CriticOK.035" and the
// subfolder "SMHpasta" though its name matches. The whole list is compared, so its order counts
// too.
TEST_F(CriticaArquivoTeste, ArquivosDaPasta) {
    EXPECT_TRUE(ArquivosSMH(caminho("nada/")).isEmpty());
    for (const char* n : {"SMH00125.055", "smh00125.txt", "SMH00125.ZIP", "outro.025", "CriticOK.035"})
        gravaArquivo(QString::fromUtf8(n), "x");
    QDir().mkpath(caminho("SMHpasta"));
    EXPECT_EQ(ArquivosSMH(caminho("")), (QStringList{"SMH00125.055", "smh00125.txt", "SMH00125.ZIP"}));
}

} // namespace
