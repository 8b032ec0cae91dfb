// The provider types offered by the provider forms: each type's document flags mapped to the
// document rule its provider's CNPJ or CPF must follow, and the types with no record type left out.
#include "program/core/bd/Bancos.h"
#include "program/providers/RegrasPrestador.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <gtest/gtest.h>

using namespace zub;

namespace teste_tiposprestador {

TEST(RegraDocumentoDe, CadaCombinacaoDasDuasMarcas) {
    const struct {
        bool cgc, cpf;
        RegraDocumento regra;
    } casos[] = {
        {true, true, RegraDocumento::CPFouCNPJ},
        {true, false, RegraDocumento::SoCNPJ},
        {false, true, RegraDocumento::SoCPF},
        {false, false, RegraDocumento::Nenhuma},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RegraDocumentoDe(c.cgc, c.cpf), c.regra) << c.cgc << " " << c.cpf;
}

class TiposPrestador : public teste::AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaPrestador();
        ASSERT_TRUE(AbreBD());
        bdCustomiza.executa(QStringLiteral("DELETE FROM TipoPrestador"));
    }
};

TEST_F(TiposPrestador, LidosEmOrdemComARegraDeCadaUm) {
    // Each type has a different pair of flags and a different record type, so a flag read
    // from the wrong column or a rule mapped to another shows.
    bdCustomiza.executa(QStringLiteral(
        "INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, TR75, TR85) VALUES "
        "('12', 'Só CPF', 0, 1, 0, 0, 0, 0, 1), "
        "('03', 'Os dois', 1, 1, 1, 0, 0, 0, 0), "
        "('07', 'Só CNPJ', 1, 0, 0, 0, 1, 0, 0), "
        "('05', 'Sem registro', 1, 1, 0, 0, 0, 0, 0), "
        "('09', 'Nenhum', 0, 0, 0, 1, 0, 0, 0), "
        "('10', 'Hospital', 1, 0, 0, 0, 0, 1, 0)"));
    const QList<TipoPrestadorOpcao> tipos = LeTiposPrestador();
    // The check digit: the types that may bill emergency-care notes (07), hospital bills (10)
    // or ambulatory bills (12); not consultation (03) nor complementary-care notes (09).
    const struct {
        int codigo;
        const char* texto;
        RegraDocumento regra;
        bool digito;
    } esperados[] = {
        {3, "03 - Os dois", RegraDocumento::CPFouCNPJ, false},
        {7, "07 - Só CNPJ", RegraDocumento::SoCNPJ, true},
        {9, "09 - Nenhum", RegraDocumento::Nenhuma, false},
        {10, "10 - Hospital", RegraDocumento::SoCNPJ, true},
        {12, "12 - Só CPF", RegraDocumento::SoCPF, true},
    };
    ASSERT_EQ(tipos.size(), int(std::size(esperados)));
    for (int i = 0; i < tipos.size(); ++i) {
        SCOPED_TRACE(esperados[i].texto);
        EXPECT_EQ(tipos[i].codigo, esperados[i].codigo);
        EXPECT_EQ(tipos[i].texto, QString::fromUtf8(esperados[i].texto));
        EXPECT_EQ(tipos[i].documento, esperados[i].regra);
        EXPECT_EQ(tipos[i].codigoComDigito, esperados[i].digito);
    }

    // The rules as the provider checks apply them: a CPF on a CNPJ-only type is refused, and
    // the reverse.
    FichaPrestador f;
    f.nome = QStringLiteral("Ana");
    f.numero = QStringLiteral("18"); // passes the check digit
    f.cgc = QStringLiteral("529.982.247-25");
    f.tipo = 7;
    ASSERT_EQ(ValidaFichaPrestador(f, tipos).size(), 1);
    EXPECT_EQ(ValidaFichaPrestador(f, tipos)[0].mensagem, QStringLiteral("CNPJ não é válido."));
    f.tipo = 12;
    EXPECT_TRUE(ValidaFichaPrestador(f, tipos).isEmpty());
    f.cgc = QStringLiteral("11.222.333/0001-81");
    ASSERT_EQ(ValidaFichaPrestador(f, tipos).size(), 1);
    EXPECT_EQ(ValidaFichaPrestador(f, tipos)[0].mensagem, QStringLiteral("CPF não é válido."));
}

} // namespace teste_tiposprestador
