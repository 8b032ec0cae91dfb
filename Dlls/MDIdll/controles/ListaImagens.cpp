/*
 * Keeps a 1-based list of keyed pictures. Each entry gets an id from a counter that only grows, so
 * indiceDoId finds it again after moves and removals of other entries. Adding, removing, clearing,
 * moving and picture changes emit alterada; key changes do not.
 */
#include "Dlls/MDIdll/controles/ListaImagens.h"

#include "Dlls/MDIdll/controles/ErrosControles.h"
#include "plataforma/Erro.h"

namespace zub::controles {

ListaImagens::ListaImagens(QObject* pai) : QObject(pai) {}

void ListaImagens::confere(int indice) const {
    // Valid positions run from 1 to the count; anything else throws 35600.
    if (indice < 1 || indice > m_entradas.size())
        ForaDosLimites(QStringLiteral("imagem %1").arg(indice));
}

int ListaImagens::achaIndice(const QString& chave) const {
    // An empty key finds nothing, so entries without a key never clash; keys compare without case.
    if (chave.isEmpty())
        return 0;
    for (qsizetype i = 0; i < m_entradas.size(); ++i) {
        if (m_entradas[i].chave.compare(chave, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

int ListaImagens::indice(const QString& chave) const {
    if (const int i = achaIndice(chave))
        return i;
    throw Erro(ErroElementoNaoEncontrado, QStringLiteral("Elemento não encontrado: imagem %1").arg(chave));
}

int ListaImagens::adiciona(std::optional<int> indice, const QString& chave, const QIcon& figura) {
    const int pos = indice.value_or(conta() + 1);
    // One past the end is allowed: with 3 entries, 4 appends and 5 throws. Position, picture and
    // key are checked before anything changes.
    if (pos < 1 || pos > conta() + 1)
        ForaDosLimites(QStringLiteral("imagem %1").arg(pos));
    if (figura.isNull())
        throw Erro(ErroArgumentoObrigatorio, QStringLiteral("Argumento não opcional: a figura da imagem"));
    if (achaIndice(chave))
        throw Erro(ErroChaveNaoExclusiva,
                   QStringLiteral("A chave não é exclusiva na coleção: %1").arg(chave));
    m_entradas.insert(pos - 1, Entrada{m_proximoId++, chave, figura});
    emit alterada();
    return pos;
}

void ListaImagens::remove(int indice) {
    confere(indice);
    m_entradas.removeAt(indice - 1);
    emit alterada();
}

void ListaImagens::remove(const QString& chave) {
    remove(this->indice(chave));
}

void ListaImagens::limpa() {
    m_entradas.clear();
    emit alterada();
}

QString ListaImagens::chave(int i) const {
    confere(i);
    return m_entradas[i - 1].chave;
}

void ListaImagens::defineChave(int i, const QString& chave) {
    confere(i);
    const int outro = achaIndice(chave);
    // Giving an entry the key it already has is accepted.
    if (outro && outro != i)
        throw Erro(ErroChaveNaoExclusiva,
                   QStringLiteral("A chave não é exclusiva na coleção: %1").arg(chave));
    m_entradas[i - 1].chave = chave;
}

QIcon ListaImagens::figura(int i) const {
    confere(i);
    return m_entradas[i - 1].figura;
}

void ListaImagens::defineFigura(int i, const QIcon& figura) {
    confere(i);
    m_entradas[i - 1].figura = figura;
    emit alterada();
}

void ListaImagens::move(int de, int para) {
    confere(de);
    confere(para);
    // The entry ends up at position para: with A B C, moving 1 to 3 gives B C A.
    m_entradas.move(de - 1, para - 1);
    emit alterada();
}

quint64 ListaImagens::id(int i) const {
    confere(i);
    return m_entradas[i - 1].id;
}

int ListaImagens::indiceDoId(quint64 id) const {
    for (qsizetype i = 0; i < m_entradas.size(); ++i) {
        if (m_entradas[i].id == id)
            return static_cast<int>(i) + 1;
    }
    // 0 when no entry has that id.
    return 0;
}

QIcon ListaImagens::figuraOuVazia(int i) const {
    // Out of range gives an empty icon rather than an error.
    if (i < 1 || i > m_entradas.size())
        return {};
    return m_entradas[i - 1].figura;
}

} // namespace zub::controles
