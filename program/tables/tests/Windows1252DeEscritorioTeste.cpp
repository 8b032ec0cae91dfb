// Windows-1252 tables as office programs and copies from web pages leave them, made here from what
// such tables hold and not from any rule of the reader's: hospital price lists, fee tables,
// Brasíndice text exports and units files, with a no-break space in place of a space in some
// lines, dashes, curly quotes, ellipses and the signs an office program puts in. Each goes through
// its own import, with the spelling dictionary and without it, and is judged by the truth, the
// stored text read back: the text as written, with no question. The same Portuguese tables saved
// by a DOS program (pages 850 and 860) are never stored changed with the dictionary; and a table
// with a line holding a Windows-1252 part and a UTF-8 character is refused as a file of both
// encodings, never as DOS text.
#include "program/core/tests/TabelasVerdadeiras.h"
#include "program/tables/ImportaBrasindiceDbf.h"
#include "program/tables/ImportaBrasindiceTexto.h"
#include "program/tables/ImportaTabelas.h"
#include "program/tables/ImportaUnidades.h"
#include "program/tables/tests/ApoioTabelas.h"
#include "program/tables/tests/EscritorDbf.h"
#include "program/tables/tests/PaginaDoSistema.h"

#include <QDir>
#include <QSet>

#include <functional>

