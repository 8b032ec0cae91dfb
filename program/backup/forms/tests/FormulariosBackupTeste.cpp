/*
 * Drives the backup windows through the form driver, in a fixture that opens the provider
 * databases with data. The tests cover archiving (refused dates, only transmitted notes, files
 * named by marks of interrupted runs, and refusal when another provider's data cannot be read),
 * record restore, the backup copy (folder creation, left-out files and the box that lists them,
 * disk errors, cancel) and the restore of a backup. Each box a window shows is recorded by
 * dialogos(), and questions take answers queued beforehand with responde. Tests call limpa just
 * before the step whose messages they check.
 */
#include "EdicaoDataTextBox/Controle/ctlDatelva.h"
#include "plataforma/ui/DialogosQt.h"
#include "program/backup/Arquivamento.h"
#include "program/backup/CopiaSeguranca.h"
#include "program/backup/FormatoArquivamento.h"
#include "program/backup/RestauraRegistros.h"
#include "program/backup/forms/frmArquivamento.h"
#include "program/backup/forms/frmCopiaSeg1.h"
#include "program/backup/forms/frmCopiaSeg3.h"
#include "program/backup/forms/frmCopiaSeg4.h"
#include "program/backup/forms/frmRestauraReg.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace zub::teste {
namespace {

// The name that archiving June 2019 gives its archive; the tests find it in the program's folder
// through caminho.
const QString kArquivo = QStringLiteral("Arquivamento de 01-06-2019 à 30-06-2019.txt");

class FormulariosBackupTeste : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        // Every test starts with the databases open and holding the sample data.
        abreComDados();
    }
    // A run of June 2019 that dies once its archive took its name, before its commit: it leaves
    // the archive in the program's folder and its mark, every record still in the database.
    void morreAntesDaConfirmacao() {
        // A type only this hook throws, so EXPECT_THROW tells the simulated death apart from any
        // other failure.
        struct Morte {};
        GanchosArquivamento g;
        // The run calls ponto at named steps; throwing at "renomeado" stops it after the archive
        // got its final name but before the commit.
        g.ponto = [](const QString& p) {
            if (p == QLatin1String("renomeado"))
                throw Morte{};
        };
        EXPECT_THROW(ArquivaPeriodo(QDate(2019, 6, 1), QDate(2019, 6, 30), caminhoAplicacao, g), Morte);
        // ASSERT, so a test built on this state stops if the archive was not left behind.
        ASSERT_TRUE(QFileInfo::exists(caminho(kArquivo)));
    }
    // Sets each date control's value and validity flag directly, so a test can present an invalid
    // date without typing one.
    void periodo(frmArquivamento& f, QDate inicio, bool inicioValido, QDate fim, bool fimValido) {
        auto* i = Filho<ctlDatelva>(f, "ctlDataInicial");
        auto* e = Filho<ctlDatelva>(f, "ctlDataFinal");
        i->setDatevalue(inicio);
        i->setDataValida(inicioValido);
        e->setDatevalue(fim);
        e->setDataValida(fimValido);
    }
};

TEST_F(FormulariosBackupTeste, ArquivamentoRecusaDatasEArquivaOPeriodo) {
    frmArquivamento f;
    f.show();
    struct Caso {
        bool inicioValido, fimValido;
        QDate inicio;
        const char* mensagem;
        const char* foco;
    };
    // Three refusals: an invalid start, an invalid end, and a start of 1 July after an end of 30
    // June; the last puts focus back on the start control.
    for (const Caso& c : {Caso{false, true, QDate(2019, 6, 1), "Data inicial inválida.", "ctlDataInicial"},
                          Caso{true, false, QDate(2019, 6, 1), "Data final inválida.", "ctlDataFinal"},
                          Caso{true, true, QDate(2019, 7, 1),
                               "Data final deve ser posterior ou igual à data inicial.", "ctlDataInicial"}}) {
        // Cleared for each case, so exactly one box is counted per refusal.
        dialogos().limpa();
        periodo(f, c.inicio, c.inicioValido, QDate(2019, 6, 30), c.fimValido);
        Clica(f, "cmdOK");
        ASSERT_EQ(dialogos().exibidas().size(), 1) << c.mensagem;
        EXPECT_EQ(dialogos().exibidas()[0].texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dialogos().exibidas()[0].titulo, QStringLiteral("Compactação de Arquivos"));
        auto* caixa = Filho<ctlDatelva>(f, c.foco);
        // Focus may rest on an inner widget of ctlDatelva, hence the ancestor test as well as
        // equality.
        EXPECT_TRUE(caixa->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == caixa)
            << c.mensagem;
        // No refusal may leave an archive behind.
        EXPECT_FALSE(QFileInfo::exists(caminho(kArquivo)));
    }
    dialogos().limpa();
    periodo(f, QDate(2019, 6, 1), true, QDate(2019, 6, 30), true);
    Clica(f, "cmdOK");
    ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
    EXPECT_TRUE(dialogos().exibidas()[0].texto.startsWith(
        QStringLiteral("Foram excluídos os seguintes registros: ")));
    EXPECT_EQ(dialogos().exibidas()[0].titulo,
              QStringLiteral("Estatística de Compactação de Banco de Dados"));
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Informacao);
    EXPECT_TRUE(QFileInfo::exists(caminho(kArquivo)));
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(bdPrestador.aberto()); // compacted and opened again
}

