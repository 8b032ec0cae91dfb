// Opening the consultation folder of a provider with 50,000 notes in the main window: the
// list window made, defined and filled through the folder shell framework, against a bare
// SELECT of the same rows, which runs first: the opening and the refill print their ratio to it
// in wall time ("razao_select") and in the process's CPU time ("razao_select_cpu"; goal for the
// opening: within 3 times in both). Then a new note saved into the open folder as its window
// saves it, with the folder listing all 50,000 notes and with a search that lists a few: the
// time of a save must not grow with the folder. Runs on the offscreen platform in a temporary
// program folder.
#include "Dlls/MDIdll/clsItens.h"
#include "bench/DialogosBench.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "program/notes/NotaConsulta.h"
#include "program/notes/forms/ItemPastaNota.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmProgressBarr.h"
#include "testsupport/programa/SementePrograma.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace zub;

namespace {

constexpr int Notas = 50000;

frmMDI* g_mdi = nullptr;
// Seconds per run of the bare SELECT, wall and CPU, for the ratios.
double g_select = 0;
double g_selectCpu = 0;

// The CPU time of the process (every thread, the kernel's work for it included), in seconds.
double SegundosCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void Razao(benchmark::State& estado, double segundos, double cpu) {
    if (g_select > 0)
        estado.counters["razao_select"] = segundos / double(estado.iterations()) / g_select;
    if (g_selectCpu > 0)
        estado.counters["razao_select_cpu"] = cpu / double(estado.iterations()) / g_selectCpu;
}

// What the user waits for: from the click to the window shown with its list filled. The
// closing of the window of the previous round (and the deletion of its rows) is not counted.
void AbrePastaConsultas(benchmark::State& estado) {
    clsPasta* p = g_mdi->oKvInterface().Pastas().Item(QStringLiteral("ConsultaMedica"));
    double total = 0;
    double cpu = 0;
    for (auto _ : estado) {
        if (p->Inicializada())
            p->Unload();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer t;
        const double cpu0 = SegundosCpu();
        t.start();
        g_mdi->AbrePasta(p);
        QApplication::processEvents();
        const double s = double(t.nsecsElapsed()) / 1e9;
        cpu += SegundosCpu() - cpu0;
        estado.SetIterationTime(s);
        total += s;
    }
    Razao(estado, total, cpu);
    if (p->Itens()->Count() != Notas + 3)
        estado.SkipWithError("a pasta não listou todas as notas");
    estado.counters["itens"] = p->Itens()->Count();
}

void AtualizaPastaConsultas(benchmark::State& estado) {
    clsPasta* p = g_mdi->oKvInterface().Pastas().Item(QStringLiteral("ConsultaMedica"));
    if (!p->Inicializada())
        g_mdi->AbrePasta(p);
    QElapsedTimer t;
    const double cpu0 = SegundosCpu();
    t.start();
    for (auto _ : estado) {
        g_mdi->MontaPasta(QStringLiteral("ConsultaMedica"));
        QApplication::processEvents();
    }
    Razao(estado, double(t.nsecsElapsed()) / 1e9, SegundosCpu() - cpu0);
    estado.counters["itens"] = p->Itens()->Count();
}

void SelectDasMesmasLinhas(benchmark::State& estado) {
    QElapsedTimer t;
    const double cpu0 = SegundosCpu();
    t.start();
    for (auto _ : estado) {
        qint64 soma = 0;
        int linhas = 0;
        Consulta c =
            bdPrestador.consulta(QStringLiteral("SELECT Lote, Ano, Mes, Numero, Transmitido FROM NotaDes "
                                                "WHERE TR = 25 AND Tmp = 0 ORDER BY Ano,Mes,Numero"));
        for (; !c.fim(); c.proxima()) {
            soma += c.inteiro(0) + c.inteiro(1) + c.inteiro(2) + c.inteiro(3) + c.booleano(4, false);
            ++linhas;
        }
        benchmark::DoNotOptimize(soma);
        estado.counters["linhas"] = linhas;
    }
    g_select = double(t.nsecsElapsed()) / 1e9 / double(estado.iterations());
    g_selectCpu = (SegundosCpu() - cpu0) / double(estado.iterations());
}

// A new consultation note saved as its window saves it once OK is pressed: the note and its
// line written in one transaction, then its item added to the open folder and chosen alone (a
// row chosen before is let go), and the window's events run. Argument 0: the folder lists all
// its notes; 1: a search by number lists only the few notes of that number. The notes are
// saved under periods the other measurements do not read.
void GravaNotaNovaNaPasta(benchmark::State& estado) {
    const QString pasta = QStringLiteral("ConsultaMedica");
    const QString E = QString(Chr128());
    // The seeded notes 1001 on are numbered 0 to 999 in turn: number 7 has 50 of them.
    sFiltroConsultaMedica = estado.range(0) == 1 ? QStringLiteral("7") + E + E : QString();
    clsPasta* p = g_mdi->oKvInterface().Pastas().Item(pasta);
    if (!p->Inicializada())
        g_mdi->AbrePasta(p);
    g_mdi->MontaPasta(pasta);
    QApplication::processEvents();
    if (p->Itens()->Count() > 0)
        p->Itens()->Item(1).defineSelected(true);
    int n = 0;
    for (auto _ : estado) {
        NotaEmEdicao nota;
        nota.inclusao = true;
        nota.mesAno = QStringLiteral("%1/1990").arg(n % 12 + 1, 2, 10, QLatin1Char('0'));
        nota.numero = QString::number(n % 999 + 1);
        ++n;
        nota.linhas.adiciona(LinhaConsulta{QStringLiteral("Beneficiário"), QStringLiteral("1000000000017"),
                                           QStringLiteral("3")}
                                 .colunas());
        if (!GravaNota(TipoConsulta(), nota).isEmpty()) {
            estado.SkipWithError("gravação recusada");
            break;
        }
        AtualizaItemPasta(pasta, ItemDaNota(TipoConsulta(), nota), true);
        QApplication::processEvents();
    }
    const int linhas = p->Itens()->Count();
    estado.counters["itens"] = linhas;
    // The last note saved is the one row chosen.
    if (p->lista()->contaSelecionados(2) != 1 || !p->Itens()->Item(linhas).Selected())
        estado.SkipWithError("a nota nova não ficou sozinha escolhida");
    sFiltroConsultaMedica.clear();
    g_mdi->MontaPasta(pasta);
}

// The progress window as a critique drives it: per line of a file the bar
// advances by the line's length, the window is refreshed and the events may run (the click
// on "Cancelar" arrives that way). The window on screen must not cost the critique more than
// the reading itself.
struct TrabalhoPorLinha : TrabalhoProgresso {
    int Linhas = 0;
    int feitas = 0;
    QString nomeForm() const override { return QStringLiteral("frmGeraDiscoConsulta"); }
    bool Seleciona(const QString&) override {
        Progresso& p = progresso();
        p.defineMinimo(0);
        p.defineMaximo(double(Linhas) * 160);
        p.defineValor(0);
        for (feitas = 0; feitas < Linhas && !p.bCancel; ++feitas) {
            p.Atualiza(160);
            p.Refresh();
        }
        return false;
    }
};

void JanelaDeProgressoPorLinha(benchmark::State& estado) {
    Progresso& p = progresso();
    TrabalhoPorLinha trabalho;
    trabalho.Linhas = int(estado.range(0));
    for (auto _ : estado) {
        p.bSomenteCritica = false;
        frmProgressBarr::MostraModal(g_mdi, [&] { p.geraEValida(trabalho, caminhoArquivoSMH); });
    }
    if (trabalho.feitas != trabalho.Linhas)
        estado.SkipWithError("o trabalho não chegou ao fim");
    estado.counters["linhas_por_s"] =
        benchmark::Counter(double(trabalho.Linhas), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(JanelaDeProgressoPorLinha)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(SelectDasMesmasLinhas)->Unit(benchmark::kMillisecond);
BENCHMARK(AbrePastaConsultas)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(AtualizaPastaConsultas)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GravaNotaNovaNaPasta)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("ZUBWIN_HOME", QFile::encodeName(tmp.path() + QStringLiteral("/programa/")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.path() + QStringLiteral("/config")));
    QApplication app(argc, argv);
    QDir().mkpath(tmp.path() + QStringLiteral("/programa"));
    defineDialogos(std::make_shared<apoio_bench::DialogosMudos>());
    defineServicosAbertura(std::make_shared<ServicosPrograma>());
    CarregaCaminhos();
    teste::Semente s;
    s.notasExtras = Notas;
    teste::SemeiaPrograma(s);
    g_mdi = new frmMDI();
    g_mdi->show();
    QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_mdi;
    return 0;
}