namespace zub::teste {
namespace windows1252_de_escritorio {

using tabelas_verdadeiras::Caixa;
using tabelas_verdadeiras::Escolhas;

// A line of a table as its import stores it: the description (price lists and fee tables); the
// medicine and the presentation (Brasíndice); the description and the abbreviation (units).
using Linha = QStringList;
using Tabela = QList<Linha>;

enum class Tipo { Precos, Honorarios, Brasindice, Unidades };
constexpr Tipo kTipos[] = {Tipo::Precos, Tipo::Honorarios, Tipo::Brasindice, Tipo::Unidades};

QString NomeDe(Tipo t) {
    switch (t) {
    case Tipo::Precos:
        return QStringLiteral("lista de preços");
    case Tipo::Honorarios:
        return QStringLiteral("honorários");
    case Tipo::Brasindice:
        return QStringLiteral("Brasíndice");
    case Tipo::Unidades:
        return QStringLiteral("unidades");
    }
    return {};
}

// What hospitals, insurers and the Brasíndice export write, in Portuguese.
const QStringList kMateriais = {
    "COMPRESSA DE GAZE 7,5 X 7,5 CM ESTÉRIL",
    "SERINGA DESCARTÁVEL 20 ML",
    "AGULHA HIPODÉRMICA 40 X 12",
    "CATETER INTRAVENOSO Nº 20",
    "EQUIPO MICROGOTAS",
    "LUVA DE PROCEDIMENTO NÃO ESTÉRIL",
    "FITA ADESIVA HOSPITALAR",
    "PEÇA DE MÃO PARA MOTOR",
    "PINÇA DE AÇO INOX",
    "SERVIÇO DE ESTERILIZAÇÃO POR PEÇA",
    "TOUCA DESCARTÁVEL PARA CABEÇA",
    "ATADURA DE CREPE 15 CM",
    "ÁLCOOL ETÍLICO 70%",
    "SORO GLICOSADO 5% 250 ML",
    "DRENO DE SUCÇÃO",
    "MÁSCARA CIRÚRGICA TRIPLA",
    "SONDA DE ASPIRAÇÃO TRAQUEAL",
    "BOLSA DE COLOSTOMIA",
    "CURATIVO DE ESPUMA COM PRATA",
    "TERMÔMETRO DIGITAL",
    "TESTE RÁPIDO PARA DOENÇA DE CHAGAS",
    "GEL CONDUTOR 100 G",
    "MEL ROSADO 30 ML",
    "XAROPE SIMPLES 100 ML",
    "CLIPE DE AÇO PARA ANEURISMA",
    "ÓCULOS DE PROTEÇÃO",
    "CAMPO CIRÚRGICO FENESTRADO",
    "LÂMINA DE BISTURI Nº 15",
    "ESCOVA PARA DEGERMAÇÃO",
    "ÁGUA DESTILADA 10 ML",
    "COMPRESSA DE GAZE ESTÉRIL",
    "FITA ADESIVA MICROPOROSA",
};
const QStringList kHonorarios = {
    "CONSULTA EM CONSULTÓRIO",       "VISITA HOSPITALAR DIÁRIA",
    "ATENDIMENTO EM PRONTO-SOCORRO", "SESSÃO DE FISIOTERAPIA MOTORA",
    "SESSÃO DE NEBULIZAÇÃO",         "AVALIAÇÃO NUTRICIONAL",
    "HONORÁRIO DO ANESTESISTA",      "REVISÃO DE CABEÇA DE FÊMUR",
    "TRATAMENTO DE DOENÇA PULMONAR", "SUTURA DE PELE ATÉ 5 CM",
    "PARECER DE ESPECIALISTA",       "ACOMPANHAMENTO PÓS-OPERATÓRIO",
    "INTERPRETAÇÃO DE EXAME",        "PLANTÃO NOTURNO",
    "USAR TABELA VIGENTE",           "TROCAR CURATIVO GRANDE",
    "PROCEDIMENTO DE GRANDE PORTE",  "DOSE DE MANUTENÇÃO",
    "APLICAÇÃO DE INJEÇÃO",          "SERVIÇO DE ENFERMAGEM",
};
const QStringList kMedicamentos = {
    "DIPIRONA SÓDICA",   "AMOXICILINA",           "XAROPE EXPECTORANTE",  "CLORIDRATO DE METFORMINA",
    "ÓLEO DE AMÊNDOAS",  "ÓXIDO DE ZINCO",        "GEL ANTISSÉPTICO",     "MEL COM PRÓPOLIS",
    "SOLUÇÃO DE RINGER", "CEFALOTINA SÓDICA",     "PARACETAMOL GOTAS",    "CLORETO DE POTÁSSIO 19,1%",
    "ÁCIDO FÓLICO",      "SULFATO FERROSO",       "COMPRESSA DE GAZE",    "LOÇÃO HIDRATANTE",
    "BROMOPRIDA",        "HIDRÓXIDO DE ALUMÍNIO", "POMADA PARA ASSADURA", "ÁGUA BORICADA",
};
const QStringList kApresentacoes = {
    "CX 10 AMP X 2 ML",
    "FR 100 ML + COPO DOSADOR",
    "CX 20 COMP REVESTIDOS",
    "BISNAGA 30 G",
    "FR-AMP 1 G PÓ P/ SOLUÇÃO",
    "CX 1 FR 20 ML GOTAS",
    "ENVELOPE 5 G",
    "CX 30 CÁPS GELATINOSAS",
    "DOSE ÚNICA",
    "SERINGA PREENCHIDA 0,4 ML",
    "PACOTE C/ 500 UNIDADES",
    "CX 50 ENVELOPES DE 4 G",
};
// A unit and its abbreviation; the exporter cuts a description at the column's 20 characters
// ("SERVIÇO DE NEBULIZAÇ").
const QList<std::pair<QString, QString>> kUnidades = {
    {"PEÇA", "PÇ"},
    {"AMPOLA", "AMP"},
    {"CAIXA", "CX"},
    {"COMPRIMIDO", "COMP"},
    {"FRASCO-AMPOLA", "FA"},
    {"SESSÃO", "SESS"},
    {"SERVIÇO DE NEBULIZAÇÃO", "NEB"},
    {"AÇO INOX", "AÇO"},
    {"SERVIÇO", "SERV"},
    {"MICROGRAMA", "µG"},
    {"GRAMA", "G"},
    {"MILILITRO", "ML"},
    {"CENTÍMETRO", "CM"},
    {"DOSE", "DOSE"},
    {"BISNAGA", "BISN"},
    {"GOTA", "GT"},
    {"ENVELOPE", "ENV"},
    {"DIÁRIA", "DIÁR"},
    {"HORA", "H"},
    {"GALÃO", "GL"},
    {"SACHÊ", "SACHÊ"},
    {"PEÇA GRANDE", "PÇ GR"},
    {"CABEÇA", "CAB"},
};

// What an office program or a copy from a web page leaves in a line (dashes, curly quotes,
// ellipses, signs, a no-break space in place of a space after a word of small letters), and the
// words with "Ç" those tables write and a word a column cut: each as the tables received hold it.
const QStringList kSinaisDeEscritorio = {
    "SERINGA –LUER LOCK",
    "CATETER –PICC",
    "–KIT CURATIVO",
    "SERINGA 10–ML",
    "FIO 3–0 NYLON",
    "10–20 ML",
    "SORO – 500 ML",
    "ŒDEMA",
    "CŒUR DE LION",
    "MANŒUVRE",
    "¡novo! seringa",
    "tipo“a”",
    "d‘água",
    "COPO D’ÁGUA",
    "“GENÉRICO”",
    "frasco…ampola",
    "ETC…",
    "CaféMax",
    "ART. 5, §1º",
    "§ 2º",
    "EUR€",
    "€ 12,50",
    "Œ",
    "¡",
    "PEÇA",
    "DOENÇA",
    "AÇO",
    "SERVIÇO",
    "CABEÇA",
    "etc…",
    "NEBULIZAÇ",
    "luva (\u00A0tamanho M)",
    "comprimido 10mg\u00A0revestido",
    "fita\u00A0adesiva",
    "não\u00A0estéril",
    "de\u00A0administração",
    "compressa de gaze\u00A0estéril",
    "xarope\u00A0simples",
    "dose\u00A0única",
    "gel\u00A0condutor",
    "mel\u00A0rosado",
    "usar\u00A0luvas",
    "trocar\u00A0curativo",
    "grande\u00A0porte",
};

// A realistic line of a table of the kind: its words in the table's case, and now and then what
// office programs write (a dash, curly quotes, an ellipsis, a sign); with `nbsp`, one of its
// spaces a no-break space, as a copy from a web page leaves it.
QString Texto(Escolhas& e, const QStringList& base, Caixa caixa, bool nbsp) {
    QString t = tabelas_verdadeiras::NaCaixa(e.uma(base), caixa);
    switch (e.ate(10)) {
    case 0:
        t += QStringLiteral(" – ") + tabelas_verdadeiras::NaCaixa(QStringLiteral("USO ADULTO"), caixa);
        break;
    case 1: {
        t += u' ' + e.uma(kSinaisDeEscritorio);
        break;
    }
    case 2:
        t = QStringLiteral("“") + t + QStringLiteral("”");
        break;
    case 3:
        t += QStringLiteral(" ETC…");
        break;
    default:
        break;
    }
    if (nbsp) {
        QList<qsizetype> espacos;
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i] == u' ')
                espacos << i;
        if (!espacos.isEmpty())
            t[e.uma(espacos)] = QChar(0x00A0);
    }
    return t.trimmed();
}

