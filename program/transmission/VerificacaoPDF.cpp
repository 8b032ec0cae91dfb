/*
 * Reads the PDF names on a .035 billing file's detail lines and checks them. LinhasComPDF pairs
 * each named PDF with its matrícula and, on request, reads the header's provider code.
 * PDFsComMatriculasDiferentes finds names tied to two matrículas. VerificaArquivosPDF tests each
 * distinct name in caminhoPDF against the size limit tied to the header's code.
 * VerificaPDFMatriculas and AvisaFalhasPDF turn those results into warning boxes.
 */
#include "program/transmission/VerificacaoPDF.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/transmission/ArquivoNatural.h"
#include "program/transmission/LayoutNatural.h"
#include "program/transmission/PastasTrabalho.h"

namespace zub {

namespace {

// Holds one detail line's PDF name and matrícula, both trimmed.
struct LinhaPDF {
    QString nome;
    QString matricula;
};

// The detail lines of a ".035" file that name a PDF, in file order.
QList<LinhaPDF> LinhasComPDF(const QString& caminho, QString* cabecalho) {
    const QList<QByteArray> linhas = DivideLinhas(LeArquivo(caminho));
    QList<LinhaPDF> r;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString l = DeCp1252(linhas[i]);
        if (i == 0) {
            if (cabecalho)
                *cabecalho = FatiaTexto(l, natural::origem::Prestador);
            continue;
        }
        // Lines beginning with "0035" are skipped along with the header, and lines whose PDF field
        // is blank are dropped.
        if (l.startsWith(QLatin1String("0035")))
            continue;
        const QString nome = FatiaTexto(l, smh::Lancamento035::ArquivoPDF).trimmed();
        if (!nome.isEmpty())
            r.append({nome, FatiaTexto(l, smh::Lancamento035::Matricula).trimmed()});
    }
    return r;
}

void Aviso(const QString& texto) {
    MsgBox(texto, Botoes::OK, Icone::Exclamacao);
}

} // namespace

QStringList PDFsComMatriculasDiferentes(const QString& caminho) {
    const QList<LinhaPDF> pares = LinhasComPDF(caminho, nullptr);
    QStringList conflitos;
    // Every pair is compared in both directions, and the contains check keeps each name once, in
    // the order of its first line. Lines (a.pdf, 1), (b.pdf, 2), (a.pdf, 3) give [a.pdf].
    for (const LinhaPDF& a : pares)
        for (const LinhaPDF& b : pares)
            if (a.nome == b.nome && a.matricula != b.matricula && !conflitos.contains(a.nome))
                conflitos << a.nome;
    return conflitos;
}

bool VerificaPDFMatriculas(const QString& caminho) {
    const QStringList conflitos = PDFsComMatriculasDiferentes(caminho);
    if (conflitos.isEmpty())
        return true;
    Aviso(QStringLiteral("Existem arquivos PDF associados com matrículas diferentes. Os arquivos são: ") +
          conflitos.join(QStringLiteral(" , ")) + QLatin1Char('.'));
    return false;
}

QString VerificacaoPDF::rotulo() const {
    // For example, 3 items with 2 missing give "3 arquivos - 2 não foram encontrados", and one
    // item with none missing gives "1 arquivo".
    QString r = QString::number(itens.size()) +
                (itens.size() == 1 ? QStringLiteral(" arquivo") : QStringLiteral(" arquivos"));
    if (naoEncontrados > 0)
        r += QStringLiteral(" - ") + QString::number(naoEncontrados) +
             (naoEncontrados == 1 ? QStringLiteral(" não foi encontrado")
                                  : QStringLiteral(" não foram encontrados"));
    return r;
}

VerificacaoPDF VerificaArquivosPDF(const QString& caminho) {
    QString cabecalho;
    const QList<LinhaPDF> linhas = LinhasComPDF(caminho, &cabecalho);
    // The size limit depends on the provider code read from the header.
    const qint64 limite = LimitePDFNota(cabecalho);
    VerificacaoPDF v;
    QStringList vistos;
    for (const LinhaPDF& l : linhas) {
        // Only a name's first line counts; later repeats add neither an item nor a path.
        if (vistos.contains(l.nome))
            continue;
        vistos << l.nome;
        ItemPDF item{l.nome, {}};
        const bool inseguro = NomeInseguro(l.nome);
        // An unsafe name is never checked on disk: it counts as missing and gets no entry in
        // caminhos.
        switch (inseguro ? FalhaPDFNota::NaoExiste : ConferePDFNota(caminhoPDF, l.nome, limite)) {
        case FalhaPDFNota::NaoExiste:
            item.sufixo = SufixoNaoExiste;
            ++v.naoEncontrados;
            break;
        case FalhaPDFNota::Tamanho:
            item.sufixo = SufixoTamanho;
            ++v.tamanhoInvalido;
            break;
        case FalhaPDFNota::Extensao:
            item.sufixo = SufixoExtensao;
            ++v.extensaoErrada;
            break;
        case FalhaPDFNota::Nenhuma:
            break;
        }
        v.itens << item;
        if (!inseguro)
            v.caminhos << caminhoPDF + l.nome;
    }
    return v;
}

void AvisaFalhasPDF(const VerificacaoPDF& v) {
    // Shows up to three boxes, one for each kind with a nonzero count; when every count is zero it
    // shows nothing.
    if (v.naoEncontrados > 0)
        Aviso(QStringLiteral("O arquivo selecionado tem arquivos PDF associados ") +
              DescricaoFalhaPDFNota(FalhaPDFNota::NaoExiste) + QStringLiteral(". Verifique a lista."));
    if (v.tamanhoInvalido > 0)
        Aviso(QStringLiteral("O arquivo selecionado tem arquivos PDF associados com ") +
              DescricaoFalhaPDFNota(FalhaPDFNota::Tamanho) + QStringLiteral(". Verifique a lista."));
    if (v.extensaoErrada > 0)
        Aviso(QStringLiteral("O arquivo selecionado tem arquivos PDF associados com ") +
              DescricaoFalhaPDFNota(FalhaPDFNota::Extensao) + QStringLiteral(" . Verifique a lista."));
}

} // namespace zub
