// What the report layouts of every subsystem share: their fonts, the top of their pages, and
// money and dates as the regional settings print them.
#pragma once

#include "program/core/Centavos.h"
#include "program/core/relatorios/DescricaoRelatorio.h"
#include "program/core/relatorios/Paginador.h"

#include <QDate>
#include <QPair>

namespace zub::layout {

inline constexpr Estilo Titulo{12, true, false};
inline constexpr Estilo Normal{8, false, false};
inline constexpr Estilo Negrito{8, true, false};
inline constexpr Estilo Italico{8, false, true};
inline constexpr Estilo Grupo{9, true, false};

// Money as the settings print it ("1.234,56"), without passing through a floating value.
inline QString Dinheiro(Centavos valor) {
    return valor.texto();
}
QString Data(const QDate& d);

using Campos = QList<QPair<QString, QString>>;
// Title and date of issue on the first line, then the labelled fields (wrapping as needed),
// then a rule.
void Cabecalho(Paginador& p, const QString& titulo, const QDate& emissao, const Campos& campos);
// A line of labelled fields; returns nothing, moves the cursor below it.
void LinhaCampos(Paginador& p, const Campos& campos, Estilo e);

QString TituloDe(const DescricaoRelatorio& d);
// What every page carries at its foot.
QString Rodape();
// When the caller's reading of a file stopped at an empty line (the named value
// "LinhasNaoLidas" above 0): a line telling how many lines of the file were left unread.
void AvisoLinhasNaoLidas(Paginador& p, const DescricaoRelatorio& d);

} // namespace zub::layout
