// Reading a billing file line by line, for the critiques and the report loaders alike. The
// file is read forward in blocks of 1 MiB; each line is handed in place, without its end: a
// line ends at CR LF, at a lone CR or at LF, and a last line without an end is a line too.
//
// Error style: raises zub::Erro 53 when the file does not exist, 75 when it cannot be opened
// or a read fails (a failed read is never taken for the end of the file).
#pragma once

#include "program/core/MarcadorCritica.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>

namespace zub {

class LeituraSMH {
public:
    explicit LeituraSMH(const QString& caminho);
    ~LeituraSMH();
    LeituraSMH(const LeituraSMH&) = delete;
    LeituraSMH& operator=(const LeituraSMH&) = delete;

    // The file's length in bytes.
    qint64 tamanho() const { return m_tamanho; }
    // The file as it was opened (what a marker of a critique vouches for).
    const IdentidadeArquivo& identidade() const { return m_identidade; }

    // The next line in place: valid until the next read; nothing at the end of the file.
    std::optional<std::string_view> proxima();
    // The same into `linha`, whose storage is reused; false at the end of the file.
    bool proxima(QByteArray& linha);
    // The same in place and writable (a line may be cleaned where it lies); false at the end.
    bool proximaNoLugar(char*& dados, qsizetype& tamanho);
    // Whether no line is left.
    bool noFim();
    // Closes the file; reading on finds the end of the file.
    void fecha();

private:
    bool enche();
    qsizetype acha(char c, qsizetype& cache) const;
    QString m_caminho;
    int m_descritor = -1;
    IdentidadeArquivo m_identidade;
    qint64 m_tamanho = 0;
    QByteArray m_buffer;
    // The unread bytes are m_buffer[m_ini, m_fim).
    qsizetype m_ini = 0, m_fim = 0;
    // The next CR and LF at or after m_ini, or the point up to which none was found.
    mutable qsizetype m_cr = 0, m_lf = 0;
    bool m_fimArquivo = false;
};

} // namespace zub
