// The provider registry in a temporary program folder: inclusion (atomic), change, selection
// and removal, and the local-mode list.
#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/providers/CadastroPrestadores.h"
#include "program/providers/ListaLocal.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zub;
using namespace zub::teste;

namespace {

// Calls the provider registry functions directly, with no windows: inclusion, change, selection,
// removal and the local-mode list. Each test runs in a temporary installation whose configuration
// database has three provider types and whose parameter file starts with empty CodUsuario and
// Controle tags. Calls to outside services are recorded in m_servicos->chamadas, so tests check
// their order as well as the folders under Dados, the Prestadores rows, the open provider database
// and the globals. An inclusion that is refused or fails must leave the registry, the data folders
// and the parameter file's user code as they were, with the former provider open and current.
class Cadastro : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaInstalacao();
        // The provider types come with the insurer's configuration database.
        sql(arquivoConfiguracao(),
            "INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, TR75, TR85) "
            "VALUES ('02', 'Clínica', 1, 1, 1, 1, 0, 0, 0), ('05', 'Hospital', 1, 0, 1, 0, 0, 1, 1), "
            "('09', 'Inativo', 1, 1, 0, 0, 0, 0, 0)");
        QDir().mkpath(caminho("nubrixel"));
        gravaArquivo("nubrixel/NubrixelAutoParms.xml",
                     "<CodUsuario></CodUsuario>\r\n<Controle></Controle>\r\n");
    }

    // Builds a valid type-02 record; the user code is 02, then the number zero-filled to six
    // digits, then 0001, e.g. "123" gives "020001230001".
    static FichaPrestador ficha(const QString& numero, const QString& nome = QStringLiteral("Clínica Nova")) {
        FichaPrestador f;
        f.nome = nome;
        f.numero = numero;
        f.tipo = 2;
        f.cgc = QStringLiteral("11.222.333/0001-81");
        f.respInfo = QStringLiteral("Maria");
        f.endereco = QStringLiteral("Rua Dois, 20");
        f.telefone = QStringLiteral("(11)3333-4444");
        f.cidade = QStringLiteral("Campinas");
        f.codUsuario = QStringLiteral("02") + CodigoSeisDigitos(numero) + QStringLiteral("0001");
        return f;
    }

    // Registry rows ordered by number, where Atual is "1" for the current provider and "0" for the
    // others.
    QList<QStringList> registro() {
        return linhas(arquivoConfiguracao(), "SELECT Numero, Nome, Atual FROM Prestadores ORDER BY Numero");
    }
    // Folder names under Dados, sorted, without . and ..; an absent Dados gives an empty list.
    QStringList pastasDados() {
        return QDir(caminho("Dados")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Three providers, the first current, with the databases open on it.
    void tresPrestadores() {
        DadosPrestador b;
        b.numero = QStringLiteral("000456");
        b.nome = QStringLiteral("Bravo");
        criaPrestador(b, false);
        DadosPrestador c;
        c.numero = QStringLiteral("000789");
        c.nome = QStringLiteral("Charlie");
        criaPrestador(c, false);
        abrePrograma();
    }
};

TEST_F(Cadastro, InclusaoCriaPastaBancoERegistroAtual) {
    EXPECT_FALSE(AbreBD()); // no provider yet: the configuration database stays open
    // Double quotes and an apostrophe in the name show that the SQL quoting survives them.
    FichaPrestador f = ficha(QStringLiteral("123"), QStringLiteral("Clínica \"Boa\" D'Ávila"));
    const Recusas r = IncluiPrestador(f);
    ASSERT_TRUE(r.isEmpty()) << r[0].mensagem.toStdString();

    EXPECT_EQ(pastasDados(), QStringList{"Cod000123"});
    EXPECT_TRUE(QFileInfo::exists(caminho("Dados/Cod000123/ZubWin.Mdb")));
    // The registry keeps the six-digit number and marks the new provider current.
    EXPECT_EQ(registro(), (QList<QStringList>{{"000123", "Clínica \"Boa\" D'Ávila", "1"}}));
    // The provider row keeps the number unpadded and the CGC as a number, so the punctuation is
    // gone and a ".0" shows.
    EXPECT_EQ(
        linhas(arquivoPrestador(), "SELECT Numero, Nome, Tipo, CGC, Telefone, codigoNubrixel FROM Prestador"),
        (QList<QStringList>{
            {"123", "Clínica \"Boa\" D'Ávila", "2", "11222333000181.0", "(11)3333-4444", "020001230001"}}));
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_EQ(QFileInfo(bdPrestador.caminho()).canonicalFilePath(),
              QFileInfo(arquivoPrestador()).canonicalFilePath());
    EXPECT_EQ(lNumeroPrestador, 123);
    EXPECT_EQ(sNomePrestador, "Clínica \"Boa\" D'Ávila");
    EXPECT_EQ(sCodigoNubrixel, "020001230001");
    EXPECT_EQ(iQtdPrestadores, 1);
    const QStringList& ch = m_servicos->chamadas;
    EXPECT_TRUE(ch.contains("gravaStringXML:CodUsuario=020001230001")) << ch.join(", ").toStdString();
    // The user code reaches the file before the opening registers and validates the provider.
    EXPECT_LT(ch.indexOf("gravaStringXML:CodUsuario=020001230001"), ch.indexOf("RegistraParametrosNubrixel"));
    EXPECT_LT(ch.indexOf("RegistraParametrosNubrixel"), ch.indexOf("ValidaPrestadorNubrixel"));
    // The folder-access call, with the provider type, is the last one made.
    EXPECT_EQ(ch.last(), "ControlaAcessoPastas:2");
}

// A code the code field does not take (more than six digits, not digits) is refused before
// anything is written: no folder, no database, no row; the provider's row would hold another
// number than its folder names. Six digits or fewer are taken, zero-filled.
TEST_F(Cadastro, InclusaoRecusaCodigoQueOCampoNaoToma) {
    EXPECT_FALSE(AbreBD());
    // Numbers that are too long or not digits; each must leave no folder or row behind.
    for (const char* numero : {"1234567", "123456789012345678", "1234567890123456789", "12345678901234567890",
                               "123456789012345678901", "000123456789012345678901", "12a", "-12"}) {
        SCOPED_TRACE(numero);
        const Recusas r = IncluiPrestador(ficha(QString::fromLatin1(numero)));
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].campo, QStringLiteral("txtNumero"));
        EXPECT_EQ(r[0].mensagem, QStringLiteral("Código do Prestador de Serviços inválido."));
        EXPECT_TRUE(pastasDados().isEmpty()) << pastasDados().join(' ').toStdString();
        EXPECT_TRUE(registro().isEmpty());
    }
    // Short numbers are zero-filled: 7 gives folder Cod000007.
    for (const char* numero : {"7", "123456"}) {
        SCOPED_TRACE(numero);
        const Recusas r = IncluiPrestador(ficha(QString::fromLatin1(numero)));
        ASSERT_TRUE(r.isEmpty()) << r[0].mensagem.toStdString();
    }
    EXPECT_EQ(pastasDados(), (QStringList{"Cod000007", "Cod123456"}));
}

