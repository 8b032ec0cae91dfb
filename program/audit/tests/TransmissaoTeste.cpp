// The documentation transmission against the fake document-exchange server: the data file and
// the zip sent and received whole, the marks and the counter only after both sends, the
// refusals before anything changes, and the outgoing folder, which the start-up, the billing-file
// send and this send empty by one rule of their own files only.
#include "plataforma/Arquivos.h"
#include "program/audit/ArquivoDados.h"
#include "program/audit/Associacao.h"
#include "program/audit/TransmissaoDocumentacao.h"
#include "program/audit/tests/ApoioAudit.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/MarcadorCritica.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EnvioNubrixel.h"
#include "program/transmission/EnvioPendente.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/TransmissaoArquivo.h"
#include "testsupport/programa/ProcessoMorto.h"

#include <QDir>
#include <QScopeGuard>
#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>

using namespace zub;
using namespace zub::teste;

namespace {

class Transmissao : public AmbienteAudit {
protected:
    void SetUp() override {
        AmbienteAudit::SetUp();
        pastasCurtas = true; // the library refuses long paths: not under TMPDIR
        preparaCliente();
        ValidaPrestadorNubrixel();
        ASSERT_TRUE(bUsuarioNubrixelValido);
        restauraServidor();
        dialogos().limpa();
    }
    // The send under 001 told lost (the history does not list its data file), then the rows sent at once
    // as a new send under 002; the zip of 001 never sent.
    void confereEnvioNovo() {
        ASSERT_EQ(dialogos().mensagens().size(), 2) << dialogos().mensagens().join("|").toStdString();
        EXPECT_TRUE(
            dialogos().mensagens()[0].endsWith("e o histórico de arquivos enviados não o mostra: o ZUB "
                                               "não o recebeu. Ele e o arquivo dos PDFs <SMHP" +
                                               base() + "T> vão agora como um envio novo, com outro número."))
            << dialogos().mensagens()[0].toStdString();
        EXPECT_EQ(dialogos().mensagens()[1], "Os arquivos <SMHT" + base("002") + ".091> e <SMHP" +
                                                 base("002") + "T> foram transmitidos com sucesso.");
        EXPECT_EQ(recebidos("SMHP" + base() + "T"), 0);
        EXPECT_EQ(recebidos("SMHT" + base("002") + ".091"), 1);
        EXPECT_EQ(recebidos("SMHP" + base("002") + "T"), 1);
        EXPECT_EQ(tabela(TipoLista::Auditoria),
                  (QStringList{"00000000001|um.pdf|X", "00000000002|dois.pdf|X", "00000000003|tres.pdf|X"}));
    }
    // Two audit notes of report 12 with PDFs, a third already sent.
    LinhasLista prepara() {
        gravaLista(TipoLista::Auditoria, {Texto(RegAuditoria{.chave = "00000000001"}) +
                                          Texto(RegAuditoria{.chave = "00000000002", .nota = "0000000102"}) +
                                          Texto(RegAuditoria{.chave = "00000000003", .nota = "0000000103"})});
        LeituraLista r = LeListaNaTela(TipoLista::Auditoria, {}, true);
        criaPDF(TipoLista::Auditoria, "um.pdf");
        criaPDF(TipoLista::Auditoria, "dois.pdf", 5000);
        EXPECT_TRUE(GravaAssociacao(TipoLista::Auditoria, r.linhas[0], "um.pdf"));
        EXPECT_TRUE(GravaAssociacao(TipoLista::Auditoria, r.linhas[1], "dois.pdf"));
        EXPECT_TRUE(GravaAssociacao(TipoLista::Auditoria, r.linhas[2], "tres.pdf"));
        bdPrestador.executa("UPDATE Auditoria SET enviado = 'X' WHERE chave_nota = '00000000003'");
        r.linhas[2].colunas[1] = "X";
        return r.linhas;
    }
    // Two appeal references with PDFs, their keys those of the audit notes of prepara(): the tables are
    // apart, and a key of one list says nothing of the other's rows.
    LinhasLista preparaRecurso() {
        gravaLista(TipoLista::Reanalise, {Texto(RegReanalise{.chave = "00000000001"}) +
                                          Texto(RegReanalise{.chave = "00000000002", .ref = "002"})});
        LeituraLista r = LeListaNaTela(TipoLista::Reanalise, {}, true);
        criaPDF(TipoLista::Reanalise, "r1.pdf");
        criaPDF(TipoLista::Reanalise, "r2.pdf", 3000);
        EXPECT_EQ(r.linhas.size(), 2);
        EXPECT_TRUE(GravaAssociacao(TipoLista::Reanalise, r.linhas[0], "r1.pdf"));
        EXPECT_TRUE(GravaAssociacao(TipoLista::Reanalise, r.linhas[1], "r2.pdf"));
        return r.linhas;
    }
    // The list's rows as its window shows them when it opens (read from its table).
    static LinhasLista abre(TipoLista t) { return LeListaNaTela(t, {}, true).linhas; }
    // The names of a list's send under `contador`.
    QString dadosDe(TipoLista t, const char* contador) const {
        return (t == TipoLista::Auditoria ? "SMHT" : "SMHR") + base(contador) +
               (t == TipoLista::Auditoria ? ".091" : ".090");
    }
    QString zipDe(TipoLista t, const char* contador) const {
        return "SMHP" + base(contador) + (t == TipoLista::Auditoria ? "T" : "");
    }
    QString base() const { return sCodigoUsuarioPadrao + sCodigoNubrixel + "001121226"; }
    QString base(const char* contador) const {
        return sCodigoUsuarioPadrao + sCodigoNubrixel + contador + "121226";
    }
    // A billing file ".035" of this provider naming two PDFs of the billing PDF folder, validated
    // (its marker beside it), ready for the billing-file send.
    QString contaValidada() {
        for (const QString* p : {&pastaSMH, &caminhoPDF, &pastaPDFTemp})
            QDir().mkpath(*p);
        grava(pastaSMH + "SMH00123.035",
              CabecalhoTransmissao() + NotaTransmissao() +
                  ExameTransmissao("01", "0000000012345", "FULANO", "laudo um.pdf") +
                  ExameTransmissao("01", "0000000012345", "FULANO", "laudo2.PDF"));
        grava(caminhoPDF + "laudo um.pdf", QByteArray(2000, 'a'));
        grava(caminhoPDF + "laudo2.PDF", QByteArray(3000, 'b'));
        CriaMarcador(pastaSMH + "SMH00123.035", "035", IdentidadeDe(pastaSMH + "SMH00123.035"));
        sTipoArquivoTransmissao = "035";
        return pastaSMH + "SMH00123.035";
    }
    static void grava(const QString& caminho, const QByteArray& b) {
        QFile a(caminho);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        a.write(b);
    }
    // The audit's send under 001 recorded at `estado`, its files not prepared.
    void gravaRegistroAuditoria(EstadoEnvio estado) {
        EnvioPendente e{"001", "SMHT" + base() + ".091", "SMHP" + base() + "T", QString(), {}};
        e.estado = estado;
        e.lista = ListaEnvio::Auditoria;
        GuardaEnvioPendente(QString(), e);
    }
    // Every entry of a folder, hidden ones included, in name order.
    static QStringList conteudo(const QString& pasta) {
        return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name);
    }
};

TEST_F(Transmissao, AuditoriaEnviadaERecebidaInteira) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "0";
    dialogos().responde(Resposta::OK);
    bool ocupado = false;
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas, [&](bool o) { ocupado = o; }),
              FimTransmissao::Enviada);
    EXPECT_FALSE(ocupado);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHT" + base() + ".091> e <SMHP" + base() +
                                                  "T> foram transmitidos com sucesso."});
    const auto enviados = servidor->Enviados();
    ASSERT_EQ(enviados.size(), 2u);
    for (const auto& e : enviados)
        EXPECT_TRUE(e.concluido) << e.erro;
    EXPECT_EQ(zub::LeArquivo(QString::fromStdString(enviados[0].reconstruido)),
              zub::LeArquivo(PastaTrabalhoDados() + "SMHT" + base()));
    const QString n1 = "202612"
                       "02000123"
                       "0012345678901"
                       "12122026103000";
    EXPECT_EQ(NomesNoZip(enviados[1].reconstruido), (QStringList{n1 + "dois.pdf", n1 + "um.pdf"}))
        << "bare names";
    EXPECT_EQ(tabela(TipoLista::Auditoria),
              (QStringList{"00000000001|um.pdf|X", "00000000002|dois.pdf|X", "00000000003|tres.pdf|X"}));
    EXPECT_EQ(linhas[0].enviado(), "X");
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=1\r\n"));
    EXPECT_TRUE(QDir(DirOrig).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(DirBackup + "SMHT" + base() + ".091"));
}

