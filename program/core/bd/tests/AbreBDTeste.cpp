/*
 * Tests the opening of the two databases, the shared configuration one and the current provider's.
 * They cover the first start, the answers to the provider question, each failure message, the
 * upgrades of the provider template, the version check, and the loading of the provider's data
 * with the order of service calls. They also cover the one validation at start-up and the repair
 * of a damaged file. Each test runs in the AmbientePrograma fixture: its dialogs take the answers
 * the test sets beforehand and record what they show, and its recording services list the calls
 * made.
 */
#include "plataforma/TravaPresenca.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Atualizacoes.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Esquema.h"
#include "program/core/bd/ValidacaoInicio.h"
#include "program/core/bd/Versao.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

using namespace zub;
using namespace zub::teste;

namespace {

// The title that the failure table expects for every opening message except the missing-version
// one, which has none.
const QString kSelecao = QStringLiteral("Seleção de Banco de Dados");

// Lists columns as "name TYPE", either from the open provider database or from the schema
// definition, so that the two can be compared.
class AbreBanco : public AmbientePrograma {
protected:
    // The columns of a table of the open provider database as "name TYPE".
    QStringList colunas(const QString& tabela) {
        QStringList r;
        for (const auto& c : bdPrestador.infoCampos(tabela))
            r << c.nome + ' ' + c.tipo;
        return r;
    }
    // With comAtualizacoes false, columns that an upgrade adds are left out, which gives the
    // template's layout before any upgrade.
    static QStringList colunasEsquema(const TabelaEsquema& t, bool comAtualizacoes) {
        QStringList r;
        for (const auto& c : t.campos) {
            if (comAtualizacoes || !c.atualizacao)
                r << c.nome + ' ' + DeclaracaoTipo(c.tipo, c.tamanho);
        }
        return r;
    }
};

TEST_F(AbreBanco, PrimeiroInicioCriaOsDoisBancosVaziosEPerguntaPeloPrestador) {
    // Cancelar at the provider question makes AbreBancosInicio return true, which means the
    // program ends.
    dialogos().responde(Resposta::Cancelar);
    EXPECT_TRUE(AbreBancosInicio()) << "Cancelar encerra o programa";

    ASSERT_EQ(dialogos().exibidas().size(), 1);
    const auto& q = dialogos().exibidas()[0];
    EXPECT_EQ(q.texto,
              "É necessário cadastrar um prestador de serviços.\r\nDeseja cadastrar agora?\r\n"
              "Para selecionar outro Banco de Dados pressione Não, para sair do sistema pressione Cancelar.");
    EXPECT_EQ(q.titulo, "Controle de Prestadores");
    EXPECT_EQ(q.icone, Icone::Exclamacao);
    EXPECT_EQ(q.botoes, Botoes::SimNaoCancelar);

    // 0x0077 covers the group and other bits of QFileDevice::Permissions, so none of them may be
    // set on the data folder.
    EXPECT_EQ(QFileInfo(caminho("Dados")).permissions() & 0x0077, 0) << "pasta só do dono";
    for (const char* f : {"Dados/ZubCustomiza.mdb", "Dados/ZubWin.Mdb"}) {
        ASSERT_TRUE(QFileInfo(caminho(f)).isFile()) << f;
        // The test runs as the files' owner, so Qt reports the User bits alongside the Owner ones.
        EXPECT_EQ(QFileInfo(caminho(f)).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadUser | QFileDevice::WriteUser)
            << f;
    }
    EXPECT_TRUE(bdCustomiza.aberto()) << "o banco de configuração fica aberto sem prestadores";
    EXPECT_EQ(iQtdPrestadores, 0);

    // The configuration database holds the five tables, and Geral its five rows.
    for (const auto& t : EsquemaConfiguracao())
        EXPECT_EQ(bdCustomiza.campos(t.nome).join(','), [&] {
            QStringList n;
            for (const auto& c : t.campos)
                n << c.nome;
            return n.join(',');
        }()) << t.nome.toStdString();
    // Geral is expected to hold exactly five rows after the first start.
    EXPECT_EQ(linhas(arquivoConfiguracao(), "SELECT TR, Campo, Valor FROM Geral ORDER BY TR").size(), 5);

    // The provider template: the layout before any upgrade, with its version row.
    for (const auto& t : EsquemaPrestador()) {
        // The template is read straight from its file; a table that only an upgrade adds must not
        // exist there yet, which gives an empty column list.
        const auto l =
            linhas(ModeloPrestador(), "SELECT name || ' ' || type FROM pragma_table_info(?)", {t.nome});
        QStringList achadas;
        for (const auto& x : l)
            achadas << x.value(0);
        EXPECT_EQ(achadas, t.atualizacao ? QStringList() : colunasEsquema(t, false)) << t.nome.toStdString();
    }
    // 6120000 is the default VersaoPrograma 6.12.0 as NumeroVersao joins it.
    EXPECT_EQ(linhas(ModeloPrestador(), "SELECT Numero FROM Versao"), QList<QStringList>{{"6120000"}});
    EXPECT_FALSE(QFile::exists(caminho("Dados/ZubWin.Mdb.criando")));
}

// An administrator made the data folder group-shared before the first start: the databases
// take the group's read and write, so that workstations of other users of the group open them.
TEST_F(AbreBanco, PastaDeDadosCompartilhadaDaOsBancosAoGrupo) {
    // The folder gets group read, write and search before the first start; the files are then
    // expected to have group read and write, with no execute bit and nothing for others.
    QDir().mkpath(caminho("Dados"));
    QFile::setPermissions(caminho("Dados"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    ASSERT_TRUE(CriaBancosIniciais());
    const auto grupo = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                       QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    for (const char* f : {"Dados/ZubCustomiza.mdb", "Dados/ZubWin.Mdb"})
        EXPECT_EQ(QFileInfo(caminho(f)).permissions(), grupo) << f;
}

TEST_F(AbreBanco, RespostasDaPerguntaDoPrestador) {
    // One answer to the provider question, whether AbreBancosInicio reports the end, and the
    // messages expected after the question.
    struct Caso {
        Resposta resposta;
        bool encerra;
        QStringList mensagens; // after the question
    };
    const QString cadastro = "O cadastro de prestadores ainda não está disponível nesta versão do sistema.";
    const QString escolha =
        "A escolha de outro Banco de Dados ainda não está disponível nesta versão do sistema.";
    const QString fim = "Não existem prestadores cadastrados. O sistema será encerrado.";
    // Sim tells that registration is unavailable and goes on; Não tells that the choice is
    // unavailable and then that the program ends; Cancelar ends with no further message.
    for (const Caso& c : {Caso{Resposta::Sim, false, {cadastro}}, Caso{Resposta::Nao, true, {escolha, fim}},
                          Caso{Resposta::Cancelar, true, {}}}) {
        dialogos().limpa();
        dialogos().responde(c.resposta);
        EXPECT_EQ(AbreBancosInicio(), c.encerra) << int(c.resposta);
        const QStringList m = dialogos().mensagens();
        // mid(1) skips the question, which is always the first message.
        EXPECT_EQ(m.mid(1), c.mensagens) << int(c.resposta);
        if (c.resposta == Resposta::Nao) {
            EXPECT_EQ(dialogos().exibidas().last().icone, Icone::Critico);
        }
    }

    // With the choice of another database installed, a provider found there lets the program go on.
    dialogos().limpa();
    dialogos().responde(Resposta::Nao);
    AcoesPrestador acoes;
    // This choice creates a provider and opens it, so after Não the start finds a provider and
    // returns false (go on), with only the question shown.
    acoes.escolheBanco = [this] {
        criaPrestador();
        EXPECT_TRUE(AbreBD());
    };
    EXPECT_FALSE(AbreBancosInicio(acoes));
    EXPECT_EQ(iQtdPrestadores, 1);
    EXPECT_EQ(dialogos().mensagens().size(), 1);
}

TEST_F(AbreBanco, SemArquivoDeCaminhosNaoAbreNadaELimpaOsCaminhos) {
    criaPrestador();
    // Without gerenciador.txt both paths are cleared, even a stale provider path, and nothing
    // stays open.
    QFile::remove(caminho("gerenciador.txt"));
    caminhoBDPrestador = "antigo";
    dialogos().responde(Resposta::Cancelar);
    EXPECT_TRUE(AbreBancosInicio());
    EXPECT_TRUE(caminhoBD.isEmpty());
    EXPECT_TRUE(caminhoBDPrestador.isEmpty());
    EXPECT_FALSE(bdCustomiza.aberto());
}

TEST_F(AbreBanco, CaminhoVazioOuSemPrestadoresDaFalsoSemMensagem) {
    criaInstalacao();
    const QString cfg = caminhoBD;
    // An empty configuration path opens nothing. With the path set but no provider, only the
    // configuration database opens, and neither case shows a dialog.
    caminhoBD.clear();
    EXPECT_FALSE(AbreBD());
    EXPECT_FALSE(bdCustomiza.aberto());
    caminhoBD = cfg;
    EXPECT_FALSE(AbreBD());
    EXPECT_TRUE(bdCustomiza.aberto());
    EXPECT_FALSE(bdPrestador.aberto());
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(AbreBanco, ModeloAbertoGanhaTodasAsAtualizacoesESegundaAberturaNaoMudaNada) {
    // A template opened once gains every upgrade. A second opening must leave the definitions and
    // schema_version untouched, which shows that the upgrades were found done and not run again.
    const QString arquivo = criaPrestador();
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(caminhoBDPrestador, arquivo);
    // Added columns come last in their tables: the order binds only where no column is added.
    for (const auto& t : EsquemaPrestador()) {
        QStringList achadas = colunas(t.nome), esperadas = colunasEsquema(t, true);
        // Both lists are sorted because added columns come last in the file but sit at their own
        // place in the schema.
        achadas.sort();
        esperadas.sort();
        EXPECT_EQ(achadas, esperadas) << t.nome.toStdString();
    }
    // The three tables made by the opening have exactly the columns of their statements.
    EXPECT_EQ(bdPrestador.campos("Reanalise").first(), "cheve_not_refs");
    EXPECT_EQ(bdPrestador.campos("Auditoria").size(), 15);
    EXPECT_TRUE(bdPrestador.existeTabela("UnidadeMedida"));
    EXPECT_FALSE(bdCustomiza.existeTabela("Reanalise")) << "nada foi criado no banco de configuração";
    FechaBancos();

    const QStringList antes = definicoes(arquivo);
    // SQLite raises schema_version on any schema change, so an equal value after the second
    // opening proves that no schema statement ran.
    const auto versaoEsquema = linhas(arquivo, "PRAGMA schema_version");
    ASSERT_TRUE(AbreBD());
    FechaBancos();
    EXPECT_EQ(definicoes(arquivo), antes);
    EXPECT_EQ(linhas(arquivo, "PRAGMA schema_version"), versaoEsquema);
    EXPECT_EQ(linhas(arquivo, "SELECT Numero FROM Versao"), QList<QStringList>{{"6120000"}});
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(AbreBanco, CamposEsquecidosSaoAcrescentadosComAsLinhasExistentes) {
    const QString arquivo = criaPrestador();
    ASSERT_TRUE(AbreBD());
    FechaBancos();
    // An older database: Reanalise without "importado", Prestador without the user code.
    sql(arquivo, "ALTER TABLE Reanalise DROP COLUMN importado");
    sql(arquivo, "ALTER TABLE Prestador DROP COLUMN codigoNubrixel");
    // The row shows that re-adding a column keeps existing rows and their text, with the leading
    // zeros of '007'.
    sql(arquivo, "INSERT INTO Reanalise (cheve_not_refs, nro_nota) VALUES ('k1', '007')");
    ASSERT_TRUE(AbreBD());
    EXPECT_TRUE(bdPrestador.existeCampo("importado", "Reanalise"));
    EXPECT_EQ(bdPrestador.escalar("SELECT nro_nota FROM Reanalise").toString(), "007");
    // Existing rows get NULL in the re-added column.
    EXPECT_TRUE(bdPrestador.escalar("SELECT codigoNubrixel FROM Prestador").isNull());
    EXPECT_EQ(bdPrestador.escalar("SELECT Nome FROM Prestador").toString(), "Clínica Exemplo");
}

// Each case builds a fresh installation and breaks one thing. It then expects exactly one
// exclamation message with its text and title, no provider database open and no service called.
TEST_F(AbreBanco, CadaFalhaDaAberturaTemSuaMensagem) {
    struct Caso {
        const char* nome;
        std::function<void(AbreBanco&)> prepara;
        QString mensagem;
        QString titulo;
    };
    const QString naoEncontrado = "O arquivo do Banco de Dados não foi encontrado.";
    const QString exclusivo =
        "Não foi possível abrir o Banco de Dados, porque já está aberto em modo exclusivo.";
    const QString tabelas = "Uma ou mais tabelas não existem no banco de dados selecionado.";
    // Declared outside the cases so that the exclusive lock is still held while AbreBD runs; it is
    // released at the end of each case.
    std::optional<TravaPresenca> trava;
    const Caso casos[] = {
        {"arquivo do prestador ausente", [](AbreBanco& t) { QFile::remove(t.arquivoPrestador()); },
         naoEncontrado, kSelecao},
        {"configuração ausente", [](AbreBanco&) { caminhoBD = caminhoAplicacao + "Outro/ZubCustomiza.mdb"; },
         naoEncontrado, kSelecao},
        {"prestador em uso exclusivo",
         [&](AbreBanco& t) { trava.emplace(TravaPresenca::Exclusiva(t.arquivoPrestador())); }, exclusivo,
         kSelecao},
        {"configuração em uso exclusivo",
         [&](AbreBanco& t) { trava.emplace(TravaPresenca::Exclusiva(t.arquivoConfiguracao())); }, exclusivo,
         kSelecao},
        {"sem tabela Prestadores",
         [](AbreBanco& t) { t.sql(t.arquivoConfiguracao(), "DROP TABLE Prestadores"); }, tabelas, kSelecao},
        {"sem tabela Versao", [](AbreBanco& t) { t.sql(t.arquivoPrestador(), "DROP TABLE Versao"); }, tabelas,
         kSelecao},
        {"sem linha de versão", [](AbreBanco& t) { t.sql(t.arquivoPrestador(), "DELETE FROM Versao"); },
         "Banco de dados não pode ser aberto, pois não encontrou a identificação de versão.", ""},
    };
    // The missing-version case comes last, so after the loop the provider file is still its
    // database, which the check after the loop reads.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ReiniciaBancos();
        QDir(caminho("Dados")).removeRecursively();
        // Reset in each case because one case points it at another folder.
        caminhoBD = arquivoConfiguracao();
        criaPrestador();
        c.prepara(*this);
        dialogos().limpa();
        EXPECT_FALSE(AbreBD());
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_EQ(dialogos().exibidas()[0].texto, c.mensagem);
        EXPECT_EQ(dialogos().exibidas()[0].titulo, c.titulo);
        EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
        EXPECT_FALSE(bdPrestador.aberto());
        EXPECT_TRUE(m_servicos->chamadas.isEmpty()) << "nada além da abertura correu";
        trava.reset();
    }
    // No upgrade ran on the database without a version row.
    EXPECT_FALSE(linhas(arquivoPrestador(),
                        "SELECT 1 FROM pragma_table_info('Prestador') WHERE name = 'codigoNubrixel'")
                     .size());
    // That case pointed at a folder that was never made; the file must still be absent.
    EXPECT_FALSE(QFile::exists(caminhoAplicacao + "Outro/ZubCustomiza.mdb")) << "abrir nunca cria o arquivo";
}

TEST_F(AbreBanco, TabelaSemColunaNaAtualizacaoVaiParaAJanelaDeErro) {
    criaPrestador();
    sql(arquivoPrestador(), "DROP TABLE DespesasAmbu");
    // The first error answer repeats the failing step, which fails again, and the second gives up,
    // so two error windows appear, both from AbreBD with code 3265.
    dialogos().respondeErro(true).respondeErro(false);
    EXPECT_FALSE(AbreBD());
    ASSERT_EQ(dialogos().exibidas().size(), 2) << "Repetir tenta o mesmo passo de novo";
    for (const auto& e : dialogos().exibidas()) {
        EXPECT_EQ(e.tipo, Exibicao::Erro);
        EXPECT_EQ(e.erro.rotina, "AbreBD");
        EXPECT_EQ(e.erro.codigo, "3265");
    }
}

TEST_F(AbreBanco, VersaoDoBancoContraAVersaoDoPrograma) {
    const QString arquivo = criaPrestador();
    // Database 1.0.3 (1000003) against program 1.0.2 (1000002): the larger stored number is
    // refused before any upgrade, as the missing codigoNubrixel column then shows.
    sql(arquivo, "UPDATE Versao SET Numero = 1000003");
    defineVersaoPrograma({1, 0, 2});
    EXPECT_FALSE(AbreBD());
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_EQ(dialogos().mensagens()[0],
              "O Banco de Dados corresponde à versão 1.00.0003 do Zub Windows. A versão instalada atualmente "
              "em seu "
              "computador é a 1.00.0002. Para utilizar este Banco de Dados, atualize a versão do sistema.");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Exclamacao);
    EXPECT_FALSE(bdPrestador.aberto());
    EXPECT_TRUE(linhas(arquivo, "SELECT 1 FROM pragma_table_info('Prestador') WHERE name = 'codigoNubrixel'")
                    .isEmpty());

    // A program equal to or newer than the database opens it, and the stored number is never
    // raised to the program's.
    for (const VersaoPrograma v : {VersaoPrograma{1, 0, 3}, VersaoPrograma{1, 0, 4}}) {
        dialogos().limpa();
        defineVersaoPrograma(v);
        EXPECT_TRUE(AbreBD());
        EXPECT_TRUE(dialogos().exibidas().isEmpty());
        FechaBancos();
        EXPECT_EQ(linhas(arquivo, "SELECT Numero FROM Versao"), QList<QStringList>{{"1000003"}})
            << "a versão nunca muda";
    }
}

TEST_F(AbreBanco, CarregaOPrestadorEChamaOsServicosNaOrdem) {
    DadosPrestador d;
    // Eleven digits are kept as they are, while a valid CNPJ is padded (see the test with 191
    // below).
    d.cgc = 12345678909.0; // a CPF: not a valid CNPJ when filled to 14 digits
    criaPrestador(d);
    // A NULL RespInfo is read as an empty string.
    sql(arquivoPrestador(), "UPDATE Prestador SET RespInfo = NULL");
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(lNumeroPrestador, 123);
    EXPECT_EQ(sNomePrestador, "Clínica Exemplo");
    EXPECT_EQ(iTipoPrestador, 2);
    EXPECT_EQ(sCGCPrestador, "12345678909");
    EXPECT_EQ(sRespInfoPrestador, "");
    EXPECT_EQ(sEnderecoPrestador, "R. Um, 10");
    EXPECT_EQ(sTelefonePrestador, "1133334444");
    EXPECT_EQ(sCidadePrestador, "São Paulo");
    EXPECT_EQ(iTipoRelat, 1);
    // The default code carries the provider number: 000123 gives 020001230001 here, and 000456
    // gives 020004560001 in the validation test.
    EXPECT_EQ(sCodigoNubrixel, "020001230001") << "o código padrão da troca de documentos";
    EXPECT_EQ(sCodigoNubrixelGravado, "");
    EXPECT_TRUE(bFormataNome);
    // The expected order: the parameter file's Controle tag is rewritten, the folders are shown
    // for type 2, and the client is prepared. Then the user code is read, and finally registration
    // and validation run.
    EXPECT_EQ(m_servicos->chamadas, QStringList({"gravaStringXML:Controle=", "ControlaAcessoPastas:2",
                                                 "pastasNubrixel", "pegaStringXML:CodUsuario",
                                                 "RegistraParametrosNubrixel", "ValidaPrestadorNubrixel"}));
    EXPECT_TRUE(bdPrestador.escalar("SELECT codigoNubrixel FROM Prestador").isNull())
        << "o padrão não é gravado";
    EXPECT_FALSE(bUsuarioNubrixelValido);
    EXPECT_EQ(arquivoReanaliseXML, caminhoAplicacao + "reanalisexml.txt");
    EXPECT_EQ(arquivoAuditoriaXML, caminhoAplicacao + "auditoriaxml.txt");
    EXPECT_TRUE(QFileInfo(pastaPDFTemp).isDir()) << "criaConfiguracaoLaudosOnline correu";
}

// The start-up validates a provider once: reopening the provider validated last (same user code
// and password) keeps that validation's outcome and ticket; another password, another provider,
// or an opening after the start-up asks the server again.
TEST_F(AbreBanco, NoInicioCadaPrestadorEValidadoUmaVez) {
    // Counts validations, accepts only the password "certa", and sets a numbered ticket only on
    // acceptance.
    struct Validacoes : ServicosGravados {
        int vezes = 0;
        void ValidaPrestadorNubrixel() override {
            ServicosGravados::ValidaPrestadorNubrixel();
            ++vezes;
            // As the service's validation does: only an accepted one sets the ticket, a refused one
            // leaves whatever was there.
            bUsuarioNubrixelValido = sSenhaNubrixel == "certa";
            if (bUsuarioNubrixelValido)
                sTicketRequisicao = "TICKET" + QString::number(vezes);
        }
    };
    auto servicos = std::make_shared<Validacoes>();
    defineServicosAbertura(servicos);
    DadosPrestador outro;
    outro.numero = "000456";
    criaPrestador(outro, false);
    criaPrestador();
    // The first opening adds the password column, so the UPDATE below has a column to set.
    ASSERT_TRUE(AbreBD()); // the password's column added by the first opening
    sql(arquivoPrestador(), "UPDATE Prestador SET senhaNubrixel = 'certa'");
    // Counts start from zero after that preliminary opening.
    servicos->vezes = 0;
    servicos->chamadas.clear();
    const auto registros = [&] { return int(servicos->chamadas.count("RegistraParametrosNubrixel")); };
    {
        ValidacaoUnicaNoInicio inicio;
        // Two openings inside the start-up on the same provider and password validate only once
        // and keep TICKET1.
        ASSERT_TRUE(AbreBD());
        ASSERT_TRUE(AbreBD());
        EXPECT_EQ(servicos->vezes, 1);
        EXPECT_EQ(registros(), 1);
        EXPECT_TRUE(bUsuarioNubrixelValido);
        EXPECT_EQ(sTicketRequisicao, "TICKET1");

        // A failed validation stands as well: not asked again in the same start.
        sql(arquivoPrestador(), "UPDATE Prestador SET senhaNubrixel = 'errada'");
        ASSERT_TRUE(AbreBD());
        ASSERT_TRUE(AbreBD());
        EXPECT_EQ(servicos->vezes, 2) << "another password";
        EXPECT_FALSE(bUsuarioNubrixelValido);
        EXPECT_EQ(sTicketRequisicao, "");

        // The comparison is 1 for the row with that number and 0 for the others, so only 000456 is
        // current.
        sql(arquivoConfiguracao(), "UPDATE Prestadores SET Atual = (Numero = '000456')");
        ASSERT_TRUE(AbreBD());
        EXPECT_EQ(sCodigoNubrixel, "020004560001");
        EXPECT_EQ(servicos->vezes, 3) << "another provider";

        sql(arquivoConfiguracao(), "UPDATE Prestadores SET Atual = (Numero = '000123')");
        sql(arquivoPrestador(), "UPDATE Prestador SET senhaNubrixel = 'certa'");
        ASSERT_TRUE(AbreBD());
        // The first provider again, after another was validated, counts as a new validation and
        // gets a new ticket.
        EXPECT_EQ(servicos->vezes, 4) << "back to the first one, after another: its ticket is gone";
        EXPECT_TRUE(bUsuarioNubrixelValido);
        EXPECT_EQ(sTicketRequisicao, "TICKET4");
        ASSERT_TRUE(AbreBD());
        EXPECT_EQ(servicos->vezes, 4);
        EXPECT_EQ(sTicketRequisicao, "TICKET4");
    }
    // Once `inicio` is destroyed, every opening validates again.
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(servicos->vezes, 5) << "after the start-up every opening validates";
    EXPECT_EQ(registros(), 5);
    EXPECT_EQ(sTicketRequisicao, "TICKET5");
    // Another provider whose own validation fails never keeps the ticket of the one before.
    sql(arquivoConfiguracao(), "UPDATE Prestadores SET Atual = (Numero = '000456')");
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(servicos->vezes, 6);
    EXPECT_FALSE(bUsuarioNubrixelValido);
    EXPECT_EQ(sTicketRequisicao, "");
    // The fixture's own recording services are installed back for the tests that follow.
    defineServicosAbertura(m_servicos);
}

TEST_F(AbreBanco, CNPJValidoComZerosAEsquerdaFicaComQuatorzeDigitos) {
    DadosPrestador d;
    // Padded to 14 digits, 191 is a valid CNPJ, so it is kept padded, unlike the eleven-digit
    // value in the test above.
    d.cgc = 191; // 00.000.000/0001-91
    criaPrestador(d);
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(sCGCPrestador, "00000000000191");
}

TEST_F(AbreBanco, CodigoDoArquivoDeParametros) {
    struct Caso {
        QString doArquivo;
        QString esperado;
        bool gravado;
    };
    // Stored and read back as written, which shows that the code reaches the database as a bound
    // value and not as statement text.
    const QString injecao = "1'); DROP TABLE Prestador; --";
    // A twelve-digit code from the file is used and stored. Blanks, letters and the not-found
    // answer fall back to the default and store nothing.
    for (const Caso& c : {Caso{"123456780001", "123456780001", true}, Caso{"   ", "020001230001", false},
                          Caso{"xXxXxXxXxX01", "020001230001", false},
                          Caso{NaoEncontradoXML, "020001230001", false}, Caso{injecao, injecao, true}}) {
        SCOPED_TRACE(c.doArquivo.toStdString());
        // Each case starts from a fresh installation, so no code is stored beforehand.
        ReiniciaBancos();
        QDir(caminho("Dados")).removeRecursively();
        criaPrestador();
        m_servicos->codUsuario = c.doArquivo;
        ASSERT_TRUE(AbreBD());
        EXPECT_EQ(sCodigoNubrixel, c.esperado);
        const QVariant gravado = bdPrestador.escalar("SELECT codigoNubrixel FROM Prestador");
        EXPECT_EQ(gravado.isNull(), !c.gravado);
        if (c.gravado) {
            EXPECT_EQ(gravado.toString(), c.esperado);
        }
    }
    // A code already stored is used as it is and the file is not read.
    m_servicos->chamadas.clear();
    // The code stored by the last case is used, so the parameter file's user code is not read
    // again.
    ASSERT_TRUE(AbreBD());
    EXPECT_FALSE(m_servicos->chamadas.contains("pegaStringXML:CodUsuario"));
}

TEST_F(AbreBanco, SemLinhaDePrestadorMostraSoConsultas) {
    DadosPrestador d;
    // Without a row in Prestador the report type becomes 0, only consultation notes are shown
    // (-1), and the parameter file is never rewritten.
    d.linha = false;
    criaPrestador(d);
    // Set to 7 beforehand so that the reset to 0 is visible.
    iTipoRelat = 7;
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(iTipoRelat, 0);
    EXPECT_TRUE(m_servicos->chamadas.contains("ControlaAcessoPastas:-1"));
    EXPECT_FALSE(m_servicos->chamadas.join(' ').contains("gravaStringXML"));
}

TEST_F(AbreBanco, PrestadorAtualEscolheOArquivo) {
    DadosPrestador a, b;
    b.numero = "000456";
    criaPrestador(a, true);
    criaPrestador(b, true);
    ASSERT_TRUE(AbreBD());
    // With two rows marked current, the one read last wins.
    EXPECT_EQ(caminhoBDPrestador, arquivoPrestador("000456")) << "de dois marcados vale o último lido";
    EXPECT_EQ(iQtdPrestadores, 2);

    // Rows but none current: no provider database, never the one opened before.
    sql(arquivoConfiguracao(), "UPDATE Prestadores SET Atual = 0");
    EXPECT_FALSE(AbreBD());
    EXPECT_TRUE(caminhoBDPrestador.isEmpty());
    EXPECT_FALSE(bdPrestador.aberto());
    EXPECT_EQ(dialogos().mensagens(), QStringList{"O arquivo do Banco de Dados não foi encontrado."});

    // A folder name that would leave the data folder is refused.
    dialogos().limpa();
    // The provider number names the folder, so '../x' must be refused (error 52) instead of
    // opening a file outside the data folder.
    sql(arquivoConfiguracao(), "UPDATE Prestadores SET Atual = 1, Numero = '../x' WHERE Numero = '000123'");
    dialogos().respondeErro(false);
    EXPECT_FALSE(AbreBD());
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].erro.codigo, "52");
}

TEST_F(AbreBanco, PalavrasDaFormatacaoDeNomes) {
    criaPrestador();
    ASSERT_TRUE(AbreBD());
    // Each of the 21 words appears in upper and in lower case, as DA/da.
    ASSERT_EQ(colPreposicoes.size(), 2 * 21); // the words of the delivery
    EXPECT_EQ(colPreposicoes.mid(0, 4), QStringList({"DA", "da", "DAS", "das"}));
    EXPECT_EQ(LePreposicoes(), colPreposicoes);
    // The table is kept: the next opening loads the same words.
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(colPreposicoes.size(), 2 * 21);

    FechaBancos();
    // A NULL NmOriginal makes the loading of the words fail with error 94, and the error window
    // shows the statement that read them.
    sql(arquivoPrestador(), "INSERT INTO Preposicoes (NmOriginal, NmCorreto) VALUES (NULL, 'x')");
    dialogos().respondeErro(false);
    EXPECT_FALSE(AbreBD());
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].erro.codigo, "94");
    EXPECT_EQ(dialogos().exibidas()[0].erro.sql, "SELECT * FROM Preposicoes");
}

