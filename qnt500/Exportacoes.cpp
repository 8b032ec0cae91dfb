// The C exports: thin wrappers that hand over to the internal units and let no exception out.
// A failure without a code of its own becomes 520 ("Ocorreu um erro nao previsto").
#include "qnt500/GanchosTeste.h"
#include "qnt500/include/qnt500.h"

#include "qnt500/Aplicacao.h"
#include "qnt500/Arquivos.h"
#include "qnt500/Compressao.h"
#include "qnt500/Configuracao.h"
#include "qnt500/Erros.h"
#include "qnt500/Estado.h"
#include "qnt500/Interface.h"
#include "qnt500/Log.h"
#include "qnt500/Mensagens.h"
#include "qnt500/Registro.h"
#include "qnt500/Relogio.h"
#include "qnt500/Senhas.h"
#include "qnt500/Transferencia.h"
#include "qnt500/Transporte.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

using namespace qnt500;

namespace {

// Runs the work; a raised error gives its code, with its text kept for Qnt500UltimoErro and,
// when the export has one, written into the message buffer.
template <class Trabalho> int Protegido(Trabalho&& trabalho, char* mensagem = nullptr) noexcept {
    // Starts at 520, so a std::exception or an unknown throw, which carry no code, report "not
    // foreseen". Only ErroBiblioteca replaces it with its own code.
    int codigo = CodigoErroNaoPrevisto;
    try {
        return trabalho();
    } catch (const ErroBiblioteca& e) {
        codigo = e.codigo();
        // RegistraUltimoErro assigns a std::string, which may throw on allocation. The inner try
        // keeps that second throw from leaving a noexcept function, which would end the process.
        try {
            RegistraUltimoErro(e.what());
        } catch (...) {
        }
    } catch (const std::exception& e) {
        try {
            RegistraUltimoErro(e.what());
        } catch (...) {
        }
    } catch (...) {
    }
    // The buffer gets the text of the code for every caught throw, including the 520 cases. It is
    // never touched on a normal return, when the work has written its own texts.
    try {
        if (mensagem) {
            LimpaMensagem(mensagem);
            TextoErroNubrixel(codigo, mensagem);
        }
    } catch (...) {
    }
    // Reached only after a catch; a normal result leaves from inside the try.
    return codigo;
}

} // namespace

