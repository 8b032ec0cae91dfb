/*
 * Two dialogs that pick the PDF of one list row. frmAssociarPDF shows the row's columns and a
 * read-only path box, and its "Localizar" opens frmListaPDF over it. frmListaPDF lists the PDFs of
 * the list type's folder and writes the chosen path, or an empty text, straight into the
 * association's txtNomeArquivo. On "Salvar" the association splits that text and passes only the
 * file name to GravaAssociacao, closing only when that returns true. The row is held by reference,
 * not copied, so it must outlive the dialog.
 */
#include "program/audit/forms/frmAssociarPDF.h"

#include "plataforma/Dialogos.h"
#include "program/audit/ArquivoDados.h"
#include "program/audit/Associacao.h"
#include "program/audit/VerificacoesPDF.h"
#include "program/audit/forms/ApoioJanelas.h"
#include "program/core/TrataErro.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

namespace {

using audit::Botao;

bool Auditoria(TipoLista t) {
    return t == TipoLista::Auditoria;
}

} // namespace

// Appeal lists always read "3". An audit list computes its note type's limit, stores it in the
// shared tamanhoMaximoPDF as a side effect, and prints it through LimiteEmMB; for example, type
// "35" gives "6".
QString TextoTamanhoMaximo(TipoLista t, const QString& tipoNota) {
    QString mb = QStringLiteral("3");
    if (Auditoria(t)) {
        tamanhoMaximoPDF = LimitePDFAuditoria(tipoNota);
        mb = LimiteEmMB(tamanhoMaximoPDF);
    }
    return QStringLiteral("O tamanho máximo de um arquivo PDF aceito pelo sistema é de ") + mb +
           QStringLiteral(" MB.");
}

frmAssociarPDF::frmAssociarPDF(TipoLista t, LinhaLista& linha, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint),
      m_tipo(t), m_linha(linha) {
    const bool aud = Auditoria(t);
    setObjectName(aud ? QStringLiteral("frmAuditoria_AssociarPDF")
                      : QStringLiteral("frmReanalise_AssociarPDF"));
    setWindowTitle(QStringLiteral("Associar PDF"));
    const QStringList& c = linha.colunas;
    // Label, column of the list.
    QList<QPair<QString, int>> valores;
    // Column indexes differ by list type: the note type sits at column 5 of an audit row and
    // column 2 of an appeal row, which is why the size line below reads column 5 or 2.
    // QStringList::value yields an empty text for a missing column, so a short row shows blank
    // values instead of failing.
    if (aud)
        valores = {{"Tipo nota:", 5},
                   {"Data nota:", 4},
                   {"Número nota:", 3},
                   {"Matrícula:", 9},
                   {"Beneficiário:", 10}};
    else
        valores = {{"Tipo nota:", 2},    {"Data nota:", 3},     {"Número nota:", 4}, {"Matrícula:", 8},
                   {"Beneficiário:", 9}, {"Subnota:", 5},       {"Folha:", 6},       {"Referência:", 7},
                   {"Glosa:", 10},       {"Justificativa:", 11}};
    auto* v = new QVBoxLayout(this);
    for (const auto& [rotulo, coluna] : valores) {
        auto* l = new QLabel(rotulo + QLatin1Char(' ') + c.value(coluna), this);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    txtNomeArquivo = new QLineEdit(this);
    txtNomeArquivo->setObjectName(QStringLiteral("txtNomeArquivo"));
    txtNomeArquivo->setReadOnly(true);
    // A row with a PDF shows the folder plus the name, the same form that frmListaPDF writes and
    // separaNomeArquivo splits back.
    if (!linha.pdf().isEmpty())
        txtNomeArquivo->setText(PastaPDFLista(t) + linha.pdf());
    auto* cmdBuscaArquivo = Botao(this, "cmdBuscaArquivo", QStringLiteral("&Localizar"));
    auto* arquivo = new QHBoxLayout;
    arquivo->addWidget(txtNomeArquivo, 1);
    arquivo->addWidget(cmdBuscaArquivo);
    v->addLayout(arquivo);
    auto* lblTamMax = new QLabel(TextoTamanhoMaximo(t, c.value(aud ? 5 : 2)), this);
    lblTamMax->setObjectName(QStringLiteral("lblTamMax"));
    v->addWidget(lblTamMax);
    auto* nota =
        new QLabel(aud ? QStringLiteral("O sistema aceita apenas um PDF por nota. Caso seja necessário "
                                        "apresentar mais de um documento para a mesma nota, os documentos "
                                        "devem ser agrupados em um único arquivo PDF.")
                       : QStringLiteral("O sistema aceita apenas um PDF por referência. Caso seja necessário "
                                        "apresentar mais de um documento para a mesma referência, os "
                                        "documentos devem ser agrupados em um único arquivo PDF."),
                   this);
    nota->setWordWrap(true);
    v->addWidget(nota);
    auto* botoes = new QHBoxLayout;
    auto* limpar = Botao(this, "cmdLimpar", QStringLiteral("Limpar o campo"));
    auto* cancelar = Botao(this, "cmdCancelar", QStringLiteral("Cancelar"));
    auto* salvar = Botao(this, "cmdSalvar", QStringLiteral("Salvar"));
    botoes->addWidget(salvar);
    botoes->addWidget(limpar);
    botoes->addWidget(cancelar);
    v->addLayout(botoes);
    setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 80);

    // The list gets this dialog by reference and fills txtNomeArquivo directly, so its own result
    // is ignored.
    connect(cmdBuscaArquivo, &QPushButton::clicked, this,
            [this] { frmListaPDF(m_tipo, *this, this).exec(); });
    // Clearing the box records nothing by itself; the empty name reaches GravaAssociacao only when
    // "Salvar" is pressed.
    connect(limpar, &QPushButton::clicked, txtNomeArquivo, &QLineEdit::clear);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(salvar, &QPushButton::clicked, this, &frmAssociarPDF::Salva);
}

