// The program's one clock. Everything that reads "now" or "today" goes through it so that
// tests can pin the date. The transmission library reads it too: the program hands it to the
// library's own door (InstalaRelogioQnt500, program/transmission/ServicosTransmissao.h), so
// pinning the program's clock pins the library's. This clock's state is this shared library's,
// one per process; the library keeps its own (qnt500/Relogio.h), which asks this one.
#pragma once

#include <QDate>
#include <QDateTime>
#include <memory>

namespace zub {

class Relogio {
public:
    virtual ~Relogio() = default;
    // The system clock, in local time.
    virtual QDateTime agora() const;
    QDate hoje() const { return agora().date(); }
};

// A clock that always answers the same moment (tests, reproducible runs).
class RelogioFixo : public Relogio {
public:
    explicit RelogioFixo(QDateTime momento) : m_momento(std::move(momento)) {}
    QDateTime agora() const override { return m_momento; }
    void define(QDateTime momento) { m_momento = std::move(momento); }

private:
    QDateTime m_momento;
};

const Relogio& relogio();
// Installs the clock for the whole process, the transmission library's included once the
// program handed it its clock; nullptr goes back to the system clock.
void defineRelogio(std::shared_ptr<const Relogio> r);

} // namespace zub