Linha LinhaReal(Escolhas& e, Tipo tipo, Caixa caixa, bool nbsp) {
    switch (tipo) {
    case Tipo::Precos:
        return {Texto(e, kMateriais, caixa, nbsp).left(100)};
    case Tipo::Honorarios:
        return {Texto(e, kHonorarios, caixa, nbsp).left(100)};
    case Tipo::Brasindice:
        return {Texto(e, kMedicamentos, caixa, nbsp).left(40),
                Texto(e, kApresentacoes, caixa, nbsp && e.umaEm(2)).left(60)};
    case Tipo::Unidades: {
        const auto& [unidade, abreviacao] = e.uma(kUnidades);
        QString d = tabelas_verdadeiras::NaCaixa(unidade, caixa);
        if (nbsp && d.contains(u' '))
            d[d.indexOf(u' ')] = QChar(0x00A0);
        return {d.left(20).trimmed(), tabelas_verdadeiras::NaCaixa(abreviacao, caixa)};
    }
    }
    return {};
}

// Tables of each kind, of 1 to 200 lines, a no-break space in one line of every 40 (in every
// line of a few), each table in one case or each line in its own.
Tabela TabelaReal(Escolhas& e, Tipo tipo) {
    const int linhas = e.umaEm(3) ? 1 + e.ate(4) : 5 + e.ate(196);
    const int comNbsp = e.umaEm(6) ? 1 : 40;
    const int caixa = e.ate(5);
    Tabela r;
    for (int i = 0; i < linhas; ++i) {
        const Caixa c = caixa < 4 ? static_cast<Caixa>(caixa) : static_cast<Caixa>(e.ate(3));
        r << LinhaReal(e, tipo, c, e.umaEm(comNbsp));
    }
    return r;
}

