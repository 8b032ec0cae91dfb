/*
 * Holds the checks a bill and its lines must pass before saving. Each check returns the first
 * refusal it meets, naming the field or list row to focus, and returns nothing when all pass.
 * CriticaConta checks the header in form order, then the period through CriticaPeriodoConta, then
 * that every line's date falls within the period. The fee, expense and service line checks also go
 * field by field. RegraCaixaOpcional and RegraCaixaObrigatoria match a typed code against a box's
 * entries and rewrite the box's selection and text, so a line that passes carries the chosen
 * entry. Lookups of codes go through ConsultasConta.
 */
#include "program/bills/Criticas.h"

#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/core/TextoTransportavel.h"
#include "program/core/bd/Entrega.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/core/rotinas/FuncoesNumeros.h"

#include <optional>

namespace zub {

namespace {

bool Branco(const QString& s) {
    return s.trimmed().isEmpty();
}

// A refusal of a field of the header (page 0).
Recusa Cab(const QString& campo, const QString& msg, const QString& titulo, bool seleciona) {
    // Page 0 is the header page, so the form switches to it before focusing the field.
    return Recusa::Campo(campo, msg, titulo, seleciona).naAba(0);
}

// The attendance guide gives day 1 of the month of its characters 3-4 in the year of its
// characters 1-2; nothing when that is no date.
std::optional<int> AnoDaGuia(const QString& guia) {
    const QString ano = guia.left(2);
    const QString mes = guia.mid(2, 2);
    const auto digitos = [](const QString& s) {
        if (s.isEmpty())
            return false;
        for (QChar ch : s)
            if (!EhDigito(ch))
                return false;
        return true;
    };
    if (!digitos(ano) || !digitos(mes))
        return std::nullopt;
    const int m = mes.toInt();
    if (m < 1 || m > 12)
        return std::nullopt;
    const int a = ano.toInt();
    // Two-digit years above 30 map to 19xx and the rest to 20xx. For example, "95..." gives 1995,
    // "26..." gives 2026, and a month "13" gives nothing.
    return a > 30 ? 1900 + a : 2000 + a;
}

QDate DataDaLinha(const QString& texto) {
    // A line date that does not read as a date raises an error rather than a refusal.
    const QDate d = regional().leData(texto);
    if (!d.isValid())
        throw Erro(erros::TipoIncompativel, TextoErroPadrao(erros::TipoIncompativel) +
                                                QStringLiteral(": data \"") + texto + QLatin1Char('"'));
    return d;
}

// Val of "0" followed by the text: empty and negative texts read 0.
double ComZero(const QString& s) {
    return Val(QStringLiteral("0") + s);
}

bool DigitoOk(const QString& codigo) {
    // A blank code fails before its mod-11 check digit is tested.
    return !Branco(codigo) && ConfereDigitoMod11(codigo, true);
}

bool CpfOk(const QString& s) {
    // The validation routine takes a modifiable string, so it works on a copy and the line's text
    // stays as typed.
    QString copia = s;
    return ValidaCPFCGC(copia);
}

bool ValorGrande(const QString& s) {
    QString copia = s;
    // More than nine digits in the value text refuses it.
    return ContaDigitos(copia) > 9;
}

} // namespace

// The order of the rules is: start empty, start invalid, end empty, end invalid, end after today,
// start after end, and then a span over 120 days. For example, 2026-01-01 to 2026-05-01 is 120
// days and passes, while to 2026-05-02 it is refused on the start field.
std::optional<Recusa> CriticaPeriodoConta(const CampoData& inicio, const CampoData& fim, const QDate& hoje) {
    const QString cInicio = QStringLiteral("txtDataInicio");
    const QString cFim = QStringLiteral("txtDataFinal");
    const auto recusa = [&](const QString& campo, const QString& msg, bool seleciona) {
        // The title is left empty here; CriticaConta gives the refusal the bill's title.
        return std::optional<Recusa>(Cab(campo, msg, QString(), seleciona));
    };
    if (inicio.texto.isEmpty())
        return recusa(cInicio, QStringLiteral("Informe a data inicial."), false);
    if (!inicio.valida)
        return recusa(cInicio, QStringLiteral("Data Inicial inválida."), true);
    if (fim.texto.isEmpty())
        return recusa(cFim, QStringLiteral("Informe a data final."), false);
    if (!fim.valida)
        return recusa(cFim, QStringLiteral("Data Final inválida."), true);
    if (fim.data > hoje)
        return recusa(cFim, QStringLiteral("Data Final não pode ser posterior à atual."), true);
    if (inicio.data > fim.data)
        return recusa(cFim, QStringLiteral("Data final não pode ser anterior à data inicial."), true);
    if (inicio.data.daysTo(fim.data) > 120)
        return recusa(
            cInicio,
            QStringLiteral("A diferença entra a data inicial e final não deve ultrapassar 120 dias."), true);
    return std::nullopt;
}

Recusas CriticaConta(const Conta& conta, ConsultasConta& consultas, const QDate& hoje) {
    const CabecalhoConta& h = conta.cabecalho;
    const QString titulo = conta.tipo().titulo;
    const auto recusa = [&](const QString& campo, const QString& msg, bool seleciona) {
        return Recusas{Cab(campo, msg, titulo, seleciona)};
    };
    // The bill number is checked only when a new bill is being entered.
    if (conta.inclusao) {
        if (Branco(h.numero))
            return recusa(QStringLiteral("txtNumeroNota"), QStringLiteral("Informe o número da nota."),
                          false);
        // Val reads "0", "abc" and "-3" as 0 or less, so all of them are refused.
        if (!(Val(h.numero) > 0))
            return recusa(QStringLiteral("txtNumeroNota"),
                          QStringLiteral("O número da nota não pode ser zero."), false);
    }
    const QString guia = QStringLiteral("txtGuiaAtendimento");
    if (h.guia.isEmpty())
        return recusa(guia, QStringLiteral("Informe a guia de atendimento."), false);
    const std::optional<int> anoGuia = AnoDaGuia(h.guia);
    // The form the guide must take, with an example of this year.
    const QString guiaInvalida =
        QStringLiteral("Formato da guia de atendimento inválido. A guia tem 6 dígitos no formato AAMMSS: ano "
                       "(2 dígitos, de 1990 até o ano atual), mês (01 a 12) e sequência (01 a 99); por "
                       "exemplo, %1.")
            .arg(QStringLiteral("%1").arg(hoje.year() % 100, 2, 10, QLatin1Char('0')) +
                 QStringLiteral("0101"));
    // With today in 2026, "261105" passes. "270101" (2027) is refused, as are "891201" (1989),
    // "261100" (sequence 00) and "311201" (read as 1931).
    if (!anoGuia || *anoGuia < 1990 || *anoGuia > hoje.year() || h.guia.right(2) == QLatin1String("00"))
        return recusa(guia, guiaInvalida, false);
    // A motive is required only while its list is shown.
    if (h.motivoVisivel && h.motivoIndice < 0)
        return recusa(QStringLiteral("cboMotivoCobranca"), QStringLiteral("Motivo da Cobrança inválido."),
                      false);
    if (Branco(h.cid))
        return recusa(QStringLiteral("txtCID"),
                      QStringLiteral("Informe a Classificação Internacional de Doenças."), false);
    // Until the disease-code list is imported no code can be found: say so, not that the code
    // is wrong.
    if (consultas.TabelaCIDVazia())
        return recusa(QStringLiteral("txtCID"), TextoCIDNaoInstalado(), false);
    if (!consultas.ExisteCID(h.cid))
        return recusa(QStringLiteral("txtCID"),
                      QStringLiteral("Classificação Internacional de Doenças inválida."), true);
    if (std::optional<Recusa> r = CriticaPeriodoConta(h.inicio, h.fim, hoje)) {
        r->titulo = titulo;
        return {*r};
    }
    if (h.matricula.isEmpty())
        return recusa(QStringLiteral("txtMatricula"), QStringLiteral("Informe a matrícula."), false);
    // ValidaMatricula takes a modifiable string, so it gets a copy and the typed number stays as
    // it is.
    QString matricula = h.matricula;
    if (!ValidaMatricula(matricula))
        return recusa(QStringLiteral("txtMatricula"), QStringLiteral("Matrícula inválida."), true);
    if (Branco(h.nome))
        return recusa(QStringLiteral("txtNome"), QStringLiteral("Informe o nome."), false);
    if (h.nome.contains(QLatin1Char('|')) || h.nome.contains(QLatin1Char('\'')))
        return Recusas{Cab(QStringLiteral("txtNome"),
                           QStringLiteral("O campo Nome não pode conter os caracteres | ou '"),
                           QStringLiteral("Caracteres Inválidos"), true)};
    // The refusal from the text check is moved onto the header page, keeping its field, message
    // and title.
    if (const auto r = RecusaTextoIntransportavel(QStringLiteral("txtNome"), QStringLiteral("Nome"), h.nome))
        return Recusas{Cab(r->campo, r->mensagem, r->titulo, true)};

    struct RegraLista {
        ListaConta lista;
        const char* controle;
        const char* mensagem;
    };
    // Each list refuses on its own control with its own message. The page it points to is the
    // list's index plus 1, so fees, expenses and services each go to a page after the header.
    static const RegraLista regras[] = {
        {ListaConta::Honorarios, "lvwHonorariosProfissionais",
         "Não foi possível gravar os dados, pois existe um honorário fora do período da conta."},
        {ListaConta::Despesas, "lvwDespesas",
         "Não foi possível gravar os dados, pois existe uma despesa fora do período da conta."},
        {ListaConta::Servicos, "lvwServicosComplementares",
         "Não foi possível gravar os dados, pois existe um serviço fora do período da conta."},
    };
    for (const RegraLista& r : regras) {
        const ListaLinhasConta& l = conta.lista(r.lista);
        for (int i = 0; i < l.tamanho(); ++i) {
            // A line counts as out of the period when its date is before the start or after the
            // end; both ends are inclusive. The first such row is reported, with the lists taken
            // in the order fees, expenses, services.
            const QDate d = DataDaLinha(l.linha(i).celula(ColunaDataInicio));
            if (h.inicio.data > d || h.fim.data < d) {
                Recusa rc = Recusa::Linha(QString::fromLatin1(r.controle), i, QString::fromUtf8(r.mensagem),
                                          titulo, int(r.lista) + 1);
                rc.selecionaTexto = false;
                return {rc};
            }
        }
    }
    return {};
}

bool RegraCaixaOpcional(CaixaCodigo& c) {
    // A blank box is written as "00" and passes without being matched against the entries.
    if (Branco(c.texto)) {
        c.texto = QStringLiteral("00");
        return true;
    }
    return RegraCaixaObrigatoria(c);
}

bool RegraCaixaObrigatoria(CaixaCodigo& c) {
    // Each entry is read as a signed number and compared with the typed text's value. The first
    // equal entry is selected and its text replaces what was typed. With no match, the box is left
    // unchanged and the check fails; an entry that does not read as a number raises an error.
    const double alvo = Val(c.texto);
    for (int i = 0; i < c.entradas.size(); ++i) {
        const std::optional<NumeroLido> n = LeNumero(c.entradas.at(i));
        if (!n)
            throw Erro(erros::TipoIncompativel, TextoErroPadrao(erros::TipoIncompativel) +
                                                    QStringLiteral(": \"") + c.entradas.at(i) +
                                                    QLatin1Char('"'));
        if ((n->negativo ? -n->valor : n->valor) == alvo) {
            c.selecionada = i;
            c.texto = c.entradas.at(i);
            return true;
        }
    }
    return false;
}

namespace {
// The rules a line check shares: the start date first.
std::optional<Recusa> Data(const CampoData& d, const QString& titulo) {
    // A blank start refuses without selecting the text, while an invalid one uses Recusa::Campo's
    // default selection.
    if (Branco(d.texto))
        return Recusa::Campo(QStringLiteral("txtDataInicio"), QStringLiteral("Informe a data de inicio."),
                             titulo, false);
    if (!d.valida)
        return Recusa::Campo(QStringLiteral("txtDataInicio"), QStringLiteral("Data de inicio inválida."),
                             titulo);
    return std::nullopt;
}
} // namespace

Recusas CriticaHonorarios(LinhaHonorario& l) {
    const QString& t = TituloHonorario;
    const auto r = [&](const char* campo, const char* msg, bool sel = true) {
        return Recusas{Recusa::Campo(QString::fromLatin1(campo), QString::fromUtf8(msg), t, sel)};
    };
    // Fee days and occurrences are refused only when empty, whereas expenses and services refuse
    // any text that reads as 0.
    if (auto d = Data(l.inicio, t))
        return {*d};
    if (l.dias.isEmpty())
        return r("txtDiasHonor", "Informe a quantidade de dias consecutivos.", false);
    if (l.ocorrencias.isEmpty())
        return r("txtOcorrHonor", "Informe a quantidade de ocorrências.", false);
    if (l.codigo.isEmpty())
        return r("txtCodHonorarioHonor", "Informe o código de honorário.", false);
    if (!DigitoOk(l.codigo))
        return r("txtCodHonorarioHonor", "Código de Honorário inválido.");
    if (Branco(l.cgcCpf))
        return r("txtCGCCPFHonor", "Informe o CGC/CPF do prestador.", false);
    if (!CpfOk(l.cgcCpf))
        return r("txtCGCCPFHonor", "CGC ou CPF não é válido.");
    // Blank optional boxes become "00" in the line itself.
    if (!RegraCaixaOpcional(l.auxiliar))
        return r("cboCodMedicoAux", "Código de Médicos Auxiliares inválido.");
    if (!RegraCaixaOpcional(l.urgencia))
        return r("cboCodUrgencia", "Código de Urgência inválido.");
    if (ComZero(l.valor) == 0)
        return r("txtValorHonor", "Informe o valor.");
    if (ValorGrande(l.valor))
        return r("txtValorHonor", "Valor não pode ter mais de 11 dígitos.");
    // Access routes are required, so a blank text reads 0 and passes only if some entry's value is
    // 0.
    if (!RegraCaixaObrigatoria(l.viasAcesso))
        return r("cboCodViaAcesso", "Via de Acesso inválido.");
    return {};
}

Recusas CriticaDespesas(LinhaDespesa& l, int iTipo, ConsultasConta& consultas) {
    // The expense title depends on the bill's kind.
    const QString t = TipoDeConta(iTipo).tituloDespesa;
    const auto r = [&](const char* campo, const char* msg, bool sel = true) {
        return Recusas{Recusa::Campo(QString::fromLatin1(campo), QString::fromUtf8(msg), t, sel)};
    };
    if (auto d = Data(l.inicio, t))
        return {*d};
    if (ComZero(l.dias) == 0)
        return r("txtDias", "Informe a quantidade de dias consecutivos.");
    if (ComZero(l.ocorrencias) == 0)
        return r("txtOcorr", "Informe a quantidade de ocorrências.");
    if (Branco(l.codigo))
        return r("txtCodigo", "Informe o código de despesa.", false);
    if (!DigitoOk(l.codigo))
        return r("txtCodigo", "Código de Despesa inválido.");
    if (ComZero(l.valor) == 0)
        return r("txtValor", "Informe o valor.");
    if (ValorGrande(l.valor))
        return r("txtValor", "Valor não pode ter mais de 11 dígitos.");
    if (Val(l.codigo) == 701) {
        if (Branco(l.brasindice))
            return r("txtBrasindi", "Informe o código de BRASÍNDICE.");
        // Only the lengths that the save can store pass; the code is cut from the trimmed text.
        const auto partes = DivideBrasindice(l.brasindice.trimmed());
        // For example, " abc1234xyz " is trimmed to 10 characters and looked up as "ABC", "1234",
        // "XYZ". A code whose length has no split is refused without any lookup.
        if (!partes || !consultas.ExisteBrasindice((*partes)[0], (*partes)[1], (*partes)[2]))
            return r("txtBrasindi", "Código de BRASÍNDICE inválido.");
    }
    if (!RegraCaixaOpcional(l.urgencia))
        return r("cboCodUrgencia", "Código de Urgência inválido.");
    // For expenses the CGC/CPF may be left empty, but text made only of spaces is not empty and is
    // checked.
    if (!l.cgcCpf.isEmpty() && !CpfOk(l.cgcCpf))
        return r("txtCGCCPFDesp", "CGC/CPF inválido.");
    return {};
}

Recusas CriticaServicos(LinhaServico& l) {
    const QString& t = TituloServicos;
    const auto r = [&](const char* campo, const char* msg, bool sel = true) {
        return Recusas{Recusa::Campo(QString::fromLatin1(campo), QString::fromUtf8(msg), t, sel)};
    };
    if (auto d = Data(l.inicio, t))
        return {*d};
    if (ComZero(l.dias) == 0)
        return r("txtDiasServ", "Informe a quantidade de dias consecutivos.");
    if (ComZero(l.ocorrencias) == 0)
        return r("txtOcorrServ", "Informe a quantidade de ocorrências.");
    if (Branco(l.codigo))
        return r("txtCodServicosServ", "Informe o código de serviços.", false);
    // For services, the order differs from fees: the value comes before the CGC/CPF, and the
    // CGC/CPF is required.
    if (!DigitoOk(l.codigo))
        return r("txtCodServicosServ", "Código de Serviços inválido.  ");
    if (ComZero(l.valor) == 0)
        return r("txtValorServ", "Informe o valor.", false);
    if (ValorGrande(l.valor))
        return r("txtValorServ", "Valor não pode ter mais de 11 dígitos.");
    if (Branco(l.cgcCpf))
        return r("txtCGCCPFServ", "Informe o CGC/CPF do prestador.", false);
    if (!CpfOk(l.cgcCpf))
        return r("txtCGCCPFServ", "CGC ou CPF não é válido.");
    if (!RegraCaixaOpcional(l.urgencia))
        return r("cboCodUrgencia", "Código de Urgência inválido.");
    return {};
}

} // namespace zub
