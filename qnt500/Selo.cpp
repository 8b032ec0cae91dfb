/*
 * Seals and unseals the library's files and classifies files as text. Cripto hashes the plain
 * stream, pads it with blanks to whole 16-byte blocks, enciphers it with a key built per file from
 * the caller's material and the configuration, and writes the enciphered data followed by the
 * enciphered trailer, whose size, blank-count and digest fields it fills. DesCripto reverses this
 * from the trailer at the file's end: it upgrades an older trailer layout, checks ownership,
 * deciphers into memory or a work file and compares the digest. VerifTamArq scans a file's bytes
 * and line ends to tell text from binary.
 */
#include "qnt500/Selo.h"

#include "qnt500/Arquivos.h"
#include "qnt500/Configuracao.h"
#include "qnt500/Cripto.h"
#include "qnt500/Erros.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace qnt500 {

namespace {

using Bloco = std::unique_ptr<std::uint8_t[]>;

Bloco AlocaBloco(std::size_t tamanho) {
    // Returns null instead of throwing when memory runs out; each caller turns that into
    // CodSemMemoria.
    return Bloco(new (std::nothrow) std::uint8_t[tamanho]);
}

// The key is built for one file and wiped when the context has been made from it.
int PreparaContexto(const std::uint8_t* material, ContextoAes& aes) {
    std::uint8_t chave[16];
    try {
        MontaChaveArquivo(material, chave);
        PreparaChaveAes(&aes, chave, 128);
    } catch (const ErroBiblioteca& e) {
        RegistraUltimoErro(e.what());
        std::memset(chave, 0, sizeof chave);
        return e.codigo();
    }
    std::memset(chave, 0, sizeof chave);
    return 1;
}

// The allowed bytes of a text file, as a table.
const std::array<bool, 256>& TabelaPermitidos() {
    static const std::array<bool, 256> tabela = [] {
        std::array<bool, 256> t{};
        for (int c = 32; c <= 126; ++c)
            t[c] = true;
        t[9] = t[26] = true;
        static const int faixas[][2] = {
            {128, 131}, {133, 133}, {135, 136}, {144, 144}, {147, 147}, {154, 158}, {160, 163}, {166, 167},
            {169, 172}, {174, 183}, {185, 190}, {192, 195}, {198, 199}, {201, 202}, {205, 205}, {210, 216},
            {218, 218}, {220, 221}, {224, 231}, {233, 234}, {237, 237}, {241, 241}, {243, 248}, {250, 253}};
        for (const auto& f : faixas)
            for (int c = f[0]; c <= f[1]; ++c)
                t[c] = true;
        return t;
    }();
    return tabela;
}

} // namespace

bool CaracterPermitido(unsigned char c) {
    return TabelaPermitidos()[c];
}

void EscreveNumeroCampo(char* destino, std::size_t largura, std::uint64_t valor) {
    char texto[32];
    // Writes exactly largura digits, zero-padded and without a terminator: width 4 gives "0037"
    // for 37, and a value that needs more digits, such as 12345, fills the field with "9999".
    int n = std::snprintf(texto, sizeof texto, "%0*llu", static_cast<int>(largura),
                          static_cast<unsigned long long>(valor));
    if (n < 0 || static_cast<std::size_t>(n) > largura)
        std::memset(destino, '9', largura);
    else
        std::memcpy(destino, texto, largura);
}

bool LeNumeroCampo(const char* campo, std::size_t largura, std::uint64_t& valor) {
    valor = 0;
    for (std::size_t i = 0; i < largura; ++i) {
        // Any non-digit, a blank included, rejects the field; "0012" reads as 12.
        if (campo[i] < '0' || campo[i] > '9')
            return false;
        valor = valor * 10 + static_cast<std::uint64_t>(campo[i] - '0');
    }
    return true;
}

void MontaChaveArquivo(const std::uint8_t* material, std::uint8_t* chave) {
    const Configuracao& c = ConfiguracaoAtual();
    const auto& mascara = c.Exige(c.mascaraSelo, "selo.mascara");
    const auto& indices = c.Exige(c.indicesSelo, "selo.indices");
    const std::size_t inicio = c.Exige(c.inicioSelo, "selo.inicio");
    // Each key byte mixes three bytes: the material at inicio+i, byte i of the configured mask,
    // and the material at the configured index i, so the material must reach every such position.
    for (std::size_t i = 0; i < 16; ++i)
        chave[i] = static_cast<std::uint8_t>(material[inicio + i] ^ mascara[i] ^ material[indices[i]]);
}

