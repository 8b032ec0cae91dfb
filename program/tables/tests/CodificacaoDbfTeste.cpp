// The text of dBase tables read as written, judged by the text written: in the code page the
// driver byte names, as that code page; else weighed as the text tables are, the tables of one
// import as one source: stored as written, or the clerk asked a true question, or refused naming
// the record, the column and the bytes where two sources mix. Never stored changed with success.
#include "program/core/tests/TabelasVerdadeiras.h"
#include "program/core/tests/TextosDeTabelas.h"
#include "program/tables/ImportaBrasindiceDbf.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/PerguntaCodificacao.h"
#include "program/tables/TabelaDbf.h"
#include "program/tables/tests/ApoioTabelas.h"
#include "program/tables/tests/EscritorDbf.h"
#include "program/tables/tests/PaginaDoSistema.h"

#include <QDir>
#include <QRegularExpression>

#include <iconv.h>
#include <sys/stat.h>

namespace zub::teste {
namespace codificacao_dbf_teste {

using Resultado = ImportacaoBrasindiceDbf::Resultado;

const QString kDipirona = QStringLiteral("DIPIRONA SÓDICA 500MG/ML SOLUÇÃO ORAL");
const QString kAscii = QStringLiteral("SORO FISIOLOGICO 0,9% 500ML");
const QList<ColunaDbf> kDespesa = {{"COD_DESP", 8}, {"DESC_DESP", 100}};
const QList<ColunaDbf> kHonorario = {{"COD_HON", 8}, {"DESC_HON", 100}};

QByteArray EmCodigoPagina(const QString& texto, const char* pagina) {
    const std::optional<QByteArray> r = NaPagina(texto, pagina);
    EXPECT_TRUE(r.has_value()) << pagina << " " << texto.toStdString();
    return r.value_or(QByteArray());
}

bool CabeEm(const QString& texto, const char* pagina) {
    return NaPagina(texto, pagina).has_value();
}

enum class Escrita { Utf8, Cp1252, Cp850, Cp860 };
QByteArray BytesEm(const QString& texto, Escrita e) {
    switch (e) {
    case Escrita::Utf8:
        return texto.toUtf8();
    case Escrita::Cp1252:
        return ParaCp1252(texto);
    case Escrita::Cp850:
        return EmCodigoPagina(texto, "CP850");
    case Escrita::Cp860:
        return EmCodigoPagina(texto, "CP860");
    }
    return {};
}
const char* Nome(Escrita e) {
    const char* nomes[] = {"UTF-8", "Windows-1252", "DOS 850", "DOS 860"};
    return nomes[int(e)];
}

bool Ascii(const QString& t) {
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// A piece of a field as it was written: its place and its bytes in one encoding.
struct Pedaco {
    QString tabela;
    int registro;
    QString coluna;
    QByteArray bytes;
    bool utf8;
};

// Each sign a refusal names ("o registro 3 de fdesp.dbf traz na coluna DESC_DESP "É" em
// Windows-1252 (o byte 0xC9)...") judged by what was written: bytes that stand in a piece of that
// record and column written in that encoding, read as it says. One sign of each encoding.
void ConfereSinais(const QString& mensagem, const QList<Pedaco>& escritos) {
    static const QRegularExpression sinal(QStringLiteral(
        R"re(o registro (\d+) de (\S+) traz na coluna (\w+) "([^"]+)" em (UTF-8|Windows-1252) \((?:o byte|os bytes) ((?:0x[0-9A-F]{2} ?)+)\))re"));
    QStringList codificacoes;
    for (auto m = sinal.globalMatch(mensagem); m.hasNext();) {
        const QRegularExpressionMatch s = m.next();
        const bool utf8 = s.captured(5) == u"UTF-8";
        const QByteArray bytes =
            QByteArray::fromHex(s.captured(6).remove(u' ').remove(QStringLiteral("0x")).toLatin1());
        codificacoes << s.captured(5);
        EXPECT_EQ(s.captured(4), utf8 ? QString::fromUtf8(bytes) : DeCp1252(bytes))
            << s.captured(0).toStdString();
        EXPECT_TRUE(std::any_of(escritos.cbegin(), escritos.cend(),
                                [&](const Pedaco& p) {
                                    return p.tabela == s.captured(2) && p.registro == s.captured(1).toInt() &&
                                           p.coluna == s.captured(3) && p.utf8 == utf8 &&
                                           p.bytes.contains(bytes);
                                }))
            << "o sinal não está onde a recusa diz: " << s.captured(0).toStdString();
    }
    EXPECT_EQ(codificacoes, QStringList({"UTF-8", "Windows-1252"})) << mensagem.toStdString();
}

class CodificacaoDbf : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        m_pasta = caminho("dbf/");
        QDir().mkpath(m_pasta);
        bdPrestador.executa("INSERT INTO TabDespesa VALUES ('00000701', 'ANTIGA')");
    }
    static bool Nunca(double, const QString&) { return false; }

    // The expense and fee pair: each description in its bytes, codes from 00000001 on, each table
    // with its driver byte.
    void escrevePar(const QList<LinhaDbf>& despesas, quint8 byteDespesa, const QList<LinhaDbf>& honorarios,
                    quint8 byteHonorario) {
        EscreveDbf(m_pasta + "fdesp.dbf", kDespesa, despesas, byteDespesa);
        EscreveDbf(m_pasta + "fhonor.dbf", kHonorario, honorarios, byteHonorario);
    }
    static QList<LinhaDbf> Linhas(const QList<QByteArray>& descricoes) {
        QList<LinhaDbf> r;
        for (const QByteArray& d : descricoes)
            r.append({{QByteArray::number(r.size() + 1).rightJustified(8, '0'), d}});
        return r;
    }
    Resultado importaPar() {
        ImportacaoTabelas imp;
        return imp.executa(m_pasta, Nunca);
    }
    static QStringList Descricoes(const char* tabela, const char* coluna, const char* codigo) {
        QStringList r;
        for (const Linha& l : bdPrestador.consulta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 <> '00000701' "
                                                                  "ORDER BY %3")
                                                       .arg(coluna, tabela, codigo)))
            r << l.texto(QString::fromLatin1(coluna));
        return r;
    }
    static QStringList Despesas() { return Descricoes("TabDespesa", "DsDespesa", "CdDespesa"); }
    static QStringList Honorarios() { return Descricoes("TabHonorario", "DsHonorario", "CdHonorario"); }

    // The question about the tables' encoding when one was shown: its text and its fields; of
    // both readings, or (`unica`) of the one that can be stored.
    std::optional<std::pair<QString, QString>> pergunta(bool unica = false) {
        int detalhe = 0;
        for (const Exibicao& e : dialogos().exibidas()) {
            if (e.tipo != Exibicao::Mensagem)
                continue;
            if (e.botoes == (unica ? Botoes::SimNao : Botoes::SimNaoCancelar))
                return std::pair(e.texto, dialogos().detalhes().value(detalhe));
            ++detalhe;
        }
        return std::nullopt;
    }
    // The tables as before an import: the old row alone, no folder remembered, nothing shown.
    void Recomeca() {
        bdPrestador.executa("DELETE FROM TabDespesa WHERE CdDespesa <> '00000701'");
        bdPrestador.executa("DELETE FROM TabHonorario");
        bdPrestador.executa("DELETE FROM LocalPastas WHERE Descricao = 'Tabelas'");
        dialogos().limpa();
    }
    // Nothing of a refused or cancelled import stored: the old row alone.
    static void NadaGravado() {
        EXPECT_EQ(conta("TabDespesa"), 1);
        EXPECT_EQ(conta("TabHonorario"), 0);
        EXPECT_EQ(PastaLembrada("Tabelas", "nenhuma"), "nenhuma");
    }

    // The refusal of DOS text in the pair's first table, record 2, under a byte naming no code
    // page: one message, saying so, naming the sign (`sinal`) and how to import the table; no
    // question; nothing stored.
    void RecusadoComoTextoDoDos(const QString& sinal) {
        EXPECT_FALSE(pergunta().has_value());
        EXPECT_FALSE(pergunta(true).has_value());
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        const QString m = dialogos().mensagens().first();
        EXPECT_TRUE(m.startsWith(
            "O texto das tabelas fdesp.dbf e fhonor.dbf da pasta " + QDir(m_pasta).absolutePath() +
            " parece gravado numa página de código do DOS que o cabeçalho não indica: não "
            "é UTF-8, e lido em Windows-1252 o registro 2 de fdesp.dbf traz na coluna "
            "DESC_DESP "))
            << m.toStdString();
        EXPECT_TRUE(m.contains(sinal)) << m.toStdString();
        EXPECT_TRUE(
            m.endsWith(". Grave a tabela com a página de código indicada no cabeçalho (o byte de idioma "
                       "do dBase) e importe-a de novo."))
            << m.toStdString();
        NadaGravado();
    }

    QString m_pasta;
};

// Each driver byte with the text written as such a table holds it, and pure ASCII: stored as
// written; asked where the byte names Windows-1252 and the text is UTF-8's, and then stored as
// the answer says.
TEST_F(CodificacaoDbf, ParGravadoComoEscritoEmCadaByteECodificacao) {
    struct Caso {
        quint8 byte;
        Escrita escrita;
        bool dizWindows1252; // the byte names Windows-1252
    };
    QList<Caso> casos;
    for (const quint8 b : {0x00, 0x03, 0x57, 0x58, 0x59})
        for (const Escrita e : {Escrita::Utf8, Escrita::Cp1252})
            casos.append({b, e, b != 0x00});
    for (const quint8 b : {0x02, 0x10, 0x25, 0x37})
        casos.append({b, Escrita::Cp850, false});
    casos.append({0x24, Escrita::Cp860, false});
    for (const Caso& c : casos)
        for (const QString& t : {kDipirona, kAscii})
            for (const auto resposta : {Resposta::Sim, Resposta::Nao}) {
                SCOPED_TRACE(QStringLiteral("byte 0x%1, %2, %3, resposta %4")
                                 .arg(c.byte, 2, 16, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(Nome(c.escrita)), t,
                                      resposta == Resposta::Sim ? "Sim" : "Não")
                                 .toStdString());
                Recomeca();
                const QByteArray bytes = BytesEm(t, c.escrita);
                escrevePar(Linhas({bytes, "CONSULTA"}), c.byte, Linhas({bytes}), c.byte);
                const bool pergunta = c.escrita == Escrita::Utf8 && c.dizWindows1252 && !Ascii(t);
                if (pergunta)
                    dialogos().responde(resposta);
                ASSERT_EQ(importaPar(), Resultado::Sucesso) << dialogos().mensagens().join('|').toStdString();
                const QString lido = pergunta && resposta == Resposta::Nao ? DeCp1252(bytes) : t;
                EXPECT_EQ(Despesas(), QStringList({lido, "CONSULTA"}));
                EXPECT_EQ(Honorarios(), QStringList{lido});
                ASSERT_EQ(this->pergunta().has_value(), pergunta);
                if (pergunta) {
                    const auto [texto, campos] = *this->pergunta();
                    EXPECT_TRUE(texto.startsWith("O cabeçalho das tabelas fdesp.dbf e fhonor.dbf diz que o "
                                                 "texto está em Windows-1252, mas ele se lê como UTF-8"))
                        << texto.toStdString();
                    EXPECT_EQ(campos,
                              "fdesp.dbf, registro 1, DESC_DESP, em UTF-8: " + t +
                                  "\nfdesp.dbf, registro 1, DESC_DESP, em Windows-1252: " + DeCp1252(bytes) +
                                  "\nfhonor.dbf, registro 1, DESC_HON, em UTF-8: " + t +
                                  "\nfhonor.dbf, registro 1, DESC_HON, em Windows-1252: " + DeCp1252(bytes));
                }
                if (!pergunta)
                    break; // the answer is not asked for
            }
}

// Text that both readings make and nothing decides, whatever the driver byte: asked with the
// fields as written among their readings; each answer stores its reading, "Cancelar" nothing.
TEST_F(CodificacaoDbf, TextoIndecisoPerguntadoEGravadoComoRespondido) {
    for (const QByteArray& bytes : textos_de_tabelas::Indecisos())
        for (const quint8 byte : {0x00, 0x03})
            for (const auto resposta : {Resposta::Sim, Resposta::Nao, Resposta::Cancelar}) {
                const QString utf8 = QString::fromUtf8(bytes), cp1252 = DeCp1252(bytes);
                SCOPED_TRACE(
                    (utf8 + QStringLiteral(" 0x%1 resposta %2").arg(byte).arg(int(resposta))).toStdString());
                Recomeca();
                // The undecided field in the second record after a deleted one; the other table plain.
                escrevePar({{{"00000001", "PLAIN"}}, {{"00000009", "\xFF\xFE"}, true}, {{"00000002", bytes}}},
                           byte, Linhas({"CONSULTA"}), byte);
                dialogos().responde(resposta);
                const Resultado r = importaPar();
                const auto p = pergunta();
                ASSERT_TRUE(p.has_value());
                EXPECT_TRUE(
                    p->first.startsWith("Não há como saber pelo conteúdo se o texto das tabelas fdesp.dbf e "
                                        "fhonor.dbf está em UTF-8 ou em Windows-1252"))
                    << p->first.toStdString();
                EXPECT_EQ(p->second, "fdesp.dbf, registro 3, DESC_DESP, em UTF-8: " + utf8 +
                                         "\nfdesp.dbf, registro 3, DESC_DESP, em Windows-1252: " + cp1252);
                if (resposta == Resposta::Cancelar) {
                    EXPECT_EQ(r, Resultado::Cancelado);
                    EXPECT_TRUE(dialogos().mensagens().contains(TextoImportacaoDbfCancelada(m_pasta)));
                    NadaGravado();
                    continue;
                }
                ASSERT_EQ(r, Resultado::Sucesso);
                EXPECT_EQ(Despesas(), QStringList({"PLAIN", resposta == Resposta::Sim ? utf8 : cp1252}));
                // The answer that is the truth stores the text written.
                if ((resposta == Resposta::Sim) == textos_de_tabelas::IndecisoEmUtf8(bytes)) {
                    EXPECT_EQ(Despesas().last(), textos_de_tabelas::IndecisoEmUtf8(bytes)
                                                     ? QString::fromUtf8(bytes)
                                                     : DeCp1252(bytes));
                }
            }
}

// An undecided field beside fields that only one reading can store (what only the other
// encoding makes, or what no text may hold in the other reading), with and without the spelling
// dictionary: only that reading offered, "Sim" storing it, "Não" (the default) nothing; where
// neither can be stored, refused without a question, saying why for each.
TEST_F(CodificacaoDbf, PerguntaSoOfereceLeiturasQueSePodemGuardar) {
    const QByteArray indeciso = QStringLiteral("DICLOFENACO SÓD. 50MG").toUtf8(),
                     cp1252 = ParaCp1252(QStringLiteral("ÁGUA DESTILADA")),
                     utf8 = QStringLiteral("ÁGUA DESTILADA").toUtf8(),
                     // "ESPÉCULO" of a DOS 850 table: 0x90 is a control character in Windows-1252.
        dos850 = EmCodigoPagina(QStringLiteral("ESPÉCULO"), "CP850");
    const struct {
        const char* nome;
        QByteArray outro;                 // the fee table's field
        std::optional<Codificacao> unica; // none: neither can be stored
        QStringList porQue;               // what the text says of the reading(s) that cannot be stored
        bool outroMostrado = false;       // the fee table's field is undecided too
    } casos[] = {
        {"o outro campo só em Windows-1252",
         cp1252,
         Codificacao::Cp1252,
         {"A leitura em UTF-8 não pode ser importada (o texto misturaria as codificações: o registro 1 de "
          "fdesp.dbf traz na coluna DESC_DESP \"Ó\" em UTF-8 (os bytes 0xC3 0x93)",
          "o registro 1 de fhonor.dbf traz na coluna DESC_HON \"Á\" em Windows-1252 (o byte 0xC1)"}},
        {"o outro campo só em UTF-8",
         utf8,
         Codificacao::Utf8,
         {"A leitura em Windows-1252 não pode ser importada (o texto misturaria as codificações: o registro "
          "1 de fhonor.dbf traz na coluna DESC_HON \"Á\" em UTF-8 (os bytes 0xC3 0x81)"}},
        {"o outro campo com um caractere de controle em UTF-8",
         "CAIXA \xC2\x85 10",
         Codificacao::Cp1252,
         {"A leitura em UTF-8 não pode ser importada (o registro 1 de fhonor.dbf traz na coluna DESC_HON o "
          "caractere de controle 0x85 (os bytes 0xC2 0x85), que não é texto)"},
         true},
        {"nenhuma: o outro campo só em Windows-1252, e nele um caractere de controle",
         dos850,
         std::nullopt,
         {"em UTF-8, o texto misturaria as codificações",
          "em Windows-1252, o registro 1 de fhonor.dbf traz na coluna DESC_HON o caractere de controle 0x90 "
          "(o byte 0x90), que não é texto"}},
        {"nenhuma: o outro campo só em Windows-1252, e nele uma letra do DOS fora de lugar",
         EmCodigoPagina(QStringLiteral("SOLUÇÃO"), "CP850"),
         std::nullopt,
         {"em UTF-8, o texto misturaria as codificações",
          "em Windows-1252, o registro 1 de fhonor.dbf traz na coluna DESC_HON \"SOLU€ÇO\", com o byte 0x80 "
          "(\"€\") fora de lugar; em DOS 850 esses bytes são \"SOLUÇÃO\", e em DOS 860 \"SOLUÇ╟O\": texto de "
          "uma página de código do DOS. Grave a tabela com a página de código indicada no cabeçalho (o byte "
          "de "
          "idioma do dBase) e importe-a de novo."}},
    };
    for (const bool comDicionario : {true, false})
        for (const auto& c : casos)
            for (const auto resposta : {Resposta::Sim, Resposta::Nao}) {
                SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                                 .arg(QString::fromUtf8(c.nome), comDicionario ? "com dicionário" : "sem",
                                      resposta == Resposta::Sim ? "Sim" : "Não")
                                 .toStdString());
                std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
                if (!comDicionario)
                    semDicionario.emplace(caminho("nenhum/pt_BR"));
                Recomeca();
                escrevePar(Linhas({indeciso}), 0x00, Linhas({c.outro}), 0x00);
                dialogos().responde(resposta);
                const Resultado r = importaPar();
                EXPECT_FALSE(pergunta().has_value()) << "ofereceu as duas leituras";
                if (!c.unica) {
                    EXPECT_EQ(r, Resultado::Falha);
                    EXPECT_FALSE(pergunta(true).has_value());
                    ASSERT_EQ(dialogos().mensagens().size(), 1);
                    const QString m = dialogos().mensagens().first();
                    EXPECT_TRUE(m.startsWith("O texto das tabelas fdesp.dbf e fhonor.dbf da pasta " +
                                             QDir(m_pasta).absolutePath() +
                                             " não pode ser importado em nenhuma das duas leituras"))
                        << m.toStdString();
                    for (const QString& porQue : c.porQue)
                        EXPECT_TRUE(m.contains(porQue)) << m.toStdString();
                    NadaGravado();
                    continue;
                }
                const auto p = pergunta(true);
                ASSERT_TRUE(p.has_value());
                for (const QString& porQue : c.porQue)
                    EXPECT_TRUE(p->first.contains(porQue)) << p->first.toStdString();
                const QString leitura = *c.unica == Codificacao::Utf8 ? "UTF-8" : "Windows-1252";
                EXPECT_TRUE(p->first.contains("importar a leitura em " + leitura + "?\n\nSim: a leitura em " +
                                              leitura + ".\nNão: as tabelas não são importadas."))
                    << p->first.toStdString();
                EXPECT_EQ(p->first.contains("(hunspell-pt-br) não está instalado"), !comDicionario);
                EXPECT_EQ(dialogos().botoesPadrao().value(0), 1); // "Não"
                EXPECT_EQ(p->second,
                          "fdesp.dbf, registro 1, DESC_DESP, em UTF-8: " + QString::fromUtf8(indeciso) +
                              "\nfdesp.dbf, registro 1, DESC_DESP, em Windows-1252: " + DeCp1252(indeciso) +
                              (c.outroMostrado
                                   ? "\nfhonor.dbf, registro 1, DESC_HON, em UTF-8: " + TextoDeUtf8(c.outro) +
                                         "\nfhonor.dbf, registro 1, DESC_HON, em "
                                         "Windows-1252: " +
                                         DeCp1252(c.outro)
                                   : QString()));
                if (resposta == Resposta::Nao) {
                    EXPECT_EQ(r, Resultado::Cancelado);
                    EXPECT_TRUE(dialogos().mensagens().contains(TextoImportacaoDbfCancelada(m_pasta)));
                    NadaGravado();
                    continue;
                }
                ASSERT_EQ(r, Resultado::Sucesso) << dialogos().mensagens().join('|').toStdString();
                const bool emUtf8 = *c.unica == Codificacao::Utf8;
                EXPECT_EQ(Despesas(), QStringList{emUtf8 ? QString::fromUtf8(indeciso) : DeCp1252(indeciso)});
                EXPECT_EQ(Honorarios(), QStringList{emUtf8 ? TextoDeUtf8(c.outro) : DeCp1252(c.outro)});
            }
}

// The byte names Windows-1252 and the text reads as UTF-8, where its Windows-1252 reading holds a
// byte that code page leaves unassigned ("Á" in UTF-8 is 0xC3 0x81): UTF-8 alone offered.
TEST_F(CodificacaoDbf, CabecalhoDiz1252ComLixoNessaLeituraOfereceSoUtf8) {
    const QString agua = QStringLiteral("ÁGUA DESTILADA 10ML");
    for (const auto resposta : {Resposta::Sim, Resposta::Nao}) {
        SCOPED_TRACE(resposta == Resposta::Sim ? "Sim" : "Não");
        Recomeca();
        escrevePar(Linhas({agua.toUtf8()}), 0x03, Linhas({"CONSULTA"}), 0x03);
        dialogos().responde(resposta);
        const Resultado r = importaPar();
        EXPECT_FALSE(pergunta().has_value());
        const auto p = pergunta(true);
        ASSERT_TRUE(p.has_value());
        EXPECT_TRUE(
            p->first.startsWith("O cabeçalho das tabelas fdesp.dbf e fhonor.dbf diz que o texto está em "
                                "Windows-1252, mas ele se lê como UTF-8"))
            << p->first.toStdString();
        EXPECT_TRUE(
            p->first.contains("A leitura em Windows-1252 não pode ser importada (o registro 1 de fdesp.dbf "
                              "traz na coluna DESC_DESP o caractere de controle 0x81 (o byte 0x81), que "
                              "não é texto); importar a leitura em UTF-8?"))
            << p->first.toStdString();
        if (resposta == Resposta::Nao) {
            EXPECT_EQ(r, Resultado::Cancelado);
            NadaGravado();
            continue;
        }
        ASSERT_EQ(r, Resultado::Sucesso);
        EXPECT_EQ(Despesas(), QStringList{agua});
    }
}

// A caller that answers the reading not offered: refused, saying why, nothing read.
TEST_F(CodificacaoDbf, RespostaNaoOferecidaRecusada) {
    const QByteArray indeciso = QStringLiteral("DICLOFENACO SÓD. 50MG").toUtf8();
    EscreveDbf(m_pasta + "t.dbf", {{"D", 60}},
               {{{indeciso}}, {{ParaCp1252(QStringLiteral("ÁGUA DESTILADA"))}}}, 0x00);
    std::optional<DuvidaDbf> perguntada;
    try {
        TabelaDbf t(m_pasta, "t", [&](const DuvidaDbf& d) {
            perguntada = d;
            return std::optional(Codificacao::Utf8);
        });
        ADD_FAILURE() << "lida na leitura não oferecida: " << t.texto(0, 0).toStdString();
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), LeitorLinhas::Recusado);
        EXPECT_TRUE(
            e.descricao().contains("não pode ser importado em UTF-8: o texto misturaria as codificações"))
            << e.descricao().toStdString();
    }
    ASSERT_TRUE(perguntada.has_value());
    ASSERT_TRUE(perguntada->unica.has_value());
    EXPECT_EQ(perguntada->unica->codificacao, Codificacao::Cp1252);
}

