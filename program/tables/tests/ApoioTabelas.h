// What the reference-table tests share: a provider with its databases open, text files
// written in Windows-1252 with CR LF, and row counts.
#pragma once

#include <optional>
#include <utility>

#include "plataforma/Texto.h"
#include "program/core/LeitorLinhas.h"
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
        SemEsperarODisco();
        dialogos().limpa();
    }

    // The tests' thousands of imports need not wait for the disk: no database of the workspace
    // syncs its files (the provider's is attached to the configuration's, and a commit that
    // spans both syncs each of them, its journal and the super-journal naming both).
    static void SemEsperarODisco() {
        QStringList esquemas;
        for (const Linha& l : bdPrestador.consulta(QStringLiteral("PRAGMA database_list")))
            esquemas << l.texto(QStringLiteral("name"));
        ASSERT_TRUE(esquemas.contains(bdPrestador.esquema()));
        for (const QString& e : esquemas)
            bdPrestador.executa(QStringLiteral("PRAGMA \"%1\".synchronous = OFF").arg(e));
    }

    // The question about a file that reads as table text in both encodings, when one was shown
    // (offering both readings, or the one that can be imported): its text and the lines it showed
    // both ways (empty: none was asked).
    std::optional<std::pair<QString, QString>> perguntaCodificacao() {
        const auto& exibidas = dialogos().exibidas();
        int detalhe = 0;
        for (const teste::Exibicao& e : exibidas) {
            if (e.tipo != teste::Exibicao::Mensagem)
                continue;
            if ((e.botoes == Botoes::SimNaoCancelar || e.botoes == Botoes::SimNao) &&
                e.texto.startsWith(u"Não há como saber pelo conteúdo"))
                return std::pair(e.texto, dialogos().detalhes().value(detalhe));
            ++detalhe;
        }
        return std::nullopt;
    }

    // The clerk who answers the question about a file's encoding with `verdade` (none: a file of
    // two sources): "Sim" UTF-8, "Não" Windows-1252, "Cancelar" none; where one reading alone is
    // offered, "Sim" where it is the truth, else "Não".
    static Resposta RespostaDaVerdade(const QString& pergunta, std::optional<Codificacao> verdade) {
        const bool unica = pergunta.contains(QStringLiteral("; importar a leitura em "));
        if (unica) {
            const bool ofereceUtf8 = pergunta.contains(QStringLiteral("; importar a leitura em UTF-8?"));
            return verdade && (*verdade == Codificacao::Utf8) == ofereceUtf8 ? Resposta::Sim : Resposta::Nao;
        }
        return !verdade ? Resposta::Cancelar : *verdade == Codificacao::Utf8 ? Resposta::Sim : Resposta::Nao;
    }
    // Answers the next question about a file's encoding as RespostaDaVerdade says, when it shows.
    void respondeAVerdade(std::optional<Codificacao> verdade) {
        dialogos().aoMostrarMensagem = [this, verdade](const QString& texto) {
            if (texto.startsWith(u"Não há como saber pelo conteúdo"))
                dialogos().responde(RespostaDaVerdade(texto, verdade));
        };
    }

    // Writes lines, each ending in CR LF, as Windows-1252 bytes.
    QString escreve(const QString& nome, const QStringList& linhas) {
        QByteArray b;
        for (const QString& l : linhas)
            b += ParaCp1252(l) + "\r\n";
        return escreveBytes(nome, b);
    }
    // A file written again is made anew: the file system flushes one cut to nothing and
    // rewritten as soon as it is closed, a wait at each of the grids' thousands of files.
    QString escreveBytes(const QString& nome, const QByteArray& b) {
        const QString c = caminho(nome);
        QFile::remove(c);
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return c;
    }

    // An old row in the tables the text imports replace or add to: a refused import leaves it.
    static void LinhasAntigas() {
        bdPrestador.executa("INSERT INTO CodCID (CodCID) VALUES ('X99')");
        bdPrestador.executa("INSERT INTO UnidadeMedida VALUES ('999', 'ANTIGA', 'A')");
        bdPrestador.executa("INSERT INTO TabDespesa VALUES ('00000701', 'ANTIGA')");
    }

    // A disease-code list of `linhas` lines (of 1,000 codes) that its bytes cannot decide: each
    // description holds "SÓD." in UTF-8, which Windows-1252 reads as "SÃ“D.".
    static QByteArray ListaCIDIndecisa(int linhas) {
        QByteArray b;
        for (int i = 0; i < linhas; ++i)
            b += "A" + QByteArray::number(i / 10 % 100).rightJustified(2, '0') + "." +
                 QByteArray::number(i % 10) +
                 ";DOENCA S\xC3\x93"
                 "D. NUMERO " +
                 QByteArray::number(i) + "\r\n";
        return b;
    }

    static qint64 conta(const QString& tabela) {
        return bdPrestador.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toLongLong();
    }
    static QString texto(const QString& sql, const Parametros& p = {}) {
        return bdPrestador.escalar(sql, p).toString();
    }
};

} // namespace zub::teste
