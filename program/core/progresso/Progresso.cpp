/*
 * Keeps the progress state (caption and bar, mirrored to an optional view) and runs the work a
 * window hands over on the window's first activation. `carrega` and `descarrega` open and close
 * the state; `Ativa` runs the handed-over function once per opening through `Tenta` and then
 * closes. The validation works pick a generation job from the key tables, give it its kind and
 * file name, and run its `Critica`. Each step goes through `passo`, so a step the user gives up
 * sets `bCancel` and leaves an empty result.
 */
#include "program/core/progresso/Progresso.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"

namespace zub {
namespace {

// Always throws, so the `TrabalhoProgresso` defaults below need no return. The method name goes
// into the message, so the error window shows which operation the job lacks.
[[noreturn]] void SemMetodo(const char* metodo) {
    throw Erro(
        erros::MetodoNaoSuportado,
        QStringLiteral("O objeto não aceita esta propriedade ou método (%1)").arg(QLatin1String(metodo)));
}

// The file-name part of a path: what follows its last "/".
QString NomeArquivo(const QString& caminho) {
    // With no "/" in the path, `lastIndexOf` gives -1 and `mid(0)` returns the whole string. For
    // example, "/d/SMH12345.085" gives "SMH12345.085".
    return caminho.mid(caminho.lastIndexOf(QLatin1Char('/')) + 1);
}

// A linear search where the first match wins. Keys are compared exactly, so callers must
// upper-case first. Returns a copy of the entry, or nullopt when no key matches.
std::optional<FormPorChave> Procura(const FormPorChave* ini, const FormPorChave* fim, const QString& chave) {
    for (const FormPorChave* f = ini; f != fim; ++f) {
        if (chave == QLatin1String(f->chave))
            return *f;
    }
    return std::nullopt;
}

} // namespace

// Each default throws `MetodoNaoSuportado` from inside the caller's `passo`, so a job lacking an
// operation reaches the error window like any other worker error.
bool TrabalhoProgresso::Seleciona(const QString&) {
    SemMetodo("Seleciona");
}
ResultadoCritica TrabalhoProgresso::Critica(QString&) {
    SemMetodo("Critica");
}
void TrabalhoProgresso::defineNomArq(const QString&) {
    SemMetodo("NomArq");
}
void TrabalhoProgresso::defineTipo(int) {
    SemMetodo("iTipo");
}

// `Conta` breaks out to the return after the switch, so the function returns a name for every
// value, including one outside the enum.
QString NomeFormGeracao(FormGeracao f) {
    switch (f) {
    case FormGeracao::Consulta:
        return QStringLiteral("frmGeraDiscoConsulta");
    case FormGeracao::ProntoAtendimento:
        return QStringLiteral("frmGeraDiscoProntoAtendimento");
    case FormGeracao::AtendimentoComplementar:
        return QStringLiteral("frmGeraDiscoAtendimentoComplementar");
    case FormGeracao::Conta:
        break;
    }
    return QStringLiteral("frmGeraDiscoConta");
}

std::optional<FormPorChave> FormDaTransmissao(const QString& sTipoArquivoTransmissao) {
    return Procura(std::begin(FormsPorTransmissao), std::end(FormsPorTransmissao), sTipoArquivoTransmissao);
}

std::optional<FormPorChave> FormDaExtensao(const QString& caminho) {
    // For "/outra/pasta/smh12345.txt" the key is ".TXT". A path shorter than four characters
    // becomes the whole upper-cased path, which matches no key.
    return Procura(std::begin(FormsPorExtensao), std::end(FormsPorExtensao), caminho.right(4).toUpper());
}

// A second call while the window is open keeps the caption, bar and flags; only a closed state is
// reset. `bSomenteCritica` and `frmChamador` are never touched here.
void Progresso::carrega() {
    if (m_carregado)
        return;
    m_carregado = true;
    m_primeiraAtivacao = true;
    bCancel = false;
    m_caption = CaptionProgresso;
    m_minimo = 0;
    m_maximo = 100;
    m_valor = 0;
}

// Closing drops handed-over work that has not run. `fecha` is called only when the window was
// open, so a second close does not close the view again.
void Progresso::descarrega() {
    const bool estava = m_carregado;
    m_carregado = false;
    m_primeiraAtivacao = false;
    m_entregue = nullptr;
    if (estava && m_vista)
        m_vista->fecha();
}

// A newly attached view is shown the current caption and bar at once. Passing nullptr detaches the
// view.
void Progresso::defineVista(VistaProgresso* vista) {
    m_vista = vista;
    if (m_vista) {
        m_vista->mostraCaption(m_caption);
        mostraBarra();
    }
}

void Progresso::mostraBarra() {
    if (m_vista)
        m_vista->mostraBarra(m_minimo, m_maximo, m_valor);
}

void Progresso::defineCaption(const QString& caption) {
    carrega();
    m_caption = caption;
    if (m_vista)
        m_vista->mostraCaption(caption);
}

// Keeps minimo <= valor <= maximo by pushing the other two up. With 0/10/100, defineMinimo(150)
// makes valor and maximo 150.
void Progresso::defineMinimo(double v) {
    carrega();
    m_minimo = v;
    m_valor = std::max(m_valor, m_minimo);
    m_maximo = std::max(m_maximo, m_minimo);
    mostraBarra();
}

// Mirror of `defineMinimo`: with valor 90, defineMaximo(50) brings valor down to 50, and minimo
// too if it was above 50.
void Progresso::defineMaximo(double v) {
    carrega();
    m_maximo = v;
    m_valor = std::min(m_valor, m_maximo);
    m_minimo = std::min(m_minimo, m_maximo);
    mostraBarra();
}

void Progresso::defineValor(double v) {
    carrega();
    // Out-of-range values throw and leave the state unchanged; there is no clamping, unlike
    // `Atualiza`.
    if (v < m_minimo || v > m_maximo)
        throw Erro(erros::ValorPropriedadeInvalido, QStringLiteral("Valor de propriedade inválido"));
    m_valor = v;
    mostraBarra();
}

void Progresso::atualizaVisivel(qint32 lTam) {
    carrega();
    avanca(lTam);
    mostraBarra();
    // This is where a click on "Cancelar" sets `bCancel` during the work, so the worker sees it at
    // its next check.
    if (m_vista)
        m_vista->processaEventos();
}

void Progresso::Refresh() {
    carrega();
    if (m_vista)
        m_vista->redesenha();
}

void Progresso::Hide() {
    carrega();
    if (m_vista)
        m_vista->esconde();
}

TrabalhoProgresso& Progresso::formGeracao(FormGeracao f) {
    TrabalhoProgresso* t = m_forms ? m_forms(f) : nullptr;
    // The error names the form when no provider is registered or the provider returns null.
    if (!t)
        throw Erro(erros::ObjetoNaoDefinido,
                   QStringLiteral("Variável de objeto não definida (%1)").arg(NomeFormGeracao(f)));
    return *t;
}

void Progresso::Ativa() {
    // The flag is cleared before any work runs, so later calls return at once until `carrega`
    // re-arms it.
    if (!m_carregado || !m_primeiraAtivacao)
        return;
    m_primeiraAtivacao = false;
    const QString rotina = QStringLiteral("Form_Activate");
    // The work is moved out of the member before it runs, so an `entrega` or `descarrega` made
    // during the work cannot destroy the function being executed.
    std::function<void()> entregue = std::move(m_entregue);
    m_entregue = nullptr;
    // The handed work runs only if the Refresh step succeeded. The window closes afterwards in
    // every case: work done, given up, or none handed over.
    if (Tenta(rotina, [&] { Refresh(); }) && entregue)
        entregue();
    descarrega();
}

bool Progresso::passo(const std::function<void()>& f) {
    // A successful step leaves `bCancel` as it was; only giving up sets it.
    if (Tenta(QStringLiteral("Form_Activate"), f))
        return true;
    bCancel = true;
    return false;
}

void Progresso::geraEValida(TrabalhoProgresso& job, QString& caminho) {
    // `frmChamador` is set before anything runs. `Critica` runs only when `Seleciona` completed
    // and returned true; a false return validates nothing and does not cancel.
    frmChamador = &job;
    bool gerou = false;
    if (passo([&] { gerou = job.Seleciona(caminho); }) && gerou)
        passo([&] { job.Critica(caminho); });
}

ResultadoCritica Progresso::validaCom(const FormPorChave& escolha, const QString& nomArq, QString& caminho) {
    TrabalhoProgresso* form = nullptr;
    // Any failure while choosing or preparing the job (unregistered form, missing `defineTipo` or
    // `defineNomArq`) returns an empty result, with `bCancel` set by `passo`. An `iTipo` of -1
    // skips `defineTipo`.
    if (!passo([&] {
            form = &formGeracao(escolha.form);
            frmChamador = form;
            if (escolha.iTipo >= 0)
                form->defineTipo(escolha.iTipo);
            form->defineNomArq(nomArq);
        }))
        return {};
    ResultadoCritica r;
    passo([&] { r = form->Critica(caminho); });
    return r;
}

ResultadoCritica Progresso::validaPorExtensao(QString& caminho) {
    const auto escolha = FormDaExtensao(caminho);
    if (!escolha) {
        MsgBox(QStringLiteral("Arquivo Inválido"), Botoes::OK, Icone::Exclamacao);
        bCancel = true; // no outcome: the caller must not show an earlier one
        return {};
    }
    // The name is the last twelve characters upper-cased, not split at "/". For example,
    // "/smh/smh12345.055" gives "SMH12345.055".
    return validaCom(*escolha, caminho.right(12).toUpper(), caminho);
}

ResultadoCritica Progresso::validaParaTransmissao(const QString& tipo, QString& caminho) {
    std::optional<FormPorChave> escolha;
    // The unknown kind is thrown inside the step so it reaches the error window as
    // `NomeArquivoInvalido`, and giving up cancels.
    if (!passo([&] {
            escolha = FormDaTransmissao(tipo);
            if (!escolha)
                throw Erro(erros::NomeArquivoInvalido,
                           QStringLiteral("Tipo de arquivo de transmissão inválido: ") + tipo);
        }))
        return {};
    return validaCom(*escolha, NomeArquivo(caminho).toUpper(), caminho);
}

ResultadoCritica Progresso::validaEscolhido(const QString& escolhido) {
    // Always the complementary-care job with no `iTipo`, whatever the extension. The local copy
    // keeps changes made by `Critica` from reaching the caller's string.
    QString caminho = escolhido;
    return validaCom(FormPorChave{"035", FormGeracao::AtendimentoComplementar, -1},
                     NomeArquivo(escolhido).toUpper(), caminho);
}

Progresso& progresso() {
    // A function-local static, created on first use; the tests reset it by assigning a fresh
    // `Progresso`.
    static Progresso unico;
    return unico;
}

} // namespace zub