// Seven undecided fields: the first five shown both ways and the rest counted; without the
// spelling dictionary the question says so.
TEST_F(CodificacaoDbf, PerguntaMostraCincoCamposEContaOsOutros) {
    QList<QByteArray> indecisos;
    for (int i = 1; i <= 7; ++i)
        indecisos << QStringLiteral("DICLOFENACO SÓD. %1MG").arg(i * 10).toUtf8();
    for (const bool comDicionario : {true, false}) {
        SCOPED_TRACE(comDicionario ? "com dicionário" : "sem dicionário");
        Recomeca();
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        EscreveDbf(m_pasta + "fdesp.dbf", kDespesa, Linhas(indecisos), 0x00);
        EscreveDbf(m_pasta + "fhonor.dbf", kHonorario, {}, 0x00);
        dialogos().responde(Resposta::Sim);
        ASSERT_EQ(importaPar(), Resultado::Sucesso);
        EXPECT_EQ(Despesas().size(), 7);
        EXPECT_EQ(Despesas().last(), QStringLiteral("DICLOFENACO SÓD. 70MG"));
        const auto p = pergunta();
        ASSERT_TRUE(p.has_value());
        const QStringList linhas = p->second.split(u'\n');
        ASSERT_EQ(linhas.size(), 11);
        EXPECT_EQ(linhas[8],
                  QStringLiteral("fdesp.dbf, registro 5, DESC_DESP, em UTF-8: DICLOFENACO SÓD. 50MG"));
        EXPECT_EQ(linhas[10], "... e mais 2 campos.");
        EXPECT_EQ(
            p->first.contains("O dicionário de ortografia do português (hunspell-pt-br) não está instalado"),
            !comDicionario);
        EXPECT_TRUE(p->first.endsWith(comDicionario ? "Cancelar: as tabelas não são importadas."
                                                    : "nenhuma palavra decide a leitura."))
            << p->first.toStdString();
    }
}

