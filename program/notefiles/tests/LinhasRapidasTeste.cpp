// The quick cut of a complementary-care line (a line of the usual shape read without the
// general readings) against the general cut (each field cut in a step): on every edge of the
// fields both give the same rows, outcome, error window and cancel, in validate-only and in
// generation mode; a line of the usual shape does take the quick cut, and every rule of the
// line's table, a new one too, runs on it. (The emergency-care kind has no quick cut; the two
// cuts are also compared field by field in CortesDaLinhaNotaTeste.cpp.)
#include "program/arquivos/MotorCritica.h"
#include "program/notefiles/tests/ApoioNotas.h"

#include <functional>
#include <tuple>
#include <type_traits>

using namespace zub;
using namespace zub::teste;

namespace LinhasRapidasTeste {

// A kind's rules `R` with the quick cut of the lines either passed through (counting the lines
// it took) or turned off, and the rules `N` added at the end of the line's table.
template <class R, class N = std::tuple<>> class RegrasObservadas : public R {
public:
    explicit RegrasObservadas(bool atalho, N novas = {}) : m_atalho(atalho), m_novas(novas) {}
    bool cortaLinhaComum(QByteArrayView l, LinhaLida& r) const {
        const bool rapida = m_atalho && R::cortaLinhaComum(l, r);
        rapidas += rapida;
        return rapida;
    }
    void linha(const EstadoNota& e, AchadosCritica& a) const {
        R::linha(e, a);
        AplicaRegras(m_novas, a, e);
    }

    mutable int rapidas = 0;

private:
    const bool m_atalho;
    const N m_novas;
};

// What a run shows: its rows, outcome, cancel and the error windows (field label and line).
struct Visto {
    QList<QStringList> rows;
    int modo = 0;
    bool cancelado = false;
    QStringList erros;
    bool operator==(const Visto&) const = default;
};
void PrintTo(const Visto& v, std::ostream* os) {
    *os << "modo " << v.modo << (v.cancelado ? " cancelado" : "") << " erros ["
        << v.erros.join('|').toStdString() << "] rows:";
    for (const QStringList& r : v.rows)
        *os << " {" << r.join(',').toStdString() << "}";
}

// One note of a case: its designativo (given its line count) and lines.
struct Caso {
    const char* nome;
    std::function<QByteArray(int linhas)> designativo;
    QList<QByteArray> linhas;
    // Every line is of the usual shape and passes every rule: the quick cut takes them all (in
    // a kind that has one) and the file is clean.
    bool limpa = false;
};

QByteArray Digitos(qsizetype n, int largura) {
    return QByteArray::number(n).rightJustified(largura, '0');
}

// A job of kind `Disco` whose critique runs with its rules observed.
template <class Disco, class N = std::tuple<>> class DiscoObservado : public Disco {
public:
    explicit DiscoObservado(bool atalho, N novas = {}) : m_regras(atalho, novas) {
        this->NomArq =
            NomeArquivoSMH(lNumeroPrestador, QString::number(Disco::TR).rightJustified(3, QLatin1Char('0')));
    }
    int rapidas() const { return m_regras.rapidas; }
    ResultadoCritica critica(const QString& caminho, bool geracao) override {
        return CriticaNotas(*this, m_regras, caminho, geracao);
    }

private:
    RegrasObservadas<typename Disco::Regras, N> m_regras;
};

class LinhasRapidas : public AmbienteNotas {
protected:
    // The file of one note, its counts right, critiqued the general way and the quick way.
    template <class Disco> void compara(const Caso& c) {
        const QByteArray arq = Arq(
            QList<QByteArray>{Cab("0001", Digitos(c.linhas.size(), 5)), c.designativo(int(c.linhas.size()))} +
            c.linhas);
        for (const bool somenteCritica : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (somenteCritica ? " (validate)" : " (generation)"));
            DiscoObservado<Disco> geral(false), rapida(true);
            const Visto esperado = roda(geral, arq, somenteCritica);
            const Visto visto = roda(rapida, arq, somenteCritica);
            EXPECT_EQ(visto, esperado);
            EXPECT_EQ(geral.rapidas(), 0);
            if (c.limpa) {
                EXPECT_EQ(rapida.rapidas(), c.linhas.size());
                EXPECT_EQ(visto.modo, 1);
            }
        }
    }

