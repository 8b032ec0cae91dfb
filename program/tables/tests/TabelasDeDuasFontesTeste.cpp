// Tables of two sources and DOS tables of separators and signs, judged by the truth (what their
// bytes are, each line as the program that saved it wrote it), through the real text imports
// (the expense and fee codes, the Brasíndice text export, the units of measure) and, for the
// DOS tables of separators and signs, the dBase expense table whose driver byte names no page:
// - a table holding a line of DOS text with a byte past ASCII is refused with every table as it
//   was, a text file naming a DOS line (a Windows-1252 list with DOS lines pasted in has no
//   reading that is right);
// - any other table is stored exactly as written: with no question where the dictionary is
//   installed (without it, a question answered with the truth stores it as written);
// never stored changed. Without the dictionary a DOS table whose DOS letters Windows-1252 reads
// where it writes them may be stored in that reading (what the rule cannot tell, in the
// README): there only the tables the bytes decide are judged.
#include "program/tables/tests/ImportacoesReais.h"

#include <QRegularExpression>

#include <optional>
#include <utility>

namespace zub::teste {
namespace duas_fontes {

using namespace importacoes_reais;

// A line as typed, where it comes from, and a second column where the table has one (the
// presentation of a Brasíndice medicine, the abbreviation of a unit).
struct Linha {
    Origem origem;
    QString texto;
    QString complemento = {};
};
using Tabela = QList<Linha>;

// The imports of text files.
constexpr Importacao kTexto[] = {Importacao::Despesas, Importacao::Honorarios, Importacao::Brasindice,
                                 Importacao::Unidades};

// Whether the bytes hold one past ASCII.
bool ForaDoAscii(const QByteArray& b) {
    return std::any_of(b.cbegin(), b.cend(), [](char c) { return uchar(c) >= 0x80; });
}

// A table's case: its name, its lines, the imports it goes through, and whether it is judged
// without the dictionary too (where the bytes alone decide it).
struct Caso {
    QString nome;
    Tabela tabela;
    QList<Importacao> importacoes;
    bool semDicionarioTambem;
};

class TabelasDeDuasFontes : public ImportacoesReais {
protected:
    // What is wrong by the truth with the import of `tabela` through `imp`: "" where a table
    // holding DOS text past ASCII was refused with every table as it was (a text file naming a
    // line of DOS text), or another table stored exactly as written (with no question where the
    // dictionary is installed).
    QString julga(const Tabela& tabela, Importacao imp, bool comDicionario) {
        QList<QList<QByteArray>> bytes;
        QList<QStringList> verdade;
        QList<qsizetype> linhasDos; // the lines (from 1) of DOS text past ASCII
        for (qsizetype i = 0; i < tabela.size(); ++i) {
            QList<QByteArray> b;
            QStringList v;
            bool foraDoAscii = false;
            for (const QString& campo : CamposDe(imp, tabela[i].texto, tabela[i].complemento)) {
                const Salvo salvo = Salva(campo, tabela[i].origem);
                b << salvo.bytes;
                v << salvo.verdade;
                foraDoAscii = foraDoAscii || ForaDoAscii(salvo.bytes);
            }
            if (tabela[i].origem != Origem::Windows1252 && foraDoAscii)
                linhasDos << i + 1;
            bytes << b;
            verdade << v;
        }
        const bool dos = !linhasDos.isEmpty();
        // The clerk knows the truth: a table holding DOS text is in neither reading offered.
        QString antes;
        const bool importou =
            importaSabendo(imp, bytes, dos ? std::nullopt : std::optional(Codificacao::Cp1252), antes);
        const QString mensagens = dialogos().mensagens().join(u'|').replace(u'\n', u' ');
        if (!importou) {
            if (Tudo() != antes)
                return QStringLiteral("recusada, e as tabelas mudaram: ") + Tudo();
            if (!dos)
                return QStringLiteral("recusada: ") + mensagens;
            if (imp == Importacao::DbaseDespesas)
                return {};
            // The refusal names its line: the first "linha N" of its message.
            static const QRegularExpression linha(QStringLiteral("linha (\\d+)"));
            const QRegularExpressionMatch m = linha.match(mensagens);
            if (!m.hasMatch() || !linhasDos.contains(m.captured(1).toLongLong()))
                return QStringLiteral("recusada sem nomear uma linha do DOS: ") + mensagens;
            return {};
        }
        const QList<QStringList> guardadas = Guardadas(imp);
        if (guardadas != verdade)
            return GravadaMudada(guardadas, verdade);
        if (dos)
            return QStringLiteral("gravada, mas a tabela tem texto do DOS");
        if (comDicionario && perguntaCodificacao())
            return QStringLiteral("perguntada com o dicionário: ") +
                   QString(perguntaCodificacao()->first).replace(u'\n', u' ');
        return {};
    }

