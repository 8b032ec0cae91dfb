// The insurer's delivered data: what a new configuration database, provider template and
// provider database get from the program's delivery, the insurer's own files taking its place,
// a damaged file refused with its name and line, and the reading of disease-code lists.
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/LeitorLinhas.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Entrega.h"
#include "program/core/bd/Esquema.h"
#include "program/core/tests/MudancasNaLeitura.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zub;
using namespace zub::teste;

namespace {

class Entrega : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        qputenv("ZUBWIN_ENTREGA", ZUB_ENTREGA_PROGRAMA);
    }
    QStringList coluna(const QString& arquivo, const QString& consulta, const Parametros& p = {}) {
        QStringList r;
        for (const QStringList& l : linhas(arquivo, consulta, p))
            r << l.join(QLatin1Char('|'));
        return r;
    }
    void gravaEntrega(const QString& nome, const QByteArray& conteudo) {
        QDir().mkpath(caminho("entrega"));
        gravaArquivo(QStringLiteral("entrega/") + nome, conteudo);
    }
};

TEST_F(Entrega, BancoDeConfiguracaoNovoTrazTiposGeralEListas) {
    ASSERT_TRUE(CriaBancosIniciais());
    const QString cfg = arquivoConfiguracao();
    // The types the provider forms offer: every one bills at least one kind.
    const QStringList tipos = coluna(
        cfg, "SELECT Codigo FROM TipoPrestador WHERE (TR25 or TR35 or TR55 or TR75 or TR85) ORDER BY Codigo");
    EXPECT_EQ(tipos, QStringList({"01", "02", "03", "04", "05", "06", "07"}));
    EXPECT_EQ(coluna(cfg, "SELECT Descricao FROM TipoPrestador WHERE Codigo = '04'"),
              QStringList{"Laboratório"});
    EXPECT_EQ(coluna(cfg, "SELECT TR || Campo || Valor FROM Geral ORDER BY TR"),
              QStringList({"25Validade1", "35Validade1", "55Validade1", "75Sequencia52", "85Sequencia52"}));
    // Each of the 18 lists of the parametrisation has codes.
    const struct {
        int tr;
        const char* lista;
    } listas[] = {{35, "HonMtMd"},    {55, "HonMtMd"}, {75, "Auxiliar"}, {75, "MotCobr"},    {75, "Urgencia"},
                  {75, "ViasAcesso"}, {76, "HonMtMd"}, {76, "Urgencia"}, {77, "HonMtMd"},    {77, "Urgencia"},
                  {85, "Auxiliar"},   {85, "MotCobr"}, {85, "Urgencia"}, {85, "ViasAcesso"}, {86, "HonMtMd"},
                  {86, "Urgencia"},   {87, "HonMtMd"}, {87, "Urgencia"}};
    for (const auto& l : listas)
        EXPECT_FALSE(
            coluna(cfg, "SELECT Valor FROM ConfigDados WHERE TR = ? AND DescrDado = ?", {l.tr, l.lista})
                .isEmpty())
            << l.tr << " " << l.lista;
    EXPECT_EQ(coluna(cfg, "SELECT COUNT(DISTINCT TR || DescrDado) FROM ConfigDados"), QStringList{"18"});
    // The sheets' material lists are the codes the bill files total as material and medicine.
    for (int tr : {76, 86})
        EXPECT_EQ(
            coluna(cfg, "SELECT Valor FROM ConfigDados WHERE TR = ? AND DescrDado = 'HonMtMd' ORDER BY Valor",
                   {tr}),
            QStringList({"00000701", "00008001", "00009997"}));
    for (int tr : {77, 87})
        EXPECT_EQ(coluna(cfg, "SELECT Valor FROM ConfigDados WHERE TR = ? AND DescrDado = 'HonMtMd'", {tr}),
                  QStringList{"32200005"});
    // The first fee line needs an assistant code that includes the main physician.
    EXPECT_EQ(
        coluna(cfg,
               "SELECT TR || Valor FROM ConfigDados WHERE DescrDado = 'Auxiliar' AND Flag = 1 ORDER BY TR"),
        QStringList({"7500", "8500"}));
    EXPECT_EQ(
        coluna(cfg,
               "SELECT Descricao FROM ConfigDados WHERE TR = 75 AND DescrDado = 'MotCobr' AND Valor = '4'"),
        QStringList{"Óbito"});

    // The provider template: the words of Preposicoes; no disease list delivered, no codes.
    EXPECT_EQ(coluna(ModeloPrestador(), "SELECT COUNT(*) FROM Preposicoes"), QStringList{"21"});
    EXPECT_EQ(coluna(ModeloPrestador(), "SELECT NmCorreto FROM Preposicoes WHERE NmOriginal = 'LTDA'"),
              QStringList{"Ltda"});
    EXPECT_EQ(coluna(ModeloPrestador(), "SELECT COUNT(*) FROM CodCID"), QStringList{"0"});
}