TEST_F(Transmissao, SegundoEnvioQueFalhaNaoMarcaEOContadorFicaGasto) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "998";
    gravaGerenciador();
    int transacoes = 0;
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        if (p.Nome() == "qnt-transacao-env" && ++transacoes == 2)
            servidor->catalogo().codigoAutorizacao = 510;
        return catalogo(p);
    });
    dialogos().responde(Resposta::OK);
    bool ocupado = false;
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas, [&](bool o) { ocupado = o; }),
              FimTransmissao::Travada);
    EXPECT_TRUE(ocupado) << "the window stays locked";
    const QString base999 = sCodigoUsuarioPadrao + sCodigoNubrixel + "999121226";
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{"O arquivo de dados <SMHT" + base999 +
                    ".091> foi transmitido com sucesso, mas o arquivo dos PDFs <SMHP" + base999 +
                    "T> não foi transmitido.\n\nOcorreu o erro Nubrixel: 569 Arquivo nao autorizado para "
                    "transmitir\n\nO ZUB já recebeu o arquivo de dados: não o transmita novamente."});
    EXPECT_EQ(tabela(TipoLista::Auditoria),
              (QStringList{"00000000001|um.pdf|", "00000000002|dois.pdf|", "00000000003|tres.pdf|X"}));
    EXPECT_EQ(linhas[0].enviado(), "");
    EXPECT_EQ(contadorNubrixel, "999");
    // The data file is at the insurer under 999: the number was stored before it went, and stays spent.
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=999\r\n"));
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt")) << "told: the send is settled";
    EXPECT_TRUE(QFile::exists(DirBackup + "SMHT" + sCodigoUsuarioPadrao + sCodigoNubrixel + "999121226.091"))
        << "the data file went";
}

// The zip's end request carried out and its reply lost, the server out of reach meanwhile: the zip
// stays recorded (not settled), the rows unmarked. The next press resumes it through the library (the
// server answers the finished send); or, the server refusing the resume, asks the history, which lists
// it: told, not sent again; or, the history out of reach, says so and keeps the record for the press
// after. Never the data file again, never the zip concluded twice.
enum class ZipPerdido { Retomado, RecusadoNoHistorico, RecusadoSemHistorico };

class ZipSemResposta : public Transmissao, public ::testing::WithParamInterface<ZipPerdido> {};

TEST_P(ZipSemResposta, FicaRegistradoEVaiSozinho) {
    const ZipPerdido caso = GetParam();
    LinhasLista linhas = prepara();
    contadorNubrixel = "0";
    gravaGerenciador();
    int fins = 0;
    servidor->DefineTratador([&, foraDoAr = false](const qnt500::teste::Pedido& p) mutable {
        qnt500::teste::Resposta r = catalogo(p);
        if (p.Nome() == "qnt-envio-fim" && ++fins == 2)
            foraDoAr = true;
        if (foraDoAr && (p.Nome() == "qnt-envio-fim" || p.Nome() == "qnt-usuario-valida"))
            r.acao = qnt500::teste::Resposta::Acao::Fecha;
        return r;
    });
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Travada);
    restauraServidor();
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].endsWith(
        "\n\nO ZUB já recebeu o arquivo de dados, que não irá de novo. O arquivo dos PDFs <SMHP" + base() +
        "T> continua registrado: pressione 'Transmitir' de novo para enviar só ele, com o mesmo nome."))
        << dialogos().mensagens()[0].toStdString();
    EXPECT_TRUE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt"));
    EXPECT_EQ(linhas[0].enviado(), "");
    EXPECT_EQ(recebidos("SMHP" + base() + "T"), 1) << "concluded, its reply lost";
    const std::size_t enviados = servidor->Enviados().size();
    if (caso != ZipPerdido::Retomado)
        servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
            return p.Nome() == "qnt-envio-reinicio" ? qnt500::teste::RespostaPara(p, "", 652) : catalogo(p);
        });
    historico.foraDoAr = caso == ZipPerdido::RecusadoSemHistorico;
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    const FimTransmissao fim = TransmiteDocumentacao(TipoLista::Auditoria, linhas);
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    const QString m = dialogos().mensagens()[0];
    EXPECT_EQ(recebidos("SMHP" + base() + "T"), 1) << "never concluded twice";
    EXPECT_EQ(recebidos("SMHT" + base() + ".091"), 1);
    EXPECT_EQ(servidor->Enviados().size(), enviados) << "nothing sent anew";
    if (caso == ZipPerdido::RecusadoSemHistorico) {
        EXPECT_EQ(fim, FimTransmissao::Travada);
        EXPECT_TRUE(m.contains("não foi possível consultar o histórico de arquivos enviados"))
            << m.toStdString();
        EXPECT_EQ(linhas[0].enviado(), "");
        EXPECT_TRUE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt"))
            << "asked again at the next press";
        historico.foraDoAr = false;
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Enviada);
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_TRUE(dialogos().mensagens()[0].contains("mostra que o ZUB o recebeu"))
            << dialogos().mensagens()[0].toStdString();
        EXPECT_EQ(recebidos("SMHP" + base() + "T"), 1);
    } else {
        EXPECT_EQ(fim, FimTransmissao::Enviada);
        EXPECT_TRUE(m.endsWith("A transmissão interrompida da documentação continuou.\n\nO arquivo <SMHP" +
                               base() + "T> foi transmitido com sucesso."))
            << m.toStdString();
        EXPECT_EQ(m.contains("mas o histórico de arquivos enviados mostra que o ZUB o recebeu: ele não foi "
                             "enviado de novo."),
                  caso == ZipPerdido::RecusadoNoHistorico)
            << m.toStdString();
    }
    EXPECT_EQ(linhas[0].enviado(), "X");
    EXPECT_EQ(tabela(TipoLista::Auditoria),
              (QStringList{"00000000001|um.pdf|X", "00000000002|dois.pdf|X", "00000000003|tres.pdf|X"}));
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt"));
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=1\r\n"));
    restauraServidor();
}

INSTANTIATE_TEST_SUITE_P(Casos, ZipSemResposta,
                         ::testing::Values(ZipPerdido::Retomado, ZipPerdido::RecusadoNoHistorico,
                                           ZipPerdido::RecusadoSemHistorico),
                         [](const auto& i) {
                             return std::string(i.param == ZipPerdido::Retomado ? "Retomado"
                                                : i.param == ZipPerdido::RecusadoNoHistorico
                                                    ? "RecusadoNoHistorico"
                                                    : "RecusadoSemHistorico");
                         });

// Scripted dialogs that mend the fault while the error window is up.
class DialogosQueReparam : public DialogosRoteiro {
public:
    std::function<void()> reparo;
    bool mostraErro(const DadosErro& dados) override {
        if (reparo)
            reparo();
        return DialogosRoteiro::mostraErro(dados);
    }
};

