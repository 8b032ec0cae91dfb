// Whether a database file that is to replace a live one is this program's own: its schema
// holds exactly the tables and indexes the program makes (nothing else: no trigger, no view,
// no other table, index or column clause; nothing missing), and its rows belong where it goes: the provider
// template holds no provider and no billing rows, a provider's database holds the one provider
// row of the provider its folder names; and the texts the billing files carry are UTF-8 and hold
// no control character.
#pragma once

#include <QMap>
#include <QString>

namespace zub {

class ConexaoAvulsa;

// Empty when the database's text encoding is the program's (UTF-8) and every object of its
// schema is one the program makes for a provider database, as the engine itself describes it
// (tables, their columns in order with type, NOT NULL, default and key, their indexes both
// ways) and as its text holds it (nothing more than the program writes); else what differs,
// for the message. `atualizado` false: the columns and tables the opening adds may be missing,
// as in older databases; true (a database the opening has brought up to date): none may.
QString DiferencaEsquema(ConexaoAvulsa& c, bool atualizado = false);

// What the file is to be.
struct DestinoBanco {
    enum Tipo { Outro, Modelo, Prestador } tipo = Outro;
    QString numero; // Prestador: the code its folder names (CodigoDoNumero: its digits, no leading zero)
    QString nome;   // Prestador: the name the configuration database gives it (empty: unknown)
};

// The destination of a restored entry ("ZubWin.Mdb" at the top: the template;
// "Cod<code>/ZubWin.Mdb", both parts in any case: that provider's database, wherever its folder
// lies; whether the program reads it there is LugarBancoPrestador.h's rule). `nomes` maps the
// folder each row of the configuration database names ("Cod" + its code as written) to the
// provider's name there.
DestinoBanco DestinoDaEntrada(const QString& entrada, const QMap<QString, QString>& nomes);

// Empty when the rows fit the destination; else what differs.
QString DiferencaDados(ConexaoAvulsa& c, const DestinoBanco& d);

// Empty when every text that the billing files carry is UTF-8 (no stray byte, cut sequence,
// overlong form, surrogate or code past U+10FFFF, which the program would read as replacement
// characters) and holds no control character (CaractereDeControle, plataforma/Texto.h: the C0
// controls, NUL and line breaks included, DEL and the C1 controls), its bytes read
// whole as the engine holds them (a blob's too: the program reads it as the text of its bytes);
// else the table, column and row of the first that is not, and what is wrong. Needs the schema
// checked (DiferencaEsquema).
QString DiferencaTextos(ConexaoAvulsa& c);

} // namespace zub
