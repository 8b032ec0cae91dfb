// How a row's column is named when it is read: by position or by name.
#pragma once

#include <QString>

namespace zub {

// A column by position (from 0) or by name (without regard to case).
class Coluna {
public:
    Coluna(int indice) : m_indice(indice) {}
    Coluna(const char* nome) : m_nome(QString::fromUtf8(nome)) {}
    Coluna(const QString& nome) : m_nome(nome) {}
    int indice() const { return m_indice; }
    const QString& nome() const { return m_nome; }

private:
    int m_indice = -1;
    QString m_nome;
};

} // namespace zub
