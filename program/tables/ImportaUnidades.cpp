#include "program/tables/ImportaUnidades.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/TextoTransportavel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Entrega.h"
#include "program/tables/CamposUtf8.h"
#include "program/tables/PerguntaCodificacao.h"
#include "program/tables/TextoDos.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

namespace zub {

namespace {

// A field of the line: its characters (counted from 1) without the blanks at its ends.
QStringView Campo(QStringView linha, int inicio, int tamanho) {
    return linha.mid(inicio - 1, tamanho).trimmed();
}

// Whether every character of the text is one of the first 256 that the files carry (as
// PrimeiroIntransportavel judges each, once): the fields of such a line need no look of their own.
bool SoTransportaveis(QStringView texto) {
    static const std::array<bool, 256> leva = [] {
        std::array<bool, 256> r{};
        for (char16_t u = 0; u < 256; ++u)
            r[u] = PrimeiroIntransportavel(QStringView(&u, 1)) < 0;
        return r;
    }();
    return std::all_of(texto.begin(), texto.end(),
                       [](QChar c) { return c.unicode() < 256 && leva[c.unicode()]; });
}

// What is wrong with a line of the units for the table, "" where nothing is: blank, of a length
// no unit has, or holding what the archive and the billing files cannot carry.
QString ProblemaDaUnidade(const QString& linha) {
    const qsizetype tamanho = QStringView(linha).trimmed().size();
    if (tamanho == 0)
        return QStringLiteral("a linha está em branco.");
    if (tamanho < 18 || tamanho > 35)
        return QStringLiteral(
                   "a linha tem %1 caracteres sem os brancos das pontas; a de uma unidade tem de 18 a 35.")
            .arg(tamanho);
    // The units travel in the archive (whose separator is "€") and in the billing files.
    if (SoTransportaveis(linha))
        return {};
    for (const QStringView c : {Campo(linha, 1, 3), Campo(linha, 4, 20), Campo(linha, 24, 9)}) {
        if (const qsizetype i = PrimeiroIntransportavel(c); i >= 0) {
            // Named whole, from the line: a field's edge may cut a character beyond the basic
            // plane (an emoji) in two.
            const QStringView caractere = CaractereInteiro(linha, c.data() - linha.constData() + i);
            return QStringLiteral("a linha \"%1\" traz %2, que os arquivos do sistema não levam.")
                .arg(linha.trimmed(), TemCaractereControle(caractere)
                                          ? QStringLiteral("o caractere de controle")
                                          : QStringLiteral("o caractere \"%1\"").arg(caractere));
        }
    }
    return {};
}

} // namespace

QString ImportacaoUnidades::titulo() {
    return QStringLiteral("Atualização Unidades de Medida");
}

bool ImportacaoUnidades::importa(const QString& caminho) {
    // Looked at without opening it: opening a FIFO would wait for a writer. What is there but is
    // not a regular file is refused by the reader below, saying what it is.
    if (const QFileInfo info(caminho); !info.exists() || !info.isReadable()) {
        MsgBox(QStringLiteral("Caminho para o arquivo não existe ou você não tem permissão de acesso."),
               Botoes::OK, Icone::Exclamacao);
        return false;
    }
    const QString rotina = QStringLiteral("atualizaAutalizaUnidadesMedida");
    std::optional<Transacao> t;
    std::optional<Instrucao> insere;
    bool primeira = true;
    // A file that cannot be the units: what is wrong, and where; the transaction rolls back
    // and the table keeps its rows.
    auto invalido = [&](const QString& oQue) {
        MsgBox(QStringLiteral("Arquivo inválido: ") + oQue);
        m_importados = 0;
        return false;
    };
    // The place of a refused line, made only for its message.
    const auto onde = [&](const LeitorLinhas& leitor) {
        return caminho + QStringLiteral(", linha %1: ").arg(leitor.numero());
    };
    try {
        // Read as the delivered files are: the file's encoding decided once for all its lines.
        // Of an undecided file only a reading the table can take is offered.
        // DOS text taken for Windows-1252 is refused, never stored changed: the fields of all the
        // lines weighed together, each alone.
        LeitorLinhas leitor(
            caminho, PerguntaCodificacao(titulo()),
            [](const QString& linha) {
                const QString lixo = leitor_linhas::LixoNoTexto(linha, true);
                return lixo.isEmpty() ? ProblemaDaUnidade(linha) : lixo;
            },
            {}, texto_dos::PesoDasLinhas([](QByteArrayView l, std::vector<QByteArrayView>& campos) {
                campos.insert(campos.end(), {texto_dos::Coluna(l, 0, 3), texto_dos::Coluna(l, 3, 20),
                                             texto_dos::Coluna(l, 23, 9)});
            }));
        // Fixed columns: a tab has no place in them, and is refused as the other controls are.
        leitor.recusaLixo({.tabulacaoELixo = true});
        CamposUtf8 gravados;
        QString linha;
        while (leitor.proxima(linha)) {
            if (const QString problema = ProblemaDaUnidade(linha); !problema.isEmpty())
                return invalido(onde(leitor) + problema);
            const std::array campos = {Campo(linha, 1, 3), Campo(linha, 4, 20), Campo(linha, 24, 9)};
            // Bound as the bytes they are (each double quote made a single one), which the
            // database then does not copy.
            // Named outside the lambda: a lambda may not capture a structured binding in C++17's
            // rules, which some compilers still follow.
            const std::array bytes = gravados.de(campos, '"', '\'');
            const std::tuple valores{bytes[0], bytes[1], bytes[2]};
            // Copied into the error context's own text: sharing the line's would make the reader
            // copy it again for the next line.
            linhaArquivo.resize(0);
            linhaArquivo.append(QStringView(linha));
            const bool ok = Tenta(rotina, [&] {
                if (primeira) {
                    t.emplace(wsPadrao);
                    bdPrestador.executa(QStringLiteral("DELETE FROM UnidadeMedida"));
                    insere.emplace(bdPrestador, QStringLiteral("INSERT INTO UnidadeMedida VALUES (?, ?, ?)"));
                    primeira = false;
                }
                insere->executaCom(valores);
            });
            if (!ok) {
                MsgBox(QStringLiteral("Não foi possível importar os dados. \rProcesso foi cancelado."));
                m_importados = 0;
                return false;
            }
            ++m_importados;
        }
    } catch (const Erro& e) {
        // The user chose not to import the file: nothing is wrong with it.
        // Told once, under the window's title as the question was, and no error.
        if (e.numero() == LeitorLinhas::Cancelado) {
            MsgBox(TextoImportacaoCancelada(caminho), Botoes::OK, Icone::Informacao, titulo());
            m_importados = 0;
            m_cancelada = true;
            return false;
        }
        // The reader's refusals (a line too long or holding junk, a file that cannot be read)
        // name the file and the line themselves.
        return invalido(e.descricao());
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
    m_cancelada = false;
    const bool importou = importa(caminho);
    // A "Cancelar" was told by its own box: one box for one choice.
    if (m_cancelada)
        return TextoImportacaoCancelada(caminho);
    const QString final =
        importou ? QStringLiteral("A importação foi concluída.\r\rForam importados %1 registros.")
                       .arg(m_importados)
                 : QStringLiteral("A importação não foi efetuada corretamente.");
    MsgBox(final);
    return final;
}

} // namespace zub
