// A recordset: the rows of a query, walked forward from the first.
#pragma once

#include "program/core/bd/Linha.h"

#include <cstddef>
#include <memory>

namespace zub {

class Banco;

// A recordset: opened on its first row (fim() when there is none), moved with proxima(), as
// a forward-only cursor. A snapshot (Banco::instantaneo) reads every row at opening, so
// the caller may change the same table while it walks the rows. It stays counted as open on
// its database until fecha() or its destruction; FechaRecordSet closes the provider's.
//
//     for (const Linha& l : bdPrestador.consulta("SELECT Nome FROM NotaLan25 WHERE Lote = ?", {lote}))
//         nomes << l.texto("Nome", QString());
class Consulta : public Linha {
public:
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;
    Consulta(Consulta&&) noexcept = default;
    Consulta& operator=(Consulta&&) noexcept = default;
    ~Consulta();

    bool fim() const;
    void proxima();
    void fecha();
    bool aberta() const;

    class Iterador {
    public:
        using value_type = Linha;
        using difference_type = std::ptrdiff_t;
        const Linha& operator*() const { return *m_c; }
        Iterador& operator++() {
            m_c->proxima();
            return *this;
        }
        bool operator==(const Iterador& o) const { return fimAqui() == o.fimAqui(); }

    private:
        friend class Consulta;
        explicit Iterador(Consulta* c) : m_c(c) {}
        bool fimAqui() const { return !m_c || m_c->fim(); }
        Consulta* m_c;
    };
    Iterador begin() { return Iterador(this); }
    Iterador end() { return Iterador(nullptr); }

private:
    friend class Banco;
    explicit Consulta(std::shared_ptr<detalhe::Cursor> c) { m_cursor = std::move(c); }
};

} // namespace zub
