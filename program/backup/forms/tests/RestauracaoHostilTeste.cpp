// What the restore window tells about a backup it does not put in place: never the success
// message, and the program goes on with its data as it was.
#include "program/backup/CopiaSeguranca.h"
#include "program/backup/forms/frmCopiaSeg4.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/backup/tests/ZipForjado.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QLineEdit>

namespace zub::teste {
namespace restauracao_hostil_teste {

const QString kSucesso = QStringLiteral("A restauração da cópia de segurança foi executada com sucesso.");
const QString kIncompleta = QStringLiteral("A restauração da cópia de segurança está incompleta.");
// What the end of a restore says when it put no provider database in place.
const QString kNenhumBanco = QStringLiteral(
    "\r\n\r\nNenhum banco de dados de prestador que o sistema lê foi restaurado: a cópia não tem nenhum que "
    "possa substituir, no lugar em que o sistema o lê (Cod<código do prestador>/ZubWin.Mdb).");

class RestauracaoHostilTeste : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
    }
    // Restores `zip` through the window, answering Sim to every question; the messages shown.
    QStringList restaura(const QString& zip) {
        frmCopiaSeg4 f;
        f.show();
        Filho<QLineEdit>(f, "txtCaminhoOrigem")->setText(zip);
        dialogos().limpa();
        for (int i = 0; i < 4; ++i)
            dialogos().responde(Resposta::Sim);
        Clica(f, "cmdRestaura");
        return dialogos().mensagens();
    }
};

TEST_F(RestauracaoHostilTeste, CopiaQueNaoServeDizPorqueENadaMuda) {
    const auto antes = tabelas();
    const QByteArray config = leArquivo("Dados/ZubCustomiza.mdb");
    struct Caso {
        const char* nome;
        QList<EntradaForjada> entradas;
        QStringList mensagens; // after the confirmation, when there is one
        bool pergunta;         // the confirmation is asked
    };
    FechaBancos();
    const QByteArray banco = leArquivo("Dados/Cod000123/ZubWin.Mdb");
    EXPECT_TRUE(AbreBD());
    // A sound database of provider 456, whom the configuration database does not hold.
    gravaArquivo("p456.mdb", banco);
    sql(caminho("p456.mdb"), QStringLiteral("UPDATE Prestador SET Numero = 456"));
    const QByteArray banco456 = leArquivo("p456.mdb");
    QList<EntradaForjada> muitas;
    for (int i = 0; i <= MaximoEntradasCopia; ++i)
        muitas.append({QByteArray("n") + QByteArray::number(i), ""});
    const QList<Caso> casos = {
        {"configuração",
         {{"ZubCustomiza.mdb", "lixo"}},
         {QStringLiteral(
             "A cópia de segurança contém o nome 'ZubCustomiza.mdb', que não pode ser restaurado na "
             "pasta de dados. Nada foi restaurado.")},
         false},
        {"diário como pasta",
         {{"Cod000123/ZubWin.Mdb", "x"}, {"Cod000123/ZubWin.Mdb-journal/", ""}},
         {QStringLiteral(
             "A cópia de segurança contém o nome 'Cod000123/ZubWin.Mdb-journal/', que não pode ser "
             "restaurado na pasta de dados. Nada foi restaurado.")},
         false},
        {"banco estragado",
         {{"Cod000123/ZubWin.Mdb", "isto não é um banco de dados"}},
         {QStringLiteral("Não pode restaurar 'Cod000123/ZubWin.Mdb',  arquivo danificado."),
          kIncompleta + kNenhumBanco},
         true},
        // A sound database of the provider, where the program does not read it.
        {"banco noutra pasta",
         {{"Cod123/ZubWin.Mdb", banco}},
         {QStringLiteral(
              "Não pode restaurar 'Cod123/ZubWin.Mdb',  o sistema não lê deste lugar o banco de dados "
              "do prestador: ele o lê em \"Cod000123/ZubWin.Mdb\"."),
          kIncompleta + kNenhumBanco},
         true},
        {"banco com outras maiúsculas",
         {{"Cod000123/ZUBWIN.MDB", banco}},
         {QStringLiteral("Não pode restaurar 'Cod000123/ZUBWIN.MDB',  a pasta de dados já tem este nome com "
                         "outras maiúsculas e minúsculas: \"Cod000123/ZubWin.Mdb\"."),
          kIncompleta + kNenhumBanco},
         true},
        // The only provider database where the opening never reads it: restored as the user's
        // file it is, and told as no provider's data restored.
        {"banco com um espaço no fim do nome",
         {{"Cod000123/ZubWin.Mdb ", banco}},
         {QStringLiteral("A restauração da cópia de segurança terminou sem restaurar os dados de nenhum "
                         "prestador.") +
          kNenhumBanco},
         true},
        {"banco com o nome escrito com outras letras",
         {{"Cod000123/ZubW\xc4\xb1n.Mdb", banco},
          {"Cod\xef\xbc\x90\xef\xbc\x90\xef\xbc\x90"
           "123/ZubWin.Mdb",
           banco}},
         {QStringLiteral("A restauração da cópia de segurança terminou sem restaurar os dados de nenhum "
                         "prestador.") +
          kNenhumBanco},
         true},
        // A provider no row of the configuration database holds: the opening never reads its
        // database, so it is not put in place (the inclusion of that provider starts from the
        // template, and puts aside a folder it finds).
        {"só o banco de um prestador não cadastrado",
         {{"Cod000456/ZubWin.Mdb", banco456}},
         {QStringLiteral(
              "Não pode restaurar 'Cod000456/ZubWin.Mdb',  o sistema não lê deste lugar o banco de dados "
              "do prestador: nenhum prestador cadastrado tem o código 456."),
          kIncompleta + kNenhumBanco},
         true},
        {"banco numa subpasta",
         {{"Cod000123/anexos/ZubWin.Mdb", banco}, {"ZubWin-copia.mdb", banco}},
         {QStringLiteral("A restauração da cópia de segurança terminou sem restaurar os dados de nenhum "
                         "prestador.") +
          kNenhumBanco},
         true},
        {"muitos arquivos",
         muitas,
         {QStringLiteral(
             "A cópia de segurança contém 2001 arquivos, mais do que uma pasta de dados guarda (até "
             "2000). Nada foi restaurado.")},
         false},
    };
    for (const Caso& c : casos) {
        EscreveZipForjado(caminho("forjada.zip"), c.entradas);
        QStringList m = restaura(caminho("forjada.zip"));
        if (c.pergunta) {
            ASSERT_FALSE(m.isEmpty()) << c.nome;
            EXPECT_TRUE(m.takeFirst().startsWith(QStringLiteral("Serão perdidos"))) << c.nome;
        }
        EXPECT_EQ(m, c.mensagens) << c.nome;
        EXPECT_FALSE(m.contains(kSucesso)) << c.nome;
        EXPECT_TRUE(bdPrestador.aberto()) << c.nome;
        EXPECT_EQ(tabelas(), antes) << c.nome;
        EXPECT_EQ(leArquivo("Dados/ZubCustomiza.mdb"), config) << c.nome;
    }
}

