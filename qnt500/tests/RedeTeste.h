// The fixture of the network tests of the internal units: a fake server on 127.0.0.1, settings
// that point at it, a pinned clock, pauses that are only recorded (each whole, and its slices),
// and the slices of the 2-second waits for data, counted: each ends when the data comes, and
// passes without it (in 6 ms, unless a test asks for the library's own pace) only once every fake
// peer has settled without answering (PontoFalso::Assentado), never while one is still at work on
// what it was sent, however long a loaded machine keeps it from answering. The fake server must
// have found nothing wrong.
#pragma once

#include "qnt500/Aplicacao.h"
#include "qnt500/Configuracao.h"
#include "qnt500/Mensagens.h"
#include "qnt500/Relogio.h"
#include "qnt500/Transporte.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/EsperaTeste.h"
#include "qnt500/tests/ServidorFalso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qnt500::teste {

// A caller's buffer of exactly the stated size, so that the sanitizer sees any write past it.
class Area {
public:
    explicit Area(std::size_t tamanho, char valor = ' ') : m_dados(new char[tamanho]), m_tamanho(tamanho) {
        std::fill(m_dados.get(), m_dados.get() + tamanho, valor);
    }
    Area(const std::string& conteudo, std::size_t tamanho, char valor = ' ') : Area(tamanho, valor) {
        std::copy(conteudo.begin(), conteudo.end(), m_dados.get());
    }
    char* get() { return m_dados.get(); }
    std::string str(std::size_t inicio = 0, std::size_t n = std::string::npos) const {
        n = std::min(n, m_tamanho - inicio);
        return std::string(m_dados.get() + inicio, n);
    }
    int tamanho() const { return static_cast<int>(m_tamanho); }

private:
    std::unique_ptr<char[]> m_dados;
    std::size_t m_tamanho;
};

inline std::string Junta(const std::vector<std::string>& linhas) {
    std::string s;
    for (const auto& l : linhas)
        s += l + "\n";
    return s;
}

class RedeTeste : public ::testing::Test {
protected:
    void SetUp() override {
        servidor = std::make_unique<ServidorFalso>();
        Configura(servidor->porta());
        DefineRelogio([this] { return agora; });
        // Each pause is recorded once, in seconds, at its first slice; its slices pass at once.
        DefinePausa([this](int fatia, int resta) {
            fatias.push_back(fatia);
            if (pausaNova) {
                pausas.push_back(resta / 1000);
                if (aoDormir)
                    aoDormir(resta / 1000);
            }
            pausaNova = fatia == resta;
        });
        // A 2-second wait is eight slices of 250 ms.
        DefineEsperaDados([this](int soquete, int milissegundos) {
            ++fatiasEspera;
            EXPECT_EQ(milissegundos, FatiaEsperaMs);
            return EsperaFatia(soquete);
        });
        ReiniciaTransporte();
    }

    void TearDown() override {
        ReiniciaTransporte();
        DefineEsperaDados({});
        DefineResolucao({});
        DefineTemposConexao({});
        DefinePausa({});
        DefineRelogio({});
        DefineCaminhoConfiguracao("");
        if (servidor) {
            EXPECT_TRUE(servidor->Erros().empty()) << Junta(servidor->Erros());
        }
        servidor.reset();
    }

    void Configura(int porta, const std::string& host = "127.0.0.1") {
        GravaArquivo(pasta / "qnt500.conf", ConfiguracaoDeTeste(host, porta));
        DefineCaminhoConfiguracao(pasta / "qnt500.conf");
    }

    // A well-formed application header of a library request with `tamDados` bytes of data.
    static std::string Cabecalho(int tamDados, const char* tempo = "060") {
        char cab[TamCabAplicacao];
        MontaCabecalhoAplicacao(cab, "QNT", "W0QNT100", "QNT100  ", EnderecoZerado, "NUBRIXEL",
                                "12345678901200", tamDados, 0, 0);
        std::memcpy(cab + 23, tempo, 3);
        return std::string(cab, TamCabAplicacao);
    }

    // One exchange of the slot with `dados` as the request data in a buffer of `tamBuf` bytes.
    int Troca(Area& buffer, std::string& cab, int indCrip = 2, int tipoConex = 1, int slot = 1,
              const DadosProxy& proxy = {}, bool continuaTroca = false) {
        cab.resize(TamCabAplicacao, ' ');
        auto f = slot == 1 ? EnvRecDadosCliProxy : EnvRecDadosCliProxy2;
        return f(tipoConex, 3, proxy, buffer.tamanho(), indCrip, '4', buffer.get(), cab.data(),
                 continuaTroca);
    }

    // One slice of a wait for data: the data as soon as it comes; no data once every fake peer has
    // settled without sending it and fatiaEsperaRealMs has passed. While a peer is at work the data
    // is waited for, up to the generous while, which only a fault (a peer that never settles)
    // reaches.
    int EsperaFatia(int soquete) const {
        const auto limite = std::chrono::steady_clock::now() + EsperaGenerosa;
        for (;;) {
            if (const int r = EsperaDadosReal(soquete, fatiaEsperaRealMs); r != 0)
                return r;
            if (PontoFalso::TodosAssentados())
                return EsperaDadosReal(soquete, 0); // what came while the peers were looked at
            if (std::chrono::steady_clock::now() >= limite)
                return 0;
        }
    }

    // Transport text of a code as it stands at data positions 200-329.
    static std::string TextoEm200(int codigo) {
        char area[TamTextoErro];
        TextoErroTransporte(codigo, area, sizeof area);
        return std::string(area, sizeof area);
    }

    PastaTemporaria pasta;
    std::unique_ptr<ServidorFalso> servidor;
    std::time_t agora = 1'718'000'000;
    std::vector<int> pausas;           // whole pauses, in seconds
    std::vector<int> fatias;           // their slices, in milliseconds
    std::function<void(int)> aoDormir; // at the start of a pause, with its seconds
    bool pausaNova = true;
    int fatiasEspera = 0; // slices of the waits for data (eight make a 2-second wait)
    // How long a slice of a wait for data really waits once the peers have settled without
    // answering (returning as soon as data comes). 6 ms makes a silent server's 60-second time-out
    // pass in under 1.5 s, for the tests of time-outs; a peer at work is waited for whatever this is.
    int fatiaEsperaRealMs = 6;
};

} // namespace qnt500::teste
