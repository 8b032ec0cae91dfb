// The line reader and the text imports on what a fuzzer chooses: a text of the tables, written in
// an encoding (or each line in its own), judged by the truth: read as written, or asked with the
// text as written shown, or refused, never read changed without a question (the same check as the
// reader's tests, program/core/tests/TabelasVerdadeiras.h); arbitrary bytes must be read as they
// stand or refused, and the same bytes with a control character planted in them refused. Shared
// by the fuzz targets and the test that replays their seeds and the inputs they found.
#pragma once

#include "fuzz/BancadaCritica.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/LeitorLinhas.h"
#include "program/core/tests/TabelasVerdadeiras.h"
#include "program/tables/ImportaBrasindiceTexto.h"
#include "program/tables/ImportaCID.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/ImportaUnidades.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string_view>

namespace zub::bancada_leitor {

// A text of the tables the bytes choose (tabelas_verdadeiras::TabelaAdversaria: realistic lines
// of every shape in any case, some made hard with a word of Asia, a ligature, a letter of another
// language, a sign glued to a word, an abbreviation, doubled or no-break blanks), written as they
// choose: all UTF-8 (with the mark or not), all Windows-1252, or each line in its own; its line
// ends CR LF, LF, CR or CR CR LF, the last one maybe without.
inline teste::tabelas_verdadeiras::Escrito EscreveTexto(QByteArrayView bytes) {
    teste::tabelas_verdadeiras::Escolhas escolhas(bytes);
    return teste::tabelas_verdadeiras::TabelaAdversaria(escolhas);
}

// The path of a file in a temporary folder of the process.
inline QString Caminho(const QString& nome) {
    static QTemporaryDir pasta;
    const QString caminho = pasta.path() + QLatin1Char('/') + nome;
    QDir().mkpath(QFileInfo(caminho).path());
    return caminho;
}

// A file in the temporary folder of the process, rewritten at each call.
inline QString Grava(const QString& nome, const QByteArray& bytes) {
    const QString caminho = Caminho(nome);
    // Made anew: a file cut to nothing and rewritten is flushed by the file system on closing.
    QFile::remove(caminho);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    return caminho;
}

// The lines of a file as the reader hands them out, junk refused: the bytes read after each (its
// end included) and the file's encoding; false when the reader refused the file. Any other
// error is let through.
struct Leitura {
    QStringList linhas;
    QList<qint64> lidos;
    bool utf8 = false;
};
inline bool Le(const QString& caminho, Leitura& r) {
    try {
        LeitorLinhas leitor(caminho);
        leitor.recusaLixo({});
        r.utf8 = leitor.utf8();
        QString l;
        while (leitor.proxima(l)) {
            r.linhas << l;
            r.lidos << leitor.lidos();
        }
        return true;
    } catch (const Erro& e) {
        if (e.numero() != LeitorLinhas::Recusado)
            throw;
        return false;
    }
}

// What was wrong, by the truth, in the reading of the text the bytes choose (see
// tabelas_verdadeiras::Julga): "" when it was read as written (`lido` then true), or asked with
// the text as written among the readings shown and each answer reading nothing else changed, or
// refused.
inline QString ConfereTexto(QByteArrayView bytes, bool* lido = nullptr) {
    const teste::tabelas_verdadeiras::Escrito t = EscreveTexto(bytes);
    const teste::tabelas_verdadeiras::Julgamento j =
        teste::tabelas_verdadeiras::Julga(Caminho(QStringLiteral("texto.txt")), t);
    if (lido)
        *lido = !j.perguntado && !j.recusado;
    if (j.falha.isEmpty())
        return {};
    return QStringLiteral("o texto (%1) escrito: %2\n  %3").arg(t.como(), t.linhas.join(u'|'), j.falha);
}

// The bytes with a control character planted where the first byte says.
inline QByteArray ComLixo(QByteArrayView bytes) {
    const char lixo[] = {'\0', '\x01', '\x1B', '\x7F'};
    const auto escolha = bytes.isEmpty() ? 0u : static_cast<unsigned char>(bytes[0]);
    QByteArray r = bytes.toByteArray();
    r.insert(qsizetype(escolha) * r.size() / 255, lixo[escolha % 4]);
    return r;
}

// What was wrong in the reading of arbitrary bytes: "" when each line read holds no junk and
// is its bytes as they stand in the file's encoding (the file's mark off), or when the file was
// refused; and when the same bytes with a control character planted in them were refused.
inline QString ConfereBytes(QByteArrayView bytes) {
    const QByteArray arquivo = bytes.toByteArray();
    if (Leitura r; Le(Grava(QStringLiteral("bytes.txt"), arquivo), r)) {
        qint64 antes = 0;
        for (qsizetype i = 0; i < r.linhas.size(); ++i) {
            QByteArray trecho = arquivo.sliced(antes, r.lidos[i] - antes);
            antes = r.lidos[i];
            if (i == 0 && r.utf8 && trecho.startsWith("\xEF\xBB\xBF"))
                trecho.remove(0, 3);
            const QString& l = r.linhas[i];
            const QByteArray escrita = r.utf8 ? l.toUtf8() : ParaCp1252(l);
            const QByteArray fim = trecho.mid(escrita.size());
            if (!trecho.startsWith(escrita) ||
                !(fim.isEmpty() || fim == "\n" || fim == "\r" || fim == "\r\n" || fim == "\r\r\n"))
                return QStringLiteral("a linha %1 não é o que o arquivo traz (%2): %3")
                    .arg(i + 1)
                    .arg(r.utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252"),
                         QString::fromLatin1(trecho.toHex(' ')));
            if (TemCaractereControle(QString(l).remove(u'\t')) || l.contains(QChar(0xFEFF)))
                return QStringLiteral("a linha %1 traz lixo: %2").arg(i + 1).arg(l);
        }
    }
    if (Leitura r; Le(Grava(QStringLiteral("lixo.txt"), ComLixo(bytes)), r))
        return QStringLiteral("o arquivo com lixo foi lido: %1").arg(r.linhas.join(u'|'));
    return {};
}

// The four text imports, by name.
inline const QStringList Importacoes = {QStringLiteral("cid"), QStringLiteral("unidades"),
                                        QStringLiteral("tabelas"), QStringLiteral("brasindice")};

// The program folder with a provider, its databases open, for the imports.
class BancadaImportacao {
public:
    bool instala(QString& erro) {
        if (!m_critica.instala(erro))
            return false;
        defineDialogos(m_dialogos);
        return true;
    }

