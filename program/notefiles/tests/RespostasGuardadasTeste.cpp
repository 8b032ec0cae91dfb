// The answers the note critique keeps from one line or note to the next, each asked by an input
// that differs from the one before in only what changes the answer: a care code one byte away
// from the line before's (the material-and-medicine list), and a note of the same month in
// another year (the period's validity, the days of February).
#include "program/notefiles/tests/ApoioNotas.h"

using namespace zub;
using namespace zub::teste;

namespace RespostasGuardadasTeste {

QByteArray Digitos(qsizetype n, int largura) {
    return QByteArray::number(n).rightJustified(largura, '0');
}
// The code with the byte at `i` made another digit.
QByteArray OutroByte(const QString& codigo, int i) {
    QByteArray b = codigo.toLatin1();
    b[i] = char('0' + (b[i] - '0' + 1) % 10);
    return b;
}

class RespostasGuardadas : public AmbienteNotas {
protected:
    // The texts of the rows other than closed runs, as "note/line: text".
    QStringList achados(DiscoNota& j, const QList<QByteArray>& registros, qint64 notas, qint64 linhas) {
        grava(arquivo(j), Arq(QList<QByteArray>{Cab(Digitos(notas, 4), Digitos(linhas, 5))} + registros));
        critica(j, arquivo(j), true);
        QStringList r;
        for (const QStringList& l : ocorrencias())
            if (l[3] != QLatin1String("Fechada.") && l[3] != QLatin1String("Fechadas."))
                r << l[0] + u'/' + l[2] + QStringLiteral(": ") + l[3];
        return r;
    }
};

// A code of the list, then one a byte away that is not (and the other way round): each line
// gets the list's answer for its own code. On a .035 note without material a code of the list
// is a row; on a .055 line a code of the list must carry material.
TEST_F(RespostasGuardadas, CodigoUmByteAlemDoAnterior) {
    const QByteArray cm = CM.toLatin1();
    for (const int i : {0, 3, 7}) {
        const QByteArray perto = OutroByte(CM, i);
        SCOPED_TRACE("byte " + std::to_string(i) + ": " + perto.toStdString());
        // The byte changed in the middle of the code also breaks its check digit.
        const QStringList invalido = i == 7 || !ConfereDigitoMod11(QString::fromLatin1(perto), true)
                                         ? QStringList{QStringLiteral("1/%1: Código de Honorário inválido.")}
                                         : QStringList{};
        const QString incompativel35 =
            QStringLiteral("1/%1: Código de Honorários incompatível com Valor de Material e Medicamentos.");
        const auto l35 = [](const QByteArray& seq, const QByteArray& cod) {
            Lan35 l;
            l.seq = seq;
            l.cod = cod;
            return l();
        };
        Des35 d35;
        d35.qt = "02";
        QStringList esperado = {incompativel35.arg(1)};
        for (const QString& t : invalido)
            esperado << t.arg(2);
        EXPECT_EQ(achados(complementar, {d35(), l35("01", cm), l35("02", perto)}, 1, 2), esperado);
        esperado = QStringList{};
        for (const QString& t : invalido)
            esperado << t.arg(1);
        esperado << incompativel35.arg(2);
        EXPECT_EQ(achados(complementar, {d35(), l35("01", perto), l35("02", cm)}, 1, 2), esperado);

        const auto l55 = [](const QByteArray& seq, const QByteArray& cod, const QByteArray& val) {
            Lan55 l;
            l.seq = seq;
            l.cod = cod;
            l.val = val;
            return l();
        };
        Des55 d55;
        d55.qt = "02";
        d55.matmed = "0000000000100";
        const QStringList material55 = {
            QStringLiteral("1/2: Valor de Material Médico e Medicamentos inválido.")};
        const auto material = [&](const QList<QByteArray>& linhas) {
            return achados(pronto, QList<QByteArray>{d55()} + linhas, 1, 2)
                .filter(QStringLiteral("Material Médico"));
        };
        // The line's material must follow its own code's answer, not the line before's.
        EXPECT_EQ(material({l55("01", cm, "0000000100"), l55("02", perto, "0000000000")}), QStringList{});
        EXPECT_EQ(material({l55("01", cm, "0000000050"), l55("02", perto, "0000000050")}), material55);
        EXPECT_EQ(material({l55("01", perto, "0000000000"), l55("02", cm, "0000000000")}), material55);
    }
}

// Notes of the same month in two years, one after the other: each gets its own year's answers.
// With a validity of three years (today 12/12/2026), June 2024 is valid and June 2022 is not;
// February has 29 days in 2024 and 28 in 2025.
TEST_F(RespostasGuardadas, MesmoMesEmOutroAno) {
    bdCustomiza.executa(
        QStringLiteral("UPDATE Geral SET Valor = 3 WHERE Campo = 'Validade' AND TR IN (35, 55)"));
    // Two notes of one line each: their months and years, the day of each line, the rows.
    const struct {
        const char *mes1, *ano1, *dia1, *mes2, *ano2, *dia2;
        QStringList rows;
    } casos[] = {
        {"06", "24", "05", "06", "22", "05", {QStringLiteral("2/: Validade do Período inválida.")}},
        {"06", "22", "05", "06", "24", "05", {QStringLiteral("1/: Validade do Período inválida.")}},
        {"02", "24", "29", "02", "25", "29", {QStringLiteral("2/1: Dia da ocorrência inválido.")}},
        {"02", "25", "29", "02", "24", "29", {QStringLiteral("1/1: Dia da ocorrência inválido.")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mes1) + "/" + c.ano1 + " then " + c.mes2 + "/" + c.ano2);
        Des35 d35;
        Lan35 l35;
        Des55 d55;
        Lan55 l55;
        const auto notas = [&](auto& d, auto& l) {
            QList<QByteArray> r;
            for (const auto& [numero, mes, ano, dia] :
                 {std::tuple{"00001", c.mes1, c.ano1, c.dia1}, std::tuple{"00002", c.mes2, c.ano2, c.dia2}}) {
                d.numero = numero;
                d.mes = mes;
                d.ano = ano;
                l.dia = dia;
                r << d() << l();
            }
            return r;
        };
        EXPECT_EQ(achados(complementar, notas(d35, l35), 2, 2), c.rows);
        EXPECT_EQ(achados(pronto, notas(d55, l55), 2, 2), c.rows);
    }
}

} // namespace RespostasGuardadasTeste
