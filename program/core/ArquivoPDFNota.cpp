/*
 * Picks a provider's PDF size limit, checks one named file against it and words the failure.
 * ConferePDFNota stops at the first failure, in the order existence, size, extension;
 * MensagemPDFEscolhido wraps DescricaoFalhaPDFNota's phrase, except for a missing file, which gets
 * a sentence naming the folder.
 */
#include "program/core/ArquivoPDFNota.h"

#include <QFileInfo>

namespace zub {

qint64 LimitePDFNota(const QString& codigoPrestador) {
    for (const char* p : PrestadoresPDFAmpliado)
        if (codigoPrestador == QLatin1String(p))
            return TamanhoMaximoPDFAmpliado;
    return TamanhoMaximoPDFNota;
}

FalhaPDFNota ConferePDFNota(const QString& pasta, const QString& nome, qint64 limite) {
    // Empty names, names with a separator, "." and ".." count as missing without a lookup; pasta
    // is joined as is, so it needs its trailing slash.
    const bool inseguro = nome.isEmpty() || nome.contains(QLatin1Char('/')) ||
                          nome.contains(QLatin1Char('\\')) || nome == QLatin1String(".") ||
                          nome == QLatin1String("..");
    const QFileInfo f(pasta + nome);
    if (inseguro || !f.isFile())
        return FalhaPDFNota::NaoExiste;
    // Inclusive: 1,025 bytes passes, 1,024 fails; 512,001 fails at the default limit.
    if (f.size() < TamanhoMinimoPDFNota || f.size() > limite)
        return FalhaPDFNota::Tamanho;
    // Checked last: a 10-byte "nota.txt" reports Tamanho; "nota.Pdf" passes.
    if (nome.right(4).toUpper() != QLatin1String(".PDF"))
        return FalhaPDFNota::Extensao;
    return FalhaPDFNota::Nenhuma;
}

QString DescricaoFalhaPDFNota(FalhaPDFNota f) {
    switch (f) {
    case FalhaPDFNota::NaoExiste:
        return QStringLiteral("que não foram encontrados na respectiva pasta");
    case FalhaPDFNota::Tamanho:
        return QStringLiteral("tamanho inválido (zero kb, 1 kb, ou maior que 500 kb)");
    case FalhaPDFNota::Extensao:
        return QStringLiteral("extensão errada. A extensão deve ser <.pdf>");
    case FalhaPDFNota::Nenhuma:
        break;
    }
    return {};
}

QString MensagemPDFEscolhido(FalhaPDFNota f, const QString& pastaPDF) {
    switch (f) {
    case FalhaPDFNota::NaoExiste:
        return QStringLiteral("O arquivo PDF escolhido não está na pasta de arquivos PDF (") + pastaPDF +
               QStringLiteral("), onde a transmissão o procura. Copie-o para essa pasta e escolha-o de lá.");
    case FalhaPDFNota::Tamanho:
    case FalhaPDFNota::Extensao:
        return QStringLiteral("O arquivo PDF escolhido tem ") + DescricaoFalhaPDFNota(f) +
               QStringLiteral(" e não seria aceito na transmissão.");
    case FalhaPDFNota::Nenhuma:
        break;
    }
    return {};
}

} // namespace zub
