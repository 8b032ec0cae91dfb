/*
 * Builds the transmission tests' fixture around a fake server, and answers that server's history
 * query from what the server itself concluded. SetUp starts the server before it writes the
 * library's settings, since the settings carry its port, and then fills the server's catalogue
 * with the provider's codes and encoded password. preparaCliente, preparaClienteValidado and
 * reinicia then run the program's own start-up steps against that server. Normally the server runs
 * catalogo: RespostaHistorico answers the history query from the shared `historico` member, and
 * every other request falls to the catalogue. perdeRespostaDoFim and paraServidor replace that
 * handler, or the server itself, and TearDown closes the server and clears the library's pause
 * hook and state.
 */
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "program/transmission/tests/FimServidorFalso.h"

#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/SenhasNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/SeloServidor.h"

#include <QDir>
#include <cstdlib>
#include <cstring>
#include <zip.h>

namespace zub::teste {

// Opens the archive read-only and lists the entry names by index, then zip_discard closes it
// without writing anything back. A path that does not open gives the single marker string, so a
// failed open cannot pass as an empty archive.
QStringList NomesNoZip(const std::string& caminho) {
    QStringList r;
    int erro = 0;
    zip_t* z = zip_open(caminho.c_str(), ZIP_RDONLY, &erro);
    if (!z)
        return {QStringLiteral("<não abre>")};
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        r << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_discard(z);
    return r;
}

// Reads the entry in 4096-byte chunks until zip_fread returns 0 or a negative count. An archive
// that does not open, or an entry it lacks, gives an empty array.
QByteArray ConteudoNoZip(const std::string& caminho, const QString& nome) {
    int erro = 0;
    zip_t* z = zip_open(caminho.c_str(), ZIP_RDONLY, &erro);
    if (!z)
        return {};
    QByteArray r;
    if (zip_file_t* f = zip_fopen(z, nome.toUtf8().constData(), 0)) {
        char b[4096];
        zip_int64_t n;
        while ((n = zip_fread(f, b, sizeof b)) > 0)
            r.append(b, qsizetype(n));
        zip_fclose(f);
    }
    zip_discard(z);
    return r;
}

// The library's own windows go in first, then the program's progress window for transfers.
void InstalaJanelasBiblioteca(std::shared_ptr<JanelaProgressoTransmissao> janela) {
    InstalaJanelasQnt500();
    DefineJanelaProgressoTransmissao(std::move(janela));
}

// Undoes InstalaJanelasBiblioteca: it clears the progress window, then sets the library's message
// box, progress and shutdown callbacks to null with a null context.
void RetiraJanelasBiblioteca() {
    DefineJanelaProgressoTransmissao({});
    Qnt500DefineCaixaMensagem(nullptr, nullptr);
    Qnt500DefineProgresso(nullptr, nullptr);
    Qnt500DefineEncerramento(nullptr, nullptr);
}

// The checks run in a fixed order. Any request but the history query gets nothing, so the caller
// falls to the catalogue. Next, foraDoAr answers code 680 and calado leaves the request
// unanswered. Only after that are the records built.
std::optional<qnt500::teste::Resposta> RespostaHistorico(const qnt500::teste::ServidorFalso& s,
                                                         const qnt500::teste::Pedido& p,
                                                         const HistoricoFalso& h) {
    if (p.Nome() != "qnt-arquivos-con_env")
        return std::nullopt;
    if (h.foraDoAr)
        return qnt500::teste::RespostaPara(p, "Servico temporariamente indisponivel", 680);
    if (h.calado) {
        qnt500::teste::Resposta r;
        r.acao = qnt500::teste::Resposta::Acao::Cala;
        return r;
    }
    std::string registros;
    for (const auto& e : s.Enviados()) {
        if (!e.concluido)
            continue;
        // For a path without '/', find_last_of returns npos and npos + 1 wraps to 0, so the whole
        // path is taken as the name.
        const std::string nome = e.caminho.substr(e.caminho.find_last_of('/') + 1);
        if (h.esquecidos.count(nome))
            continue;
        registros += "<Rot>" + e.identificador +
                     "</Rot><DMATransm>12/12/2026</DMATransm><HMSTransm>10:00:00" + "</HMSTransm><ArqDest>" +
                     nome + "</ArqDest><Modo>E</Modo><Tam>1</Tam><CodTrans>T1" + "</CodTrans>\r\n";
    }
    for (const std::string& extra : h.extras)
        registros += extra + "\r\n";
    // In paged mode, a request with '0' at offset 80 of its application header is the first page:
    // it gets every record, with '1' written at that offset. Any other value marks a continuation.
    // With caiDepoisDaPrimeira set, a continuation is closed unanswered. Otherwise it fails with
    // falhaDepoisDaPrimeira's code.
    if (h.falhaDepoisDaPrimeira != 0 || h.caiDepoisDaPrimeira) {
        if (p.cabAplicacao[80] != '0' && h.caiDepoisDaPrimeira) {
            qnt500::teste::Resposta r;
            r.acao = qnt500::teste::Resposta::Acao::Fecha;
            return r;
        }
        if (p.cabAplicacao[80] != '0')
            return qnt500::teste::RespostaPara(p, "Falha na continuacao", h.falhaDepoisDaPrimeira);
        qnt500::teste::Resposta r = qnt500::teste::RespostaPara(p, registros);
        r.cabAplicacao[80] = '1';
        return r;
    }
    // Outside paged mode, an empty list answers code 510, and a non-empty list is one page with
    // '0' at offset 80.
    if (registros.empty())
        return qnt500::teste::RespostaPara(p, "Nenhum registro", 510);
    qnt500::teste::Resposta r = qnt500::teste::RespostaPara(p, registros);
    r.cabAplicacao[80] = '0';
    return r;
}

// The history is tried first, so a test's `historico` settings override whatever the catalogue
// would answer to that query.
qnt500::teste::Resposta AmbienteTransmissao::catalogo(const qnt500::teste::Pedido& p) {
    if (auto r = RespostaHistorico(*servidor, p, historico))
        return *r;
    return servidor->Catalogar(p);
}

// The handler captures this, so it is valid only while this fixture owns the server. TearDown
// closes the server before the fixture goes.
void AmbienteTransmissao::restauraServidor() {
    servidor->DefineTratador([this](const qnt500::teste::Pedido& p) { return catalogo(p); });
}

// The stored password is set to the one the server knows before the opening. ServicosTransmissao
// wraps m_servicos for this one opening only. m_servicos is put back whatever AbreBD returned, so
// later openings use the program's plain services.
bool AmbienteTransmissao::abreComTransmissao() {
    bdPrestador.executa("UPDATE Prestador SET senhaNubrixel = ?", {senhaCertaCodificada});
    defineServicosAbertura(std::make_shared<ServicosTransmissao>(m_servicos));
    const bool aberto = AbreBD();
    defineServicosAbertura(m_servicos);
    return aberto;
}

void AmbienteTransmissao::SetUp() {
    AmbientePrograma::SetUp();
    // The library reads the fixture's clock, as it reads the program's at start-up.
    InstalaRelogioQnt500();
    Qnt500DefinePausa(
        [](void* contexto, int fatia, int resta) {
            auto* p = static_cast<PausasBiblioteca*>(contexto);
            if (p->nova)
                p->pausas << resta;
            p->nova = fatia == resta;
            p->fatias << fatia;
            if (p->aoPausar)
                p->aoPausar(fatia);
        },
        &pausasBiblioteca);
    // The transmission state and hooks are reset before the provider is created and the databases
    // opened, so nothing from an earlier test reaches this opening.
    ReiniciaEstadoNubrixel();
    defineGanchosTransmissao({});
    criaPrestador(dadosPrestador);
    ASSERT_TRUE(AbreBD());
    // Qnt500DefineConfiguracao must return 1, or SetUp stops there.
    servidor = std::make_unique<qnt500::teste::ServidorFalso>();
    gravaArquivo("qnt500.conf", QByteArray::fromStdString(
                                    qnt500::teste::ConfiguracaoDeTeste("127.0.0.1", servidor->porta())));
    ASSERT_EQ(Qnt500DefineConfiguracao(QFile::encodeName(caminho("qnt500.conf")).constData()), 1);
    // The password is encoded from SenhaCerta with "00" appended. The same encoded text goes to
    // the catalogue here, to the database in abreComTransmissao and to the parameter file in
    // preparaCliente.
    const std::optional<QString> c = CodificaSenhaPrestador(SenhaCerta() + QStringLiteral("00"));
    ASSERT_TRUE(c.has_value());
    senhaCertaCodificada = *c;
    qnt500::teste::Catalogo& cat = servidor->catalogo();
    cat.codUsuario = sCodigoUsuarioPadrao.toStdString();
    cat.usuarioServico = (sCodigoUsuarioPadrao + QStringLiteral("00")).toStdString();
    cat.subCodigo = (sCodigoNubrixel + QStringLiteral("00")).toStdString();
    cat.prestador = sCodigoNubrixel.left(8).toStdString();
    cat.senhaPrestador = senhaCertaCodificada.toStdString();
    cat.ticket = qnt500::teste::TicketPara(qnt500::teste::ChavesDeTeste(), cat.blocoSenha);
}

void AmbienteTransmissao::TearDown() {
    // Leave the library's first connection closed for the next test.
    EncerraServidorFalso(servidor);
    // The short folder is removed only if preparaCliente made one. It is then cleared, so the next
    // test makes its own.
    if (!pastaCurta.isEmpty())
        QDir(pastaCurta).removeRecursively();
    pastaCurta.clear();
    // The pause hook is set to null here because its context points at the pausasBiblioteca
    // member.
    Qnt500DefinePausa(nullptr, nullptr);
    ReiniciaEstadoNubrixel();
    defineGanchosTransmissao({});
    AmbientePrograma::TearDown();
}

void AmbienteTransmissao::preparaCliente(bool registra) {
    QDir().mkpath(caminhoNubrixel);
    // The short folder is made once per test, from a mkdtemp template whose six X's are replaced.
    // If mkdtemp fails, the preparation stops and the template appears in the message.
    if (pastasCurtas && pastaCurta.isEmpty()) {
        QByteArray modelo = QByteArray(RaizDasPastasDoTeste().c_str()) + "/ztrXXXXXX";
        ASSERT_NE(::mkdtemp(modelo.data()), nullptr) << modelo.constData();
        pastaCurta = QFile::decodeName(modelo) + QLatin1Char('/');
    }
    // Without a short folder, the parameter file carries only the user code and the password.
    const QString envio = pastaCurta.isEmpty() ? QString()
                                               : "<DirOrig>" + pastaCurta + "envio/</DirOrig>\r\n<DirDest>" +
                                                     pastaCurta + "recebimento/</DirDest>\r\n";
    gravaArquivo("nubrixel/NubrixelAutoParms.xml",
                 ("<CodUsuario>" + sCodigoNubrixel + "</CodUsuario>\r\n<Controle>" + senhaCertaCodificada +
                  "</Controle>\r\n" + envio)
                     .toLatin1());
    pastasNubrixel();
    // pastasNubrixel has just read the file, and this check confirms it took in the encoded
    // password.
    ASSERT_EQ(sSenhaNubrixel, senhaCertaCodificada);
    if (registra) {
        RegistraParametrosNubrixel();
        ASSERT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
    }
}

// Validation runs against whatever handler the server has at that point. Only afterwards does
// restauraServidor install the history-aware handler.
void AmbienteTransmissao::preparaClienteValidado() {
    pastasCurtas = true;
    preparaCliente();
    ValidaPrestadorNubrixel();
    ASSERT_TRUE(bUsuarioNubrixelValido);
    restauraServidor();
    dialogos().limpa();
    for (const QString* p : {&pastaSMH, &caminhoPDF, &pastaPDFTemp})
        QDir().mkpath(*p);
}

void AmbienteTransmissao::perdeRespostaDoFim(int logonsForaDoAr) {
    // The lambda is mutable, so fimPerdido and the logon count persist between requests while this
    // handler stays installed.
    servidor->DefineTratador(
        [this, fimPerdido = false, logonsForaDoAr](const qnt500::teste::Pedido& p) mutable {
            // The catalogue answers first, so the end request is carried out on the server before
            // its reply is replaced by closing the connection.
            qnt500::teste::Resposta r = catalogo(p);
            if (p.Nome() == "qnt-envio-fim" && !fimPerdido) {
                fimPerdido = true;
                r.acao = qnt500::teste::Resposta::Acao::Fecha;
            } else if (p.Nome() == "qnt-usuario-valida" && fimPerdido && logonsForaDoAr > 0) {
                --logonsForaDoAr;
                r.nsu = p.nsu + 1;
            }
            return r;
        });
}

void AmbienteTransmissao::paraServidor() {
    // The port is read before the server is closed. The settings are then rewritten with that
    // port, so connections to it find no server.
    const int porta = servidor->porta();
    EncerraServidorFalso(servidor);
    // The settings read again, as a new start would: the library forgets what it kept.
    gravaArquivo("qnt500.conf",
                 QByteArray::fromStdString(qnt500::teste::ConfiguracaoDeTeste("127.0.0.1", porta)));
    ASSERT_EQ(Qnt500DefineConfiguracao(QFile::encodeName(caminho("qnt500.conf")).constData()), 1);
}

QStringList AmbienteTransmissao::pedidos() const {
    QStringList l;
    for (const auto& p : servidor->Pedidos())
        l << QString::fromStdString(p.Nome());
    return l;
}

void AmbienteTransmissao::reinicia() {
    ReiniciaEstadoNubrixel();
    contadorNubrixel.clear();
    carregaGerenciador();
    pastasNubrixel();
    RegistraParametrosNubrixel();
    // The catalogue's request ticket is set to its current ticket just before validation, which
    // must succeed.
    servidor->catalogo().ticketRequisicao = servidor->catalogo().ticket;
    ValidaPrestadorNubrixel();
    ASSERT_TRUE(bUsuarioNubrixelValido);
    dialogos().limpa();
}

} // namespace zub::teste