// The new database gets every upgrade of the opening before the provider's row goes in: what
// the inclusion leaves on disk before the opening runs is already the layout the opening gives.
TEST_F(Cadastro, InclusaoDeixaOBancoComTodasAsAtualizacoesAntesDaAbertura) {
    EXPECT_FALSE(AbreBD());
    // Service that runs the hook when CodUsuario is written during the inclusion, then passes the
    // call on to the recording service.
    struct OlhaOBanco : ServicosGravados {
        std::function<void()> aoGravarCodigo;
        void gravaStringXML(const QString& arquivo, const QString& tag, const QString& valor) override {
            if (tag == QLatin1String("CodUsuario"))
                aoGravarCodigo();
            ServicosGravados::gravaStringXML(arquivo, tag, valor);
        }
    };
    auto olha = std::make_shared<OlhaOBanco>();
    QStringList naInclusao;
    // Snapshot of the provider database's definitions at the moment the user code is written.
    olha->aoGravarCodigo = [&] { naInclusao = definicoes(arquivoPrestador()); };
    m_servicos = olha;
    // Installs the hooked service for the calls the opening makes.
    defineServicosAbertura(m_servicos);

    ASSERT_TRUE(IncluiPrestador(ficha(QStringLiteral("123"))).isEmpty());
    ASSERT_FALSE(naInclusao.isEmpty()) << "a inclusão grava o código do usuário";
    FechaBancos();
    // The template database under Dados lacks the upgrades, so a plain copy would not match the
    // snapshot.
    EXPECT_NE(definicoes(caminho("Dados/ZubWin.Mdb")), naInclusao) << "o modelo vem sem as atualizações";
    // Nothing changed the layout after the user code was written.
    EXPECT_EQ(naInclusao, definicoes(arquivoPrestador()));
}

