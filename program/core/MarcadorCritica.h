// The critique's marker "CriticOK." + kind, beside a billing file that passed its critique. It
// vouches for one file: its name, and the size, modification time and inode it had when the
// critique read it. A marker that names another file, or a file that has changed since (a new
// generation, a copy over it, an edit), means the file was not checked. Every run that may
// rewrite a file or a marker first removes the kind's marker of that folder.
//
// Error style: raises zub::Erro (75 when a marker cannot be removed or written).
#pragma once

#include <QString>
#include <QtGlobal>

namespace zub {

// What tells one version of a file from another without reading it.
struct IdentidadeArquivo {
    qint64 tamanho = -1; // -1: no file
    qint64 modificacaoNs = 0;
    quint64 inode = 0;
    bool existe() const { return tamanho >= 0; }
    bool operator==(const IdentidadeArquivo&) const = default;
};
// Of an open file descriptor; of a path (no file: tamanho -1).
IdentidadeArquivo IdentidadeDe(int descritor);
IdentidadeArquivo IdentidadeDe(const QString& caminho);

// The marker "CriticOK." + kind in the folder of the billing file, whatever its name.
QString CaminhoMarcador(const QString& caminhoArquivo, const QString& tipo);
// Removes the kind's marker from the folder of the billing file, in any case of its letters.
void RemoveMarcador(const QString& caminhoArquivo, const QString& tipo);
// Writes the marker for the file at `caminhoArquivo` as the critique read it (`lida`), through a
// work file renamed over the marker.
void CriaMarcador(const QString& caminhoArquivo, const QString& tipo, const IdentidadeArquivo& lida);
// The marker's content for a file.
QByteArray ConteudoMarcador(const QString& nomeArquivo, const IdentidadeArquivo& lida);
// Whether the kind's marker in `pasta` (any case of its letters) vouches for the file at
// `caminhoArquivo` as it is now.
bool MarcadorValeParaArquivo(const QString& pasta, const QString& tipo, const QString& caminhoArquivo);

} // namespace zub
