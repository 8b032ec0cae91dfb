// The progress window's side that the long work sees: the members that outlive the window
// (the job at work, Cancel, the validate-only flag), the bar and caption the workers drive,
// Atualiza, and the protocol that, on the window's first activation, runs the work the opening
// window handed over (a generation, a validation, a file load). The window itself
// (frmProgressBarr) only shows this state and lets the user press "Cancelar"; workers in logic
// libraries reach it through progresso() without any widget.
//
// Error style: a worker's error that it does not handle itself goes to the error window
// (TrataErro "Form_Activate"); "Repetir" runs the failed step again, anything else ends the
// work, marks it cancelled and closes the window.
#pragma once

#include "program/core/ResultadoCritica.h"

#include <QString>
#include <functional>
#include <optional>

namespace zub {

// A generation job as the progress window's works use it. A job implements the operations it
// offers; the others fail with error 438, as a call by name of a method the job lacks did.
class TrabalhoProgresso {
public:
    virtual ~TrabalhoProgresso() = default;
    // The job's window name ("frmGeraDiscoConta", ...).
    virtual QString nomeForm() const = 0;

    // Writes the billing file; true when it is complete and to be validated.
    virtual bool Seleciona(const QString& caminho);
    // Validates the billing file at `caminho`, which the worker may change; returns the run's
    // result.
    virtual ResultadoCritica Critica(QString& caminho);
    // The generation forms' public members, set before Critica.
    virtual void defineNomArq(const QString& nomArq);
    virtual void defineTipo(int iTipo);
};

// The generation forms the protocol may hand the work to.
enum class FormGeracao { Consulta, ProntoAtendimento, AtendimentoComplementar, Conta };
QString NomeFormGeracao(FormGeracao f);

// A generation form chosen by a key, and the `iTipo` to give it (-1: none).
struct FormPorChave {
    const char* chave;
    FormGeracao form;
    int iTipo;
};
// By the kind chosen for transmission.
inline constexpr FormPorChave FormsPorTransmissao[] = {
    {"035", FormGeracao::AtendimentoComplementar, -1},
    {"055", FormGeracao::ProntoAtendimento, -1},
    {"075", FormGeracao::Conta, 0},
    {"085", FormGeracao::Conta, 1},
};
// By the upper-cased last four characters of the file's path.
inline constexpr FormPorChave FormsPorExtensao[] = {
    {".025", FormGeracao::Consulta, -1},
    {".035", FormGeracao::AtendimentoComplementar, -1},
    {".TXT", FormGeracao::AtendimentoComplementar, -1},
    {".055", FormGeracao::ProntoAtendimento, -1},
    {".075", FormGeracao::Conta, 0},
    {".085", FormGeracao::Conta, 1},
};

std::optional<FormPorChave> FormDaTransmissao(const QString& sTipoArquivoTransmissao);
std::optional<FormPorChave> FormDaExtensao(const QString& caminho);

// What the window shows of the state; implemented by frmProgressBarr.
class VistaProgresso {
public:
    virtual ~VistaProgresso() = default;
    virtual void mostraCaption(const QString& caption) = 0;
    virtual void mostraBarra(double minimo, double maximo, double valor) = 0;
    virtual void redesenha() = 0;
    virtual void esconde() = 0;
    // Closes the window (the work has ended).
    virtual void fecha() = 0;
    // Lets pending window events run: how a click on "Cancelar" reaches bCancel.
    virtual void processaEventos() = 0;
};

class Progresso {
public:
    // Kept from one opening to the next: the caller reads bCancel after the window closed;
    // frmChamador is the generation job the last work ran.
    TrabalhoProgresso* frmChamador = nullptr;
    bool bCancel = false;
    bool bSomenteCritica = false;

    // Opening: a fresh caption and bar, bCancel false, the first activation
    // armed. Nothing happens when the window is open already. Setting the caption or the bar
    // opens it as well, without showing it.
    void carrega();
    bool carregado() const { return m_carregado; }
    // Closing: the window goes; the members above stay.
    void descarrega();

