// The steps that every send of a data file and its zip takes, whichever window sends them (billing
// files, audit and appeal documentation): the number the send carries, reserved on disk before
// anything goes, and the record of the send, written ahead and removed once the send is settled.
//
// The program holds its instance lock from the start-up: the counter on disk is this copy's to step.
// A number once reserved is never given to another file, whatever ends the program; it is given
// back only where nothing carrying it left (a send refused before its transfer began).
//
// Error style: each step that writes raises zub::Erro and runs through the step runner the press is
// given (the error window: "Repetir" takes that step up again); every box goes through the function
// the press is given, after the step it tells is on disk.
#pragma once

#include "plataforma/Dialogos.h"
#include "program/transmission/ContadorNubrixel.h"
#include "program/transmission/EnvioPendente.h"
#include "program/transmission/PastasTrabalho.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace zub {

// A number reserved for a send at this press: the counter before it and the one the send carries
// (three digits). Only ReservaNumeroEnvio makes one, so a send resumed from an earlier press, which
// has none, can never give its number back.
class NumeroReservado {
public:
    const QString& anterior() const { return m_anterior; }
    // The counter on disk when the press read it, before its decision.
    const QString& lido() const { return m_lido; }
    const QString& contador() const { return m_contador; }
    // The day the send's names carry (ddmmyy; empty when the decision did not say), by which the mark counts.
    const QString& dia() const { return m_dia; }
    RegistroEnvio registro() const { return m_registro; }
    // The billing file's digest the record holds (empty: a documentation send).
    const QByteArray& resumo() const { return m_resumo; }
    // The billing file's bytes that digest was taken from, read once at the reservation: the data file is
    // made of them. Empty for a documentation send, and once taken.
    QByteArray tiraConteudo() { return std::exchange(m_conteudo, {}); }

private:
    NumeroReservado() = default;
    friend NumeroReservado ReservaNumeroEnvio(ListaEnvio, const QString&, const NumeroDecidido&,
                                              const std::function<EnvioPendente(const QString&)>&);
    QString m_lido;
    QString m_anterior;
    QString m_contador;
    QString m_dia;
    RegistroEnvio m_registro = RegistroEnvio::Faturamento;
    QByteArray m_resumo;
    QByteArray m_conteudo;
};

// Reserves the number `decidido` gives (ConfereContadorNoHistorico's): records the send of `lista` that
// `registro` builds for it (GuardaEnvioPendente of `origem`, the billing file, read once: the digest
// recorded is of the bytes NumeroReservado::tiraConteudo gives; empty for a documentation list) and then
// stores it as the counter, each synced. From here the number is spent. contadorNubrixel
// holds it. The counter file must still be the one the decision left: when it holds another counter or
// turned unsure since (changed, replaced or put back from outside the program while the history was
// read), nothing is reserved and zub::Erro (ContadorRecusado) says so, naming what it holds now. A
// failure leaves neither the record nor the counter changed.
NumeroReservado ReservaNumeroEnvio(ListaEnvio lista, const QString& origem, const NumeroDecidido& decidido,
                                   const std::function<EnvioPendente(const QString& contador)>& registro);

// Nothing carrying `n` left: the record goes and the counter is put back, when it is still `n` (true:
// put back).
bool DevolveNumeroEnvio(const NumeroReservado& n);

// Where the number of a data file refused before its transfer began stands once the box is shown, as
// the counter file holds it then.
struct NumeroNaoEnviado {
    QString contador;       // the number the send carried
    bool reservado = false; // reserved at this press (else a send resumed from an earlier one, recorded)
    bool devolvido = false; // given back to the counter
    QString lido;           // the counter on disk when the press read it
    QString gravado;        // where the press's decision left it (past the numbers the history lists)
    std::optional<QString> agora; // the counter on disk now; none: it cannot be read (`porque`)
    QString porque;
    QString dia;          // the day the send's names carry (ddmmyy), by which the mark counts; empty: any
    bool incerto = false; // the counter on disk is unsure now for `dia`'s sends: the history checks it first
};
// The counter file as it is now, for NumeroNaoEnviado (`agora`, `porque`, `incerto` for its day).
void LeContadorAgora(NumeroNaoEnviado& n);
// The box of a data file refused before its transfer began (the library's `codigo` and `mensagem`): the
// failure, that no file was transmitted, where the number stands and what the counter file holds (that
// the counter did not change only when it holds what it held when the press read it), and the advice
// for a server out of reach.
QString MensagemDadosNaoEnviados(int codigo, const QString& mensagem, const NumeroNaoEnviado& numero);

// The send is settled (sent, or its end told and not to be resumed): its record goes, synced.
void EncerraEnvio(RegistroEnvio qual = RegistroEnvio::Faturamento);

