// A critique called directly, outside the progress window: what it needs goes in (the file, the
// mode, the job's selection) and its result comes back.
#include "program/notefiles/tests/ApoioNotas.h"

#include <gtest/gtest.h>

namespace zub::teste {
namespace {

class ResultadoCriticaTeste : public AmbienteNotas {
protected:
    int transmitidas(int tr) {
        return bdPrestador.escalar("SELECT COUNT(*) FROM NotaDes WHERE TR = ? AND Transmitido = 1", {tr})
            .toInt();
    }
};

TEST_F(ResultadoCriticaTeste, GeracaoLimpaDevolveContagensEMarcadas) {
    for (int tr : {35, 55}) {
        SCOPED_TRACE(tr);
        DiscoNota& j = tr == 35 ? static_cast<DiscoNota&>(complementar) : static_cast<DiscoNota&>(pronto);
        const qint64 lote = tr * 100;
        nota(tr, 1, lote + 1, 100, 0);
        nota(tr, 2, lote + 2, 100, 0);
        nota(tr, 3, lote + 3, 100, 0, false); // not selected
        // One line in the first and the third note, two in the second.
        for (const auto& [l, seq] : {std::pair{lote + 1, 1}, {lote + 2, 1}, {lote + 2, 2}, {lote + 3, 1}})
            tr == 35 ? linha35(l, seq, L35{}) : linha55(l, seq, L55{});
        caminhoArquivoSMH = arquivo(j);
        ASSERT_TRUE(j.Seleciona(caminhoArquivoSMH));

        const ResultadoCritica r = j.critica(arquivo(j), true);
        EXPECT_EQ(r.modo, 1);
        EXPECT_FALSE(r.cancelado);
        EXPECT_FALSE(r.fecharJanela);
        EXPECT_EQ(r.notas, 2);
        EXPECT_EQ(r.lancamentos, 3);
        EXPECT_EQ(r.enviadas, (QStringList{QStringLiteral("00001"), QStringLiteral("00002")}));
        EXPECT_TRUE(r.naoMarcadas.isEmpty());
        EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Gerado o arquivo ") + arquivo(j)));
        EXPECT_EQ(transmitidas(tr), 2);
        // Only the progress window's call keeps a result with the job.
        EXPECT_EQ(j.resultado().modo, 0);
    }
}

TEST_F(ResultadoCriticaTeste, ValidarArquivoLimpoNaoMarcaNada) {
    nota(35, 1, 11, 100, 0);
    grava(arquivo(complementar), Arq({Cab(), Des35{}(), Lan35{}()}));
    const ResultadoCritica r = complementar.critica(arquivo(complementar), false);
    EXPECT_EQ(r.modo, 1);
    EXPECT_EQ(r.mensagem.left(r.mensagem.indexOf(QLatin1Char('\r'))),
              QStringLiteral("O arquivo ") + arquivo(complementar) +
                  QStringLiteral(" não apresenta inconsistências."));
    EXPECT_TRUE(r.enviadas.isEmpty());
    EXPECT_EQ(transmitidas(35), 0);
}

TEST_F(ResultadoCriticaTeste, RecusasDevolvemSeuResultado) {
    const struct {
        const char* nome;
        DiscoNota* j;
        QByteArray cab;
        int modo;
        bool cancelado, fecharJanela;
        const char* mensagem;
    } casos[] = {
        {"055 documento", &pronto, Cab("0001", "00001", "11222333000182"), 3, false, false,
         "CGC ou CPF do Prestador não é válido."},
        {"055 sistema", &pronto, Cab("0001", "00001", "11222333000181", "XYZ"), 3, false, true,
         "Cabeçalho do arquivo não é válido."},
        // A refused count of a .035 header is a row, and the run ends as cancelled.
        {"035 contagem", &complementar, Cab("0000", "00001"), 2, true, false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        progresso().bCancel = false;
        const QByteArray corpo =
            c.j == &pronto ? Des55{}() + "\r\n" + Lan55{}() : Des35{}() + "\r\n" + Lan35{}();
        grava(arquivo(*c.j), Arq({c.cab, corpo}));
        const ResultadoCritica r = c.j->critica(arquivo(*c.j), false);
        EXPECT_EQ(r.modo, c.modo);
        EXPECT_EQ(r.cancelado, c.cancelado);
        EXPECT_EQ(r.fecharJanela, c.fecharJanela);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(r.enviadas.isEmpty());
    }
}

TEST_F(ResultadoCriticaTeste, CanceladaNaoDevolveResultado) {
    nota(55, 1, 11, 100, 0);
    linha55(11, 1, L55{});
    caminhoArquivoSMH = arquivo(pronto);
    ASSERT_TRUE(pronto.Seleciona(caminhoArquivoSMH));
    VistaCancela vista;
    vista.n = 2; // the header, then the designativo
    progresso().defineVista(&vista);
    const ResultadoCritica r = pronto.critica(arquivo(pronto), true);
    progresso().defineVista(nullptr);
    EXPECT_TRUE(progresso().bCancel);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.modo, 0);
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_TRUE(r.enviadas.isEmpty());
    EXPECT_EQ(transmitidas(55), 0);
    EXPECT_FALSE(QFile::exists(pastaSMH + QStringLiteral("CriticOK.055")));
}

} // namespace
} // namespace zub::teste

namespace zub::teste {
namespace {

// The writer and the critique take the file they are given; the progress window's path is
// not theirs to read.
TEST_F(ResultadoCriticaTeste, GeracaoUsaOCaminhoDado) {
    nota(35, 1, 3501, 100, 0);
    linha35(3501, 1, L35{});
    caminhoArquivoSMH = pastaSMH + QStringLiteral("outro.035");
    const QString alvo = arquivo(complementar);
    ASSERT_TRUE(complementar.Seleciona(alvo));
    EXPECT_TRUE(QFile::exists(alvo));
    EXPECT_FALSE(QFile::exists(caminhoArquivoSMH));
    const ResultadoCritica r = complementar.critica(alvo, true);
    EXPECT_EQ(r.modo, 1);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Gerado o arquivo ") + alvo));
    EXPECT_EQ(caminhoArquivoSMH, pastaSMH + QStringLiteral("outro.035"));
}

} // namespace
} // namespace zub::teste
