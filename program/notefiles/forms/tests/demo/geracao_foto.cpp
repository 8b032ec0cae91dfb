// Photographs a consultation generation run: run under an X server with ZUBWIN_HOME pointing at
// an empty folder. It seeds the program folder (consultation notes of November 2026 with their
// lines), starts the program, opens "Gerar Arquivo" of the consultation folder, marks the notes,
// generates, answers "Sim" to the outcome, shows the critique report and the folder afterwards,
// writing PNGs of the screen into the folder given as its argument.
//
//     geracao_foto <pasta das fotos>
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notefiles/forms/RegistraNotefiles.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QApplication>

using namespace zub;

namespace {

QString Matricula(const QString& doze) {
    for (int d = 0; d <= 9; ++d) {
        QString m = doze + QString::number(d), c = m;
        if (ValidaMatricula(c))
            return m;
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!foto::PreparaFotos(argc, argv, "geracao_foto <pasta das fotos>"))
        return 2;
    frmMDI* m = foto::IniciaPrograma(RegistraNotefiles);
    if (!m)
        return 1;
    // The notes of November 2026 get their lines; the critique's validity is five years.
    bdCustomiza.executa(QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (25, 'Validade', 5)"));
    const QString lan = QStringLiteral(
        "INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) VALUES (0, ?, ?, ?, ?, ?)");
    bdPrestador.executa(lan, {2, 1, QStringLiteral("José da Conceição"),
                              Matricula(QStringLiteral("000000012345")).toDouble(), 3});
    bdPrestador.executa(
        lan, {2, 2, QStringLiteral("Ana D'Ávila"), Matricula(QStringLiteral("000000067890")).toDouble(), 4});
    bdPrestador.executa(lan, {3, 1, QStringLiteral("Márcia Araújo"),
                              Matricula(QStringLiteral("000000055555")).toDouble(), 9});
    return foto::FotografaGeracao(*m, QStringLiteral("ConsultaMedica"), 10,
                                  {QStringLiteral("01_pasta_consulta"), QStringLiteral("02_janela_geracao"),
                                   QStringLiteral("03_resultado_critica"),
                                   QStringLiteral("04_relatorio_critica"),
                                   QStringLiteral("05_pasta_depois")});
}
