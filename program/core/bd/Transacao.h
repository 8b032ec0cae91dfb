// A transaction of the workspace, nested ones as savepoints, rolled back unless confirmed.
#pragma once

namespace zub {

class Espaco;

// A transaction of the workspace, rolled back unless confirmed. Inside another one it is a
// savepoint: its confirmation keeps its work for the outer transaction to commit or undo.
// The outermost one takes the write lock of a file when it first writes to it, waiting a few
// seconds for another workstation's transaction on that file; after that, 3260.
class Transacao {
public:
    explicit Transacao(Espaco& ws);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void confirma();
    void desfaz();
    bool ativa() const { return m_ativa; }
    Espaco& espaco() const { return m_ws; }

private:
    Espaco& m_ws;
    int m_nivel;
    unsigned m_geracao;
    bool m_ativa = true;
};

} // namespace zub
