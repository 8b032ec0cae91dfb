// A program folder for the complementary-care and emergency-care billing files: a provider
// whose code passes its check digit, the parametrisation their critiques read (provider types,
// validity, the material-and-medicine code list), seeded notes of both kinds and builders of
// hand-made files.
#pragma once

#include "program/arquivos/ArquivoSMH.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notefiles/DiscoAtendimentoComplementar.h"
#include "program/notefiles/DiscoProntoAtendimento.h"
#include "program/notefiles/tests/ApoioDisco.h"
#include "testsupport/RegistroSMH.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace zub::teste {

// An 8-digit care code that passes its modulus-11 check, from its first 7 digits.
inline QString CodigoValido(const QString& sete) {
    // Tries the check digits 0 to 9 in turn and returns the seven digits followed by the first
    // digit that passes ConfereDigitoMod11 with true as second argument.
    for (int d = 0; d <= 9; ++d)
        if (ConfereDigitoMod11(sete + QString::number(d), true))
            return sete + QString::number(d);
    // When no digit passes, the result is an empty QString, and every builder or seed that uses
    // that constant gets the empty text.
    return {};
}

// leftJustified pads with spaces up to n and leaves a longer value uncut, so Pad("AB", 4) gives
// "AB  " and Pad("ABCDE", 4) keeps all five bytes.
inline QByteArray Pad(const QByteArray& b, int n) {
    return b.leftJustified(n, ' ');
}
// Every line, the last included, ends with CRLF: {"A", "B"} gives "A\r\nB\r\n", and an empty
// element adds a bare CRLF line after the others.
inline QByteArray Arq(const QList<QByteArray>& linhas) {
    QByteArray b;
    for (const auto& l : linhas)
        b += l + "\r\n";
    return b;
}

// M1 is the default matricula of both line builders and of L35/L55; the full-failure test makes a
// bad one by keeping its first 12 characters and adding one, modulo 10, to the last digit.
inline const QString M1 = MatriculaValida(QStringLiteral("000000012345"));
inline const QString M2 = MatriculaValida(QStringLiteral("000000067890"));
// C1 is the default care code of both line builders and both seeded line structs, so a default
// line carries a code that passes its check.
inline const QString C1 = CodigoValido(QStringLiteral("1010101"));
inline const QString C2 = CodigoValido(QStringLiteral("2020202"));
// The code of the material-and-medicine list.
inline const QString CM = CodigoValido(QStringLiteral("3030303"));

// Hand-made records, filled by field from the record layouts. The header of both kinds:
// provider 000125, type 02, 45-wide name. `inicio` is the zeros and the record type.
inline QByteArray Cab(const QByteArray& notas = "0001", const QByteArray& lancs = "00001",
                      const QByteArray& cgc = "11222333000181", const QByteArray& smh = "SMH") {
    namespace C = smh::Cabecalho;
    // Defaults describe one note with one line, the CGC that Des35 repeats, provider 000125 as
    // opened in SetUp, and type 02, which SetUp flags for both kinds; tests pass another CGC or
    // system text to make the header fail.
    return RegistroSMH({{C::Sistema, smh},
                        {C::CgcCpf, cgc},
                        {C::QuantNotas, notas},
                        {C::QuantLanc, lancs},
                        {C::TipoPrest, "02"},
                        {C::CodigoPrest, "000125"},
                        {C::NomePrestNota, "CLINICA"}},
                       79);
}

