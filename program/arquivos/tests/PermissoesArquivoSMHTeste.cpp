// Billing files and their "CriticOK" markers hold patients' data: they take the mode their
// folder gives (owner, and the folder's group when it has one; never others), whatever the
// process's umask, as the databases do.
#include "program/arquivos/ArquivoSMH.h"
#include "program/arquivos/Geracao.h"

#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zub;
using namespace zub::teste;

namespace permissoesarquivosmhteste {

unsigned Modo(const QString& caminho) {
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 07777;
}

class PermissoesArquivoSMH : public AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        m_umask = ::umask(022); // the usual umask of a desktop session
    }
    void TearDown() override {
        ::umask(m_umask);
        AmbienteTeste::TearDown();
    }
    mode_t m_umask = 0;
};

} // namespace permissoesarquivosmhteste

using permissoesarquivosmhteste::Modo;
using permissoesarquivosmhteste::PermissoesArquivoSMH;

TEST_F(PermissoesArquivoSMH, ArquivoEMarcadorSeguemAPasta) {
    struct Caso {
        const char* pasta;
        unsigned modoPasta;
        unsigned esperado;
    } casos[] = {
        {"so_dono", 0700, 0600},
        {"grupo_le", 0750, 0640},
        {"grupo_grava", 02770, 0660},
        {"todos_leem", 0755, 0640}, // others never
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        const QString pasta = caminho(c.pasta);
        ASSERT_TRUE(QDir().mkpath(pasta));
        ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), c.modoPasta), 0);
        const QString arquivo = pasta + "/SMH00123.025";
        // The destination test leaves nothing behind: the file is made through a work file.
        EXPECT_FALSE(TestaDestino(arquivo));
        EXPECT_FALSE(QFileInfo::exists(arquivo)) << "teste do destino";
        {
            EscritaSMH e(arquivo);
            e.escreve("SMH0000000000000");
            e.fecha();
        }
        EXPECT_EQ(Modo(arquivo), c.esperado) << "arquivo de cobrança";
        CriaMarcador(arquivo, "025", IdentidadeDe(arquivo));
        EXPECT_EQ(Modo(pasta + "/CriticOK.025"), c.esperado) << "marcador";
    }
}

TEST_F(PermissoesArquivoSMH, ArquivoAntigoLegivelPorTodosPerdeEssaPermissao) {
    const QString pasta = caminho("smh");
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0750), 0);
    const QString arquivo = pasta + "/SMH00123.075";
    const QString marcador = pasta + "/CriticOK.075";
    for (const QString& a : {arquivo, marcador}) {
        gravaArquivo(QString(a).remove(0, caminho("").size()), "antigo");
        ASSERT_EQ(::chmod(QFile::encodeName(a).constData(), 0666), 0);
    }
    {
        EscritaSMH e(arquivo);
        e.escreve("novo");
        e.fecha();
    }
    CriaMarcador(arquivo, "075", IdentidadeDe(arquivo));
    EXPECT_EQ(Modo(arquivo), 0640u);
    EXPECT_EQ(Modo(marcador), 0640u);
    EXPECT_EQ(leArquivo("smh/SMH00123.075"), QByteArray("novo\r\n"));
    EXPECT_TRUE(MarcadorValeParaArquivo(pasta, "075", arquivo));
}