TEST_F(Transmissao, RepetirRefazSoOPassoQueFalhou) {
    for (const bool repetir : {true, false}) {
        SCOPED_TRACE(repetir ? "Repetir" : "Cancelar");
        LinhasLista linhas = prepara();
        contadorNubrixel = "0";
        gravaGerenciador();
        // Each case under number 1 again: the case before's files forgotten by the history.
        esqueceEnviados();
        const std::size_t antes = servidor->Enviados().size();
        // The data file's backup copy cannot be made: a folder stands in its place.
        const QString copia = DirBackup + "SMHT" + base() + ".091";
        ASSERT_TRUE(QDir().mkpath(copia + "/dentro"));
        auto d = std::make_shared<DialogosQueReparam>();
        d->reparo = [copia] { QDir(copia).removeRecursively(); };
        defineDialogos(d);
        d->respondeErro(repetir);
        if (repetir)
            d->responde(Resposta::OK);
        QList<bool> ocupado;
        const FimTransmissao fim =
            TransmiteDocumentacao(TipoLista::Auditoria, linhas, [&](bool o) { ocupado << o; });
        defineDialogos(std::shared_ptr<Dialogos>(&dialogos(), [](Dialogos*) {}));
        ASSERT_EQ(d->exibidas().size(), repetir ? 2 : 1);
        EXPECT_EQ(d->exibidas()[0].tipo, Exibicao::Erro);
        EXPECT_EQ(d->exibidas()[0].erro.rotina, "transmiteAuditoria");
        EXPECT_TRUE(d->naoRoteirizadas().isEmpty());
        auto enviados = servidor->Enviados();
        enviados.erase(enviados.begin(), enviados.begin() + std::ptrdiff_t(antes));
        if (repetir) {
            EXPECT_EQ(fim, FimTransmissao::Enviada);
            EXPECT_EQ(ocupado, (QList<bool>{true, false, true, false}));
            EXPECT_EQ(d->mensagens(), QStringList{"Os arquivos <SMHT" + base() + ".091> e <SMHP" + base() +
                                                  "T> foram transmitidos com sucesso."});
            ASSERT_EQ(enviados.size(), 2u) << "the data file is sent once";
            EXPECT_EQ(QFileInfo(QString::fromStdString(enviados[0].reconstruido)).size(),
                      QFileInfo(PastaTrabalhoDados() + "SMHT" + base()).size());
            EXPECT_TRUE(QFile::exists(copia));
            EXPECT_EQ(
                tabela(TipoLista::Auditoria),
                (QStringList{"00000000001|um.pdf|X", "00000000002|dois.pdf|X", "00000000003|tres.pdf|X"}));
            EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=1\r\n"))
                << "one counter step";
        } else {
            EXPECT_EQ(fim, FimTransmissao::Abandonada);
            EXPECT_EQ(ocupado, (QList<bool>{true, false})) << "the window is free again";
            ASSERT_EQ(enviados.size(), 1u);
            EXPECT_EQ(
                tabela(TipoLista::Auditoria),
                (QStringList{"00000000001|um.pdf|", "00000000002|dois.pdf|", "00000000003|tres.pdf|X"}));
            // The data file went under 1: the number stays spent, whatever comes after.
            EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=1\r\n"));
        }
        QDir(copia).removeRecursively();
        QFile::remove(copia);
        bdPrestador.executa("DELETE FROM Auditoria");
    }
}

TEST_F(Transmissao, RecusasAntesDeMudarQualquerCoisa) {
    struct Caso {
        const char* nome;
        std::function<void(LinhasLista&)> prepara;
        QStringList mensagens;
        QList<Resposta> respostas;
        QStringList ficam = {}; // in the outgoing folder the case sets
    };
    const QString pdfs = caminhoAuditoria;
    const QString programa = pasta();
    // The home folder of this test: whatever a fault deletes there is the test's own.
    const QString casa = caminho("casa/");
    QDir().mkpath(casa);
    const auto volta = qScopeGuard([antiga = qgetenv("HOME")] { qputenv("HOME", antiga); });
    qputenv("HOME", QFile::encodeName(casa));
    const QString velha = sCodigoUsuarioPadrao + sCodigoNubrixel + "007101126";
    // The outgoing folder as the clerk sets it, in the client's parameter file (the send reads it
    // there at the press); `envio` is that folder as the send reads it.
    const QString parametros = caminhoNubrixel + nomeArquivoParametros;
    const QString original = pegaStringXML(parametros, "DirOrig", 0, 0);
    QString envio;
    const auto defineEnvio = [&envio, parametros](const QString& valor, const QString& lida) {
        gravaStringXML(parametros, "DirOrig", valor);
        envio = lida;
    };
    const QList<Caso> casos = {
        // The outgoing folder set to the audit PDF folder: its PDFs, those of this send and
        // another, stay, and so does a file under one of the program's names.
        {"pasta de envio é a dos PDFs da auditoria",
         [this, velha, &defineEnvio](LinhasLista&) {
             criaPDF(TipoLista::Auditoria, "outro-laudo.pdf");
             criaPDF(TipoLista::Auditoria, "SMHT" + velha + ".091");
             defineEnvio(caminhoAuditoria, caminhoAuditoria);
         },
         {"A pasta de envio do Nubrixel (" + pdfs +
          ") não é válida: ela deve existir, ter caminho completo e ser só do Nubrixel."},
         {Resposta::OK},
         {"um.pdf", "dois.pdf", "outro-laudo.pdf", "SMHT" + velha + ".091"}},
        {"pasta de envio é a dos PDFs do recurso",
         [this, &defineEnvio](LinhasLista&) {
             criaPDF(TipoLista::Reanalise, "SMHR0001.090");
             defineEnvio(caminhoRecursoEletronico, caminhoRecursoEletronico);
         },
         {"A pasta de envio do Nubrixel (" + caminhoRecursoEletronico +
          ") não é válida: ela deve existir, ter caminho completo e ser só do Nubrixel."},
         {Resposta::OK},
         {"SMHR0001.090"}},
        {"pasta de envio é a pasta pessoal",
         [casa, velha, &defineEnvio](LinhasLista&) {
             for (const QString& f :
                  {QString("notas.txt"), QString(".perfil"), "SMHP" + velha + "T", QString("cartas.tmp")})
                 grava(casa + f, "do usuário");
             defineEnvio(casa, casa);
         },
         {"A pasta de envio do Nubrixel (" + casa +
          ") não é válida: ela deve existir, ter caminho completo e ser só do Nubrixel."},
         {Resposta::OK},
         {"notas.txt", ".perfil", "SMHP" + velha + "T", "cartas.tmp"}},
        {"arquivo ausente",
         [](LinhasLista& l) { l[0].colunas[0] = "falta.pdf"; },
         {"Não foi localizado o arquivo " + pdfs + "falta.pdf",
          "A transmissão não foi efetuada por problema nos arquivos."},
         {Resposta::OK, Resposta::OK}},
        {"duplicado",
         [](LinhasLista& l) { l[1].colunas[0] = "um.pdf"; },
         {"A transmissão não foi efetuada porque um mesmo PDF (um.pdf) foi associado a duas notas "
          "diferentes."},
         {Resposta::OK}},
        {"nome com pasta",
         [](LinhasLista& l) { l[1].colunas[0] = "../um.pdf"; },
         {"A transmissão não foi efetuada: o nome '../um.pdf' contém barras, '..' ou caracteres nulos."},
         {Resposta::OK}},
        {"pasta de envio é a do programa",
         [programa, &defineEnvio](LinhasLista&) { defineEnvio(programa, programa); },
         {"A pasta de envio do Nubrixel (" + programa +
          ") não é válida: ela deve existir, ter caminho completo e ser só do Nubrixel."},
         {Resposta::OK}},
        {"pasta de envio é a dos dados",
         [&defineEnvio](LinhasLista&) { defineEnvio(PastaDadosBD(), PastaDadosBD()); },
         {"A pasta de envio do Nubrixel (" + PastaDadosBD() +
          ") não é válida: ela deve existir, ter caminho completo e ser só do Nubrixel."},
         {Resposta::OK}},
        // A relative value is a folder of the program's own folder: here one that is not there.
        {"pasta de envio relativa",
         [&defineEnvio](LinhasLista&) { defineEnvio("sem-envio/", caminhoAplicacao + "sem-envio/"); },
         {"A pasta de envio do Nubrixel (" + caminhoAplicacao +
          "sem-envio/) não é válida: ela deve existir, ter caminho completo e ser só do Nubrixel."},
         {Resposta::OK}},
        {"pasta de envio inexistente",
         [programa, &defineEnvio](LinhasLista&) { defineEnvio(programa + "falta/", programa + "falta/"); },
         {"A pasta de envio do Nubrixel (" + programa +
          "falta/) não é válida: ela deve existir, ter caminho completo e ser só do Nubrixel."},
         {Resposta::OK}},
    };
    for (const Caso& c : casos) {
        const QString dirOrig = DirOrig;
        LinhasLista linhas = prepara();
        envio = DirOrig;
        c.prepara(linhas);
        contadorNubrixel = "5";
        dialogos().limpa();
        for (Resposta r : c.respostas)
            dialogos().responde(r);
        QFile marca(dirOrig + "marca");
        ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
        marca.close();
        const QStringList antes = conteudo(envio);
        for (const QString& f : c.ficam)
            ASSERT_TRUE(antes.contains(f)) << c.nome << ": " << f.toStdString();
        EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Recusada) << c.nome;
        EXPECT_EQ(dialogos().mensagens(), c.mensagens) << c.nome;
        EXPECT_EQ(contadorNubrixel, "5") << c.nome;
        EXPECT_TRUE(QFile::exists(dirOrig + "marca")) << c.nome << ": the outgoing folder is not emptied";
        EXPECT_EQ(conteudo(envio), antes) << c.nome << ": nothing is deleted";
        EXPECT_TRUE(servidor->Enviados().empty()) << c.nome;
        EXPECT_FALSE(QFileInfo::exists(caminhoAplicacao + "sem-envio")) << c.nome << ": no folder is made";
        gravaStringXML(parametros, "DirOrig", original);
        DirOrig = dirOrig;
    }
}

