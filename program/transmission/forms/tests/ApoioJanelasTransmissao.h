// What the transmission windows' tests share: a client validated against the fake server, the
// report layouts, and a stand-in generation job installed in the progress window that records
// what it was asked and answers with the critique the test chose.
#pragma once

#include "program/arquivos/relatorios/LayoutsArquivos.h"
#include "program/core/Globais.h"
#include "program/core/MarcadorCritica.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/PastasNubrixel.h"
#include "program/transmission/PonteNubrixel.h"
#include "program/transmission/tests/AmbienteTransmissao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace zub::teste {

// A generation form's job as the progress window sees it.
struct TrabalhoFalso : TrabalhoProgresso {
    QString nome;
    QStringList pedidos;
    // What the critique does with the path (a clean one by default).
    std::function<ResultadoCritica(QString&)> critica;
    QString nomeForm() const override { return nome; }
    void defineNomArq(const QString& n) override { pedidos << QStringLiteral("NomArq=") + n; }
    void defineTipo(int t) override { pedidos << QStringLiteral("iTipo=") + QString::number(t); }
    ResultadoCritica Critica(QString& c) override {
        pedidos << QStringLiteral("Critica=") + c;
        return critica(c);
    }
};

// A critique's result with an outcome and its message.
inline ResultadoCritica Resultado(int modo, const QString& mensagem) {
    ResultadoCritica r;
    r.modo = modo;
    r.mensagem = mensagem;
    return r;
}

// A clean critique: its message, and its marker beside the file.
inline ResultadoCritica CriticaLimpa(QString& c) {
    CriaMarcador(c, c.right(3), IdentidadeDe(c));
    return Resultado(1, QStringLiteral("O arquivo ") + c + QStringLiteral(" não apresenta inconsistências."));
}

class AmbienteJanelasTransmissao : public AmbienteTransmissao {
public:
    void SetUp() override {
        AmbienteTransmissao::SetUp();
        preparaClienteValidado();
        // The library refuses a send whose full path passes 150 characters: the outgoing folder is
        // a short one of its own, wherever the temporary folder lies and however long the test
        // program's name (a part of the temporary folder's name).
        envioCurto = std::make_unique<QTemporaryDir>(QFile::decodeName(RaizDasPastasDoTeste().c_str()) +
                                                     QStringLiteral("/zub-XXXXXX"));
        ASSERT_TRUE(envioCurto->isValid());
        gravaStringXML(arquivoParametrosNubrixel, QStringLiteral("DirOrig"),
                       envioCurto->path() + QLatin1Char('/'));
        pastasNubrixel();
        ASSERT_EQ(DirOrig, envioCurto->path() + QLatin1Char('/'));
        RegistraLayoutsArquivos();
        trabalho.critica = CriticaLimpa;
        progresso().defineFormsGeracao([this](FormGeracao f) {
            formsPedidos << f;
            trabalho.nome = NomeFormGeracao(f);
            return &trabalho;
        });
    }
    DialogosRoteiro& roteiro() { return dialogos(); }
    void TearDown() override {
        progresso().defineFormsGeracao({});
        progresso().frmChamador = nullptr;
        sTipoArquivoTransmissao.clear();
        AmbienteTransmissao::TearDown();
    }
    static void grava(const QString& caminho, const QByteArray& b) {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile a(caminho);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(b);
    }
    static QByteArray Cabecalho(const QByteArray& codigo = "02000123") {
        return CabecalhoTransmissao(codigo);
    }
    static QByteArray Nota() { return NotaTransmissao(); }
    static QByteArray Exame(const QByteArray& seq, const QByteArray& matricula, const QByteArray& nome,
                            const QByteArray& pdf) {
        return ExameTransmissao(seq, matricula, nome, pdf);
    }

    TrabalhoFalso trabalho;
    QList<FormGeracao> formsPedidos;
    std::unique_ptr<QTemporaryDir> envioCurto;
};

} // namespace zub::teste
