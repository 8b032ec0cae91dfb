// Emergency-care notes (record type 55): the kind as the note editing frame describes it, with
// the note's total typed and its material-and-medicine value always the sum of its lines; the
// ordered checks of the header window's OK and of the line dialog, each with its exact text.
#pragma once

#include "program/notes/EdicaoNota.h"

namespace zub {

inline const QString TituloProntoAtendimento = QStringLiteral("Pronto Atendimento");
inline const QString PastaProntoAtendimento = QStringLiteral("ProntoAtendimento");

// NotaLan55 with the list's columns Dia, Matricula, Nome, CodigoAtend, Quantidade,
// ValorMatMed, CGC; 20 lines; the number in five digits; ValorTotal and ValorMatMed in the
// header.
const TipoNota& TipoProntoAtendimento();
// The positions of a line's values in LinhaNota::colunas.
namespace coluna55 {
inline constexpr int Dia = 0;
inline constexpr int Matricula = 1;
inline constexpr int Nome = 2;
inline constexpr int Codigo = 3;
inline constexpr int Quantidade = 4;
inline constexpr int ValorMatMed = 5;
inline constexpr int CGC = 6;
} // namespace coluna55

// The note's material-and-medicine value: the sum of its lines' values.
Centavos TotalMatMedProntoAtendimento(const NotaEmEdicao& nota);
// Reads a stored note (CarregaNota); its material-and-medicine value is the sum of the lines
// read, not the one stored in the header.
bool CarregaProntoAtendimento(NotaEmEdicao& nota);
// Saves the note (GravaNota) with the sum of its lines as its material-and-medicine value.
Recusas GravaProntoAtendimento(NotaEmEdicao& nota);

// The checks of OK, 1 to 11 (the change stamp is checked by the save); check 10 is a notice.
const RegrasNota& RegrasProntoAtendimento();
// The refusal of "&Adicionar..." with 20 lines.
Recusas PodeAdicionarLinhaProntoAtendimento(const NotaEmEdicao& nota);

// Whether the care code of record type `tr` is one of the material-and-medicine codes of the
// parametrisation (its list "HonMtMd", read again at each call).
bool CodigoMatMed(int tr, const QString& codigo);

// An emergency-care line as the line dialog holds it (texts as typed).
struct LinhaProntoAtendimento {
    QString nome;
    QString matricula;
    QString dia;
    QString codigo;
    QString quantidade;
    QString valorMatMed;
    QString cgc;

    // The list's values. `matMed`: the code is a material-and-medicine code (else the value
    // is listed as 0).
    QStringList colunas(bool matMed) const;
    static LinhaProntoAtendimento De(const LinhaNota& l);
};

struct RegraLinhaProntoAtendimento {
    QString nome;
    std::function<std::optional<Recusa>(const LinhaProntoAtendimento&)> verifica;
};
const QList<RegraLinhaProntoAtendimento>& RegrasLinhaProntoAtendimento();
// The line dialog's check: the first refusal, none when the line may be saved.
Recusas CriticaProntoAtendimento(const LinhaProntoAtendimento& linha);

} // namespace zub
