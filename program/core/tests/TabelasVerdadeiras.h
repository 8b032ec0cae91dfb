// Table text as the insurer's tables and the providers' updates write it, made from choices (a
// seeded generator or a fuzzer's bytes), and the one judge of a reading of it: the truth. A text
// made, written in an encoding (or each line in its own), and read back through the line reader
// must be the same text; or the user is asked, shown the text as written among the readings of
// each line shown, and then what each answer reads differs from the text only in lines shown
// with that reading; or the file is refused. Never a different text read without a question.
// Shared by the reader's tests, the imports' tests and the reader's fuzz targets.
#pragma once

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/LeitorLinhas.h"
#include "program/core/tests/GradeDePares.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>

namespace zub::teste::tabelas_verdadeiras {

// While alive, the reader asks the dictionary at `base` (a path with no dictionary: none is
// installed), its answers and its load dropped; the one before after.
class DicionarioEm {
public:
    explicit DicionarioEm(const QString& base) : m_antes(leitor_linhas::DicionarioPtBr()) {
        leitor_linhas::UsaDicionarioPtBr(base);
    }
    ~DicionarioEm() { leitor_linhas::UsaDicionarioPtBr(m_antes); }
    DicionarioEm(const DicionarioEm&) = delete;
    DicionarioEm& operator=(const DicionarioEm&) = delete;

private:
    QString m_antes;
};

// Where the choices come from: a seeded generator (the same seed, the same tables) or a
// fuzzer's bytes (0 once they are used up).
class Escolhas {
public:
    explicit Escolhas(std::uint32_t semente) : m_gerador(semente) {}
    explicit Escolhas(QByteArrayView bytes) : m_bytes(bytes), m_deBytes(true) {}
    // A number in [0, n).
    int ate(int n) {
        if (n <= 1)
            return 0;
        if (!m_deBytes)
            return int(std::uniform_int_distribution<int>(0, n - 1)(m_gerador));
        unsigned v = 0;
        for (int lido = 0; lido < (n > 256 ? 2 : 1); ++lido)
            v = v << 8 | (m_pos < m_bytes.size() ? static_cast<unsigned char>(m_bytes[m_pos++]) : 0u);
        return int(v % unsigned(n));
    }
    // One time in `vezes`.
    bool umaEm(int vezes) { return ate(vezes) == 0; }
    template <typename L> const auto& uma(const L& lista) { return lista[ate(int(lista.size()))]; }
    bool acabou() const { return m_deBytes && m_pos >= m_bytes.size(); }

private:
    std::mt19937 m_gerador;
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_deBytes = false;
};

// The words of the tables, in capitals as most tables write them.
namespace vocabulario {
inline const QStringList Farmacos = {
    "DIPIRONA SÓDICA",
    "CLORETO DE SÓDIO",
    "HEPARINA SÓDICA",
    "BICARBONATO DE SÓDIO",
    "CLORETO DE POTÁSSIO",
    "GLICOSE",
    "ÁGUA PARA INJEÇÃO",
    "SOLUÇÃO FISIOLÓGICA",
    "ÁCIDO ACETILSALICÍLICO",
    "AMOXICILINA + CLAVULANATO DE POTÁSSIO",
    "OMEPRAZOL SÓDICO",
    "CEFTRIAXONA SÓDICA",
    "SULFATO DE MAGNÉSIO",
    "GLUCONATO DE CÁLCIO",
    "HIDRÓXIDO DE ALUMÍNIO",
    "ÓLEO MINERAL",
    "VASELINA LÍQUIDA",
    "ÁLCOOL ETÍLICO",
    "FENITOÍNA SÓDICA",
    "DIAZEPAM",
    "MIDAZOLAM",
    "CITRATO DE FENTANILA",
    "PROPOFOL",
    "CLORIDRATO DE LIDOCAÍNA",
    "CLORIDRATO DE BUPIVACAÍNA",
    "ONDANSETRONA",
    "METOCLOPRAMIDA",
    "FOSFATO DISSÓDICO DE DEXAMETASONA",
    "SUCCINATO SÓDICO DE HIDROCORTISONA",
    "CETOPROFENO",
    "CLORIDRATO DE TRAMADOL",
    "SULFATO DE MORFINA",
    "INSULINA HUMANA NPH",
    "ÁCIDO ASCÓRBICO",
    "COMPLEXO B",
    "SORO GLICOSADO",
    "XAROPE DE GUACO",
    "NISTATINA",
    "CLORIDRATO DE RANITIDINA",
    "CAPTOPRIL",
    "MALEATO DE ENALAPRIL",
    "LOSARTANA POTÁSSICA",
    "SINVASTATINA",
    "ATENOLOL",
    "FUROSEMIDA",
    "ESPIRONOLACTONA",
    "PARACETAMOL",
    "IBUPROFENO",
    "NIMESULIDA",
    "DICLOFENACO SÓDICO",
    "DICLOFENACO POTÁSSICO",
    "AZITROMICINA DI-HIDRATADA",
    "CEFALEXINA",
    "METRONIDAZOL",
    "FLUCONAZOL",
    "ACICLOVIR",
    "PREDNISONA",
    "SULFATO DE SALBUTAMOL",
    "BROMETO DE IPRATRÓPIO",
    "FUMARATO DE FORMOTEROL",
    "ÁCIDO FÓLICO",
    "SULFATO FERROSO",
    "CARBONATO DE CÁLCIO + VITAMINA D",
    "ÓLEO DE HORTELÃ-PIMENTA",
    "CHÁ DE CAMOMILA",
    "EXTRATO DE MAÇÃ",
    "POMADA DE CALÊNDULA",
    "IODOPOVIDONA TÓPICA",
    "DIGLUCONATO DE CLOREXIDINA",
    "ÁGUA OXIGENADA 10 VOLUMES",
    "CLORETO DE SÓDIO 20%",
    "ÁCIDO TRANEXÂMICO",
    "CLORIDRATO DE PROMETAZINA",
    "ENOXAPARINA SÓDICA",
    "VITAMINA K1",
    "SULFAMETOXAZOL + TRIMETOPRIMA",
    "AMINOFILINA",
    "CLORIDRATO DE DOPAMINA",
    "HEMITARTARATO DE NOREPINEFRINA",
    "SORO ANTIOFÍDICO",
    "VACINA CONTRA INFLUENZA",
    "LEITE DE MAGNÉSIA",
    "CLORETO DE SÓDIO / XAROPE USO SÓ ADULTO",
    "XAROPE USO SÓ ADULTO",
    "POLIVITAMÍNICO",
    "GLICERINA LÍQUIDA",
    "SAIS PARA REIDRATAÇÃO ORAL",
};
inline const QStringList Doses = {"500MG",      "500MG/ML", "0,9%",  "5%",        "10MG/ML", "1G",
                                  "40MG",       "100UI/ML", "2,5MG", "250MG/5ML", "20MCG",   "25MG",
                                  "50MG/ML",    "4MG/2ML",  "10%",   "200MG",     "1.000MG", "0,5MG/ML",
                                  "5.000UI/ML", "8,4%",     "19,1%", "50%"};
inline const QStringList Formas = {"SOL INJ",
                                   "COMP",
                                   "CAPS",
                                   "XAROPE",
                                   "SUSP ORAL",
                                   "AMP",
                                   "FR-AMP",
                                   "BOLSA",
                                   "POMADA",
                                   "CREME",
                                   "GTS",
                                   "COMP REV",
                                   "PÓ P/ SUSP ORAL",
                                   "SOLUÇÃO ORAL",
                                   "INJETÁVEL",
                                   "SUPOSITÓRIO",
                                   "ÓVULO VAGINAL",
                                   "GEL",
                                   "SPRAY NASAL",
                                   "ENVELOPE",
                                   "DRÁGEA",
                                   "CÁPSULA GELATINOSA",
                                   "EMULSÃO"};
inline const QStringList Embalagens = {"CX 100 AMP X 2ML",
                                       "FR 500ML",
                                       "CX 20 COMP",
                                       "BOLSA 250ML",
                                       "FR 100ML",
                                       "TUBO 30G",
                                       "CX 50 ENV",
                                       "FR 10ML",
                                       "CT 10 BL X 10",
                                       "CX 25 FA",
                                       "SISTEMA FECHADO 1.000ML",
                                       "FR PLÁST 120ML",
                                       "CX C/ 3 BISNAGAS",
                                       "CX 1 SERINGA PREENCHIDA"};
inline const QStringList Laboratorios = {
    "CRISTÁLIA",
    "EMS",
    "EUROFARMA",
    "ACHÉ",
    "UNIÃO QUÍMICA",
    "NEO QUÍMICA",
    "HIPOLABOR",
    "TEUTO",
    "MEDLEY",
    "GERMED",
    "BLAU",
    "BIOLAB",
    "PRATI-DONADUZZI",
    "FRESENIUS KABI",
    "BAXTER",
    "B. BRAUN",
    "HALEX ISTAR",
    "SANOFI",
    "LIBBS",
    "APSEN",
    "FARMACE",
    "ISOFARMA",
    "SIMÕES",
    "FARMOQUÍMICA",
    "GEOLAB",
    "CIMED",
    "LEGRAND",
    "NATULAB",
    "VITAMEDIC",
    "MANTECORP",
    "SANDOZ",
    "CIFARMA",
    "JP INDÚSTRIA FARMACÊUTICA",
    "FURP",
    "LAFEPE",
    "IQUEGO",
    "FARMÁCIA DE MANIPULAÇÃO",
    // Makers of other languages, their names as their labels write them.
    "DRÄGER",
    "PEÑA",
    "KÖNIGSEE",
    "MÖLNLYCKE",
    "AVÈNE",
    "HØYER",
    "NESTLÉ",
    "GRÜNENTHAL",
};
inline const QStringList Materiais = {
    "LÂMINA DE BISTURI Nº 23",
    "FIO DE LÃ 100G",
    "LÃ DE VIDRO",
    "LÃ DE ROCHA 50MM",
    "FIO DE SUTURA NÁILON 3-0",
    "FIO CATGUT CROMADO 2-0",
    "GAZE ESTÉRIL 7,5CM X 7,5CM",
    "ATADURA DE CREPE 10CM",
    "ESPARADRAPO 10CM X 4,5M",
    "LUVA CIRÚRGICA ESTÉRIL Nº 7,5",
    "LUVA DE PROCEDIMENTO TAM M",
    "SERINGA DESCARTÁVEL 10ML",
    "AGULHA HIPODÉRMICA 25X7",
    "CATETER VENOSO CENTRAL DUPLO LÚMEN",
    "SONDA URETRAL Nº 12",
    "SONDA NASOGÁSTRICA Nº 16",
    "EQUIPO MACROGOTAS",
    "EQUIPO PARA BOMBA DE INFUSÃO",
    "ELETRODO CARDÍACO",
    "PLACA DE TITÂNIO 4 FUROS",
    "PARAFUSO DE TITÂNIO 3,5MM",
    "CÂNULA DE TRAQUEOSTOMIA Nº 8",
    "MÁSCARA DE OXIGÊNIO",
    "ALGODÃO HIDRÓFILO 500G",
    "COMPRESSA CIRÚRGICA 45X50CM",
    "ÁLCOOL GEL 70%",
    "TERMÔMETRO CLÍNICO DIGITAL",
    "ESCOVA CIRÚRGICA COM CLOREXIDINA",
    "CURATIVO HIDROCOLÓIDE",
    "DRENO DE TÓRAX Nº 28",
    "BOLSA COLETORA DE URINA 2.000ML",
    "TUBO ENDOTRAQUEAL Nº 7,5",
    "AVENTAL CIRÚRGICO",
    "ÓCULOS DE PROTEÇÃO",
    "LENÇOL DESCARTÁVEL",
    "PAPEL GRAU CIRÚRGICO",
    "FITA ADESIVA MICROPOROSA",
    "ÍMÃ PARA MARCAPASSO",
    "AGULHA DE PUNÇÃO LOMBAR",
    "CAMPO OPERATÓRIO",
    "PRÓTESE DE QUADRIL",
    "MALHA TUBULAR DE ALGODÃO",
    "CINTA PÓS-CIRÚRGICA",
    "COLAR CERVICAL Nº 2",
};
inline const QStringList Procedimentos = {
    "CONSULTA MÉDICA EM CONSULTÓRIO",
    "AVALIAÇÃO CLÍNICA",
    "DIÁRIA DE UTI ADULTO",
    "TAXA DE SALA CIRÚRGICA",
    "RADIOGRAFIA DE TÓRAX PA E PERFIL",
    "ULTRASSONOGRAFIA DE ABDÔMEN TOTAL",
    "TOMOGRAFIA DE CRÂNIO",
    "FISIOTERAPIA RESPIRATÓRIA",
    "SESSÃO DE HEMODIÁLISE",
    "APLICAÇÃO DE INJEÇÃO",
    "CURATIVO GRAU II",
    "PLANTÃO MANHÃ",
    "TURNO MANHÃ",
    "VISITA DA IRMÃ",
    "HEMOGRAMA COMPLETO",
    "DOSAGEM DE SÓDIO",
    "DOSAGEM DE POTÁSSIO",
    "GLICEMIA DE JEJUM",
    "ELETROCARDIOGRAMA",
    "ECOCARDIOGRAMA TRANSTORÁCICO",
    "ENDOSCOPIA DIGESTIVA ALTA",
    "ANESTESIA GERAL",
    "SUTURA DE FERIMENTO ATÉ 5CM",
    "OXIGENOTERAPIA POR HORA",
    "NUTRIÇÃO PARENTERAL",
    "TAXA DE OBSERVAÇÃO",
    "REMOÇÃO EM AMBULÂNCIA",
    "PUNÇÃO VENOSA PERIFÉRICA",
    "SORO ANTITETÂNICO",
    "TESTE DO PEZINHO",
    "DIÁRIA DE APARTAMENTO",
    "HONORÁRIO DO CIRURGIÃO",
};
inline const QStringList Lugares = {
    "SÃO PAULO",      "GOIÂNIA",
    "ANÁPOLIS",       "BELÉM",
    "MACEIÓ",         "VITÓRIA",
    "CUIABÁ",         "FLORIANÓPOLIS",
    "SÃO LUÍS",       "JOÃO PESSOA",
    "RIBEIRÃO PRETO", "PETRÓPOLIS",
    "BRASÍLIA",       "SÃO JOSÉ DOS CAMPOS",
    "PARANÁ",         "PIAUÍ",
    "AMAPÁ",          "CEARÁ",
    "MARANHÃO",       "GOIÁS",
    "ITAJAÍ",         "JUNDIAÍ",
    "SÃO GONÇALO",    "MARÍLIA",
    "UBERLÂNDIA",     "APARECIDA DE GOIÂNIA",
    "TRINDADE",       "CALDAS NOVAS",
    "ITUMBIARA",      "RIO VERDE",
    "JATAÍ",          "CATALÃO",
    "LUZIÂNIA",       "FORMOSA",
    "SENADOR CANEDO", "NERÓPOLIS",
    "INHUMAS",        "GOIANÉSIA",
    "MINAÇU",         "PORANGATU",
};
// A unit's word and the abbreviation written after it.
inline const QList<std::pair<QString, QString>> Unidades = {
    {"SÉRIE", "SÉR"},        {"LÂMINA", "LÂM"},      {"AMPOLA", "AMP"},        {"FRASCO", "FR"},
    {"COMPRIMIDO", "COMP"},  {"CÁPSULA", "CÁPS"},    {"ENVELOPE", "ENV"},      {"UNIDADE", "UN"},
    {"MILILITRO", "ML"},     {"GRAMA", "G"},         {"MICROGRAMA", "µG"},     {"SESSÃO", "SESS"},
    {"CENTÍMETRO", "CM"},    {"PEÇA", "PÇ"},         {"PACOTE", "PCT"},        {"BISNAGA", "BISN"},
    {"GALÃO", "GL"},         {"SACHÊ", "SACHÊ"},     {"ÓVULO", "ÓV"},          {"SUPOSITÓRIO", "SUP"},
    {"DRÁGEA", "DRÁG"},      {"GOTA", "GT"},         {"LITRO", "L"},           {"CAIXA", "CX"},
    {"FRASCO-AMPOLA", "FA"}, {"APLICAÇÃO", "APLIC"}, {"MÊS", "MÊS"},           {"DIÁRIA", "DIÁR"},
    {"HORA", "H"},           {"QUILÔMETRO", "KM"},   {"METRO QUADRADO", "M²"}, {"POLEGADA", "POL"},
};
// Lines with the signs tables write: degrees, temperatures, ordinals, dashes, quotes.
inline const QStringList Sinais = {
    "CONSERVAR ENTRE 2°C E 8°C",
    "TEMPERATURA MÁXIMA 40°C",
    "ESTERILIZAÇÃO A 121 °C",
    "TERMÔMETRO 32°F A 108°F",
    "1ª DOSE",
    "2º REFORÇO",
    "SONDA Nº 12",
    "PRECISÃO ±5%",
    "½ COMPRIMIDO",
    "SORO – 500ML",
    "KIT — 3 PEÇAS",
    "“GENÉRICO”",
    "COPO D’ÁGUA",
    "VITAMINA B12 10 µG",
    "CIANOCOBALAMINA 500µG/ML",
    "ÂNGULO DE 90°",
    "3º ANDAR – ALA B",
    "CURATIVO Nº 2 ETC…",
    "ÁGUA DESTILADA ±2°C",
    "VALIDADE: 12 MESES",
    "INCLINAÇÃO 45° – LEITO",
    "“ALTO CUSTO” – ANEXO",
};
// Words of Portuguese with accents, from Debian's spelling dictionary of Brazilian Portuguese
// (hunspell-pt-br): a sample of its words of four to twelve letters holding an accent.
inline QStringList DoDicionario() {
    static const QStringList r =
        QStringLiteral(
            "aalênio abietólico absistério acantódio acerinídeo acnânteo acroamatário açucareiro "
            "adesmáceo aerêmico aftonítico agnatófero aitão alcaçareiro alepídeo alífugo alógono alufã "
            "amazílio amidálico ampelológico analogético andinístico anfíloco animação anoréxico "
            "antilídeo ânulo apobômio apostemático araçari arctícola ariribá arrenegação ascígero "
            "assombradiço ataráxico atrimônio autália axígrafo bacilicídio balântion barabô bartrâmia "
            "baúa belóptero beroídeos bicicletário bióforo bizarrão bolômetro bracajá brasilandês brômio "
            "bufê caaeé cacogenético caiserítico caliço camarótico canceração capacitário caraípa "
            "cardiólito carpobálsamo cassilandês catequização cavirão celeporídeo cêntore cerebrômetro "
            "chabó chicória cibernético cilígrado circunflexão cívico clímax coagível coifável "
            "coloplânico compatível côndilo conjungível conveniência cordofônico coronauá cosmópole "
            "craniótomo cricetídeo crisogáster cromogêneo ctonogênico cuminoína curuatá danífico "
            "delatório derratização descaração desjejuação desvairável diacrítico diatáxico dictiossifão "
            "dígite díodo discária disprosódico ditroítico doloqué drosométrico ebuliômetro ectótrofo "
            "égide elefantíaco elucaína emeticólogo encarniçar endômico enlaçável entodontíneo epacrídeo "
            "epimórfico equinídio eriógono escalavrão escombrídeo esfingoína esparramável esplenético "
            "éssedo estenópterix estolonífero estruído eucômia eurínquio exclamação expiação fadigação "
            "fãozense febrão ferrária filarídeo financístico flácido flumíneo foquiênia fotínia frângula "
            "frustrâneo furfurólico gálbulo ganhão gaúchinho geóbate gesnérea girbão glíptico gomífero "
            "grabatério gravísia guampaço gurrião halossáurida hebeclínio helíotrips hemíono heptândria "
            "heterófia hialúrgico hidromélico hilobatídeo hípnala hipsilão holófita homopolímero "
            "humilhável icneumônida idolólatra imaleável inaiaí indesunível infulminável insipiência "
            "invendável iridáceo isobutírico isótaco jacaiacá japônia jinó jurupará lactófobo lamprocólio "
            "laroiê lazão lemurídeo leptomástix leucópsis licofítico limnocóclido lióplax litávico "
            "loçárcia longerão luddístico macaçote macrossépalo majaricão mamirá maniçauá maragotão "
            "marraú matético medianímico meixão melolontíneo mercadizável mesocládio metáfise metopópago "
            "microbraço miiátropa minibásquete mirgã mitificação moçoilo monatério monográfico moquecão "
            "motacílida mugôndue muninhé mútuo naricídeo necrectômico negralhão nêpeta neutrônico "
            "ninfeínea noematógrafo notidânida numímetro oceanódroma odógrafo ofiopogão oligêmico oncídio "
            "ontófago optógrafo oriolídeo ortofórico osteofágico ousável oxiopídeo pagríneo palmatífido "
            "panício paquílopo paralíparis parecença partícipe patrocinável pedatinérveo pelogênia "
            "peptogêneo pericrânico permeação petalógnato picnoscópico pimelótico piraguaguá pirométrico "
            "piúrico platagônio pleurógino poçanco poliborídeo polipótico pontócrates postfácio preempção "
            "prionopínea promérope protelação pseudiástata ptelídio pulverizável quartário queródris "
            "quilômona quiropodômio radiisótopo rânfia recadém regulável republicídio retroinjeção "
            "rinelépide rizoclônio rodótipo rotífero rutênio safirizável salvação sapinhaguá saruê sedaço "
            "semostomídeo seriógrafo showmício signífero sinadélfico sinodontídeo sitiólogo soletração "
            "suaçuapara sufá suposição tágide tanásimo targélio taxiodérmico teleforáceo tênio termântico "
            "tetídeo thúrnia timbalário tiranizável todópsis toracopágico toxúrico traquínio triaxônio "
            "tridecágono triocéfalo tritião tropeólico tulipófilo tusébio uiratauá uniflorígero usnético "
            "vajrolimudrá vastação verbigeração viário vireonínea vocalizável ")
            .split(u' ', Qt::SkipEmptyParts);
    return r;
}
} // namespace vocabulario

// How a table writes its letters: all capitals (most tables), as titles ("Fio de Lã"), in small
// letters ("anápolis", "cristália"), or each line its own way.
enum class Caixa { Maiusculas, Titulo, Minusculas, Mista };

// The text in `caixa`, word by word: a word holding a digit ("500MG", "2°C") as written; in a
// title the joining words ("DE", "DA", "E", "P/") in small letters. Letter by letter: the micro
// sign stays one ("µG"), never the Greek capital.
inline QString NaCaixa(const QString& texto, Caixa caixa) {
    static const QStringList juntas = {"DE",   "DA", "DO", "DAS", "DOS", "E", "COM",
                                       "PARA", "EM", "P/", "C/",  "X",   "A"};
    const auto muda = [](QString p, bool maiuscula) {
        for (QChar& c : p)
            if (c != u'µ')
                c = maiuscula ? c.toUpper() : c.toLower();
        return p;
    };
    QStringList palavras = texto.split(u' ');
    for (qsizetype i = 0; i < palavras.size(); ++i) {
        QString& p = palavras[i];
        if (p.isEmpty() || std::any_of(p.cbegin(), p.cend(), [](QChar c) { return c.isDigit(); }))
            continue;
        if (caixa == Caixa::Minusculas)
            p = muda(p, false);
        else if (caixa == Caixa::Titulo)
            p = i > 0 && juntas.contains(muda(p, true)) ? muda(p, false)
                                                        : muda(p.left(1), true) + muda(p.mid(1), false);
        else
            p = muda(p, true);
    }
    return palavras.join(u' ');
}

// The shapes of the lines of the tables.
enum class Forma { Medicamento, Material, Procedimento, Unidade, Lugar, Dicionario, Sinais, Quantas };

// A line of `forma` in `caixa` (Mista as capitals), its code where the table has one.
inline QString LinhaReal(Escolhas& e, Forma forma, Caixa caixa, int numero) {
    using namespace vocabulario;
    const auto caixaDeMarca = [&] {
        // A laboratory's name as its own label writes it, whatever the line: "cristália", "EMS".
        const int c = e.ate(4);
        return c == 0 ? Caixa::Minusculas : c == 1 ? Caixa::Titulo : Caixa::Maiusculas;
    };
    switch (forma) {
    case Forma::Medicamento: {
        // Each choice a statement of its own: the order of a call's arguments, or of the operands
        // of "+", is the compiler's, and the same bytes must make the same text in every build.
        QString l = e.uma(Farmacos);
        l += u' ' + e.uma(Doses);
        l += u' ' + e.uma(Formas);
        l = NaCaixa(l, caixa);
        if (!e.umaEm(3))
            l += u' ' + NaCaixa(e.uma(Embalagens), caixa);
        if (!e.umaEm(3)) {
            l += e.umaEm(2) ? QStringLiteral(" ") : QStringLiteral(" - ");
            const QString laboratorio = e.uma(Laboratorios);
            l += NaCaixa(laboratorio, caixaDeMarca());
        }
        return l;
    }
    case Forma::Material: {
        QString l = NaCaixa(e.uma(Materiais), caixa);
        if (e.umaEm(3)) {
            const QString laboratorio = e.uma(Laboratorios);
            l += u' ' + NaCaixa(laboratorio, caixaDeMarca());
        }
        return l;
    }
    case Forma::Procedimento:
        return QString::number(10101000 + numero) + NaCaixa(e.uma(Procedimentos), caixa);
    case Forma::Unidade: {
        const auto& [palavra, abreviacao] = e.uma(Unidades);
        return QString::number(numero % 1000).rightJustified(3, u'0') +
               NaCaixa(palavra, caixa).leftJustified(20) + NaCaixa(abreviacao, caixa);
    }
    case Forma::Lugar: {
        const QString lugar = NaCaixa(e.uma(Lugares), caixa);
        const int c = e.ate(3);
        return c == 0   ? lugar
               : c == 1 ? NaCaixa(QStringLiteral("HOSPITAL DE "), caixa) + lugar
                        : lugar + QStringLiteral(" - GO");
    }
    case Forma::Dicionario: {
        QStringList palavras;
        for (int n = 1 + e.ate(3); n > 0; --n)
            palavras << NaCaixa(e.uma(DoDicionario()), caixa);
        if (e.umaEm(2))
            palavras << e.uma(Doses);
        return palavras.join(u' ');
    }
    case Forma::Sinais:
    case Forma::Quantas:
        break;
    }
    return NaCaixa(e.uma(Sinais), caixa);
}

// A realistic table: a one-to-five-line update or a table of up to 40 lines, of one shape
// (a units file, an expense table) or of all of them, in one case or each line in its own.
inline QStringList TabelaReal(Escolhas& e) {
    const int linhas = e.umaEm(2) ? 1 + e.ate(5) : 6 + e.ate(35);
    const int forma = e.ate(int(Forma::Quantas) + 2); // past the shapes: every shape
    const auto caixa = static_cast<Caixa>(e.umaEm(2) ? 0 : e.ate(4));
    QStringList r;
    for (int i = 0; i < linhas; ++i) {
        const auto f = forma < int(Forma::Quantas) ? static_cast<Forma>(forma)
                                                   : static_cast<Forma>(e.ate(int(Forma::Quantas)));
        const Caixa c = caixa == Caixa::Mista ? static_cast<Caixa>(e.ate(3)) : caixa;
        r << LinhaReal(e, f, c, i + 1);
    }
    return r;
}

// Whether Windows-1252 carries the text.
inline bool CabeEmCp1252(const QString& texto) {
    return DeCp1252(ParaCp1252(texto)) == texto;
}

// A text and how it is written: each line in its encoding (`utf8`, one for each line), the
// file's first bytes UTF-8's byte-order mark or not, its lines ended by `fim` (the last one too
// unless `ultimaSemFim`).
struct Escrito {
    QStringList linhas;
    QList<bool> utf8;
    bool marca = false;
    QByteArray fim = "\r\n";
    bool ultimaSemFim = false;