// The send reads the outgoing folder from the parameter file at each press, not as it was when the
// window opened: after a refusal naming the folder set wrong, the folder the clerk fixed is the one the
// next press empties and sends from, with the window left open.
TEST_F(Transmissao, PastaDeEnvioCorrigidaValeNaProximaTransmissao) {
    const QString parametros = caminhoNubrixel + nomeArquivoParametros;
    const QString aberta = DirOrig; // as the window read it when it opened
    const QString velha = "SMHT" + sCodigoUsuarioPadrao + sCodigoNubrixel + "007101126.091";
    grava(aberta + velha, "antes");
    const QString errada = pasta() + "falta/";
    const QString nova = caminho("envio-novo/");
    ASSERT_TRUE(QDir().mkpath(nova));
    LinhasLista linhas = prepara();
    contadorNubrixel = "0";
    gravaGerenciador();
    gravaStringXML(parametros, "DirOrig", errada);
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Recusada);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"A pasta de envio do Nubrixel (" + errada +
                          ") não é válida: ela deve existir, ter caminho completo e ser só do Nubrixel."});
    EXPECT_TRUE(servidor->Enviados().empty());
    EXPECT_FALSE(QFileInfo::exists(errada)) << "the reading makes no folder";

    gravaStringXML(parametros, "DirOrig", nova);
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHT" + base() + ".091> e <SMHP" + base() +
                                                  "T> foram transmitidos com sucesso."});
    ASSERT_EQ(servidor->Enviados().size(), 2u);
    for (const auto& e : servidor->Enviados())
        EXPECT_TRUE(e.concluido) << e.erro;
    EXPECT_EQ(DirOrig, nova);
    EXPECT_TRUE(QFile::exists(DirBackup + "SMHT" + base() + ".091"));
    EXPECT_EQ(conteudo(nova), QStringList{}) << "sent from the new folder and removed from it";
    EXPECT_EQ(conteudo(aberta), QStringList{velha}) << "the folder of the window's opening is not touched";
    EXPECT_EQ(tabela(TipoLista::Auditoria),
              (QStringList{"00000000001|um.pdf|X", "00000000002|dois.pdf|X", "00000000003|tres.pdf|X"}));
}

TEST_F(Transmissao, ZipQueFalhaTravaComAMensagemEDeixaOArquivoDeDados) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "0";
    gravaGerenciador();
    // A folder where the zip would be made.
    const QString zip = DirOrig + "SMHP" + base() + "T";
    ASSERT_TRUE(QDir().mkpath(zip + "/dentro"));
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Travada);
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].startsWith("Erro ")) << dialogos().mensagens()[0].toStdString();
    EXPECT_TRUE(dialogos().mensagens()[0].endsWith(" ao compactar os arquivos PDF, em " + zip + "."));
    EXPECT_TRUE(QFile::exists(DirOrig + "SMHT" + base() + ".091"));
    EXPECT_TRUE(servidor->Enviados().empty());
    // Nothing carrying the number left: it is given back, and no record is left.
    EXPECT_EQ(contadorNubrixel, "0");
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=0\r\n")) << "given back";
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt"));
    EXPECT_EQ(tabela(TipoLista::Auditoria),
              (QStringList{"00000000001|um.pdf|", "00000000002|dois.pdf|", "00000000003|tres.pdf|X"}));
}

// The start-up, the billing-file send and this send empty the outgoing folder by one rule: the
// program's files leftover from earlier sends go, a user's files (hidden ones too) stay; a
// protected folder as outgoing folder loses nothing at the start-up and both sends refuse it
// before anything is deleted or sent.
TEST_F(Transmissao, AsTresEtapasEsvaziamAPastaDeEnvioPelaMesmaRegra) {
    const QString velha = sCodigoUsuarioPadrao + sCodigoNubrixel + "007101126";
    const QString conta = contaValidada();
    const QString propria = DirOrig;
    const struct {
        const char* nome;
        QString envio;
        QStringList plantados;
        QStringList ficam;
        bool recusada;
    } pastas[] = {
        {"pasta própria",
         propria,
         {"SMHT" + velha + ".091", "SMHP" + velha + "T", "SMHD" + velha + ".035", "10000001.env",
          "outro-laudo.pdf", "leia-me.txt", ".oculto", ".rascunho.tmp"},
         {".oculto", ".rascunho.tmp", "leia-me.txt", "outro-laudo.pdf"},
         false},
        {"pasta dos PDFs da auditoria",
         caminhoAuditoria,
         {"SMHT" + velha + ".091", "outro-laudo.pdf", ".oculto"},
         {".oculto", "SMHT" + velha + ".091", "dois.pdf", "outro-laudo.pdf", "um.pdf"},
         true},
    };
    const QString recusa = "A pasta de envio do Nubrixel (%1) não é válida: ela deve existir, ter caminho "
                           "completo e ser só do Nubrixel.";
    int enviadas = 0;
    for (const auto& p : pastas) {
        for (const char* etapa : {"início", "faturamento", "auditoria"}) {
            SCOPED_TRACE(std::string(p.nome) + ", " + etapa);
            LinhasLista linhas = prepara();
            contadorNubrixel = QString::number(10 * ++enviadas);
            gravaGerenciador();
            // The outgoing folder as the outside client program sets it.
            gravaStringXML(arquivoParametrosNubrixel, "DirOrig", p.envio);
            pastasNubrixel();
            ASSERT_EQ(DirOrig, p.envio);
            if (p.envio == propria) {
                for (const QString& f : conteudo(propria))
                    ASSERT_TRUE(QFile::remove(propria + f));
            }
            for (const QString& f : p.plantados)
                grava(p.envio + f, "antes");
            dialogos().limpa();
            const std::size_t antes = servidor->Enviados().size();
            const QString e = etapa;
            if (e == "início") {
                pastasNubrixel();
            } else if (e == "faturamento") {
                dialogos().responde(Resposta::OK);
                EXPECT_EQ(TransmiteArquivoSMH(conta, pastaSMH),
                          p.recusada ? FimTransmissaoArquivo::Recusada : FimTransmissaoArquivo::Enviada);
            } else {
                dialogos().responde(Resposta::OK);
                EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas),
                          p.recusada ? FimTransmissao::Recusada : FimTransmissao::Enviada);
            }
            EXPECT_EQ(conteudo(p.envio), p.ficam);
            for (const QString& f : p.ficam) {
                if (p.plantados.contains(f)) {
                    EXPECT_EQ(zub::LeArquivo(p.envio + f), "antes") << f.toStdString();
                }
            }
            if (e == "início") {
                EXPECT_TRUE(dialogos().exibidas().isEmpty())
                    << dialogos().mensagens().join("|").toStdString();
            } else if (p.recusada) {
                EXPECT_EQ(dialogos().mensagens(), QStringList{recusa.arg(p.envio)});
                EXPECT_EQ(servidor->Enviados().size(), antes) << "nothing sent";
            } else {
                EXPECT_EQ(servidor->Enviados().size(), antes + 2) << "the data file and the zip";
            }
            bdPrestador.executa("DELETE FROM Auditoria");
        }
    }
}

