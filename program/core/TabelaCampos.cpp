/*
 * Keeps a form's fields in the order they were added and refuses a field with no name or with a
 * repeated name. The shared required-field check looks its field up by name and builds the refusal
 * from the field's own mensagemVazio or, failing that, from its caption cleaned by LegendaLimpa,
 * carrying the field's page.
 */
#include "program/core/TabelaCampos.h"

#include "plataforma/Erro.h"

namespace zub {

TabelaCampos::TabelaCampos(std::initializer_list<Campo> campos) {
    for (const Campo& c : campos)
        adiciona(c);
}

TabelaCampos& TabelaCampos::adiciona(const Campo& c) {
    if (c.nome.isEmpty())
        throw Erro(erros::ArgumentoInvalido, QStringLiteral("Campo sem nome na tabela de campos."));
    // campo searches the list from the start, so each addition costs a pass over the fields
    // already added, and the first field with a name is the only one ever found.
    if (campo(c.nome))
        throw Erro(erros::ChaveRepetida, QStringLiteral("Campo repetido na tabela de campos: ") + c.nome);
    m_campos << c;
    return *this;
}

const Campo* TabelaCampos::campo(const QString& nome) const {
    for (const Campo& c : m_campos) {
        if (c.nome == nome)
            return &c;
    }
    return nullptr;
}

std::optional<Recusa> TabelaCampos::verificaObrigatorio(const QString& nome, const QString& valor,
                                                        bool aparaBrancos) const {
    const Campo* c = campo(nome);
    if (!c)
        throw Erro(erros::ArgumentoInvalido, QStringLiteral("Campo desconhecido: ") + nome);
    // A field that is not required, or one with any text, passes; with aparaBrancos a value of
    // only spaces, such as "   ", counts as empty and is refused.
    if (!c->obrigatorio || !(aparaBrancos ? valor.trimmed() : valor).isEmpty())
        return std::nullopt;
    // For the caption "&Nº da Nota:" with no message of its own, the text is "Informe Nº da
    // Nota.".
    const QString msg = c->mensagemVazio.isEmpty()
                            ? QStringLiteral("Informe %1.").arg(LegendaLimpa(c->legenda))
                            : c->mensagemVazio;
    Recusa r = Recusa::Campo(c->nome, msg, {}, false);
    // The refusal carries the field's page, or -1 when the form has no pages.
    r.aba = c->aba;
    return r;
}

QString LegendaLimpa(const QString& legenda) {
    QString s;
    for (qsizetype i = 0; i < legenda.size(); ++i) {
        // "&&" is a literal "&"; a single "&" marks the access key.
        if (legenda[i] == QLatin1Char('&')) {
            // "A&&B" gives "A&B"; a lone "&" at the end is dropped.
            if (i + 1 < legenda.size() && legenda[i + 1] == QLatin1Char('&')) {
                s += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        s += legenda[i];
    }
    // Trimming before and after removing the colon turns "Nome :" into "Nome".
    s = s.trimmed();
    if (s.endsWith(QLatin1Char(':')))
        s.chop(1);
    return s.trimmed();
}

} // namespace zub
