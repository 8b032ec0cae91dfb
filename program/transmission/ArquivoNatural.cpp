#include "program/transmission/ArquivoNatural.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/transmission/PastasTrabalho.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>

namespace zub {

namespace {

// Columns a to b (1-based, inclusive) of a line, as far as the line reaches.
QString C(const QString& l, int a, int b) {
    return l.mid(a - 1, b - a + 1);
}

QString Brancos(int n) {
    return QString(n, QLatin1Char(' '));
}

QString Zeros(int n) {
    return QString(n, QLatin1Char('0'));
}

QString SemBrancosFinais(QString s) {
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

QString DataLayout(const QString& tipo) {
    return tipo == QLatin1String("075") || tipo == QLatin1String("085") ? QStringLiteral("01/06/2018")
                                                                        : QStringLiteral("01/01/2008");
}

QChar Grupo(const QString& tipo) {
    return tipo == QLatin1String("075") || tipo == QLatin1String("085") ? QLatin1Char('5') : QLatin1Char('4');
}

QString Cabecalho(const QString& l, const EstadoConversao& e, const QDateTime& agora) {
    return QStringLiteral("31") + Grupo(e.tipo) + QStringLiteral("0000          000000") + C(l, 18, 21) +
           C(l, 18, 21) + QStringLiteral("0000") + C(l, 22, 26) + C(l, 22, 26) + Zeros(6) + Brancos(68) +
           e.nomeSemCodigo + agora.toString(QStringLiteral("HHmmss")) + DataLayout(e.tipo);
}

// The Brasíndice code and unit of an expense line, widened from the older layout (nothing but
// blanks from column 85 on) when it is that one.
QString CaudaDespesa(const QString& l) {
    if (l.size() < 84)
        throw Erro(erros::ArgumentoInvalido,
                   QStringLiteral("Chamada de procedimento ou argumento inválido: linha de despesa com ") +
                       QString::number(l.size()) + QStringLiteral(" caracteres"));
    QString codigo, unidade;
    if (l.mid(84).trimmed().isEmpty()) {
        const QString lab = C(l, 70, 72).trimmed();
        codigo = (lab.isEmpty() ? Brancos(4) : lab.rightJustified(4, QLatin1Char('0'))) + C(l, 73, 81);
        unidade = C(l, 82, 84);
    } else {
        codigo = C(l, 70, 82);
        unidade = C(l, 83, 85);
    }
    return Zeros(16) + codigo + unidade;
}

QString RegistroConta(const QString& l) {
    const QString chave = C(l, 14, 17);
    if (chave == QLatin1String("0075") || chave == QLatin1String("0085"))
        return QStringLiteral("325") + Zeros(10) + Brancos(2) + C(l, 16, 17) + QStringLiteral("00") +
               C(l, 20, 132) + Brancos(28);
    if (chave == QLatin1String("0076") || chave == QLatin1String("0077") || chave == QLatin1String("0086") ||
        chave == QLatin1String("0087"))
        return QStringLiteral("325") + Zeros(10) + Brancos(2) + C(l, 16, 145) + Brancos(15);
    if (chave.size() < 4 || chave.left(2) == QLatin1String("00"))
        return {};
    const QString tipo = chave.right(2);
    const QString inicio = QStringLiteral("335") + Zeros(10) + C(l, 14, 15);
    if (tipo == QLatin1String("75") || tipo == QLatin1String("85"))
        return inicio + C(l, 16, 69) + Brancos(91);
    if (tipo == QLatin1String("76") || tipo == QLatin1String("86"))
        return inicio + C(l, 16, 69) + CaudaDespesa(l) + Brancos(59);
    if (tipo == QLatin1String("77") || tipo == QLatin1String("87"))
        return inicio + C(l, 16, 85) + Brancos(75);
    return {};
}

} // namespace

QString TotalControle(const QString& tipo, const QString& d) {
    const bool complementar = tipo == QLatin1String("035");
    double soma = 0;
    if (complementar)
        soma =
            Val(C(d, 21, 33)) + Val(C(d, 34, 42)) + Val(C(d, 43, 44)) + Val(C(d, 45, 48)) + Val(C(d, 49, 53));
    else
        soma =
            Val(C(d, 15, 16)) + Val(C(d, 17, 29)) + Val(C(d, 30, 42)) + Val(C(d, 43, 46)) + Val(C(d, 47, 51));
    const double inteiro = std::nearbyint(soma);
    if (!(inteiro <= std::numeric_limits<qint32>::max() && inteiro >= std::numeric_limits<qint32>::min()))
        throw Erro(erros::Estouro, QStringLiteral("Estouro no total de controle da nota ") +
                                       (complementar ? C(d, 49, 53) : C(d, 47, 51)));
    return QString::number(qint32(inteiro)).rightJustified(complementar ? 13 : 14, QLatin1Char(' '));
}

QString nomePDFTransmissao(const QString& l, const QString& prestador, const QString& mesAno,
                           const QDateTime& agora) {
    const int dia = agora.date().day();
    return QString::number(agora.date().year()).left(2) + mesAno.mid(2, 2) + mesAno.left(2) +
           QLatin1Char(dia <= 10   ? '1'
                       : dia <= 20 ? '2'
                                   : '3') +
           prestador + C(l, 3, 15) + agora.toString(QStringLiteral("ddMMyyyyHHmmss")) +
           SemBrancosFinais(C(l, 82, 131));
}

QString NomeSemCodigo(const QString& nomeEnvio) {
    if (sCodigoUsuarioPadrao.isEmpty())
        return {};
    const qsizetype pos = nomeEnvio.indexOf(sCodigoUsuarioPadrao);
    if (pos < 0)
        return {};
    return nomeEnvio.left(pos) + nomeEnvio.mid(pos + sCodigoUsuarioPadrao.size());
}

QString RegistroNatural(const QString& l, EstadoConversao& e, const QDateTime& agora, QString* nomePDF) {
    if (nomePDF)
        nomePDF->clear();
    if (l.startsWith(QLatin1String("SMH"))) {
        e.prestador = C(l, 27, 34);
        return Cabecalho(l, e, agora);
    }
    if (e.tipo == QLatin1String("075") || e.tipo == QLatin1String("085"))
        return RegistroConta(l);
    if (e.tipo == QLatin1String("035")) {
        if (l.startsWith(QLatin1String("0035"))) {
            e.mesAno = C(l, 45, 48);
            return QStringLiteral("3240000000000  3500") + C(l, 5, 6) + C(l, 5, 6) + C(l, 7, 20) +
                   C(l, 21, 33) + C(l, 34, 42) + C(l, 43, 44) + C(l, 45, 48) + C(l, 49, 53) +
                   TotalControle(e.tipo, l) + Brancos(77);
        }
        QString pdf;
        if (!C(l, 82, 131).trimmed().isEmpty())
            pdf = nomePDFTransmissao(l, e.prestador, e.mesAno, agora);
        if (nomePDF)
            *nomePDF = pdf;
        return QStringLiteral("334") + Zeros(10) + C(l, 1, 2) + QStringLiteral("3500") + C(l, 3, 15) +
               C(l, 16, 17) + C(l, 18, 23) + C(l, 24, 25) + C(l, 26, 33) + C(l, 34, 38) +
               QStringLiteral("000") + pdf.leftJustified(100, QLatin1Char(' ')) + Brancos(2);
    }
    if (e.tipo == QLatin1String("055")) {
        if (l.startsWith(QLatin1String("0055")))
            return QStringLiteral("3240000000000  5500") + C(l, 5, 6) + C(l, 5, 6) + C(l, 9, 14) +
                   C(l, 15, 16) + C(l, 17, 29) + C(l, 30, 42) + C(l, 43, 46) + C(l, 47, 51) +
                   TotalControle(e.tipo, l) + Brancos(80);
        return QStringLiteral("334") + Zeros(10) + C(l, 1, 2) + QStringLiteral("5500") + C(l, 3, 15) +
               C(l, 16, 17) + C(l, 18, 25) + C(l, 26, 30) + C(l, 31, 40) + C(l, 41, 54) + Zeros(16) +
               Brancos(73);
    }
    throw Erro(erros::ArgumentoInvalido,
               QStringLiteral("Tipo de arquivo sem leiaute de transmissão: ") + e.tipo);
}

void geraArquivoNatural(const QString& caminhoOrigem, const QString& caminhoDestino,
                        const QString& nomeEnvio) {
    EsvaziaPasta(pastaPDFTemp);
    LimpaPastaTemp();
    if (!QDir().mkpath(PastaTrabalhoDados()))
        LancaErro(erros::CaminhoNaoEncontrado, PastaTrabalhoDados());

    EstadoConversao e;
    e.tipo = sTipoArquivoTransmissao;
    e.nomeSemCodigo = NomeSemCodigo(nomeEnvio);
    QStringList saida;
    for (const QByteArray& bytes : DivideLinhas(LeArquivo(caminhoOrigem))) {
        const QString linha = DeCp1252(bytes);
        QString pdf;
        const QString registro = RegistroNatural(linha, e, relogio().agora(), &pdf);
        if (!pdf.isEmpty()) {
            const QString proprio = SemBrancosFinais(C(linha, 82, 131));
            if (NomeInseguro(proprio))
                throw Erro(erros::NomeArquivoInvalido,
                           QStringLiteral("Nome de arquivo PDF inválido: ") + proprio);
            const QString destino = pastaPDFTemp + pdf;
            if (QFile::exists(destino) && !QFile::remove(destino))
                LancaErro(erros::AcessoNegado, destino);
            if (!QFile::copy(caminhoPDF + proprio, destino))
                throw Erro(erros::ArquivoNaoEncontrado,
                           QStringLiteral("Não foi possível copiar o arquivo ") + caminhoPDF + proprio);
        }
        saida << registro;
    }
    QByteArray conteudo;
    for (const QString& r : saida)
        conteudo += ParaCp1252(r) + "\r\n";
    GravaArquivoAtomico(caminhoDestino, conteudo);
}

} // namespace zub
