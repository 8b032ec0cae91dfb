// Photographs the complementary-care transmission window with the PDF list of a picked file, and
// the PDF association window of a file with some exams associated: run under an X server with
// ZUBWIN_HOME pointing at an empty folder; the PNGs go into the folder given as the argument.
//
//     arquivos_foto <pasta das fotos>
#include "plataforma/Arquivos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/transmission/forms/frmAssociaPDF.h"
#include "program/transmission/forms/frmLaudosOnlineTransmitir.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

using namespace zub;

namespace {

// Writes `b` at `caminho`, making its folder first; when the file cannot be opened, nothing is
// written and nothing is reported.
void Grava(const QString& caminho, const QByteArray& b) {
    // The folder is everything before the last '/', so ".../SMH/SMH00123.035" gives ".../SMH".
    QDir().mkpath(caminho.left(caminho.lastIndexOf(QLatin1Char('/'))));
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(b);
}

QByteArray Exame(const QByteArray& seq, const QByteArray& matricula, const QByteArray& dia,
                 const QByteArray& codigo, const QByteArray& nome, const QByteArray& pdf) {
    // One exam line in fixed columns: the sequence, the registration zero-padded to 13, two fixed
    // fields, the day, the code, a fixed count, the name padded to 43 and the PDF name padded to
    // 50, ended by CRLF.
    return seq + matricula.rightJustified(13, '0') + "01" + "004321" + dia + codigo + "00001" +
           nome.leftJustified(43, ' ') + pdf.leftJustified(50, ' ') + "\r\n";
}

void Foto(QWidget* janela, const QString& arquivo) {
    // Window id 0 grabs the whole screen, so the window manager's frame is in the picture; the
    // crop is the frame plus 2 px on each side.
    const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    p.copy(janela->frameGeometry().adjusted(-2, -2, 2, 2)).save(arquivo);
    std::printf("%s\n", qPrintable(arquivo));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without this, closing the transmission window at 1200 ms, before the association window
    // opens at 1500 ms, would end the event loop.
    app.setQuitOnLastWindowClosed(false);
    // Exit code 2 when the photo folder or the usage is not right.
    if (!foto::PreparaFotos(argc, argv, "arquivos_foto <pasta das fotos>"))
        return 2;
    const QString fotos = foto::PastaFotos();
    defineDialogos(std::make_shared<DialogosPrograma>());
    GarantePastaPrograma();
    IniciaCaminhosNubrixel();
    pastaSMH = caminhoAplicacao + QStringLiteral("SMH/");
    caminhoPDF = caminhoAplicacao + QStringLiteral("arquivosPDF/");
    pastaPDFTemp = caminhoAplicacao + QStringLiteral("pdftemp/");
    sCodigoNubrixel = QStringLiteral("020001230001");
    // The user code and its parameter file, so the windows find a configured client.
    Grava(caminhoNubrixel + QStringLiteral("NubrixelAutoParms.xml"),
          "<CodUsuario>020001230001</CodUsuario>\r\n<Controle>0123456789abcdef</Controle>\r\n");

    // The file's header line, with the provider's name padded to 45 columns.
    const QByteArray cabecalho = QByteArray("SMH") + "11222333000181" + "0002" + "00007" + "02" + "000123" +
                                 QByteArray("CLINICA SAO LUCAS DIAGNOSTICOS").leftJustified(45, ' ') + "\r\n";
    auto nota = [](const QByteArray& numero, const QByteArray& mmyy) {
        return QByteArray("003503") + "11222333000181" + "0000000045600" + "000000000" + "02" + mmyy +
               numero + "\r\n";
    };
    Grava(pastaSMH + QStringLiteral("SMH00123.035"),
          cabecalho + nota("00012", "1126") +
              Exame("01", "4711002003001", "03", "40301010", "MARIA APARECIDA DOS SANTOS",
                    "hemograma-maria.pdf") +
              Exame("02", "4711002003001", "03", "40302040", "MARIA APARECIDA DOS SANTOS",
                    "glicemia-maria.pdf") +
              Exame("03", "4711002009005", "07", "40808041", "JOSE CARLOS PEREIRA", "raio-x-torax-jose.pdf") +
              nota("00013", "1126") +
              Exame("01", "4711002011002", "12", "40901114", "ANA LUIZA FERREIRA", "ultrassom-ana.pdf") +
              Exame("02", "4711002011002", "12", "40302040", "ANA LUIZA FERREIRA", ""));
    // A second, empty file gives the window's list another entry.
    Grava(pastaSMH + QStringLiteral("SMH00123.035").replace(QStringLiteral("123"), QStringLiteral("124")),
          {});
    // Six PDFs of 40000 bytes; glicemia-ana.pdf and eletrocardiograma-pedro.pdf are named by no
    // exam, so the association window has loose PDFs to offer.
    for (const char* n : {"hemograma-maria.pdf", "glicemia-maria.pdf", "raio-x-torax-jose.pdf",
                          "ultrassom-ana.pdf", "glicemia-ana.pdf", "eletrocardiograma-pedro.pdf"})
        Grava(caminhoPDF + QString::fromLatin1(n), QByteArray(40000, 'p'));

    // The transmission window, its list showing the PDFs of the picked file.
    sTipoArquivoTransmissao = QStringLiteral("035");
    auto* transmissao = new frmLaudosOnlineTransmitir;
    {
        // The blocker keeps the row change from reaching the window's own handlers, so the file's
        // path is set and its PDFs checked by hand just below.
        const QSignalBlocker b(transmissao->File1);
        transmissao->File1->setCurrentRow(0);
    }
    caminhoArquivoSMH = pastaSMH + QStringLiteral("SMH00123.035");
    transmissao->verificaArquivosPDF();
    transmissao->move(40, 40);
    // The timers go in order: show at 300 ms, photograph and close at 1200, open the association
    // window at 1500, photograph and quit at 2600; each delay leaves time for drawing before the
    // grab.
    QTimer::singleShot(300, [transmissao] { transmissao->show(); });
    // The reference captures point at main's locals, which last until exec returns.
    QTimer::singleShot(1200, [&] {
        Foto(transmissao, fotos + QStringLiteral("/transmissao_035.png"));
        transmissao->close();
    });

    // The association window over the same file, one more exam associated by hand.
    frmAssociaPDF* associacao = nullptr;
    QTimer::singleShot(1500, [&] {
        associacao = new frmAssociaPDF(pastaSMH + QStringLiteral("SMH00123.035"));
        associacao->move(40, 40);
        associacao->show();
        // One more exam and one PDF are checked by hand, and that exam is made current, so the
        // picture shows a manual association.
        associacao->itemExame(6)->setCheckState(0, Qt::Checked);
        associacao->itemPDF(1)->setCheckState(0, Qt::Checked); // glicemia-ana.pdf
        associacao->TV1->setCurrentItem(associacao->itemExame(6));
    });
    QTimer::singleShot(2600, [&] {
        Foto(associacao, fotos + QStringLiteral("/associacao_pdf.png"));
        associacao->close();
        QApplication::quit();
    });
    const int r = app.exec();
    // Deleting after the loop: associacao stays null if the loop ended before 1500 ms, and
    // deleting null does nothing.
    delete transmissao;
    delete associacao;
    return r;
}