// What the clerk pressed for, next to a recorded send: the billing file the send was made from, with
// the content it had then (`resumo`, the record's digest; always so for a documentation send); that
// file changed since; or another billing file.
enum class EscolhaAgora { DoEnvio, Alterada, Outra };
EscolhaAgora ComparaEscolha(const EnvioPendente& e, const QString& caminho, const QByteArray& resumo);

// What is told of a send whose every file the server confirmed before the program ended (its record
// left, say, by a program ended while its success box was up): what the record says, that the server
// confirmed each file and none went again (the history is not read for it). Pressed for the billing
// file at `caminho` when that is another file or no longer has the content that went (`escolha`), the
// box says that what it holds now was not sent.
QString MensagemEnvioConfirmado(const EnvioPendente& e, EscolhaAgora escolha = EscolhaAgora::DoEnvio,
                                const QString& caminho = {});
// What is said after the words of a send of `e` when the billing file pressed for (`caminho`) is not what
// it carried (`escolha`): that what it holds now was not sent, and that the next press sends it. Empty
// when it is.
QString AvisoEscolha(const EnvioPendente& e, EscolhaAgora escolha, const QString& caminho);
// What is said after the last words of a press when the billing file at `caminho` was edited while it
// ran, or (`antes`) since the interrupted send it resumed was made (it no longer has the content the send
// carries): that what it holds now was not sent and goes as a new file; `enviado`: the send ended sent
// (else it stays to be told by the next press).
QString AvisoAlteradoNaTransmissao(const QString& caminho, bool enviado, bool antes = false);

// How the sends of a recorded pair ended, with the words that tell it (the windows show them).
struct FimEnvioNubrixel {
    enum Caso {
        Enviado,             // every file confirmed, and the record says so: the road settles its part,
                             // the success is told and the send settled (EncerraEnvio)
        DadosNaoEnviados,    // the data file refused before its transfer began: nothing carries the number,
                             // which was given back when reserved at this press
        DadosNaoConfirmados, // the data file's end unknown: the send stays recorded for the next press
        PDFsNaoEnviados,     // the data file went, its zip did not: the zip stays recorded, to go alone
        EnvioNovo,           // the history does not list the data file of a send that cannot go on: its
                             // record is forgotten, and the files go again as a new send
        Falhou,              // a step after a send failed and was given up in the error window
    } caso = Enviado;
    QString texto;
    // PDFsNaoEnviados: the zip is no longer where it was sent from (the library moved a file the server
    // refused to its folder of problems): nothing is left to go alone, and the caller settles the send.
    bool encerra = false;
};

// A box the windows show: its words, its icon and its buttons.
struct Palavras {
    QString texto;
    Icone icone = Icone::Nenhum;
    Botoes botoes = Botoes::OK;
};

// How a press ended, on either road.
enum class FimPressao {
    Recusada,            // a check refused it, or a recorded send was told and forgotten: nothing went
    Abandonada,          // a step failed and was given up in the error window
    Travada,             // a failure told after the work began, before anything went
    DadosNaoEnviados,    // the data file refused before its transfer began (the number given back)
    DadosNaoConfirmados, // the data file's end unknown: the send stays recorded
    PDFsNaoEnviados,     // the data file went, its zip did not (recorded, unless `encerra`)
    Enviada,             // every file of the road's send confirmed, the road's part done, the send settled
    OutraLista,          // the send another list recorded went on and was settled, its rows marked (told
                         // as that list's); this list's rows did not go: the next press sends them
};

// A check of a road that stops the press (or, `pergunta`, asks whether it goes on: it goes on on "Sim").
struct RecusaEstrada {
    Palavras palavras;
    FimPressao fim = FimPressao::Recusada;
    bool pergunta = false;
};

