/*
 * Compresses a file with zlib, or expands a stream held in memory or in a file, and returns a
 * SHA-1 digest of the uncompressed content. ProcZip checks the operation, allocates the work
 * blocks and hands them to Comprime or Descomprime. Comprime reads the input in BlocoZip pieces,
 * strips carriage returns in text mode and passes deflate's output to a Destino. That output stays
 * in the caller's memory until it no longer fits, then goes to the temporary file. Descomprime
 * writes inflate's output to a file, restoring CRLF in text mode through SaidaTexto. TextoVinculo
 * and VinculoArquivo build the size-plus-SHA-256 text that ties a result to its input bytes.
 */
#include "qnt500/Compressao.h"

#include "qnt500/Arquivos.h"
#include "qnt500/Cripto.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <zlib.h>

namespace qnt500 {

namespace {

using Bloco = std::unique_ptr<unsigned char[]>;

// Returns null instead of throwing when memory is short, so ProcZip can report ZipSemMemoria.
Bloco AlocaBloco(std::size_t tamanho) {
    return Bloco(new (std::nothrow) unsigned char[tamanho]);
}

// Where compressed output goes: the caller's memory while the whole stream fits in it; once it
// does not, the output file, with the memory buffer collecting pieces in between.
class Destino {
public:
    Destino(unsigned char* memoria, std::size_t capacidade, const char* caminho, bool exclusivo)
        : m_memoria(memoria), m_capacidade(memoria ? capacidade : 0), m_caminho(caminho),
          m_exclusivo(exclusivo) {}

    // Before the file exists, bytes are kept only while the running total fits the capacity. The
    // first piece that does not fit creates the file and flushes what was kept. From then on,
    // memory batches pieces between writes. With capacity 100, pieces of 60 and 60 give 60 in
    // memory, then a file holding 60 plus 60 buffered.
    bool Acrescenta(const unsigned char* dados, std::size_t n) {
        if (n == 0)
            return true;
        if (!m_criado) {
            if (m_total + n <= m_capacidade) {
                Guarda(dados, n);
                return true;
            }
            // Without a path, output larger than the caller's memory cannot be held, so
            // compression fails.
            if (!m_caminho)
                return false;
            // With exclusivo, an existing name makes creation fail; otherwise an existing file is
            // truncated.
            m_arquivo = m_exclusivo ? CriaArquivoExclusivo(m_caminho) : CriaArquivoPrivado(m_caminho);
            m_criado = true;
            if (!m_arquivo.aberto() || !Descarrega())
                return false;
        }
        if (m_usado + n <= m_capacidade) {
            Guarda(dados, n);
            return true;
        }
        // A piece that does not fit even an empty buffer is written straight through, after the
        // buffered bytes to keep the order.
        m_total += n;
        return Descarrega() && EscreveTudo(m_arquivo.fd(), dados, n);
    }

    // Output that stayed in memory needs no file work. Otherwise the rest is flushed and the close
    // is checked, since a delayed write error shows there.
    bool Termina() { return !m_criado || (Descarrega() && m_arquivo.Fecha()); }

    bool naMemoria() const { return !m_criado; }
    std::uint64_t total() const { return m_total; }

private:
    void Guarda(const unsigned char* dados, std::size_t n) {
        std::memcpy(m_memoria + m_usado, dados, n);
        m_usado += n;
        m_total += n;
    }
    bool Descarrega() {
        bool ok = EscreveTudo(m_arquivo.fd(), m_memoria, m_usado);
        m_usado = 0;
        return ok;
    }