// Each default agrees with Cab and SetUp (note 00001 of 11/26, one line, type 02, the header's
// CGC), so Des35{}() followed by Lan35{}() gives a note with no finding. The first two characters
// of inicio fill Zeros and the rest fills TR, so "1136" breaks both at once.
struct Des35 {
    QByteArray numero = "00001", qt = "01", cgc = "11222333000181", total = "0000000010000",
               matmed = "000000000", tipo = "02", mes = "11", ano = "26", inicio = "0035";
    // Builds the record anew on each call, so a test can change one field and call again for a
    // second record, as the repeated-note test does with inicio.
    QByteArray operator()() const {
        namespace C = smh::Designativo035;
        return RegistroSMH({{C::Zeros, inicio.left(2)},
                            {C::TR, inicio.mid(2)},
                            {C::QuantLanc, qt},
                            {C::CgcCpf, cgc},
                            {C::ValorTotal, total},
                            {C::ValorMatMed, matmed},
                            {C::TipoPrest, tipo},
                            {C::Mes, mes},
                            {C::Ano, ano},
                            {C::Numero, numero}},
                           81);
    }
};
// Defaults give a line that passes: sequence 01, requester type 00, day 05, quantity 1, a name,
// and the check-digit codes M1 and C1.
struct Lan35 {
    QByteArray seq = "01", mat = M1.toLatin1(), tipoSolic = "00", solic = "123456", dia = "05",
               cod = C1.toLatin1(), qtd = "00001", nome = "ANA";
    QByteArray operator()() const {
        namespace C = smh::Lancamento035;
        return RegistroSMH({{C::Sequencia, seq},
                            {C::Matricula, mat},
                            {C::TipoSolic, tipoSolic},
                            {C::CodigoSolic, solic},
                            {C::Dia, dia},
                            {C::CodigoAtend, cod},
                            {C::Quantidade, qtd},
                            {C::Nome, nome}},
                           81);
    }
};
// Same scheme as Des35, with provider code 000125 in place of the CGC; the last argument to
// RegistroSMH is 99 for both .055 layouts, against 81 for .035 and 79 for the header.
struct Des55 {
    QByteArray numero = "00001", qt = "01", qm = "01", cod = "000125", tipo = "02", total = "0000000010000",
               matmed = "0000000000000", mes = "11", ano = "26", inicio = "0055";
    QByteArray operator()() const {
        namespace C = smh::Designativo055;
        return RegistroSMH({{C::Zeros, inicio.left(2)},
                            {C::TR, inicio.mid(2)},
                            {C::QuantLanc, qt},
                            {C::QuantMatriculas, qm},
                            {C::CodigoPrest, cod},
                            {C::TipoPrest, tipo},
                            {C::ValorTotal, total},
                            {C::ValorMatMed, matmed},
                            {C::Mes, mes},
                            {C::Ano, ano},
                            {C::Numero, numero}},
                           99);
    }
};
// Mirrors Lan35 without the requester fields; val and cgc are all zeros by default.
struct Lan55 {
    QByteArray seq = "01", mat = M1.toLatin1(), dia = "05", cod = C1.toLatin1(), qtd = "00001",
               val = "0000000000", cgc = "00000000000000", nome = "ANA";
    QByteArray operator()() const {
        namespace C = smh::Lancamento055;
        return RegistroSMH({{C::Sequencia, seq},
                            {C::Matricula, mat},
                            {C::Dia, dia},
                            {C::CodigoAtend, cod},
                            {C::Quantidade, qtd},
                            {C::ValorMatMed, val},
                            {C::CGC, cgc},
                            {C::Nome, nome}},
                           99);
    }
};

