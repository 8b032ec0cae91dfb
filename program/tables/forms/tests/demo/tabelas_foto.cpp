// Photographs the Brasíndice update window and the browser: run under an X server with
// ZUBWIN_HOME pointing at an empty folder. It seeds the program folder and a few Brasíndice
// codes, and writes PNGs of the windows into the folder given as its argument.
//
//     tabelas_foto <pasta das fotos>
#include "plataforma/Arquivos.h"
#include "program/core/Caminhos.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "program/tables/forms/frmAtualBrasIndice.h"
#include "program/tables/forms/frmAtualTabelas.h"
#include "program/tables/forms/frmBrasindice.h"
#include "testsupport/programa/SementePrograma.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstdio>

using namespace zub;

namespace {

// Shows the widget and runs the event loop twenty times so its layout and painting settle before
// the grab. It then saves the image as `pasta/nome.png` and prints that path on stdout, one line
// per photo.
void Foto(QWidget* w, const QString& pasta, const char* nome) {
    w->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const QString arquivo = pasta + QLatin1Char('/') + QString::fromLatin1(nome) + QStringLiteral(".png");
    w->grab().save(arquivo);
    std::printf("%s\n", qPrintable(arquivo));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Exits with 2 when PreparaFotos turns down the arguments, kept apart from the 1 below that
    // means the database did not open.
    if (!foto::PreparaFotos(argc, argv, "tabelas_foto <pasta das fotos>"))
        return 2;
    const QString pasta = foto::PastaFotos();
    defineDialogos(std::make_shared<DialogosPrograma>());
    GarantePastaPrograma();
    IniciaCaminhosNubrixel();
    CarregaCaminhos();
    teste::SemeiaPrograma();
    if (!AbreBD())
        return 1;
    // INSERT OR IGNORE skips rows that already exist, so running again on the same folder does not
    // fail on duplicate keys.
    bdPrestador.executa(QStringLiteral("INSERT OR IGNORE INTO AbaMedi VALUES ('00100', 'DIPIRONA SÓDICA "
                                       "500MG'), ('00200', 'AMOXICILINA 500MG'), "
                                       "('00300', 'CEFALEXINA 500MG'), ('00400', 'SORO FISIOLÓGICO 0,9%')"));
    bdPrestador.executa(QStringLiteral("INSERT OR IGNORE INTO AbaApre VALUES ('A001', 'CX 20 COMP'), "
                                       "('B002', 'AMP 2ML'), ('C003', 'FR 500ML SISTEMA FECHADO')"));
    // Medicine 00100 with presentation A001 appears under two codes, '123' and '1000', so the
    // browser has more than one row for that pair.
    bdPrestador.executa(QStringLiteral(
        "INSERT OR IGNORE INTO AbaPrecSol VALUES ('123', '00100', 'A001'), ('1000', '00100', 'A001'), "
        "('456', '00200', 'A001'), ('789', '00400', 'C003'), ('123', '00100', 'B002')"));

    frmAtualBrasIndice atual;
    Foto(&atual, pasta, "atualizacao_brasindice");
    frmAtualTabelas tabelas;
    Foto(&tabelas, pasta, "atualizacao_tabelas");
    frmAtualUnidadeMedida unidades;
    Foto(&unidades, pasta, "atualizacao_unidades");
    QLineEdit caixa;
    // The box holds code, five-digit medicine and four-digit presentation run together: "123" +
    // "00100" + "A001". That is one of the seeded triples, so the browser opens with a row
    // selected.
    caixa.setText(QStringLiteral("12300100A001"));
    frmBrasindice navegador(&caixa);
    Foto(&navegador, pasta, "brasindice");
    return 0;
}
