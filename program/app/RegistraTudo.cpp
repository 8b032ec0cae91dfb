#include "program/app/RegistraTudo.h"

#include "program/backup/forms/RegistraBackup.h"
#include "program/bills/forms/RegistraBills.h"
#include "program/notes/forms/RegistraNotes.h"
#include "program/providers/forms/RegistraProviders.h"
#include "program/reports/forms/RegistraReports.h"
#include "program/shell/forms/RegistraShell.h"
#include "program/transmission/forms/RegistraTransmission.h"

namespace zub {

void RegistraTudo() {
    RegistraShell();
    RegistraTransmission();
    RegistraBills();
    RegistraBackup();
    RegistraNotes();
    RegistraReports();
    RegistraProviders();
}

const QStringList& FormulariosPorVir() {
    static const QStringList nomes = {
        // Settings and tables
        QStringLiteral("Parametrizar"),
        QStringLiteral("toolOpcoes"),
        QStringLiteral("toolBrasIndice"),
        QStringLiteral("AtualBrasIndice"),
        QStringLiteral("AtualTabelas"),
        QStringLiteral("popupUnidadeMedida"),
        // Billing files and their reports
        QStringLiteral("CriticaArquivo"),
        // Transmission and online reports
        QStringLiteral("transmissaoZUB"),
        QStringLiteral("Reanalise"),
        QStringLiteral("transmissaoAuditoria"),
        QStringLiteral("associarPDF"),
        QStringLiteral("ajudaLaudosOnline"),
        // The bar set's customisation and the full window list
        QStringLiteral("Personalizar"),
        QStringLiteral("frmMaisJanelas"),
        // Note and bill entry, billing files and relations of the folders
        QStringLiteral("Ação_Novo"),
        QStringLiteral("Ação_Editar"),
        QStringLiteral("Ação_Excluir"),
        QStringLiteral("Ação_GeraArquivo"),
        QStringLiteral("Ação_CopiaNota"),
        QStringLiteral("Ação_RelatorioCritica"),
        QStringLiteral("Ação_RelacaoConsulta"),
        QStringLiteral("Ação_RelacaoProntoAtendimento"),
        QStringLiteral("Ação_RelacaoAtendimentoComplementar"),
        QStringLiteral("Ação_RelacaoContaHospitalar"),
        QStringLiteral("Ação_RelacaoContaAmbulatorial"),
    };
    return nomes;
}

} // namespace zub
