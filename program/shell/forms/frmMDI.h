// The main window: the MDI frame of the program. Showing it the first time runs its first
// activation: the configuration paths, the databases and the provider checks.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace zub {

inline const QString TituloPrincipal = QStringLiteral("ZUB - Digitação e Validação de Cobrança - ");

class frmMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDI(QWidget* pai = nullptr);

    QMdiArea* areaMDI() const { return m_area; }
    // True once the first activation decided that the program must end.
    bool encerrar() const { return m_encerrar; }
    // Sets the caption with the provider's name.
    void defineTitulo(const QString& nomePrestador);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void PrimeiraAtivacao();

    QMdiArea* m_area;
    bool m_ativado = false;
    bool m_encerrar = false;
};

} // namespace zub
