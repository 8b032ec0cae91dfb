#include "qnt500/Transferencia.h"

#include "comum/Hex.h"
#include "qnt500/Arquivos.h"
#include "qnt500/Compressao.h"
#include "qnt500/Configuracao.h"
#include "qnt500/Cripto.h"
#include "qnt500/Erros.h"
#include "qnt500/Interface.h"
#include "qnt500/Mensagens.h"
#include "qnt500/Relogio.h"
#include "qnt500/Selo.h"
#include "qnt500/Transporte.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace qnt500 {

std::string NovoRegistro(const std::string& identificador) {
    std::string r(TamRegistro, '0');
    r[0] = r[1] = r[2] = r[3] = '\0';
    r[reg::Fase.pos] = '0';
    r.replace(reg::Versao.pos, reg::Versao.tam, VersaoProtocolo);
    PoeTexto(r, reg::Identificador, identificador);
    r[reg::Final.pos] = '1';
    return r;
}

std::uint64_t LeCampo(const std::string& registro, CampoRegistro campo) {
    // Read as the C library's conversion would: leading blanks, then digits up to the first other
    // character (a field the server left in another form reads as 0).
    std::uint64_t valor = 0;
    std::size_t i = campo.pos, fim = std::min(registro.size(), campo.pos + campo.tam);
    while (i < fim && registro[i] == ' ')
        ++i;
    for (; i < fim && registro[i] >= '0' && registro[i] <= '9'; ++i)
        valor = valor * 10 + static_cast<std::uint64_t>(registro[i] - '0');
    return valor;
}

void PoeCampo(std::string& registro, CampoRegistro campo, std::uint64_t valor) {
    EscreveNumeroCampo(registro.data() + campo.pos, campo.tam, valor);
}

void PoeTexto(std::string& registro, CampoRegistro campo, const std::string& texto) {
    std::string t = texto.substr(0, campo.tam);
    t.resize(campo.tam, ' ');
    registro.replace(campo.pos, campo.tam, t);
}

std::string NomeReinicio(const char* nomeReinicio) {
    if (!nomeReinicio)
        return {};
    return std::string(nomeReinicio, ::strnlen(nomeReinicio, TamNomeReinicio - 1));
}

void LimpaNomeReinicio(char* nomeReinicio) {
    if (nomeReinicio)
        nomeReinicio[0] = '\0';
}