TEST_F(AbreBanco, RelacaoAntigaDoLaboratorioSaiUmaVez) {
    // The older layout has a foreign key from TempRelacaoConta to AbaPrecSol and three-character
    // laboratory codes. The opening must drop the relation, widen the codes to TEXT(5), keep the
    // data and the unique index, and leave a second opening with nothing to change.
    const QString arquivo = criaPrestador();
    // An older database: the relation, and laboratory codes of three characters.
    sql(arquivo,
        "DROP TABLE TempRelacaoConta; DROP TABLE AbaPrecSol;"
        "CREATE TABLE AbaPrecSol (CodLabo TEXT(3), CodMedi TEXT(5), CodApre TEXT(5));"
        "CREATE UNIQUE INDEX AbaPrecSol_Chave ON AbaPrecSol (CodLabo, CodMedi, CodApre);"
        "CREATE TABLE TempRelacaoConta (Ano INTEGER, BI_Labo TEXT(3), BI_Medi TEXT(5), BI_Apre TEXT(5), "
        "CONSTRAINT TempRelacaoContaAbaPrecSol1 FOREIGN KEY (BI_Labo, BI_Medi, BI_Apre) "
        "REFERENCES AbaPrecSol (CodLabo, CodMedi, CodApre));"
        "INSERT INTO AbaPrecSol VALUES ('001', '00012', 'AB');"
        "INSERT INTO TempRelacaoConta VALUES (2026, '001', '00012', 'AB');");
    ASSERT_TRUE(AbreBD());
    EXPECT_FALSE(bdPrestador.definicao("TempRelacaoConta").contains("TempRelacaoContaAbaPrecSol1"));
    auto tipo = [](const QString& tabela, const QString& campo) {
        for (const auto& c : bdPrestador.infoCampos(tabela))
            if (c.nome == campo)
                return c.tipo;
        return QString();
    };
    EXPECT_EQ(tipo("TempRelacaoConta", "BI_Labo"), "TEXT(5)");
    EXPECT_EQ(tipo("AbaPrecSol", "CodLabo"), "TEXT(5)");
    EXPECT_EQ(tipo("DespesasAmbu", "BI_Labo"), "TEXT(5)");
    EXPECT_EQ(tipo("DespesasHosp", "BI_Labo"), "TEXT(5)");
    EXPECT_TRUE(bdPrestador.existeCampo("unidadeMedida", "DespesasHosp")) << "as colunas novas ficam";
    EXPECT_EQ(bdPrestador.escalar("SELECT BI_Labo FROM TempRelacaoConta").toString(), "001");
    // The unique index must survive the rebuild: a duplicate key has to raise 3022.
    try {
        bdPrestador.executa("INSERT INTO AbaPrecSol VALUES ('001', '00012', 'AB')");
        ADD_FAILURE() << "o índice único se perdeu";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 3022);
    }
    FechaBancos();
    const QStringList antes = definicoes(arquivo);
    ASSERT_TRUE(AbreBD());
    FechaBancos();
    EXPECT_EQ(definicoes(arquivo), antes);
}

