// The bill relations ("RelacaoContaHospitalar.Rpt", "RelacaoContaAmbulatorial.Rpt"): every
// staged line of `TempRelacaoConta` under its bill, joined with the bill's header
// (`ContaHospitalar` or `ContaAmbulatorial`) of the copies the caller selected (stored or
// loaded from a file); per bill the fees, then each expense sheet, then each service sheet,
// with their totals, the materials-and-medicines total of the sheets whose codes the
// parametrisation lists, the bill's total, and the relation's totals at the end.
#include "program/core/relatorios/LayoutsComuns.h"
#include "program/reports/relatorios/LayoutsReports.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <numeric>
#include <tuple>
#include <vector>

namespace zub::layout {
namespace {

using ChaveConta = std::tuple<qint64, qint64, qint64>; // year, month, number

// Indexes the header table by bill so that each staged line finds its header in one lookup.
struct Cabecalhos {
    QHash<QString, qsizetype> linhas; // "ano/mes/numero" -> row of the header table
    // Turns a bill into a text key, for example year 2026, month 11, number 42 gives "2026/11/42".
    // Both tables build the key from valores::Inteiro, so their keys compare equal.
    static QString chave(qint64 ano, qint64 mes, qint64 numero) {
        return QStringLiteral("%1/%2/%3").arg(ano).arg(mes).arg(numero);
    }
};

// A blank cell prints as nothing rather than as whatever valores::Inteiro makes of it. Any other
// value prints as a plain number.
QString Numero(const QVariant& v) {
    return valores::Texto(v).trimmed().isEmpty() ? QString() : QString::number(valores::Inteiro(v));
}

// Picks the heading from the record type's last digit. For example, TR "76" with sheet "03" gives
// "Despesas - Folha 03". Fee rows ignore the sheet, so all fee rows of a bill share one heading
// and one section.
QString Secao(const QString& tr, const QString& folha) {
    if (tr.endsWith(QLatin1Char('5')))
        return QStringLiteral("Honorários");
    if (tr.endsWith(QLatin1Char('6')))
        return QStringLiteral("Despesas - Folha ") + folha;
    if (tr.endsWith(QLatin1Char('7')))
        return QStringLiteral("Serviços - Folha ") + folha;
    return QStringLiteral("Registro ") + tr + QStringLiteral(" - Folha ") + folha;
}

} // namespace

// `hospitalar` picks the header table. `d.selecaoTmp`, when set, restricts the bills to the header
// rows whose Tmp matches.
Documento RelacaoContas(const DescricaoRelatorio& d, const FonteDados& dados, bool hospitalar) {
    const Tabela t = dados.tabela(QStringLiteral("TempRelacaoConta"));
    const Tabela h =
        dados.tabela(hospitalar ? QStringLiteral("ContaHospitalar") : QStringLiteral("ContaAmbulatorial"));

    // The bill headers of the selected copies; staged lines of a bill without such a header
    // are not printed, as a relation joined to the header table with its selection.
    Cabecalhos cab;
    {
        const int hTmp = h.coluna(QStringLiteral("Tmp")), hAno = h.coluna(QStringLiteral("Ano")),
                  hMes = h.coluna(QStringLiteral("Mes")), hNum = h.coluna(QStringLiteral("Numero"));
        for (qsizetype i = 0; i < h.tamanho(); ++i) {
            // With no selection, every header row counts.
            if (d.selecaoTmp && valores::Inteiro(h.valor(i, hTmp)) != *d.selecaoTmp)
                continue;
            const QString k =
                Cabecalhos::chave(valores::Inteiro(h.valor(i, hAno)), valores::Inteiro(h.valor(i, hMes)),
                                  valores::Inteiro(h.valor(i, hNum)));
            // When several selected headers share a year, month and number, the first row in table
            // order is the one used.
            if (!cab.linhas.contains(k))
                cab.linhas.insert(k, i);
        }
    }
    // Looks the header column up by name on every call. It serves the few per-bill fields printed
    // in the bill header.
    auto hv = [&](qsizetype linha, const char* coluna) {
        return h.valor(linha, QString::fromLatin1(coluna));
    };

    const int cAno = t.coluna(QStringLiteral("Ano")), cMes = t.coluna(QStringLiteral("Mes")),
              cNota = t.coluna(QStringLiteral("NroNota")), cTr = t.coluna(QStringLiteral("TR")),
              cFolha = t.coluna(QStringLiteral("Folha")), cSeq = t.coluna(QStringLiteral("Sequencia")),
              cMesIni = t.coluna(QStringLiteral("MesInicio")),
              cDiaIni = t.coluna(QStringLiteral("DiaInicio")),
              cCodigo = t.coluna(QStringLiteral("CodigoAtividade")),
              cDias = t.coluna(QStringLiteral("NumDias")), cOcorr = t.coluna(QStringLiteral("OcorrDia")),
              cCgc = t.coluna(QStringLiteral("CgcCpf")), cAux = t.coluna(QStringLiteral("Auxiliares")),
              cVias = t.coluna(QStringLiteral("ViasAcesso")), cUrg = t.coluna(QStringLiteral("Urgencia")),
              cValor = t.coluna(QStringLiteral("Valor")), cLabo = t.coluna(QStringLiteral("BI_Labo")),
              cMedi = t.coluna(QStringLiteral("BI_Medi")), cApre = t.coluna(QStringLiteral("BI_Apre")),
              cDsDesp = t.coluna(QStringLiteral("DsDespesa")),
              cAprDesc = t.coluna(QStringLiteral("Apr_Desc")),
              cMedDesc = t.coluna(QStringLiteral("Med_Desc")),
              cDsHon = t.coluna(QStringLiteral("DsHonorario"));
    auto inteiro = [&](qsizetype i, int col) { return valores::Inteiro(t.valor(i, col)); };
    auto texto = [&](qsizetype i, int col) { return valores::Texto(t.valor(i, col)).trimmed(); };

    // Bills by period and number; within a bill fees, expense sheets, service sheets, each in
    // sheet and line order.
    std::vector<qsizetype> ordem;
    // Each staged row's sort key: year, month, number, TR, sheet, sequence. std::array compares
    // them in that order, so TR 75 sorts before 76 and 77, which keeps fees ahead of expenses
    // ahead of services within a bill.
    std::vector<std::array<qint64, 6>> chaves(static_cast<std::size_t>(t.tamanho()));
    // Stays -1 for rows whose bill has no selected header. Those rows never enter `ordem`, so they
    // are never read through this vector.
    std::vector<qsizetype> cabecalhoDe(static_cast<std::size_t>(t.tamanho()), -1);
    for (qsizetype i = 0; i < t.tamanho(); ++i) {
        const auto pos =
            cab.linhas.constFind(Cabecalhos::chave(inteiro(i, cAno), inteiro(i, cMes), inteiro(i, cNota)));
        if (pos == cab.linhas.cend())
            continue;
        cabecalhoDe[static_cast<std::size_t>(i)] = pos.value();
        chaves[static_cast<std::size_t>(i)] = {inteiro(i, cAno), inteiro(i, cMes),   inteiro(i, cNota),
                                               inteiro(i, cTr),  inteiro(i, cFolha), inteiro(i, cSeq)};
        ordem.push_back(i);
    }
    // A stable sort keeps the table's order among rows with equal keys.
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) {
        return chaves[static_cast<std::size_t>(a)] < chaves[static_cast<std::size_t>(b)];
    });

    // The codes whose values are materials and medicines, per sheet record type.
    QHash<QString, QSet<QString>> codigosMatMed;
    // Only these four record types get a materials-and-medicines list. Sections of any other type
    // print no such total, and the lookup below finds an empty set for them.
    for (const QString& tr :
         {QStringLiteral("76"), QStringLiteral("77"), QStringLiteral("86"), QStringLiteral("87")}) {
        QSet<QString> s;
        // The formula is a comma-separated list. Empty entries are dropped and the others are
        // trimmed, so "10, 20,,30" gives {"10", "20", "30"}.
        for (const QString& cod :
             d.formula(QStringLiteral("CodMatMed") + tr).split(QLatin1Char(','), Qt::SkipEmptyParts))
            s.insert(cod.trimmed());
        codigosMatMed.insert(tr, s);
    }

    Paginador p(QPageLayout::Landscape, d.somenteDados);
    const QList<ColunaGrade> colunas = p.resolve({{QStringLiteral("Seq."), 24, Alinha::Direita, false},
                                                  {QStringLiteral("Data"), 32, Alinha::Centro, false},
                                                  {QStringLiteral("Código"), 50, Alinha::Esquerda, false},
                                                  {QStringLiteral("Descrição"), 0, Alinha::Esquerda, true},
                                                  {QStringLiteral("Dias"), 26, Alinha::Direita, false},
                                                  {QStringLiteral("Oc./dia"), 32, Alinha::Direita, false},
                                                  {QStringLiteral("CPF/CNPJ"), 72, Alinha::Esquerda, false},
                                                  {QStringLiteral("Aux."), 24, Alinha::Centro, false},
                                                  {QStringLiteral("Vias"), 24, Alinha::Centro, false},
                                                  {QStringLiteral("Urg."), 24, Alinha::Centro, false},
                                                  {QStringLiteral("Valor"), 66, Alinha::Direita, false}});

    const Campos prestador{{QStringLiteral("Prestador:"),
                            d.formula(QStringLiteral("CodPrestador")).trimmed() + QStringLiteral(" - ") +
                                d.formula(QStringLiteral("NomePrestador")).trimmed()},
                           {QStringLiteral("CPF/CNPJ:"), d.formula(QStringLiteral("CPFPrestador"))},
                           {QStringLiteral("Tipo:"), d.formula(QStringLiteral("TipoPrestador")).trimmed()}};
    const QString titulo = TituloDe(d);
    // The lambda captures `titulo` and `prestador` by reference. Both live until p.termina at the
    // end of this function.
    p.cabecalho = [&] { Cabecalho(p, titulo, d.emissao, prestador); };

    // -1 means no bill has been started. fechaConta relies on this to do nothing before the first
    // bill.
    qsizetype linhaConta = -1; // first staged row of the bill being printed
    QString secao;             // heading of the sheet being printed
    // Takes the bill number and period from the bill's first staged row, and the dates,
    // beneficiary and the rest from its header row. `continua` marks a repeat on a new page.
    auto cabecalhoConta = [&](bool continua) {
        const qsizetype i = linhaConta;
        const qsizetype hc = cabecalhoDe[static_cast<std::size_t>(i)];
        const QDate inicio(static_cast<int>(valores::Inteiro(hv(hc, "Ano"))),
                           static_cast<int>(valores::Inteiro(hv(hc, "Mes"))),
                           static_cast<int>(valores::Inteiro(hv(hc, "Dia"))));
        LinhaCampos(
            p,
            {{QStringLiteral("Conta:"), valores::Digitos(t.valor(i, cNota), 5) +
                                            (continua ? QStringLiteral(" (continuação)") : QString())},
             {QStringLiteral("Período:"),
              valores::Digitos(t.valor(i, cMes), 2) + QLatin1Char('/') + texto(i, cAno)},
             {QStringLiteral("Início:"), Data(inicio)},
             {QStringLiteral("Fim:"), Data(valores::Data(hv(hc, "DataFim")))}},
            Grupo);
        LinhaCampos(
            p,
            {{QStringLiteral("Beneficiário:"), valores::Digitos(hv(hc, "Matricula"), 13) +
                                                   QStringLiteral(" - ") +
                                                   valores::Texto(hv(hc, "Nome")).trimmed()},
             {QStringLiteral("Guia:"), Numero(hv(hc, "GuiaAtendimento"))},
             {QStringLiteral("CID:"), valores::Texto(hv(hc, "CID")).trimmed()},
             {QStringLiteral("Motivo:"), valores::Texto(hv(hc, "MotivoCobranca")).trimmed()},
             {QStringLiteral("Transmitida:"),
              valores::Booleano(hv(hc, "Transmitido")) ? QStringLiteral("Sim") : QStringLiteral("Não")}},
            Normal);
        p.avanca(2);
    };
    // Prints the current section's heading and the column titles. Used both when a section opens
    // and in the page continuation.
    auto cabecalhoSecao = [&] {
        p.texto(p.esquerda(), p.largura(), secao, Negrito);
        p.avanca(AlturaLinha(Negrito) + 1);
        p.titulosColunas(colunas, Normal);
    };

    p.comeca();
    qint64 contas = 0, lancamentos = 0;
    Centavos totalGeral, totalConta, honorarios, despesas, servicos, totalSecao, matMedSecao;
    QString trSecao;
    // Does nothing when no section is open. It clears `secao` at the end, so the first row of the
    // next bill always opens a fresh section, even when its heading matches the last section of
    // the previous bill.
    auto fechaSecao = [&] {
        if (secao.isEmpty())
            return;
        Campos c{{trSecao.endsWith(QLatin1Char('5')) ? QStringLiteral("Total de honorários:")
                                                     : QStringLiteral("Total da folha:"),
                  Dinheiro(totalSecao)}};
        // The materials-and-medicines total appears only for the four listed record types.
        if (codigosMatMed.contains(trSecao))
            c.append({QStringLiteral("Materiais e medicamentos:"), Dinheiro(matMedSecao)});
        p.garante(AlturaLinha(Negrito) + 4);
        LinhaCampos(p, c, Negrito);
        p.avanca(3);
        secao.clear();
    };
    auto fechaConta = [&] {
        if (linhaConta < 0)
            return;
        fechaSecao();
        // Clears the bill's continuation before its totals, so from here on the paginator no
        // longer holds this bill's header.
        p.continuacao = nullptr;
        p.garante(AlturaLinha(Grupo) + 6);
        LinhaCampos(p,
                    {{QStringLiteral("Total da conta:"), Dinheiro(totalConta)},
                     {QStringLiteral("Honorários:"), Dinheiro(honorarios)},
                     {QStringLiteral("Despesas:"), Dinheiro(despesas)},
                     {QStringLiteral("Serviços:"), Dinheiro(servicos)}},
                    Grupo);
        p.linhaInteira(1.0);
        p.avanca(8);
    };

    // With no selected bill, the loop and fechaConta do nothing. The relation's totals still print
    // as zero.
    if (ordem.empty()) {
        p.texto(p.esquerda(), p.largura(), QStringLiteral("Nenhuma conta selecionada para a relação."),
                Italico);
        p.avanca(AlturaLinha(Italico) + 4);
    }
    for (qsizetype i : ordem) {
        // The sort keeps each bill's rows together, so comparing against the bill's first row is
        // enough to spot a new bill.
        const bool novaConta = linhaConta < 0 || inteiro(i, cAno) != inteiro(linhaConta, cAno) ||
                               inteiro(i, cMes) != inteiro(linhaConta, cMes) ||
                               inteiro(i, cNota) != inteiro(linhaConta, cNota);
        if (novaConta) {
            fechaConta();
            // Reserves room for the bill header, the first section heading and a few lines, so a
            // bill header never sits alone at the foot of a page.
            p.garante(AlturaLinha(Grupo) + 2 * AlturaLinha(Normal) + AlturaLinha(Negrito) +
                      3 * AlturaLinha(Normal) + 12);
            linhaConta = i;
            ++contas;
            // The bill's sums restart. The section sums restart when the first section opens
            // below.
            totalConta = honorarios = despesas = servicos = Centavos();
            cabecalhoConta(false);
            // After a page break this repeats the bill header marked as a continuation, followed
            // by the open section's heading and column titles. It captures by reference, so it
            // always sees the current `secao`.
            p.continuacao = [&] {
                cabecalhoConta(true);
                if (!secao.isEmpty())
                    cabecalhoSecao();
            };
        }
        const QString tr = texto(i, cTr);
        const QString folha = valores::Digitos(t.valor(i, cFolha), 2);
        const QString novaSecao = Secao(tr, folha);
        // A section changes only when its heading changes. Consecutive fee rows from different
        // sheets therefore stay in one section.
        if (novaSecao != secao) {
            fechaSecao();
            p.garante(AlturaLinha(Negrito) + 3 * AlturaLinha(Normal) + 6);
            secao = novaSecao;
            trSecao = tr;
            totalSecao = matMedSecao = Centavos();
            cabecalhoSecao();
        }
        const QString codigo = texto(i, cCodigo);
        // A bill without fees still shows: its one fee row carries no line.
        if (inteiro(i, cSeq) == 0 && codigo.isEmpty() && tr.endsWith(QLatin1Char('5'))) {
            // This placeholder row adds nothing to the counts or the totals.
            p.garante(AlturaLinha(Italico) + 2);
            p.texto(p.esquerda(), p.largura(), QStringLiteral("Conta sem honorários."), Italico);
            p.avanca(AlturaLinha(Italico) + 2);
            continue;
        }
        // Expense rows (TR ending in 6) take their description from DsDespesa, all others from
        // DsHonorario.
        QString descricao = texto(i, tr.endsWith(QLatin1Char('6')) ? cDsDesp : cDsHon);
        const QString labo = texto(i, cLabo), medi = texto(i, cMedi), apre = texto(i, cApre);
        // Adds the Brasíndice code and descriptions. For example, 123, 456, 7 with descriptions
        // "A" and "B" gives "Brasíndice 123.456.7: A - B", appended after " | " when a description
        // already exists.
        if (!(labo + medi + apre).isEmpty()) {
            // Apr_Desc holds the medicine's description and Med_Desc the presentation's.
            QString bras =
                QStringLiteral("Brasíndice ") + labo + QLatin1Char('.') + medi + QLatin1Char('.') + apre;
            const QString med = texto(i, cAprDesc), apr = texto(i, cMedDesc);
            if (!med.isEmpty() || !apr.isEmpty())
                bras += QStringLiteral(": ") + QStringList({med, apr}).join(QStringLiteral(" - "));
            descricao = descricao.isEmpty() ? bras : descricao + QStringLiteral(" | ") + bras;
        }
        const Centavos valor = Centavos::DeValor(t.valor(i, cValor));
        const QString dia = Numero(t.valor(i, cDiaIni)), mes = Numero(t.valor(i, cMesIni));
        // The start date is printed as day/month, each padded to two digits: day 5, month 3 gives
        // "05/03". A blank day leaves the date empty.
        const QString data = dia.isEmpty() ? QString()
                                           : dia.rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') +
                                                 mes.rightJustified(2, QLatin1Char('0'));
        p.linhaGrade(colunas,
                     {Numero(t.valor(i, cSeq)), data, codigo, descricao, Numero(t.valor(i, cDias)),
                      Numero(t.valor(i, cOcorr)), texto(i, cCgc), Numero(t.valor(i, cAux)),
                      Numero(t.valor(i, cVias)), Numero(t.valor(i, cUrg)), Dinheiro(valor)},
                     Normal);
        ++lancamentos;
        totalSecao += valor;
        totalConta += valor;
        totalGeral += valor;
        // Rows of other record types count toward the section, bill and relation totals but toward
        // none of these three. The bill's total can therefore exceed the sum of its fees, expenses
        // and services.
        if (tr.endsWith(QLatin1Char('5')))
            honorarios += valor;
        else if (tr.endsWith(QLatin1Char('6')))
            despesas += valor;
        else if (tr.endsWith(QLatin1Char('7')))
            servicos += valor;
        // Only codes listed for this exact record type count as materials and medicines.
        if (codigosMatMed.value(tr).contains(codigo))
            matMedSecao += valor;
    }
    // The last bill has no following bill to close it, so it is closed here.
    fechaConta();

    // Keeps the relation's totals on one page.
    p.garante(2 * AlturaLinha(Negrito) + 6);
    LinhaCampos(p,
                {{QStringLiteral("Total de contas:"), QString::number(contas)},
                 {QStringLiteral("Total de lançamentos:"), QString::number(lancamentos)},
                 {QStringLiteral("Valor total das contas:"), Dinheiro(totalGeral)}},
                Negrito);
    AvisoLinhasNaoLidas(p, d);
    return p.termina(Rodape());
}

} // namespace zub::layout
