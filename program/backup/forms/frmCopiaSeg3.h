// The progress window "Copiando..." of the backup and of the restore of a backup: the zip work
// runs inside it, started once it is shown; "Cancelar" (confirmed) stops the work.
#pragma once

#include "program/backup/CopiaSeguranca.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zub {

class frmCopiaSeg3 : public QDialog, public AcompanhaZip {
    Q_OBJECT
public:
    enum class Modo { Copia, Restauracao };
    frmCopiaSeg3(Modo modo, QWidget* pai = nullptr);

    // Shows the window modally with `alvo` as the target, runs `trabalho` once it is shown
    // and closes the window when it returns.
    void Executa(const QString& alvo, const std::function<void()>& trabalho);

    // The user confirmed "Cancelar".
    bool bCancel = false;

    void arquivo(const QString& nome) override;
    void progresso(int percentual) override;
    bool cancelado() override;
    void naoPodeCompactar(const QString& nome, int motivo) override;
    Resposta substitui(const QString& nome) override;
    void naoPodeRestaurar(const QString& nome, int motivo) override;
    void bancoRecusado(const QString& nome, int motivo, const QString& diferenca) override;
    void naoPodeRestaurarPorque(const QString& nome, int motivo, const QString& detalhe) override;

    void reject() override;

private:
    void Cancelar();

    Modo m_modo;
    QGroupBox* fraArqZip;
    QProgressBar* ProgressBar1;
    QLineEdit* lblCopiando;
    QLineEdit* lblZip;
    QPushButton* cmdCancelar;
    bool m_trabalhando = false;
};

} // namespace zub
