// Photographs a consultation generation run: run under an X server with ZUBWIN_HOME pointing at
// an empty folder. It seeds the program folder (consultation notes of November 2026 with their
// lines), starts the program, opens "Gerar Arquivo" of the consultation folder, marks the notes,
// generates, answers "Sim" to the outcome, shows the critique report and the folder afterwards,
// writing PNGs of the screen into the folder given as its argument.
//
//     geracao_foto <pasta das fotos>
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notefiles/forms/RegistraNotefiles.h"
#include "program/notefiles/forms/frmGeraDiscoConsulta.h"
#include "program/shell/forms/AcoesPastaJanela.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

using namespace zub;
using zub::foto::Foto;

namespace {

int g_etapa = 0;

QString Matricula(const QString& doze) {
    for (int d = 0; d <= 9; ++d) {
        QString m = doze + QString::number(d), c = m;
        if (ValidaMatricula(c))
            return m;
    }
    return {};
}

// Answers the windows as they come.
void Vigia() {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* g = qobject_cast<frmGeraDiscoConsulta*>(w); g && g_etapa == 0) {
        g_etapa = 1;
        g->cboMes->setCurrentIndex(10);
        g->cmdMarcar->click();
        QTimer::singleShot(500, [g] {
            Foto(QStringLiteral("02_janela_geracao"));
            QTimer::singleShot(0, g, [g] { g->cmdGerar->click(); });
        });
    } else if (auto* b = qobject_cast<QMessageBox*>(w); b && g_etapa == 1) {
        g_etapa = 2;
        QTimer::singleShot(500, [b] {
            Foto(QStringLiteral("03_resultado_critica"));
            for (QAbstractButton* bt : b->buttons())
                if (b->buttonRole(bt) == QMessageBox::YesRole) {
                    bt->click();
                    return;
                }
        });
    } else if (auto* r = qobject_cast<frmRelatorioNoVideo*>(w); r && g_etapa == 2) {
        g_etapa = 3;
        QTimer::singleShot(1500, [r] {
            Foto(QStringLiteral("04_relatorio_critica"));
            r->reject();
        });
    }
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
    QDir().mkpath(pastaSMH);
    m->AbrePasta(m->oKvInterface().Pastas().Item(QStringLiteral("ConsultaMedica")));
    m->MontaPasta(QStringLiteral("ConsultaMedica"));

    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &Vigia);
    vigia.start(200);
    QTimer::singleShot(800, [] { Foto(QStringLiteral("01_pasta_consulta")); });
    QTimer::singleShot(1200, [m] {
        ExecutaAcaoPasta(*m, QStringLiteral("ConsultaMedica"), QStringLiteral("Ação_GeraArquivo"));
        QTimer::singleShot(800, [] {
            Foto(QStringLiteral("05_pasta_depois"));
            QApplication::quit();
        });
    });
    const int r = app.exec();
    return g_etapa == 3 ? r : 3;
}