TEST_F(Entrega, BancoDoPrestadorAbertoPelaPrimeiraVezRecebeAsUnidades) {
    criaPrestador();
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM UnidadeMedida").toInt(), 19);
    EXPECT_EQ(bdPrestador.escalar("SELECT descricaoUnidade FROM UnidadeMedida WHERE codigoUnidade = '001'")
                  .toString(),
              "Ampola");
    // The units the user replaced stay as they are at the next opening.
    bdPrestador.executa("DELETE FROM UnidadeMedida WHERE codigoUnidade <> '001'");
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM UnidadeMedida").toInt(), 1);
}

// Where the spelling dictionary is not installed, the program's own delivered files are still
// read as written, without a question (none can be asked at the start): each is UTF-8 by its
// byte-order mark, not by its words ("Cirurgião-dentista" is "CirurgiÃ£o" in Windows-1252, which
// only a word would decide). The configuration and the provider database are made from them.
TEST_F(Entrega, ArquivosEntreguesLidosComoEscritosSemDicionario) {
    struct Dicionario {
        QString antes = leitor_linhas::DicionarioPtBr();
        ~Dicionario() { leitor_linhas::UsaDicionarioPtBr(antes); }
    } volta;
    leitor_linhas::UsaDicionarioPtBr(caminho("sem-dicionario/pt_BR"));
    ASSERT_FALSE(leitor_linhas::DicionarioInstalado());
    const QFileInfoList arquivos =
        QDir(QStringLiteral(ZUB_ENTREGA_PROGRAMA)).entryInfoList({QStringLiteral("*.csv")}, QDir::Files);
    ASSERT_GE(arquivos.size(), 5);
    for (const QFileInfo& f : arquivos) {
        SCOPED_TRACE(f.fileName().toStdString());
        try {
            LeitorLinhas leitor(f.filePath());
            QString l;
            while (leitor.proxima(l)) {
            }
            EXPECT_TRUE(leitor.utf8());
        } catch (const Erro& e) {
            ADD_FAILURE() << e.descricao().toStdString();
        }
    }
    ASSERT_TRUE(CriaBancosIniciais());
    EXPECT_EQ(coluna(arquivoConfiguracao(), "SELECT Descricao FROM TipoPrestador WHERE Codigo = '07'"),
              QStringList{"Cirurgião-dentista"});
    criaPrestador();
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM UnidadeMedida").toInt(), 19);
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

TEST_F(Entrega, ArquivosDaOperadoraNaPastaDoProgramaTomamOLugar) {
    gravaEntrega("tipoprestador.csv", "# a operadora\r\nCodigo;Descricao;CGC;CPF;TR25;TR35;TR55;TR75;TR85\r\n"
                                      "09;Cl\xEDnica Odontol\xF3gica;1;1;1;0;0;0;0\r\n");
    gravaEntrega("CodCID.txt", "CodCID;Descricao\r\nA00;C\xF3lera\r\nj18.9;Pneumonia\r\nA00\r\n");
    ASSERT_TRUE(CriaBancosIniciais());
    // Windows-1252 read as such; the other tables from the program's delivery.
    EXPECT_EQ(coluna(arquivoConfiguracao(), "SELECT Codigo || Descricao || TR25 || TR35 FROM TipoPrestador"),
              QStringList{"09Clínica Odontológica10"});
    EXPECT_EQ(coluna(arquivoConfiguracao(), "SELECT COUNT(*) FROM Geral"), QStringList{"5"});
    EXPECT_EQ(coluna(ModeloPrestador(), "SELECT CodCID FROM CodCID ORDER BY rowid"),
              QStringList({"A00", "J18.9"}));
}

// The insurer's list put in place after the first start reaches a provider database whose
// table is still empty, at its opening; a table with codes is left as it is.
TEST_F(Entrega, ListaDeCIDColocadaDepoisChegaNaAbertura) {
    criaPrestador();
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM CodCID").toInt(), 0);
    gravaEntrega("CodCID.txt", "J18\r\nK35\r\n");
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(coluna(arquivoPrestador(), "SELECT CodCID FROM CodCID ORDER BY rowid"),
              QStringList({"J18", "K35"}));
    gravaEntrega("CodCID.txt", "A00\r\n");
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(coluna(arquivoPrestador(), "SELECT CodCID FROM CodCID ORDER BY rowid"),
              QStringList({"J18", "K35"}));
}

TEST_F(Entrega, ArquivoDanificadoNaoDeixaBancoPelaMetade) {
    const struct {
        const char* conteudo;
        const char* esperado;
    } casos[] = {
        {"TR;Campo\r\n25;Validade\r\n", "linha 1: as colunas devem ser TR;Campo;Valor."},
        {"# x\r\nTR;Campo;Valor\r\n25;Validade;1\r\n35;Validade\r\n", "linha 4: 2 campos em vez de 3."},
    };
    QDir().mkpath(caminho("Dados"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conteudo);
        gravaEntrega("Geral.csv", c.conteudo);
        try {
            CriaModeloConfiguracao(arquivoConfiguracao());
            ADD_FAILURE() << "aceitou o arquivo";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), 321);
            EXPECT_TRUE(e.descricao().endsWith(QString::fromUtf8(c.esperado))) << e.descricao().toStdString();
            EXPECT_TRUE(e.descricao().contains(caminho("entrega/Geral.csv"))) << e.descricao().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(arquivoConfiguracao()));
    }
}

