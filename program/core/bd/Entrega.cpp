/*
 * Finds the operator's delivery files in two folders, checks each line of a semicolon-separated
 * table against its column rules, and passes the rows that pass to an insert callback.
 * LeTabelaEntrega is the common reader: header, field count, per-field check, optional row check
 * and duplicate keys, with each failure raising error 321 with the file and line. Disease-code
 * lists take their own path through LinhasCID and LeArquivoCID, which pack each code into a number
 * to spot repeats. The Carrega functions load the configuration, provider, CID and unit tables,
 * and AvisaEntregaAusente warns when configuration files are missing.
 */
#include "program/core/bd/Entrega.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/bd/Banco.h"
#include "program/core/bd/ConexaoAvulsa.h"
#include "program/core/bd/Esquema.h"
#include "program/core/bd/Instrucao.h"
#include "program/core/bd/Transacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace zub {
namespace entrega {

// Error 321, "bad file format": a delivered file that cannot be read as its table.
constexpr int FormatoInvalido = LeitorLinhas::Recusado;

bool Verdadeiro(const QString& t) {
    // After trimming and lower-casing, "1", "-1", "true" and "sim" are true; any other text,
    // including "não" and an empty one, is false.
    const QString v = t.trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("-1") || v == QLatin1String("true") ||
           v == QLatin1String("sim");
}

} // namespace entrega

QString PastaEntregaPrograma() {
    // caminhoAplicacao, when set, takes the place of the program folder.
    return ComBarra(caminhoAplicacao.isEmpty() ? PastaPrograma() : caminhoAplicacao) +
           QStringLiteral("entrega/");
}

QString PastaEntregaInstalada() {
    // A non-empty environment variable overrides both folders looked at below.
    const QString env = qEnvironmentVariable("ZUBWIN_ENTREGA");
    if (!env.isEmpty())
        return ComBarra(env);
    const QString exe = ComBarra(QCoreApplication::applicationDirPath());
    // A folder beside the executable comes first; otherwise a share path one level up, cleaned so
    // the ".." is resolved.
    if (ExistePasta(exe + QStringLiteral("entrega")))
        return exe + QStringLiteral("entrega/");
    return ComBarra(QDir::cleanPath(exe + QStringLiteral("../share/zubwin/entrega")));
}

QString ArquivoEntrega(const QString& nome) {
    // The program's folder is searched before the installed one, so a file placed there overrides
    // the installed copy; the result is empty when neither folder has the file.
    for (const QString& pasta : {PastaEntregaPrograma(), PastaEntregaInstalada()}) {
        if (!ExistePasta(pasta))
            continue;
        const QString achado = AchaArquivo(pasta, nome);
        if (!achado.isEmpty() && ExisteArquivo(achado))
            return achado;
    }
    return {};
}

