// A generation killed at a random point (kill -9 of the process) or stopped by a full disk,
// over the clean file and marker of an earlier run: afterwards the file of that name is the
// earlier one or the new one, whole; the transmission takes a file only when the marker beside
// it vouches for it, and then it is a whole file that its critique found clean.
#include "program/app/tests/cincotipos/ApoioCincoTipos.h"
#include "program/core/MarcadorCritica.h"
#include "testsupport/programa/ProcessoMorto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/resource.h>

namespace zub::teste {
namespace geracao_interrompida_teste {

// Every call of the progress window is a step where the run may be killed.
struct VistaMorte : VistaProgresso {
    std::function<void()> passo;
    void mostraCaption(const QString&) override { passo(); }
    void mostraBarra(double, double, double) override { passo(); }
    void redesenha() override { passo(); }
    void esconde() override {}
    void fecha() override {}
    void processaEventos() override { passo(); }
};

class GeracaoInterrompida : public AmbienteCincoTipos {
protected:
    // Runs a generation in a child process, killed at its `alvo`-th step or after `espera`;
    // returns the number of steps of a run that was not killed (-1 when it was).
    int filho(TrabalhoProgresso& trabalho, const QString& extensao, int alvo,
              std::chrono::microseconds espera) {
        const int passos = ExecutaEMata(
            [&](const std::function<void()>& passo) {
                VistaMorte vista;
                vista.passo = passo;
                gera(trabalho, extensao, &vista);
            },
            alvo, espera);
        EXPECT_TRUE(AbreBD());
        return passos;
    }
    // The earlier run: a clean file of all records but the last, with its marker; its bytes.
    QByteArray geraAnterior(const QString& extensao) {
        seleciona(extensao, false);
        gera(trabalhoDe(extensao), extensao);
        seleciona(extensao, true);
        return le(arquivo(extensao));
    }
    TrabalhoProgresso& trabalhoDe(const QString& extensao) {
        return extensao == QLatin1String("035") ? static_cast<TrabalhoProgresso&>(complementar) : disco;
    }
    // Leaves the last record of the job out of the selection (the earlier run) or puts it back.
    void seleciona(const QString& extensao, bool todos) {
        if (extensao == QLatin1String("035"))
            complementar.itens.last().marcado = todos;
        else
            disco.itens.last().marcado = todos;
    }
    QString arquivo(const QString& extensao) const {
        return pastaSMH + NomeArquivoSMH(lNumeroPrestador, extensao);
    }
    // The billing files of the folder that the transmission would take for checked ones (its
    // check of the marker, TemMarcadorCritica, is this one).
    QStringList aceitos(const QString& extensao) {
        QStringList r;
        for (const QString& n : QDir(pastaSMH).entryList({QStringLiteral("SMH*.") + extensao}, QDir::Files))
            if (MarcadorValeParaArquivo(pastaSMH, extensao, pastaSMH + n))
                r << n;
        return r;
    }
};

// The two writers: the notes' (.035) and the bills' (.075).
struct Caso {
    const char* extensao;
};
const Caso Casos[] = {{"035"}, {"075"}};

TEST_F(GeracaoInterrompida, MortaEmQualquerPontoNaoDeixaArquivoAceitoSemCritica) {
    std::mt19937 aleatorio(38);
    int rodadas = 0, cortados = 0, aceitosRuins = 0, aceitosInteiros = 0;
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.extensao);
        const QString ext = QString::fromLatin1(c.extensao);
        TrabalhoProgresso& trabalho = trabalhoDe(ext);
        // The earlier clean run and the whole new file, each with its marker.
        const QByteArray anterior = geraAnterior(ext);
        ASSERT_EQ(aceitos(ext), QStringList{QFileInfo(arquivo(ext)).fileName()});
        QElapsedTimer relogio;
        relogio.start();
        const int passos = filho(trabalho, ext, 0, {});
        const qint64 duracao = relogio.nsecsElapsed() / 1000;
        ASSERT_GT(passos, 5);
        const QByteArray novo = le(arquivo(ext));
        ASSERT_NE(novo, anterior);
        ASSERT_EQ(aceitos(ext), QStringList{QFileInfo(arquivo(ext)).fileName()});

        for (int i = 0; i < 30; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(geraAnterior(ext), anterior);
            if (i % 2 == 0)
                filho(trabalho, ext, 1 + int(aleatorio() % unsigned(passos)), {});
            else
                filho(trabalho, ext, 0, std::chrono::microseconds(aleatorio() % std::uint64_t(duracao + 1)));
            ++rodadas;
            const QByteArray agora = le(arquivo(ext));
            // The name holds a whole file: the earlier one or the new one, never a cut one.
            const bool inteiro = agora == anterior || agora == novo;
            EXPECT_TRUE(inteiro) << agora.size() << " bytes";
            cortados += inteiro ? 0 : 1;
            // A file taken for checked is one a clean critique read whole: the earlier one
            // while its marker still stands (the run died before it began to write), or the new
            // one once its own critique passed.
            for (const QString& n : aceitos(ext)) {
                const QByteArray b = le(pastaSMH + n);
                const bool limpo = b == anterior || b == novo;
                (limpo ? aceitosInteiros : aceitosRuins)++;
                EXPECT_TRUE(limpo) << "aceito sem ter passado pela crítica: " << n.toStdString();
            }
        }
        // A later run clears the work files that killed runs left, and ends clean.
        gera(trabalho, ext);
        EXPECT_EQ(le(arquivo(ext)), novo);
        EXPECT_EQ(QDir(pastaSMH).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
    std::printf(
        "rodadas: %d; arquivos cortados: %d; aceitos sem crítica limpa: %d; aceitos inteiros e limpos: %d\n",
        rodadas, cortados, aceitosRuins, aceitosInteiros);
}

TEST_F(GeracaoInterrompida, DiscoCheioGuardaOArquivoAnteriorESemMarcador) {
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.extensao);
        const QString ext = QString::fromLatin1(c.extensao);
        TrabalhoProgresso& trabalho = trabalhoDe(ext);
        const QByteArray anterior = geraAnterior(ext);
        ASSERT_FALSE(anterior.isEmpty());
        // The bills' writer tells the user the disk is full; the notes' writer opens the error
        // window, which the user closes.
        if (ext == QLatin1String("075"))
            dialogos().responde(Resposta::OK);
        else
            dialogos().respondeErro(false);
        // A file-size limit makes the writes past the first bytes fail, as a full disk does.
        struct rlimit antes {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
        const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limite = antes;
        limite.rlim_cur = 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
        gera(trabalho, ext);
        setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, sinal);
        EXPECT_TRUE(progresso().bCancel);
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        if (ext == QLatin1String("075")) {
            EXPECT_EQ(dialogos().exibidas()[0].texto,
                      QStringLiteral("A unidade selecionada não comporta o arquivo gerado.\r\n"
                                     "Use outra unidade ou selecion menos notas."));
        }
        EXPECT_EQ(le(arquivo(ext)), anterior);
        EXPECT_EQ(QDir(pastaSMH).entryList({QStringLiteral("*") + ext + QStringLiteral("*")},
                                           QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(arquivo(ext)).fileName()})
            << "sem marcador e sem arquivo de trabalho";
        dialogos().limpa();
    }
}

} // namespace geracao_interrompida_teste
} // namespace zub::teste