    unsigned char* m_memoria;
    // A null memory gives capacity zero, so every non-empty piece goes to the file.
    std::size_t m_capacidade;
    const char* m_caminho;
    bool m_exclusivo;
    Descritor m_arquivo;
    bool m_criado = false;
    std::size_t m_usado = 0;
    // Counts every byte accepted, in memory or written; Comprime reports it only when nothing left
    // memory.
    std::uint64_t m_total = 0;
};

int Comprime(std::int32_t& tamBuf, bool texto, const char* nomeArqTrab, const char* nomeArqTemp,
             unsigned char* memoria, unsigned char* resumo, unsigned char* entrada, unsigned char* saida,
             bool exclusivo, std::string* vinculo) {
    Descritor arquivo = nomeArqTrab ? AbreLeitura(nomeArqTrab) : Descritor();
    if (!arquivo.aberto())
        return ZipSemEntrada;

    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return ZipFalha;
    std::unique_ptr<z_stream, int (*)(z_streamp)> fimZ(&z, deflateEnd);

    ContextoSha1 sha;
    if (IniciaSha1(&sha) != Sha1Ok)
        return ZipFalha;
    // The input's own bytes, as read, for the tie.
    ContextoSha256 lido;
    std::uint64_t tamanhoLido = 0;

    // A negative tamBuf is treated as zero capacity.
    Destino destino(memoria, static_cast<std::size_t>(std::max<std::int32_t>(tamBuf, 0)), nomeArqTemp,
                    exclusivo);
    int flush = Z_NO_FLUSH;
    // A read of zero bytes switches to Z_FINISH for one last pass, which must end with
    // Z_STREAM_END.
    while (flush != Z_FINISH) {
        ssize_t lidos = LeTudo(arquivo.fd(), entrada, BlocoZip);
        if (lidos < 0)
            return ZipFalha;
        std::size_t n = static_cast<std::size_t>(lidos);
        if (n == 0)
            flush = Z_FINISH;
        // The tie hashes the bytes as read, before carriage returns are stripped.
        if (vinculo) {
            lido.Acrescenta(entrada, n);
            tamanhoLido += n;
        }
        if (texto)
            n = static_cast<std::size_t>(std::remove(entrada, entrada + n, '\r') - entrada);
        if (AcrescentaSha1(&sha, entrada, n) != Sha1Ok)
            return ZipFalha;

        z.next_in = entrada;
        z.avail_in = static_cast<uInt>(n);
        int r;
        // A full output block means deflate may have more to give, so the loop runs again until a
        // pass leaves room.
        do {
            z.next_out = saida;
            z.avail_out = static_cast<uInt>(BlocoZip);
            r = deflate(&z, flush);
            if (r == Z_STREAM_ERROR)
                return ZipFalha;
            if (!destino.Acrescenta(saida, BlocoZip - z.avail_out))
                return ZipFalha;
        } while (z.avail_out == 0);
        if (flush == Z_FINISH && r != Z_STREAM_END)
            return ZipFalha;
    }
    // Ends the deflate stream before the output is finished.
    fimZ.reset();
    if (!destino.Termina() || ResultadoSha1(&sha, resumo) != Sha1Ok)
        return ZipFalha;
    if (vinculo) {
        std::uint8_t r[32];
        if (!lido.Finaliza(r))
            return ZipFalha;
        *vinculo = TextoVinculo(tamanhoLido, r);
    }
    // Zero tells the caller the compressed stream is in the temporary file, not in memory.
    tamBuf = destino.naMemoria() ? static_cast<std::int32_t>(destino.total()) : 0;
    return ZipOk;
}

// Text mode output: every line feed preceded by a carriage return, gathered in the text block.
class SaidaTexto {
public:
    SaidaTexto(int fd, unsigned char* bloco) : m_fd(fd), m_bloco(bloco) {}
    bool Escreve(const unsigned char* dados, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (dados[i] == '\n')
                m_bloco[m_usado++] = '\r';
            m_bloco[m_usado++] = dados[i];
            // m_usado enters each pass at most BlocoZip and grows by at most two, so the block
            // must hold BlocoZip plus two bytes.
            if (m_usado > BlocoZip && !Descarrega())
                return false;
        }
        // Each call ends with a flush, so nothing stays buffered between calls.
        return Descarrega();
    }

private:
    bool Descarrega() {
        bool ok = EscreveTudo(m_fd, m_bloco, m_usado);
        m_usado = 0;
        return ok;
    }
    int m_fd;
    unsigned char* m_bloco;
    std::size_t m_usado = 0;
};

int Descomprime(std::int32_t tamBuf, bool texto, const char* nomeArqTrab, const char* nomeArqTemp,
                const unsigned char* memoria, unsigned char* resumo, unsigned char* entrada,
                unsigned char* saida, unsigned char* blocoTexto, std::uint64_t limite, bool exclusivo) {
    int marca = ZipOk;
    Descritor arquivo;
    // A tamBuf of zero means the compressed stream is read from nomeArqTrab instead of memory.
    if (tamBuf == 0) {
        arquivo = nomeArqTrab ? AbreLeitura(nomeArqTrab) : Descritor();
        if (!arquivo.aberto())
            marca = ZipSemEntrada;
    }
    // The destination is created even when the input failed to open; if both fail, ZipSemSaida is
    // returned.
    Descritor destino = !nomeArqTemp ? Descritor()
                        : exclusivo  ? CriaArquivoExclusivo(nomeArqTemp)
                                     : CriaArquivoPrivado(nomeArqTemp);
    if (!destino.aberto())
        marca = ZipSemSaida;
    if (marca != ZipOk)
        return marca;
    if (tamBuf < 0 || (tamBuf > 0 && !memoria))
        return ZipFalha;

    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return ZipFalha;
    std::unique_ptr<z_stream, int (*)(z_streamp)> fimZ(&z, inflateEnd);

    ContextoSha1 sha;
    if (IniciaSha1(&sha) != Sha1Ok)
        return ZipFalha;
    SaidaTexto saidaTexto(destino.fd(), blocoTexto);

    std::size_t naMemoria = static_cast<std::size_t>(tamBuf);
    const unsigned char* proximo = memoria;
    std::uint64_t produzido = 0;
    int r = Z_OK;
    while (r != Z_STREAM_END) {
        const unsigned char* bloco;
        std::size_t n;
        if (tamBuf > 0) {
            bloco = proximo;
            // Memory input is fed in BlocoZip slices. Bytes after the end of the stream are never
            // read.
            n = std::min(naMemoria, BlocoZip);
            proximo += n;
            naMemoria -= n;
        } else {
            ssize_t lidos = LeTudo(arquivo.fd(), entrada, BlocoZip);
            if (lidos < 0)
                return ZipFalha;
            bloco = entrada;
            n = static_cast<std::size_t>(lidos);
        }
        if (n == 0)
            return ZipFalha; // the stream ends early

        z.next_in = const_cast<unsigned char*>(bloco);
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = saida;
            z.avail_out = static_cast<uInt>(BlocoZip);
            r = inflate(&z, Z_NO_FLUSH);
            // A stream that needs a preset dictionary cannot be expanded here, so it counts as bad
            // data.
            if (r == Z_NEED_DICT)
                r = Z_DATA_ERROR;
            // Z_BUF_ERROR is not fatal: the inner loop ends and more input is fed.
            if (r == Z_DATA_ERROR || r == Z_MEM_ERROR || r == Z_STREAM_ERROR)
                return ZipFalha;
            std::size_t pedaco = BlocoZip - z.avail_out;
            // A small stream can stand for a huge file: nothing past the expected size is written.
            produzido += pedaco;
            // The limit counts inflated bytes before CR expansion. With a limit of 1000 and pieces
            // of 800 and 300, the second piece fails and only 800 bytes are written.
            if (produzido > limite)
                return ZipFalha;
            if (AcrescentaSha1(&sha, saida, pedaco) != Sha1Ok)
                return ZipFalha;
            bool escrito =
                texto ? saidaTexto.Escreve(saida, pedaco) : EscreveTudo(destino.fd(), saida, pedaco);
            if (!escrito)
                return ZipFalha;
        } while (z.avail_out == 0 && r != Z_STREAM_END);
    }
    fimZ.reset();
    if (ResultadoSha1(&sha, resumo) != Sha1Ok || !destino.Fecha())
        return ZipFalha;
    return ZipOk;
}

} // namespace

