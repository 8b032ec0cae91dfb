// The send object over its ends, through a road of its own (a data file and PDFs of this test): each
// end told with its words, the record's state written whole at each step and read back as it was
// written, what blocks the library's files named. The send's record and the steps around it: a record
// read back whole whatever a billing file names,
// the syncs of the reservation and of the settling seen through the platform's sync seam, the number
// given back only by the press that reserved it, billing files naming thousands of PDFs sent whole, the
// record on disk while the success box is up, and a zip built again recorded as it is. A restart found by
// the library resumed only when the call marked in flight made it, whatever the file times say.
#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/MarcadorCritica.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/BufferBiblioteca.h"
#include "program/transmission/EnvioNubrixel.h"
#include "program/transmission/EnvioPendente.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PastasTrabalho.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "program/transmission/tests/PassosEnvioNubrixel.h"
#include "qnt500/include/qnt500.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

using namespace zub;
using Passos = teste::PassosEnvioNubrixel;

namespace {

// How a file of two names at a name of the library's is told.
constexpr const char* kDitoLinkFisico = "um link físico (um arquivo que tem também outro nome, em outro "
                                        "lugar; remover este nome não apaga o outro)";

// A regular file at `caminho` that has a second name beside its folder (a hard link).
void PlantaLinkFisico(const QString& caminho) {
    const QString outro = QDir::cleanPath(caminho + "/../../outro-nome-" + QFileInfo(caminho).fileName());
    QFile f(outro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("plantado");
    f.close();
    ASSERT_EQ(::link(QFile::encodeName(outro).constData(), QFile::encodeName(caminho).constData()), 0);
}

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
    // A press that sends the recorded zip alone, told alone; the data file never twice.
    void pressionaEOZipVaiSozinho(const QString& arquivo) {
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{"O arquivo <" + zip() + "> foi transmitido com sucesso."});
        EXPECT_EQ(recebidos(dados()), 1);
        EXPECT_EQ(recebidos(zip()), 1);
    }
    // Once the data file `nome` is at the server (again), the zip's authorisation fails as a server out of
    // reach (its connection closed): the zip's transfer never begins.
    void recusaOZipDepoisDe(const QString& nome) {
        servidor->DefineTratador([this, nome, antes = recebidos(nome)](const qnt500::teste::Pedido& p) {
            qnt500::teste::Resposta r = catalogo(p);
            if (p.Nome() == "qnt-transacao-env" && recebidos(nome) > antes)
                r.acao = qnt500::teste::Resposta::Acao::Fecha;
            return r;
        });
    }
    // A case begun again from counter 41, the server's earlier files forgotten and no dated copy of 042:
    // how many files the server held then.
    std::size_t recomecaDe41() {
        contadorNubrixel = "41";
        gravaGerenciador();
        esqueceEnviados();
        QFile::remove(DirBackup + "SMH00123-12_12_26-042.035");
        return servidor->Enviados().size();
    }
    // The zip's end request carried out and its reply lost, the server out of reach after it.
    void perdeFimDoZip() {
        servidor->DefineTratador([this, fins = 0](const qnt500::teste::Pedido& p) mutable {
            qnt500::teste::Resposta r = catalogo(p);
            if (p.Nome() == "qnt-envio-fim" && ++fins == 2)
                r.acao = qnt500::teste::Resposta::Acao::Fecha;
            if (fins >= 2 && p.Nome() == "qnt-usuario-valida")
                r.acao = qnt500::teste::Resposta::Acao::Fecha;
            return r;
        });
    }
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
    // Its data file's call begun: a record that handed something over, whose files are then looked for.
    e.estado = EstadoEnvio::DadosEmCurso;
    GuardaEnvioPendente(arquivo, e);
    EXPECT_GT(QFileInfo(DirTrab + "SMHPendente.txt").size(), 1000000);
    const auto lido = RegistroEnvioPendente();
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->contador, "1000000000");
    ASSERT_EQ(lido->pdfs.size(), 10000);
    EXPECT_EQ(lido->pdfs[9999].origem, e.pdfs[9999].origem);
    EXPECT_EQ(lido->pdfs[9999].noZip, e.pdfs[9999].noZip);
    EXPECT_EQ(ExaminaEnvioPendente(RegistroEnvio::Faturamento, arquivo).caso, SituacaoPendente::Perdido)
        << "read whole: what it names is checked (its files are not there), not refused as damaged";
    EXPECT_NE(ExaminaEnvioPendente(RegistroEnvio::Faturamento, arquivo).motivo,
              "o registro do envio interrompido está danificado");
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
    const NumeroReservado n =
        ReservaNumeroEnvio(ListaEnvio::Faturamento, arquivo, {"41", "41", "42"}, [&](const QString& c) {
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
        EnvioPendente gravado = e;
        gravado.estado = emCurso ? EstadoEnvio::DadosEmCurso : EstadoEnvio::Reservado;
        GuardaEnvioPendente(arquivo, gravado);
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
                     ListaEnvio::Faturamento, arquivo, {"41", "41", "42"},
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
// there (a kill, a logout) leaves it, and the next press says what the record tells, sending nothing:
// the server confirmed each file and none went again. The history is not read for that box, and the box
// does not claim it. A billing file changed since (and passed through the critique again) hears that
// what it holds now was not sent: that press ends unsent, and the next sends the new content under the
// next number.
TEST_F(EnvioNubrixelTeste, RegistroNoDiscoEnquantoACaixaDoSucessoEstaNaTela) {
    for (const bool alterado : {false, true}) {
        SCOPED_TRACE(alterado ? "o arquivo SMH alterado depois do envio" : "o arquivo SMH como foi enviado");
        const std::size_t inicio = recomecaDe41();
        const QString arquivo = complementar();
        std::optional<EnvioPendente> naCaixa;
        bool copiaNaCaixa = false;
        dialogos().aoMostrarMensagem = [&](const QString&) {
            naCaixa = RegistroEnvioPendente();
            copiaNaCaixa = QFile::exists(DirBackup + "SMH00123-12_12_26-042.035");
        };
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
        dialogos().aoMostrarMensagem = {};
        ASSERT_TRUE(naCaixa.has_value()) << "the record settled before its box";
        EXPECT_EQ(naCaixa->estado, EstadoEnvio::Confirmado);
        EXPECT_TRUE(EnvioConcluido(*naCaixa));
        EXPECT_TRUE(copiaNaCaixa);
        const std::size_t enviados = servidor->Enviados().size();
        // As the program left it at the box: the record put back, the program started again, a press.
        GuardaEnvioPendente(arquivo, *naCaixa);
        reinicia();
        if (alterado) {
            ASSERT_EQ(complementar(3), arquivo) << "the same billing file, one PDF more";
        }
        const auto historicos = pedidos().count("qnt-arquivos-con_env");
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH),
                  alterado ? FimTransmissaoArquivo::Recusada : FimTransmissaoArquivo::Enviada);
        const QString confirmado =
            "A transmissão interrompida do arquivo SMH <SMH00123.035> tinha sido confirmada "
            "pelo servidor antes que o programa fosse encerrado: os arquivos <" +
            dados() + "> e <" + zip() +
            "> foram transmitidos com sucesso. O servidor confirmou o recebimento de cada "
            "um, e nenhum deles foi enviado de novo.";
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{alterado
                                  ? confirmado +
                                        "\n\nO arquivo SMH <SMH00123.035> foi alterado depois daquela "
                                        "transmissão: o conteúdo que ele tem agora não foi transmitido. "
                                        "Pressione 'Transmitir' de novo para enviá-lo como um arquivo novo, "
                                        "com outro número."
                                  : confirmado});
        EXPECT_EQ(pedidos().count("qnt-arquivos-con_env"), historicos) << "the history not read for it";
        EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing sent again";
        EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
        if (!alterado)
            continue;
        // The content the billing file holds now goes at the next press, as a new send.
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
        EXPECT_EQ(concluidosDesde(inicio),
                  (QMap<QString, int>{{dados(), 1}, {zip(), 1}, {dados("043"), 1}, {zip("043"), 1}}))
            << "042 never twice";
        EXPECT_EQ(teste::NomesNoZip(servidor->Enviados().back().reconstruido).size(), 3)
            << "the zip of the new content";
    }
}

// A zip built again at a resume is recorded as it was built: after two interruptions of the zip (each
// before its transfer began), the third press tells nothing as replaced that was not replaced since.
TEST_F(EnvioNubrixelTeste, ZipRefeitoRegistradoComoFoiFeito) {
    const QString arquivo = complementar();
    const QString segundo = caminhoPDF + "laudo-00001-.pdf";
    ASSERT_TRUE(QFile::exists(segundo));
    recusaOZipDepoisDe(dados());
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
    pressionaEOZipVaiSozinho(arquivo);
}

// A road of this test: no checks of its own, a data file and the PDFs it is given, the settling counted.
class EstradaTeste : public EstradaEnvio {
public:
    explicit EstradaTeste(QStringList pdfs, QString prefixo = "SMHT", QString extensao = ".091")
        : m_pdfs(std::move(pdfs)), m_prefixo(std::move(prefixo)), m_extensao(std::move(extensao)) {}
    ListaEnvio lista() const override { return ListaEnvio::Auditoria; }
    QString rotina() const override { return "estradaTeste"; }
    std::optional<RecusaEstrada> confereAntes() override { return std::nullopt; }
    EnvioPendente nomes(const QString& c) override {
        const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + c + "121226";
        return {c, m_prefixo + base + m_extensao, "SMHP" + base, QString(), {}};
    }
    Preparo prepara(const EnvioPendente& e, const QByteArray&) override {
        Preparo p{PreparaPastasEnvio(), e.dados, {}};
        p.pastas.dados->grava(p.dados, "dados de " + e.dados.toUtf8());
        for (const QString& pdf : m_pdfs) {
            p.pastas.pdfs->grava("T-" + pdf, "pdf " + pdf.toUtf8());
            p.pdfs.append({"T-" + pdf, pdf, {}});
        }
        return p;
    }
    void assenta(const EnvioPendente& e, const QByteArray&) override { assentados << e.dados; }
    QStringList assentados;

private:
    QStringList m_pdfs;
    QString m_prefixo, m_extensao;
};

