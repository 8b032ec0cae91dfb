// The options: the folder tests, the paths file written from OK, and the change of the
// configuration database that keeps the previous one when the new one cannot be opened.
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/providers/Opcoes.h"
#include "program/transmission/ServicosTransmissao.h"
#include "testsupport/ModoDono.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QDir>
#include <QFile>

using namespace zub;
using namespace zub::teste;

namespace {

class Opcoes : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaInstalacao();
        abrePrograma();
        for (const char* p : {"smh", "pdf", "auditoria", "recurso"})
            QDir().mkpath(caminho(p));
    }
    CamposOpcoes campos() {
        CamposOpcoes c = LeOpcoes();
        c.pastaSMH = caminho("smh");
        c.pastaPDF = caminho("pdf") + "/";
        c.pastaAuditoria = caminho("auditoria");
        c.pastaRecurso = caminho("recurso");
        c.pastaNubrixel = caminho("nubrixel");
        c.recursoVisivel = true;
        return c;
    }
};

TEST_F(Opcoes, OkGravaGerenciadorComAsOitoChavesEmOrdem) {
    m_servicos->chamadas.clear();
    const CamposOpcoes c = campos();
    ASSERT_TRUE(ConfereOpcoes(c).isEmpty());
    GravaOpcoes(c);
    EXPECT_EQ(pastaSMH, caminho("smh") + "/");
    EXPECT_EQ(caminhoPDF, caminho("pdf") + "/"); // already ending in "/": unchanged
    EXPECT_EQ(caminhoAuditoria, caminho("auditoria") + "/");
    EXPECT_EQ(caminhoRecursoEletronico, caminho("recurso") + "/");

    QFile f(caminhoAplicacao + "gerenciador.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    QStringList chaves;
    for (const QByteArray& l : linhas) {
        if (l.isEmpty())
            continue;
        EXPECT_TRUE(l.endsWith('\r'));
        chaves << QString::fromUtf8(l.left(l.indexOf('=')));
    }
    EXPECT_EQ(chaves, (QStringList{"caminhoBD", "caminhoPDF", "caminhoRecursoEletronico", "caminhoAuditoria",
                                   "caminhoNubrixel", "contadorNubrixel", "pastaSMH", "pastaBrasindice"}));
    // What was written reads back into the same globals.
    const QString smh = pastaSMH;
    pastaSMH.clear();
    carregaGerenciador();
    EXPECT_EQ(pastaSMH, smh);
    EXPECT_EQ(m_servicos->chamadas, QStringList{"pastasNubrixel"});
}

// A paths file the clerk's editor saved in Windows-1252 (Windows' "ANSI"), found at the start: OK writes
// it in UTF-8 with the clerk's values as they were written, the folders from the window and the rest
// (the Brasíndice folder, the counter) as the start read them; never a character the file did not hold.
TEST_F(Opcoes, OkGravaEmUtf8OsCaminhosQueOBalconistaGravouEmWindows1252) {
    const QString bd = caminhoBD;
    QByteArray conteudo = "caminhoBD=" + bd.toUtf8() +
                          "\r\ncaminhoPDF=arquivosPDF/\r\ncaminhoRecursoEletronico=arquivosRecurso/\r\n"
                          "caminhoAuditoria=arquivosAuditoria/\r\ncaminhoNubrixel=nubrixel/\r\n"
                          "contadorNubrixel=41\r\npastaSMH=smh/\r\n"
                          "pastaBrasindice=/srv/Laborat\xF3rio A\xE7\xE3o/bras\xEDndice/\r\n";
    gravaArquivo("gerenciador.txt", conteudo);
    dialogos().limpa();
    CarregaCaminhos();
    ASSERT_EQ(dialogos().exibidas().size(), 1) << "guardado de lado, dito uma vez";
    EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), conteudo);
    GravaOpcoes(campos());
    const QString escrito = QString::fromUtf8(leArquivo("gerenciador.txt"));
    for (const QString& linha : {"caminhoBD=" + RelativoAoPrograma(bd), QString("contadorNubrixel=41"),
                                 "pastaSMH=" + RelativoAoPrograma(caminho("smh") + "/"),
                                 QString("pastaBrasindice=/srv/Laboratório Ação/brasíndice/")})
        EXPECT_TRUE(escrito.contains(linha + "\r\n")) << linha.toStdString() << "\n" << escrito.toStdString();
    EXPECT_FALSE(escrito.contains(QChar(QChar::ReplacementCharacter)));
    EXPECT_EQ(pastaBrasindice, "/srv/Laboratório Ação/brasíndice/");
}

