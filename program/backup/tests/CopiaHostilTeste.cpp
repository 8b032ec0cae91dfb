// Backups that a restore must not put in place: entries no backup holds, databases that are
// no provider database this program opens, sizes past what the archive declares or the disk
// holds, and more entries than a data folder has. The live data stays as it was.
#include "program/backup/ConfereBanco.h"
#include "program/backup/CopiaSeguranca.h"
#include "program/backup/tests/ApoioBackup.h"
#include "program/backup/tests/ZipForjado.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ConexaoAvulsa.h"
#include "program/core/bd/Esquema.h"
#include "program/core/bd/Versao.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>
#include <unistd.h>

namespace zub::teste {
namespace copia_hostil_teste {

struct Registra : AcompanhaZip {
    QStringList falhas, perguntas;
    Resposta substitui(const QString& n) override {
        perguntas << n;
        return Resposta::Sim;
    }
    void naoPodeRestaurar(const QString& n, int m) override { falhas << n + QStringLiteral(":%1").arg(m); }
    QStringList diferencas;
    void bancoRecusado(const QString& n, int m, const QString& d) override {
        diferencas << d;
        naoPodeRestaurar(n, m);
    }
};

class CopiaHostilTeste : public AmbienteBackup {
protected:
    void SetUp() override {
        AmbienteBackup::SetUp();
        abreComDados();
        m_zip = caminho("forjada.zip");
    }
    QString dados() { return PastaDados(); }
    // A copy of the live provider database changed by `sqlMudanca` (nothing when empty).
    QByteArray bancoMudado(const QString& sqlMudanca) {
        const QString c = caminho("variante.mdb");
        QFile::remove(c);
        EXPECT_TRUE(QFile::copy(arquivoPrestador(), c));
        if (!sqlMudanca.isEmpty())
            sql(c, sqlMudanca);
        const QByteArray b = leArquivoAbsoluto(c);
        QFile::remove(c);
        return b;
    }
    // A copy of the provider template changed by `mudanca`.
    QByteArray modeloMudado(const QString& mudanca) {
        const QString c = caminho("modelo-variante.mdb");
        QFile::remove(c);
        gravaArquivo("modelo-variante.mdb", leArquivo("Dados/ZubWin.Mdb"));
        sql(c, mudanca);
        const QByteArray b = leArquivoAbsoluto(c);
        QFile::remove(c);
        return b;
    }
    // A copy of the live provider database whose table `tabela` is made again by its own
    // statement with `de` replaced by `para` (rows and indexes kept).
    QByteArray tabelaRefeita(const QString& tabela, const QString& de, const QString& para) {
        QString criacao = linhas(arquivoPrestador(),
                                 "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {tabela})
                              .value(0)
                              .value(0);
        EXPECT_TRUE(criacao.contains(de)) << criacao.toStdString() << " / " << de.toStdString();
        criacao.replace(de, para);
        QString script = "ALTER TABLE \"" + tabela + "\" RENAME TO ZubVelha; " + criacao +
                         "; INSERT INTO \"" + tabela + "\" SELECT * FROM ZubVelha; DROP TABLE ZubVelha; ";
        for (const QStringList& i :
             linhas(arquivoPrestador(),
                    "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql NOT NULL",
                    {tabela}))
            script += i.value(0) + "; ";
        return bancoMudado(script);
    }
    // The live provider database's schema, version and provider row in a database of another
    // text encoding.
    QByteArray bancoEmUtf16() {
        const QString c = caminho("utf16.mdb");
        QFile::remove(c);
        {
            ConexaoAvulsa n(c, true);
            n.executa("PRAGMA encoding = 'UTF-16le'");
            for (const QStringList& s : linhas(
                     arquivoPrestador(), "SELECT sql FROM sqlite_master WHERE sql NOT NULL ORDER BY rowid"))
                n.executa(s.value(0));
            n.executa(
                "INSERT INTO Versao (Numero) VALUES (?)",
                {linhas(arquivoPrestador(), "SELECT Numero FROM Versao").value(0).value(0).toLongLong()});
            n.executa("INSERT INTO Prestador (Numero, Nome, Tipo, CGC, TipoRelat) SELECT 123, ?, 2, "
                      "11222333000181, 0",
                      {linhas(arquivoPrestador(), "SELECT Nome FROM Prestador").value(0).value(0)});
            EXPECT_EQ(n.linhas("PRAGMA encoding").value(0).value(0), "UTF-16le");
        }
        const QByteArray b = leArquivoAbsoluto(c);
        QFile::remove(c);
        return b;
    }
    static QByteArray leArquivoAbsoluto(const QString& c) {
        QFile f(c);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Files of the data folder with their bytes (journals and locks aside), to prove nothing
    // changed.
    QMap<QString, QByteArray> pastaDeDados() {
        QMap<QString, QByteArray> r;
        QDirIterator it(dados(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString c = it.next();
            if (!c.endsWith(".lck") && !c.endsWith("-journal"))
                r[QDir(dados()).relativeFilePath(c)] = leArquivoAbsoluto(c);
        }
        return r;
    }
    // The forged backup's one database `entrada` was refused for `motivo`, its message holding
    // `diz`; `caso` names the case.
    static void esperaRecusa(const ResultadoCopia& r, const Registra& a, const char* entrada, int motivo,
                             const char* diz, const char* caso) {
        EXPECT_EQ(r.arquivos, 0) << caso;
        EXPECT_EQ(a.falhas, QStringList{QString::fromUtf8(entrada) + QStringLiteral(":%1").arg(motivo)})
            << caso;
        EXPECT_TRUE(a.diferencas.value(0).contains(QString::fromUtf8(diz)))
            << caso << ": " << a.diferencas.join(" | ").toStdString();
    }
    ResultadoCopia restaura(Registra& a) {
        const ListagemCopia l = ListaCopia(m_zip);
        EXPECT_EQ(l.codigo, resultadoZip::Sucesso);
        return RestauraCopiaSeguranca(m_zip, dados(), l.entradas, a);
    }
    QString m_zip;
};

TEST_F(CopiaHostilTeste, ACopiaComOBancoDeConfiguracaoERecusadaInteira) {
    const QByteArray provedor = bancoMudado({});
    const auto antes = pastaDeDados();
    const qint64 prestadores =
        bdCustomiza.escalar(QStringLiteral("SELECT COUNT(*) FROM Prestadores")).toLongLong();
    for (const char* nome :
         {"ZubCustomiza.mdb", "zubcustomiza.MDB", "ZUBCUSTOMIZA.bak", "Cod000123/ZubCustomiza.mdb"}) {
        EscreveZipForjado(m_zip, {{"Cod000123/ZubWin.Mdb", provedor}, {nome, "não é a configuração"}});
        const ListagemCopia l = ListaCopia(m_zip);
        EXPECT_EQ(l.codigo, resultadoZip::EntradaInvalida) << nome;
        EXPECT_EQ(l.invalida, QString::fromUtf8(nome));
        EXPECT_TRUE(l.entradas.isEmpty()) << nome;
        // Handed the names directly, the extraction refuses them too.
        Registra a;
        const ResultadoCopia r =
            RestauraCopiaSeguranca(m_zip, dados(), {"Cod000123/ZubWin.Mdb", QString::fromUtf8(nome)}, a);
        EXPECT_EQ(r.codigo, resultadoZip::EntradaInvalida) << nome;
        EXPECT_EQ(r.arquivos, 0) << nome;
        EXPECT_EQ(pastaDeDados(), antes) << nome;
        EXPECT_TRUE(bdPrestador.aberto()) << nome;
        EXPECT_EQ(bdCustomiza.escalar(QStringLiteral("SELECT COUNT(*) FROM Prestadores")).toLongLong(),
                  prestadores);
    }
}

TEST_F(CopiaHostilTeste, UmBancoQueNaoServeNaoSubstituiOVivo) {
    const auto antes = pastaDeDados();
    const auto tabelasAntes = tabelas();
    QByteArray danificado = bancoMudado({});
    // Pages 2 on: the schema survives, the tables' pages are garbage.
    for (qsizetype i = 4096; i < danificado.size(); i += 7)
        danificado[i] = char(i * 31);
    const qint64 maisNova = NumeroVersao(versaoPrograma()) + 1;
    struct Caso {
        const char* nome;
        QByteArray banco;
        int motivo;
    };
    const QList<Caso> casos = {
        {"texto", "isto não é um banco de dados", motivoZip::Danificado},
        {"zeros", QByteArray(1 << 20, '\0'), motivoZip::Danificado},
        {"páginas estragadas", danificado, motivoZip::Danificado},
        {"vazio", QByteArray(), motivoZip::NaoEBanco},
        {"outro banco", bancoMudado(QStringLiteral("DROP TABLE NotaLan25")), motivoZip::NaoEBanco},
        {"sem versão", bancoMudado(QStringLiteral("DELETE FROM Versao")), motivoZip::NaoEBanco},
        {"coluna a menos", bancoMudado(QStringLiteral("ALTER TABLE ContaHospitalar DROP COLUMN CID")),
         motivoZip::NaoEBanco},
        {"versão mais nova", bancoMudado(QStringLiteral("UPDATE Versao SET Numero = %1").arg(maisNova)),
         motivoZip::VersaoMaisNova},
    };
    for (const Caso& c : casos) {
        for (const char* entrada : {"Cod000123/ZubWin.Mdb", "ZubWin.Mdb"}) {
            EscreveZipForjado(m_zip, {{entrada, c.banco, true}});
            Registra a;
            const ResultadoCopia r = restaura(a);
            EXPECT_EQ(r.codigo, resultadoZip::Sucesso) << c.nome;
            EXPECT_EQ(r.arquivos, 0) << c.nome;
            EXPECT_TRUE(r.incompleta()) << c.nome;
            EXPECT_EQ(a.falhas, QStringList{QString::fromUtf8(entrada) + QStringLiteral(":%1").arg(c.motivo)})
                << c.nome << " " << entrada;
            EXPECT_EQ(pastaDeDados(), antes) << c.nome << " " << entrada;
            EXPECT_TRUE(bdPrestador.aberto()) << c.nome;
        }
    }
    EXPECT_EQ(tabelas(), tabelasAntes);

    // A sound provider database of an older day goes in place.
    const QByteArray semNotas = bancoMudado(QStringLiteral("DELETE FROM NotaLan25"));
    EscreveZipForjado(m_zip, {{"Cod000123/ZubWin.Mdb", semNotas, true}});
    Registra a;
    const ResultadoCopia r = restaura(a);
    EXPECT_EQ(r.codigo, resultadoZip::Sucesso);
    EXPECT_EQ(r.arquivos, 1);
    EXPECT_TRUE(a.falhas.isEmpty()) << a.falhas.join(" ").toStdString();
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_EQ(bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM NotaLan25")).toLongLong(), 0);
}

TEST_F(CopiaHostilTeste, UmArquivoQuePassaDoTamanhoDeclaradoEParado) {
    const auto antes = pastaDeDados();
    // A megabyte of zeros that declares a thousand bytes, beside a small file that is honest.
    EscreveZipForjado(m_zip, {{"Cod000123/anexos/bomba.bin", QByteArray(1 << 20, '\0'), true},
                              {"Cod000123/anexos/ok.txt", "certo", true}});
    ASSERT_EQ(DeclaraTamanho(m_zip, "Cod000123/anexos/bomba.bin", 1000), 1);
    Registra a;
    const ListagemCopia l = ListaCopia(m_zip);
    ASSERT_EQ(l.codigo, resultadoZip::Sucesso);
    const ResultadoCopia r = RestauraCopiaSeguranca(m_zip, dados(), l.entradas, a);
    EXPECT_EQ(r.arquivos, 1);
    EXPECT_EQ(r.ignorados, QStringList{"Cod000123/anexos/bomba.bin"});
    EXPECT_EQ(a.falhas.size(), 1);
    EXPECT_TRUE(a.falhas.value(0).startsWith("Cod000123/anexos/bomba.bin:"))
        << a.falhas.join(" ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(caminho("Dados/Cod000123/anexos/bomba.bin")));
    EXPECT_EQ(leArquivo("Dados/Cod000123/anexos/ok.txt"), "certo");
    EXPECT_TRUE(QDir(caminho("Dados/Cod000123/anexos")).entryList({"*restaurando*"}, QDir::Files).isEmpty());

    // And one that declares more than it holds.
    EscreveZipForjado(m_zip, {{"Cod000123/anexos/curto.bin", "abc"}});
    ASSERT_EQ(DeclaraTamanho(m_zip, "Cod000123/anexos/curto.bin", 300), 1);
    Registra b;
    const ResultadoCopia r2 = RestauraCopiaSeguranca(m_zip, dados(), ListaCopia(m_zip).entradas, b);
    EXPECT_EQ(r2.arquivos, 0);
    EXPECT_FALSE(QFileInfo::exists(caminho("Dados/Cod000123/anexos/curto.bin")));
    auto depois = pastaDeDados();
    depois.remove("Cod000123/anexos/ok.txt");
    EXPECT_EQ(depois, antes);
}

TEST_F(CopiaHostilTeste, UmBancoDeZerosNaoEEscritoInteiro) {
    // Sixteen megabytes of zeros in place of the database: found out by its first bytes, in a
    // process whose files cannot grow past 256 KiB (a write past it fails with reason 7).
    EscreveZipForjado(m_zip, {{"Cod000123/ZubWin.Mdb", QByteArray(16 << 20, '\0'), true}});
    const QByteArray vivo = leArquivo("Dados/Cod000123/ZubWin.Mdb");
    const QString zip = m_zip, pasta = dados();
    EXPECT_TRUE(EmDiscoLimitado(256 << 10, [&] {
        Registra a;
        const ResultadoCopia r = ExtraiCopia(zip, pasta, {"Cod000123/ZubWin.Mdb"}, a);
        return r.arquivos == 0 && a.falhas == QStringList{"Cod000123/ZubWin.Mdb:6"};
    }));
    EXPECT_EQ(leArquivo("Dados/Cod000123/ZubWin.Mdb"), vivo);
    EXPECT_TRUE(QDir(caminho("Dados/Cod000123")).entryList({"*restaurando*"}, QDir::Files).isEmpty());
}

TEST_F(CopiaHostilTeste, ACopiaMaiorQueOEspacoLivreNaoEscreveNada) {
    struct statvfs v {};
    ASSERT_EQ(::statvfs(QFile::encodeName(dados()).constData(), &v), 0);
    const quint64 livre = quint64(v.f_bavail) * v.f_frsize;
    constexpr quint32 declarado = 0xFFFFFFF0u;
    const quint64 quantas = livre / declarado + 1;
    if (quantas >= quint64(MaximoEntradasCopia))
        GTEST_SKIP() << "more free space than the archive can declare";
    QList<EntradaForjada> entradas;
    for (quint64 i = 0; i < quantas; ++i)
        entradas.append({QByteArray("Cod000123/anexos/g") + QByteArray::number(i) + ".bin", "x"});
    entradas.append({"Cod000123/ZubWin.Mdb", bancoMudado(QStringLiteral("DELETE FROM NotaLan25"))});
    EscreveZipForjado(m_zip, entradas);
    ASSERT_EQ(DeclaraTamanho(m_zip, {}, declarado), int(quantas) + 1);
    const auto antes = pastaDeDados();
    Registra a;
    const ListagemCopia l = ListaCopia(m_zip);
    ASSERT_EQ(l.codigo, resultadoZip::Sucesso);
    const ResultadoCopia r = RestauraCopiaSeguranca(m_zip, dados(), l.entradas, a);
    EXPECT_EQ(r.codigo, resultadoZip::SemEspaco);
    EXPECT_GT(r.necessario, r.livre);
    EXPECT_GE(r.necessario, qint64(quantas + 1) * declarado);
    EXPECT_EQ(r.arquivos, 0);
    EXPECT_TRUE(a.perguntas.isEmpty());
    EXPECT_TRUE(a.falhas.isEmpty());
    EXPECT_EQ(pastaDeDados(), antes);
    EXPECT_TRUE(bdPrestador.aberto());
}

TEST_F(CopiaHostilTeste, MaisArquivosDoQueUmaPastaDeDadosGuarda) {
    QList<EntradaForjada> entradas;
    for (int i = 0; i < MaximoEntradasCopia; ++i)
        entradas.append({QByteArray("Cod000123/anexos/n") + QByteArray::number(i), ""});
    EscreveZipForjado(m_zip, entradas);
    EXPECT_EQ(ListaCopia(m_zip).codigo, resultadoZip::Sucesso);

    entradas.append(EntradaForjada{"Cod000123/anexos/demais", ""});
    EscreveZipForjado(m_zip, entradas);
    const auto antes = pastaDeDados();
    const ListagemCopia l = ListaCopia(m_zip);
    EXPECT_EQ(l.codigo, resultadoZip::EntradasDemais);
    EXPECT_EQ(l.quantidade, MaximoEntradasCopia + 1);
    EXPECT_TRUE(l.entradas.isEmpty());
    Registra a;
    const ResultadoCopia r = RestauraCopiaSeguranca(m_zip, dados(), {"Cod000123/anexos/n1"}, a);
    EXPECT_EQ(r.codigo, resultadoZip::EntradasDemais);
    EXPECT_EQ(r.arquivos, 0);
    EXPECT_EQ(pastaDeDados(), antes);
}

// A database whose schema holds anything the program does not make, or whose rows are not the
// provider's its folder names, never replaces the live one; the message says what differs.
TEST_F(CopiaHostilTeste, UmBancoComObjetosOuDadosAlheiosNaoSubstituiOVivo) {
    const QByteArray modelo = leArquivo("Dados/ZubWin.Mdb");
    ASSERT_FALSE(modelo.isEmpty());
    struct Caso {
        const char* nome;
        const char* entrada;
        QByteArray banco;
        int motivo;
        const char* diz; // a piece of the message
    };
    const QList<Caso> casos = {
        {"gatilho que ignora a mudança", "Cod000123/ZubWin.Mdb",
         bancoMudado(
             "CREATE TRIGGER t BEFORE UPDATE OF CID ON ContaHospitalar BEGIN SELECT RAISE(IGNORE); END"),
         motivoZip::NaoEBanco, "gatilho t"},
        {"gatilho que marca transmitido", "Cod000123/ZubWin.Mdb",
         bancoMudado(
             "CREATE TRIGGER enviado AFTER UPDATE ON ContaHospitalar BEGIN UPDATE ContaHospitalar SET "
             "Transmitido = 1 WHERE rowid = new.rowid; END"),
         motivoZip::NaoEBanco, "gatilho enviado"},
        {"gatilho que apaga as outras", "Cod000123/ZubWin.Mdb",
         bancoMudado("CREATE TRIGGER apaga AFTER UPDATE ON ContaHospitalar BEGIN DELETE FROM ContaHospitalar "
                     "WHERE rowid <> new.rowid; END"),
         motivoZip::NaoEBanco, "gatilho apaga"},
        {"visão no lugar da tabela", "Cod000123/ZubWin.Mdb",
         bancoMudado("DROP TABLE NotaLan55; CREATE VIEW NotaLan55 AS SELECT * FROM NotaLan25"),
         motivoZip::NaoEBanco, "visão NotaLan55"},
        {"tabela a mais", "Cod000123/ZubWin.Mdb", bancoMudado("CREATE TABLE Extra (x)"), motivoZip::NaoEBanco,
         "tabela Extra"},
        {"índice a mais", "Cod000123/ZubWin.Mdb", bancoMudado("CREATE INDEX i ON NotaDes (Ano)"),
         motivoZip::NaoEBanco, "índice i"},
        {"coluna a mais", "Cod000123/ZubWin.Mdb", bancoMudado("ALTER TABLE NotaDes ADD COLUMN Extra TEXT"),
         motivoZip::NaoEBanco, "NotaDes"},
        {"coluna com verificação", "Cod000123/ZubWin.Mdb",
         bancoMudado(
             "DROP TABLE CodCID; CREATE TABLE CodCID (\"CodCID\" TEXT(6) CHECK (length(CodCID) < 0))"),
         motivoZip::NaoEBanco, "CodCID"},
        {"conflito ignorado na chave", "Cod000123/ZubWin.Mdb",
         bancoMudado(
             "DROP TABLE NotaLan25; CREATE TABLE NotaLan25 (\"Tmp\" INTEGER NOT NULL ON CONFLICT IGNORE, "
             "\"Lote\" INTEGER NOT NULL, \"Sequencia\" INTEGER NOT NULL, \"Nome\" TEXT(45), "
             "\"Matricula\" REAL, \"Dia\" INTEGER, \"Transmitido\" INTEGER DEFAULT 0, "
             "PRIMARY KEY (\"Tmp\", \"Lote\", \"Sequencia\"))"),
         motivoZip::NaoEBanco, "NotaLan25"},
        {"tabela estrita", "Cod000123/ZubWin.Mdb",
         bancoMudado("DROP TABLE Versao; CREATE TABLE Versao (\"Numero\" INTEGER) STRICT; "
                     "INSERT INTO Versao VALUES (1)"),
         motivoZip::NaoEBanco, "Versao"},
        {"outro prestador", "Cod000123/ZubWin.Mdb",
         bancoMudado("UPDATE Prestador SET Numero = 999, Nome = 'OUTRO PRESTADOR'"),
         motivoZip::OutroPrestador, "999"},
        {"outro nome", "Cod000123/ZubWin.Mdb", bancoMudado("UPDATE Prestador SET Nome = 'OUTRO PRESTADOR'"),
         motivoZip::OutroPrestador, "OUTRO PRESTADOR"},
        {"dois prestadores", "Cod000123/ZubWin.Mdb",
         bancoMudado("INSERT INTO Prestador SELECT * FROM Prestador"), motivoZip::OutroPrestador,
         "2 prestadores"},
        {"sem prestador", "Cod000123/ZubWin.Mdb", bancoMudado("DELETE FROM Prestador"),
         motivoZip::OutroPrestador, "0 prestadores"},
        {"banco de prestador como modelo", "ZubWin.Mdb", bancoMudado({}), motivoZip::OutroPrestador,
         "prestador"},
        {"modelo com nota", "ZubWin.Mdb",
         modeloMudado("INSERT INTO NotaDes (Tmp, TR, Lote, Ano, Mes, Numero) VALUES (0, 25, 1, 2019, 6, 1)"),
         motivoZip::OutroPrestador, "NotaDes"},
        {"modelo com gatilho", "ZubWin.Mdb",
         modeloMudado("CREATE TRIGGER t AFTER INSERT ON NotaDes BEGIN DELETE FROM NotaLan25; END"),
         motivoZip::NaoEBanco, "gatilho t"},
    };
    const auto antes = pastaDeDados();
    for (const Caso& c : casos) {
        ASSERT_FALSE(c.banco.isEmpty()) << c.nome;
        EscreveZipForjado(m_zip, {{c.entrada, c.banco, true}});
        Registra a;
        const ResultadoCopia r = restaura(a);
        EXPECT_EQ(r.arquivos, 0) << c.nome;
        EXPECT_EQ(a.falhas, QStringList{QString::fromUtf8(c.entrada) + QStringLiteral(":%1").arg(c.motivo)})
            << c.nome;
        EXPECT_TRUE(a.diferencas.value(0).contains(QString::fromUtf8(c.diz)))
            << c.nome << ": " << a.diferencas.join(" | ").toStdString();
        EXPECT_EQ(pastaDeDados(), antes) << c.nome;
        EXPECT_TRUE(bdPrestador.aberto()) << c.nome;
    }

    // The sound template and a provider database of before the upgrades go in place.
    const QString velho = caminho("velho.mdb");
    gravaArquivo("velho.mdb", modelo);
    sql(velho,
        "INSERT INTO Prestador (Numero, Nome, Tipo, CGC, TipoRelat, RespInfo, Endereco, Telefone, Cidade) "
        "VALUES (123, 'Clínica Exemplo', 2, 11222333000181, 0, '', 'R. Um, 10', '1133334444', 'São Paulo')");
    EscreveZipForjado(
        m_zip, {{"ZubWin.Mdb", modelo, true}, {"Cod000123/ZubWin.Mdb", leArquivoAbsoluto(velho), true}});
    Registra a;
    const ResultadoCopia r = restaura(a);
    EXPECT_EQ(r.arquivos, 2) << a.diferencas.join(" | ").toStdString();
    EXPECT_TRUE(a.falhas.isEmpty()) << a.falhas.join(" ").toStdString();
    EXPECT_TRUE(bdPrestador.aberto());
    EXPECT_EQ(bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM NotaLan25")).toLongLong(), 0);
    // The template keeps the layout of before the upgrades: its check opened a copy of it.
    EXPECT_EQ(leArquivo("Dados/ZubWin.Mdb"), modelo);
    // The provider's database was opened and brought up to date in its work file.
    EXPECT_TRUE(bdPrestador.existeCampo("arquivoPDF", "NotaLan35"));
}

// A template with a row in any of the tables of a provider's notes, bills and findings is
// another provider's data: refused.
TEST_F(CopiaHostilTeste, ModeloComLinhaEmQualquerTabelaDeFaturamentoERecusado) {
    const auto antes = pastaDeDados();
    for (const char* tabela :
         {"NotaDes", "NotaLan25", "NotaLan35", "NotaLan55", "ContaHospitalar", "ContaAmbulatorial",
          "HonorariosHosp", "HonorariosAmbu", "DespesasHosp", "DespesasAmbu", "ServicosHosp", "ServicosAmbu",
          "Ocorrencia", "TempRelacao", "TempRelacaoConta", "Reanalise", "Auditoria"}) {
        const TabelaEsquema* t = AchaTabela(EsquemaPrestador(), QString::fromUtf8(tabela));
        ASSERT_TRUE(t) << tabela;
        // The tables the opening makes are made as it makes them.
        QString script = t->atualizacao ? SqlCriaTabela(*t, {}, true) + "; " : QString();
        QStringList colunas, valores;
        for (const CampoEsquema& campo : t->campos) {
            if (campo.atualizacao && !t->atualizacao)
                continue;
            colunas << '"' + campo.nome + '"';
            valores << (campo.tipo == TipoCampo::Texto || campo.tipo == TipoCampo::DataHora ? "'1'" : "1");
        }
        script += QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                      .arg(t->nome, colunas.join(", "), valores.join(", "));
        EscreveZipForjado(m_zip, {{"ZubWin.Mdb", modeloMudado(script), true}});
        Registra a;
        const ResultadoCopia r = restaura(a);
        EXPECT_EQ(r.arquivos, 0) << tabela;
        EXPECT_EQ(a.falhas, QStringList{QStringLiteral("ZubWin.Mdb:%1").arg(motivoZip::OutroPrestador)})
            << tabela;
        EXPECT_TRUE(a.diferencas.value(0).contains(QString::fromUtf8(tabela)))
            << tabela << ": " << a.diferencas.join(" | ").toStdString();
        EXPECT_EQ(pastaDeDados(), antes) << tabela;
    }
}

// What the engine reads from a statement, not what its words look like: a quoted keyword is a
// name or part of a type, a no-break space is part of a name, the columns' order is the order
// of a positional INSERT, and an index the program makes must be there. Another text encoding
// cannot be attached to the program's databases, and a database the opening cannot read does
// not open. None of these replaces the live database.
TEST_F(CopiaHostilTeste, UmBancoQueOSistemaLeriaDeOutroJeitoNaoSubstituiOVivo) {
    const QString nbsp = QString(QChar(0x00A0));
    struct Caso {
        const char* nome;
        QByteArray banco;
        const char* diz;
    };
    const QList<Caso> casos = {
        {"outra codificação", bancoEmUtf16(), "UTF-16le"},
        {"padrão entre aspas",
         tabelaRefeita("NotaLan25", "\"Transmitido\" INTEGER DEFAULT 0",
                       "\"Transmitido\" INTEGER \"DEFAULT\" \"0\""),
         "NotaLan25.Transmitido"},
        {"NOT entre aspas",
         tabelaRefeita("NotaLan25", "\"Tmp\" INTEGER NOT NULL", "\"Tmp\" INTEGER \"NOT\" NULL"),
         "NotaLan25.Tmp"},
        {"outro padrão",
         tabelaRefeita("NotaDes", "\"Transmitido\" INTEGER DEFAULT 0", "\"Transmitido\" INTEGER DEFAULT 1"),
         "NotaDes.Transmitido"},
        {"espaço sem quebra entre palavras",
         tabelaRefeita("NotaLan25", "\"Nome\" TEXT(45)", "Nome" + nbsp + " TEXT(45)"), "NotaLan25.Nome"},
        {"espaço sem quebra no nome", tabelaRefeita("NotaLan25", "\"Nome\"", "\"No" + nbsp + "me\""),
         "NotaLan25.Nome"},
        {"espaço sem quebra no tipo", tabelaRefeita("NotaLan25", "\"Dia\" INTEGER", "\"Dia\" INTEGER" + nbsp),
         "NotaLan25.Dia"},
        {"outro tipo", tabelaRefeita("NotaLan25", "\"Dia\" INTEGER", "\"Dia\" TEXT"), "NotaLan25.Dia"},
        {"colunas em outra ordem",
         tabelaRefeita("UnidadeMedida", "\"descricaoUnidade\" TEXT(50), \"abreviacaoUnidade\" TEXT(20)",
                       "\"abreviacaoUnidade\" TEXT(20), \"descricaoUnidade\" TEXT(50)"),
         "UnidadeMedida"},
        {"colunas da nota em outra ordem",
         tabelaRefeita("NotaLan25", "\"Nome\" TEXT(45), \"Matricula\" REAL",
                       "\"Matricula\" REAL, \"Nome\" TEXT(45)"),
         "NotaLan25"},
        {"coluna com outra ordenação",
         tabelaRefeita("NotaLan25", "\"Nome\" TEXT(45)", "\"Nome\" TEXT(45) COLLATE NOCASE"), "NotaLan25"},
        {"sem o índice único", bancoMudado("DROP INDEX TabHonorario_CdHonorario"),
         "TabHonorario_CdHonorario"},
        {"índice que não é único",
         bancoMudado(
             "DROP INDEX TabHonorario_CdHonorario; CREATE INDEX TabHonorario_CdHonorario ON TabHonorario "
             "(CdHonorario)"),
         "TabHonorario_CdHonorario"},
        {"índice com outra ordenação",
         bancoMudado("DROP INDEX TabHonorario_CdHonorario; CREATE UNIQUE INDEX TabHonorario_CdHonorario ON "
                     "TabHonorario (CdHonorario COLLATE NOCASE)"),
         "TabHonorario_CdHonorario"},
        {"índice parcial",
         bancoMudado("DROP INDEX TabHonorario_CdHonorario; CREATE UNIQUE INDEX TabHonorario_CdHonorario ON "
                     "TabHonorario (CdHonorario) WHERE CdHonorario > '5'"),
         "TabHonorario_CdHonorario"},
        {"único na coluna", tabelaRefeita("AbaMedi", "\"Med_Desc\" TEXT(40)", "\"Med_Desc\" TEXT(40) UNIQUE"),
         "AbaMedi"},
        {"sem rowid", tabelaRefeita("NotaLan25", "\"Sequencia\"))", "\"Sequencia\")) WITHOUT ROWID"),
         "NotaLan25"},
        {"palavra sem valor",
         bancoMudado("INSERT INTO Preposicoes (NmOriginal, NmCorreto) VALUES (NULL, 'x')"), "não abre"},
    };
    const auto antes = pastaDeDados();
    const auto tabelasAntes = tabelas();
    for (const Caso& c : casos) {
        ASSERT_FALSE(c.banco.isEmpty()) << c.nome;
        EscreveZipForjado(m_zip, {{"Cod000123/ZubWin.Mdb", c.banco, true}});
        Registra a;
        const ResultadoCopia r = restaura(a);
        esperaRecusa(r, a, "Cod000123/ZubWin.Mdb", motivoZip::NaoEBanco, c.diz, c.nome);
        EXPECT_EQ(pastaDeDados(), antes) << c.nome;
        EXPECT_TRUE(bdPrestador.aberto()) << c.nome;
        EXPECT_TRUE(QDir(dados() + "Cod000123").entryList({"*restaurando*"}, QDir::Files).isEmpty())
            << c.nome;
    }
    EXPECT_EQ(tabelas(), tabelasAntes);
}

// What the engine reads the same restores: spaces, case, comments and quote styles in the
// statements, another page size, auto_vacuum, a database in write-ahead-log mode (which leaves
// no log beside any file), another provider the configuration names (not the current one). A
// provider it does not name is never read, and never restored (see the restore's place rule).
TEST_F(CopiaHostilTeste, OQueOSistemaLeIgualERestaurado) {
    const QString notas = "create   table NOTALAN25 (\n  [Tmp] integer not null,   -- a marca da cópia\n"
                          "  `Lote` Integer Not Null /* o lote */ ,\n\tSequencia INTEGER NOT NULL,\n"
                          "  \"Nome\" text ( 45 ), matricula real, Dia INTEGER,\n"
                          "  \"Transmitido\"\tINTEGER   DEFAULT 0, Primary Key (tmp, [Lote], \"SEQUENCIA\"))";
    const QString naOrdem = "SELECT Tmp, Lote, Sequencia, Nome, Matricula, Dia, Transmitido FROM ZubVelha";
    struct Caso {
        const char* nome;
        const char* entrada;
        QByteArray banco;
        const char* numero;
    };
    const QList<Caso> casos = {
        {"espaços, caixa, comentários e aspas", "Cod000123/ZubWin.Mdb",
         bancoMudado("ALTER TABLE NotaLan25 RENAME TO ZubVelha; " + notas + "; INSERT INTO NotaLan25 " +
                     naOrdem + "; DROP TABLE ZubVelha"),
         "123"},
        {"outro tamanho de página", "Cod000123/ZubWin.Mdb", bancoMudado("PRAGMA page_size = 8192; VACUUM"),
         "123"},
        {"auto_vacuum", "Cod000123/ZubWin.Mdb", bancoMudado("PRAGMA auto_vacuum = FULL; VACUUM"), "123"},
        {"registro adiantado", "Cod000123/ZubWin.Mdb", bancoMudado("PRAGMA journal_mode = WAL"), "123"},
        {"modelo em registro adiantado", "ZubWin.Mdb", modeloMudado("PRAGMA journal_mode = WAL"), ""},
        {"outro prestador da configuração", "Cod000555/ZubWin.Mdb",
         bancoMudado("UPDATE Prestador SET Numero = 555, Nome = 'OUTRO PRESTADOR'"), "555"},
    };
    const auto notasAntes = tabelas().value("NotaLan25");
    ASSERT_FALSE(notasAntes.isEmpty());
    sql(caminhoBD, QStringLiteral("INSERT INTO Prestadores (Numero, Nome, Atual) VALUES (?, ?, ?)"),
        {QStringLiteral("000555"), QStringLiteral("OUTRO PRESTADOR"), false});
    for (const Caso& c : casos) {
        ASSERT_FALSE(c.banco.isEmpty()) << c.nome;
        EscreveZipForjado(m_zip, {{c.entrada, c.banco, true}});
        Registra a;
        const ResultadoCopia r = restaura(a);
        EXPECT_EQ(r.arquivos, 1) << c.nome << ": " << a.diferencas.join(" | ").toStdString();
        EXPECT_TRUE(a.falhas.isEmpty()) << c.nome << ": " << a.falhas.join(" ").toStdString();
        EXPECT_TRUE(bdPrestador.aberto()) << c.nome;
        const QString banco = dados() + QString::fromUtf8(c.entrada);
        EXPECT_EQ(linhas(banco, "SELECT Numero FROM Prestador").value(0).value(0), c.numero) << c.nome;
        EXPECT_EQ(tabelas(banco).value("NotaLan25"), *c.numero ? notasAntes : QStringList()) << c.nome;
        const QString pasta = QFileInfo(banco).absolutePath();
        EXPECT_TRUE(
            QDir(pasta).entryList({"*restaurando*", "*-wal", "*-shm", "*-journal"}, QDir::Files).isEmpty())
            << c.nome << ": " << QDir(pasta).entryList(QDir::Files).join(' ').toStdString();
    }
}

// The texts the billing files carry are read whole, as the engine holds their bytes (past a
// NUL too), and none may hold a control character or bytes that are not UTF-8 (which the
// program would read as replacement characters), whatever the case of the column's name; the
// ambulatory bills' as the hospital ones'. Letters with accents and characters of every
// length of UTF-8 are sound.
TEST_F(CopiaHostilTeste, TextoDosArquivosDeFaturamentoComCaractereDeControleNaoSubstituiOVivo) {
    struct Caso {
        const char* nome;
        QByteArray banco;
        const char* diz;  // a piece of the message; null: restored
        const char* nota; // restored: NotaLan25.Nome as the program then reads it
    };
    const QList<Caso> casos = {
        {"NUL no meio do nome do prestador",
         bancoMudado("UPDATE Prestador SET Nome = Nome || char(0) || ' LTDA'"),
         "a coluna Prestador.Nome da linha 1 tem o caractere de controle U+0000", nullptr},
        {"tabulação no nome do beneficiário",
         bancoMudado("UPDATE NotaLan25 SET Nome = 'JOSE' || char(9) || 'SILVA'"), "NotaLan25.Nome", nullptr},
        {"retorno de carro no laboratório",
         bancoMudado("UPDATE DespesasHosp SET BI_Labo = '00' || char(13) || '1'"), "DespesasHosp.BI_Labo",
         nullptr},
        {"DEL no CID", bancoMudado("UPDATE ContaHospitalar SET CID = 'A0' || char(127)"),
         "caractere de controle U+007F", nullptr},
        {"quebra de linha no nome do anexo",
         bancoMudado("UPDATE NotaLan35 SET arquivoPDF = 'laudo' || char(10) || '.pdf'"),
         "NotaLan35.arquivoPDF", nullptr},
        {"NUL num código guardado como blob",
         bancoMudado("UPDATE ServicosHosp SET CodigoServico = X'3332003030303035'"),
         "ServicosHosp.CodigoServico", nullptr},
        {"DEL no CID de nome em outra caixa",
         bancoMudado("ALTER TABLE ContaHospitalar RENAME COLUMN CID TO cid; "
                     "UPDATE ContaHospitalar SET cid = 'A0' || char(127)"),
         "ContaHospitalar.CID da linha 1 tem o caractere de controle U+007F", nullptr},
        // The ambulatory bills: their header and each kind of line.
        {"tabulação no CID da conta ambulatorial",
         bancoMudado("UPDATE ContaAmbulatorial SET CID = 'J1' || char(9) || '8'"),
         "a coluna ContaAmbulatorial.CID da linha 1 tem o caractere de controle U+0009", nullptr},
        {"ESC no motivo da conta ambulatorial",
         bancoMudado("UPDATE ContaAmbulatorial SET MotivoCobranca = char(27)"),
         "ContaAmbulatorial.MotivoCobranca da linha 1 tem o caractere de controle U+001B", nullptr},
        {"NUL no honorário ambulatorial",
         bancoMudado("UPDATE HonorariosAmbu SET CodigoHonorario = '0001' || char(0) || '073'"),
         "HonorariosAmbu.CodigoHonorario da linha 1 tem o caractere de controle U+0000", nullptr},
        {"quebra de linha no medicamento da despesa ambulatorial",
         bancoMudado("INSERT INTO DespesasAmbu (Tmp, Ano, Mes, Numero, Folha, Sequencia, CodigoDespesa, "
                     "BI_Medi) VALUES (0, 2019, 6, 7, 1, 1, '00000701', '456' || char(10) || '78')"),
         "DespesasAmbu.BI_Medi da linha 1 tem o caractere de controle U+000A", nullptr},
        {"DEL no serviço ambulatorial",
         bancoMudado("INSERT INTO ServicosAmbu (Tmp, Ano, Mes, Numero, Folha, Sequencia, CodigoServico) "
                     "VALUES (0, 2019, 6, 7, 1, 1, '0002000' || char(127))"),
         "ServicosAmbu.CodigoServico da linha 1 tem o caractere de controle U+007F", nullptr},
        // Bytes that are not UTF-8, stored as text.
        {"bytes FF FE no nome do beneficiário",
         bancoMudado("UPDATE NotaLan25 SET Nome = CAST(X'4A4F5345FFFE2053494C5641' AS TEXT)"),
         "a coluna NotaLan25.Nome da linha 1 tem um texto que não é UTF-8 válido (bytes FF FE)", nullptr},
        {"surrogate solto no CID",
         bancoMudado("UPDATE ContaHospitalar SET CID = CAST(X'4130EDA080' AS TEXT)"),
         "ContaHospitalar.CID da linha 1 tem um texto que não é UTF-8 válido (bytes ED A0 80)", nullptr},
        {"barra em forma longa de dois bytes no código do honorário",
         bancoMudado("UPDATE HonorariosHosp SET CodigoHonorario = CAST(X'30303031C0AF3134' AS TEXT)"),
         "HonorariosHosp.CodigoHonorario da linha 1 tem um texto que não é UTF-8 válido (bytes C0 AF)",
         nullptr},
        {"barra em forma longa de três bytes no nome do prestador",
         bancoMudado("UPDATE Prestador SET Nome = Nome || CAST(X'E080AF' AS TEXT)"),
         "Prestador.Nome da linha 1 tem um texto que não é UTF-8 válido (bytes E0 80 AF)", nullptr},
        {"sequência cortada no fim do nome do anexo",
         bancoMudado("UPDATE NotaLan35 SET arquivoPDF = 'laudo ' || CAST(X'E282' AS TEXT)"),
         "NotaLan35.arquivoPDF da linha 1 tem um texto que não é UTF-8 válido (bytes E2 82)", nullptr},
        {"código além de U+10FFFF na unidade de medida",
         bancoMudado("UPDATE DespesasHosp SET unidadeMedida = CAST(X'414DF490808050' AS TEXT)"),
         "DespesasHosp.unidadeMedida da linha 1 tem um texto que não é UTF-8 válido (bytes F4 90 80 80)",
         nullptr},
        {"forma longa de quatro bytes no medicamento",
         bancoMudado("UPDATE DespesasHosp SET BI_Medi = CAST(X'34F08FBFBF' AS TEXT)"),
         "DespesasHosp.BI_Medi da linha 1 tem um texto que não é UTF-8 válido (bytes F0 8F BF BF)", nullptr},
        {"sequência interrompida no nome da nota de pronto atendimento",
         bancoMudado("UPDATE NotaLan55 SET Nome = CAST(X'43414E4E45E28241' AS TEXT)"),
         "NotaLan55.Nome da linha 1 tem um texto que não é UTF-8 válido (bytes E2 82)", nullptr},
        {"byte de continuação solto no CID ambulatorial",
         bancoMudado("UPDATE ContaAmbulatorial SET CID = CAST(X'4A3180' AS TEXT)"),
         "ContaAmbulatorial.CID da linha 1 tem um texto que não é UTF-8 válido (byte 80)", nullptr},
        {"bytes que não são UTF-8 num código guardado como blob",
         bancoMudado("UPDATE ServicosHosp SET CodigoServico = X'3030303230303031FF'"),
         "ServicosHosp.CodigoServico da linha 1 tem um texto que não é UTF-8 válido (byte FF)", nullptr},
        {"acentos e cedilha", bancoMudado("UPDATE NotaLan25 SET Nome = 'JOSÉ DA CONCEIÇÃO ÁVILA'"), nullptr,
         "JOSÉ DA CONCEIÇÃO ÁVILA"},
        // The C1 controls, two bytes each, at both ends of their range and in the middle.
        {"U+0080 no nome do beneficiário",
         bancoMudado("UPDATE NotaLan25 SET Nome = 'ANA' || CAST(X'C280' AS TEXT)"),
         "NotaLan25.Nome da linha 1 tem o caractere de controle U+0080", nullptr},
        {"U+0085 no CID", bancoMudado("UPDATE ContaHospitalar SET CID = 'A0' || CAST(X'C285' AS TEXT)"),
         "ContaHospitalar.CID da linha 1 tem o caractere de controle U+0085", nullptr},
        {"U+009F no código guardado como blob",
         bancoMudado("UPDATE ServicosHosp SET CodigoServico = X'3030C29F'"),
         "ServicosHosp.CodigoServico da linha 1 tem o caractere de controle U+009F", nullptr},
        // Two, three and four bytes each, at the first and the last code of their length past the
        // controls and on both sides of the surrogates.
        {"caracteres de cada tamanho",
         bancoMudado("UPDATE NotaLan25 SET Nome = CAST(X'C2A0DFBF20E0A080ED9FBFEE808020F0908080F48FBFBF' AS "
                     "TEXT) || ' ANA € ' || CAST(X'F09F9880' AS TEXT)"),
         nullptr, "\u00A0\u07FF \u0800\uD7FF\uE000 \U00010000\U0010FFFF ANA € \U0001F600"},
    };
    for (const Caso& c : casos) {
        ASSERT_FALSE(c.banco.isEmpty()) << c.nome;
        EscreveZipForjado(m_zip, {{"Cod000123/ZubWin.Mdb", c.banco, true}});
        const auto antes = pastaDeDados();
        Registra a;
        const ResultadoCopia r = restaura(a);
        EXPECT_TRUE(bdPrestador.aberto()) << c.nome;
        if (!c.diz) {
            EXPECT_EQ(r.arquivos, 1) << c.nome << ": " << a.diferencas.join(" | ").toStdString();
            EXPECT_EQ(bdPrestador.escalar("SELECT DISTINCT Nome FROM NotaLan25").toString(),
                      QString::fromUtf8(c.nota))
                << c.nome;
            continue;
        }
        esperaRecusa(r, a, "Cod000123/ZubWin.Mdb", motivoZip::NaoEBanco, c.diz, c.nome);
        EXPECT_EQ(pastaDeDados(), antes) << c.nome;
    }
}

// A table none of whose checked columns the database has (its layout before they were made) is
// passed over, and the tables after it are checked all the same.
TEST_F(CopiaHostilTeste, TextoDepoisDeUmaTabelaSemAsColunasConferidasEConferido) {
    const QString arquivo = caminho("antigo.mdb");
    gravaArquivo("antigo.mdb", bancoMudado("ALTER TABLE NotaLan25 DROP COLUMN Nome; "
                                           "UPDATE ContaHospitalar SET CID = 'A0' || char(127)"));
    ConexaoAvulsa c(arquivo, false, true);
    const QString d = DiferencaTextos(c);
    EXPECT_TRUE(
        d.contains(QStringLiteral("ContaHospitalar.CID da linha 1 tem o caractere de controle U+007F")))
        << d.toStdString();
}

// The check opens the restored database in a workspace of its own: the program's databases
// stay open meanwhile, and a database of before the upgrades comes out with the layout the
// opening gives the live one.
TEST_F(CopiaHostilTeste, ConfereComOsBancosDoProgramaAbertosEAtualizaComoAAbertura) {
    const QString velho = caminho("velho.mdb");
    gravaArquivo("velho.mdb", leArquivo("Dados/ZubWin.Mdb"));
    sql(velho,
        "INSERT INTO Prestador (Numero, Nome, Tipo, CGC, TipoRelat, RespInfo, Endereco, Telefone, Cidade) "
        "VALUES (123, 'Clínica Exemplo', 2, 11222333000181, 0, '', 'R. Um, 10', '1133334444', 'São Paulo')");
    EscreveZipForjado(m_zip, {{"Cod000123/ZubWin.Mdb", leArquivoAbsoluto(velho), true}});
    const QString outra = caminho("outra/");
    ASSERT_TRUE(QDir().mkpath(outra));
    ASSERT_TRUE(bdPrestador.aberto());
    const auto vivo = pastaDeDados();
    const auto tabelasAntes = tabelas();

    Registra a;
    const ResultadoCopia r = ExtraiCopia(m_zip, outra, {"Cod000123/ZubWin.Mdb"}, a);
    EXPECT_EQ(r.arquivos, 1) << a.diferencas.join(" | ").toStdString();
    EXPECT_TRUE(a.falhas.isEmpty()) << a.falhas.join(" ").toStdString();
    EXPECT_EQ(definicoes(outra + "Cod000123/ZubWin.Mdb"), definicoes(arquivoPrestador()));

    EXPECT_TRUE(bdCustomiza.aberto());
    ASSERT_TRUE(bdPrestador.aberto());
    EXPECT_EQ(bdPrestador.escalar("SELECT Numero FROM Prestador").toLongLong(), 123);
    EXPECT_EQ(tabelas(), tabelasAntes);
    EXPECT_EQ(pastaDeDados(), vivo);
}

// A link where a provider folder should be is never followed, and the journals of a replaced
// database go with it.
TEST_F(CopiaHostilTeste, NaoSegueUmLinkNaPastaDeDadosETiraOsDiariosDoBancoTrocado) {
    QDir().mkpath(caminho("fora"));
    ASSERT_EQ(::symlink(QFile::encodeName(caminho("fora")).constData(),
                        QFile::encodeName(caminho("Dados/Cod000777")).constData()),
              0);
    EscreveZipForjado(m_zip, {{"Cod000777/laudo.txt", "fora da pasta"}});
    Registra a;
    const ResultadoCopia r = restaura(a);
    EXPECT_EQ(r.arquivos, 0);
    EXPECT_EQ(a.falhas, QStringList{QStringLiteral("Cod000777/laudo.txt:%1").arg(motivoZip::NaoRestaurada)});
    EXPECT_TRUE(QDir(caminho("fora")).isEmpty());

    // Stale journals put beside the database once the restore holds it closed; looked for when
    // the restore's work is done (the database replaced, not opened again yet).
    struct Diarios : Registra {
        QString banco;
        void arquivo(const QString& n) override {
            if (n != QLatin1String("Cod000123/ZubWin.Mdb"))
                return;
            for (const char* diario : {"-wal", "-shm", "-journal"}) {
                QFile f(banco + QLatin1String(diario));
                if (f.open(QIODevice::WriteOnly))
                    f.write("velho");
            }
        }
    } b;
    b.banco = dados() + QStringLiteral("Cod000123/ZubWin.Mdb");
    EscreveZipForjado(m_zip,
                      {{"Cod000123/ZubWin.Mdb", bancoMudado(QStringLiteral("DELETE FROM NotaLan25")), true},
                       {"Cod000123/zz.txt", "depois"}});
    QStringList restantes;
    const ResultadoCopia r2 = RestauraCopiaSeguranca(
        m_zip, dados(), ListaCopia(m_zip).entradas, b, [&](const std::function<void()>& f) {
            f();
            for (const char* diario : {"-wal", "-shm", "-journal"})
                if (QFileInfo::exists(b.banco + QLatin1String(diario)))
                    restantes << QLatin1String(diario);
        });
    EXPECT_EQ(r2.arquivos, 2) << b.falhas.join(" ").toStdString();
    EXPECT_TRUE(restantes.isEmpty()) << restantes.join(' ').toStdString();
}

// Names a restore could write as another file: a NUL inside (the zip library hands the name out
// cut there), a part ending in ".", a file and a folder of one name. The whole archive is refused
// and nothing is written. (Names that differ only in case are refused one by one: see the
// restore's case rule.)
TEST_F(CopiaHostilTeste, NomesQueViramOutroArquivoRecusamACopia) {
    const auto antes = pastaDeDados();
    const struct {
        const char* nome;
        QList<EntradaForjada> entradas;
        QByteArray remendo; // replaces "a_b.txt" in the archive's bytes
        const char* invalida;
    } casos[] = {
        {"NUL no nome",
         {{"Cod000123/anexos/a_b.txt", "x"}},
         QByteArray("a\0b.txt", 7),
         "Cod000123/anexos/a\\0b.txt"},
        {"ponto no fim", {{"Cod000123/ZubWin.Mdb.", "x"}}, {}, "Cod000123/ZubWin.Mdb."},
        {"pasta com ponto no fim", {{"Cod000123./laudo.txt", "x"}}, {}, "Cod000123./laudo.txt"},
        {"arquivo e pasta de um nome",
         {{"Cod000123/anexos/x", "x"}, {"Cod000123/anexos/x/", ""}},
         {},
         "Cod000123/anexos/x/"},
    };
    for (const auto& c : casos) {
        EscreveZipForjado(m_zip, c.entradas);
        if (!c.remendo.isEmpty()) {
            QFile f(m_zip);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray b = f.readAll();
            ASSERT_EQ(b.count("a_b.txt"), 2) << c.nome;
            b.replace("a_b.txt", c.remendo);
            f.seek(0);
            f.write(b);
        }
        const ListagemCopia l = ListaCopia(m_zip);
        EXPECT_EQ(l.codigo, resultadoZip::EntradaInvalida) << c.nome;
        EXPECT_EQ(l.invalida, QString::fromUtf8(c.invalida)) << c.nome << ": " << l.invalida.toStdString();
        Registra a;
        QStringList nomes;
        for (const EntradaForjada& e : c.entradas)
            nomes << QString::fromUtf8(e.nome);
        const ResultadoCopia r = RestauraCopiaSeguranca(m_zip, dados(), nomes, a);
        EXPECT_EQ(r.codigo, resultadoZip::EntradaInvalida) << c.nome;
        EXPECT_EQ(pastaDeDados(), antes) << c.nome;
    }
    // Case apart, the same names in one archive are sound.
    EscreveZipForjado(m_zip, {{"Cod000123/anexos/Laudo.txt", "x"}, {"Cod000123/anexos/Laudo2.txt", "y"}});
    EXPECT_EQ(ListaCopia(m_zip).codigo, resultadoZip::Sucesso);
}

} // namespace copia_hostil_teste
} // namespace zub::teste