// An installation without its delivered data: the configuration database is made, and the
// user is told what is missing and where it was looked for.
TEST_F(Entrega, SemOsArquivosAvisaOndeProcurou) {
    qputenv("ZUBWIN_ENTREGA", QFile::encodeName(caminho("nada")));
    ASSERT_TRUE(CriaBancosIniciais());
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    const auto& e = dialogos().exibidas()[0];
    EXPECT_EQ(e.titulo, "Dados da operadora");
    EXPECT_EQ(e.icone, Icone::Exclamacao);
    EXPECT_TRUE(
        e.texto.startsWith("Os dados entregues pela operadora não foram encontrados (TipoPrestador.csv, "
                           "Geral.csv, ConfigDados.csv) nem em " +
                           caminho("entrega/") + " nem em " + caminho("nada/")))
        << e.texto.toStdString();
    EXPECT_EQ(coluna(arquivoConfiguracao(), "SELECT COUNT(*) FROM TipoPrestador"), QStringList{"0"});
    // With the delivery, no word.
    dialogos().limpa();
    QFile::remove(arquivoConfiguracao());
    qputenv("ZUBWIN_ENTREGA", ZUB_ENTREGA_PROGRAMA);
    ASSERT_TRUE(CriaBancosIniciais());
    EXPECT_TRUE(dialogos().exibidas().isEmpty());
}

