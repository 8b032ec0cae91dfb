/*
 * Checks the search dialog's entries in a fixed order (number, period, then the identification
 * boxes) and joins them into one filter text, with Chr128 between fields, for a folder's filler to
 * read back. MontaFiltroPesquisa stops at the first refused entry, shows its warning and answers
 * through Recusa with the box to go back to. When it succeeds, the caller hands the filter to
 * GravaFiltroPesquisa, which writes it into the folder's global found by FiltroDaPasta.
 */
#include "program/folders/Pesquisa.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/core/rotinas/Funcoes.h"
#include "program/folders/Pastas.h"

namespace zub {
namespace {

void Aviso(const QString& texto) {
    MsgBox(texto, Botoes::OK, Icone::Exclamacao);
}

const QString kSemInicial =
    QStringLiteral("Não foi possível executar a pesquisa, pois você não informou a data inicial.");
const QString kSemFinal =
    QStringLiteral("Não foi possível executar a pesquisa, pois você não informou a data final.");
const QString kInicialInvalida = QStringLiteral("      Data inicial inválida.      ");
const QString kFinalInvalida = QStringLiteral("      Data final inválida.      ");
const QString kFinalAnterior = QStringLiteral("  Data final anterior a data inicial. ");

// A box holding the filter's separator, which would end its field early.
bool TemSeparador(const QString& texto, const QString& rotulo) {
    if (!texto.contains(Chr128()))
        return false;
    MsgBox(QStringLiteral("O campo ") + rotulo + QStringLiteral(" não pode conter o caractere ") + Chr128(),
           Botoes::OK, Icone::Exclamacao, QStringLiteral("Caracteres Inválidos"));
    return true;
}

ResultadoPesquisa Recusa(CampoPesquisa c) {
    ResultadoPesquisa r;
    r.volta = c;
    return r;
}

// A "MM/AAAA" text as the number year × 100 + month.
int AnoMes(const QString& t) {
    // Year first, so months compare in calendar order: "03/2024" gives 202403 and "12/2023" gives
    // 202312, which is smaller.
    return int(Val(t.right(4))) * 100 + int(Val(t.left(2)));
}

} // namespace

bool MascaraVazia(const QString& texto) {
    for (QChar c : texto)
        if (c != QLatin1Char('/') && c != QLatin1Char('_') && c != QLatin1Char(' '))
            return false;
    return true;
}

ResultadoPesquisa MontaFiltroPesquisa(const EntradaPesquisa& e) {
    if (TemSeparador(e.numero, QStringLiteral("Número")))
        return Recusa(CampoPesquisa::Numero);
    const bool inicialVazia = MascaraVazia(e.dataInicial);
    const bool finalVazia = MascaraVazia(e.dataFinal);
    // Only one empty period box is refused; both empty means no period, and the checks below are
    // skipped.
    if (inicialVazia && !finalVazia) {
        Aviso(kSemInicial);
        return Recusa(CampoPesquisa::DataInicial);
    }
    if (finalVazia && !inicialVazia) {
        Aviso(kSemFinal);
        return Recusa(CampoPesquisa::DataFinal);
    }

    QString f2, f3;
    switch (e.mascara) {
    case MascaraPeriodo::Dias:
        // Past the checks above, a non-empty initial box implies a non-empty final box, so both
        // dates are read.
        if (!inicialVazia) {
            const QDate ini = regional().leData(e.dataInicial);
            if (!ini.isValid()) {
                Aviso(kInicialInvalida);
                return Recusa(CampoPesquisa::DataInicial);
            }
            const QDate fim = regional().leData(e.dataFinal);
            if (!fim.isValid()) {
                Aviso(kFinalInvalida);
                return Recusa(CampoPesquisa::DataFinal);
            }
            if (fim < ini) {
                Aviso(kFinalAnterior);
                // A final day before the initial one sends the user back to the initial box, not
                // the final one.
                return Recusa(CampoPesquisa::DataInicial);
            }
        }
        // Only a box that holds exactly its prompt text becomes an empty field; any other text
        // goes into the filter as shown.
        f2 = e.dataInicial == QLatin1String("__/__/____") ? QString() : e.dataInicial;
        f3 = e.dataFinal == QLatin1String("__/__/____") ? QString() : e.dataFinal;
        break;
    case MascaraPeriodo::Meses:
        if (!inicialVazia) {
            if (!ValidaMesAno(e.dataInicial))
                return Recusa(CampoPesquisa::DataInicial);
            if (!ValidaMesAno(e.dataFinal))
                return Recusa(CampoPesquisa::DataFinal);
            if (AnoMes(e.dataFinal) < AnoMes(e.dataInicial)) {
                Aviso(kFinalAnterior);
                return Recusa(CampoPesquisa::DataInicial);
            }
        }
        f2 = e.dataInicial == QLatin1String("__/____") ? QString() : e.dataInicial;
        f3 = e.dataFinal == QLatin1String("__/____") ? QString() : e.dataFinal;
        break;
    // No period: f2 and f3 stay empty, so the filter still has its two period fields, empty.
    case MascaraPeriodo::Outra:
        break;
    }

    // For example, number "12" with months "01/2024" to "03/2024" gives "12", Chr128, "01/2024",
    // Chr128, "03/2024".
    QString filtro = e.numero + Chr128() + f2 + Chr128() + f3;
    if (e.identificacao) {
        if (TemSeparador(e.matricula, QStringLiteral("Matrícula")))
            return Recusa(CampoPesquisa::Matricula);
        if (TemSeparador(e.nome, QStringLiteral("Nome")))
            return Recusa(CampoPesquisa::Nome);
        // The pattern uses the trimmed name, while ValidaCaracteres checks the name as typed.
        const QString nome = e.nome.trimmed();
        if (!nome.isEmpty()) {
            QString campo = QStringLiteral("Nome");
            if (!ValidaCaracteres(e.nome, campo))
                return Recusa(CampoPesquisa::Nome);
        }
        // A name without '*' is wrapped: "Silva" becomes "*Silva*", and an empty name becomes
        // "**". A name with its own '*' is used trimmed, as typed.
        const QString padrao =
            e.nome.contains(QLatin1Char('*')) ? nome : QLatin1Char('*') + nome + QLatin1Char('*');
        filtro += Chr128() + e.matricula + Chr128() + padrao;
    }
    ResultadoPesquisa r;
    r.ok = true;
    r.filtro = filtro;
    return r;
}

bool GravaFiltroPesquisa(const QString& sObjeto, const QString& filtro) {
    QString* g = FiltroDaPasta(sObjeto);
    if (!g)
        return false;
    *g = filtro;
    return true;
}

} // namespace zub