int Cripto(Log& log, std::int32_t& tamBuf, const std::string& comprimido, const std::string& selado,
           const std::uint8_t* material, char* trailerArea, unsigned char* memoria) {
    ContextoSha1 sha;
    if (IniciaSha1(&sha) != Sha1Ok)
        return CodFalhaSha1;
    ContextoAes aes;
    if (int r = PreparaContexto(material, aes); r != 1)
        return r;

    // A work file of the library's own: never written through a link nor over another file.
    Descritor saida = CriaArquivoTrabalho(selado);
    if (!saida.aberto()) {
        log.Grava(1, "Arquivo de saida %s nao pode ser aberto", selado.c_str());
        return CodSeladoNaoCriado;
    }

    // A non-zero tamBuf selects the in-memory stream of tamBuf bytes in memoria; zero reads the
    // file comprimido instead.
    const bool naMemoria = tamBuf != 0;
    std::uint64_t tamFluxo = 0;
    Descritor entrada;
    if (naMemoria) {
        if (tamBuf < 0 || !memoria)
            return CodLeituraTrabalho;
        tamFluxo = static_cast<std::uint64_t>(tamBuf);
    } else {
        entrada = AbreLeitura(comprimido);
        struct stat info {};
        if (!entrada.aberto() || ::fstat(entrada.fd(), &info) != 0)
            return CodTrabalhoNaoEncontrado;
        tamFluxo = static_cast<std::uint64_t>(info.st_size);
    }
    // Rounds up to whole blocks: 37 bytes give 48 with 11 blanks, 32 give 32 with none, and an
    // empty stream gives 0 and 0.
    const std::uint64_t preenchido = (tamFluxo + 15) / 16 * 16;
    const std::size_t brancos = static_cast<std::size_t>(preenchido - tamFluxo);
    // The trailer's size fields are filled before any data, because the trailer is only enciphered
    // after the stream.
    EscreveNumeroCampo(trailerArea + trailer::TamPreenchido.pos, trailer::TamPreenchido.tam, preenchido);
    EscreveNumeroCampo(trailerArea + trailer::Brancos.pos, trailer::Brancos.tam, brancos);

    // The digest covers the plain, padded bytes, taken before they are enciphered in place and
    // written.
    auto trata = [&](std::uint8_t* pedaco, std::size_t n) {
        if (AcrescentaSha1(&sha, pedaco, n) != Sha1Ok)
            return CodFalhaSha1;
        CifraBlocosAes(&aes, pedaco, pedaco, n);
        if (!EscreveTudo(saida.fd(), pedaco, n)) {
            log.Grava(1, "Ocorreu problema na gravacao do arquivo %s", selado.c_str());
            return CodGravacaoSelado;
        }
        return 1;
    };

    if (naMemoria) {
        // The blanks go after the caller's data, so memoria must hold up to 15 bytes beyond
        // tamBuf; tamBuf leaves this call as the padded size.
        std::memset(memoria + tamBuf, ' ', brancos);
        tamBuf += static_cast<std::int32_t>(brancos);
        if (int r = trata(memoria, static_cast<std::size_t>(tamBuf)); r != 1)
            return r;
    } else {
        // Sixteen bytes beyond a full piece leave room for the blanks added after a short last
        // piece.
        Bloco pedaco = AlocaBloco(PedacoSelo + 16);
        if (!pedaco)
            return CodSemMemoria;
        std::uint64_t lidos = 0;
        for (;;) {
            ssize_t n = LeTudo(entrada.fd(), pedaco.get(), PedacoSelo);
            if (n < 0) {
                log.Grava(1, "Ocorreu problema na leitura do arquivo %s", comprimido.c_str());
                return CodLeituraTrabalho;
            }
            std::size_t tam = static_cast<std::size_t>(n);
            lidos += tam;
            // A piece shorter than PedacoSelo is taken as the last, and only it receives the
            // blanks.
            const bool ultimo = tam < PedacoSelo;
            if (ultimo) {
                std::memset(pedaco.get() + tam, ' ', brancos);
                tam += brancos;
            }
            // The file must end where its size said: a piece out of blocks means it changed.
            if (tam % 16 != 0 || lidos > tamFluxo || (ultimo && lidos != tamFluxo)) {
                log.Grava(1, "Ocorreu problema na leitura do arquivo %s", comprimido.c_str());
                return CodLeituraTrabalho;
            }
            if (tam > 0)
                if (int r = trata(pedaco.get(), tam); r != 1)
                    return r;
            if (ultimo)
                break;
        }
        entrada.Fecha();
    }

    std::uint8_t resumo[20];
    if (ResultadoSha1(&sha, resumo) != Sha1Ok)
        return CodFalhaSha1;
    // The digest of the whole padded stream goes into the trailer before the trailer itself is
    // enciphered, so it is sealed with the data.
    std::memcpy(trailerArea + trailer::ResumoFluxo.pos, resumo, 20);

    std::uint8_t cifrado[TamTrailer];
    // The trailer is enciphered with the same context after the data, into a separate buffer, so
    // trailerArea stays plain for the caller.
    CifraBlocosAes(&aes, reinterpret_cast<const std::uint8_t*>(trailerArea), cifrado, TamTrailer);
    // On disk before the restart file says it is sealed: a resume sends what it finds here.
    if (!EscreveTudo(saida.fd(), cifrado, TamTrailer) || !Sincroniza(saida.fd()) || !saida.Fecha()) {
        log.Grava(1, "Ocorreu problema na gravacao do arquivo %s", selado.c_str());
        return CodGravacaoSelado;
    }
    return 1;
}

