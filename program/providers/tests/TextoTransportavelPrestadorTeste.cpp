// The provider's name goes into the header of every billing file: what the file cannot carry
// is refused on the provider form, naming the field.
#include "program/providers/RegrasPrestador.h"

#include <gtest/gtest.h>

using namespace zub;

TEST(TextoTransportavelPrestador, NomeDoPrestadorRecusadoNomeandoOCampo) {
    const QList<TipoPrestadorOpcao> tipos = {{4, "04 - Nenhum", RegraDocumento::Nenhuma}};
    struct Caso {
        QString nome;
        const char* inicio; // empty: accepted
    } casos[] = {
        {QStringLiteral("Clínica São Lucas – Ltda"), ""},
        {QStringLiteral("Clínica \u20AC"), "O campo Nome contém o caractere \"\u20AC\""},
        {QStringLiteral("Clínica \u0394"), "O campo Nome contém o caractere \"\u0394\""},
        {QStringLiteral("Clínica\nx"), "O campo Nome contém um caractere de controle"},
        {QString::fromUtf8("Cl\0nica", 7), "O campo Nome contém um caractere de controle"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        FichaPrestador f;
        f.nome = c.nome;
        f.numero = QStringLiteral("18"); // passes the check digit
        f.tipo = 4;
        f.cgc = QStringLiteral("1");
        const Recusas r = ValidaFichaPrestador(f, tipos);
        if (!*c.inicio) {
            EXPECT_TRUE(r.isEmpty()) << r.first().mensagem.toStdString();
            continue;
        }
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.first().campo, QStringLiteral("txtNome"));
        EXPECT_TRUE(r.first().mensagem.startsWith(QString::fromUtf8(c.inicio)))
            << r.first().mensagem.toStdString();
        EXPECT_EQ(r.first().titulo, QStringLiteral("Caracteres Inválidos"));
    }
}
