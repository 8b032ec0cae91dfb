// Photographs a hospital bill generation run: run under an X server with ZUBWIN_HOME pointing at
// an empty folder. It seeds the program folder (hospital bills of October 2026, given fee,
// expense and service lines here), starts the program, opens "Gerar Arquivo" of the hospital
// bill folder, marks the bills, generates, answers "Sim" to the outcome, shows the bill critique
// report and the folder afterwards, writing PNGs of the screen into the folder given as its
// argument.
//
//     geracao_conta_foto <pasta das fotos>
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "program/billfiles/forms/RegistraBillfiles.h"
#include "program/billfiles/forms/frmGeraDiscoConta.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/AcoesPastaJanela.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace zub;
using zub::foto::Foto;

namespace {

int g_etapa = 0;

// Answers the windows as they come.
void Vigia() {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* g = qobject_cast<frmGeraDiscoConta*>(w); g && g_etapa == 0) {
        g_etapa = 1;
        g->cboMes->setCurrentIndex(9);
        g->cmdMarcar->click();
        QTimer::singleShot(500, [g] {
            Foto(QStringLiteral("02_janela_geracao_conta"));
            QTimer::singleShot(0, g, [g] { g->cmdGerar->click(); });
        });
    } else if (auto* b = qobject_cast<QMessageBox*>(w); b && g_etapa == 1) {
        g_etapa = 2;
        QTimer::singleShot(500, [b] {
            Foto(QStringLiteral("03_resultado_critica_conta"));
            for (QAbstractButton* bt : b->buttons())
                if (b->buttonRole(bt) == QMessageBox::YesRole) {
                    bt->click();
                    return;
                }
        });
    } else if (auto* r = qobject_cast<frmRelatorioNoVideo*>(w); r && g_etapa == 2) {
        g_etapa = 3;
        QTimer::singleShot(1500, [r] {
            Foto(QStringLiteral("04_relatorio_critica_conta"));
            r->reject();
        });
    }
}

} // namespace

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
    QDir().mkpath(pastaSMH);
    m->AbrePasta(m->oKvInterface().Pastas().Item(QStringLiteral("ContaHospitalar")));
    m->MontaPasta(QStringLiteral("ContaHospitalar"));

    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &Vigia);
    vigia.start(200);
    QTimer::singleShot(800, [] { Foto(QStringLiteral("01_pasta_conta")); });
    QTimer::singleShot(1200, [m] {
        ExecutaAcaoPasta(*m, QStringLiteral("ContaHospitalar"), QStringLiteral("Ação_GeraArquivo"));
        QTimer::singleShot(800, [] {
            Foto(QStringLiteral("05_pasta_conta_depois"));
            QApplication::quit();
        });
    });
    const int r = app.exec();
    return g_etapa == 3 ? r : 3;
}