// A billing-file send whose end is unknown keeps its data file and zip in the outgoing folder;
// an audit send made before the next press leaves them there, and that press resumes the send:
// the insurer holds the data file once, under its first name.
TEST_F(Transmissao, EnvioDeAuditoriaEntreDuasTentativasNaoPerdeOEnvioPendente) {
    const QString conta = contaValidada();
    contadorNubrixel = "41";
    gravaGerenciador();
    bool fimPerdido = false;
    int foraDoAr = 6; // logons refused after the lost reply: more than the library's attempts
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        qnt500::teste::Resposta r = catalogo(p);
        if (p.Nome() == "qnt-envio-fim" && !fimPerdido) {
            fimPerdido = true; // carried out, its reply lost
            r.acao = qnt500::teste::Resposta::Acao::Fecha;
        } else if (p.Nome() == "qnt-usuario-valida" && fimPerdido && foraDoAr > 0) {
            --foraDoAr;
            r.nsu = p.nsu + 1;
        }
        return r;
    });
    dialogos().responde(Resposta::OK);
    ASSERT_EQ(TransmiteArquivoSMH(conta, pastaSMH), FimTransmissaoArquivo::DadosNaoConfirmados);
    const QString dados = "SMHD" + base("042") + ".035", zip = "SMHP" + base("042");
    ASSERT_TRUE(QFile::exists(DirOrig + dados));
    ASSERT_TRUE(QFile::exists(DirOrig + zip));
    const QByteArray dadosAntes = zub::LeArquivo(DirOrig + dados), zipAntes = zub::LeArquivo(DirOrig + zip);

    // The server back, the audit list sent in between.
    foraDoAr = 0;
    LinhasLista linhas = prepara();
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    ASSERT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Enviada);
    EXPECT_EQ(conteudo(DirOrig), (QStringList{dados, zip})) << "the pending send's files stay, unchanged";
    EXPECT_EQ(zub::LeArquivo(DirOrig + dados), dadosAntes);
    EXPECT_EQ(zub::LeArquivo(DirOrig + zip), zipAntes);

    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteArquivoSMH(conta, pastaSMH), FimTransmissaoArquivo::Enviada);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"Os arquivos <" + dados + "> e <" + zip + "> foram transmitidos com sucesso."});
    const auto enviados = servidor->Enviados();
    const auto recebidos = [&](const QString& fim) {
        return std::count_if(enviados.begin(), enviados.end(), [&](const auto& e) {
            return e.concluido && QString::fromStdString(e.caminho).endsWith(fim);
        });
    };
    EXPECT_EQ(recebidos(".035"), 1) << "the data file once";
    EXPECT_EQ(recebidos(dados), 1) << "under its first name";
    EXPECT_EQ(recebidos(zip), 1);
    EXPECT_TRUE(conteudo(DirOrig).isEmpty());
}

// The data file's end reply lost and the server out of reach: the counter and the send's record are on
// disk before the box that tells it; the send stays recorded, and the next press resumes it under its
// number (the data file received once), sends its zip and marks the rows.
TEST_F(Transmissao, DadosSemConfirmacaoGuardamONumeroAntesDaCaixa) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "0";
    gravaGerenciador();
    perdeRespostaDoFim();
    QByteArray gerenciadorNaCaixa, registroNaCaixa;
    dialogos().aoMostrarMensagem = [&](const QString&) {
        gerenciadorNaCaixa = leArquivo("gerenciador.txt");
        registroNaCaixa = zub::LeArquivo(DirTrab + "SMHPendenteDocumentacao.txt");
    };
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::PrimeiroEnvioFalhou);
    dialogos().aoMostrarMensagem = {};
    restauraServidor();
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].contains("o ZUB pode já ter recebido o arquivo"))
        << dialogos().mensagens()[0].toStdString();
    EXPECT_TRUE(gerenciadorNaCaixa.contains("contadorNubrixel=1\r\n"));
    EXPECT_TRUE(
        registroNaCaixa.startsWith("ZubEnvioPendente 3\n-\n001\nSMHT" + base().toUtf8() + ".091\tem-curso\n"))
        << registroNaCaixa.toStdString();
    EXPECT_TRUE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt")) << "kept to resume";
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=1\r\n"));
    EXPECT_EQ(tabela(TipoLista::Auditoria),
              (QStringList{"00000000001|um.pdf|", "00000000002|dois.pdf|", "00000000003|tres.pdf|X"}));
    // The next press resumes the send under 001: the data file once, then its zip, the rows marked.
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Enviada);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"A transmissão interrompida da documentação continuou.\n\nOs arquivos <SMHT" +
                          base() + ".091> e <SMHP" + base() + "T> foram transmitidos com sucesso."});
    EXPECT_EQ(recebidos("SMHT" + base() + ".091"), 1);
    EXPECT_EQ(recebidos("SMHP" + base() + "T"), 1);
    EXPECT_EQ(tabela(TipoLista::Auditoria),
              (QStringList{"00000000001|um.pdf|X", "00000000002|dois.pdf|X", "00000000003|tres.pdf|X"}));
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt"));
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=1\r\n"));
}

// The data file's end reply lost, then at the next press its resume refused by a server that lost the
// send (its history does not list the data file): told with both names, and the rows go at once as a
// new send under the next number.
TEST_F(Transmissao, RetomadaRecusadaPorServidorQuePerdeuOEnvioVaiComoNovo) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "0";
    gravaGerenciador();
    perdeRespostaDoFim();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::PrimeiroEnvioFalhou);
    historico.esquecidos.insert(("SMHT" + base() + ".091").toStdString());
    servidor->DefineTratador([&, recusou = false](const qnt500::teste::Pedido& p) mutable {
        if (p.Nome() == "qnt-obtem-chave" && !recusou) {
            recusou = true;
            return qnt500::teste::RespostaPara(p, "", 652);
        }
        return catalogo(p);
    });
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Enviada);
    restauraServidor();
    confereEnvioNovo();
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=2\r\n"));
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt"));
}

// The same in one press: the data file's end reply lost, the library's resume of it refused by a server
// that lost the send, and its history does not list the data file. Told, the rows go at once as a new
// send under the next number, as on the billing road; the rows marked, the record settled.
TEST_F(Transmissao, FimPerdidoERetomadaRecusadaNaMesmaPressaoVaiComoNovo) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "0";
    gravaGerenciador();
    historico.esquecidos.insert(("SMHT" + base() + ".091").toStdString());
    servidor->DefineTratador(
        [&, fimPerdido = false, recusou = false](const qnt500::teste::Pedido& p) mutable {
            if (p.Nome() == "qnt-obtem-chave" && fimPerdido && !recusou) {
                recusou = true;
                return qnt500::teste::RespostaPara(p, "", 652);
            }
            qnt500::teste::Resposta r = catalogo(p);
            if (p.Nome() == "qnt-envio-fim" && !fimPerdido) {
                fimPerdido = true;
                r.acao = qnt500::teste::Resposta::Acao::Fecha;
            }
            return r;
        });
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Enviada);
    restauraServidor();
    confereEnvioNovo();
    EXPECT_EQ(linhas[0].enviado(), "X");
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=2\r\n"));
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt"));
}

// A documentation send whose record was left by a program that ended (killed while the box waited,
// its data file's call begun): the next press tells it once, sends nothing, and the press after sends
// under the next number.
TEST_F(Transmissao, RegistroDeDocumentacaoDeixadoEDitoUmaVez) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "1";
    gravaGerenciador();
    gravaRegistroAuditoria(EstadoEnvio::DadosEmCurso);
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Recusada);
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_EQ(dialogos().mensagens()[0],
              "O envio do arquivo <SMHT" + base() +
                  ".091> foi interrompido antes que o servidor o confirmasse e não pode continuar: o envio "
                  "da documentação não continua de onde parou.\n\nEnvio não confirmado: confira o histórico "
                  "de arquivos enviados. O ZUB pode já ter recebido o arquivo; se não o recebeu, transmita "
                  "os PDFs da lista de auditoria (janela 'Documentação de Notas') de novo: eles irão como um "
                  "arquivo novo, com outro número.");
    EXPECT_TRUE(servidor->Enviados().empty());
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHT" + base("002") + ".091> e <SMHP" +
                                                  base("002") + "T> foram transmitidos com sucesso."});
}

// A documentation send recorded with its number and ended before its data file was handed to the library
// (a kill after the counter's store): the record shows nothing went, so the next press refuses nothing and
// says no "may have received"; it says what the record showed and sends the rows under the next number.
TEST_F(Transmissao, RegistroDeDocumentacaoSemNadaEntregueNaoERecusado) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "1";
    gravaGerenciador();
    gravaRegistroAuditoria(EstadoEnvio::Reservado);
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Enviada);
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{"A transmissão interrompida da lista de auditoria (janela 'Documentação de Notas') "
                    "não tinha começado: o registro dela mostra que o arquivo <SMHT" +
                    base() +
                    ".091> não foi entregue para envio, e o ZUB não recebeu nenhum arquivo dela. Ela foi "
                    "descartada.\n\nOs arquivos <SMHT" +
                    base("002") + ".091> e <SMHP" + base("002") + "T> foram transmitidos com sucesso."});
    EXPECT_EQ(servidor->Enviados().size(), 2u);
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=2\r\n"));
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt"));
}

