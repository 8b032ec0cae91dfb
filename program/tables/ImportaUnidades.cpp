#include "program/tables/ImportaUnidades.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"

#include <QFile>
#include <optional>

namespace zub {

namespace {

QString Campo(const QString& linha, int inicio, int tamanho) {
    return linha.mid(inicio - 1, tamanho).trimmed().replace(QLatin1Char('"'), QLatin1Char('\''));
}

} // namespace

bool ImportacaoUnidades::importa(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("Caminho para o arquivo não existe ou você não tem permissão de acesso."),
               Botoes::OK, Icone::Exclamacao);
        return false;
    }
    const QString rotina = QStringLiteral("atualizaAutalizaUnidadesMedida");
    std::optional<Transacao> t;
    std::optional<Instrucao> insere;
    bool primeira = true;
    while (!f.atEnd()) {
        // A line of the layout is 35 characters at most: a longer one is refused below without
        // being read whole.
        QByteArray bytes = f.readLine(4096);
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const QString linha = DeCp1252(bytes);
        const qsizetype tamanho = linha.trimmed().size();
        if (tamanho < 18 || tamanho > 35) {
            MsgBox(QStringLiteral("Arquivo inválido."));
            m_importados = 0;
            return false; // the transaction rolls back: the table keeps its rows
        }
        // The units travel in the archive (whose separator is "€") and in the billing files.
        const QString campos[] = {Campo(linha, 1, 3), Campo(linha, 4, 20), Campo(linha, 24, 9)};
        for (const QString& c : campos) {
            const qsizetype i = PrimeiroIntransportavel(c);
            if (i >= 0) {
                MsgBox(
                    QStringLiteral(
                        "Arquivo inválido: a linha \"%1\" traz %2, que os arquivos do sistema não levam.")
                        .arg(linha.trimmed(), TemCaractereControle(QStringView(c).mid(i, 1))
                                                  ? QStringLiteral("o caractere de controle")
                                                  : QStringLiteral("o caractere \"%1\"").arg(c.mid(i, 1))));
                m_importados = 0;
                return false; // the transaction rolls back: the table keeps its rows
            }
        }
        linhaArquivo = linha;
        const bool ok = Tenta(rotina, [&] {
            if (primeira) {
                t.emplace(wsPadrao);
                bdPrestador.executa(QStringLiteral("DELETE FROM UnidadeMedida"));
                insere.emplace(bdPrestador, QStringLiteral("INSERT INTO UnidadeMedida VALUES (?, ?, ?)"));
                primeira = false;
            }
            insere->executa({campos[0], campos[1], campos[2]});
        });
        if (!ok) {
            MsgBox(QStringLiteral("Não foi possível importar os dados. \rProcesso foi cancelado."));
            m_importados = 0;
            return false;
        }
        ++m_importados;
    }
    if (primeira) {
        MsgBox(QStringLiteral("O arquivo ") + caminho +
               QStringLiteral(" está vazio. A importação desse arquivo não foi efetuada."));
        return false;
    }
    insere.reset();
    if (!Tenta(rotina, [&] { t->confirma(); })) {
        m_importados = 0;
        return false;
    }
    return true;
}

QString ImportacaoUnidades::executa(const QString& caminho) {
    if (caminho.isEmpty()) {
        MsgBox(QStringLiteral("Selecione o arquivo TXT com as unidades de medida."));
        return {};
    }
    m_importados = 0;
    const QString final =
        importa(caminho) ? QStringLiteral("A importação foi concluída.\r\rForam importados %1 registros.")
                               .arg(m_importados)
                         : QStringLiteral("A importação não foi efetuada corretamente.");
    MsgBox(final);
    return final;
}

} // namespace zub
