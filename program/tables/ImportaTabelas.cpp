#include "program/tables/ImportaTabelas.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/LeitorLinhas.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesTexto.h"
#include "program/tables/CamposUtf8.h"
#include "program/tables/PerguntaCodificacao.h"
#include "program/tables/TabelaDbf.h"
#include "program/tables/TextoDos.h"

#include <QFileInfo>
#include <QStringList>
#include <array>
#include <optional>
#include <tuple>

namespace zub {

namespace {

const QString kTitulo = QStringLiteral("Atualização de Tabelas");
using Resultado = ImportacaoBrasindiceDbf::Resultado;

struct Destino {
    const char* tabela; // fixed names only
    const char* codigo;
    const char* descricao;
    const char* passo;
};

const Destino kDespesa = {"TabDespesa", "CdDespesa", "DsDespesa", "Importando Tabela de Despesas."};
const Destino kHonorario = {"TabHonorario", "CdHonorario", "DsHonorario", "Importando Tabela de Honorarios."};

// What QString::trimmed() takes off the ends of a text, as the database's char(): the database
// then compares descriptions trimmed of exactly the blanks the program trims.
const QString& Brancos() {
    static const QString r = [] {
        QStringList codigos;
        for (char32_t u = 0; u <= 0xFFFF; ++u) {
            if (QChar::isSpace(u))
                codigos << QString::number(u);
        }
        return QStringLiteral("char(") + codigos.join(QLatin1Char(',')) + QLatin1Char(')');
    }();
    return r;
}

// One line's write, the comparison with what is stored before it (in the table, or by a line
// above it in the same file) left to the table's unique code: a new code is inserted; a stored
// one gets the line's description when the two differ beyond the blanks at their ends (an
// identical one is passed over before anything is trimmed); a stored Null description is never
// compared and stays. A code repeated in the file thus ends with its last line's description.
QString SqlGrava(const Destino& d) {
    const QString tabela = QString::fromLatin1(d.tabela), cod = QString::fromLatin1(d.codigo),
                  desc = QString::fromLatin1(d.descricao);
    return QStringLiteral(
               "INSERT INTO %1 VALUES (?, ?) ON CONFLICT (%2) DO UPDATE SET %3 = excluded.%3 "
               "WHERE %3 IS NOT NULL AND %3 <> excluded.%3 AND trim(%3, %4) <> trim(excluded.%3, %4)")
        .arg(tabela, cod, desc, Brancos());
}

// The `n` characters of `linha` from its character `de` (both counted from 0) as the columns
// of the layout count them: a character outside the Basic Multilingual Plane is one, and its two
// UTF-16 units are never parted, which would store each half as U+FFFD.
QStringView Caracteres(QStringView linha, qsizetype de, qsizetype n) {
    const auto unidades = [&](qsizetype inicio, qsizetype caracteres) {
        qsizetype i = inicio;
        for (; caracteres > 0 && i < linha.size(); --caracteres)
            i += linha[i].isHighSurrogate() && i + 1 < linha.size() && linha[i + 1].isLowSurrogate() ? 2 : 1;
        return i;
    };
    const qsizetype inicio = unidades(0, de);
    return linha.sliced(inicio, unidades(inicio, n) - inicio);
}

} // namespace

ImportacaoTabelas::Fonte ImportacaoTabelas::FonteNaPasta(const QString& pasta) {
    const auto tem = [&](const char* nome) {
        return !ArquivoNaPasta(pasta, QString::fromLatin1(nome)).isEmpty();
    };
    if (tem("Fhonor.dbf") && tem("FDesp.dbf"))
        return Fonte::Dbf;
    if (tem("Fhonor.txt") && tem("DESPESAA.TXT"))
        return Fonte::Texto;
    return Fonte::Nenhuma;
}

bool ImportacaoTabelas::ValidaPasta(QString& pasta) {
    if (pasta.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("É necessário informar a pasta onde está os arquivos."), Botoes::OK,
               Icone::Exclamacao, kTitulo);
        return false;
    }
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    pasta = pasta.trimmed();
    if (!QFileInfo(pasta).isDir()) {
        MsgBox(QStringLiteral("A pasta informada não foi encontrada."), Botoes::OK, Icone::Exclamacao,
               kTitulo);
        return false;
    }
    if (FonteNaPasta(pasta) == Fonte::Nenhuma) {
        MsgBox(QStringLiteral("Os arquivos não foram encontrados na pasta informada."), Botoes::OK,
               Icone::Exclamacao, kTitulo);
        return false;
    }
    return true;
}

