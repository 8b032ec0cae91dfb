// The send's record and the steps around it: a record read back whole whatever a billing file names,
// the syncs of the reservation and of the settling seen through the platform's sync seam, the number
// given back only by the press that reserved it, billing files naming thousands of PDFs sent whole, the
// record on disk while the success box is up, and a zip built again recorded as it is.
#include "plataforma/Arquivos.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/MarcadorCritica.h"
#include "program/transmission/EnvioNubrixel.h"
#include "program/transmission/EnvioPendente.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <mutex>
#include <type_traits>
#include <unistd.h>

using namespace zub;

namespace {

// Only a reservation makes a number that can be given back: a resumed send has none to give.
static_assert(!std::is_default_constructible_v<NumeroReservado>);
static_assert(!std::is_constructible_v<NumeroReservado, QString, QString>);

// What the platform's sync seam was asked to sync, by path, while it is in place; a sync of a path
// holding `falha` fails.
struct Sincronizados {
    static inline std::mutex trava;
    static inline QStringList caminhos;
    static inline QString falha;
    static int Sincroniza(int fd) {
        char alvo[4096];
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        const ssize_t n = ::readlink(link.constData(), alvo, sizeof alvo - 1);
        const QString caminho = n > 0 ? QFile::decodeName(QByteArray(alvo, int(n))) : QString();
        {
            std::lock_guard t(trava);
            caminhos << caminho;
            if (!falha.isEmpty() && caminho.contains(falha)) {
                errno = EIO;
                return -1;
            }
        }
        return ::fsync(fd);
    }
};

class EnvioNubrixelTeste : public teste::AmbienteTransmissao {
public:
    void SetUp() override {
        AmbienteTransmissao::SetUp();
        preparaClienteValidado();
        contadorNubrixel = "41";
        gravaGerenciador();
    }
    void TearDown() override {
        DefineSincronizacao(nullptr);
        AmbienteTransmissao::TearDown();
    }
    static void grava(const QString& caminho, const QByteArray& b) {
        QFile a(caminho);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        a.write(b);
    }
    // A ".035" file of provider 02/000123 naming `pdfs` PDFs (each of `tamanhoNome` characters, the
    // most the layout takes being 50) in notes of at most 99 lines, the PDFs made, validated.
    QString complementar(int pdfs = 2, int tamanhoNome = 12) {
        QByteArray f = teste::CabecalhoTransmissao();
        for (int i = 0; i < pdfs; ++i) {
            if (i % 99 == 0)
                f += teste::NotaTransmissao();
            const QByteArray numero = QByteArray::number(i).rightJustified(5, '0');
            const QByteArray nome = ("laudo-" + numero + "-").leftJustified(tamanhoNome - 4, 'x') + ".pdf";
            f += teste::ExameTransmissao(QByteArray::number(i % 99 + 1).rightJustified(2, '0'),
                                         "0000000012345", "FULANO", nome);
            grava(caminhoPDF + QString::fromLatin1(nome), QByteArray(1100, char('a' + i % 26)) + numero);
        }
        grava(pastaSMH + "SMH00123.035", f);
        CriaMarcador(pastaSMH + "SMH00123.035", "035", IdentidadeDe(pastaSMH + "SMH00123.035"));
        sTipoArquivoTransmissao = "035";
        return pastaSMH + "SMH00123.035";
    }
    QString base(const char* contador = "042") const {
        return sCodigoUsuarioPadrao + sCodigoNubrixel + contador + "121226";
    }
    QString dados(const char* contador = "042") const { return "SMHD" + base(contador) + ".035"; }
    QString zip(const char* contador = "042") const { return "SMHP" + base(contador); }
};

// A record naming ten thousand PDFs of the longest names a billing file takes, with a counter of ten
// digits (stepped from 999999999): read back as it was written, well past the 64 KiB it was once
// read to.
TEST_F(EnvioNubrixelTeste, RegistroLeTudoOQueOArquivoSMHPodeNomear) {
    const QString arquivo = complementar(1, 50);
    EnvioPendente e{"1000000000",
                    "SMHD" + base("1000000000") + ".035",
                    "SMHP" + base("1000000000"),
                    QDir::cleanPath(arquivo),
                    {}};
    for (int i = 0; i < 10000; ++i) {
        const QString nome = QString("laudo-%1-").arg(i, 5, 10, QChar('0')).leftJustified(46, 'x') + ".pdf";
        e.pdfs.append(
            {"20261202000123001234567890112122026103000" + nome, nome, QByteArray(64, 'a' + i % 6)});
    }
    GuardaEnvioPendente(arquivo, e);
    EXPECT_GT(QFileInfo(DirTrab + "SMHPendente.txt").size(), 1000000);
    const auto lido = RegistroEnvioPendente();
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->contador, "1000000000");
    ASSERT_EQ(lido->pdfs.size(), 10000);
    EXPECT_EQ(lido->pdfs[9999].origem, e.pdfs[9999].origem);
    EXPECT_EQ(lido->pdfs[9999].noZip, e.pdfs[9999].noZip);
    EXPECT_EQ(ExaminaEnvioPendente(arquivo).caso, SituacaoPendente::Perdido)
        << "read whole: what it names is checked (its files are not there), not refused as damaged";
    EXPECT_NE(ExaminaEnvioPendente(arquivo).motivo, "o registro do envio interrompido está danificado");
    // The largest billing file names 9,999 notes of 99 lines, each with its PDF.
    EXPECT_GE(LimiteRegistroEnvio(), qint64(9999) * 99 * (50 + 100 + 64 + 3));
}

