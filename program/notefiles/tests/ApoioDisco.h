// A program folder with a provider whose databases are open, the parametrisation the
// consultation critique reads, seeded consultation notes and the billing-file folder.
#pragma once

#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notefiles/ArquivoSMH.h"
#include "program/notefiles/DiscoConsulta.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QDir>
#include <QFile>

namespace zub::teste {

// A 13-digit beneficiary number that passes the check digit, from its first 12 digits.
inline QString MatriculaValida(const QString& doze) {
    for (int d = 0; d <= 9; ++d) {
        QString m = doze + QString::number(d);
        QString copia = m;
        if (ValidaMatricula(copia))
            return m;
    }
    return {};
}

// Cancels the work after `n` progress steps.
struct VistaCancela : VistaProgresso {
    int n = -1;
    int passos = 0;
    void mostraCaption(const QString&) override {}
    void mostraBarra(double, double, double) override {}
    void redesenha() override {}
    void esconde() override {}
    void fecha() override {}
    void processaEventos() override {
        if (++passos == n)
            progresso().cancela();
    }
};

// What the billing-file fixtures share: the billing-file folder, the progress window loaded
// for each test and cleared after it, a critique run and the files read and written whole.
class AmbienteArquivoSMH : public AmbientePrograma {
protected:
    // Makes the billing-file folder (pastaSMH) and loads the progress window for a generation.
    void preparaArquivos() {
        pastaSMH = caminho("SMH/");
        QDir().mkpath(pastaSMH);
        progresso().carrega();
        progresso().bSomenteCritica = false;
    }
    void TearDown() override {
        progresso().defineVista(nullptr);
        progresso().descarrega();
        progresso().bCancel = false;
        progresso().bSomenteCritica = false;
        AmbientePrograma::TearDown();
    }

    // Runs the critique of `trabalho` on `caminhoArq` as the progress window does
    // (validate-only or generation, not cancelled); the path as the critique left it, its
    // result in ultimaCritica.
    QString criticaCom(TrabalhoProgresso& trabalho, const QString& caminhoArq, bool somenteCritica) {
        progresso().carrega();
        progresso().bSomenteCritica = somenteCritica;
        progresso().bCancel = false;
        QString c = caminhoArq;
        ultimaCritica = trabalho.Critica(c);
        return c;
    }
    // The result of the last critique run by criticaCom.
    ResultadoCritica ultimaCritica;
    QByteArray le(const QString& c) {
        QFile f(c);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void grava(const QString& c, const QByteArray& b) {
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
};

class AmbienteDisco : public AmbienteArquivoSMH {
protected:
    void SetUp() override {
        AmbienteArquivoSMH::SetUp();
        DadosPrestador d;
        d.nome = QStringLiteral("Clínica São João");
        abrePrograma(d);
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, "
                           "TR55, TR75, TR85) VALUES ('02', 'Clínica', 1, 1, 1, 0, 0, 0, 0)"));
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, "
                           "TR55, TR75, TR85) VALUES ('07', 'Laboratório', 1, 1, 0, 1, 0, 0, 0)"));
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (25, 'Validade', 1)"));
        preparaArquivos();
        disco.NomArq = NomeArquivoSMH(lNumeroPrestador, QStringLiteral("025"));
        caminhoArquivoSMH = pastaSMH + disco.NomArq;
        disco.mes = 11;
        disco.ano = QStringLiteral("2026");
    }

    // A stored consultation note of November 2026 and its lines (name, 12 digits, day).
    struct Lin {
        QString nome;
        QString matricula;
        int dia;
    };
    void nota(int numero, qint64 lote, const QList<Lin>& linhas, bool marcada = true) {
        bdPrestador.executa(
            QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal) "
                           "VALUES (0, 25, 2026, 11, ?, ?, 0)"),
            {numero, lote});
        int seq = 0;
        for (const Lin& l : linhas)
            bdPrestador.executa(
                QStringLiteral("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) "
                               "VALUES (0, ?, ?, ?, ?, ?)"),
                {lote, ++seq, l.nome, l.matricula.toDouble(), l.dia});
        disco.itens << ItemDisco{QString::number(numero).rightJustified(3, QLatin1Char('0')), lote, marcada};
    }
    // The Ocorrencia rows in the order written: NotaInicial, NotaFinal, Referencia, Ocorrencia.
    QList<QStringList> ocorrencias() {
        QList<QStringList> r;
        for (const auto& l :
             bdPrestador.consulta(QStringLiteral("SELECT NotaInicial, NotaFinal, Referencia, Ocorrencia, "
                                                 "Arquivo, TR, Prestador FROM Ocorrencia "
                                                 "ORDER BY rowid")))
            r << QStringList{l.valor(0).toString(), l.valor(1).toString(), l.valor(2).toString(),
                             l.valor(3).toString()};
        return r;
    }
    QString critica(const QString& caminhoArq, bool somenteCritica) {
        return criticaCom(disco, caminhoArq, somenteCritica);
    }

    DiscoConsulta disco;
};

} // namespace zub::teste
