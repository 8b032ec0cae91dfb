#include "plataforma/TravaPresenca.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QCoreApplication>
#include <QTimer>
#include <sys/wait.h>
#include <unistd.h>

using namespace zub;
using namespace zub::teste;

namespace {

class Encerramento : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaPrestador();
        ASSERT_TRUE(AbreBD());
    }
    // True when no opening holds the database any more.
    static bool Livre(const QString& banco) { return TravaPresenca::Exclusiva(banco).ativa(); }
    // Runs `f` in a child process; its exit status. The open files are shared with the child:
    // open no database before.
    static int NoFilho(const std::function<int()>& f) {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(f());
        int estado = 0;
        ::waitpid(pid, &estado, 0);
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }
};

// The orderly end runs the program's end (its windows close and store their layout) while the
// databases are still open, then closes them and releases their locks, once.
TEST_F(Encerramento, GanchoDoProgramaAntesDeFecharOsBancos) {
    QStringList ordem;
    GanchosPrograma g;
    g.encerra = [&] {
        ordem << (bdCustomiza.aberto() && bdPrestador.aberto() ? "janelas com os bancos abertos" : "tarde");
        EncerraPrograma(); // a window that ends the program as it closes
    };
    defineGanchosPrograma(g);
    EXPECT_FALSE(EncerramentoPedido());
    EncerraPrograma();
    EXPECT_EQ(ordem, QStringList{"janelas com os bancos abertos"});
    EXPECT_TRUE(EncerramentoPedido());
    EXPECT_FALSE(bdCustomiza.aberto());
    EXPECT_FALSE(bdPrestador.aberto());
    EXPECT_TRUE(Livre(arquivoConfiguracao()));
    EXPECT_TRUE(Livre(arquivoPrestador()));

    // A hook that fails still leaves the databases closed.
    ASSERT_TRUE(AbreBD());
    g.encerra = [] { throw Erro(5, "janela"); };
    defineGanchosPrograma(g);
    EncerraPrograma();
    EXPECT_FALSE(bdCustomiza.aberto());
    EXPECT_TRUE(Livre(arquivoPrestador()));
}

// Without the program's end installed: the databases are closed and their locks released,
// the call returns (the process goes on to end by its own way), and a running event loop ends.
TEST_F(Encerramento, SemGanchoFechaOsBancosEVolta) {
    defineGanchosPrograma({});
    FechaBancos(); // no connection crosses the fork: the child opens its own
    const int r = NoFilho([this] {
        if (!AbreBD())
            return 4;
        EncerraPrograma();
        if (bdCustomiza.aberto() || bdPrestador.aberto())
            return 1;
        if (!Livre(arquivoConfiguracao()) || !Livre(arquivoPrestador()))
            return 2;
        return EncerramentoPedido() ? 7 : 3;
    });
    EXPECT_EQ(r, 7) << "0: o processo foi encerrado de dentro da rotina";

    const int laco = NoFilho([] {
        if (!AbreBD())
            return 4;
        QTimer::singleShot(0, [] { EncerraPrograma(); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(9); });
        const int fim = QCoreApplication::exec();
        return fim == 0 && !bdCustomiza.aberto() ? 7 : 10 + fim;
    });
    EXPECT_EQ(laco, 7) << "o laço de eventos devia terminar";
}

} // namespace
