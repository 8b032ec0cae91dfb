// Billing files written for the reports' tests: fixed-width lines put together field by field
// at their positions, Windows-1252 bytes with CR LF, and a program folder with a provider whose
// databases are open.
#pragma once

#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

namespace zub::teste {

// A line built from fields: each one placed at its 1-based position, blanks between.
inline QByteArray Campos(std::initializer_list<std::pair<int, QByteArray>> campos) {
    QByteArray l;
    for (const auto& [pos, valor] : campos) {
        if (l.size() < pos - 1 + valor.size())
            l.resize(pos - 1 + valor.size(), ' ');
        l.replace(pos - 1, valor.size(), valor);
    }
    return l;
}

// The header of every kind: CPF/CNPJ (14), notes (4), lines (5), provider type, code, name.
inline QByteArray Cabecalho(const QByteArray& cgc = "11222333000181", const QByteArray& notas = "0002",
                            const QByteArray& linhas = "00005", const QByteArray& nome = "CLINICA DO ARQUIVO") {
    return Campos({{1, "SMH"}, {4, cgc}, {18, notas}, {22, linhas}, {27, "05"}, {29, "654321"},
                  {35, nome.leftJustified(45, ' ')}});
}

inline QByteArray Arquivo(const QList<QByteArray>& linhas) {
    QByteArray b;
    for (const QByteArray& l : linhas)
        b += l + "\r\n";
    return b;
}

class AmbienteRelatorios : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        abrePrograma();
        pastaSMH = caminho("SMH/");
        QDir().mkpath(pastaSMH);
    }
    // Writes the file into the billing-file folder; its full path.
    QString grava(const QString& nome, const QList<QByteArray>& linhas) {
        const QString c = pastaSMH + nome;
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Arquivo(linhas));
        return c;
    }
    // Rows of the provider database, each as its columns' texts.
    QList<QStringList> rows(const QString& consulta, const Parametros& p = {}) {
        QList<QStringList> r;
        for (const auto& l : bdPrestador.consulta(consulta, p)) {
            QStringList c;
            for (int i = 0; i < l.colunas(); ++i)
                c << l.valor(i).toString();
            r << c;
        }
        return r;
    }
    void exec(const QString& sql, const Parametros& p = {}) { bdPrestador.executa(sql, p); }
};

} // namespace zub::teste
