// The program-folder fixture of every test that needs the program's databases: a program
// folder with its paths file and working folders, the data folder's databases made on
// demand, a provider registered by hand (criaPrestador) or registered with its databases
// open (abrePrograma), and recording stand-ins for the services the opening calls.
#pragma once

#include "program/core/bd/BancoDados.h"
#include "program/core/bd/ServicosAbertura.h"
#include "testsupport/AmbienteTeste.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

// Texts in the messages of failed checks.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace zub::teste {

// Records every call the opening makes to the other parts of the program.
struct ServicosGravados : ServicosAbertura {
    QStringList chamadas;
    QString codUsuario = NaoEncontradoXML; // what the parameter file's "CodUsuario" gives
    void pastasNubrixel() override { chamadas << QStringLiteral("pastasNubrixel"); }
    QString pegaStringXML(const QString&, const QString& tag, int, int) override {
        chamadas << QStringLiteral("pegaStringXML:") + tag;
        return codUsuario;
    }
    void gravaStringXML(const QString&, const QString& tag, const QString& valor) override {
        chamadas << QStringLiteral("gravaStringXML:") + tag + QLatin1Char('=') + valor;
    }
    void RegistraParametrosNubrixel() override { chamadas << QStringLiteral("RegistraParametrosNubrixel"); }
    void ValidaPrestadorNubrixel() override { chamadas << QStringLiteral("ValidaPrestadorNubrixel"); }
    QString avisoConfiguracao; // what is wrong with the transmission settings (empty: nothing)
    QString TomaAvisoConfiguracaoTransmissao() override {
        chamadas << QStringLiteral("TomaAvisoConfiguracaoTransmissao");
        return avisoConfiguracao;
    }
    void ControlaAcessoPastas(int tipo) override {
        chamadas << QStringLiteral("ControlaAcessoPastas:%1").arg(tipo);
    }
};

struct DadosPrestador {
    QString numero = QStringLiteral("000123");
    QString nome = QStringLiteral("Clínica Exemplo");
    int tipo = 2;
    double cgc = 11222333000181.0; // a valid CNPJ
    QString endereco = QStringLiteral("R. Um, 10");
    QString telefone = QStringLiteral("1133334444");
    QString cidade = QStringLiteral("São Paulo");
    bool linha = true; // write the provider's row
};

class AmbientePrograma : public AmbienteTeste {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The data folder's two databases.
    void criaInstalacao();
    // Registers a provider: its row in Prestadores (current or not), its folder with a copy
    // of the template and its Prestador row. Returns the provider database's path.
    QString criaPrestador(const DadosPrestador& d = {}, bool atual = true);
    // Registers the provider as current and opens the databases as the program does at its
    // start (AbreBD): the workspace with the configuration and the provider database.
    void abrePrograma(const DadosPrestador& d = {});
    // Runs statements on a file outside the program's workspace.
    void sql(const QString& arquivo, const QString& comandos, const Parametros& p = {});
    QList<QStringList> linhas(const QString& arquivo, const QString& consulta, const Parametros& p = {});
    QString arquivoConfiguracao() const;
    QString arquivoPrestador(const QString& numero = QStringLiteral("000123")) const;
    // Every table and index definition of a file, in a fixed order.
    QStringList definicoes(const QString& arquivo);
    // The number of the error `f` raises; 0 when it raises none.
    static int erroDe(const std::function<void()>& f);

    std::shared_ptr<ServicosGravados> m_servicos;
    int m_encerramentos = 0;
    int m_descarregamentos = 0;
};

} // namespace zub::teste
