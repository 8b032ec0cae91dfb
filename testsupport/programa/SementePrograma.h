// A program folder with data, for the main window's tests, its screenshots and its
// benchmark: the data folder's databases, provider types, one provider and notes and bills
// of every kind.
#pragma once

#include <QString>

namespace zub::teste {

struct Semente {
    int tipo = 2;                   // 2 bills every kind; 5 only consultation and complementary care
    bool recursoEletronico = false; // Prestador.fazRecursoEletronico = "1"
    bool completo = true;           // address, city and telephone filled
    int notasExtras = 0;            // further consultation notes (lots 1001 on), none sent
};

inline const QString NomePrestadorSemente = QStringLiteral("Hospital São Lucas Ltda");

// Needs the configuration paths loaded (CarregaCaminhos). Consultation notes: lots 1 to 3
// (lot 2 sent); emergency care: lots 11, 12; complementary care: lots 21, 22; hospital
// bills: 2026/10 numbers 12 (sent) and 13 (no end date, beneficiary "Ana D'Ávila"); an
// ambulatory bill 2026/11 number 7.
void SemeiaPrograma(const Semente& s = {});
// The provider database of the seeded provider.
QString ArquivoPrestadorSemente();
QString ArquivoConfiguracaoSemente();

} // namespace zub::teste
