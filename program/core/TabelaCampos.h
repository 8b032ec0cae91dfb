// The fields of an entry form as data: what the logic knows of each field (its name, caption,
// size, which keys it takes, whether it must be filled). The forms build their boxes from the
// table (program/core/ui/ConstrutorCampos.h); the logic uses the same table for the checks
// that every field shares, so the caption and the limits are written once.
#pragma once

#include "program/core/Recusa.h"

#include <QList>
#include <QString>
#include <optional>

namespace zub {

// Which keys a text box lets through.
enum class FiltroTecla {
    Livre,   // any key
    Digitos, // digits only (counts, codes, days)
    Decimal, // money and quantities: digits and the decimal separator
};

// What the form makes for the field.
enum class TipoEntrada {
    Texto,   // a one-line text box
    Mascara, // a text box with an input mask (`mascara`, Qt's mask syntax)
    Lista,   // a drop-down list without free text
    Data,    // a date box (the form supplies its factory)
};

struct Campo {
    QString nome = {};    // objectName of the box: "txtNumeroNota"
    QString legenda = {}; // the label's text, with its access key: "&Nº da Nota:"
    int largura = 10;     // visible width in characters
    FiltroTecla filtro = FiltroTecla::Livre;
    int tamanhoMaximo = 0; // at most this many characters; 0: no limit of its own
    bool obrigatorio = false;
    TipoEntrada tipo = TipoEntrada::Texto;
    bool alinhaDireita = false;
    QString mascara = {};       // for TipoEntrada::Mascara
    QString mensagemVazio = {}; // the refusal of an empty required field; empty: "Informe <legenda>."
    int aba = -1;               // the page of the form that holds the field; -1: no pages
};

class TabelaCampos {
public:
    TabelaCampos() = default;
    TabelaCampos(std::initializer_list<Campo> campos);

    // Adds a field; a name that is already in the table raises error 457 (duplicate key).
    TabelaCampos& adiciona(const Campo& c);

    const QList<Campo>& campos() const { return m_campos; }
    // The field of a name, or none.
    const Campo* campo(const QString& nome) const;
    int tamanho() const { return int(m_campos.size()); }

    // The check every required field shares: an empty value (blanks count as empty when
    // `aparaBrancos`) of a required field gives its refusal (field focused, on its page).
    std::optional<Recusa> verificaObrigatorio(const QString& nome, const QString& valor,
                                              bool aparaBrancos = true) const;

private:
    QList<Campo> m_campos;
};

// The caption without its access-key "&" and its closing ":" ("&Nº da Nota:" -> "Nº da Nota").
QString LegendaLimpa(const QString& legenda);

} // namespace zub