// The one-feature tables: each sign of an office program alone in the second line, in the case it
// is written and in capitals, between two plain lines.
Tabela TabelaDeUmSinal(Tipo tipo, const QString& sinal) {
    const auto linha = [&](const QString& t) -> Linha {
        switch (tipo) {
        case Tipo::Precos:
        case Tipo::Honorarios:
            return {t.left(100)};
        case Tipo::Brasindice:
            return {t.left(40), QStringLiteral("CX 10 AMP")};
        case Tipo::Unidades:
            return {t.left(20).trimmed(), QStringLiteral("UN")};
        }
        return {};
    };
    return {linha(QStringLiteral("CONSULTA")), linha(sinal), linha(QStringLiteral("VISITA"))};
}

class Windows1252DeEscritorio : public AmbienteTabelas {
protected:
    void SetUp() override {
        AmbienteTabelas::SetUp();
        ASSERT_TRUE(QDir().mkpath(caminho("tabelas")));
        ASSERT_TRUE(QDir().mkpath(caminho("dbf")));
        escreveBytes("solucoes.txt", "\"1\",\"L\",\"12345\",\"SORO\",\"Z234\",\"FRASCO\",\"\"\r\n");
        escreveBytes("materiais.txt", "\"2\",\"L\",\"12346\",\"GAZE\",\"Z235\",\"PACOTE\",\"\"\r\n");
    }

