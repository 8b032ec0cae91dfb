// What the start-up tests share: the end of a run of the program inside the test process, the
// provider's question answered whenever it comes, and a paths file left without its database line.
#pragma once

#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "testsupport/DialogosRoteiro.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace zub::teste {

// The program ended: its windows gone (the error window is the test's to read), the databases
// closed, the globals as at its start; the next run starts with `ganchos` and no end asked for.
inline void EncerraExecucao(GanchosPrograma ganchos = {}) {
    QList<QPointer<QWidget>> janelas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget() && w->objectName() != "frmErro")
            janelas.append(w);
    for (auto& w : janelas)
        delete w.data();
    ReiniciaBancos();
    ReiniciaGlobais();
    defineGanchosPrograma(std::move(ganchos));
}

// The provider's question answered with `resposta` whenever it comes, whatever boxes come first.
inline void RespondeAPerguntaDoPrestador(DialogosRoteiro& dialogos, Resposta resposta) {
    dialogos.aoMostrarMensagem = [&dialogos, resposta](const QString& texto) {
        if (texto == TextoCadastrarPrestador())
            dialogos.responde(resposta);
    };
}

// A paths file without its database line.
inline QByteArray SemLinhaDoBanco(const QByteArray& caminhos) {
    QByteArray r;
    for (const QByteArray& l : caminhos.split('\n'))
        if (!l.startsWith("caminhoBD=") && !l.isEmpty())
            r += l + "\n";
    return r;
}

} // namespace zub::teste