// A folder where the documentation's record is written blocks the press: told by its path, nothing
// sent, no row marked, no number spent; moved away, the rows go.
TEST_F(Transmissao, PastaNoLugarDoRegistroENomeadaENadaVai) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "1";
    gravaGerenciador();
    const QString registro = DirTrab + "SMHPendenteDocumentacao.txt";
    ASSERT_TRUE(QDir().mkdir(registro));
    const QByteArray contador = leArquivo("gerenciador.txt");
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Recusada);
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{"Nenhum arquivo foi transmitido: no lugar do registro do envio, " + registro +
                    ", há uma pasta. Nenhum envio pode ser registrado enquanto esse lugar estiver ocupado: "
                    "mova ou remova o que está lá e transmita de novo."});
    EXPECT_TRUE(servidor->Enviados().empty());
    EXPECT_EQ(leArquivo("gerenciador.txt"), contador);
    EXPECT_EQ(tabela(TipoLista::Auditoria),
              (QStringList{"00000000001|um.pdf|", "00000000002|dois.pdf|", "00000000003|tres.pdf|X"}));
    ASSERT_TRUE(QDir().rmdir(registro));
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Enviada);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHT" + base("002") + ".091> e <SMHP" +
                                                  base("002") + "T> foram transmitidos com sucesso."});
}

// The program killed once the audit's data file went, at its zip's start: the next press sends the zip
// alone under its name (the history does not list it), never the data file again, and marks the rows.
TEST_F(Transmissao, MortoEntreDadosEZipDizOZip) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "0";
    gravaGerenciador();
    const QString pid = caminho("filho.pid");
    servidor->DefineTratador([&, dadosFeitos = false](const qnt500::teste::Pedido& p) mutable {
        if (dadosFeitos && p.Nome() == "qnt-envio-inicio") {
            const pid_t filho = pid_t(zub::LeArquivo(pid).toLongLong());
            if (filho > 0)
                ::kill(filho, SIGKILL);
        }
        if (p.Nome() == "qnt-envio-fim")
            dadosFeitos = true;
        return catalogo(p);
    });
    const QString ticket = sTicketRequisicao;
    const int passos = ExecutaEMata(
        [&](const std::function<void()>&) {
            grava(pid, QByteArray::number(qint64(::getpid())));
            dialogos().responde(Resposta::OK);
            TransmiteDocumentacao(TipoLista::Auditoria, linhas);
        },
        0, std::chrono::microseconds(0));
    ASSERT_EQ(passos, -1) << "killed";
    restauraServidor();
    ASSERT_TRUE(AbreBD());
    sTicketRequisicao = ticket;
    const auto antes = servidor->Enviados();
    ASSERT_FALSE(antes.empty());
    EXPECT_TRUE(antes[0].concluido) << "the data file went";
    EXPECT_FALSE(antes.back().concluido && antes.size() > 1) << "the zip did not";
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Enviada);
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"A transmissão interrompida da documentação continuou.\n\nO "
                          "arquivo <SMHP" +
                          base() + "T> foi transmitido com sucesso."});
    EXPECT_EQ(recebidos("SMHT" + base() + ".091"), 1);
    EXPECT_EQ(recebidos("SMHP" + base() + "T"), 1);
    EXPECT_EQ(linhas[0].enviado(), "X");
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt"));
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=1\r\n")) << "the number stays spent";
}

// A documentation send whose data file went before the program ended and whose zip is gone from the
// outgoing folder: the press names the zip that did not go, with the history's advice, and sends
// nothing.
TEST_F(Transmissao, RegistroComDadosEnviadosNomeiaOZip) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "1";
    gravaGerenciador();
    gravaRegistroAuditoria(EstadoEnvio::DadosConfirmados);
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Recusada);
    EXPECT_EQ(
        dialogos().mensagens(),
        QStringList{
            "O arquivo <SMHT" + base() + ".091> foi transmitido, mas o envio do arquivo dos PDFs <SMHP" +
            base() +
            "T>, que vai com ele, foi interrompido antes que o servidor o confirmasse e não pode "
            "continuar: o arquivo dos PDFs guardado para o envio foi apagado.\n\nEnvio não confirmado: "
            "confira o histórico de arquivos enviados. O ZUB pode já ter recebido o arquivo dos PDFs; "
            "se não o recebeu, transmita os PDFs da lista de auditoria (janela 'Documentação de Notas') de "
            "novo: eles irão como um arquivo novo, com outro número."});
    EXPECT_TRUE(servidor->Enviados().empty());
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt")) << "told: settled";
}

} // namespace

// A documentation record that cannot be read: the press tells it once, sends nothing and forgets it,
// leaving the window free; the press after sends the list whole under the next number.
TEST_F(Transmissao, RegistroIlegivelDitoUmaVezEOProximoEnvia) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "0";
    gravaGerenciador();
    grava(DirTrab + "SMHPendenteDocumentacao.txt", "lixo que nenhum registro tem\n");
    // And what a write of it cut short left beside it.
    grava(DirTrab + ".SMHPendenteDocumentacao.txt.a1b2c3", "SMHPendente");
    dialogos().responde(Resposta::OK);
    bool ocupado = false;
    int avisos = 0;
    const auto marca = [&](bool o) {
        ocupado = o;
        ++avisos;
    };
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas, marca), FimTransmissao::Recusada);
    ASSERT_EQ(dialogos().mensagens().size(), 1) << dialogos().mensagens().join("|").toStdString();
    EXPECT_TRUE(dialogos().mensagens()[0].contains("histórico")) << dialogos().mensagens()[0].toStdString();
    EXPECT_EQ(avisos, 0) << "the window is left as it was";
    EXPECT_TRUE(servidor->Enviados().empty());
    EXPECT_EQ(conteudo(DirTrab).filter("SMHPendenteDocumentacao"), QStringList{}) << "told: forgotten";
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=0\r\n"));
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas, marca), FimTransmissao::Enviada);
    EXPECT_FALSE(ocupado);
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHT" + base() + ".091> e <SMHP" + base() +
                                                  "T> foram transmitidos com sucesso."});
    EXPECT_EQ(servidor->Enviados().size(), 2u);
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=1\r\n"));
}

// Audit and appeal share one record, which says which list made it. A send of one list left recorded (its
// data file's end reply lost; every file confirmed before the program ended; or not received, the history
// not listing it) is found by a press in the other list's window: that press finishes the send for its
// list (the server concludes no file twice), marks that list's rows only (the keys are equal in both
// tables), says so in every box, and sends its own rows at the next press; the first list's window then
// has nothing left to send, or, its send not received, sends its rows anew.
enum class Cruzado { DadosSemResposta, Confirmado, NaoRecebido };

class EnvioCruzado : public Transmissao,
                     public ::testing::WithParamInterface<std::tuple<TipoLista, Cruzado>> {
protected:
    static QString nomeLista(TipoLista t) {
        return t == TipoLista::Auditoria
                   ? "lista de auditoria (janela 'Documentação de Notas')"
                   : "lista do recurso eletrônico (janela 'Recurso Eletrônico de Notas')";
    }
    static QString aviso(TipoLista t) {
        return "A transmissão interrompida tratada agora é da " + nomeLista(t) + ", e não desta lista.\n\n";
    }
    static QString linhasDe(TipoLista t) { return t == TipoLista::Auditoria ? "notas" : "referências"; }
};