    static QStringList Coluna(const QString& sql) {
        QStringList r;
        for (const zub::Linha& l : bdPrestador.consulta(sql))
            r << l.texto(QStringLiteral("d"));
        return r;
    }
    static void Esvazia() {
        for (const char* t : {"UnidadeMedida", "TabDespesa", "TabHonorario", "AbaMedi", "AbaApre",
                              "AbaPrecSol", "LocalPastas"})
            bdPrestador.executa(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        bdPrestador.executa("INSERT INTO UnidadeMedida VALUES ('999', 'ANTIGA', 'A')");
        bdPrestador.executa("INSERT INTO TabDespesa VALUES ('00000701', 'ANTIGA')");
    }
    // The rows each import keeps of the old ones, to tell a table left as it was.
    static QString Antigas() {
        return texto("SELECT group_concat(DsDespesa) FROM TabDespesa") + u'|' +
               texto("SELECT group_concat(descricaoUnidade) FROM UnidadeMedida");
    }

    // The table written by `escreve` (a line's text to its bytes) in the file of its kind and
    // imported: whether the import ended well.
    bool importa(Tipo tipo, const Tabela& tabela, const std::function<QByteArray(const QString&)>& escreve) {
        QByteArray b;
        for (qsizetype i = 0; i < tabela.size(); ++i) {
            const Linha& l = tabela[i];
            switch (tipo) {
            case Tipo::Precos:
            case Tipo::Honorarios:
                b += escreve(QString::number(20000001 + i) + l[0]) + "\r\n";
                break;
            case Tipo::Brasindice: {
                const QString n = QString::number(i).rightJustified(3, u'0');
                b += escreve(QStringLiteral("\"1\",\"L\",\"10%1\",\"%2\",\"B%1\",\"%3\",\"N\"")
                                 .arg(n, l[0], l[1])) +
                     "\r\n";
                break;
            }
            case Tipo::Unidades:
                b += escreve(QString::number(i % 1000).rightJustified(3, u'0') + l[0].leftJustified(20) +
                             l[1]) +
                     "\r\n";
                break;
            }
        }
        switch (tipo) {
        case Tipo::Precos:
        case Tipo::Honorarios: {
            const bool precos = tipo == Tipo::Precos;
            escreveBytes(precos ? "tabelas/DESPESAA.TXT" : "tabelas/Fhonor.txt", b);
            escreveBytes(precos ? "tabelas/Fhonor.txt" : "tabelas/DESPESAA.TXT", "00000999OUTRA\r\n");
            return ImportacaoTabelas().executa(caminho("tabelas/"), [](double, const QString&) {
                return false;
            }) == ImportacaoBrasindiceDbf::Resultado::Sucesso;
        }
        case Tipo::Brasindice:
            return ImportacaoBrasindiceTexto()
                .executa(escreveBytes("medicamentos.txt", b), caminho("solucoes.txt"),
                         caminho("materiais.txt"))
                .startsWith(QStringLiteral("A importação foi concluída"));
        case Tipo::Unidades:
            return ImportacaoUnidades().importa(escreveBytes("u.txt", b));
        }
        return false;
    }

    // The table's lines as stored.
    static Tabela Guardadas(Tipo tipo) {
        Tabela r;
        const auto uma = [&](const QStringList& c) {
            for (const QString& s : c)
                r << Linha{s};
        };
        switch (tipo) {
        case Tipo::Precos:
            uma(Coluna(
                "SELECT DsDespesa AS d FROM TabDespesa WHERE CdDespesa LIKE '2_______' ORDER BY CdDespesa"));
            break;
        case Tipo::Honorarios:
            uma(Coluna("SELECT DsHonorario AS d FROM TabHonorario WHERE CdHonorario LIKE '2_______' ORDER BY "
                       "CdHonorario"));
            break;
        case Tipo::Brasindice: {
            const QStringList m =
                Coluna("SELECT Med_Desc AS d FROM AbaMedi WHERE Med_Codi LIKE '10___' ORDER BY "
                       "Med_Codi");
            const QStringList a =
                Coluna("SELECT Apr_Desc AS d FROM AbaApre WHERE Apr_Codi LIKE 'B___' ORDER BY Apr_Codi");
            for (qsizetype i = 0; i < m.size(); ++i)
                r << Linha{m[i], a.value(i)};
            break;
        }
        case Tipo::Unidades:
            for (const zub::Linha& l : bdPrestador.consulta("SELECT descricaoUnidade AS d, abreviacaoUnidade "
                                                            "AS a FROM UnidadeMedida WHERE codigoUnidade "
                                                            "<> '999' ORDER BY rowid"))
                r << Linha{l.texto(QStringLiteral("d")), l.texto(QStringLiteral("a"))};
            break;
        }
        return r;
    }

    // What is wrong by the truth with the import of a Windows-1252 table: "" where it was stored as
    // written, without a question. Without the dictionary no word decides a pair both encodings read
    // as text (an accented capital and a no-break space: "ATÉ" and one is "ATɠ" in UTF-8, "PÓ" and
    // one "PӠ"): there the file may be asked about, but only offering its Windows-1252 reading and
    // saying the dictionary is missing, and the answer stores it as written. Nor does any tell a
    // no-break space joining small letters in many fields from DOS's "á" inside words: there the
    // table may be refused as DOS text naming that byte, and nothing of it stored.
    QString gravadaComoEscrita(Tipo tipo, const Tabela& tabela, bool comDicionario = true) {
        Esvazia();
        dialogos().limpa();
        respondeAVerdade(Codificacao::Cp1252);
        const bool importou = importa(tipo, tabela, [](const QString& l) { return ParaCp1252(l); });
        dialogos().aoMostrarMensagem = {};
        if (!importou) {
            const QString m = dialogos().mensagens().join(u'|');
            if (!comDicionario && m.contains(u"parece gravado numa página de código do DOS") &&
                m.contains(u"com o byte 0xA0") && Guardadas(tipo).isEmpty())
                return {};
            return QStringLiteral("não gravada: ") + m;
        }
        if (perguntaCodificacao().has_value()) {
            const QString& pergunta = perguntaCodificacao()->first;
            const bool soWindows1252SemDicionario =
                !comDicionario && pergunta.contains(QStringLiteral("Sim: a leitura em Windows-1252.")) &&
                !pergunta.contains(QStringLiteral("Sim: a leitura em UTF-8")) &&
                pergunta.contains(QStringLiteral("não está instalado"));
            if (!soWindows1252SemDicionario)
                return QStringLiteral("perguntada: ") + pergunta;
        }
        if (const Tabela g = Guardadas(tipo); g != tabela) {
            for (qsizetype i = 0; i < tabela.size(); ++i)
                if (g.value(i) != tabela[i])
                    return QStringLiteral("gravada mudada, a linha %1 como \"%2\"")
                        .arg(i + 1)
                        .arg(g.value(i).join(u'|'));
            return QStringLiteral("gravada com %1 linhas").arg(g.size());
        }
        return {};
    }

    // Each table through its import with the dictionary and without it: the failures, each with
    // the import, the dictionary and the table's lines.
    QStringList julgaTodas(const QList<std::pair<Tipo, Tabela>>& tabelas, int& casos) {
        QStringList falhas;
        for (const bool comDicionario : {true, false}) {
            std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
            if (!comDicionario)
                semDicionario.emplace(caminho("nenhum/pt_BR"));
            for (const auto& [tipo, tabela] : tabelas) {
                ++casos;
                const QString falha = gravadaComoEscrita(tipo, tabela, comDicionario);
                if (falha.isEmpty())
                    continue;
                QStringList linhas;
                for (const Linha& l : tabela.mid(0, 6))
                    linhas << l.join(u'|');
                falhas << QStringLiteral("%1 %2: %3 ⏎ %4")
                              .arg(NomeDe(tipo), comDicionario ? "com dicionário" : "sem dicionário",
                                   QString(falha).replace(u'\n', u' '), linhas.join(QStringLiteral(" ⏎ ")));
            }
        }
        return falhas;
    }
};

// Realistic Windows-1252 tables of every kind, 30 of each, as office programs and copies from web
// pages leave them: stored as written, never refused, asked or changed, with the dictionary and
// without it.
TEST_F(Windows1252DeEscritorio, TabelasReaisGravadasComoEscritas) {
    QList<std::pair<Tipo, Tabela>> tabelas;
    for (const Tipo tipo : kTipos)
        for (std::uint32_t semente = 0; semente < 30; ++semente) {
            Escolhas e(3100000 + 100 * std::uint32_t(tipo) + semente);
            tabelas << std::pair(tipo, TabelaReal(e, tipo));
        }
    int casos = 0;
    const QStringList falhas = julgaTodas(tabelas, casos);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " de " << casos << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 15).join(u'\n'));
}