// A table rewritten while the question is open: the answer was about other bytes, so the
// tables are refused, nothing stored; written again with the same bytes, read as answered.
TEST_F(CodificacaoDbf, TabelaMudadaNaPerguntaRecusada) {
    const QByteArray indeciso = QStringLiteral("DICLOFENACO SÓD. 50MG").toUtf8();
    for (const bool muda : {true, false}) {
        SCOPED_TRACE(muda ? "mudada" : "a mesma");
        Recomeca();
        escrevePar(Linhas({indeciso}), 0x00, Linhas({"CONSULTA"}), 0x00);
        dialogos().aoMostrarMensagem = [&](const QString&) {
            EscreveDbf(m_pasta + "fhonor.dbf", kHonorario, Linhas({muda ? "CONSULTA 2" : "CONSULTA"}), 0x00);
        };
        dialogos().responde(Resposta::Sim);
        const Resultado r = importaPar();
        dialogos().aoMostrarMensagem = nullptr;
        ASSERT_TRUE(pergunta().has_value());
        if (!muda) {
            EXPECT_EQ(r, Resultado::Sucesso);
            EXPECT_EQ(Despesas(), QStringList{QString::fromUtf8(indeciso)});
            continue;
        }
        EXPECT_EQ(r, Resultado::Falha);
        EXPECT_EQ(dialogos().mensagens().value(1),
                  "O texto das tabelas fdesp.dbf e fhonor.dbf da pasta " + QDir(m_pasta).absolutePath() +
                      " não é mais o da pergunta: " + LeitorLinhas::TextoMudouNaPergunta());
        NadaGravado();
    }
}