class EnvioNubrixelFins : public EnvioNubrixelTeste {
public:
    QString base(const char* contador = "042") const {
        return sCodigoUsuarioPadrao + sCodigoNubrixel + contador + "121226";
    }
    QString dadosT(const char* contador = "042") const { return "SMHT" + base(contador) + ".091"; }
    QString zipT(const char* contador = "042") const { return "SMHP" + base(contador); }
};

// The data file and its zip sent by the object: the data file's backup copy kept, the zip none, both
// gone from the outgoing folder, the pair told once with both names after the road settled its part; a
// data file without PDFs told alone; a send the server refuses leaves its file and no copy, told with
// the library's words.
TEST_F(EnvioNubrixelFins, EnviaGuardaCopiaEAvisaDoParUmaVez) {
    EstradaTeste estrada({"a.pdf"});
    QStringList assentadosNaCaixa;
    dialogos().aoMostrarMensagem = [&](const QString&) { assentadosNaCaixa = estrada.assentados; };
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteEnvio(estrada), FimPressao::Enviada);
    dialogos().aoMostrarMensagem = {};
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <" + dadosT() + "> e <" + zipT() +
                                                  "> foram transmitidos com sucesso."});
    EXPECT_EQ(assentadosNaCaixa, QStringList{dadosT()}) << "the road's part done before the box";
    EXPECT_TRUE(QFile::exists(DirBackup + dadosT()));
    EXPECT_FALSE(QFile::exists(DirBackup + zipT())) << "a zip of PDFs gets no copy";
    EXPECT_FALSE(QFile::exists(DirOrig + dadosT()));
    EXPECT_FALSE(QFile::exists(DirOrig + zipT()));
    EXPECT_FALSE(RegistroEnvioPendente(RegistroEnvio::Documentacao).has_value());

    // A data file without PDFs is told alone.
    dialogos().limpa();
    EstradaTeste sozinho({}, "SMHA", ".075");
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteEnvio(sozinho), FimPressao::Enviada);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"O arquivo <SMHA" + base("043") + ".075> foi transmitido com sucesso."});
}

TEST_F(EnvioNubrixelFins, EnvioQueFalhaDeixaOArquivo) {
    servidor->catalogo().codigoAutorizacao = 600;
    EstradaTeste estrada({});
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteEnvio(estrada), FimPressao::DadosNaoEnviados);
    EXPECT_FALSE(QFile::exists(DirBackup + dadosT()));
    EXPECT_TRUE(QFile::exists(DirOrig + dadosT()));
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].startsWith("Ocorreu o erro Nubrixel: "));
    EXPECT_TRUE(estrada.assentados.isEmpty());
    // Refused before its transfer began: nothing carries the number, which is given back, and the box
    // says both.
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=41\r\n"));
    EXPECT_TRUE(dialogos().mensagens()[0].endsWith(
        "\n\nNenhum arquivo foi transmitido, e o contador de transmissões não mudou."))
        << dialogos().mensagens()[0].toStdString();
}

// The same refusal with a counter that cannot be put back (its write fails, given up in the error
// window): the box says the number stays spent, never that the counter did not change.
TEST_F(EnvioNubrixelFins, NumeroQueNaoVoltaAoContadorEDitoGasto) {
    servidor->catalogo().codigoAutorizacao = 600;
    servidor->DefineTratador([this](const qnt500::teste::Pedido& p) {
        if (p.Nome() == "qnt-transacao-env") {
            std::lock_guard t(Sincronizados::trava);
            Sincronizados::falha = "gerenciador.txt";
        }
        return catalogo(p);
    });
    DefineSincronizacao(&Sincronizados::Sincroniza);
    EstradaTeste estrada({});
    dialogos().respondeErro(false);
    EXPECT_EQ(TransmiteEnvio(estrada), FimPressao::DadosNaoEnviados);
    DefineSincronizacao(nullptr);
    {
        std::lock_guard t(Sincronizados::trava);
        Sincronizados::falha.clear();
    }
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=42\r\n"));
    EXPECT_FALSE(RegistroEnvioPendente(RegistroEnvio::Documentacao).has_value());
    ASSERT_EQ(dialogos().mensagens().size(), 1) << dialogos().mensagens().join("|").toStdString();
    const QString m = dialogos().mensagens()[0];
    EXPECT_TRUE(m.startsWith("Ocorreu o erro Nubrixel: ")) << m.toStdString();
    EXPECT_TRUE(
        m.endsWith("\n\nNenhum arquivo foi transmitido. O número 042, reservado para o envio, não pôde "
                   "voltar ao contador de transmissões e não será usado."))
        << m.toStdString();
}

// A data file refused before its transfer began: the box says what the counter file holds once the
// number was given back or could not be, never that the counter did not change where it did. The counter
// as the press read it; moved by the history before the refusal (it stays past the numbers the insurer
// holds); an earlier copy of the counter file put back while the library logged on (the number could not
// go back, and the file holds the earlier counter, unsure: the next press checks it and may use the number,
// which nothing carried).
TEST_F(EnvioNubrixelFins, NumeroNaoEnviadoDitoComoOArquivoDoContadorEsta) {
    const QByteArray com41 = leArquivo("gerenciador.txt");
    ASSERT_TRUE(com41.contains("contadorNubrixel=41\r\n"));
    const struct {
        const char* forma;
        bool historicoTem042; // the history lists the data file of number 042
        bool postoDeVolta;    // the earlier copy (41) put back at the send's authorisation
        const char* fimDaCaixa;
        const char* gravado; // the counter on disk after the press
    } casos[] = {
        {"nada mudou", false, false,
         "\n\nNenhum arquivo foi transmitido, e o contador de transmissões não mudou.", "41"},
        {"o histórico moveu o contador", true, false,
         "\n\nNenhum arquivo foi transmitido. O número 043, reservado para o envio, voltou ao contador de "
         "transmissões, que está agora em 042 (era 041 antes desta transmissão): o histórico de arquivos "
         "enviados mostrou números que o ZUB já recebeu, e eles não são usados de novo.",
         "42"},
        {"cópia anterior posta de volta na autorização", false, true,
         "\n\nNenhum arquivo foi transmitido. O número 042 estava reservado para o envio, e o arquivo "
         "gerenciador.txt tem agora o contador de transmissões em 041: ele será conferido no histórico de "
         "arquivos enviados antes da próxima transmissão.",
         "41"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        gravaArquivo("gerenciador.txt", com41);
        contadorNubrixel = "41";
        gravaGerenciador();
        ConfirmaContador();
        esqueceEnviados();
        historico.extras.clear();
        if (c.historicoTem042)
            historico.extras.push_back(
                ("<Rot>00000001</Rot><ArqDest>" + dadosT() + "</ArqDest><Modo>E</Modo>").toStdString());
        servidor->catalogo().codigoAutorizacao = 600;
        if (c.postoDeVolta)
            servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
                if (p.Nome() == "qnt-transacao-env")
                    gravaArquivo("gerenciador.txt", com41);
                return catalogo(p);
            });
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EstradaTeste estrada({});
        EXPECT_EQ(TransmiteEnvio(estrada), FimPressao::DadosNaoEnviados);
        restauraServidor();
        servidor->catalogo().codigoAutorizacao = 0;
        ASSERT_EQ(dialogos().mensagens().size(), 1) << dialogos().mensagens().join("|").toStdString();
        const QString m = dialogos().mensagens()[0];
        EXPECT_TRUE(m.endsWith(QString::fromUtf8(c.fimDaCaixa))) << m.toStdString();
        EXPECT_TRUE(
            leArquivo("gerenciador.txt").contains(QByteArray("contadorNubrixel=") + c.gravado + "\r\n"));
        EXPECT_FALSE(RegistroEnvioPendente(RegistroEnvio::Documentacao).has_value());
        if (c.postoDeVolta) {
            // What the box said holds: the next press checks the counter and sends 042, which nothing
            // carried before.
            EXPECT_TRUE(ContadorIncerto());
            dialogos().limpa();
            dialogos().responde(Resposta::OK);
            EstradaTeste seguinte({});
            EXPECT_EQ(TransmiteEnvio(seguinte), FimPressao::Enviada)
                << dialogos().mensagens().join("|").toStdString();
            EXPECT_EQ(recebidos(dadosT()), 1);
        }
    }
    historico.extras.clear();
}

