// Billing folders: the items of each folder read from the provider database (with the
// folder's search filter), which folders a provider type allows, and the item keys and tags
// that the actions and the billing-file forms use to find a note or bill again.
//
// Error style: LeItensPasta and VisibilidadePorTipo raise zub::Erro on a database failure;
// the caller runs them as a step through Tenta under its own routine name. ItemSelecionado
// raises nothing.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <string>

namespace zub {

class Linha;

// One line of a folder's list window.
struct ItemPasta {
    QString chave;      // "*" + Lote (note) or "*" + AAAA + MM + NNNNN (bill)
    QString tag;        // Lote (note) or "p" + Ano + Chr128 + Mes + Chr128 + Numero + Chr128 (bill)
    QString categoria;  // "Enviado" or "AEnviar"
    QString icone;      // picture key of the item: the key of its category
    QStringList textos; // column texts in order; textos[0] is the item's own text
};

// The items of a folder ("ConsultaMedica", "ProntoAtendimento", "AtendimentoComplementar",
// "ContaHospitalar", "ContaAmbulatorial") from the provider database, with its filter (the
// global sFiltro...). Raises zub::Erro on a database failure (the caller runs it as a step
// through Tenta with the routine name MontaPasta<Folder>), and on a filter date that is not a
// date. A folder name that is none of the five raises error 5.
//
// A row with a value that cannot be read still lists, with that column empty: a note without a
// month or a number, a bill without a start day or with an end date that is not a date, a sent
// flag that is not a flag (shown as not sent). Only a row without the values its key and tag are
// made of (a note's lot, a bill's year, month and number, when they are not numbers) cannot be
// listed: it is left out and counted in `naoListadas`, which the caller must tell the user
// about, since the folder's count and contents are then short.
QList<ItemPasta> LeItensPasta(const QString& nomePasta, int& naoListadas);

// The rows of a folder as its statement read them: the values its items are made of, kept as
// read, with each item's key, tag and column texts made when asked for. A list window shows a
// few dozen rows of a folder of thousands; only those need their texts.
class LinhasPasta {
public:
    int conta() const { return static_cast<int>(m_linhas.size()); }
    // Column texts per row: 3 for a note folder, 7 for a bill folder.
    int colunas() const { return m_conta ? 7 : 3; }
    QString chave(int i) const;
    QString tag(int i) const;
    // "Enviado" or "AEnviar"; also the key of the item's picture.
    const QString& categoria(int i) const;
    // The text of 0-based column `coluna` of row i; empty past the last column.
    QString texto(int i, int coluna) const;
    ItemPasta item(int i) const;

private:
    friend LinhasPasta LeLinhasPasta(const QString& nomePasta, int& naoListadas);
    // A value of a row kept as read, made into text when shown: a number, or the UTF-8 bytes of
    // a text in the rows' one buffer (m_textos), so that reading a row makes no allocation.
    struct Guardado {
        union {
            qint64 inteiro = 0;
            double real;
            qint64 inicio; // of a text's bytes in m_textos
        };
        qint32 tamanho = 0; // of a text's bytes
        quint8 tipo = 0;    // a Valor::Tipo
    };
    // What a bill's row holds beyond its numbers: its end date, the beneficiary's number and
    // name, the guide's number and the CID.
    struct ValoresConta {
        Guardado dataFim, matricula, nome, guia, cid;
    };
    static Guardado guarda(const Linha& l, int coluna, std::string& textos);
    QString textoDe(const Guardado& v) const;
    struct Valores {
        qint64 lote = 0; // a note's lot; a bill's year as stored (its tag's)
        qint64 ano = 0;
        qint64 mes = 0;
        qint64 numero = 0;
        qint64 dia = 0;
        bool temMes = false;
        bool temNumero = false;
        bool temDia = false;
        bool enviado = false;
    };
    bool m_conta = false;
    int m_digitosNumero = 3;
    QList<Valores> m_linhas;
    QList<ValoresConta> m_contas;
    std::string m_textos;
    // End dates as shown, by their stored text: many bills share an end date, and reading and
    // writing a date costs more than the rest of a row's texts.
    mutable QHash<QString, QString> m_datas;
};

// The same reading as LeItensPasta (filter, order, rows left out and counted), into rows whose
// texts are made on demand.
LinhasPasta LeLinhasPasta(const QString& nomePasta, int& naoListadas);
// The same, for callers that list nothing to a user (measurements, checks): the rows left out
// are not counted.
QList<ItemPasta> LeItensPasta(const QString& nomePasta);

// The folder tools visible for a provider type: for each of the four folders it controls,
// whether its "Pasta:"/"PastaNova:" tools are visible. "ConsultaMedica" is always visible.
// A negative type, or one without a row in TipoPrestador, hides all four. Reads bdCustomiza.
struct VisibilidadePastas {
    bool atendimentoComplementar, prontoAtendimento, contaHospitalar, contaAmbulatorial;
};
VisibilidadePastas VisibilidadePorTipo(int tipo);

// The five folders in their fixed order, and the name of each one's filler routine
// ("MontaPastaConsulta" for "ConsultaMedica", "MontaPasta" + name for the others; empty for
// an unknown name): the routine name under which a failed fill is reported.
const QStringList& NomesPastas();
QString RotinaMontaPasta(const QString& nomePasta);

// The search filter global of a folder (sFiltroConsultaMedica, ...), by exact name; null for
// any other name.
QString* FiltroDaPasta(const QString& nomePasta);

// Item keys and tags, as the fillers give them.
QString ChaveNota(qint64 lote);
QString ChaveConta(qint64 ano, qint64 mes, qint64 numero);
QString TagNota(qint64 lote);
QString TagConta(qint64 ano, qint64 mes, qint64 numero);

// Whether the item keyed `chave` is selected in the open list window of folder `pasta`.
// False when it is not selected, when no item has that key, when the folder's window is not
// open, when the main window has not installed its answer, and on any failure. Shows nothing,
// changes nothing, raises nothing.
bool ItemSelecionado(const QString& chave, const QString& pasta);
// Installed by the main window, which owns the folder windows: answers ItemSelecionado (it may
// raise; that counts as false). An empty function removes it.
void DefineItemSelecionado(std::function<bool(const QString& chave, const QString& pasta)> consulta);

} // namespace zub