// Every field of a delivered file is checked: a number that is none or out of its range, a
// text the files cannot carry or wider than its column, a code that is not digits of its width,
// a flag that is neither, a row of one field more or less, or a key an earlier row gave refuses
// the whole file, naming the file, the line and the column; nothing of it is loaded and the
// database is not made.
TEST_F(Entrega, CampoQueNaoServeRecusaOArquivoInteiro) {
    const QByteArray tipos = "Codigo;Descricao;CGC;CPF;TR25;TR35;TR55;TR75;TR85\r\n";
    const QByteArray dados = "TR;DescrDado;Valor;Descricao;Flag\r\n";
    const struct {
        const char* arquivo;
        QByteArray conteudo;
        const char* esperado;
    } casos[] = {
        {"Geral.csv", "TR;Campo;Valor\r\n25;Validade;1\r\n25;Validade;abc\r\n",
         "linha 3: coluna 3 (Valor): \"abc\" não é um número inteiro."},
        {"Geral.csv", "TR;Campo;Valor\r\n35;Sequencia;1e308\r\n",
         "linha 2: coluna 3 (Valor): \"1e308\" não é um número inteiro."},
        {"Geral.csv", "TR;Campo;Valor\r\n35;Sequencia;2147483648\r\n",
         "linha 2: coluna 3 (Valor): 2147483648 fora de 0 a 2147483647."},
        // Too long for 64 bits: refused, never read as 0.
        {"Geral.csv", "TR;Campo;Valor\r\n35;Sequencia;9999999999999999999\r\n",
         "linha 2: coluna 3 (Valor): 9999999999999999999 fora de 0 a 2147483647."},
        {"Geral.csv", "TR;Campo;Valor\r\n35;Sequencia;99999999999999999999\r\n",
         "linha 2: coluna 3 (Valor): 99999999999999999999 fora de 0 a 2147483647."},
        {"Geral.csv", "TR;Campo;Valor\r\n35;Sequencia;-1\r\n",
         "linha 2: coluna 3 (Valor): -1 fora de 0 a 2147483647."},
        {"Geral.csv", "TR;Campo;Valor\r\n100;Sequencia;1\r\n", "linha 2: coluna 1 (TR): 100 fora de 0 a 99."},
        {"Geral.csv", "TR;Campo;Valor\r\n;Sequencia;1\r\n",
         "linha 2: coluna 1 (TR): \"\" não é um número inteiro."},
        {"Geral.csv", "TR;Campo;Valor\r\n25;Validade;1;2\r\n", "linha 2: 4 campos em vez de 3."},
        {"Geral.csv", "TR;Campo;Valor\r\n25;Val\x80;1\r\n",
         "linha 2: coluna 2 (Campo): o caractere \"€\", que os arquivos não levam."},
        {"Geral.csv", QByteArray("TR;Campo;Valor\r\n25;V\0G;1\r\n", 26),
         "linha 2: coluna 2 (Campo): um caractere de controle (código 0)."},
        {"Geral.csv", "TR;Campo;Valor\r\n25;ValidadeValidadeValid;1\r\n",
         "linha 2: coluna 2 (Campo): \"ValidadeValidadeVali...\" tem 21 caracteres, mais que os 20 da "
         "coluna."},
        // The same key twice, a number by its value and a text in any case.
        {"Geral.csv", "TR;Campo;Valor\r\n25;Validade;1\r\n35;Validade;1\r\n025;VALIDADE;2\r\n",
         "linha 4: a chave TR;Campo (025;VALIDADE) já veio na linha 2."},
        {"ConfigDados.csv", dados + "35;HonMtMd;1;Medicamentos;talvez\r\n",
         "linha 2: coluna 5 (Flag): \"talvez\" não é 0 nem 1."},
        {"ConfigDados.csv", dados + "35;HonMtMd;1;Medi\x1b;0\r\n",
         "linha 2: coluna 4 (Descricao): um caractere de controle (código 27)."},
        {"ConfigDados.csv", dados + "35;HonMtMd;1;Medicamentos e materiais;0\r\n",
         "linha 2: coluna 4 (Descricao): \"Medicamentos e mater...\" tem 24 caracteres, mais que os 20 da "
         "coluna."},
        {"ConfigDados.csv", dados + "75;Outra;123456789012;Doze;0\r\n",
         "linha 2: coluna 3 (Valor): \"123456789012\" tem 12 caracteres, mais que os 10 da coluna."},
        // Each list's codes are digits of its width: the billing files carry them so.
        {"ConfigDados.csv", dados + "75;MotCobr;1;Alta;0\r\n75;MotCobr;12;Doze;0\r\n",
         "linha 3: coluna 3 (Valor): \"12\" não é um código da lista MotCobr, que tem até 1 algarismo."},
        {"ConfigDados.csv", dados + "35;HonMtMd;000007010;Medicamentos;0\r\n",
         "linha 2: coluna 3 (Valor): \"000007010\" não é um código da lista HonMtMd, que tem até 8 "
         "algarismos."},
        {"ConfigDados.csv", dados + "75;Urgencia;0A;Eletivo;0\r\n",
         "linha 2: coluna 3 (Valor): \"0A\" não é um código da lista Urgencia, que tem até 2 algarismos."},
        {"ConfigDados.csv",
         dados + "75;Urgencia;01;Urgência;0\r\n85;Urgencia;01;Urgência;0\r\n75;Urgencia;1;Outra;0\r\n",
         "linha 4: a chave TR;DescrDado;Valor (75;Urgencia;1) já veio na linha 2."},
        {"TipoPrestador.csv", tipos + "01;M;0;1;1;1;0;0\r\n", "linha 2: 8 campos em vez de 9."},
        {"TipoPrestador.csv", tipos + "01;M;0;1;1;1;0;0;0;0\r\n", "linha 2: 10 campos em vez de 9."},
        {"TipoPrestador.csv", tipos + "001;M;0;1;1;1;0;0;0\r\n",
         "linha 2: coluna 1 (Codigo): \"001\" não é um código de até 2 algarismos."},
        {"TipoPrestador.csv", tipos + "M1;M;0;1;1;1;0;0;0\r\n",
         "linha 2: coluna 1 (Codigo): \"M1\" não é um código de até 2 algarismos."},
        {"TipoPrestador.csv", tipos + "01;Clínica de exames de imagem SAS;0;1;1;1;0;0;0\r\n",
         "linha 2: coluna 2 (Descricao): \"Clínica de exames de...\" tem 31 caracteres, mais que os 30 da "
         "coluna."},
        {"TipoPrestador.csv", tipos + "01;Médico;0;1;1;1;0;0;0\r\n1;Hospital;1;0;1;1;1;1;1\r\n",
         "linha 3: a chave Codigo (1) já veio na linha 2."},
        // The provider template's words.
        {"Preposicoes.csv", "NmOriginal;NmCorreto\r\nDA;da\r\nDE;de\r\nda;da\r\n",
         "linha 4: a chave NmOriginal (da) já veio na linha 2."},
        {"Preposicoes.csv", "NmOriginal;NmCorreto\r\nDA;" + QByteArray(51, 'a') + "\r\n",
         "linha 2: coluna 2 (NmCorreto): \"aaaaaaaaaaaaaaaaaaaa...\" tem 51 caracteres, mais que os 50 da "
         "coluna."},
    };
    QDir().mkpath(caminho("Dados"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conteudo.toStdString());
        for (const char* nome : {"Geral.csv", "ConfigDados.csv", "TipoPrestador.csv", "Preposicoes.csv"})
            QFile::remove(caminho(QStringLiteral("entrega/") + QString::fromLatin1(nome)));
        gravaEntrega(QString::fromLatin1(c.arquivo), c.conteudo);
        const bool prestador = QString::fromLatin1(c.arquivo) == QStringLiteral("Preposicoes.csv");
        const QString banco = prestador ? ModeloPrestador() : arquivoConfiguracao();
        try {
            if (prestador)
                CriaModeloPrestador(banco);
            else
                CriaModeloConfiguracao(banco);
            ADD_FAILURE() << "aceitou o arquivo";
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), 321);
            EXPECT_TRUE(e.descricao().endsWith(QString::fromUtf8(c.esperado))) << e.descricao().toStdString();
            EXPECT_TRUE(
                e.descricao().contains(caminho(QStringLiteral("entrega/") + QString::fromLatin1(c.arquivo))))
                << e.descricao().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(banco));
        QFile::remove(banco); // a file accepted by mistake fails its own row only
    }
}

