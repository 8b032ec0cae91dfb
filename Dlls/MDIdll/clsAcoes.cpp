/*
 * Keeps a folder's actions in a list in order of addition and checks the values set on them. Names
 * are looked up case-insensitively by a linear search. Positions seen from outside are 1-based and
 * turned into 0-based list indices. Each action holds its folder's pointer, so making one the
 * default can clear the flag on every action of that folder's collection.
 */
#include "Dlls/MDIdll/clsAcoes.h"

#include "Dlls/MDIdll/clsPasta.h"

namespace zub {

void clsAcao::defineHabilita(int v) {
    if (v < 0 || v > 2)
        ErroMirvale(errosMirvale::ValorInvalido, QStringLiteral("Habilita %1").arg(v));
    m_habilita = v;
}

void clsAcao::defineShortcutKey(int v) {
    if (v < 0 || v > 79)
        ErroMirvale(errosMirvale::ValorInvalido, QStringLiteral("ShortcutKey %1").arg(v));
    m_shortcut = v;
}

void clsAcao::defineDefault(bool v) {
    // Clears the flag on every action of the folder's collection, this one included when present,
    // before setting it. With no folder, or with false, only this action changes.
    if (v && m_pasta) {
        const std::shared_ptr<clsAcoes> acoes = m_pasta->Acoes();
        for (int i = 1; i <= acoes->Count(); ++i)
            acoes->Item(i)->m_default = false;
    }
    m_default = v;
}

int clsAcoes::posicao(const QString& nome) const {
    for (qsizetype i = 0; i < m_itens.size(); ++i) {
        if (m_itens[i]->Name().compare(nome, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// The action is built and filled before the duplicate check, so a duplicate name raises 457, the
// new object is dropped and the list is unchanged.
std::shared_ptr<clsAcao> clsAcoes::Add(const QString& Name, std::optional<QString> Caption,
                                       std::optional<QIcon> Icon, std::optional<QString> MenuAcao) {
    auto a = std::make_shared<clsAcao>(m_pasta);
    a->defineName(Name);
    if (Caption)
        a->defineCaption(*Caption);
    if (MenuAcao)
        a->defineMenuAcao(*MenuAcao);
    if (Icon)
        a->defineIcon(*Icon);
    if (posicao(Name) >= 0)
        ErroMirvale(errosMirvale::ChaveDuplicada, QStringLiteral("ação %1").arg(Name));
    m_itens.append(a);
    return a;
}

std::shared_ptr<clsAcao> clsAcoes::AddMultiple(const QString& Name, std::optional<QString> Caption,
                                               std::optional<QIcon> Icon, std::optional<QString> MenuAcao) {
    return Add(Name, std::move(Caption), std::move(Icon), std::move(MenuAcao));
}

std::shared_ptr<clsAcao> clsAcoes::Item(int Index) const {
    // Index 1 is m_itens[0]. With three actions Item(3) returns the last one, and Item(0) or
    // Item(4) raises 9.
    if (Index < 1 || Index > m_itens.size())
        ErroMirvale(errosMirvale::Subscrito, QStringLiteral("ação %1").arg(Index));
    return m_itens.at(Index - 1);
}

std::shared_ptr<clsAcao> clsAcoes::Item(const QString& Index) const {
    const int i = posicao(Index);
    if (i < 0)
        ErroMirvale(errosMirvale::ChamadaInvalida, QStringLiteral("ação %1").arg(Index));
    return m_itens.at(i);
}

void clsAcoes::Remove(int Index) {
    if (Index < 1 || Index > m_itens.size())
        ErroMirvale(errosMirvale::Subscrito, QStringLiteral("ação %1").arg(Index));
    m_itens.removeAt(Index - 1);
}

void clsAcoes::Remove(const QString& Index) {
    const int i = posicao(Index);
    if (i < 0)
        ErroMirvale(errosMirvale::ChamadaInvalida, QStringLiteral("ação %1").arg(Index));
    m_itens.removeAt(i);
}

} // namespace zub