namespace entrega {

// A value as a message shows it: its first 20 characters.
QString Amostra(const QString& valor) {
    // A 25-character value shows as its first 20 characters followed by "..."; a value of 20 or
    // fewer characters shows whole.
    return valor.size() > 20 ? valor.left(20) + QStringLiteral("...") : valor;
}

QString Algarismos(int n) {
    return n == 1 ? QStringLiteral("1 algarismo") : QStringLiteral("%1 algarismos").arg(n);
}

bool SoDigitos(const QString& valor) {
    for (const QChar c : valor)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // Only ASCII 0-9 count, and an empty text is not digits, so an empty code field fails.
    return !valor.isEmpty();
}

// Empty when the field passes its column's check; else what is wrong.
QString ErroDoCampo(const ColunaEntrega& c, const QString& valor) {
    switch (c.tipo) {
    case ColunaEntrega::Texto: {
        // Only an index of 0 or more is reported: the first such character is named by its number
        // when it is a control character, and shown as itself otherwise.
        const qsizetype i = PrimeiroIntransportavel(valor);
        if (i >= 0) {
            if (TemCaractereControle(QStringView(valor).mid(i, 1)))
                return QStringLiteral("um caractere de controle (código %1)").arg(valor.at(i).unicode());
            return QStringLiteral("o caractere \"%1\", que os arquivos não levam").arg(valor.mid(i, 1));
        }
        // Width counts QString units, and a width of 0 sets no limit.
        if (c.largura > 0 && valor.size() > c.largura)
            return QStringLiteral("\"%1\" tem %2 caracteres, mais que os %3 da coluna")
                .arg(Amostra(valor))
                .arg(valor.size())
                .arg(c.largura);
        return {};
    }
    case ColunaEntrega::Codigo:
        // With width 3, "0123" fails on length and "12a" fails on its letter; a width of 0 only
        // demands digits.
        if (!SoDigitos(valor) || (c.largura > 0 && valor.size() > c.largura))
            return QStringLiteral("\"%1\" não é um código de até %2")
                .arg(Amostra(valor), Algarismos(c.largura));
        return {};
    case ColunaEntrega::Inteiro: {
        // The whole field must be an optional minus followed by digits: no plus sign, spaces or
        // decimal point.
        static const QRegularExpression numero(QStringLiteral("^-?[0-9]+$"));
        if (!numero.match(valor).hasMatch())
            return QStringLiteral("\"%1\" não é um número inteiro").arg(Amostra(valor));
        // A number too long for 64 bits is out of every range, never read as 0.
        bool cabe = false;
        const qint64 n = valor.toLongLong(&cabe);
        if (!cabe || n < c.minimo || n > c.maximo)
            return QStringLiteral("%1 fora de %2 a %3").arg(Amostra(valor)).arg(c.minimo).arg(c.maximo);
        return {};
    }
    case ColunaEntrega::Sinal: {
        static const QStringList sinais = {
            QStringLiteral("0"),     QStringLiteral("1"),   QStringLiteral("-1"),  QStringLiteral("true"),
            QStringLiteral("false"), QStringLiteral("sim"), QStringLiteral("não"), QStringLiteral("nao")};
        // Compared lower-cased, so "TRUE" and "Sim" pass and an empty field fails; "false", "não"
        // and "0" also pass here, and Verdadeiro later reads them as false.
        if (sinais.contains(valor.toLower()))
            return {};
        return QStringLiteral("\"%1\" não é 0 nem 1").arg(Amostra(valor));
    }
    }
    return {};
}

// A key field as the keys compare: a number by its value, a text without regard to case.
QString ValorDaChave(const QString& valor) {
    // Up to 18 digits always fit in a qint64, so "007" and "7" both give "7"; longer digit runs
    // and other texts only lose case, so "abc" gives "ABC".
    if (SoDigitos(valor) && valor.size() <= 18)
        return QString::number(valor.toLongLong());
    return valor.toUpper();
}

ColunaEntrega Texto(const char* nome, int largura, bool chave = false) {
    // The fields are, in order: name, kind, minimum, maximum, width and key. Texto and Codigo
    // leave the range at 0 to 0, which their checks do not read.
    return {QString::fromLatin1(nome), ColunaEntrega::Texto, 0, 0, largura, chave};
}
ColunaEntrega Codigo(const char* nome, int largura, bool chave = false) {
    return {QString::fromLatin1(nome), ColunaEntrega::Codigo, 0, 0, largura, chave};
}
ColunaEntrega Inteiro(const char* nome, qint64 minimo, qint64 maximo, bool chave = false) {
    return {QString::fromLatin1(nome), ColunaEntrega::Inteiro, minimo, maximo, 0, chave};
}
ColunaEntrega Sinal(const char* nome) {
    return {QString::fromLatin1(nome), ColunaEntrega::Sinal, 0, 0, 0, false};
}
constexpr bool Chave = true;

// A record type of the billing files.
constexpr qint64 TipoMaximo = 99;
// A value of a whole-number column of the databases the program reads as an int.
constexpr qint64 ValorMaximo = 2147483647;

// The width of the codes of each list of ConfigDados, as the bills and the billing files carry
// them (the parametrisation fills a code to it); a list of another name has no width of its own.
QString ConfereCodigoDaLista(const QStringList& d, qsizetype& coluna) {
    static const QHash<QString, int> larguras = {{QStringLiteral("HonMtMd"), 8},
                                                 {QStringLiteral("Auxiliar"), 2},
                                                 {QStringLiteral("MotCobr"), 1},
                                                 {QStringLiteral("Urgencia"), 2},
                                                 {QStringLiteral("ViasAcesso"), 2}};
    // d[1] is the list name (DescrDado) and d[2] its value; a name not in the table passes without
    // any check.
    const auto l = larguras.constFind(d[1]);
    // For list "Auxiliar" (width 2), "07" passes, while "123" and "A1" fail.
    if (l == larguras.cend() || (SoDigitos(d[2]) && d[2].size() <= *l))
        return {};
    // Index 2 points the message at the third column, Valor.
    coluna = 2;
    return QStringLiteral("\"%1\" não é um código da lista %2, que tem até %3")
        .arg(Amostra(d[2]), d[1], Algarismos(*l));
}

} // namespace entrega

