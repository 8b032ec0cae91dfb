/*
 * Edits the proxy settings stored in the transmission parameter file. At construction, Carrega
 * reads five tags into Porta, Maquina, DominioUsuarioRede, UsuarioRede and SenhaUsuarioRede and
 * fills the boxes. Ok writes the boxes back into those variables and into the file. Cancel touches
 * neither the variables nor the file. Positions are given in twips and converted by Px and
 * RectTwips.
 */
#include "program/transmission/forms/frmProxy.h"

#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/shell/forms/Twips.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/SenhasNubrixel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace zub {

namespace {

// The whole number a text begins with, 0 when none or when it does not fit.
int NumeroInicial(const QString& texto) {
    // Values beyond the int range give 0 instead of an out-of-range conversion; a value such as
    // 3128.7 becomes 3128.
    const double v = std::trunc(ValorNumerico(texto));
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return 0;
    return int(v);
}

bool Preenchido(const QString& s) {
    // NaoEncontradoXML marks a tag that is missing, and it is treated like an empty value.
    return !s.isEmpty() && s != NaoEncontradoXML;
}

} // namespace

frmProxy::frmProxy(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmProxy"));
    setWindowTitle(QStringLiteral("Configurações de Proxy"));
    setFixedSize(Px(5400), Px(3900));

    auto* titulo = new QLabel(QStringLiteral("Proxy Squid"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setUnderline(true);
    f.setBold(true);
    titulo->setFont(f);
    titulo->move(Px(240), Px(180));
    titulo->adjustSize();

    // Each label sits 40 twips below its box's top and is the box's buddy, so its mnemonic focuses
    // the box. Every box accepts at most 200 characters.
    auto caixa = [this](const char* nome, const char* rotulo, int topo) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), this);
        l->setGeometry(RectTwips(240, topo + 40, 2300, 285));
        auto* t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(nome));
        t->setMaxLength(200);
        t->setGeometry(RectTwips(2580, topo, 2535, 315));
        l->setBuddy(t);
        return t;
    };
    txtPorta = caixa("txtPorta", "Porta:", 660);
    txtMaquina = caixa("txtMaquina", "Máquina:", 1080);
    txtDominioUsuarioRede = caixa("txtDominioUsuarioRede", "Domínio do usuário da rede:", 1500);
    txtUsuarioRede = caixa("txtUsuarioRede", "Usuário da rede:", 1920);
    txtSenhaUsuarioRede = caixa("txtSenhaUsuarioRede", "Senha do usuário da rede:", 2340);
    txtSenhaUsuarioRede->setEchoMode(QLineEdit::Password);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(RectTwips(2580, 3060, 1215, 375));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmProxy::Ok);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("Command2"));
    cancelar->setGeometry(RectTwips(3900, 3060, 1215, 375));
    cancelar->setAutoDefault(false);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    Carrega();
}

void frmProxy::Mostra(QWidget* pai) {
    frmProxy frm(pai);
    frm.exec();
}

void frmProxy::Carrega() {
    // A parameter file that cannot be read leaves the boxes empty, after the error window.
    QString porta, maquina, dominio, usuario, senha;
    // If any read fails, the error window shows, the variables keep their earlier values and the
    // boxes stay empty.
    if (!Tenta(QStringLiteral("Form_Load"), [&] {
            auto le = [](const char* tag) {
                return pegaStringXML(arquivoParametrosNubrixel, QString::fromLatin1(tag), 0, 0);
            };
            porta = le("Porta");
            maquina = le("Maquina");
            dominio = le("DominioUsuarioRede");
            usuario = le("UsuarioRede");
            senha = le("SenhaUsuarioRede");
        }))
        return;
    Porta = NumeroInicial(porta);
    Maquina = maquina;
    DominioUsuarioRede = dominio;
    UsuarioRede = usuario;
    SenhaUsuarioRede = senha;
    // A port of 0 means no port, so its box is left empty.
    if (Porta != 0)
        txtPorta->setText(QString::number(Porta));
    if (Preenchido(Maquina))
        txtMaquina->setText(Maquina);
    if (Preenchido(DominioUsuarioRede))
        txtDominioUsuarioRede->setText(DominioUsuarioRede);
    if (Preenchido(UsuarioRede))
        txtUsuarioRede->setText(UsuarioRede);
    // Unlike the other fields, the password is tested after trimming. It is shown after
    // CriptografaSenhaRede with mode 1, applied to a copy, so SenhaUsuarioRede stays as it was
    // read.
    if (!SenhaUsuarioRede.trimmed().isEmpty() && SenhaUsuarioRede != NaoEncontradoXML) {
        QString guardada = SenhaUsuarioRede;
        txtSenhaUsuarioRede->setText(CriptografaSenhaRede(1, guardada).trimmed());
    }
}

void frmProxy::Ok() {
    // An unreadable port becomes 0 and is written as an empty tag.
    Porta = NumeroInicial(txtPorta->text());
    Maquina = txtMaquina->text();
    DominioUsuarioRede = txtDominioUsuarioRede->text();
    UsuarioRede = txtUsuarioRede->text();
    // The typed password is trimmed and passed through CriptografaSenhaRede with mode 0 before it
    // is stored.
    QString senha = txtSenhaUsuarioRede->text().trimmed();
    // The settings keep the scrambled form, as every reload of the file gives it.
    SenhaUsuarioRede = CriptografaSenhaRede(0, senha);
    const QString& arquivo = arquivoParametrosNubrixel;
    gravaStringXML(arquivo, QStringLiteral("Porta"), Porta == 0 ? QString() : QString::number(Porta));
    gravaStringXML(arquivo, QStringLiteral("Maquina"), Maquina);
    gravaStringXML(arquivo, QStringLiteral("DominioUsuarioRede"), DominioUsuarioRede);
    gravaStringXML(arquivo, QStringLiteral("UsuarioRede"), UsuarioRede);
    gravaStringXML(arquivo, QStringLiteral("SenhaUsuarioRede"), SenhaUsuarioRede);
    // The dialog closes only after all five tags are written.
    accept();
}

} // namespace zub