// The window takes what its label says, the notes sent: a June note never sent stays in the
// database and out of the archive, and the statistics box counts what went, nothing else.
TEST_F(FormulariosBackupTeste, ArquivamentoLevaSoOQueFoiTransmitidoEContaOQueFoi) {
    // Adds a June note on lot 70 with Transmitido = 0, plus two lines of that lot that are
    // themselves marked transmitted; they must still stay, because their note was not sent.
    bdPrestador.executa(QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, "
                                       "Transmitido) VALUES (0, 25, 2019, 6, 130, 70, 40, 0)"));
    bdPrestador.executa(
        QStringLiteral("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia, "
                       "Transmitido) VALUES (0, 70, 1, 'Rui', 1, 10, 1), (0, 70, 2, 'Eva', 2, 11, 1)"));
    frmArquivamento f;
    f.show();
    auto* rotulo = f.findChild<QLabel*>(QStringLiteral("lblDescricao"));
    ASSERT_TRUE(rotulo);
    EXPECT_EQ(rotulo->text(),
              QStringLiteral("Serão excluídas do banco de dados as notas do período informado "
                             "abaixo que estejam marcadas como já transmitidas."));
    periodo(f, QDate(2019, 6, 1), true, QDate(2019, 6, 30), true);
    Clica(f, "cmdOK");
    ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
    // The statistics text equals the June 2019 text from the helper, so the unsent note and its
    // lines add nothing to the counts.
    EXPECT_EQ(dialogos().exibidas()[0].texto, EstatisticaJunho2019());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Lote FROM NotaDes WHERE Tmp = 0 AND Mes = 6"),
              (QList<QStringList>{{"70"}}));
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Lote, Sequencia FROM NotaLan25 WHERE Tmp = 0 AND Lote = 70"),
              (QList<QStringList>{{"70", "1"}, {"70", "2"}}));
    // A line starting with 'N' holds its lot in field 5, any other line in field 1; no N25 or L25
    // line of lot 70 may appear in the archive.
    for (const QString& l : LinhasDoArquivo(caminho(kArquivo)))
        EXPECT_FALSE(DivideCampos(l).value(l.startsWith(QLatin1Char('N')) ? 5 : 1) == QLatin1String("70") &&
                     (l.startsWith(QStringLiteral("N25")) || l.startsWith(QStringLiteral("L25"))))
            << l.toStdString();
}