// The reservation syncs the record, then the counter, each with its folder, before anything is sent;
// settling the send syncs the work folder once the record is gone. A kill keeps the page cache: only
// the syncs themselves show that the steps would outlive a power loss.
TEST_F(EnvioNubrixelTeste, ReservaEEncerramentoSincronizados) {
    const QString arquivo = complementar();
    Sincronizados::caminhos.clear();
    DefineSincronizacao(&Sincronizados::Sincroniza);
    const NumeroReservado n = ReservaNumeroEnvio(arquivo, [&](const QString& c) {
        return EnvioPendente{c, "SMHD" + base() + ".035", "SMHP" + base(), QDir::cleanPath(arquivo), {}};
    });
    QStringList vistos = Sincronizados::caminhos;
    const QString trab = QDir::cleanPath(DirTrab);
    const QString app = QDir::cleanPath(caminhoAplicacao);
    const auto indice = [&](const std::function<bool(const QString&)>& e) {
        for (qsizetype i = 0; i < vistos.size(); ++i)
            if (e(vistos[i]))
                return i;
        return qsizetype(-1);
    };
    const qsizetype registro = indice([](const QString& c) { return c.contains("SMHPendente.txt"); });
    const qsizetype pastaRegistro = indice([&](const QString& c) { return c == trab; });
    const qsizetype contador = indice([](const QString& c) { return c.contains("gerenciador.txt"); });
    const qsizetype pastaContador = indice([&](const QString& c) { return c == app; });
    EXPECT_GE(registro, 0) << vistos.join("\n").toStdString();
    EXPECT_GT(pastaRegistro, registro) << vistos.join("\n").toStdString();
    EXPECT_GT(contador, pastaRegistro)
        << "the counter stored after the record: " << vistos.join("\n").toStdString();
    EXPECT_GT(pastaContador, contador) << vistos.join("\n").toStdString();
    EXPECT_EQ(n.contador(), "042");
    Sincronizados::caminhos.clear();
    EncerraEnvio();
    vistos = Sincronizados::caminhos;
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    EXPECT_TRUE(vistos.contains(trab)) << "the record's removal synced: " << vistos.join("\n").toStdString();
}

// A library call marked in flight whose restart name never came back (the program ended inside it):
// the start-up keeps every file of the library in its work folder, as any could be that send's; once
// the name is known (or no call is in flight), only that name's files stay.
TEST_F(EnvioNubrixelTeste, ChamadaEmCursoGuardaOsArquivosDaBibliotecaNoInicio) {
    const QString arquivo = complementar();
    const EnvioPendente e{"042", dados(), zip(), QDir::cleanPath(arquivo), {}};
    const QStringList daBiblioteca{"12345678.env", "12345678.rne", "23456789.ccc"};
    for (const bool emCurso : {true, false}) {
        SCOPED_TRACE(emCurso ? "em curso" : "sem chamada em curso");
        GuardaEnvioPendente(arquivo, e);
        if (emCurso)
            MarcaEnvioEmCurso();
        grava(DirOrig + dados(), "dados");
        grava(DirOrig + zip(), "zip");
        for (const QString& n : daBiblioteca)
            grava(DirTrab + n, "da biblioteca");
        EXPECT_EQ(ArquivosEnvioPendente(DirTrab).contains("12345678.rne"), emCurso);
        reinicia();
        for (const QString& n : daBiblioteca)
            EXPECT_EQ(QFile::exists(DirTrab + n), emCurso) << n.toStdString();
        EXPECT_TRUE(QFile::exists(DirOrig + dados()));
        EXPECT_TRUE(QFile::exists(DirOrig + zip()));
        EXPECT_TRUE(QFile::exists(DirTrab + "SMHPendente.txt"));
        EncerraEnvio();
    }
}