// Sound files are loaded: a heading in any case, every form of a flag (-1 reads as true), each
// field at its column's full width, the largest number.
TEST_F(Entrega, ArquivoBomCarregaNoLimiteDeCadaColuna) {
    QDir().mkpath(caminho("Dados"));
    gravaEntrega("Geral.csv", "tr;CAMPO;Valor\r\n25;Validade;2147483647\r\n99;Sequencia;0\r\n"
                              "25;ValidadeValidadeVali;00000000000000000000007\r\n");
    gravaEntrega("TipoPrestador.csv", "CODIGO;descricao;cgc;cpf;tr25;tr35;tr55;tr75;tr85\r\n"
                                      "01;Clínica de exames de imagem SA;-1;não;SIM;false;0;True;nao\r\n"
                                      "2;Hospital;1;0;sim;-1;1;FALSE;-1\r\n");
    gravaEntrega("ConfigDados.csv", "TR;DescrDado;Valor;Descricao;Flag\r\n"
                                    "75;MotCobr;9;Motivo com vinte let;-1\r\n"
                                    "35;HonMtMd;00000701;Medicamentos;0\r\n"
                                    "75;Outra;ABCDEFGHIJ;;0\r\n"
                                    "85;MotCobr;9;Outro tipo;1\r\n");
    CriaModeloConfiguracao(arquivoConfiguracao());
    const QString cfg = arquivoConfiguracao();
    EXPECT_EQ(coluna(cfg, "SELECT TR || '|' || Campo || '|' || Valor FROM Geral ORDER BY rowid"),
              QStringList({"25|Validade|2147483647", "99|Sequencia|0", "25|ValidadeValidadeVali|7"}));
    EXPECT_EQ(coluna(cfg, "SELECT Codigo || '|' || Descricao || '|' || CGC || CPF || TR25 || TR35 || TR55 || "
                          "TR75 || TR85 FROM TipoPrestador ORDER BY rowid"),
              QStringList({"01|Clínica de exames de imagem SA|1010010", "2|Hospital|1011101"}));
    EXPECT_EQ(coluna(cfg, "SELECT TR || '|' || DescrDado || '|' || Valor || '|' || Descricao || '|' || Flag "
                          "FROM ConfigDados ORDER BY rowid"),
              QStringList({"75|MotCobr|9|Motivo com vinte let|1", "35|HonMtMd|00000701|Medicamentos|0",
                           "75|Outra|ABCDEFGHIJ||0", "85|MotCobr|9|Outro tipo|1"}));
}