// Without the transmission settings the provider is saved all the same, and the user reads so in
// one message with what to do, taken before the registration so that it tells nothing itself.
TEST_F(Cadastro, InclusaoSemConfiguracaoDaTransmissaoDizQueGravouEQuandoValida) {
    EXPECT_FALSE(AbreBD());
    // A non-empty notice marks the transmission settings as missing.
    m_servicos->avisoConfiguracao = QStringLiteral("O arquivo ... não foi encontrado:\n/x/qnt500.conf");
    const Recusas r = IncluiPrestador(ficha(QStringLiteral("123")));
    ASSERT_TRUE(r.isEmpty()) << r[0].mensagem.toStdString();
    EXPECT_EQ(registro(), (QList<QStringList>{{"000123", "Clínica Nova", "1"}}));
    ASSERT_EQ(dialogos().exibidas().size(), 1) << dialogos().mensagens().join("|").toStdString();
    const teste::Exibicao m = dialogos().exibidas()[0];
    EXPECT_EQ(m.titulo, "Manutenção de Prestador");
    EXPECT_EQ(m.icone, Icone::Exclamacao);
    EXPECT_TRUE(m.texto.startsWith("O prestador \"Clínica Nova\" foi incluído, mas ainda não foi validado"))
        << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains("não foi encontrado:\n/x/qnt500.conf")) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains("será validado na próxima abertura do programa")) << m.texto.toStdString();
    const QStringList& ch = m_servicos->chamadas;
    // The notice is read before the registration call, so that call tells the user nothing of its
    // own.
    EXPECT_LT(ch.indexOf("TomaAvisoConfiguracaoTransmissao"), ch.indexOf("RegistraParametrosNubrixel"));

    // With good settings nothing is said.
    dialogos().limpa();
    // Empty notice: the settings are present.
    m_servicos->avisoConfiguracao.clear();
    ASSERT_TRUE(IncluiPrestador(ficha(QStringLiteral("456"))).isEmpty());
    EXPECT_TRUE(dialogos().exibidas().isEmpty()) << dialogos().mensagens().join("|").toStdString();
}

TEST_F(Cadastro, CodigoJaCadastradoRecusadoSemMexerNoDisco) {
    abrePrograma();
    // Bytes of the open provider database, so that the check below can show the refusal wrote
    // nothing to it.
    const QByteArray antes = LeArquivo(arquivoPrestador());
    const QStringList pastas = pastasDados();
    const Recusas r = IncluiPrestador(ficha(QStringLiteral("123")));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].mensagem, "Já existe prestador com esse código no cadastro.");
    EXPECT_EQ(r[0].titulo, "Manutenção de Prestador");
    EXPECT_EQ(r[0].icone, Icone::Informacao);
    EXPECT_EQ(r[0].campo, "txtNumero");
    EXPECT_EQ(pastasDados(), pastas);
    EXPECT_EQ(LeArquivo(arquivoPrestador()), antes);
    EXPECT_EQ(registro().size(), 1);
    EXPECT_TRUE(bdPrestador.aberto());
}

