// A list of pictures for the list view's large and small icons, addressed by 1-based position
// or by key.
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace zub::controles {

// A list of pictures with optional unique keys (compared without regard to case).
class ListaImagens : public QObject {
    Q_OBJECT
public:
    explicit ListaImagens(QObject* pai = nullptr);

    int conta() const { return static_cast<int>(m_entradas.size()); }
    // Adds at 1-based `indice` (absent: at the end) and returns the position.
    int adiciona(std::optional<int> indice, const QString& chave, const QIcon& figura);
    void remove(int indice);
    void remove(const QString& chave);
    void limpa();
    int indice(const QString& chave) const;     // 35601 when none
    int achaIndice(const QString& chave) const; // 0 when none
    QString chave(int indice) const;
    void defineChave(int indice, const QString& chave);
    QIcon figura(int indice) const;
    void defineFigura(int indice, const QIcon& figura);
    // Moves the picture at `de` to `para` (both 1-based).
    void move(int de, int para);
    // A stable identity of an entry while it exists; 0 when none.
    quint64 id(int indice) const;
    int indiceDoId(quint64 id) const;
    // The picture at `indice`, or an empty one for 0 and positions that do not exist.
    QIcon figuraOuVazia(int indice) const;

signals:
    void alterada();

private:
    struct Entrada {
        quint64 id;
        QString chave;
        QIcon figura;
    };
    void confere(int indice) const;
    QList<Entrada> m_entradas;
    quint64 m_proximoId = 1;
};

} // namespace zub::controles
