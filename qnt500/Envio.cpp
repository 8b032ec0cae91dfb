// The send direction: authorisation, identification and key material, preparation (measure,
// compress, seal), and the transmission of the sealed file in chunks from the position that the
// server reports.
#include "qnt500/Transferencia.h"

#include "qnt500/Arquivos.h"
#include "qnt500/Compressao.h"
#include "qnt500/Interface.h"
#include "qnt500/Mensagens.h"
#include "qnt500/Relogio.h"
#include "qnt500/Selo.h"
#include "qnt500/Transporte.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace qnt500 {

namespace {

// The server's answer to the authorisation query for a file it does not take.
constexpr int CodRecusaDoServidor = 510;

struct Autorizacao {
    std::string destino;   // CodigoDestinatario
    std::string transacao; // Transacao
};

// The authorisation query (VerifEnvio): 1 with the destination code and the transaction, 569 when
// the server refuses the file, 561/888 for a reply without its values, or the request's code.
int VerifEnvio(Sessao& s, const std::string& arquivo, Autorizacao& a) {
    const std::size_t maxNome = static_cast<std::size_t>(TamDadosPadrao) - PosPayload;
    if (arquivo.size() > maxNome)
        return CodNomeExtenso;
    MontaRequisicao(ReqTransacaoEnv, s.estado, static_cast<int>(PosPayload + arquivo.size()), s.pedido.data(),
                    TamDadosPadrao, s.cab);
    std::memcpy(s.pedido.data() + 59, s.estado.codUsuario.data(), 12);
    std::memcpy(s.pedido.data() + PosPayload, arquivo.data(), arquivo.size());
    char mensagem[TamMensagem];
    int r = EnvRecDados(s.estado, s.log, 0, TipoConexPadrao, FuncaoPadrao, TamDadosPadrao, 2, s.pedido.data(),
                        s.cab, mensagem);
    if (r == CodRecusaDoServidor)
        return CodNaoAutorizado;
    if (r != 1)
        return r;

    // The reply's text without blanks and line ends (from data position 201 on).
    const std::size_t fim = static_cast<std::size_t>(std::clamp(TamanhoResposta(s), 0, TamDadosPadrao));
    std::string texto;
    if (fim > PosPayload) {
        texto += s.pedido[PosPayload];
        for (std::size_t i = PosPayload + 1; i < fim; ++i) {
            const char c = s.pedido[i];
            if (c != ' ' && c != '\r' && c != '\n')
                texto += c;
        }
    }
    std::string bloco;
    std::size_t pos = 0;
    if ((r = ObtemBlocoXML(texto, "<DadosEnvio>", bloco, pos)) != 1)
        return r;
    if ((r = ObtemDadoXML(bloco, "<CodigoDestinatario>", a.destino, pos)) != 1)
        return r;
    if ((r = ObtemDadoXML(bloco, "<Transacao>", a.transacao, pos)) != 1)
        return r;
    // Fixed-width fields of the record and the trailer: a value that does not fit is refused, not cut.
    if (a.destino.size() > reg::Destino.tam || a.transacao.size() > trailer::Transacao.tam)
        return CodTagAusente;
    return 1;
}

// A file the server does not take goes to the problem folder, stamped with the time.
int NaoAutorizado(Sessao& s, const std::string& arquivo, const std::string& caminho) {
    s.log.Grava(1, "Arquivo %s nao autorizado para transmitir", arquivo.c_str());
    s.log.Grava(1, "Movido para pasta %s", s.pastaProb.c_str());
    const std::string alvo = s.pastaProb + arquivo + "." + CarimboAgora();
    ::unlink(alvo.c_str());
    if (MoveArquivo(s.log, caminho, alvo) != 0)
        s.log.Grava(1, "O arquivo %s continua na pasta de origem", caminho.c_str());
    return CodNaoAutorizado;
}

void PoeNoTrailer(char* t, CampoTrailer campo, const std::string& texto) {
    std::memcpy(t + campo.pos, texto.data(), std::min(texto.size(), campo.tam));
}

// Phase "0": measure, compress and seal the file with this key material; phase "2" after it.
int Prepara(Sessao& s, const std::string& caminho, const std::string& identificador, const Autorizacao& a,
            const std::string& comprimido, const std::string& selado) {
    std::unique_ptr<unsigned char[]> memoria(new (std::nothrow) unsigned char[TamMemoriaTransferencia]);
    if (!memoria)
        return CodSemMemoria;

    struct stat info {};
    if (::stat(caminho.c_str(), &info) != 0)
        return CodArquivoNaoEncontrado;
    char t[TamTrailer];
    std::memset(t, ' ', sizeof t);
    PoeNoTrailer(t, trailer::Versao, VersaoProtocolo);
    PoeNoTrailer(t, trailer::DoServidor, s.registro.substr(reg::DoServidor.pos, reg::DoServidor.tam));
    t[trailer::Layout.pos] = '1';
    PoeNoTrailer(t, trailer::Nome, caminho);
    PoeNoTrailer(t, trailer::Identificador, identificador);
    PoeNoTrailer(t, trailer::Transacao, a.transacao);
    PoeNoTrailer(t, trailer::Usuario, s.estado.codUsuario.substr(0, 12));
    std::string destino = a.destino;
    destino.resize(trailer::Destino.tam, ' ');
    PoeNoTrailer(t, trailer::Destino, destino);
    PoeNoTrailer(t, trailer::VersaoBib, VersaoBiblioteca);
    PoeNoTrailer(t, trailer::SubCodigo, s.estado.subCodigo);
    std::string data, hora;
    DataHoraArquivo(info.st_mtime, "%d/%m/%Y", "%H:%M:%S", data, hora);
    PoeNoTrailer(t, trailer::Data, data);
    PoeNoTrailer(t, trailer::Hora, hora);
    EscreveNumeroCampo(t + trailer::TamOrigem.pos, trailer::TamOrigem.tam,
                       static_cast<std::uint64_t>(info.st_size));

    char tipo = 'D';
    int maior = 0, menor = 0;
    std::int64_t tamanho = 0, linhas = 0;
    VerifTamArq(s.log, caminho, tipo, maior, menor, tamanho, linhas);
    t[trailer::MarcaW.pos] = 'W';
    EscreveNumeroCampo(t + trailer::MenorLinha.pos, trailer::MenorLinha.tam,
                       static_cast<std::uint64_t>(menor));
    EscreveNumeroCampo(t + trailer::MaiorLinha.pos, trailer::MaiorLinha.tam,
                       static_cast<std::uint64_t>(maior));
    EscreveNumeroCampo(t + trailer::Linhas.pos, trailer::Linhas.tam, static_cast<std::uint64_t>(linhas));
    PoeNoTrailer(t, trailer::Formato, menor == maior ? "F " : "V ");
    t[trailer::Tipo.pos] = tipo;
    s.registro[reg::Tipo.pos] = tipo;

    if (ConsultaCancelamento(99, 0, "Preparando o arquivo...") == 0)
        return CodCancelado;
    // The work files of this identifier: a part left by an earlier call of this very send is done
    // again; a name taken by anything else (a link, a pipe, a folder, another's file) stops the send.
    if (!LiberaNome(comprimido)) {
        s.log.Grava(1, "Arquivo de trabalho %s nao pode ser criado: o nome esta ocupado", comprimido.c_str());
        return CodTrabalhoNaoCriado;
    }
    if (!LiberaNome(selado)) {
        s.log.Grava(1, "Arquivo de saida %s nao pode ser criado: o nome esta ocupado", selado.c_str());
        return CodSeladoNaoCriado;
    }

    std::int32_t tamBuf = static_cast<std::int32_t>(LimiteMemoriaSelo);
    unsigned char resumo[20];
    const char modo[2] = {tipo, '\0'};
    // What the compression read must be the content the restart was tied to when it was made (and the
    // trailer measured above): a file written meanwhile would be sealed with another's measures.
    std::string vinculo;
    if (ProcZip(tamBuf, 'C', modo, caminho.c_str(), comprimido.c_str(), memoria.get(), resumo, SemLimiteZip,
                true, &vinculo) != ZipOk) {
        ::unlink(comprimido.c_str());
        return CodCompressao;
    }
    std::memcpy(t + trailer::ResumoOrigem.pos, resumo, 20);
    if (vinculo != s.vinculo) {
        ::unlink(comprimido.c_str());
        s.log.Grava(1, "O arquivo %s foi alterado enquanto era preparado", caminho.c_str());
        DescartaTransferencia(s.pastaTrab, s.nomeReinicio);
        return CodArquivoEmUso;
    }

    if (ConsultaCancelamento(99, 0, "Criptografando...") == 0) {
        ::unlink(comprimido.c_str());
        return CodCancelado;
    }
    int r = Cripto(s.log, tamBuf, comprimido, selado, s.material.data(), t, memoria.get());
    memoria.reset();
    ::unlink(comprimido.c_str());
    if (r != 1) {
        ::unlink(selado.c_str());
        return r;
    }
    s.registro[reg::Fase.pos] = '2';

    struct stat sel {};
    if (::stat(selado.c_str(), &sel) != 0)
        return CodSeladoNaoEncontrado;
    PoeCampo(s.registro, reg::Total, static_cast<std::uint64_t>(sel.st_size));
    DataHoraArquivo(sel.st_mtime, "%d%m%y", "%H%M%S", data, hora);
    PoeTexto(s.registro, reg::Data, data);
    PoeTexto(s.registro, reg::Hora, hora);
    std::string caminhoReinicio = caminho;
    return AtualReinic(s.log, ReinicioAtualiza, s.pastaTrab, s.nomeReinicio, caminhoReinicio, s.registro,
                       s.vinculo);
}

// The transmission (EnvArq): start or restart, chunks from the server's position, end.
int EnvArq(Sessao& s, const std::string& selado, const std::string& caminho) {
    // The sealed file was left by an earlier call: only a regular file of its own is sent.
    std::uint64_t tamSelado = 0;
    Descritor f = AbreGuardado(selado, tamSelado);
    if (!f.aberto()) {
        s.log.Grava(1, "Arquivo a ser enviado %s nao encontrado", selado.c_str());
        DescartaTransferencia(s.pastaTrab, s.nomeReinicio);
        return CodSeladoNaoEncontrado;
    }
    const bool reinicio = s.registro[reg::Fase.pos] == '3';
    const int tamCaminho = static_cast<int>(PosPayload + caminho.size());
    int r = PedeComRegistro(s, reinicio ? ReqEnvioReinicio : ReqEnvioInicio, tamCaminho,
                            TamDadosTransferencia, 2, caminho.data(), caminho.size());
    if (r != 1)
        return r;
    s.registro.assign(s.pedido.data() + PosRegistro, TamRegistro);
    std::uint64_t posicao = reinicio ? LeCampo(s.registro, reg::Feito) : 0;
    const std::uint64_t total = LeCampo(s.registro, reg::Total);
    // A position the sealed file does not reach cannot be continued from.
    if (posicao > tamSelado) {
        s.log.Grava(1, "Posicao de reinicio %llu alem do arquivo %s",
                    static_cast<unsigned long long>(posicao), selado.c_str());
        return CodTransferenciaInconsistente;
    }
    if (::lseek(f.fd(), static_cast<off_t>(posicao), SEEK_SET) < 0)
        return CodLeituraTrabalho;
    s.registro[reg::Fase.pos] = '3';
    std::string caminhoReinicio = caminho;
    if ((r = AtualReinic(s.log, ReinicioAtualiza, s.pastaTrab, s.nomeReinicio, caminhoReinicio, s.registro,
                         s.vinculo)) != 1)
        return r;

    const int maximo = MaximoProgresso(static_cast<std::int64_t>(total));
    FaixaProgresso(maximo);
    int ultima = -1;
    for (;;) {
        MontaRequisicao(ReqEnvioTransm, s.estado, 0, s.pedido.data(), TamDadosTransferencia, s.cab);
        const ssize_t n = LeTudo(f.fd(), s.pedido.data() + PosPayload, TamPedacoEnvio);
        if (n < 0) {
            r = CodLeituraTrabalho;
            break;
        }
        if (n == 0)
            break;
        posicao += static_cast<std::uint64_t>(n);
        PoeCampo(s.registro, reg::Feito, posicao);
        std::memcpy(s.pedido.data() + PosRegistro, s.registro.data(), TamRegistro);
        char tamanho[8];
        std::snprintf(tamanho, sizeof tamanho, "%05d",
                      static_cast<int>(PosPayload + static_cast<std::size_t>(n)));
        std::memcpy(s.cab + 26, tamanho, 5);
        char mensagem[TamMensagem];
        r = EnvRecDados(s.estado, s.log, 0, TipoConexPadrao, FuncaoPadrao, TamDadosTransferencia, 1,
                        s.pedido.data(), s.cab, mensagem);
        if (r != 1)
            break;
        const int p = PosicaoProgressoPara(maximo, static_cast<std::int64_t>(posicao),
                                           static_cast<std::int64_t>(total));
        if (p != ultima) {
            ultima = p;
            PosicaoProgresso(p);
            if (ConsultaCancelamento(maximo, p, "Enviando o arquivo...") == 0) {
                r = CodCancelado;
                break;
            }
        }
    }
    f.Fecha();
    if (r != 1)
        return r;
    s.registro[reg::Fase.pos] = '9';
    r = PedeComRegistro(s, ReqEnvioFim, tamCaminho, TamDadosTransferencia, 2, caminho.data(), caminho.size());
    if (r == 1) {
        AtualReinic(s.log, ReinicioApaga, s.pastaTrab, s.nomeReinicio, caminhoReinicio, s.registro);
        ::unlink(selado.c_str());
    }
    return r;
}

} // namespace