TEST_F(Cadastro, FalhaNaInclusaoDesfazTudo) {
    criaPrestador();
    // A leftover folder of the new code, and a registry that refuses the new row.
    QDir().mkpath(caminho("Dados/Cod000456"));
    gravaArquivo("Dados/Cod000456/resto.txt", "resto");
    // A trigger that aborts every insert into Prestadores, so the inclusion fails when its
    // registry row goes in.
    sql(arquivoConfiguracao(),
        "CREATE TRIGGER falha BEFORE INSERT ON Prestadores BEGIN SELECT RAISE(ABORT, 'falha'); END");
    ASSERT_TRUE(AbreBD());
    dialogos().limpa();
    // This failure surfaces as a thrown Erro, not as a refusal in Recusas.
    EXPECT_THROW(IncluiPrestador(ficha(QStringLiteral("456"))), Erro);

    // The leftover folder is back under its own name.
    EXPECT_EQ(pastasDados(), (QStringList{"Cod000123", "Cod000456"}));
    EXPECT_EQ(leArquivo("Dados/Cod000456/resto.txt"), "resto");
    // resto.txt is its only file, so no new database stays in it.
    EXPECT_EQ(QDir(caminho("Dados/Cod000456")).entryList(QDir::Files), QStringList{"resto.txt"});
    EXPECT_EQ(registro(), (QList<QStringList>{{"000123", "Clínica Exemplo", "1"}}));
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_EQ(QFileInfo(bdPrestador.caminho()).canonicalFilePath(),
              QFileInfo(arquivoPrestador()).canonicalFilePath());
    EXPECT_EQ(lNumeroPrestador, 123);
    // The parameter file keeps the user code of the provider open: the one not included never
    // reaches it.
    EXPECT_TRUE(m_servicos->chamadas.filter("gravaStringXML:CodUsuario=020004560001").isEmpty())
        << m_servicos->chamadas.join(", ").toStdString();
}

// A delivered file refused while the new provider's database is made ready (its units of
// measure): the provider is not included and nothing of it is left, the former one open again.
TEST_F(Cadastro, ArquivoEntregueRecusadoNaoDeixaPrestadorPelaMetade) {
    criaPrestador();
    ASSERT_TRUE(AbreBD());
    QDir().mkpath(caminho("entrega"));
    gravaArquivo("entrega/UnidadeMedida.csv",
                 "codigoUnidade;descricaoUnidade;abreviacaoUnidade\r\n001;Ampola;AMP\r\n1;Ampola;AMP\r\n");
    dialogos().limpa();
    // Queues the answer false for the error dialog that reports the failed loading.
    dialogos().respondeErro(false);
    const Recusas r = IncluiPrestador(ficha(QStringLiteral("456")));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].mensagem,
              "O banco de dados do novo prestador não pôde ser aberto. O prestador não foi incluído.");
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    // The error's description ends by naming the file, the line and the repeated key.
    EXPECT_TRUE(dialogos().exibidas()[0].erro.descricao.endsWith(
        "entrega/UnidadeMedida.csv, linha 3: a chave codigoUnidade (1) já veio na linha 2."))
        << dialogos().exibidas()[0].erro.descricao.toStdString();

    EXPECT_EQ(pastasDados(), QStringList{"Cod000123"});
    EXPECT_EQ(registro(), (QList<QStringList>{{"000123", "Clínica Exemplo", "1"}}));
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_EQ(QFileInfo(bdPrestador.caminho()).canonicalFilePath(),
              QFileInfo(arquivoPrestador()).canonicalFilePath());
    EXPECT_EQ(lNumeroPrestador, 123);
    // The parameter file keeps the user code of the provider open: the one not included never
    // reaches it.
    EXPECT_TRUE(m_servicos->chamadas.filter("gravaStringXML:CodUsuario=020004560001").isEmpty())
        << m_servicos->chamadas.join(", ").toStdString();
}

