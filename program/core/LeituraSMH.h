// Reading a billing file line by line, for the critiques and the report loaders alike. The
// file is read forward in blocks (TamanhoBloco), small enough to stay in a core's cache
// while its lines are handled; each line is handed in place, without its end: a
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

namespace leitura_smh {
// The first CR or LF of [p, fim), or fim, with every double quote, apostrophe and vertical bar
// before it made a blank: in the widest steps the processor takes (FimLimpando), and each way
// apart for the tests to hold them to one another: byte by byte, sixteen bytes a step (SSE2,
// the x86-64 baseline) and thirty-two (AVX2, only where Tem32()).
char* FimLimpando(char* p, char* fim);
char* FimLimpandoPorByte(char* p, char* fim);
char* FimLimpando16(char* p, char* fim);
char* FimLimpando32(char* p, char* fim);
bool Tem32();
} // namespace leitura_smh

class LeituraSMH {
public:
    // The bytes read from the file at a time (a longer line grows the buffer).
    static constexpr qsizetype TamanhoBloco = 256 << 10;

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
    // The same, every double quote, apostrophe and vertical bar of the line made a blank (the
    // characters a critiqued line must not keep) in the pass that finds its end.
    bool proximaLimpa(char*& dados, qsizetype& tamanho);
    // The same into `linha`, whose storage is reused; false at the end of the file.
    bool proximaLimpa(QByteArray& linha);
    // Whether no line is left.
    bool noFim();
    // Whether unread bytes are at hand (then a line is left, without asking the file).
    bool temBytesLidos() const { return m_ini < m_fim; }
    // Closes the file; reading on finds the end of the file.
    void fecha();

private:
    bool enche();
    template <bool Limpa> bool linhaNoLugar(char*& dados, qsizetype& tamanho);
    QString m_caminho;
    int m_descritor = -1;
    IdentidadeArquivo m_identidade;
    qint64 m_tamanho = 0;
    QByteArray m_buffer;
    // m_buffer's bytes (its own storage, which only enche() moves).
    char* m_dados = nullptr;
    // The line-end scan that also cleans, in the widest steps the processor takes.
    char* (*m_fimLimpando)(char*, char*) = nullptr;
    // The unread bytes are m_buffer[m_ini, m_fim).
    qsizetype m_ini = 0, m_fim = 0;
    // The point up to which the line at m_ini has no end.
    qsizetype m_busca = 0;
    bool m_fimArquivo = false;
};

} // namespace zub