    const QString& caption() const { return m_caption; }
    void defineCaption(const QString& caption);
    double minimo() const { return m_minimo; }
    double maximo() const { return m_maximo; }
    double valor() const { return m_valor; }
    void defineMinimo(double v);
    void defineMaximo(double v);
    void defineValor(double v);

    // Advances the bar by lTam (never past its maximum), then lets window events run. Called
    // once a line by the critiques: with no window to show it, only the value moves.
    void Atualiza(qint32 lTam) {
        if (m_carregado && !m_vista)
            avanca(lTam);
        else
            atualizaVisivel(lTam);
    }
    // Repaints the window (Refresh) and hides it (Hide); the window still closes at the end.
    void Refresh();
    void Hide();
    // The "Cancelar" button.
    void cancela() { bCancel = true; }

    // The first activation: runs the work handed over (entrega) and closes the window. Later
    // calls do nothing until the window is opened again.
    void Ativa();

    // Work handed to the window: the next first activation runs it. Closing the window drops
    // work that did not run.
    void entrega(std::function<void()> trabalho) { m_entregue = std::move(trabalho); }

    // One step of the work through the error window ("Form_Activate"): true when it ran;
    // giving up ends the work and marks it cancelled, so that the caller takes no outcome of an
    // earlier run for this one.
    bool passo(const std::function<void()>& f);

    // The works a window may hand over, each as the protocol runs it.
    // A generation: `job` writes its file at `caminho`, then validates it there.
    void geraEValida(TrabalhoProgresso& job, QString& caminho);
    // The validation of the file at `caminho`, by the generation job its extension names
    // (".025", ".035", ".TXT", ".055", ".075", ".085"): "Arquivo Inválido" and cancelled for any
    // other. The job becomes the caller. The result of the run (empty when none ran).
    ResultadoCritica validaPorExtensao(QString& caminho);
    // The validation of the file at `caminho` before its transmission, by the job of the kind
    // chosen for it (`tipo`: "035", "055", "075", "085"; any other is error 52 in the error
    // window). The job becomes the caller.
    ResultadoCritica validaParaTransmissao(const QString& tipo, QString& caminho);
    // The complementary-care validation of a file chosen by the user (full path); the path is
    // the job's own copy.
    ResultadoCritica validaEscolhido(const QString& escolhido);

    void defineVista(VistaProgresso* vista);
    // The program's generation forms (one shared instance each), as the protocol needs them.
    void defineFormsGeracao(std::function<TrabalhoProgresso*(FormGeracao)> forms) {
        m_forms = std::move(forms);
    }

private:
    TrabalhoProgresso& formGeracao(FormGeracao f);
    // Hands the validation to the generation job `escolha` names, with its file name and kind,
    // and runs it on `caminho`.
    ResultadoCritica validaCom(const FormPorChave& escolha, const QString& nomArq, QString& caminho);
    void mostraBarra();
    void atualizaVisivel(qint32 lTam);
    void avanca(qint32 lTam) {
        // The sum is made in single precision, as the bar's value is.
        const float soma = static_cast<float>(m_valor) + static_cast<float>(lTam);
        m_valor = m_maximo > static_cast<double>(soma) ? static_cast<double>(soma) : m_maximo;
    }

    bool m_carregado = false;
    bool m_primeiraAtivacao = false;
    QString m_caption;
    double m_minimo = 0, m_maximo = 100, m_valor = 0;
    VistaProgresso* m_vista = nullptr;
    std::function<TrabalhoProgresso*(FormGeracao)> m_forms;
    std::function<void()> m_entregue;
};

// The one progress window state of the program.
Progresso& progresso();

// The text the window shows while nobody set its caption.
inline const QString CaptionProgresso = QStringLiteral("Gerando Arquivo...");

} // namespace zub
