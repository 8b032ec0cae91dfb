// The options window's OK where the paths file cannot be written over: what the program could not
// read whole, or a link to the file elsewhere. Told in a plain box saying what stands there and what
// to do; nothing written, the form left open, the folders as they were.
#include "program/core/Globais.h"
#include "program/providers/forms/RegistraProviders.h"
#include "program/providers/forms/frmOpcoes.h"
#include "testsupport/programa/AmbientePrograma.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

using namespace zub;
using namespace zub::teste;

namespace {

class OpcoesGerenciador : public AmbientePrograma {};

// Each case plants a paths file that OK must not overwrite. The test then checks that the single
// message matches word for word, that the form stays open, that pastaSMH is unchanged, and that
// the bytes on disk are the same as before.
TEST_F(OpcoesGerenciador, OkNaoGravaSobreOQueNaoFoiLidoNemPeloLink) {
    criaInstalacao();
    abrePrograma();
    RegistraProviders();
    ASSERT_EQ(caminhoAplicacao, pasta());
    const QString arquivo = caminho("gerenciador.txt");
    const QByteArray meu = leArquivo("gerenciador.txt");
    QByteArray grande = meu;
    // Adds 82-byte comment lines (2 + 78 + 2) until the file passes 2 << 20 = 2097152 bytes. The
    // original paths stay at the top, so only the size makes the file unreadable as a whole.
    while (grande.size() <= 2 << 20)
        grande += "# " + QByteArray(78, 'x') + "\r\n";
    const QString fora = caminho("fora/gerenciador.txt");
    const struct {
        const char* nome;
        std::function<void()> planta;
        QString dito;
    } casos[] = {
        {"2 MB com os caminhos no começo", [&] { gravaArquivo("gerenciador.txt", grande); },
         "O arquivo " + arquivo +
             " tem mais de 1048576 bytes: não é o arquivo de caminhos, que tem oito linhas. O programa não o "
             "leu por inteiro, e não grava no lugar dele, para que nada do que ele tem se perca: feche o "
             "programa e abra-o de novo, para que ele guarde esse arquivo com outro nome e faça um novo (ou "
             "mova-o para fora da pasta do programa); nada foi gravado, e nenhum arquivo foi transmitido."},
        {"link para o arquivo em outra pasta",
         [&] {
             // Moves the real contents to "fora" and puts a symbolic link at the file's usual
             // name.
             ASSERT_TRUE(QDir().mkpath(caminho("fora")));
             gravaArquivo("fora/gerenciador.txt", meu);
             QFile::remove(arquivo);
             ASSERT_TRUE(QFile::link(fora, arquivo));
         },
         "O arquivo de caminhos " + arquivo + " é um link simbólico para «" + fora +
             "»: o programa não grava através de um link nem no lugar dele, e esse arquivo continua com os "
             "valores que tinha. Troque o link por uma cópia do arquivo para o qual ele aponta; nada foi "
             "gravado, e nenhum arquivo foi transmitido."},
    };
    // The new SMH folder exists, so the folder check passes and the paths file's state is left as
    // the only reason to refuse.
    QDir().mkpath(caminho("smh novo"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The old file is removed before rewriting, so the fresh copy is a regular file and is not
        // written through a link from an earlier case.
        QFile::remove(arquivo);
        gravaArquivo("gerenciador.txt", meu);
        c.planta();
        // For the link case, the baseline is the target's contents, since that is what a write
        // through the link would change.
        const QByteArray antes =
            QFileInfo(arquivo).isSymLink() ? leArquivo("fora/gerenciador.txt") : leArquivo("gerenciador.txt");
        const QString smhAntes = pastaSMH;
        dialogos().limpa();
        // Runs while the modal form is open. The message and visibility checks happen between OK
        // and Cancelar, so they see the refused OK before the form closes.
        auto modal = NaProximaModal([&](QDialog* d) {
            Filho<QLineEdit>(d, "txtCaminhoSMH")->setText(caminho("smh novo"));
            Clica(d, "cmdOK");
            ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
            EXPECT_EQ(dialogos().exibidas()[0].tipo, Exibicao::Mensagem);
            EXPECT_EQ(dialogos().exibidas()[0].titulo, "Opções");
            EXPECT_EQ(dialogos().exibidas()[0].texto.toStdString(), c.dito.toStdString());
            EXPECT_TRUE(d->isVisible());
            Clica(d, "cmdCancelar");
        });
        // Blocks until the callback's Cancelar closes the form.
        frmOpcoes::Mostra(nullptr);
        EXPECT_EQ(pastaSMH, smhAntes);
        // The link must still point to the same target, and that target's bytes must be untouched.
        if (QFileInfo(arquivo).isSymLink()) {
            EXPECT_EQ(QFileInfo(arquivo).symLinkTarget(), fora);
            EXPECT_EQ(leArquivo("fora/gerenciador.txt"), antes);
        } else {
            EXPECT_EQ(leArquivo("gerenciador.txt"), antes);
        }
    }
}

} // namespace
