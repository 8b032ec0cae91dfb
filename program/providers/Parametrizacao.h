// The parametrisation of the installation and of the current provider: the validity periods
// and fee-line limits (Geral), the report look and the electronic-appeal switch (Prestador),
// the provider types (TipoPrestador) and the 18 lists of valid codes (ConfigDados). The form
// edits a Parametrizacao in memory; GravaParametrizacao writes all of it in one transaction
// over both databases, and only after the commit do the globals, the folder tools and the
// appeal tool follow it.
//
// Error style: loading and writing raise zub::Erro (the form runs them through Tenta); a
// refusal the user must see comes back as a Recusa.
#pragma once

#include "program/core/Recusa.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace zub {

// One node of the tree of record types; the leaves (tr != 0) are the code lists.
struct NoCodigos {
    QString chave;
    QString pai;
    QString legenda;
    int tr = 0;
    QString descrDado;
    int largura = 0;     // code width of a leaf
    bool inclui = false; // the list carries "Inclui médico principal."
    bool folha() const { return tr != 0; }
};
// The 28 nodes in tree order (18 leaves).
const QList<NoCodigos>& NosCodigos();
const NoCodigos* NoPorChave(const QString& chave);

struct EntradaCodigo {
    QString codigo;
    QString descricao;
    bool inclui = false; // the main physician is included (Auxiliar lists only)
    bool operator==(const EntradaCodigo&) const = default;
};
// The list's lines as the form shows them: the code, then " - " and the trimmed description
// when it is not blank.
QString LinhaCodigo(const EntradaCodigo& e);

struct ListaCodigos {
    bool carregada = false; // false: its loading failed; OK refuses rather than erase it
    QList<EntradaCodigo> entradas;
};

// Provider types as the list holds them. marca: ' ' stored and unchanged, 'I' added since the
// form opened, 'X' stored and changed.
struct TipoPrestadorItem {
    QString codigo; // two digits
    QString descricao;
    QChar marca = QLatin1Char(' ');
    // CGC, CPF, TR25, TR35, TR55, TR75, TR85
    std::array<bool, 7> flags{};
};

struct Parametrizacao {
    // Geral: validity of 25, 55, 35 ("Validade") and limits of 75, 85 ("Sequencia").
    int validConsulta = 0;
    int validPronto = 0;
    int validAtend = 0;
    int seqHosp = 0;
    int seqAmbu = 0;
    int tipoRelat = 0;
    bool fazRecurso = false;
    QList<TipoPrestadorItem> tipos;
    QStringList tiposRemovidos;         // codes of stored types removed since loading
    QMap<QString, ListaCodigos> listas; // by leaf key
};

// Loads everything but the code lists (which CarregaCodigos loads one by one, so that one
// failing list does not stop the others). Without a provider database the report look is 0
// and the appeal switch off.
Parametrizacao CarregaParametrizacao();
// One code list in code order.
ListaCodigos CarregaCodigos(const NoCodigos& no);

// Numbers of the Geral boxes: Val of the text as a whole number (empty: 0).
int NumeroCaixa(const QString& texto);

// Provider types.
// The checks of the type dialog's OK; empty when the row may be written.
Recusas ConfereTipo(const Parametrizacao& p, bool inclusao, const QString& codigo, bool cgc, bool cpf);
// Adds (inclusao) or changes row `indice`; answers the row's index.
int GravaTipo(Parametrizacao& p, bool inclusao, int indice, const QString& codigo, const QString& descricao,
              const std::array<bool, 7>& flags);
// True when the current provider's database holds a provider of that type.
bool TipoEmUso(const QString& codigo);
// Drops row `indice`, recording a stored row's code for OK.
void RemoveTipo(Parametrizacao& p, int indice);

// Code lists.
// The checks of the code dialog's OK when adding; the code zero-filled when accepted.
Recusas ConfereCodigo(const ListaCodigos& l, const NoCodigos& no, QString& codigo);
QString PreencheCodigo(const QString& codigo, int largura);
// True when the code is used by a stored bill (Tmp = 0) of the current provider; the fee
// lists ("Honorário Mat/Med.") are never in use.
bool CodigoEmUso(const NoCodigos& no, const QString& codigo);

// Writes everything in one transaction over both databases. Refuses, writing nothing, when a
// code list failed to load. On any error the transaction is rolled back, nothing of the
// in-memory state outside the databases changes, and the error is raised again. After the
// commit: iTipoRelat and sFazRecursoEletronico take the new values, the folder tools follow
// the provider type (ControlaAcessoPastas) and `mostraRecurso` (when set) gets the switch.
std::optional<Recusa> GravaParametrizacao(const Parametrizacao& p,
                                          const std::function<void(bool)>& mostraRecurso = {});

} // namespace zub
