#include "program/shell/forms/frmErro.h"

#include "plataforma/Regional.h"
#include "plataforma/Relogio.h"
#include "program/shell/FolhaErro.h"
#include "program/shell/forms/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>

namespace zub {
namespace {
QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto, int x, int y) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->move(Px(x), Px(y));
    l->adjustSize();
    return l;
}

template <class Caixa> Caixa* CaixaTexto(QWidget* pai, const char* nome, QRect r) {
    auto* c = new Caixa(pai);
    c->setObjectName(QLatin1String(nome));
    c->setGeometry(r);
    c->setReadOnly(true);
    QPalette p = c->palette();
    p.setColor(QPalette::Base, c->palette().color(QPalette::Button));
    c->setPalette(p);
    return c;
}

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto, QRect r) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setGeometry(r);
    return b;
}
} // namespace

frmErro::frmErro(QWidget* pai) : QDialog(pai) {
    setObjectName(QStringLiteral("frmErro"));
    setWindowTitle(QStringLiteral("Módulo de Segurança"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Px(5520), Px(6780));
    const QIcon pare = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    setWindowIcon(pare);
    setModal(true);

    auto* Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(RectTwips(204, 108, 408, 408));
    Picture1->setPixmap(pare.pixmap(Px(408), Px(408)));

    auto* Frame1 = new QGroupBox(QStringLiteral("O que aconteceu"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(RectTwips(804, 24, 4560, 540));
    Rotulo(Frame1, "Label1", QStringLiteral("Houve um problema nesta aplicação."), 876 - 804, 228);

    auto* Frame2 = new QGroupBox(QStringLiteral("O que fazer"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(RectTwips(144, 612, 5220, 1020));
    Rotulo(Frame2, "Label2", QStringLiteral("1º) Imprima está tela a partir do botão imprimir."), 636, 240);
    Rotulo(Frame2, "Label3", QStringLiteral("2º) Encerre a aplicação."), 636, 456);
    Rotulo(Frame2, "Label4", QStringLiteral("3º) Contate o administrador do sistema."), 636, 672);

    auto* Frame3 = new QGroupBox(QStringLiteral("Detalhes"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(RectTwips(156, 1692, 5220, 4536));
    Rotulo(Frame3, "Label5", QStringLiteral("Form:"), 468, 360);
    txtForm = CaixaTexto<QLineEdit>(Frame3, "txtForm", RectTwips(948, 336, 1440, 288));
    Rotulo(Frame3, "Label6", QStringLiteral("Rotina:"), 2820, 360);
    txtRotina = CaixaTexto<QLineEdit>(Frame3, "txtRotina", RectTwips(3396, 324, 1680, 288));
    Rotulo(Frame3, "Label7", QStringLiteral("Cód. Erro:"), 168, 732);
    txtCodigo = CaixaTexto<QLineEdit>(Frame3, "txtCodigo", RectTwips(948, 704, 1440, 288));
    Rotulo(Frame3, "Label8", QStringLiteral("Descrição:"), 96, 1104);
    txtDescricao = CaixaTexto<QPlainTextEdit>(Frame3, "txtDescricao", RectTwips(948, 1072, 4128, 648));
    auto* Label9 = Rotulo(Frame3, "Label9", QStringLiteral("Último SQL executado:"), 105, 1845);
    Label9->setWordWrap(true);
    Label9->setFixedWidth(Px(840));
    Label9->adjustSize();
    txtSql = CaixaTexto<QPlainTextEdit>(Frame3, "txtSql", RectTwips(948, 1800, 4128, 888));
    Label10 = Rotulo(Frame3, "Label10", QStringLiteral("Linha no arquivo:"), 300, 2880);
    Label10->setWordWrap(true);
    Label10->setFixedWidth(Px(640));
    Label10->adjustSize();
    txtArquivoLinha = CaixaTexto<QPlainTextEdit>(Frame3, "txtArquivoLinha", RectTwips(948, 2832, 4128, 888));
    Label11 = Rotulo(Frame3, "Label11", QStringLiteral("Campo no arquivo:"), 156, 3756);
    Label11->setWordWrap(true);
    Label11->setFixedWidth(Px(780));
    Label11->adjustSize();
    txtArquivoCampo = CaixaTexto<QPlainTextEdit>(Frame3, "txtArquivoCampo", RectTwips(948, 3792, 4128, 288));

    auto* cmdImprimir =
        Botao(this, "cmdImprimir", QStringLiteral("Imprimir"), RectTwips(168, 6336, 924, 312));
    cmdRepetir = Botao(this, "cmdRepetir", QStringLiteral("Repetir"), RectTwips(3432, 6336, 924, 312));
    auto* cmdCancelar =
        Botao(this, "cmdCancelar", QStringLiteral("Cancelar"), RectTwips(4452, 6336, 924, 312));
    cmdRepetir->setDefault(true);
    cmdRepetir->setAutoDefault(true);
    cmdImprimir->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);

    connect(cmdRepetir, &QPushButton::clicked, this, [this] {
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
    txtForm->setText(d.form);
    txtRotina->setText(d.rotina);
    txtCodigo->setText(d.codigo);
    txtDescricao->setPlainText(d.descricao);
    txtSql->setPlainText(d.sql);
    txtArquivoLinha->setPlainText(d.linha);
    txtArquivoCampo->setPlainText(d.campo);
    // The box always carries " (coluna, tamanho)"; the label turns red only when a field label
    // stands before it.
    m_campo = d.campo;
    m_campo.chop(d.campo.endsWith(QStringLiteral(" (coluna, tamanho)")) ? 18 : 0);
}

void frmErro::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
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
    pinta(Label10, !txtArquivoLinha->toPlainText().isEmpty());
    pinta(Label11, !m_campo.isEmpty());
}

void frmErro::closeEvent(QCloseEvent* e) {
    // The close box is "Cancelar"; closing for any other reason goes ahead the same way.
    bRepetir = false;
    QDialog::closeEvent(e);
}

void frmErro::reject() {
    bRepetir = false;
    hide();
    QDialog::reject();
}

void frmErro::imprime() {
    QPrinter impressora(QPrinter::HighResolution);
    const bool escolheu = dialogos().escolheImpressora(impressora);
    if (escolheu) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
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
            const double pxPorCm = impressora.resolution() / 2.54;
            double y = 2.0 * pxPorCm;
            const double altura = impressora.pageLayout().paintRectPixels(impressora.resolution()).height();
            for (const auto& l : linhas) {
                QFont f(QStringLiteral("Arial"));
                f.setPointSize(l.tamanho);
                f.setBold(l.negrito);
                p.setFont(f);
                const QFontMetricsF fm(f, &impressora);
                if (y + fm.height() > altura) {
                    impressora.newPage();
                    y = 2.0 * pxPorCm;
                }
                p.drawText(QPointF(l.esquerdaCm * pxPorCm, y + fm.ascent()), l.texto);
                y += fm.height();
            }
            p.end();
        }
        QApplication::restoreOverrideCursor();
    }
    cmdRepetir->setFocus();
}

} // namespace zub
