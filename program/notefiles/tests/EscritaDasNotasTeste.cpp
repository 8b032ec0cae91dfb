// The note writer on a large selection (read and written a thousand notes at a time, in the
// list's order whatever the order of their Lote values) and the text fields it takes straight
// from a row: the same bytes as the field written from the column's text.
#include "plataforma/Texto.h"
#include "program/arquivos/ArquivoSMH.h"
#include "program/notefiles/DiscoAtendimentoComplementar.h"
#include "program/notefiles/DiscoProntoAtendimento.h"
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

TEST_F(EscritaDasNotas, LinhasDaNotaGuardadaEmOrdemDeSequencia) {
    // The note's lines stored out of their order, and a copy of the note being edited (Tmp 1)
    // with a line of its own: each kind's file takes the stored note's lines by sequence, and
    // only them, and its header and designativo count only them.
    DiscoAtendimentoComplementar complementar;
    DiscoProntoAtendimento pronto;
    const struct {
        int tr;
        DiscoNota* disco;
        smh::Campo sequencia, nome;
    } casos[] = {
        {25, &disco, smh::Lancamento025::Sequencia, smh::Lancamento025::Nome},
        {35, &complementar, smh::Lancamento035::Sequencia, smh::Lancamento035::Nome},
        {55, &pronto, smh::Lancamento055::Sequencia, smh::Lancamento055::Nome},
    };
    const double matricula = MatriculaValida(QStringLiteral("000000012345")).toDouble();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tr);
        // Each kind checked on its own: a refusal of one does not skip the others.
        [&] {
            const QString tabela = QStringLiteral("NotaLan%1").arg(c.tr);
            bdPrestador.executa(QStringLiteral("DELETE FROM NotaDes"));
            bdPrestador.executa(QStringLiteral("DELETE FROM ") + tabela);
            const auto linha = [&](int tmp, qint64 lote, int seq, const char* nome) {
                bdPrestador.executa(QStringLiteral("INSERT INTO ") + tabela +
                                        QStringLiteral(" (Tmp, Lote, Sequencia, Nome, Matricula, Dia) "
                                                       "VALUES (?, ?, ?, ?, ?, 5)"),
                                    {tmp, lote, seq, QString::fromLatin1(nome), matricula});
            };
            for (const int tmp : {0, 1})
                bdPrestador.executa(
                    QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal) "
                                   "VALUES (?, ?, 2026, 11, 7, 40, 0)"),
                    {tmp, c.tr});
            linha(0, 40, 3, "TERCEIRA");
            linha(1, 40, 4, "EDITADA");
            linha(0, 40, 1, "PRIMEIRA");
            linha(0, 40, 2, "SEGUNDA");
            c.disco->mes = 11;
            c.disco->ano = QStringLiteral("2026");
            c.disco->itens = {
                ItemDisco{c.tr == 25 ? QStringLiteral("007") : QStringLiteral("00007"), 40, true}};

            ASSERT_TRUE(c.disco->Seleciona(caminhoArquivoSMH));
            QList<QByteArray> registros = le(caminhoArquivoSMH).split('\n');
            ASSERT_EQ(registros.size(), 6);
            EXPECT_EQ(
                registros[0].mid(smh::Cabecalho::QuantLanc.inicio - 1, smh::Cabecalho::QuantLanc.largura),
                QByteArray("00003"));
            EXPECT_TRUE(registros[1].startsWith("00" + QByteArray::number(c.tr) + "03"))
                << registros[1].toStdString();
            QList<QByteArray> nomes;
            for (const QByteArray& r : registros.sliced(2, 3))
                nomes << r.mid(c.sequencia.inicio - 1, c.sequencia.largura) + ' ' +
                             r.mid(c.nome.inicio - 1, c.nome.largura).trimmed();
            EXPECT_EQ(nomes, (QList<QByteArray>{"01 PRIMEIRA", "02 SEGUNDA", "03 TERCEIRA"}));
        }();
    }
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
