/*
 * Keeps the report layouts in one function-local list, searched linearly by template name without
 * regard to case. Registering an existing name replaces the entry in place, so the list keeps the
 * order of first registration. An empty factory removes the entry. ModeloDoArquivo maps a file
 * path to a registered name, and MontaRelatorio runs that name's factory.
 */
#include "program/core/relatorios/RegistroLayouts.h"

#include "plataforma/Erro.h"

#include <QList>

namespace zub {
namespace {

struct Layout {
    QString modelo;
    QString titulo;
    FabricaLayout fabrica;
};

QList<Layout>& Registro() {
    // The list is built on first use, so registration calls made at start-up find it ready.
    static QList<Layout> r;
    return r;
}

Layout* Acha(const QString& modelo) {
    for (Layout& l : Registro()) {
        if (l.modelo.compare(modelo, Qt::CaseInsensitive) == 0)
            return &l;
    }
    return nullptr;
}

} // namespace

void RegistraLayout(const QString& modelo, const QString& titulo, FabricaLayout fabrica) {
    Layout* l = Acha(modelo);
    if (!fabrica) {
        if (l)
            Registro().removeAt(l - Registro().data());
        return;
    }
    if (l)
        *l = Layout{modelo, titulo, std::move(fabrica)};
    else
        Registro().append(Layout{modelo, titulo, std::move(fabrica)});
}

bool LayoutRegistrado(const QString& modelo) {
    return Acha(modelo) != nullptr;
}

QStringList LayoutsRegistrados() {
    QStringList r;
    for (const Layout& l : Registro())
        r << l.modelo;
    return r;
}

QString TituloModelo(const QString& modelo) {
    const Layout* l = Acha(modelo);
    return l ? l->titulo : QString();
}

std::optional<ModeloEscolhido> ModeloDoArquivo(const QString& caminho) {
    // The name is what follows the last '/'; a path ending in '/' gives an empty name and no
    // template.
    const QString nome = caminho.mid(caminho.lastIndexOf(QLatin1Char('/')) + 1);
    if (nome.isEmpty())
        return std::nullopt;
    // The exact name is tried first, so a registered name that itself begins with "SL" is not
    // taken as the data-only look. Example: "SLRelatorioCritica.Rpt" matches nothing whole, then
    // finds "RelatorioCritica.Rpt" with somenteDados true.
    if (const Layout* l = Acha(nome))
        return ModeloEscolhido{l->modelo, false};
    if (nome.startsWith(QLatin1String("SL"), Qt::CaseInsensitive)) {
        if (const Layout* l = Acha(nome.mid(2)))
            return ModeloEscolhido{l->modelo, true};
    }
    return std::nullopt;
}

Documento MontaRelatorio(const DescricaoRelatorio& d, const FonteDados& dados) {
    const Layout* l = Acha(d.modelo);
    if (!l)
        LancaErro(erros::ArquivoNaoEncontrado, QStringLiteral("modelo de relatório ") + d.modelo);
    // A copy: the layout may register or remove names while it runs.
    const FabricaLayout fabrica = l->fabrica;
    return fabrica(d, dados);
}

} // namespace zub
