// The checks of the PDF documents named by a complementary-care billing file (".035") before it
// is transmitted: no PDF name on lines of two beneficiaries, and every named PDF present in the
// PDF folder with an allowed size and the extension ".PDF". Names are compared whole and with
// their case.
//
// Error style: a file that cannot be read raises zub::Erro; the warnings are shown by
// VerificaPDFMatriculas and AvisaFalhasPDF, never by VerificaArquivosPDF.
#pragma once

#include "program/core/ArquivoPDFNota.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zub {

// The names of PDFs that stand on lines of two different matrículas, in file order, each once.
QStringList PDFsComMatriculasDiferentes(const QString& caminho);
// True when there is none; otherwise shows them (warning) and answers false.
bool VerificaPDFMatriculas(const QString& caminho);

inline const QString SufixoNaoExiste = QStringLiteral(" (arquivo não existe)");
inline const QString SufixoTamanho = QStringLiteral(" (tamanho inválido)");
inline const QString SufixoExtensao = QStringLiteral(" (extensão errada)");

struct ItemPDF {
    QString nome;
    QString sufixo; // of the first test it failed; empty when it passed
    QString texto() const { return nome + sufixo; }
};

struct VerificacaoPDF {
    QList<ItemPDF> itens;   // one per distinct name, in file order
    QStringList caminhos;   // caminhoPDF + name of each listed name (never an unsafe one)
    int naoEncontrados = 0; // a name that cannot stand for a file of the PDF folder counts here
    int tamanhoInvalido = 0;
    int extensaoErrada = 0;
    bool aprovado() const { return naoEncontrados == 0 && tamanhoInvalido == 0 && extensaoErrada == 0; }
    // "3 arquivos", with " - 1 não foram encontrados" when some are missing.
    QString rotulo() const;
};

// Tests every distinct PDF name of the billing file at `caminho` against caminhoPDF.
VerificacaoPDF VerificaArquivosPDF(const QString& caminho);
// The warnings of the failures found, one per kind, in the order missing, size, extension.
void AvisaFalhasPDF(const VerificacaoPDF& v);

} // namespace zub