// A table read alone, with nobody to ask: what would be asked is refused, saying why and where.
TEST_F(CodificacaoDbf, SemQuemRespondaRecusaDizendoPorQue) {
    const QString utf8 = QStringLiteral("DICLOFENACO SÓD. 50MG");
    const struct {
        quint8 byte;
        QString texto;
        QString motivo;
    } casos[] = {
        {0x00, utf8,
         "Não há como saber se o texto da tabela " + m_pasta +
             "t.dbf está em UTF-8 ou em Windows-1252: o registro 2 "
             "de t.dbf traz na coluna D \"Ã“\" em Windows-1252 (os "
             "bytes 0xC3 0x93), que em UTF-8 seria \"Ó\"."},
        {0x03, kDipirona,
         "O cabeçalho da tabela " + m_pasta +
             "t.dbf diz que o texto está em Windows-1252, mas o registro 2 de t.dbf "
             "traz na coluna D"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.byte));
        EscreveDbf(m_pasta + "t.dbf", {{"D", 60}}, {{{"PLAIN"}}, {{c.texto.toUtf8()}}}, c.byte);
        try {
            TabelaDbf t(m_pasta, "t");
            ADD_FAILURE() << "lida sem pergunta: " << t.texto(1, 0).toStdString();
        } catch (const Erro& e) {
            EXPECT_EQ(e.numero(), LeitorLinhas::Recusado);
            EXPECT_TRUE(e.descricao().startsWith(c.motivo)) << e.descricao().toStdString();
        }
    }
}

// The Brasíndice import's six tables are one source: a medicine in UTF-8 under a byte that names
// no code page stored as written; tables of two sources refused, nothing stored; an undecided
// text asked, and "Cancelar" stores nothing.
TEST_F(CodificacaoDbf, BrasindiceSeisTabelasUmaFonte) {
    const QString revista = caminho("revista/");
    QDir().mkpath(revista);
    const QList<ColunaDbf> apre = {{"APR_CODI", 4}, {"APR_DESC", 60}},
                           medi = {{"MED_CODI", 5}, {"MED_DESC", 60}};
    const auto codigos = [](const char* p) {
        return QList<ColunaDbf>{
            {QByteArray(p) + "_LABO", 5}, {QByteArray(p) + "_MEDI", 5}, {QByteArray(p) + "_APRE", 4}};
    };
    const auto escreve = [&](const QByteArray& apresentacao, const QByteArray& medicamento) {
        EscreveDbf(revista + "ABAAPRE.DBF", apre, {{{"A001", apresentacao}}});
        EscreveDbf(revista + "ABAMEDI.DBF", medi, {{{"00100", medicamento}}});
        EscreveDbf(revista + "ABAPREC.DBF", codigos("PRE"), {{{"123", "00100", "A001"}}});
        EscreveDbf(revista + "ABASOLU.DBF", codigos("SOL"), {});
        EscreveDbf(revista + "ABAANUN.DBF", medi, {});
        EscreveDbf(revista + "ABAPREM.DBF", codigos("PRE"), {});
    };
    const auto importa = [&] {
        ImportacaoBrasindiceDbf imp;
        const Resultado r = imp.executa(revista, Nunca);
        return std::pair(r, imp.textoFinal());
    };
    const auto guardados = [] {
        return QStringList{texto("SELECT group_concat(Apr_Desc) FROM AbaApre"),
                           texto("SELECT group_concat(Med_Desc) FROM AbaMedi")};
    };
    const QString ampola = QStringLiteral("AMPOLA ÂMBAR 10ML");

    escreve(ampola.toUtf8(), kDipirona.toUtf8());
    EXPECT_EQ(importa().first, Resultado::Sucesso);
    EXPECT_EQ(guardados(), QStringList({ampola, kDipirona}));
    EXPECT_TRUE(dialogos().exibidas().isEmpty());

    bdPrestador.executa("DELETE FROM AbaApre");
    bdPrestador.executa("DELETE FROM AbaMedi");
    escreve(ampola.toUtf8(), ParaCp1252(kDipirona));
    EXPECT_EQ(importa(),
              std::pair(Resultado::Falha, QStringLiteral("Não foi possível importar os dados. \rProcesso "
                                                         "foi cancelado.")));
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens().first().startsWith(
        "O texto das tabelas ABAAPRE.DBF, ABAMEDI.DBF, ABAPREC.DBF, "
        "ABASOLU.DBF, ABAANUN.DBF e ABAPREM.DBF da pasta "))
        << dialogos().mensagens().first().toStdString();
    ConfereSinais(dialogos().mensagens().first(),
                  {{"ABAAPRE.DBF", 1, "APR_DESC", ampola.toUtf8(), true},
                   {"ABAMEDI.DBF", 1, "MED_DESC", ParaCp1252(kDipirona), false}});
    EXPECT_EQ(guardados(), QStringList({"", ""}));

    dialogos().limpa();
    escreve("AMPOLA", QStringLiteral("DICLOFENACO SÓD. 50MG").toUtf8());
    dialogos().responde(Resposta::Cancelar);
    EXPECT_EQ(importa(),
              std::pair(Resultado::Cancelado, QStringLiteral("Processo de importação foi cancelado.")));
    const auto p = pergunta();
    ASSERT_TRUE(p.has_value());
    EXPECT_TRUE(p->first.startsWith(
        "Não há como saber pelo conteúdo se o texto das tabelas ABAAPRE.DBF, ABAMEDI.DBF, "
        "ABAPREC.DBF, ABASOLU.DBF, ABAANUN.DBF e ABAPREM.DBF está em UTF-8"))
        << p->first.toStdString();
    EXPECT_EQ(p->second,
              QStringLiteral("ABAMEDI.DBF, registro 1, MED_DESC, em UTF-8: DICLOFENACO SÓD. 50MG\n"
                             "ABAMEDI.DBF, registro 1, MED_DESC, em Windows-1252: DICLOFENACO SÃ“D. 50MG"));
    EXPECT_TRUE(dialogos().mensagens().contains(TextoImportacaoDbfCancelada(revista)));
    EXPECT_EQ(guardados(), QStringList({"", ""}));
}

