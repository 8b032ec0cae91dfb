// What the billing-file tests of every kind share: a beneficiary number that passes its check,
// a progress view that cancels after some steps, and the program-folder fixture with the
// billing-file folder, the progress window and the files read and written whole.
#pragma once

#include "program/core/Globais.h"
#include "program/core/ResultadoCritica.h"
#include "program/core/progresso/Progresso.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "testsupport/programa/AmbientePrograma.h"

#include "program/core/bd/Bancos.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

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
    // The Ocorrencia rows in the order written: NotaInicial, NotaFinal, Referencia, Ocorrencia
    // (the bill fixture's own shows the record type and sheet too).
    QList<QStringList> ocorrencias() {
        QList<QStringList> r;
        for (const auto& l : bdPrestador.consulta(QStringLiteral(
                 "SELECT NotaInicial, NotaFinal, Referencia, Ocorrencia FROM Ocorrencia ORDER BY rowid")))
            r << QStringList{l.valor(0).toString(), l.valor(1).toString(), l.valor(2).toString(),
                             l.valor(3).toString()};
        return r;
    }
};

// A number of `n` random decimal digits.
inline QByteArray DigitosAleatorios(QRandomGenerator& g, int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char('0' + g.bounded(10));
    return b;
}

} // namespace zub::teste