TEST_F(Cadastro, PastaSobranteAfastada) {
    abrePrograma();
    QDir().mkpath(caminho("Dados/Cod000456"));
    gravaArquivo("Dados/Cod000456/resto.txt", "resto");
    QDir().mkpath(caminho("Dados/Cod000456-old"));
    gravaArquivo("Dados/Cod000456-old/outro.txt", "outro");
    ASSERT_TRUE(IncluiPrestador(ficha(QStringLiteral("456"))).isEmpty());
    // The leftover Cod000456 is moved aside; since -old is taken, it goes to -old2 and the new
    // folder starts empty.
    EXPECT_EQ(pastasDados(), (QStringList{"Cod000123", "Cod000456", "Cod000456-old", "Cod000456-old2"}));
    EXPECT_EQ(leArquivo("Dados/Cod000456-old2/resto.txt"), "resto");
    const QStringList nova = QDir(caminho("Dados/Cod000456")).entryList(QDir::Files);
    EXPECT_TRUE(nova.contains("ZubWin.Mdb"));
    EXPECT_FALSE(nova.contains("resto.txt"));
    // The new provider becomes current and the former one's Atual drops to 0.
    EXPECT_EQ(registro(),
              (QList<QStringList>{{"000123", "Clínica Exemplo", "0"}, {"000456", "Clínica Nova", "1"}}));
}

TEST_F(Cadastro, AlteracaoRegistraSoQuandoCodigoOuTipoMudam) {
    abrePrograma();
    struct Caso {
        const char* descricao;
        int tipo;
        const char* codUsuario;
        bool devido;
    } casos[] = {
        {"same code and type, other address", 2, "020001230001", false},
        {"other user code", 2, "020001230002", true},
        {"other type", 5, "050001230001", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        // Reset in each case: AlteraPrestador updates these globals, as the check on
        // iTipoPrestador shows, and every case must start from the stored code and type.
        sCodigoNubrixel = QStringLiteral("020001230001");
        iTipoPrestador = 2;
        m_servicos->chamadas.clear();
        FichaPrestador f = ficha(QStringLiteral("000123"), QStringLiteral("Nome 'Novo'"));
        f.tipo = c.tipo;
        f.codUsuario = QString::fromLatin1(c.codUsuario);
        f.endereco = QStringLiteral("Av. \"Três\"");
        // Returns whether a new validation was due, which happens only when the user code or the
        // type differs from the current ones.
        EXPECT_EQ(AlteraPrestador(f), c.devido);
        EXPECT_EQ(m_servicos->chamadas.contains("ValidaPrestadorNubrixel"), c.devido);
        EXPECT_EQ(linhas(arquivoPrestador(),
                         "SELECT COUNT(*), Nome, Endereco, Tipo, codigoNubrixel FROM Prestador"),
                  (QList<QStringList>{
                      {"1", "Nome 'Novo'", "Av. \"Três\"", QString::number(c.tipo), c.codUsuario}}));
        // The registry name follows the change, and Atual stays 1.
        EXPECT_EQ(registro(), (QList<QStringList>{{"000123", "Nome 'Novo'", "1"}}));
        EXPECT_EQ(sEnderecoPrestador, "Av. \"Três\"");
        EXPECT_EQ(iTipoPrestador, c.tipo);
    }
}

TEST_F(Cadastro, AlteracaoSemLinhaInsereERegistra) {
    DadosPrestador d;
    // The provider database has no Prestador row.
    d.linha = false;
    abrePrograma(d);
    m_servicos->chamadas.clear();
    sCodigoNubrixel = QStringLiteral("020001230001");
    iTipoPrestador = 2;
    // With no row, the change inserts one and asks for validation, even though code and type are
    // unchanged.
    EXPECT_TRUE(AlteraPrestador(ficha(QStringLiteral("000123"))));
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT Numero, Nome FROM Prestador"),
              (QList<QStringList>{{"123", "Clínica Nova"}}));
}

