/*
 * Decides what a main-window tool does from its name alone. DespachaFerramenta tries prefix tests
 * and exact-name lookups in a fixed order, and the first match wins. The exact-name rules sit in
 * two lazily built static hash tables, split at the view-name test so that each table is consulted
 * on its own side of that test. RegrasDespacho lists every whole-name rule with its decision,
 * taken from the same tables plus the two form names that DespachaFerramenta tests before them.
 */
#include "program/shell/Despacho.h"

#include <QHash>

namespace zub {
namespace {

// Builds a decision from a command, an optional argument and the hourglass flag; acao and legenda
// stay empty, and callers fill them in afterwards where a rule needs them.
Despacho D(Comando c, const QString& argumento = {}, bool ampulheta = false) {
    Despacho d;
    d.comando = c;
    d.argumento = argumento;
    d.ampulheta = ampulheta;
    return d;
}

// The rules that compare the whole name, after the prefix rules they stand among.
const QHash<QString, Despacho>& Exatos() {
    // The table is built once, on the first call, by an immediately invoked lambda; later calls
    // return the same static object.
    static const QHash<QString, Despacho> t = [] {
        QHash<QString, Despacho> h;
        // Adds a Formulario rule whose argument is the tool name itself, so "popupCID" opens the
        // form registered as "popupCID".
        auto form = [&h](const char* nome, bool ampulheta = false) {
            const QString n = QString::fromUtf8(nome);
            h.insert(n, D(Comando::Formulario, n, ampulheta));
        };
        form("CriticaArquivo");
        form("AtualBrasIndice", true);
        form("AtualTabelas", true);
        form("popupUnidadeMedida", true);
        form("popupCID", true);
        // Provider rules also pass the tool name on as the window key, and they turn the hourglass
        // on.
        h.insert(QStringLiteral("ManutencaoPrestador"),
                 D(Comando::Prestador, QStringLiteral("ManutencaoPrestador"), true));
        h.insert(QStringLiteral("toolSelPrestador"),
                 D(Comando::Prestador, QStringLiteral("toolSelPrestador"), true));
        {
            // These two rules carry a caption as well; inserting under d.argumento keeps the key
            // and the argument the same string.
            Despacho d = D(Comando::Prestador, QStringLiteral("toolAltPrestador"), true);
            d.legenda = QStringLiteral("Alteração de Prestador");
            h.insert(d.argumento, d);
        }
        {
            Despacho d = D(Comando::Prestador, QStringLiteral("toolIncPrestador"), true);
            d.legenda = QStringLiteral("Inclusão de Prestador");
            h.insert(d.argumento, d);
        }
        // Removal gets no hourglass, because the default flag is false.
        h.insert(QStringLiteral("toolExcPrestador"),
                 D(Comando::ExclusaoPrestador, QStringLiteral("toolExcPrestador")));
        form("Parametrizar", true);
        form("toolOpcoes", true);
        form("toolBrasIndice");
        form("CopiaSeguranca");
        form("RestauraCopia");
        // These commands carry no argument; the window acts on the tool itself (its Tag, for
        // example).
        h.insert(QStringLiteral("BarraFerramentas"), D(Comando::BarraFerramentas));
        h.insert(QStringLiteral("Novo"), D(Comando::Novo));
        h.insert(QStringLiteral("BarraStatus"), D(Comando::BarraStatus));
        return h;
    }();
    return t;
}

// The rules after the view rule, in their order.
const QHash<QString, Despacho>& ExatosDepois() {
    static const QHash<QString, Despacho> t = [] {
        QHash<QString, Despacho> h;
        auto form = [&h](const char* nome) {
            const QString n = QString::fromUtf8(nome);
            h.insert(n, D(Comando::Formulario, n));
        };
        // Adds a Transmissao rule keyed and argued by the tool name.
        auto gate = [&h](const char* nome) {
            const QString n = QString::fromUtf8(nome);
            h.insert(n, D(Comando::Transmissao, n));
        };
        h.insert(QStringLiteral("OrganizarIcones"), D(Comando::OrganizarIcones));
        h.insert(QStringLiteral("AutoOrganizar"), D(Comando::AutoOrganizar));
        h.insert(QStringLiteral("AlinharIcones"), D(Comando::AlinharIcones));
        h.insert(QStringLiteral("SelecionarTudo"), D(Comando::SelecionarTudo));
        h.insert(QStringLiteral("RelResumo"), D(Comando::RelResumo));
        h.insert(QStringLiteral("Atualizar"), D(Comando::Atualizar));
        h.insert(QStringLiteral("TopicosAjuda"), D(Comando::TopicosAjuda));
        h.insert(QStringLiteral("InverterSelecao"), D(Comando::InverterSelecao));
        h.insert(QStringLiteral("ArrangeForms"), D(Comando::ArrangeForms));
        h.insert(QStringLiteral("Janela"), D(Comando::Janela));
        h.insert(QStringLiteral("Personalizar"), D(Comando::Personalizar));
        form("Sobre");
        form("ReorganizaBD");
        form("RelatArqExt");
        form("RelaResumo");
        // Here the tool name and the form key differ: "ListaPrestadores" opens
        // "frmListaPrestadores".
        h.insert(QStringLiteral("ListaPrestadores"),
                 D(Comando::Formulario, QStringLiteral("frmListaPrestadores")));
        h.insert(QStringLiteral("Sair"), D(Comando::Sair));
        gate("transmissaoZUB");
        gate("Reanalise");
        gate("transmissaoAuditoria");
        gate("historicoTransmissoes");
        form("associarPDF");
        form("ConfiguracaoLaudos");
        form("ajudaLaudosOnline");
        gate("retornoZUB");
        return h;
    }();
    return t;
}

} // namespace

// The two form names come first because DespachaFerramenta tests them before the tables; within
// each table the order follows QHash iteration, not insertion.
QList<QPair<QString, Despacho>> RegrasDespacho() {
    QList<QPair<QString, Despacho>> r;
    for (const char* nome : {"ArquivaRegistros", "RestaurarRegistros"})
        r.append({QString::fromLatin1(nome), D(Comando::Formulario, QString::fromLatin1(nome))});
    for (const auto* tabela : {&Exatos(), &ExatosDepois()}) {
        for (auto it = tabela->constBegin(); it != tabela->constEnd(); ++it)
            r.append({it.key(), it.value()});
    }
    return r;
}

Despacho DespachaFerramenta(const QString& nome) {
    // "Pasta:ConsultaMedica" opens the folder "ConsultaMedica". A name shorter than six characters
    // gives itself from left(6) and cannot match. "PastaNova:…" does not match either, since its
    // sixth character is 'N', not ':'.
    if (nome.left(6) == QLatin1String("Pasta:"))
        return D(Comando::AbrePasta, nome.mid(6));
    if (nome == QLatin1String("ArquivaRegistros") || nome == QLatin1String("RestaurarRegistros"))
        return D(Comando::Formulario, nome);
    // "PastaNova:X" runs the action "Ação_Novo" on folder X; the ten-character prefix is cut off
    // to get the folder.
    if (nome.left(10) == QLatin1String("PastaNova:")) {
        Despacho d = D(Comando::AcaoPasta, nome.mid(10));
        d.acao = QStringLiteral("Ação_Novo");
        return d;
    }
    // Any name starting with the four characters "Ação", such as "Ação_Editar", becomes an action
    // of the active folder, with the whole name as the action.
    if (nome.left(4) == QStringLiteral("Ação")) {
        Despacho d = D(Comando::AcaoAtiva);
        d.acao = nome;
        return d;
    }
    if (nome == QLatin1String("FecharPasta"))
        return D(Comando::FecharPasta);
    // The first exact table is consulted only after every prefix test and before the view test.
    if (const auto it = Exatos().constFind(nome); it != Exatos().constEnd())
        return *it;
    // A containment test in the list of the view tools' names. An empty name would be
    // "contained" too: the tool without a name does nothing.
    if (!nome.isEmpty() && QStringLiteral("IconesGrandes|IconesPequenos|Lista|Detalhes").contains(nome))
        return D(Comando::Visao);
    if (const auto it = ExatosDepois().constFind(nome); it != ExatosDepois().constEnd())
        return *it;
    // No rule matched: the default decision is Comando::Nenhum, and the window does nothing.
    return {};
}

} // namespace zub
