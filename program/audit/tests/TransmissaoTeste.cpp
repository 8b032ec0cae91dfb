// The documentation transmission against the fake document-exchange server: the data file and
// the zip sent and received whole, the marks and the counter only after both sends, the
// refusals before anything changes.
#include "plataforma/Arquivos.h"
#include "program/audit/ArquivoDados.h"
#include "program/audit/Associacao.h"
#include "program/audit/TransmissaoDocumentacao.h"
#include "program/audit/tests/ApoioAudit.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PonteNubrixel.h"

#include <QDir>

using namespace zub;
using namespace zub::teste;

namespace {

class Transmissao : public AmbienteAudit {
protected:
    void SetUp() override {
        AmbienteAudit::SetUp();
        preparaCliente();
        ValidaPrestadorNubrixel();
        ASSERT_TRUE(bUsuarioNubrixelValido);
        servidor->DefineTratador({});
        dialogos().limpa();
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
    QString base() const { return sCodigoUsuarioPadrao + sCodigoNubrixel + "001121226"; }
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

TEST_F(Transmissao, SegundoEnvioQueFalhaNaoMarcaNemGuardaOContador) {
    LinhasLista linhas = prepara();
    contadorNubrixel = "998";
    gravaGerenciador();
    int transacoes = 0;
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        if (p.Nome() == "qnt-transacao-env" && ++transacoes == 2)
            servidor->catalogo().codigoAutorizacao = 510;
        return servidor->Catalogar(p);
    });
    dialogos().responde(Resposta::OK);
    bool ocupado = false;
    EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas, [&](bool o) { ocupado = o; }),
              FimTransmissao::Travada);
    EXPECT_TRUE(ocupado) << "the window stays locked";
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].startsWith("Ocorreu o erro Nubrixel: "));
    EXPECT_EQ(tabela(TipoLista::Auditoria),
              (QStringList{"00000000001|um.pdf|", "00000000002|dois.pdf|", "00000000003|tres.pdf|X"}));
    EXPECT_EQ(linhas[0].enviado(), "");
    EXPECT_EQ(contadorNubrixel, "999") << "advanced in memory";
    EXPECT_TRUE(leArquivo("gerenciador.txt").contains("contadorNubrixel=998\r\n"));
    EXPECT_TRUE(QFile::exists(DirBackup + "SMHT" + sCodigoUsuarioPadrao + sCodigoNubrixel + "999121226.091"))
        << "the data file went";
}

TEST_F(Transmissao, RecusasAntesDeMudarQualquerCoisa) {
    struct Caso {
        const char* nome;
        std::function<void(LinhasLista&)> prepara;
        QStringList mensagens;
        QList<Resposta> respostas;
    };
    const QString pdfs = caminhoAuditoria;
    const QString programa = pasta();
    const QList<Caso> casos = {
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
         [programa](LinhasLista&) { DirOrig = programa; },
         {"A pasta de envio do Nubrixel (" + programa +
          ") não é válida: ela deve existir, ter caminho completo e ser só do Nubrixel."},
         {Resposta::OK}},
    };
    for (const Caso& c : casos) {
        const QString dirOrig = DirOrig;
        LinhasLista linhas = prepara();
        c.prepara(linhas);
        contadorNubrixel = "5";
        dialogos().limpa();
        for (Resposta r : c.respostas)
            dialogos().responde(r);
        QFile marca(dirOrig + "marca");
        ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
        marca.close();
        EXPECT_EQ(TransmiteDocumentacao(TipoLista::Auditoria, linhas), FimTransmissao::Recusada) << c.nome;
        EXPECT_EQ(dialogos().mensagens(), c.mensagens) << c.nome;
        EXPECT_EQ(contadorNubrixel, "5") << c.nome;
        EXPECT_TRUE(QFile::exists(dirOrig + "marca")) << c.nome << ": the outgoing folder is not emptied";
        EXPECT_TRUE(servidor->Enviados().empty()) << c.nome;
        DirOrig = dirOrig;
    }
}

} // namespace