    static Escrito Em(const QStringList& linhas, bool utf8) {
        return PorLinha(linhas, QList<bool>(linhas.size(), utf8));
    }
    static Escrito PorLinha(const QStringList& linhas, const QList<bool>& utf8) {
        Escrito e;
        e.linhas = linhas;
        e.utf8 = utf8;
        return e;
    }
    QByteArray bytes() const {
        QByteArray r = marca ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            r += utf8[i] ? linhas[i].toUtf8() : ParaCp1252(linhas[i]);
            if (i + 1 < linhas.size() || !ultimaSemFim || linhas[i].isEmpty())
                r += fim;
        }
        return r;
    }
    // The encoding of the lines outside ASCII when they share one: the file's truth.
    std::optional<Codificacao> umaFonte() const {
        std::optional<Codificacao> r;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (std::all_of(linhas[i].cbegin(), linhas[i].cend(), [](QChar c) { return c.unicode() < 0x80; }))
                continue;
            const Codificacao c = utf8[i] ? Codificacao::Utf8 : Codificacao::Cp1252;
            if (r && *r != c)
                return std::nullopt;
            r = c;
        }
        return r ? r : std::optional(Codificacao::Utf8);
    }
    // How the text is written, for a message.
    QString como() const {
        const auto fonte = umaFonte();
        QString r = !fonte                        ? QStringLiteral("duas fontes")
                    : *fonte == Codificacao::Utf8 ? QStringLiteral("UTF-8")
                                                  : QStringLiteral("Windows-1252");
        if (!fonte) {
            QStringList porLinha;
            for (const bool u : utf8)
                porLinha << (u ? QStringLiteral("U") : QStringLiteral("W"));
            r += u' ' + porLinha.join(QString());
        }
        return marca ? r + QStringLiteral(" com a marca") : r;
    }
};

