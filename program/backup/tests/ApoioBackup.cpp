/*
 * Test helpers for the backup and archiving tests. They seed a provider database with June 2019
 * notes and bills, plus July rows and Tmp 1 copies that must stay, and give the statistics text
 * that archiving that June should report. They snapshot every note and bill table and render the
 * database's Tmp 0 rows as archive record lines. They also read archive files back from
 * Windows-1252, list the hidden pending marks beside a database, run work in a child process under
 * a file-size limit, and build archive lines byte for byte.
 */
#include "program/backup/tests/ApoioBackup.h"

#include "plataforma/Texto.h"
#include "program/backup/FormatoArquivamento.h"
#include "program/core/bd/Bancos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zub::teste {

void SemeiaJunho2019(AmbientePrograma& a, const QString& f) {
    // Sends each statement to file f through a.sql, decoding the text from UTF-8 so accented names
    // arrive intact; p defaults to no parameters.
    const auto s = [&](const char* sql, const Parametros& p = {}) { a.sql(f, QString::fromUtf8(sql), p); };
    // Notes: 45 (June, sent, with a stamp), 46 (July: stays), 50 (type 35), 60 (type 55, one line
    // in June), and a report copy (Tmp 1) of lot 45 that must stay. Every June note and bill was
    // sent (the one thing archiving takes); the flags of the lines differ.
    s("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorMatMed, ValorTotal, Transmitido, "
      "CtrDatAlt) "
      "VALUES (0, 25, 2019, 6, 123, 45, 0, 0, 1, '2019-07-01T10:00:00')");
    // The July note leaves out Transmitido and CtrDatAlt, so those columns take whatever the table
    // gives by default.
    s("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorMatMed, ValorTotal) "
      "VALUES (0, 25, 2019, 7, 124, 46, 0, 0)");
    s("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorMatMed, ValorTotal, DataTeste, "
      "Transmitido) "
      "VALUES (0, 35, 2019, 6, 7, 50, 10.25, 150.5, '2019-06-03', 1)");
    s("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorMatMed, ValorTotal, Transmitido) "
      "VALUES (0, 55, 2019, 6, 8, 60, 12.34, 99, 1)");
    // Same year, month, number and lot as note 45, told apart only by Tmp = 1.
    s("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote) VALUES (1, 25, 2019, 6, 123, 45)");
    s("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia, Transmitido) VALUES "
      "(0, 45, 1, 'José da Silva', 1234567890123, 30, 1), (0, 45, 2, 'Ana D''Ávila', 9876543210987, 1, 0), "
      "(0, 46, 1, 'Rui Lima', 1112223334445, 1, 0), (1, 45, 1, 'Cópia', 1, 30, 0)");
    s("INSERT INTO NotaLan35 (Tmp, Lote, Sequencia, Nome, Matricula, Dia, TipoSolic, CodigoSolic, "
      "CodigoAtend, "
      "Quantidade, arquivoPDF, Transmitido) VALUES (0, 50, 1, 'Paula Souza', 5556667778889, 3, 1, 1234, "
      "40301, 2, "
      "'laudo 1.pdf', 0)");
    s("INSERT INTO NotaLan55 (Tmp, Lote, Sequencia, Nome, Matricula, Dia, CodigoAtend, Quantidade, "
      "ValorMatMed, "
      "CGC, Transmitido) VALUES (0, 60, 1, 'Caio Prado', 4445556667778, 15, 10014, 1, 12.34, NULL, 0), "
      "(0, 60, 2, 'Caio Prado', 4445556667778, 31, 10014, 1, 0, 11222333000181, 1)");
    // Bills: hospital 2019/6/123 (from June 5) with a line of each kind, hospital 2019/7/124
    // (stays), its report copy, ambulatory 2019/6/7.
    s("INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, Quantidade, Matricula, Nome, "
      "TipoEntidade, "
      "CrmCro, MotivoCobranca, GuiaAtendimento, CID, Transmitido, CtrDatAlt) VALUES (0, 2019, 6, 123, 5, "
      "'2019-06-09', NULL, 1234567890123, 'Maria Silva', 1, 52123, 'A', 4455, 'J18', 1, "
      "'2019-06-10T08:30:00')");
    s("INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, Nome, Transmitido) VALUES "
      "(0, 2019, 7, 124, 1, 'Fora', 0), (1, 2019, 6, 123, 5, 'Cópia', 0)");
    s("INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, CodigoHonorario, Dias, "
      "OcorrDia, "
      "CGCCPF, Auxiliar, ViasAcesso, Urgencia, Valor) VALUES (0, 2019, 6, 123, 1, '2019-06-05', '00010014', "
      "1, 1, "
      "12345678901, 0, 1, NULL, 350.75), (1, 2019, 6, 123, 1, '2019-06-05', '00010014', 1, 1, 1, 0, 1, 0, "
      "1)");
    s("INSERT INTO DespesasHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, CodigoDespesa, Dias, "
      "OcorrDia, "
      "Valor, Urgencia, BI_Labo, BI_Medi, BI_Apre, CGCCPF, unidadeMedida) VALUES (0, 2019, 6, 123, 1, 1, "
      "'2019-06-06', '00000701', 1, 2, 25.5, 0, '123', '45678', '0012', '12345678000190', 'AMP')");
    s("INSERT INTO ServicosHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, CodigoServico, Dias, "
      "OcorrDia, "
      "Valor, Urgencia, CGCCPF) VALUES (0, 2019, 6, 123, 1, 1, '2019-06-07', '00020001', 1, 1, -3, 1, NULL)");
    s("INSERT INTO ContaAmbulatorial (Tmp, Ano, Mes, Numero, Dia, Matricula, Nome, Transmitido) VALUES "
      "(0, 2019, 6, 7, 30, 3334445556667, 'Beto Reis', 1)");
    s("INSERT INTO HonorariosAmbu (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, CodigoHonorario, Valor) "
      "VALUES "
      "(0, 2019, 6, 7, 1, '2019-06-30', '00010073', 80)");
}

