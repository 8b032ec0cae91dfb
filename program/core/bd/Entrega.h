// The insurer's delivered data: readable files that fill the tables of a new configuration
// database (provider types, the five Geral rows, the code lists) and of a provider database
// (the words of Preposicoes, the units of measure, the disease codes when the insurer's list
// is there). Each file is looked up first in the folder "entrega/" of the program folder (the
// insurer's own files, which take the place of the delivered ones without a rebuild), then in
// the delivered folder: $ZUBWIN_ENTREGA when set, else "entrega/" beside the executable, else
// "../share/zubwin/entrega/" from it (the installed tree).
//
// Tables files are ";"-separated text, UTF-8 or Windows-1252, lines starting with "#" ignored,
// the first other line naming the columns. The disease-code list is one code a line, or
// "code;description" (a first line without digits is a heading). Every file is read line by
// line and every field checked before it is stored.
#pragma once

#include "program/core/LeitorLinhas.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zub {

class ConexaoAvulsa;
class Banco;

// The folder of the insurer's own files in the program folder, and the delivered folder.
QString PastaEntregaPrograma();
QString PastaEntregaInstalada();
// The path of a delivered file (the insurer's own first); empty when neither folder holds it.
QString ArquivoEntrega(const QString& nome);

// A column of a delivered tables file and the check of its values: a text must travel in the
// files (Windows-1252 without control characters and without "€") and fit its column's width; a
// code is digits only, up to its width; a whole number must be one, within its range; a flag is
// 0, 1, -1, true, false, sim or não (1, -1, true and sim read as true). The key columns of a
// table together name a row: two rows with the same key refuse the file (compared without
// regard to case, a number by its value: "01" is "1").
struct ColunaEntrega {
    enum Tipo { Texto, Inteiro, Sinal, Codigo };
    QString nome;
    Tipo tipo = Texto;
    qint64 minimo = 0; // Inteiro: its range
    qint64 maximo = 0;
    int largura = 0; // Texto, Codigo: the most characters; 0 for any
    bool chave = false;
};

// A check of a whole row, once each of its fields passed its own: empty when the row is sound,
// else what is wrong, with `coluna` set to the index of the column it names.
using ConfereLinhaEntrega = std::function<QString(const QStringList& campos, qsizetype& coluna)>;

// Each row of a tables file whose heading must name the columns in that order (without regard
// to case), handed to `linha` as it is read, every field checked. A missing file gives no rows;
// a heading, a row with another number of fields, a field or a row that fails its check, or a
// key already given by an earlier row raises Erro 321 naming the file, its line and the
// column: the caller's transaction then loads nothing.
void LeTabelaEntrega(const QString& nome, const QList<ColunaEntrega>& colunas,
                     const std::function<void(const QStringList&)>& linha,
                     const ConfereLinhaEntrega& confere = {});

// A code of the list: a letter, two digits, then up to three digits or letters with an optional
// dot after the first three characters; at most 6 characters.
bool CodigoCIDValido(const QString& codigo);

// The disease-code list of a file read line by line: each new code handed to `codigo` in file
// order until the first bad line (`codigo` answers false to stop the reading); the first
// `errosNomeados` bad lines named in `erros`, all of them counted. `segue`, when given, is asked
// every LinhasPorAvisoCID lines and after the last one whether to go on (false stops). Codes
// are told apart in a set of about 16 bytes each: memory grows with the number of different
// codes (some tens of thousands in the published lists), not with the lines.
struct LeituraCID {
    QStringList erros;
    qint64 totalErros = 0;
    qint64 codigos = 0;
    int linhasLidas = 0;
    // A digest of the codes handed out, in their order: two readings that hand out the same codes
    // give the same digest.
    quint64 resumo = 0;
    // Stopped by `codigo` or `segue` before the end of the file.
    bool interrompida = false;
};
inline constexpr int LinhasPorAvisoCID = 1024;
LeituraCID LeArquivoCID(LeitorLinhas& leitor, int errosNomeados,
                        const std::function<bool(const QString&)>& codigo,
                        const std::function<bool()>& segue = {});

// After a new configuration database was made: when a file of its delivery is missing from
// both folders (an installation without its data), a warning saying which, where they were
// looked for and what is missing in the program, so that nobody is left guessing why the
// provider form offers no type.
void AvisaEntregaAusente();

// Fill the tables of a new database, inside its builder's transaction.
void CarregaEntregaConfiguracao(ConexaoAvulsa& c);
void CarregaEntregaPrestador(ConexaoAvulsa& c);
// Loads the insurer's disease-code list (CodCID.txt of the delivery) into the provider database
// when its CodCID is still empty; nothing, not even a query, when no list is delivered.
void CarregaCIDEntrega(Banco& bd);
// Fills the units of measure of the provider database just given the table (the opening makes
// it when missing).
void CarregaUnidadesEntrega(Banco& bd);

// What the bill form and the bill critique say of a diagnosis while CodCID is empty.
QString TextoCIDNaoInstalado();

// The name of the disease-code list file of the delivery.
inline const QString ArquivoListaCID = QStringLiteral("CodCID.txt");

} // namespace zub
