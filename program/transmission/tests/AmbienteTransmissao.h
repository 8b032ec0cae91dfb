// Fixture of the transmission tests: a program folder with a registered provider and its
// databases open, the transmission library's settings pointing at a fake document-exchange
// server on 127.0.0.1 whose catalogue knows this provider, and the client's state reset.
#pragma once

#include "program/transmission/ServicosTransmissao.h"
#include "qnt500/tests/ServidorFalso.h"
#include "testsupport/PastasTeste.h"
#include "testsupport/RegistroSMH.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zub::teste {

// The permission bits of a file or folder (-1 when it does not exist).
inline int ModoArquivo(const QString& caminho) {
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// The entry names of a zip, in its order ("<não abre>" when it does not open), and the bytes of
// one entry (empty when missing).
QStringList NomesNoZip(const std::string& caminho);
QByteArray ConteudoNoZip(const std::string& caminho, const QString& nome);

// The records of a ".035" file of the transmission tests, each with its CR LF: the header of
// provider `prestador` (type and code), a note of November 2026 with two lines, and a line of
// it naming `pdf`, blank-filled to the longest line as the program writes it.
inline QByteArray CabecalhoTransmissao(const QByteArray& prestador = "02000123") {
    using namespace smh::Cabecalho;
    return RegistroSMH({{Sistema, "SMH"},
                        {CgcCpf, "11222333000181"},
                        {QuantNotas, "0001"},
                        {QuantLanc, "00004"},
                        {TipoPrest, prestador.left(2)},
                        {CodigoPrest, prestador.mid(2)},
                        {NomePrestNota, QByteArray("CLINICA EXEMPLO").leftJustified(45, ' ')}}) +
           "\r\n";
}
inline QByteArray NotaTransmissao() {
    using namespace smh::Designativo035;
    return RegistroSMH({{Zeros, "00"},
                        {TR, "35"},
                        {QuantLanc, "02"},
                        {CgcCpf, "11222333000181"},
                        {ValorTotal, "0000000012345"},
                        {ValorMatMed, "000000678"},
                        {TipoPrest, "02"},
                        {Mes, "11"},
                        {Ano, "26"},
                        {Numero, "00012"}}) +
           "\r\n";
}
inline QByteArray ExameTransmissao(const QByteArray& seq, const QByteArray& matricula, const QByteArray& nome,
                                   const QByteArray& pdf) {
    using namespace smh::Lancamento035;
    return RegistroSMH({{Sequencia, seq},
                        {Matricula, matricula.rightJustified(13, '0')},
                        {TipoSolic, "01"},
                        {CodigoSolic, "004321"},
                        {Dia, "15"},
                        {CodigoAtend, "40301010"},
                        {Quantidade, "00001"},
                        {Nome, nome.leftJustified(43, ' ')},
                        {ArquivoPDF, pdf}},
                       ArquivoPDF.fim()) +
           "\r\n";
}

// A parameter file that holds every tag with a value: the user code `codigo`, the password `senha` and
// the client's folders under `cliente` (no "/" at its end), so that the preparation writes nothing
// into it.
inline QByteArray ParametrosCompletos(const QString& cliente, const QString& codigo, const QString& senha) {
    return ("<CodUsuario>" + codigo + "</CodUsuario>\r\n<DirTrab>" + cliente +
            "/trab/</DirTrab>\r\n<DirProb>" + cliente + "/problema/</DirProb>\r\n<Controle>" + senha +
            "</Controle>\r\n<DirOrig>" + cliente + "/envio/</DirOrig>\r\n<DirBackup>" + cliente +
            "/backup/</DirBackup>\r\n<DirDest>" + cliente +
            "/recebimento/</DirDest>\r\n<Porta></Porta>\r\n<Maquina></Maquina>\r\n<DominioUsuarioRede>"
            "</DominioUsuarioRede>\r\n<UsuarioRede></UsuarioRede>\r\n<SenhaUsuarioRede></"
            "SenhaUsuarioRede>\r\n"
            "<ArqLog>" +
            cliente + "/logs/nubrixel_log.txt</ArqLog>\r\n")
        .toUtf8();
}

// The program's windows for the transmission library installed, `janela` as the progress window
// of its transfers; and all of them taken away again.
void InstalaJanelasBiblioteca(std::shared_ptr<JanelaProgressoTransmissao> janela);
void RetiraJanelasBiblioteca();

// The transmission library's pauses, passed at once (a fake clock): each whole pause and the
// slices it was cut into, in milliseconds.
struct PausasBiblioteca {
    QList<int> pausas;
    QList<int> fatias;
    // Told each slice as it passes.
    std::function<void(int fatiaMs)> aoPausar;
    bool nova = true;
};

// The server's history of sent files ("qnt-arquivos-con_env"), as the insurer's server answers it:
// a record for each file the fake server concluded, under the name it was sent with. `foraDoAr`: the
// query fails as a server out of reach; `esquecidos`: names it does not list (a server that lost them).
// `extras`: records listed after those, as the server writes them (a file sent elsewhere: another
// installation, before a backup was restored).
// `falhaDepoisDaPrimeira`: the first page carries the records and says more follow; the next is
// answered with that code (510: the service lost the continuation; any other, a page that fails).
// `caiDepoisDaPrimeira`: the first page so, and the connection closed at the next request, unanswered.
// `calado`: the query is taken and never answered, the connection left open (a server that accepts
// and stays silent).
struct HistoricoFalso {
    bool foraDoAr = false;
    int falhaDepoisDaPrimeira = 0;
    bool caiDepoisDaPrimeira = false;
    bool calado = false;
    std::set<std::string> esquecidos;
    std::vector<std::string> extras;
};
// The answer to `p` when it is the history query; nothing for any other request.
std::optional<qnt500::teste::Resposta> RespostaHistorico(const qnt500::teste::ServidorFalso& s,
                                                         const qnt500::teste::Pedido& p,
                                                         const HistoricoFalso& h = {});

class AmbienteTransmissao : public AmbientePrograma {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the library paused in this test (nobody waits for it).
    PausasBiblioteca pausasBiblioteca;

    // The provider registered and opened (the defaults of DadosPrestador unless changed).
    DadosPrestador dadosPrestador;

    // The password the server knows, as typed, and encoded.
    static QString SenhaCerta() { return QStringLiteral("654321"); }
    QString senhaCertaCodificada;

    // A parameter file with the provider's code and password, prepared by pastasNubrixel, and the
    // library registered with it. With `pastasCurtas`, the file names as the outgoing folder
    // (DirOrig) and the receiving folder (DirDest) the folders "envio/" and "recebimento/" of a
    // short folder of the test's own under RaizDasPastasDoTeste(), made here and removed at the end,
    // so that the full names of the files sent and received stay within the library's limits
    // wherever the temporary folder lies.
    void preparaCliente(bool registra = true);
    // preparaCliente with short transfer folders of its own, then the provider validated by the
    // server, the catalogue restored and the dialogs shown so far forgotten; with the billing-file,
    // PDF and PDF work folders made.
    void preparaClienteValidado();
    bool pastasCurtas = false;
    // The short folder, with its "/" (empty until made).
    QString pastaCurta;
    // The start-up's opening of the databases with the transmission's services, the provider's stored
    // password the one the server knows (the program's services installed again afterwards). True
    // when the databases opened.
    bool abreComTransmissao();
    // What the start-up does when the program is opened again: the library's state forgotten, the
    // counter and the folders read again (the emptying run), the library registered and the provider
    // validated; the dialogs shown so far forgotten.
    void reinicia();
    // The server stopped, its port closed: every connection is refused.
    void paraServidor();
    // From now on the first end request of a send is carried out and its reply lost (the connection
    // closed), and the next `logonsForaDoAr` logons are answered out of step, as by a server out of
    // reach: more than the library's attempts leaves the send's end unknown.
    void perdeRespostaDoFim(int logonsForaDoAr = 6);
    // Names of the requests the server received, in order.
    QStringList pedidos() const;
    // The catalogue's answer to `p`, the history query answered from what the server concluded.
    qnt500::teste::Resposta catalogo(const qnt500::teste::Pedido& p);
    // The server answers by catalogo (the catalogue with its history).
    void restauraServidor();
    HistoricoFalso historico;
    // The history forgets every file the server concluded so far: a test's case that starts again
    // from the same counter, as on a new day, sees its names free (every press reads the history).
    void esqueceEnviados() {
        for (const auto& e : servidor->Enviados())
            if (e.concluido)
                historico.esquecidos.insert(e.caminho.substr(e.caminho.find_last_of('/') + 1));
    }
    // The names the server concluded since it held `desde` files, with how many times each.
    QMap<QString, int> concluidosDesde(std::size_t desde) const {
        QMap<QString, int> n;
        const auto todos = servidor->Enviados();
        for (std::size_t k = desde; k < todos.size(); ++k)
            if (todos[k].concluido)
                ++n[QString::fromStdString(todos[k].caminho).section('/', -1)];
        return n;
    }
    // How many files whose path ends with `fim` the server concluded.
    int recebidos(const QString& fim) const {
        int n = 0;
        for (const auto& e : servidor->Enviados())
            n += e.concluido && QString::fromStdString(e.caminho).endsWith(fim) ? 1 : 0;
        return n;
    }

    std::unique_ptr<qnt500::teste::ServidorFalso> servidor;
};

} // namespace zub::teste
