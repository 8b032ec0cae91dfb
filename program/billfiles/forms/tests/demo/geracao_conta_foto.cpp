// Photographs a hospital bill generation run: run under an X server with ZUBWIN_HOME pointing at
// an empty folder. It seeds the program folder (hospital bills of October 2026, given fee,
// expense and service lines here), starts the program, opens "Gerar Arquivo" of the hospital
// bill folder, marks the bills, generates, answers "Sim" to the outcome, shows the bill critique
// report and the folder afterwards, writing PNGs of the screen into the folder given as its
// argument.
//
//     geracao_conta_foto <pasta das fotos>
#include "program/billfiles/forms/RegistraBillfiles.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QApplication>
#include <QDate>

using namespace zub;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!foto::PreparaFotos(argc, argv, "geracao_conta_foto <pasta das fotos>"))
        return 2;
    frmMDI* m = foto::IniciaPrograma(RegistraBillfiles);
    if (!m)
        return 1;
    // The parametrisation of the bill critique and the lines of the two October bills.
    bdCustomiza.executa(QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (75, 'Sequencia', 52)"));
    bdCustomiza.executa(QStringLiteral(
        "INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) VALUES (75, 'MotCobr', '0', 'Alta', "
        "1), "
        "(75, 'Auxiliar', '00', '', 1), (75, 'ViasAcesso', '01', '', 1), (75, 'Urgencia', '00', '', 1), "
        "(76, 'HonMtMd', '00008001', '', 1), (77, 'HonMtMd', '32200005', '', 1)"));
    bdPrestador.executa(QStringLiteral("INSERT INTO CodCID (CodCID) VALUES ('J18'), ('K35')"));
    for (int numero : {12, 13}) {
        bdPrestador.executa(
            QStringLiteral("INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, "
                           "CodigoHonorario, Dias, OcorrDia, CGCCPF, Auxiliar, ViasAcesso, Urgencia, Valor) "
                           "VALUES (0, 2026, 10, ?, 1, ?, '10101012', 1, 1, 11222333000181, 0, 1, 0, 350.0)"),
            {numero, QDate(2026, 10, 4)});
        bdPrestador.executa(
            QStringLiteral("INSERT INTO DespesasHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, "
                           "DataInicio, CodigoDespesa, Dias, OcorrDia, Valor, Urgencia, CGCCPF) "
                           "VALUES (0, 2026, 10, ?, 1, 1, ?, '00008001', 1, 2, 42.5, 0, '')"),
            {numero, QDate(2026, 10, 5)});
        bdPrestador.executa(
            QStringLiteral("INSERT INTO ServicosHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, "
                           "DataInicio, CodigoServico, Dias, OcorrDia, Valor, Urgencia, CGCCPF) "
                           "VALUES (0, 2026, 10, ?, 1, 1, ?, '32200005', 1, 1, 70.0, 0, "
                           "11222333000181)"),
            {numero, QDate(2026, 10, 6)});
    }
    return foto::FotografaGeracao(
        *m, QStringLiteral("ContaHospitalar"), 9,
        {QStringLiteral("01_pasta_conta"), QStringLiteral("02_janela_geracao_conta"),
         QStringLiteral("03_resultado_critica_conta"), QStringLiteral("04_relatorio_critica_conta"),
         QStringLiteral("05_pasta_conta_depois")});
}