// Records of two sources, in one table or across the pair, in one field or in two: refused,
// naming for each encoding a record (deleted ones counted, as the file numbers them), a column and
// bytes that are there in it; nothing stored.
TEST_F(CodificacaoDbf, DuasFontesRecusadasNomeandoRegistroColunaEBytes) {
    const QByteArray utf8 = kDipirona.toUtf8(), cp1252 = ParaCp1252(QStringLiteral("CONSULTA MÉDICA")),
                     metade1252 = ParaCp1252(QStringLiteral(" ÁGUA"));
    const struct {
        const char* nome;
        quint8 byte;
        QList<LinhaDbf> despesas, honorarios;
        QList<Pedaco> escritos;
    } casos[] = {
        {"par de duas fontes",
         0x00,
         Linhas({utf8}),
         Linhas({cp1252}),
         {{"fdesp.dbf", 1, "DESC_DESP", utf8, true}, {"fhonor.dbf", 1, "DESC_HON", cp1252, false}}},
        {"registros de duas fontes numa tabela, um apagado entre eles",
         0x03,
         {{{"00000001", utf8}}, {{"00000002", "X"}, true}, {{"00000003", cp1252}}},
         Linhas({"CONSULTA"}),
         {{"fdesp.dbf", 1, "DESC_DESP", utf8, true}, {"fdesp.dbf", 3, "DESC_DESP", cp1252, false}}},
        {"um campo de duas fontes",
         0x00,
         Linhas({utf8 + metade1252}),
         Linhas({"CONSULTA"}),
         {{"fdesp.dbf", 1, "DESC_DESP", utf8, true}, {"fdesp.dbf", 1, "DESC_DESP", metade1252, false}}},
        {"a segunda tabela de duas fontes",
         0x57,
         Linhas({"CONSULTA"}),
         Linhas({cp1252, "X", utf8}),
         {{"fhonor.dbf", 1, "DESC_HON", cp1252, false}, {"fhonor.dbf", 3, "DESC_HON", utf8, true}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Recomeca();
        escrevePar(c.despesas, c.byte, c.honorarios, c.byte);
        EXPECT_EQ(importaPar(), Resultado::Falha);
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        const QString m = dialogos().mensagens().first();
        EXPECT_TRUE(m.startsWith("O texto das tabelas fdesp.dbf e fhonor.dbf da pasta " +
                                 QDir(m_pasta).absolutePath() +
                                 " mistura as codificações UTF-8 e Windows-1252: "))
            << m.toStdString();
        EXPECT_TRUE(m.endsWith(". Grave o texto todo numa só codificação, de preferência UTF-8."))
            << m.toStdString();
        ConfereSinais(m, c.escritos);
        EXPECT_FALSE(pergunta().has_value());
        NadaGravado();
    }
}

// Portuguese medical supplies in a table whose byte names DOS 850 (Portuguese,
// German, English): stored as written through the expense and fee import, never in Windows-1252
// ("ESP\u0090CULO VAGINAL DESCARTµVEL", "SOLU€ÇO").
TEST_F(CodificacaoDbf, PaginaDoDosDoCabecalhoGravadaComoEscrita) {
    const QStringList textos = {QStringLiteral("ESPÉCULO VAGINAL DESCARTÁVEL"), QStringLiteral("SOLUÇÃO"),
                                QStringLiteral("ÁGUA PARA INJEÇÃO 10ML"),
                                QStringLiteral("Espéculo descartável"),
                                QStringLiteral("ESPÉCULO VAGINAL Nº 2")};
    for (const quint8 byte : {0x25, 0x10, 0x37, 0x02, 0x24, 0x01}) {
        SCOPED_TRACE(int(byte));
        Recomeca();
        const char* pagina = byte == 0x24 ? "CP860" : byte == 0x01 ? "CP437" : "CP850";
        QList<QByteArray> bytes;
        for (const QString& t : textos)
            if (CabeEm(t, pagina))
                bytes << EmCodigoPagina(t, pagina);
        ASSERT_GE(bytes.size(), 2);
        escrevePar(Linhas(bytes), byte, Linhas({bytes.first()}), byte);
        ASSERT_EQ(importaPar(), Resultado::Sucesso) << dialogos().mensagens().join('|').toStdString();
        QStringList escritos;
        for (const QString& t : textos)
            if (CabeEm(t, pagina))
                escritos << t;
        EXPECT_EQ(Despesas(), escritos);
        EXPECT_EQ(Honorarios(), QStringList{escritos.first()});
        EXPECT_TRUE(dialogos().exibidas().isEmpty());
    }
}

// A table whose byte names no code page (0x00), its text written in a DOS code page: where its
// Windows-1252 reading holds a control character ("É" is 0x90 in DOS 850, 437 and 860, the
// first byte past ASCII of "ESPÉCULO"), refused as DOS text, naming the table, the record, the
// column, the byte as a control character, the word in both readings and saying to name the page
// in the header, as the box of the other DOS letters does; with and without the dictionary;
// nothing stored. A control character that no DOS letter makes (0x01) keeps its own refusal.
TEST_F(CodificacaoDbf, TextoDoDosSemPaginaNoCabecalhoRecusadoPeloControle) {
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        for (const char* pagina : {"CP850", "CP437", "CP860"}) {
            SCOPED_TRACE(std::string(pagina) + (comDicionario ? " com dicionário" : " sem dicionário"));
            Recomeca();
            escrevePar(Linhas({"CONSULTA", EmCodigoPagina(QStringLiteral("ESPÉCULO VAGINAL"), pagina)}), 0x00,
                       Linhas({"VISITA"}), 0x00);
            EXPECT_EQ(importaPar(), Resultado::Falha);
            RecusadoComoTextoDoDos("o caractere de controle 0x90 (o byte 0x90), que não é texto, em "
                                   "\"ESP\uFFFDCULO\"; em DOS 850 "
                                   "esses bytes são \"ESPÉCULO\"");
        }
        Recomeca();
        escrevePar(Linhas({"CONSULTA", ParaCp1252(QStringLiteral("CAFÉ")) + "\x01"}), 0x00,
                   Linhas({"VISITA"}), 0x00);
        EXPECT_EQ(importaPar(), Resultado::Falha);
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        EXPECT_EQ(
            dialogos().mensagens().first(),
            "O texto das tabelas fdesp.dbf e fhonor.dbf da pasta " + QDir(m_pasta).absolutePath() +
                " está em Windows-1252, e nessa leitura o registro 2 de fdesp.dbf traz na coluna "
                "DESC_DESP o caractere de controle 0x01 (o byte 0x01), que não é texto. Grave o texto em "
                "UTF-8, ou indique no cabeçalho da tabela a página de código em que ele está.");
        NadaGravado();
    }
}

// A table whose byte names no code page (or Windows-1252), its text written in a DOS code page
// without a byte Windows-1252 leaves unassigned: refused where a letter of Portuguese reads as a
// sign or a letter out of place in Windows-1252, naming the table, the record, the column, the
// byte, the word in Windows-1252 and in DOS 850 (and DOS 860 where it differs), and saying to
// name the page in the header; nothing stored. Where the letters' Windows-1252 characters stand
// where Windows-1252 tables write them (`palavra`), the spelling dictionary decides: a word that
// is one of Portuguese in DOS and none in Windows-1252 refuses the tables alike; without the
// dictionary nothing decides such text, and it is read in Windows-1252 as before.
TEST_F(CodificacaoDbf, TextoDoDosSemPaginaNoCabecalhoRecusadoPelaLetraForaDeLugar) {
    const struct {
        const char* pagina;
        quint8 byte;
        QString texto;
        QString sinal; // what the refusal says of the sign
        bool palavra = false;
    } casos[] = {
        {"CP850", 0x00, QStringLiteral("SORO SOLUÇÃO"),
         "o registro 2 de fdesp.dbf traz na coluna DESC_DESP \"SOLU€ÇO\", com o byte 0x80 (\"€\") fora de "
         "lugar; em DOS 850 esses bytes são \"SOLUÇÃO\", e em DOS 860 \"SOLUÇ╟O\""},
        {"CP850", 0x03, QStringLiteral("SOLUÇÃO FISIOLÓGICA"),
         "o registro 2 de fdesp.dbf traz na coluna DESC_DESP \"SOLU€ÇO\", com o byte 0x80 (\"€\") fora de "
         "lugar; em DOS 850 esses bytes são \"SOLUÇÃO\""},
        {"CP850", 0x57, QStringLiteral("FISIOLÓGICA"),
         "\"FISIOLàGICA\", com o byte 0xE0 (\"à\") fora de lugar; em DOS 850 esses bytes são "
         "\"FISIOLÓGICA\""},
        {"CP850", 0x00, QStringLiteral("DESCARTÁVEL"),
         "\"DESCARTµVEL\", com o byte 0xB5 (\"µ\") fora de lugar; em DOS 850 esses bytes são "
         "\"DESCARTÁVEL\""},
        {"CP850", 0x00, QStringLiteral("ação"),
         "\"a‡Æo\", com o byte 0x87 (\"‡\") fora de lugar; em DOS 850 esses bytes são \"ação\""},
        {"CP860", 0x00, QStringLiteral("NÃO"),
         "\"NŽO\", com o byte 0x8E (\"Ž\") fora de lugar; em DOS 850 esses bytes são \"NÄO\", e em DOS 860 "
         "\"NÃO\""},
        {"CP437", 0x58, QStringLiteral("sonda nº 12"),
         "\"n§\", com o byte 0xA7 (\"§\") fora de lugar; em DOS 850 esses bytes são \"nº\""},
        {"CP850", 0x00, QStringLiteral("CLÍNICA GERAL"),
         "\"CLÖNICA\", com o byte 0xD6 (\"Ö\") fora de lugar; em DOS 850 esses bytes são \"CLÍNICA\", "
         "e em DOS 860 \"CL╓NICA\"",
         true},
        {"CP850", 0x03, QStringLiteral("Óvulo Vaginal"),
         "\"àvulo\", com o byte 0xE0 (\"à\") fora de lugar; em DOS 850 esses bytes são \"Óvulo\", e em DOS "
         "860 \"αvulo\"",
         true},
        {"CP850", 0x57, QStringLiteral("ÁGUA DESTILADA"),
         "\"µGUA\", com o byte 0xB5 (\"µ\") fora de lugar; em DOS 850 esses bytes são \"ÁGUA\", e em DOS 860 "
         "\"╡GUA\"",
         true},
        {"CP850", 0x00, QStringLiteral("HOTEL EM cuiabá"),
         "\"cuiab\u00A0\", com o byte 0xA0 (\"\u00A0\") fora de lugar; em DOS 850 esses bytes são "
         "\"cuiabá\"",
         true},
        {"CP850", 0x58, QStringLiteral("NÃO TECIDO"),
         "\"NÇO\", com o byte 0xC7 (\"Ç\") fora de lugar; em DOS 850 esses bytes são \"NÃO\", e em DOS 860 "
         "\"N╟O\"",
         true},
        {"CP850", 0x59, QStringLiteral("põe"),
         "\"päe\", com o byte 0xE4 (\"ä\") fora de lugar; em DOS 850 esses bytes são \"põe\", e em DOS 860 "
         "\"pΣe\"",
         true},
        {"CP860", 0x00, QStringLiteral("SAÚDE"),
         "\"SA–DE\", com o byte 0x96 (\"–\") fora de lugar; em DOS 850 esses bytes são \"SAûDE\", "
         "e em DOS 860 \"SAÚDE\"",
         true},
        {"CP860", 0x03, QStringLiteral("PÕE"),
         "\"P™E\", com o byte 0x99 (\"™\") fora de lugar; em DOS 850 esses bytes são \"PÖE\", e em DOS 860 "
         "\"PÕE\"",
         true},
    };
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        for (const auto& c : casos) {
            SCOPED_TRACE(c.texto.toStdString() + " " + c.pagina + (comDicionario ? " com" : " sem") +
                         " dicionário");
            Recomeca();
            const QByteArray bytes = EmCodigoPagina(c.texto, c.pagina);
            escrevePar(Linhas({"CONSULTA", bytes}), c.byte, Linhas({"VISITA"}), c.byte);
            const Resultado r = importaPar();
            if (comDicionario || !c.palavra) {
                EXPECT_EQ(r, Resultado::Falha);
                RecusadoComoTextoDoDos(c.sinal);
            } else {
                EXPECT_EQ(r, Resultado::Sucesso) << dialogos().mensagens().join(u'|').toStdString();
                EXPECT_TRUE(dialogos().exibidas().isEmpty());
                EXPECT_EQ(Despesas(), QStringList({"CONSULTA", DeCp1252(bytes)}));
            }
        }
    }
}

