/*
 * Describes consultation notes (record type 25): the field tables of the header window and the
 * line dialog, the kind, the checks of OK, the refusals of adding a line, and the conversion and
 * checks of one line. Field names come from campos_consulta, so a refusal points at the same
 * object name the tables define. A line's day is checked against the header's period, which the
 * dialog must pass in as "MM/YYYY", and CriticaConsulta stops at the first line rule that refuses.
 */
#include "program/notes/NotaConsulta.h"

#include "program/notes/CamposConsulta.h"

#include "plataforma/Texto.h"
#include "program/core/rotinas/FuncoesDatas.h"
#include "program/core/rotinas/FuncoesDigitos.h"

namespace zub {

using namespace campos_consulta;

// The mask's blank character is "_", so an untouched field reads "__/____", the exact text
// PodeAdicionarLinha treats as no period.
Campo CampoMesAno(const QString& legenda) {
    return {.nome = MesAno,
            .legenda = legenda,
            .largura = 7,
            .tipo = TipoEntrada::Mascara,
            .mascara = QStringLiteral("99/9999;_")};
}

// Width and maximum length are both `digits`, so with 3 the field holds at most "999", typed as
// digits only.
Campo CampoNumero(const QString& legenda, int digitos) {
    return {.nome = Numero,
            .legenda = legenda,
            .largura = digitos,
            .filtro = FiltroTecla::Digitos,
            .tamanhoMaximo = digitos,
            .alinhaDireita = true};
}

// Built once on the first call and shared by every later caller.
const TabelaCampos& CamposConsulta() {
    static const TabelaCampos t = {CampoMesAno(QStringLiteral("&Mês/Ano:")),
                                   CampoNumero(QStringLiteral("&Nº da Nota:"), 3)};
    return t;
}

// Matrícula takes up to 13 digits and the day 2; the name takes any 45 characters, left to the
// line rules to vet.
const TabelaCampos& CamposLinhaConsulta() {
    static const TabelaCampos t = {
        {.nome = Nome, .legenda = QStringLiteral("&Nome:"), .largura = 45, .tamanhoMaximo = 45},
        {.nome = Matricula,
         .legenda = QStringLiteral("&Matrícula:"),
         .largura = 13,
         .filtro = FiltroTecla::Digitos,
         .tamanhoMaximo = 13,
         .alinhaDireita = true},
        {.nome = Dia,
         .legenda = QStringLiteral("&Dia do Atendimento:"),
         .largura = 2,
         .filtro = FiltroTecla::Digitos,
         .tamanhoMaximo = 2},
    };
    return t;
}

const TipoNota& TipoConsulta() {
    // The immediately invoked lambda fills the kind once; its column order Dia, Matricula, Nome is
    // the order ColunaDia, ColunaMatricula and ColunaNome index.
    static const TipoNota t = [] {
        TipoNota t;
        t.tr = 25;
        t.tabelaLinhas = QStringLiteral("NotaLan25");
        t.colunas = {
            {QStringLiteral("Dia"), TipoColunaNota::Inteiro, 2, true},
            {QStringLiteral("Matricula"), TipoColunaNota::Numero, 13, false},
            {QStringLiteral("Nome"), TipoColunaNota::Texto, 0, false},
        };
        // At most 30 lines, and the note number in three digits.
        t.limite = 30;
        t.digitosNumero = 3;
        t.pasta = PastaConsulta;
        return t;
    }();
    return t;
}

const RegrasNota& RegrasConsulta() {
    static const RegrasNota r = {
        regras::NumeroVazio(QStringLiteral("número vazio"), Numero,
                            QStringLiteral("Informe o número da nota.")),
        regras::NumeroNaoPositivo(QStringLiteral("número zero"), Numero,
                                  QStringLiteral("O número da nota não pode ser zero.")),
        regras::Periodo(QStringLiteral("período"), MesAno),
        regras::Validade(QStringLiteral("validade"), 25, MesAno,
                         QStringLiteral("Validade do período inválida")),
        regras::DiasDasLinhas(QStringLiteral("dias das linhas"), Lista, ColunaDia, TituloConsulta,
                              QStringLiteral("Data de consulta (")),
        regras::SemLinhas(QStringLiteral("sem linhas"), Lista, QStringLiteral("Informe os lançametos.")),
        regras::Duplicada(
            QStringLiteral("nota repetida"), 25, Numero,
            QStringLiteral("Já existe uma consulta médica correspondente a este número, mês e ano.")),
    };
    return r;
}

// Returns at most one refusal, checked in this order; a period typed only in part, such as
// "03/____", passes here and fails later in the line's day check.
Recusas PodeAdicionarLinha(const NotaEmEdicao& nota) {
    if (nota.mesAno == QLatin1String("__/____"))
        return {Recusa::Aviso(QStringLiteral("Informe o Mês/Ano."))};
    if (nota.numero.isEmpty())
        return {Recusa::Aviso(QStringLiteral("Informe o Número da Nota."))};
    if (nota.linhas.cheia())
        return {Recusa::Campo(
            Lista,
            QStringLiteral("Você não pode mais adicionar, pois a quantidade máxima de lançamentos atingida."),
            QStringLiteral("Consultas Médicas"), false)};
    return {};
}

// Val's value is cut to int and padded, so a typed "7" is listed as "07"; the three values follow
// ColunaDia, ColunaMatricula, ColunaNome.
QStringList LinhaConsulta::colunas() const {
    const int d = static_cast<int>(Val(dia));
    return {QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')), matricula, nome};
}

LinhaConsulta LinhaConsulta::De(const LinhaNota& l) {
    // value() yields an empty string for a missing position, and the brace list fills nome,
    // matricula, dia in the struct's declared order.
    return {l.colunas.value(ColunaNome), l.colunas.value(ColunaMatricula), l.colunas.value(ColunaDia)};
}

// Every rule receives the header's period, though only the day rule uses it.
const QList<RegraLinhaConsulta>& RegrasLinhaConsulta() {
    using R = std::optional<Recusa>;
    static const QList<RegraLinhaConsulta> r = {
        {QStringLiteral("nome vazio"),
         [](const LinhaConsulta& l, const QString&) -> R {
             // Trimmed, so a name of spaces alone is refused; the matrícula rule below tests the
             // text as typed.
             if (l.nome.trimmed().isEmpty())
                 return Recusa::Campo(Nome, QStringLiteral("Informe o nome."), TituloConsulta, false);
             return std::nullopt;
         }},
        {QStringLiteral("caracteres do nome"),
         [](const LinhaConsulta& l, const QString&) -> R {
             return regras_linha::CaracteresNome(Nome, l.nome);
         }},
        {QStringLiteral("matrícula vazia"),
         [](const LinhaConsulta& l, const QString&) -> R {
             if (l.matricula.isEmpty())
                 return Recusa::Campo(Matricula, QStringLiteral("Informe a Matrícula."), TituloConsulta,
                                      false);
             return std::nullopt;
         }},
        {QStringLiteral("matrícula inválida"),
         [](const LinhaConsulta& l, const QString&) -> R {
             return regras_linha::MatriculaInvalida(Matricula, l.matricula, TituloConsulta);
         }},
        {QStringLiteral("dia"),
         [](const LinhaConsulta& l, const QString& mesAno) -> R {
             // The day and period form a full date for TestaData: day "5" with period "03/2024"
             // gives "05/03/2024".
             const int d = static_cast<int>(Val(l.dia));
             if (!TestaData(QStringLiteral("%1/").arg(d, 2, 10, QLatin1Char('0')) + mesAno))
                 return Recusa::Campo(Dia, QStringLiteral("Dia inválido."), TituloConsulta);
             return std::nullopt;
         }},
    };
    return r;
}

Recusas CriticaConsulta(const LinhaConsulta& linha, const QString& mesAno) {
    return PrimeiraRecusa(RegrasLinhaConsulta(), linha, mesAno);
}

} // namespace zub
