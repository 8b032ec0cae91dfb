#include "frmMDI.h"

#include "Caminhos.h"
#include "Globais.h"
#include "Bancos.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShowEvent>

namespace zub {

frmMDI::frmMDI(QWidget* pai) : QMainWindow(pai) {
    setObjectName(QStringLiteral("frmMDI"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("areaMDI"));
    setCentralWidget(m_area);
    setWindowTitle(TituloPrincipal);
    resize(1024, 700);
}

void frmMDI::defineTitulo(const QString& nomePrestador) { setWindowTitle(TituloPrincipal + nomePrestador); }

void frmMDI::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!m_ativado) {
        m_ativado = true;
        PrimeiraAtivacao();
    }
}

void frmMDI::PrimeiraAtivacao() {
    CarregaCaminhos();
    // Opens the databases when "gerenciador.txt" exists and deals with a missing provider;
    // the program ends when the user gives up there.
    m_encerrar = AbreBancosInicio();
    if (!m_encerrar)
        defineTitulo(sNomePrestador);
}

} // namespace zub
