// The note writer on a large selection (read and written a thousand notes at a time, in the
// list's order whatever the order of their Lote values) and the text fields it takes straight
// from a row: the same bytes as the field written from the column's text.
#include "plataforma/Texto.h"
#include "program/notefiles/ArquivoSMH.h"
#include "program/notefiles/tests/ApoioDisco.h"

#include <QFile>

using namespace zub;
using namespace zub::teste;

namespace {

class EscritaDasNotas : public AmbienteDisco {};

TEST_F(EscritaDasNotas, MilharesDeNotasNaOrdemDaLista) {
    // 2,345 notes: more than two reads' worth, the last one partial. Their Lote values are a
    // permutation of their numbers, so the list order is not the Lote order; every tenth note
    // is not marked, and every third has two lines. Each line is named after its note.
    constexpr int kNotas = 2345;
    const auto loteDe = [](int n) { return qint64(n) * 7919 % kNotas + 1; };
    const QString matricula = MatriculaValida(QStringLiteral("000000012345"));
    {
        Transacao t(wsPadrao);
        for (int n = 1; n <= kNotas; ++n) {
            const qint64 lote = loteDe(n);
            bdPrestador.executa(
                QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal) "
                               "VALUES (0, 25, 2026, 11, ?, ?, 0)"),
                {n, lote});
            for (int s = 1; s <= (n % 3 == 0 ? 2 : 1); ++s)
                bdPrestador.executa(
                    QStringLiteral("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) "
                                   "VALUES (0, ?, ?, ?, ?, ?)"),
                    {lote, s, QStringLiteral("NOTA %1 LINHA %2").arg(n).arg(s), matricula.toDouble(), s});
            disco.itens << ItemDisco{QString::number(n).rightJustified(3, QLatin1Char('0')), lote,
                                     n % 10 != 0};
        }
        t.confirma();
    }

    ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
    QList<QByteArray> registros = le(caminhoArquivoSMH).split('\n');
    ASSERT_EQ(registros.takeLast(), QByteArray()); // the last record ends with CR LF too
    registros.removeFirst();                       // the header
    QList<QByteArray> esperados, lidos;
    qsizetype marcadas = 0;
    for (int n = 1; n <= kNotas; ++n) {
        if (n % 10 == 0)
            continue;
        ++marcadas;
        esperados << QByteArray("0025") + (n % 3 == 0 ? "02" : "01");
        for (int s = 1; s <= (n % 3 == 0 ? 2 : 1); ++s)
            esperados << QStringLiteral("NOTA %1 LINHA %2").arg(n).arg(s).toLatin1();
    }
    for (const QByteArray& r : std::as_const(registros))
        lidos << (r.startsWith("0025") ? r.left(6) : r.mid(smh::Lancamento025::Nome.inicio - 1).trimmed());
    EXPECT_EQ(lidos, esperados);
    EXPECT_EQ(disco.carimbosEscritos.size(), marcadas);
    EXPECT_FALSE(disco.carimbosEscritos.contains(loteDe(10)));
    EXPECT_TRUE(disco.carimbosEscritos.contains(loteDe(kNotas)));
}

TEST_F(EscritaDasNotas, TextoDaColunaComoOTextoDaLinha) {
    struct Caso {
        Valor valor;
        QByteArray campo; // written to 12 bytes
    };
    const Caso casos[] = {
        {QStringLiteral("ANA"), "ANA         "},
        {QStringLiteral(" \t ANA PAULA\r\n "), "ANA PAULA   "},
        {QStringLiteral("  José D'Ávila "), ParaCp1252(QStringLiteral("José D'Ávila"))},
        // Blanks that are not ASCII are trimmed as the text trims them.
        {QStringLiteral("\u00a0ANA\u00a0"), "ANA         "},
        {QStringLiteral("€ 5"), "\x80 5         "},
        {QStringLiteral("日本"), "??          "},
        {QStringLiteral("A\u0001B"), QByteArray("A\x01") + "B"},
        {QStringLiteral("UM NOME MAIOR QUE O CAMPO"), "UM NOME MAIOR QUE O CAMPO"},
        {QString(), "            "},
        {Valor(), "            "},
        {qint64(123), "123         "},
        {1.5, "1.5         "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo.toStdString());
        for (const bool instantaneo : {false, true}) {
            Consulta l = instantaneo ? bdPrestador.instantaneo(QStringLiteral("SELECT ?"), {c.valor})
                                     : bdPrestador.consulta(QStringLiteral("SELECT ?"), {c.valor});
            QByteArray doTexto, daColuna;
            PoeTexto(doTexto, l.texto(0, QString()), 12);
            PoeTextoColuna(daColuna, l, 0, 12);
            EXPECT_EQ(daColuna, c.campo.leftJustified(12, ' ')) << instantaneo;
            EXPECT_EQ(daColuna, doTexto) << instantaneo;
        }
    }
}

} // namespace