// Whether each line a question showed (by its number, from 1) holds one of the reader's known
// questions (grade_de_pares::PerguntasConhecidas), as written: a question it may ask though the
// dictionary is installed.
inline bool PerguntasConhecidasEm(const QStringList& escritas, const QList<qint64>& mostradas) {
    return !mostradas.isEmpty() && std::all_of(mostradas.cbegin(), mostradas.cend(), [&](qint64 n) {
        return n >= 1 && n <= escritas.size() &&
               !grade_de_pares::PerguntaConhecidaEm(escritas[n - 1]).isEmpty();
    });
}

// What the reader did with a text, and what was wrong by the truth ("" nothing).
struct Julgamento {
    bool perguntado = false;
    bool recusado = false; // told the truth when asked (the first encoding of a file of two sources)
    bool semDicionario = false;
    QStringList lidas;
    QString mostradas;              // the lines of the question, each both ways
    bool perguntaConhecida = false; // every line shown holds a known question of the reader's
    QString falha;
};

namespace detalhe {
struct Leitura {
    QStringList linhas;
    bool recusada = false;
    QString motivo;
    std::optional<LeiturasDuvidosas> pergunta;
};
inline Leitura Le(const QString& arquivo, std::optional<Codificacao> resposta) {
    Leitura r;
    try {
        LeitorLinhas leitor(arquivo, [&](const LeiturasDuvidosas& d) {
            r.pergunta = d;
            return resposta;
        });
        for (QString l; leitor.proxima(l);)
            r.linhas << l;
    } catch (const Erro& e) {
        r.recusada = true;
        r.motivo = e.descricao();
        r.linhas.clear();
    }
    return r;
}
inline QString Nome(Codificacao c) {
    return c == Codificacao::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}
} // namespace detalhe

