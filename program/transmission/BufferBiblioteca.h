// What the callers of the transmission library share: single-byte copies of texts, the
// 130-character message buffer, the progress window around application requests and the
// hourglass held for the length of a call.
#pragma once

#include "plataforma/Texto.h"
#include "program/core/bd/ServicosAbertura.h"
#include "qnt500/include/qnt500.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace zub {

// A terminated single-byte copy of a text for the library.
inline QByteArray Cp(const QString& s) {
    return ParaCp1252(s);
}

using BufferMensagem = std::array<char, QNT500_TAM_MENSAGEM + 1>;

inline BufferMensagem MensagemEmBranco() {
    BufferMensagem m;
    m.fill(' ');
    m[QNT500_TAM_MENSAGEM] = '\0';
    return m;
}

inline QString Texto(const BufferMensagem& m) {
    return DeCp1252(QByteArray(m.data(), QNT500_TAM_MENSAGEM));
}

// The library's progress window, titled `titulo`, around the application requests made while it
// lives (they open none of their own): the clerk sees each connection attempt and the seconds
// before the next one, and the program's windows repaint meanwhile.
class JanelaPedidosServidor {
public:
    explicit JanelaPedidosServidor(const QString& titulo) {
        Qnt500AbreJanelaProgresso(Cp(titulo).constData());
    }
    ~JanelaPedidosServidor() { Qnt500FechaJanelaProgresso(); }
    JanelaPedidosServidor(const JanelaPedidosServidor&) = delete;
    JanelaPedidosServidor& operator=(const JanelaPedidosServidor&) = delete;
};

struct AmpulhetaLigada {
    AmpulhetaLigada() { Ampulheta(true); }
    ~AmpulhetaLigada() { Ampulheta(false); }
    AmpulhetaLigada(const AmpulhetaLigada&) = delete;
    AmpulhetaLigada& operator=(const AmpulhetaLigada&) = delete;
};

} // namespace zub