// A unit that cannot serve refuses the file: the opening fails and leaves the database without
// the table, made and filled at a later opening; nothing of the file is loaded.
TEST_F(Entrega, UnidadeQueNaoServeRecusaOArquivo) {
    const QByteArray cabecalho = "codigoUnidade;descricaoUnidade;abreviacaoUnidade\r\n001;Ampola;AMP\r\n";
    const struct {
        QByteArray linha;
        const char* esperado;
    } casos[] = {
        {"002;Euro;\x80",
         "linha 3: coluna 3 (abreviacaoUnidade): o caractere \"€\", que os arquivos não levam."},
        {"002;Bisnaga;ABCDEFGHIJKLMNOPQRSTU", "linha 3: coluna 3 (abreviacaoUnidade): "
                                              "\"ABCDEFGHIJKLMNOPQRST...\" tem 21 caracteres, mais que os 20 "
                                              "da coluna."},
        {"002;" + QByteArray(51, 'B') + ";BG",
         "linha 3: coluna 2 (descricaoUnidade): \"BBBBBBBBBBBBBBBBBBBB...\" tem 51 caracteres, mais que os "
         "50 "
         "da coluna."},
        // The bill billing files carry the unit in three digits.
        {"1000;Milheiro;MIL",
         "linha 3: coluna 1 (codigoUnidade): \"1000\" não é um código de até 3 algarismos."},
        {"0A2;Bisnaga;BG", "linha 3: coluna 1 (codigoUnidade): \"0A2\" não é um código de até 3 algarismos."},
        {"1;Outra ampola;AMP", "linha 3: a chave codigoUnidade (1) já veio na linha 2."},
    };
    criaPrestador();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        gravaEntrega("UnidadeMedida.csv", cabecalho + c.linha + "\r\n");
        dialogos().limpa();
        dialogos().respondeErro(false);
        EXPECT_FALSE(AbreBD());
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_TRUE(dialogos().exibidas()[0].erro.descricao.endsWith(QStringLiteral("UnidadeMedida.csv, ") +
                                                                     QString::fromUtf8(c.esperado)))
            << dialogos().exibidas()[0].erro.descricao.toStdString();
        EXPECT_TRUE(
            linhas(arquivoPrestador(), "SELECT * FROM sqlite_master WHERE name = 'UnidadeMedida'").isEmpty());
    }
    // Each field at its column's full width (a nine-character abbreviation among them) is loaded.
    gravaEntrega("UnidadeMedida.csv", cabecalho + "999;" + QByteArray(50, 'B') +
                                          ";ABCDEFGHIJKLMNOPQRST\r\n002;Bisnaga;ABCDEFGHI\r\n");
    dialogos().limpa();
    ASSERT_TRUE(AbreBD()) << dialogos().mensagens().join("|").toStdString();
    EXPECT_EQ(coluna(arquivoPrestador(), "SELECT codigoUnidade || '|' || length(descricaoUnidade) || '|' || "
                                         "abreviacaoUnidade FROM UnidadeMedida ORDER BY rowid"),
              QStringList({"001|6|AMP", "999|50|ABCDEFGHIJKLMNOPQRST", "002|7|ABCDEFGHI"}));
}

