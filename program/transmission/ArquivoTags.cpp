/*
 * Reads and rewrites single values in a line-oriented XML-like parameter file by plain text search
 * for "<tag>" and "</tag>", not by parsing. The three readers count matches across all lines,
 * using different rules for how many pairs a line gives and where a value ends. gravaStringXML
 * replaces the text between the pair on each line that holds it and writes through
 * GravaArquivoParametros, only when something changed. The transmission parameter file, known by
 * its name, is read through a size-limited reader, written atomically with mode 0600, and its read
 * and write failures become explained refusals.
 */
#include "program/transmission/ArquivoTags.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/TrataErro.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace zub {

namespace {

// The cause of a failed read (errno `err`) in the program's words.
QString CausaLeitura(int err) {
    // EACCES and EPERM are both reported as a lack of read permission; every other errno goes
    // through TextoCausa.
    return err == EACCES || err == EPERM ? QStringLiteral("não há permissão de leitura") : TextoCausa(err);
}

// The parameter file goes through LeArquivoParametros so that its failures are explained; any
// other file is read with LeArquivo. Each line is decoded from CP1252.
QStringList LeLinhas(const QString& arquivo) {
    QStringList linhas;
    for (const QByteArray& l :
         DivideLinhas(EhArquivoParametros(arquivo) ? LeArquivoParametros(arquivo) : LeArquivo(arquivo)))
        linhas << DeCp1252(l);
    return linhas;
}

QString Abre(const QString& tag) {
    return QLatin1Char('<') + tag + QLatin1Char('>');
}
QString Fecha(const QString& tag) {
    return QStringLiteral("</") + tag + QLatin1Char('>');
}

// InStr: 1-based position of `p` in `s` at or after `inicio`, 0 when absent.
qsizetype InStr(qsizetype inicio, const QString& s, const QString& p) {
    if (inicio < 1 || inicio > s.size())
        return 0;
    const qsizetype i = s.indexOf(p, inicio - 1);
    return i < 0 ? 0 : i + 1;
}

// Mid with 1-based start; a negative length (a closing tag before the opening one)
// gives the empty text instead of a run-time error.
QString Mid(const QString& s, qsizetype inicio, qsizetype tamanho) {
    if (tamanho <= 0 || inicio < 1)
        return {};
    return s.mid(inicio - 1, tamanho);
}

} // namespace

// modo 1 hands over to pegaStringXMLSeq. Otherwise only lines holding a closing tag are counted,
// from 0, and the nth one yields the text from after its first opening tag up to its last closing
// tag. For "<a>x</a>", inicio is 4, q0 is 4 and the length is 1, giving "x".
QString pegaStringXML(const QString& arquivo, const QString& tag, int n, int modo) {
    if (modo == 1)
        return pegaStringXMLSeq(arquivo, tag, n);
    const QString abre = Abre(tag), fecha = Fecha(tag);
    int k = 0;
    for (const QString& linha : LeLinhas(arquivo)) {
        const qsizetype p = InStr(1, linha, abre);
        const qsizetype q0 = linha.lastIndexOf(fecha);
        if (q0 < 0)
            continue;
        if (k == n) {
            const qsizetype inicio = p + abre.size();
            return Mid(linha, inicio, q0 + 1 - inicio).trimmed();
        }
        ++k;
    }
    return NaoEncontradoXML;
}

// Counts closing tags across all lines, from 0. For the nth one, the value runs from just after
// the opening tag found at the previous stop. In "<a>1</a><a>2</a>", n = 1 gives a = 9 + 3 and s =
// 13, so the value is "2".
QString pegaStringXMLSeq(const QString& arquivo, const QString& tag, int n) {
    const QString abre = Abre(tag), fecha = Fecha(tag);
    QString resultado;
    int k = 0;
    for (const QString& linha : LeLinhas(arquivo)) {
        // Reset on every line so that, when the count runs out inside the file, the result stays
        // NaoEncontradoXML.
        resultado = NaoEncontradoXML;
        qsizetype s = 1;
        for (;;) {
            const qsizetype a = InStr(s, linha, abre) + abre.size();
            s = InStr(s + 1, linha, fecha);
            if (s == 0)
                break;
            if (k == n) {
                resultado = Mid(linha, a, s - a).trimmed();
                break;
            }
            ++k;
        }
        if (resultado != NaoEncontradoXML)
            break;
    }
    return resultado;
}

