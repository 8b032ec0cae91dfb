// The five billing folders of the main window as data: identity, captions, menu positions,
// list columns and actions, and the small rules the main window applies to them (where a
// folder tool goes in a band, how a note folder's count text reads).
#pragma once

#include <QList>
#include <QString>

namespace zub {

// The bands that receive the folder tools.
inline const QString BandaAbrirPasta = QStringLiteral("mnuAAbrirPasta");
inline const QString BandaNovoObjeto = QStringLiteral("mnuANovoObjeto");
inline const QString BandaPastas = QStringLiteral("Pastas");

struct DefColuna {
    QString texto;
    int tipo = 8;    // TypeCol: 8 text, 7 date
    int largura = 0; // NumCharac
};

struct DefAcao {
    QString nome;
    QString legenda;
    QString icone;          // key in the action image list
    bool relatorio = false; // in the reports band instead of the action band
    int ordemMenu = 0;
    int ordemBarra = 0;
    int ordemContexto = 0;
    bool grupo = false;
    QString dica;
    int habilita = -1; // -1: the framework's default
    bool padrao = false;
    int tecla = 0;
};

struct DefPasta {
    int ordem = 0; // OrdemMenuAbrir, OrdemMenuNovo and OrdemBarra
    QString nome;
    QString legenda;
    QString plural;
    bool nota = false; // a note folder (its count text speaks of "Notas")
    QList<DefColuna> colunas;
    QList<DefAcao> acoes; // in the order they are added

    QString bandaAcoes() const { return QStringLiteral("mnuAcoes") + nome; }
    QString bandaRelatorios() const { return QStringLiteral("mnuAc") + nome + QStringLiteral("Relat"); }
};

// The five folders, in the order they are created.
const QList<DefPasta>& CatalogoPastas();
// The folder of that name (exact comparison), or nullptr.
const DefPasta* AchaDefPasta(const QString& nome);

// Where a tool of order `ordem` goes in a band whose tools carry the tags `tags`: before the
// first tool whose tag is 0 or greater than `ordem`; -1 (after the last) when none is.
int PosicaoPorOrdem(const QList<int>& tags, int ordem);

// The count text of a folder list window: the three note folders count "Notas"
// ("12 Atendimentos Complementares encontradas." reads "12 Notas encontradas.").
QString TextoTotalNotas(const QString& texto);

} // namespace zub
