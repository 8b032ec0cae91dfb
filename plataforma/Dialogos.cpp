/*
 * Keeps the process-wide dialog implementation behind one shared pointer, reached through
 * dialogos() and replaced by defineDialogos or, for the life of a scope, by AntesDasMensagens.
 * Until something is installed, a fallback answers each question without a user and prints the
 * text to standard error. AntesDasMensagens wraps whatever is installed in a decorator that runs a
 * step before message boxes, input boxes and the error window, then puts the previous object back
 * on destruction. MsgBox and InputBox only pack their arguments and call the installed object.
 */
#include "plataforma/Dialogos.h"

#include <cstdio>

namespace zub {
namespace {

// Until the program or a test installs an implementation, nothing can be asked: every
// question is answered with its safe default and written to standard error, so a tool run
// without a user never hangs.
class DialogosSemUsuario : public Dialogos {
public:
    Resposta mensagem(const Mensagem& m) override {
        std::fprintf(stderr, "ZUB: %s\n", qPrintable(m.texto));
        // OK boxes answer OK, yes/no boxes answer No, abort/retry/ignore boxes answer Abort, and
        // the remaining sets (OKCancelar, SimNaoCancelar, RepetirCancelar) answer Cancelar.
        switch (m.botoes) {
        case Botoes::OK:
            return Resposta::OK;
        case Botoes::SimNao:
            return Resposta::Nao;
        case Botoes::AbortarRepetirIgnorar:
            return Resposta::Abortar;
        default:
            return Resposta::Cancelar;
        }
    }
    QString entrada(const QString& prompt, const QString&, const QString&, bool) override {
        std::fprintf(stderr, "ZUB: %s\n", qPrintable(prompt));
        // Empty text is what a cancelled input box returns.
        return {};
    }
    QString abreArquivo(const QString&, const QString&, const QString&) override { return {}; }
    QStringList abreArquivos(const QString&, const QString&, const QString&) override { return {}; }
    QString salvaArquivo(const QString&, const QString&, const QString&) override { return {}; }
    QString escolhePasta(const QString&, const QString&) override { return {}; }
    bool escolheImpressora(QPrinter&) override { return false; }
    bool mostraErro(const DadosErro& d) override {
        std::fprintf(stderr, "ZUB: erro %s em %s: %s\n", qPrintable(d.codigo), qPrintable(d.rotina),
                     qPrintable(d.descricao));
        // Only true means "Repetir", so the caller does not retry.
        return false;
    }
};

// The reference lets defineDialogos and AntesDasMensagens replace the pointer in place; the
// fallback is built on the first call.
std::shared_ptr<Dialogos>& atual() {
    static std::shared_ptr<Dialogos> d = std::make_shared<DialogosSemUsuario>();
    return d;
}
} // namespace

Dialogos& dialogos() {
    // Replacing the implementation can destroy the object this reference points to, so callers
    // should not keep it across a defineDialogos call.
    return *atual();
}

void defineDialogos(std::shared_ptr<Dialogos> d) {
    // A null pointer puts a fresh fallback back rather than leaving dialogos() to dereference
    // null.
    atual() = d ? std::move(d) : std::make_shared<DialogosSemUsuario>();
}

namespace {

// The installed dialogs, with a step run before each window that the user reads.
class DialogosComAntes : public Dialogos {
public:
    DialogosComAntes(std::shared_ptr<Dialogos> base, std::function<void()> antes)
        : m_base(std::move(base)), m_antes(std::move(antes)) {}
    Resposta mensagem(const Mensagem& m) override {
        m_antes();
        return m_base->mensagem(m);
    }
    QString entrada(const QString& prompt, const QString& titulo, const QString& padrao,
                    bool senha) override {
        m_antes();
        return m_base->entrada(prompt, titulo, padrao, senha);
    }
    QString abreArquivo(const QString& titulo, const QString& pasta, const QString& filtro) override {
        // File, folder and printer pickers pass straight through without running the step.
        return m_base->abreArquivo(titulo, pasta, filtro);
    }
    QStringList abreArquivos(const QString& titulo, const QString& pasta, const QString& filtro) override {
        return m_base->abreArquivos(titulo, pasta, filtro);
    }
    QString salvaArquivo(const QString& titulo, const QString& caminho, const QString& filtro) override {
        return m_base->salvaArquivo(titulo, caminho, filtro);
    }
    QString escolhePasta(const QString& titulo, const QString& inicial) override {
        return m_base->escolhePasta(titulo, inicial);
    }
    bool escolheImpressora(QPrinter& impressora) override { return m_base->escolheImpressora(impressora); }
    bool mostraErro(const DadosErro& dados) override {
        m_antes();
        return m_base->mostraErro(dados);
    }

private:
    std::shared_ptr<Dialogos> m_base;
    std::function<void()> m_antes;
};

} // namespace

// The wrapper shares the previous implementation, which keeps it alive for the whole scope. A
// scope opened inside another wraps the outer wrapper, so both steps run, the inner one first.
AntesDasMensagens::AntesDasMensagens(std::function<void()> antes) : m_anteriores(atual()) {
    atual() = std::make_shared<DialogosComAntes>(m_anteriores, std::move(antes));
}

AntesDasMensagens::~AntesDasMensagens() {
    // Puts back exactly what was installed at construction, discarding anything defineDialogos
    // installed inside the scope.
    atual() = m_anteriores;
}

Resposta MsgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo) {
    Mensagem m;
    m.texto = texto;
    m.botoes = botoes;
    m.icone = icone;
    m.titulo = titulo;
    return dialogos().mensagem(m);
}

QString InputBox(const QString& prompt, const QString& titulo, const QString& padrao) {
    // The typed text is never masked here.
    return dialogos().entrada(prompt, titulo, padrao, false);
}

} // namespace zub