    // Imports the bytes as the file of `importacao`; whether the import went to its end.
    bool importa(const QString& importacao, const QByteArray& bytes) {
        if (importacao == QLatin1String("cid"))
            return ImportacaoCID().executa(Grava(QStringLiteral("cid.txt"), bytes)) ==
                   ImportacaoCID::Resultado::Sucesso;
        if (importacao == QLatin1String("unidades"))
            return ImportacaoUnidades().importa(Grava(QStringLiteral("unidades.txt"), bytes));
        if (importacao == QLatin1String("tabelas")) {
            const QString pasta = QFileInfo(Grava(QStringLiteral("tabelas/DESPESAA.TXT"), bytes)).path();
            Grava(QStringLiteral("tabelas/Fhonor.txt"), "10101013VISITA\r\n");
            const auto nuncaCancela = [](double, const QString&) { return false; };
            return ImportacaoTabelas().executa(pasta, nuncaCancela) ==
                   ImportacaoBrasindiceDbf::Resultado::Sucesso;
        }
        const QString final = ImportacaoBrasindiceTexto().executa(
            Grava(QStringLiteral("medicamentos.txt"), bytes),
            Grava(QStringLiteral("solucoes.txt"),
                  "\"1\",\"\",\"12345\",\"SORO\",\"1234\",\"FRASCO\",\"\"\r\n"),
            Grava(QStringLiteral("materiais.txt"),
                  "\"2\",\"\",\"12346\",\"GAZE\",\"1235\",\"PACOTE\",\"\"\r\n"));
        return final.startsWith(QStringLiteral("A importação foi concluída"));
    }

