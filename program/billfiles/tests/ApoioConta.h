// A program folder with a provider whose databases are open, the parametrisation and the
// reference tables the bill critique reads, and seeded hospital bills of October 2026.
#pragma once

#include "program/arquivos/ArquivoSMH.h"
#include "program/arquivos/tests/ApoioArquivoSMH.h"
#include "program/billfiles/DiscoConta.h"
#include "program/bills/Conta.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "testsupport/RegistroSMH.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <cstring>
#include <string>

namespace zub::teste {

inline const QString MatriculaConta = MatriculaValida(QStringLiteral("000000012345"));

class AmbienteConta : public AmbienteArquivoSMH {
protected:
    void SetUp() override {
        AmbienteArquivoSMH::SetUp();
        DadosPrestador d;
        d.numero = QStringLiteral("000125"); // its check digit passes
        d.nome = QStringLiteral("Hospital São Lucas");
        abrePrograma(d);
        const QStringList comandos = {
            "INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, TR75, TR85) "
            "VALUES ('02', 'Hospital', 1, 1, 0, 0, 0, 1, 1)",
            // The template's 99 fee lines a bill become 52.
            "UPDATE Geral SET Valor = 52 WHERE TR IN (75, 85) AND Campo = 'Sequencia'",
        };
        for (const QString& c : comandos)
            bdCustomiza.executa(c);
        const struct {
            int tr;
            const char* lista;
            const char* valor;
            const char* descricao;
            bool ativo;
        } dados[] = {
            {75, "MotCobr", "1", "Alta", true},    {75, "MotCobr", "2", "Permanência", true},
            {75, "Auxiliar", "00", "", true},      {75, "Auxiliar", "01", "", true},
            {75, "Auxiliar", "02", "", false},     {75, "ViasAcesso", "00", "", true},
            {75, "ViasAcesso", "01", "", true},    {75, "Urgencia", "00", "", true},
            {75, "Urgencia", "01", "", true},      {76, "HonMtMd", "00000701", "", true},
            {76, "HonMtMd", "00008001", "", true}, {77, "HonMtMd", "32200005", "", true},
        };
        for (const auto& x : dados)
            bdCustomiza.executa(
                QStringLiteral("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {x.tr, QString::fromLatin1(x.lista), QString::fromLatin1(x.valor),
                 QString::fromUtf8(x.descricao), x.ativo});
        bdPrestador.executa(QStringLiteral("INSERT INTO CodCID (CodCID) VALUES ('J18'), ('k35')"));
        bdPrestador.executa(QStringLiteral("INSERT INTO AbaPrecSol (CodLabo, CodMedi, CodApre) VALUES "
                                           "('0012', '34567', '8901'), ('123', '4567', '890')"));
        bdPrestador.executa(
            QStringLiteral("CREATE TABLE IF NOT EXISTS UnidadeMedida (codigoUnidade TEXT(10), "
                           "descricaoUnidade TEXT(50), abreviacaoUnidade TEXT(20))"));
        bdPrestador.executa(QStringLiteral("INSERT INTO UnidadeMedida (codigoUnidade, descricaoUnidade, "
                                           "abreviacaoUnidade) VALUES ('001', 'Ampola', 'AMP')"));
        preparaArquivos();
        disco.NomArq = NomeArquivoSMH(lNumeroPrestador, QStringLiteral("075"));
        caminhoArquivoSMH = pastaSMH + disco.NomArq;
        disco.mes = 10;
        disco.ano = QStringLiteral("2026");
    }