void ConverteTrailerAntigo(const char* antigo, char* atual) {
    // Moves an older trailer's fields to the current positions, both buffers spanning bytes 0 to
    // 511: for example, the older bytes 8 to 19 land at 12 to 23 behind a "0000" filler, and the
    // gaps the older layout lacks are filled with "0000", blanks or zeros.
    std::memcpy(atual + 0, antigo + 0, 8);
    std::memcpy(atual + 8, "0000", 4);
    std::memcpy(atual + 12, antigo + 8, 12);
    std::memcpy(atual + 24, "0000", 4);
    std::memcpy(atual + 28, antigo + 20, 242);
    std::memset(atual + 270, ' ', 9);
    std::memcpy(atual + 279, antigo + 262, 93);
    std::memcpy(atual + 372, "0000", 4);
    std::memcpy(atual + 376, antigo + 355, 30);
    std::memset(atual + 406, ' ', 14);
    std::memset(atual + 420, '0', 91);
    atual[511] = antigo[511];
}

bool PertenceAoUsuario(const EstadoBiblioteca& estado, const char* t) {
    // Either field matching is enough; a state string shorter than its trailer field cannot match.
    const bool usuario =
        estado.codUsuario.size() >= trailer::Usuario.tam &&
        std::memcmp(t + trailer::Usuario.pos, estado.codUsuario.data(), trailer::Usuario.tam) == 0;
    const bool subCodigo =
        estado.subCodigo.size() >= trailer::SubCodigo.tam &&
        std::memcmp(t + trailer::SubCodigo.pos, estado.subCodigo.data(), trailer::SubCodigo.tam) == 0;
    return usuario || subCodigo;
}