// The text written as `escrito` says into `arquivo`, read back, judged by the truth: the same
// text read without a question; or asked, each line shown holding the text as written among its
// readings, and each answer reading the text but in lines shown with that answer's reading (the
// file's truth read as written); or refused.
inline Julgamento Julga(const QString& arquivo, const Escrito& escrito) {
    using detalhe::Le;
    {
        QFile::remove(arquivo);
        QFile f(arquivo);
        const QByteArray b = escrito.bytes();
        if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size()) {
            Julgamento j;
            j.falha = QStringLiteral("o arquivo não foi escrito");
            return j;
        }
    }
    const auto fonte = escrito.umaFonte();
    const Codificacao verdade = fonte.value_or(Codificacao::Utf8);
    const detalhe::Leitura primeira = Le(arquivo, verdade);
    Julgamento j;
    const auto falha = [&j](const QString& f) {
        j.falha = f;
        return j;
    };
    j.perguntado = primeira.pergunta.has_value();
    j.recusado = primeira.recusada;
    j.lidas = primeira.linhas;
    // A refusal names a line of the file and what it holds: never a line 0 nor an empty sign.
    if (j.recusado && (primeira.motivo.contains(QStringLiteral("linha 0")) ||
                       primeira.motivo.contains(QStringLiteral("traz  em")) ||
                       primeira.motivo.contains(QStringLiteral("\"\""))))
        return falha(QStringLiteral("recusado dizendo o que o arquivo não traz: ") + primeira.motivo);
    const auto lida = [](const QStringList& l) { return l.join(QStringLiteral(" | ")); };
    if (!j.perguntado) {
        if (!j.recusado && primeira.linhas != escrito.linhas)
            j.falha = QStringLiteral("lido mudado sem pergunta: %1").arg(lida(primeira.linhas));
        return j;
    }
    const LeiturasDuvidosas& d = *primeira.pergunta;
    j.semDicionario = d.semDicionario;
    QList<qint64> numeros;
    for (const LeiturasDuvidosas::Linha& l : d.linhas)
        numeros << l.numero;
    j.perguntaConhecida = d.total == d.linhas.size() && PerguntasConhecidasEm(escrito.linhas, numeros);
    for (const LeiturasDuvidosas::Linha& l : d.linhas)
        j.mostradas += QStringLiteral("%1: \"%2\" (UTF-8) / \"%3\" (Windows-1252); ")
                           .arg(l.numero)
                           .arg(l.utf8, l.cp1252);
    for (const LeiturasDuvidosas::Linha& l : d.linhas) {
        const qsizetype i = l.numero - 1;
        if (i < 0 || i >= escrito.linhas.size())
            return falha(
                QStringLiteral("perguntado mostrando a linha %1, que o texto não tem").arg(l.numero));
        if ((escrito.utf8[i] ? l.utf8 : l.cp1252) != escrito.linhas[i])
            return falha(QStringLiteral("perguntado sem mostrar o texto escrito: a linha %1 mostrada como "
                                        "\"%2\" (UTF-8) e \"%3\" (Windows-1252)")
                             .arg(l.numero)
                             .arg(l.utf8, l.cp1252));
    }
    // The lines past the last one shown are not seen where more read otherwise than are shown.
    const qint64 ultimaVista =
        d.total > d.linhas.size() ? (d.linhas.isEmpty() ? 0 : d.linhas.last().numero) : escrito.linhas.size();
    for (const Codificacao resposta : {Codificacao::Utf8, Codificacao::Cp1252}) {
        const detalhe::Leitura r = resposta == verdade ? primeira : Le(arquivo, resposta);
        if (r.recusada)
            continue;
        if (fonte && resposta == verdade && r.linhas != escrito.linhas)
            return falha(QStringLiteral("dito %1, a verdade, lido mudado: %2")
                             .arg(detalhe::Nome(resposta), lida(r.linhas)));
        if (r.linhas.size() != escrito.linhas.size())
            return falha(QStringLiteral("dito %1, lido com outras linhas: %2")
                             .arg(detalhe::Nome(resposta), lida(r.linhas)));
        for (qsizetype i = 0; i < r.linhas.size(); ++i) {
            if (r.linhas[i] == escrito.linhas[i] || i + 1 > ultimaVista)
                continue;
            const auto mostrada =
                std::find_if(d.linhas.cbegin(), d.linhas.cend(),
                             [&](const LeiturasDuvidosas::Linha& l) { return l.numero == i + 1; });
            if (mostrada == d.linhas.cend() ||
                (resposta == Codificacao::Utf8 ? mostrada->utf8 : mostrada->cp1252) != r.linhas[i])
                return falha(QStringLiteral("dito %1, a linha %2 lida \"%3\" sem ter sido mostrada assim")
                                 .arg(detalhe::Nome(resposta))
                                 .arg(i + 1)
                                 .arg(r.linhas[i]));
        }
    }
    return j;
}

