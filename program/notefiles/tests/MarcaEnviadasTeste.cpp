// After a clean generation only the notes still as the file read them are marked as sent;
// the others are named to the user.
#include "program/notefiles/tests/ApoioNotas.h"

using namespace zub;
using namespace zub::teste;

namespace {

class MarcaEnviadasTeste : public AmbienteNotas {};

TEST_F(MarcaEnviadasTeste, SoAsNotasComoForamLidasFicamEnviadas) {
    for (int n = 1; n <= 5; ++n)
        nota(35, n, n, 10, 0, n != 5);
    bdPrestador.executa("UPDATE NotaDes SET CtrDatAlt = '2026-12-01T10:00:00.000' WHERE Lote IN (1, 2)");
    const QHash<qint64, Carimbo> escritas{
        {1, QStringLiteral("2026-12-01T10:00:00.000")}, // unchanged since it was read
        {2, QStringLiteral("2026-11-30T09:00:00.000")}, // saved again since
        {3, std::nullopt},                              // never stamped, unchanged
        // 4: marked, but not in the file
        {5, std::nullopt}, // in the file, but not marked
    };
    // A note of another kind with the same Lote keeps its flag.
    bdPrestador.executa(
        "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (0, 55, 2026, 11, 1, 1)");
    EXPECT_EQ(MarcaNotasEnviadas(35, complementar.itens, escritas), (QStringList{"00002", "00004"}));
    QList<QStringList> enviadas;
    for (const Linha& l :
         bdPrestador.instantaneo("SELECT TR, Lote, Transmitido FROM NotaDes ORDER BY TR, Lote"))
        enviadas << QStringList{l.texto(0), l.texto(1), l.texto(2)};
    EXPECT_EQ(enviadas, (QList<QStringList>{{"35", "1", "1"},
                                            {"35", "2", "0"},
                                            {"35", "3", "1"},
                                            {"35", "4", "0"},
                                            {"35", "5", "0"},
                                            {"55", "1", "0"}}));
}

TEST(AvisoNaoMarcadasTeste, NomeiaAsNotasEContas) {
    const struct {
        bool contas;
        QStringList numeros;
        const char* aviso;
    } casos[] = {
        {false, {}, ""},
        {false,
         {"007"},
         "\r\nA nota 007 foi alterada durante a geração e não foi marcada como enviada: o arquivo traz a "
         "versão "
         "anterior dela."},
        {true,
         {"00012", "00015"},
         "\r\nAs contas 00012, 00015 foram alteradas durante a geração e não foram marcadas como enviadas: o "
         "arquivo traz a versão anterior delas."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AvisoNaoMarcadas(c.contas, c.numeros), QString::fromUtf8(c.aviso));
}

} // namespace
