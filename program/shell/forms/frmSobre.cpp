/*
 * Builds the fixed-size about box: labels at fixed positions, a drawn gradient strip, a divider
 * and two buttons. OK closes the box through accept(), and the support button shows a message
 * built by TextoSuporte from the settings. Mostra creates the box on the stack and runs it
 * modally, so the box is destroyed as soon as exec() returns.
 */
#include "program/shell/forms/frmSobre.h"

#include "plataforma/Configuracoes.h"
#include "plataforma/Dialogos.h"
#include "program/shell/forms/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace zub {

namespace {
const QString NomeSistema = QStringLiteral("ZubWin");

// Draws a left-to-right gradient in a rounded rectangle on a transparent pixmap, so the rounded
// corners show the window behind them. The rectangle is inset 2 px at the top and bottom; for a
// 100x28 size it runs from (0,2), 99 wide and 24 high.
QPixmap Imagem(const QSize& tam) {
    QPixmap p(tam);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, tam.width(), 0);
    grad.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
    grad.setColorAt(1, QColor(0x6F, 0xA8, 0xDC));
    g.setBrush(grad);
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(0, 2, tam.width() - 1, tam.height() - 4), 4, 4);
    return p;
}
} // namespace

frmSobre::frmSobre(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre o ") + NomeSistema);
    setFixedSize(Px(5205), Px(3960));

    auto* lblTitulo = new QLabel(NomeSistema, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont ft = lblTitulo->font();
    ft.setPointSizeF(9.75);
    lblTitulo->setFont(ft);
    lblTitulo->move(Px(1224), Px(576));
    lblTitulo->adjustSize();

    auto* label2 = new QLabel(QStringLiteral("Versão 6.12"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->move(Px(1230), Px(990));
    label2->adjustSize();
    auto* label1 = new QLabel(QStringLiteral("25/06/2019"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(Px(2580), Px(996));
    label1->adjustSize();

    auto* picImagem = new QLabel(this);
    picImagem->setObjectName(QStringLiteral("picImagem"));
    picImagem->setGeometry(RectTwips(156, 3504, 1515, 420));
    // The pixmap is sized from the label's size, so this call must follow setGeometry; before it,
    // the label still has its default size.
    picImagem->setPixmap(Imagem(picImagem->size()));

    auto* fraDivisor = new QFrame(this);
    fraDivisor->setObjectName(QStringLiteral("fraDivisor"));
    fraDivisor->setFrameShape(QFrame::HLine);
    fraDivisor->setFrameShadow(QFrame::Sunken);
    fraDivisor->setGeometry(RectTwips(105, 2730, 5000, 120));

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(RectTwips(3180, 3060, 1785, 330));
    cmdOK->setDefault(true);
    // Esc reaches reject(), which closes the box as OK does.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // The "&" makes Alt+S a shortcut for this button. Since it is not auto-default, Enter still
    // goes to OK, the default button.
    auto* cmdSuporte = new QPushButton(QStringLiteral("&Suporte técnico..."), this);
    cmdSuporte->setObjectName(QStringLiteral("cmdSuporte"));
    cmdSuporte->setGeometry(RectTwips(3180, 3480, 1770, 330));
    cmdSuporte->setAutoDefault(false);
    connect(cmdSuporte, &QPushButton::clicked, this, &frmSobre::Suporte);
}

void frmSobre::Mostra(QWidget* pai) {
    frmSobre frm(pai);
    frm.exec();
}

// The phone number is trimmed, so a missing or blank setting leaves out the whole " pelo telefone
// …" clause rather than showing an empty number. With " 555-0100 " set, the text reads "…suporte
// técnico pelo telefone 555-0100 e informe o nome do sistema: ZubWin."
QString frmSobre::TextoSuporte() {
    const QString telefone =
        AbreConfiguracoes()->value(QStringLiteral("Suporte/Telefone")).toString().trimmed();
    QString t = QStringLiteral("Para obter ajuda, ligue para o suporte técnico");
    if (!telefone.isEmpty())
        t += QStringLiteral(" pelo telefone ") + telefone;
    return t + QStringLiteral(" e informe o nome do sistema: ") + NomeSistema + QLatin1Char('.');
}

void frmSobre::Suporte() {
    // No caption is passed here, so the message box takes whatever title MsgBox defaults to.
    MsgBox(TextoSuporte(), Botoes::OK, Icone::Nenhum);
}

} // namespace zub