// Each sign an office program or a web page leaves, alone in a table of each kind (in capitals
// too): stored as written, with the dictionary and without it. The units carry no "€" (the
// archive's separator), and are not tried with it.
TEST_F(Windows1252DeEscritorio, CadaSinalDeEscritorioGravadoComoEscrito) {
    QList<std::pair<Tipo, Tabela>> tabelas;
    for (const Tipo tipo : kTipos)
        for (const QString& sinal : kSinaisDeEscritorio)
            for (const QString& escrito : QSet<QString>{sinal, sinal.toUpper()}) {
                if (tipo == Tipo::Unidades && escrito.contains(u'€'))
                    continue;
                tabelas << std::pair(tipo, TabelaDeUmSinal(tipo, escrito));
            }
    int casos = 0;
    const QStringList falhas = julgaTodas(tabelas, casos);
    EXPECT_GE(casos, 500);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " de " << casos << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 15).join(u'\n'));
}

// A realistic Windows-1252 table whose bytes decide it (each accent a byte no UTF-8 sequence
// starts or ends) never waits for the spelling dictionary: imported in a session that has not
// asked for it, it is stored as written and the dictionary is still not asked for. Only a
// no-break space glued after a letter may ask for it: DOS reads it as "á", and only the
// dictionary tells "gaze" and one from DOS's "cuiabá" (the rule of DOS text says so); such a table
// is stored as written all the same (TabelasReaisGravadasComoEscritas).
TEST_F(Windows1252DeEscritorio, TabelasReaisNaoPedemODicionario) {
    // Whether a byte pair of the line reads as a character in UTF-8: a table that holds one may
    // need the words (the truth is then not in its bytes alone).
    const auto soBytesDecidem = [](const QByteArray& b) {
        for (qsizetype i = 0; i + 1 < b.size(); ++i) {
            const auto c = static_cast<unsigned char>(b[i]), d = static_cast<unsigned char>(b[i + 1]);
            if (c >= 0xC2 && c <= 0xF4 && d >= 0x80 && d <= 0xBF)
                return false;
        }
        return true;
    };
    const auto espacoFixoAposLetra = [](const QString& c) {
        for (qsizetype i = 1; i < c.size(); ++i)
            if (c[i] == QChar(0x00A0) && c[i - 1].isLetter())
                return true;
        return false;
    };
    QStringList falhas;
    int casos = 0;
    for (const Tipo tipo : kTipos)
        for (std::uint32_t semente = 0; semente < 6; ++semente) {
            Escolhas e(3200000 + 100 * std::uint32_t(tipo) + semente);
            const Tabela t = TabelaReal(e, tipo);
            if (!std::all_of(t.cbegin(), t.cend(), [&](const Linha& l) {
                    return std::all_of(l.cbegin(), l.cend(), [&](const QString& c) {
                        return soBytesDecidem(ParaCp1252(c)) && !espacoFixoAposLetra(c);
                    });
                }))
                continue;
            ++casos;
            // The installed dictionary, not yet asked for in this session.
            const tabelas_verdadeiras::DicionarioEm dicionario(leitor_linhas::DicionarioPtBr());
            const QString falha = gravadaComoEscrita(tipo, t);
            if (!falha.isEmpty())
                falhas << NomeDe(tipo) + QStringLiteral(": ") + falha;
            else if (leitor_linhas::DicionarioPedido())
                falhas << NomeDe(tipo) + QStringLiteral(": pediu o dicionário: ") + t.value(0).join(u'|');
        }
    EXPECT_GE(casos, 12);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " de " << casos << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 15).join(u'\n'));
}

