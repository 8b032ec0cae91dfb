// The folder list window: one MDI child of the main window per opened folder. It hands its
// list, count label, image lists and action bar to the folder (Inicializa), passes the
// events of its list and of its action bar on to the active folder, keeps its controls laid
// out, counts the note folders' items as "Notas", and keeps the count of open folder windows.
#pragma once

#include "Dlls/MDIdll/clsPasta.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace zub {

class clsKvInterface;

class frmObjS1 : public QWidget {
    Q_OBJECT
public:
    // `raiz`: the root whose active folder receives the events; `barraPrincipal`: the main
    // window's bar, whose edit tools the window disables when it unloads.
    frmObjS1(clsKvInterface* raiz, controles::Barra* barraPrincipal, QWidget* pai = nullptr);

    // The controls the folder binds, in the order the folder expects them.
    ControlesPasta controles();

    // Applies the note folders' count text now (the window also does it whenever the list
    // changes, once the framework has written its own text).
    void AjustaTotal();

    controles::ListaVisual* lvwSelecao() const { return m_lvwSelecao; }
    QLabel* lblTotalItens() const { return m_lblTotalItens; }
    controles::Barra* acbSelecao() const { return m_acbSelecao; }
    controles::Banda* bandaAcoes() const { return m_banda; }

    // The three edit tools of the main window that follow the active folder window.
    static void HabilitaFerramentasEdicao(controles::Barra* barra, bool habilita);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void passa(QObject* controle, const QString& evento, const QVariantList& parametros);
    void agendaTotal();
    void dispoe();

    QPointer<clsKvInterface> m_raiz;
    QPointer<controles::Barra> m_barraPrincipal;
    controles::ListaVisual* m_lvwSelecao;
    QLabel* m_lblTotalItens;
    controles::ListaImagens* m_imlIcon;
    controles::ListaImagens* m_imlSmallIcon;
    controles::Barra* m_acbSelecao;
    controles::Banda* m_banda;
    bool m_totalPendente = false;
    bool m_descarregada = false;
};

} // namespace zub
