// The one door through which the program talks to the user outside its own forms: message
// boxes, input boxes, file and folder pickers, the printer dialog and the error window.
// The program installs the Qt implementation; tests install a scripted one that answers
// from a list and records what was shown. No form calls QMessageBox or QFileDialog itself.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;

namespace zub {

enum class Icone { Nenhum, Critico, Pergunta, Exclamacao, Informacao };
enum class Botoes { OK, OKCancelar, AbortarRepetirIgnorar, SimNaoCancelar, SimNao, RepetirCancelar };
// The answers by number (OK = 1 ... No = 7).
enum class Resposta { OK = 1, Cancelar = 2, Abortar = 3, Repetir = 4, Ignorar = 5, Sim = 6, Nao = 7 };

struct Mensagem {
    QString texto;
    QString titulo; // empty: the application title "ZUB"
    Botoes botoes = Botoes::OK;
    Icone icone = Icone::Nenhum;
    int botaoPadrao = 0; // 0 first button, 1 second, 2 third
    int ajuda = 0;       // help context number, 0 none
    // A list the text introduces, one item a line, shown whole under the text in a scrolled,
    // wrapped area of the box's width (empty: none).
    QString detalhe;
};

// What the error window shows, box by box.
struct DadosErro {
    QString form;
    QString rotina;
    QString codigo;
    QString descricao;
    QString sql;
    QString linha;
    QString campo;
};

class Dialogos {
public:
    virtual ~Dialogos() = default;
    virtual Resposta mensagem(const Mensagem& m) = 0;
    // An input box: the typed text, or empty when the user cancelled (as InputBox).
    // `senha` masks what is typed.
    virtual QString entrada(const QString& prompt, const QString& titulo, const QString& padrao,
                            bool senha) = 0;
    // File pickers; `filtro` in Qt form ("Arquivos PDF (*.pdf);;Todos (*)"). Empty = cancelled.
    virtual QString abreArquivo(const QString& titulo, const QString& pasta, const QString& filtro) = 0;
    virtual QStringList abreArquivos(const QString& titulo, const QString& pasta, const QString& filtro) = 0;
    virtual QString salvaArquivo(const QString& titulo, const QString& caminho, const QString& filtro) = 0;
    virtual QString escolhePasta(const QString& titulo, const QString& inicial) = 0;
    // The printer dialog: false when the user cancelled. The printer is set up by the choice.
    virtual bool escolheImpressora(QPrinter& impressora) = 0;
    // The error window: true when the user chose "Repetir".
    virtual bool mostraErro(const DadosErro& dados) = 0;
};

Dialogos& dialogos();
// Installs the implementation for the whole process (the program's Qt one, or a test's).
void defineDialogos(std::shared_ptr<Dialogos> d);

// While alive, `antes` runs before each message box, input box or error window is shown: a window
// that shows a wait of its own puts it away, so that what went wrong is not read under "Aguarde".
// The dialogs installed before are put back at the end of the scope.
class AntesDasMensagens {
public:
    explicit AntesDasMensagens(std::function<void()> antes);
    ~AntesDasMensagens();
    AntesDasMensagens(const AntesDasMensagens&) = delete;
    AntesDasMensagens& operator=(const AntesDasMensagens&) = delete;

private:
    std::shared_ptr<Dialogos> m_anteriores;
};

// Shorthands with the MsgBox/InputBox order of arguments.
Resposta MsgBox(const QString& texto, Botoes botoes = Botoes::OK, Icone icone = Icone::Nenhum,
                const QString& titulo = {});
QString InputBox(const QString& prompt, const QString& titulo = {}, const QString& padrao = {});

} // namespace zub