// The words of each place the number of a refused data file can stand, as the counter file holds it then:
// the sentence that the counter did not change only where it holds what the press read.
TEST(NumeroNaoEnviadoPalavras, CadaLugarDoNumero) {
    const auto n = [](bool devolvido, std::optional<QString> agora, bool incerto = false) {
        NumeroNaoEnviado r;
        r.contador = "043";
        r.reservado = true;
        r.devolvido = devolvido;
        r.lido = "41";
        r.gravado = "42";
        r.agora = std::move(agora);
        r.porque = "/p/gerenciador.txt: é um FIFO.";
        r.incerto = incerto;
        return r;
    };
    const struct {
        const char* forma;
        NumeroNaoEnviado numero;
        const char* depois; // after "Nenhum arquivo foi transmitido"
    } casos[] = {
        {"devolvido, como a pressão o leu", n(true, "41"), ", e o contador de transmissões não mudou."},
        {"devolvido, onde o histórico o pôs", n(true, "42"),
         ". O número 043, reservado para o envio, voltou ao contador de transmissões, que está agora em 042 "
         "(era 041 antes desta transmissão): o histórico de arquivos enviados mostrou números que o ZUB já "
         "recebeu, e eles não são usados de novo."},
        {"não voltou, o arquivo tem o número", n(false, "43"),
         ". O número 043, reservado para o envio, não pôde voltar ao contador de transmissões e não será "
         "usado."},
        {"não voltou, o arquivo tem outro, certo", n(false, "50"),
         ". O número 043 estava reservado para o envio, e o arquivo gerenciador.txt tem agora o contador de "
         "transmissões em 050."},
        {"devolvido, e depois mudado", n(true, "7", true),
         ". O número 043 estava reservado para o envio, e o arquivo gerenciador.txt tem agora o contador de "
         "transmissões em 007: ele será conferido no histórico de arquivos enviados antes da próxima "
         "transmissão."},
        {"não voltou, ilegível", n(false, std::nullopt),
         ". O número 043, reservado para o envio, não pôde voltar ao contador de transmissões, e o arquivo "
         "gerenciador.txt não pôde ser lido agora: /p/gerenciador.txt: é um FIFO."},
        {"devolvido, ilegível", n(true, std::nullopt),
         ". O número 043, reservado para o envio, voltou ao contador de transmissões, e o arquivo "
         "gerenciador.txt não pôde ser lido agora: /p/gerenciador.txt: é um FIFO."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        const QString m = MensagemDadosNaoEnviados(600, "Recusado", c.numero);
        EXPECT_TRUE(m.contains("\n\nNenhum arquivo foi transmitido" + QString::fromUtf8(c.depois)))
            << m.toStdString();
    }
}

// A confirmed send told beside another billing file of the same name (another folder): each named by
// its path, never one name told as both the file that went and the one that did not; files of other
// names by their names, as before.
TEST(EnvioConfirmadoPalavras, OutroArquivoDeMesmoNomeNomeadoAParte) {
    EnvioPendente e{"42", "SMHD042.035", {}, "/clinica/SMH/SMH00123.035", {}};
    e.estado = EstadoEnvio::Confirmado;
    const QString mesmoNome =
        MensagemEnvioConfirmado(e, EscolhaAgora::Outra, "/clinica/SMH/maio/SMH00123.035");
    EXPECT_TRUE(
        mesmoNome.startsWith("A transmissão interrompida do arquivo SMH </clinica/SMH/SMH00123.035> "))
        << mesmoNome.toStdString();
    EXPECT_TRUE(mesmoNome.endsWith("\n\nO arquivo SMH </clinica/SMH/maio/SMH00123.035> escolhido agora não "
                                   "foi transmitido: pressione 'Transmitir' de novo para enviá-lo."))
        << mesmoNome.toStdString();
    const QString outroNome = MensagemEnvioConfirmado(e, EscolhaAgora::Outra, "/clinica/SMH/SMH00124.035");
    EXPECT_TRUE(outroNome.startsWith("A transmissão interrompida do arquivo SMH <SMH00123.035> "));
    EXPECT_TRUE(outroNome.contains("\n\nO arquivo SMH <SMH00124.035> escolhido agora"));
}

// Each end of the sends, through the object: what it returns, the state its record is left at (none:
// settled or forgotten), the road's part done only on a whole send, and the number.
TEST_F(EnvioNubrixelFins, CadaFimComOEstadoDoRegistro) {
    struct Caso {
        const char* nome;
        std::function<void()> arma;
        FimPressao fim;
        std::optional<EstadoEnvio> estado; // the record left, at this state
        const char* contador;              // the counter stored after the press
        const char* palavras;              // in the last box
    };
    const Caso casos[] = {
        {"enviado", [] {}, FimPressao::Enviada, std::nullopt, "42", "com sucesso"},
        {"dados recusados antes de começar", [this] { servidor->catalogo().codigoAutorizacao = 600; },
         FimPressao::DadosNaoEnviados, std::nullopt, "41", "Ocorreu o erro Nubrixel"},
        {"fim dos dados sem resposta", [this] { perdeRespostaDoFim(); }, FimPressao::DadosNaoConfirmados,
         EstadoEnvio::DadosEmCurso, "42",
         "o ZUB pode já ter recebido o arquivo. O número 042 está gasto: o envio continua registrado com "
         "ele, e "
         "ele não volta ao contador de transmissões."},
        {"zip recusado", [this] { recusaOZipDepoisDe(dadosT()); }, FimPressao::PDFsNaoEnviados,
         EstadoEnvio::DadosConfirmados, "42", "continua registrado"},
        {"fim do zip sem resposta", [this] { perdeFimDoZip(); }, FimPressao::PDFsNaoEnviados,
         EstadoEnvio::ZipEmCurso, "42", "continua registrado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        contadorNubrixel = "41";
        gravaGerenciador();
        esqueceEnviados();
        // Each case from no send: what the case before kept to resume its own is gone.
        EsqueceEnvioPerdido(RegistroEnvio::Documentacao);
        for (const QString& pasta : {DirTrab, DirOrig})
            for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files))
                QFile::remove(f.absoluteFilePath());
        restauraServidor();
        servidor->catalogo().codigoAutorizacao = 0;
        c.arma();
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EstradaTeste estrada({"a.pdf"});
        EXPECT_EQ(TransmiteEnvio(estrada), c.fim);
        restauraServidor();
        servidor->catalogo().codigoAutorizacao = 0;
        const auto registro = RegistroEnvioPendente(RegistroEnvio::Documentacao);
        EXPECT_EQ(registro.has_value(), c.estado.has_value());
        if (registro && c.estado) {
            EXPECT_EQ(int(registro->estado), int(*c.estado));
        }
        EXPECT_EQ(estrada.assentados.size(), c.fim == FimPressao::Enviada ? 1 : 0);
        EXPECT_TRUE(
            leArquivo("gerenciador.txt").contains(QByteArray("contadorNubrixel=") + c.contador + "\r\n"));
        ASSERT_FALSE(dialogos().mensagens().isEmpty());
        EXPECT_TRUE(dialogos().mensagens().last().contains(QString::fromUtf8(c.palavras)))
            << dialogos().mensagens().last().toStdString();
    }
}

// The other list's recorded send, as the documentation window asks before a press: one whose data file's
// call began is finished first and said so; one that handed nothing to the library is dropped by the press,
// so the question is the plain one.
TEST_F(EnvioNubrixelFins, PerguntaSobreEnvioDeOutraListaSemNadaEntregue) {
    const struct {
        EstadoEnvio estado;
        bool outraLista;
    } casos[] = {{EstadoEnvio::Reservado, false}, {EstadoEnvio::DadosEmCurso, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.estado));
        EnvioPendente e{"042", dadosT(), zipT(), QString(), {}};
        e.estado = c.estado;
        e.lista = ListaEnvio::Auditoria;
        GuardaEnvioPendente(QString(), e);
        const QString pergunta = PerguntaTransmissao(ListaEnvio::Recurso, 3);
        EXPECT_EQ(pergunta.startsWith("Há uma transmissão interrompida da lista de auditoria"), c.outraLista)
            << pergunta.toStdString();
        if (!c.outraLista) {
            EXPECT_EQ(pergunta,
                      "Serão transmitidos para o ZUB todos os arquivos PDF associados que ainda não "
                      "foram enviados (3 arquivos). Deseja continuar?");
        }
        EncerraEnvio(RegistroEnvio::Documentacao);
    }
}

// After a lost zip reply the clerk reads one thing to do: press again, and only the zip goes; never
// "do not send it again" beside "it goes at the next press".
TEST_F(EnvioNubrixelFins, ZipSemRespostaDizParaTransmitirDeNovoSoOZip) {
    perdeFimDoZip();
    EstradaTeste estrada({"a.pdf"});
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteEnvio(estrada), FimPressao::PDFsNaoEnviados);
    restauraServidor();
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    const QString m = dialogos().mensagens()[0];
    EXPECT_FALSE(m.contains("não o transmita novamente")) << m.toStdString();
    EXPECT_TRUE(m.endsWith("O arquivo dos PDFs <" + zipT() +
                           "> continua registrado: pressione 'Transmitir' de novo para enviar só ele, com o "
                           "mesmo nome."))
        << m.toStdString();
    // The documentation window then asks about the zip alone, in the same words the press uses.
    EXPECT_EQ(PerguntaTransmissao(ListaEnvio::Auditoria, 2),
              "Só o arquivo dos PDFs <" + zipT() +
                  ">, que ficou da transmissão interrompida, será transmitido agora: o "
                  "arquivo <" +
                  dadosT() + "> já foi recebido pelo ZUB e não irá de novo. Deseja continuar?");
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteEnvio(estrada), FimPressao::Enviada);
    EXPECT_EQ(recebidos(dadosT()), 1);
    EXPECT_EQ(recebidos(zipT()), 1);
    EXPECT_EQ(PerguntaTransmissao(ListaEnvio::Auditoria, 1),
              "Serão transmitidos para o ZUB todos os arquivos PDF associados que ainda "
              "não foram enviados (1 arquivo). Deseja continuar?");
}

