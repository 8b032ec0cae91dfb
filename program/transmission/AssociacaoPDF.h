// The PDF association of a complementary-care billing file (".035"): its notes and exams in one
// list and the PDF files of the PDF folder in another, the association of ticked exams of one
// beneficiary with a PDF, its undoing, and the rewrite of the billing file with each exam's PDF
// name in columns 82-131. The window (frmAssociaPDF) only shows this model and passes the
// user's ticks to it.
//
// Error style: reading and writing raise zub::Erro; refusals and questions go through the
// program's dialogs here.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zub {

struct EntradaExame {
    bool nota = false;
    // A note: its number, month and two-digit year. An exam: its line's fields, trimmed.
    QString numero, mes, ano;
    QString sequencia, matricula, dia, honorario, nome;
    QString pdfPendente; // the name the file gave it, until taken over
    int pai = -1;        // the note entry above it
    int pdf = -1;        // the associated PDF entry
    bool marcado = false;
};

struct EntradaPDF {
    QString nome;
    bool marcado = false;
};

class AssociacaoPDF {
public:
    // Loads the exam list from the billing file and the PDF list from `pastaPDF`, then takes over
    // the PDF names the file already holds. False when the user chose not to go on.
    bool carrega(const QString& caminho, const QString& pastaPDF);

    const QString& caminho() const { return m_caminho; }
    const QString& pastaPDF() const { return m_pastaPDF; }
    // The provider's name from the header (columns 35-79, trimmed).
    const QString& nomePrestador() const { return m_nomePrestador; }

    const QList<EntradaExame>& exames() const { return m_exames; }
    const QList<EntradaPDF>& pdfs() const { return m_pdfs; }
    QString textoExame(int i) const;
    QString textoPDF(int j) const;
    // The PDF's number as the list shows it: unpadded below 10 files, else zero-filled to the
    // width of the count (at most 4 digits).
    QString numeroPDF(int j) const;
    bool exameAssociado(int i) const { return !m_exames[i].nota && m_exames[i].pdf >= 0; }
    bool pdfAssociado(int j) const;

    int totalExames() const;
    int examesAssociados() const;
    int totalPDFs() const { return int(m_pdfs.size()); }
    int pdfsAssociados() const;
    QString contadorExames() const;
    QString contadorPDFs() const;

    int exameDestacado() const { return m_exameDestacado; }
    int pdfDestacado() const { return m_pdfDestacado; }

    // The user ticked or unticked an exam-list entry; with `mesmaMatricula` a free exam ticks
    // every free exam of its matrícula (a note every note).
    void marcaExame(int i, bool marcado, bool mesmaMatricula);
    // The user ticked or unticked a PDF entry: a free PDF takes the ticked exams.
    void marcaPDF(int j, bool marcado);
    // Associates the ticked exams with PDF j after its checks. True when it did.
    bool associaExamesPDF(int j);
    void desfazAssociacaoExame(int i);
    // "Desfazer associação": the highlighted PDF and all its exams, after the question.
    void desfazPDFDestacado();
    void destacaPDF(int j) { m_pdfDestacado = j; }
    void desmarcaExames();

    // "Gerar arquivo": asks, then rewrites the billing file. True when it was rewritten.
    bool GeraArquivoAssociado();

private:
    void carregaListaExames();
    void carregaListaPDF();
    bool carregaAssociacoes();
    void limpaMarcasPDF();

    QString m_caminho;
    QString m_pastaPDF;
    QString m_nomePrestador;
    QList<EntradaExame> m_exames;
    QList<EntradaPDF> m_pdfs;
    bool m_carregando = false;
    int m_exameDestacado = -1;
    int m_pdfDestacado = -1;
};

// The names sorted ascending by their upper-case form, by character code; names equal but for
// case keep their order.
void bolha(QStringList& nomes);

// The rewrite on its own: every exam line (not the header, not a "0035" line) must match the
// entry at its position; it is written as its first 81 columns, blank-filled to 81, followed by
// the 50-column PDF name of its entry. The work file "auxzub.txt" is written in the billing
// file's folder as a new file with the billing file's mode (what stood at its name before is
// removed, never written through) and renamed over it. False (and the billing file untouched) on
// a mismatch.
bool ReescreveArquivoAssociado(const QString& caminho, const QList<EntradaExame>& exames,
                               const QList<EntradaPDF>& pdfs);

} // namespace zub