QString EstatisticaJunho2019() {
    // Counts follow the seed: notes 45 and 60 each have two Tmp 0 lines and note 50 has one, while
    // July's note 46 and the Tmp 1 copies are not counted. The first line ends "\r\r\n" and the
    // rest "\r\n", and the text must match exactly.
    return QStringLiteral("Foram excluídos os seguintes registros: \r\r\n"
                          "1 Notas de Consultas Médicas com 2 lançamentos\r\n"
                          "1 Notas de Pronto Atendimentos com 2 lançamentos\r\n"
                          "1 Notas de Atendimentos Complementares com 1 lançamentos\r\n"
                          "1 Contas Hospitalares\r\n"
                          "1 Notas de Honorários Hospitalares\r\n"
                          "1 Notas de Despesas Hospitalares\r\n"
                          "1 Notas de Serviços Hospitalares\r\n"
                          "1 Contas Ambulatoriais\r\n"
                          "1 Notas de Honorários Ambulatoriais\r\n");
}

void AmbienteBackup::abreComDados() {
    // Opened first: the upgrades add the columns the seed fills.
    const QString f = criaPrestador();
    // ASSERT_TRUE returns from this void method on failure, so the seed is skipped; the dialog
    // messages are joined into the failure text.
    ASSERT_TRUE(AbreBD()) << dialogos().mensagens().join(" | ").toStdString();
    SemeiaJunho2019(*this, f);
}

void AmbienteBackup::gravaLaudo() {
    QDir().mkpath(caminho("Dados/Cod000123/anexos"));
    gravaArquivo("Dados/Cod000123/anexos/laudo.txt", "laudo");
}

QMap<QString, QStringList> AmbienteBackup::tabelas(const QString& arquivo) {
    QMap<QString, QStringList> r;
    QSet<QString> feitas;
    // Several definitions can share one table (RegistrosDoBanco filters them by tipoNota), so each
    // table is read once.
    for (const DefinicaoRegistro& d : DefinicoesRegistros()) {
        if (feitas.contains(d.tabela))
            continue;
        feitas.insert(d.tabela);
        QStringList& l = r[d.tabela];
        for (const QStringList& linha : linhas(arquivo, QStringLiteral("SELECT * FROM ") + d.tabela))
            l << linha.join(QLatin1Char('|'));
        // Sorting makes two snapshots equal whenever they hold the same rows, whatever order
        // SELECT returned them in.
        l.sort();
    }
    return r;
}

QSet<QString> RegistrosDoBanco() {
    QSet<QString> r;
    for (const DefinicaoRegistro& d : DefinicoesRegistros()) {
        // Tmp = 0 leaves out the copies; a nonzero tipoNota adds a TR filter so each definition
        // formats only its own kind of note. The set collapses identical lines.
        QString sql = QStringLiteral("SELECT ") + ColunasSelecao(d) + QStringLiteral(" FROM ") + d.tabela +
                      QStringLiteral(" WHERE Tmp = 0");
        Parametros p;
        if (d.tipoNota != 0) {
            sql += QStringLiteral(" AND TR = ?");
            p << d.tipoNota;
        }
        for (const Linha& l : bdPrestador.instantaneo(sql, p))
            r.insert(FormataRegistro(d, l));
    }
    return r;
}

QStringList LinhasDoArquivo(const QString& caminho) {
    QFile f(caminho);
    QStringList r;
    // A missing or unreadable file gives an empty list, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray& b : DivideLinhas(f.readAll()))
        r << DeCp1252(b);
    return r;
}

QStringList MarcasArquivamento(const QString& banco) {
    const QFileInfo fi(banco);
    QStringList r;
    // Names start with a dot, so QDir::Hidden is needed to list them. Any database's marks in that
    // folder match, e.g. ".ZubWin.Mdb.arquivamento-2.pendente".
    for (const QString& n : QDir(fi.absolutePath())
                                .entryList({QStringLiteral(".*.arquivamento-*.pendente")},
                                           QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        r << fi.absolutePath() + QLatin1Char('/') + n;
    return r;
}

bool EmDiscoLimitado(qint64 limite, const std::function<bool()>& trabalho) {
    // The limit is set only in the forked child, so the test process keeps writing freely.
    const pid_t filho = ::fork();
    if (filho < 0)
        return false;
    if (filho == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{rlim_t(limite), rlim_t(limite)};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        ::_exit(trabalho() ? 0 : 1);
    }
    int st = 0;
    ::waitpid(filho, &st, 0);
    // A failed fork, a child killed by a signal and a nonzero exit all give false.
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

QByteArray LinhaArquivo(std::initializer_list<const char*> campos) {
    QByteArray r;
    for (const char* c : campos) {
        // 0x80 goes between fields only, e.g. {"a","b"} gives "a" 0x80 "b" CR LF.
        if (!r.isEmpty())
            r += '\x80';
        r += ParaCp1252(QString::fromUtf8(c));
    }
    return r + "\r\n";
}

} // namespace zub::teste