// Every state written with the record and read back as it was, with and without a zip (a send without a
// zip confirmed is its data file gone); the marks on disk are those of the format's earlier writers.
TEST_F(EnvioNubrixelFins, EstadoGravadoInteiroELidoComoFoi) {
    struct Caso {
        EstadoEnvio estado;
        const char* marcaDados;
        const char* marcaZip;
    };
    const Caso casos[] = {
        {EstadoEnvio::Reservado, "", ""},
        {EstadoEnvio::DadosEmCurso, "\tem-curso", ""},
        {EstadoEnvio::DadosConfirmados, "\tenviado", ""},
        {EstadoEnvio::ZipEmCurso, "\tenviado", "\tem-curso"},
        {EstadoEnvio::Confirmado, "\tenviado", "\tconfirmado"},
    };
    for (const Caso& c : casos)
        for (const bool comZip : {true, false}) {
            SCOPED_TRACE(std::to_string(int(c.estado)) + (comZip ? " com zip" : " sem zip"));
            EnvioPendente e{"042", dadosT(), comZip ? zipT() : QString(), QString(), {}};
            e.estado = c.estado;
            e.chaves = {"k1"};
            e.lista = ListaEnvio::Auditoria;
            if (!comZip && c.estado > EstadoEnvio::DadosConfirmados) {
                // No zip to be in flight or confirmed: refused by the reader as written.
                EXPECT_THROW(GuardaEnvioPendente(QString(), e), Erro)
                    << "not a state of a send without a zip";
                continue;
            }
            GuardaEnvioPendente(QString(), e);
            const QByteArray b = zub::LeArquivo(DirTrab + "SMHPendenteDocumentacao.txt");
            EXPECT_TRUE(b.contains("\n" + dadosT().toUtf8() + c.marcaDados + "\n" +
                                   (comZip ? zipT().toUtf8() + c.marcaZip : QByteArray()) + "\n"))
                << b.toStdString();
            const auto lido = RegistroEnvioPendente(RegistroEnvio::Documentacao);
            ASSERT_TRUE(lido.has_value());
            EXPECT_EQ(int(lido->estado), int(c.estado));
            EXPECT_EQ(EnvioConcluido(*lido), c.estado == EstadoEnvio::Confirmado ||
                                                 (!comZip && c.estado == EstadoEnvio::DadosConfirmados));
        }
}

// The record says which list made it. A documentation record of the version before, without that line, is
// of the list its data file's name says (SMHT the audit's, SMHR the appeal's); any other name, a list line
// that names the other list than the data file's name, an unknown or doubled list, a list line with a
// field more or none, or a list in the billing record is read as damaged. The writer writes the list it
// is given and refuses a billing file with a list's send, a billing send without its file, or a list's
// send whose data file is named for the other list.
TEST_F(EnvioNubrixelFins, RegistroDizSuaLista) {
    const QByteArray b = base().toUtf8();
    const QByteArray doc = "ZubEnvioPendente 3\n-\n042\n";
    const QByteArray fat = "ZubEnvioPendente 3\n" + QByteArray(64, 'a') + "\n042\nSMHD" + b + ".035\nSMHP" +
                           b + "\n/tmp/x/SMH00123.035\n";
    // The audit's and the appeal's names, then what each case adds.
    const QByteArray auditoria = doc + "SMHT" + b + ".091\nSMHP" + b + "T\n\n";
    const QByteArray recurso = doc + "SMHR" + b + ".090\nSMHP" + b + "\n\n";
    struct Caso {
        const char* nome;
        RegistroEnvio registro;
        QByteArray conteudo;
        std::optional<ListaEnvio> lista; // none: read as damaged
    };
    const Caso casos[] = {
        {"auditoria dita", RegistroEnvio::Documentacao, auditoria + "lista\tauditoria\nchave\tk1\n",
         ListaEnvio::Auditoria},
        {"recurso dito", RegistroEnvio::Documentacao, recurso + "lista\trecurso\nchave\tk1\n",
         ListaEnvio::Recurso},
        {"recurso dito sobre dados da auditoria", RegistroEnvio::Documentacao,
         auditoria + "chave\tk1\nlista\trecurso\n", std::nullopt},
        {"auditoria dita sobre dados do recurso", RegistroEnvio::Documentacao,
         recurso + "lista\tauditoria\nchave\tk1\n", std::nullopt},
        {"auditoria dita sobre dados de nenhuma lista", RegistroEnvio::Documentacao,
         doc + "SMHA" + b + ".075\nSMHP" + b + "\n\nlista\tauditoria\nchave\tk1\n", ListaEnvio::Auditoria},
        {"terceiro campo na linha da lista", RegistroEnvio::Documentacao,
         auditoria + "lista\tauditoria\t" + QByteArray(64, 'a') + "\nchave\tk1\n", std::nullopt},
        {"terceiro campo vazio na linha da lista", RegistroEnvio::Documentacao,
         auditoria + "lista\tauditoria\t\nchave\tk1\n", std::nullopt},
        {"linha da lista sem campo", RegistroEnvio::Documentacao, auditoria + "lista\nchave\tk1\n",
         std::nullopt},
        {"auditoria da versão anterior", RegistroEnvio::Documentacao, auditoria + "chave\tk1\n",
         ListaEnvio::Auditoria},
        {"recurso da versão anterior", RegistroEnvio::Documentacao,
         doc + "SMHR" + b + ".090\tem-curso\nSMHP" + b + "\n\nchave\tk1\n", ListaEnvio::Recurso},
        {"outro nome da versão anterior", RegistroEnvio::Documentacao,
         doc + "SMHA" + b + ".075\nSMHP" + b + "\n\nchave\tk1\n", std::nullopt},
        {"lista desconhecida", RegistroEnvio::Documentacao, auditoria + "lista\tfaturamento\n", std::nullopt},
        {"lista vazia", RegistroEnvio::Documentacao, auditoria + "lista\t\n", std::nullopt},
        {"duas listas", RegistroEnvio::Documentacao, auditoria + "lista\tauditoria\nlista\tauditoria\n",
         std::nullopt},
        {"faturamento", RegistroEnvio::Faturamento, fat, ListaEnvio::Faturamento},
        {"lista no faturamento", RegistroEnvio::Faturamento, fat + "lista\tauditoria\n", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo =
            DirTrab +
            (c.registro == RegistroEnvio::Faturamento ? "SMHPendente.txt" : "SMHPendenteDocumentacao.txt");
        grava(arquivo, c.conteudo);
        const auto lido = RegistroEnvioPendente(c.registro);
        ASSERT_EQ(lido.has_value(), c.lista.has_value());
        if (lido)
            EXPECT_EQ(int(lido->lista), int(*c.lista));
        else
            EXPECT_EQ(ExaminaEnvioPendente(c.registro, "/tmp/x/SMH00123.035").motivo,
                      "o registro do envio interrompido está danificado");
        QFile::remove(arquivo);
    }
    // Written as given, read back as written.
    for (const ListaEnvio l : {ListaEnvio::Auditoria, ListaEnvio::Recurso}) {
        const QString dadosR = "SMHR" + base() + ".090";
        QFile::remove(DirTrab + "SMHPendenteDocumentacao.txt");
        EnvioPendente e{"042", l == ListaEnvio::Auditoria ? dadosT() : dadosR, zipT(), QString(), {}};
        // Not named for its list: refused, nothing written.
        e.lista = l == ListaEnvio::Auditoria ? ListaEnvio::Recurso : ListaEnvio::Auditoria;
        EXPECT_THROW(GuardaEnvioPendente(QString(), e), Erro);
        EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt"));
        e.lista = l;
        e.chaves = {"k1"};
        GuardaEnvioPendente(QString(), e);
        EXPECT_TRUE(
            zub::LeArquivo(DirTrab + "SMHPendenteDocumentacao.txt")
                .contains(l == ListaEnvio::Auditoria ? "\nlista\tauditoria\n" : "\nlista\trecurso\n"));
        ASSERT_TRUE(RegistroEnvioPendente(RegistroEnvio::Documentacao).has_value());
        EXPECT_EQ(int(RegistroEnvioPendente(RegistroEnvio::Documentacao)->lista), int(l));
        // A list's send is of no billing file.
        EXPECT_THROW(GuardaEnvioPendente("/tmp/x/SMH00123.035", e), Erro);
    }
    EnvioPendente semArquivo{"042", dados(), zip(), QString(), {}};
    EXPECT_THROW(GuardaEnvioPendente(QString(), semArquivo), Erro) << "a billing send without its file";
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendente.txt"));
}

// What blocks the library's own files of a send (a folder, a link, a pipe, a file of two names at a name
// it makes) is named with its path and kind; a regular file of one name there, or anything at another
// name, blocks nothing.
TEST_F(EnvioNubrixelFins, BloqueioDosArquivosDaBibliotecaNomeado) {
    struct Planta {
        const char* tipo;
        const char* dito;
        std::function<void(const QString&)> planta;
    };
    const Planta plantas[] = {
        {"pasta", "uma pasta", [](const QString& c) { QDir().mkpath(c); }},
        {"link", "um link", [](const QString& c) { QFile::link("/tmp", c); }},
        {"fifo", "algo que não é um arquivo",
         [](const QString& c) { ::mkfifo(QFile::encodeName(c).constData(), 0600); }},
        {"link físico", kDitoLinkFisico, [](const QString& c) { PlantaLinkFisico(c); }},
    };
    for (const Planta& p : plantas)
        for (const char* sufixo : {".rne", ".env", ".ccc", ".tmp"}) {
            SCOPED_TRACE(std::string(p.tipo) + sufixo);
            const QString caminho = DirTrab + "12345678" + sufixo;
            p.planta(caminho);
            EXPECT_EQ(
                BloqueioArquivosBiblioteca(),
                "Envio não confirmado: no lugar de um arquivo de trabalho do envio, " + caminho + ", há " +
                    QString::fromUtf8(p.dito) +
                    ". Nenhum envio pode continuar enquanto esse lugar estiver ocupado: mova ou remova o "
                    "que está lá e transmita de novo.");
            if (QFileInfo(caminho).isDir() && !QFileInfo(caminho).isSymLink())
                QDir().rmdir(caminho);
            else
                QFile::remove(caminho);
            EXPECT_TRUE(BloqueioArquivosBiblioteca().isEmpty());
        }
    grava(DirTrab + "12345678.env", "da biblioteca");
    QDir().mkpath(DirTrab + "1234567.env");
    QDir().mkpath(DirTrab + "12345678.env.x");
    EXPECT_TRUE(BloqueioArquivosBiblioteca().isEmpty());
}

// A road of this test whose client folders are read again from the parameter file before the outgoing
// folder is checked; `antes` runs just before they are read.
class EstradaQueRelePastas : public EstradaTeste {
public:
    using EstradaTeste::EstradaTeste;
    bool relePastas() const override {
        if (antes)
            antes();
        return true;
    }
    std::function<void()> antes;
};

// A check of the client's that told its failure itself (its box, or the error window given up) stops the
// press there: the outgoing folder neither checked nor emptied, nothing reserved, recorded or sent.
TEST_F(EnvioNubrixelFins, ChecagemQueJaDisseSeuErroParaAPressao) {
    const QString parametros = caminhoNubrixel + nomeArquivoParametros;
    const QByteArray original = zub::LeArquivo(parametros);
    struct Caso {
        const char* nome;
        std::function<void(EstradaQueRelePastas&)> arma;
        int caixas, janelasDeErro;
    };
    const Caso casos[] = {
        {"arquivo de parâmetros inconsistente",
         [&](EstradaQueRelePastas&) { grava(parametros, original + "<x>"); }, 1, 0},
        // The file checked whole, then, as the folders are read again, something that is not a file in
        // its place: told in a plain box naming it.
        {"pastas relidas com erro",
         [&](EstradaQueRelePastas& e) {
             e.antes = [&] {
                 QFile::remove(parametros);
                 QDir().mkpath(parametros);
             };
         },
         1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EstradaQueRelePastas estrada({"a.pdf"});
        // A name of the program's, which the emptying of the outgoing folder takes.
        const QString plantado = DirOrig + dadosT("007");
        grava(plantado, "de antes");
        c.arma(estrada);
        dialogos().limpa();
        dialogos().responde(Resposta::OK).respondeErro(false);
        EXPECT_EQ(TransmiteEnvio(estrada), FimPressao::Recusada);
        QDir(parametros).removeRecursively();
        grava(parametros, original);
        EXPECT_EQ(dialogos().mensagens().size(), c.caixas) << dialogos().mensagens().join("|").toStdString();
        for (const QString& m : dialogos().mensagens())
            EXPECT_TRUE(m.contains(parametros)) << m.toStdString();
        EXPECT_EQ(std::count_if(dialogos().exibidas().begin(), dialogos().exibidas().end(),
                                [](const teste::Exibicao& e) { return e.tipo == teste::Exibicao::Erro; }),
                  c.janelasDeErro);
        EXPECT_TRUE(servidor->Enviados().empty());
        EXPECT_TRUE(QFile::exists(plantado)) << "the outgoing folder emptied";
        EXPECT_FALSE(RegistroEnvioPendente(RegistroEnvio::Documentacao).has_value());
        EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=41\r\n"));
    }
    // The same road with its parameter file whole: the press goes.
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EstradaQueRelePastas estrada({"a.pdf"});
    EXPECT_EQ(TransmiteEnvio(estrada), FimPressao::Enviada);
}

// Something planted where the library writes a work file of the send it is given (the sealed file, 507;
// the compressed one, 509): a folder, or a regular file with a second name elsewhere (a hard link, which
// the library never writes over). Every press tells what blocks it, by its path and kind, and the send
// stays recorded; once it is moved, the press sends.
struct PlantaTrabalho {
    const char* caso;
    const char* sufixo;
    bool pasta;
};

void PrintTo(const PlantaTrabalho& p, std::ostream* o) {
    *o << p.caso;
}

class PlantaNoLugarDaBiblioteca : public EnvioNubrixelFins,
                                  public ::testing::WithParamInterface<PlantaTrabalho> {};

TEST_P(PlantaNoLugarDaBiblioteca, NomeadaACadaPressao) {
    // The fake server numbers the sends it is asked for from 10000001.
    const PlantaTrabalho& p = GetParam();
    const QString lugar = DirTrab + "10000001" + p.sufixo;
    if (p.pasta)
        QDir().mkpath(lugar);
    else
        PlantaLinkFisico(lugar);
    EstradaTeste estrada({"a.pdf"});
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        const FimPressao fim = TransmiteEnvio(estrada);
        EXPECT_TRUE(fim == FimPressao::DadosNaoConfirmados || fim == FimPressao::DadosNaoEnviados);
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_EQ(
            dialogos().mensagens()[0],
            "Envio não confirmado: no lugar de um arquivo de trabalho do envio, " + lugar + ", há " +
                (p.pasta ? QStringLiteral("uma pasta") : QString::fromUtf8(kDitoLinkFisico)) +
                ". Nenhum envio pode continuar enquanto esse lugar estiver ocupado: mova ou remova o que "
                "está lá e transmita de novo.");
        EXPECT_TRUE(RegistroEnvioPendente(RegistroEnvio::Documentacao).has_value());
    }
    EXPECT_EQ(recebidos(dadosT()), 0);
    if (p.pasta)
        QDir().rmdir(lugar);
    else
        QFile::remove(lugar);
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteEnvio(estrada), FimPressao::Enviada);
    EXPECT_EQ(recebidos(dadosT()), 1);
    EXPECT_EQ(recebidos(zipT()), 1);
}

