// What the reference-table tests share: a provider with its databases open, text files
// written in Windows-1252 with CR LF, and row counts.
#pragma once

#include "plataforma/Texto.h"
#include "program/core/bd/Bancos.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace zub::teste {

class AmbienteTabelas : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaPrestador();
        ASSERT_TRUE(AbreBD());
        dialogos().limpa();
    }

    // Writes lines, each ending in CR LF, as Windows-1252 bytes.
    QString escreve(const QString& nome, const QStringList& linhas) {
        QByteArray b;
        for (const QString& l : linhas)
            b += ParaCp1252(l) + "\r\n";
        return escreveBytes(nome, b);
    }
    QString escreveBytes(const QString& nome, const QByteArray& b) {
        const QString c = caminho(nome);
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return c;
    }

    static qint64 conta(const QString& tabela) {
        return bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toLongLong();
    }
    static QString texto(const QString& sql, const Parametros& p = {}) {
        return bdPrestador.escalar(sql, p).toString();
    }
};

} // namespace zub::teste