// The tables the laboratory-code change rebuilds come out as the template makes them: the same
// columns (types, NOT NULL, defaults, key), the same indexes and no relation. The older
// database is the template as a first opening leaves it, with the relation and
// three-character laboratory codes put back.
TEST_F(AbreBanco, TabelaRefeitaPelaAtualizacaoIgualADoModelo) {
    const QString arquivo = criaPrestador();
    ASSERT_TRUE(AbreBD());
    FechaBancos();
    // The relation's table last: renaming the table it names would rename it in the relation.
    const QStringList tabelas = {"AbaPrecSol", "DespesasAmbu", "DespesasHosp", "TempRelacaoConta"};
    // Gathers a table's columns (hidden ones included), its indexes with their key columns, order
    // and collation, and its foreign keys, each row tagged with its kind, so that two layouts
    // compare row by row.
    const auto esquemaDe = [&](const QString& tabela) {
        QList<QStringList> r =
            linhas(arquivo,
                   "SELECT 'coluna', cid, name, type, \"notnull\", ifnull(dflt_value, '-'), pk, "
                   "hidden FROM pragma_table_xinfo(?) ORDER BY cid",
                   {tabela});
        r += linhas(
            arquivo,
            "SELECT 'índice', l.name, l.\"unique\", l.origin, l.partial, group_concat(i.name || ' ' || "
            "i.\"desc\" || ' ' || ifnull(i.coll, ''), ', ') FROM pragma_index_list(?) l, "
            "pragma_index_xinfo(l.name) i WHERE i.key = 1 GROUP BY l.name ORDER BY l.name",
            {tabela});
        r += linhas(arquivo, "SELECT 'relação', \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?)",
                    {tabela});
        return r;
    };
    QHash<QString, QList<QStringList>> modelo;
    for (const QString& t : tabelas) {
        modelo[t] = esquemaDe(t);
        ASSERT_FALSE(modelo[t].isEmpty()) << t.toStdString();
    }
    // The template's key columns carry NOT NULL, so the comparison would catch a rebuild that lost
    // it.
    ASSERT_TRUE(std::any_of(modelo["DespesasAmbu"].cbegin(), modelo["DespesasAmbu"].cend(),
                            [](const QStringList& l) { return l[0] == "coluna" && l[4] == "1"; }))
        << "the template's key columns are NOT NULL";

    // The older tables, made from the template's own statements.
    for (const QString& t : tabelas) {
        // Each table is renamed, made again from the template's own statement with TEXT(3), and
        // filled from the old copy, which is then dropped. Its indexes are made again because they
        // leave with the dropped table.
        QString criacao =
            linhas(arquivo, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {t})[0][0];
        criacao.replace("\"BI_Labo\" TEXT(5)", "\"BI_Labo\" TEXT(3)");
        criacao.replace("\"CodLabo\" TEXT(5)", "\"CodLabo\" TEXT(3)");
        ASSERT_TRUE(criacao.contains("TEXT(3)")) << criacao.toStdString();
        if (t == "TempRelacaoConta") {
            // The closing parenthesis is removed so that the constraint can go inside the column
            // list.
            criacao.chop(1);
            criacao += ", CONSTRAINT TempRelacaoContaAbaPrecSol1 FOREIGN KEY (BI_Labo, BI_Medi, BI_Apre) "
                       "REFERENCES AbaPrecSol (CodLabo, CodMedi, CodApre))";
        }
        QString script = "ALTER TABLE \"" + t + "\" RENAME TO Velha; " + criacao + "; INSERT INTO \"" + t +
                         "\" SELECT * FROM Velha; DROP TABLE Velha; ";
        for (const QStringList& i : linhas(
                 arquivo,
                 "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql NOT NULL", {t}))
            script += i[0] + "; ";
        sql(arquivo, script);
    }
    ASSERT_TRUE(definicoes(arquivo).join(' ').contains("TempRelacaoContaAbaPrecSol1"));
    // A row that the rebuild must carry over unchanged.
    sql(arquivo, "INSERT INTO AbaPrecSol (CodLabo, CodMedi, CodApre) VALUES ('001', '00012', 'AB')");

    ASSERT_TRUE(AbreBD());
    FechaBancos();
    for (const QString& t : tabelas)
        EXPECT_EQ(esquemaDe(t), modelo[t]) << t.toStdString();
    EXPECT_EQ(linhas(arquivo, "SELECT CodLabo, CodMedi, CodApre FROM AbaPrecSol"),
              (QList<QStringList>{{"001", "00012", "AB"}}));
}