INSTANTIATE_TEST_SUITE_P(Plantas, PlantaNoLugarDaBiblioteca,
                         ::testing::Values(PlantaTrabalho{"PastaNoSelado", ".env", true},
                                           PlantaTrabalho{"LinkFisicoNoSelado", ".env", false},
                                           PlantaTrabalho{"PastaNoComprimido", ".ccc", true},
                                           PlantaTrabalho{"LinkFisicoNoComprimido", ".ccc", false}),
                         [](const ::testing::TestParamInfo<PlantaTrabalho>& i) {
                             return std::string(i.param.caso);
                         });

// A zip whose end is unknown stays recorded in flight: once the library's own files for it are lost,
// the next press asks the history (which lists it) rather than sending it again.
TEST_F(EnvioNubrixelFins, ZipSemRespostaComOsArquivosDaBibliotecaPerdidosNaoVaiDuasVezes) {
    perdeFimDoZip();
    EstradaTeste estrada({"a.pdf"});
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteEnvio(estrada), FimPressao::PDFsNaoEnviados);
    restauraServidor();
    ASSERT_EQ(recebidos(zipT()), 1) << "concluded, its reply lost";
    ASSERT_EQ(int(RegistroEnvioPendente(RegistroEnvio::Documentacao)->estado), int(EstadoEnvio::ZipEmCurso));
    // The library's files and the restart names kept are lost.
    for (const QFileInfo& f : QDir(DirTrab).entryInfoList(QDir::Files))
        if (!f.fileName().startsWith("SMHPendente"))
            QFile::remove(f.absoluteFilePath());
    reinicia();
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteEnvio(estrada), FimPressao::Enviada);
    EXPECT_EQ(recebidos(zipT()), 1) << "the zip never twice";
    EXPECT_EQ(recebidos(dadosT()), 1);
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].contains("mostra que o ZUB o recebeu"))
        << dialogos().mensagens()[0].toStdString();
}

// The data file confirmed is written as no longer in flight: a press stopped at its backup copy (given up
// in the error window) leaves a zip not begun, which the next press builds again from the PDFs as they
// are now, telling the clerk of the one replaced; never "its send had begun".
TEST_F(EnvioNubrixelTeste, DadosConfirmadosSemMarcaEmCursoRefazOZipComOPDFTrocado) {
    const QString arquivo = complementar();
    const QString segundo = caminhoPDF + "laudo-00001-.pdf";
    // The data file's backup copy cannot be made: a folder where it goes.
    QDir().mkpath(DirBackup + dados());
    QDir().mkpath(DirBackup + dados() + "/dentro");
    dialogos().respondeErro(false);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Falhou);
    const auto registro = RegistroEnvioPendente();
    ASSERT_TRUE(registro.has_value());
    EXPECT_EQ(int(registro->estado), int(EstadoEnvio::DadosConfirmados));
    EXPECT_EQ(recebidos(dados()), 1);
    EXPECT_EQ(recebidos(zip()), 0);
    QDir(DirBackup + dados()).removeRecursively();
    grava(segundo, QByteArray(1500, 'z'));
    reinicia();
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    ASSERT_EQ(dialogos().mensagens().size(), 2) << dialogos().mensagens().join("|").toStdString();
    EXPECT_TRUE(
        dialogos().mensagens()[0].startsWith("Os PDFs abaixo mudaram desde a transmissão interrompida"))
        << dialogos().mensagens()[0].toStdString();
    EXPECT_TRUE(dialogos().mensagens()[0].endsWith("laudo-00001-.pdf (substituído)"));
    for (const QString& m : dialogos().mensagens())
        EXPECT_FALSE(m.contains("já tinha começado")) << m.toStdString();
    EXPECT_EQ(recebidos(dados()), 1);
    EXPECT_EQ(recebidos(zip()), 1);
    bool comOTrocado = false;
    for (const auto& e : servidor->Enviados())
        if (e.concluido && QString::fromStdString(e.caminho).endsWith(zip()))
            for (const QString& n : teste::NomesNoZip(e.reconstruido))
                comOTrocado =
                    comOTrocado || (n.endsWith("laudo-00001-.pdf") &&
                                    teste::ConteudoNoZip(e.reconstruido, n) == QByteArray(1500, 'z'));
    EXPECT_TRUE(comOTrocado) << "the zip carries the PDF as it is now";
}

