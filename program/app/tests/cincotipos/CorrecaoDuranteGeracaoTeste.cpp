// A second running program saves a correction of a note or bill while this one generates the
// billing file with it (two real processes on one provider database, for the five kinds). The
// correction lands at a point of the run chosen at random: before the rows are read (the file
// carries it), or after (the file carries the old version). Whatever the point, a record marked
// as sent is in the file as it is stored, and a record left unsent is named by the run.
#include "program/app/tests/cincotipos/ApoioCincoTipos.h"

#include <QProcess>
#include <cstdio>
#include <random>

namespace zub::teste {
namespace correcao_durante_geracao_teste {

// Runs the correction when the run reaches its chosen point: the n-th pass through the event
// loop, or the start of the critique (the file written, nothing marked yet).
struct VistaCorrecao : VistaProgresso {
    std::function<void()> corrige;
    int passo = -1;
    bool naCritica = false;
    int passos = 0;
    bool feito = false;
    void dispara() {
        if (!feito && corrige) {
            feito = true;
            corrige();
        }
    }
    void mostraCaption(const QString& c) override {
        if (naCritica && c == QLatin1String("Verificando Arquivo"))
            dispara();
    }
    void mostraBarra(double, double, double) override {}
    void redesenha() override {}
    void esconde() override {}
    void fecha() override {}
    void processaEventos() override {
        if (++passos == passo)
            dispara();
    }
};

// One kind: its job, its file, how a record is corrected and how its state is read.
struct Tipo {
    const char* nome;
    TrabalhoProgresso* trabalho;
    QString extensao;
    QList<qint64> chaves; // Lote of the notes, number of the bills
    bool conta;
    int tr; // of the notes; iTipo of the bills
};

class CorrecaoDuranteGeracao : public AmbienteCincoTipos {
protected:
    void SetUp() override {
        AmbienteCincoTipos::SetUp();
        outro.setProgram(QStringLiteral(ZUB_CORRIGE_REGISTRO));
        outro.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        outro.start();
        ASSERT_TRUE(outro.waitForStarted(10000));
    }
    void TearDown() override {
        outro.closeWriteChannel();
        outro.waitForFinished(10000);
        AmbienteCincoTipos::TearDown();
    }

    // Asks the other program for a correction; its answer.
    QString pede(const QString& comando) {
        outro.write(comando.toUtf8() + '\n');
        while (!outro.canReadLine())
            if (!outro.waitForReadyRead(20000))
                return QStringLiteral("sem resposta");
        return QString::fromUtf8(outro.readLine()).trimmed();
    }

