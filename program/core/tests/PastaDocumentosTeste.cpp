// The document folders are never the root, the user's home folder nor the data folder, however
// they are reached: a link to one of them is that folder (the program empties and lists it).
#include "program/core/Globais.h"
#include "program/core/PastaDocumentos.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>

using namespace zub;

namespace {

class PastaDocumentos : public teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
        ASSERT_TRUE(QDir().mkpath(caminho("Dados/sub")));
        ASSERT_TRUE(QDir().mkpath(caminho("pdf")));
        caminhoBD = caminho("Dados/ZubCustomiza.mdb");
    }
    void TearDown() override {
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // A link named `nome` in the program folder to `alvo`.
    void liga(const QString& alvo, const QString& nome) {
        ASSERT_TRUE(QFile::link(alvo, caminho(nome))) << nome.toStdString();
    }
};

} // namespace

TEST_F(PastaDocumentos, LigacaoParaPastaReservadaRecusada) {
    liga(QDir::homePath(), "casa");
    liga("/", "raiz");
    liga(caminho("Dados"), "dados");
    liga("Dados/", "dados-relativa");
    liga(caminho("casa"), "casa-da-casa"); // a link to a link
    liga(caminho("Dados/sub/.."), "dados-por-volta");
    liga(caminho("pdf"), "pdf-ligada");
    liga(caminho("Dados/sub"), "sub-ligada");
    const QString reservada = QStringLiteral(
        "A pasta indicada para os arquivos PDF não pode ser a raiz do sistema, a pasta pessoal do "
        "usuário nem a pasta de dados. Escolha uma pasta própria.");
    const struct {
        const char* nome;
        bool recusada;
    } casos[] = {
        {"casa", true},        {"casa/", true},          {"raiz", true},         {"raiz/.", true},
        {"dados", true},       {"dados-relativa", true}, {"casa-da-casa", true}, {"dados-por-volta", true},
        {"pdf-ligada", false}, {"sub-ligada", false},    {"dados/sub", false},   {"pdf", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = ConferePastaPDF(caminho(c.nome));
        ASSERT_EQ(r.has_value(), c.recusada) << (r ? r->mensagem.toStdString() : std::string());
        if (!r)
            continue;
        EXPECT_EQ(r->campo, "txtPastaPDF");
        EXPECT_EQ(r->mensagem, reservada);
        EXPECT_EQ(r->titulo, "Pasta PDF");
    }
}
