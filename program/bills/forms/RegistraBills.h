// The windows of the bill entry in the forms registry: "frmConta", opened by the folder actions
// "Ação_Novo" and "Ação_Editar" of the folders "ContaHospitalar" and "ContaAmbulatorial"; the
// line forms "frmHonorarios", "frmDespesas" and "frmServicos" that the bill form opens; the
// bill copy "frmCopiaNota" of the folders' copy action.
#pragma once

namespace zub {

void RegistraBills();

} // namespace zub