TEST_P(EnvioCruzado, TerminaOEnvioDaOutraListaEMarcaSoAQuela) {
    const auto [de, caso] = GetParam();
    const TipoLista para = de == TipoLista::Auditoria ? TipoLista::Reanalise : TipoLista::Auditoria;
    std::map<TipoLista, LinhasLista> linhas;
    linhas[TipoLista::Auditoria] = prepara();
    linhas[TipoLista::Reanalise] = preparaRecurso();
    const std::map<TipoLista, QStringList> naoEnviadas = {
        {TipoLista::Auditoria, {"00000000001|um.pdf|", "00000000002|dois.pdf|", "00000000003|tres.pdf|X"}},
        {TipoLista::Reanalise, {"00000000001|r1.pdf|", "00000000002|r2.pdf|"}}};
    const std::map<TipoLista, QStringList> enviadas = {
        {TipoLista::Auditoria, {"00000000001|um.pdf|X", "00000000002|dois.pdf|X", "00000000003|tres.pdf|X"}},
        {TipoLista::Reanalise, {"00000000001|r1.pdf|X", "00000000002|r2.pdf|X"}}};
    contadorNubrixel = "0";
    gravaGerenciador();
    const QString dados = dadosDe(de, "001"), zip = zipDe(de, "001");
    if (caso == Cruzado::Confirmado) {
        // Every file confirmed, the program ended while its box was up.
        contadorNubrixel = "1";
        gravaGerenciador();
        EnvioPendente e{"001", dados, zip, QString(), {}};
        e.estado = EstadoEnvio::Confirmado;
        e.lista = de == TipoLista::Auditoria ? ListaEnvio::Auditoria : ListaEnvio::Recurso;
        e.chaves = QStringList{"00000000001", "00000000002"};
        GuardaEnvioPendente(QString(), e);
    } else {
        perdeRespostaDoFim();
        dialogos().responde(Resposta::OK);
        ASSERT_EQ(TransmiteDocumentacao(de, linhas[de]), FimTransmissao::PrimeiroEnvioFalhou);
        restauraServidor();
        ASSERT_EQ(recebidos(dados), 1) << "concluded, its reply lost";
        if (caso == Cruzado::NaoRecebido) {
            historico.esquecidos.insert(dados.toStdString());
            servidor->DefineTratador([&, recusou = false](const qnt500::teste::Pedido& p) mutable {
                if (p.Nome() == "qnt-obtem-chave" && !recusou) {
                    recusou = true;
                    return qnt500::teste::RespostaPara(p, "", 652);
                }
                return catalogo(p);
            });
        }
    }
    ASSERT_TRUE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt"));
    // The other window asks first, saying whose send goes and what is left.
    EXPECT_EQ(
        PerguntaTransmissao(ListaDoEnvio(para), 2),
        "Há uma transmissão interrompida da " + nomeLista(de) +
            ", e não desta lista. Ela será concluída "
            "agora, e as " +
            linhasDe(de) +
            " que ela leva serão marcadas como enviadas naquela lista; os PDFs desta lista não irão agora: "
            "pressione 'Transmitir arquivos' de novo depois dela para enviá-los. Deseja continuar?");
    // The other window's press.
    dialogos().limpa();
    dialogos().responde(Resposta::OK);
    const FimTransmissao fim = TransmiteDocumentacao(para, linhas[para]);
    restauraServidor();
    ASSERT_EQ(dialogos().mensagens().size(), 1) << dialogos().mensagens().join("|").toStdString();
    const QString m = dialogos().mensagens()[0];
    const QString restante = "Os PDFs desta lista não foram transmitidos: pressione 'Transmitir arquivos' de "
                             "novo para enviá-los.";
    const QString marcadas = "As " + linhasDe(de) +
                             " que ela levava foram marcadas como enviadas naquela "
                             "lista. " +
                             restante;
    switch (caso) {
    case Cruzado::DadosSemResposta:
        EXPECT_EQ(fim, FimTransmissao::OutraLista);
        EXPECT_EQ(m, aviso(de) + "Os arquivos <" + dados + "> e <" + zip +
                         "> foram transmitidos com sucesso.\n\n" + marcadas);
        break;
    case Cruzado::Confirmado:
        EXPECT_EQ(fim, FimTransmissao::OutraLista);
        EXPECT_EQ(m,
                  aviso(de) +
                      "A transmissão interrompida da documentação tinha sido confirmada pelo servidor antes "
                      "que o programa fosse encerrado: os arquivos <" +
                      dados + "> e <" + zip +
                      "> foram transmitidos com sucesso. O servidor confirmou o recebimento de cada um, e "
                      "nenhum deles foi enviado de novo.\n\n" +
                      marcadas);
        break;
    case Cruzado::NaoRecebido:
        EXPECT_EQ(fim, FimTransmissao::Recusada);
        EXPECT_TRUE(m.startsWith(aviso(de) + "O envio do arquivo <" + dados + "> não pôde continuar ("))
            << m.toStdString();
        EXPECT_TRUE(
            m.endsWith("e o histórico de arquivos enviados não o mostra: o ZUB não o recebeu. O envio "
                       "foi esquecido: as " +
                       linhasDe(de) +
                       " que ele levava continuam não enviadas e irão como um envio novo, com outro "
                       "número, quando forem transmitidas na " +
                       nomeLista(de) + ". " + restante))
            << m.toStdString();
        break;
    }
    const bool foi = caso != Cruzado::NaoRecebido;
    EXPECT_EQ(tabela(de), foi ? enviadas.at(de) : naoEnviadas.at(de));
    EXPECT_EQ(tabela(para), naoEnviadas.at(para)) << "the pressing list's rows neither sent nor marked";
    EXPECT_EQ(linhas[para][0].enviado(), "");
    EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt")) << "settled or told";
    EXPECT_EQ(recebidos(dados), caso == Cruzado::Confirmado ? 0 : 1);
    EXPECT_EQ(recebidos(zip), caso == Cruzado::DadosSemResposta ? 1 : 0);
    for (const char* c : {"001", "002"}) {
        EXPECT_EQ(recebidos(dadosDe(para, c)), 0) << c;
        EXPECT_EQ(recebidos(zipDe(para, c)), 0) << c;
    }
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=1\r\n"));

    // The first list's window, opened again: nothing left to send, or (not received) its rows anew.
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    LinhasLista deNovo = abre(de);
    EXPECT_EQ(TransmiteDocumentacao(de, deNovo), foi ? FimTransmissao::Recusada : FimTransmissao::Enviada);
    if (foi) {
        EXPECT_EQ(dialogos().mensagens(), QStringList{MensagemNadaATransmitir()});
    }
    EXPECT_EQ(recebidos(dadosDe(de, "002")), foi ? 0 : 1);
    EXPECT_EQ(recebidos(zipDe(de, "002")), foi ? 0 : 1);
    EXPECT_EQ(tabela(de), enviadas.at(de));
    // The pressing list's rows go at its next press, under the next number.
    const char* proximo = foi ? "002" : "003";
    dialogos().limpa();
    dialogos().responde(Resposta::OK).responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(para, linhas[para]), FimTransmissao::Enviada);
    EXPECT_EQ(recebidos(dadosDe(para, proximo)), 1);
    EXPECT_EQ(recebidos(zipDe(para, proximo)), 1);
    EXPECT_EQ(tabela(para), enviadas.at(para));
    // The first list's send of 001 never concluded twice.
    EXPECT_EQ(recebidos(dados), caso == Cruzado::Confirmado ? 0 : 1);
    EXPECT_EQ(recebidos(zip), caso == Cruzado::DadosSemResposta ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, EnvioCruzado,
                         ::testing::Combine(::testing::Values(TipoLista::Auditoria, TipoLista::Reanalise),
                                            ::testing::Values(Cruzado::DadosSemResposta, Cruzado::Confirmado,
                                                              Cruzado::NaoRecebido)),
                         [](const auto& i) {
                             const Cruzado c = std::get<1>(i.param);
                             return std::string(std::get<0>(i.param) == TipoLista::Auditoria ? "DaAuditoria"
                                                                                             : "DoRecurso") +
                                    (c == Cruzado::DadosSemResposta ? "DadosSemResposta"
                                     : c == Cruzado::Confirmado     ? "Confirmado"
                                                                    : "NaoRecebido");
                         });

