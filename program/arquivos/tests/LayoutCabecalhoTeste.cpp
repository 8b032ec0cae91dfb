// The header the writers put first in every kind, read back through the record layouts: each
// field where the layout says, and the header as long as the kind's header record.
#include "program/arquivos/ArquivoSMH.h"
#include "program/core/LayoutSMH.h"

#include <gtest/gtest.h>

using namespace zub;

namespace LayoutCabecalhoTeste {

const smh::Registro& Registro(std::string_view nome) {
    for (const smh::Registro& r : smh::Registros)
        if (r.nome == nome)
            return r;
    throw std::out_of_range(std::string(nome));
}

QByteArray Campo(const QByteArray& linha, const smh::Campo& c) {
    return Fatia(linha, c).toByteArray();
}

TEST(LayoutCabecalho, CabecalhoDeCadaTipoLidoPeloLayout) {
    namespace Cab = smh::Cabecalho;
    struct Caso {
        const char* registro;
        smh::Campo nome;
    };
    const Caso casos[] = {
        {"Cabecalho025", Cab::NomePrest025},
        {"CabecalhoNota", Cab::NomePrestNota},
        {"CabecalhoConta", Cab::NomePrestConta},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        const QByteArray h = CabecalhoSMH(QStringLiteral("12.345.678/0001-90"), 12, 345, 3, 54321,
                                          QStringLiteral("  Clínica Exemplo  "), c.nome.largura);
        EXPECT_EQ(h.size(), Registro(c.registro).comprimento);
        EXPECT_EQ(Campo(h, Cab::Sistema), "SMH");
        EXPECT_EQ(Campo(h, Cab::CgcCpf), "12345678000190");
        EXPECT_EQ(Campo(h, Cab::QuantNotas), "0012");
        EXPECT_EQ(Campo(h, Cab::QuantLanc), "00345");
        EXPECT_EQ(Campo(h, Cab::TipoPrest), "03");
        EXPECT_EQ(Campo(h, Cab::CodigoPrest), "054321");
        EXPECT_EQ(Campo(h, c.nome), QByteArray("Cl\xednica Exemplo").leftJustified(c.nome.largura, ' '));
    }
}

} // namespace LayoutCabecalhoTeste
