// The windows of the bill entry in the forms registry: "frmConta", opened by the folder actions
// "Ação_Novo" and "Ação_Editar" of the folders "ContaHospitalar" and "ContaAmbulatorial".
#pragma once

namespace zub {

void RegistraBills();

} // namespace zub