TEST_F(Cadastro, SelecaoMoveMarcaEReabre) {
    tresPrestadores();
    // Moves the current mark to 456, then reopens the databases on its folder.
    ASSERT_TRUE(SelecionaPrestador(QStringLiteral("456")));
    EXPECT_EQ(registro(),
              (QList<QStringList>{
                  {"000123", "Clínica Exemplo", "0"}, {"000456", "Bravo", "1"}, {"000789", "Charlie", "0"}}));
    EXPECT_EQ(QFileInfo(bdPrestador.caminho()).canonicalFilePath(),
              QFileInfo(arquivoPrestador("000456")).canonicalFilePath());
    EXPECT_EQ(sNomePrestador, "Bravo");
    EXPECT_EQ(lNumeroPrestador, 456);
}

TEST_F(Cadastro, SelecaoQueNaoReabreVoltaAoAnterior) {
    tresPrestadores();
    // Removing the target's database file makes the reopening fail.
    QFile::remove(arquivoPrestador("000456"));
    EXPECT_FALSE(SelecionaPrestador(QStringLiteral("456")));
    EXPECT_TRUE(dialogos().mensagens().contains("O arquivo do Banco de Dados não foi encontrado."));
    // The former provider is current again, and 456 is left unmarked.
    EXPECT_EQ(registro()[0], (QStringList{"000123", "Clínica Exemplo", "1"}));
    EXPECT_EQ(registro()[1][2], "0");
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_EQ(QFileInfo(bdPrestador.caminho()).canonicalFilePath(),
              QFileInfo(arquivoPrestador()).canonicalFilePath());
    // caminhoBD still names a database after the failed switch.
    EXPECT_FALSE(caminhoBD.isEmpty());
}

TEST_F(Cadastro, ExclusaoDoAtualEntreTres) {
    tresPrestadores();
    EXPECT_EQ(ExcluiPrestador(QStringLiteral("000123")), ResultadoExclusao::RestamPrestadores);
    EXPECT_EQ(pastasDados(), (QStringList{"Cod000456", "Cod000789"}));
    const QList<QStringList> r = registro();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0][0], "000456");
    EXPECT_EQ(r[1][0], "000789");
    // Exactly one of the two remaining providers is current; which one is not fixed.
    EXPECT_EQ(int(r[0][2] == "1") + int(r[1][2] == "1"), 1);
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_TRUE(lNumeroPrestador == 456 || lNumeroPrestador == 789);
    // The parameter file keeps its CodUsuario tag after the removal.
    EXPECT_TRUE(leArquivo("nubrixel/NubrixelAutoParms.xml").contains("<CodUsuario>"));
}

TEST_F(Cadastro, ExclusaoDoUltimoEsqueceOPrestador) {
    abrePrograma();
    QDir(caminho("Dados/Cod000123")).removeRecursively(); // a missing folder is fine
    EXPECT_EQ(ExcluiPrestador(QStringLiteral("000123")), ResultadoExclusao::NenhumPrestador);
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_TRUE(pastasDados().isEmpty());
    // No provider is current and the provider count is zero.
    EXPECT_TRUE(SemPrestadorAtual());
    EXPECT_EQ(iQtdPrestadores, 0);
}

TEST_F(Cadastro, ExclusaoRecusaCodigoForaDoPadrao) {
    abrePrograma();
    // Only exactly six digits pass: five digits, seven digits, a path, a letter and an empty text
    // are each refused with NomeArquivoInvalido before anything is deleted.
    for (const char* n : {"12345", "0001234", "../Dad", "00012a", ""}) {
        SCOPED_TRACE(n);
        try {
            ExcluiPrestador(QString::fromLatin1(n));
            ADD_FAILURE() << "accepted";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), erros::NomeArquivoInvalido);
        }
    }
    EXPECT_EQ(registro().size(), 1);
    EXPECT_EQ(pastasDados(), QStringList{"Cod000123"});
    EXPECT_TRUE(bdPrestador.aberto());
}

