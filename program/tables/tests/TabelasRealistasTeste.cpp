// Realistic tables of both kinds a clerk brings, written here as the text the clerk typed and
// encoded as the program that saved them did: DOS programs (pages 850, 860 and 437, the last
// writing "?" for the letters it lacks) and Windows-1252 ones (spreadsheets saved as text, web
// price lists pasted into an editor). Each table goes through every import that can take it (the
// expense and fee codes, the Brasíndice text export, the units of measure, the dBase expense
// table whose driver byte names no page), with the spelling dictionary and without it, and is
// judged by the truth, the stored text read back:
// - a DOS table is refused with its table as it was, or stored exactly as typed; never stored
//   changed (a Windows-1252 reading of DOS bytes is no text the clerk wrote); refused, the remedy
//   stores it as typed (the text saved again in UTF-8 with the byte-order mark, the dBase table
//   naming its page in its header);
// - a Windows-1252 table is stored exactly as typed, with no question where the dictionary is
//   installed (without it, a question answered with the truth stores it as typed).
// The tables are made from what such tables hold, never from the reader's own lists: each DOS
// table below holds one kind of DOS text that a narrower rule once let through, and each
// Windows-1252 one a word or a sign that a DOS reading once outvoted.
#include "program/tables/tests/ImportacoesReais.h"

#include <functional>
#include <utility>

namespace zub::teste {
namespace tabelas_realistas {

using namespace importacoes_reais;

// A line as the clerk typed it: its text and, where the table has a second column (the
// presentation of a Brasíndice medicine, the abbreviation of a unit), that one.
struct Linha {
    Linha(QString t, QString c = {}) : texto(std::move(t)), complemento(std::move(c)) {}
    QString texto;
    QString complemento;
};
using Tabela = QList<Linha>;

// A table's case: what it is, where it comes from, and its lines.
struct Caso {
    QString nome;
    Origem origem;
    Tabela tabela;
};

class TabelasRealistas : public ImportacoesReais {
protected:
    // What is wrong by the truth with the import of the case's table through `imp`: "" where a DOS
    // table was refused with every table as it was, or any table stored exactly as typed (a
    // Windows-1252 one with no question where the dictionary is installed).
    QString julga(const Caso& caso, Importacao imp, bool comDicionario) {
        const bool dos = caso.origem != Origem::Windows1252;
        QList<QList<QByteArray>> bytes;
        QList<QStringList> verdade;
        for (const Linha& l : caso.tabela) {
            QList<QByteArray> b;
            QStringList v;
            for (const QString& campo : CamposDe(imp, l.texto, l.complemento)) {
                const Salvo s = Salva(campo, caso.origem);
                b << s.bytes;
                v << s.verdade;
            }
            bytes << b;
            verdade << v;
        }
        // The clerk knows the truth: a DOS table is neither of the readings offered.
        QString antes;
        const bool importou =
            importaSabendo(imp, bytes, dos ? std::nullopt : std::optional(Codificacao::Cp1252), antes);
        const auto pergunta = perguntaCodificacao();
        const QList<QStringList> guardadas = Guardadas(imp);
        if (!importou) {
            if (Tudo() != antes)
                return QStringLiteral("recusada, e as tabelas mudaram: ") + Tudo();
            if (!dos)
                return QStringLiteral("recusada: ") + dialogos().mensagens().join(u'|').replace(u'\n', u' ');
            return remedioGravaComoEscrita(caso.origem, imp, bytes, verdade);
        }
        if (!dos && pergunta && comDicionario)
            return QStringLiteral("perguntada com o dicionário: ") +
                   QString(pergunta->first).replace(u'\n', u' ');
        if (guardadas != verdade)
            return GravadaMudada(guardadas, verdade);
        return {};
    }

