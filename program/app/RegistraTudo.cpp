#include "program/app/RegistraTudo.h"

#include "program/shell/forms/RegistraShell.h"
#include "program/transmission/forms/RegistraTransmission.h"

namespace zub {

void RegistraTudo() {
    RegistraShell();
    RegistraTransmission();
}

const QStringList& FormulariosPorVir() {
    static const QStringList nomes = {
        // Provider maintenance
        QStringLiteral("toolIncPrestador"),
        QStringLiteral("toolAltPrestador"),
        QStringLiteral("toolSelPrestador"),
        QStringLiteral("toolExcPrestador"),
        QStringLiteral("ManutencaoPrestador"),
        QStringLiteral("frmListaPrestadores"),
        // Settings and tables
        QStringLiteral("Parametrizar"),
        QStringLiteral("toolOpcoes"),
        QStringLiteral("toolBrasIndice"),
        QStringLiteral("AtualBrasIndice"),
        QStringLiteral("AtualTabelas"),
        QStringLiteral("popupUnidadeMedida"),
        // Backups and archiving
        QStringLiteral("CopiaSeguranca"),
        QStringLiteral("RestauraCopia"),
        QStringLiteral("ArquivaRegistros"),
        QStringLiteral("RestaurarRegistros"),
        // Billing files and their reports
        QStringLiteral("CriticaArquivo"),
        QStringLiteral("RelatArqExt"),
        QStringLiteral("RelaResumo"),
        // Transmission and online reports
        QStringLiteral("transmissaoZUB"),
        QStringLiteral("Reanalise"),
        QStringLiteral("transmissaoAuditoria"),
        QStringLiteral("historicoTransmissoes"),
        QStringLiteral("retornoZUB"),
        QStringLiteral("associarPDF"),
        QStringLiteral("ajudaLaudosOnline"),
        // Note and bill entry, bill copy and billing-file generation of the folders
        QStringLiteral("frmConsultaM1"),
        QStringLiteral("frmProntoAtendimentoM1"),
        QStringLiteral("frmAtendComplM1"),
        QStringLiteral("frmConta"),
        QStringLiteral("frmCopiaNota"),
        QStringLiteral("frmGeraDiscoConsulta"),
        QStringLiteral("frmGeraDiscoProntoAtendimento"),
        QStringLiteral("frmGeraDiscoAtendimentoComplementar"),
        QStringLiteral("frmGeraDiscoConta"),
        // The diskette summary's file list and the summary of a chosen file
        QStringLiteral("frmRelatorioResumoDireto"),
        QStringLiteral("ResumoArquivoSMH"),
    };
    return nomes;
}

} // namespace zub