Resultado ImportacaoTabelas::executa(const QString& pasta,
                                     const ImportacaoBrasindiceDbf::Progresso& progresso) {
    const Fonte fonte = FonteNaPasta(pasta);
    const QString rotina = fonte == Fonte::Dbf ? QStringLiteral("LeArqDBF") : QStringLiteral("LeArqTXT");
    std::optional<Transacao> t;
    if (!Tenta(QStringLiteral("cmdIniciar_Click"), [&] { t.emplace(wsPadrao); })) {
        m_texto = QStringLiteral("Não foi possível importar os dados. \rProcesso foi cancelado.");
        return Resultado::Falha;
    }
    bool cancelado = false;
    // The user chose "Cancelar", on the progress page or on the question about a file's
    // encoding; else a cancelled run failed.
    bool escolhido = false;
    const auto segue = [&](double v, const QString& passo) {
        const bool para = progresso(v, passo);
        escolhido = escolhido || para;
        return !para;
    };
    double valor = 0;
    // A file whose bytes read as table text in both encodings: the user says which is right.
    const EscolheCodificacao codificacao = PerguntaCodificacao(kTitulo);
    QString lendo; // the text file being read
    const auto texto = [&](const Destino& d, const QString& arquivo, double fim) {
        lendo = arquivo;
        cancelado = !segue(valor, QString::fromUtf8(d.passo));
        // Nothing of the file before belongs to this one's errors.
        linhaArquivo.clear();
        // A file that cannot be read (a folder, a FIFO, two encodings...) raises its refusal here.
        // Of an undecided file only a reading without junk is offered (the end-of-file mark alone
        // in its line is none).
        // The readings before the question leave the window answering, the bar where it is.
        LeitorLinhas leitor(
            arquivo, codificacao,
            [](const QString& linha) {
                return linha == QStringLiteral("\x1A") ? QString() : leitor_linhas::LixoNoTexto(linha, true);
            },
            [&](qint64, qint64) { return !segue(valor, {}); },
            // DOS text taken for Windows-1252 is refused, never stored changed: the codes and the
            // descriptions of all the lines weighed together, each alone.
            texto_dos::PesoDasLinhas([](QByteArrayView l, std::vector<QByteArrayView>& campos) {
                campos.insert(campos.end(), {texto_dos::Coluna(l, 0, 8), texto_dos::Coluna(l, 8, 100)});
            }));
        // Fixed columns: a tab is junk too; a DOS end-of-file mark as the last line ends the file.
        leitor.recusaLixo({.tabulacaoELixo = true, .fimDeArquivoDos = true});
        const qint64 bytesTotal = leitor.tamanho();
        if (bytesTotal == 0) {
            valor = fim;
            return;
        }
        const float incremento = 50.0f / static_cast<float>(bytesTotal);
        // Prepared once for the file: a line then costs its write alone.
        std::optional<Instrucao> grava;
        if (!Tenta(rotina, [&] { grava.emplace(bdPrestador, SqlGrava(d)); })) {
            cancelado = true;
            return;
        }
        // The line, its description and their bytes are written over those of the line before.
        QString linha, descricao;
        CamposUtf8 gravados;
        while (!cancelado && leitor.proxima(linha)) {
            // Copied into the error context's own text: sharing the line's would make the
            // reader copy it again for the next line.
            linhaArquivo.resize(0);
            linhaArquivo.append(QStringView(linha));
            descricao.resize(0);
            // Columns 1 to 8 the code, 9 to 108 the description, in characters.
            const QStringView codigo = Caracteres(linha, 0, 8);
            descricao.append(Caracteres(linha, 8, 100));
            descricao.replace(QLatin1Char('"'), QLatin1Char('\''));
            TrocaCaracteresInvalidos(descricao);
            if (descricao.isEmpty())
                descricao = QStringLiteral(" ");
            // Bound as the UTF-8 bytes they are, which the database then does not copy.
            // Named outside the lambda: a lambda may not capture a structured binding in C++17's
            // rules, which some compilers still follow.
            const std::array bytes = gravados.de(std::array{codigo, QStringView(descricao)});
            const std::tuple valores{bytes[0], bytes[1]};
            const bool ok = Tenta(rotina, [&] { grava->executaCom(valores); });
            if (!ok) {
                cancelado = true;
                return;
            }
            valor = std::min(100.0, static_cast<double>(static_cast<float>(valor) +
                                                        incremento * static_cast<float>(linha.size())));
            if (!segue(valor, {}))
                cancelado = true;
        }
    };
    const auto dbf = [&](const Destino& d, TabelaDbf& origem, const char* colCod, const char* colDesc,
                         double fim) {
        cancelado = !segue(valor, QString::fromUtf8(d.passo).replace(QStringLiteral("Honorarios"),
                                                                     QStringLiteral("Honorários")));
        const int c = origem.coluna(QString::fromLatin1(colCod)),
                  dsc = origem.coluna(QString::fromLatin1(colDesc));
        const int n = origem.linhas();
        if (n == 0) {
            valor = fim;
            return;
        }
        Instrucao insere(
            bdPrestador,
            QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (?, ?)").arg(QString::fromLatin1(d.tabela)));
        const float incremento = 50.0f / static_cast<float>(n);
        for (int i = 0; i < n && !cancelado; ++i) {
            const bool ok = Tenta(rotina, [&] {
                insere.executa(
                    {origem.texto(i, c), origem.texto(i, dsc).replace(QLatin1Char('"'), QLatin1Char('\''))});
            });
            if (!ok) {
                cancelado = true;
                return;
            }
            valor = std::min(100.0, static_cast<double>(static_cast<float>(valor) + incremento));
            if (!segue(valor, {}))
                cancelado = true;
        }
    };
    // A text file or a line refused (by the reader or for what it holds) is told by its name,
    // its line and what is wrong, and the import is cancelled.
    const auto recusado = [&](const Erro& e) {
        // The user chose not to import the file or the tables: nothing is wrong with them.
        if (e.numero() == LeitorLinhas::Cancelado) {
            MsgBox(fonte == Fonte::Texto ? TextoImportacaoCancelada(lendo)
                                         : TextoImportacaoDbfCancelada(pasta),
                   Botoes::OK, Icone::Informacao, kTitulo);
            escolhido = true;
            return true;
        }
        // Stopped on the progress page while a file was read: cancelled there.
        if (e.numero() == LeitorLinhas::Interrompido)
            return escolhido;
        if (e.numero() != LeitorLinhas::Recusado)
            return false;
        // The tables' refusal names them.
        MsgBox(fonte == Fonte::Texto ? QStringLiteral("Arquivo inválido: ") + e.descricao() : e.descricao(),
               Botoes::OK, Icone::Exclamacao, kTitulo);
        return true;
    };
    const bool passou = Tenta(
        rotina,
        [&] {
            if (fonte == Fonte::Dbf) {
                progresso(valor, QStringLiteral("Abrindo banco de dados"));
                // The pair is one source: its text is weighed whole before any row is stored.
                TabelasDbf tabelas(pasta, {QStringLiteral("Fdesp"), QStringLiteral("Fhonor")},
                                   PerguntaCodificacaoDbf(kTitulo));
                dbf(kDespesa, tabelas[0], "COD_DESP", "DESC_DESP", 50);
                if (!cancelado)
                    dbf(kHonorario, tabelas[1], "COD_HON", "DESC_HON", 100);
            } else {
                texto(kDespesa, ArquivoNaPasta(pasta, QStringLiteral("DESPESAA.TXT")), 50);
                if (!cancelado)
                    texto(kHonorario, ArquivoNaPasta(pasta, QStringLiteral("Fhonor.txt")), 100);
            }
        },
        recusado);
    if (!passou || cancelado) {
        m_texto = QStringLiteral("Processo de importação foi cancelado.");
        return escolhido ? Resultado::Cancelado : Resultado::Falha;
    }
    if (!Tenta(QStringLiteral("cmdIniciar_Click"), [&] {
            LembraPasta(QStringLiteral("Tabelas"), pasta);
            t->confirma();
        })) {
        m_texto = QStringLiteral("Não foi possível importar os dados. \rProcesso foi cancelado.");
        return Resultado::Falha;
    }
    m_texto = QStringLiteral("Processo finalizado com sucesso.");
    return Resultado::Sucesso;
}

} // namespace zub