// The insurer's list with a bad line after good ones, put in place for a provider database whose
// table is empty: the opening tells the file and the line, and not one code is loaded; the
// list mended, the next opening loads it whole. The same list at the first start leaves no
// template behind.
TEST_F(Entrega, ListaDeCIDComLinhaRuimNaoCarregaNada) {
    criaPrestador();
    ASSERT_TRUE(AbreBD());
    gravaEntrega("CodCID.txt", "J18;Pneumonia\r\nK35;Apendicite\r\n12;sem letra\r\nZ00\r\n");
    dialogos().respondeErro(false);
    AbreBD();
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].erro.descricao,
              caminho("entrega/CodCID.txt") + ": Linha 3: \"12\" não é um código de CID.");
    EXPECT_EQ(coluna(arquivoPrestador(), "SELECT COUNT(*) FROM CodCID"), QStringList{"0"});

    gravaEntrega("CodCID.txt", "J18;Pneumonia\r\nK35;Apendicite\r\nZ00\r\n");
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(coluna(arquivoPrestador(), "SELECT CodCID FROM CodCID ORDER BY rowid"),
              QStringList({"J18", "K35", "Z00"}));

    QFile::remove(ModeloPrestador());
    gravaEntrega("CodCID.txt", "J18\r\nK35\r\n12\r\n");
    try {
        CriaModeloPrestador(ModeloPrestador());
        ADD_FAILURE() << "aceitou a lista";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 321);
        EXPECT_EQ(e.descricao(), caminho("entrega/CodCID.txt") + ": Linha 3: \"12\" não é um código de CID.");
    }
    EXPECT_FALSE(QFileInfo::exists(ModeloPrestador()));
}

// Every line end ends a line, a lone CR too: the insurer's list written with CR alone reaches the
// template at the first start and a provider database at its opening, every code of it.
TEST_F(Entrega, ListaDeCIDComCRSozinhoTrazTodosOsCodigos) {
    gravaEntrega("CodCID.txt", "J18;Pneumonia\rK35;x\r");
    ASSERT_TRUE(CriaBancosIniciais());
    EXPECT_EQ(coluna(ModeloPrestador(), "SELECT CodCID FROM CodCID ORDER BY rowid"),
              QStringList({"J18", "K35"}));
    criaPrestador();
    sql(arquivoPrestador(), "DELETE FROM CodCID");
    ASSERT_TRUE(AbreBD());
    EXPECT_EQ(coluna(arquivoPrestador(), "SELECT CodCID FROM CodCID ORDER BY rowid"),
              QStringList({"J18", "K35"}));
}

// A delivered list rewritten while its lines are read (the same size, cut short, grown) is
// refused at its end, in the provider database opened (the error window names it; no code is
// loaded) and in the provider template (not made); touched with the same bytes, it loads whole.
TEST_F(Entrega, ListaDeCIDMudadaNaLeituraNaoCarregaNada) {
    criaPrestador();
    ASSERT_TRUE(AbreBD());
    // Past two of the reader's blocks: its lines come from several reads.
    QByteArray lista;
    int codigos = 0;
    for (; lista.size() < 700 * 1024; ++codigos)
        lista += "A" + QByteArray::number(10 + codigos) +
                 ";Doen\xE7"
                 "a de n\xFA"
                 "mero " +
                 QByteArray::number(codigos) + "\r\n";
    const QString arquivo = caminho("entrega/CodCID.txt");
    for (const MudancaNaLeitura& m : MudancasNaLeitura("Doen", "Z99;Outra\r\n")) {
        SCOPED_TRACE(m.como);
        for (const bool modelo : {false, true}) {
            SCOPED_TRACE(modelo ? "modelo do prestador" : "banco do prestador");
            gravaEntrega("CodCID.txt", lista);
            sql(arquivoPrestador(), "DELETE FROM CodCID");
            QFile::remove(ModeloPrestador());
            bool mudou = false;
            LeitorLinhas::AntesDeLerTeste = [&](const LeitorLinhas& l) {
                if (!mudou && l.caminho() == arquivo && l.numero() > 0) {
                    mudou = true;
                    ReescreveNoLugar(arquivo, m.depois(lista));
                }
            };
            dialogos().limpa();
            dialogos().respondeErro(false);
            QString recusa;
            if (modelo) {
                try {
                    CriaModeloPrestador(ModeloPrestador());
                } catch (const Erro& e) {
                    recusa = e.descricao();
                }
                EXPECT_EQ(QFileInfo::exists(ModeloPrestador()), m.lido);
            } else {
                AbreBD();
                if (!dialogos().exibidas().isEmpty())
                    recusa = dialogos().exibidas()[0].erro.descricao;
                EXPECT_EQ(coluna(arquivoPrestador(), "SELECT COUNT(*) FROM CodCID"),
                          QStringList{QString::number(m.lido ? codigos : 0)});
            }
            LeitorLinhas::AntesDeLerTeste = nullptr;
            EXPECT_TRUE(mudou);
            EXPECT_EQ(
                recusa.toStdString(),
                (m.lido ? QString() : arquivo + ": " + LeitorLinhas::TextoMudouNaLeitura()).toStdString());
        }
    }
}

