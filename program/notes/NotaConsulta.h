// Consultation notes (record type 25): the kind as the note editing frame describes it, the
// ordered checks of its header window's OK and of its line dialog, each with its exact
// message, title and field.
#pragma once

#include "program/notes/EdicaoNota.h"

namespace zub {

inline const QString TituloConsulta = QStringLiteral("Consulta Médica");
inline const QString PastaConsulta = QStringLiteral("ConsultaMedica");

// The fields of the header window and of the line dialog, by their object names.
namespace campos_consulta {
inline const QString MesAno = QStringLiteral("mskMesAno");
inline const QString Numero = QStringLiteral("txtNumero");
inline const QString Lista = QStringLiteral("lvwReferencias");
inline const QString Nome = QStringLiteral("txtNome");
inline const QString Matricula = QStringLiteral("txtMatricula");
inline const QString Dia = QStringLiteral("txtDia");
} // namespace campos_consulta

// NotaLan25 with the list's columns Dia, Matricula, Nome; 30 lines; the number in three digits.
const TipoNota& TipoConsulta();
// The positions of the line's values in LinhaNota::colunas.
inline constexpr int ColunaDia = 0;
inline constexpr int ColunaMatricula = 1;
inline constexpr int ColunaNome = 2;

// The checks of OK, in order, each named by what it refuses (the change stamp is checked by
// the save itself).
const RegrasNota& RegrasConsulta();

// The refusals of "&Adicionar...": no period, no number, the list full.
Recusas PodeAdicionarLinha(const NotaEmEdicao& nota);

// A consultation line as the line dialog holds it.
struct LinhaConsulta {
    QString nome;
    QString matricula;
    QString dia;

    // The list's values: the day as two digits, the number as typed, the name.
    QStringList colunas() const;
    static LinhaConsulta De(const LinhaNota& l);
};

// One check of the line dialog, against the header's period as the dialog opened with it.
struct RegraLinhaConsulta {
    QString nome;
    std::function<std::optional<Recusa>(const LinhaConsulta&, const QString& mesAno)> verifica;
};
const QList<RegraLinhaConsulta>& RegrasLinhaConsulta();
// CriticaConsulta: the first refusal of the line's checks, none when it may be saved.
Recusas CriticaConsulta(const LinhaConsulta& linha, const QString& mesAno);

} // namespace zub
