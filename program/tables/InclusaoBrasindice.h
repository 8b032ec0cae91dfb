// The manual inclusion of a Brasíndice code: the lookups of the medicine and the presentation
// (new, imported, or entered by hand earlier: a description ending in the marker " (n)"), and
// the inclusion of the triple with the medicine and presentation it needs.
#pragma once

#include <QString>

namespace zub {

class InclusaoBrasindice {
public:
    enum class Estado { Novo = 0, Existente = 1, Manual = 2 };

    struct Consulta {
        Estado estado = Estado::Novo;
        QString descricao; // shown in the description box (without the marker when manual)
    };

    // The lookups run when the code has the length that can exist (5 numeric digits for a
    // medicine; 4 characters, upper-cased, for a presentation).
    static Consulta ConsultaMedicamento(const QString& codigo);
    static Consulta ConsultaApresentacao(QString& codigo);

    Estado medicamento = Estado::Novo;
    Estado apresentacao = Estado::Novo;

    // "Ok": false when a code is refused or the triple exists with nothing manual to update
    // (after their messages); true when the inclusion was written.
    bool inclui(const QString& laboratorio, const QString& codMedicamento, const QString& descMedicamento,
                const QString& codApresentacao, const QString& descApresentacao);
};

} // namespace zub