// The paths file cannot be replaced (a folder stands at its name): the write's error goes out
// and the folders stay as they were, in memory as in the file.
TEST_F(Opcoes, GravacaoQueFalhaNaoMudaOsGlobais) {
    const QString arquivo = caminhoAplicacao + "gerenciador.txt";
    QFile::remove(arquivo);
    ASSERT_TRUE(QDir().mkpath(arquivo + "/ocupado"));
    const QString smh = pastaSMH, pdf = caminhoPDF, auditoria = caminhoAuditoria,
                  recurso = caminhoRecursoEletronico, nubrixel = caminhoNubrixel;
    m_servicos->chamadas.clear();
    EXPECT_EQ(erroDe([&] { GravaOpcoes(campos()); }), 75);
    EXPECT_EQ(pastaSMH, smh);
    EXPECT_EQ(caminhoPDF, pdf);
    EXPECT_EQ(caminhoAuditoria, auditoria);
    EXPECT_EQ(caminhoRecursoEletronico, recurso);
    EXPECT_EQ(caminhoNubrixel, nubrixel);
    EXPECT_TRUE(m_servicos->chamadas.isEmpty()) << "o cliente não é preparado sem o arquivo gravado";
}

// The folder named for the client in the options' OK keeps the mode and owner it had, whoever
// shares it (all users, a group of clerks, the users of a client program installed for several,
// another user as root), while the client is prepared in it: the parameter file it makes there is
// owner-only.
TEST_F(Opcoes, PastaDoClienteIndicadaFicaComoEstava) {
    struct Linha {
        const char* nome;
        mode_t modo;
        bool outroDono; // given to another user (root only)
    };
    const Linha linhas[] = {
        {"pasta de todos", 01777, false},
        {"pasta de um grupo de atendentes", 02775, false},
        {"pasta de um programa instalado para vários usuários", 0755, false},
        {"pasta só do dono", 0700, false},
        {"pasta de outro usuário", 0755, true},
    };
    defineServicosAbertura(std::make_shared<ServicosTransmissao>(m_servicos));
    int n = 0;
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        const QString pasta = caminho(QStringLiteral("cliente%1").arg(n++));
        ASSERT_TRUE(QDir().mkdir(pasta));
        ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), l.modo), 0);
        if (l.outroDono && !DaAOutroUsuario(pasta))
            continue; // only root can give a folder away
        const ModoDono antes = ModoDonoDe(pasta);
        CamposOpcoes c = campos();
        c.pastaNubrixel = pasta;
        dialogos().limpa();
        GravaOpcoes(c);
        EXPECT_EQ(caminhoNubrixel, pasta + "/");
        EXPECT_EQ(ModoDonoDe(pasta), antes);
        EXPECT_EQ(ModoDonoDe(pasta + "/NubrixelAutoParms.xml").modo, 0600);
        for (const auto& e : dialogos().exibidas())
            EXPECT_NE(e.tipo, Exibicao::Erro) << e.erro.descricao.toStdString();
    }
    defineServicosAbertura(m_servicos);
}

