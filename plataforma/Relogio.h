// The program's one clock. Everything that reads "now" or "today" goes through it so that
// tests can pin the date.
#pragma once

#include <QDate>
#include <QDateTime>
#include <memory>

namespace zub {

class Relogio {
public:
    virtual ~Relogio() = default;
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
// Installs the clock for the whole process; nullptr goes back to the system clock.
void defineRelogio(std::shared_ptr<const Relogio> r);

} // namespace zub
