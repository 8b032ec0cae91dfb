// Rotanel: the value routines component. One class, clsRotinas, with no state: CPF and
// modulus-11 check digits, the digits of a document number, the value list store (lists of
// values kept in the registry or another repository, and the comparison of two lists), and
// the reading of numbers written with either decimal symbol. The members keep the order of
// the component's interface (_clsRotinas). They trap no errors: a failure reaches the
// caller as zub::Erro with the runtime's number (5, 6, 9, 13, 94, ...); only the registry
// store ignores the registry's failures. The check-digit members show their own messages
// through zub::dialogos().
#pragma once

#include "rotanel/Repositorio.h"
#include "rotanel/RotanelExport.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace Rotanel {

inline constexpr const char* IdClasse = "Rotanel.clsRotinas";
inline constexpr const char* Versao = "1.00";

// The mode of the check-digit members; only 1 computes, every other value verifies.
enum en_DGVEROper : int { dgver_validar = 0, DGVER_GERAR = 1 };

// What a modulus-11 result of 10 becomes: "X" (total) or "0" (partial).
enum en_DGVERODvMD11 : int { DGVER_MD11_TOTAL = 0, DGVER_MD11_PARCIAL = 1 };

// The truth values of the check-digit members.
inline constexpr short Verdadeiro = -1;
inline constexpr short Falso = 0;

// A collection of values (a Collection: items of any kind, by position).
using Colecao = QVariantList;

class ROTANEL_EXPORT _clsRotinas {
public:
    virtual ~_clsRotinas();

    // The CPF's two check digits: vntNumero holds 11 characters, the last two being the
    // check positions. DGVER_GERAR writes the completed number back; otherwise the digits are
    // verified ("CPF inexistente." when they differ). Any length other than 11 is refused
    // with its own message, in both modes.
    virtual short CalculaConfereDigVerCPF(QVariant& vntNumero, en_DGVEROper dgOperacao) = 0;
    // One modulus-11 check character at the end of vntNumero (weights 2 to 9 from the right);
    // a result of 10 is "0" here and "X" in CalculaDigVerMod11AT.
    virtual short CalculaDigVerMod11AP(QVariant& vntNumero, en_DGVEROper dgOperacao) = 0;
    virtual short CalculaDigVerMod11AT(QVariant& vntNumero, en_DGVEROper dgOperacao) = 0;
    // The digits of a number typed with "/", "-" and "."; empty when anything else is in it.
    virtual QString VerificaDigitos(const QString& sValorCampo) = 0;

    // Stores the items of colValores as one list text under the path joined from
    // sArrayCaminho. bSistema -1 selects the "system" operations of the other kind.
    virtual void GravaValores(Repositorio& oRepositorio, const Colecao& colValores, short bSistema,
                              const QVariantList& sArrayCaminho) = 0;
    // Replaces colValores by the stored items, as texts; empty when nothing is stored.
    virtual void BuscaValores(Repositorio& oRepositorio, Colecao& colValores, short bSistema,
                              const QVariantList& sArrayCaminho) = 0;
    // Same number of items and, position by position, the same kind and value.
    virtual bool ColecoesIguais(const Colecao& col1, const Colecao& col2) = 0;

    // A number written with "," or "." as its decimal symbol, whatever the settings.
    virtual double FormataValor(QString sValor) = 0;
    // The number text with "." as its only kind of separator.
    virtual QString FormataValorParaPonto(QString sValor) = 0;
    // The first letter of the text and of its last word in capitals.
    virtual QString PriMaiuscula(const QVariant& msTexto) = 0;
    // A number from a text and its decimal symbol, without the locale's conversion; the
    // thousands symbols are removed from txt.
    virtual double ConvDbl(QString& txt, const QString& simb) = 0;
};

class ROTANEL_EXPORT clsRotinas : public _clsRotinas {
public:
    short CalculaConfereDigVerCPF(QVariant& vntNumero, en_DGVEROper dgOperacao) override;
    short CalculaDigVerMod11AP(QVariant& vntNumero, en_DGVEROper dgOperacao) override;
    short CalculaDigVerMod11AT(QVariant& vntNumero, en_DGVEROper dgOperacao) override;
    QString VerificaDigitos(const QString& sValorCampo) override;
    void GravaValores(Repositorio& oRepositorio, const Colecao& colValores, short bSistema,
                      const QVariantList& sArrayCaminho) override;
    void BuscaValores(Repositorio& oRepositorio, Colecao& colValores, short bSistema,
                      const QVariantList& sArrayCaminho) override;
    bool ColecoesIguais(const Colecao& col1, const Colecao& col2) override;
    double FormataValor(QString sValor) override;
    QString FormataValorParaPonto(QString sValor) override;
    QString PriMaiuscula(const QVariant& msTexto) override;
    double ConvDbl(QString& txt, const QString& simb) override;

private:
    QString CalculaDigitosCPF(QString& numero);
    QString CalculaDigitoMod11(const QString& numero, en_DGVERODvMD11 variante);
    short CalculaDigVerMod11(QVariant& vntNumero, en_DGVEROper dgOperacao, en_DGVERODvMD11 variante,
                             const QString& sApurado);
};

// The text of a value as the store and the members take it: a number as the settings write
// it, a date in the short format, True/False as "Verdadeiro"/"Falso". Null fails with
// error 94, a value without a text with error 13.
ROTANEL_EXPORT QString TextoDoValor(const QVariant& v);

} // namespace Rotanel