    // Each case through each of its imports, with the dictionary and, where the case says so,
    // without it: the failures, each naming the case, the import and the dictionary.
    QStringList julgaTodos(const QList<Caso>& casos) {
        QStringList falhas;
        for (const bool comDicionario : {true, false}) {
            std::optional<tabelas_verdadeiras::DicionarioEm> semDicionario;
            if (!comDicionario)
                semDicionario.emplace(caminho("nenhum/pt_BR"));
            for (const Caso& caso : casos) {
                if (!comDicionario && !caso.semDicionarioTambem)
                    continue;
                for (const Importacao imp : caso.importacoes) {
                    const QString falha = julga(caso.tabela, imp, comDicionario);
                    if (!falha.isEmpty())
                        falhas << QStringLiteral("%1, %2, %3: %4")
                                      .arg(caso.nome, NomeDe(imp),
                                           comDicionario ? "com dicionário" : "sem dicionário", falha);
                }
            }
        }
        return falhas;
    }
};

// No failure; else each on its line.
testing::AssertionResult SemFalhas(const QStringList& falhas) {
    if (falhas.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << falhas.size() << " falhas:\n" << qPrintable(falhas.join(u'\n'));
}

// A price list as a spreadsheet or a word processor saves it in Windows-1252: capitals and small
// letters, accented words in most lines, no sign that tells DOS text.
Tabela ListaWindows1252() {
    Tabela t;
    for (const char* l : {"SERVIÇO DE ENFERMAGEM",
                          "PEÇA ANATÔMICA PARA EXAME",
                          "SOLUÇÃO FISIOLÓGICA 0,9%",
                          "Consulta médico plantonista",
                          "Curativo com gaze estéril",
                          "SERINGA DESCARTÁVEL 10 ML",
                          "AGULHA HIPODÉRMICA 25X7",
                          "CATETER INTRAVENOSO Nº 20",
                          "ÁGUA DESTILADA 10 ML",
                          "DIPIRONA SÓDICA 500 MG/ML",
                          "Equipo macrogotas com injetor lateral",
                          "Luva cirúrgica estéril nº 7,5",
                          "ESPARADRAPO IMPERMEÁVEL 10 CM",
                          "ATADURA DE CREPE 15 CM",
                          "Sonda vesical de demora nº 14",
                          "Máscara cirúrgica descartável",
                          "ELETROCARDIOGRAMA COM LAUDO",
                          "Hemograma completo",
                          "Raio X de tórax PA e perfil",
                          "TAXA DE SALA CIRÚRGICA",
                          "Diária de apartamento",
                          "ANESTESIA LOCAL",
                          "Soro glicosado 5% 250 ml",
                          "ÓLEO MINERAL 100 ML",
                          "PLACA DE TITÂNIO 4 FUROS",
                          "Avaliação nutricional",
                          "INALAÇÃO COM SORO",
                          "Coleta de material para exame",
                          "Termômetro clínico digital",
                          "OXIGÊNIO POR HORA"})
        t << Linha{Origem::Windows1252, QString::fromUtf8(l)};
    return t;
}

// `tabela` with `linhas` put in at the start, the middle and the end (each of its three
// placings a case).
QList<std::pair<QString, Tabela>> NosTresLugares(const Tabela& tabela, const Tabela& linhas) {
    QList<std::pair<QString, Tabela>> r;
    for (const auto& [lugar, i] :
         {std::pair{"no início", qsizetype(0)}, std::pair{"no meio", tabela.size() / 2},
          std::pair{"no fim", tabela.size()}}) {
        Tabela t = tabela;
        for (qsizetype k = 0; k < linhas.size(); ++k)
            t.insert(i + k, linhas[k]);
        r << std::pair{QString::fromUtf8(lugar), t};
    }
    return r;
}

// The lines' text, for a case's name.
QString NomesDe(const Tabela& linhas) {
    QStringList r;
    for (const Linha& l : linhas)
        r << (l.complemento.isEmpty() ? l.texto : l.texto + u'|' + l.complemento);
    return r.join(QStringLiteral("\" e \""));
}

constexpr Origem kPaginasDos[] = {Origem::Dos850, Origem::Dos860, Origem::Dos437};

// A Windows-1252 list into which a few lines of a DOS export were pasted (at the start, in the
// middle, at the end; one line, or two of them): a table of two sources, which no reading stores
// as written, refused naming a DOS line, with the dictionary (without it, the DOS words below read
// as Windows-1252 signs where it writes them, and nothing tells them from it: not judged). DOS
// 437, which has no "Á" nor "Í", writes "?LCOOL ET?LICO": ASCII, and that table is stored as
// written.
// A weighing where the list's many Windows-1252 words outvote the DOS line's stores "µLCOOL
// ETÖLICO", "c psula", "Di ria", "Dobr vel" (with a no-break space) as written.
TEST_F(TabelasDeDuasFontes, Windows1252ComLinhasDoDosRecusadaNomeandoALinhaDoDos) {
    const QStringList dos = {"ÁLCOOL ETÍLICO 70% 1000 ML", "cápsula gelatinosa", "Diária de Enfermaria",
                             "Maca Dobrável"};
    QList<Caso> casos;
    for (const Origem pagina : kPaginasDos) {
        QList<Tabela> coladas;
        for (const QString& l : dos)
            coladas << Tabela{{pagina, l}};
        coladas << Tabela{{pagina, dos[1]}, {pagina, dos[2]}};
        for (const Tabela& linhas : coladas)
            for (const auto& [lugar, t] : NosTresLugares(ListaWindows1252(), linhas))
                casos << Caso{QStringLiteral("lista do Windows-1252 com \"%1\" de %2 %3")
                                  .arg(NomesDe(linhas), QString::fromLatin1(PaginaDe(pagina)), lugar),
                              t,
                              {std::begin(kTexto), std::end(kTexto)},
                              false};
    }
    EXPECT_TRUE(SemFalhas(julgaTodos(casos)));
}

// The same Windows-1252 lists holding one abbreviation whose DOS reading is a word ("PORÇ" is
// "PORÃ" in DOS 850, a field of its own as a unit's abbreviation or a presentation) or that a
// web page glued to a no-break space ("Inj" and one is DOS "Injá"), at the start, the middle,
// the end: one word never decides against the table, stored as written.
TEST_F(TabelasDeDuasFontes, Windows1252ComPorcOuInjAntesDeEspacoFixoGravadaComoEscrita) {
    const Tabela abreviacoes[] = {
        {{Origem::Windows1252, "PORÇÃO DE SOPA", "PORÇ"}},
        {{Origem::Windows1252, "Inj\u00A0Dipirona Sódica 500mg/ml"}},
        {{Origem::Windows1252, "INJ\u00A0CEFTRIAXONA 1G", "PORÇ"}},
    };
    QList<Caso> casos;
    for (const Tabela& linhas : abreviacoes)
        for (const auto& [lugar, t] : NosTresLugares(ListaWindows1252(), linhas))
            casos << Caso{
                QStringLiteral("lista do Windows-1252 com \"%1\" %2").arg(linhas.front().texto, lugar),
                t,
                {std::begin(kTexto), std::end(kTexto)},
                true};
    EXPECT_TRUE(SemFalhas(julgaTodos(casos)));
}

// DOS tables whose only bytes past ASCII are line drawings between blanks (separators, a frame,
// a run of them) or a sign ("½", "³"): no Windows-1252 table writes "Ä", "³" or "º" alone between
// blanks or in runs, nor "ü" closing a word after "M" (DOS 850's "CM³"), and those places weigh as
// DOS text: refused through each import and dBase, with the dictionary and without it (their
// bytes decide). DOS 437 and 860 have no "³" and write "?": ASCII, stored as written. And each
// such line, in its Windows-1252 reading, once in the Windows-1252 list of many Windows-1252
// words: stored as written.
// "«" opening a quotation, as Windows-1252 writes it, is stored as written in that list too.
// A rule where a drawing between blanks tells nothing, and signs only their words decide, stores
// "OMEPRAZOL 40MG FA ÄÄÄ UN", "SERINGA PREENCHIDA ³ AMP", "CMü", "DIPIRONA 500MG « COMP" as
// written with the dictionary.
TEST_F(TabelasDeDuasFontes, DosDeSeparadoresESinaisRecusadaEWindows1252ComUmGravada) {
    const QList<std::pair<QString, QStringList>> tabelas = {
        {"separadores",
         {"OMEPRAZOL 40MG FA ─── UN", "SERINGA PREENCHIDA │ AMP", "DIPIRONA 500MG ─ COMP",
          "SORO FISIOLOGICO │ 500 ML", "AGULHA 40X12"}},
        {"moldura",
         {"┌──────────────────┐", "│ TABELA DE PRECOS │", "└──────────────────┘", "CONSULTA ELETIVA",
          "CURATIVO SIMPLES"}},
        {"linha de traços", {"CONSULTA ELETIVA", "════════════════════", "VISITA HOSPITALAR"}},
        {"meio comprimido", {"DIPIRONA 500MG ½ COMP", "AAS 100MG ½ COMP", "CAPTOPRIL 25MG"}},
        {"centímetro cúbico", {"SERINGA 5 CM³", "AGUA DESTILADA 10 CM³", "GAZE 7,5X7,5"}},
    };
    QList<Caso> casos;
    for (const auto& [nome, linhas] : tabelas)
        for (const Origem pagina : kPaginasDos) {
            Tabela t;
            for (const QString& l : linhas)
                t << Linha{pagina, l};
            casos << Caso{QStringLiteral("%1 de %2").arg(nome, QString::fromLatin1(PaginaDe(pagina))),
                          t,
                          {std::begin(kImportacoes), std::end(kImportacoes)},
                          true};
            // Its first line past ASCII, as Windows-1252 reads its bytes, in the Windows-1252 list.
            for (const QString& l : linhas) {
                const QByteArray b = Salva(l, pagina).bytes;
                if (!ForaDoAscii(b))
                    continue;
                Tabela lista = ListaWindows1252();
                lista.insert(lista.size() / 2, Linha{Origem::Windows1252, DeCp1252(b)});
                casos << Caso{QStringLiteral("lista do Windows-1252 com \"%1\" (%2 de %3)")
                                  .arg(DeCp1252(b), nome, QString::fromLatin1(PaginaDe(pagina))),
                              lista,
                              {std::begin(kImportacoes), std::end(kImportacoes)},
                              true};
                break;
            }
        }
    // Windows-1252 writes "«" (DOS's "½") opening a quotation: stored as written in the list.
    Tabela aspas = ListaWindows1252();
    aspas.insert(aspas.size() / 2, Linha{Origem::Windows1252, "DIPIRONA 500MG «GENÉRICO»"});
    casos << Caso{"lista do Windows-1252 com \"«GENÉRICO»\"",
                  aspas,
                  {std::begin(kImportacoes), std::end(kImportacoes)},
                  true};
    EXPECT_TRUE(SemFalhas(julgaTodos(casos)));
}

// Windows-1252 lists holding "ART.5§ LEI 9.656" twice (its "§" after a digit, DOS's ordinal)
// beside "PREÇO € 12,50", "37°C" and "µG/ML": each distinct weak sign counts once, as each
// distinct Windows-1252 word does; stored as written, with the dictionary and without it.
// Counted at each line it stands in, the repeated line refuses the list as DOS text.
TEST_F(TabelasDeDuasFontes, Windows1252ComSinalFracoRepetidoGravadaComoEscrita) {
    const QString art = QStringLiteral("ART.5§ LEI 9.656");
    const QList<QStringList> listas = {
        {art, art, "PREÇO € 12,50", "ESTUFA 37°C", "VITAMINA B12 500 µG/ML"},
        {art, "PREÇO € 12,50", "ESTUFA 37°C", art, "VITAMINA B12 500 µG/ML"},
        {"PREÇO € 12,50", art, "ESTUFA 37°C", "VITAMINA B12 500 µG/ML", art},
        {"CONSULTA ELETIVA", art, "ESTUFA 37°C", art},
    };
    QList<Caso> casos;
    for (const QStringList& lista : listas) {
        Tabela t;
        for (const QString& l : lista)
            t << Linha{Origem::Windows1252, l};
        // The units' files carry no "€" (their archive's separator): those lists skip them.
        QList<Importacao> importacoes(std::begin(kTexto), std::end(kTexto));
        if (lista.join(QString()).contains(u'€'))
            importacoes.removeAll(Importacao::Unidades);
        casos << Caso{QStringLiteral("lista com \"%1\" duas vezes: %2").arg(art, lista.join(u'|')), t,
                      importacoes, true};
    }
    EXPECT_TRUE(SemFalhas(julgaTodos(casos)));
}

// The common Windows-1252 tables their bytes decide load no dictionary: a units table whose only
// accented words are "PEÇA", "SERVIÇO" and "etc…", and an expense table (a fee table, a Brasíndice
// export) joining "fita adesiva" by a no-break space, as a web page leaves it: stored as written,
// the dictionary neither loaded nor asked a word (the installed one, not yet asked for, before
// each import).
// Where a no-break space between small letters counts as a place with the dictionary installed,
// the expense table loads it (five such fields outweigh its three words Windows-1252's by their
// bytes). The units table holds no word Windows-1252's by its bytes, and "SERVIÇO" is DOS 850's
// "SERVIÃO" as DOS "REGIÃO" is "REGIÇO": a rule where that one DOS reading outweighs the table
// loads it.
TEST_F(TabelasDeDuasFontes, Windows1252QueOsBytesDecidemNaoCarregaODicionario) {
    const Tabela unidades = {
        {Origem::Windows1252, "PEÇA", "PC"},       {Origem::Windows1252, "SERVIÇO", "SERV"},
        {Origem::Windows1252, "CAIXA", "CX"},      {Origem::Windows1252, "FRASCO", "FR"},
        {Origem::Windows1252, "AMPOLA", "AMP"},    {Origem::Windows1252, "OUTROS etc…", "OUT"},
        {Origem::Windows1252, "COMPRIMIDO", "CP"}, {Origem::Windows1252, "MILILITRO", "ML"},
    };
    // "fita adesiva" glued in five lines, among three words Windows-1252's by their bytes.
    const Tabela fita = {
        {Origem::Windows1252, "Curativo com fita\u00A0adesiva"},
        {Origem::Windows1252, "Esparadrapo impermeável 10cm"},
        {Origem::Windows1252, "Rolo de fita\u00A0adesiva 5cm"},
        {Origem::Windows1252, "Seringa descartável 10ml"},
        {Origem::Windows1252, "Kit fita\u00A0adesiva e gaze"},
        {Origem::Windows1252, "Tira hipoalergênica"},
        {Origem::Windows1252, "Tira de fita\u00A0adesiva"},
        {Origem::Windows1252, "Meia fita\u00A0adesiva"},
        {Origem::Windows1252, "Atadura de crepe 15cm"},
    };
    const QList<std::pair<Tabela, QList<Importacao>>> casos = {
        {unidades, {Importacao::Unidades}},
        {fita, {Importacao::Despesas, Importacao::Honorarios, Importacao::Brasindice}},
    };
    for (const auto& [tabela, importacoes] : casos)
        for (const Importacao imp : importacoes) {
            SCOPED_TRACE(NomeDe(imp).toStdString() + ": " + tabela.front().texto.toStdString());
            const tabelas_verdadeiras::DicionarioEm dicionario(leitor_linhas::DicionarioPtBr());
            const std::uint64_t consultadas = leitor_linhas::PalavrasConsultadas();
            EXPECT_EQ(julga(tabela, imp, true), QString());
            EXPECT_FALSE(leitor_linhas::DicionarioPedido());
            EXPECT_EQ(leitor_linhas::PalavrasConsultadas(), consultadas);
        }
}

} // namespace duas_fontes
} // namespace zub::teste
