/*
 * Puts the transmission windows into the forms registry and installs the subsystem's hooks at
 * start-up. Several names share one lambda, so an older name and a newer name open the same
 * window. The current GanchosTransmissao are then copied, three of them replaced and the set
 * stored back, before the installations and the progress window are set.
 */
#include "program/transmission/forms/RegistraTransmission.h"

#include "program/core/TrataErro.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/HistoricoNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/forms/frmAssociaPDF.h"
#include "program/transmission/forms/frmHistorico.h"
#include "program/transmission/forms/frmLaudosOnlineConfiguracao.h"
#include "program/transmission/forms/frmLaudosOnlineTransmitir.h"
#include "program/transmission/forms/frmProgressoTransmissao.h"
#include "program/transmission/forms/frmProxy.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>

namespace zub {

void RegistraTransmission() {
    // Each window's Mostra receives only the request's parent; the request's other fields go
    // unused here.
    const auto configuracao = [](const PedidoFormulario& p) { frmLaudosOnlineConfiguracao::Mostra(p.pai); };
    RegistraFormulario(QStringLiteral("ConfiguracaoLaudos"), configuracao);
    RegistraFormulario(QStringLiteral("frmLaudosOnlineConfiguracao"), configuracao);
    RegistraFormulario(QStringLiteral("frmProxy"),
                       [](const PedidoFormulario& p) { frmProxy::Mostra(p.pai); });
    const auto historico = [](const PedidoFormulario& p) { frmHistorico::Mostra(p.pai); };
    RegistraFormulario(QStringLiteral("historicoTransmissoes"), historico);
    RegistraFormulario(QStringLiteral("frmHistorico"), historico);
    const auto transmite = [](const PedidoFormulario& p) { frmLaudosOnlineTipoArquivo::Mostra(p.pai); };
    RegistraFormulario(QStringLiteral("transmissaoZUB"), transmite);
    RegistraFormulario(QStringLiteral("frmLaudosOnlineTipoArquivo"), transmite);
    RegistraFormulario(QStringLiteral("frmLaudosOnlineTransmitir"),
                       [](const PedidoFormulario& p) { frmLaudosOnlineTransmitir::Mostra(p.pai); });
    const auto ajuda = [](const PedidoFormulario& p) { frmLaudosOnlineAjuda::Mostra(p.pai); };
    RegistraFormulario(QStringLiteral("ajudaLaudosOnline"), ajuda);
    RegistraFormulario(QStringLiteral("frmLaudosOnlineAjuda"), ajuda);
    // The association window opens only over the file-choice window, on a file validated there.
    const auto associa = [](const PedidoFormulario& p) { frmSelecionaArquivo::Mostra(p.pai); };
    // Asking for frmAssociaPDF by name therefore shows frmSelecionaArquivo first.
    RegistraFormulario(QStringLiteral("associarPDF"), associa);
    RegistraFormulario(QStringLiteral("frmSelecionaArquivo"), associa);
    RegistraFormulario(QStringLiteral("frmAssociaPDF"), associa);
    RegistraFormulario(QStringLiteral("frmAssociaPDFAjuda"), [](const PedidoFormulario& p) {
        // The help window is modal here: exec returns when it closes, and the object ends with the
        // lambda.
        frmAssociaPDFAjuda a(p.pai);
        a.exec();
    });
    RegistraFormulario(QStringLiteral("retornoZUB"), [](const PedidoFormulario&) {
        // A failure while receiving the return reports goes through Tenta under the label
        // RecebeRelatoriosRetorno instead of escaping the registry's call.
        Tenta(QStringLiteral("RecebeRelatoriosRetorno"), [] { RecebeRelatoriosRetorno(); });
    });

    // Starts from the hooks in force, so any hook not set below keeps its current value.
    GanchosTransmissao g = ganchosTransmissao();
    g.mostraManutencaoPrestador = [] {
        const QString nome = QStringLiteral("frmManutencaoPrestador");
        // When the maintenance form is not registered, this hook does nothing.
        if (FormularioRegistrado(nome)) {
            PedidoFormulario p;
            p.nome = nome;
            AbreFormulario(p);
        }
    };
    // Answers whether the desktop opener accepted the folder's file URL.
    g.abrePasta = [](const QString& pasta) { return QDesktopServices::openUrl(QUrl::fromLocalFile(pasta)); };
    // Qt shows a folder through the desktop's opener, xdg-open.
    g.haGerenciadorArquivos = [] {
        return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
    };
    defineGanchosTransmissao(g);
    InstalaRelogioQnt500();
    InstalaJanelasQnt500();
    // The progress window is created here once for each call and held through a shared_ptr.
    DefineJanelaProgressoTransmissao(std::make_shared<JanelaProgressoQt>());
}

} // namespace zub
