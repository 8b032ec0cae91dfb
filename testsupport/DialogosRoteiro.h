// Scripted dialogs for tests: each question is answered by the next answer of the script,
// and everything shown is recorded (kind, text, title, icon, buttons) for the test to check.
// A question that finds no answer of its kind is recorded as unscripted; the fixture fails
// the test for it. A message box with only "OK" needs no answer.
#pragma once

#include "plataforma/Dialogos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <variant>

namespace zub::teste {

struct Exibicao {
    enum Tipo { Mensagem, Entrada, AbreArquivo, AbreArquivos, SalvaArquivo, EscolhePasta, Impressora, Erro };
    Tipo tipo;
    QString texto; // message text, prompt, or picker title
    QString titulo;
    Icone icone = Icone::Nenhum;
    Botoes botoes = Botoes::OK;
    DadosErro erro; // for Tipo::Erro
};

class DialogosRoteiro : public Dialogos {
public:
    // Script answers, in the order the questions will come.
    DialogosRoteiro& responde(Resposta r);
    DialogosRoteiro& respondeTexto(const QString& texto);     // input boxes
    DialogosRoteiro& respondeArquivo(const QString& caminho); // open/save pickers, folder picker
    DialogosRoteiro& respondeArquivos(const QStringList& caminhos);
    // The printer dialog: ok, and the PDF file the "printer" writes to.
    DialogosRoteiro& respondeImpressora(bool ok, const QString& pdf = {});
    DialogosRoteiro& respondeErro(bool repetir);

    // Called with each message box's text as it is shown, for a test that looks at the screen then.
    std::function<void(const QString&)> aoMostrarMensagem;

    const QList<Exibicao>& exibidas() const { return m_exibidas; }
    // The texts of the message boxes shown, in order.
    QStringList mensagens() const;
    // The list each of them showed under its text (Mensagem::detalhe; empty: none), in that order.
    const QStringList& detalhes() const { return m_detalhes; }
    // The default button of each message box, in the order shown (0 the first).
    const QList<int>& botoesPadrao() const { return m_botoesPadrao; }
    const QStringList& naoRoteirizadas() const { return m_naoRoteirizadas; }
    std::size_t pendentes() const { return m_roteiro.size(); }
    void limpa();

    Resposta mensagem(const zub::Mensagem& m) override;
    QString entrada(const QString& prompt, const QString& titulo, const QString& padrao, bool senha) override;
    QString abreArquivo(const QString& titulo, const QString& pasta, const QString& filtro) override;
    QStringList abreArquivos(const QString& titulo, const QString& pasta, const QString& filtro) override;
    QString salvaArquivo(const QString& titulo, const QString& caminho, const QString& filtro) override;
    QString escolhePasta(const QString& titulo, const QString& inicial) override;
    bool escolheImpressora(QPrinter& impressora) override;
    bool mostraErro(const DadosErro& dados) override;

    // How a scripted printer writes its PDF. Set by the form test programs' entry (printing
    // needs the print support library, which the logic tests do not link).
    static void DefineSaidaPdf(void (*saida)(QPrinter&, const QString&));

private:
    static void (*s_saidaPdf)(QPrinter&, const QString&);

    struct Impressora {
        bool ok;
        QString pdf;
    };
    struct Erro {
        bool repetir;
    };
    struct Texto {
        QString t;
    };
    struct Arquivo {
        QString c;
    };
    using Item = std::variant<Resposta, Texto, Arquivo, QStringList, Impressora, Erro>;

    template <class T> bool proximo(T& saida, const QString& descricao);

    std::deque<Item> m_roteiro;
    QList<Exibicao> m_exibidas;
    QStringList m_naoRoteirizadas;
    QStringList m_detalhes;
    QList<int> m_botoesPadrao;
};

} // namespace zub::teste
