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
// "code;description" (a first line without digits is a heading).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zub {

class ConexaoAvulsa;
class Banco;

// The folder of the insurer's own files in the program folder, and the delivered folder.
QString PastaEntregaPrograma();
QString PastaEntregaInstalada();
// The path of a delivered file (the insurer's own first); empty when neither folder holds it.
QString ArquivoEntrega(const QString& nome);

// Text of a file as UTF-8 when it is valid UTF-8, else as Windows-1252.
QString TextoDeArquivo(const QByteArray& bytes);

// The rows of a tables file whose heading must name `colunas` in that order (without regard to
// case). A missing file gives no rows; a heading or a row with another number of fields raises
// Erro 3163 naming the file and its line.
QList<QStringList> LeTabelaEntrega(const QString& nome, const QStringList& colunas);

// A disease-code list read: the codes in file order (upper case, each once) and the lines that
// are not a code, as "Linha N: ..." texts.
struct ListaCID {
    QStringList codigos;
    QStringList erros;
    int linhasLidas = 0;
};
// A code of the list: a letter, two digits, then up to three digits or letters with an optional
// dot after the first three characters; at most 6 characters.
bool CodigoCIDValido(const QString& codigo);
ListaCID LeListaCID(const QString& texto);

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