// Realistic Portuguese words of medical supplies written in DOS 850, 860 and 437 (each where the
// page carries it) in capitals, small letters and as titles, in a table whose byte names no code
// page or Windows-1252, with and without the spelling dictionary: never stored; refused naming
// the record and the column that hold them. Without the dictionary, the forms whose every DOS
// letter Windows-1252 reads as a sign it writes there ("cápsula" holds a no-break space for "á",
// "termômetro" "“" for "ô", "TERMÔMETRO" of DOS 860 "Œ" for "Ô") are left to the words (the text
// imports' TextoDoDosComSinaisDoWindows1252 tells what is stored of them), and not tried here.
TEST_F(CodificacaoDbf, TextoDoDosSemPaginaNoCabecalhoNuncaGravadoMudado) {
    const QStringList palavras = {
        "SOLUÇÃO",
        "SOLUÇÃO FISIOLÓGICA",
        "ESPÉCULO VAGINAL DESCARTÁVEL",
        "CORAÇÃO",
        "INJEÇÃO",
        "ÁGUA PARA INJEÇÃO",
        "LÂMINA DE BISTURI",
        "CÁPSULA",
        "PÓ PARA SUSPENSÃO",
        "AVÓ",
        "SUPOSITÓRIO",
        "DIÁRIA DE UTI",
        "AÇÚCAR",
        "SACHÊ",
        "MÊS",
        "PEÇA",
        "SESSÃO",
        "ALGODÃO",
        "MÃE",
        "IRMÃ",
        "CLORETO DE SÓDIO",
        "DRÁGEA",
        "TERMÔMETRO",
        "VOCÊ",
        "SONDA Nº 12",
        "1ª DOSE",
        "CONSERVAR A 8°C",
        "VITAMINA B12 10µG",
        "METRO QUADRADO M²",
        "PRECISÃO ±5%",
        "CLÍNICA SÃO LUCAS",
        "LAB. PEÑA",
    };
    // Where no byte of theirs is a sign in Windows-1252, the dictionary's words decide: refused
    // with it (without it such text is read in Windows-1252, nothing deciding).
    const QStringList palavrasDoDicionario = {
        "ÓVULO VAGINAL", "CLÍNICA GERAL", "ÁGUA DESTILADA", "SAÚDE", "NÃO TECIDO", "PÕE", "CUIABÁ",
    };
    const QList<quint8> bytes = {0x00, 0x03, 0x57, 0x58, 0x59};
    QStringList falhas;
    int tabelas = 0, porPagina[3] = {};
    const char* paginas[] = {"CP850", "CP860", "CP437"};
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        for (int p = 0; p < 3; ++p)
            for (const QString& palavra : comDicionario ? palavras + palavrasDoDicionario : palavras)
                for (const tabelas_verdadeiras::Caixa caixa :
                     {tabelas_verdadeiras::Caixa::Maiusculas, tabelas_verdadeiras::Caixa::Minusculas,
                      tabelas_verdadeiras::Caixa::Titulo}) {
                    const QString texto = tabelas_verdadeiras::NaCaixa(palavra, caixa);
                    if (!CabeEm(texto, paginas[p]) ||
                        (!comDicionario && DeixadaAoDicionario(texto, paginas[p])))
                        continue;
                    const quint8 byte = bytes[tabelas++ % bytes.size()];
                    ++porPagina[p];
                    Recomeca();
                    escrevePar(Linhas({"CONSULTA", EmCodigoPagina(texto, paginas[p])}), byte,
                               Linhas({"VISITA"}), byte);
                    dialogos().responde(Resposta::Sim);
                    const Resultado r = importaPar();
                    const QString onde = QStringLiteral("%1 0x%2 %3 %4: ")
                                             .arg(paginas[p])
                                             .arg(byte, 2, 16, QLatin1Char('0'))
                                             .arg(comDicionario ? "com dicionário" : "sem dicionário", texto);
                    if (r == Resultado::Sucesso)
                        falhas << onde + QStringLiteral("gravado: ") + Despesas().join(u'|');
                    else if (conta("TabDespesa") != 1 || conta("TabHonorario") != 0)
                        falhas << onde + QStringLiteral("recusado, e a tabela mudou");
                    else if (pergunta().has_value() || pergunta(true).has_value())
                        falhas << onde + QStringLiteral("perguntado");
                    else if (!dialogos().mensagens().value(0).contains(
                                 "o registro 2 de fdesp.dbf traz na coluna DESC_DESP "))
                        falhas << onde + QStringLiteral("recusado sem dizer onde: ") +
                                      dialogos().mensagens().join(u'|');
                }
    }
    EXPECT_GE(porPagina[0], 2 * 80);
    EXPECT_GE(porPagina[1], 2 * 80);
    EXPECT_GE(porPagina[2], 2 * 20);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " de " << tabelas << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 15).join(u'\n'));
}

// What Windows-1252 and UTF-8 tables write beside their words (units, ordinals, degrees, signs,
// makers' names of other languages, words closing in an accent), in capitals, small letters and
// as titles, in a table whose byte names no code page: stored as written, without a question,
// with and without the spelling dictionary (Windows-1252), with it (UTF-8).
TEST_F(CodificacaoDbf, TextoRealComSinaisSemPaginaGravadoSemPergunta) {
    QStringList textos = tabelas_verdadeiras::vocabulario::Sinais;
    textos +=
        QStringList{"VITAMINA B12 10µG", "ESPÉCULO VAGINAL Nº 2", "AÇÚCAR REFINADO", "CAFÉ", "MAÇÃ",
                    "PÓ PARA SUSPENSÃO", "ANTÔNIO CÔMODO", "SÃO JOÃO DO PIAUÍ", "MONITOR DRÄGER", "LAB. PEÑA",
                    "KÖNIGSEE IMPLANTE", "CREME AVÈNE 50G", "HØYER SONDA", "NESTLÉ NAN 400G",
                    "METRO QUADRADO M²", "FRALDA BEBÊ", "PEÇA PÇ", "OPÇÃO", "RECEPÇÃO", "FICÇÃO", "LENÇOL",
                    "CALÇA", "FORÇA", "ALÇA", "LINGÜIÇA", "IRMÃ", "MANHÃ", "ÓVULO", "ÚLTIMO", "ÍNDICE",
                    "ÂMBAR", "ÊXITO", "SAÚDE", "PÕE", "AÇÕES", "ÀS 8H", "DIPIRONA SÓDICA\u00A0500MG",
                    // Words whose bytes hold a word of Portuguese in DOS 850 ("PUNÃ", "PEÃO",
                    // "TERÃO"), read by the Windows-1252 word they are part of.
                    "PUNÇÃO LOMBAR", "PEÇO", "1/3 TERÇO"};
    QStringList falhas;
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        for (const bool utf8 : {false, true}) {
            if (utf8 && !comDicionario)
                continue; // a question may be the only way where no word decides
            for (const QString& t : textos)
                for (const tabelas_verdadeiras::Caixa caixa :
                     {tabelas_verdadeiras::Caixa::Maiusculas, tabelas_verdadeiras::Caixa::Minusculas,
                      tabelas_verdadeiras::Caixa::Titulo}) {
                    const QString texto = tabelas_verdadeiras::NaCaixa(t, caixa);
                    Recomeca();
                    escrevePar(Linhas({"CONSULTA", utf8 ? texto.toUtf8() : ParaCp1252(texto)}), 0x00,
                               Linhas({"VISITA"}), 0x00);
                    const Resultado r = importaPar();
                    const QString onde = QStringLiteral("%1 %2 %3: ")
                                             .arg(utf8 ? "UTF-8" : "Windows-1252",
                                                  comDicionario ? "com dicionário" : "sem dicionário", texto);
                    if (r != Resultado::Sucesso)
                        falhas << onde + QStringLiteral("não gravado: ") + dialogos().mensagens().join(u'|');
                    else if (Despesas() != QStringList({"CONSULTA", texto}))
                        falhas << onde + QStringLiteral("gravado mudado: ") + Despesas().join(u'|');
                    else if (!dialogos().exibidas().isEmpty())
                        falhas << onde + QStringLiteral("perguntado: ") + dialogos().mensagens().join(u'|');
                }
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 15).join(u'\n'));
}

// Danish and Norwegian names open a word with "Æ" before small letters ("Ærø", "Ærøskøbing"),
// where DOS 850's "ã" of the same byte never stands: in a Windows-1252 table (a byte naming no
// page or naming Windows-1252), with and without the spelling dictionary, stored as written
// without a question. The same byte where DOS's "ã" stands ("São", "mãe", "irmã", "ação") stays
// refused as DOS text (TextoDoDosSemPaginaNoCabecalhoNuncaGravadoMudado).
TEST_F(CodificacaoDbf, AeMaiusculoAbrindoPalavraNordicaGravadoComoEscrito) {
    const QStringList textos = {QStringLiteral("XAROPE INFANTIL (Ærø)"), QStringLiteral("Ærøskøbing Apotek"),
                                QStringLiteral("SERINGA 10ML - Ærø Medical ApS"),
                                QStringLiteral("Ægir Pharma - SORO FISIOLÓGICO 0,9%")};
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        for (const quint8 byte : {0x00, 0x03, 0x57})
            for (const QString& texto : textos) {
                SCOPED_TRACE(QStringLiteral("0x%1 %2 %3")
                                 .arg(byte, 2, 16, QLatin1Char('0'))
                                 .arg(texto, comDicionario ? "com dicionário" : "sem dicionário")
                                 .toStdString());
                Recomeca();
                escrevePar(Linhas({"CONSULTA", ParaCp1252(texto)}), byte, Linhas({"VISITA"}), byte);
                EXPECT_EQ(importaPar(), Resultado::Sucesso)
                    << dialogos().mensagens().join(u'|').toStdString();
                EXPECT_TRUE(dialogos().exibidas().isEmpty());
                EXPECT_EQ(Despesas(), QStringList({"CONSULTA", texto}));
            }
    }
}

