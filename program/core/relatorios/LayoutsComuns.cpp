/*
 * Shared pieces that report layouts draw through a Paginador; each writes at the paginator's
 * current height and then advances it, so pieces stack in call order.
 */
#include "program/core/relatorios/LayoutsComuns.h"

#include "plataforma/Regional.h"
#include "program/core/relatorios/RegistroLayouts.h"

namespace zub::layout {

QString Data(const QDate& d) {
    return d.isValid() ? regional().formataData(d) : QString();
}

QString TituloDe(const DescricaoRelatorio& d) {
    // A blank caption falls back to the title registered for the template.
    return d.titulo.trimmed().isEmpty() ? TituloModelo(d.modelo) : d.titulo.trimmed();
}

QString Rodape() {
    return QStringLiteral("ZUB - Digitação e Validação de Cobrança");
}

void AvisoLinhasNaoLidas(Paginador& p, const DescricaoRelatorio& d) {
    bool ok = false;
    const qint64 n = d.formula(QStringLiteral("LinhasNaoLidas")).trimmed().toLongLong(&ok);
    // A missing, non-numeric, zero or negative count prints nothing.
    if (!ok || n <= 0)
        return;
    const QString texto = n == 1 ? QStringLiteral("Atenção: a leitura do arquivo parou numa linha em branco; "
                                                  "1 linha depois dela não foi lida.")
                                 : QStringLiteral("Atenção: a leitura do arquivo parou numa linha em branco; "
                                                  "%1 linhas depois dela não foram lidas.")
                                       .arg(n);
    // Asks for room for the whole warning, its line plus both gaps, before drawing it.
    p.garante(AlturaLinha(Negrito) + 6);
    p.avanca(4);
    p.texto(p.esquerda(), p.largura(), texto, Negrito);
    p.avanca(AlturaLinha(Negrito) + 2);
}

void LinhaCampos(Paginador& p, const Campos& campos, Estilo e) {
    const double altura = AlturaLinha(e) + 1;
    double x = p.esquerda();
    for (const auto& [rotulo, valor] : campos) {
        Estilo negrito = e;
        negrito.negrito = true;
        const double largura = LarguraTexto(rotulo, negrito) + 2 + LarguraTexto(valor, e);
        // Wraps only when a pair would pass the right edge and is not first on its line, so an
        // over-wide pair stays alone there.
        if (x > p.esquerda() && x + largura > p.direita()) {
            p.avanca(altura);
            x = p.esquerda();
        }
        x = p.rotulo(x, rotulo, valor, e) + 14;
    }
    p.avanca(altura);
}

void Cabecalho(Paginador& p, const QString& titulo, const QDate& emissao, const Campos& campos) {
    p.texto(p.esquerda(), p.largura() * 0.75, QStringLiteral("ZUB - ") + titulo, Titulo);
    const QString em = QStringLiteral("Emissão: ") + Data(emissao);
    // The date is right-aligned in the last 120 points, while the title on the same line takes at
    // most three quarters of the width.
    p.texto(p.direita() - 120, 120, em, Normal, Alinha::Direita);
    p.avanca(AlturaLinha(Titulo) + 4);
    if (!campos.isEmpty())
        LinhaCampos(p, campos, Normal);
    p.avanca(2);
    p.linhaInteira(1.0);
    p.avanca(5);
}

} // namespace zub::layout
