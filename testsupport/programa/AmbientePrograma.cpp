/*
 * Sets up and tears down the program-folder fixture and gives the tests helpers that register
 * providers and read or write database files. SetUp builds on the base fixture: it resets the
 * globals and databases, loads the paths and marks the counter, then installs a recording
 * ServicosGravados as the opening services and hooks that count into m_encerramentos and
 * m_descarregamentos. TearDown removes those installs before the base teardown. abrePrograma
 * builds on criaPrestador, which makes the data folder's databases when they are missing. sql and
 * linhas each open their own ConexaoAvulsa for a single call.
 */
#include "testsupport/programa/AmbientePrograma.h"

#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/bd/Versao.h"

#include <QDir>
#include <QFile>

namespace zub::teste {

void AmbientePrograma::SetUp() {
    AmbienteTeste::SetUp();
    ReiniciaGlobais();
    ReiniciaBancos();
    defineVersaoPrograma({});
    IniciaCaminhosNubrixel();
    CarregaCaminhos();
    // An installation in use, whose counter is known: the tests of a counter made afresh or
    // restored set the mark themselves.
    ConfirmaContador();
    m_servicos = std::make_shared<ServicosGravados>();
    defineServicosAbertura(m_servicos);
    // The hooks capture `this`, so TearDown clears them; the first slot is left empty.
    defineGanchosPrograma({{}, [this] { ++m_encerramentos; }, [this] { ++m_descarregamentos; }});
}

void AmbientePrograma::TearDown() {
    ReiniciaBancos();
    defineServicosAbertura(nullptr);
    defineGanchosPrograma({});
    defineVersaoPrograma({});
    ReiniciaGlobais();
    AmbienteTeste::TearDown();
}

void AmbientePrograma::abrePrograma(const DadosPrestador& d) {
    criaPrestador(d, true);
    // On failure the messages gathered by dialogos() are joined with " | " into the assertion
    // text; ASSERT_TRUE returns only from this method, so the calling test goes on unless it
    // checks HasFatalFailure().
    ASSERT_TRUE(AbreBD()) << dialogos().mensagens().join(" | ").toStdString();
}

void AmbientePrograma::criaInstalacao() {
    ASSERT_TRUE(CriaBancosIniciais());
}

QString AmbientePrograma::arquivoConfiguracao() const {
    return caminho("Dados/ZubCustomiza.mdb");
}

QString AmbientePrograma::arquivoPrestador(const QString& numero) const {
    return caminho("Dados/Cod" + numero + "/ZubWin.Mdb");
}

QString AmbientePrograma::criaPrestador(const DadosPrestador& d, bool atual) {
    // The databases are made only when the configuration file is missing, so a second provider
    // adds its row to the same file.
    if (!QFile::exists(arquivoConfiguracao()))
        CriaBancosIniciais();
    sql(arquivoConfiguracao(), "INSERT INTO Prestadores (Numero, Nome, Atual) VALUES (?, ?, ?)",
        {d.numero, d.nome, atual});
    const QString arquivo = arquivoPrestador(d.numero);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    // QFile::copy does not overwrite, so registering the same number twice fails here; EXPECT_TRUE
    // reports it without stopping the test.
    EXPECT_TRUE(QFile::copy(ModeloPrestador(), arquivo));
    // With `linha` false the copied template keeps no Prestador row. Numero is stored as an
    // integer: "000123" becomes 123.
    if (d.linha)
        sql(arquivo,
            "INSERT INTO Prestador (Numero, Nome, Tipo, CGC, TipoRelat, RespInfo, Endereco, Telefone, "
            "Cidade) "
            "VALUES (?, ?, ?, ?, 1, 'Resp', ?, ?, ?)",
            {d.numero.toInt(), d.nome, d.tipo, d.cgc, d.endereco, d.telefone, d.cidade});
    return arquivo;
}

void AmbientePrograma::sql(const QString& arquivo, const QString& comandos, const Parametros& p) {
    ConexaoAvulsa c(arquivo, false);
    c.executa(comandos, p);
}

QList<QStringList> AmbientePrograma::linhas(const QString& arquivo, const QString& consulta,
                                            const Parametros& p) {
    ConexaoAvulsa c(arquivo, false, true);
    return c.linhas(consulta, p);
}

// Only Erro is caught; any other exception reaches the test. An Erro whose numero() is 0 looks the
// same as no error.
int AmbientePrograma::erroDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const Erro& e) {
        return e.numero();
    }
    return 0;
}

// Rows with a NULL sql (indexes SQLite makes by itself) are left out, and ordering by type then
// name lets two files' lists be compared directly; each entry reads like "table Prestador: CREATE
// TABLE ...".
QStringList AmbientePrograma::definicoes(const QString& arquivo) {
    QStringList r;
    for (const auto& l : linhas(arquivo, "SELECT type || ' ' || name || ': ' || sql FROM sqlite_master "
                                         "WHERE sql IS NOT NULL ORDER BY type, name"))
        r << l.value(0);
    return r;
}

} // namespace zub::teste