// What a road gives the press: its checks, its names, its preparation and its settling. Every method
// that writes raises zub::Erro and runs in the error window; none shows a box.
class EstradaEnvio {
public:
    virtual ~EstradaEnvio() = default;
    // The list the road sends (its record is RegistroDaLista of it).
    virtual ListaEnvio lista() const = 0;
    // The billing file as the clerk picked it (empty: a documentation send).
    virtual QString caminho() const { return {}; }
    // The routine the error window names.
    virtual QString rotina() const = 0;
    // The road's checks before the client's (folder, parameter file, outgoing folder) and after them.
    virtual std::optional<RecusaEstrada> confereAntes() = 0;
    virtual std::optional<RecusaEstrada> confereDepois() { return std::nullopt; }
    // The client's folders read again from the parameter file before the outgoing folder is checked.
    virtual bool relePastas() const { return false; }
    // Before a new send reserves its number (PDFs too large to go).
    virtual std::optional<RecusaEstrada> confereNovo() { return std::nullopt; }
    // The names of the send that carries `contador` (data file, zip; the rows it carries).
    virtual EnvioPendente nomes(const QString& contador) = 0;
    // The work folders prepared (PreparaPastasEnvio), the data file written into `pastas.dados` (its name
    // returned in `dados`) and the PDFs copied into `pastas.pdfs`: the pairs (the named PDF, its name in
    // the zip). Every work file is read back through those folders' openings. `conteudo`: the billing
    // file's bytes the record's digest was taken from, which the data file is made of (empty for a
    // documentation send). Runs in the error window of `rotinaPreparo`.
    struct Preparo {
        PastasEnvio pastas;
        QString dados;
        QList<PDFPendente> pdfs;
    };
    virtual Preparo prepara(const EnvioPendente& e, const QByteArray& conteudo) = 0;
    virtual QString rotinaPreparo() const { return rotina(); }
    // Whether the record keeps the zip's PDFs (a zip not begun is then built again from them on resume).
    virtual bool guardaPDFs() const { return false; }
    // The road's part once every file went: the dated copy, the rows of the list that made `e` marked
    // sent (that list's, also when another list's window finished it; `resumo`: the billing file's
    // digest the record holds). `deste`: the send recorded is of what the clerk pressed for now.
    virtual void assenta(const EnvioPendente& e, const QByteArray& resumo) = 0;
    virtual bool deste(const EnvioPendente&) const { return true; }
    // The success told: one box, or the appeal's files one each.
    virtual QStringList sucesso(const EnvioPendente& e, bool soZip, bool retomada) const;
    // The files of `e` told transmitted in one sentence (its zip alone, `soZip`).
    static QString SucessoSimples(const EnvioPendente& e, bool soZip);
    // A failure leaves the window busy (it must be opened again) rather than free.
    virtual bool prendeNaFalha() const { return false; }
};

// Runs the whole press of `estrada`: the road's and the client's checks, what the record says, the
// number reserved, the files prepared and recorded, the sends, the road's part and the settling, each
// box shown after the step it tells is on disk. `ocupado` is told when the work begins (true), before
// the error window of a failing step (false; true again on "Repetir"), and when it ends. Each press is
// new work (LimpaContextoErro): whatever stops it is told in its own box, also when an earlier press
// told the same.
FimPressao TransmiteEnvio(EstradaEnvio& estrada, const std::function<void(bool)>& ocupado = {});

// The words that tell the end `fim` of the sends of `e` (the one telling of both roads): the success
// is the road's (EstradaEnvio::sucesso); every other end is told with its icon.
Palavras PalavrasDoFim(const FimEnvioNubrixel& fim);

// What the window of documentation list `lista` asks before a press: the rows' PDFs (`conta`: the rows
// to send); when a recorded send's data file went already, that only its zip goes; when the recorded send
// is another list's, that it is finished first and this list's PDFs go at the next press.
QString PerguntaTransmissao(ListaEnvio lista, int conta);
// Said before a recorded zip goes alone, on both roads.
QString MensagemSoZip(const EnvioPendente& e);

// Runs in the error window the step it is given; false when the clerk gave it up.
using PassoEnvio = std::function<bool(const std::function<void()>&)>;

namespace teste {
struct PassosEnvioNubrixel;
}

// The sends of the pair a record names, whichever road prepared it, in one order, each step on disk
// before it happens: the library's call for the data file marked in flight (with the library's restart
// names there before it), then the data file confirmed, the zip's call in flight, the zip confirmed. A
// call begun at an earlier run whose restart name is not known is resumed through the library (the
// restart it kept for that file under a name not listed with the mark: that call's), else its end is
// asked of the server's history, as is the end of a resume the server refuses: listed, the send goes on
// with the next file; the data file not listed, a new send; the history out of reach, the send stays
// recorded and the next press asks again. It owns the send from the press on: what the record says, the
// number (reserved, or given back), the record, and its settling once the road told the end. It shows no
// box of its own: every box goes through the `diz` that transmite() is given.
//
// A press of one documentation list that finds the other list's send recorded finishes that send for its
// list (the road marks that list's rows), tells every box as that list's and sends its own rows at the
// next press. One press goes "as a new send" once at most: a second end it cannot confirm stops it, the
// send recorded, and is told.
class EnvioNubrixel {
public:
    // `lista`: the list pressed for; `caminho`: the billing file as the clerk picked it (empty: a
    // documentation list). Every step that writes to disk runs through `passo`.
    EnvioNubrixel(ListaEnvio lista, PassoEnvio passo, const QString& caminho = {});

