/*
 * Holds one process-wide set of callbacks for message boxes, the progress window and the process
 * end, and sends every box, progress event and end request through them. The defaults print
 * Windows-1252 texts as UTF-8 to standard error and end the process with status 1. Each Define
 * function installs a callback; given NULL, it restores the default together with the default's
 * own context. The progress functions keep the window's open flag, the last position and the last
 * step. As a result, nothing is sent while no window is open, and an unchanged position is not
 * sent twice; AbreJanelaProgresso must open the window before ranges, positions or steps reach it.
 */
#include "qnt500/Interface.h"

#include "comum/Cp1252.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qnt500 {

namespace {

// Windows-1252 to UTF-8, for the defaults that write to a terminal.
std::string ParaUtf8(const char* texto) {
    return comum::Cp1252ParaUtf8(texto ? texto : "");
}

void CaixaPadrao(void*, const char* texto, const char* titulo) {
    std::fprintf(stderr, "qnt500: %s: %s\n", ParaUtf8(titulo).c_str(), ParaUtf8(texto).c_str());
}

void EncerramentoPadrao(void*, int, const char*) {
    std::fflush(nullptr);
    std::exit(1);
}

struct JanelaPadrao {
    std::string titulo;
    int maximo = 0;
    std::string etapa; // the last step written: a step told again is not written twice
};

// Every event answers 1, so the default always counts as an open window. The close event falls to
// the default case and leaves the stored title, range and step as they are.
int ProgressoPadrao(void* contexto, int evento, int valor, const char* texto) {
    auto* j = static_cast<JanelaPadrao*>(contexto);
    switch (evento) {
    case QNT500_PROGRESSO_ABRE:
        j->titulo = ParaUtf8(texto);
        j->maximo = 0;
        j->etapa.clear();
        std::fprintf(stderr, "qnt500: %s\n", j->titulo.c_str());
        return 1;
    case QNT500_PROGRESSO_FAIXA:
        j->maximo = valor;
        return 1;
    case QNT500_PROGRESSO_POSICAO:
        std::fprintf(stderr, "qnt500: %s %d/%d\n", j->titulo.c_str(), valor, j->maximo);
        return 1;
    case QNT500_PROGRESSO_ETAPA: {
        std::string etapa = ParaUtf8(texto);
        // A step sent again, as RepeteEtapa does while the library waits, is printed only once.
        if (etapa != j->etapa)
            std::fprintf(stderr, "qnt500: %s: %s\n", j->titulo.c_str(), etapa.c_str());
        j->etapa = std::move(etapa);
        return 1;
    }
    default:
        return 1;
    }
}

struct Janelas {
    Qnt500FuncCaixaMensagem caixa = CaixaPadrao;
    void* contextoCaixa = nullptr;
    Qnt500FuncProgresso progresso = ProgressoPadrao;
    void* contextoProgresso = &janelaPadrao;
    JanelaPadrao janelaPadrao;
    bool aberta = false;
    int ultimaPosicao = -1;
    std::string ultimaEtapa;
    Qnt500FuncEncerramento encerramento = EncerramentoPadrao;
    void* contextoEncerramento = nullptr;
};

Janelas& Atuais() {
    static Janelas j;
    return j;
}

int Envia(int evento, int valor, const char* texto) {
    auto& j = Atuais();
    return j.progresso(j.contextoProgresso, evento, valor, texto ? texto : "");
}

} // namespace

void DefineCaixaMensagem(Qnt500FuncCaixaMensagem funcao, void* contexto) {
    auto& j = Atuais();
    j.caixa = funcao ? funcao : CaixaPadrao;
    // With NULL the context goes back to the default's, so a context meant for a removed callback
    // is never passed to the default.
    j.contextoCaixa = funcao ? contexto : nullptr;
}

void DefineProgresso(Qnt500FuncProgresso funcao, void* contexto) {
    auto& j = Atuais();
    j.progresso = funcao ? funcao : ProgressoPadrao;
    j.contextoProgresso = funcao ? contexto : &j.janelaPadrao;
}

void DefineEncerramento(Qnt500FuncEncerramento funcao, void* contexto) {
    auto& j = Atuais();
    j.encerramento = funcao ? funcao : EncerramentoPadrao;
    j.contextoEncerramento = funcao ? contexto : nullptr;
}

void EncerraProcesso(int codigo, const char* texto) {
    auto& j = Atuais();
    j.encerramento(j.contextoEncerramento, codigo, texto ? texto : "");
}

void MostraMensagem(const char* texto, const char* titulo) {
    auto& j = Atuais();
    j.caixa(j.contextoCaixa, texto ? texto : "", titulo ? titulo : "");
}

int AbreJanelaProgresso(const char* titulo) {
    // Closing first lets the program's callback see the old window's close before the new open.
    // Resetting the last position and step means the new window's first position and step are not
    // dropped as repeats of the old window's.
    FechaJanelaProgresso();
    auto& j = Atuais();
    j.ultimaPosicao = -1;
    j.ultimaEtapa.clear();
    // A callback that answers 0 leaves the window closed, and from then on every range, position
    // and step is dropped until a later open succeeds.
    j.aberta = Envia(QNT500_PROGRESSO_ABRE, 0, titulo) != 0;
    return j.aberta ? 1 : 0;
}

void FechaJanelaProgresso() {
    auto& j = Atuais();
    if (!j.aberta)
        return;
    j.aberta = false;
    Envia(QNT500_PROGRESSO_FECHA, 0, nullptr);
}

bool JanelaProgressoAberta() {
    return Atuais().aberta;
}

void FaixaProgresso(int maximo) {
    auto& j = Atuais();
    if (!j.aberta)
        return;
    // A new range resets the last position, so position 0 is sent for it even if it was the last
    // one sent for the previous range.
    j.ultimaPosicao = -1;
    Envia(QNT500_PROGRESSO_FAIXA, maximo, nullptr);
}

void PosicaoProgresso(int posicao) {
    auto& j = Atuais();
    if (!j.aberta || posicao == j.ultimaPosicao)
        return;
    j.ultimaPosicao = posicao;
    Envia(QNT500_PROGRESSO_POSICAO, posicao, nullptr);
}

int MaximoProgresso(std::int64_t tamanhoArquivo) {
    if (tamanhoArquivo < 2'000'000)
        return 20;
    if (tamanhoArquivo < 10'000'000)
        return 50;
    return 100;
}

int PosicaoProgressoPara(int maximo, std::int64_t feitos, std::int64_t total) {
    if (total <= 0)
        return 0;
    // Example: maximo 50 with 1,500,000 of 5,000,000 bytes done gives 50 × 1,500,000 / 5,000,000 =
    // 15. The product is taken in 64 bits, so large files do not overflow int before the division.
    return static_cast<int>(static_cast<std::int64_t>(maximo) * feitos / total);
}

int ConsultaCancelamento(int, int, const char* texto) {
    AvisaEtapa(texto);
    return 1;
}

void AvisaEtapa(const char* texto) {
    auto& j = Atuais();
    if (!j.aberta)
        return;
    j.ultimaEtapa = texto ? texto : "";
    // The step is kept so that RepeteEtapa can send it again and EtapaAtual can return it.
    Envia(QNT500_PROGRESSO_ETAPA, 0, j.ultimaEtapa.c_str());
}

void RepeteEtapa() {
    auto& j = Atuais();
    if (j.aberta)
        Envia(QNT500_PROGRESSO_ETAPA, 0, j.ultimaEtapa.c_str());
}

std::string EtapaAtual() {
    return Atuais().ultimaEtapa;
}

} // namespace qnt500