// A table in the code page its byte names holding what no text may (a control character, a byte
// the page does not define), or naming a page the program does not read: refused, saying which
// and where; nothing stored.
TEST_F(CodificacaoDbf, PaginaDoCabecalhoComLixoOuQueNaoSeLeRecusada) {
    const struct {
        quint8 byte;
        QByteArray texto;
        QString motivo;
    } casos[] = {
        {0x25, "SOLU\x80\xC7O\x7F",
         "diz que o texto está na página de código DOS 850, e nela o registro 1 de fdesp.dbf traz na coluna "
         "DESC_DESP o caractere de controle 0x7F (o byte 0x7F), que não é texto."},
        {0x02, "CAIXA\x01", "o caractere de controle 0x01 (o byte 0x01), que não é texto."},
        {0xC8, "STRZYKAWKA \x81", "DESC_DESP o byte 0x81, que a página de código não define."},
        {0xCB, "\xD3\xD9\xD1\xC9\xC3\xC3\xC1 \xAA", "o byte 0xAA, que a página de código não define."},
        {0x68, "STRIKACKA", "diz que o texto está na página de código 895, que o programa não lê."},
        {0x69, "STRZYKAWKA", "diz que o texto está na página de código 620, que o programa não lê."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.byte));
        Recomeca();
        escrevePar(Linhas({c.texto}), c.byte, Linhas({"VISITA"}), 0x00);
        EXPECT_EQ(importaPar(), Resultado::Falha);
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        const QString m = dialogos().mensagens().first();
        EXPECT_TRUE(m.startsWith("O cabeçalho da tabela " + m_pasta +
                                 "fdesp.dbf diz que o texto está na "
                                 "página de código "))
            << m.toStdString();
        EXPECT_TRUE(m.contains(c.motivo)) << m.toStdString();
        NadaGravado();
    }
}

// A table is read once: what the import stores is what was weighed and asked about, even where
// the file is written over after it was opened.
TEST_F(CodificacaoDbf, LinhasLidasSaoAsPesadas) {
    EscreveDbf(m_pasta + "t.dbf", {{"D", 60}}, {{{kDipirona.toUtf8()}}}, 0x00);
    TabelaDbf t(m_pasta, "t");
    EscreveDbf(m_pasta + "t.dbf", {{"D", 60}}, {{{ParaCp1252(QStringLiteral("OUTRA SOLUÇÃO"))}}}, 0x00);
    EXPECT_EQ(t.texto(0, t.coluna("D")), kDipirona);
}

// A field read as its bytes stand in the record: up to a NUL that ends it early, blanks off both
// ends; a field of blanks alone null.
TEST_F(CodificacaoDbf, CampoAteONulESemBrancosNasPontas) {
    const struct {
        QByteArray bytes;
        QString texto;
        bool nulo;
    } casos[] = {
        {"  SORO 0,9%  ", "SORO 0,9%", false},
        {QByteArray("GAZE\0\0\0LIXO", 12), "GAZE", false},
        {QByteArray("\0SOBRA", 6), "", true},
        {"     ", "", true},
        {"A  B", "A  B", false},
    };
    QList<LinhaDbf> linhas;
    for (const auto& c : casos)
        linhas.append({{c.bytes, "X"}});
    EscreveDbf(m_pasta + "t.dbf", {{"D", 20}, {"E", 1}}, linhas, 0x00);
    TabelaDbf t(m_pasta, "t");
    ASSERT_EQ(t.linhas(), std::size(casos));
    for (int i = 0; i < t.linhas(); ++i) {
        bool nulo = false;
        EXPECT_EQ(t.texto(i, 0, &nulo), casos[i].texto) << i;
        EXPECT_EQ(nulo, casos[i].nulo) << i;
        EXPECT_EQ(t.texto(i, 1), "X") << i;
    }
}

// A FIFO in the place of a table is refused at once, never waited on.
TEST_F(CodificacaoDbf, FifoNoLugarDaTabelaRecusado) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_pasta + "t.dbf").constData(), 0600), 0);
    try {
        TabelaDbf t(m_pasta, "t");
        ADD_FAILURE() << "lida";
    } catch (const Erro& e) {
        EXPECT_EQ(e.numero(), erros::BancoDanificado);
        EXPECT_TRUE(e.descricao().contains("é um FIFO")) << e.descricao().toStdString();
    }
}

// Realistic tables of makers of many countries, in each code page each driver byte names (as
// dBase and FoxPro document them), written by the system's converter: read as written, without
// a question. The text of each page is its countries' words, and the Portuguese realistic lines
// the page carries.
TEST_F(CodificacaoDbf, TabelasDeCadaPaginaLidasComoEscritas) {
    const QStringList latinas = {QStringLiteral("SPRITZE EINWEG 10 ML GRÜN"),
                                 QStringLiteral("KANÜLE STERIL 0,8 MM"),
                                 QStringLiteral("JERINGA DESECHABLE AÑO 2024"),
                                 QStringLiteral("COMPRESSE STÉRILE 10X10"),
                                 QStringLiteral("SERINGUE À USAGE UNIQUE"),
                                 QStringLiteral("SPRØJTE ENGANGS ÆSKE 100"),
                                 QStringLiteral("NÁL SÓTTHREINSUÐ ÞÉTT"),
                                 QStringLiteral("AGULHA HIPODÉRMICA 25X7 CAIXA C/ 100 UNIDADES")};
    const QStringList centrais = {QStringLiteral("STRZYKAWKA JEDNORAZOWA ŻÓŁTA"),
                                  QStringLiteral("STŘÍKAČKA JEDNORÁZOVÁ 10 ML"),
                                  QStringLiteral("FECSKENDŐ EGYSZER HASZNÁLATOS")};
    const QStringList cirilicas = {QStringLiteral("ШПРИЦ ОДНОРАЗОВЫЙ 10 МЛ"),
                                   QStringLiteral("игла инъекционная 0,8 мм"),
                                   QStringLiteral("ШПРИЦ ОДНОРАЗОВИЙ ЄВРО")};
    const QStringList gregas = {QStringLiteral("ΣΥΡΙΓΓΑ ΜΙΑΣ ΧΡΗΣΗΣ 10 ML"),
                                QStringLiteral("βελόνα αποστειρωμένη")};
    const QStringList turcas = {QStringLiteral("ENJEKTÖR TEK KULLANIMLIK"),
                                QStringLiteral("İĞNE ŞIRINGA ÇOCUK")};
    const QStringList balticas = {QStringLiteral("ŠVIRKŠTAS VIENKARTINIS"),
                                  QStringLiteral("ŠĻIRCE VIENREIZĒJA 5 ML")};
    const QStringList hebraicas = {QStringLiteral("מזרק חד פעמי 10 מל")};
    const QStringList arabes = {QStringLiteral("حقنة طبية 10 مل")};
    const QStringList tailandesas = {QStringLiteral("เข็มฉีดยา 10 มล")};
    const QStringList japonesas = {QStringLiteral("注射器 使い捨て 10ML テルモ")};
    const QStringList chinesas = {QStringLiteral("一次性使用无菌注射器 10ML")};
    const QStringList chinesasTradicionais = {QStringLiteral("一次性使用無菌注射器 10ML")};
    const QStringList coreanas = {QStringLiteral("일회용 주사기 10ML")};
    const struct {
        QList<quint8> bytes;
        const char* pagina;
        QStringList textos;
    } paginas[] = {
        {{0x01, 0x09, 0x0B, 0x0D, 0x0F, 0x11, 0x15, 0x18, 0x19, 0x1B}, "CP437", latinas},
        {{0x02, 0x0A, 0x0E, 0x10, 0x12, 0x14, 0x16, 0x1A, 0x1D, 0x25, 0x37}, "CP850", latinas},
        {{0x24}, "CP860", latinas},
        {{0x1C, 0x6C}, "CP863", latinas},
        {{0x08, 0x17, 0x66}, "CP865", latinas},
        {{0x67}, "CP861", latinas},
        {{0x04}, "MACINTOSH", latinas},
        {{0x1F, 0x22, 0x23, 0x40, 0x64, 0x87}, "CP852", centrais},
        {{0xC8}, "CP1250", centrais},
        {{0x97}, "MAC-CENTRALEUROPE", centrais},
        {{0x26, 0x65}, "CP866", cirilicas},
        {{0xC9}, "CP1251", cirilicas},
        {{0x96}, "MAC-CYRILLIC", cirilicas},
        {{0x6A, 0x86}, "CP737", gregas},
        {{0xCB}, "CP1253", gregas},
        {{0x6B, 0x88}, "CP857", turcas},
        {{0xCA}, "CP1254", turcas},
        {{0xCC}, "CP1257", balticas},
        {{0x7D}, "CP1255", hebraicas},
        {{0x7E}, "CP1256", arabes},
        {{0x50, 0x7C}, "CP874", tailandesas},
        {{0x13, 0x7B}, "CP932", japonesas},
        {{0x4D, 0x7A}, "CP936", chinesas},
        {{0x4F, 0x78}, "CP950", chinesasTradicionais},
        {{0x4E, 0x79}, "CP949", coreanas},
    };
    QStringList falhas;
    int tabelas = 0;
    for (std::uint32_t semente = 0; semente < 4; ++semente)
        for (const auto& p : paginas) {
            // The page's own words and the realistic Portuguese lines it carries.
            tabelas_verdadeiras::Escolhas e(900000 + semente);
            QStringList escritas;
            for (const QString& t : p.textos + tabelas_verdadeiras::TabelaReal(e))
                if (CabeEm(t, p.pagina) && t.trimmed() == t && EmCodigoPagina(t, p.pagina).size() <= 254)
                    escritas << t;
            EXPECT_GE(escritas.size(), std::min<qsizetype>(p.textos.size(), 1)) << p.pagina;
            QList<LinhaDbf> linhas;
            for (const QString& t : escritas)
                linhas.append({{EmCodigoPagina(t, p.pagina)}});
            for (const quint8 byte : p.bytes) {
                ++tabelas;
                EscreveDbf(m_pasta + "t.dbf", {{"DESC", 254}}, linhas, byte);
                try {
                    TabelaDbf t(m_pasta, "t", [&](const DuvidaDbf&) -> std::optional<Codificacao> {
                        falhas << QStringLiteral("0x%1 %2: perguntado")
                                      .arg(byte, 2, 16, QLatin1Char('0'))
                                      .arg(p.pagina);
                        return std::nullopt;
                    });
                    QStringList lidas;
                    for (int l = 0; l < t.linhas(); ++l)
                        lidas << t.texto(l, 0);
                    if (lidas != escritas)
                        falhas << QStringLiteral("0x%1 %2: %3 lido %4")
                                      .arg(byte, 2, 16, QLatin1Char('0'))
                                      .arg(p.pagina, escritas.join(u'|'), lidas.join(u'|'));
                } catch (const Erro& er) {
                    falhas << QStringLiteral("0x%1 %2: recusado: %3")
                                  .arg(byte, 2, 16, QLatin1Char('0'))
                                  .arg(p.pagina, er.descricao());
                }
            }
        }
    EXPECT_EQ(tabelas, 4 * 60); // each byte of the list, four tables each
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 10).join(u'\n'));
}