namespace {

int Decifra(const EstadoBiblioteca& estado, Log& log, std::int32_t& tamSaida, const std::string& recebido,
            const std::string& trabalho, unsigned char* memoria, const std::uint8_t* material,
            char* trailerArea) {
    ContextoAes aes;
    if (int r = PreparaContexto(material, aes); r != 1)
        return r;

    Descritor entrada = AbreLeitura(recebido);
    struct stat info {};
    if (!entrada.aberto() || ::fstat(entrada.fd(), &info) != 0) {
        log.Grava(1, "Arquivo recebido %s nao encontrado", recebido.c_str());
        return CodRecebidoRemovido;
    }
    const std::uint64_t tamanho = static_cast<std::uint64_t>(info.st_size);
    std::uint8_t bruto[TamTrailer];
    // The trailer is the last TamTrailer bytes; a smaller file is read from offset 0 and fails the
    // length check below, which keeps dados from wrapping.
    const off_t inicioTrailer = tamanho >= TamTrailer ? static_cast<off_t>(tamanho - TamTrailer) : 0;
    ssize_t lidos = ::pread(entrada.fd(), bruto, TamTrailer, inicioTrailer);
    if (lidos < static_cast<ssize_t>(TamTrailer)) {
        log.Grava(1, "Arquivo recebido %s corrompido %d / %d", recebido.c_str(), static_cast<int>(TamTrailer),
                  static_cast<int>(std::max<ssize_t>(lidos, 0)));
        return CodRecebidoCorrompido;
    }
    const std::uint64_t dados = tamanho - TamTrailer;

    char claro[TamTrailer];
    DecifraBlocosAes(&aes, bruto, reinterpret_cast<std::uint8_t*>(claro), TamTrailer);
    // A '1' at the layout position marks the current layout; any other byte is taken as the older
    // one and converted.
    if (claro[trailer::Layout.pos] == '1')
        std::memcpy(trailerArea, claro, TamTrailer);
    else
        ConverteTrailerAntigo(claro, trailerArea);

    // The conversion runs first, so ownership is read from the current positions even for an older
    // trailer.
    if (VersaoTabela == '4' && !PertenceAoUsuario(estado, trailerArea)) {
        log.Grava(1, "Arquivo nao pertence a este usuario");
        return CodNaoPertence;
    }

    // Sealed data comes in whole blocks, with at most 15 blanks after a stream that is not empty.
    std::uint64_t brancos = 0;
    if (!LeNumeroCampo(trailerArea + trailer::Brancos.pos, trailer::Brancos.tam, brancos) || brancos > 15 ||
        dados == 0 || dados % 16 != 0 || brancos >= dados) {
        log.Grava(1, "Arquivo recebido %s corrompido", recebido.c_str());
        return CodRecebidoCorrompido;
    }

    // Data of up to LimiteMemoriaSelo bytes is deciphered straight into memoria, which must then
    // hold all of dados, blanks included; larger data goes through a work file one piece at a
    // time.
    const bool naMemoria = dados <= static_cast<std::uint64_t>(LimiteMemoriaSelo);
    if (naMemoria && !memoria)
        return CodSemMemoria;
    Descritor saida;
    Bloco pedaco;
    if (!naMemoria) {
        saida = CriaArquivoTrabalho(trabalho);
        if (!saida.aberto()) {
            log.Grava(1, "Arquivo de trabalho %s nao pode ser aberto", trabalho.c_str());
            return CodTrabalhoNaoCriado;
        }
        pedaco = AlocaBloco(PedacoSelo);
        if (!pedaco)
            return CodSemMemoria;
    }

    ContextoSha1 sha;
    if (IniciaSha1(&sha) != Sha1Ok)
        return CodFalhaSha1;
    std::uint64_t feito = 0;
    while (feito < dados) {
        const std::size_t pedir =
            static_cast<std::size_t>(std::min<std::uint64_t>(PedacoSelo, dados - feito));
        // In memory each piece lands at its own offset, so memoria ends up holding the whole
        // padded stream.
        std::uint8_t* area = naMemoria ? memoria + feito : pedaco.get();
        ssize_t n = ::pread(entrada.fd(), area, pedir, static_cast<off_t>(feito));
        if (n < 0)
            n = 0;
        // The file shrank while it was read: what is missing cannot be unsealed.
        if (static_cast<std::size_t>(n) < pedir) {
            log.Grava(1, "Arquivo recebido %s corrompido", recebido.c_str());
            return CodRecebidoCorrompido;
        }
        // The digest is taken after deciphering, matching Cripto, which hashed the padded plain
        // bytes.
        DecifraBlocosAes(&aes, area, area, pedir);
        if (AcrescentaSha1(&sha, area, pedir) != Sha1Ok)
            return CodFalhaSha1;
        feito += pedir;
        if (!naMemoria) {
            // Only the last piece loses the blanks: with 48 bytes of data and 11 blanks in one
            // piece, 37 bytes are written.
            const std::size_t escrever = feito == dados ? pedir - static_cast<std::size_t>(brancos) : pedir;
            if (!EscreveTudo(saida.fd(), area, escrever)) {
                log.Grava(1, "Ocorreu problema na gravacao do arquivo %s", trabalho.c_str());
                return CodGravacaoTrabalho;
            }
        }
    }
    entrada.Fecha();
    if (!naMemoria && !saida.Fecha()) {
        log.Grava(1, "Ocorreu problema na gravacao do arquivo %s", trabalho.c_str());
        return CodGravacaoTrabalho;
    }

    std::uint8_t resumo[20];
    if (ResultadoSha1(&sha, resumo) != Sha1Ok)
        return CodFalhaSha1;
    // The digest is compared only after the work file is complete, so a mismatch leaves that file
    // written while the result is CodRecebidoCorrompido.
    if (std::memcmp(resumo, trailerArea + trailer::ResumoFluxo.pos, 20) != 0)
        return CodRecebidoCorrompido;
    if (naMemoria)
        tamSaida = static_cast<std::int32_t>(dados - brancos);
    return 1;
}

} // namespace

int DesCripto(const EstadoBiblioteca& estado, Log& log, std::int32_t& tamSaida, const std::string& recebido,
              const std::string& trabalho, unsigned char* memoria, const std::uint8_t* material,
              char* trailerArea) {
    // The size is zeroed before the call and again on failure, so a failed call never reports the
    // size of data it left in memoria.
    tamSaida = 0;
    int r = Decifra(estado, log, tamSaida, recebido, trabalho, memoria, material, trailerArea);
    if (r != 1) {
        tamSaida = 0;
        log.Grava(1, "Ocorreu o erro %d na descriptografia do arquivo %s", r, recebido.c_str());
    }
    return r;
}

