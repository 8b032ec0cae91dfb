// A name the billing files or the archive cannot carry is refused in the line dialog of every
// note kind, naming the field; so is a PDF whose name the complementary-care file cannot carry.
#include "program/core/Globais.h"
#include "program/notes/EdicaoNota.h"
#include "program/notes/NotaAtendComplementar.h"
#include "program/notes/NotaConsulta.h"
#include "program/notes/NotaProntoAtendimento.h"
#include "program/notes/tests/BancoNotas.h"

#include <functional>

using namespace zub;
using namespace zub::teste;

namespace textotransportavelnotasteste {

// A registration number the line checks accept, so that in every case only the name field can be
// refused.
const QString MatriculaValida = QStringLiteral("1000000000017");
const QString Controle =
    QStringLiteral("O campo Nome contém um caractere de controle (como uma quebra de linha "
                   "ou uma tabulação), que o arquivo de cobrança não aceita.");
// Builds the expected refusal for one character outside the billing file's set. The character is
// quoted whole, so the emoji case expects both of its UTF-16 halves inside one pair of quotes.
QString Caractere(const QString& c) {
    return QStringLiteral("O campo Nome contém o caractere \"") + c +
           QStringLiteral("\", que o arquivo de cobrança não aceita. Use somente letras, números e os sinais "
                          "do teclado.");
}

// BancoNotas provides the fixture state these tests read, such as caminhoAplicacao.
class TextoTransportavelNotas : public BancoNotas {};

} // namespace textotransportavelnotasteste

using namespace textotransportavelnotasteste;

TEST_F(TextoTransportavelNotas, NomeRecusadoNasTresNotas) {
    struct Caso {
        QString nome;
        // The first case mixes accented letters, a curly apostrophe, an en dash and ç, and expects
        // none of them to be refused.
        QString mensagem; // empty: the name passes this check
    } casos[] = {
        {QStringLiteral("José D’Ávila – ç"), {}},
        {QStringLiteral("Ana ") + QChar(0x20AC), Caractere(QString(QChar(0x20AC)))},
        {QStringLiteral("Ana \u0416uk"), Caractere(QStringLiteral("\u0416"))},
        {QStringLiteral("Ana \U0001F600"), Caractere(QStringLiteral("\U0001F600"))},
        {QStringLiteral("Ana\tLima"), Controle},
        {QStringLiteral("Ana\nLima"), Controle},
        {QString::fromUtf8("Ma\0ria", 6), Controle},
    };
    // One checker per note kind, each fed a line whose other fields are filled in. The
    // complementary-care check also takes the application path.
    const std::function<Recusas(const QString&)> kinds[] = {
        [](const QString& n) {
            return CriticaConsulta(LinhaConsulta{n, MatriculaValida, "5"}, "11/2026");
        },
        [](const QString& n) {
            return CriticaProntoAtendimento(
                LinhaProntoAtendimento{n, MatriculaValida, "5", "40302016", "1", "", ""});
        },
        [this](const QString& n) {
            return CriticaAtendComplementar(
                LinhaAtendComplementar{n, MatriculaValida, "02", "45", "3", "40302016", "1", ""},
                caminhoAplicacao);
        },
    };
    // Every name is checked against all three note kinds. The trace shows the kind index and the
    // name, so a failure points to the exact pair.
    for (int k = 0; k < 3; ++k) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::to_string(k) + ": " + c.nome.toStdString());
            const Recusas r = kinds[k](c.nome);
            // Only a first refusal on txtNome counts. A refusal on some other field leaves this
            // false.
            const bool nome = !r.isEmpty() && r.first().campo == QStringLiteral("txtNome");
            if (c.mensagem.isEmpty()) {
                // The streamed message is evaluated only when the expectation fails, and that
                // happens only when nome is true, so r is not empty there.
                EXPECT_FALSE(nome) << r.first().mensagem.toStdString();
                continue;
            }
            // ASSERT stops the case before r.first() is read on an empty list. In that event the
            // failure just says "aceito".
            ASSERT_TRUE(nome) << (r.isEmpty() ? std::string("aceito") : r.first().mensagem.toStdString());
            EXPECT_EQ(r.first().mensagem, c.mensagem);
            EXPECT_EQ(r.first().titulo, QStringLiteral("Caracteres Inválidos"));
        }
    }
}

TEST_F(TextoTransportavelNotas, ArquivoPDFComNomeQueOArquivoNaoLeva) {
    // A CJK character in the file name must be refused with the PDF field named.
    const auto r = CriticaArquivoPDF(QStringLiteral("exame \u4E2D.pdf"), caminhoAplicacao);
    // The result is tested before it is dereferenced on the following lines.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->campo, campos_nota::NomeArquivo);
    EXPECT_EQ(r->mensagem,
              QStringLiteral("O campo Arquivo PDF contém o caractere \"\u4E2D\", que o arquivo de "
                             "cobrança não aceita. Use somente letras, números e os sinais do "
                             "teclado."));
}