void LeTabelaEntrega(const QString& nome, const QList<ColunaEntrega>& colunas,
                     const std::function<void(const QStringList&)>& linha,
                     const ConfereLinhaEntrega& confere) {
    const QString caminho = ArquivoEntrega(nome);
    // When no file is found, the table is left as it is and no error is raised.
    if (caminho.isEmpty())
        return;
    QStringList nomes, nomesChave;
    for (const ColunaEntrega& c : colunas) {
        nomes << c.nome;
        if (c.chave)
            nomesChave << c.nome;
    }
    // The key of each row read, with its line.
    QHash<QString, int> chaves;
    LeitorLinhas leitor(caminho);
    QString l;
    bool cabecalho = true;
    while (leitor.proxima(l)) {
        // Blank lines and lines starting with '#' are skipped everywhere, including before the
        // header.
        if (l.trimmed().isEmpty() || l.trimmed().startsWith(QLatin1Char('#')))
            continue;
        // Fields are split at every ';' with no quoting and then trimmed, so a value cannot hold a
        // ';'.
        QStringList campos = l.split(QLatin1Char(';'));
        for (QString& c : campos)
            c = c.trimmed();
        const QString onde = caminho + QStringLiteral(", linha %1: ").arg(leitor.numero());
        // The first remaining line must name the columns in order; case is ignored, and spaces
        // around each name do not matter because the fields were trimmed.
        if (cabecalho) {
            cabecalho = false;
            if (campos.join(QLatin1Char(';')).compare(nomes.join(QLatin1Char(';')), Qt::CaseInsensitive) != 0)
                throw Erro(entrega::FormatoInvalido, onde + QStringLiteral("as colunas devem ser ") +
                                                         nomes.join(QLatin1Char(';')) + QLatin1Char('.'));
            continue;
        }
        if (campos.size() != colunas.size())
            throw Erro(entrega::FormatoInvalido,
                       onde +
                           QStringLiteral("%1 campos em vez de %2.").arg(campos.size()).arg(colunas.size()));
        // Throws at once and numbers the column from 1, so index 0 reads as "coluna 1".
        auto recusa = [&](qsizetype i, const QString& erro) {
            throw Erro(entrega::FormatoInvalido,
                       onde + QStringLiteral("coluna %1 (%2): ").arg(i + 1).arg(colunas[i].nome) + erro +
                           QLatin1Char('.'));
        };
        QStringList chave, valoresChave;
        // Checks run left to right, so only the first bad field of a line is reported.
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const QString erro = entrega::ErroDoCampo(colunas[i], campos[i]);
            if (!erro.isEmpty())
                recusa(i, erro);
            if (colunas[i].chave) {
                // The normalised form decides duplicates; the raw values are kept only for the
                // message.
                chave << entrega::ValorDaChave(campos[i]);
                valoresChave << campos[i];
            }
        }
        if (confere) {
            // A row check that fails without setting coluna blames the first column.
            qsizetype coluna = 0;
            const QString erro = confere(campos, coluna);
            if (!erro.isEmpty())
                recusa(coluna, erro);
        }
        if (!nomesChave.isEmpty()) {
            // Normalised key fields are joined by ';': TR "01" with Campo "abc" gives "1;ABC", the
            // same key as TR "1" with Campo "ABC".
            const QString k = chave.join(QLatin1Char(';'));
            const auto anterior = chaves.constFind(k);
            if (anterior != chaves.cend())
                throw Erro(
                    entrega::FormatoInvalido,
                    onde + QStringLiteral("a chave %1 (%2) já veio na linha %3.")
                               .arg(nomesChave.join(QLatin1Char(';')), valoresChave.join(QLatin1Char(';')))
                               .arg(*anterior));
            // The line number is stored so that a later duplicate can name where the first one
            // appeared.
            chaves.insert(k, leitor.numero());
        }
        // Reached only when every check has passed; rows handed over before a later failing line
        // have already reached the callback.
        linha(campos);
    }
}