std::string TextoVinculo(std::uint64_t tamanho, const std::uint8_t* resumo) {
    char texto[TamVinculo + 1];
    // Writes the size as 20 zero-padded decimal digits, so 1234 becomes "00000000000000001234".
    // The terminator at index 20 is overwritten by the first hex digit.
    std::snprintf(texto, 21, "%020llu", static_cast<unsigned long long>(tamanho));
    static constexpr char hexa[] = "0123456789abcdef";
    // Each of the 32 digest bytes becomes two lowercase hex digits after the size.
    for (std::size_t i = 0; i < 32; ++i) {
        texto[20 + 2 * i] = hexa[resumo[i] >> 4];
        texto[21 + 2 * i] = hexa[resumo[i] & 0xF];
    }
    return std::string(texto, TamVinculo);
}

std::string VinculoArquivo(const std::string& caminho) {
    std::uint64_t tamanho = 0;
    // Only a regular file opened without following a link is hashed. Every failure gives an empty
    // string.
    Descritor f = AbreGuardado(caminho, tamanho);
    if (!f.aberto())
        return {};
    Bloco bloco = AlocaBloco(BlocoZip);
    if (!bloco)
        return {};
    ContextoSha256 sha;
    std::uint64_t lidos = 0;
    for (;;) {
        const ssize_t n = LeTudo(f.fd(), bloco.get(), BlocoZip);
        if (n < 0)
            return {};
        if (n == 0)
            break;
        sha.Acrescenta(bloco.get(), static_cast<std::size_t>(n));
        // The size in the text is the count of bytes actually read, not the size reported when the
        // file was opened.
        lidos += static_cast<std::uint64_t>(n);
    }
    std::uint8_t resumo[32];
    if (!sha.Finaliza(resumo))
        return {};
    return TextoVinculo(lidos, resumo);
}