// A mark of an interrupted archiving that names a file which is not its archive (here an
// attachment): the file stays, and the window names it after the statistics.
TEST_F(FormulariosBackupTeste, ArquivamentoNomeiaOArquivoQueUmaMarcaIndicaEQueFica) {
    // An attachment inside the provider's folder: a file of the user's that archiving must not
    // remove.
    const QString anexo = PastaDados() + QStringLiteral("Cod000123/anexos/laudo.pdf");
    QDir().mkpath(QFileInfo(anexo).absolutePath());
    QFile a(anexo);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("%PDF-1.4 laudo");
    a.close();
    QFile m(PastaDados() + QStringLiteral("Cod000123/.ZubWin.Mdb.arquivamento-1.pendente"));
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    // The mark's tamanho of 14 is the byte length of "%PDF-1.4 laudo", and its sha256 is that
    // content's hash, so size and hash match the attachment and only its name disqualifies it.
    m.write("execucao=1\ntamanho=14\nsha256=" +
            QCryptographicHash::hash("%PDF-1.4 laudo", QCryptographicHash::Sha256).toHex() +
            "\narquivo=" + QFile::encodeName(anexo) + '\n');
    m.close();
    frmArquivamento f;
    f.show();
    periodo(f, QDate(2019, 6, 1), true, QDate(2019, 6, 30), true);
    Clica(f, "cmdOK");
    // Two boxes: the statistics first, then the warning about the file that stayed.
    ASSERT_EQ(dialogos().exibidas().size(), 2) << dialogos().mensagens().join(" | ").toStdString();
    EXPECT_TRUE(dialogos().exibidas()[0].texto.startsWith(
        QStringLiteral("Foram excluídos os seguintes registros: ")));
    EXPECT_EQ(dialogos().exibidas()[1].texto,
              QStringLiteral("Um arquivamento interrompido indicou arquivos que não foram excluídos, por não "
                             "serem o arquivo que ele gravou:\r\n\"") +
                  anexo + QStringLiteral("\": o nome não é o de um arquivo de arquivamento."));
    EXPECT_EQ(dialogos().exibidas()[1].icone, Icone::Exclamacao);
    EXPECT_EQ(dialogos().exibidas()[1].titulo, QStringLiteral("Compactação de Arquivos"));
    EXPECT_TRUE(QFileInfo::exists(anexo));
    // The mark is removed even though the file it named stays.
    EXPECT_FALSE(QFileInfo::exists(m.fileName()));
    EXPECT_TRUE(QFileInfo::exists(caminho(kArquivo)));
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

// An interrupted archiving's archive, which the next press removes (its records are all still
// in the database): the window names it, and then the file a planted mark named and that stays.
TEST_F(FormulariosBackupTeste, ArquivamentoNomeiaOArquivoQueExcluiDeUmArquivamentoInterrompido) {
    // Leaves the dead run's archive and mark, then plants a second mark naming the attachment.
    morreAntesDaConfirmacao();
    const QString anexo = PastaDados() + QStringLiteral("Cod000123/anexos/laudo.pdf");
    QDir().mkpath(QFileInfo(anexo).absolutePath());
    QFile a(anexo);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("%PDF-1.4 laudo");
    a.close();
    QFile m(PastaDados() + QStringLiteral("Cod000123/.ZubWin.Mdb.arquivamento-1.pendente"));
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write("execucao=1\ntamanho=14\nsha256=" +
            QCryptographicHash::hash("%PDF-1.4 laudo", QCryptographicHash::Sha256).toHex() +
            "\narquivo=" + QFile::encodeName(anexo) + '\n');
    m.close();
    frmArquivamento f;
    f.show();
    periodo(f, QDate(2019, 6, 1), true, QDate(2019, 6, 30), true);
    Clica(f, "cmdOK");
    ASSERT_EQ(dialogos().exibidas().size(), 2) << dialogos().mensagens().join(" | ").toStdString();
    // The second box lists the removed archive first and the kept attachment after a blank line.
    EXPECT_EQ(
        dialogos().exibidas()[1].texto,
        QStringLiteral("Foram excluídos estes arquivos de um arquivamento interrompido, cujos registros "
                       "continuam no banco de dados:\r\n\"") +
            caminho(kArquivo) +
            QStringLiteral("\".\r\n\r\nUm arquivamento interrompido indicou arquivos que não foram "
                           "excluídos, por não serem o arquivo que ele gravou:\r\n\"") +
            anexo + QStringLiteral("\": o nome não é o de um arquivo de arquivamento."));
    EXPECT_EQ(dialogos().exibidas()[1].icone, Icone::Exclamacao);
    EXPECT_EQ(dialogos().exibidas()[1].titulo, QStringLiteral("Compactação de Arquivos"));
    EXPECT_TRUE(QFileInfo::exists(anexo));
    // The period archived once more, under the name that the removed file had.
    EXPECT_TRUE(QFileInfo::exists(caminho(kArquivo)));
    // The new archive reuses the freed name, so no " (2)" variant is created.
    EXPECT_FALSE(
        QFileInfo::exists(caminho(QStringLiteral("Arquivamento de 01-06-2019 à 30-06-2019 (2).txt"))));
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

// A dead run's archive that would go while another registered provider's committed archivings
// cannot be read (its database gone from its folder, or its folder gone): a refusal the clerk
// can set right, told in a plain box naming the provider and what is missing, never the error
// window. Nothing is archived, the archive and the mark stay, and the window stays open.
TEST_F(FormulariosBackupTeste, ArquivamentoComBancoOuPastaDeOutroPrestadorAusenteEUmaRecusaSimples) {
    // Two cases: the other provider's database file removed, or its whole folder removed.
    struct Caso {
        const char* nome;
        bool semPasta;
        const char* razao;
    };
    for (const Caso& c : {Caso{"banco ausente da pasta", false, "o arquivo não existe"},
                          Caso{"pasta ausente", true, "a pasta do prestador não existe"}}) {
        SCOPED_TRACE(c.nome);
        morreAntesDaConfirmacao();
        const QStringList marcas = MarcasArquivamento(arquivoPrestador());
        // Exactly one mark, the dead run's; it must be unchanged after the refusal.
        ASSERT_EQ(marcas.size(), 1);
        const QByteArray arquivado = leArquivo(kArquivo);
        const QString banco =
            criaPrestador({QStringLiteral("000456"), QStringLiteral("Outra Clínica")}, false);
        // The other provider's folder is taken from its database path, to remove either the folder
        // or the file in it.
        const QString pastaOutro = QFileInfo(banco).absolutePath();
        if (c.semPasta)
            ASSERT_TRUE(QDir(pastaOutro).removeRecursively());
        else
            ASSERT_TRUE(QFile::remove(banco));
        // What an earlier reading of a billing file left for the error window.
        linhaArquivo = QStringLiteral("SMH;linha de um arquivo de faturamento");
        // A snapshot of every table, to prove the refusal changed nothing.
        const auto antes = tabelas();

        dialogos().limpa();
        frmArquivamento f;
        f.show();
        periodo(f, QDate(2019, 6, 1), true, QDate(2019, 6, 30), true);
        Clica(f, "cmdOK");
        ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
        const Exibicao& e = dialogos().exibidas()[0];
        // A plain message box is expected, not the error window, even though linhaArquivo holds a
        // line from an earlier reading.
        EXPECT_EQ(e.tipo, Exibicao::Mensagem);
        EXPECT_EQ(e.icone, Icone::Exclamacao);
        EXPECT_EQ(e.titulo, QStringLiteral("Compactação de Arquivos"));
        // The text names the archive, provider 000456 with its name, the database path, and the
        // case's reason.
        EXPECT_EQ(e.texto,
                  QStringLiteral("Não foi possível conferir o arquivo ") + caminho(kArquivo) +
                      QStringLiteral(", de um arquivamento interrompido: não foi possível ler os "
                                     "arquivamentos concluídos do prestador 000456 (Outra Clínica), no "
                                     "banco ") +
                      banco + QStringLiteral(" (") + QString::fromUtf8(c.razao) +
                      QStringLiteral("). Corrija o banco e arquive o período novamente."));
        // The window stays open and is not accepted, so the clerk can try again after correcting
        // the database.
        EXPECT_TRUE(f.isVisible());
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(leArquivo(kArquivo), arquivado);
        EXPECT_EQ(MarcasArquivamento(arquivoPrestador()), marcas);
        EXPECT_EQ(tabelas(), antes);
        // Closed before the register is changed for the second press.
        f.close();

        // The provider gone from the register, the next press settles the dead run's archive.
        sql(arquivoConfiguracao(), QStringLiteral("DELETE FROM Prestadores WHERE Numero = '000456'"));
        // Needed for the case that removed only the database; in the other case the folder is
        // already gone.
        QDir(pastaOutro).removeRecursively();
        dialogos().limpa();
        frmArquivamento f2;
        f2.show();
        periodo(f2, QDate(2019, 6, 1), true, QDate(2019, 6, 30), true);
        Clica(f2, "cmdOK");
        EXPECT_EQ(f2.result(), QDialog::Accepted) << dialogos().mensagens().join(" | ").toStdString();
        // With the provider unregistered the dead run is settled, and its mark is gone.
        EXPECT_TRUE(MarcasArquivamento(arquivoPrestador()).isEmpty());
        // The records back and that archiving forgotten, for the next case.
        ASSERT_EQ(RestauraRegistros(caminho(kArquivo)).situacao, ResultadoRestauraRegistros::Restaurado);
        QFile::remove(caminho(kArquivo));
        // Clears the committed archiving row, so the next case starts without it.
        bdPrestador.executa(QStringLiteral("DELETE FROM Arquivamentos"));
    }
}

TEST_F(FormulariosBackupTeste, RestauracaoDeRegistrosPedeUmArquivoQueExista) {
    frmRestauraReg f;
    f.show();
    // The field starts at caminhoAplicacao.
    EXPECT_EQ(Filho<QLineEdit>(f, "txtCaminhoOrigem")->text(), caminhoAplicacao);
    // A field of only spaces counts as blank and gives the first message; the missing file gives
    // the second.
    Filho<QLineEdit>(f, "txtCaminhoOrigem")->setText(QStringLiteral("  "));
    Clica(f, "cmdRestaura");
    Filho<QLineEdit>(f, "txtCaminhoOrigem")->setText(caminho("nada.txt"));
    Clica(f, "cmdRestaura");
    EXPECT_EQ(dialogos().mensagens(),
              (QStringList{"Informe o arquivo de restauração.", "Arquivo de restauração não existe."}));
    // An archive whose records exist already.
    dialogos().limpa();
    // A one-record archive whose record already exists in the open database, so the restore must
    // end as Duplicado.
    gravaArquivo("a.txt", QByteArray("N25\x80"
                                     "25\x80"
                                     "2019\x80"
                                     "6\x80"
                                     "123\x80"
                                     "45\x80"
                                     "0\x80"
                                     "0\x80"
                                     "0\r\n"));
    Filho<QLineEdit>(f, "txtCaminhoOrigem")->setText(caminho("a.txt"));
    Clica(f, "cmdRestaura");
    EXPECT_EQ(dialogos().mensagens(), QStringList{MsgRegistrosExistem});
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Critico);
    // The refusal leaves the window open.
    EXPECT_TRUE(f.isVisible());
}

// Archived records brought back: the restore ends saying how many.
TEST_F(FormulariosBackupTeste, RestauracaoDeRegistrosDizQuantosVoltaram) {
    const QSet<QString> antes = RegistrosDoBanco();
    {
        frmArquivamento a;
        a.show();
        periodo(a, QDate(2019, 6, 1), true, QDate(2019, 6, 30), true);
        Clica(a, "cmdOK");
    }
    ASSERT_TRUE(QFileInfo::exists(caminho(kArquivo)));
    // The number archived is the count before minus the count after; for example 12 before and 7
    // after gives 5, the number the restore must report.
    const qsizetype arquivados = antes.size() - RegistrosDoBanco().size();
    // More than one, so the message's count is checked against a real total.
    ASSERT_GT(arquivados, 1);
    dialogos().limpa();
    frmRestauraReg f;
    f.show();
    Filho<QLineEdit>(f, "txtCaminhoOrigem")->setText(caminho(kArquivo));
    Clica(f, "cmdRestaura");
    ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join(" | ").toStdString();
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              QStringLiteral("Foram restaurados %1 registros.").arg(arquivados));
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Informacao);
    // Every archived record is back.
    EXPECT_EQ(RegistrosDoBanco(), antes);
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(FormulariosBackupTeste, CopiaCriaODestinoEDizOResultado) {
    frmCopiaSeg1 f;
    f.show();
    const QString destino = caminho("copias/nova");
    Filho<QLineEdit>(f, "txtCaminho")->setText(destino);
    // Sim is queued for the question whether to create the missing folder.
    dialogos().responde(Resposta::Sim);
    Clica(f, "cmdCopiar");
    // The field gains a trailing slash after the folder is created.
    EXPECT_EQ(Filho<QLineEdit>(f, "txtCaminho")->text(), destino + QLatin1Char('/'));
    EXPECT_EQ(dialogos().mensagens(), (QStringList{"Diretório não existe. Deseja criá-lo?",
                                                   "A cópia de segurança foi executada com sucesso."}));
    EXPECT_TRUE(QFileInfo::exists(destino + QLatin1Char('/') + NomeArquivoCopia));
    // The databases are open again after the copy.
    EXPECT_TRUE(bdPrestador.aberto());

    // "Não" to the folder question copies nothing; the data folder is refused.
    dialogos().limpa();
    Filho<QLineEdit>(f, "txtCaminho")->setText(caminho("outra"));
    dialogos().responde(Resposta::Nao);
    Clica(f, "cmdCopiar");
    // With Não the folder is not created.
    EXPECT_FALSE(QFileInfo::exists(caminho("outra")));
    Filho<QLineEdit>(f, "txtCaminho")->setText(PastaDados() + QStringLiteral("Cod000123"));
    Clica(f, "cmdCopiar");
    // Two messages: the folder question from the Não attempt, then the refusal of the provider
    // folder inside the data folder.
    ASSERT_EQ(dialogos().mensagens().size(), 2);
    EXPECT_TRUE(
        dialogos().mensagens()[1].startsWith(QStringLiteral("A cópia de segurança não pode ser gravada")));
}

