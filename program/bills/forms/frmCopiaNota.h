// The bill copy: asks for the new start and end dates of a copy of the stored bill of a
// folder item ("TR" 75 hospital, else ambulatory; "chave" the item's tag) and makes the copy
// (program/bills/CopiaConta.h), adding it to the bill folder's list when that is open.
#pragma once

#include "program/bills/CopiaConta.h"

#include <QDialog>

class QLabel;

namespace zub {

namespace datelva {
class ctlDatelva;
}

class frmCopiaNota : public QDialog {
    Q_OBJECT
public:
    frmCopiaNota(int TR, const QString& chave, QWidget* pai = nullptr);

    // Reads the source bill and shows the dialog modally; a missing bill is told and nothing
    // opens. True when a copy was made.
    bool Mostra();

private:
    void copia();
    void atualizaPasta(const ContaCopiada& c);

    int m_tr;
    QString m_chave;
    std::optional<OrigemCopia> m_origem;
    QLabel* m_pergunta = nullptr;
    datelva::ctlDatelva* m_inicio = nullptr;
    datelva::ctlDatelva* m_fim = nullptr;
};

} // namespace zub