// Damage that the opening meets: an index page of Versao, read by the version check.
void DanificaIndiceVersao(AmbientePrograma& t, const QString& arquivo) {
    // The added column and index give Versao an index page. That page is then overwritten with
    // 0xff bytes; SQLite numbers pages from 1, hence the pagina - 1.
    t.sql(arquivo,
          "ALTER TABLE Versao ADD COLUMN Observacao TEXT; CREATE INDEX Versao_Numero ON Versao (Numero)");
    const int pagina =
        t.linhas(arquivo, "SELECT rootpage FROM sqlite_master WHERE name = 'Versao_Numero'")[0][0].toInt();
    const int tamanho = t.linhas(arquivo, "PRAGMA page_size")[0][0].toInt();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(qint64(pagina - 1) * tamanho);
    f.write(QByteArray(tamanho, '\xff'));
}

TEST_F(AbreBanco, ArquivoDanificadoEReparadoUmaVezDepoisDoSim) {
    const QString arquivo = criaPrestador();
    DanificaIndiceVersao(*this, arquivo);
    // A row in another table that the repair must keep.
    sql(arquivo, "INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (0, 25, 2026, 11, 7, 1)");
    dialogos().responde(Resposta::Sim);
    ASSERT_TRUE(AbreBD());
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "O arquivo de banco de dados está corrompido. Deseja repará-lo?");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Pergunta);
    EXPECT_EQ(dialogos().exibidas()[0].botoes, Botoes::SimNao);
    // After the repair the version row and the NotaDes row both read back.
    EXPECT_EQ(bdPrestador.escalar("SELECT Numero FROM Versao").toLongLong(), 6120000);
    EXPECT_EQ(bdPrestador.escalar("SELECT count(*) FROM NotaDes").toInt(), 1);
    FechaBancos();
    // The repaired file passes the integrity check, its damaged index exists again, and no
    // BDAuxiliar.mdb is left in the folder.
    EXPECT_EQ(linhas(arquivo, "PRAGMA integrity_check"), QList<QStringList>{{"ok"}});
    EXPECT_FALSE(definicoes(arquivo).filter("Versao_Numero").isEmpty()) << "o índice foi refeito";
    EXPECT_FALSE(QFile::exists(caminho("BDAuxiliar.mdb")));
}

