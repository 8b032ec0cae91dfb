// What the client's preparation does to permissions: it restricts what it makes (the client's
// folder and its folders owner-only from their making, the parameter file owner-only), and leaves
// a folder or file that was there before with the mode and owner it had, whatever the entry that
// prepares the client (the start-up, the transmission windows, the provider's maintenance).
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/ServicosTransmissao.h"
#include "program/transmission/tests/AmbienteTransmissao.h"
#include "testsupport/ModoDono.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace zub;
using teste::DaAOutroUsuario;
using teste::ModoDono;
using teste::ModoDonoDe;

namespace {

class ModosCliente : public teste::AmbienteTransmissao {
protected:
    void TearDown() override {
        defineServicosAbertura(m_servicos);
        teste::AmbienteTransmissao::TearDown();
    }

    // The entries that prepare the client, each from a client folder `caminhoNubrixel` set as the
    // paths file names it, with no parameter file in it yet.
    struct Entrada {
        const char* nome;
        std::function<void()> roda;
        bool preparaPastas; // the client's own folders are made (pastasNubrixel runs)
        bool voltaAoPadrao; // a named folder that is missing gives way to the program folder's
    };
    QList<Entrada> entradas() {
        return {
            // The opening of the databases: the stored password copied into a new parameter file, then
            // the client prepared.
            {"início", [this] { ASSERT_TRUE(abreComTransmissao()); }, true, false},
            // The transmission windows (and the options' OK) prepare the client anew; the password asked
            // for a new parameter file is not given.
            {"janelas da transmissão",
             [this] {
                 dialogos().respondeTexto("");
                 pastasNubrixel();
             },
             true, true},
            // The provider's maintenance writes the user code before any preparation.
            {"cadastro do prestador",
             [] {
                 ServicosTransmissao().gravaStringXML(caminhoNubrixel + nomeArquivoParametros, "CodUsuario",
                                                      sCodigoNubrixel);
             },
             false, false},
        };
    }