    // What is wrong with the remedy of a refused DOS table: "" where it stores the table as typed,
    // the text file saved again in UTF-8 with the byte-order mark, the dBase table with the driver
    // byte of its page in its header.
    QString remedioGravaComoEscrita(Origem origem, Importacao imp, const QList<QList<QByteArray>>& bytes,
                                    const QList<QStringList>& verdade) {
        Esvazia();
        dialogos().limpa();
        bool importou = false;
        if (imp == Importacao::DbaseDespesas) {
            importou = importa(imp, bytes, {},
                               origem == Origem::Dos437   ? 0x01
                               : origem == Origem::Dos850 ? 0x02
                                                          : 0x24);
        } else {
            QList<QList<QByteArray>> emUtf8;
            for (const QStringList& l : verdade) {
                QList<QByteArray> campos;
                for (const QString& c : l)
                    campos << c.toUtf8();
                emUtf8 << campos;
            }
            importou = importa(imp, emUtf8, "\xEF\xBB\xBF");
        }
        // The units' files carry no line drawing: there the remedy is refused naming it.
        const QString mensagens = dialogos().mensagens().join(u'|').replace(u'\n', u' ');
        if (!importou)
            return imp == Importacao::Unidades &&
                           mensagens.contains(QStringLiteral("que os arquivos do sistema não levam"))
                       ? QString()
                       : QStringLiteral("recusada, e o remédio também: ") + mensagens;
        const QList<QStringList> guardadas = Guardadas(imp);
        for (qsizetype i = 0; i < verdade.size(); ++i)
            if (guardadas.value(i) != verdade[i])
                return QStringLiteral("recusada, e o remédio grava a linha %1 como \"%2\"")
                    .arg(i + 1)
                    .arg(guardadas.value(i).join(u'|'));
        return guardadas.size() == verdade.size()
                   ? QString()
                   : QStringLiteral("recusada, e o remédio grava outras linhas");
    }