// What the backup leaves out because its restore would refuse it is named in its message.
TEST_F(FormulariosBackupTeste, CopiaNomeiaOQueDeixouDeFora) {
    // A data file whose name ends in a dot, which the restore would not accept.
    gravaArquivo("Dados/fim.", "x");
    frmCopiaSeg1 f;
    f.show();
    Filho<QLineEdit>(f, "txtCaminho")->setText(pasta());
    Clica(f, "cmdCopiar");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(
        dialogos().exibidas()[0].texto,
        QStringLiteral("A cópia de segurança foi executada, mas sem todos os arquivos da pasta de "
                       "dados.\r\n\r\nNão foram incluídos na cópia, porque a restauração não os poderia "
                       "repor:"));
    // The reason is in the box's details, not in its main text.
    EXPECT_EQ(dialogos().detalhes(),
              QStringList{QStringLiteral(
                  "fim.: uma parte do nome termina em ponto, e a restauração não o aceitaria.")});
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
    // The copy is still written and readable.
    EXPECT_EQ(ListaCopia(caminho(NomeArquivoCopia)).codigo, resultadoZip::Sucesso);
}

// The files a backup left out are all listed, each whole, in the box's scrolled list: however many
// and however long their names, the box fits a 1024x768 screen with its frame and title bar.
TEST_F(FormulariosBackupTeste, ListaDoQueFicouDeForaCabeNaTelaEVemInteira) {
    // A 1024x768 screen, with an 8-pixel frame and a 30-pixel title bar allowed for around the
    // box.
    constexpr int LarguraTela = 1024, AlturaTela = 768, Moldura = 8, BarraTitulo = 30;
    ResultadoCopia r;
    r.arquivos = 5;
    // 80 entries of over 220 characters each, plus the misplaced database below: 81 lines to list.
    for (int i = 0; i < 80; ++i)
        r.deixados.append(
            {QStringLiteral("Cod000123/anexos/%1-").arg(i) + QString(220, QLatin1Char('n')) +
                 QStringLiteral(".pdf."),
             QStringLiteral("uma parte do nome termina em ponto, e a restauração não o aceitaria")});
    r.deixados.append(
        {QStringLiteral("Cod123/ZubWin.Mdb"),
         QStringLiteral("tem nome de banco de dados de prestador fora do lugar em que o sistema o "
                        "lê (\"Cod000123/ZubWin.Mdb\"), e a restauração não o aceitaria")});
    // Real Qt dialogs replace the recorder, so the box's actual geometry can be measured.
    defineDialogos(std::make_shared<DialogosQt>());
    bool vista = false;
    // The callback inspects the next modal dialog and closes it by clicking its first button.
    auto modal = NaProximaModal([&](QDialog* d) {
        auto* caixa = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(caixa, nullptr);
        vista = true;
        // The width plus the frame must fit 1024, and the height plus the frame and title bar must
        // fit 768.
        EXPECT_LE(caixa->frameGeometry().width() + Moldura, LarguraTela) << caixa->frameGeometry().width();
        EXPECT_LE(caixa->frameGeometry().height() + Moldura + BarraTitulo, AlturaTela)
            << caixa->frameGeometry().height();
        auto* lista = caixa->findChild<QPlainTextEdit*>(QStringLiteral("detalhe"));
        EXPECT_NE(lista, nullptr);
        if (lista) {
            EXPECT_TRUE(lista->isVisible());
            // The whole list lies inside the box.
            EXPECT_TRUE(caixa->rect().contains(QRect(lista->mapTo(caixa, QPoint(0, 0)), lista->size())));
            // Long lines wrap: nothing lies past the right edge.
            EXPECT_FALSE(lista->horizontalScrollBar()->isVisible());
            const QStringList linhas = lista->toPlainText().split(QLatin1Char('\n'));
            // One line per left-out file, 81 in all, each as "name: reason.".
            ASSERT_EQ(linhas.size(), r.deixados.size());
            for (qsizetype i = 0; i < linhas.size(); ++i)
                EXPECT_EQ(linhas[i], r.deixados[i].nome + QStringLiteral(": ") + r.deixados[i].motivo + '.');
        }
        // Closing the box lets MostraResultadoCopia return.
        caixa->buttons().first()->click();
    });
    MostraResultadoCopia(r);
    // Proves the callback ran at all.
    EXPECT_TRUE(vista);
}