    // What was wrong, by the truth, in the import of the units file of the text the bytes choose,
    // each of its lines a unit (a code, the line's first 20 characters as the description, the
    // next 9, or "UN", as the abbreviation) written as the text is: "" when the units stored are
    // those written (trimmed, a double quote stored as an apostrophe; `gravadas` then true) or
    // the file was not imported. The question about the encoding is answered with the truth
    // (Cancelar for a file of two sources), so a file imported is never one stored changed.
    QString confereUnidades(QByteArrayView bytes, bool* gravadas = nullptr) {
        teste::tabelas_verdadeiras::Escrito t = EscreveTexto(bytes);
        QStringList esperadas;
        for (qsizetype i = 0; i < t.linhas.size(); ++i) {
            t.linhas[i] = teste::tabelas_verdadeiras::EmUnidade(int(i), t.linhas[i]);
            esperadas << teste::tabelas_verdadeiras::UnidadeGuardada(t.linhas[i]);
        }
        const auto fonte = t.umaFonte();
        m_dialogos->resposta = !fonte                        ? Resposta::Cancelar
                               : *fonte == Codificacao::Utf8 ? Resposta::Sim
                                                             : Resposta::Nao;
        if (gravadas)
            *gravadas = false;
        if (!importa(QStringLiteral("unidades"), t.bytes()))
            return {};
        const QString guardadas =
            bdPrestador
                .escalar(
                    QStringLiteral("SELECT group_concat(codigoUnidade || '|' || descricaoUnidade || '|' || "
                                   "abreviacaoUnidade, char(10)) FROM (SELECT * FROM UnidadeMedida ORDER BY "
                                   "rowid)"))
                .toString();
        if (gravadas)
            *gravadas = guardadas == esperadas.join(u'\n');
        if (guardadas == esperadas.join(u'\n'))
            return {};
        return QStringLiteral("as unidades (%1) foram gravadas mudadas:\n  escritas:  %2\n  gravadas: %3")
            .arg(t.como(), esperadas.join(u'\n'), guardadas);
    }

    // What was wrong in the import of arbitrary bytes: "" when the same bytes with a control
    // character planted in them were not imported (the bytes themselves may be or not).
    QString confere(const QString& importacao, QByteArrayView bytes) {
        importa(importacao, bytes.toByteArray());
        if (importa(importacao, ComLixo(bytes)))
            return QStringLiteral("a importação %1 levou o arquivo com lixo").arg(importacao);
        return {};
    }

private:
    // The clerk who answers the question about a file's encoding as told (Cancelar unless told
    // otherwise; where one reading alone is offered, "Sim" where it is the one told, else "Não")
    // and gives up on every other box.
    class DialogosDaVerdade : public bancada_critica::DialogosAusentes {
    public:
        Resposta resposta = Resposta::Cancelar;
        Resposta mensagem(const Mensagem& m) override {
            if (m.botoes == Botoes::SimNaoCancelar)
                return resposta;
            if (m.botoes == Botoes::SimNao && m.texto.startsWith(u"Não há como saber pelo conteúdo")) {
                const bool ofereceUtf8 = m.texto.contains(QStringLiteral("; importar a leitura em UTF-8?"));
                return resposta == (ofereceUtf8 ? Resposta::Sim : Resposta::Nao) ? Resposta::Sim
                                                                                 : Resposta::Nao;
            }
            return DialogosAusentes::mensagem(m);
        }
    };
    bancada_critica::Bancada m_critica;
    std::shared_ptr<DialogosDaVerdade> m_dialogos = std::make_shared<DialogosDaVerdade>();
};

// The reader's fuzz targets, each named as the folder of its seeds and stored inputs.
inline const QStringList Alvos = {QStringLiteral("leitor-texto"),      QStringLiteral("leitor-bytes"),
                                  QStringLiteral("unidades-texto"),    QStringLiteral("importa-cid"),
                                  QStringLiteral("importa-unidades"),  QStringLiteral("importa-tabelas"),
                                  QStringLiteral("importa-brasindice")};

// What was wrong with an input of a target (see Alvos), "" when nothing: the check each fuzz
// target makes on every input, and the test that replays their seeds and stored inputs. The
// provider's folder of the imports is asked for only by a target that imports.
inline QString ConfereAlvo(const QString& alvo, QByteArrayView bytes,
                           const std::function<BancadaImportacao&()>& importacao) {
    if (alvo == QLatin1String("leitor-texto"))
        return ConfereTexto(bytes);
    if (alvo == QLatin1String("leitor-bytes"))
        return ConfereBytes(bytes);
    if (alvo == QLatin1String("unidades-texto"))
        return importacao().confereUnidades(bytes);
    if (alvo.startsWith(QLatin1String("importa-")))
        return importacao().confere(alvo.mid(8), bytes);
    return QStringLiteral("não há alvo %1").arg(alvo);
}

} // namespace zub::bancada_leitor