class AmbienteNotas : public AmbienteArquivoSMH {
protected:
    void SetUp() override {
        AmbienteArquivoSMH::SetUp();
        DadosPrestador d;
        d.numero = QStringLiteral("000125"); // passes its check digit
        d.nome = QStringLiteral("Clínica São João");
        abrePrograma(d);
        // Type 02 is flagged for TR25, TR35 and TR55, and type 09 only for TR25, so a designativo
        // with tipo "09" fails the provider-type rule in both kinds.
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, "
                           "TR55, TR75, TR85) VALUES ('02', 'Clínica', 1, 1, 1, 1, 1, 0, 0)"));
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, "
                           "TR55, TR75, TR85) VALUES ('09', 'Outro', 1, 1, 1, 0, 0, 0, 0)"));
        // Each of the two kinds gets its own Validade row and its own HonMtMd entry holding CM.
        for (int tr : {35, 55}) {
            bdCustomiza.executa(
                QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (?, 'Validade', 1)"), {tr});
            bdCustomiza.executa(
                QStringLiteral("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) "
                               "VALUES (?, 'HonMtMd', ?, 'Material', 0)"),
                {tr, CM});
        }
        preparaArquivos();
        // The two jobs share the provider number and differ only by the kind suffix.
        complementar.NomArq = NomeArquivoSMH(lNumeroPrestador, QStringLiteral("035"));
        pronto.NomArq = NomeArquivoSMH(lNumeroPrestador, QStringLiteral("055"));
        // Both jobs take November 2026, the period that nota() stores and that Des35/Des55 default
        // to (mes 11, ano 26).
        for (DiscoNota* j : {static_cast<DiscoNota*>(&complementar), static_cast<DiscoNota*>(&pronto)}) {
            j->mes = 11;
            j->ano = QStringLiteral("2026");
        }
    }

    // A stored note of November 2026 of kind `tr` (35, 55), added to the job's list.
    void nota(int tr, int numero, qint64 lote, double total, double matmed, bool marcada = true) {
        bdPrestador.executa(
            QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, ValorMatMed) "
                           "VALUES (0, ?, 2026, 11, ?, ?, ?, ?)"),
            {tr, numero, lote, total, matmed});
        // Any tr other than 35 lands on the emergency-care job.
        DiscoNota& j = tr == 35 ? static_cast<DiscoNota&>(complementar) : static_cast<DiscoNota&>(pronto);
        // The number is padded to five digits, the width of the designativo's numero, so note 12
        // is listed as "00012".
        j.itens << ItemDisco{QString::number(numero).rightJustified(5, QLatin1Char('0')), lote, marcada};
    }
    struct L35 {
        QString matricula = M1;
        int tipoSolic = 0;
        int codigoSolic = 123456;
        int dia = 5;
        QString codigo = C1;
        int quantidade = 1;
        QString nome = QStringLiteral("Ana");
        // Left empty unless a test gives the line a PDF file.
        std::optional<QString> pdf;
    };
    // The matricula goes in as a double and the care code as a 64-bit integer; seq is taken as
    // given, so callers number the lines of a lote themselves.
    void linha35(qint64 lote, int seq, const L35& l) {
        bdPrestador.executa(
            QStringLiteral("INSERT INTO NotaLan35 (Tmp, Lote, Sequencia, Matricula, TipoSolic, "
                           "CodigoSolic, Dia, CodigoAtend, Quantidade, Nome, arquivoPDF) "
                           "VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {lote, seq, l.matricula.toDouble(), l.tipoSolic, l.codigoSolic, l.dia, l.codigo.toLongLong(),
             l.quantidade, l.nome, l.pdf});
    }
    struct L55 {
        QString matricula = M1;
        int dia = 5;
        QString codigo = C1;
        int quantidade = 1;
        // valor and cgc are empty by default, unlike the zero-filled val and cgc of Lan55.
        std::optional<double> valor;
        std::optional<double> cgc;
        QString nome = QStringLiteral("Ana");
    };
    void linha55(qint64 lote, int seq, const L55& l) {
        bdPrestador.executa(QStringLiteral("INSERT INTO NotaLan55 (Tmp, Lote, Sequencia, Matricula, Dia, "
                                           "CodigoAtend, Quantidade, ValorMatMed, CGC, Nome) "
                                           "VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {lote, seq, l.matricula.toDouble(), l.dia, l.codigo.toLongLong(), l.quantidade,
                             l.valor, l.cgc, l.nome});
    }

    // Drops criticaCom's result; the tests read the findings through ocorrencias() and
    // ultimaCritica instead.
    void critica(DiscoNota& j, const QString& caminhoArq, bool somenteCritica) {
        criticaCom(j, caminhoArq, somenteCritica);
    }
    // Path of the job's file in the billing folder, usable once SetUp has set NomArq.
    QString arquivo(const DiscoNota& j) const { return pastaSMH + j.NomArq; }

    // Both jobs live for a single test and carry the itens that nota() adds.
    DiscoAtendimentoComplementar complementar;
    DiscoProntoAtendimento pronto;
};

} // namespace zub::teste