// A text written as a pair of dBase tables, one record a line (the first half in fdesp.dbf, the
// rest in fhonor.dbf), each record in its encoding, read back through the pair.
class VerdadeDbf : public CodificacaoDbf {
protected:
    struct Leitura {
        QStringList linhas;
        bool recusada = false;
        QString motivo;
        std::optional<DuvidaDbf> pergunta;
    };
    static qsizetype Metade(const tabelas_verdadeiras::Escrito& e) { return (e.linhas.size() + 1) / 2; }
    void escreve(const tabelas_verdadeiras::Escrito& e, quint8 byte) {
        QList<LinhaDbf> linhas[2];
        for (qsizetype i = 0; i < e.linhas.size(); ++i)
            linhas[i < Metade(e) ? 0 : 1].append(
                {{e.utf8[i] ? e.linhas[i].toUtf8() : ParaCp1252(e.linhas[i])}});
        EscreveDbf(m_pasta + "fdesp.dbf", {{"DESC", 254}}, linhas[0], byte);
        EscreveDbf(m_pasta + "fhonor.dbf", {{"DESC", 254}}, linhas[1], byte);
    }
    Leitura le(std::optional<Codificacao> resposta) {
        Leitura r;
        try {
            TabelasDbf par(m_pasta, {"fdesp", "fhonor"}, [&](const DuvidaDbf& d) {
                r.pergunta = d;
                return resposta;
            });
            for (int t = 0; t < 2; ++t)
                for (int l = 0; l < par[t].linhas(); ++l)
                    r.linhas << par[t].texto(l, par[t].coluna("desc"));
        } catch (const Erro& e) {
            r.recusada = true;
            r.motivo = e.descricao();
        }
        return r;
    }
    // What went wrong by the truth ("" nothing): read as written without a question; or asked
    // (where `podePerguntar`), each field shown holding its text as written among its readings,
    // and the truth's answer reading the text as written; or, for a text of two sources, refused
    // (or asked). A field holds its text without the blanks at its ends.
    QString julga(const tabelas_verdadeiras::Escrito& e, quint8 byte, bool podePerguntar) {
        for (qsizetype i = 0; i < e.linhas.size(); ++i)
            if ((e.utf8[i] ? e.linhas[i].toUtf8() : ParaCp1252(e.linhas[i])).size() > 254)
                return {}; // longer than a field
        escreve(e, byte);
        QStringList esperadas;
        for (QString l : e.linhas) {
            while (l.startsWith(u' '))
                l.remove(0, 1);
            while (l.endsWith(u' '))
                l.chop(1);
            esperadas << l;
        }
        const auto fonte = e.umaFonte();
        const Leitura r = le(fonte.value_or(Codificacao::Utf8));
        if (!r.pergunta) {
            if (r.recusada)
                return fonte ? QStringLiteral("recusado: ") + r.motivo : QString();
            return r.linhas == esperadas ? QString() : QStringLiteral("lido mudado: ") + r.linhas.join(u'|');
        }
        // A realistic table may be asked about where every field shown holds one of the reader's
        // known questions, as the text tables may.
        const auto conhecida = [&] {
            QList<qint64> mostrados;
            for (const DuvidaDbf::Campo& c : r.pergunta->campos)
                mostrados << (c.tabela == u"fdesp.dbf" ? 0 : Metade(e)) + c.registro;
            return r.pergunta->total == r.pergunta->campos.size() &&
                   tabelas_verdadeiras::PerguntasConhecidasEm(e.linhas, mostrados);
        };
        if (!podePerguntar && fonte && !conhecida())
            return QStringLiteral("perguntado: ") + CamposPerguntaCodificacao(*r.pergunta);
        for (const DuvidaDbf::Campo& c : r.pergunta->campos) {
            const qsizetype i = (c.tabela == u"fdesp.dbf" ? 0 : Metade(e)) + c.registro - 1;
            if (i < 0 || i >= e.linhas.size() || (e.utf8[i] ? c.utf8 : c.cp1252) != esperadas[i])
                return QStringLiteral("a pergunta não mostra o registro como escrito: ") +
                       CamposPerguntaCodificacao(*r.pergunta);
        }
        if (!fonte)
            return {};
        if (r.recusada)
            return QStringLiteral("recusado depois de dita a verdade: ") + r.motivo;
        return r.linhas == esperadas ? QString()
                                     : QStringLiteral("dita a verdade, lido mudado: ") + r.linhas.join(u'|');
    }
    // Each text's failure, with how it was written.
    void confere(const QList<tabelas_verdadeiras::Escrito>& textos, bool reais) {
        QStringList falhas;
        const quint8 bytes[] = {0x00, 0x03, 0x57};
        int n = 0;
        for (const tabelas_verdadeiras::Escrito& e : textos) {
            const quint8 byte = bytes[n++ % 3];
            bool emUtf8 = false;
            for (qsizetype i = 0; i < e.linhas.size(); ++i)
                emUtf8 = emUtf8 || (e.utf8[i] && !Ascii(e.linhas[i]));
            // Asked where the byte names Windows-1252 of UTF-8 text; else a realistic table only
            // where no dictionary decides its words.
            const bool podePerguntar =
                !reais || (emUtf8 && byte != 0x00) || !leitor_linhas::DicionarioInstalado();
            if (const QString f = julga(e, byte, podePerguntar); !f.isEmpty())
                falhas << QStringLiteral("%1 0x%2: %3 => %4")
                              .arg(e.como())
                              .arg(byte, 2, 16, QLatin1Char('0'))
                              .arg(e.linhas.join(QStringLiteral(" ⏎ ")), f);
        }
        EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas; as primeiras:\n"
                                      << qPrintable(falhas.mid(0, 10).join(u'\n'));
    }
};

// Realistic tables, each written whole in UTF-8 and in Windows-1252, with each driver byte:
// read as written; asked only where the byte names Windows-1252 of UTF-8 text.
TEST_F(VerdadeDbf, TabelasReaisLidasComoEscritas) {
    using namespace tabelas_verdadeiras;
    QList<Escrito> textos;
    for (std::uint32_t semente = 0; semente < 60; ++semente) {
        Escolhas e(700000 + semente);
        const QStringList linhas = TabelaReal(e);
        textos << Escrito::Em(linhas, true);
        if (std::all_of(linhas.cbegin(), linhas.cend(), CabeEmCp1252))
            textos << Escrito::Em(linhas, false);
    }
    confere(textos, true);
}

// Records of two sources, and the hard texts real tables hold (a word of Asia or a ligature
// beside an accented word, "MÄ°" in Windows-1252...): never read changed without a question.
TEST_F(VerdadeDbf, DuasFontesEDificeisNuncaLidosMudados) {
    using namespace tabelas_verdadeiras;
    QList<Escrito> textos = Adversarios();
    for (std::uint32_t semente = 0; semente < 60; ++semente) {
        Escolhas e(800000 + semente);
        const QStringList linhas = TabelaReal(e);
        if (!std::all_of(linhas.cbegin(), linhas.cend(), CabeEmCp1252))
            continue;
        QList<bool> utf8;
        for (qsizetype i = 0; i < linhas.size(); ++i)
            utf8 << e.umaEm(2);
        textos << Escrito::PorLinha(linhas, utf8);
    }
    confere(textos, false);
}

} // namespace codificacao_dbf_teste
} // namespace zub::teste
