// An open bill: its kind, the header as the user typed it, its stored key and change stamp as
// read, and its three line lists; the reading of a stored bill's header, the motive list of
// its kind, and the value forms of the bill's columns.
#pragma once

#include "program/bills/LinhasConta.h"
#include "program/bills/TiposConta.h"
#include "program/core/bd/Carimbo.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace zub {

// A date box as the checks see it: its text, whether the text resolved to a date, the date.
struct CampoData {
    QString texto;
    bool valida = false;
    QDate data;
};

struct CabecalhoConta {
    QString numero;    // txtNumeroNota
    QString guia;      // txtGuiaAtendimento
    QString cid;       // txtCID
    QString matricula; // txtMatricula
    QString nome;      // txtNome
    // The reason for billing: whether its list is shown, the chosen entry (-1: none) and its text.
    bool motivoVisivel = false;
    int motivoIndice = -1;
    QString motivoTexto;
    CampoData inicio; // txtDataInicio
    CampoData fim;    // txtDataFinal
};

struct Conta {
    explicit Conta(int iTipo_ = 0, bool inclusao_ = true) : iTipo(iTipo_ == 0 ? 0 : 1), inclusao(inclusao_) {}

    const TipoConta& tipo() const { return TipoDeConta(iTipo); }
    ListaLinhas& lista(ListaConta l) { return listas[int(l)]; }
    const ListaLinhas& lista(ListaConta l) const { return listas[int(l)]; }

    int iTipo = 0;
    bool inclusao = true;
    // The key as read (empty for a new bill) and the change stamp read with it.
    std::optional<ChaveConta> chaveGuardada;
    Carimbo carimbo;
    CabecalhoConta cabecalho;
    std::array<ListaLinhas, 3> listas{ListaLinhas(ListaConta::Honorarios), ListaLinhas(ListaConta::Despesas),
                                      ListaLinhas(ListaConta::Servicos)};
    // Something was changed since the bill was opened (bSalvar).
    bool alterada = false;
    // The number or a date changed since the bill was read (bChaveAlterada).
    bool chaveAlterada = true;
};

// The key that a folder item's tag names: "p" + year, Chr128, month, Chr128, number, Chr128
// (the year is the last four characters of the first field). Nothing for a tag that does not
// name one.
std::optional<ChaveConta> ChaveDaTag(const QString& tag);
// The folder item's tag of a bill: "p" + year, Chr128, month in two digits, Chr128, number, Chr128.
QString TagDaConta(const ChaveConta& c);

// One entry of a code list of the configuration (ConfigDados): its code and its text.
struct CodigoLista {
    qint64 valor = 0;
    QString texto; // "Valor - Descricao" for the reason list; the code alone for the line lists
};

// Reads the header of the stored bill of `chave` into `conta` (fields as the form shows them,
// stored key, change stamp; the lists stay empty and unread). False when the bill is not there.
bool LeConta(Conta& conta, const ChaveConta& chave);

// The bill's new key: the period of the start date and the typed number.
ChaveConta NovaChave(const Conta& c);

// The three parts of a Brasíndice code for storage, upper-cased: 3+4+3 characters for a code
// of 10, 3+5+4 for 12, 4+5+4 for 13; nothing for any other length.
std::optional<std::array<QString, 3>> DivideBrasindice(const QString& codigo);

} // namespace zub