    Visto roda(DiscoNota& j, const QByteArray& arq, bool somenteCritica) {
        grava(arquivo(j), arq);
        dialogos().limpa();
        dialogos().respondeErro(false);
        critica(j, arquivo(j), somenteCritica);
        Visto v{ocorrencias(), ultimaCritica.modo, progresso().bCancel, {}};
        for (const Exibicao& e : dialogos().exibidas())
            if (e.tipo == Exibicao::Erro)
                v.erros << e.erro.campo + QLatin1Char('/') + e.erro.linha;
        dialogos().limpa();
        return v;
    }
};

// A line of kind `L`'s defaults changed by `f`.
template <class L> QByteArray Com(const std::function<void(L&)>& f) {
    L l;
    f(l);
    return l();
}
// The line of the defaults with sequence `n`.
template <class L> QByteArray Seq(int n) {
    return Com<L>([n](L& l) { l.seq = Digitos(n, 2); });
}
// A line with `bytes` written over it from 0-based `pos`.
QByteArray Sobre(QByteArray linha, int pos, const QByteArray& bytes) {
    return linha.replace(pos, bytes.size(), bytes);
}
// The text with its last digit changed (a check digit made wrong).
QByteArray OutroUltimo(const QString& t) {
    return t.left(t.size() - 1).toLatin1() + QByteArray::number((t.right(1).toInt() + 1) % 10);
}
// The designativo of kind `D` with `matmed` and the line count.
template <class D> std::function<QByteArray(int)> Designativo(const QByteArray& matmed = D{}.matmed) {
    return [matmed](int n) {
        D d;
        d.qt = Digitos(n, 2);
        d.matmed = matmed;
        return d();
    };
}

// The cases of the fields every note line has, over the fields of those names (`D` the designativo,
// `L` the line).
template <class D, class L> QList<Caso> CasosComuns() {
    const auto des = Designativo<D>();
    const auto com = [](std::function<void(L&)> f) { return Com<L>(f); };
    const QByteArray limpa = L{}();
    return {
        {"usual", des, {limpa}, true},
        {"three in order", des, {Seq<L>(1), Seq<L>(2), Seq<L>(3)}, true},
        {"sequence skipped", des, {Seq<L>(1), Seq<L>(3)}},
        {"sequence repeated", des, {Seq<L>(2), Seq<L>(2)}},
        {"sequence 20", des, {Seq<L>(20)}},
        {"sequence 21", des, {Seq<L>(21)}},
        {"sequence with a trailing blank", des, {com([](L& l) { l.seq = "1 "; })}},
        {"sequence with a leading blank", des, {com([](L& l) { l.seq = " 1"; })}},
        {"sequence with a sign", des, {com([](L& l) { l.seq = "+1"; })}},
        {"beneficiary check digit", des, {com([](L& l) { l.mat = OutroUltimo(M1); })}},
        {"beneficiary with a blank", des, {Sobre(limpa, 14, " ")}},
        {"beneficiary with a high byte", des, {Sobre(limpa, 8, "\xB9")}},
        {"beneficiary with a byte under 0x30", des, {Sobre(limpa, 3, "\xB0")}},
        {"beneficiary with a colon", des, {Sobre(limpa, 8, ":")}},
        {"beneficiary with a slash", des, {Sobre(limpa, 8, "/")}},
        {"day zero", des, {com([](L& l) { l.dia = "00"; })}},
        {"day 30 of November", des, {com([](L& l) { l.dia = "30"; })}, true},
        {"day 31 of November", des, {com([](L& l) { l.dia = "31"; })}},
        {"day with a trailing blank", des, {com([](L& l) { l.dia = "3 "; })}},
        {"day with a letter", des, {com([](L& l) { l.dia = "3A"; })}},
        {"care code check digit", des, {com([](L& l) { l.cod = OutroUltimo(C1); })}},
        {"care code of zeros", des, {com([](L& l) { l.cod = "00000000"; })}},
        {"care code with a letter", des, {com([](L& l) { l.cod = C1.left(7).toLatin1() + "X"; })}},
        {"care code with a trailing blank", des, {com([](L& l) { l.cod = C1.left(7).toLatin1() + " "; })}},
        {"quantity zero", des, {com([](L& l) { l.qtd = "00000"; })}},
        {"quantity with trailing blanks", des, {com([](L& l) { l.qtd = "1    "; })}},
        {"quantity with a sign", des, {com([](L& l) { l.qtd = "0001-"; })}},
        {"name of blanks", des, {com([](L& l) { l.nome = "   "; })}},
        {"name of cleaned characters", des, {com([](L& l) { l.nome = "\"'|"; })}},
        {"name with quotes", des, {com([](L& l) { l.nome = "D'AVILA \"ZE\" | A"; })}, true},
        {"name of a no-break space", des, {com([](L& l) { l.nome = "\xA0"; })}},
        {"name of a tab", des, {com([](L& l) { l.nome = "\t"; })}},
        {"name with accents", des, {com([](L& l) { l.nome = "JO\xC3O"; })}, true},
        {"long line", des, {limpa + "ANEXO.PDF"}, true},
        {"short line", des, {limpa.left(30)}},
    };
}

