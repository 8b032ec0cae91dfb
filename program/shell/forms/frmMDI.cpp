#include "frmMDI.h"

#include "Caminhos.h"
#include "Globais.h"
#include "Arquivos.h"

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
    // The databases are opened only when the paths file exists (it may not, when the program
    // folder could not be written).
    if (AchaArquivo(caminhoAplicacao, QStringLiteral("gerenciador.txt")).isEmpty()) {
        caminhoBD.clear();
        caminhoBDPrestador.clear();
    }
}

} // namespace zub
