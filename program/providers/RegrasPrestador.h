// The field rules of the provider forms (the current provider and the local-mode list): the
// provider types a provider may have with their document rule, the telephone formatting, the
// provider checks up to the document, and the checks of the document-exchange user code.
// Pure rules: they show nothing; the forms apply the refusals.
#pragma once

#include "program/core/Recusa.h"

#include <QList>
#include <QString>
#include <optional>

namespace zub {

// Which document a provider of a type may have.
enum class RegraDocumento { CPFouCNPJ, SoCNPJ, SoCPF, Nenhuma };

struct TipoPrestadorOpcao {
    int codigo = 0;
    QString texto; // "05 - Clínica"
    RegraDocumento documento = RegraDocumento::Nenhuma;
    // The type may bill a kind whose file critique checks the provider code's check digit
    // (emergency-care notes, hospital bills, ambulatory bills): its providers' codes must pass it.
    bool codigoComDigito = true;
};

RegraDocumento RegraDocumentoDe(bool cgc, bool cpf);

// The types that allow at least one record type, ordered by code (bdCustomiza).
QList<TipoPrestadorOpcao> LeTiposPrestador();

// What the provider forms hold, as typed.
struct FichaPrestador {
    QString nome;
    QString numero; // the code as typed (zero-filled by the checks)
    std::optional<int> tipo;
    QString cgc;
    QString respInfo;
    QString endereco;
    QString telefone;
    QString cidade;
    QString codUsuario; // the current provider only
};

// The title of the provider checks' messages.
inline const QString TituloManutencaoDo = QStringLiteral("Manutenção do Prestador");
// The title of the duplicate-code message ("de", not "do").
inline const QString TituloManutencaoDe = QStringLiteral("Manutenção de Prestador");
inline const QString TextoCodigoDuplicado =
    QStringLiteral("Já existe prestador com esse código no cadastro.");

// The telephone as the form shows it on leaving the field: its digits formatted by their
// count; the text unchanged when it holds no digit.
QString FormataTelefone(const QString& texto);

// A code zero-filled to six digits; an empty (or blank) code stays empty.
QString CodigoSeisDigitos(const QString& numero);

// The provider checks of OK, in order (name, characters of the name, code, type, document,
// the document rule of the chosen type). The name and the code are taken as OK sets them
// (trimmed, zero-filled). `tipos` are the offered types (their document rules). A new code
// (`codigoNovo`) of a type that may bill a kind whose critique tests the check digit must pass
// it; the code of another type is not held to it. A stored provider's code, which the forms do
// not let change, is not checked again.
Recusas ValidaFichaPrestador(const FichaPrestador& f, const QList<TipoPrestadorOpcao>& tipos,
                             bool codigoNovo = true);

// The checks of the document-exchange user code against the chosen type and the code. The
// refusals carry no title and move no focus; `pergunta` is the Yes/No question of a code whose
// last four digits are not "0001" (empty when there is none).
struct VerificacaoCodigoUsuario {
    Recusas recusas;
    QString pergunta;
};
VerificacaoCodigoUsuario ValidaCodigoUsuario(const QString& codUsuario, int tipo, const QString& numero);

} // namespace zub

namespace zub {

// The checks of the provider-information window's OK: the first field with no character at
// all (blanks count as content), in the window's order.
Recusas ConfereInfoPrestador(const QString& cidade, const QString& endereco, const QString& respInfo,
                             const QString& telefone);

} // namespace zub