// A send every file of which went, its dated backup copy cut (given up in the error window): the next
// press makes the copy of the billing file before it settles the send, and sends nothing again.
TEST_F(EnvioNubrixelTeste, CopiaDatadaFeitaAntesDeEncerrarOEnvioConfirmado) {
    const QString arquivo = complementar();
    const QString copia = DirBackup + "SMH00123-12_12_26-042.035";
    QDir().mkpath(copia + "/dentro");
    dialogos().respondeErro(false);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Falhou);
    ASSERT_TRUE(RegistroEnvioPendente().has_value());
    EXPECT_EQ(int(RegistroEnvioPendente()->estado), int(EstadoEnvio::Confirmado));
    QDir(copia).removeRecursively();
    reinicia();
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_TRUE(QFileInfo(copia).isFile());
    EXPECT_EQ(zub::LeArquivo(copia), zub::LeArquivo(arquivo));
    EXPECT_FALSE(RegistroEnvioPendente().has_value());
    EXPECT_EQ(servidor->Enviados().size(), 2u) << "nothing sent again";
}

// A recorded zip whose data file went, the billing file edited since (generated again, its critique
// passed again) before the zip was confirmed (refused, or its end lost): while the zip is whole it goes
// alone, as it was recorded, and the box says that what the billing file holds now was not sent; the press
// does not end as sent (the choice stays), and the next press sends the new content as a new file, under
// the next number. The changed file is never copied as the one that went.
TEST_F(EnvioNubrixelTeste, ZipGravadoVaiSozinhoComOArquivoSMHGeradoDeNovo) {
    const struct {
        const char* forma;
        bool fimPerdido; // the zip's end request carried out and its reply lost (else the zip refused)
    } casos[] = {{"zip recusado", false}, {"fim do zip sem resposta", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        const std::size_t inicio = recomecaDe41();
        const QString arquivo = complementar();
        if (c.fimPerdido)
            perdeFimDoZip();
        else
            recusaOZipDepoisDe(dados());
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::PDFsNaoEnviados);
        restauraServidor();
        // The billing file generated again: other content, its critique passed again.
        grava(arquivo,
              zub::LeArquivo(arquivo) + teste::ExameTransmissao("03", "0000000012345", "FULANO", ""));
        CriaMarcador(arquivo, "035", IdentidadeDe(arquivo));
        reinicia();
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Recusada)
            << "the edit not sent: the press does not end as sent";
        EXPECT_EQ(dialogos().mensagens(),
                  QStringList{"O arquivo <" + zip() +
                              "> foi transmitido com sucesso.\n\nO arquivo SMH <SMH00123.035> foi alterado "
                              "depois daquela transmissão: o conteúdo que ele tem agora não foi transmitido. "
                              "Pressione 'Transmitir' de novo para enviá-lo como um arquivo novo, com outro "
                              "número."});
        EXPECT_EQ(concluidosDesde(inicio).value(dados()), 1);
        EXPECT_EQ(concluidosDesde(inicio).value(zip()), 1);
        EXPECT_EQ(concluidosDesde(inicio).size(), 2)
            << "the changed billing file not sent with the old number";
        EXPECT_FALSE(QFile::exists(DirBackup + "SMH00123-12_12_26-042.035")) << "not the file that went";
        EXPECT_FALSE(RegistroEnvioPendente().has_value());

        // The next press sends what the billing file holds now, as a new file.
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteArquivoSMH(arquivo, pastaSMH), FimTransmissaoArquivo::Enviada);
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <" + dados("043") + "> e <" + zip("043") +
                                                      "> foram transmitidos com sucesso."});
        EXPECT_EQ(concluidosDesde(inicio).value(dados("043")), 1);
        EXPECT_TRUE(QFile::exists(DirBackup + "SMH00123-12_12_26-043.035"));
        QFile::remove(DirBackup + "SMH00123-12_12_26-043.035");
    }
}

} // namespace

namespace {

// Content that does not compress, so that its sealed file is what goes (`semente` tells two apart).
QByteArray Incompressivel(quint32 semente) {
    QByteArray b;
    for (int i = 0; i < 120000; ++i) {
        semente = semente * 1664525u + 1013904223u;
        b += char('A' + (semente >> 24) % 26);
    }
    return b;
}

void Adianta(const QString& caminho, long segundos) {
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(caminho).constData(), &st), 0);
    timespec t[2] = {st.st_mtim, st.st_mtim};
    t[0].tv_sec += segundos;
    t[1].tv_sec += segundos;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(caminho).constData(), t, AT_SYMLINK_NOFOLLOW), 0);
}

ino_t Inode(const QString& caminho) {
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_ino : 0;
}

// The files at `caminhos` copied aside and back, as `cp` does: the same bytes under a new inode, stamped
// now. `porCima`: the copy moved over the name (the name never missing); else the name removed first.
void CopiaDeVolta(const QStringList& caminhos, bool porCima) {
    for (const QString& c : caminhos) {
        const ino_t antes = Inode(c);
        const QByteArray conteudo = zub::LeArquivo(c);
        const QString aparte = c + ".copia";
        ASSERT_TRUE(QFile::copy(c, aparte));
        if (porCima) {
            ASSERT_EQ(::rename(QFile::encodeName(aparte).constData(), QFile::encodeName(c).constData()), 0);
        } else {
            // Moved away and copied back (the one moved kept until then, so its inode is not reused).
            ASSERT_TRUE(QFile::rename(c, c + ".fora"));
            ASSERT_TRUE(QFile::copy(aparte, c));
            QFile::remove(c + ".fora");
            QFile::remove(aparte);
        }
        ASSERT_EQ(zub::LeArquivo(c), conteudo);
        ASSERT_NE(Inode(c), antes) << c.toStdString();
    }
}

// The library's files of `nomes` moved out of the work folder (into the application's folder "fora/").
void PoeDeLado(const QStringList& nomes) {
    ASSERT_TRUE(QDir().mkpath(caminhoAplicacao + "fora"));
    for (const QString& n : nomes)
        ASSERT_TRUE(QFile::rename(DirTrab + n, caminhoAplicacao + "fora/" + n)) << n.toStdString();
}

// Those files copied back into the work folder: with their own times (cp -p), or stamped now (cp).
void CopiaDeFora(const QStringList& nomes, bool comDatas) {
    for (const QString& n : nomes) {
        const QString de = caminhoAplicacao + "fora/" + n, para = DirTrab + n;
        ASSERT_TRUE(QFile::copy(de, para)) << n.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(de).constData(), &st), 0);
        timespec t[2] = {st.st_atim, st.st_mtim};
        if (!comDatas)
            t[0].tv_nsec = t[1].tv_nsec = UTIME_NOW;
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(para).constData(), t, 0), 0);
    }
}

// The line of the restart names listed before the call, in the documentation record, rewritten by
// `muda` (an empty result drops it).
void MudaLinhaReinicios(const std::function<QByteArray(const QByteArray&)>& muda) {
    const QString arquivo = DirTrab + "SMHPendenteDocumentacao.txt";
    QList<QByteArray> l = zub::LeArquivo(arquivo).split('\n');
    const auto linha =
        std::find_if(l.begin(), l.end(), [](const QByteArray& x) { return x.startsWith("reinicios\t"); });
    ASSERT_NE(linha, l.end());
    const QByteArray nova = muda(*linha);
    if (nova.isEmpty())
        l.erase(linha);
    else
        *linha = nova;
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(l.join('\n'));
}

// What the record lists with the mark: the earlier send's restart when it is in the work folder, none,
// or no list at all (the folder could not be listed).
enum class ListaNaMarca { PeloAntigo, Vazia, Nenhuma };

// How the work folder stands when the program ended inside the data file's call, after the call was
// marked in flight and before its restart name came back; the next press resumes only a restart that
// call made of the content it sends, whatever the file times say, and otherwise asks the history (here:
// not listed, a new send).
struct LinhaReinicio {
    const char* caso;
    // An earlier send under the same name, of other content (the counter set back), left its restart
    // (10000001.rne) and sealed file before this send.
    bool antigo;
    // Between the reservation and the mark, and after the mark (the program ended in the call).
    std::function<void()> antesDaMarca;
    std::function<void()> depoisDaMarca;
    // The call made a restart of its own before the program ended.
    bool daChamada;
    // The next press resumes the call's restart (else the history decides).
    bool retomado;
    ListaNaMarca lista = ListaNaMarca::PeloAntigo;
};

void PrintTo(const LinhaReinicio& l, std::ostream* o) {
    *o << l.caso;
}

const QString Antigo = QStringLiteral("10000001");
const QStringList ArquivosAntigo = {Antigo + ".env", Antigo + ".rne"};