// Counts opening tags, from 0, across lines. The nth one's value runs to the next closing tag on
// that line, and an opening tag at the very line end yields nothing on that line.
QString pegaStringXMLLinha(const QString& arquivo, const QString& tag, int n, int modo) {
    if (modo == 1)
        return pegaStringXMLSeq(arquivo, tag, n);
    const QString abre = Abre(tag), fecha = Fecha(tag);
    int k = 0;
    for (const QString& linha : LeLinhas(arquivo)) {
        qsizetype s = 1;
        for (;;) {
            const qsizetype pos = InStr(s, linha, abre);
            if (pos == 0)
                break;
            const qsizetype c = pos + abre.size();
            qsizetype e = InStr(c, linha, fecha);
            if (k == n) {
                if (c >= linha.size())
                    break;
                if (e == 0)
                    e = linha.size() - 1;
                return Mid(linha, c, e - c).trimmed();
            }
            ++k;
            s = c + abre.size();
            if (s > linha.size())
                break;
        }
    }
    return NaoEncontradoXML;
}

// Counts lines as DivideLinhas splits the raw bytes, without the parameter file's limited reader.
int ContaLinhasArquivo(const QString& arquivo) {
    return int(DivideLinhas(LeArquivo(arquivo)).size());
}

// Opening with Append creates a missing file. An open failure, a short write or a failed flush
// raises AcessoNegado.
void AcrescentaArquivo(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(bytes) != bytes.size() || !f.flush())
        LancaErro(erros::AcessoNegado, arquivo);
}

// A missing path with nothing at it rethrows the reader's own error, so callers can still tell
// not-found. Any other failure becomes an explained refusal: a dangling link is named with its
// target, otherwise the reader's motivo is shown, or failing that the errno cause.
QByteArray LeArquivoParametros(const QString& arquivo) {
    try {
        return LeArquivoLimitado(arquivo);
    } catch (const ErroDeArquivo& e) {
        struct stat st {};
        // lstat does not follow links, so a link whose target is gone still counts as something at
        // the path.
        const bool haAlgo = ::lstat(QFile::encodeName(arquivo).constData(), &st) == 0;
        if (e.numero() == erros::ArquivoNaoEncontrado && !haAlgo)
            throw;
        const QString porque = haAlgo && S_ISLNK(st.st_mode) && e.numero() == erros::ArquivoNaoEncontrado
                                   ? QStringLiteral("é um link simbólico para «") +
                                         QFile::symLinkTarget(arquivo) + QStringLiteral("», que não existe.")
                               : !e.motivo().isEmpty() ? e.motivo()
                                                       : QStringLiteral("não pode ser lido (") +
                                                             CausaLeitura(e.causa()) + QStringLiteral(").");
        throw Erro(
            RecusaExplicada,
            QStringLiteral("O arquivo de parâmetros da transmissão ") + arquivo + QStringLiteral(": ") +
                porque +
                QStringLiteral(" O programa não o lê nem grava nada nele ou no lugar dele: troque-o por "
                               "um arquivo comum seu (ou apague-o, para que o programa faça outro) e "
                               "abra o programa de novo."));
    }
}

// Only the file name is compared, ignoring case, so the folder does not matter.
bool EhArquivoParametros(const QString& arquivo) {
    return QFileInfo(arquivo).fileName().compare(QLatin1String("NubrixelAutoParms.xml"),
                                                 Qt::CaseInsensitive) == 0;
}