// A disk that fails says its cause with the file or folder, not a bare failure nor another
// user's use.
TEST_F(FormulariosBackupTeste, FalhaDeDiscoDizACausaEOArquivo) {
    const QString zip = caminho("copias/") + NomeArquivoCopia;
    struct Caso {
        int codigo, erro;
        QString arquivo, mensagem;
    };
    // A full disk names the zip file; a failure with no system error gives the bare message; a
    // read-only data folder explains why nothing was copied.
    const Caso casos[] = {
        {resultadoZip::ImpossivelCriarArquivo, ENOSPC, zip,
         "Não foi possível criar Arquivo de Segurança!\r\n" + zip + ": o disco está cheio."},
        {resultadoZip::ImpossivelCriarArquivo, 0, {}, "Não foi possível criar Arquivo de Segurança!"},
        {resultadoZip::PastaSemGravacao, EROFS, PastaDados(),
         "A pasta de dados " + PastaDados() +
             " não pode ser gravada (o disco é somente de leitura). A cópia de segurança marca nela o uso "
             "exclusivo dos bancos de dados: nada foi copiado."},
    };
    for (const Caso& c : casos) {
        dialogos().limpa();
        ResultadoCopia r;
        r.codigo = c.codigo;
        r.erroSistema = c.erro;
        r.arquivoErro = c.arquivo;
        MostraResultadoCopia(r);
        EXPECT_EQ(dialogos().mensagens(), QStringList{c.mensagem});
    }
    // A file the restore could not write.
    dialogos().limpa();
    frmCopiaSeg3 progresso(frmCopiaSeg3::Modo::Restauracao);
    // Called through its AcompanhaZip base, as the restore itself reports a file it could not
    // write.
    static_cast<AcompanhaZip&>(progresso).naoPodeRestaurarPorque(
        "Cod000123/anexos/laudo.txt", motivoZip::NaoRestaurada, TextoErroSistema(ENOSPC));
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Não pode restaurar 'Cod000123/anexos/laudo.txt': o disco está cheio."});
}

