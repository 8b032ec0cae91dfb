// The bill's name field refuses what the billing files and the archive cannot carry, naming
// the field, as the note lines do.
#include "program/bills/Criticas.h"

#include "plataforma/Regional.h"
#include "program/bills/tests/ApoioConta.h"
#include "testsupport/AmbienteTeste.h"

#include <gtest/gtest.h>

using namespace zub;

namespace textotransportavelcontateste {

// Lookups in which only the CID "J18" exists, in any letter case, and every other query finds
// nothing, so the bill's CID passes and no code or sequence is involved.
struct ConsultasCid : ConsultasConta {
    bool ExisteCID(const QString& c) override {
        return c.compare(QLatin1String("J18"), Qt::CaseInsensitive) == 0;
    }
    bool ExisteBrasindice(const QString&, const QString&, const QString&) override { return false; }
    QList<CodigoLista> Codigos(int, const QString&) override { return {}; }
    int Sequencia(int) override { return 0; }
};

// A bill complete enough to be accepted, with a stay from 1 to 20 October 2026, differing between
// cases only in the name, so any refusal comes from that field.
Conta ContaCom(const QString& nome) {
    Conta c(0, true);
    CabecalhoConta& h = c.cabecalho;
    h.numero = "12";
    h.guia = "260101";
    h.cid = "J18";
    h.matricula = zub::teste::MatriculaValida();
    h.nome = nome;
    h.inicio = {regional().formataData(QDate(2026, 10, 1)), true, QDate(2026, 10, 1)};
    h.fim = {regional().formataData(QDate(2026, 10, 20)), true, QDate(2026, 10, 20)};
    return c;
}

class TextoTransportavelConta : public zub::teste::AmbienteTeste {};

} // namespace textotransportavelcontateste

using namespace textotransportavelcontateste;

TEST_F(TextoTransportavelConta, NomeDaContaRecusadoNomeandoOCampo) {
    // Shared by the line-break case and the embedded NUL case (built with an explicit length of 6
    // so the NUL is kept); characters of other kinds are quoted in a message of their own.
    const QString controle =
        QStringLiteral("O campo Nome contém um caractere de controle (como uma quebra de "
                       "linha ou uma tabulação), que o arquivo de cobrança não aceita.");
    struct Caso {
        QString nome;
        QString mensagem; // empty: accepted
    } casos[] = {
        {QStringLiteral("Maria D’Ávila"), {}},
        {QStringLiteral("Maria ") + QChar(0x20AC),
         QStringLiteral(
             "O campo Nome contém o caractere \"\u20AC\", que o arquivo de cobrança não aceita. Use "
             "somente letras, números e os sinais do teclado.")},
        {QStringLiteral("Maria \u05D0"),
         QStringLiteral(
             "O campo Nome contém o caractere \"\u05D0\", que o arquivo de cobrança não aceita. Use "
             "somente letras, números e os sinais do teclado.")},
        {QStringLiteral("Maria\r\nSilva"), controle},
        {QString::fromUtf8("Ma\0ria", 6), controle},
    };
    ConsultasCid consultas;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        // Run against a fixed date after the stay's end, with a fresh bill for each case.
        const Recusas r = CriticaConta(ContaCom(c.nome), consultas, QDate(2026, 12, 12));
        if (c.mensagem.isEmpty()) {
            // The streamed message is built only when the expectation fails, so first() is reached
            // only on a non-empty list.
            EXPECT_TRUE(r.isEmpty()) << r.first().mensagem.toStdString();
            continue;
        }
        // A failed ASSERT ends the whole test, so the checks below never read an empty list.
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.first().campo, QStringLiteral("txtNome"));
        EXPECT_EQ(r.first().mensagem, c.mensagem);
        EXPECT_EQ(r.first().titulo, QStringLiteral("Caracteres Inválidos"));
    }
}
