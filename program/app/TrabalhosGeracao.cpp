#include "program/app/TrabalhosGeracao.h"

#include "program/billfiles/DiscoConta.h"
#include "program/core/progresso/Progresso.h"
#include "program/notefiles/DiscoAtendimentoComplementar.h"
#include "program/notefiles/DiscoConsulta.h"
#include "program/notefiles/DiscoProntoAtendimento.h"

namespace zub {

namespace {

// One shared job per kind; anything else answers nullptr, which the progress window reports
// as error 91.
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
    case FormGeracao::Conta: {
        // The progress window gives it the kind (defineTipo) before its critique.
        static DiscoConta conta;
        return &conta;
    }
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