// An audit send left recorded (its data file's end reply lost) whose record's list line the program never
// writes: the other list named over the audit's data file, or a field more on the line. Read as damaged:
// a start keeps every file it could cover, and the press of either list tells it once ("confira o
// histórico"), sends nothing and marks no row of either list; the send is then forgotten.
TEST_F(Transmissao, LinhaDaListaQueOProgramaNaoEscreveEDanificada) {
    const struct {
        const char* nome;
        QByteArray de, para;
        TipoLista pressiona;
    } casos[] = {
        {"outra lista sobre os dados da auditoria", "\nlista\tauditoria\n", "\nlista\trecurso\n",
         TipoLista::Reanalise},
        {"outra lista, pressionada na auditoria", "\nlista\tauditoria\n", "\nlista\trecurso\n",
         TipoLista::Auditoria},
        {"campo a mais na linha da lista", "\nlista\tauditoria\n",
         "\nlista\tauditoria\t" + QByteArray(64, 'a') + "\n", TipoLista::Auditoria},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each row starts the day anew: the history holds nothing of the row before.
        esqueceEnviados();
        bdPrestador.executa("DELETE FROM Auditoria");
        bdPrestador.executa("DELETE FROM Reanalise");
        std::map<TipoLista, LinhasLista> linhas;
        linhas[TipoLista::Auditoria] = prepara();
        linhas[TipoLista::Reanalise] = preparaRecurso();
        const std::map<TipoLista, QStringList> naoEnviadas = {
            {TipoLista::Auditoria,
             {"00000000001|um.pdf|", "00000000002|dois.pdf|", "00000000003|tres.pdf|X"}},
            {TipoLista::Reanalise, {"00000000001|r1.pdf|", "00000000002|r2.pdf|"}}};
        contadorNubrixel = "0";
        gravaGerenciador();
        const std::size_t antes = servidor->Enviados().size();
        perdeRespostaDoFim();
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        ASSERT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas[TipoLista::Auditoria]),
                  FimTransmissao::PrimeiroEnvioFalhou);
        restauraServidor();
        const QString registro = DirTrab + "SMHPendenteDocumentacao.txt";
        QByteArray r = zub::LeArquivo(registro);
        ASSERT_TRUE(r.contains(c.de)) << r.toStdString();
        r.replace(c.de, c.para);
        grava(registro, r);
        const QStringList enviando = conteudo(DirOrig);
        ASSERT_TRUE(enviando.contains("SMHT" + base() + ".091")) << enviando.join("|").toStdString();
        // A start keeps what the record could cover.
        dialogos().limpa();
        pastasNubrixel();
        EXPECT_EQ(conteudo(DirOrig), enviando);
        dialogos().limpa();
        dialogos().responde(Resposta::OK);
        EXPECT_EQ(TransmiteDocumentacao(c.pressiona, linhas[c.pressiona]), FimTransmissao::Recusada);
        ASSERT_EQ(dialogos().mensagens().size(), 1) << dialogos().mensagens().join("|").toStdString();
        EXPECT_TRUE(
            dialogos().mensagens()[0].contains("o registro do envio interrompido está danificado.\n\n"
                                               "Envio não confirmado: confira o histórico de arquivos "
                                               "enviados."))
            << dialogos().mensagens()[0].toStdString();
        EXPECT_EQ(servidor->Enviados().size(), antes + 1) << "the data file of the first press only";
        EXPECT_EQ(tabela(TipoLista::Auditoria), naoEnviadas.at(TipoLista::Auditoria));
        EXPECT_EQ(tabela(TipoLista::Reanalise), naoEnviadas.at(TipoLista::Reanalise));
        EXPECT_FALSE(QFile::exists(registro)) << "told: forgotten";
        EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=1\r\n"));
    }
}

// A server that keeps losing the data file's end replies, refuses each resume and whose history lists none
// of them: one press goes as a new send once (told), and the second unconfirmed end stops it, told, the
// send recorded; two numbers spent, two boxes, never a third send.
TEST_F(Transmissao, UmaPressaoVaiComoEnvioNovoUmaVezSo) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "0";
    gravaGerenciador();
    for (const char* c : {"001", "002", "003", "004"})
        historico.esquecidos.insert(dadosDe(TipoLista::Auditoria, c).toStdString());
    servidor->DefineTratador([&, fimPerdido = false](const qnt500::teste::Pedido& p) mutable {
        if (p.Nome() == "qnt-obtem-chave" && fimPerdido) {
            fimPerdido = false;
            return qnt500::teste::RespostaPara(p, "", 652);
        }
        qnt500::teste::Resposta r = catalogo(p);
        if (p.Nome() == "qnt-envio-fim") {
            fimPerdido = true;
            r.acao = qnt500::teste::Resposta::Acao::Fecha;
        }
        return r;
    });
    for (int i = 0; i < 3; ++i)
        dialogos().responde(Resposta::OK);
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::PrimeiroEnvioFalhou);
    restauraServidor();
    ASSERT_EQ(dialogos().mensagens().size(), 2) << dialogos().mensagens().join("|").toStdString();
    EXPECT_TRUE(dialogos().mensagens()[0].endsWith("vão agora como um envio novo, com outro número."))
        << dialogos().mensagens()[0].toStdString();
    EXPECT_TRUE(dialogos().mensagens()[1].startsWith(
        "O envio do arquivo <" + dadosDe(TipoLista::Auditoria, "002") + "> não pôde continuar ("))
        << dialogos().mensagens()[1].toStdString();
    EXPECT_TRUE(dialogos().mensagens()[1].endsWith(
        "Ele já era o envio novo desta transmissão e não irá de novo agora.\n\nEnvio não confirmado: ele "
        "continua registrado. Confira o histórico de arquivos enviados e transmita de novo mais tarde: o "
        "histórico será consultado outra vez."))
        << dialogos().mensagens()[1].toStdString();
    EXPECT_EQ(recebidos(dadosDe(TipoLista::Auditoria, "001")), 1);
    EXPECT_EQ(recebidos(dadosDe(TipoLista::Auditoria, "002")), 1);
    EXPECT_EQ(recebidos(dadosDe(TipoLista::Auditoria, "003")), 0) << "never a third send";
    for (const char* c : {"001", "002", "003"})
        EXPECT_EQ(recebidos(zipDe(TipoLista::Auditoria, c)), 0) << c;
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=2\r\n"));
    const auto registro = RegistroEnvioPendente(RegistroEnvio::Documentacao);
    ASSERT_TRUE(registro.has_value()) << "the second send stays recorded";
    EXPECT_EQ(registro->contador, "002");
    EXPECT_EQ(registro->lista, ListaEnvio::Auditoria);
    EXPECT_EQ(tabela(TipoLista::Auditoria),
              (QStringList{"00000000001|um.pdf|", "00000000002|dois.pdf|", "00000000003|tres.pdf|X"}));
}

// The appeal list's question on a PDF named on two references of one beneficiary: "Não" sends nothing and
// spends no number; "Sim" sends the list.
TEST_F(Transmissao, PDFRepetidoNoRecursoSoVaiComSim) {
    for (const Resposta resposta : {Resposta::Nao, Resposta::Sim}) {
        SCOPED_TRACE(resposta == Resposta::Sim ? "Sim" : "Não");
        bdPrestador.executa("DELETE FROM Reanalise");
        LinhasLista linhas = preparaRecurso();
        ASSERT_TRUE(GravaAssociacao(TipoLista::Reanalise, linhas[1], "r1.pdf"));
        contadorNubrixel = "0";
        gravaGerenciador();
        const std::size_t antes = servidor->Enviados().size();
        dialogos().limpa();
        dialogos().responde(resposta).responde(Resposta::OK).responde(Resposta::OK);
        EXPECT_EQ(TransmiteDocumentacao(TipoLista::Reanalise, linhas),
                  resposta == Resposta::Sim ? FimTransmissao::Enviada : FimTransmissao::Recusada);
        ASSERT_FALSE(dialogos().mensagens().isEmpty());
        EXPECT_EQ(dialogos().mensagens()[0],
                  "Um mesmo PDF (r1.pdf) foi associado a duas referências diferentes de uma mesma matrícula. "
                  "Isto pode estar correto ou pode indicar algum engano. Deseja transmitir mesmo assim?");
        EXPECT_EQ(servidor->Enviados().size(), antes + (resposta == Resposta::Sim ? 2 : 0));
        const QStringList sim{"00000000001|r1.pdf|X", "00000000002|r1.pdf|X"};
        const QStringList nao{"00000000001|r1.pdf|", "00000000002|r1.pdf|"};
        EXPECT_EQ(tabela(TipoLista::Reanalise), resposta == Resposta::Sim ? sim : nao);
        EXPECT_TRUE(
            leArquivo("gerenciador.txt")
                .contains(resposta == Resposta::Sim ? "contadorNubrixel=1\r\n" : "contadorNubrixel=0\r\n"));
    }
}

// A list with no row to send (none with a PDF, or every one sent) never becomes a send, whichever calls the
// road: told as the window tells it, no number spent, nothing sent.
TEST_F(Transmissao, ListaSemNadaATransmitirRecusadaPelaEstrada) {
    for (const TipoLista t : {TipoLista::Auditoria, TipoLista::Reanalise})
        for (const bool todasEnviadas : {false, true}) {
            SCOPED_TRACE(std::string(t == TipoLista::Auditoria ? "auditoria" : "recurso") +
                         (todasEnviadas ? ", todas enviadas" : ", vazia"));
            LinhasLista linhas = t == TipoLista::Auditoria ? prepara() : preparaRecurso();
            if (!todasEnviadas)
                linhas.clear();
            for (LinhaLista& l : linhas)
                l.colunas[1] = "X";
            contadorNubrixel = "0";
            gravaGerenciador();
            dialogos().limpa();
            dialogos().responde(Resposta::OK);
            EXPECT_EQ(TransmiteDocumentacao(t, linhas), FimTransmissao::Recusada);
            EXPECT_EQ(dialogos().mensagens(), QStringList{MensagemNadaATransmitir()});
            EXPECT_TRUE(servidor->Enviados().empty());
            EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=0\r\n"));
            EXPECT_FALSE(QFile::exists(DirTrab + "SMHPendenteDocumentacao.txt"));
        }
}