    void semJanelaDeErro() {
        for (const auto& e : dialogos().exibidas())
            EXPECT_NE(e.tipo, teste::Exibicao::Erro) << e.erro.descricao.toStdString();
    }
};

// Each folder that may stand where the paths file names the client's folder, through each entry:
// one that was there keeps its mode and owner (a folder all may write in, as the system's temporary
// folder; a group of clerks' folder; the folder a client program is installed in for several users;
// another user's, as root); one that was missing is made owner-only, whatever the umask, its parents
// as any folder is made. The parameter file made in it is owner-only, and so are the folders made
// for the client inside it.
TEST_F(ModosCliente, PastaDoClienteQueExisteFicaComoEstavaAQueFaltaNasceSoDoDono) {
    // A usual umask, under which a folder made as any folder is would be readable by others.
    const teste::UmaskDoTeste usual(022);
    struct Linha {
        const char* nome;
        int modo;       // -1: missing
        bool outroDono; // given to another user (root only)
        bool semPai;    // the folder above it is missing too
    };
    const Linha linhas[] = {
        {"pasta de todos, como a temporária do sistema", 01777, false, false},
        {"pasta de um grupo de atendentes", 02775, false, false},
        {"pasta do grupo sem o bit de grupo", 0775, false, false},
        {"pasta de um programa instalado para vários usuários", 0755, false, false},
        {"pasta só do dono", 0700, false, false},
        {"pasta de outro usuário", 0755, true, false},
        {"pasta que falta", -1, false, false},
        {"pasta que falta com a de cima", -1, false, true},
    };
    int n = 0;
    for (const Entrada& e : entradas()) {
        for (const Linha& l : linhas) {
            SCOPED_TRACE(std::string(e.nome) + " / " + l.nome);
            const QString raiz = caminho(QStringLiteral("clientes%1").arg(n++));
            const QString pastaCliente = raiz + (l.semPai ? "/acima/cliente" : "/cliente");
            ASSERT_TRUE(QDir().mkpath(raiz));
            if (l.modo >= 0) {
                ASSERT_TRUE(QDir().mkdir(pastaCliente));
                ASSERT_EQ(::chmod(QFile::encodeName(pastaCliente).constData(), mode_t(l.modo)), 0);
                if (l.outroDono && !DaAOutroUsuario(pastaCliente))
                    continue; // only root can give a folder away
            }
            // The program folder's own client folder, where a missing one gives way to it, made afresh.
            QDir(caminho("nubrixel")).removeRecursively();
            const ModoDono antes = ModoDonoDe(pastaCliente);
            caminhoNubrixel = pastaCliente + "/";
            arquivoParametrosNubrixel = caminhoNubrixel + nomeArquivoParametros;
            dialogos().limpa();

            e.roda();

            semJanelaDeErro();
            const bool padrao = l.modo < 0 && e.voltaAoPadrao;
            const QString usada = padrao ? pasta() + "nubrixel" : pastaCliente;
            EXPECT_EQ(caminhoNubrixel, usada + "/");
            if (l.modo >= 0) {
                EXPECT_EQ(ModoDonoDe(pastaCliente), antes) << "a pasta que existia fica como estava";
            } else {
                EXPECT_EQ(ModoDonoDe(usada).modo, 0700) << "a pasta que o programa faz nasce só do dono";
            }
            if (l.semPai && !padrao) {
                EXPECT_EQ(ModoDonoDe(raiz + "/acima").modo, 0755) << "a de cima se faz como qualquer pasta";
            }
            EXPECT_EQ(ModoDonoDe(usada + "/NubrixelAutoParms.xml"),
                      (ModoDono{0600, ::geteuid(), ::getegid()}))
                << "o arquivo de parâmetros que o programa faz é só do dono";
            if (e.preparaPastas) {
                // In a folder that gives its group to what is made in it, the system's set-group bit
                // comes along.
                QStringList feitas{QFileInfo(ArqLog).absolutePath()};
                for (const char* p : {"trab", "problema", "envio", "backup", "recebimento"})
                    feitas << usada + "/" + p;
                for (const QString& p : feitas)
                    EXPECT_EQ(ModoDonoDe(p).modo & 0777, 0700) << p.toStdString();
            }
        }
    }
}

// A parameter file that was there before: the user's own is owner-only after the preparation, as it
// holds the password; what is not the user's own keeps its mode and owner: what a link of that name
// points at, a file that has another name elsewhere, another user's file (as root). The files hold
// every tag with its value, so that nothing is written into them.
TEST_F(ModosCliente, ArquivoDeParametrosQueExisteSoOProprioSeRestringe) {
    const QString fora = caminho("fora");
    ASSERT_TRUE(QDir().mkpath(fora));
    const QString cliente = caminho("cliente");
    const QByteArray completo = teste::ParametrosCompletos(cliente, sCodigoNubrixel, senhaCertaCodificada);
    const QString arquivo = cliente + "/NubrixelAutoParms.xml";
    const QString alvo = fora + "/parametros.xml";
    const auto grava = [&](const QString& c) {
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(completo), completo.size());
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(c).constData(), 0644), 0);
    };
    struct Linha {
        const char* nome;
        std::function<bool()> prepara; // false: not here (not root)
        QString olhado;                // the file whose mode and owner are checked
        int modo;                      // its mode afterwards; -1: as it was
    };
    const Linha linhas[] = {
        {"o arquivo do próprio usuário", [&] { return grava(arquivo), true; }, arquivo, 0600},
        {"um link para um arquivo de outro lugar", [&] { return grava(alvo), QFile::link(alvo, arquivo); },
         alvo, -1},
        {"um arquivo com outro nome em outro lugar",
         [&] {
             grava(alvo);
             return ::link(QFile::encodeName(alvo).constData(), QFile::encodeName(arquivo).constData()) == 0;
         },
         alvo, -1},
        {"o arquivo de outro usuário", [&] { return grava(arquivo), DaAOutroUsuario(arquivo); }, arquivo, -1},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        QDir(cliente).removeRecursively();
        QFile::remove(alvo);
        ASSERT_TRUE(QDir().mkpath(cliente));
        if (!l.prepara())
            continue; // another user's file: only root can give it away
        const ModoDono antes = ModoDonoDe(l.olhado);
        caminhoNubrixel = cliente + "/";
        dialogos().limpa();

        pastasNubrixel();

        semJanelaDeErro();
        EXPECT_EQ(DirTrab, cliente + "/trab/") << "the file was read";
        ModoDono esperado = antes;
        if (l.modo >= 0)
            esperado.modo = l.modo;
        EXPECT_EQ(ModoDonoDe(l.olhado), esperado);
        QFile f(l.olhado);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), completo) << "nothing was written into it";
    }
}

} // namespace