    QProcess outro;
};

TEST_F(CorrecaoDuranteGeracao, RegistroCorrigidoNaGeracaoNaoFicaEnviadoSemEstarNoArquivo) {
    const Tipo tipos[] = {
        {"025", &consulta, QStringLiteral("025"), {1, 2, 3}, false, 25},
        {"035", &complementar, QStringLiteral("035"), {4, 5, 6}, false, 35},
        {"055", &pronto, QStringLiteral("055"), {7, 8, 9}, false, 55},
        {"075", &disco, QStringLiteral("075"), {1, 2, 3}, true, 0},
        {"085", &ambulatorio, QStringLiteral("085"), {1, 2, 3}, true, 1},
    };
    std::mt19937 aleatorio(38);
    const int rodadas = 40;
    int perdidas = 0, depoisDaLeitura = 0, antesDaLeitura = 0;
    for (int i = 0; i < rodadas; ++i) {
        const Tipo& t = tipos[i % 5];
        SCOPED_TRACE(
            QStringLiteral("rodada %1, arquivo .%2").arg(i).arg(QLatin1String(t.nome)).toStdString());
        const int k = int(aleatorio() % 3);
        const qint64 chave = t.chaves[k];
        // The corrected value, unique to the round: a name on the note's line, the bill's guide.
        const QString valor = t.conta ? QStringLiteral("98%1").arg(i, 4, 10, QLatin1Char('0'))
                                      : QStringLiteral("CORRIGIDO%1").arg(i);
        const QString comando = t.conta
                                    ? QStringLiteral("conta %1 2026 10 %2 %3").arg(t.tr).arg(chave).arg(valor)
                                    : QStringLiteral("nota %1 %2 %3").arg(t.tr).arg(chave).arg(valor);
        QString resposta;
        VistaCorrecao vista;
        vista.corrige = [&] { resposta = pede(comando); };
        // The bill writer reads while it writes (the other program's save waits for it): its
        // correction comes when the critique starts. A note's comes at any step of its run.
        const unsigned ponto = t.conta ? 0 : aleatorio() % 6;
        if (ponto == 0)
            vista.naCritica = true;
        else
            vista.passo = int(ponto);

        gera(*t.trabalho, t.extensao, &vista);
        const Progresso& p = progresso();
        ASSERT_EQ(resposta, QStringLiteral("ok")) << "a correção do outro programa foi gravada";
        ASSERT_FALSE(p.bCancel);
        // The result the run left with the job that ran it.
        const ResultadoCritica resultado = t.conta ? static_cast<DiscoConta*>(t.trabalho)->resultado()
                                                   : static_cast<DiscoNota*>(t.trabalho)->resultado();
        ASSERT_EQ(resultado.modo, 1) << resultado.mensagem.toStdString() << " "
                                     << bdPrestador
                                            .instantaneo(QStringLiteral(
                                                "SELECT group_concat(Ocorrencia, ' | ') FROM Ocorrencia"))
                                            .texto(0, QString())
                                            .toStdString();

        const QByteArray arquivo = le(caminhoArquivoSMH);
        const bool noArquivo = arquivo.contains(valor.toLatin1());
        (noArquivo ? antesDaLeitura : depoisDaLeitura)++;
        QString sql =
            t.conta
                ? QStringLiteral("SELECT Numero, Transmitido FROM ") +
                      QString(t.tr == 0 ? "ContaHospitalar" : "ContaAmbulatorial") +
                      QStringLiteral(" WHERE Tmp = 0 AND Ano = 2026 AND Mes = 10")
                : QStringLiteral("SELECT Lote, Transmitido FROM NotaDes WHERE Tmp = 0 AND TR = %1").arg(t.tr);
        const QStringList& naoMarcadas = resultado.naoMarcadas;
        for (const Linha& l : bdPrestador.instantaneo(sql)) {
            const qint64 c = l.inteiro(0);
            const bool enviado = l.inteiro(1) != 0;
            if (c != chave) {
                EXPECT_TRUE(enviado) << "registro " << c << " sem correção fica enviado";
                continue;
            }
            if (enviado && !noArquivo)
                ++perdidas;
            EXPECT_EQ(enviado, noArquivo) << "o corrigido só fica enviado quando o arquivo o traz";
            const QString numero = QString::number(k + 1).rightJustified(t.conta      ? 5
                                                                         : t.tr == 25 ? 3
                                                                                      : 5,
                                                                         QLatin1Char('0'));
            EXPECT_EQ(naoMarcadas, noArquivo ? QStringList() : QStringList{numero});
            EXPECT_EQ(resultado.mensagem.contains(
                          (t.conta ? QStringLiteral("A conta ") : QStringLiteral("A nota ")) + numero +
                          QStringLiteral(" foi alterada durante a geração e não foi marcada como "
                                         "enviada")),
                      !noArquivo)
                << resultado.mensagem.toStdString();
        }
    }
    std::printf("rodadas: %d; correção depois da leitura: %d, antes: %d; perdidas: %d\n", rodadas,
                depoisDaLeitura, antesDaLeitura, perdidas);
    EXPECT_EQ(perdidas, 0);
    // The race was met: most rounds saved the correction after the file had read the record.
    EXPECT_GE(depoisDaLeitura, rodadas / 2);
}

} // namespace correcao_durante_geracao_teste
} // namespace zub::teste