namespace entrega {

// A code of the list as a number, six bits a character (A-Z, 0-9, the dot): two codes are the
// same when their numbers are. False when the text (upper case) is no code.
bool ChaveCID(QStringView codigo, quint64& chave) {
    const auto letra = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
    const auto digito = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    // At most 6 characters of 6 bits each, 36 bits in all, fit in chave.
    const qsizetype n = codigo.size();
    if (n < 3 || n > 6 || !letra(codigo[0].unicode()) || !digito(codigo[1].unicode()) ||
        !digito(codigo[2].unicode()))
        return false;
    // After the first three characters: an optional dot, then one to three digits or letters.
    const qsizetype resto = n > 3 && codigo[3] == u'.' ? 4 : 3;
    // A dot with nothing after it, as in "A01.", is refused.
    if (n > 3 && resto == n)
        return false;
    chave = 0;
    // Each character maps to 1-37 (letters 1-26, digits 27-36, dot 37) and never to 0, so codes of
    // different lengths cannot share a number. For "A01": ((1 << 6 | 27) << 6) | 28 = 5852.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = codigo[i].unicode();
        // Only the characters after the first three and the optional dot are checked here; the
        // first three were checked above.
        if (i >= resto && !letra(c) && !digito(c))
            return false;
        chave = chave << 6 | (c == u'.' ? 37 : letra(c) ? c - u'A' + 1 : c - u'0' + 27);
    }
    return true;
}

// The lines of a disease-code list one by one: each new code, or the line's error.
class LinhasCID {
public:
    // The code of a line, empty for a heading or a blank line or a code already seen; `erro`
    // set for a line that is no code. `chave` is the number of the code returned.
    QString linha(QStringView texto, int numero, QString& erro, quint64& chave) {
        const QStringView l = texto.trimmed();
        if (l.isEmpty())
            return {};
        // Every non-blank line is counted, including duplicates and bad lines; the count is taken
        // back below for a heading.
        ++linhasLidas;
        const qsizetype separador = l.indexOf(u';');
        // Only the first ';' field is read, with surrounding quotes and spaces removed; a quoted
        // field holding a01 yields A01.
        QStringView campo = (separador < 0 ? l : l.first(separador)).trimmed();
        if (campo.size() >= 2 && campo.startsWith(u'"') && campo.endsWith(u'"'))
            campo = campo.sliced(1, campo.size() - 2).trimmed();
        QString codigo = campo.toString().toUpper();
        // The flag drops after the first non-blank line whatever that line holds, so a digit-free
        // line further down is an error.
        const bool primeira = m_primeira;
        m_primeira = false;
        if (!ChaveCID(codigo, chave)) {
            // A heading ("CodCID;Descricao", "SUBCAT;CLASSIF;...") names its columns without
            // digits; only the first line may be one.
            if (primeira && std::none_of(codigo.cbegin(), codigo.cend(),
                                         [](QChar c) { return c >= u'0' && c <= u'9'; })) {
                --linhasLidas;
                return {};
            }
            erro =
                QStringLiteral("Linha %1: \"%2\" não é um código de CID.").arg(numero).arg(codigo.left(20));
            return {};
        }
        // A repeated code is dropped silently, without an error.
        if (m_vistos.contains(chave))
            return {};
        m_vistos.insert(chave);
        return codigo;
    }
    int linhasLidas = 0;

private:
    bool m_primeira = true;
    QSet<quint64> m_vistos;
};

} // namespace entrega

bool CodigoCIDValido(const QString& codigo) {
    quint64 chave;
    return entrega::ChaveCID(codigo, chave);
}