// The Portuguese of those tables saved by a DOS program, in the pages 850 and 860, through each
// import with the dictionary: never stored changed (refused with the table as it was, or stored as
// written where it holds nothing but ASCII).
TEST_F(Windows1252DeEscritorio, TabelasDoDosNuncaGravadasMudadasComDicionario) {
    QStringList falhas;
    int casos = 0, recusadas = 0;
    for (const Tipo tipo : kTipos)
        for (const char* pagina : {"CP850", "CP860"})
            for (std::uint32_t semente = 0; semente < 12; ++semente) {
                Escolhas e(3300000 + 100 * std::uint32_t(tipo) + semente);
                Tabela t;
                // Their words alone: a DOS program writes no curly quote nor "€".
                for (int i = 0, n = 1 + e.ate(40); i < n; ++i) {
                    const Caixa c = static_cast<Caixa>(e.ate(3));
                    switch (tipo) {
                    case Tipo::Precos:
                        t << Linha{tabelas_verdadeiras::NaCaixa(e.uma(kMateriais), c)};
                        break;
                    case Tipo::Honorarios:
                        t << Linha{tabelas_verdadeiras::NaCaixa(e.uma(kHonorarios), c)};
                        break;
                    case Tipo::Brasindice:
                        t << Linha{tabelas_verdadeiras::NaCaixa(e.uma(kMedicamentos), c),
                                   tabelas_verdadeiras::NaCaixa(e.uma(kApresentacoes), c)};
                        break;
                    case Tipo::Unidades: {
                        const auto& [u, a] = e.uma(kUnidades);
                        t << Linha{tabelas_verdadeiras::NaCaixa(u, c).left(20).trimmed(),
                                   tabelas_verdadeiras::NaCaixa(a, c)};
                        break;
                    }
                    }
                }
                if (!std::all_of(t.cbegin(), t.cend(), [&](const Linha& l) {
                        return std::all_of(l.cbegin(), l.cend(),
                                           [&](const QString& c) { return NaPagina(c, pagina).has_value(); });
                    }))
                    continue;
                ++casos;
                Esvazia();
                const QString antes = Antigas();
                dialogos().limpa();
                respondeAVerdade(Codificacao::Cp1252);
                const bool importou = importa(
                    tipo, t, [&](const QString& l) { return NaPagina(l, pagina).value_or(QByteArray()); });
                dialogos().aoMostrarMensagem = {};
                const QString onde =
                    QStringLiteral("%1 %2: %3").arg(NomeDe(tipo), pagina, t.value(0).join(u'|'));
                if (!importou) {
                    ++recusadas;
                    if (Antigas() != antes || !Guardadas(tipo).isEmpty())
                        falhas << onde + QStringLiteral(": recusada, e a tabela mudou");
                } else if (Guardadas(tipo) != t) {
                    falhas << onde + QStringLiteral(": gravada mudada: ") +
                                  Guardadas(tipo).value(0).join(u'|');
                }
            }
    EXPECT_GE(casos, 80);
    EXPECT_GE(recusadas, casos / 2);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " de " << casos << " falhas; as primeiras:\n"
                                  << qPrintable(falhas.mid(0, 15).join(u'\n'));
}