extern "C" {

QNT500_API int RegistraParametros(int32_t portaProxy, const char* arqLog, const char* codUsuario,
                                  const char* subCodigo, const char* maqProxy, const char* domRede,
                                  const char* usuarRede, const char* senhaRede, char* mensagem) {
    return Protegido(
        [&] {
            return qnt500::RegistraParametros(EstadoAtual(), LogBiblioteca(), portaProxy, arqLog, codUsuario,
                                              subCodigo, maqProxy, domRede, usuarRede, senhaRede, mensagem);
        },
        mensagem);
}

QNT500_API int NubrixelDLL(const char* opcao, const char* ticket, char* nomeReinicio, const char* dirOrig,
                           const char* dirDest, const char* dirTrab, const char* dirProb, char* arquivo,
                           char* mensagem) {
    // Without the caller's message buffer the codes still come back; the texts go nowhere.
    char semMensagem[QNT500_TAM_MENSAGEM];
    char* m = mensagem ? mensagem : semMensagem;
    // The same buffer goes to the work and to Protegido, so a text from either lands where the
    // caller looks.
    return Protegido(
        [&] {
            return qnt500::NubrixelDLL(EstadoAtual(), LogBiblioteca(), opcao, ticket, nomeReinicio, dirOrig,
                                       dirDest, dirTrab, dirProb, arquivo, m);
        },
        m);
}

QNT500_API int Qnt500ReinicioRetomavel(const char* nomeReinicio, const char* dirOrig, const char* dirTrab,
                                       const char* arquivo) {
    // Whatever goes wrong in the check, the answer is "cannot": a new send is the safe side.
    try {
        // Any result other than 1, error codes included, folds into 0.
        return qnt500::ReinicioRetomavel(nomeReinicio, dirOrig, dirTrab, arquivo) == 1 ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

QNT500_API int Qnt500ProcuraReinicio(const char* dirOrig, const char* dirTrab, const char* arquivo,
                                     char* nomeReinicio) {
    // Whatever goes wrong in the search, the answer is "none": the caller then tells its clerk.
    try {
        return qnt500::ProcuraReinicio(dirOrig, dirTrab, arquivo, nomeReinicio) == 1 ? 1 : 0;
    } catch (...) {
        // Clears the caller's buffer so that a name left by the failed search is not read as a
        // result.
        if (nomeReinicio)
            nomeReinicio[0] = '\0';
        return 0;
    }
}

QNT500_API int Qnt500ListaReinicios(const char* dirTrab, char* lista, int32_t tamanho) {
    // Whatever goes wrong, no listing: the caller then has nothing to tell a new restart by.
    try {
        // The buffer is emptied first, so that every 0 return below leaves an empty string.
        if (lista && tamanho > 0)
            lista[0] = '\0';
        if (!lista || tamanho <= 0)
            return 0;
        std::string texto;
        // A listing that does not fit with its terminator is refused whole, not cut. With tamanho
        // 10, a 10-character text fails (10 >= 10), while a 9-character text plus '\0' fits.
        if (qnt500::ListaReinicios(dirTrab, texto) != 1 || texto.size() >= static_cast<std::size_t>(tamanho))
            return 0;
        // Copies size() + 1 bytes so the terminating zero of c_str() comes along.
        std::memcpy(lista, texto.c_str(), texto.size() + 1);
        return 1;
    } catch (...) {
        if (lista && tamanho > 0)
            lista[0] = '\0';
        return 0;
    }
}

QNT500_API int Qnt500ProcuraReinicioNovo(const char* dirOrig, const char* dirTrab, const char* arquivo,
                                         const char* antes, char* nomeReinicio) {
    try {
        // The same folding: only 1 stays 1, and a throw clears the name and answers 0.
        return qnt500::ProcuraReinicioNovo(dirOrig, dirTrab, arquivo, antes, nomeReinicio) == 1 ? 1 : 0;
    } catch (...) {
        if (nomeReinicio)
            nomeReinicio[0] = '\0';
        return 0;
    }
}

QNT500_API int VerifArqEmUso(const char* arquivo) {
    // A null path answers 1 without running the check. Any nonzero result, including 520 from a
    // caught throw, becomes 1, so only a plain 0 means the file is free.
    int r = Protegido([&] { return arquivo ? qnt500::VerifArqEmUso(arquivo) : 1; });
    return r == 0 ? 0 : 1;
}

QNT500_API int AcertaParms(const char* senha, char* saida) {
    // A null output returns 520 before Protegido runs, so no text is kept for Qnt500UltimoErro.
    if (!saida)
        return CodigoErroNaoPrevisto;
    return Protegido([&] { return qnt500::AcertaParms(ConfiguracaoAtual(), senha, saida); });
}

QNT500_API int UsuarRede(int32_t modo, const char* entrada, char* saida) {
    if (!saida)
        return CodigoErroNaoPrevisto;
    return Protegido([&] { return qnt500::UsuarRede(ConfiguracaoAtual(), modo, entrada, saida); });
}

QNT500_API int ProcZip(int32_t* tamBuf, char operacao, const char* modo, const char* nomeArqTrab,
                       const char* nomeArqTemp, unsigned char* buffer, unsigned char* resumo) {
    if (!tamBuf)
        return ZipFalha;
    // Protegido runs with no message buffer here, so a caught throw leaves only its code and the
    // kept text.
    int r = Protegido(
        [&] { return qnt500::ProcZip(*tamBuf, operacao, modo, nomeArqTrab, nomeArqTemp, buffer, resumo); });
    // Nothing but the work's own codes leaves ProcZip.
    return r == CodigoErroNaoPrevisto ? ZipFalha : r;
}

QNT500_API int EnvRecDadosCli(int32_t tipoConex, int32_t funcao, int32_t tamBuf, char versaoTabela,
                              unsigned char* dados, unsigned char* cabecalho) {
    // Null buffers give 520 without starting any transfer.
    if (!dados || !cabecalho)
        return CodigoErroNaoPrevisto;
    return Protegido([&] {
        // Passes an empty DadosProxy, so this export does not take the proxy values of the library
        // state.
        return EnvRecDadosCliProxy(tipoConex, funcao, DadosProxy{}, tamBuf, 2, versaoTabela,
                                   reinterpret_cast<char*>(dados), reinterpret_cast<char*>(cabecalho));
    });
}

QNT500_API int EnvRecDadosCliAplic(int32_t tamBuf, int32_t tempoResposta, int32_t* tamDados,
                                   int32_t* continuacao, const char* sistema, const char* programa,
                                   const char* transacao, const char* versao, const char* organizacao,
                                   const char* usuario, const char* ticket, const char* nomeTransacao,
                                   char* mensagem, char* dados) {
    return Protegido(
        [&] {
            // The null check sits inside the work so the throw reaches Protegido. Protegido then
            // writes the text into mensagem and keeps it, unlike the null checks above, which
            // return 520 with nothing kept.
            if (!tamDados || !continuacao || !dados)
                throw ErroBiblioteca(CodigoErroNaoPrevisto, "EnvRecDadosCliAplic: argumento nulo");
            return qnt500::EnvRecDadosCliAplic(EstadoAtual(), tamBuf, tempoResposta, *tamDados, *continuacao,
                                               sistema, programa, transacao, organizacao, usuario, ticket,
                                               mensagem, dados);
        },
        mensagem);
}

QNT500_API int Qnt500DefineConfiguracao(const char* caminho) {
    return Protegido([&] {
        // A null path is passed on as the empty string.
        DefineCaminhoConfiguracao(caminho ? caminho : "");
        // The result is discarded: the call is made right away so that any error it raises is
        // answered by this export's result.
        ConfiguracaoAtual();
        return 1;
    });
}

QNT500_API int Qnt500UltimoErro(char* buffer, int tamanho) {
    try {
        const std::string& texto = UltimoErro();
        if (buffer && tamanho > 0) {
            // Copies at most tamanho - 1 bytes and always terminates. With tamanho 5 and a
            // 12-character text, 4 bytes and '\0' are written and 12 is returned, so a return of
            // at least tamanho tells the caller the text was cut.
            std::size_t n = std::min(texto.size(), static_cast<std::size_t>(tamanho) - 1);
            std::memcpy(buffer, texto.data(), n);
            buffer[n] = '\0';
        }
        return static_cast<int>(texto.size());
    } catch (...) {
        return 0;
    }
}

QNT500_API void Qnt500DefineCaixaMensagem(Qnt500FuncCaixaMensagem funcao, void* contexto) {
    // The three setters below hand function and context straight on, with no exception guard
    // around them.
    DefineCaixaMensagem(funcao, contexto);
}

QNT500_API void Qnt500DefineProgresso(Qnt500FuncProgresso funcao, void* contexto) {
    DefineProgresso(funcao, contexto);
}

QNT500_API void Qnt500DefineEncerramento(Qnt500FuncEncerramento funcao, void* contexto) {
    DefineEncerramento(funcao, contexto);
}

QNT500_API int Qnt500AbreJanelaProgresso(const char* titulo) {
    try {
        // A null title becomes empty, and any throw answers 0.
        return AbreJanelaProgresso(titulo ? titulo : "");
    } catch (...) {
        return 0;
    }
}

QNT500_API void Qnt500FechaJanelaProgresso(void) {
    try {
        FechaJanelaProgresso();
    } catch (...) {
        // Nothing crosses the C interface.
    }
}

QNT500_API void Qnt500DefineRelogio(Qnt500FuncRelogio funcao, void* contexto) {
    try {
        // A null function passes an empty std::function in place of a callback. Otherwise the
        // lambda captures the pointer and the context by value, so the context must stay valid
        // while the hook is set.
        if (!funcao)
            DefineRelogioMs({});
        else
            DefineRelogioMs([funcao, contexto] { return static_cast<std::int64_t>(funcao(contexto)); });
    } catch (...) {
        // Nothing crosses the C interface; the clock stays as it was.
    }
}

QNT500_API void Qnt500DefinePausa(Qnt500FuncPausa funcao, void* contexto) {
    try {
        if (!funcao)
            DefinePausa({});
        else
            DefinePausa([funcao, contexto](int fatia, int resta) { funcao(contexto, fatia, resta); });
    } catch (...) {
        // Nothing crosses the C interface; the pause stays as it was.
    }
}

QNT500_API void Qnt500DefineEspera(Qnt500FuncEspera funcao, void* contexto) {
    try {
        // As with the clock and pause hooks, a null function passes an empty std::function, and a
        // throw leaves the earlier hook in place.
        if (!funcao)
            DefineEsperaDados({});
        else
            DefineEsperaDados([funcao, contexto](int soquete, int milissegundos) {
                // The callback's answer is clamped into 0..milissegundos. With 500, an answer of
                // 800 waits 500 and -3 waits 0; a negative milissegundos clamps everything to 0.
                // The socket wait then runs for that time.
                const int real = std::clamp(funcao(contexto, milissegundos), 0, std::max(milissegundos, 0));
                return EsperaDadosReal(soquete, real);
            });
    } catch (...) {
        // Nothing crosses the C interface; the wait stays as it was.
    }
}

} // extern "C"