    // What the record says at this press, before anything else is done.
    struct Exame {
        enum Caso {
            Novo,       // no send recorded (or another file's, settled): a new send is to be reserved
            Retoma,     // a recorded send that goes on: envio() holds it; one whose zip is left to go alone
                        // says whether the billing file pressed for changed since (`escolha`): the zip goes,
                        // and the end tells that what the file holds now was not sent
            Confirmado, // every file of the recorded send confirmed before the program ended: envio() holds
                        // it; the road's part is done again unless EstradaEnvio::deste says the send is not
                        // of what was pressed for (the billing road: another billing file's). It is true by
                        // default, so a documentation road marks the rows of the list that made the send,
                        // whichever list was pressed for. `texto` is told, then the send is settled
                        // (encerra); the press ends sent only when what was pressed for is what went
                        // (`escolha`)
            Bloqueado,  // no send can be recorded: `texto` told, nothing else done
            Perdido,    // a recorded send that cannot go on: `texto` told, then forgotten (encerra)
            Descartado, // a recorded send that handed nothing to the library: forgotten, and the press goes
                        // on as a new send, its first box opening with `texto` (what the record showed)
        } caso = Novo;
        QString texto;
        EscolhaAgora escolha = EscolhaAgora::DoEnvio;
    };

    // The whole press of `estrada`, every box shown through `diz`; `liga` told when the work begins (true)
    // and when the window is free again (false).
    FimPressao transmite(EstradaEnvio& estrada, const std::function<Resposta(const Palavras&)>& diz,
                         const std::function<void(bool)>& liga);

private:
    // The steps of the press, in its order; a test reaches them one at a time through its accessor.
    friend struct teste::PassosEnvioNubrixel;

    Exame examina();

    // The next number, reserved on disk with the record that `registro` builds for it. False when the
    // step was given up in the error window, or refused with recusa()'s words.
    bool reserva(const std::function<EnvioPendente(const QString& contador)>& registro);
    // Why the last reserva() reserved nothing, when it is no fault of the program (a counter file to
    // put right, an unsure counter with the history out of reach): a plain message for the road to
    // show. Empty otherwise.
    const QString& recusa() const { return m_recusa; }
    // The number the send carries: the one reserved at this press, or the resumed send's.
    QString contador() const;
    // The send as prepared, recorded (with the billing file's digest) before it goes.
    bool guarda(EnvioPendente e);
    // The road's own preparation failed before anything carrying the number left: the number is given
    // back when reserved at this press (a resumed send's never is).
    void devolve();

    FimEnvioNubrixel envia();
    // Settles what the box the road just showed told: a lost send forgotten, any other send's record
    // removed. False when the step was given up in the error window.
    bool encerra();

    EnvioPendente& envio() { return m_envio; }
    const EnvioPendente& envio() const { return m_envio; }

    enum class Decisao { Segue, Enviado, Para };
    // A call begun at an earlier run without its restart name: through the library, or the history.
    Decisao retomaSemNome(const QString& arquivo, bool zip, FimEnvioNubrixel& fim);
    // The history's answer on `arquivo` after its send could not go on.
    Decisao perguntaHistorico(const QString& arquivo, bool zip, const QString& porque, FimEnvioNubrixel& fim);
    bool marca(const std::function<void()>& f);
    // The record written whole, as it stands in memory, at `estado`.
    bool grava(EstadoEnvio estado);
    // A new send: reserved, prepared, recorded.
    std::optional<FimPressao> novo(EstradaEnvio& estrada,
                                   const std::function<Resposta(const Palavras&)>& diz);
    void liga(bool sim) { m_liga(sim); }
    // A recorded zip not begun built again from its PDFs as they are now; false when it stops.
    bool preparaZipRetomado(const std::function<Resposta(const Palavras&)>& diz);
    ListaEnvio m_lista;
    RegistroEnvio m_qual;
    EnvioPendente m_envio;
    PassoEnvio m_passo;
    QString m_caminho;      // the billing file's path (empty: a documentation send)
    QString m_origem;       // its name, for the words
    QStringList m_notas;    // what the history told, said with the end
    QString m_recusa;       // reserva's refusal, for a plain message
    QString m_naoConferido; // why the history could not check the number reserved (told with the end)
    QString m_lido;         // what of the history was read and passed over, when it was read in part
    QString m_naoLido;      // and what of it went unchecked
    std::optional<NumeroReservado> m_numero;
    QByteArray m_resumo; // the billing file's digest the record holds
    std::function<void(bool)> m_liga = [](bool) {};
    bool m_perdido = false;
    bool m_outra = false;     // the send recorded is another list's than the one pressed for
    bool m_novoFeito = false; // this press went "as a new send" once already
    QString m_descartado;     // what the record of a send that handed nothing over showed, for the next box
};

} // namespace zub
