/*
 * Lets the user pick the current provider from the registered ones. The combo shows each
 * provider's name and keeps its number as item data. carrega fills the list and preselects the one
 * marked current. ok sends the chosen number to SelecionaPrestador and closes the form only when
 * that call succeeds. Mostra builds the form on the stack and passes MostraJanelaPrestador a
 * loader that runs carrega.
 */
#include "program/providers/forms/frmSelPrestador.h"

#include "plataforma/Dialogos.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/providers/CadastroPrestadores.h"
#include "program/providers/forms/CamposPrestador.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zub {

frmSelPrestador::frmSelPrestador(QWidget* pai) : QDialog(pai) {
    setObjectName(QStringLiteral("frmSelPrestador"));
    setWindowTitle(QStringLiteral("Seleção do Prestador Atual"));
    auto* principal = new QVBoxLayout(this);
    auto* grade = new QFormLayout;
    cboPrestador = new QComboBox(this);
    cboPrestador->setObjectName(QStringLiteral("cboPrestador"));
    cboPrestador->setMinimumContentsLength(45);
    cboPrestador->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* rotulo = new QLabel(QStringLiteral("Prestador:"), this);
    rotulo->setBuddy(cboPrestador);
    grade->addRow(rotulo, cboPrestador);
    principal->addLayout(grade);
    auto* botoes = new QHBoxLayout;
    const auto [ok, cancelar] = BotoesConfirmacao(this, botoes, QStringLiteral("OK"), "cmdOK",
                                                  QStringLiteral("Cancelar"), "cmdCancelar");
    principal->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &frmSelPrestador::ok);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmSelPrestador::carrega() {
    cboPrestador->clear();
    QList<PrestadorRegistrado> lista;
    // A failed read returns before any index is set, so the caller can close the form with an
    // empty combo.
    if (!Tenta(QStringLiteral("Form_Load"), [&] { lista = LePrestadoresRegistrados(); }))
        return false;
    // If no provider is marked current, -1 stays and the combo shows blank, which ok() treats as
    // no choice. If several are marked, the last one wins.
    int atual = -1;
    for (const PrestadorRegistrado& p : lista) {
        cboPrestador->addItem(p.nome, p.numero.toLongLong());
        if (p.atual)
            atual = cboPrestador->count() - 1;
    }
    cboPrestador->setCurrentIndex(atual);
    return true;
}

void frmSelPrestador::ok() {
    // An empty selection is not an error: the form closes as accepted and the current provider
    // stays as it was.
    if (cboPrestador->currentIndex() < 0) {
        MsgBox(QStringLiteral("Nenhum prestador foi selecionado. O atual será mantido."), Botoes::OK,
               Icone::Exclamacao, QStringLiteral("Seleção de Prestador"));
        accept();
        return;
    }
    // The number goes through toLongLong and back, so a stored "0125" is passed as "125".
    const QString numero = QString::number(cboPrestador->currentData().toLongLong());
    Ampulheta(true);
    const bool feito = Tenta(QStringLiteral("cmdOK_Click"), [&] { SelecionaPrestador(numero); });
    // The hourglass is turned off whether or not Tenta succeeded. On failure the form stays open
    // for another choice.
    Ampulheta(false);
    if (feito)
        accept();
}

void frmSelPrestador::Mostra(QWidget* pai) {
    frmSelPrestador f(pai);
    MostraJanelaPrestador(f, [&] { return f.carrega(); });
}

} // namespace zub