int VerifTamArq(Log& log, const std::string& arquivo, char& tipo, int& maiorLinha, int& menorLinha,
                std::int64_t& tamanho, std::int64_t& linhas) {
    constexpr int PedacosSemLinha = 100;
    constexpr int MenorInicial = 99'999'999;
    // The type stays 'D' when more than 100 blocks pass before the first line pair, and on the
    // error returns; 'B' marks a disallowed byte and 'T' a file scanned to its end.
    tipo = 'D';
    maiorLinha = menorLinha = 0;
    tamanho = linhas = 0;

    Descritor f = AbreLeitura(arquivo);
    struct stat info {};
    if (!f.aberto() || ::fstat(f.fd(), &info) != 0) {
        log.Grava(1, "Arquivo %s nao encontrado", arquivo.c_str());
        return CodArquivoNaoEncontrado;
    }
    tamanho = static_cast<std::int64_t>(info.st_size);
    // One block covers the whole file when it is smaller than PedacoSelo; an empty file still gets
    // a one-byte block, reads nothing and ends as 'T' with no lines.
    const std::size_t tamBloco =
        static_cast<std::size_t>(std::min<std::int64_t>(std::max<std::int64_t>(tamanho, 1), PedacoSelo));
    Bloco bloco = AlocaBloco(tamBloco + 2'000);
    if (!bloco)
        return CodSemMemoria;
    menorLinha = MenorInicial;

    const auto& permitidos = TabelaPermitidos();
    std::int64_t posicao = 0;     // file offset of the block
    std::int64_t inicioLinha = 0; // file offset where the current line began
    int blocosSemLinha = 0;
    for (;;) {
        ssize_t n = -1;
        // Each block is read from posicao, since the previous block may have stopped at its last
        // line end with unread bytes after it; a seek that does not land there counts as a failed
        // read.
        if (::lseek(f.fd(), posicao, SEEK_SET) == posicao)
            n = LeTudo(f.fd(), bloco.get(), tamBloco);
        if (n < 0) {
            log.Grava(1, "Arquivo %s nao encontrado", arquivo.c_str());
            return CodArquivoNaoEncontrado;
        }
        if (n == 0)
            break;
        const std::uint8_t* p = bloco.get();
        // Every byte must be allowed; a carriage return (with the line feed after it, when that is
        // in the block) ends a line. A line feed of its own is not allowed.
        ssize_t ultimoCr = -1;
        for (ssize_t i = 0; i < n; ++i) {
            const std::uint8_t c = p[i];
            if (c == '\r') {
                ultimoCr = i;
                if (i + 1 < n && p[i + 1] == '\n')
                    ++i;
            } else if (!permitidos[c]) {
                tipo = 'B';
                maiorLinha = menorLinha = 0;
                return 1;
            }
        }
        // A block whose last line end lies before its last byte ends right after it; the rest is
        // read again with the next block. A carriage return that is the block's last byte stays
        // in it, so its line feed, at the start of the next block, stands alone.
        ssize_t comprimento = n;
        // With "AB\r\nCD" in a six-byte block, the last carriage return is at 2, the block ends at
        // 4, and "CD" starts the next one.
        if (ultimoCr >= 0 && ultimoCr < n - 1)
            comprimento = ultimoCr + (p[ultimoCr + 1] == '\n' ? 2 : 1);
        // Each carriage return and line feed pair is a line, measured from the previous line end.
        for (ssize_t i = 0; i < comprimento; ++i) {
            if (p[i] != '\r')
                continue;
            const std::int64_t cr = posicao + i;
            if (i + 1 < comprimento && p[i + 1] == '\n') {
                // The length excludes the line end and may span blocks, since inicioLinha keeps
                // the offset where the line began: for "AB\r\n" it is 2 - 0 = 2.
                const int c = static_cast<int>(std::min<std::int64_t>(cr - inicioLinha, MenorInicial));
                maiorLinha = std::max(maiorLinha, c);
                menorLinha = std::min(menorLinha, c);
                ++linhas;
                inicioLinha = cr + 2;
                ++i;
            } else {
                inicioLinha = cr + 1; // a lone carriage return ends a line that is not counted
            }
        }
        posicao += comprimento;
        // The end of the file comes first: exactly 101 blocks without a line are still text.
        if (posicao >= tamanho)
            break;
        if (linhas == 0 && ++blocosSemLinha > PedacosSemLinha) {
            menorLinha = 0;
            return 1;
        }
    }
    // A text file with no line pair reports menorLinha as 99,999,999 and maiorLinha as 0.
    tipo = 'T';
    return 1;
}

} // namespace qnt500
