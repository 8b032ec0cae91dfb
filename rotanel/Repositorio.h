// The repositories the value list store of clsRotinas writes to and reads from. The store
// tells the two kinds apart by the type name: "Registry" is the registry kind (keys and
// numbered values); any other name is the other kind, which takes chunks under paths of
// 20 parts. Failures are raised as zub::Erro; a registry key that does not exist is error
// 35006.
#pragma once

#include "rotanel/RotanelExport.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace Rotanel {

inline constexpr int ErroChaveInexistente = 35006;

class ROTANEL_EXPORT Repositorio {
public:
    virtual ~Repositorio();
    virtual QString NomeTipo() const = 0;
};

// One key of the registry, with what the store does to it.
class ROTANEL_EXPORT ChaveRegistro {
public:
    virtual ~ChaveRegistro();
    // SubKeys.Add: creates every missing key of `resto` (levels separated by "\") below this one.
    virtual void SubKeysAdd(const QString& resto) = 0;
    // Values.Count
    virtual int ValuesCount() const = 0;
    // Values.Add: adds a value after the key's values (replaces the data of a value of that name).
    virtual void ValuesAdd(const QString& nome, const QString& dado, int tipo) = 0;
    // Values(n).Value, n from 1 in the order the values were added.
    virtual QString Value(int n) const = 0;
    virtual void SetValue(int n, const QString& dado) = 0;
};

// The registry kind (type name "Registry").
class ROTANEL_EXPORT RepositorioRegistro : public Repositorio {
public:
    QString NomeTipo() const override;
    // The key of a path such as "\HKEY_CURRENT_USER\Software\CALDREV\ZUB\frmMDI";
    // error 35006 when it does not exist.
    virtual std::unique_ptr<ChaveRegistro> RegKeyFromString(const QString& caminho) = 0;
};

// The other kind: each operation gets path parts 1 to 20 (the parts not given are empty).
class ROTANEL_EXPORT RepositorioValores : public Repositorio {
public:
    virtual void GravaValor(const QString& sValor, const QStringList& partes) = 0;
    virtual void GravaValorSistema(const QString& sValor, const QStringList& partes) = 0;
    // The text stored under the path, or the empty text.
    virtual QString BuscaValor(const QStringList& partes) = 0;
    virtual QString BuscaValorSistema(const QStringList& partes) = 0;
};

} // namespace Rotanel