// An archive that cannot be read says what is wrong with it, with the file, after the number.
TEST_F(RestauracaoHostilTeste, ArquivoIlegivelDizOQueTem) {
    gravaArquivo("texto.zip", "isto não é um zip");
    // Two entries of one name: the second renamed in place to the first's.
    EscreveZipForjado(caminho("duplicada.zip"), {{"Cod000123/a.txt", "a"}, {"Cod000123/b.txt", "b"}});
    gravaArquivo("duplicada.zip", leArquivo("duplicada.zip").replace("Cod000123/b.txt", "Cod000123/a.txt"));
    struct Caso {
        const char* arquivo;
        const char* causa;
    };
    for (const Caso& c : {Caso{"texto.zip", "o arquivo não é um arquivo zip"},
                          Caso{"duplicada.zip", "o arquivo zip tem dois arquivos de mesmo nome"}}) {
        const QString zip = caminho(QString::fromUtf8(c.arquivo));
        const int codigo = ListaCopia(zip).codigo;
        EXPECT_GT(codigo, resultadoZip::ErroZip) << c.arquivo;
        EXPECT_EQ(restaura(zip),
                  QStringList{QStringLiteral("Ocorreu erro durante a restauração.%1\r\n").arg(codigo) + zip +
                              QStringLiteral(": ") + QString::fromUtf8(c.causa) + QLatin1Char('.')})
            << c.arquivo;
    }
}

} // namespace restauracao_hostil_teste
} // namespace zub::teste