namespace {

bool Digitos(const std::string& s, std::size_t n) {
    return s.size() >= n && std::all_of(s.begin(), s.begin() + static_cast<long>(n),
                                        [](char c) { return c >= '0' && c <= '9'; });
}

// Eight digits, "." and "rne" or "rnr": a plain name of the work folder.
bool NomeReinicioBemFormado(const std::string& nome) {
    return nome.size() == 12 && Digitos(nome, 8) &&
           (nome.compare(8, 4, ".rne") == 0 || nome.compare(8, 4, ".rnr") == 0);
}

bool Posterior(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

int LeReinicio(const std::string& pastaTrab, const std::string& nomeReinicio, ReinicioLido& lido) {
    if (!NomeReinicioBemFormado(nomeReinicio))
        return CodNomeReinicioInvalido;
    const std::string arquivo = pastaTrab + nomeReinicio;
    struct stat info {};
    if (::lstat(arquivo.c_str(), &info) != 0)
        return CodReinicioNaoEncontrado;
    if (!S_ISREG(info.st_mode))
        return CodLeituraReinicio;
    std::uint64_t tamanho = 0;
    Descritor f = AbreGuardado(arquivo, tamanho);
    if (!f.aberto())
        return CodReinicioNaoEncontrado;
    // Only a file the library itself may have left: one link, this user's (the resume rewrites it); of
    // the 300 bytes, or of those and a send's tie.
    if ((tamanho != TamArqReinicio && tamanho != TamArqReinicioEnvio) || ::fstat(f.fd(), &info) != 0 ||
        info.st_nlink != 1 || info.st_uid != ::geteuid())
        return CodLeituraReinicio;
    char area[TamArqReinicioEnvio];
    if (LeTudo(f.fd(), area, tamanho) != static_cast<ssize_t>(tamanho))
        return CodLeituraReinicio;
    std::string vinculo(area + TamArqReinicio, tamanho - TamArqReinicio);
    if (!vinculo.empty() && (!VinculoBemFormado(vinculo) || nomeReinicio.compare(8, 4, ".rne") != 0))
        return CodLeituraReinicio;
    // As the library writes it: the path, its terminator, blanks to the end.
    const char* resto = area + TamRegistro;
    const std::size_t tamResto = TamArqReinicio - TamRegistro;
    const std::size_t n = ::strnlen(resto, tamResto);
    if (n == tamResto || !std::all_of(resto + n + 1, resto + tamResto, [](char c) { return c == ' '; }))
        return CodLeituraReinicio;
    // A record of another identifier than its name's is not the restart of this transfer.
    if (std::memcmp(area + reg::Identificador.pos, nomeReinicio.data(), reg::Identificador.tam) != 0)
        return CodLeituraReinicio;
    lido.registro.assign(area, TamRegistro);
    lido.caminho.assign(resto, n);
    lido.alterado = info.st_mtim;
    lido.vinculo = std::move(vinculo);
    return 1;
}

int ExaminaReinicioEnvio(const std::string& pastaTrab, const std::string& nomeReinicio,
                         const std::string& caminho, ReinicioLido& lido, std::string* vinculoOrigem) {
    if (nomeReinicio.size() != 12 || nomeReinicio.compare(8, 4, ".rne") != 0)
        return CodNomeReinicioInvalido;
    int r = LeReinicio(pastaTrab, nomeReinicio, lido);
    if (r != 1)
        return r;
    if (lido.caminho != caminho)
        return CodNomeReinicioInvalido;
    const char fase = lido.registro[reg::Fase.pos];
    struct stat origem {};
    if (::stat(caminho.c_str(), &origem) != 0 || !S_ISREG(origem.st_mode))
        return CodArquivoNaoEncontrado;
    if (fase != '0' && fase != '2' && fase != '3')
        return CodLeituraReinicio;
    if (fase != '0') {
        // Sealed: the resume sends the sealed file, which must be the one the library left.
        std::uint64_t tamSelado = 0;
        Descritor selado = AbreGuardado(pastaTrab + nomeReinicio.substr(0, 8) + ".env", tamSelado);
        struct stat info {};
        if (!selado.aberto() || ::fstat(selado.fd(), &info) != 0 ||
            tamSelado != LeCampo(lido.registro, reg::Total) || Posterior(info.st_mtim, lido.alterado))
            return CodSeladoNaoEncontrado;
    }
    // The file to send must be the content the restart was made from (and, once sealed, what was
    // sealed): a restart of an earlier send under the same name, of other content, is never resumed
    // with this one, whatever its file times say. One without a tie cannot say what it was made from.
    if (lido.vinculo.empty() ||
        LeCampo(lido.vinculo, CampoRegistro{0, 20}) != static_cast<std::uint64_t>(origem.st_size))
        return CodNomeReinicioInvalido;
    std::string proprio;
    std::string& atual = vinculoOrigem ? *vinculoOrigem : proprio;
    if (atual.empty())
        atual = VinculoArquivo(caminho);
    if (atual.empty())
        return CodArquivoNaoEncontrado;
    return atual == lido.vinculo ? 1 : CodNomeReinicioInvalido;
}

void DescartaTransferencia(const std::string& pastaTrab, char* nomeReinicio) {
    const std::string nome = NomeReinicio(nomeReinicio);
    LimpaNomeReinicio(nomeReinicio);
    if (!NomeReinicioBemFormado(nome))
        return;
    const std::string base = pastaTrab + nome.substr(0, 8);
    const bool envio = nome.compare(8, 4, ".rne") == 0;
    static const char* const doEnvio[] = {".env", ".ccc"};
    static const char* const daRecepcao[] = {".rec", ".REC", ".ccc", ".tmp"};
    if (envio) {
        for (const char* extensao : doEnvio)
            ::unlink((base + extensao).c_str());
    } else {
        for (const char* extensao : daRecepcao)
            ::unlink((base + extensao).c_str());
    }
    ::unlink((pastaTrab + nome).c_str());
    // A rewrite of the restart file that an ended call left half done.
    if (ArquivoProprio(pastaTrab + nome + ".novo"))
        ::unlink((pastaTrab + nome + ".novo").c_str());
}

int AtualReinic(Log& log, int funcao, const std::string& pastaTrab, char* nomeReinicio, std::string& caminho,
                std::string& registro, const std::string& vinculo) {
    const std::string arquivo = pastaTrab + NomeReinicio(nomeReinicio);
    if (funcao == ReinicioApaga) {
        ::unlink(arquivo.c_str());
        LimpaNomeReinicio(nomeReinicio);
        return 1;
    }
    if (funcao == ReinicioLe) {
        ReinicioLido lido;
        const int r = LeReinicio(pastaTrab, NomeReinicio(nomeReinicio), lido);
        if (r == 1) {
            registro = std::move(lido.registro);
            caminho = std::move(lido.caminho);
            return 1;
        }
        if (r == CodReinicioNaoEncontrado)
            log.Grava(5, "Nao conseguiu abrir o arquivo %s", arquivo.c_str());
        else
            log.Grava(1, "ocorreu problema na leitura do arquivo %s", arquivo.c_str());
        DescartaTransferencia(pastaTrab, nomeReinicio);
        return r == CodNomeReinicioInvalido ? CodLeituraReinicio : r;
    }
    char area[TamArqReinicioEnvio];
    std::memset(area, ' ', sizeof area);
    std::memcpy(area, registro.data(), std::min(registro.size(), TamRegistro));
    const std::size_t n = std::min(caminho.size(), TamArqReinicio - TamRegistro - 1);
    std::memcpy(area + TamRegistro, caminho.data(), n);
    area[TamRegistro + n] = '\0';
    const std::size_t tamanho = vinculo.empty() ? TamArqReinicio : TamArqReinicioEnvio;
    std::memcpy(area + TamArqReinicio, vinculo.data(),
                std::min(vinculo.size(), TamArqReinicioEnvio - TamArqReinicio));
    // Written whole and synced before the call goes on: a new one only where the name is free, an
    // update only over the library's own file; never through a link.
    bool escrevendo = false;
    if (GravaInteiro(arquivo, area, tamanho, funcao == ReinicioCria, &escrevendo))
        return 1;
    const int erro = errno;
    if (funcao == ReinicioCria) {
        if (erro == EEXIST || (erro == EBUSY && !escrevendo)) {
            // Another transfer's restart file, or something that is none of the library's: it stays
            // as it is, and this transfer does not go on under that name.
            log.Grava(1,
                      erro == EEXIST ? "O arquivo de reinicio %s ja existe" : "O arquivo %s.novo ja existe",
                      arquivo.c_str());
            LimpaNomeReinicio(nomeReinicio);
            return CodReinicioNaoCriado;
        }
        if (!escrevendo) {
            log.Grava(5, "Nao conseguiu criar o arquivo %s", arquivo.c_str());
            // No file stands behind the name: the next call must start anew.
            DescartaTransferencia(pastaTrab, nomeReinicio);
            return CodReinicioNaoCriado;
        }
    }
    if (!escrevendo && (erro == ENOENT || erro == EEXIST)) {
        log.Grava(5, "Nao conseguiu abrir o arquivo %s", arquivo.c_str());
        DescartaTransferencia(pastaTrab, nomeReinicio);
        return CodReinicioNaoEncontrado;
    }
    // Nothing of this write stands under the name: the size in place is 0.
    log.Grava(1, "Ocorreu problema na gravacao do arquivo %s - Tam=%d / Ext=%d", arquivo.c_str(), 0,
              static_cast<int>(TamRegistro));
    DescartaTransferencia(pastaTrab, nomeReinicio);
    return CodGravacaoReinicio;
}

int PedeComRegistro(Sessao& s, const Requisicao& requisicao, int tamDados, int tamBuf, int indCrip,
                    const char* carga, std::size_t tamCarga, bool comRegistro) {
    MontaRequisicao(requisicao, s.estado, tamDados, s.pedido.data(), static_cast<std::size_t>(tamBuf), s.cab);
    if (comRegistro)
        std::memcpy(s.pedido.data() + PosRegistro, s.registro.data(), TamRegistro);
    if (carga && tamCarga > 0)
        std::memcpy(s.pedido.data() + PosPayload, carga, tamCarga);
    char mensagem[TamMensagem];
    const int r = EnvRecDados(s.estado, s.log, 0, TipoConexPadrao, FuncaoPadrao, tamBuf, indCrip,
                              s.pedido.data(), s.cab, mensagem);
    // A return code that is not a number (blanks, letters) reads as 0, or below it: the server's
    // answer is unusable, never a success.
    if (r <= 0) {
        s.log.Grava(1, "Codigo de retorno invalido (%.4s) na resposta a %s", s.cab + 31, requisicao.nome);
        return CodTransferenciaInconsistente;
    }
    return r;
}

int TamanhoResposta(const Sessao& s) {
    return static_cast<int>(LeNumero(s.cab + 26, 5));
}

void DataHoraArquivo(std::time_t instante, const char* formatoData, const char* formatoHora,
                     std::string& data, std::string& hora) {
    std::tm local{};
    localtime_r(&instante, &local);
    char texto[32];
    std::strftime(texto, sizeof texto, formatoData, &local);
    data = texto;
    std::strftime(texto, sizeof texto, formatoHora, &local);
    hora = texto;
}

std::string CarimboAgora() {
    const std::time_t agora = Agora();
    std::tm local{};
    localtime_r(&agora, &local);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y%m%d%H%M%S", &local);
    return texto;
}

namespace {

bool Vazio(const char* texto) {
    return !texto || !*texto;
}

std::string ComSeparador(const char* pasta) {
    std::string p = pasta;
    if (p.back() != '/')
        p += '/';
    return p;
}

// A name to send is a file of the origin folder: no folder part, nothing that climbs out.
bool NomeDeArquivoSimples(const std::string& nome) {
    return !nome.empty() && nome.find('/') == std::string::npos && nome != "." && nome != "..";
}

// The password block of the logon: the ticket's 32 hexadecimal characters as one AES block,
// decrypted with the ticket key; its first 8 bytes.
void BlocoSenhaDoTicket(const char* ticket, std::uint8_t* bloco) {
    std::uint8_t cifrado[16];
    comum::DeHexFixo(ticket, 16, cifrado);
    const Configuracao& c = ConfiguracaoAtual();
    ContextoAes aes;
    PreparaChaveAes(&aes, c.Exige(c.chaveTicket, "ticket.chave").data(), 128);
    std::uint8_t claro[16];
    DecifraBlocoAes(&aes, cifrado, claro);
    std::memcpy(bloco, claro, 8);
    std::memset(claro, 0, sizeof claro);
}

void FalhaEntrada(Log& log, int codigo, char* mensagem) {
    TextoErroNubrixel(codigo, mensagem);
    log.Grava(1, "Ocorreu o erro - %s", SemBrancosFinais(TextoCodigo(codigo)).c_str());
}

void FechaConexao() {
    char area[PosTextoErro + TamTextoErro];
    char cab[TamCabAplicacao];
    std::memset(cab, '0', sizeof cab);
    EnvRecDadosCliProxy(TipoConexPadrao, 4, DadosProxy{}, static_cast<int>(sizeof area), 2, VersaoTabela,
                        area, cab);
}

// How many times one call begins its exchange with the server anew after the connection was lost
// between two of its requests (before the next one went).
constexpr int RecomecosDaTroca = 3;

void AvisaRecomeco(Log& log) {
    log.Grava(1, "Conexao com o servidor perdida entre dois pedidos; novo logon numa nova conexao");
}

// The direction's work between logon and the end of the call (inside the progress window). A
// request that found the exchange's connection gone (CodTrocaSemConexao) ends it: the caller
// begins the exchange again. The receipt, which follows a receive whatever its result, is sent
// after a new logon in that case, not the receive again.
int Transfere(Sessao& s, char opcao, char* arquivo, const std::function<int()>& logon) {
    if (opcao == 'e') {
        s.log.Grava(1, "Enviando arquivo %s", arquivo);
        return ProcEnvArq(s, arquivo);
    }
    // The identifier of the receipt is that of the file actually worked: a resume works the
    // restart name's file, and the file-name argument is rewritten to it.
    s.log.Grava(1, "Recebendo arquivo %s", arquivo);
    const int r = ProcRecArq(s, arquivo);
    if (r == CodTrocaSemConexao || r == CodNaoPertenceServidor)
        return r;
    const std::string identificador(arquivo, 8);
    int recibo = ConfirmaRecebimento(s, r, identificador);
    for (int i = 1; recibo == CodTrocaSemConexao && i < RecomecosDaTroca; ++i) {
        AvisaRecomeco(s.log);
        if (logon() != 1)
            break;
        recibo = ConfirmaRecebimento(s, r, identificador);
    }
    if (recibo != 1)
        s.log.Grava(1, "Nao foi possivel registrar recebimento do arquivo %s", arquivo);
    return r;
}

} // namespace

int ReinicioRetomavel(const char* nomeReinicio, const char* dirOrig, const char* dirTrab,
                      const char* arquivo) {
    // The same limits as the send's entry: what NubrixelDLL would refuse is not resumable.
    if (Vazio(nomeReinicio) || Vazio(dirOrig) || Vazio(dirTrab) || Vazio(arquivo) ||
        std::strlen(dirOrig) > MaxPastaOrigem || !NomeDeArquivoSimples(arquivo))
        return 0;
    // The whole text is the name: one that goes on past its twelve characters is not taken by them.
    if (::strnlen(nomeReinicio, TamNomeReinicio) != TamNomeReinicio - 1)
        return 0;
    const std::string caminho = ComSeparador(dirOrig) + arquivo;
    if (caminho.size() > MaxCaminhoEnvio)
        return 0;
    ReinicioLido lido;
    return ExaminaReinicioEnvio(ComSeparador(dirTrab), NomeReinicio(nomeReinicio), caminho, lido) == 1 ? 1
                                                                                                       : 0;
}

namespace {

bool NomeReinicioEnvio(const std::string& nome) {
    return nome.size() == 12 && Digitos(nome, 8) && nome.compare(8, 4, ".rne") == 0;
}

// One pass over the work folder for the one kept send of `arquivo` whose name `fora` does not take:
// only names of the send's restart pattern are looked at, and only regular files are read, by the
// reader the resume uses (the file to send read once, for its tie). Of several, none: no file time
// tells which one a call made.
int ProcuraReinicioExceto(const char* dirOrig, const char* dirTrab, const char* arquivo,
                          const std::function<bool(const std::string&)>& fora, char* nomeReinicio) {
    if (!nomeReinicio)
        return 0;
    LimpaNomeReinicio(nomeReinicio);
    // The same limits as the send's entry and as the check of a given name.
    if (Vazio(dirOrig) || Vazio(dirTrab) || Vazio(arquivo) || std::strlen(dirOrig) > MaxPastaOrigem ||
        !NomeDeArquivoSimples(arquivo))
        return 0;
    const std::string caminho = ComSeparador(dirOrig) + arquivo;
    if (caminho.size() > MaxCaminhoEnvio)
        return 0;
    const std::string pastaTrab = ComSeparador(dirTrab);
    DIR* pasta = ::opendir(pastaTrab.c_str());
    if (!pasta)
        return 0;
    std::string achado, vinculo;
    int achados = 0;
    while (const dirent* e = ::readdir(pasta)) {
        const std::string nome = e->d_name;
        if (!NomeReinicioEnvio(nome) || fora(nome))
            continue;
        if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN)
            continue;
        ReinicioLido lido;
        if (ExaminaReinicioEnvio(pastaTrab, nome, caminho, lido, &vinculo) != 1)
            continue;
        achado = nome;
        ++achados;
    }
    ::closedir(pasta);
    if (achados != 1)
        return 0;
    const std::string& melhor = achado;
    std::memcpy(nomeReinicio, melhor.c_str(), TamNomeReinicio);
    return 1;
}

} // namespace

int ProcuraReinicio(const char* dirOrig, const char* dirTrab, const char* arquivo, char* nomeReinicio) {
    return ProcuraReinicioExceto(
        dirOrig, dirTrab, arquivo, [](const std::string&) { return false; }, nomeReinicio);
}

int ListaReinicios(const char* dirTrab, std::string& lista) {
    lista.clear();
    if (Vazio(dirTrab))
        return 0;
    DIR* pasta = ::opendir(ComSeparador(dirTrab).c_str());
    if (!pasta)
        return 0;
    std::vector<std::string> nomes;
    errno = 0;
    while (const dirent* e = ::readdir(pasta)) {
        if (NomeReinicioEnvio(e->d_name))
            nomes.emplace_back(e->d_name);
        errno = 0;
    }
    // A folder that could not be read to its end gives no listing: a name left out would pass for new.
    const bool inteira = errno == 0;
    ::closedir(pasta);
    if (!inteira)
        return 0;
    std::sort(nomes.begin(), nomes.end());
    for (const std::string& n : nomes) {
        if (!lista.empty())
            lista += ' ';
        lista += n;
    }
    return 1;
}

int ProcuraReinicioNovo(const char* dirOrig, const char* dirTrab, const char* arquivo, const char* antes,
                        char* nomeReinicio) {
    if (nomeReinicio)
        LimpaNomeReinicio(nomeReinicio);
    if (!antes || !nomeReinicio)
        return 0;
    // The listing as ListaReinicios writes it: names of the pattern, one blank between two. Anything
    // else is no listing of the library's, and nothing is taken for new against it.
    std::vector<std::string> presentes;
    const std::string texto = antes;
    for (std::size_t i = 0; i < texto.size();) {
        const std::size_t fim = std::min(texto.find(' ', i), texto.size());
        const std::string nome = texto.substr(i, fim - i);
        if (!NomeReinicioEnvio(nome) || (fim < texto.size() && fim + 1 == texto.size()))
            return 0;
        presentes.push_back(nome);
        i = fim + 1;
    }
    std::sort(presentes.begin(), presentes.end());
    return ProcuraReinicioExceto(
        dirOrig, dirTrab, arquivo,
        [&](const std::string& nome) { return std::binary_search(presentes.begin(), presentes.end(), nome); },
        nomeReinicio);
}

int NubrixelDLL(EstadoBiblioteca& estado, Log& log, const char* opcaoArg, const char* ticket,
                char* nomeReinicio, const char* dirOrig, const char* dirDest, const char* dirTrab,
                const char* dirProb, char* arquivo, char* mensagem) {
    LimpaMensagem(mensagem);
    if (!estado.registrado) {
        TextoErroNubrixel(CodNaoRegistrado, mensagem);
        return CodNaoRegistrado;
    }
    log.Grava(1, "***** NubrixelDLL inicializando - parametros recebidos:");

    const char opcao =
        Vazio(opcaoArg) ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(opcaoArg[0])));
    estado.opcao = opcao;
    log.Grava(1, "Opcao=%c", opcao);
    if (opcao != 'e' && opcao != 'r') {
        FalhaEntrada(log, CodOpcaoInvalida, mensagem);
        return CodOpcaoInvalida;
    }
    if (Vazio(ticket)) {
        FalhaEntrada(log, CodSemTicket, mensagem);
        return CodSemTicket;
    }

    Sessao s(estado, log);
    int falhaPasta = 1;
    auto testa = [&](const std::string& pasta) {
        int r = TestaDiretorio(log, pasta);
        if (r != 1)
            falhaPasta = r;
    };
    if (Vazio(dirTrab)) {
        FalhaEntrada(log, CodSemPastaTrabalho, mensagem);
        return CodSemPastaTrabalho;
    }
    s.pastaTrab = ComSeparador(dirTrab);
    log.Grava(1, "Dir Trab=%s", s.pastaTrab.c_str());
    testa(s.pastaTrab);
    if (Vazio(dirProb)) {
        FalhaEntrada(log, CodSemPastaProblemas, mensagem);
        return CodSemPastaProblemas;
    }
    s.pastaProb = ComSeparador(dirProb);
    log.Grava(1, "Dir Prob=%s", s.pastaProb.c_str());
    testa(s.pastaProb);
    if (opcao == 'e') {
        if (Vazio(dirOrig) || std::strlen(dirOrig) > MaxPastaOrigem) {
            FalhaEntrada(log, CodSemPastaOrigem, mensagem);
            return CodSemPastaOrigem;
        }
        s.pastaOrig = ComSeparador(dirOrig);
        log.Grava(1, "Dir Orig=%s", s.pastaOrig.c_str());
        testa(s.pastaOrig);
    } else {
        if (Vazio(dirDest) || std::strlen(dirDest) > MaxPastaOrigem) {
            TextoErroNubrixel(CodSemPastaDestino, mensagem);
            log.GravaBruto(1, mensagem, TamMensagem);
            return CodSemPastaDestino;
        }
        s.pastaDest = ComSeparador(dirDest);
        log.Grava(1, "Dir Dest=%s", s.pastaDest.c_str());
        testa(s.pastaDest);
    }
    if (falhaPasta != 1) {
        TextoErroNubrixel(falhaPasta, mensagem);
        return falhaPasta;
    }

    // Without a buffer of the caller the transfer still runs; it just cannot be resumed.
    char reinicioLocal[TamNomeReinicio] = {};
    s.nomeReinicio = nomeReinicio ? nomeReinicio : reinicioLocal;
    std::string reinicio = NomeReinicio(s.nomeReinicio);
    if (!reinicio.empty()) {
        if (reinicio.size() >= 8 && reinicio.compare(0, 8, "        ") == 0) {
            LimpaNomeReinicio(s.nomeReinicio);
        } else {
            const char* extensao = opcao == 'e' ? ".rne" : ".rnr";
            if (reinicio.size() != 12 || !Digitos(reinicio, 8) || reinicio.compare(8, 4, extensao) != 0) {
                FalhaEntrada(log, CodNomeReinicioInvalido, mensagem);
                return CodNomeReinicioInvalido;
            }
            log.Grava(1, "Arq. reinicio=%s", reinicio.c_str());
        }
    }

    if (Vazio(arquivo)) {
        FalhaEntrada(log, CodNomeArquivoInvalido, mensagem);
        return CodNomeArquivoInvalido;
    }
    log.Grava(1, "Arquivo=%s", arquivo);
    const std::string nome = arquivo;
    const bool nomeRuim = opcao == 'e'
                              ? !NomeDeArquivoSimples(nome)
                              : (nome.size() < 12 || !Digitos(nome, 8) ||
                                 (nome.compare(8, 4, ".rec") != 0 && nome.compare(8, 4, ".REC") != 0));
    if (nomeRuim) {
        FalhaEntrada(log, CodNomeArquivoInvalido, mensagem);
        return CodNomeArquivoInvalido;
    }

    std::uint8_t bloco[8];
    try {
        BlocoSenhaDoTicket(ticket, bloco);
    } catch (const ErroBiblioteca& e) {
        RegistraUltimoErro(e.what());
        FalhaEntrada(log, e.codigo(), mensagem);
        return e.codigo();
    }

    int r;
    const std::string usuario = estado.codUsuario;
    try {
        // The window is up from the first connection on: the logon's attempts and the waits
        // between them are told in it, not behind a window that cannot repaint.
        AbreJanelaProgresso(opcao == 'e' ? "Nubrixel enviando arquivo" : "Nubrixel recebendo arquivo");
        const auto logon = [&] { return EfetuaLogon(estado, log, usuario.c_str(), bloco); };
        // A connection lost between two requests: the exchange begins again with a logon on a new
        // connection, and the transfer goes on from its restart name (a send asks the server where
        // it stands); the request that found it gone was not sent.
        for (int vez = 1;; ++vez) {
            r = logon();
            if (r == 1) {
                s.pedido.resize(static_cast<std::size_t>(TamDadosTransferencia));
                r = Transfere(s, opcao, arquivo, logon);
            }
            if (r != CodTrocaSemConexao)
                break;
            if (vez == RecomecosDaTroca) {
                r = CodErroConexao;
                break;
            }
            AvisaRecomeco(log);
        }
        std::memset(bloco, 0, sizeof bloco);
        FechaJanelaProgresso();
    } catch (const std::bad_alloc&) {
        std::memset(bloco, 0, sizeof bloco);
        FechaJanelaProgresso();
        r = CodSemMemoria;
    } catch (...) {
        // The connection must not stay half-used; the export turns the failure into its code.
        std::memset(bloco, 0, sizeof bloco);
        FechaJanelaProgresso();
        FechaConexao();
        throw;
    }

    if (r == 1) {
        const char* texto = opcao == 'e' ? "Arquivo enviado OK" : "Arquivo recebido OK";
        EscreveMensagem(mensagem, texto);
        log.Grava(1, "%s", texto);
    } else {
        TextoErroNubrixel(r, mensagem);
        log.Grava(1, "Ocorreu o erro - %s", SemBrancosFinais(TextoCodigo(r)).c_str());
    }
    FechaConexao();
    return r;
}

} // namespace qnt500
