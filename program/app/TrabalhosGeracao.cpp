#include "program/app/TrabalhosGeracao.h"

#include "program/notefiles/DiscoAtendimentoComplementar.h"
#include "program/notefiles/DiscoConsulta.h"
#include "program/notefiles/DiscoProntoAtendimento.h"
#include "program/shell/Progresso.h"

#include <memory>

namespace zub {

namespace {

// One case per kind; a kind whose job is not built yet answers nullptr, which the progress
// window reports as error 91.
TrabalhoProgresso* TrabalhoDaGeracao(FormGeracao f) {
    switch (f) {
    case FormGeracao::Consulta: {
        static DiscoConsulta consulta;
        return &consulta;
    }
    case FormGeracao::ProntoAtendimento: {
        static DiscoProntoAtendimento pronto;
        return &pronto;
    }
    case FormGeracao::AtendimentoComplementar: {
        static DiscoAtendimentoComplementar complementar;
        return &complementar;
    }
    case FormGeracao::Conta:
        break;
    }
    return nullptr;
}

} // namespace

void InstalaTrabalhosGeracao() {
    progresso().defineFormsGeracao(TrabalhoDaGeracao);
}

void DesinstalaTrabalhosGeracao() {
    progresso().defineFormsGeracao({});
}

} // namespace zub
