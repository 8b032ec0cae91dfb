// Photographs a complementary-care generation run and the validation of a chosen file: run
// under an X server with ZUBWIN_HOME pointing at an empty folder. It seeds the program folder
// (a complementary-care note of November 2026 with two lines), starts the program, opens
// "Gerar Arquivo" of the complementary-care folder, marks the note, generates, photographs the
// outcome, then opens "Crítica de Arquivo", validates the generated file, answers "Sim" and
// photographs the critique report, writing PNGs of the screen into the folder given as its
// argument.
//
//     notas_foto <pasta das fotos>
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notefiles/DiscoAtendimentoComplementar.h"
#include "program/notefiles/forms/RegistraNotefiles.h"
#include "program/notefiles/forms/frmCriticaArquivo.h"
#include "program/notefiles/forms/frmGeraDiscoAtendimentoComplementar.h"
#include "program/shell/forms/AcoesPastaJanela.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"
#include "testsupport/programa/ui/ProgramaFotografado.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

using namespace zub;
using zub::foto::Foto;

namespace {

int g_etapa = 0;
frmMDI* g_mdi = nullptr;

QString Digito(const QString& base, bool mod11) {
    for (int d = 0; d <= 9; ++d) {
        QString m = base + QString::number(d), c = m;
        if (mod11 ? ConfereDigitoMod11(m, true) : ValidaMatricula(c))
            return m;
    }
    return {};
}

void Clica(QMessageBox* b, QMessageBox::ButtonRole papel) {
    for (QAbstractButton* bt : b->buttons())
        if (b->buttonRole(bt) == papel) {
            bt->click();
            return;
        }
}

// Answers the windows as they come.
void Vigia() {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* g = qobject_cast<frmGeraDiscoAtendimentoComplementar*>(w); g && g_etapa == 0) {
        g_etapa = 1;
        g->cboMes->setCurrentIndex(10);
        g->cmdMarcar->click();
        QTimer::singleShot(500, [g] {
            Foto(QStringLiteral("01_geracao_atendimento_complementar"));
            QTimer::singleShot(0, g, [g] { g->cmdGerar->click(); });
        });
    } else if (auto* b = qobject_cast<QMessageBox*>(w); b && g_etapa == 1) {
        g_etapa = 2;
        QTimer::singleShot(500, [b] {
            Foto(QStringLiteral("02_resultado_geracao"));
            Clica(b, QMessageBox::NoRole);
            QTimer::singleShot(500, [] {
                frmCriticaArquivo::Mostra(g_mdi);
                QApplication::quit();
            });
        });
    } else if (auto* c = qobject_cast<frmCriticaArquivo*>(w); c && g_etapa == 2) {
        g_etapa = 3;
        QTimer::singleShot(500, [c] {
            Foto(QStringLiteral("03_critica_de_arquivo"));
            QTimer::singleShot(0, c, [c] { c->cmdOK->click(); });
        });
    } else if (auto* b2 = qobject_cast<QMessageBox*>(w); b2 && g_etapa == 3) {
        g_etapa = 4;
        QTimer::singleShot(500, [b2] {
            Foto(QStringLiteral("04_resultado_validacao"));
            Clica(b2, QMessageBox::YesRole);
        });
    } else if (auto* r = qobject_cast<frmRelatorioNoVideo*>(w); r && g_etapa == 4) {
        g_etapa = 5;
        QTimer::singleShot(1500, [r] {
            Foto(QStringLiteral("05_relatorio_critica"));
            r->reject();
            QTimer::singleShot(300, [] {
                if (auto* c = qobject_cast<frmCriticaArquivo*>(QApplication::activeModalWidget()))
                    c->reject();
            });
        });
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!foto::PreparaFotos(argc, argv, "notas_foto <pasta das fotos>"))
        return 2;
    frmMDI* m = foto::IniciaPrograma(RegistraNotefiles);
    if (!m)
        return 1;
    g_mdi = m;
    // The job the progress window hands a chosen ".035" file to (the program installs all).
    static DiscoAtendimentoComplementar complementar;
    progresso().defineFormsGeracao([](FormGeracao f) -> TrabalhoProgresso* {
        return f == FormGeracao::AtendimentoComplementar ? &complementar : nullptr;
    });
    // A complementary-care note of November 2026 with two lines; the provider's type may bill
    // it; the critique's validity is five years.
    const QString tipo = QString::number(iTipoPrestador).rightJustified(2, QLatin1Char('0'));
    bdCustomiza.executa(QStringLiteral("DELETE FROM TipoPrestador WHERE Codigo = ?"), {tipo});
    bdCustomiza.executa(
        QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, "
                       "TR75, TR85) VALUES (?, 'Clínica', 1, 1, 1, 1, 1, 1, 1)"),
        {tipo});
    bdCustomiza.executa(QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (35, 'Validade', 5)"));
    bdPrestador.executa(QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, "
                                       "ValorMatMed) VALUES (0, 35, 2026, 11, 12, 900, 180.5, 0)"));
    const QString lan = QStringLiteral(
        "INSERT INTO NotaLan35 (Tmp, Lote, Sequencia, Matricula, TipoSolic, CodigoSolic, Dia, "
        "CodigoAtend, Quantidade, Nome, arquivoPDF) VALUES (0, 900, ?, ?, 0, 123456, ?, ?, 1, ?, ?)");
    bdPrestador.executa(lan, {1, Digito(QStringLiteral("000000012345"), false).toDouble(), 3,
                              Digito(QStringLiteral("1010101"), true).toLongLong(),
                              QStringLiteral("José da Conceição"), QStringLiteral("/laudos/exame 1.pdf")});
    bdPrestador.executa(lan, {2, Digito(QStringLiteral("000000067890"), false).toDouble(), 4,
                              Digito(QStringLiteral("2020202"), true).toLongLong(),
                              QStringLiteral("Ana D'Ávila"), std::nullopt});
    QDir().mkpath(pastaSMH);
    m->AbrePasta(m->oKvInterface().Pastas().Item(QStringLiteral("AtendimentoComplementar")));
    m->MontaPasta(QStringLiteral("AtendimentoComplementar"));

    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &Vigia);
    vigia.start(200);
    QTimer::singleShot(1200, [m] {
        ExecutaAcaoPasta(*m, QStringLiteral("AtendimentoComplementar"), QStringLiteral("Ação_GeraArquivo"));
    });
    const int r = app.exec();
    return g_etapa == 5 ? r : 3;
}