TEST_F(FormulariosBackupTeste, CancelarNaJanelaDeProgressoMantemACopiaAnterior) {
    frmCopiaSeg1 f;
    f.show();
    Filho<QLineEdit>(f, "txtCaminho")->setText(pasta());
    Clica(f, "cmdCopiar");
    // The earlier copy's bytes; deleting NotaDes afterwards makes any copy that finished differ
    // from them.
    const QByteArray anterior = leArquivo(NomeArquivoCopia);
    bdPrestador.executa(QStringLiteral("DELETE FROM NotaDes"));

    dialogos().limpa();
    // Sim answers "Confirma Cancelamento?".
    dialogos().responde(Resposta::Sim);
    auto modal = NaProximaModal([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frmCopiaSeg3"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Copiando..."));
        // Cancelling from inside the progress window, while the copy runs.
        Clica(d, "cmdCancelar");
    });
    Clica(f, "cmdCopiar");
    EXPECT_EQ(dialogos().mensagens(),
              (QStringList{"Confirma Cancelamento?", "Copia de Segurança interrompida!"}));
    EXPECT_EQ(dialogos().exibidas()[0].titulo, QStringLiteral("Cancelar Restauração"));
    // The earlier copy is left untouched.
    EXPECT_EQ(leArquivo(NomeArquivoCopia), anterior);
    // The databases reopen after the cancel.
    EXPECT_TRUE(bdPrestador.aberto());
}