TEST_F(Opcoes, TestesDasPastas) {
    struct Caso {
        QString CamposOpcoes::*campo;
        const char* valor;
        bool recursoVisivel;
        const char* foco; // empty: accepted
        const char* mensagem;
    } casos[] = {
        {&CamposOpcoes::pastaSMH, "   ", true, "txtCaminhoSMH",
         "Informe o caminho onde estão localizados os arquivos SMH."},
        {&CamposOpcoes::pastaSMH, "falta", true, "txtCaminhoSMH",
         "A pasta indicada para os arquivos SMH, não existe."},
        {&CamposOpcoes::pastaPDF, "", true, "txtPastaPDF",
         "Informe o caminho onde estão localizados os arquivos PDF."},
        {&CamposOpcoes::pastaNubrixel, " ", true, "txtPastaNubrixel",
         "Informe o caminho onde está instalado o programa Nubrixel."},
        {&CamposOpcoes::pastaNubrixel, "/nao/existe", true, "", ""}, // not tested for existence
        {&CamposOpcoes::pastaRecurso, "falta", true, "txtPastaRecursoEletronico",
         "A pasta indicada para os arquivos de Recurso Eletrônico, não existe."},
        {&CamposOpcoes::pastaRecurso, "", false, "", ""}, // hidden row: not validated
        {&CamposOpcoes::pastaAuditoria, "", true, "txtPastaAuditoria",
         "Informe o caminho onde estão localizados os arquivos PDF para Auditoria de notas."},
    };
    for (const Caso& k : casos) {
        CamposOpcoes c = campos();
        c.recursoVisivel = k.recursoVisivel;
        QString v = QString::fromUtf8(k.valor);
        if (v == "falta")
            v = caminho("falta");
        c.*k.campo = v;
        const Recusas r = ConfereOpcoes(c);
        EXPECT_EQ(r.isEmpty() ? QString() : r.first().campo, QString::fromUtf8(k.foco)) << k.valor;
        EXPECT_EQ(r.isEmpty() ? QString() : r.first().mensagem, QString::fromUtf8(k.mensagem)) << k.valor;
    }
    // Blanks around an existing folder are ignored by the test.
    CamposOpcoes c = campos();
    c.pastaSMH = " " + caminho("smh") + " ";
    EXPECT_TRUE(ConfereOpcoes(c).isEmpty());
}

TEST_F(Opcoes, PastaDeRecursoOcultaNaoMuda) {
    const QString antes = caminhoRecursoEletronico;
    CamposOpcoes c = campos();
    c.recursoVisivel = false;
    c.pastaRecurso = "";
    GravaOpcoes(c);
    EXPECT_EQ(caminhoRecursoEletronico, antes);
}

TEST_F(Opcoes, BancoSemPrestadorMantemOAnterior) {
    const QString anterior = caminhoBD;
    QDir().mkpath(caminho("outro"));
    QFile::copy(arquivoConfiguracao(), caminho("outro/ZubCustomiza.mdb"));
    sql(caminho("outro/ZubCustomiza.mdb"), "DELETE FROM Prestadores");
    QString referencia = anterior;
    EXPECT_EQ(TrocaBancoConfiguracao(caminho("outro/ZubCustomiza.mdb"), referencia), TrocaBanco::Mantido);
    EXPECT_EQ(caminhoBD, anterior);
    EXPECT_EQ(referencia, anterior);
    EXPECT_TRUE(bdCustomiza.aberto());
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_EQ(TrocaBancoConfiguracao(anterior, referencia), TrocaBanco::Igual);
}

TEST_F(Opcoes, BancoNovoAbreEFicaNoGerenciador) {
    QDir().mkpath(caminho("outro/Cod000123"));
    QFile::copy(arquivoConfiguracao(), caminho("outro/ZubCustomiza.mdb"));
    QFile::copy(arquivoPrestador(), caminho("outro/Cod000123/ZubWin.Mdb"));
    sql(caminho("outro/Cod000123/ZubWin.Mdb"),
        "UPDATE Prestador SET Nome = 'Outra', fazRecursoEletronico = '1'");
    QString referencia = caminhoBD;
    const QString novo = caminho("outro/ZubCustomiza.mdb");
    EXPECT_EQ(TrocaBancoConfiguracao(novo, referencia), TrocaBanco::Aberto)
        << dialogos().mensagens().join(" | ").toStdString();
    EXPECT_EQ(caminhoBD, novo);
    EXPECT_EQ(referencia, novo);
    EXPECT_EQ(RecursoEletronicoAtual(), "1");
    caminhoBD.clear();
    carregaGerenciador();
    EXPECT_EQ(caminhoBD, novo);
}

TEST_F(Opcoes, TestesDoBanco) {
    EXPECT_EQ(ConfereBanco("").value(0).mensagem, "O banco de dados não foi informado.");
    EXPECT_EQ(ConfereBanco(caminho("nada.mdb")).value(0).mensagem, "O banco de dados informado não existe.");
    EXPECT_TRUE(ConfereBanco(arquivoConfiguracao()).isEmpty());
}

TEST_F(Opcoes, SemBancoDoPrestadorORecursoEZero) {
    sql(arquivoPrestador(), "UPDATE Prestador SET fazRecursoEletronico = '1'");
    EXPECT_EQ(RecursoEletronicoAtual(), "1");
    bdPrestador.fecha();
    EXPECT_EQ(RecursoEletronicoAtual(), "0");
}

} // namespace
