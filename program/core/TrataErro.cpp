/*
 * Holds the hooks that the windowing layer sets, the list of refusals already told, and the count
 * of live RecusasDitasUmaVezNoInicio. All of them are function-local statics shared by every
 * caller. TrataErro sends RecusaExplicada to AvisoExplicado, which shows each text once until
 * LimpaContextoErro empties the list. Any other error fills the error window from the global
 * context and the active form.
 */
#include "program/core/TrataErro.h"
#include "program/core/RecusasDoInicio.h"

#include "plataforma/Dialogos.h"
#include "program/core/Globais.h"

namespace zub {
namespace {
// A function-local static is built at first use, so a hook can be set before any other static is
// ready.
std::function<QString()>& formAtivoFn() {
    static std::function<QString()> f;
    return f;
}
std::function<bool(const QString&)>& formCarregadoFn() {
    static std::function<bool(const QString&)> f;
    return f;
}
// The refusals told in the work the user started last.
QStringList& recusasDitas() {
    static QStringList r;
    return r;
}
// How many RecusasDitasUmaVezNoInicio live.
int& escoposDoInicio() {
    static int n = 0;
    return n;
}
} // namespace

void DefineFormularios(std::function<QString()> formAtivo,
                       std::function<bool(const QString&)> formCarregado) {
    formAtivoFn() = std::move(formAtivo);
    formCarregadoFn() = std::move(formCarregado);
}

bool ErroAcessoArquivo(const Erro& e) {
    const int n = e.numero();
    return n == erros::ArquivoNaoEncontrado || n == erros::ErroES || n == erros::PermissaoNegada ||
           n == erros::AcessoNegado;
}

QString FormAtivo() {
    // A hook that is not set, or one that returns an empty name, both give "frmMDI".
    if (formAtivoFn()) {
        const QString nome = formAtivoFn()();
        if (!nome.isEmpty())
            return nome;
    }
    return QStringLiteral("frmMDI");
}

bool FormCarregado(const QString& sNome) {
    return formCarregadoFn() ? formCarregadoFn()(sNome) : false;
}

void AvisoExplicado(const QString& texto) {
    // Texts are compared whole, so the same refusal about another path is shown again.
    if (recusasDitas().contains(texto))
        return;
    recusasDitas() << texto;
    MsgBox(texto, Botoes::OK, Icone::Exclamacao);
}

int TrataErro(const QString& rotina, const Erro& e) {
    // A refusal worded by the program never reaches the error window and never offers "Repetir".
    if (e.numero() == RecusaExplicada) {
        AvisoExplicado(e.descricao());
        return TrataErroSair;
    }
    DadosErro d;
    d.form = FormAtivo();
    d.rotina = rotina;
    d.codigo = QString::number(e.numero());
    d.descricao = e.descricao();
    d.sql = ultimoSQL;
    d.linha = linhaArquivo;
    // The suffix is added even when no field was recorded.
    d.campo = campoArquivo + QStringLiteral(" (coluna, tamanho)");
    return dialogos().mostraErro(d) ? TrataErroRepetir : TrataErroSair;
}

void LimpaContextoErro() {
    ultimoSQL.clear();
    linhaArquivo.clear();
    campoArquivo.clear();
    // While any scope lives, refusals stay told across new starts, though the context is still
    // emptied.
    if (escoposDoInicio() == 0)
        recusasDitas().clear();
}

RecusasDitasUmaVezNoInicio::RecusasDitasUmaVezNoInicio() {
    ++escoposDoInicio();
}

RecusasDitasUmaVezNoInicio::~RecusasDitasUmaVezNoInicio() {
    --escoposDoInicio();
}

Erro ComoErro(const std::exception& e) {
    // An Erro is kept with its own number.
    if (const auto* z = dynamic_cast<const Erro*>(&e))
        return *z;
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return Erro(erros::SemMemoria, QStringLiteral("Memória insuficiente"));
    // The exception's text is read as local 8-bit text.
    return Erro(erros::ErroInterno, QStringLiteral("Erro interno: ") + QString::fromLocal8Bit(e.what()));
}

} // namespace zub
