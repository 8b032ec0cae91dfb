// The checks of one PDF document named by a complementary-care line, the same wherever they are
// made: when the clerk picks the PDF for a line and before a billing file is transmitted. A PDF
// must be a file of the PDF folder, of more than 1,024 bytes and at most the provider's limit,
// with the extension ".PDF" (any case).
#pragma once

#include <QString>

namespace zub {

// Sizes of one PDF: more than 1,024 bytes, at most 512,000 (1,024,000 for the providers of
// PrestadoresPDFAmpliado, type and code as a billing file's header columns 27-34 hold them).
inline constexpr qint64 TamanhoMinimoPDFNota = 1025;
inline constexpr qint64 TamanhoMaximoPDFNota = 512000;
inline constexpr qint64 TamanhoMaximoPDFAmpliado = 1024000;
inline constexpr const char* PrestadoresPDFAmpliado[] = {"04000101", "04000102", "04000103", "04000104"};
// The limit for the provider of that type and code ("02000123").
qint64 LimitePDFNota(const QString& codigoPrestador);

enum class FalhaPDFNota { Nenhuma, NaoExiste, Tamanho, Extensao };

// The first check `nome` fails in `pasta` (a name that could leave the folder does not exist).
FalhaPDFNota ConferePDFNota(const QString& pasta, const QString& nome, qint64 limite);

// What each failure means, in the words the warnings use: "tamanho inválido (zero kb, 1 kb, ou
// maior que 500 kb)", ... (empty for Nenhuma).
QString DescricaoFalhaPDFNota(FalhaPDFNota f);
// The refusal of a PDF picked for a line that transmission would refuse (empty for Nenhuma).
QString MensagemPDFEscolhido(FalhaPDFNota f, const QString& pastaPDF);

} // namespace zub
