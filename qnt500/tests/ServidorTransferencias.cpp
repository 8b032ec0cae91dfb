// The fake server's side of file transfers, from the request catalogue, the transfer record and
// the sealed file's layout: authorisation, identification and key material, the chunks of a send
// (kept in a file of the server's folder and checked whole at the end: unsealed, inflated, both
// digests and the trailer's fields), the chunks of a receive (served from a file the test offers,
// sealed by the server), and the receipts. Every field off the layout is recorded in Erros() and
// answered 602; an unknown identifier is answered 604, a chunk out of place 657, a file that does
// not check out at the end 653.
#include "qnt500/tests/ServidorFalso.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qnt500::teste {

namespace {

// The transfer record fills data bytes 55-199 of a request, since 55 + 145 = 200, so it ends
// exactly where the payload at 200 begins.
constexpr std::size_t PosReg = 55;
constexpr std::size_t TamReg = 145;

// True only when the string reaches pos + n and all n bytes are ASCII digits; a string that is too
// short gives false instead of being read past its end.
bool SoDigitos(const std::string& s, std::size_t pos, std::size_t n) {
    return s.size() >= pos + n &&
           std::all_of(s.begin() + static_cast<long>(pos), s.begin() + static_cast<long>(pos + n),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Like SoDigitos: a short string gives false, and otherwise all n bytes from pos must be blanks.
bool Brancos(const std::string& s, std::size_t pos, std::size_t n) {
    return s.size() >= pos + n && s.compare(pos, n, std::string(n, ' ')) == 0;
}

// Reads a fixed-width decimal field, so "00000000001234" gives 1234; a field that is too short or
// holds any non-digit gives 0, which then fails every comparison against a non-zero total or
// position.
std::uint64_t Num(const std::string& s, std::size_t pos, std::size_t n) {
    return SoDigitos(s, pos, n) ? std::stoull(s.substr(pos, n)) : 0;
}

// Zero-pads v to the width, so Campo(42, 8) gives "00000042"; identifiers and record positions are
// built with it.
std::string Campo(unsigned long long v, int largura) {
    char t[32];
    std::snprintf(t, sizeof t, "%0*llu", largura, v);
    return t;
}

// The record's fixed parts; the phase must be one of `fases`.
void ConfereRegistro(const std::string& r, const char* fases,
                     const std::function<void(bool, const char*)>& exige) {
    // The size is checked first, and the return keeps the indexed checks below from running on a
    // record of the wrong size; because the caller's exige keeps only the first failure, the order
    // of these checks decides which field a refusal names.
    exige(r.size() == TamReg, "tamanho do registro");
    if (r.size() != TamReg)
        return;
    exige(r.compare(0, 4, std::string(4, '\0')) == 0, "registro 0-3");
    exige(std::strchr(fases, r[4]) != nullptr, "fase do registro");
    exige(r.compare(5, 4, "3006") == 0, "versao do registro");
    exige(SoDigitos(r, 13, 8), "identificador do registro");
    exige(SoDigitos(r, 34, 14), "total do registro");
    exige(SoDigitos(r, 48, 14), "posicao do registro");
    exige(r[144] == '1', "registro 144");
}

// RespostaPara already copies the request's first 200 data bytes, so this overwrites bytes 55-199
// of that copy with the server's version of the record.
Resposta ComRegistro(const Pedido& p, const std::string& payload, const std::string& registro,
                     int codigo = 0) {
    Resposta r = RespostaPara(p, payload, codigo);
    r.dados.replace(PosReg, TamReg, registro);
    return r;
}

// A file that cannot be stat'ed counts as 0 bytes.
std::uint64_t TamanhoArquivo(const std::string& caminho) {
    struct stat info {};
    return ::stat(caminho.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

} // namespace

// Walks m_ordem so files come back in the order their identifiers were issued; offered files share
// that sequence and map but are skipped, and the entries are copied while the lock is held.
std::vector<ArquivoEnviado> ServidorFalso::Enviados() const {
    std::lock_guard trava(m_arquivosMutex);
    std::vector<ArquivoEnviado> v;
    for (const auto& id : m_ordem) {
        const auto& a = m_arquivos.at(id);
        if (!a.oferecido)
            v.push_back(a.envio);
    }
    return v;
}

// Draws from the same counter, under the same lock, as the identification request, so offered and
// sent files get distinct identifiers; the key material is derived from the identifier's number.
std::string ServidorFalso::Oferece(const std::string& origem, OpcoesSelo opcoes) {
    std::lock_guard trava(m_arquivosMutex);
    const std::string id = Campo(m_proximo++, 8);
    Arquivo a;
    a.material = MaterialDeChave(static_cast<std::uint32_t>(std::stoul(id)));
    a.oferecido = true;
    a.selado = m_pasta / (id + ".sel");
    opcoes.identificador = id;
    SelaArquivo(m_chaves, a.material, origem, a.selado, opcoes);
    // The sealed copy's size is the total that receive requests must declare and that chunks are
    // served up to.
    a.total = TamanhoArquivo(a.selado);
    m_arquivos[id] = a;
    m_ordem.push_back(id);
    return id;
}

// std::min keeps a position beyond what was received from raising the count; map::at throws
// std::out_of_range for an unknown identifier.
void ServidorFalso::RecuaEnvio(const std::string& identificador, std::uint64_t posicao) {
    std::lock_guard trava(m_arquivosMutex);
    auto& e = m_arquivos.at(identificador).envio;
    e.recebidos = std::min(e.recebidos, posicao);
    // The file on disk is cut to the same length, so a restart reports this count and the next
    // chunk is appended exactly there.
    if (::truncate(e.selado.c_str(), static_cast<off_t>(e.recebidos)) != 0)
        RegistraErro("RecuaEnvio: " + e.selado);
}

// An unknown identifier gives an empty path rather than an exception.
std::string ServidorFalso::Selado(const std::string& identificador) const {
    std::lock_guard trava(m_arquivosMutex);
    auto i = m_arquivos.find(identificador);
    return i == m_arquivos.end() ? std::string() : i->second.selado;
}

int ServidorFalso::RecepcoesConcluidas(const std::string& identificador) const {
    std::lock_guard trava(m_arquivosMutex);
    auto i = m_arquivos.find(identificador);
    return i == m_arquivos.end() ? 0 : i->second.concluidas;
}

std::vector<Recibo> ServidorFalso::Recibos() const {
    std::lock_guard trava(m_arquivosMutex);
    return m_recibos;
}

// Each request's fields are checked through exige, which keeps only the first failing field;
// recusa records it and answers 602. The whole handling runs under m_arquivosMutex, so the query
// methods never see a file half updated.
Resposta ServidorFalso::Transferencia(const Pedido& p, const std::string& nome) {
    auto& c = m_catalogo;
    const std::string& d = p.dados;
    std::string erro;
    auto exige = [&](bool condicao, const char* campo) {
        if (!condicao && erro.empty())
            erro = std::string(campo) + " de " + nome;
    };
    auto recusa = [&]() {
        RegistraErro(erro);
        return RespostaPara(p, "Campo invalido: " + erro, 602);
    };
    // Data shorter than 200 bytes leaves reg empty, and ConfereRegistro then refuses it on size
    // before any branch indexes into it.
    const std::string reg = d.size() >= PosReg + TamReg ? d.substr(PosReg, TamReg) : std::string();
    std::lock_guard trava(m_arquivosMutex);

    if (nome == "qnt-transacao-env") {
        exige(d.size() > 200, "tamanho");
        exige(Brancos(d, 51, 8) && Brancos(d, 71, 129), "posicoes 51-58 e 71-199");
        exige(d.compare(59, 12, c.codUsuario) == 0, "usuario 59-70");
        if (!erro.empty())
            return recusa();
        // A configured refusal code is returned only after the request's own fields have passed.
        if (c.codigoAutorizacao != 0)
            return RespostaPara(p, "Arquivo nao autorizado", c.codigoAutorizacao);
        // Laid out as the service does, with blanks and line ends that the library drops.
        return RespostaPara(p, "<DadosEnvio>\r\n   <CodigoDestinatario>" + c.destinatario +
                                   "</CodigoDestinatario>\r\n   <Transacao>" + c.transacao +
                                   "</Transacao>\r\n</DadosEnvio>\r\n");
    }

    // Identification: a 250-byte request in phase 0 with an all-zero identifier gets the next
    // identifier, and chaves starts at 1 because this reply already carries the key material.
    if (nome == "qnt-arquivo-con_ident") {
        exige(d.size() == 250, "tamanho");
        ConfereRegistro(reg, "0", exige);
        exige(reg.size() == TamReg && reg.compare(13, 8, "00000000") == 0, "identificador do registro");
        exige(reg.size() == TamReg && reg[92] == 'W', "registro 92");
        exige(reg.size() == TamReg && reg.compare(93, 12, c.codUsuario) == 0, "usuario do registro");
        exige(reg.size() == TamReg && reg.compare(105, 12, "000000000000") == 0, "destino do registro");
        exige(d.compare(200, 8, "00000000") == 0 && Brancos(d, 208, 42), "posicoes 200-249");
        if (!erro.empty())
            return recusa();
        const std::string id = Campo(m_proximo++, 8);
        Arquivo a;
        a.material = MaterialDeChave(static_cast<std::uint32_t>(std::stoul(id)));
        a.envio.identificador = id;
        a.envio.selado = m_pasta / (id + ".env");
        a.envio.chaves = 1;
        m_arquivos[id] = a;
        m_ordem.push_back(id);
        std::string resposta = reg;
        // The send requests later check for these exact values at record bytes 9-12, and they look
        // up the file by the identifier placed at 13-20.
        resposta.replace(9, 4, "0042");
        resposta.replace(13, 8, id);
        // Payload: the 8-digit identifier followed by the raw material bytes.
        return ComRegistro(p, id + std::string(a.material.begin(), a.material.end()), resposta);
    }

    if (nome == "qnt-obtem-chave") {
        // An 'e' at byte 49 marks the send side (250 bytes, phases 0, 2 or 3); any other byte
        // marks the receive side (208 bytes, phases 0, 4 or 5).
        const bool envio = d[49] == 'e';
        exige(d.size() == (envio ? 250u : 208u), "tamanho");
        ConfereRegistro(reg, envio ? "023" : "045", exige);
        exige(SoDigitos(d, 200, 8), "identificador 200-207");
        exige(!envio || Brancos(d, 208, 42), "posicoes 208-249");
        if (!erro.empty())
            return recusa();
        const std::string id = d.substr(200, 8);
        auto i = m_arquivos.find(id);
        // A send-side request for an offered file, or a receive-side request for a sent one, is
        // answered 604, just like an unknown identifier.
        if (i == m_arquivos.end() || i->second.oferecido == envio)
            return RespostaPara(p, "Arquivo desconhecido", 604);
        // Checked only after the lookup, so an unknown identifier gets 604 before a mismatched
        // record can get 602.
        exige(reg.compare(13, 8, id) == 0, "identificador do registro");
        if (!erro.empty())
            return recusa();
        ++i->second.envio.chaves;
        return ComRegistro(p, id + std::string(i->second.material.begin(), i->second.material.end()), reg);
    }

    if (nome == "qnt-envio-inicio" || nome == "qnt-envio-reinicio" || nome == "qnt-envio-transm" ||
        nome == "qnt-envio-fim") {
        const bool transm = nome == "qnt-envio-transm";
        // Phase 2 for a start, 9 for the end, and 3 for both a restart and a chunk.
        ConfereRegistro(reg, nome == "qnt-envio-inicio" ? "2" : nome == "qnt-envio-fim" ? "9" : "3", exige);
        exige(d.size() > 200, "tamanho");
        if (!erro.empty())
            return recusa();
        auto i = m_arquivos.find(reg.substr(13, 8));
        if (i == m_arquivos.end() || i->second.oferecido)
            return RespostaPara(p, "Arquivo desconhecido", 604);
        ArquivoEnviado& e = i->second.envio;
        exige(reg[92] == 'W', "registro 92");
        exige(reg.compare(93, 12, c.codUsuario) == 0, "usuario do registro");
        exige(reg.compare(105, 12, c.destinatario) == 0, "destino do registro");
        exige(reg.compare(9, 4, "0042") == 0, "registro 9-12");
        exige(reg[21] == 'T' || reg[21] == 'B' || reg[21] == 'D', "tipo do registro");
        exige(SoDigitos(reg, 22, 12), "data e hora do registro");
        if (!erro.empty())
            return recusa();
        // For the start, restart and end requests the payload is the sender's path; for a chunk it
        // is the chunk's bytes.
        const std::string carga = d.substr(200);

        // A start may be repeated: each one resets the count, empties the server's copy through
        // the truncating stream, and answers with position zero.
        if (nome == "qnt-envio-inicio") {
            e.caminho = carga;
            e.total = Num(reg, 34, 14);
            e.recebidos = 0;
            ++e.inicios;
            std::ofstream(e.selado, std::ios::binary | std::ios::trunc);
            std::string resposta = reg;
            resposta.replace(48, 14, Campo(0, 14));
            return ComRegistro(p, "", resposta);
        }
        // Except in chunks, the path must equal the one the last start named, and the total must
        // never change from the one declared there.
        exige(carga == e.caminho || transm, "caminho do arquivo");
        exige(Num(reg, 34, 14) == e.total, "total do registro");
        if (!erro.empty())
            return recusa();
        // The restart is told to continue after the bytes held, which after RecuaEnvio is the
        // length the copy was cut to.
        if (nome == "qnt-envio-reinicio") {
            ++e.reinicios;
            std::string resposta = reg;
            resposta.replace(48, 14, Campo(e.recebidos, 14));
            return ComRegistro(p, "", resposta);
        }
        if (transm) {
            const std::size_t n = carga.size();
            exige(n >= 1 && n <= 99'000, "tamanho do pedaco");
            if (!erro.empty())
                return recusa();
            // The record's position is where the chunk ends, not where it starts: with 1000 bytes
            // held, a 500-byte chunk must read 1500. A chunk that would pass the total is also
            // answered 657, and nothing is stored or counted.
            if (Num(reg, 48, 14) != e.recebidos + n || e.recebidos + n > e.total) {
                RegistraErro(nome + ": posicao " + reg.substr(48, 14) + " depois de " +
                             std::to_string(e.recebidos) + " com " + std::to_string(n) + " bytes");
                return RespostaPara(p, "Erro de sincronismo", 657);
            }
            // Flushed before the reply, so the copy on disk already matches recebidos when the
            // client sends its next request.
            std::ofstream f(e.selado, std::ios::binary | std::ios::app);
            f.write(carga.data(), static_cast<std::streamsize>(n));
            f.flush();
            e.recebidos += n;
            ++e.pedacos;
            return RespostaPara(p, "");
        }
        // The end: everything received, and the file must open and check out.
        if (Num(reg, 48, 14) != e.total || e.recebidos != e.total) {
            RegistraErro(nome + ": " + std::to_string(e.recebidos) + " de " + std::to_string(e.total) +
                         " bytes");
            return RespostaPara(p, "Arquivo incompleto", 657);
        }
        // With the check off, the file counts as concluded without being opened.
        if (!c.confereEnvios) {
            e.concluido = true;
            return RespostaPara(p, "");
        }
        e.reconstruido = m_pasta / (e.identificador + ".rec");
        // AbreSelado writes the rebuilt file and fills the trailer; a non-empty string it returns
        // is the failure, and the trailer fields are checked only when it is empty.
        std::string problema = AbreSelado(m_chaves, i->second.material, e.selado, e.reconstruido, e.trailer);
        const std::string& t = e.trailer;
        auto confere = [&](bool condicao, const char* campo) {
            if (!condicao && problema.empty())
                problema = std::string("trailer: ") + campo;
        };
        if (problema.empty()) {
            // The trailer's name field is the path cut or blank-padded to 150 bytes, so a 20-byte
            // path is followed by 130 blanks; the transaction is padded to 15 bytes in the same
            // way.
            std::string nomeTrailer = e.caminho.substr(0, 150);
            nomeTrailer.resize(150, ' ');
            confere(t.compare(0, 4, "3006") == 0, "versao");
            confere(t.compare(4, 4, "0042") == 0, "4-7");
            confere(t.compare(56, 150, nomeTrailer) == 0, "nome");
            confere(t.compare(206, 8, e.identificador) == 0, "identificador");
            std::string trx = c.transacao;
            trx.resize(15, ' ');
            confere(t.compare(264, 15, trx) == 0, "transacao");
            confere(t.compare(279, 12, c.codUsuario) == 0, "usuario");
            confere(t.compare(291, 12, c.destinatario) == 0, "destino");
            confere(t.compare(343, 10, "3.0.0.6000") == 0, "versao da biblioteca");
            confere(t[353] == 'W', "353");
            // The type byte in the trailer must match the type byte 21 of the end request's
            // record.
            confere(t[388] == reg[21], "tipo");
            confere(t.compare(386, 2, "F ") == 0 || t.compare(386, 2, "V ") == 0, "formato");
            confere(SoDigitos(t, 354, 12) && SoDigitos(t, 372, 14), "linhas");
            confere(t.compare(406, 14, c.subCodigo) == 0, "subcodigo");
            confere(t[40] == '/' && t[43] == '/' && t[50] == ':' && t[53] == ':', "data e hora");
        }
        // A file that fails keeps concluido false and stores the reason in erro for the test to
        // read.
        if (!problema.empty()) {
            e.erro = problema;
            RegistraErro(nome + " " + e.identificador + ": " + problema);
            return RespostaPara(p, "Arquivo invalido", 653);
        }
        e.concluido = true;
        return RespostaPara(p, "");
    }

    // Receive: a start or restart is 226 bytes and carries the subcode at 212, while a chunk or
    // the end is 212 bytes; a start is in phase 0 and every other request in phase 4.
    if (nome == "qnt-recepcao-inicio" || nome == "qnt-recepcao-reinicio" || nome == "qnt-recepcao-transm" ||
        nome == "qnt-recepcao-fim") {
        const bool inicio = nome == "qnt-recepcao-inicio" || nome == "qnt-recepcao-reinicio";
        exige(d.size() == (inicio ? 226u : 212u), "tamanho");
        ConfereRegistro(reg, nome == "qnt-recepcao-inicio" ? "0" : "4", exige);
        if (!erro.empty())
            return recusa();
        const std::string id = reg.substr(13, 8);
        // The name must be the identifier followed by ".rec" in either letter case; an identifier
        // that is unknown or was not offered is answered 652.
        exige(d.compare(200, 12, id + ".rec") == 0 || d.compare(200, 12, id + ".REC") == 0, "nome 200-211");
        exige(!inicio || d.compare(212, 14, c.subCodigo) == 0, "subcodigo 212-225");
        if (!erro.empty())
            return recusa();
        auto i = m_arquivos.find(id);
        if (i == m_arquivos.end() || !i->second.oferecido)
            return RespostaPara(p, "Arquivo nao encontrado", 652);
        Arquivo& a = i->second;
        std::string resposta = reg;
        if (inicio) {
            if (c.codigoRecepcao != 0)
                return RespostaPara(p, "Recepcao recusada", c.codigoRecepcao);
            // The start and the restart both get the sealed size as the total, but only the start
            // forces position zero, so a restart's own position comes back unchanged; bytes 62-73
            // are always set to a fixed value.
            resposta.replace(34, 14, Campo(a.total, 14));
            if (nome == "qnt-recepcao-inicio")
                resposta.replace(48, 14, Campo(0, 14));
            resposta.replace(62, 12, "120624103000");
            return ComRegistro(p, "", resposta);
        }
        exige(Num(reg, 34, 14) == a.total, "total do registro");
        if (!erro.empty())
            return recusa();
        const std::uint64_t posicao = Num(reg, 48, 14);
        // The end counts as a completed receive only when the position reaches the total.
        if (nome == "qnt-recepcao-fim") {
            exige(posicao == a.total, "posicao final");
            if (!erro.empty())
                return recusa();
            ++a.concluidas;
            return RespostaPara(p, "");
        }
        exige(posicao <= a.total, "posicao");
        if (!erro.empty())
            return recusa();
        // A chunk is served from the position up to pedacoRecepcao bytes, but never past the
        // total: with a total of 250000 and position 198000 it is min(99000, 52000) = 52000 bytes,
        // and a position equal to the total gives an empty chunk.
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(c.pedacoRecepcao, a.total - posicao));
        std::string pedaco(n, '\0');
        std::ifstream f(a.selado, std::ios::binary);
        f.seekg(static_cast<std::streamoff>(posicao));
        f.read(pedaco.data(), static_cast<std::streamsize>(n));
        return ComRegistro(p, pedaco, reg);
    }

    // Receipts: 225 bytes. The error form needs data 222-224 to equal the header's non-zero code
    // at 31-34 (for example "653" with "0653"), and the success form needs blanks there; the
    // identifier is not looked up among the files.
    if (nome == "qnt-docrecebidocliente-atu" || nome == "qnt-docrecebidocliente-err") {
        const bool falha = nome == "qnt-docrecebidocliente-err";
        exige(d.size() == 225, "tamanho");
        exige(Brancos(d, 51, 8) && Brancos(d, 71, 129), "posicoes 51-58 e 71-199");
        exige(d.compare(59, 12, c.codUsuario) == 0, "usuario 59-70");
        exige(SoDigitos(d, 200, 8), "identificador 200-207");
        exige(SoDigitos(d, 208, 14), "data e hora 208-221");
        const std::string& cab = p.cabAplicacao;
        if (falha) {
            exige(SoDigitos(d, 222, 3) && SoDigitos(cab, 31, 4) && Num(d, 222, 3) == Num(cab, 31, 4) &&
                      Num(cab, 31, 4) != 0,
                  "codigo do erro");
        } else {
            exige(Brancos(d, 222, 3), "posicoes 222-224");
        }
        if (!erro.empty())
            return recusa();
        Recibo r;
        r.erro = falha;
        r.identificador = d.substr(200, 8);
        r.carimbo = d.substr(208, 14);
        r.codigoCabecalho = static_cast<int>(Num(cab, 31, 4));
        r.codigoDados = falha ? d.substr(222, 3) : std::string();
        m_recibos.push_back(r);
        return RespostaPara(p, "");
    }

    // Any other request name is recorded as an error and answered 602.
    RegistraErro("pedido sem tratamento: " + nome);
    return RespostaPara(p, "Transacao invalida", 602);
}

} // namespace qnt500::teste
