#include "program/notes/forms/frmConsultaM2.h"

#include "plataforma/Dialogos.h"
#include "program/core/rotinas/FuncoesNomes.h"
#include "program/core/ui/ConstrutorCampos.h"
#include "program/notes/CamposConsulta.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

using namespace campos_consulta;

namespace {
QString DoisDigitos(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QLabel* Rotulo(const QString& nome, const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

QLabel* Moldura(const QString& nome, QWidget* pai) {
    auto* l = Rotulo(nome, {}, pai);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00/00000")) + 8);
    return l;
}
} // namespace

frmConsultaM2::frmConsultaM2(QWidget* pai, ListaLinhas& linhas, const QString& mesAno, const QString& numero)
    : FormularioEdicao(pai), m_linhas(linhas), m_mesAno(mesAno), m_numero(numero) {
    setObjectName(QStringLiteral("frmConsultaM2"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* cabecalho = new QFormLayout;
    cabecalho->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_lblMesano = Moldura(QStringLiteral("lblMesano"), this);
    m_lblNumero = Moldura(QStringLiteral("lblNumero"), this);
    m_txtNrSeq = new QLineEdit(this);
    m_txtNrSeq->setObjectName(QStringLiteral("txtNrSeq"));
    m_txtNrSeq->setReadOnly(true);
    m_txtNrSeq->setFocusPolicy(Qt::NoFocus);
    m_txtNrSeq->setAlignment(Qt::AlignCenter);
    m_txtNrSeq->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    m_txtNrSeq->setFixedWidth(m_txtNrSeq->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    cabecalho->addRow(Rotulo(QStringLiteral("lblMesanoRotulo"), QStringLiteral("Mês/Ano:"), this),
                      m_lblMesano);
    cabecalho->addRow(Rotulo(QStringLiteral("lblNumeroRotulo"), QStringLiteral("Número da Nota:"), this),
                      m_lblNumero);
    cabecalho->addRow(Rotulo(QStringLiteral("lblNrSeq"), QStringLiteral("Sequência:"), this), m_txtNrSeq);

    ConstrutorCampos campos(CamposLinhaConsulta());
    campos.constroi(cabecalho, this);
    m_txtNome = qobject_cast<QLineEdit*>(campos.campo(Nome));
    m_txtMatricula = qobject_cast<QLineEdit*>(campos.campo(Matricula));
    m_txtDia = qobject_cast<QLineEdit*>(campos.campo(Dia));

    m_cmdSalvarNovo = new QPushButton(QStringLiteral("Salvar e Novo"), this);
    m_cmdSalvarNovo->setObjectName(QStringLiteral("cmdSalvarNovo"));
    m_cmdSalvarNovo->setDefault(true);
    auto* cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_cmdSalvarNovo);
    botoes->addWidget(cmdCancelar);

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(cabecalho);
    corpo->addLayout(botoes);
    corpo->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_txtNome, m_txtMatricula);
    setTabOrder(m_txtMatricula, m_txtDia);
    setTabOrder(m_txtDia, m_cmdSalvarNovo);
    setTabOrder(m_cmdSalvarNovo, cmdCancelar);

    for (QLineEdit* c : {m_txtNome, m_txtMatricula, m_txtDia}) {
        acompanhaAlteracoes(c);
        c->installEventFilter(this);
    }
    connect(m_cmdSalvarNovo, &QPushButton::clicked, this, &frmConsultaM2::SalvarNovo);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmConsultaM2::Cancelar);
}

Recusas frmConsultaM2::carrega() {
    setWindowTitle(bInclusao ? QStringLiteral("Inclusão de Lançamento")
                             : QStringLiteral("Edição de Lançamento"));
    m_cmdSalvarNovo->setText(bInclusao ? QStringLiteral("Salvar e Novo") : QStringLiteral("OK"));
    m_lblMesano->setText(m_mesAno);
    m_lblNumero->setText(m_numero);
    if (bInclusao) {
        m_txtNrSeq->setText(DoisDigitos(iProxSeq));
        m_txtNome->clear();
        m_txtMatricula->clear();
        m_txtDia->clear();
    } else {
        const LinhaNota& l = m_linhas.linha(linha);
        const LinhaConsulta c = LinhaConsulta::De(l);
        m_txtNrSeq->setText(l.texto());
        m_txtNome->setText(c.nome);
        m_txtMatricula->setText(c.matricula);
        m_txtDia->setText(c.dia);
    }
    m_txtNome->setFocus(Qt::OtherFocusReason);
    return {};
}

LinhaConsulta frmConsultaM2::linhaDigitada() const {
    return {m_txtNome->text(), m_txtMatricula->text(), m_txtDia->text()};
}

Recusas frmConsultaM2::valida() {
    return CriticaConsulta(linhaDigitada(), m_mesAno);
}

Recusas frmConsultaM2::grava() {
    const QStringList colunas = linhaDigitada().colunas();
    if (bInclusao) {
        m_linhas.adiciona(colunas);
        m_alterouLista = true;
    } else {
        m_linhas.edita(linha, colunas);
        // An edit that typed nothing leaves the note's changes as they were.
        if (alterado())
            m_alterouLista = true;
    }
    iProxSeq = m_txtNrSeq->text().toInt() + 1;
    return {};
}

bool frmConsultaM2::Salvar() {
    const Recusas r = valida();
    if (!r.isEmpty()) {
        aplicaRecusa(r.first());
        return false;
    }
    grava();
    return true;
}

void frmConsultaM2::preparaNova() {
    m_txtNome->clear();
    m_txtMatricula->clear();
    m_txtDia->clear();
    m_txtNrSeq->setText(DoisDigitos(iProxSeq));
    defineAlterado(false);
    m_txtNome->setFocus(Qt::OtherFocusReason);
}

void frmConsultaM2::SalvarNovo() {
    // The name box finishes its formatting before the check.
    m_cmdSalvarNovo->setFocus(Qt::OtherFocusReason);
    if (!Salvar())
        return;
    if (!bInclusao || m_linhas.tamanho() >= iNrMaxSeq) {
        m_fechando = true;
        accept();
        return;
    }
    preparaNova();
}

void frmConsultaM2::Cancelar() {
    if (bInclusao && alterado()) {
        Mensagem m;
        m.texto = QStringLiteral("Você quer salvar as ultimas alterações?");
        m.titulo = TituloConsulta;
        m.botoes = Botoes::SimNao;
        m.icone = Icone::Pergunta;
        m.botaoPadrao = 1;
        if (dialogos().mensagem(m) == Resposta::Sim && !Salvar())
            return;
    }
    m_fechando = true;
    QDialog::reject();
}

void frmConsultaM2::reject() {
    // Escape and the close box are "Cancelar".
    if (m_fechando) {
        QDialog::reject();
        return;
    }
    Cancelar();
}

void frmConsultaM2::closeEvent(QCloseEvent* e) {
    if (m_fechando) {
        FormularioEdicao::closeEvent(e);
        return;
    }
    e->ignore();
    Cancelar();
}

bool frmConsultaM2::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (auto* l = qobject_cast<QLineEdit*>(o))
            QMetaObject::invokeMethod(l, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (e->type() == QEvent::FocusOut && o == m_txtNome && carregado()) {
        QString t = m_txtNome->text();
        const QString f = FormataTexto(t, 1);
        if (f != m_txtNome->text())
            m_txtNome->setText(f);
    }
    return FormularioEdicao::eventFilter(o, e);
}

} // namespace zub
