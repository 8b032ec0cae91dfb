#include "program/backup/FormatoArquivamento.h"

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <charconv>
#include <cmath>

namespace zub {
namespace {

using F = FormaCampo;

const QString kFalso = QStringLiteral("Falso");
// The separator of the fields, as the file holds it.
constexpr char kSeparador = '\x80';
// The mark of a line whose texts are not all stored values: "#" and one letter per text
// field of the record, in order: N for no value, T for a text (the empty one too).
const QString kPrefixoMarca = QStringLiteral("#");
constexpr QChar kMarcaNulo = QLatin1Char('N');
constexpr QChar kMarcaTexto = QLatin1Char('T');
const QString kVerdadeiro = QStringLiteral("Verdadeiro");

CampoRegistro C(const char* coluna, FormaCampo f) {
    return {QString::fromLatin1(coluna), f};
}

QList<DefinicaoRegistro> Monta() {
    QList<DefinicaoRegistro> r;
    for (int tr : {25, 35, 55}) {
        r.append({QStringLiteral("N%1").arg(tr),
                  QStringLiteral("NotaDes"),
                  tr,
                  {C("TR", F::TipoNota), C("Ano", F::Inteiro), C("Mes", F::Inteiro), C("Numero", F::Inteiro),
                   C("Lote", F::Inteiro), C("ValorMatMed", F::Real), C("ValorTotal", F::Real),
                   C("DataTeste", F::DataTeste), C("Transmitido", F::SimNao), C("CtrDatAlt", F::Carimbo)},
                  8,
                  false});
    }
    r.append({QStringLiteral("L25"),
              QStringLiteral("NotaLan25"),
              0,
              {C("Lote", F::Inteiro), C("Sequencia", F::Inteiro), C("Nome", F::Texto),
               C("Matricula", F::Real), C("Dia", F::Inteiro), C("Transmitido", F::SimNao)},
              6,
              false});
    r.append({QStringLiteral("L35"),
              QStringLiteral("NotaLan35"),
              0,
              {C("Lote", F::Inteiro), C("Sequencia", F::Inteiro), C("Nome", F::Texto),
               C("Matricula", F::Real), C("TipoSolic", F::Inteiro), C("CodigoSolic", F::Inteiro),
               C("Dia", F::Inteiro), C("CodigoAtend", F::Inteiro), C("Quantidade", F::Inteiro),
               C("Transmitido", F::SimNao), C("arquivoPDF", F::Texto)},
              10,
              false});
    r.append(
        {QStringLiteral("L55"),
         QStringLiteral("NotaLan55"),
         0,
         {C("Lote", F::Inteiro), C("Sequencia", F::Inteiro), C("Nome", F::Texto), C("Matricula", F::Real),
          C("Dia", F::Inteiro), C("CodigoAtend", F::Inteiro), C("Quantidade", F::Inteiro),
          C("ValorMatMed", F::Real), C("CGC", F::Real), C("Transmitido", F::SimNao)},
         10,
         false});
    const QList<std::pair<QString, QString>> tipos = {{QStringLiteral("Hos"), QStringLiteral("Hosp")},
                                                      {QStringLiteral("Amb"), QStringLiteral("Ambu")}};
    for (const auto& [k, sufixo] : tipos) {
        const bool hosp = k == QLatin1String("Hos");
        r.append({sufixo,
                  hosp ? QStringLiteral("ContaHospitalar") : QStringLiteral("ContaAmbulatorial"),
                  0,
                  {C("Ano", F::Inteiro), C("Mes", F::Inteiro), C("Numero", F::Inteiro), C("Dia", F::Inteiro),
                   C("DataFim", F::DataSerial), C("Quantidade", F::Inteiro), C("Matricula", F::Real),
                   C("Nome", F::Texto), C("TipoEntidade", F::Inteiro), C("CrmCro", F::Inteiro),
                   C("MotivoCobranca", F::Texto), C("GuiaAtendimento", F::Inteiro), C("CID", F::Texto),
                   C("Transmitido", F::SimNao), C("CtrDatAlt", F::Carimbo)},
                  14,
                  false});
        r.append(
            {QStringLiteral("Hon") + k,
             hosp ? QStringLiteral("HonorariosHosp") : QStringLiteral("HonorariosAmbu"),
             0,
             {C("Ano", F::Inteiro), C("Mes", F::Inteiro), C("Numero", F::Inteiro), C("Sequencia", F::Inteiro),
              C("DataInicio", F::DataSerial), C("CodigoHonorario", F::Texto), C("Dias", F::Inteiro),
              C("OcorrDia", F::Inteiro), C("CGCCPF", F::Real), C("Auxiliar", F::Inteiro),
              C("ViasAcesso", F::Inteiro), C("Urgencia", F::Inteiro), C("Valor", F::Real)},
             13,
             false});
        r.append(
            {QStringLiteral("Des") + k,
             hosp ? QStringLiteral("DespesasHosp") : QStringLiteral("DespesasAmbu"),
             0,
             {C("Ano", F::Inteiro), C("Mes", F::Inteiro), C("Numero", F::Inteiro), C("Folha", F::Inteiro),
              C("Sequencia", F::Inteiro), C("DataInicio", F::DataSerial), C("CodigoDespesa", F::Texto),
              C("Dias", F::Inteiro), C("OcorrDia", F::Inteiro), C("Valor", F::Real),
              C("Urgencia", F::Inteiro), C("BI_Labo", F::Texto), C("BI_Medi", F::Texto),
              C("BI_Apre", F::Texto), C("CGCCPF", F::Texto), C("unidadeMedida", F::Texto)},
             14,
             true});
        r.append({QStringLiteral("Ser") + k,
                  hosp ? QStringLiteral("ServicosHosp") : QStringLiteral("ServicosAmbu"),
                  0,
                  {C("Ano", F::Inteiro), C("Mes", F::Inteiro), C("Numero", F::Inteiro),
                   C("Folha", F::Inteiro), C("Sequencia", F::Inteiro), C("DataInicio", F::DataSerial),
                   C("CodigoServico", F::Texto), C("Dias", F::Inteiro), C("OcorrDia", F::Inteiro),
                   C("Valor", F::Real), C("Urgencia", F::Inteiro), C("CGCCPF", F::Real)},
                  12,
                  false});
    }
    return r;
}

[[noreturn]] void NaoConverte(const QString& coluna, const QString& texto) {
    throw Erro(erros::TipoIncompativel, QStringLiteral("Tipo incompatível: o valor '") + texto +
                                            QStringLiteral("' de ") + coluna +
                                            QStringLiteral(" não pode ser convertido."));
}

// A text as a message can show it: each control character as "?".
QString TextoVisivel(QString v) {
    for (QChar& c : v)
        if (TemCaractereControle(QStringView(&c, 1)))
            c = QLatin1Char('?');
    return v;
}

// A value of the row that the archive cannot hold as it is: the archiving stops naming the
// column, its table and what is wrong, before anything is deleted.
[[noreturn]] void NaoArquiva(const DefinicaoRegistro& d, const QString& coluna, const QVariant& v,
                             const QString& motivo) {
    throw Erro(erros::TipoIncompativel, QStringLiteral("O valor '") + TextoVisivel(v.toString()) +
                                            QStringLiteral("' de ") + coluna + QStringLiteral(" (") +
                                            d.tabela + QStringLiteral(") não pode ser arquivado: ") + motivo +
                                            QLatin1Char('.'));
}

// A stored date, or date and time, in the forms the database keeps (ISO text: "yyyy-MM-dd",
// then "T" or a blank and "HH:mm", "HH:mm:ss" or "HH:mm:ss.zzz"), read as the calendar date
// and clock time it writes: no time zone is consulted, so a time that the local zone skips
// (the midnight a summer time begins at) is a date and time like any other. Invalid when the
// text is none of those forms.
struct DataHoraGuardada {
    QDate data;
    QTime hora;
    bool valida() const { return data.isValid() && hora.isValid(); }
};

// The same, for the text as the database gives it (UTF-8), in the one form it is written in:
// "yyyy-MM-dd", then "T" or a blank and "HH:mm", "HH:mm:ss" or "HH:mm:ss.zzz", without blanks
// around it. False for any other text, which the general parser then reads; where this reads
// one, that reads the same date and time.
bool LeDataHoraEstrita(QByteArrayView t, DataHoraGuardada& r) {
    const auto digitos = [&](qsizetype de, qsizetype n, int& v) {
        v = 0;
        for (qsizetype i = de; i < de + n; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return false;
            v = v * 10 + (t[i] - '0');
        }
        return true;
    };
    int ano = 0, mes = 0, dia = 0, h = 0, m = 0, seg = 0, ms = 0;
    const qsizetype n = t.size();
    if ((n != 10 && n != 16 && n != 19 && n != 23) || t[4] != '-' || t[7] != '-' || !digitos(0, 4, ano) ||
        !digitos(5, 2, mes) || !digitos(8, 2, dia))
        return false;
    if (n > 10 &&
        ((t[10] != 'T' && t[10] != ' ') || t[13] != ':' || !digitos(11, 2, h) || !digitos(14, 2, m)))
        return false;
    if (n > 16 && (t[16] != ':' || !digitos(17, 2, seg)))
        return false;
    if (n > 19 && (t[19] != '.' || !digitos(20, 3, ms)))
        return false;
    if (ano == 0 || !QDate::isValid(ano, mes, dia) || !QTime::isValid(h, m, seg, ms))
        return false;
    r = {QDate(ano, mes, dia), QTime(h, m, seg, ms)};
    return true;
}

DataHoraGuardada LeDataHoraGuardada(const QString& texto) {
    // The one form the program stores, read without the general parser.
    if (texto.size() <= 23) {
        char b[23];
        qsizetype n = 0;
        for (const QChar ch : texto) {
            if (ch.unicode() > 0x7E)
                break;
            b[n++] = char(ch.unicode());
        }
        DataHoraGuardada r;
        if (n == texto.size() && LeDataHoraEstrita(QByteArrayView(b, n), r))
            return r;
    }
    // Anything else (blanks around it, other characters) goes to the program's one reader of
    // stored dates, which reads the same forms with no time zone.
    const QDateTime dt = LeDataHora(texto);
    if (!dt.isValid())
        return {};
    return {dt.date(), dt.time()};
}

// A date and time as a day number with the fraction of its time, in `sep` form.
QString TextoDia(const DataHoraGuardada& dt, QChar sep) {
    const qint64 dias = NumeroDia(dt.data);
    const int ms = dt.hora.msecsSinceStartOfDay();
    if (ms == 0)
        return QString::number(dias);
    QString t = QLocale::c().toString(double(dias) + ms / 86400000.0, 'f', 10);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), sep);
}

