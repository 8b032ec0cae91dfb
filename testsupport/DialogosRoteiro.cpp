/*
 * Plays scripted answers to the program's dialogs during a test. The builder calls queue answers
 * in order. Each dialog call records what was shown and takes the answer at the front of the queue
 * only when it is of the kind that dialog needs. If the queue is empty or the front answer is of
 * another kind, the dialog's description goes to the unscripted list, a default answer is returned
 * and the queue is left as it was. The base fixture's TearDown fails the test when that list is
 * not empty, unless the test allows it.
 */
#include "testsupport/DialogosRoteiro.h"

namespace zub::teste {

DialogosRoteiro& DialogosRoteiro::responde(Resposta r) {
    m_roteiro.emplace_back(r);
    return *this;
}
DialogosRoteiro& DialogosRoteiro::respondeTexto(const QString& texto) {
    m_roteiro.emplace_back(Texto{texto});
    return *this;
}
DialogosRoteiro& DialogosRoteiro::respondeArquivo(const QString& caminho) {
    m_roteiro.emplace_back(Arquivo{caminho});
    return *this;
}
DialogosRoteiro& DialogosRoteiro::respondeArquivos(const QStringList& caminhos) {
    // The list is stored as its own kind of answer, the one abreArquivos expects.
    m_roteiro.emplace_back(caminhos);
    return *this;
}
DialogosRoteiro& DialogosRoteiro::respondeImpressora(bool ok, const QString& pdf) {
    m_roteiro.emplace_back(Impressora{ok, pdf});
    return *this;
}
DialogosRoteiro& DialogosRoteiro::respondeErro(bool repetir) {
    m_roteiro.emplace_back(Erro{repetir});
    return *this;
}

// Returns only the texts of message boxes, in the order they were shown; other dialogs are
// skipped.
QStringList DialogosRoteiro::mensagens() const {
    QStringList l;
    for (const auto& e : m_exibidas) {
        if (e.tipo == Exibicao::Mensagem)
            l.append(e.texto);
    }
    return l;
}

// Clears the script and every record of what was shown, so a test can start a new phase from
// empty.
void DialogosRoteiro::limpa() {
    m_roteiro.clear();
    m_exibidas.clear();
    m_naoRoteirizadas.clear();
    m_detalhes.clear();
    m_botoesPadrao.clear();
}

// T selects the kind of answer. When there is no match, saida is left untouched, so the caller's
// default answer stands.
template <class T> bool DialogosRoteiro::proximo(T& saida, const QString& descricao) {
    if (m_roteiro.empty() || !std::holds_alternative<T>(m_roteiro.front())) {
        m_naoRoteirizadas.append(descricao);
        return false;
    }
    saida = std::get<T>(m_roteiro.front());
    m_roteiro.pop_front();
    return true;
}

Resposta DialogosRoteiro::mensagem(const zub::Mensagem& m) {
    m_exibidas.append({Exibicao::Mensagem, m.texto, m.titulo, m.icone, m.botoes, {}});
    m_detalhes.append(m.detalhe);
    m_botoesPadrao.append(m.botaoPadrao);
    if (aoMostrarMensagem)
        aoMostrarMensagem(m.texto);
    // Without a script, a box with only "OK" answers OK and any other box answers Cancelar.
    Resposta r = m.botoes == Botoes::OK ? Resposta::OK : Resposta::Cancelar;
    // A box with only "OK" asks nothing: it needs no answer in the script.
    if (m.botoes == Botoes::OK && (m_roteiro.empty() || !std::holds_alternative<Resposta>(m_roteiro.front())))
        return r;
    // When the front answer is a Resposta it is used even for an OK-only box, and that answer
    // leaves the queue.
    proximo(r, QStringLiteral("mensagem: ") + m.texto);
    return r;
}

// Without a matching answer this returns the empty text of the default Texto.
QString DialogosRoteiro::entrada(const QString& prompt, const QString& titulo, const QString&, bool) {
    m_exibidas.append({Exibicao::Entrada, prompt, titulo, Icone::Nenhum, Botoes::OKCancelar, {}});
    Texto t;
    proximo(t, QStringLiteral("entrada: ") + prompt);
    return t.t;
}

QString DialogosRoteiro::abreArquivo(const QString& titulo, const QString&, const QString&) {
    m_exibidas.append({Exibicao::AbreArquivo, titulo, titulo, Icone::Nenhum, Botoes::OKCancelar, {}});
    Arquivo a;
    proximo(a, QStringLiteral("abreArquivo: ") + titulo);
    return a.c;
}

// Without a matching answer this returns an empty list.
QStringList DialogosRoteiro::abreArquivos(const QString& titulo, const QString&, const QString&) {
    m_exibidas.append({Exibicao::AbreArquivos, titulo, titulo, Icone::Nenhum, Botoes::OKCancelar, {}});
    QStringList l;
    proximo(l, QStringLiteral("abreArquivos: ") + titulo);
    return l;
}

QString DialogosRoteiro::salvaArquivo(const QString& titulo, const QString&, const QString&) {
    m_exibidas.append({Exibicao::SalvaArquivo, titulo, titulo, Icone::Nenhum, Botoes::OKCancelar, {}});
    Arquivo a;
    proximo(a, QStringLiteral("salvaArquivo: ") + titulo);
    return a.c;
}

QString DialogosRoteiro::escolhePasta(const QString& titulo, const QString&) {
    m_exibidas.append({Exibicao::EscolhePasta, titulo, titulo, Icone::Nenhum, Botoes::OKCancelar, {}});
    Arquivo a;
    proximo(a, QStringLiteral("escolhePasta: ") + titulo);
    return a.c;
}

// Shared by every instance. It stays null until DefineSaidaPdf is called.
void (*DialogosRoteiro::s_saidaPdf)(QPrinter&, const QString&) = nullptr;

void DialogosRoteiro::DefineSaidaPdf(void (*saida)(QPrinter&, const QString&)) {
    s_saidaPdf = saida;
}

// An accepted answer with a PDF path hands the printer and the path to s_saidaPdf; without that
// hook this counts as unscripted and returns false. An accepted answer without a path returns true
// and produces no output. With no matching answer the result is false.
bool DialogosRoteiro::escolheImpressora(QPrinter& impressora) {
    m_exibidas.append({Exibicao::Impressora, {}, {}, Icone::Nenhum, Botoes::OKCancelar, {}});
    Impressora i{false, {}};
    proximo(i, QStringLiteral("impressora"));
    if (i.ok && !i.pdf.isEmpty()) {
        if (!s_saidaPdf) {
            m_naoRoteirizadas.append(
                QStringLiteral("impressora: sem suporte a impressão neste programa de teste"));
            return false;
        }
        s_saidaPdf(impressora, i.pdf);
    }
    return i.ok;
}

// With no matching answer the result is false, so the error is not repeated.
bool DialogosRoteiro::mostraErro(const DadosErro& dados) {
    m_exibidas.append({Exibicao::Erro, dados.descricao, QStringLiteral("Módulo de Segurança"), Icone::Critico,
                       Botoes::RepetirCancelar, dados});
    Erro e{false};
    proximo(e, QStringLiteral("erro: ") + dados.rotina + QStringLiteral(" ") + dados.descricao);
    return e.repetir;
}

} // namespace zub::teste