bool VinculoBemFormado(const std::string& texto) {
    if (texto.size() != TamVinculo)
        return false;
    for (std::size_t i = 0; i < TamVinculo; ++i) {
        const char c = texto[i];
        // Positions before 20 must be decimal digits; the rest must be lowercase hex, matching
        // TextoVinculo.
        const bool ok = i < 20 ? (c >= '0' && c <= '9') : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        if (!ok)
            return false;
    }
    return true;
}

int ProcZip(std::int32_t& tamBuf, char operacao, const char* modo, const char* nomeArqTrab,
            const char* nomeArqTemp, unsigned char* memoria, unsigned char* resumo, std::uint64_t limite,
            bool exclusivo, std::string* vinculo) {
    // Lowercase 'c' and 'd' are accepted as compress and expand.
    char op = operacao == 'c' ? 'C' : operacao == 'd' ? 'D' : operacao;
    if (op != 'C' && op != 'D')
        return ZipFuncaoInvalida;
    // Text mode is chosen only by an 'L' in the first character of modo.
    const bool texto = modo && modo[0] == 'L';

    Bloco entrada = AlocaBloco(BlocoZip);
    Bloco saida = AlocaBloco(BlocoZip);
    // The text block is needed only to expand text mode output.
    Bloco blocoTexto = op == 'D' && texto ? AlocaBloco(BlocoTextoZip) : nullptr;
    if (!entrada || !saida || (op == 'D' && texto && !blocoTexto))
        return ZipSemMemoria;
    // Allocation failures are reported before a missing digest area.
    if (!resumo)
        return ZipFalha;

    if (op == 'C')
        return Comprime(tamBuf, texto, nomeArqTrab, nomeArqTemp, memoria, resumo, entrada.get(), saida.get(),
                        exclusivo, vinculo);
    return Descomprime(tamBuf, texto, nomeArqTrab, nomeArqTemp, memoria, resumo, entrada.get(), saida.get(),
                       blocoTexto.get(), limite, exclusivo);
}

} // namespace qnt500
