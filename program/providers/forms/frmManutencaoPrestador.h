// The current provider's form: shows and changes the current provider's data with its
// document-exchange user code, or registers a new provider (inclusion mode). Opened by the
// main window's provider tools, its first activation, the removal of the last provider and
// the document-exchange client's preparation.
#pragma once

#include "program/core/ui/FormularioEdicao.h"
#include "program/providers/RegrasPrestador.h"

class QLineEdit;

namespace zub {

class CamposPrestador;

class frmManutencaoPrestador : public FormularioEdicao {
    Q_OBJECT
public:
    // `numero`: the code the change mode shows instead of the current provider's (a provider
    // database without the provider's row).
    frmManutencaoPrestador(bool incluir, const QString& numero = {}, QWidget* pai = nullptr);

    bool incluir() const { return m_incluir; }

    // Shows the form modally in a mode, with a caption (empty: the form's own, "Nubrixel").
    // Cancelling while no provider is current ends the program. On closing, the folders
    // follow the current provider's type.
    static void Mostra(QWidget* pai, bool incluir, const QString& legenda, const QString& numero = {});

    // What the next opening without a mode of its own (the tool "Manutenção de Prestador",
    // the client's preparation) shows: the change mode with that code and caption. Without a
    // preparation those openings show the change mode of the current provider.
    static void Prepara(const QString& numero, const QString& legenda);
    static void MostraPreparado(QWidget* pai, const QString& legenda = {});

protected:
    Recusas carrega() override;
    Recusas valida() override;
    Recusas grava() override;
    bool precisaGravar() const override { return true; }

private:
    bool m_incluir;
    QString m_numero;
    CamposPrestador* m_campos;
    QLineEdit* txtCodUsuario;
};

} // namespace zub
