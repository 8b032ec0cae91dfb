/*
 * Holds the root's folders in a list it owns, matched by name without regard to case through
 * posicao. Add uses posicao to refuse a duplicate, and the name forms of Item and Remove use it to
 * find a folder. Inicializa sets the root whose bar a removal updates.
 */
#include "Dlls/MDIdll/clsPastas.h"

#include "Dlls/MDIdll/Mirvale.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/controles/Barra.h"

namespace zub {

clsPastas::~clsPastas() {
    qDeleteAll(m_itens);
}

void clsPastas::Inicializa(clsKvInterface* oKvInterf) {
    if (!oKvInterf)
        ErroMirvale(errosMirvale::TipoIncompativel, QStringLiteral("a raiz não é um clsKvInterface"));
    m_raiz = oKvInterf;
}

int clsPastas::posicao(const QString& nome) const {
    for (qsizetype i = 0; i < m_itens.size(); ++i) {
        if (m_itens[i]->Name().compare(nome, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

clsPasta* clsPastas::Add(const QString& Name, std::optional<QString> Caption, std::optional<QIcon> Icon) {
    if (posicao(Name) >= 0)
        ErroMirvale(errosMirvale::ChaveDuplicada, QStringLiteral("pasta %1").arg(Name));
    auto* p = new clsPasta();
    p->defineName(Name);
    if (Caption)
        p->defineCaption(*Caption);
    if (Icon)
        p->defineIcon(*Icon);
    m_itens.append(p);
    return p;
}

clsPasta* clsPastas::Item(int Index) const {
    // 1-based: with 3 folders, Item(3) returns the last one and Item(0) or Item(4) raises.
    if (Index < 1 || Index > m_itens.size())
        ErroMirvale(errosMirvale::Subscrito, QStringLiteral("pasta %1").arg(Index));
    return m_itens.at(Index - 1);
}

clsPasta* clsPastas::Item(const QString& Index) const {
    const int i = posicao(Index);
    // An unknown name raises a different error than a bad number does.
    if (i < 0)
        ErroMirvale(errosMirvale::ChamadaInvalida, QStringLiteral("pasta %1").arg(Index));
    return m_itens.at(i);
}

void clsPastas::Remove(int Index) {
    // Item validates first, so a bad index or name raises before the list changes; the folder is
    // deleted only after it leaves the list.
    clsPasta* p = Item(Index);
    m_itens.removeAt(Index - 1);
    delete p;
    depoisDeRemover();
}

void clsPastas::Remove(const QString& Index) {
    clsPasta* p = Item(Index);
    m_itens.removeOne(p);
    delete p;
    depoisDeRemover();
}

void clsPastas::depoisDeRemover() {
    // After the last folder is removed, or with no root or no bar, the status bar tool is left as
    // it is.
    if (m_itens.isEmpty() || !m_raiz || !m_raiz->ActiveBarMDI())
        return;
    m_raiz->ActiveBarMDI()
        ->banda(QStringLiteral("mnuExibir"))
        ->ferramenta(QStringLiteral("BarraStatus"))
        ->defineHabilitada(true);
}

} // namespace zub