// Esc is "Limpar o campo": the field empties and the window stays.
void frmAssociarPDF::keyPressEvent(QKeyEvent* e) {
    // Escape with a modifier, and every other key, keeps the dialog's usual handling.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        txtNomeArquivo->clear();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmAssociarPDF::separaNomeArquivo(const QString& caminhoTotal) {
    // Only '/' separates. When none is found, i is -1, so the whole text becomes the name and the
    // folder is empty. For example, "C:/pdf/a.pdf" gives i 6, name "a.pdf" and folder "C:/pdf/".
    const qsizetype i = caminhoTotal.lastIndexOf(QLatin1Char('/'));
    nomeArquivo = caminhoTotal.mid(i + 1);
    nomePasta = i < 0 ? QString() : caminhoTotal.left(i + 1);
}

void frmAssociarPDF::Salva() {
    separaNomeArquivo(txtNomeArquivo->text());
    bool gravou = false;
    // gravou stays false unless GravaAssociacao returns true inside Tenta, so any other outcome
    // keeps the dialog open with its text unchanged.
    Tenta(QStringLiteral("cmdSalvar_Click"), [&] { gravou = GravaAssociacao(m_tipo, m_linha, nomeArquivo); });
    if (gravou)
        accept();
}

frmListaPDF::frmListaPDF(TipoLista t, frmAssociarPDF& associacao, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint),
      m_associacao(associacao), m_pasta(PastaPDFLista(t)) {
    setObjectName(Auditoria(t) ? QStringLiteral("frmAuditoria_ListaPDF")
                               : QStringLiteral("frmReanalise_ListaPDF"));
    setWindowTitle(QStringLiteral("Arquivos PDF"));
    auto* v = new QVBoxLayout(this);
    auto* lblArquivosEm = new QLabel(QStringLiteral("Arquivos PDF em ") + m_pasta, this);
    lblArquivosEm->setObjectName(QStringLiteral("lblArquivosEm"));
    v->addWidget(lblArquivosEm);
    v->addWidget(
        new QLabel(QStringLiteral("(este caminho pode ser alterado em 'Ferramentas' -> 'Opções')"), this));
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    // Only files matching "*.pdf" are listed, sorted by name without regard to case.
    const QStringList arquivos =
        QDir(m_pasta).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    File1->addItems(arquivos);
    // The association's nomeArquivo is refreshed from the box first, so a file already chosen is
    // preselected when it is in this folder; the match is by exact text.
    associacao.separaNomeArquivo(associacao.txtNomeArquivo->text());
    for (int i = 0; i < File1->count(); ++i)
        if (File1->item(i)->text() == associacao.nomeArquivo) {
            File1->setCurrentRow(i);
            break;
        }
    v->addWidget(File1, 1);
    auto* botoes = new QHBoxLayout;
    auto* ok = Botao(this, "cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* limpar = Botao(this, "cmdLimpar", QStringLiteral("Limpar o campo"));
    auto* cancelar = Botao(this, "cmdCancelar", QStringLiteral("Cancelar"));
    botoes->addWidget(ok);
    botoes->addWidget(limpar);
    botoes->addWidget(cancelar);
    v->addLayout(botoes);
    // The list gets its room; the window's own minimum stays the layout's, so the folder's path
    // above it is never cut, however long.
    File1->setMinimumSize(QFontMetrics(font()).averageCharWidth() * 60, QFontMetrics(font()).height() * 16);
    connect(ok, &QPushButton::clicked, this, &frmListaPDF::Escolhe);
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { Escolhe(); });
    // "Limpar o campo" accepts rather than rejects, so the emptied box is the list's result just
    // as a choice would be.
    const auto limpa = [this] {
        m_associacao.txtNomeArquivo->clear();
        accept();
    };
    connect(limpar, &QPushButton::clicked, this, limpa);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Esc is "Limpar o campo": the association's field empties and the list closes.
void frmListaPDF::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        m_associacao.txtNomeArquivo->clear();
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmListaPDF::Escolhe() {
    // An empty folder and a missing choice get different messages; a current item that is not
    // selected counts as no choice.
    if (File1->count() == 0) {
        MsgBox(QStringLiteral("Não existem arquivos PDF na pasta selecionada."));
        return;
    }
    const QString nome =
        File1->currentItem() && File1->currentItem()->isSelected() ? File1->currentItem()->text() : QString();
    if (nome.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Selecione o arquivo na lista."));
        return;
    }
    // The full path goes into the box, and Salva later splits it again.
    m_associacao.txtNomeArquivo->setText(m_pasta + nome);
    accept();
}

} // namespace zub