TEST_F(Cadastro, ListaLocalIncluiAlteraExclui) {
    abrePrograma();
    FichaPrestador f = ficha(QStringLiteral("000042"), QStringLiteral("Zeta \"Z\""));
    f.cgc = QStringLiteral("012.345.678-90");
    f.tipo = 2;
    // Saving a local entry makes it the provider in use in the globals.
    GravaFichaLocal(f);
    EXPECT_EQ(sNomePrestador, "Zeta \"Z\"");
    EXPECT_EQ(lNumeroPrestador, 42);
    // The global CGC keeps only the digits, leading zero included.
    EXPECT_EQ(sCGCPrestador, "01234567890");
    EXPECT_TRUE(CodigoNaListaLocal(QStringLiteral("000042")));
    GravaFichaLocal(ficha(QStringLiteral("7"), QStringLiteral("Alfa")));
    const QList<ItemListaLocal> lista = LeListaLocal();
    ASSERT_EQ(lista.size(), 2);
    // Ordered by name, Alfa before Zeta; numbers are listed as saved, "7" unpadded.
    EXPECT_EQ(lista[0].nome, "Alfa");
    EXPECT_EQ(lista[0].numero, "7");
    EXPECT_EQ(lista[1].numero, "42");
    const FichaPrestador lida = LeFichaLocal(QStringLiteral("42"));
    EXPECT_EQ(lida.numero, "000042");
    EXPECT_EQ(lida.cgc, "012.345.678-90");
    // Stored as a number, the leading zero is lost (1234567890), yet LeFichaLocal returns the CGC
    // formatted with the zero.
    EXPECT_EQ(
        linhas(arquivoConfiguracao(), "SELECT CGC FROM ZUBPrestadores WHERE Numero = 42")[0][0].toDouble(),
        1234567890.0);
    EXPECT_EQ(lida.tipo, 2);

    FichaPrestador alterada = lida;
    alterada.cidade = QStringLiteral("Santos");
    // The second argument names the entry to replace, here 42.
    GravaFichaLocal(alterada, QStringLiteral("42"));
    EXPECT_EQ(LeFichaLocal(QStringLiteral("42")).cidade, "Santos");
    // The question before a removal says, for the provider in use only, that it stays in use.
    EXPECT_EQ(PerguntaExclusaoListaLocal(QStringLiteral("Alfa"), QStringLiteral("7")),
              "Deseja excluir o prestador <Alfa> ?");
    EXPECT_TRUE(
        PerguntaExclusaoListaLocal(QStringLiteral("Zeta"), QStringLiteral("000042"))
            .endsWith("Até que o ZubWin seja aberto de novo, o título, as pastas e os arquivos gerados "
                      "continuam sendo os desse prestador."));
    ExcluiDaListaLocal(QStringLiteral("42"));
    EXPECT_EQ(lNumeroPrestador, 42) << "the program goes on as the provider in use";
    // Only Alfa is left in the local list.
    EXPECT_EQ(LeListaLocal().size(), 1);
    EXPECT_EQ(registro().size(), 1) << "the registry of provider databases is not touched";
}

// A provider folder that is a symbolic link is refused before anything is deleted: the removal
// would follow it out of the data folder.
TEST_F(Cadastro, ExclusaoRecusaPastaQueELink) {
    DadosPrestador b;
    b.numero = QStringLiteral("000456");
    b.nome = QStringLiteral("Bravo");
    criaPrestador(b, false);
    abrePrograma();
    const QString fora = caminho("fora");
    // Moves the real folder out of Dados and puts a symbolic link in its place.
    ASSERT_TRUE(QDir().rename(caminho("Dados/Cod000456"), fora));
    ASSERT_TRUE(QFile::link(fora, caminho("Dados/Cod000456")));
    try {
        ExcluiPrestador(QStringLiteral("000456"));
        ADD_FAILURE() << "accepted";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::NomeArquivoInvalido);
    }
    EXPECT_FALSE(QDir(fora).entryList(QDir::Files).isEmpty()) << "the linked folder's files were removed";
    // The link itself also stays in place.
    EXPECT_TRUE(QFileInfo(caminho("Dados/Cod000456")).isSymLink());
    const QList<QStringList> r = registro();
    // Both registry rows stay, with 000456 still listed.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1][0], "000456");
    EXPECT_TRUE(bdPrestador.aberto());
}

} // namespace
