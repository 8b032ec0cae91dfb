/*
 * Converts each line of a billing file into one transmission record, choosing the record shape
 * from the file kind held in EstadoConversao and from the line's own leading key.
 * geraArquivoNatural reads or takes the bytes, decodes each line from CP1252 and passes it to
 * RegistroNatural, which keeps the header's provider and the latest ".035" designativo's
 * month-year in the shared state for the lines after them. A ".035" entry that names a PDF gets a
 * transmission name from nomePDFTransmissao, and the PDF is copied under it once. The records are
 * encoded back to CP1252, each ended by CRLF, and written only after every line converted.
 */
#include "program/transmission/ArquivoNatural.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/transmission/LayoutNatural.h"
#include "program/transmission/PastasTrabalho.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cmath>
#include <limits>

namespace zub {

namespace {

namespace cab = smh::Cabecalho;
namespace d035 = smh::Designativo035;
namespace l035 = smh::Lancamento035;
namespace d055 = smh::Designativo055;
namespace l055 = smh::Lancamento055;
namespace dconta = smh::DesignativoConta;
namespace dfolha = smh::DesignativoFolha;
namespace lconta = smh::LancamentoConta;
namespace lantigo = smh::LancamentoContaAntigo;

using natural::origem::CamposConta;
using natural::origem::CamposFolha;
using natural::origem::CamposHonorario;
using natural::origem::CamposServico;
using natural::origem::ChaveConta;
using natural::origem::MedicamentoApresentacaoAntigo;
using natural::origem::MesAno035;
using natural::origem::MesAno055;
using natural::origem::Prestador;

// A field copied as it is keeps its width from one layout to the other.
static_assert(natural::Cabecalho::QuantNotas.largura == cab::QuantNotas.largura);
static_assert(natural::Cabecalho::QuantLanc.largura == cab::QuantLanc.largura);
static_assert(natural::DesignativoConta::Campos.largura == CamposConta.largura);
static_assert(natural::DesignativoConta::TR.largura == dconta::TR.largura);
static_assert(natural::DesignativoFolha::Campos.largura == CamposFolha.largura);
static_assert(natural::LancamentoConta::Ref.largura == lconta::Ref.largura);
static_assert(natural::LancamentoConta::Campos.largura == CamposHonorario.largura);
static_assert(natural::LancamentoServico::Campos.largura == CamposServico.largura);
static_assert(natural::LancamentoDespesa::Brasindice.largura == lconta::Brasindice.largura);
static_assert(natural::LancamentoDespesa::UnidadeMedida.largura == lconta::UnidadeMedida.largura);
static_assert(natural::Designativo035::ValorTotal.largura == d035::ValorTotal.largura);
static_assert(natural::Designativo035::ValorMatMed.largura == d035::ValorMatMed.largura);
static_assert(natural::Designativo035::MesAno.largura == MesAno035.largura);
static_assert(natural::Designativo055::ValorMatMed.largura == d055::ValorMatMed.largura);
static_assert(natural::Designativo055::MesAno.largura == MesAno055.largura);
static_assert(natural::Lancamento035::CodigoAtend.largura == l035::CodigoAtend.largura);
static_assert(natural::Lancamento055::ValorMatMed.largura == l055::ValorMatMed.largura);
static_assert(natural::Lancamento055::CGC.largura == l055::CGC.largura);

// Slices field `c` out of line `l` through FatiaTexto; because QString::mid clamps, a line that
// ends inside the field gives a shorter slice, and one that ends before it gives empty text.
QString C(const QString& l, const smh::Campo& c) {
    return FatiaTexto(l, c);
}

// Only the field's largura is used here, never its position, so these fillers keep their target
// widths whatever line they sit in.
QString Brancos(const smh::Campo& c) {
    return QString(c.largura, QLatin1Char(' '));
}

QString Zeros(const smh::Campo& c) {
    return QString(c.largura, QLatin1Char('0'));
}

// Only trailing spaces go: "ab  " becomes "ab", "  ab" keeps its leading blanks, and an all-blank
// field becomes empty.
QString SemBrancosFinais(QString s) {
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// The ".075" and ".085" kinds get one fixed layout date and every other kind gets the other one;
// Grupo below splits the kinds the same way.
QString DataLayout(const QString& tipo) {
    return tipo == QLatin1String("075") || tipo == QLatin1String("085") ? QStringLiteral("01/06/2018")
                                                                        : QStringLiteral("01/01/2008");
}

QChar Grupo(const QString& tipo) {
    return tipo == QLatin1String("075") || tipo == QLatin1String("085") ? QLatin1Char('5') : QLatin1Char('4');
}

// The note and entry counts are each copied twice at their source widths, and the fillers take
// their widths from natural::Cabecalho. nomeSemCodigo is appended as it is, without padding,
// followed by the time of day as HHmmss and the layout date.
QString Cabecalho(const QString& l, const EstadoConversao& e, const QDateTime& agora) {
    namespace n = natural::Cabecalho;
    return QStringLiteral("31") + Grupo(e.tipo) + QStringLiteral("0000          000000") +
           C(l, cab::QuantNotas) + C(l, cab::QuantNotas) + Zeros(n::Zeros32) + C(l, cab::QuantLanc) +
           C(l, cab::QuantLanc) + Zeros(n::Zeros46) + Brancos(n::Brancos52) + e.nomeSemCodigo +
           agora.toString(QStringLiteral("HHmmss")) + DataLayout(e.tipo);
}

// The Brasíndice code and unit of an expense line, widened from the older layout (nothing but
// blanks after its unit) when it is that one.
QString CaudaDespesa(const QString& l) {
    // The line must reach the end of the older layout's unit field before any slicing, so both
    // branches below read whole fields; a shorter line raises ArgumentoInvalido.
    if (l.size() < lantigo::UnidadeMedida.fim())
        throw Erro(erros::ArgumentoInvalido,
                   QStringLiteral("Chamada de procedimento ou argumento inválido: linha de despesa com ") +
                       QString::number(l.size()) + QStringLiteral(" caracteres"));
    QString codigo, unidade;
    // The older layout is recognised by everything from its Filler start to the line end being
    // blank or absent.
    if (l.mid(lantigo::Filler.inicio - 1).trimmed().isEmpty()) {
        // The older lab code is trimmed and left-padded with zeros to the newer width, so with a
        // width of 5, "12" becomes "00012"; an empty one becomes blanks of that width instead.
        const QString lab = C(l, lantigo::BrasindiceLabo).trimmed();
        codigo = (lab.isEmpty() ? Brancos(lconta::BrasindiceLabo)
                                : lab.rightJustified(lconta::BrasindiceLabo.largura, QLatin1Char('0'))) +
                 C(l, MedicamentoApresentacaoAntigo);
        unidade = C(l, lantigo::UnidadeMedida);
    } else {
        codigo = C(l, lconta::Brasindice);
        unidade = C(l, lconta::UnidadeMedida);
    }
    return Zeros(natural::LancamentoDespesa::Zeros70) + codigo + unidade;
}

// The key at ChaveConta picks the shape. "0075" or "0085" gives an account designativo, and
// "0076", "0077", "0086" or "0087" gives a sheet designativo. Any other key is read by its last
// two digits as an entry kind.
QString RegistroConta(const QString& l) {
    const QString chave = C(l, ChaveConta);
    if (chave == QLatin1String("0075") || chave == QLatin1String("0085")) {
        namespace n = natural::DesignativoConta;
        return QStringLiteral("325") + Zeros(n::Zeros) + Brancos(n::Brancos14) + C(l, dconta::TR) +
               Zeros(n::Zeros18) + C(l, CamposConta) + Brancos(n::Filler);
    }
    if (chave == QLatin1String("0076") || chave == QLatin1String("0077") || chave == QLatin1String("0086") ||
        chave == QLatin1String("0087")) {
        namespace n = natural::DesignativoFolha;
        return QStringLiteral("325") + Zeros(n::Zeros) + Brancos(n::Brancos14) + C(l, CamposFolha) +
               Brancos(n::Filler);
    }
    // A key cut short by the line end, or any other key starting with "00", gives empty text,
    // which geraArquivoNatural still writes out as an empty line.
    if (chave.size() < ChaveConta.largura || chave.left(2) == QLatin1String("00"))
        return {};
    // A key "1276", for example, gives "76" and so an expense entry with the Brasíndice tail; an
    // unknown suffix falls through to empty text.
    const QString tipo = chave.right(2);
    const QString inicio = QStringLiteral("335") + Zeros(natural::LancamentoConta::Zeros) + C(l, lconta::Ref);
    if (tipo == QLatin1String("75") || tipo == QLatin1String("85"))
        return inicio + C(l, CamposHonorario) + Brancos(natural::LancamentoHonorario::Filler);
    if (tipo == QLatin1String("76") || tipo == QLatin1String("86"))
        return inicio + C(l, CamposHonorario) + CaudaDespesa(l) + Brancos(natural::LancamentoDespesa::Filler);
    if (tipo == QLatin1String("77") || tipo == QLatin1String("87"))
        return inicio + C(l, CamposServico) + Brancos(natural::LancamentoServico::Filler);
    return {};
}

} // namespace

// Any kind other than "035" is summed over the ".055" designativo fields, so the caller must pass
// one of those two kinds.
QString TotalControle(const QString& tipo, const QString& d) {
    const bool complementar = tipo == QLatin1String("035");
    double soma = 0;
    if (complementar)
        soma = Val(C(d, d035::ValorTotal)) + Val(C(d, d035::ValorMatMed)) + Val(C(d, d035::TipoPrest)) +
               Val(C(d, MesAno035)) + Val(C(d, d035::Numero));
    else
        soma = Val(C(d, d055::TipoPrest)) + Val(C(d, d055::ValorTotal)) + Val(C(d, d055::ValorMatMed)) +
               Val(C(d, MesAno055)) + Val(C(d, d055::Numero));
    // std::nearbyint follows the current rounding mode, by default to nearest with ties to even,
    // so a sum of 2.5 becomes 2.
    const double inteiro = std::nearbyint(soma);
    // Written as a negated range test so that a NaN sum, failing both comparisons, also raises
    // Estouro.
    if (!(inteiro <= std::numeric_limits<qint32>::max() && inteiro >= std::numeric_limits<qint32>::min()))
        throw Erro(erros::Estouro, QStringLiteral("Estouro no total de controle da nota ") +
                                       (complementar ? C(d, d035::Numero) : C(d, d055::Numero)));
    // A sum of 1234 is written as "1234" with leading blanks up to the width of the kind's
    // TotalControle field.
    return QString::number(qint32(inteiro))
        .rightJustified(complementar ? natural::Designativo035::TotalControle.largura
                                     : natural::Designativo055::TotalControle.largura,
                        QLatin1Char(' '));
}

// The name starts with the first two digits of the current year, then mesAno turned from mmyy into
// yymm, then one digit for the ten-day period: day 15 gives '2', and day 31 gives '3'. Trailing
// blanks are stripped from the PDF's own name at the end.
QString nomePDFTransmissao(const QString& l, const QString& prestador, const QString& mesAno,
                           const QDateTime& agora) {
    const int dia = agora.date().day();
    return QString::number(agora.date().year()).left(2) + mesAno.mid(2, 2) + mesAno.left(2) +
           QLatin1Char(dia <= 10   ? '1'
                       : dia <= 20 ? '2'
                                   : '3') +
           prestador + C(l, l035::Matricula) + agora.toString(QStringLiteral("ddMMyyyyHHmmss")) +
           SemBrancosFinais(C(l, l035::ArquivoPDF));
}

// sCodigoUsuarioPadrao is cut out at its first occurrence only: a code "XY" in "AXYBXY" leaves
// "ABXY". An empty code, or a name without it, gives empty text.
QString NomeSemCodigo(const QString& nomeEnvio) {
    if (sCodigoUsuarioPadrao.isEmpty())
        return {};
    const qsizetype pos = nomeEnvio.indexOf(sCodigoUsuarioPadrao);
    if (pos < 0)
        return {};
    return nomeEnvio.left(pos) + nomeEnvio.mid(pos + sCodigoUsuarioPadrao.size());
}

// Calls must follow the file's order. A header line of any kind stores the provider, and a ".035"
// designativo stores the month-year, both read by later entries' PDF names. nomePDF is cleared
// first, so every line that names no PDF leaves it empty.
QString RegistroNatural(const QString& l, EstadoConversao& e, const QDateTime& agora, QString* nomePDF) {
    if (nomePDF)
        nomePDF->clear();
    if (l.startsWith(QLatin1String("SMH"))) {
        e.prestador = C(l, Prestador);
        return Cabecalho(l, e, agora);
    }
    if (e.tipo == QLatin1String("075") || e.tipo == QLatin1String("085"))
        return RegistroConta(l);
    if (e.tipo == QLatin1String("035")) {
        if (l.startsWith(QLatin1String("0035"))) {
            // Stored so that the entries following this designativo build their PDF names with its
            // month-year.
            e.mesAno = C(l, MesAno035);
            return QStringLiteral("3240000000000  3500") + C(l, d035::QuantLanc) + C(l, d035::QuantLanc) +
                   C(l, d035::CgcCpf) + C(l, d035::ValorTotal) + C(l, d035::ValorMatMed) +
                   C(l, d035::TipoPrest) + C(l, MesAno035) + C(l, d035::Numero) + TotalControle(e.tipo, l) +
                   Brancos(natural::Designativo035::Filler);
        }
        namespace n = natural::Lancamento035;
        QString pdf;
        // Only an entry with a non-blank PDF field gets a name, and the name is padded with blanks
        // to the NomePDF width in the record.
        if (!C(l, l035::ArquivoPDF).trimmed().isEmpty())
            pdf = nomePDFTransmissao(l, e.prestador, e.mesAno, agora);
        if (nomePDF)
            *nomePDF = pdf;
        return QStringLiteral("334") + Zeros(natural::LancamentoNota::Zeros) + C(l, l035::Sequencia) +
               QStringLiteral("3500") + C(l, l035::Matricula) + C(l, l035::TipoSolic) +
               C(l, l035::CodigoSolic) + C(l, l035::Dia) + C(l, l035::CodigoAtend) + C(l, l035::Quantidade) +
               Zeros(n::Zeros56) + pdf.leftJustified(n::NomePDF.largura, QLatin1Char(' ')) +
               Brancos(n::Filler);
    }
    if (e.tipo == QLatin1String("055")) {
        // A ".055" designativo changes no state, since ".055" entries carry no PDF name.
        if (l.startsWith(QLatin1String("0055")))
            return QStringLiteral("3240000000000  5500") + C(l, d055::QuantLanc) + C(l, d055::QuantLanc) +
                   C(l, d055::CodigoPrest) + C(l, d055::TipoPrest) + C(l, d055::ValorTotal) +
                   C(l, d055::ValorMatMed) + C(l, MesAno055) + C(l, d055::Numero) + TotalControle(e.tipo, l) +
                   Brancos(natural::Designativo055::Filler);
        namespace n = natural::Lancamento055;
        return QStringLiteral("334") + Zeros(natural::LancamentoNota::Zeros) + C(l, l055::Sequencia) +
               QStringLiteral("5500") + C(l, l055::Matricula) + C(l, l055::Dia) + C(l, l055::CodigoAtend) +
               C(l, l055::Quantidade) + C(l, l055::ValorMatMed) + C(l, l055::CGC) + Zeros(n::Zeros72) +
               Brancos(n::Filler);
    }
    // Reached for a kind outside the four; a header line has already returned above, whatever the
    // kind.
    throw Erro(erros::ArgumentoInvalido,
               QStringLiteral("Tipo de arquivo sem leiaute de transmissão: ") + e.tipo);
}

// When `lido` is non-null, the source file is not opened at all. The clock is read once per line,
// so PDF names in one file can carry different seconds.
QList<PDFPendente> geraArquivoNatural(const QString& caminhoOrigem, const PastasEnvio& pastas,
                                      const QString& nomeDestino, const QString& nomeEnvio,
                                      const QByteArray* lido) {
    QList<PDFPendente> pares;
    EstadoConversao e;
    e.tipo = sTipoArquivoTransmissao;
    e.nomeSemCodigo = NomeSemCodigo(nomeEnvio);
    QStringList saida;
    // A PDF named by two lines under the same transmission name is copied once.
    QSet<QString> copiados;
    for (const QByteArray& bytes : DivideLinhas(lido ? *lido : LeArquivo(caminhoOrigem))) {
        const QString linha = DeCp1252(bytes);
        QString pdf;
        const QString registro = RegistroNatural(linha, e, relogio().agora(), &pdf);
        // Only ".035" entries that name a PDF come back with a non-empty transmission name.
        if (!pdf.isEmpty()) {
            // The source name is checked with NomeInseguro before it is joined to caminhoPDF, so a
            // flagged name raises NomeArquivoInvalido before its copy.
            const QString proprio = SemBrancosFinais(C(linha, l035::ArquivoPDF));
            if (NomeInseguro(proprio))
                throw Erro(erros::NomeArquivoInvalido,
                           QStringLiteral("Nome de arquivo PDF inválido: ") + proprio);
            // A work file zipped and removed by this send: only the zip is made durable.
            if (!copiados.contains(pdf))
                pastas.pdfs->copia(caminhoPDF + proprio, pdf);
            copiados.insert(pdf);
            // A pair is added for every naming line, even when its copy was skipped, so pares can
            // hold the same transmission name more than once.
            pares.append({pdf, proprio, {}});
        }
        saida << registro;
    }
    // Each record, the last included, ends in CRLF after encoding; an empty record gives a bare
    // CRLF.
    QByteArray conteudo;
    for (const QString& r : saida)
        conteudo += ParaCp1252(r) + "\r\n";
    // A work file copied into the outgoing folder (where it is made durable) and removed by the next send.
    pastas.dados->grava(nomeDestino, conteudo);
    return pares;
}

} // namespace zub
