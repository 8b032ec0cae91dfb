// The workspace: the one SQLite connection that holds the program's databases, so that one
// transaction spans them all.
#pragma once

#include <vector>

struct sqlite3;

namespace zub {

class Banco;

// The workspace: one SQLite connection. Its first database is the main file; the others are
// attached to it. Nested transactions become savepoints.
class Espaco {
public:
    Espaco() = default;
    ~Espaco();
    Espaco(const Espaco&) = delete;
    Espaco& operator=(const Espaco&) = delete;

    bool aberto() const { return m_db != nullptr; }
    // Closes every database of the workspace (an open transaction is rolled back).
    void fecha() noexcept;
    int nivelTransacao() const { return m_nivel; }
    sqlite3* conexao() const { return m_db; }

private:
    friend class Banco;
    friend class Transacao;
    void registra(Banco* b);
    void esquece(Banco* b);
    void executaInterno(const char* sql);
    sqlite3* m_db = nullptr;
    std::vector<Banco*> m_bancos;
    int m_nivel = 0;
    unsigned m_geracao = 0;
};

} // namespace zub
