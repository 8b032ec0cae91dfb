/*
 * Keeps recent names in a list capped by m_numero, shifting names down one place to make room at
 * the head.
 */
#include "Dlls/MDIdll/clsPastasRecentes.h"

#include "Dlls/MDIdll/Mirvale.h"
#include "Dlls/MDIdll/clsPasta.h"

namespace zub {

clsPastaRecente* clsPastasRecentes::Item(int Index) const {
    if (Index < 1 || Index > m_itens.size())
        ErroMirvale(errosMirvale::Subscrito, QStringLiteral("pasta recente %1").arg(Index));
    return m_itens.at(Index - 1).get();
}

void clsPastasRecentes::Atualiza(const clsPasta* oPasta) {
    if (!oPasta)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("pasta"));
    const QString n = oPasta->Name();
    int k = Count() + 1;
    // k is the name's position, or Count()+1 when it is absent. Example: [A,B,C,D] with capacity
    // 4: C gives k = 3 and [C,A,B,D]; a new E gives k = 4 and [E,A,B,C], dropping D.
    for (int i = 1; i <= Count(); ++i) {
        if (m_itens[i - 1]->Name() == n) {
            k = i;
            break;
        }
    }
    if (k > Count()) {
        if (Count() < m_numero)
            m_itens.append(std::make_shared<clsPastaRecente>());
        k = Count();
    }
    for (int j = k; j >= 2; --j)
        m_itens[j - 1]->defineName(m_itens[j - 2]->Name());
    Item(1)->defineName(n);
}

void clsPastasRecentes::defineNumeroPastas(int m) {
    m_numero = m;
    // Names past the new capacity are removed from the end.
    for (int i = Count(); i >= m + 1; --i) {
        if (i < 1)
            ErroMirvale(errosMirvale::Subscrito, QStringLiteral("pasta recente %1").arg(i));
        m_itens.removeAt(i - 1);
    }
}

} // namespace zub
