// The complementary-care and emergency-care critiques at the edges of their rules: the highest
// sequence of a line (20 passes, 21 gets its row) in both kinds; the requester types of a
// complementary-care line (00 and 02 pass, any other gets its row).
#include "program/notefiles/tests/ApoioNotas.h"

#include <functional>
#include <span>

using namespace zub;
using namespace zub::teste;

namespace AchadosNotasTeste {

class AchadosNotas : public AmbienteNotas {};

TEST_F(AchadosNotas, SequenciaMaisAlta) {
    const QList<QStringList> limpo = {{"1", "0", "", "Fechada."}};
    const struct {
        QByteArray seq;
        QList<QStringList> rows;
    } casos[] = {
        {"20", limpo},
        {"21", {{"1", "", "21", "Referência inválida."}}},
    };
    for (const int tr : {35, 55}) {
        DiscoNota& j = tr == 35 ? static_cast<DiscoNota&>(complementar) : static_cast<DiscoNota&>(pronto);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::to_string(tr) + " " + c.seq.toStdString());
            QByteArray designativo, linha;
            if (tr == 35) {
                Lan35 l;
                l.seq = c.seq;
                designativo = Des35{}();
                linha = l();
            } else {
                Lan55 l;
                l.seq = c.seq;
                designativo = Des55{}();
                linha = l();
            }
            grava(arquivo(j), Arq({Cab(), designativo, linha}));
            critica(j, arquivo(j), true);
            EXPECT_EQ(ocorrencias(), c.rows);
            EXPECT_EQ(j.modo(), c.rows == limpo ? 1 : 2);
        }
    }
}

