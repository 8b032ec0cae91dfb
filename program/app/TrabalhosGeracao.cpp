#include "program/app/TrabalhosGeracao.h"

#include "program/billfiles/DiscoConta.h"
#include "program/notefiles/DiscoConsulta.h"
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
    case FormGeracao::Conta: {
        // The progress window gives it the kind (defineTipo) before its critique.
        static DiscoConta conta;
        return &conta;
    }
    case FormGeracao::ProntoAtendimento:
    case FormGeracao::AtendimentoComplementar:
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