const LinhaReinicio kLinhasReinicio[] = {
    {"nenhum antes, nenhum da chamada", false, {}, {}, false, false},
    {"nenhum antes, um da chamada", false, {}, {}, true, true},
    {"o antigo como estava", true, {}, {}, false, false},
    {"o antigo tocado 6 s adiante", true, {}, [] { Adianta(DirTrab + Antigo + ".rne", 6); }, false, false},
    {"o antigo tocado 1 h adiante", true, {}, [] { Adianta(DirTrab + Antigo + ".rne", 3600); }, false, false},
    {"o contador gravado com o relógio um dia atrás",
     true,
     [] { Adianta(caminhoAplicacao + "gerenciador.txt", -86'400); },
     {},
     false,
     false},
    {"o antigo copiado de volta com cp antes da marca",
     true,
     [] {
         CopiaDeVolta({DirTrab + Antigo + ".env", DirTrab + Antigo + ".rne"}, false);
     },
     {},
     false,
     false},
    {"o antigo substituído sob o mesmo nome depois da marca",
     true,
     {},
     [] {
         CopiaDeVolta({DirTrab + Antigo + ".env", DirTrab + Antigo + ".rne"}, true);
     },
     false,
     false},
    {"o antigo tocado 1 h adiante e um da chamada",
     true,
     {},
     [] { Adianta(DirTrab + Antigo + ".rne", 3600); },
     true,
     true},
    // The earlier send's files out of the work folder when the call was marked, and put back before the
    // next press: not listed, yet of another content, never resumed; the call's own is, however the
    // earlier one's times stand beside it (a plain cp makes it the newest).
    {"o antigo fora na marca, de volta com cp -p", true, [] { PoeDeLado(ArquivosAntigo); },
     [] { CopiaDeFora(ArquivosAntigo, true); }, false, false, ListaNaMarca::Vazia},
    {"o antigo fora na marca, de volta com cp ao lado do da chamada", true, [] { PoeDeLado(ArquivosAntigo); },
     [] { CopiaDeFora(ArquivosAntigo, false); }, true, true, ListaNaMarca::Vazia},
    {"o antigo fora na marca, de volta com cp -p ao lado do da chamada", true,
     [] { PoeDeLado(ArquivosAntigo); }, [] { CopiaDeFora(ArquivosAntigo, true); }, true, true,
     ListaNaMarca::Vazia},
    // A record without the list (written by the version before it was kept) resumes no restart of the
    // name, not even the call's own: the history decides.
    {"registro sem a lista, um da chamada",
     false,
     {},
     [] { MudaLinhaReinicios([](const QByteArray&) { return QByteArray(); }); },
     true,
     false},
    {"registro sem a lista, o antigo na pasta",
     true,
     {},
     [] { MudaLinhaReinicios([](const QByteArray&) { return QByteArray(); }); },
     false,
     false},
    // A list written empty while the folder held the earlier send's restart.
    {"lista vazia com o antigo na pasta",
     true,
     {},
     [] { MudaLinhaReinicios([](const QByteArray&) { return QByteArray("reinicios\t"); }); },
     false,
     false},
    // A work folder that cannot be listed (more names than a list holds) is no empty list: the record says
    // none, and the history decides, even for the call's own restart.
    {"pasta que nao se lista na marca, um da chamada",
     false,
     [] {
         for (int i = 0; i <= int(LimiteReiniciosAntes / 13); ++i) {
             QFile f(DirTrab + QString::number(20000000 + i) + ".rne");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }
     },
     {},
     true,
     false,
     ListaNaMarca::Nenhuma},
};

class ReinicioSemNome : public EnvioNubrixelTeste {
protected:
    // The transfer's requests lost with the connection, never carried out: the call ends with its
    // restart kept.
    void interrompeTransferencias() {
        servidor->DefineTratador([this](const qnt500::teste::Pedido& p) {
            if (p.Nome() != "qnt-envio-transm" && p.Nome() != "qnt-envio-reinicio" &&
                p.Nome() != "qnt-envio-fim")
                return catalogo(p);
            qnt500::teste::Resposta r;
            r.acao = qnt500::teste::Resposta::Acao::Fecha;
            return r;
        });
    }
    EnvioPendente registro(const QString& c) const {
        return EnvioPendente{c, dados(), QString(), QString(), {}};
    }
    const PassoEnvio direto = [](const std::function<void()>& f) {
        f();
        return true;
    };
    // `arquivo` concluded once at the server, with `conteudo`, resumed under the restart `reinicio`.
    void concluidoUmaVezPor(const QString& arquivo, const QString& reinicio, const QByteArray& conteudo) {
        EXPECT_EQ(recebidos(arquivo), 1);
        for (const auto& e : servidor->Enviados()) {
            if (e.concluido && QString::fromStdString(e.caminho).endsWith(arquivo)) {
                EXPECT_EQ(QString::fromStdString(e.identificador) + ".rne", reinicio)
                    << "resumed, not sent anew";
                EXPECT_EQ(zub::LeArquivo(QString::fromStdString(e.reconstruido)), conteudo);
            }
        }
    }
    // Every step run; the press ends (as the program would, killed) right after the data file's call was
    // marked in flight.
    const PassoEnvio paraNaMarca = [](const std::function<void()>& f) {
        f();
        const auto r = RegistroEnvioPendente(RegistroEnvio::Documentacao);
        return !(r && r->estado == EstadoEnvio::DadosEmCurso);
    };
};

class ReinicioDaChamada : public ReinicioSemNome, public ::testing::WithParamInterface<LinhaReinicio> {};

TEST_P(ReinicioDaChamada, RetomadoSoOQueAChamadaFez) {
    const LinhaReinicio& l = GetParam();
    if (l.antigo) {
        // The earlier send: cut inside its transfer; what knew of it lost (the record and the restart
        // name), and the counter set back.
        interrompeTransferencias();
        grava(DirOrig + dados(), Incompressivel(1));
        EnvioNubrixel antigo(ListaEnvio::Auditoria, direto);
        ASSERT_EQ(Passos::examina(antigo).caso, EnvioNubrixel::Exame::Novo);
        ASSERT_TRUE(Passos::reserva(antigo, [&](const QString& c) { return registro(c); }));
        ASSERT_EQ(Passos::contador(antigo), "042");
        ASSERT_EQ(Passos::envia(antigo).caso, FimEnvioNubrixel::DadosNaoConfirmados)
            << pedidos().join(",").toStdString();
        ASSERT_EQ(ProcuraReinicioBiblioteca(dados()), Antigo + ".rne");
        ASSERT_TRUE(QFile::remove(DirTrab + "SMHPendenteDocumentacao.txt"));
        ASSERT_TRUE(QFile::remove(DirTrab + dados() + ".reinicio"));
        contadorNubrixel = "41";
        gravaGerenciador();
        restauraServidor();
    }
    // The send now, of other content under the same name: the program ends right after the data file's
    // call was marked in flight.
    grava(DirOrig + dados(), Incompressivel(2));
    {
        EnvioNubrixel agora(ListaEnvio::Auditoria, paraNaMarca);
        ASSERT_EQ(Passos::examina(agora).caso, EnvioNubrixel::Exame::Novo);
        ASSERT_TRUE(Passos::reserva(agora, [&](const QString& c) { return registro(c); }));
        ASSERT_EQ(Passos::contador(agora), "042");
        if (l.antesDaMarca)
            l.antesDaMarca();
        ASSERT_EQ(Passos::envia(agora).caso, FimEnvioNubrixel::Falhou);
    }
    const auto marcado = RegistroEnvioPendente(RegistroEnvio::Documentacao);
    ASSERT_TRUE(marcado && marcado->estado == EstadoEnvio::DadosEmCurso);
    if (l.lista == ListaNaMarca::Nenhuma) {
        EXPECT_FALSE(marcado->reiniciosAntes.has_value())
            << "a folder that cannot be listed is no empty list";
    } else {
        ASSERT_TRUE(marcado->reiniciosAntes.has_value()) << "listed with the mark";
        EXPECT_EQ(*marcado->reiniciosAntes, l.antigo && l.lista == ListaNaMarca::PeloAntigo
                                                ? QStringList{Antigo + ".rne"}
                                                : QStringList{});
    }
    // Inside the call: the library's restart of its own, its name never back to the program.
    QString daChamada;
    if (l.daChamada) {
        interrompeTransferencias();
        const ResultadoTransferencia r = TransfereNubrixel(QStringLiteral("e"), dados());
        ASSERT_TRUE(r.semConfirmacao) << r.codigo;
        daChamada = ReinicioGuardado(dados());
        ASSERT_FALSE(daChamada.isEmpty());
        ASSERT_NE(daChamada, l.antigo ? Antigo + ".rne" : QString());
        ASSERT_TRUE(QFile::remove(DirTrab + dados() + ".reinicio"));
        restauraServidor();
    }
    if (l.depoisDaMarca)
        l.depoisDaMarca();
    if (l.antigo) {
        ASSERT_TRUE(QFile::exists(DirTrab + Antigo + ".rne"));
        EXPECT_EQ(Qnt500ReinicioRetomavel(Cp(Antigo + ".rne").constData(), Cp(DirOrig).constData(),
                                          Cp(DirTrab).constData(), Cp(dados()).constData()),
                  0)
            << "the earlier send's restart is of another content";
    }

    // The next press (of a record with no list of the library's restarts, as the earlier version wrote it,
    // or one of these).
    const auto aRetomar = RegistroEnvioPendente(RegistroEnvio::Documentacao);
    ASSERT_TRUE(aRetomar);
    const bool semLista = !aRetomar->reiniciosAntes.has_value();
    EnvioNubrixel envio(ListaEnvio::Auditoria, direto);
    ASSERT_EQ(Passos::examina(envio).caso, EnvioNubrixel::Exame::Retoma);
    const FimEnvioNubrixel fim = Passos::envia(envio);
    if (l.retomado) {
        EXPECT_EQ(fim.caso, FimEnvioNubrixel::Enviado) << fim.texto.toStdString();
        concluidoUmaVezPor(dados(), daChamada, Incompressivel(2));
    } else {
        EXPECT_EQ(fim.caso, FimEnvioNubrixel::EnvioNovo) << fim.texto.toStdString();
        EXPECT_EQ(recebidos(dados()), 0) << "the earlier content went under the current name";
        // Why it cannot go on, as it happened: a record without the list (the earlier version's) is told
        // as such, never as the library's files lost.
        EXPECT_EQ(fim.texto.contains("ele foi começado sem o registro do que permite continuá-lo, pela "
                                     "versão anterior do programa"),
                  semLista)
            << fim.texto.toStdString();
    }
}

std::string NomeLinhaReinicio(const ::testing::TestParamInfo<LinhaReinicio>& i) {
    std::string n;
    for (const char c : std::string(i.param.caso))
        n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Linhas, ReinicioDaChamada, ::testing::ValuesIn(kLinhasReinicio), NomeLinhaReinicio);

// The restart a call goes on with is this send's own: left out of the names listed with its mark, it is
// resumed by the next press even when its kept name was lost in between, and the file goes once.
TEST_F(ReinicioSemNome, ReinicioQueAChamadaRetomaFicaForaDaLista) {
    interrompeTransferencias();
    grava(DirOrig + dados(), Incompressivel(3));
    {
        EnvioNubrixel primeira(ListaEnvio::Auditoria, direto);
        ASSERT_EQ(Passos::examina(primeira).caso, EnvioNubrixel::Exame::Novo);
        ASSERT_TRUE(Passos::reserva(primeira, [&](const QString& c) { return registro(c); }));
        ASSERT_EQ(Passos::envia(primeira).caso, FimEnvioNubrixel::DadosNaoConfirmados);
    }
    const QString retomado = ReinicioGuardado(dados());
    ASSERT_FALSE(retomado.isEmpty());
    // A name of the pattern there before, of nothing.
    grava(DirTrab + "10000009.rne", "de ninguém");
    {
        EnvioNubrixel segunda(ListaEnvio::Auditoria, paraNaMarca);
        ASSERT_EQ(Passos::examina(segunda).caso, EnvioNubrixel::Exame::Retoma);
        ASSERT_EQ(Passos::envia(segunda).caso, FimEnvioNubrixel::Falhou);
    }
    const auto marcado = RegistroEnvioPendente(RegistroEnvio::Documentacao);
    ASSERT_TRUE(marcado && marcado->reiniciosAntes);
    EXPECT_EQ(*marcado->reiniciosAntes, QStringList{"10000009.rne"});
    // The kept name lost; the next press finds the restart through the library and ends the send with it.
    ASSERT_TRUE(QFile::remove(DirTrab + dados() + ".reinicio"));
    restauraServidor();
    EnvioNubrixel terceira(ListaEnvio::Auditoria, direto);
    ASSERT_EQ(Passos::examina(terceira).caso, EnvioNubrixel::Exame::Retoma);
    const FimEnvioNubrixel fim = Passos::envia(terceira);
    EXPECT_EQ(fim.caso, FimEnvioNubrixel::Enviado) << fim.texto.toStdString();
    concluidoUmaVezPor(dados(), retomado, Incompressivel(3));
}

// The zip's call marked in flight lists the restart names there right before it, not those listed with
// the data file's mark; a restart the zip's call made, its name lost, is resumed by the next press and the
// zip goes once.
TEST_F(ReinicioSemNome, ZipMarcadoComOsNomesDeAntesDaSuaChamada) {
    const QString zip = "SMHP" + base();
    grava(DirOrig + dados(), "dados\r\n");
    grava(DirOrig + zip, Incompressivel(4));
    const auto comZip = [&](const QString& c) { return EnvioPendente{c, dados(), zip, QString(), {}}; };
    {
        // Between the data file confirmed and the zip's mark, a name of the pattern appears.
        EnvioNubrixel envio(ListaEnvio::Auditoria, [](const std::function<void()>& f) {
            f();
            const auto r = RegistroEnvioPendente(RegistroEnvio::Documentacao);
            if (r && r->estado == EstadoEnvio::DadosConfirmados) {
                QFile n(DirTrab + "10000099.rne");
                if (n.open(QIODevice::WriteOnly))
                    n.write("de ninguém");
            }
            return !(r && r->estado == EstadoEnvio::ZipEmCurso);
        });
        ASSERT_EQ(Passos::examina(envio).caso, EnvioNubrixel::Exame::Novo);
        ASSERT_TRUE(Passos::reserva(envio, comZip));
        ASSERT_EQ(Passos::envia(envio).caso, FimEnvioNubrixel::Falhou);
    }
    ASSERT_EQ(recebidos(dados()), 1);
    const auto marcado = RegistroEnvioPendente(RegistroEnvio::Documentacao);
    ASSERT_TRUE(marcado && marcado->estado == EstadoEnvio::ZipEmCurso && marcado->reiniciosAntes);
    EXPECT_EQ(*marcado->reiniciosAntes, QStringList{"10000099.rne"});
    // Inside the zip's call: its restart, the name never back to the program.
    interrompeTransferencias();
    const ResultadoTransferencia r = TransfereNubrixel(QStringLiteral("e"), zip);
    ASSERT_TRUE(r.semConfirmacao) << r.codigo;
    const QString doZip = ReinicioGuardado(zip);
    ASSERT_FALSE(doZip.isEmpty());
    ASSERT_TRUE(QFile::remove(DirTrab + zip + ".reinicio"));
    restauraServidor();
    EnvioNubrixel seguinte(ListaEnvio::Auditoria, direto);
    ASSERT_EQ(Passos::examina(seguinte).caso, EnvioNubrixel::Exame::Retoma);
    const FimEnvioNubrixel fim = Passos::envia(seguinte);
    EXPECT_EQ(fim.caso, FimEnvioNubrixel::Enviado) << fim.texto.toStdString();
    EXPECT_EQ(recebidos(dados()), 1);
    concluidoUmaVezPor(zip, doZip, Incompressivel(4));
}

// The restart names listed before a call are written with the record only while a call is in flight, and
// read back as written (an empty list too); a record without them (as written before they were kept) is
// read with none, and the history decides. A list beside no call in flight, twice, or naming what is no
// restart name makes a record that cannot be read; the writer refuses such a name.
TEST_F(ReinicioSemNome, ReiniciosAntesGravadosSoComAChamadaEmCurso) {
    const QString arquivo = DirTrab + "SMHPendenteDocumentacao.txt";
    const std::optional<QStringList> listas[] = {std::nullopt, QStringList{},
                                                 QStringList{"10000001.rne", "10000003.rne"}};
    for (const EstadoEnvio estado :
         {EstadoEnvio::Reservado, EstadoEnvio::DadosEmCurso, EstadoEnvio::DadosConfirmados,
          EstadoEnvio::ZipEmCurso, EstadoEnvio::Confirmado})
        for (const auto& lista : listas) {
            SCOPED_TRACE(std::to_string(int(estado)) + " " +
                         (lista ? lista->join(' ').toStdString() + "." : std::string("sem lista")));
            EnvioPendente e{"042", dados(), "SMHP" + base(), QString(), {}};
            e.lista = ListaEnvio::Auditoria;
            e.estado = estado;
            e.reiniciosAntes = lista;
            GuardaEnvioPendente(QString(), e);
            const bool escrita = e.emCurso() && lista;
            const QByteArray b = zub::LeArquivo(arquivo);
            EXPECT_EQ(b.contains("\nreinicios\t"), escrita) << b.toStdString();
            if (escrita) {
                EXPECT_TRUE(b.endsWith("\nreinicios\t" + lista->join(' ').toLatin1() + "\n"))
                    << b.toStdString();
            }
            const auto lido = RegistroEnvioPendente(RegistroEnvio::Documentacao);
            ASSERT_TRUE(lido.has_value());
            EXPECT_EQ(lido->reiniciosAntes, escrita ? lista : std::nullopt);
        }
    // Records as a hand or an earlier writer left them.
    EnvioPendente e{"042", dados(), QString(), QString(), {}};
    e.lista = ListaEnvio::Auditoria;
    const struct {
        const char* caso;
        EstadoEnvio estado;
        QByteArray linhas;
        bool lido;
        std::optional<QStringList> lista;
    } casos[] = {
        {"sem a linha", EstadoEnvio::DadosEmCurso, "", true, std::nullopt},
        {"vazia", EstadoEnvio::DadosEmCurso, "reinicios\t\n", true, QStringList{}},
        {"um nome", EstadoEnvio::DadosEmCurso, "reinicios\t10000002.rne\n", true,
         QStringList{"10000002.rne"}},
        {"sem chamada em curso", EstadoEnvio::Reservado, "reinicios\t10000002.rne\n", false, std::nullopt},
        {"sem chamada em curso, vazia", EstadoEnvio::DadosConfirmados, "reinicios\t\n", false, std::nullopt},
        {"duas vezes", EstadoEnvio::DadosEmCurso, "reinicios\t10000002.rne\nreinicios\t10000003.rne\n", false,
         std::nullopt},
        {"nome de recepção", EstadoEnvio::DadosEmCurso, "reinicios\t10000002.rnr\n", false, std::nullopt},
        {"nome curto", EstadoEnvio::DadosEmCurso, "reinicios\t1000002.rne\n", false, std::nullopt},
        {"dois brancos", EstadoEnvio::DadosEmCurso, "reinicios\t10000002.rne  10000003.rne\n", false,
         std::nullopt},
        {"branco no fim", EstadoEnvio::DadosEmCurso, "reinicios\t10000002.rne \n", false, std::nullopt},
        // Never read as a PDF's line.
        {"terceiro campo", EstadoEnvio::DadosEmCurso, "reinicios\t10000002.rne\t10000003.rne\n", false,
         std::nullopt},
        {"terceiro campo como um resumo", EstadoEnvio::DadosEmCurso,
         "reinicios\t10000002.rne\t" + QByteArray(64, 'a') + "\n", false, std::nullopt},
        {"dois campos vazios", EstadoEnvio::DadosEmCurso, "reinicios\t\t\n", false, std::nullopt},
        {"sem o campo", EstadoEnvio::DadosEmCurso, "reinicios\n", false, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        e.estado = c.estado;
        e.reiniciosAntes.reset();
        GuardaEnvioPendente(QString(), e);
        grava(arquivo, zub::LeArquivo(arquivo) + c.linhas);
        const auto lido = RegistroEnvioPendente(RegistroEnvio::Documentacao);
        ASSERT_EQ(lido.has_value(), c.lido);
        if (lido) {
            EXPECT_EQ(lido->reiniciosAntes, c.lista);
        }
    }
    e.estado = EstadoEnvio::DadosEmCurso;
    e.reiniciosAntes = QStringList{"10000001.rne", "../fora.rne"};
    EXPECT_THROW(GuardaEnvioPendente(QString(), e), Erro);
}

} // namespace
