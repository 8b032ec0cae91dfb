// The root's collection of folders: adding them by name, finding and removing them.
#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace zub {

class clsKvInterface;
class clsPasta;

// The folders of the root, keyed by Name (compared without regard to case), in the order of
// addition. The collection owns them.
class clsPastas {
public:
    void Inicializa(clsKvInterface* oKvInterf);
    int Count() const { return static_cast<int>(m_itens.size()); }
    // A name already present raises 457 and adds nothing.
    clsPasta* Add(const QString& Name, std::optional<QString> Caption = std::nullopt,
                  std::optional<QIcon> Icon = std::nullopt);
    clsPasta* Item(int Index) const;
    clsPasta* Item(const QString& Index) const;
    void Remove(int Index);
    void Remove(const QString& Index);
    ~clsPastas();

private:
    int posicao(const QString& nome) const;
    void depoisDeRemover();
    QPointer<clsKvInterface> m_raiz;
    QList<clsPasta*> m_itens;
};

} // namespace zub
