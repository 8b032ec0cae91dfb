// What the reader and writer of the paths file (Caminhos.cpp) and the counter it holds
// (ContadorGerenciador.cpp) share; for those two files only.
#pragma once

#include "comum/LeituraConfiguracao.h"
#include "program/core/LeitorLinhas.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <string_view>

namespace zub {

// The paths file (Caminhos.cpp), as the counter reads it.

// The program's own record of the last "gerenciador.txt" it wrote (SeloGerenciador).
inline const QString kSeloGerenciador = QStringLiteral("contadorNubrixel.selo");

// The bytes of a paths file ("gerenciador.txt" and the older ones), read as the other settings
// files are: only a regular file of a sane size, opened without waiting (a FIFO or a device
// there would hang the start-up for good). Empty for an empty file; what keeps it from being
// read raises Erro naming the file.
QByteArray LeArquivoDeCaminhos(const QString& caminho);

// The paths file of the program folder: "gerenciador.txt" whenever anything at all stands at that very
// name (a file, a FIFO, a folder, a link whether or not it leads anywhere), since that is where every
// writer writes and what the counter is read from; else a copy under another spelling of its name
// ("GERENCIADOR.TXT", as a copy from Windows brings it), the first by name; else the exact name.
QString ArquivoGerenciador();

// The text of a paths file with its lines ended by LF (CR LF, LF): a file whose lines end in CR
// alone (no LF anywhere: an older Mac editor wrote it) has each CR taken for the line's end; in any
// other file a CR that is not before a LF is a character of its line.
QByteArray ComFimDeLinhaLF(const QByteArray& conteudo);

// Refuses what stands at `arquivo` (the paths file) when the program could not read it whole, in the
// words its writers refuse it with: raises zub::Erro (ContadorRecusado) naming it and why (a FIFO, a
// device, a file of more than a megabyte, one the program's user may not read, ...). Nothing otherwise.
void ConfereLeituraGerenciador(const QString& arquivo);

// A folder in the paths file's place (the start-up tells it and leaves it; no one can tell what put it
// there): it is neither read nor written over or into.
bool PastaNoLugarGerenciador();

// Refuses such a folder: raises zub::Erro numbered `numero`, naming what to move.
void ConfereLugarGerenciador(int numero);

// A line of the file as a message may quote it: its control characters as blanks, at most 80
// characters.
QString LinhaCitada(const QString& linha);

// What a file that holds NUL bytes or begins with a UTF-16 or UTF-32 mark holds instead of UTF-8 text,
// and how to put it right; empty for any other file. UTF-16 without a mark shows as a NUL at every
// other byte; a stray NUL is told where it lies.
QString BytesQueNaoSaoTexto(const QByteArray& conteudo);

// How a line of a paths file that is no UTF-16 or UTF-32 is written (byte-order marks at its start
// and the CR before its end left out). UTF-8 (ASCII alone included) and Windows-1252 (the code page a
// Windows editor saves "ANSI" in) where it is told, each read in it whatever the file's other lines
// are in: a line of valid UTF-8 may be Windows-1252's ("ATÉ…" is UTF-8's "ATɅ"). The one rule, by
// what the clerk wrote and nothing else:
//  1. its bytes, by the encoding rule of the table reader (RegraCodificacao.h), the line weighed as a
//     source of its own and no word looked up; where one reading of a line all of UTF-8 holds what no
//     name of a folder or file holds, that pair weighs as a sign of the other encoding alone: in
//     Windows-1252, a letter of Portuguese read as "Ã" glued before anything but a sign that follows a
//     word ("SÃ‰" of "SÉ", "SÃƒO" of "SÃO"); in UTF-8, a letter of another alphabet glued after a Latin
//     letter where Windows-1252 reads an accented capital before such a sign ("JOSɖFILIAL" of
//     "JOSÉ–FILIAL");
//  2. where they leave it undecided, the words of the pairs whose bytes read as text both ways, by
//     the same rule with the spelling dictionary, loaded only for such a line.
// The disk never decides it: a folder (or the database's file) standing under one reading may be one
// an earlier version or another tool made from the same bytes. The start-up tells, beside the reading,
// a folder that stands only under the other one (PastaSoDaOutraLeitura in Caminhos.cpp).
// Duvidosa where none does: bytes of both encodings in one line (halves of two sources), pairs both
// readings take for text and nothing decides ("SMH_MANHÃ–TARDE" is UTF-8's "SMH_MANHÖTARDE"), or
// neither reading a name; the two readings differ, and nothing tells which one the clerk wrote, so
// the line is not taken for either.
// The other lines never decide such a line: a paths file's lines may come from two editors.
enum class CodificacaoLinha { Utf8, Cp1252, Duvidosa };
CodificacaoLinha ComoEstaGravadaALinha(QByteArrayView linha);
// Whether the words of such a line would be looked up to tell its encoding where its bytes do not.
bool PalavrasPesariamALinha(QByteArrayView linha);

// The text of such a line, in the encoding ComoEstaGravadaALinha tells (its byte-order marks kept as
// characters); with `emUtf8`, of a line the program wrote, in UTF-8 unweighed. A Duvidosa line reads
// as UTF-8, each byte that is no UTF-8 as U+FFFD; the start-up puts a file holding one aside before
// any of its lines is read, and no writer writes over it, so that no value, no folder comes from
// one reading of such a line.
QString TextoDaLinha(QByteArrayView linha, bool emUtf8 = false);

// Whether `conteudo`, all of it UTF-8, is what the program's writer wrote last into the paths file,
// by the digest of its bytes its stamp keeps, and by nothing else: its lines are UTF-8 by the writer's
// own hand, and none is weighed (a folder the clerk chose, "HOSPITAL DA SÉ", is read back as it was
// written, never put aside), whatever became of the file that holds them (a change of mode, a copy to
// another disk, a restore keep its bytes). Which file holds them is the counter's concern alone
// (GerenciadorSelado). Looked at before any line of the file is weighed.
bool EscritoPeloPrograma(const QByteArray& conteudo);

// Each line of "gerenciador.txt" as the file's rule reads it, in order: the key before the first
// "=" and the value after it, both as they stand (blanks are part of them), the line decoded as
// TextoDaLinha reads it (`emUtf8`: lines the program decoded; the program's own file, by its digest,
// is read so too); no key for a line without "=". The
// start-up and the counter's reader both read it so: a key written twice takes its last line.
template <class F>
void PercorreGerenciador(const QByteArray& conteudoLido, F&& porLinha, bool emUtf8 = false) {
    emUtf8 = emUtf8 || EscritoPeloPrograma(conteudoLido);
    const QByteArray conteudo = ComFimDeLinhaLF(conteudoLido);
    for (const std::string_view bruta :
         comum::LinhasSemAparar(std::string_view(conteudo.data(), conteudo.size()))) {
        const QString linha = TextoDaLinha(QByteArrayView(bruta.data(), qsizetype(bruta.size())), emUtf8);
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            porLinha(linha, std::optional<QString>(), QString());
        else
            porLinha(linha, std::optional<QString>(linha.left(igual)), linha.mid(igual + 1));
    }
}

// The counter on disk (ContadorGerenciador.cpp), as the start-up's reading and the writer use it.

// The refusals of a counter of the paths file `arquivo`: a value that is no counter, and a counter
// line that cannot be read (`porque`).
QString MotivoContadorInvalido(const QString& arquivo, const QString& valor);
QString MotivoContadorIlegivel(const QString& arquivo, const QString& porque);

// The line of `conteudo` that looks like the counter's without being written as it, if any.
std::optional<QString> LinhaParecidaComContador(const QString& linha, const std::optional<QString>& chave);

// How the counter line of a paths file reads: the reason it cannot (empty when it can), and whether
// the start-up tells it (the file's own fault: another encoding, a line like the counter's), or only
// the transmissions refuse it (no counter line: the start-up leaves a missing key at its default).
struct LeituraContador {
    QString motivo;
    bool ditoNoInicio = false;
    QString linha; // the line like the counter's, quoted
};

// How the counter line of the paths file `conteudo` reads.
LeituraContador LeContador(const QByteArray& conteudo);

// The counter's value in a paths file (the last line of the key), nothing without such a line.
std::optional<QString> ValorDoContador(const QByteArray& conteudo);

// The paths file as it is on disk now, with its stamp: the file's device and inode, its change time
// to the nanosecond, and the digest of its bytes. A file put in its place, even with the same bytes,
// is another one; and what a restore, a snapshot or a rename brings back is not the file the program
// wrote last either, even where it gets that file's inode number again: a link, a rename, a write,
// a change of mode or owner and an extraction all set the change time, and nothing sets it back. So
// a stamp taken after the writer's rename holds only until anything else touches the file (the
// program itself changes nothing of it between its writes: no link, no mode, no owner). A stamp of
// an older layout (no change time) is no stamp: the counter is then unsure, and the history decides.
// No stamp when there is no regular file there or it cannot be read, or it changed while read.
struct GerenciadorNoDisco {
    QByteArray conteudo;
    std::optional<QByteArray> selo;
};

GerenciadorNoDisco LeGerenciadorNoDisco();

// Whether the paths file on disk is the one the program's writer wrote last: its stamp is the one
// the writer kept beside it.
bool GerenciadorSelado(const GerenciadorNoDisco& g);

// Whether the stamp the writer kept beside the paths file holds the digest of `conteudo`: bytes the
// writer wrote last, wherever they stand now.
bool ConteudoDoSelo(const QByteArray& conteudo);

} // namespace zub
