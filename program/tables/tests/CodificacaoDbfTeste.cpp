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

#include <QDir>
#include <QRegularExpression>

#include <iconv.h>

namespace zub::teste {
namespace codificacao_dbf_teste {

using Resultado = ImportacaoBrasindiceDbf::Resultado;

const QString kDipirona = QStringLiteral("DIPIRONA SÓDICA 500MG/ML SOLUÇÃO ORAL");
const QString kAscii = QStringLiteral("SORO FISIOLOGICO 0,9% 500ML");
const QList<ColunaDbf> kDespesa = {{"COD_DESP", 8}, {"DESC_DESP", 100}};
const QList<ColunaDbf> kHonorario = {{"COD_HON", 8}, {"DESC_HON", 100}};

// The text in a DOS code page, as the system's converter writes it.
QByteArray EmCodigoPagina(const QString& texto, const char* pagina) {
    const iconv_t c = iconv_open(pagina, "UTF-8");
    EXPECT_NE(c, reinterpret_cast<iconv_t>(-1)) << pagina;
    QByteArray entrada = texto.toUtf8(), saida(entrada.size() * 2 + 4, '\0');
    char* e = entrada.data();
    char* s = saida.data();
    size_t restaE = size_t(entrada.size()), restaS = size_t(saida.size());
    EXPECT_NE(iconv(c, &e, &restaE, &s, &restaS), size_t(-1)) << texto.toStdString();
    iconv_close(c);
    saida.truncate(saida.size() - qsizetype(restaS));
    return saida;
}

enum class Escrita { Utf8, Cp1252, Cp850, Cp860 };
QByteArray Escrito(const QString& texto, Escrita e) {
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

    // The question about the tables' encoding when one was shown: its text and its fields.
    std::optional<std::pair<QString, QString>> pergunta() {
        int detalhe = 0;
        for (const Exibicao& e : dialogos().exibidas()) {
            if (e.tipo != Exibicao::Mensagem)
                continue;
            if (e.botoes == Botoes::SimNaoCancelar)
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
    casos.append({0x02, Escrita::Cp850, false});
    casos.append({0x24, Escrita::Cp860, false});
    for (const Caso& c : casos)
        for (const QString& t : {kDipirona, kAscii})
            for (const auto resposta : {Resposta::Sim, Resposta::Nao}) {
                SCOPED_TRACE(QStringLiteral("byte 0x%1, %2, %3, resposta %4")
                                 .arg(c.byte, 2, 16, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(Nome(c.escrita)), t, resposta == Resposta::Sim ? "Sim" : "Não")
                                 .toStdString());
                Recomeca();
                const QByteArray bytes = Escrito(t, c.escrita);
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
                    EXPECT_EQ(campos, "fdesp.dbf, registro 1, DESC_DESP, em UTF-8: " + t +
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
                SCOPED_TRACE((utf8 + QStringLiteral(" 0x%1 resposta %2").arg(byte).arg(int(resposta))).toStdString());
                Recomeca();
                // The undecided field in the second record after a deleted one; the other table plain.
                escrevePar({{{"00000001", "PLAIN"}}, {{"00000009", "\xFF\xFE"}, true}, {{"00000002", bytes}}}, byte,
                           Linhas({"CONSULTA"}), byte);
                dialogos().responde(resposta);
                const Resultado r = importaPar();
                const auto p = pergunta();
                ASSERT_TRUE(p.has_value());
                EXPECT_TRUE(p->first.startsWith("Não há como saber pelo conteúdo se o texto das tabelas fdesp.dbf e "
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
                    EXPECT_EQ(Despesas().last(),
                              textos_de_tabelas::IndecisoEmUtf8(bytes) ? QString::fromUtf8(bytes) : DeCp1252(bytes));
                }
            }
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
// Windows-1252 (o byte C9)...") judged by what was written: bytes that stand in a piece of that
// record and column written in that encoding, read as it says. One sign of each encoding.
void ConfereSinais(const QString& mensagem, const QList<Pedaco>& escritos) {
    static const QRegularExpression sinal(QStringLiteral(
        R"re(o registro (\d+) de (\S+) traz na coluna (\w+) "([^"]+)" em (UTF-8|Windows-1252) \((?:o byte|os bytes) ([0-9A-F ]+)\))re"));
    QStringList codificacoes;
    for (auto m = sinal.globalMatch(mensagem); m.hasNext();) {
        const QRegularExpressionMatch s = m.next();
        const bool utf8 = s.captured(5) == u"UTF-8";
        const QByteArray bytes = QByteArray::fromHex(s.captured(6).remove(u' ').toLatin1());
        codificacoes << s.captured(5);
        EXPECT_EQ(s.captured(4), utf8 ? QString::fromUtf8(bytes) : DeCp1252(bytes)) << s.captured(0).toStdString();
        EXPECT_TRUE(std::any_of(escritos.cbegin(), escritos.cend(), [&](const Pedaco& p) {
            return p.tabela == s.captured(2) && p.registro == s.captured(1).toInt() && p.coluna == s.captured(3) &&
                   p.utf8 == utf8 && p.bytes.contains(bytes);
        })) << "o sinal não está onde a recusa diz: "
            << s.captured(0).toStdString();
    }
    EXPECT_EQ(codificacoes, QStringList({"UTF-8", "Windows-1252"})) << mensagem.toStdString();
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
        {"par de duas fontes", 0x00, Linhas({utf8}), Linhas({cp1252}),
         {{"fdesp.dbf", 1, "DESC_DESP", utf8, true}, {"fhonor.dbf", 1, "DESC_HON", cp1252, false}}},
        {"registros de duas fontes numa tabela, um apagado entre eles",
         0x03,
         {{{"00000001", utf8}}, {{"00000002", "X"}, true}, {{"00000003", cp1252}}},
         Linhas({"CONSULTA"}),
         {{"fdesp.dbf", 1, "DESC_DESP", utf8, true}, {"fdesp.dbf", 3, "DESC_DESP", cp1252, false}}},
        {"um campo de duas fontes", 0x00, Linhas({utf8 + metade1252}), Linhas({"CONSULTA"}),
         {{"fdesp.dbf", 1, "DESC_DESP", utf8, true}, {"fdesp.dbf", 1, "DESC_DESP", metade1252, false}}},
        {"a segunda tabela de duas fontes", 0x57, Linhas({"CONSULTA"}), Linhas({cp1252, "X", utf8}),
         {{"fhonor.dbf", 1, "DESC_HON", cp1252, false}, {"fhonor.dbf", 3, "DESC_HON", utf8, true}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Recomeca();
        escrevePar(c.despesas, c.byte, c.honorarios, c.byte);
        EXPECT_EQ(importaPar(), Resultado::Falha);
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        const QString m = dialogos().mensagens().first();
        EXPECT_TRUE(m.startsWith("O texto das tabelas fdesp.dbf e fhonor.dbf da pasta " + QDir(m_pasta).absolutePath() +
                                 " mistura as codificações UTF-8 e Windows-1252: "))
            << m.toStdString();
        EXPECT_TRUE(m.endsWith(". Grave o texto todo numa só codificação, de preferência UTF-8.")) << m.toStdString();
        ConfereSinais(m, c.escritos);
        EXPECT_FALSE(pergunta().has_value());
        NadaGravado();
    }
}

} // namespace codificacao_dbf_teste
} // namespace zub::teste