TEST_F(LinhasRapidas, AtendimentoComplementarIgualAoCaminhoGeral) {
    using L = Lan35;
    const auto des = Designativo<Des35>();
    const auto com = [](std::function<void(L&)> f) { return Com<L>(f); };
    const QByteArray limpa = L{}();
    const QByteArray cm = CM.toLatin1();
    QList<Caso> casos = CasosComuns<Des35, L>();
    casos += {
        {"requester type 02", des, {com([](L& l) { l.tipoSolic = "02"; })}, true},
        {"requester type 01", des, {com([](L& l) { l.tipoSolic = "01"; })}},
        {"requester type with a blank", des, {com([](L& l) { l.tipoSolic = "0 "; })}},
        {"requester code zero", des, {com([](L& l) { l.solic = "000000"; })}},
        {"requester code with a trailing blank", des, {com([](L& l) { l.solic = "00012 "; })}},
        {"requester code zero with a blank", des, {com([](L& l) { l.solic = "00000 "; })}},
        {"requester code with a letter", des, {com([](L& l) { l.solic = "00012A"; })}},
        {"line ending before the name", des, {limpa.left(38)}},
        {"line with a name of one letter", des, {limpa.left(38) + "A"}, true},
        {"CR inside the name", des, {Sobre(limpa, 40, "\r")}},
        {"LF inside the quantity", des, {Sobre(limpa, 35, "\n")}},
        {"code of the list with no material", des, {com([cm](L& l) { l.cod = cm; })}},
        {"code of the list with material",
         Designativo<Des35>("000000100"),
         {com([cm](L& l) { l.cod = cm; })},
         true},
        {"material without a code of the list", Designativo<Des35>("000000100"), {limpa}},
    };
    for (const Caso& c : casos)
        compara<DiscoAtendimentoComplementar>(c);
}

// A rule added to the end of a kind's line table and to nothing else: the usual line, though
// it takes the quick cut, gets its row, as a line the general cut reads does.
TEST_F(LinhasRapidas, RegraNovaDaTabelaValeParaALinhaUsual) {
    const auto nova =
        std::tuple{Regra{u"Quantidade acima de um.", [](const EstadoNota& e) { return e.l.quantidade > 1; }}};
    using L = Lan35;
    const QByteArray duas = Com<L>([](L& l) {
        l.seq = "02";
        l.qtd = "00002";
    });
    const QByteArray arq = Arq({Cab("0001", "00002"), Designativo<Des35>()(2), L{}(), duas});
    for (const bool atalho : {true, false}) {
        SCOPED_TRACE(atalho ? "quick cut" : "general cut");
        DiscoObservado<DiscoAtendimentoComplementar, std::decay_t<decltype(nova)>> j(atalho, nova);
        const Visto v = roda(j, arq, true);
        EXPECT_EQ(j.rapidas(), atalho ? 2 : 0);
        EXPECT_EQ(v.modo, 2);
        QStringList textos;
        for (const QStringList& r : v.rows)
            textos << r.last();
        EXPECT_EQ(textos, QStringList({QStringLiteral("Quantidade acima de um.")}))
            << ::testing::PrintToString(v);
    }
}

} // namespace LinhasRapidasTeste
