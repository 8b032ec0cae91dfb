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

// An undecided field beside a field that only Windows-1252 makes: asked, as nothing decides the
// first; "Não" reads both as written, "Sim" makes the text one of both, refused naming both.
TEST_F(CodificacaoDbf, RespostaContraOsOutrosCamposRecusada) {
    const QByteArray indeciso = QStringLiteral("DICLOFENACO SÓD. 50MG").toUtf8(),
                     cp1252 = ParaCp1252(QStringLiteral("ÁGUA DESTILADA"));
    for (const auto resposta : {Resposta::Sim, Resposta::Nao}) {
        SCOPED_TRACE(resposta == Resposta::Sim ? "Sim" : "Não");
        Recomeca();
        escrevePar(Linhas({indeciso}), 0x00, Linhas({cp1252}), 0x00);
        dialogos().responde(resposta);
        const Resultado r = importaPar();
        ASSERT_TRUE(pergunta().has_value());
        if (resposta == Resposta::Nao) {
            EXPECT_EQ(r, Resultado::Sucesso);
            EXPECT_EQ(Despesas(), QStringList{DeCp1252(indeciso)});
            EXPECT_EQ(Honorarios(), QStringList{QStringLiteral("ÁGUA DESTILADA")});
            continue;
        }
        EXPECT_EQ(r, Resultado::Falha);
        ASSERT_EQ(dialogos().mensagens().size(), 2); // the question, the refusal
        const QString m = dialogos().mensagens().last();
        EXPECT_TRUE(m.contains("mistura as codificações UTF-8 e Windows-1252")) << m.toStdString();
        ConfereSinais(
            m, {{"fdesp.dbf", 1, "DESC_DESP", indeciso, true}, {"fhonor.dbf", 1, "DESC_HON", cp1252, false}});
        NadaGravado();
    }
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