// A line longer than any delivered file has refuses the file without reading it whole.
TEST_F(Entrega, LinhaLongaDemaisERecusada) {
    QDir().mkpath(caminho("Dados"));
    gravaEntrega("Geral.csv",
                 "TR;Campo;Valor\r\n25;" + QByteArray(LeitorLinhas::LinhaMaxima, 'x') + ";1\r\n");
    try {
        CriaModeloConfiguracao(arquivoConfiguracao());
        ADD_FAILURE() << "aceitou o arquivo";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), 321);
        EXPECT_TRUE(e.descricao().contains("linha 2: a linha passa de 65536 bytes"))
            << e.descricao().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(arquivoConfiguracao()));
}

// A disease-code list read as the imports read it, from a file.
class ListaCID : public AmbienteTeste {
protected:
    LeituraCID le(const QByteArray& bytes, QStringList& codigos) {
        gravaArquivo("lista.txt", bytes);
        LeitorLinhas leitor(caminho("lista.txt"));
        return LeArquivoCID(leitor, 10, [&](const QString& c) {
            codigos << c;
            return true;
        });
    }
    QStringList codigosDe(const QByteArray& bytes) {
        QStringList codigos;
        le(bytes, codigos);
        return codigos;
    }
};

// The codes in file order, upper case and each once, until the first bad line; the bad lines
// named, a mark inside the file (not at its start) among them.
TEST_F(ListaCID, LeCodigosCabecalhoEErros) {
    QStringList codigos;
    const LeituraCID l = le("SUBCAT;CLASSIF;DESCRICAO\r\n"
                            "A000;;C\xC3\xB3lera\r\n"
                            "\r\n"
                            "\"b01\";Varicela\n"
                            "J18.9\n"
                            "A000;repetido\n"
                            "Z99.99\n"
                            "123;sem letra\n"
                            "K359999;longo\n"
                            "\xEF\xBB\xBF"
                            "Z98\n",
                            codigos);
    EXPECT_EQ(codigos, QStringList({"A000", "B01", "J18.9", "Z99.99"}));
    EXPECT_EQ(l.codigos, 4);
    EXPECT_EQ(l.erros, QStringList({"Linha 8: \"123\" não é um código de CID.",
                                    "Linha 9: \"K359999\" não é um código de CID.",
                                    QStringLiteral("Linha 10: \"\uFEFFZ98\" não é um código de CID.")}));
    EXPECT_EQ(l.totalErros, 3);
    EXPECT_EQ(l.linhasLidas, 8);
    // A first line with digits is a code, not a heading.
    EXPECT_EQ(codigosDe("A01\nA02"), QStringList({"A01", "A02"}));
    EXPECT_EQ(codigosDe("A01\rA02;x\r\nA03\r"), QStringList({"A01", "A02", "A03"}));
    EXPECT_TRUE(codigosDe("").isEmpty());
}

// Codes of three to six characters are codes; seven are not, even in the code's shape. Only the
// first line may be a heading: a line without digits further down is an error.
TEST_F(ListaCID, TamanhoDoCodigoECabecalhoSoNaPrimeiraLinha) {
    const struct {
        const char* codigo;
        bool valido;
    } casos[] = {{"A12", true},    {"A123", true},     {"A12.3", true},  {"A1234", true}, {"A12.34", true},
                 {"A12345", true}, {"A12.345", false}, {"A1234X", true}, {"A1", false}};
    for (const auto& c : casos)
        EXPECT_EQ(CodigoCIDValido(QString::fromLatin1(c.codigo)), c.valido) << c.codigo;
    QStringList codigos;
    const LeituraCID l = le("CodCID;Descricao\nA00\nB01\nXYZ;sem digito\nA12.345\n", codigos);
    EXPECT_EQ(codigos, QStringList({"A00", "B01"}));
    EXPECT_EQ(l.erros, QStringList({"Linha 4: \"XYZ\" não é um código de CID.",
                                    "Linha 5: \"A12.345\" não é um código de CID."}));
}

} // namespace