TEST_F(FormulariosBackupTeste, RestauracaoDaCopiaPerguntaUmaVezPorTudo) {
    AcompanhaZip nada;
    // The backup is made directly, with a progress object that does nothing, and then NotaDes is
    // emptied so the restore's effect shows.
    ASSERT_EQ(FazCopiaSeguranca(PastaDados(), pasta(), nada).codigo, resultadoZip::Sucesso);
    const auto antes = tabelas();
    bdPrestador.executa(QStringLiteral("DELETE FROM NotaDes"));

    frmCopiaSeg4 f;
    f.show();
    // The destination field shows the data folder.
    EXPECT_EQ(Filho<QLineEdit>(f, "txtCaminho")->text(), PastaDados());
    // A blank origin, then a missing zip, then the real one answered with Não: each stops before
    // any restore.
    Filho<QLineEdit>(f, "txtCaminhoOrigem")->setText(QString());
    Clica(f, "cmdRestaura");
    Filho<QLineEdit>(f, "txtCaminhoOrigem")->setText(caminho("nada.zip"));
    Clica(f, "cmdRestaura");
    Filho<QLineEdit>(f, "txtCaminhoOrigem")->setText(caminho(NomeArquivoCopia));
    dialogos().responde(Resposta::Nao);
    Clica(f, "cmdRestaura");
    EXPECT_EQ(dialogos().mensagens().mid(0, 2), (QStringList{"Informe o caminho da cópia de segurança.",
                                                             "Caminho da cópia de segurança não é válido."}));
    EXPECT_EQ(dialogos().mensagens().last(), QStringLiteral("Operação cancelada."));
    // The tables still lack NotaDes, since nothing was restored.
    EXPECT_NE(tabelas(), antes);

    // A folder as origin asks for the .zip file in it.
    dialogos().limpa();
    // A folder given as origin is refused with a message asking for the .zip inside it.
    Filho<QLineEdit>(f, "txtCaminhoOrigem")->setText(pasta());
    Clica(f, "cmdRestaura");
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].startsWith("O caminho informado é uma pasta:"))
        << dialogos().mensagens()[0].toStdString();
    EXPECT_NE(tabelas(), antes);

    // The one confirmation covers every file the backup replaces.
    dialogos().limpa();
    Filho<QLineEdit>(f, "txtCaminhoOrigem")->setText(caminho(NomeArquivoCopia));
    // A single Sim is queued, so the two messages prove the restore asks only once.
    dialogos().responde(Resposta::Sim);
    Clica(f, "cmdRestaura");
    const QStringList m = dialogos().mensagens();
    ASSERT_EQ(m.size(), 2) << m.join(" | ").toStdString();
    EXPECT_TRUE(m[0].startsWith("Serão perdidos todos os dados digitados"));
    // It says which provider databases it put back.
    EXPECT_EQ(m[1], QStringLiteral(
                        "A restauração da cópia de segurança foi executada com sucesso.\r\n\r\nBancos de "
                        "dados de prestador restaurados:\r\nCod000123/ZubWin.Mdb (prestador 123, "
                        "Clínica Exemplo)"));
    // The tables are back to their state before NotaDes was emptied.
    EXPECT_EQ(tabelas(), antes);
    EXPECT_TRUE(bdPrestador.aberto());

    // The next restore starts at the backup just used.
    frmCopiaSeg4 outra;
    // A new window starts at the backup just restored.
    EXPECT_EQ(Filho<QLineEdit>(outra, "txtCaminhoOrigem")->text(), caminho(NomeArquivoCopia));
}

// A backup written keeps its folder for the restore's origin.
TEST_F(FormulariosBackupTeste, RestauracaoComecaNaPastaDaUltimaCopia) {
    {
        frmCopiaSeg4 f;
        // With no backup made yet, the origin defaults to the home folder with a trailing slash.
        EXPECT_EQ(Filho<QLineEdit>(f, "txtCaminhoOrigem")->text(), QDir::homePath() + QLatin1Char('/'));
    }
    frmCopiaSeg1 c;
    c.show();
    QDir().mkpath(caminho("copias"));
    Filho<QLineEdit>(c, "txtCaminho")->setText(caminho("copias"));
    Clica(c, "cmdCopiar");
    EXPECT_EQ(dialogos().mensagens(), QStringList{"A cópia de segurança foi executada com sucesso."});
    frmCopiaSeg4 f;
    // After a copy into copias, the origin is that folder's backup file.
    EXPECT_EQ(Filho<QLineEdit>(f, "txtCaminhoOrigem")->text(), caminho("copias/") + NomeArquivoCopia);
}

} // namespace
} // namespace zub::teste
