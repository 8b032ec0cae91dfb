// The summary of a billing file ("RelatorioResumo.Rpt"): one page made only of the values its
// caller read from the file: who sent it, which file and period it is, how many notes and
// lines its header declares and, for the kinds that carry money, the sum of its values (given
// in whole cents).
#include "program/core/relatorios/LayoutsComuns.h"
#include "program/reports/relatorios/LayoutsReports.h"

#include <algorithm>

namespace zub::layout {
namespace {

// The value total arrives as whole cents in plain digits; anything else is shown as given.
QString ValorEmCentavos(const QString& v) {
    bool ok = false;
    const qint64 c = v.trimmed().toLongLong(&ok);
    return ok ? Dinheiro(Centavos(c)) : v.trimmed();
}

} // namespace

Documento Resumo(const DescricaoRelatorio& d) {
    Paginador p(QPageLayout::Portrait, d.somenteDados);
    const QString titulo = d.formula(QStringLiteral("TipoRelat")).trimmed().isEmpty()
                               ? QStringLiteral("ZUB - ") + TituloDe(d)
                               : d.formula(QStringLiteral("TipoRelat")).trimmed();
    const Estilo grande{10, false, false};
    const Estilo grandeNegrito{10, true, false};
    p.comeca();

    p.texto(p.esquerda(), p.largura() * 0.75, titulo, Titulo);
    p.texto(p.direita() - 120, 120, QStringLiteral("Emissão: ") + Data(d.emissao), Normal, Alinha::Direita);
    p.avanca(AlturaLinha(Titulo) + 6);
    p.linhaInteira(1.0);
    p.avanca(10);

    double xValor = 0;
    auto quadro = [&](const QString& nome, const QList<QPair<QString, QString>>& campos) {
        p.texto(p.esquerda(), p.largura(), nome, Grupo);
        p.avanca(AlturaLinha(Grupo) + 2);
        p.linhaInteira(0.7);
        p.avanca(5);
        for (const auto& [rotulo, valor] : campos) {
            const QStringList partes = QuebraTexto(valor, p.direita() - xValor, grande);
            p.texto(p.esquerda() + 8, xValor - p.esquerda() - 12, rotulo, grandeNegrito);
            for (const QString& parte : partes) {
                p.texto(xValor, p.direita() - xValor, parte, grande);
                p.avanca(AlturaLinha(grande));
            }
            p.avanca(5);
            p.linha(p.esquerda(), p.direita(), 0.25);
            p.avanca(2);
        }
        p.avanca(14);
    };

    const QString nomeCgc = d.formula(QStringLiteral("NomeCGC")).trimmed();
    QList<QPair<QString, QString>> prestador{
        {QStringLiteral("Código:"), d.formula(QStringLiteral("CodPrestador")).trimmed()},
        {QStringLiteral("Nome:"), d.formula(QStringLiteral("NomePrestador")).trimmed()},
        {QStringLiteral("Tipo:"), d.formula(QStringLiteral("TipoPrestador")).trimmed()},
        {(nomeCgc.isEmpty() ? QStringLiteral("CPF/CNPJ") : nomeCgc) + QLatin1Char(':'),
         d.formula(QStringLiteral("DispCgc")).trimmed()},
        {QStringLiteral("Endereço:"), d.formula(QStringLiteral("EnderecoPrest")).trimmed()},
        {QStringLiteral("Telefone:"), d.formula(QStringLiteral("FonePrest")).trimmed()},
        {QStringLiteral("Responsável pelas informações:"), d.formula(QStringLiteral("RespPrest")).trimmed()}};

    // The label of the total is the caller's; a consultation file has none (a blank).
    const QString rotuloTotal = d.formula(QStringLiteral("TextoVlTot")).trimmed();
    QList<QPair<QString, QString>> arquivo{
        {QStringLiteral("Arquivo:"), d.formula(QStringLiteral("NomeArquivo")).trimmed()},
        {QStringLiteral("Tipo de serviço:"), d.formula(QStringLiteral("TipoServico")).trimmed()},
        {QStringLiteral("Período:"), d.formula(QStringLiteral("DispPeriodo")).trimmed()},
        {QStringLiteral("Quantidade de notas:"), d.formula(QStringLiteral("QuantNotas")).trimmed()},
        {QStringLiteral("Quantidade de lançamentos:"), d.formula(QStringLiteral("QuantRefer")).trimmed()}};
    if (!rotuloTotal.isEmpty())
        arquivo.append(
            {rotuloTotal + QLatin1Char(':'), ValorEmCentavos(d.formula(QStringLiteral("ValorTotal")))});
    // The values line up after the widest label.
    double rotulos = 0;
    for (const auto* campos : {&prestador, &arquivo}) {
        for (const auto& c : *campos)
            rotulos = std::max(rotulos, LarguraTexto(c.first, grandeNegrito));
    }
    xValor = p.esquerda() + 8 + rotulos + 12;
    quadro(QStringLiteral("Prestador"), prestador);
    quadro(QStringLiteral("Arquivo"), arquivo);

    const QString cidade = d.formula(QStringLiteral("CidadePrest")).trimmed();
    p.avanca(10);
    p.texto(p.esquerda(), p.largura(),
            (cidade.isEmpty() ? QString() : cidade + QStringLiteral(", ")) + Data(d.emissao), grande);
    AvisoLinhasNaoLidas(p, d);
    return p.termina(Rodape());
}

} // namespace zub::layout