// A realistic table's judgement beside the truth's: with the dictionary read as written without
// a question, but where the lines asked about hold the reader's known questions; without it,
// read as written or asked, the question naming the missing dictionary, never refused.
inline QString FalhaDeTabelaReal(const Julgamento& j, bool comDicionario) {
    if (!j.falha.isEmpty())
        return j.falha;
    if (comDicionario && j.perguntado && !j.perguntaConhecida)
        return QStringLiteral("perguntado com o dicionário: ") + j.mostradas;
    if (j.recusado)
        return j.perguntado ? QStringLiteral("recusado depois de dita a verdade")
                            : QStringLiteral("recusado");
    if (!comDicionario && j.perguntado && !j.semDicionario)
        return QStringLiteral("perguntado sem dizer que falta o dicionário");
    return {};
}

// Texts real tables hold that test the reader hard: a word in a script of Asia or a ligature
// copied from a PDF beside a Portuguese accented word, or alone in its line; a letter of another
// language glued to a sign in Windows-1252 ("MÄ°"); words closing in "Ã" before a sign; a table
// of two sources (one line in UTF-8, another in Windows-1252). Each line in its encoding.
inline QList<Escrito> Adversarios() {
    const auto u = [](const QStringList& l) { return Escrito::Em(l, true); };
    const auto w = [](const QStringList& l) { return Escrito::Em(l, false); };
    const auto duas = Escrito::PorLinha;
    return {
        u({"SHOYU 醤油 SÓDIO REDUZIDO"}),
        u({"SÉRIE ﬂuxo"}),
        u({"10101012SHOYU 醤油 SÓDIO REDUZIDO", "10101013CHÁ VERDE 緑茶 50G"}),
        u({"FILTRO ﬁno PARA SOLUÇÃO", "CLORETO DE SÓDIO 0,9%"}),
        u({"YAKULT ヤクルト"}),
        u({"KIMCHI 김치"}),
        u({"SERINGA", "YAKULT ヤクルト 80ML"}),
        u({"ﬂuxômetro de oxigênio"}),
        // "SÓ" alone in its line, no other word to decide it: "SÃ“ " is a word of capitals and a
        // sign in Windows-1252 as much.
        u({"XAROPE USO SÓ ADULTO 25MG CAPS"}),
        w({"TEMPERATURA MÄ° 40"}),
        w({"SERINGA 10ML", "TEMPERATURA MÄ° 40"}),
        w({"FIO DE LÃ\u00A0100G"}),
        w({"PLANTAO MANHÃ–TARDE"}),
        w({"CONSULTÓRIO", "TURNO MANHÃ–TARDE", "SOLUÇÃO"}),
        w({"IRMÃ’S"}),
        w({"SABONETE IRMÃ” 90G"}),
        w({"SUCO DE ROMÃ\u00A01L"}),
        w({"RAIO ATÉ•", "KIT FÉ™C", "TURNO MANHÃ–TARDE"}),
        w({"FIO DE LÃ® 100G", "LEITE MANHÃ™ 1L", "IRMÃ’S"}),
        w({"CASA DA IRMÃ“BOA"}),
        w({"PLANTAO MANHÃ´S"}),
        w({"MAÇÃ·"}),
        w({"TALCO EM PÓ\u00A012/27", "VALIDA ATÉ… 12/27", "FRALDA BEBÊ” 12/27"}),
        u({"FITA MÖBIUS 5CM"}),
        u({"DICLOFENACO SÓD. 50MG", "PLACA TITÂN. 4F", "SORO SÉR. 10ML", "CAT. DUPLO LÚM. 7FR"}),
        u({"FIO DE Là 100G"}),
        u({"2L×3", "R× 2"}),
        u({"SÖ", "Rð", "AAÅ", "ÖÖ"}),
        u({"CLORETO DE SÓDIO", "LÂMINA 23", "SÃO PAULO"}),
        u({"LÃ DE VIDRO", "Fio de Lã", "Lã de Vidro"}),
        u({"BROCA ⌀ 6MM INOX", "INTERFERON β-1A 30MCG", "KIT INFANTIL 😀 10UN"}),
        duas({"CLORETO DE SÓDIO 0,9%", "CONSULTÓRIO"}, {true, false}),
        duas({"VARÍOLA", "SÉRUM"}, {false, true}),
        duas({"SOLUÇÃO", "TEMPERATURA MÄ° 40"}, {true, false}),
        duas({"FIO DE LÃ 100G", "001LÂMINA             LÂM"}, {false, true}),
        duas({"SHOYU 醤油 SÓDIO REDUZIDO", "CONSULTÓRIO"}, {true, false}),
        duas({"SABONETE IRMÃ” 90G", "PLACA DE TITÂNIO"}, {false, true}),
        duas({"FIO DE Là 100G", "AVALIAÇÃO"}, {true, false}),
        // A letter of three bytes that Windows-1252 reads as an accented small letter and two
        // signs ("麻" is "éº»", "酔" "é…”"), alone, glued to a word, beside a letter only UTF-8
        // reads ("Ó" starting a word, "Á" whose second byte Windows-1252 leaves unassigned).
        u({"ACUPUNTURA 麻酔"}),
        u({"SESSÃO DE ACUPUNTURA", "ACUPUNTURA 麻酔"}),
        u({"ACUPUNTURA麻"}),
        u({"ÓLEO DE GERGELIM 胡麻油"}),
        u({"CHÁ 麻"}),
        u({"CHÁ 麻", "ÓLEO DE GERGELIM 胡麻油 500ML"}),
        u({"NGUYỄN VĂN ẠNH"}),
        w({"SUTURA até\u00A0– 5CM"}),
        // A ligature whose last byte Windows-1252 leaves unassigned ("ﬁ" is "ï¬" and 0x81).
        u({"FILTRO ﬁno"}),
        // Brand names of other languages.
        u({"MONITOR DRÄGER", "LAB. PEÑA", "KÖNIGSEE IMPLANTE", "CURATIVO MÖLNLYCKE"}),
        u({"CREME AVÈNE 50G", "HØYER SONDA", "NESTLÉ NAN 400G", "GRÜNENTHAL 10MG"}),
        w({"MONITOR DRÄGER", "LAB. PEÑA", "KÖNIGSEE IMPLANTE", "CURATIVO MÖLNLYCKE"}),
        w({"CREME AVÈNE 50G", "HØYER SONDA", "NESTLÉ NAN 400G", "GRÜNENTHAL 10MG"}),
    };
}