// A stored date (ISO text) as a day number with the fraction of its time, in `sep` form.
QString TextoDia(const DefinicaoRegistro& d, const QString& coluna, const QVariant& v, QChar sep) {
    const DataHoraGuardada dt = LeDataHoraGuardada(v.toString());
    if (!dt.valida())
        NaoArquiva(d, coluna, v, QStringLiteral("não é uma data"));
    return TextoDia(dt, sep);
}

// A day number with a fraction back to a date (a whole day) or a date and time.
Valor DataDeTexto(const QString& coluna, const QString& texto, QChar sep) {
    QString t = texto;
    t.replace(sep, QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > 3.0e6 || t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        NaoConverte(coluna, texto);
    const double dias = std::floor(v);
    const qint64 ms = std::llround((v - dias) * 86400000.0);
    const QDate d = DataDoNumero(qint64(dias));
    if (ms == 0)
        return Valor(d);
    if (ms >= 86400000)
        return Valor(d.addDays(1));
    // Written as the date and time it is, whatever the local zone makes of that time.
    return Valor(QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC));
}

// The largest whole numbers a real holds exactly, which come back as the same integer.
constexpr double kInteiroExato = 9.0e15;

QString TextoValor(const DefinicaoRegistro& d, const CampoRegistro& c, const QVariant& v) {
    const bool numero = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
    const QString naoNumero = QStringLiteral("não é um número");
    switch (c.forma) {
    case F::TipoNota:
        return {};
    case F::Inteiro:
        if (!v.isValid())
            return {};
        if (v.typeId() == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        if (v.typeId() == QMetaType::Double) {
            // Written with its decimals it would not read back into a whole-number column.
            const double x = v.toDouble();
            if (!std::isfinite(x) || x != std::trunc(x) || std::abs(x) >= kInteiroExato)
                NaoArquiva(d, c.coluna, v, QStringLiteral("não é um número inteiro"));
            return QString::number(qint64(x));
        }
        NaoArquiva(d, c.coluna, v, naoNumero);
    case F::Real:
        if (!v.isValid())
            return {};
        if (v.typeId() == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        if (v.typeId() == QMetaType::Double && std::isfinite(v.toDouble()))
            return TextoNumero(v.toDouble());
        NaoArquiva(d, c.coluna, v, naoNumero);
    case F::Texto:
        return v.isValid() ? v.toString() : QString();
    case F::Carimbo:
        if (!v.isValid())
            return {};
        // Read back only as a date and time.
        if (!LeDataHoraGuardada(v.toString()).valida())
            NaoArquiva(d, c.coluna, v, QStringLiteral("não é uma data"));
        return v.toString();
    case F::SimNao:
        if (!v.isValid())
            return {};
        if (!numero)
            NaoArquiva(d, c.coluna, v, naoNumero);
        return v.toDouble() != 0 ? kVerdadeiro : kFalso;
    case F::DataSerial:
        return v.isValid() ? QLatin1Char(' ') + TextoDia(d, c.coluna, v, QLatin1Char('.')) : QString();
    case F::DataTeste:
        return v.isValid() ? TextoDia(d, c.coluna, v, QLatin1Char(',')) : QStringLiteral("0");
    }
    return {};
}

Valor ValorDeTexto(const CampoRegistro& c, const QString& t) {
    switch (c.forma) {
    case F::TipoNota:
        return {};
    case F::Inteiro:
        return t.isEmpty() ? Valor() : Valor(LeInteiro(t));
    case F::Real:
        return t.isEmpty() ? Valor() : Valor(LeNumero(t));
    case F::Texto:
        // An empty field is the empty text; a text without value is told by the line's mark.
        return Valor(t);
    case F::Carimbo:
        if (t.isEmpty())
            return {};
        if (!LeDataHoraGuardada(t).valida())
            NaoConverte(c.coluna, t);
        return Valor(t);
    case F::SimNao:
        return t.isEmpty() ? Valor() : Valor(t != kFalso);
    case F::DataSerial: {
        if (t.isEmpty())
            return {};
        const QString s = t.startsWith(QLatin1Char(' ')) ? t.mid(1) : t;
        return DataDeTexto(c.coluna, s, QLatin1Char('.'));
    }
    case F::DataTeste:
        if (t.isEmpty() || t == QLatin1String("0"))
            return {};
        return DataDeTexto(c.coluna, t, QLatin1Char(','));
    }
    return {};
}

bool SoDigitos(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

const QList<DefinicaoRegistro>& DefinicoesRegistros() {
    static const QList<DefinicaoRegistro> d = Monta();
    return d;
}

const DefinicaoRegistro* DefinicaoPorTag(const QString& tag) {
    for (const DefinicaoRegistro& d : DefinicoesRegistros())
        if (d.tag == tag)
            return &d;
    return nullptr;
}

const DefinicaoRegistro& DefinicaoDe(const QString& tag) {
    const DefinicaoRegistro* d = DefinicaoPorTag(tag);
    if (!d)
        throw Erro(erros::ErroInterno, QStringLiteral("Registro desconhecido: ") + tag);
    return *d;
}

QString NomeArquivoArquivamento(const QDate& inicio, const QDate& fim) {
    return QStringLiteral("Arquivamento de ") + inicio.toString(QStringLiteral("dd-MM-yyyy")) +
           QStringLiteral(" à ") + fim.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt");
}

bool EhNomeArquivoArquivamento(const QString& nome) {
    static const QRegularExpression forma(
        QStringLiteral("^Arquivamento de ([0-9]{2}-[0-9]{2}-[0-9]{4}) \u00E0 ([0-9]{2}-[0-9]{2}-[0-9]{4})"
                       "(?: \\([1-9][0-9]*\\))?\\.txt$"));
    const QRegularExpressionMatch m = forma.match(nome);
    if (!m.hasMatch())
        return false;
    for (int i = 1; i <= 2; ++i)
        if (!QDate::fromString(m.captured(i), QStringLiteral("dd-MM-yyyy")).isValid())
            return false;
    return true;
}

qint64 NumeroDia(const QDate& d) {
    return QDate(1899, 12, 30).daysTo(d);
}

QDate DataDoNumero(qint64 n) {
    return QDate(1899, 12, 30).addDays(n);
}

QString TextoNumero(double v) {
    if (!std::isfinite(v))
        throw Erro(erros::TipoIncompativel, QStringLiteral("Número inválido."));
    if (v == std::trunc(v) && std::abs(v) < 9.0e15)
        return QString::number(qint64(v));
    QString t = QLocale::c().toString(v, 'f', QLocale::FloatingPointShortest);
    t.remove(QLatin1Char(','));
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

double LeNumero(const QString& texto) {
    QStringView s(texto);
    if (s.startsWith(QLatin1Char('-')))
        s = s.mid(1);
    const qsizetype virgula = s.indexOf(QLatin1Char(','));
    const bool ok = virgula < 0 ? SoDigitos(s) : SoDigitos(s.left(virgula)) && SoDigitos(s.mid(virgula + 1));
    if (!ok)
        NaoConverte(QStringLiteral("número"), texto);
    QString c = texto;
    return c.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

qint64 LeInteiro(const QString& texto) {
    bool ok = false;
    const qint64 v = texto.toLongLong(&ok);
    if (!ok || texto.startsWith(QLatin1Char('+')) || texto.contains(QLatin1Char(' ')))
        NaoConverte(QStringLiteral("número"), texto);
    return v;
}

// The field of a value of the row (a text column without value: an invalid `v`), or the
// refusal of what the archive cannot hold.
QString TextoCampo(const DefinicaoRegistro& d, const CampoRegistro& c, const QVariant& v) {
    const QString t = c.forma == F::TipoNota ? QString::number(d.tipoNota) : TextoValor(d, c, v);
    // A control character (a tab, a NUL that a reader would cut the text at) is refused
    // as well: it would not come back as it was.
    if (t.contains(Chr128()) || TemCaractereControle(t) || DeCp1252(ParaCp1252(t)) != t)
        throw Erro(
            erros::TipoIncompativel,
            QStringLiteral("O texto '") + TextoVisivel(t) + QStringLiteral("' de ") + c.coluna +
                QStringLiteral(" (") + d.tabela +
                QStringLiteral(") não pode ser arquivado: contém um caractere que o arquivo não guarda."));
    return t;
}

// Plain ASCII without control characters: the same bytes in Windows-1252, and a field that
// needs no check.
bool AsciiVisivel(QByteArrayView b) {
    for (const char ch : b)
        if (ch < 0x20 || ch > 0x7E)
            return false;
    return true;
}

void AcrescentaInteiro(QByteArray& saida, qint64 v) {
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    saida.append(b, r.ptr - b);
}

// The field of the value as the row holds it, appended in Windows-1252, where the value is of
// the kind its column keeps and plain (a number, a text of visible ASCII, a date in its one
// stored form): the field that TextoCampo gives. False, with nothing appended, for any other
// value, which TextoCampo then writes or refuses.
bool AcrescentaCampoSimples(QByteArray& saida, const CampoRegistro& c, const Linha::Lido& v) {
    using T = Valor::Tipo;
    switch (c.forma) {
    case F::TipoNota:
        return false;
    case F::Inteiro:
    case F::Real:
        if (v.tipo == T::Nulo)
            return true;
        if (v.tipo == T::Inteiro) {
            AcrescentaInteiro(saida, v.inteiro);
            return true;
        }
        if (c.forma == F::Real && v.tipo == T::Real && std::isfinite(v.real)) {
            if (v.real == std::trunc(v.real) && std::abs(v.real) < 9.0e15)
                AcrescentaInteiro(saida, qint64(v.real));
            else
                saida += TextoNumero(v.real).toLatin1();
            return true;
        }
        return false;
    case F::SimNao:
        if (v.tipo == T::Nulo)
            return true;
        if (v.tipo == T::Inteiro || v.tipo == T::Real) {
            const bool sim = v.tipo == T::Inteiro ? v.inteiro != 0 : v.real != 0;
            saida += sim ? "Verdadeiro" : "Falso";
            return true;
        }
        return false;
    case F::Texto:
        if (v.tipo == T::Nulo)
            return true;
        if (v.tipo == T::Texto && !v.texto && AsciiVisivel(v.utf8)) {
            saida.append(v.utf8);
            return true;
        }
        return false;
    case F::Carimbo:
    case F::DataSerial:
    case F::DataTeste: {
        if (v.tipo == T::Nulo) {
            if (c.forma == F::DataTeste)
                saida += '0';
            return true;
        }
        DataHoraGuardada dt;
        if (v.tipo != T::Texto || v.texto || !LeDataHoraEstrita(v.utf8, dt))
            return false;
        if (c.forma == F::Carimbo)
            saida.append(v.utf8);
        else if (c.forma == F::DataSerial)
            saida += ' ' + TextoDia(dt, QLatin1Char('.')).toLatin1();
        else
            saida += TextoDia(dt, QLatin1Char(',')).toLatin1();
        return true;
    }
    }
    return false;
}

// The value of the row, as Linha::valor gives it, from what it read.
QVariant ValorLido(const Linha& l, int coluna, const Linha::Lido& v) {
    switch (v.tipo) {
    case Valor::Tipo::Nulo:
        return {};
    case Valor::Tipo::Inteiro:
        return QVariant(qlonglong(v.inteiro));
    case Valor::Tipo::Real:
        return QVariant(v.real);
    case Valor::Tipo::Texto:
        break;
    }
    return l.valor(coluna);
}

QString FormataRegistro(const DefinicaoRegistro& d, const Linha& linha) {
    QString r = d.tag;
    QString marca;
    bool semValor = false;
    for (const CampoRegistro& c : d.campos) {
        const QVariant v = c.forma == F::TipoNota ? QVariant() : linha.valor(c.coluna);
        if (c.forma == F::Texto) {
            const bool nulo = !v.isValid();
            marca += nulo ? kMarcaNulo : kMarcaTexto;
            semValor = semValor || nulo;
        }
        r += Chr128() + TextoCampo(d, c, v);
    }
    if (semValor)
        r += Chr128() + kPrefixoMarca + marca;
    if (d.separadorFinal)
        r += Chr128();
    return r;
}

void AcrescentaRegistro(QByteArray& saida, const DefinicaoRegistro& d, const Linha& linha, int primeira) {
    const qsizetype inicio = saida.size();
    try {
        saida += d.tag.toLatin1();
        QByteArray marca;
        bool semValor = false;
        int coluna = primeira;
        for (const CampoRegistro& c : d.campos) {
            saida += kSeparador;
            if (c.forma == F::TipoNota) {
                AcrescentaInteiro(saida, d.tipoNota);
                continue;
            }
            const Linha::Lido v = linha.lido(coluna);
            if (c.forma == F::Texto) {
                const bool nulo = v.tipo == Valor::Tipo::Nulo;
                marca += nulo ? char(kMarcaNulo.unicode()) : char(kMarcaTexto.unicode());
                semValor = semValor || nulo;
            }
            if (!AcrescentaCampoSimples(saida, c, v))
                saida += ParaCp1252(TextoCampo(d, c, ValorLido(linha, coluna, v)));
            ++coluna;
        }
        if (semValor)
            saida += kSeparador + kPrefixoMarca.toLatin1() + marca;
        if (d.separadorFinal)
            saida += kSeparador;
    } catch (...) {
        saida.truncate(inicio);
        throw;
    }
}

QStringList DivideCampos(const QString& linha) {
    return linha.split(linha.contains(Chr128()) ? Chr128() : QLatin1Char(','));
}

ValoresRegistro LeRegistro(const DefinicaoRegistro& d, const QString& linha) {
    QStringList f = DivideCampos(linha);
    const qsizetype campos = d.campos.size();
    const auto recusa = [&](const QString& motivo) {
        throw Erro(erros::TipoIncompativel,
                   QStringLiteral("O registro ") + d.tag + QLatin1Char(' ') + motivo);
    };
    // The separator that ends the line of some records is no field.
    if (d.separadorFinal && f.size() > 1 + d.basicos) {
        if (!f.last().isEmpty())
            recusa(QStringLiteral("não termina no separador."));
        f.removeLast();
    }
    // The mark of the texts without value: only after every field of the record.
    QString marca;
    if (f.size() == 2 + campos && f.last().startsWith(kPrefixoMarca)) {
        marca = f.takeLast().mid(kPrefixoMarca.size());
        qsizetype textos = 0;
        for (const CampoRegistro& c : d.campos)
            textos += c.forma == F::Texto ? 1 : 0;
        if (marca.size() != textos || marca.count(kMarcaNulo) + marca.count(kMarcaTexto) != marca.size() ||
            !marca.contains(kMarcaNulo))
            recusa(QStringLiteral("tem a marca de textos sem valor '") + marca +
                   QStringLiteral("' inválida."));
    }
    if (f.size() < 1 + d.basicos || f.size() > 1 + campos)
        recusa(QStringLiteral("tem %1 campos.").arg(f.size()));
    ValoresRegistro r;
    r.colunas.reserve(campos);
    r.valores.reserve(campos);
    qsizetype texto = 0;
    for (qsizetype i = 0; i < campos; ++i) {
        const CampoRegistro& c = d.campos[i];
        if (c.forma == F::TipoNota) {
            r.colunas << c.coluna;
            r.valores << Valor(d.tipoNota);
            continue;
        }
        bool nulo = false;
        if (c.forma == F::Texto) {
            nulo = !marca.isEmpty() && marca[texto] == kMarcaNulo;
            ++texto;
        }
        // A trailing field that the file does not have: the column keeps its default.
        if (i + 1 >= f.size())
            continue;
        r.colunas << c.coluna;
        if (nulo) {
            if (!f[i + 1].isEmpty())
                recusa(QStringLiteral("marca como sem valor o texto '") + f[i + 1] + QStringLiteral("' de ") +
                       c.coluna + QLatin1Char('.'));
            r.valores << Valor();
        } else {
            r.valores << ValorDeTexto(c, f[i + 1]);
        }
    }
    return r;
}

QString ColunasSelecao(const DefinicaoRegistro& d) {
    QStringList c;
    for (const CampoRegistro& x : d.campos)
        if (x.forma != F::TipoNota)
            c << x.coluna;
    return c.join(QStringLiteral(", "));
}

} // namespace zub
