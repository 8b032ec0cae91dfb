// The folders the user worked with last, most recent first. A folder puts itself at the head
// when its window closes; the host offers them again in its file menu. Kept in memory only.
#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace zub {

class clsPasta;

class clsPastaRecente {
public:
    QString Name() const { return m_name; }
    void defineName(const QString& v) { m_name = v; }

private:
    QString m_name;
};

class clsPastasRecentes {
public:
    int Count() const { return static_cast<int>(m_itens.size()); }
    // By 1-based position; 9 out of range.
    clsPastaRecente* Item(int Index) const;
    // Puts the folder's name at the head; a name already listed (compared exactly) moves
    // there, and a full list drops its last name.
    void Atualiza(const clsPasta* oPasta);
    int NumeroPastas() const { return m_numero; }
    // The capacity; a smaller one drops the names past it.
    void defineNumeroPastas(int m);

private:
    QList<std::shared_ptr<clsPastaRecente>> m_itens;
    int m_numero = 4;
};

} // namespace zub