LeituraCID LeArquivoCID(LeitorLinhas& leitor, int errosNomeados,
                        const std::function<bool(const QString&)>& codigo,
                        const std::function<bool()>& segue) {
    LeituraCID r;
    entrega::LinhasCID lista;
    QString l;
    // Reading stops at the end of the file or once interrupted; an interruption leaves the rest of
    // the file unread.
    while (!r.interrompida && leitor.proxima(l)) {
        QString erro;
        quint64 chave = 0;
        const QString c = lista.linha(l, leitor.numero(), erro, chave);
        if (!erro.isEmpty()) {
            // Only the first errosNomeados messages are kept, but every bad line is counted.
            if (r.erros.size() < errosNomeados)
                r.erros << erro;
            ++r.totalErros;
        } else if (!c.isEmpty() && r.totalErros == 0) {
            ++r.codigos;
            // Mixes each code's number into resumo with an xor and a multiply by a fixed constant,
            // so the result depends on which codes came and in what order.
            r.resumo = (r.resumo ^ chave) * 0x100000001B3ULL;
            if (!codigo(c))
                r.interrompida = true;
        }
        // segue is asked every LinhasPorAvisoCID physical lines, blank ones included, and once
        // more at the end; a false answer stops the reading.
        if (segue && leitor.numero() % LinhasPorAvisoCID == 0 && !segue())
            r.interrompida = true;
    }
    if (segue && !r.interrompida && !segue())
        r.interrompida = true;
    r.linhasLidas = lista.linhasLidas;
    return r;
}

namespace entrega {

// Loads the disease-code list of the delivery in the caller's transaction: a bad line anywhere
// raises Erro 321 naming the file and the line, and the caller's transaction loads nothing.
void CarregaListaCID(const QString& cid, const std::function<void(const QString&)>& insere) {
    LeitorLinhas leitor(cid);
    // Only one message is kept, which is enough for the error below; every code before the first
    // bad line has already gone to insere by the time it is raised.
    const LeituraCID lista = LeArquivoCID(leitor, 1, [&](const QString& codigo) {
        insere(codigo);
        return true;
    });
    // The whole file is read before this check, so the error names the first bad line.
    if (lista.totalErros > 0)
        throw Erro(FormatoInvalido, cid + QStringLiteral(": ") + lista.erros.first());
}

} // namespace entrega

QString TextoCIDNaoInstalado() {
    return QStringLiteral("A tabela de CID não está instalada. Importe a lista de códigos em Ferramentas > "
                          "Importação de Tabelas > Atualiza Tabela de CID.");
}

void AvisaEntregaAusente() {
    QStringList faltam;
    // Only these three files are looked for.
    for (const char* nome : {"TipoPrestador.csv", "Geral.csv", "ConfigDados.csv"})
        if (ArquivoEntrega(QString::fromLatin1(nome)).isEmpty())
            faltam << QString::fromLatin1(nome);
    if (faltam.isEmpty())
        return;
    // Shown only when at least one file is missing, and names both folders that were searched.
    MsgBox(QStringLiteral("Os dados entregues pela operadora não foram encontrados (") +
               faltam.join(QStringLiteral(", ")) + QStringLiteral(") nem em ") + PastaEntregaPrograma() +
               QStringLiteral(" nem em ") + PastaEntregaInstalada() +
               QStringLiteral(". O banco de configuração foi criado sem eles: sem tipos de prestador não é "
                              "possível cadastrar um prestador, e sem as listas de códigos as contas são "
                              "recusadas. Coloque os arquivos da operadora numa dessas pastas, apague ") +
               ModeloConfiguracao() + QStringLiteral(" e inicie o sistema de novo."),
           Botoes::OK, Icone::Exclamacao, QStringLiteral("Dados da operadora"));
}