    // A stored hospital bill of October 2026 that starts on the 3rd and ends on the 9th.
    void conta(int numero, bool marcada = true, const QString& cid = QStringLiteral("J18")) {
        bdPrestador.executa(
            QStringLiteral(
                "INSERT INTO ContaHospitalar (Tmp, Ano, Mes, Numero, Dia, DataFim, Matricula, Nome, "
                "MotivoCobranca, GuiaAtendimento, CID, Transmitido) VALUES (0, 2026, 10, ?, 3, ?, ?, "
                "'Maria', '1', 4455, ?, 0)"),
            {numero, QDate(2026, 10, 9), MatriculaConta.toDouble(), cid});
        disco.itens << ItemConta{numero, marcada};
    }
    void honorario(int numero, int seq, const QString& codigo, double valor, int aux = 0) {
        bdPrestador.executa(
            QStringLiteral("INSERT INTO HonorariosHosp (Tmp, Ano, Mes, Numero, Sequencia, DataInicio, "
                           "CodigoHonorario, Dias, OcorrDia, CGCCPF, Auxiliar, ViasAcesso, Urgencia, Valor) "
                           "VALUES (0, 2026, 10, ?, ?, ?, ?, 1, 1, 11222333000181, ?, 1, 0, ?)"),
            {numero, seq, QDate(2026, 10, 3 + seq), codigo, aux, valor});
    }
    // An expense line; `brasindice` as typed at bill entry, stored in its three parts.
    void despesa(int numero, int folha, int seq, const QString& codigo, double valor,
                 const QString& brasindice = {}, const QString& unidade = {}) {
        QString lab, medi, apre;
        if (const auto partes = DivideBrasindice(brasindice)) {
            lab = (*partes)[0];
            medi = (*partes)[1];
            apre = (*partes)[2];
        }
        bdPrestador.executa(
            QStringLiteral(
                "INSERT INTO DespesasHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                "CodigoDespesa, Dias, OcorrDia, Valor, Urgencia, BI_Labo, BI_Medi, BI_Apre, CGCCPF, "
                "unidadeMedida) VALUES (0, 2026, 10, ?, ?, ?, ?, ?, 1, 2, ?, 0, ?, ?, ?, '', ?)"),
            {numero, folha, seq, QDate(2026, 10, 5), codigo, valor, lab, medi, apre, unidade});
    }
    void servico(int numero, int folha, int seq, const QString& codigo, double valor) {
        bdPrestador.executa(
            QStringLiteral(
                "INSERT INTO ServicosHosp (Tmp, Ano, Mes, Numero, Folha, Sequencia, DataInicio, "
                "CodigoServico, Dias, OcorrDia, Valor, Urgencia, CGCCPF) VALUES (0, 2026, 10, ?, ?, "
                "?, ?, ?, 1, 1, ?, 0, 11222333000181)"),
            {numero, folha, seq, QDate(2026, 10, 6), codigo, valor});
    }

    // The Ocorrencia rows in the order written: TR, Folha, NotaInicial, NotaFinal,
    // Referencia, Ocorrencia.
    QList<QStringList> ocorrencias() {
        QList<QStringList> r;
        for (const auto& l :
             bdPrestador.consulta(QStringLiteral("SELECT TR, Folha, NotaInicial, NotaFinal, Referencia, "
                                                 "Ocorrencia FROM Ocorrencia ORDER BY rowid")))
            r << QStringList{l.valor(0).toString(), l.valor(1).toString(), l.valor(2).toString(),
                             l.valor(3).toString(), l.valor(4).toString(), l.valor(5).toString()};
        return r;
    }
    // The messages of the rows other than closed runs.
    QStringList mensagens() {
        QStringList r;
        for (const QStringList& l : ocorrencias())
            if (l[5] != QLatin1String("Fechada.") && l[5] != QLatin1String("Fechadas."))
                r << l[5];
        return r;
    }
    void critica(const QString& caminhoArq, bool somenteCritica) {
        criticaCom(disco, caminhoArq, somenteCritica);
    }

    DiscoConta disco{0};
};

// One planted fault: the bytes put from the start of a field of a line (0 the header); no
// wider than the field. A fault inside a field names its part (smh::Parte). A sheet's
// designativo keeps blanks where the bill's has its own fields, so a fault there names the
// bill's field.
struct Troca {
    int linha;
    smh::Campo campo;
    const char* bytes;
};

// The seeded bill 12: two fee lines, an expense sheet with a drug line (a 10-character
// Brasíndice code typed at entry, unit 001) and a plain line, and a service sheet; with the
// generated file's lines read and written back whole.
class ContaSemeada : public AmbienteConta {
protected:
    void semeia() {
        conta(12);
        honorario(12, 1, QStringLiteral("10101012"), 100.0);
        honorario(12, 2, QStringLiteral("10101020"), 50.5);
        despesa(12, 1, 1, QStringLiteral("00000701"), 12.34, QStringLiteral("1234567890"),
                QStringLiteral("001"));
        despesa(12, 1, 2, QStringLiteral("00000019"), 5.0);
        servico(12, 1, 1, QStringLiteral("32200005"), 7.0);
    }
    // The lines of the generated file, without their CR LF.
    QList<QByteArray> linhas() {
        QList<QByteArray> r = le(caminhoArquivoSMH).split('\n');
        if (!r.isEmpty() && r.last().isEmpty())
            r.removeLast();
        for (QByteArray& l : r)
            l.chop(1);
        return r;
    }
    // The lines with the faults planted.
    static QList<QByteArray> Planta(QList<QByteArray> ls, const QList<Troca>& trocas) {
        for (const Troca& t : trocas) {
            const auto n = qsizetype(strlen(t.bytes));
            EXPECT_LE(n, t.campo.largura)
                << "o campo " << std::string(t.campo.nome) << " não comporta " << t.bytes;
            EXPECT_LE(t.campo.fim(), ls[t.linha].size());
            ls[t.linha].replace(t.campo.inicio - 1, n, t.bytes);
        }
        return ls;
    }
    void regrava(const QList<QByteArray>& ls) {
        QByteArray b;
        for (const QByteArray& l : ls)
            b += l + "\r\n";
        grava(caminhoArquivoSMH, b);
    }
};

} // namespace zub::teste