// The counter that cannot be stored (its sync fails) leaves no record behind: the next press would
// tell of a send nothing made. The counter on disk stays as it was.
TEST_F(EnvioNubrixelTeste, ContadorQueNaoPodeSerGuardadoNaoDeixaRegistro) {
    const QString arquivo = complementar();
    Sincronizados::falha = "gerenciador.txt";
    DefineSincronizacao(&Sincronizados::Sincroniza);
    EXPECT_THROW(ReservaNumeroEnvio(
                     arquivo,
                     [&](const QString& c) {
                         return EnvioPendente{
                             c, "SMHD" + base() + ".035", "SMHP" + base(), QDir::cleanPath(arquivo), {}};
                     }),
                 Erro);
    Sincronizados::falha.clear();
    DefineSincronizacao(nullptr);
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    EXPECT_TRUE(RestosSemRegistro().isEmpty());
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=41\r\n"));
    EXPECT_EQ(contadorNubrixel, "41");
}

// Billing files naming 500, 2,000 and 10,000 PDFs of 50-character names: sent whole, the data file and
// one zip holding every PDF, the record read back at each step.
class MuitosPDFs : public EnvioNubrixelTeste, public ::testing::WithParamInterface<int> {
protected:
    void enviaInteiro(int n) {
        const QString arquivo = complementar(n, 50);
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada)
            << dialogos().mensagens().join("|").toStdString();
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <" + dados() + "> e <" + zip() +
                                                      "> foram transmitidos com sucesso."});
        const auto enviados = servidor->Enviados();
        ASSERT_EQ(enviados.size(), 2u);
        EXPECT_TRUE(enviados[1].concluido) << enviados[1].erro;
        EXPECT_EQ(teste::NomesNoZip(enviados[1].reconstruido).size(), n);
        EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
    }
};

TEST_P(MuitosPDFs, EnviadoInteiro) {
    enviaInteiro(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Quantos, MuitosPDFs, ::testing::Values(500),
                         [](const auto& i) { return std::to_string(i.param); });

// Two and ten thousand take a while (the PDFs made, zipped and sent: some 6 and 30 seconds): run by
// hand with --gtest_also_run_disabled_tests.
class MuitosPDFsDemorado : public MuitosPDFs {};
TEST_P(MuitosPDFsDemorado, DISABLED_EnviadoInteiro) {
    enviaInteiro(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Quantos, MuitosPDFsDemorado, ::testing::Values(2000, 10000),
                         [](const auto& i) { return std::to_string(i.param); });

// While the success box is up, the record is on disk saying every file was confirmed: a program ended
// there (a kill, a logout) leaves it, and the next press says what happened, sending nothing.
TEST_F(EnvioNubrixelTeste, RegistroNoDiscoEnquantoACaixaDoSucessoEstaNaTela) {
    const QString arquivo = complementar();
    std::optional<EnvioPendente> naCaixa;
    bool copiaNaCaixa = false;
    dialogos().aoMostrarMensagem = [&](const QString&) {
        naCaixa = RegistroEnvioPendente();
        copiaNaCaixa = QFile::exists(DirBackup + "SMH00123-12_12_26-042.035");
    };
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    dialogos().aoMostrarMensagem = {};
    ASSERT_TRUE(naCaixa.has_value()) << "the record settled before its box";
    EXPECT_TRUE(naCaixa->dadosEnviados && naCaixa->zipConfirmado);
    EXPECT_TRUE(EnvioConcluido(*naCaixa));
    EXPECT_TRUE(copiaNaCaixa);
    // As the program left it at the box: the record put back, the program started again, a press.
    GuardaEnvioPendente(arquivo, *naCaixa);
    reinicia();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{"A transmissão interrompida do arquivo SMH <SMH00123.035> tinha sido confirmada pelo "
                    "servidor antes que o programa fosse encerrado: os arquivos <" +
                    dados() + "> e <" + zip() +
                    "> foram transmitidos com sucesso. Eles constam do histórico de arquivos enviados e "
                    "não foram enviados de novo."});
    EXPECT_EQ(servidor->Enviados().size(), 2u) << "nothing sent again";
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
}

// A zip built again at a resume is recorded as it was built: after two interruptions of the zip (each
// before its transfer began), the third press tells nothing as replaced that was not replaced since.
TEST_F(EnvioNubrixelTeste, ZipRefeitoRegistradoComoFoiFeito) {
    const QString arquivo = complementar();
    const QString segundo = caminhoPDF + "laudo-00001-.pdf";
    ASSERT_TRUE(QFile::exists(segundo));
    // Once the data file is at the server, the zip's authorisation fails as a server out of reach (its
    // connection closed): the zip's transfer never begins.
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        qnt500::teste::Resposta r = catalogo(p);
        if (p.Nome() == "qnt-transacao-env" && recebidos(dados()) > 0)
            r.acao = qnt500::teste::Resposta::Acao::Fecha;
        return r;
    });
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::PDFsNaoEnviados);
    ASSERT_TRUE(RegistroEnvioPendente().has_value());
    // A PDF replaced: the second press builds the zip again and says so; the zip falls again.
    grava(segundo, QByteArray(1500, 'z'));
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::PDFsNaoEnviados);
    ASSERT_EQ(dialogos().mensagens().size(), 2) << dialogos().mensagens().join("|").toStdString();
    EXPECT_TRUE(dialogos().mensagens()[0].endsWith("laudo-00001-.pdf (substituído)"));
    // The third press: nothing changed since the zip was built again.
    restauraServidor();
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"O arquivo <" + zip() + "> foi transmitido com sucesso."});
    EXPECT_EQ(recebidos(dados()), 1);
    EXPECT_EQ(recebidos(zip()), 1);
}

} // namespace