    // Each case through each import (but those `fora`), with the dictionary and without it (or as
    // `dicionario` says: with it, true; without it, false): the
    // failures, each naming the case, the page, the import and the dictionary.
    QStringList julgaTodos(const QList<Caso>& casos, const QList<Importacao>& fora = {},
                           const QList<bool>& dicionario = {true, false}) {
        QStringList falhas;
        for (const bool comDicionario : dicionario) {
            std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
            if (!comDicionario)
                semDicionario.emplace(caminho("nenhum/pt_BR"));
            for (const Caso& caso : casos)
                for (const Importacao imp : kImportacoes) {
                    if (fora.contains(imp))
                        continue;
                    const QString falha = julga(caso, imp, comDicionario);
                    if (!falha.isEmpty())
                        falhas << QStringLiteral("%1 (%2), %3, %4: %5")
                                      .arg(caso.nome, QString::fromLatin1(PaginaDe(caso.origem)), NomeDe(imp),
                                           comDicionario ? "com dicionário" : "sem dicionário", falha);
                }
        }
        return falhas;
    }
};

// The case's table saved by each DOS program.
QList<Caso> EmCadaPagina(const QString& nome, const Tabela& tabela,
                         std::initializer_list<Origem> paginas = {Origem::Dos850, Origem::Dos860,
                                                                  Origem::Dos437}) {
    QList<Caso> r;
    for (const Origem o : paginas)
        r << Caso{nome, o, tabela};
    return r;
}

// No failure; else the first ones, each on its line.
testing::AssertionResult SemFalhas(const QStringList& falhas) {
    if (falhas.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << falhas.size() << " falhas:\n"
                                       << qPrintable(falhas.mid(0, 40).join(u'\n'));
}

// DOS fields holding a line drawing typed as a dash or a separator (Alt+196 "─", "│", "═"):
// the drawing is text of the page, as the letters beside it are, and the field stays DOS text.
// A rule that lets a drawing anywhere in a field exempt the whole field stores them changed
// ("CONSULTÓRIO ─" as "CONSULTàRIO Ä", "PEÇA ─" as "PE€A Ä"), with the dictionary and without it.
TEST_F(TabelasRealistas, DosComTracosDeCaixaNuncaGravadaMudada) {
    const Tabela materiais = {
        {"SOLUÇÃO FISIOLÓGICA ─ 500 ML"},
        {"SORO GLICOSADO 5% │ 250 ML"},
        {"AGULHA HIPODERMICA 40 X 12"},
        {"EQUIPO MACROGOTAS ═ ESTÉRIL"},
        {"SERINGA 10 ML"},
        {"ÁGUA DESTILADA │ 10 ML"},
        {"GAZE 7,5 X 7,5 CM"},
        {"SONDA URETRAL Nº 12 ─ ESTÉRIL"},
        {"ATADURA DE CREPE 15 CM"},
        {"LUVA DE PROCEDIMENTO ─ TAM. M"},
    };
    const Tabela honorarios = {
        {"CONSULTA EM CONSULTÓRIO ─ ELETIVA"}, {"VISITA HOSPITALAR"},
        {"SESSÃO DE FISIOTERAPIA │ MOTORA"},   {"CURATIVO SIMPLES"},
        {"AVALIAÇÃO NUTRICIONAL ═ RETORNO"},   {"ELETROCARDIOGRAMA"},
    };
    const Tabela unidades = {{"PEÇA ─ AVULSA", "PÇ"}, {"CAIXA", "CX"},        {"SESSÃO │ HORA", "SESS"},
                             {"FRASCO", "FR"},        {"SOLUÇÃO ═ ML", "ML"}, {"AMPOLA", "AMP"}};
    QList<Caso> casos = EmCadaPagina("materiais com traços", materiais);
    casos << EmCadaPagina("honorários com traços", honorarios)
          << EmCadaPagina("unidades com traços", unidades);
    EXPECT_TRUE(SemFalhas(julgaTodos(casos)));
}

// DOS tables whose only DOS words hold "Ã" after a vowel: "CIRURGIÃO", "REGIÃO", "UNIÃO",
// "OPINIÃO", "JOÃO", words of every fee table (DOS 850 writes their "Ã" where Windows-1252 has
// "Ç"). DOS 437, which has no "Ã", writes "?" and stores as typed. A rule that never looks "Ã"
// after a vowel up stores "CIRURGIÇO", "REGIÇO". Only the dictionary tells them: without it the
// bytes of DOS 850 "REGIÃO" are those of Windows-1252 "REGIÇO", as "SERVIÇO" and "AÇO" are
// written in almost every Windows-1252 table (what the rule cannot tell, in the README).
TEST_F(TabelasRealistas, DosComATilAposVogalNuncaGravadaMudada) {
    const Tabela honorarios = {
        {"CONSULTA ELETIVA"},          {"CONSULTA CIRURGIÃO DENTISTA"}, {"RX REGIÃO LOMBAR"},
        {"CURATIVO SIMPLES"},          {"TAXA DE SALA - UNIÃO"},        {"SEGUNDA OPINIÃO MEDICA"},
        {"VISITA DR JOÃO BATISTA"},    {"HEMOGRAMA COMPLETO"},          {"RX TORAX PA E PERFIL"},
        {"ANESTESIA REGIÃO CERVICAL"},
    };
    const Tabela curta = {{"REGIÃO LOMBAR"}, {"INFILTRACAO"}, {"CIRURGIÃO"}};
    const Tabela unidades = {{"SESSAO", "SESS"}, {"REGIÃO", "REG"}, {"HORA", "H"}, {"CIRURGIÃO", "CIR"}};
    QList<Caso> casos = EmCadaPagina("honorários com \"Ã\" após vogal", honorarios);
    casos << EmCadaPagina("tabela curta com \"Ã\" após vogal", curta)
          << EmCadaPagina("unidades com \"Ã\" após vogal", unidades);
    EXPECT_TRUE(SemFalhas(julgaTodos(casos, {}, {true})));
}

// DOS tables whose only DOS words are ordinals after a digit ("2º RETORNO"), everyday words of
// fee tables.
// A rule where "§" after a digit is no sign stores "2§ RETORNO", "1§ AUXILIAR", in every page.
TEST_F(TabelasRealistas, DosComOrdinaisNuncaGravadaMudada) {
    const Tabela honorarios = {
        {"CONSULTA ELETIVA"},      {"CONSULTA 2º RETORNO"}, {"HONORARIO 1º AUXILIAR"},
        {"HONORARIO 2º AUXILIAR"}, {"DIARIA 3º DIA"},       {"CURATIVO SIMPLES"},
        {"VISITA 4º DIA"},         {"ANESTESISTA"},         {"RETORNO 1º MES"},
    };
    const Tabela curta = {{"1º AUXILIAR"}, {"2º AUXILIAR"}};
    const Tabela unidades = {{"1º AUXILIAR", "AUX1"}, {"SESSAO", "SESS"}, {"3º DIA", "DIA3"}};
    QList<Caso> casos = EmCadaPagina("honorários com ordinais", honorarios);
    casos << EmCadaPagina("tabela curta de ordinais", curta)
          << EmCadaPagina("unidades com ordinais", unidades);
    EXPECT_TRUE(SemFalhas(julgaTodos(casos)));
}

// DOS 437 has no "Ã": its programs wrote "?" there, and the "Ç" before it is a DOS letter
// ("SOLUÇ?O PARA INALAÇ?O"), through the text imports and the dBase table naming no page. The
// same tables in 850 and 860 hold the letter.
// A rule where "€" after a letter is a sign only before a letter or a byte past ASCII stores
// "SOLU€?O PARA INALA€?O", through the text imports and dBase.
TEST_F(TabelasRealistas, Dos437ComInterrogacaoNuncaGravadaMudada) {
    const Tabela solucoes = {
        {"SOLUÇÃO PARA INALAÇÃO"},   {"SORO FISIOLOGICO 0,9%"}, {"SOLUÇÃO DE RINGER"},
        {"AGUA PARA INJEÇÃO 10 ML"}, {"NEBULIZAÇÃO CONTINUA"},  {"GLICOSE 5% 500 ML"},
        {"DILUIÇÃO DE MEDICAMENTO"},
    };
    EXPECT_TRUE(SemFalhas(julgaTodos(EmCadaPagina("soluções de DOS 437", solucoes))));
}

// DOS 860 (and 850) tables whose DOS letters are those Windows-1252 reads as signs it writes
// ("SAÚDE" is "SA–DE" in 860, "á" a no-break space, "ô" a curly quote) in many lines: the places
// of those bytes across the table weigh, with the dictionary and without it.
// Each field weighed alone, without the dictionary, stores "SA–DE" (860), "c psula" with a
// no-break space for "á" (850 and 860).
TEST_F(TabelasRealistas, Dos860DeSinaisDoWindows1252NuncaGravadaMudada) {
    const Tabela capitais = {
        {"POSTO DE SAÚDE"},   {"AGENTE DE SAÚDE"},      {"SAÚDE MENTAL"},      {"CONSULTA"},
        {"UNIDADE DE SAÚDE"}, {"SAÚDE DO TRABALHADOR"}, {"VISITA DOMICILIAR"}, {"SAÚDE BUCAL"},
    };
    const Tabela minusculas = {
        {"cápsula gelatinosa"},    {"diária de enfermaria"},  {"termômetro digital"}, {"seringa 10 ml"},
        {"água oxigenada 10 vol"}, {"diária de apartamento"}, {"cápsula mole"},       {"gaze estéril"},
        {"termômetro clínico"},    {"máscara cirúrgica"},
    };
    // Their only DOS letters "á" and "ô": a no-break space and a curly quote glued inside words of
    // every line.
    const Tabela soAEO = {
        {"cápsula gelatinosa"},     {"diária de enfermaria"},  {"termômetro digital"},
        {"seringa 10 ml"},          {"água oxigenada 10 vol"}, {"diária de apartamento"},
        {"cápsula mole"},           {"bolsa de água quente"},  {"drágea revestida"},
        {"termômetro de mercurio"},
    };
    QList<Caso> casos = EmCadaPagina("capitais de saúde", capitais, {Origem::Dos860, Origem::Dos850});
    casos << EmCadaPagina("minúsculas só com á e ô", soAEO, {Origem::Dos860, Origem::Dos850});
    casos << EmCadaPagina("minúsculas com á e ô", minusculas, {Origem::Dos860, Origem::Dos850});
    EXPECT_TRUE(SemFalhas(julgaTodos(casos)));
}

// Windows-1252 units tables holding "PORÇ" among other units: DOS reads it "PORÃ", a word, but one
// word never outvotes a table of Windows-1252 units.
// Where that one word decides, the table is refused as DOS text with the dictionary (the
// Brasíndice and units imports, where "PORÇ" is a field of its own).
TEST_F(TabelasRealistas, Windows1252ComPorcGravadaComoEscrita) {
    const Tabela unidades = {
        {"PORÇÃO", "PORÇ"}, {"PEÇA", "PÇ"},         {"CAIXA", "CX"},    {"FRASCO", "FR"},
        {"AMPOLA", "AMP"},  {"COMPRIMIDO", "COMP"}, {"SACHÊ", "SACHÊ"}, {"MILILITRO", "ML"},
        {"DOSE", "DOSE"},   {"SERVIÇO", "SERV"},
    };
    const Tabela poucas = {{"PORÇÃO", "PORÇ"}, {"GRAMA", "G"}, {"UNIDADE", "UN"}};
    const Tabela titulo = {{"Porção", "Porç"}, {"Peça", "Pç"}, {"Caixa", "Cx"}, {"Frasco-ampola", "FA"}};
    EXPECT_TRUE(SemFalhas(julgaTodos({{"unidades com PORÇ", Origem::Windows1252, unidades},
                                      {"poucas unidades com PORÇ", Origem::Windows1252, poucas},
                                      {"unidades em título com Porç", Origem::Windows1252, titulo}})));
}

// Windows-1252 price lists pasted from a web page: an abbreviation or a brand before a no-break
// space ("Inj", "Seg", "Proc", "Tam", "Xar", "Cat", "Fix", which DOS reads "Injá"...), among
// accented words; and each such line alone.
// Where each word decides alone, "Inj", "Seg", "Proc" and a no-break space before a dose, a size
// or a parenthesis refuse the table as DOS text with the dictionary ("Injá"), a list of many
// lines too.
TEST_F(TabelasRealistas, Windows1252DeAbreviacaoAntesDeEspacoFixoGravadaComoEscrita) {
    const Tabela precos = {
        {"Inj\u00A0Dipirona Sódica 500mg/ml"},
        {"Inj\u00A0500mg/ml Dipirona"},
        {"Tam\u00A0M luva de procedimento"},
        {"Soro fisiológico 0,9% 500ml"},
        {"Seg\u00A0via de guia"},
        {"Proc\u00A0cirúrgico ambulatorial"},
        {"Seringa descartável 10ml"},
        {"Tam\u00A0G luva cirúrgica"},
        {"Xar\u00A0Expectorante 100ml"},
        {"Cat\u00A0intravenoso nº 20"},
        {"Fix\u00A0cateter adesivo"},
        {"Gaze estéril 7,5 x 7,5"},
        {"Compressa de algodão"},
    };
    const Tabela capitais = {
        {"INJ\u00A0DIPIRONA SÓDICA"}, {"SERINGA DESCARTÁVEL"}, {"XAR\u00A0EXPECTORANTE"},
        {"PROC\u00A0AMBULATORIAL"},   {"ÁGUA DESTILADA"},      {"CAT\u00A0INTRAVENOSO"},
    };
    QList<Caso> casos = {{"lista de preços colada da web", Origem::Windows1252, precos},
                         {"lista em capitais colada da web", Origem::Windows1252, capitais}};
    // Each alone in a one-line table, before a word, a dose or a size.
    for (const char* abreviacao : {"Inj", "Seg", "Proc", "Tam", "Xar", "Cat", "Fix"})
        for (const char* depois : {"Amoxicilina 500mg", "500mg/ml", "G", "2 via", "(caixa)"})
            casos << Caso{QStringLiteral("linha só de ") + QString::fromLatin1(abreviacao),
                          Origem::Windows1252,
                          {{QString::fromLatin1(abreviacao) + QChar(0x00A0) + QString::fromLatin1(depois)}}};
    EXPECT_TRUE(SemFalhas(julgaTodos(casos)));
}

// Windows-1252 tables holding "×" or "É" before a no-break space, among bytes that are no UTF-8:
// their pairs are UTF-8 too ("×" and one is the Hebrew "נ", "É" and one the phonetic "ɠ"), but
// letters of another script glued to Latin text are no text of such a table.
// (Before the encoding rule let such a pair follow the table's other bytes, "×" and one made the
// file one of both encodings, with the dictionary and without it, and "PROPÉ" and one left it
// undecided.)
TEST_F(TabelasRealistas, Windows1252DeVezesOuEAgudoAntesDeEspacoFixoGravadaComoEscrita) {
    const Tabela materiais = {
        {"Gaze estéril 7,5×\u00A07,5 cm"}, {"Agulha hipodérmica 40×\u00A012"},
        {"Seringa descartável 20 ml"},     {"Compressa 10×\u00A010 cm não estéril"},
        {"Atadura de crepe 15 cm"},        {"Cateter intravenoso nº 20"},
    };
    const Tabela honorarios = {
        {"SUTURA DE PELE ATÉ\u00A05 CM"},     {"CONSULTA EM CONSULTÓRIO"},
        {"VISITA HOSPITALAR DIÁRIA"},         {"CURATIVO ATÉ\u00A010 CM"},
        {"SESSÃO DE FISIOTERAPIA"},           {"CAFÉ\u00A0DA MANHÃ DO ACOMPANHANTE"},
        {"SAPATILHA PROPÉ\u00A0DESCARTÁVEL"},
    };
    const Tabela unidades = {
        {"SACHÊ", "SACHÊ"}, {"PEÇA 10×\u00A010", "PÇ"}, {"CAIXA", "CX"}, {"FRASCO", "FR"}};
    EXPECT_TRUE(SemFalhas(julgaTodos({{"materiais com ×", Origem::Windows1252, materiais},
                                      {"honorários com É", Origem::Windows1252, honorarios},
                                      {"unidades com ×", Origem::Windows1252, unidades}})));
}

// Windows-1252 price lists with "€" opening a word ("€10"): Windows-1252's, never DOS's "Ç". The
// units carry no "€" (their archive's separator), and are not tried with it.
TEST_F(TabelasRealistas, Windows1252ComEuroAbrindoPalavraGravadaComoEscrita) {
    const Tabela precos = {
        {"CONSULTA AVULSA €10"}, {"TAXA DE ADMINISTRAÇÃO €25"},
        {"€5 POR SESSÃO"},       {"SERINGA DESCARTÁVEL"},
        {"DIÁRIA €120,00"},      {"GAZE ESTÉRIL"},
    };
    const Tabela curta = {{"VISITA €10"}};
    EXPECT_TRUE(SemFalhas(julgaTodos({{"preços em euros", Origem::Windows1252, precos},
                                      {"uma linha em euros", Origem::Windows1252, curta}},
                                     {Importacao::Unidades})));
}

} // namespace tabelas_realistas
} // namespace zub::teste