TEST_F(AbreBanco, ArquivoDanificadoComNaoDaFalsoSemMaisNada) {
    const QString arquivo = criaPrestador();
    DanificaIndiceVersao(*this, arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes before the opening, to prove that Não leaves the file untouched.
    const QByteArray antes = f.readAll();
    f.close();
    dialogos().responde(Resposta::Nao);
    EXPECT_FALSE(AbreBD());
    EXPECT_EQ(dialogos().exibidas().size(), 1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes) << "o arquivo fica como estava";
}

TEST_F(AbreBanco, ReparoQueFalhaVaiParaAJanelaDeErroEOArquivoFica) {
    const QString arquivo = criaPrestador();
    QFile f(arquivo);
    // 8192 'z' bytes are not a database at all, so the repair accepted with Sim fails with 3049
    // and the file keeps its size.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(8192, 'z'));
    f.close();
    dialogos().responde(Resposta::Sim).respondeErro(false);
    EXPECT_FALSE(AbreBD());
    ASSERT_EQ(dialogos().exibidas().size(), 2);
    EXPECT_EQ(dialogos().exibidas()[1].tipo, Exibicao::Erro);
    EXPECT_EQ(dialogos().exibidas()[1].erro.codigo, "3049");
    EXPECT_EQ(QFileInfo(arquivo).size(), 8192) << "nada substituiu o arquivo";
    EXPECT_FALSE(QFile::exists(caminho("BDAuxiliar.mdb")));
}

} // namespace