// Only ENOENT or ENOTDIR count as missing. A dangling link, or an lstat failing for another reason
// such as EACCES, gives false.
bool FaltaArquivoParametros(const QString& arquivo) {
    struct stat st {};
    return ::lstat(QFile::encodeName(arquivo).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

void GravaArquivoParametros(const QString& arquivo, const QByteArray& conteudo) {
    // A non-empty reason from ImpedimentoArquivoProprio stops the call before anything is written.
    const QString impedimento = ImpedimentoArquivoProprio(arquivo);
    if (!impedimento.isEmpty())
        throw Erro(
            RecusaExplicada,
            QStringLiteral("O arquivo de parâmetros da transmissão ") + arquivo + QLatin1Char(' ') +
                impedimento +
                QStringLiteral(" Ele guarda a senha do prestador, e o programa só grava no arquivo do "
                               "próprio usuário, com um só nome: nada foi gravado, e ele continua como "
                               "estava. Troque-o por uma cópia sua (ou apague-o, para que o programa "
                               "faça outro)."));
    try {
        // Owner-only whatever stood there: it holds the password.
        GravaArquivoAtomico(arquivo, conteudo, 0600);
    } catch (const ErroDeArquivo& e) {
        // A write failure is restated with the folder and errno cause; the atomic write leaves the
        // old file as it was.
        throw Erro(RecusaExplicada, QStringLiteral("O arquivo de parâmetros da transmissão ") + arquivo +
                                        QStringLiteral(" não pode ser gravado na pasta ") +
                                        QFileInfo(arquivo).absolutePath() + QStringLiteral(" (") +
                                        TextoCausa(e.causa()) +
                                        QStringLiteral("): nada foi gravado, e ele continua como estava."));
    }
}

// Each line holding the opening tag keeps everything up to that first tag, then valor, then
// everything from its last closing tag, so "<s>old</s>" with "new" becomes "<s>new</s>". A read
// failure is reported by Tenta, and the call returns without writing.
void gravaStringXML(const QString& arquivo, const QString& tag, const QString& valor) {
    const QString rotina = QStringLiteral("gravaStringXML");
    QStringList linhas;
    if (!Tenta(rotina, [&] { linhas = LeLinhas(arquivo); }))
        return;
    const QString abre = Abre(tag), fecha = Fecha(tag);
    QList<QByteArray> saida;
    bool muda = false;
    for (const QString& linha : linhas) {
        QString nova = linha;
        const qsizetype p0 = linha.indexOf(abre);
        if (p0 >= 0) {
            const qsizetype q0 = linha.lastIndexOf(fecha);
            if (q0 < 0) {
                // A line with the opening tag and no closing one cannot be rewritten: the file
                // stays as it was.
                TrataErro(rotina, Erro(erros::TipoIncompativel,
                                       QStringLiteral("A linha \"%1\" do arquivo %2 não fecha o marcador %3.")
                                           .arg(linha, arquivo, abre)));
                return;
            }
            nova = linha.left(p0 + abre.size()) + valor + linha.mid(q0);
            // Writing the value already there leaves muda false, so an unchanged file is never
            // rewritten.
            muda = muda || nova != linha;
        }
        saida << ParaCp1252(nova);
    }
    // What the file holds already: nothing is written (a file the user may read and not write, as
    // another clerk's in a shared folder, is left alone).
    if (!muda)
        return;
    const QByteArray conteudo = JuntaLinhas(saida);
    Tenta(rotina, [&] { GravaArquivoParametros(arquivo, conteudo); });
}

// Only counts are compared: '<' must equal '>' and be twice "</". "<a>x</a>" gives 2, 2 and 1 and
// passes, while a self-closing tag fails. A read failure returns false.
bool testaIntegridadeArquivoXML(const QString& arquivo) {
    QStringList linhas;
    if (!Tenta(QStringLiteral("testaIntegridadeArquivoXML"), [&] { linhas = LeLinhas(arquivo); }))
        return false;
    qint64 a = 0, b = 0, g = 0;
    for (const QString& l : linhas) {
        a += l.count(QLatin1Char('<'));
        b += l.count(QStringLiteral("</"));
        g += l.count(QLatin1Char('>'));
    }
    const QString inicio = QStringLiteral("O arquivo ") + arquivo +
                           QStringLiteral(" está inconsistente. O marcador '<' aparece ") +
                           QString::number(a);
    if (a != g) {
        MsgBox(inicio + QStringLiteral(" vezes, e o marcador '>', aparece ") + QString::number(g) +
               QStringLiteral(" vezes. Os dois marcadores devem aparecer o mesmo número de vezes."));
        return false;
    }
    if (a != 2 * b) {
        MsgBox(inicio + QStringLiteral(" vezes, e o marcador '</', aparece ") + QString::number(b) +
               QStringLiteral(" vezes. O primeiro deve aparecer o dobro de vezes do segundo."));
        return false;
    }
    return true;
}

// The trailing slash is kept, so "a/b/c.xml" gives "a/b/"; only '/' counts, and a path without one
// gives empty text.
QString pegaNomePasta(const QString& caminho) {
    const qsizetype i = caminho.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : caminho.left(i + 1);
}

// Without a slash, lastIndexOf gives -1, so the whole text is returned.
QString pegaNomeArquivo(const QString& caminho) {
    return caminho.mid(caminho.lastIndexOf(QLatin1Char('/')) + 1);
}

// Takes an optional sign, ASCII digits and at most one dot, stopping at the first other character:
// "-12.5abc" gives -12.5 and "1.2.3" gives 1.2. Text with no digit, such as "." or "+", gives 0.
double ValorNumerico(const QString& texto) {
    const QString t = texto.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    bool ponto = false, digito = false;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit() && t[i].unicode() < 128) {
            digito = true;
        } else if (t[i] == QLatin1Char('.') && !ponto) {
            ponto = true;
        } else {
            break;
        }
    }
    if (!digito)
        return 0;
    return t.left(i).toDouble();
}

} // namespace zub