// A Windows-1252 table with a line holding a Windows-1252 part and a UTF-8 character (a sign,
// a letter of Asia, Georgian letters), in each import and in the dBase pair naming no code page,
// with the dictionary and without it: refused as a file of both encodings, never as DOS text, the
// table as it was.
TEST_F(Windows1252DeEscritorio, LinhaDeDuasFontesRecusadaComoMista) {
    // Written in Windows-1252 where it carries the character, else in UTF-8.
    const auto duasFontes = [](const QString& l) {
        QByteArray r;
        for (qsizetype i = 0; i < l.size(); ++i) {
            const qsizetype n = l[i].isHighSurrogate() ? 2 : 1;
            const QString c = l.mid(i, n);
            r += tabelas_verdadeiras::CabeEmCp1252(c) ? ParaCp1252(c) : c.toUtf8();
            i += n - 1;
        }
        return r;
    };
    const QStringList mistas = {"FRASCO µG / 💊", "CHÁ VERDE 华", "ÁGUA ქართული", "SESSÃO 💊 DIÁRIA"};
    QStringList falhas;
    for (const bool comDicionario : {true, false}) {
        std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
        if (!comDicionario)
            semDicionario.emplace(caminho("nenhum/pt_BR"));
        for (const QString& mista : mistas) {
            const auto onde = [&](const QString& imp) {
                return QStringLiteral("%1 %2 \"%3\": ")
                    .arg(imp, comDicionario ? "com dicionário" : "sem dicionário", mista);
            };
            const auto julga = [&](const QString& imp, bool importou, const QString& antes, bool vazia) {
                const QString m = dialogos().mensagens().join(u'|');
                if (importou)
                    falhas << onde(imp) + QStringLiteral("gravada");
                else if (Antigas() != antes || !vazia)
                    falhas << onde(imp) + QStringLiteral("recusada, e a tabela mudou");
                else if (!m.contains(u"mistura as codificações UTF-8 e Windows-1252") ||
                         m.contains(u"página de código do DOS"))
                    falhas << onde(imp) + QStringLiteral("não recusada como mista: ") + m;
            };
            for (const Tipo tipo : kTipos) {
                const Tabela t = {tipo == Tipo::Brasindice ? Linha{"SOLUÇÃO DE RINGER", "FR 500 ML"}
                                  : tipo == Tipo::Unidades ? Linha{"PEÇA", "PÇ"}
                                                           : Linha{"SOLUÇÃO FISIOLÓGICA 0,9%"},
                                  tipo == Tipo::Brasindice ? Linha{mista, "CX 10"}
                                  : tipo == Tipo::Unidades ? Linha{mista, "UN"}
                                                           : Linha{mista}};
                Esvazia();
                const QString antes = Antigas();
                dialogos().limpa();
                dialogos().responde(Resposta::Sim);
                const bool importou = importa(tipo, t, duasFontes);
                julga(NomeDe(tipo), importou, antes, Guardadas(tipo).isEmpty());
            }
            // The dBase pair whose driver byte names no code page.
            Esvazia();
            const QString antes = Antigas();
            dialogos().limpa();
            dialogos().responde(Resposta::Sim);
            EscreveDbf(caminho("dbf/fdesp.dbf"), {{"COD_DESP", 8}, {"DESC_DESP", 100}},
                       {{{"20000001", ParaCp1252(QStringLiteral("SOLUÇÃO FISIOLÓGICA"))}},
                        {{"20000002", duasFontes(mista)}}},
                       0x00);
            EscreveDbf(caminho("dbf/fhonor.dbf"), {{"COD_HON", 8}, {"DESC_HON", 100}},
                       {{{"00000999", "OUTRA"}}}, 0x00);
            const bool importou = ImportacaoTabelas().executa(caminho("dbf/"), [](double, const QString&) {
                return false;
            }) == ImportacaoBrasindiceDbf::Resultado::Sucesso;
            julga(QStringLiteral("dBase"), importou, antes, Guardadas(Tipo::Precos).isEmpty());
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas:\n" << qPrintable(falhas.join(u'\n'));
}

} // namespace windows1252_de_escritorio
} // namespace zub::teste
