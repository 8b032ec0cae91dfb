// A tool of the bar set: a command with its caption, tip, picture, shortcut and state, drawn
// as a QAction in its band's widget; a catalogue tool's properties reach the band tools of
// the same name.
#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QString>

#include <optional>

class QAction;

namespace zub::controles {

class Barra;
class Banda;

class Ferramenta : public QObject {
    Q_OBJECT
public:
    ~Ferramenta() override;

    int id() const { return m_id; }
    void defineId(int id) { m_id = id; }
    QString nome() const { return objectName(); }
    void defineNome(const QString& nome);
    QString legenda() const { return m_legenda; }
    void defineLegenda(const QString& s);
    QString descricao() const { return m_descricao; }
    void defineDescricao(const QString& s);
    QString dica() const { return m_dica; }
    void defineDica(const QString& s);
    int tag() const { return m_tag; }
    void defineTag(int t) { m_tag = t; }
    int teclaAtalho() const { return m_tecla; }
    void defineTeclaAtalho(int codigo);
    bool inicioGrupo() const { return m_grupo; }
    void defineInicioGrupo(bool b);
    bool habilitada() const { return m_habilitada; }
    void defineHabilitada(bool b);
    bool visivel() const { return m_visivel; }
    void defineVisivel(bool b);
    bool marcada() const { return m_marcada; }
    void defineMarcada(bool b);
    QString subBanda() const { return m_subBanda; }
    void defineSubBanda(const QString& nome);
    QString categoria() const { return m_categoria; }
    void defineCategoria(const QString& c) { m_categoria = c; }
    QIcon figura() const { return m_figura; }
    // SetPicture: the picture with the pixels of `mascara` made transparent. The index is
    // the tool's picture slot; only slot 0 exists.
    void defineFigura(int indice, const QIcon& figura, std::optional<QColor> mascara = std::nullopt);

    // Sets a property by its stored name ("Caption", "ToolTipText",
    // "Description"; case ignored). Raises 438 for any other name.
    void defineTexto(const QString& propriedade, const QString& valor);

    // The band that holds it; nullptr for a catalogue tool.
    Banda* banda() const { return m_banda; }
    Barra* barra() const { return m_barra; }
    // What draws it in the band's widget.
    QAction* acao() const { return m_acao; }

private:
    friend class Barra;
    friend class Banda;
    Ferramenta(Barra* barra, Banda* banda, int id, const QString& nome);
    void copiaDe(const Ferramenta& f);
    void atualizaTexto();
    void atualizaVisibilidade();
    void ligaSubBanda();
    template <class F> void propaga(F f);

    Barra* m_barra;
    Banda* m_banda;
    int m_id = 0;
    QString m_legenda;
    QString m_descricao;
    QString m_dica;
    int m_tag = 0;
    int m_tecla = 0;
    bool m_grupo = false;
    bool m_habilitada = true;
    bool m_visivel = true;
    bool m_marcada = false;
    QString m_subBanda;
    QString m_categoria;
    QIcon m_figura;
    QAction* m_acao = nullptr;
    QAction* m_separador = nullptr;
};

} // namespace zub::controles
