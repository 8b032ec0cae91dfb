/*
 * Checks the PDF files and rows of an audit or appeal list before they are sent. The file check
 * (VerificaArquivo) serves both verificaPDFAuditoria and verificaPDF, which differ only in folder
 * and size limit. The audit limit comes from LimitePDFAuditoria and is also written into the
 * shared tamanhoMaximoPDF, which the association window's size line sets as well. The list checks
 * compare every row with every other row. Only verificaRelatorioCompleto shows a warning of its
 * own.
 */
#include "program/audit/VerificacoesPDF.h"

#include "plataforma/Dialogos.h"
#include "program/audit/ArquivoDados.h"
#include "program/core/bd/Bancos.h"

#include <QFileInfo>

namespace zub {

// Holds the last audit limit computed; it is zero until verificaPDFAuditoria or TextoTamanhoMaximo
// sets it.
qint64 tamanhoMaximoPDF = 0;

namespace {

// Tests in order: the path exists as a regular file, then its size, then a ".pdf" ending in any
// case; a name shorter than four characters fails that last test. The first failure shows its own
// critical message and returns false. A size equal to either bound passes.
bool VerificaArquivo(const QString& caminho, const QString& nome, qint64 limite) {
    const QFileInfo f(caminho);
    if (!f.exists() || !f.isFile()) {
        MsgBox(QStringLiteral("Não foi localizado o arquivo ") + caminho, Botoes::OK, Icone::Critico);
        return false;
    }
    const qint64 tamanho = f.size();
    if (tamanho < TamanhoMinimoPDF || tamanho > limite) {
        MsgBox(QStringLiteral("O arquivo ") + caminho + QStringLiteral(" tem tamanho inválido, maior que ") +
                   LimiteEmMB(limite) + QStringLiteral(" MB ou menor que 1 KB."),
               Botoes::OK, Icone::Critico);
        return false;
    }
    if (nome.right(4).toUpper() != QLatin1String(".PDF")) {
        MsgBox(QStringLiteral("O arquivo ") + caminho + QStringLiteral(" não tem extensão PDF."), Botoes::OK,
               Icone::Critico);
        return false;
    }
    return true;
}

// The row is not read: every row is taken at column 8.
int ColunaMatricula(const LinhaLista&) {
    return 8;
}

} // namespace

// Only note types "75" and "85" get the larger limits, and of those only the provider whose
// zero-padded two-digit type and six-digit number spell PrestadorLimiteAmpliado gets the largest.
// For example, type 7 with number 42 makes "07000042", which gets 30720000 bytes, "30" through
// LimiteEmMB. Any other note type, an empty one included, gets 6144000 (6 MB).
qint64 LimitePDFAuditoria(const QString& tipoNota) {
    if (tipoNota != QLatin1String("75") && tipoNota != QLatin1String("85"))
        return 6144000;
    const QString prestador = QStringLiteral("%1%2")
                                  .arg(iTipoPrestador, 2, 10, QLatin1Char('0'))
                                  .arg(lNumeroPrestador, 6, 10, QLatin1Char('0'));
    return prestador == QLatin1String(PrestadorLimiteAmpliado) ? 81920000 : 30720000;
}

QString LimiteEmMB(qint64 bytes) {
    // Divides by 1,024,000, so 81920000 gives "80"; a limit that does not divide evenly prints
    // with decimals.
    return QString::number(double(bytes) / 1024000.0);
}

bool verificaPDFAuditoria(const QString& nome, const QString& tipoNota) {
    // The limit is refreshed before the empty-name shortcut, so a row with no PDF still leaves its
    // note type's limit in tamanhoMaximoPDF.
    tamanhoMaximoPDF = LimitePDFAuditoria(tipoNota);
    if (nome.isEmpty())
        return true;
    return VerificaArquivo(PastaPDFLista(TipoLista::Auditoria) + nome, nome, tamanhoMaximoPDF);
}

bool verificaPDF(const QString& nome) {
    if (nome.isEmpty())
        return true;
    return VerificaArquivo(PastaPDFLista(TipoLista::Reanalise) + nome, nome, TamanhoMaximoReanalise);
}

// Compares every ordered pair of distinct rows and lets each match overwrite r; rows without a PDF
// never match.
QString verificaPDFDuplicado(const LinhasLista& linhas) {
    QString r;
    for (qsizetype i = 0; i < linhas.size(); ++i)
        for (qsizetype j = 0; j < linhas.size(); ++j)
            if (i != j && !linhas[j].pdf().isEmpty() && linhas[j].pdf() == linhas[i].pdf())
                r = linhas[j].pdf();
    return r;
}

// A row is also paired with itself, which never matches because its column 8 equals itself. Column
// 8 is read only for pairs whose PDFs already match, and the last such pair wins.
QString verificaPDFMatricula(const LinhasLista& linhas) {
    QString r;
    for (const LinhaLista& a : linhas)
        for (const LinhaLista& b : linhas)
            if (!b.pdf().isEmpty() && b.pdf() == a.pdf() &&
                b.colunas.at(ColunaMatricula(b)) != a.colunas.at(ColunaMatricula(a)))
                r = b.pdf();
    return r;
}

// For each "R" row with a PDF, looks for an "R" row of the same report (column 2) without one. The
// first such row stops the check with a warning naming the report. A PDF of only spaces counts as
// none.
bool verificaRelatorioCompleto(const LinhasLista& linhas) {
    auto normal = [](const LinhaLista& l) {
        return l.colunas.at(11).trimmed().toUpper() == QLatin1String("R");
    };
    // A report number that is not a number is a report of its own, known by its text.
    auto mesmo = [](const QString& a, const QString& b) {
        qint64 na = 0;
        qint64 nb = 0;
        // Both texts are parsed before comparing, so a parsed and an unparsed report number never
        // match.
        const bool ka = NumeroRelatorio(a, na);
        const bool kb = NumeroRelatorio(b, nb);
        return ka && kb ? na == nb : (!ka && !kb && a.trimmed() == b.trimmed());
    };
    for (const LinhaLista& l : linhas) {
        if (!normal(l) || l.pdf().trimmed().isEmpty())
            continue;
        for (const LinhaLista& o : linhas) {
            if (normal(o) && o.pdf().trimmed().isEmpty() && mesmo(l.colunas.at(2), o.colunas.at(2))) {
                MsgBox(
                    QStringLiteral("O relatório ") + QLatin1Char(' ') + l.colunas.at(2).trimmed() +
                        QStringLiteral(" deve ter todos os seus PDFs associados antes de ser transmitido. A "
                                       "transmissão não foi efetuada."),
                    Botoes::OK, Icone::Exclamacao);
                return false;
            }
        }
    }
    return true;
}

} // namespace zub
