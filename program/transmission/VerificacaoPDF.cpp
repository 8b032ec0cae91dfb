#include "program/transmission/VerificacaoPDF.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/transmission/ArquivoNatural.h"
#include "program/transmission/LayoutNatural.h"
#include "program/transmission/PastasTrabalho.h"

#include <QFileInfo>

namespace zub {

namespace {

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

qint64 LimitePDFNota(const QString& codigoCabecalho) {
    for (const char* p : PrestadoresPDFAmpliado)
        if (codigoCabecalho == QLatin1String(p))
            return TamanhoMaximoPDFAmpliado;
    return TamanhoMaximoPDFNota;
}

QStringList PDFsComMatriculasDiferentes(const QString& caminho) {
    const QList<LinhaPDF> pares = LinhasComPDF(caminho, nullptr);
    QStringList conflitos;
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
    QString r = QString::number(itens.size()) + QStringLiteral(" arquivos");
    if (naoEncontrados > 0)
        r += QStringLiteral(" - ") + QString::number(naoEncontrados) +
             QStringLiteral(" não foram encontrados");
    return r;
}

VerificacaoPDF VerificaArquivosPDF(const QString& caminho) {
    QString cabecalho;
    const QList<LinhaPDF> linhas = LinhasComPDF(caminho, &cabecalho);
    const qint64 limite = LimitePDFNota(cabecalho);
    VerificacaoPDF v;
    QStringList vistos;
    for (const LinhaPDF& l : linhas) {
        if (vistos.contains(l.nome))
            continue;
        vistos << l.nome;
        ItemPDF item{l.nome, {}};
        const bool inseguro = NomeInseguro(l.nome);
        const QFileInfo f(caminhoPDF + l.nome);
        if (inseguro || !f.isFile()) {
            item.sufixo = SufixoNaoExiste;
            ++v.naoEncontrados;
        } else if (f.size() < TamanhoMinimoPDFNota || f.size() > limite) {
            item.sufixo = SufixoTamanho;
            ++v.tamanhoInvalido;
        } else if (l.nome.right(4).toUpper() != QLatin1String(".PDF")) {
            item.sufixo = SufixoExtensao;
            ++v.extensaoErrada;
        }
        v.itens << item;
        if (!inseguro)
            v.caminhos << caminhoPDF + l.nome;
    }
    return v;
}

void AvisaFalhasPDF(const VerificacaoPDF& v) {
    if (v.naoEncontrados > 0)
        Aviso(QStringLiteral("O arquivo selecionado tem arquivos PDF associados que não foram encontrados na "
                             "respectiva pasta. Verifique a lista."));
    if (v.tamanhoInvalido > 0)
        Aviso(QStringLiteral(
            "O arquivo selecionado tem arquivos PDF associados com tamanho inválido (zero kb, 1 "
            "kb, ou maior que 500 kb). Verifique a lista."));
    if (v.extensaoErrada > 0)
        Aviso(QStringLiteral(
            "O arquivo selecionado tem arquivos PDF associados com extensão errada. A extensão "
            "deve ser <.pdf> . Verifique a lista."));
}

} // namespace zub
