// The billing-file reports of any billing file, generated here or elsewhere: loading the file
// into temporary rows (`Tmp` = 1) of the billing tables of its kind and filling the staging
// table of its relation report (ImportaArquivo), and reading it for its one-page summary
// (LeResumo). Both give back what the report window is to show; the windows only show it.
//
// Error style: every step that fails goes to the error window (TrataErro) under the name the
// caller passes on, "Repetir" running that step again; a load the user gives up is rolled
// back whole, so the previous temporary and staging rows stay as they were. Opening the file
// (before the first step) raises zub::Erro.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zub::relatorios {

// The kinds of billing file, by the last four characters of the path: ".025", ".035" (also
// ".TXT" in any case), ".055", ".075", ".085", compared exactly; any other is Nenhum.
enum class TipoArquivo {
    Nenhum,
    Consulta,
    AtendimentoComplementar,
    ProntoAtendimento,
    ContaHospitalar,
    ContaAmbulatorial
};
TipoArquivo TipoDoCaminho(const QString& caminho);
// The extension as the reports name the kind (".035" for ".txt"); the path's last four
// characters for Nenhum.
QString ExtensaoDoCaminho(const QString& caminho);

// A CPF or CNPJ of a header as shown: the 14 digits with the CNPJ mask when they carry valid
// CNPJ check digits, else the last 11 with the CPF mask; `rotulo` "CNPJ" or "CPF".
struct Documento {
    QString digitos14;
    QString formatado;
    QString rotulo;
};
Documento DocumentoDoCabecalho(const QString& campo);

// What the report window is given: its caption, the template, the named values in order,
// the bills' copies to print (1: those loaded from a file) and the zoom.
struct PedidoRelatorio {
    QString legenda;
    QString modelo;
    QList<QPair<QString, QString>> formulas;
    std::optional<int> selecaoTmp;
    std::optional<int> zoom;
    QString formula(const QString& nome) const;
};

// The named value that reports carry when the reading stopped at an empty line: how many
// lines of the file were left unread after it.
inline const QString FormulaLinhasNaoLidas = QStringLiteral("LinhasNaoLidas");

enum class FimCarga {
    SemRegras,  // an extension of no kind: nothing loaded
    SemDados,   // nothing to report; the user was told
    Corrompido, // a bill line before the first designativo; the user was told
    Desistiu,   // an error the user gave up on; all rolled back
    Carregado,  // loaded and staged: show `relatorio`
};

struct ResultadoCarga {
    FimCarga fim = FimCarga::SemRegras;
    PedidoRelatorio relatorio;
    qint64 linhasLidas = 0;    // records after the header
    qint64 linhasNaoLidas = 0; // non-empty lines after the first empty line
};

// Loads the billing file at `caminho` for its relation report, inside one transaction of the
// workspace: deletes the kind's temporary rows, writes one temporary row per designativo and
// line, refills the staging table (`TempRelacao` or `TempRelacaoConta`) when something was
// loaded. Drives the progress window's bar and closes it at the end of the reading. Shows
// "Nenhum dado foi carregado para relatório." and "Arquivo corrompido. Impossível
// continuar." itself.
ResultadoCarga ImportaArquivo(const QString& caminho);

// The provider's data the summary prints beside the file's.
struct InfoPrestador {
    QString cidade;
    QString endereco;
    QString telefone;
    QString respInfo;
};
// Asks the user for the provider's data (the provider-information window), the fields
// filled with `info`; false when the user cancelled.
using PedeInfoPrestador = std::function<bool(InfoPrestador& info)>;

// Reads the billing file at `caminho` for its summary: the header, the provider's data of
// the provider database (asking through `pede` when the file is another provider's or the
// data are incomplete), the count, value total and period of its notes or bills. Nothing
// when the user cancelled, when an error was given up on, or when there was nothing to
// summarise (the user was told: "Nenhum dado foi carregado para resumo.").
std::optional<PedidoRelatorio> LeResumo(const QString& caminho, const PedeInfoPrestador& pede);

// The names in `nomes` that the diskette summary accepts: the last three characters,
// upper-cased, "TXT", "025", "035", "055", "075" or "085", and not a critique marker
// ("CRITICOK." + one of them), in the order given.
QStringList ArquivosResumiveis(const QStringList& nomes);

} // namespace zub::relatorios
