// The receive direction: key material, the sealed file received chunk by chunk into the work
// folder (resumed at the local file's length), unsealing, decompression, the digest check, the
// move into the destination folder under the trailer's name, and the receipt.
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
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace qnt500 {

namespace {

bool Existe(const std::string& caminho) {
    struct stat info {};
    // lstat counts a symbolic link as existing even when its target is gone.
    return ::lstat(caminho.c_str(), &info) == 0;
}

// The name the peer gives, reduced to a plain file name: what follows the last "/" or "\", never
// "." or "..". Empty when nothing usable remains.
std::string NomeSimples(const std::string& nome) {
    // Both separators cut: "a/b\c.txt" gives "c.txt", while a name that ends in a separator gives
    // empty.
    const auto barra = nome.find_last_of("/\\");
    std::string simples = barra == std::string::npos ? nome : nome.substr(barra + 1);
    if (simples == "." || simples == "..")
        simples.clear();
    return simples;
}

// The chunked transfer (RecArq): 1 when the closing request has succeeded, else a code.
int RecArq(Sessao& s, const std::string& nomeArq, const std::string& recebido) {
    std::string caminhoReinicio = recebido;
    // Phase '0' means nothing has been received yet: the file is created empty and the start
    // request is sent. Any other phase sends the restart request.
    const bool inicio = s.registro[reg::Fase.pos] == '0';
    if (inicio) {
        // Nothing has been received in phase "0": a file left under this name is not part of it. Only
        // a file the library may have left is replaced; never one written through a link.
        Descritor f = CriaArquivoTrabalho(recebido);
        if (!f.aberto() || !f.Fecha()) {
            s.log.Grava(1, "Arquivo a ser recebido %s nao pode abrir", recebido.c_str());
            return CodRecebidoNaoCriado;
        }
    }
    // The 26-byte payload: the name in 12 blank-filled bytes, then the sub-code in 14; longer
    // values are cut.
    char carga[26];
    std::memset(carga, ' ', sizeof carga);
    std::memcpy(carga, nomeArq.data(), std::min<std::size_t>(nomeArq.size(), 12));
    std::memcpy(carga + 12, s.estado.subCodigo.data(), std::min<std::size_t>(s.estado.subCodigo.size(), 14));
    int r = PedeComRegistro(s, inicio ? ReqRecepcaoInicio : ReqRecepcaoReinicio, 226, TamDadosTransferencia,
                            2, carga, sizeof carga);
    if (r != 1)
        return r;
    // The server's reply carries the record, which replaces the local copy. Phase '4' is saved
    // before any byte is written, so an interrupted call goes on from here.
    s.registro.assign(s.pedido.data() + PosRegistro, TamRegistro);
    s.registro[reg::Fase.pos] = '4';
    if ((r = AtualReinic(s.log, ReinicioAtualiza, s.pastaTrab, s.nomeReinicio, caminhoReinicio,
                         s.registro)) != 1)
        return r;
    const std::uint64_t total = LeCampo(s.registro, reg::Total);

    Descritor f = AbreProprio(recebido, O_RDWR | O_APPEND);
    struct stat info {};
    if (!f.aberto() || ::fstat(f.fd(), &info) != 0) {
        s.log.Grava(1, "Arquivo a ser recebido %s nao pode abrir", recebido.c_str());
        // What the resume goes on from is gone: the next call starts the file anew.
        DescartaTransferencia(s.pastaTrab, s.nomeReinicio);
        return CodRecebidoRemovido;
    }
    // The resume position is the local file's length, not the record's Feito. A file longer than
    // the total stops the transfer and is kept.
    std::uint64_t posicao = static_cast<std::uint64_t>(info.st_size);
    if (posicao > total) {
        s.log.Grava(1, "O arquivo %s tem %llu bytes, alem do total de %llu", recebido.c_str(),
                    static_cast<unsigned long long>(posicao), static_cast<unsigned long long>(total));
        return CodTransferenciaInconsistente;
    }

    const int maximo = MaximoProgresso(static_cast<std::int64_t>(total));
    FaixaProgresso(maximo);
    int ultima = -1;
    r = 1;
    for (;;) {
        // Each request tells the server, through Feito, the offset it wants next.
        PoeCampo(s.registro, reg::Feito, posicao);
        r = PedeComRegistro(s, ReqRecepcaoTransm, 212, TamDadosTransferencia, 2, nomeArq.data(),
                            std::min<std::size_t>(nomeArq.size(), 12));
        if (r != 1)
            break;
        s.registro.assign(s.pedido.data() + PosRegistro, TamRegistro);
        // With total 1000 and posicao 900, a 150-byte chunk fails the test below (1050 > 1000); an
        // empty chunk before 1000 is refused too.
        const long pedaco = static_cast<long>(TamanhoResposta(s)) - static_cast<long>(PosPayload);
        // A short or inconsistent reply is a failed transfer: what was received stays for a resume,
        // and nothing is taken as complete.
        if (pedaco < 0 || (pedaco == 0 && posicao < total) ||
            posicao + static_cast<std::uint64_t>(pedaco) > total) {
            s.log.Grava(
                1, "Resposta inconsistente na recepcao do arquivo %s: posicao %llu, bloco %ld, total %llu",
                recebido.c_str(), static_cast<unsigned long long>(posicao), pedaco,
                static_cast<unsigned long long>(total));
            r = CodTransferenciaInconsistente;
            break;
        }
        // An empty chunk reaches here only when posicao already equals total, as for a file that
        // was complete when the transfer resumed.
        if (pedaco == 0)
            break;
        if (!EscreveTudo(f.fd(), s.pedido.data() + PosPayload, static_cast<std::size_t>(pedaco))) {
            s.log.Grava(1, "Ocorreu erro na gravacao do arquivo %s", recebido.c_str());
            r = CodGravacaoRecebido;
            break;
        }
        // Feito tracks the bytes written, but the restart file only sees it after the loop; a stop
        // in between resumes from the file's length anyway.
        posicao += static_cast<std::uint64_t>(pedaco);
        PoeCampo(s.registro, reg::Feito, posicao);
        if (posicao == total)
            break;
        const int p = PosicaoProgressoPara(maximo, static_cast<std::int64_t>(posicao),
                                           static_cast<std::int64_t>(total));
        // Progress and the cancel check run only when the displayed position changes, not once per
        // chunk.
        if (p != ultima) {
            ultima = p;
            PosicaoProgresso(p);
            if (ConsultaCancelamento(maximo, p, "Recebendo o arquivo...") == 0) {
                r = CodCancelado;
                break;
            }
        }
    }
    // On disk before the restart file records what was received.
    if (r == 1 && !Sincroniza(f.fd())) {
        s.log.Grava(1, "Ocorreu erro na gravacao do arquivo %s", recebido.c_str());
        r = CodGravacaoRecebido;
    }
    // Fecha runs after a failure too; its own failure only changes r when nothing failed before.
    if (!f.Fecha() && r == 1) {
        s.log.Grava(1, "Ocorreu erro na gravacao do arquivo %s", recebido.c_str());
        r = CodGravacaoRecebido;
    }
    if (r != 1)
        return r;

    PoeCampo(s.registro, reg::Feito, posicao);
    // Saved before the closing request, so if that request fails the next call finds Feito equal
    // to Total and skips RecArq.
    if ((r = AtualReinic(s.log, ReinicioAtualiza, s.pastaTrab, s.nomeReinicio, caminhoReinicio,
                         s.registro)) != 1)
        return r;
    return PedeComRegistro(s, ReqRecepcaoFim, 212, TamDadosTransferencia, 2, nomeArq.data(),
                           std::min<std::size_t>(nomeArq.size(), 12));
}

} // namespace

int ProcRecArq(Sessao& s, char* arquivo) {
    // A restart name left by an earlier call makes this a resume. The caller's name is overwritten
    // with the first 8 characters of that name plus ".rec", so arquivo must hold 13 bytes.
    std::string reinicio = NomeReinicio(s.nomeReinicio);
    if (!reinicio.empty()) {
        s.log.Grava(1, "Reiniciado o processamento do arquivo %s", reinicio.c_str());
        std::snprintf(arquivo, 13, "%.8s.rec", reinicio.c_str());
    } else {
        s.log.Grava(1, "Iniciado o processamento do arquivo %s", arquivo);
    }
    const std::string nome = arquivo;
    // The first 8 characters name the key request, the .rnr restart file and the .ccc and .tmp
    // work files.
    const std::string identificador = nome.substr(0, 8);
    if (s.pastaTrab.size() > MaxPastaTrabalhoRecepcao)
        return CodPastaTrabalhoExtensa;
    if (s.pastaTrab.size() + nome.size() > MaxCaminhoRecebido)
        return CodNomeExtenso;
    std::string recebido = s.pastaTrab + nome;
    const std::string trabalho = s.pastaTrab + identificador + ".ccc";
    const std::string reconstruido = s.pastaTrab + identificador + ".tmp";
    std::string caminhoReinicio = recebido;
    std::string lixo;

    int r;
    if (reinicio.empty()) {
        std::snprintf(s.nomeReinicio, TamNomeReinicio, "%s.rnr", identificador.c_str());
        // A new receive of this identifier: a restart file the library left of an earlier one is
        // replaced, as is its part; a name taken by anything else stops the receive and stays as it is.
        if (!LiberaNome(s.pastaTrab + s.nomeReinicio)) {
            s.log.Grava(1, "O arquivo de reinicio %s ja existe", (s.pastaTrab + s.nomeReinicio).c_str());
            LimpaNomeReinicio(s.nomeReinicio);
            return CodReinicioNaoCriado;
        }
        s.registro = NovoRegistro(identificador);
        if ((r = AtualReinic(s.log, ReinicioCria, s.pastaTrab, s.nomeReinicio, caminhoReinicio,
                             s.registro)) != 1)
            return r;
    } else {
        if ((r = AtualReinic(s.log, ReinicioLe, s.pastaTrab, s.nomeReinicio, caminhoReinicio, s.registro)) !=
            1)
            return r;
        // The file already received may carry the extension in either case (the caller's name); the
        // restart file knows which. Only that file of the work folder is taken from it.
        if (caminhoReinicio == s.pastaTrab + identificador + ".REC")
            recebido = caminhoReinicio;
        caminhoReinicio = recebido;
    }

    // apagaReinicio drops only the restart file, while apagaTudo also drops the received and work
    // files. Which one runs decides whether a later call can resume.
    auto apagaReinicio = [&] {
        AtualReinic(s.log, ReinicioApaga, s.pastaTrab, s.nomeReinicio, caminhoReinicio, lixo);
    };
    auto apagaTudo = [&] {
        ::unlink(recebido.c_str());
        ::unlink(reconstruido.c_str());
        ::unlink(trabalho.c_str());
        apagaReinicio();
    };

    r = PedeComRegistro(s, ReqObtemChave, 208, TamDadosPadrao, 2, identificador.data(), identificador.size());
    if (r != 1) {
        s.log.Grava(1, "Nao foi possivel obter a chave de criptografia (%d)", r);
        // Only an unknown key drops the restart file; any other failure keeps everything for a
        // resume.
        if (r == CodChaveDesconhecida)
            apagaReinicio();
        return r;
    }
    // The reply must hold the 8 bytes before the key material and all TamMaterialChave bytes of
    // it.
    if (TamanhoResposta(s) < static_cast<int>(PosPayload + 8 + TamMaterialChave)) {
        s.log.Grava(1, "Nao foi possivel obter a chave de criptografia (%d)", CodTransferenciaInconsistente);
        return CodTransferenciaInconsistente;
    }
    s.registro.assign(s.pedido.data() + PosRegistro, TamRegistro);
    if ((r = AtualReinic(s.log, ReinicioAtualiza, s.pastaTrab, s.nomeReinicio, caminhoReinicio,
                         s.registro)) != 1)
        return r;
    std::memcpy(s.material.data(), s.pedido.data() + PosPayload + 8, TamMaterialChave);

    const char fase = s.registro[reg::Fase.pos];
    if (fase == '0' || fase == '4') {
        // Complete means Feito equals Total and is not all zeros, so a record at zeros still goes
        // through RecArq.
        const bool completo =
            s.registro.compare(reg::Feito.pos, reg::Feito.tam, s.registro, reg::Total.pos, reg::Total.tam) ==
                0 &&
            s.registro.compare(reg::Feito.pos, reg::Feito.tam, std::string(reg::Feito.tam, '0')) != 0;
        if (!completo) {
            r = RecArq(s, nome, recebido);
            if (r != 1) {
                if (r == CodCancelado) {
                    s.log.Grava(1, "Operador cancelou a recepcao do arquivo");
                } else if (r == CodIndisponivel) {
                    // Unavailable discards the receive only when nothing has arrived yet; a
                    // partial file stays for a resume.
                    if (s.registro.compare(reg::Feito.pos, reg::Feito.tam,
                                           std::string(reg::Feito.tam, '0')) == 0) {
                        s.log.Grava(1, "O arquivo nao esta disponivel - %d", r);
                        apagaReinicio();
                        ::unlink(recebido.c_str());
                    }
                } else if (r == CodNaoPertenceServidor) {
                    s.log.Grava(1, "Arquivo nao pertence a este usuario");
                    apagaReinicio();
                    ::unlink(recebido.c_str());
                } else {
                    s.log.Grava(1, "Ocorreu problema na recepcao do arquivo (%d)", r);
                }
                return r;
            }
        }
        // Phase '5': the sealed file is complete, so a later call goes straight to unsealing.
        s.registro[reg::Fase.pos] = '5';
        if ((r = AtualReinic(s.log, ReinicioAtualiza, s.pastaTrab, s.nomeReinicio, caminhoReinicio,
                             s.registro)) != 1) {
            ::unlink(recebido.c_str());
            return r;
        }
    }

    std::unique_ptr<unsigned char[]> memoria(new (std::nothrow) unsigned char[TamMemoriaTransferencia]);
    if (!memoria)
        return CodSemMemoria;
    // Reaching here with a phase other than '5' discards everything.
    if (s.registro[reg::Fase.pos] != '5') {
        apagaTudo();
        return CodNaoPrevisto;
    }
    if (ConsultaCancelamento(99, 0, "Descriptografando...") == 0)
        return CodCancelado;
    // The work files of the unsealing: a part left by an earlier call is done again; a name taken by
    // anything else stops the receive, which stays to be resumed.
    for (const std::string* nomeTrabalho : {&trabalho, &reconstruido}) {
        if (!LiberaNome(*nomeTrabalho)) {
            s.log.Grava(1, "Arquivo de trabalho %s nao pode ser criado: o nome esta ocupado",
                        nomeTrabalho->c_str());
            return CodTrabalhoNaoCriado;
        }
    }

    std::int32_t tamFluxo = 0;
    char t[TamTrailer];
    // Writes the unsealed stream to trabalho and fills tamFluxo and the trailer t. On failure
    // every file but .tmp is removed, so nothing is left to resume.
    r = DesCripto(s.estado, s.log, tamFluxo, recebido, trabalho, memoria.get(), s.material.data(), t);
    if (r != 1) {
        apagaReinicio();
        ::unlink(trabalho.c_str());
        ::unlink(recebido.c_str());
        return r;
    }

    // The name field is cut at its first zero, then at its first blank, then reduced by
    // NomeSimples, so only a plain file name is joined to pastaDest.
    const std::string campoNome(t + trailer::Nome.pos, ::strnlen(t + trailer::Nome.pos, trailer::Nome.tam));
    s.nomeRecebido = NomeSimples(campoNome.substr(0, campoNome.find(' ')));
    std::string destino = s.pastaDest + s.nomeRecebido;
    if (s.nomeRecebido.empty() || destino.size() > MaxCaminhoDestino) {
        apagaReinicio();
        ::unlink(trabalho.c_str());
        ::unlink(recebido.c_str());
        if (s.nomeRecebido.empty()) {
            s.log.Grava(1, "O nome do arquivo a ser gravado eh nulo");
            return CodNomeRecebidoInvalido;
        }
        s.log.Grava(1, "O nome do arquivo a ser gravado eh muito extenso (%d)",
                    static_cast<int>(destino.size()));
        return CodNomeExtenso;
    }

    if (ConsultaCancelamento(99, 0, "Finalizando o recebimento...") == 0)
        return CodCancelado;
    // The source's size in the trailer bounds what the stream may inflate to.
    std::uint64_t tamOrigem = 0;
    if (!LeNumeroCampo(t + trailer::TamOrigem.pos, trailer::TamOrigem.tam, tamOrigem)) {
        s.log.Grava(1, "Tamanho do arquivo invalido no trailer (%.14s)", t + trailer::TamOrigem.pos);
        apagaTudo();
        return CodDescompressao;
    }
    unsigned char resumo[20];
    // resumo receives 20 bytes, which are compared with the trailer's digest field below.
    if (int z = ProcZip(tamFluxo, 'D', "D", trabalho.c_str(), reconstruido.c_str(), memoria.get(), resumo,
                        tamOrigem, true);
        z != ZipOk) {
        s.log.Grava(1, "Ocorreu erro na descompressao do arquivo (%d)", z);
        apagaTudo();
        return CodDescompressao;
    }
    // The work memory is released before the remaining steps.
    memoria.reset();
    if (std::memcmp(resumo, t + trailer::ResumoOrigem.pos, 20) != 0) {
        s.log.Grava(1, "O arquivo recebido esta corrompido (assinatura invalida)");
        apagaTudo();
        return CodAssinatura;
    }
    char tipo;
    int maior, menor;
    std::int64_t tamanho, linhas;
    if (VerifTamArq(s.log, reconstruido, tipo, maior, menor, tamanho, linhas) != 1) {
        s.log.Grava(1, "Nao foi possivel verificar o tamanho do arquivo %s ", destino.c_str());
        apagaTudo();
        return CodSemDadosFisicos;
    }

    // A file already at the destination gets EsperaArquivoNoCaminho seconds to leave. If it stays,
    // the received file takes its name with "." and the current stamp appended.
    if (Existe(destino)) {
        s.log.Grava(1, "O arquivo %s ja existe na pasta %s", s.nomeRecebido.c_str(), s.pastaDest.c_str());
        s.log.Grava(1, "Aguardando 30 segundos");
        const std::string nome = s.nomeRecebido;
        Pausa(EsperaArquivoNoCaminho * 1000, [&nome](int restaMs) {
            AvisaEtapa(("O arquivo " + nome + " ja existe na pasta de destino: aguardando " +
                        std::to_string(SegundosRestantes(restaMs)) + " s")
                           .c_str());
        });
        if (Existe(destino)) {
            s.log.Grava(1, "O arquivo continua existindo na pasta");
            s.nomeRecebido += "." + CarimboAgora();
            s.log.Grava(1, "Renomeado para %s", s.nomeRecebido.c_str());
            destino = s.pastaDest + s.nomeRecebido;
        } else {
            s.log.Grava(1, "O arquivo foi retirado");
        }
    }
    if (MoveArquivo(s.log, reconstruido, destino) != 0) {
        apagaTudo();
        return CodNaoMovido;
    }
    // Only after the move are the restart, sealed and work files removed; the .tmp file has
    // already been moved away.
    apagaReinicio();
    ::unlink(trabalho.c_str());
    ::unlink(recebido.c_str());
    s.log.Grava(1, "Recebido o arquivo %s", destino.c_str());
    return 1;
}

int ConfirmaRecebimento(Sessao& s, int resultado, const std::string& identificador) {
    const bool erro = resultado != 1;
    // A result of 1 or less reports CodTransferenciaInconsistente. A result of 25 writes "025" at
    // 222 and "0025" in the header; 12345 writes "999" and "9999".
    const int codigo = resultado > 1 ? resultado : CodTransferenciaInconsistente;
    MontaRequisicao(erro ? ReqDocRecebidoErr : ReqDocRecebidoAtu, s.estado, 225, s.pedido.data(),
                    TamDadosPadrao, s.cab);
    char* d = s.pedido.data();
    // Fixed offsets in the request: user code in 12 bytes at 59, identifier in 8 at 200, stamp in
    // 14 at 208, error code in 3 at 222.
    std::memcpy(d + 59, s.estado.codUsuario.data(), 12);
    std::memcpy(d + 200, identificador.data(), std::min<std::size_t>(identificador.size(), 8));
    const std::string carimbo = CarimboAgora();
    std::memcpy(d + 208, carimbo.data(), std::min<std::size_t>(carimbo.size(), 14));
    if (erro) {
        char texto[8];
        std::snprintf(texto, sizeof texto, "%03d", std::min(codigo, 999));
        std::memcpy(d + 222, texto, 3);
        std::snprintf(texto, sizeof texto, "%04d", std::min(codigo, 9'999));
        std::memcpy(s.cab + 31, texto, 4);
    }
    char mensagem[TamMensagem];
    const int r =
        EnvRecDados(s.estado, s.log, 0, TipoConexPadrao, FuncaoPadrao, TamDadosPadrao, 2, d, s.cab, mensagem);
    // Failure is logged with the received name and the transport's code is returned unchanged.
    if (r == 1)
        return 1;
    if (erro)
        s.log.Grava(1, "Nao conseguiu enviar ocor. de erro de receb. do arquivo %s", s.nomeRecebido.c_str());
    else
        s.log.Grava(1, "Nao conseguiu enviar conf. de receb. do arquivo %s", s.nomeRecebido.c_str());
    return r;
}

} // namespace qnt500