// Words and signs that make a realistic line hard: a script of Asia, a ligature, a letter of
// another language, a sign glued to a word.
namespace vocabulario {
inline const QStringList DaAsia = {"醤油", "ヤクルト", "김치", "緑茶",   "漢方", "中药",
                                   "味噌", "인삼",     "麻酔", "胡麻油", "麻",   "Nguyễn"};
inline const QStringList Ligaduras = {"ﬂuxo", "ﬁltro", "ﬁno", "ﬂúor", "eﬁcaz", "ﬁbra"};
inline const QStringList Estrangeiras = {"MÄ°",   "MÖBIUS", "PEÑA",  "SÆTHER", "GROßE",
                                         "CRÈME", "BJØRN",  "ÅLAND", "DRÄGER", "HØYER"};
inline const QStringList Colados = {"”",  "’",      "…", "º", "ª", "°", "°C",
                                    "°F", "\u00A0", "™", "®", "–", "—", "."};
} // namespace vocabulario

// A line of a table made hard as the choices say: a realistic line with a word of Asia, a
// ligature or a letter of another language put among its words, a sign glued after one of its
// words, an abbreviation cut after its accent ("SÓD."), its blanks doubled or no-break; or a
// line of two hard words.
inline QString LinhaAdversaria(Escolhas& e, int numero) {
    using namespace vocabulario;
    const auto caixa = static_cast<Caixa>(e.ate(3));
    const auto forma = static_cast<Forma>(e.ate(int(Forma::Quantas)));
    QStringList palavras = LinhaReal(e, forma, caixa, numero).split(u' ');
    for (int n = e.ate(4); n > 0; --n) {
        const int onde = e.ate(int(palavras.size()));
        switch (e.ate(6)) {
        case 0:
            palavras.insert(onde, e.uma(DaAsia));
            break;
        case 1:
            palavras.insert(
                onde, NaCaixa(e.uma(Ligaduras), caixa == Caixa::Maiusculas ? Caixa::Minusculas : caixa));
            break;
        case 2:
            palavras.insert(onde, NaCaixa(e.uma(Estrangeiras), caixa));
            break;
        case 3:
            palavras[onde] += e.uma(Colados);
            break;
        case 4: {
            // An abbreviation: the word cut after its first accented letter, and a period.
            QString& p = palavras[onde];
            const auto acento =
                std::find_if(p.cbegin(), p.cend(), [](QChar c) { return c.unicode() >= 0xC0; });
            if (acento != p.cend() && acento + 1 != p.cend())
                p = p.left(acento - p.cbegin() + 1 + e.ate(2)) + u'.';
            break;
        }
        default:
            palavras[onde] += e.umaEm(2) ? QStringLiteral("  ") : QStringLiteral("\u00A0");
            break;
        }
    }
    if (e.umaEm(8)) {
        const QString estrangeira = e.uma(Estrangeiras);
        return estrangeira + u' ' + e.uma(DaAsia);
    }
    return palavras.join(u' ');
}