// A restart the library kept for an earlier send under the same name, of other content (the counter
// set back the same day), is never resumed for the send now recorded in flight whose call ended before
// its restart name came back (a kill inside the call, before the library wrote a restart of its own):
// the search takes only restarts written since the counter was stored for this send, and the history
// decides (here: not listed, a new send). The old content never reaches the insurer under the current
// name.
TEST_F(EnvioNubrixelTeste, ReinicioAntigoDoMesmoNomeNaoERetomadoParaOutroConteudo) {
    const PassoEnvio direto = [](const std::function<void()>& f) {
        f();
        return true;
    };
    const auto registro = [&](const QString& c) {
        return EnvioPendente{c, dados(), QString(), QString(), {}};
    };
    // Content that does not compress, so that its sealed file goes in several requests.
    const auto conteudo = [](quint32 semente) {
        QByteArray b;
        for (int i = 0; i < 300000; ++i) {
            semente = semente * 1664525u + 1013904223u;
            b += char('A' + (semente >> 24) % 26);
        }
        return b;
    };
    // The earlier send: cut inside its transfer, its restart kept by the library.
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        qnt500::teste::Resposta r;
        if (p.Nome() != "qnt-envio-transm" && p.Nome() != "qnt-envio-reinicio" && p.Nome() != "qnt-envio-fim")
            return catalogo(p);
        r.acao = qnt500::teste::Resposta::Acao::Fecha; // lost with the connection, never carried out
        return r;
    });
    grava(DirOrig + dados(), conteudo(1));
    {
        EnvioNubrixel antigo(RegistroEnvio::Documentacao, direto);
        ASSERT_EQ(antigo.examina().caso, EnvioNubrixel::Exame::Novo);
        ASSERT_TRUE(antigo.reserva(registro));
        ASSERT_EQ(antigo.contador(), "042");
        ASSERT_EQ(antigo.envia().caso, FimEnvioNubrixel::DadosNaoConfirmados)
            << pedidos().join(",").toStdString();
    }
    ASSERT_FALSE(ProcuraReinicioBiblioteca(dados()).isEmpty())
        << "the library kept the earlier send's restart";
    // What knew of it is lost (the record and the restart name), and the counter set back.
    ASSERT_TRUE(QFile::remove(DirTrab + "SMHPendenteDocumentacao.txt"));
    QFile::remove(DirTrab + dados() + ".reinicio");
    contadorNubrixel = "41";
    gravaGerenciador();
    restauraServidor();
    ::usleep(30'000); // past the file system's clock step
    // The new send of other content under the same name, marked in flight, its call ended at once.
    grava(DirOrig + dados(), conteudo(2));
    {
        EnvioNubrixel novo(RegistroEnvio::Documentacao, direto);
        ASSERT_EQ(novo.examina().caso, EnvioNubrixel::Exame::Novo);
        ASSERT_TRUE(novo.reserva(registro));
        ASSERT_EQ(novo.contador(), "042");
        MarcaEnvioEmCurso(RegistroEnvio::Documentacao);
    }
    // The next press.
    EnvioNubrixel envio(RegistroEnvio::Documentacao, direto);
    ASSERT_EQ(envio.examina().caso, EnvioNubrixel::Exame::Retoma);
    const FimEnvioNubrixel fim = envio.envia();
    EXPECT_EQ(fim.caso, FimEnvioNubrixel::EnvioNovo) << fim.texto.toStdString();
    EXPECT_EQ(recebidos(dados()), 0) << "the earlier content went under the current name";
}