int ProcEnvArq(Sessao& s, const std::string& arquivo) {
    const std::string caminho = s.pastaOrig + arquivo;
    s.log.Grava(5,
                "ProcEnvArq(LocalCham=%d / Reinic=%s /  ArqE=%s / DiretOrig=%s / DiretTrab=%s / CodOrig=%s / "
                "Janela=%d)",
                0, NomeReinicio(s.nomeReinicio).c_str(), arquivo.c_str(), s.pastaOrig.c_str(),
                s.pastaTrab.c_str(), s.estado.codUsuario.c_str(), JanelaProgressoAberta() ? 1 : 0);

    std::string caminhoReinicio;
    struct stat info {};
    if (::stat(caminho.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        s.log.Grava(1, "Arquivo %s nao encontrado", caminho.c_str());
        if (!NomeReinicio(s.nomeReinicio).empty())
            DescartaTransferencia(s.pastaTrab, s.nomeReinicio);
        return CodArquivoNaoEncontrado;
    }
    // The path travels in the trailer's 150 positions: a longer one would arrive cut.
    if (caminho.size() > MaxCaminhoEnvio) {
        s.log.Grava(1, "O nome do arquivo a ser enviado eh muito extenso (%d)",
                    static_cast<int>(caminho.size()));
        return CodNomeExtenso;
    }
    if (VerifArqEmUso(caminho) != 0)
        return CodArquivoEmUso;

    const bool novo = NomeReinicio(s.nomeReinicio).empty();
    std::string identificador;
    int r;
    if (novo) {
        identificador = "00000000";
        s.registro = NovoRegistro(identificador);
        s.registro[reg::MarcaW.pos] = 'W';
        PoeTexto(s.registro, reg::Usuario, s.estado.codUsuario.substr(0, 12));
        PoeTexto(s.registro, reg::Destino, "000000000000");
        // The content the restart will be tied to, taken before the server gives the send an identifier.
        s.vinculo = VinculoArquivo(caminho);
        if (s.vinculo.empty()) {
            s.log.Grava(1, "Arquivo %s nao pode ser lido", caminho.c_str());
            return CodArquivoNaoEncontrado;
        }
    } else {
        const std::string nome = NomeReinicio(s.nomeReinicio);
        identificador = nome.substr(0, 8);
        s.log.Grava(1, "Entrando em reinicio - arquivo %s", caminho.c_str());
        // The restart file is read before the key request, so that the request carries its record,
        // by the same reader as Qnt500ReinicioRetomavel: what that check refuses is never resumed.
        ReinicioLido lido;
        r = ExaminaReinicioEnvio(s.pastaTrab, nome, caminho, lido);
        if (r == CodNomeReinicioInvalido) {
            // The restart of another file: nothing of it is sent as this one, and it stays for its own.
            s.log.Grava(1, "O arquivo de reinicio %s nao corresponde ao arquivo %s como ele esta agora",
                        nome.c_str(), caminho.c_str());
            return r;
        }
        if (r != 1) {
            if (r == CodReinicioNaoEncontrado)
                s.log.Grava(5, "Nao conseguiu abrir o arquivo %s", (s.pastaTrab + nome).c_str());
            else if (r == CodSeladoNaoEncontrado)
                s.log.Grava(1, "Arquivo a ser enviado %s nao encontrado ou alterado",
                            (s.pastaTrab + identificador + ".env").c_str());
            else
                s.log.Grava(1, "ocorreu problema na leitura do arquivo %s", (s.pastaTrab + nome).c_str());
            // What was kept cannot be gone on from: dropped, so that the next call starts anew.
            DescartaTransferencia(s.pastaTrab, s.nomeReinicio);
            return r;
        }
        s.registro = std::move(lido.registro);
        caminhoReinicio = std::move(lido.caminho);
        s.vinculo = std::move(lido.vinculo);
    }

    Autorizacao a;
    r = VerifEnvio(s, arquivo, a);
    if (r == CodNaoAutorizado)
        return NaoAutorizado(s, arquivo, caminho);
    if (r != 1) {
        s.log.Grava(1, "Servico de recepcao com problemas no momento (%d)", r);
        return r;
    }

    r = PedeComRegistro(s, novo ? ReqArquivoConIdent : ReqObtemChave, 250, TamDadosTransferencia, 2,
                        identificador.data(), identificador.size());
    if (r != 1)
        return r;
    // The reply must carry the identifier and the key material (data positions 200-719).
    if (TamanhoResposta(s) < static_cast<int>(PosPayload + 8 + TamMaterialChave)) {
        s.log.Grava(1, "Resposta sem a chave de criptografia do arquivo %s", arquivo.c_str());
        return CodTransferenciaInconsistente;
    }
    if (novo) {
        s.registro.assign(s.pedido.data() + PosRegistro, TamRegistro);
        PoeTexto(s.registro, reg::Destino, a.destino);
        identificador.assign(s.pedido.data() + PosPayload, 8);
        // The identifier names the work files: eight digits, nothing else.
        if (identificador.find_first_not_of("0123456789") != std::string::npos) {
            s.log.Grava(1, "Identificador de arquivo invalido recebido do servidor");
            return CodTransferenciaInconsistente;
        }
        PoeTexto(s.registro, reg::Identificador, identificador);
        std::snprintf(s.nomeReinicio, TamNomeReinicio, "%s.rne", identificador.c_str());
        caminhoReinicio = caminho;
        if ((r = AtualReinic(s.log, ReinicioCria, s.pastaTrab, s.nomeReinicio, caminhoReinicio, s.registro,
                             s.vinculo)) != 1)
            return r;
    }
    PoeTexto(s.registro, reg::Destino, a.destino);
    std::memcpy(s.material.data(), s.pedido.data() + PosPayload + 8, TamMaterialChave);
    const std::string selado = s.pastaTrab + identificador + ".env";
    const std::string comprimido = s.pastaTrab + identificador + ".ccc";

    char fase = s.registro[reg::Fase.pos];
    if (fase == '0') {
        if ((r = Prepara(s, caminho, identificador, a, comprimido, selado)) != 1)
            return r;
        fase = '2';
    }
    if (fase == '2' || fase == '3') {
        if (ConsultaCancelamento(99, 0, "Enviando o arquivo...") == 0)
            return CodCancelado;
        r = EnvArq(s, selado, caminho);
        if (r == 1) {
            s.log.Grava(1, "Enviou o arquivo %s", caminho.c_str());
            return 1;
        }
        if (r == CodCancelado)
            s.log.Grava(1, "Operador cancelou o envio do arquivo");
        else
            s.log.Grava(1, "Ocorreu problema no envio do arquivo");
        return r;
    }
    if (fase == '9')
        return 1;
    // A phase this library never writes (here the server's): the next call starts anew.
    s.log.Grava(1, "ocorreu problema na leitura do arquivo %s", NomeReinicio(s.nomeReinicio).c_str());
    DescartaTransferencia(s.pastaTrab, s.nomeReinicio);
    return CodLeituraReinicio;
}

} // namespace qnt500