// A table the choices make, hard lines among realistic ones, as written: all in UTF-8 (with the
// mark or not), all in Windows-1252 (a line it cannot carry in UTF-8 then: two sources), or each
// line in its own; its lines ended by CR LF, LF, CR or CR CR LF, the last one maybe without.
inline Escrito TabelaAdversaria(Escolhas& e) {
    Escrito t;
    const int codificacao = e.ate(4); // UTF-8, UTF-8 with the mark, Windows-1252, two sources
    t.marca = codificacao == 1;
    const char* fins[] = {"\r\n", "\n", "\r", "\r\r\n"};
    t.fim = fins[e.ate(4)];
    t.ultimaSemFim = e.umaEm(3);
    const int linhas = 1 + e.ate(6);
    for (int i = 0; i < linhas && (i == 0 || !e.acabou()); ++i) {
        QString l;
        if (e.umaEm(3)) {
            l = LinhaAdversaria(e, i + 1);
        } else {
            const auto forma = static_cast<Forma>(e.ate(int(Forma::Quantas)));
            l = LinhaReal(e, forma, static_cast<Caixa>(e.ate(3)), i + 1);
        }
        const bool utf8 = codificacao < 2 || !CabeEmCp1252(l) || (codificacao == 3 && e.umaEm(2));
        t.linhas << l;
        t.utf8 << utf8;
    }
    return t;
}

