/*
 * Wraps pairs of pictures, one in a large and one in a small image list, as categories. A wrapper
 * keeps each picture's id, not its position, and resolves the current position through indiceDoId
 * on every access. It therefore follows its pictures when others are added, moved or removed, and
 * raises ErroElementoNaoEncontrado once one is gone. The collection adds, finds and removes in
 * both lists together, so their positions and keys stay in step.
 */
#include "Dlls/MDIdll/clsCategorias.h"

#include "Dlls/MDIdll/Mirvale.h"
#include "Dlls/MDIdll/controles/ErrosControles.h"
#include "plataforma/Erro.h"

namespace zub {

using controles::ListaImagens;

void clsCategoria::Inicializa(ListaImagens* grandes, int indiceGrande, ListaImagens* pequenas,
                              int indicePequeno) {
    if (!grandes || !pequenas)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("categoria"));
    m_grandes = grandes;
    m_pequenas = pequenas;
    // Position becomes id only here, so a later move of the picture leaves the wrapper valid.
    m_idGrande = grandes->id(indiceGrande);
    m_idPequeno = pequenas->id(indicePequeno);
}

int clsCategoria::indiceGrande() const {
    if (!m_grandes)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("categoria"));
    const int i = m_grandes->indiceDoId(m_idGrande);
    // 0 means no picture in the list has this id any more.
    if (i == 0)
        throw Erro(controles::ErroElementoNaoEncontrado,
                   QStringLiteral("Elemento não encontrado: a categoria foi removida"));
    return i;
}

int clsCategoria::indicePequeno() const {
    if (!m_pequenas)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("categoria"));
    const int i = m_pequenas->indiceDoId(m_idPequeno);
    if (i == 0)
        throw Erro(controles::ErroElementoNaoEncontrado,
                   QStringLiteral("Elemento não encontrado: a categoria foi removida"));
    return i;
}

QIcon clsCategoria::Icon() const {
    return m_grandes->figura(indiceGrande());
}
void clsCategoria::defineIcon(const QIcon& v) {
    m_grandes->defineFigura(indiceGrande(), v);
}
QIcon clsCategoria::SmallIcon() const {
    return m_pequenas->figura(indicePequeno());
}
void clsCategoria::defineSmallIcon(const QIcon& v) {
    m_pequenas->defineFigura(indicePequeno(), v);
}
QString clsCategoria::Key() const {
    return m_grandes->chave(indiceGrande());
}

void clsCategoria::defineKey(const QString& v) {
    // Written to both lists so a lookup by key finds the pair in each.
    const QString k = v.left(256);
    m_grandes->defineChave(indiceGrande(), k);
    m_pequenas->defineChave(indicePequeno(), k);
}

int clsCategoria::Index() const {
    return indiceGrande();
}

void clsCategoria::defineIndex(int v) {
    // Both positions are resolved before either move, so a missing small picture raises before the
    // large list changes.
    const int g = indiceGrande();
    const int p = indicePequeno();
    m_grandes->move(g, v);
    m_pequenas->move(p, v);
}

// ---------------------------------------------------------------------------------------
// clsCategorias

void clsCategorias::Inicializa(ListaImagens* LImages, ListaImagens* LImagesSmall) {
    // No check here: every later call goes through confere, which raises 91 while either list is
    // unset.
    m_grandes = LImages;
    m_pequenas = LImagesSmall;
}

void clsCategorias::confere() const {
    if (!m_grandes || !m_pequenas)
        ErroMirvale(errosMirvale::ObjetoNaoDefinido, QStringLiteral("categorias"));
}

int clsCategorias::Count() const {
    confere();
    return m_grandes->conta();
}

clsCategoria clsCategorias::Add(std::optional<int> Index, std::optional<QString> Key,
                                std::optional<QIcon> Icon) {
    confere();
    if (!Key)
        ErroMirvale(errosMirvale::TipoIncompativel, QStringLiteral("categoria sem chave"));
    const QString k = Key->left(256);
    const QIcon figura = Icon.value_or(QIcon());
    // The same position, key and picture go to both lists, and an absent Icon adds an empty
    // picture. The wrapper binds to the positions each list reports back.
    const int g = m_grandes->adiciona(Index, k, figura);
    const int p = m_pequenas->adiciona(Index, k, figura);
    clsCategoria c;
    c.Inicializa(m_grandes, g, m_pequenas, p);
    return c;
}

clsCategoria clsCategorias::Item(int Index) const {
    confere();
    clsCategoria c;
    // One position serves both lists, which holds only while they are kept in step as Add and
    // Remove do.
    c.Inicializa(m_grandes, Index, m_pequenas, Index);
    return c;
}

clsCategoria clsCategorias::Item(const QString& Index) const {
    confere();
    clsCategoria c;
    // Each list is searched for the key on its own.
    c.Inicializa(m_grandes, m_grandes->indice(Index), m_pequenas, m_pequenas->indice(Index));
    return c;
}

void clsCategorias::Remove(int Index) {
    confere();
    m_grandes->remove(Index);
    m_pequenas->remove(Index);
}

void clsCategorias::Remove(const QString& Index) {
    confere();
    m_grandes->remove(Index);
    m_pequenas->remove(Index);
}

} // namespace zub