void CarregaEntregaConfiguracao(ConexaoAvulsa& c) {
    using namespace entrega;
    // Tables load in this order, each from its own file, and a file that is not found adds no
    // rows.
    LeTabelaEntrega(QStringLiteral("TipoPrestador.csv"),
                    {Codigo("Codigo", 2, Chave), Texto("Descricao", 30), Sinal("CGC"), Sinal("CPF"),
                     Sinal("TR25"), Sinal("TR35"), Sinal("TR55"), Sinal("TR75"), Sinal("TR85")},
                    [&](const QStringList& t) {
                        Parametros p{t[0], t[1]};
                        // Columns 2 to 8 are the seven flags, each turned into a truth value by
                        // Verdadeiro.
                        for (int i = 2; i < 9; ++i)
                            p << Verdadeiro(t[i]);
                        c.executa(
                            QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, "
                                           "TR35, TR55, TR75, TR85) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            p);
                    });
    LeTabelaEntrega(
        QStringLiteral("Geral.csv"),
        {Inteiro("TR", 0, TipoMaximo, Chave), Texto("Campo", 20, Chave), Inteiro("Valor", 0, ValorMaximo)},
        [&](const QStringList& g) {
            // toInt cannot overflow here, because TR was checked to 0-99 and Valor to at most
            // 2147483647, the int maximum.
            c.executa(QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (?, ?, ?)"),
                      {g[0].toInt(), g[1], g[2].toInt()});
        });
    // The key is TR, DescrDado and Valor together, and ConfereCodigoDaLista adds the list-width
    // check on Valor.
    LeTabelaEntrega(
        QStringLiteral("ConfigDados.csv"),
        {Inteiro("TR", 0, TipoMaximo, Chave), Texto("DescrDado", 20, Chave), Texto("Valor", 10, Chave),
         Texto("Descricao", 20), Sinal("Flag")},
        [&](const QStringList& d) {
            c.executa(QStringLiteral("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {d[0].toInt(), d[1], d[2], d[3], Verdadeiro(d[4])});
        },
        ConfereCodigoDaLista);
}

void CarregaEntregaPrestador(ConexaoAvulsa& c) {
    LeTabelaEntrega(QStringLiteral("Preposicoes.csv"),
                    {entrega::Texto("NmOriginal", 50, entrega::Chave), entrega::Texto("NmCorreto", 50)},
                    [&](const QStringList& p) {
                        c.executa(
                            QStringLiteral("INSERT INTO Preposicoes (NmOriginal, NmCorreto) VALUES (?, ?)"),
                            {p[0], p[1]});
                    });
    // The CID list is optional: without its file, only Preposicoes is loaded.
    const QString cid = ArquivoEntrega(ArquivoListaCID);
    if (cid.isEmpty())
        return;
    // Inside the builder's transaction: a bad line found after good ones leaves nothing.
    entrega::CarregaListaCID(cid, [&](const QString& codigo) {
        c.executa(QStringLiteral("INSERT INTO CodCID (CodCID) VALUES (?)"), {codigo});
    });
}

void CarregaCIDEntrega(Banco& bd) {
    const QString cid = ArquivoEntrega(ArquivoListaCID);
    if (cid.isEmpty())
        return;
    // The schema name is double-quoted so that it is read as a single SQL identifier.
    const QString tabela = QLatin1Char('"') + bd.esquema() + QStringLiteral("\".CodCID");
    // Loads only into an empty table: if one row is found, the list is already there and nothing
    // is done.
    if (!bd.consulta(QStringLiteral("SELECT 1 FROM ") + tabela + QStringLiteral(" LIMIT 1")).fim())
        return;
    Transacao t(bd.espaco());
    {
        // The statement lives inside this block, so it is destroyed before the transaction is
        // confirmed.
        Instrucao insere(bd,
                         QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (CodCID) VALUES (?)"));
        // A bad line anywhere: the transaction ends unconfirmed and nothing is loaded.
        entrega::CarregaListaCID(cid, [&](const QString& codigo) { insere.executaCom(std::tuple{codigo}); });
    }
    t.confirma();
}

void CarregaUnidadesEntrega(Banco& bd) {
    const QString sql =
        QStringLiteral("INSERT INTO ") + QLatin1Char('"') + bd.esquema() +
        QStringLiteral("\".UnidadeMedida (codigoUnidade, descricaoUnidade, abreviacaoUnidade) "
                       "VALUES (?, ?, ?)");
    // There is no transaction of its own here: each row that passes goes to bd.executa at once,
    // before later lines are checked.
    LeTabelaEntrega(QStringLiteral("UnidadeMedida.csv"),
                    {entrega::Codigo("codigoUnidade", 3, entrega::Chave),
                     entrega::Texto("descricaoUnidade", 50), entrega::Texto("abreviacaoUnidade", 20)},
                    [&](const QStringList& u) {
                        bd.executa(sql, {u[0], u[1], u[2]});
                    });
}

} // namespace zub