TEST_F(AchadosNotas, TipoDeSolicitante) {
    const struct {
        QByteArray tipo;
        QList<QStringList> rows;
    } casos[] = {
        {"00", {{"1", "0", "", "Fechada."}}},
        {"02", {{"1", "0", "", "Fechada."}}},
        {"01", {{"1", "", "1", "Tipo de solicitante inválido."}}},
        {"03", {{"1", "", "1", "Tipo de solicitante inválido."}}},
        {"20", {{"1", "", "1", "Tipo de solicitante inválido."}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        Lan35 l;
        l.tipoSolic = c.tipo;
        grava(arquivo(complementar), Arq({Cab(), Des35{}(), l()}));
        critica(complementar, arquivo(complementar), true);
        EXPECT_EQ(ocorrencias(), c.rows);
    }
}

// Every rule of a record failing at once: the rows come in the order of the kind's table. The
// first designativo is taken as one whatever its first characters; the second is a repeat of the
// first (same period and number). A line of each kind fails every rule it can at once (a
// sequence of "00" would make it a designativo).
TEST_F(AchadosNotas, TodasAsRegrasDeUmRegistroNaOrdem) {
    const QByteArray matRuim = M1.left(12).toLatin1() + QByteArray::number((M1.right(1).toInt() + 1) % 10);
    const auto des = [](const char* nota, const char* texto) { return QStringList{nota, "", "", texto}; };
    const auto lin = [](const char* texto) { return QStringList{"1", "", "21", texto}; };
    const QStringList designativo035[] = {
        des("0", "Registro de designativo não encontrado."),
        des("0", "Tipo de Registro inválido."),
        des("0", "O CGC/CPF do designativo difere do CGC/CPF do cabeçalho."),
        des("0", "Quantidade de lançamentos informada inválida."),
        des("0", "Tipo de Prestador de Serviço inválido."),
        des("0", "Valor Total informado inválido."),
        des("0", "Valor de Material e Medicamentos informado inválido."),
        des("0", "Período inválido."),
        des("0", "Número de Nota inválido."),
    };
    const QStringList designativo055[] = {
        des("0", "Registro de designativo não encontrado."),
        des("0", "Tipo de Registro inválido."),
        des("0", "Quantidade de lançamentos informada inválida."),
        des("0", "Código do Prestador de Serviços inválido."),
        des("0", "Tipo de Prestador de Serviço inválido."),
        des("0", "Valor Total informado inválido."),
        des("0", "Valor de Material Médico e Medicamentos informado inválido."),
        des("0", "Período inválido."),
        des("0", "Número de Nota inválido."),
    };
    for (const int tr : {35, 55}) {
        SCOPED_TRACE(tr);
        DiscoNota& j = tr == 35 ? static_cast<DiscoNota&>(complementar) : static_cast<DiscoNota&>(pronto);
        const std::span<const QStringList> tabela = tr == 35 ? std::span<const QStringList>(designativo035)
                                                             : std::span<const QStringList>(designativo055);
        QByteArray primeiro, segundo;
        if (tr == 35) {
            Des35 d;
            d.inicio = "1136";
            d.qt = "00";
            d.cgc = "11222333000100";
            d.tipo = "09";
            d.total = "0000000000000";
            d.mes = "13";
            d.numero = "00000";
            primeiro = d();
            d.inicio = "0036";
            segundo = d();
        } else {
            Des55 d;
            d.inicio = "1156";
            d.qt = "00";
            d.cod = "000126";
            d.tipo = "09";
            d.total = "0000000000000";
            d.matmed = "0000000000001";
            d.mes = "13";
            d.numero = "00000";
            primeiro = d();
            d.inicio = "0056";
            segundo = d();
        }
        // An empty line after the second designativo ends the file (a designativo on the last
        // line would not be taken).
        grava(arquivo(j), Arq({Cab("0002", "00001"), primeiro, segundo, ""}));
        critica(j, arquivo(j), true);
        QList<QStringList> esperadas(tabela.begin(), tabela.end());
        const QStringList fimNota = des("0", "Valor de Material e Medicamentos inválido no lote.");
        if (tr == 55)
            esperadas << fimNota;
        esperadas << QList<QStringList>(tabela.begin() + 1, tabela.end());
        esperadas << des("0", "Número de Nota repetido.");
        if (tr == 55)
            esperadas << fimNota;
        esperadas << QStringList{"", "", "", "Quantidade de Lançamentos incorreta."};
        EXPECT_EQ(ocorrencias(), esperadas);

        // The line.
        QByteArray linha;
        if (tr == 35) {
            Lan35 l;
            l.seq = "21";
            l.mat = matRuim;
            l.dia = "00";
            l.cod = "00000001";
            l.qtd = "00000";
            l.tipoSolic = "99";
            l.solic = "000000";
            l.nome = "";
            linha = l();
            esperadas = {lin("Referência inválida."),
                         lin("Matrícula inválida."),
                         lin("Dia da ocorrência inválido."),
                         lin("Código de Honorário inválido."),
                         lin("Quantidade de ocorrências inválida."),
                         lin("Tipo de solicitante inválido."),
                         lin("Código do solicitante inválido."),
                         lin("Nome do beneficiário não informado.")};
            grava(arquivo(j), Arq({Cab(), Des35{}(), linha}));
        } else {
            Lan55 l;
            l.seq = "21";
            l.mat = matRuim;
            l.dia = "00";
            l.cod = "00000001";
            l.qtd = "00000";
            l.val = "0000000001";
            l.nome = "";
            linha = l();
            esperadas = {lin("Referência inválida."),
                         lin("Matrícula inválida."),
                         lin("Dia da ocorrência inválido."),
                         lin("Código de Honorário inválido."),
                         lin("Quantidade de ocorrências inválida."),
                         lin("Valor de Material Médico e Medicamentos inválido."),
                         lin("Nome do beneficiário não informado."),
                         {"1", "", "", "Valor de Material e Medicamentos inválido no lote."}};
            grava(arquivo(j), Arq({Cab(), Des55{}(), linha}));
        }
        critica(j, arquivo(j), true);
        EXPECT_EQ(ocorrencias(), esperadas);
    }
}

// Notes whose document, provider type, provider code and period change from one to the next
// (and back): each note of one file gets the same rows it gets alone in a file of its own, none
// taking what the note before it left.
TEST_F(AchadosNotas, CamposQueMudamDeUmaNotaParaOutra) {
    struct Nota {
        QByteArray designativo, linha;
    };
    QList<Nota> notas35, notas55;
    const auto n35 = [&](const char* numero, std::function<void(Des35&)> f, const QByteArray& dia = "05") {
        Des35 d;
        d.numero = numero;
        f(d);
        Lan35 l;
        l.dia = dia;
        notas35 << Nota{d(), l()};
    };
    const auto n55 = [&](const char* numero, std::function<void(Des55&)> f, const QByteArray& dia = "05") {
        Des55 d;
        d.numero = numero;
        f(d);
        Lan55 l;
        l.dia = dia;
        notas55 << Nota{d(), l()};
    };
    const auto nada35 = [](Des35&) {};
    const auto nada55 = [](Des55&) {};
    n35("00001", nada35);
    n35("00002", [](Des35& d) { d.cgc = "11222333000100"; });
    n35("00003", nada35);
    n35("00004", [](Des35& d) { d.cgc = "   "; });
    n35("00005", [](Des35& d) { d.tipo = "09"; });
    n35("00006", nada35);
    n35("00007", [](Des35& d) { d.mes = "13"; });
    n35("00008", [](Des35& d) { d.ano = "20"; });
    n35(
        "00009", [](Des35& d) { d.mes = "02"; }, "29");
    n35("00010", nada35, "30");
    n55("00001", nada55);
    n55("00002", [](Des55& d) { d.cod = "000126"; });
    n55("00003", nada55);
    n55("00004", [](Des55& d) { d.tipo = "09"; });
    n55("00005", [](Des55& d) { d.mes = "13"; });
    n55("00006", nada55);
    n55(
        "00007", [](Des55& d) { d.mes = "02"; }, "29");
    n55("00008", nada55, "30");
    const auto achados = [this](DiscoNota& j, const QList<Nota>& notas) {
        QList<QByteArray> linhas{Cab(QByteArray::number(notas.size()).rightJustified(4, '0'),
                                     QByteArray::number(notas.size()).rightJustified(5, '0'))};
        for (const Nota& n : notas)
            linhas << n.designativo << n.linha;
        grava(arquivo(j), Arq(linhas));
        critica(j, arquivo(j), true);
        QList<QStringList> r;
        for (const QStringList& o : ocorrencias())
            if (o.last() != QStringLiteral("Fechada.") && o.last() != QStringLiteral("Fechadas."))
                r << o;
        return r;
    };
    for (const int tr : {35, 55}) {
        SCOPED_TRACE(tr);
        DiscoNota& j = tr == 35 ? static_cast<DiscoNota&>(complementar) : static_cast<DiscoNota&>(pronto);
        const QList<Nota>& notas = tr == 35 ? notas35 : notas55;
        QList<QStringList> sozinhas;
        for (const Nota& n : notas)
            sozinhas << achados(j, {n});
        EXPECT_EQ(achados(j, notas), sozinhas);
        // Every change but the blank document (read as 0) and the day of a month gets its row.
        EXPECT_GE(sozinhas.size(), tr == 35 ? 6 : 5);
    }
}

// A header that fails two refusals ends by the first of its kind's order.
TEST_F(AchadosNotas, CabecalhoComDuasFalhasRecusaPelaPrimeira) {
    const QByteArray cab = Cab("0001", "00001", "11222333000100", "XYZ");
    // .035: the system first, a row and the run cancelled (not the document's outcome 3).
    grava(arquivo(complementar), Arq({cab, Des35{}(), Lan35{}()}));
    critica(complementar, arquivo(complementar), false);
    EXPECT_EQ(ocorrencias(), (QList<QStringList>{{"", "", "", "Cabeçalho do arquivo não é válido."}}));
    EXPECT_TRUE(ultimaCritica.cancelado);
    // .055: the system's message, closing the window.
    grava(arquivo(pronto), Arq({cab, Des55{}(), Lan55{}()}));
    critica(pronto, arquivo(pronto), false);
    EXPECT_EQ(ultimaCritica.modo, 3);
    EXPECT_EQ(ultimaCritica.mensagem, QStringLiteral("Cabeçalho do arquivo não é válido."));
    EXPECT_TRUE(ultimaCritica.fecharJanela);
}

} // namespace AchadosNotasTeste