// Words of other scripts that makers' names, imported products and translations put in a table,
// each as its own language writes it (chosen from the languages, not from the reader's rule).
namespace vocabulario {
inline const QStringList OutrasEscritas = {
    // Persian: child, syrup, tablet, medicine, ointment, Tehran.
    "کودک",
    "شربت",
    "قرص",
    "دارو",
    "پماد",
    "تهران",
    // Urdu: children's, medicine, in, pill, Karachi.
    "بچوں",
    "دوائی",
    "میں",
    "گولی",
    "کراچی",
    // Armenian: Yerevan, Armenia, medicine, pharmacy, a maker's name in capitals.
    "Երևան",
    "ՀԱՅԱՍՏԱՆ",
    "դեղ",
    "դեղատուն",
    "ԼԻՔՎՈՐ",
    // Arabic: medicine, syrup, tablets, ointment, Riyadh.
    "دواء",
    "شراب",
    "أقراص",
    "مرهم",
    "الرياض",
    // Syriac: medicine, book, peace.
    "ܣܡܐ",
    "ܟܬܒܐ",
    "ܫܠܡܐ",
    // Hebrew: medicine, tablets, Jerusalem, ointment.
    "תרופה",
    "טבליות",
    "ירושלים",
    "משחה",
    // Greek: medicine, syrup, Athens, solution.
    "ΦΑΡΜΑΚΟ",
    "σιρόπι",
    "Αθήνα",
    "ΔΙΑΛΥΜΑ",
    // Russian: aspirin, syrup, Moscow, tablets.
    "АСПИРИН",
    "сироп",
    "Москва",
    "ТАБЛЕТКИ",
    // Phonetic transcriptions of "seringa" and "farmácia".
    "[sɐˈɾĩɡɐ]",
    "/faɾˈmasjɐ/",
    // Vietnamese: medicine, Hanoi, a surname.
    "Thuốc",
    "Hà Nội",
    "Nguyễn",
    // Japanese, Chinese and Korean: anaesthesia, medicine, Chinese medicine, Korean medicine.
    "麻酔",
    "薬",
    "中药",
    "한약",
};
} // namespace vocabulario

// A realistic table holding words of other scripts: its lines realistic ones, in some of them a
// word of another script after a dash, in parentheses, before or after the name; all in UTF-8
// (with the mark or not), or each line in its own encoding (Windows-1252 where it carries the
// line: two sources).
inline Escrito TabelaDeOutrasEscritas(Escolhas& e) {
    Escrito t;
    const int codificacao = e.ate(3); // UTF-8, UTF-8 with the mark, two sources
    t.marca = codificacao == 1;
    const int linhas = 1 + e.ate(8);
    for (int i = 0; i < linhas; ++i) {
        const auto forma = static_cast<Forma>(e.ate(int(Forma::Quantas)));
        QString l = LinhaReal(e, forma, static_cast<Caixa>(e.ate(3)), i + 1);
        if (i == 0 || e.umaEm(2)) {
            const QString palavra = e.uma(vocabulario::OutrasEscritas);
            switch (e.ate(4)) {
            case 0:
                l += QStringLiteral(" - ") + palavra;
                break;
            case 1:
                l += QStringLiteral(" (") + palavra + u')';
                break;
            case 2:
                l += u' ' + palavra;
                break;
            default:
                l = palavra + u' ' + l;
                break;
            }
        }
        t.linhas << l;
        t.utf8 << (codificacao < 2 || !CabeEmCp1252(l) || e.umaEm(2));
    }
    return t;
}

// A units file's line made of any text: a code of three digits, the text's first 20 characters
// as the description and the next 9 (or "UN") as the abbreviation, a character of two UTF-16
// units never split.
inline QString EmUnidade(int numero, const QString& texto) {
    const auto corte = [&](qsizetype de, qsizetype n) {
        qsizetype ate = std::min(de + n, texto.size());
        if (ate > 0 && ate < texto.size() && texto[ate - 1].isHighSurrogate())
            --ate;
        return texto.mid(de, ate - de);
    };
    const QString descricao = corte(0, 20);
    const QString abreviacao =
        texto.size() > descricao.size() ? corte(descricao.size(), 9) : QStringLiteral("UN");
    return QString::number(numero % 1000).rightJustified(3, u'0') + descricao.leftJustified(20) + abreviacao;
}

// A unit as its table keeps the line: "code|description|abbreviation", each trimmed, a double
// quote made an apostrophe.
inline QString UnidadeGuardada(const QString& linha) {
    const auto campo = [&](qsizetype de, qsizetype n) {
        return linha.mid(de, n).trimmed().replace(u'"', u'\'');
    };
    return campo(0, 3) + u'|' + campo(3, 20) + u'|' + campo(23, 9);
}

} // namespace zub::teste::tabelas_verdadeiras
