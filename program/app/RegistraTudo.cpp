#include "program/app/RegistraTudo.h"

#include "program/audit/forms/RegistraAudit.h"
#include "program/backup/forms/RegistraBackup.h"
#include "program/billfiles/forms/RegistraBillfiles.h"
#include "program/bills/forms/RegistraBills.h"
#include "program/notefiles/forms/RegistraNotefiles.h"
#include "program/notes/forms/RegistraNotes.h"
#include "program/providers/forms/RegistraProviders.h"
#include "program/reports/forms/RegistraReports.h"
#include "program/shell/forms/RegistraShell.h"
#include "program/tables/forms/RegistraTables.h"
#include "program/transmission/forms/RegistraTransmission.h"

namespace zub {

void RegistraTudo() {
    RegistraShell();
    RegistraTransmission();
    RegistraTables();
    RegistraBills();
    RegistraBackup();
    RegistraNotes();
    RegistraReports();
    RegistraProviders();
    RegistraAudit();
    RegistraNotefiles();
    RegistraBillfiles();
}

const QStringList& FormulariosPorVir() {
    static const QStringList nomes = {
        // Billing files and their reports
        QStringLiteral("CriticaArquivo"),
        // Transmission and online reports
        QStringLiteral("transmissaoZUB"),
        QStringLiteral("associarPDF"),
        QStringLiteral("ajudaLaudosOnline"),
        // Note entry and billing-file generation of the folders
        QStringLiteral("frmProntoAtendimentoM1"),
        QStringLiteral("frmAtendComplM1"),
        QStringLiteral("frmGeraDiscoProntoAtendimento"),
        QStringLiteral("frmGeraDiscoAtendimentoComplementar"),
        // The diskette summary's file list and the summary of a chosen file
        QStringLiteral("frmRelatorioResumoDireto"),
        QStringLiteral("ResumoArquivoSMH"),
    };
    return nomes;
}

} // namespace zub
