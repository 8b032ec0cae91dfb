/*
 * Builds the data file of an audit or appeal transmission: a header record from the provider's
 * globals and the clock, then one detail record for each row marked to send. Each detail record is
 * followed by its PDF's transmission name, padded to 100 characters. A row with a PDF has its file
 * copied into the PDF work folder once per distinct name. The text is then converted to Cp1252 and
 * written into the data work folder. Numeric fields go through Zeros, which throws Erro instead of
 * truncating.
 */
#include "program/audit/ArquivoDados.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace zub {

namespace {

// Cuts, then pads, and never fails: "ABC" at width 5 gives "ABC  ", and a longer value loses its
// tail.
QString Alinha(const QString& v, int largura) {
    return v.left(largura).leftJustified(largura, QLatin1Char(' '));
}

// Unlike Alinha, a value too wide is refused rather than cut: "42" at width 5 gives "00042", while
// "1234567" at width 6 throws.
QString Zeros(const QString& v, int largura, const char* campo) {
    if (v.size() > largura)
        throw Erro(erros::ArgumentoInvalido,
                   QStringLiteral("O valor '%1' não cabe no campo %2 (%3 posições).")
                       .arg(v, QString::fromLatin1(campo))
                       .arg(largura));
    return v.rightJustified(largura, QLatin1Char('0'));
}

QString Zeros(qint64 v, int largura, const char* campo) {
    return Zeros(QString::number(v), largura, campo);
}

// The audit list has one more column before the date and the registration, so both indices shift
// by one.
int ColunaData(TipoLista t) {
    return t == TipoLista::Auditoria ? 4 : 3;
}
int ColunaMatricula(TipoLista t) {
    return t == TipoLista::Auditoria ? 9 : 8;
}

} // namespace

QString PastaPDFLista(TipoLista t) {
    return t == TipoLista::Auditoria ? caminhoAuditoria : caminhoRecursoEletronico;
}

QString NomePDFTransmissao(TipoLista t, const LinhaLista& linha) {
    const QString data = linha.colunas.at(ColunaData(t));
    // The current year's first two digits, then the date column's last two characters, then its
    // first two.
    QString nome = QString::number(relogio().hoje().year()).left(2) + data.right(2) + data.left(2);
    if (t == TipoLista::Reanalise) {
        const int dia = relogio().hoje().day();
        // Appeals add a ten-day period digit: days 1–10 give '1', 11–20 give '2', later days give
        // '3' (day 15 gives '2').
        nome += QLatin1Char(dia <= 10 ? '1' : dia <= 20 ? '2' : '3');
    }
    nome += Zeros(iTipoPrestador, 2, "tipo do prestador") + Zeros(lNumeroPrestador, 6, "código do prestador");
    nome += linha.colunas.at(ColunaMatricula(t));
    // Time to the second, so rows with equal fields within one second yield one name, which
    // GeraArquivoDados copies only once.
    nome += relogio().agora().toString(QStringLiteral("ddMMyyyyHHmmss"));
    QString proprio = linha.pdf();
    // Only trailing spaces are dropped from the row's own PDF name.
    while (proprio.endsWith(QLatin1Char(' ')))
        proprio.chop(1);
    return nome + proprio;
}

QString GeraArquivoDados(TipoLista t, const LinhasLista& linhas, const PastasEnvio& pastas,
                         const QString& arquivoSMHFinal, int conta, QList<PDFPendente>* pares) {

    QString campoNome;
    const qsizetype pos = arquivoSMHFinal.indexOf(sCodigoUsuarioPadrao);
    // The empty check matters, since indexOf of an empty string returns 0; otherwise campoNome
    // stays empty.
    if (!sCodigoUsuarioPadrao.isEmpty() && pos >= 0)
        campoNome = arquivoSMHFinal.left(pos) + arquivoSMHFinal.mid(pos + sCodigoUsuarioPadrao.size());
    const QDateTime agora = relogio().agora();
    // Fixed widths: type 2, code 6, name 45, CPF/CNPJ 14, count 5, ddMMyy, name field 25, HHmmss,
    // then a fixed literal.
    QString texto = QStringLiteral("0SMH") + Zeros(iTipoPrestador, 2, "tipo do prestador") +
                    Zeros(lNumeroPrestador, 6, "código do prestador") + Alinha(sNomePrestador, 45) +
                    Zeros(sCGCPrestador, 14, "CPF/CNPJ") + Zeros(conta, 5, "quantidade") +
                    agora.toString(QStringLiteral("ddMMyy")) + Alinha(campoNome, 25) +
                    agora.toString(QStringLiteral("HHmmss")) + QStringLiteral("01/01/2008\r\n");

    const QString pastaPDF = PastaPDFLista(t);
    // Counts only the rows sent, starting at 1, and is used only by non-audit lists.
    int sequencia = 0;
    QSet<QString> copiados;
    for (const LinhaLista& l : linhas) {
        if (!l.aEnviar())
            continue;
        QString reg = QStringLiteral("1");
        if (t == TipoLista::Auditoria) {
            qint64 relatorio = 0;
            NumeroRelatorio(l.colunas.at(2), relatorio);
            reg += Alinha(l.colunas.at(11), 1) + Zeros(relatorio, 11, "relatório") +
                   Zeros(l.chave, 11, "chave da nota");
        } else {
            reg += Zeros(++sequencia, 5, "sequência") + Zeros(l.chave, 25, "chave da referência");
        }
        QString nome;
        if (!l.pdf().trimmed().isEmpty()) {
            nome = NomePDFTransmissao(t, l);
            QString origem = l.pdf();
            while (origem.endsWith(QLatin1Char(' ')))
                origem.chop(1);
            // A work file zipped and removed by this send: only the zip is made durable.
            if (!copiados.contains(nome))
                pastas.pdfs->copia(pastaPDF + origem, nome);
            copiados.insert(nome);
            // Appended for every row with a PDF, even when its copy was skipped as a repeat.
            if (pares)
                pares->append({nome, origem, {}});
        }
        // A row without a PDF gets 100 spaces in the name field.
        texto += reg + Alinha(nome, 100) + QStringLiteral("\r\n");
    }
    // A work file copied into the outgoing folder (where it is made durable) and removed by the next send.
    pastas.dados->grava(arquivoSMHFinal, ParaCp1252(texto));
    return pastas.dados->caminho() + arquivoSMHFinal;
}

} // namespace zub
