/*
 * Builds the error dialog in code and drives it. The constructor places the picture, the two
 * message frames, a grid of seven read-only detail boxes and three buttons. preenche fills the
 * boxes from a DadosErro. Each showing resets bRepetir and colours the two file captions. The
 * buttons, the close box and Escape each set bRepetir before the dialog goes away, so the caller
 * reads the choice after it returns. instancia keeps one dialog, deleted when the application is
 * about to quit. imprime turns the boxes' current text into sheet lines and paints them page by
 * page on a printer the user picks.
 */
#include "program/shell/forms/frmErro.h"

#include "plataforma/Regional.h"
#include "plataforma/Relogio.h"
#include "plataforma/ui/CursorEspera.h"
#include "program/shell/FolhaErro.h"
#include "program/shell/forms/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <iterator>
#include <utility>

namespace zub {
namespace {
QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

// A caption of the details, set right beside its box; beside a box of several lines it stands
// at the box's first line.
QLabel* RotuloDetalhe(QWidget* pai, const char* nome, const QString& texto, bool topo) {
    QLabel* l = Rotulo(pai, nome, texto);
    l->setAlignment(Qt::AlignRight | (topo ? Qt::AlignTop : Qt::AlignVCenter));
    // The 3-pixel top margin lowers a top-aligned caption toward the first line of text of its
    // box.
    if (topo)
        l->setContentsMargins(0, 3, 0, 0);
    return l;
}

// Makes a read-only box, a QLineEdit or a QPlainTextEdit here, whose background takes the button
// colour instead of the colour of an editable field.
template <class Caixa> Caixa* CaixaTexto(QWidget* pai, const char* nome) {
    auto* c = new Caixa(pai);
    c->setObjectName(QLatin1String(nome));
    c->setReadOnly(true);
    QPalette p = c->palette();
    p.setColor(QPalette::Base, c->palette().color(QPalette::Button));
    c->setPalette(p);
    return c;
}

// A box of several lines at least `linhas` lines high.
QPlainTextEdit* CaixaLinhas(QWidget* pai, const char* nome, int linhas) {
    auto* c = CaixaTexto<QPlainTextEdit>(pai, nome);
    // The height is the lines times the line spacing, plus the frame and the document margin on
    // both sides: with 16 px spacing, a 1 px frame and a 4 px margin, 3 lines give 48 + 2 + 8 = 58
    // px.
    const int altura = c->fontMetrics().lineSpacing() * linhas + 2 * c->frameWidth() +
                       int(2 * c->document()->documentMargin());
    c->setMinimumHeight(altura);
    // A box of several lines grows in height with the dialog; a box of one line keeps that height,
    // with no wrapping and no vertical scroll bar, like a single-line field.
    c->setSizePolicy(QSizePolicy::Expanding, linhas > 1 ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    if (linhas == 1) {
        c->setFixedHeight(altura);
        c->setLineWrapMode(QPlainTextEdit::NoWrap);
        c->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    return c;
}

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    // Px(924) = (924 + 7) / 15 = 62 px, the minimum width of each button.
    b->setMinimumWidth(Px(924));
    return b;
}

// The longest routine names the program reports fit whole in the routine box.
const QString kRotinaLonga = QStringLiteral("MontaPastaAtendimentoComplementar");
} // namespace

frmErro::frmErro(QWidget* pai) : QDialog(pai) {
    setObjectName(QStringLiteral("frmErro"));
    setWindowTitle(QStringLiteral("Módulo de Segurança"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QIcon pare = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    setWindowIcon(pare);
    setModal(true);

    auto* Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Px(408) = 27 px, the side of the square picture.
    Picture1->setPixmap(pare.pixmap(Px(408), Px(408)));
    Picture1->setAlignment(Qt::AlignCenter);

    auto* Frame1 = new QGroupBox(QStringLiteral("O que aconteceu"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* l1 = new QVBoxLayout(Frame1);
    l1->addWidget(Rotulo(Frame1, "Label1", QStringLiteral("Houve um problema nesta aplicação.")));

    auto* Frame2 = new QGroupBox(QStringLiteral("O que fazer"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* l2 = new QVBoxLayout(Frame2);
    // Px(636) = 42 px indents the three steps on the left; the other margins keep the style's
    // values.
    l2->setContentsMargins(Px(636), l2->contentsMargins().top(), l2->contentsMargins().right(),
                           l2->contentsMargins().bottom());
    l2->setSpacing(0);
    l2->addWidget(
        Rotulo(Frame2, "Label2", QStringLiteral("1º) Imprima está tela a partir do botão imprimir.")));
    l2->addWidget(Rotulo(Frame2, "Label3", QStringLiteral("2º) Encerre a aplicação.")));
    l2->addWidget(Rotulo(Frame2, "Label4", QStringLiteral("3º) Contate o administrador do sistema.")));

    auto* Frame3 = new QGroupBox(QStringLiteral("Detalhes"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    txtForm = CaixaTexto<QLineEdit>(Frame3, "txtForm");
    txtRotina = CaixaTexto<QLineEdit>(Frame3, "txtRotina");
    // The box is wide enough for the longest routine name plus Px(240) = 16 px.
    txtRotina->setMinimumWidth(txtRotina->fontMetrics().horizontalAdvance(kRotinaLonga) + Px(240));
    txtCodigo = CaixaTexto<QLineEdit>(Frame3, "txtCodigo");
    txtDescricao = CaixaLinhas(Frame3, "txtDescricao", 3);
    txtSql = CaixaLinhas(Frame3, "txtSql", 4);
    txtArquivoLinha = CaixaLinhas(Frame3, "txtArquivoLinha", 3);
    txtArquivoCampo = CaixaLinhas(Frame3, "txtArquivoCampo", 1);
    // Label10 and Label11 are kept as members because ativa recolours them; the other captions are
    // only placed.
    Label10 = RotuloDetalhe(Frame3, "Label10", QStringLiteral("Linha no arquivo:"), true);
    Label11 = RotuloDetalhe(Frame3, "Label11", QStringLiteral("Campo no arquivo:"), false);
    struct Linha {
        QLabel* rotulo;
        QWidget* caixa;
    };
    const Linha linhas[] = {
        {RotuloDetalhe(Frame3, "Label5", QStringLiteral("Form:"), false), txtForm},
        {RotuloDetalhe(Frame3, "Label6", QStringLiteral("Rotina:"), false), txtRotina},
        {RotuloDetalhe(Frame3, "Label7", QStringLiteral("Cód. Erro:"), false), txtCodigo},
        {RotuloDetalhe(Frame3, "Label8", QStringLiteral("Descrição:"), true), txtDescricao},
        {RotuloDetalhe(Frame3, "Label9", QStringLiteral("Último SQL executado:"), true), txtSql},
        {Label10, txtArquivoLinha},
        {Label11, txtArquivoCampo},
    };
    auto* grade = new QGridLayout(Frame3);
    for (int i = 0; i < int(std::size(linhas)); ++i) {
        grade->addWidget(linhas[i].rotulo, i, 0);
        grade->addWidget(linhas[i].caixa, i, 1);
        linhas[i].rotulo->setBuddy(linhas[i].caixa);
    }
    grade->setColumnStretch(1, 1);
    // Rows 3, 4 and 5 are the description, SQL and file-line boxes, which share the extra height;
    // the one-line field box in row 6 stays fixed.
    for (int i : {3, 4, 5})
        grade->setRowStretch(i, 1);

    auto* cmdImprimir = Botao(this, "cmdImprimir", QStringLiteral("Imprimir"));
    cmdRepetir = Botao(this, "cmdRepetir", QStringLiteral("Repetir"));
    auto* cmdCancelar = Botao(this, "cmdCancelar", QStringLiteral("Cancelar"));
    // Repetir is the default button. The other two never become default when they get focus, so
    // Enter presses Repetir wherever the focus is.
    cmdRepetir->setDefault(true);
    cmdRepetir->setAutoDefault(true);
    cmdImprimir->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);

    auto* topo = new QHBoxLayout;
    topo->addWidget(Picture1);
    topo->addWidget(Frame1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cmdImprimir);
    botoes->addStretch(1);
    botoes->addWidget(cmdRepetir);
    botoes->addWidget(cmdCancelar);
    auto* janela = new QVBoxLayout(this);
    janela->addLayout(topo);
    janela->addWidget(Frame2);
    janela->addWidget(Frame3, 1);
    janela->addLayout(botoes);
    // Never smaller than its contents nor than the window it always was.
    janela->setSizeConstraint(QLayout::SetMinimumSize);
    // The layout is computed now, so minimumSizeHint below reflects the contents before the first
    // show.
    janela->activate();
    // The dialog starts at the larger of the contents' minimum and Px(5520) × Px(6780) = 368 × 452
    // px in each direction.
    resize(minimumSizeHint().expandedTo(QSize(Px(5520), Px(6780))));

    connect(cmdRepetir, &QPushButton::clicked, this, [this] {
        // bRepetir is set before done() ends exec, so a caller that reads it afterwards sees the
        // choice.
        bRepetir = true;
        hide();
        done(QDialog::Accepted);
    });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        bRepetir = false;
        hide();
        done(QDialog::Rejected);
    });
    connect(cmdImprimir, &QPushButton::clicked, this, &frmErro::imprime);
    bRepetir = false;
}

frmErro& frmErro::instancia() {
    static frmErro* unica = nullptr;
    // The dialog is created on the first call, which needs qApp to exist. The aboutToQuit hook
    // deletes it and clears the pointer, so a later call builds a new one.
    if (!unica) {
        unica = new frmErro();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            delete unica;
            unica = nullptr;
        });
    }
    return *unica;
}

void frmErro::preenche(const DadosErro& d) {
    // The one-line boxes show the start of a text longer than they are, and all of it on hover.
    for (auto [caixa, texto] : {std::pair{txtForm, d.form}, {txtRotina, d.rotina}, {txtCodigo, d.codigo}}) {
        caixa->setText(texto);
        // QLineEdit::setText leaves the cursor at the end; moving it to 0 scrolls a long text back
        // to its start.
        caixa->setCursorPosition(0);
        caixa->setToolTip(texto);
    }
    txtDescricao->setPlainText(d.descricao);
    txtSql->setPlainText(d.sql);
    txtArquivoLinha->setPlainText(d.linha);
    txtArquivoCampo->setPlainText(d.campo);
    // The box always carries " (coluna, tamanho)"; the label turns red only when a field label
    // stands before it.
    m_campo = d.campo;
    // " (coluna, tamanho)" has 18 characters. If the box holds only the suffix, m_campo is empty
    // and Label11 stays black; "VALOR (coluna, tamanho)" leaves "VALOR" and turns Label11 red.
    m_campo.chop(d.campo.endsWith(QStringLiteral(" (coluna, tamanho)")) ? 18 : 0);
}

void frmErro::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // ativa runs after the base show on each showing. It resets bRepetir, puts the focus on
    // Repetir and recolours the captions from the current contents.
    ativa();
}

void frmErro::ativa() {
    bRepetir = false;
    cmdRepetir->setFocus();
    auto pinta = [](QLabel* l, bool vermelho) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, vermelho ? QColor(255, 0, 0) : QColor(0, 0, 0));
        l->setPalette(p);
    };
    // The line caption turns red whenever the file-line box has text. The field caption goes by
    // m_campo instead, so the suffix alone never turns it red.
    pinta(Label10, !txtArquivoLinha->toPlainText().isEmpty());
    pinta(Label11, !m_campo.isEmpty());
}

void frmErro::closeEvent(QCloseEvent* e) {
    // The close box is "Cancelar"; closing for any other reason goes ahead the same way.
    bRepetir = false;
    QDialog::closeEvent(e);
}

void frmErro::reject() {
    // Escape reaches reject rather than closeEvent, so it too clears bRepetir before the dialog
    // hides.
    bRepetir = false;
    hide();
    QDialog::reject();
}

void frmErro::imprime() {
    QPrinter impressora(QPrinter::HighResolution);
    const bool escolheu = dialogos().escolheImpressora(impressora);
    // If the user cancels the printer choice, nothing is printed, and the focus still goes back to
    // Repetir below.
    if (escolheu) {
        const CursorEspera espera;
        // The sheet is built from the boxes' current text, in the same seven-field order that
        // preenche uses.
        DadosErro d{txtForm->text(),
                    txtRotina->text(),
                    txtCodigo->text(),
                    txtDescricao->toPlainText(),
                    txtSql->toPlainText(),
                    txtArquivoLinha->toPlainText(),
                    txtArquivoCampo->toPlainText()};
        const auto linhas = LinhasFolhaErro(d, regional().formataData(relogio().hoje()), TelefoneSuporte());
        QPainter p;
        if (p.begin(&impressora)) {
            // Positions are in printer dots. The resolution is in dots per inch, so dividing by
            // 2.54 gives dots per centimetre: at 1200 dpi the 2 cm top margin is about 945 dots.
            const double pxPorCm = impressora.resolution() / 2.54;
            double y = 2.0 * pxPorCm;
            // This is the page's printable height in the same dots, used to tell when the next
            // line no longer fits.
            const double altura = impressora.pageLayout().paintRectPixels(impressora.resolution()).height();
            for (const auto& l : linhas) {
                QFont f(QStringLiteral("Arial"));
                f.setPointSize(l.tamanho);
                f.setBold(l.negrito);
                p.setFont(f);
                // The metrics are taken against the printer, so each line's height and ascent are
                // in the printer's dots at that line's own size and weight.
                const QFontMetricsF fm(f, &impressora);
                // A line that would pass the printable bottom goes on a new page, 2 cm from its
                // top.
                if (y + fm.height() > altura) {
                    impressora.newPage();
                    y = 2.0 * pxPorCm;
                }
                // drawText places text by its baseline, so the ascent is added to put the line's
                // top at y; the left edge comes from the line's own centimetre offset.
                p.drawText(QPointF(l.esquerdaCm * pxPorCm, y + fm.ascent()), l.texto);
                y += fm.height();
            }
            p.end();
        }
    }
    cmdRepetir->setFocus();
}

} // namespace zub
