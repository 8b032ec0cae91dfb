// Billing files written for the reports' tests: fixed-width lines put together field by field
// from the record layouts (testsupport/RegistroSMH.h), Windows-1252 bytes with CR LF, and a program folder
// with a provider whose databases are open.
#pragma once

#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "testsupport/RegistroSMH.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace zub::teste {

// The header of every kind: CPF/CNPJ, notes, lines, provider type, code, name (the 45
// characters every kind's loader reads).
inline QByteArray Cabecalho(const QByteArray& cgc = "11222333000181", const QByteArray& notas = "0002",
                            const QByteArray& linhas = "00005",
                            const QByteArray& nome = "CLINICA DO ARQUIVO") {
    using namespace smh::Cabecalho;
    // Fields are placed through their layout entries, not by position here. The name is padded to
    // 45 but not cut, so a longer name stays longer. TipoPrest "05" and code "654321" are fixed;
    // the tests expect them as TipoPrestador and CodPrestador.
    return RegistroSMH({{Sistema, "SMH"},
                        {CgcCpf, cgc},
                        {QuantNotas, notas},
                        {QuantLanc, linhas},
                        {TipoPrest, "05"},
                        {CodigoPrest, "654321"},
                        {NomePrestNota, nome.leftJustified(45, ' ')}});
}

// Each line, the last one included, is followed by CR LF. An empty entry becomes a bare CR LF,
// which is the blank line at which the loader stops reading.
inline QByteArray Arquivo(const QList<QByteArray>& linhas) {
    QByteArray b;
    for (const QByteArray& l : linhas)
        b += l + "\r\n";
    return b;
}

// Records of each kind, with the fields the tests vary as arguments.
inline const QByteArray Nome45 = QByteArray("JOAO D'AVILA \"JUNIOR\"").leftJustified(45, ' ');

// QuantLanc and the CNPJ are fixed and do not depend on the header. Month and year default to
// November 2026, as "11" and "26".
inline QByteArray Des25(const QByteArray& numero, const QByteArray& mes = "11",
                        const QByteArray& ano = "26") {
    using namespace smh::Designativo025;
    return RegistroSMH({{Zeros, "00"},
                        {TR, "25"},
                        {QuantLanc, "02"},
                        {CgcCpf, "11222333000181"},
                        {TipoPrest, "05"},
                        {Mes, mes},
                        {Ano, ano},
                        {Numero, numero}});
}
// The default name holds an apostrophe and double quotes; the tests see the apostrophe stored as
// "´".
inline QByteArray Lan25(const QByteArray& seq, const QByteArray& mat, const QByteArray& nome = Nome45) {
    using namespace smh::Lancamento025;
    return RegistroSMH({{Sequencia, seq}, {Matricula, mat}, {Dia, "05"}, {Nome, nome}});
}
// Amounts are in cents: the default total "0000000012345" loads as 123.45 and the fixed mat/med
// "000000678" as 6.78. `ano` is the two-digit year that the year-pivot test varies.
inline QByteArray Des35(const QByteArray& numero, const QByteArray& total = "0000000012345",
                        const QByteArray& ano = "26") {
    using namespace smh::Designativo035;
    return RegistroSMH({{Zeros, "00"},
                        {TR, "35"},
                        {QuantLanc, "02"},
                        {CgcCpf, "11222333000181"},
                        {ValorTotal, total},
                        {ValorMatMed, "000000678"},
                        {TipoPrest, "05"},
                        {Mes, "11"},
                        {Ano, ano},
                        {Numero, numero}});
}
// CodigoAtend "00101012" loads as 101012 and TipoSolic "01" as 1. The name field here is filled to
// 43 characters rather than 45.
inline QByteArray Lan35(const QByteArray& seq, const QByteArray& mat) {
    using namespace smh::Lancamento035;
    return RegistroSMH({{Sequencia, seq},
                        {Matricula, mat},
                        {TipoSolic, "01"},
                        {CodigoSolic, "123456"},
                        {Dia, "05"},
                        {CodigoAtend, "00101012"},
                        {Quantidade, "00002"},
                        {Nome, QByteArray("MARIA").leftJustified(43, ' ')},
                        {ArquivoPDF, "exame.pdf"}});
}
// The default total "0000000010000" loads as 100 and the fixed mat/med as 5. QuantMatriculas is
// fixed at "01".
inline QByteArray Des55(const QByteArray& numero, const QByteArray& total = "0000000010000") {
    using namespace smh::Designativo055;
    return RegistroSMH({{Zeros, "00"},
                        {TR, "55"},
                        {QuantLanc, "02"},
                        {QuantMatriculas, "01"},
                        {CodigoPrest, "654321"},
                        {TipoPrest, "05"},
                        {ValorTotal, total},
                        {ValorMatMed, "0000000000500"},
                        {Mes, "11"},
                        {Ano, "26"},
                        {Numero, numero}});
}
// The line's mat/med field is shorter than the designativo's: the default "0000000250" loads as
// 2.5, and "0000001000" loads as 10.
inline QByteArray Lan55(const QByteArray& seq, const QByteArray& mat,
                        const QByteArray& matmed = "0000000250") {
    using namespace smh::Lancamento055;
    return RegistroSMH({{Sequencia, seq},
                        {Matricula, mat},
                        {Dia, "05"},
                        {CodigoAtend, "00101012"},
                        {Quantidade, "00001"},
                        {ValorMatMed, matmed},
                        {CGC, "00012345678901"},
                        {Nome, QByteArray("PEDRO").leftJustified(45, ' ')}});
}

// Designativos with only what the summary reads: the note's total and its month and year
// (mmyy); a consultation's month and year; a bill's record type, the month and year of its start
// date and its total.
inline QByteArray DesResumo(const smh::Campo& total, const smh::Campo& mes, const smh::Campo& ano,
                            const QByteArray& valor, const QByteArray& mmyy) {
    // Only the Zeros field comes from the 035 layout, whatever the kind; the other three fields
    // are given by the caller. mmyy "1126" splits into month "11" and year "26".
    return RegistroSMH(
        {{smh::Designativo035::Zeros, "00"}, {total, valor}, {mes, mmyy.left(2)}, {ano, mmyy.mid(2)}});
}
inline QByteArray DesResumo35(const QByteArray& valor, const QByteArray& mmyy) {
    using namespace smh::Designativo035;
    return DesResumo(ValorTotal, Mes, Ano, valor, mmyy);
}
// The same three fields, taken from the 055 layout.
inline QByteArray DesResumo55(const QByteArray& valor, const QByteArray& mmyy) {
    using namespace smh::Designativo055;
    return DesResumo(ValorTotal, Mes, Ano, valor, mmyy);
}
// A consultation designativo carries no total, so only its type and period are set.
inline QByteArray DesResumo25(const QByteArray& mes, const QByteArray& ano) {
    using namespace smh::Designativo025;
    return RegistroSMH({{Zeros, "00"}, {TR, "25"}, {Mes, mes}, {Ano, ano}});
}
// The month and year parts of the start date. DesConta fills that date as ddmmyy, so "051126"
// loads as day 5 of November 2026.
inline constexpr smh::Campo MesInicioConta = smh::MesDe(smh::DesignativoConta::DataInicio);
inline constexpr smh::Campo AnoInicioConta = smh::AnoDe(smh::DesignativoConta::DataInicio);
// `tr` picks the bill kind. mmyy fills the start date's month and year, and `total` fills the
// bill's total.
inline QByteArray DesResumoConta(const QByteArray& tr, const QByteArray& mmyy, const QByteArray& total) {
    namespace C = smh::DesignativoConta;
    return RegistroSMH({{C::Ref, "00"},
                        {C::TR, tr},
                        {MesInicioConta, mmyy.left(2)},
                        {AnoInicioConta, mmyy.mid(2)},
                        {C::ValorTotal, total}});
}

// Bill records: 13 blanks, reference, record type, sheet; 160 characters.
inline constexpr int ComprimentoConta = 160;
// Dates are ddmmyy, and guia "000777" loads as 777. ValorTotal is fixed at 150.00, which the
// rendered total does not use. Every bill record is built to ComprimentoConta.
inline QByteArray DesConta(const QByteArray& tr, const QByteArray& numero,
                           const QByteArray& inicio = "051126", const QByteArray& fim = "101126",
                           const QByteArray& guia = "000777") {
    namespace C = smh::DesignativoConta;
    return RegistroSMH({{C::Ref, "00"},
                        {C::TR, tr},
                        {C::Folha, "00"},
                        {C::Matricula, "0001234567890"},
                        {C::CID, "A01   "},
                        {C::QuantLanc, "02"},
                        {C::CodigoPrest, "123456"},
                        {C::TP, "07"},
                        {C::MC, "1"},
                        {C::DataInicio, inicio},
                        {C::DataFim, fim},
                        {C::NroGA, guia},
                        {C::NroNota, numero},
                        {C::ValorTotal, "0000000015000"}},
                       ComprimentoConta);
}
// `seq` goes in the Ref field. `mmdd` "1105" is November 5, with the year taken from the bill. The
// value "00000010000" loads as 100.
inline QByteArray Hon(const QByteArray& tr, const QByteArray& seq, const QByteArray& mmdd = "1105") {
    namespace C = smh::LancamentoConta;
    return RegistroSMH({{C::Ref, seq},
                        {C::TR, tr},
                        {C::Folha, "00"},
                        {C::PeriodoInicio, mmdd},
                        {C::CGCCPF, "00012345678901"},
                        {C::Codigo, "10101012"},
                        {C::Dias, "01"},
                        {C::OcorrDias, "00001"},
                        {C::Aux, "01"},
                        {C::ViasAcesso, "01"},
                        {C::Urgencia, "00"},
                        {C::Valor, "00000010000"}},
                       ComprimentoConta);
}
// `tr` is the type of the lines that follow, such as 76 or 77 after a 75 bill. The sheet is "01".
inline QByteArray Folha(const QByteArray& tr) {
    namespace C = smh::DesignativoFolha;
    return RegistroSMH({{C::Ref, "00"},
                        {C::TR, tr},
                        {C::Folha, "01"},
                        {C::Matricula, "0001234567890"},
                        {C::QuantLanc, "01"}},
                       ComprimentoConta);
}
// An expense line; `antigo`: the older layout, with a 12-character Brasíndice code.
inline QByteArray Desp(const QByteArray& tr, const QByteArray& seq, const QByteArray& codigo,
                       const QByteArray& unidade, bool antigo = false) {
    namespace C = smh::LancamentoConta;
    // `antigo` moves only the Brasíndice and unit fields to the older layout's entries. Code
    // "00000123" matches the fixtures' SERINGA row, and the value loads as 25.
    return RegistroSMH({{C::Ref, seq},
                        {C::TR, tr},
                        {C::Folha, "01"},
                        {C::PeriodoInicio, "1106"},
                        {C::CGCCPF, "00012345678901"},
                        {C::Codigo, "00000123"},
                        {C::Dias, "01"},
                        {C::OcorrDias, "00002"},
                        {C::Urgencia, "00"},
                        {C::Valor, "00000002500"},
                        {antigo ? smh::LancamentoContaAntigo::Brasindice : C::Brasindice, codigo},
                        {antigo ? smh::LancamentoContaAntigo::UnidadeMedida : C::UnidadeMedida, unidade}},
                       ComprimentoConta);
}
// CGCCPF "00000000000123" loads as 123. Code "20202020" is the one the Carga fixture names
// ELETROCARDIOGRAMA, and the value loads as 50.
inline QByteArray Serv(const QByteArray& tr, const QByteArray& seq) {
    namespace C = smh::LancamentoConta;
    return RegistroSMH({{C::Ref, seq},
                        {C::TR, tr},
                        {C::Folha, "01"},
                        {C::PeriodoInicio, "1107"},
                        {C::CGCCPF, "00000000000123"},
                        {C::Codigo, "20202020"},
                        {C::Dias, "01"},
                        {C::OcorrDias, "00001"},
                        {C::Urgencia, "00"},
                        {C::Valor, "00000005000"}},
                       ComprimentoConta);
}

// Test environment with the program opened and an SMH folder under the test path, where grava
// writes the billing files.
class AmbienteRelatorios : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        abrePrograma();
        // The trailing slash lets grava append the bare file name.
        pastaSMH = caminho("SMH/");
        QDir().mkpath(pastaSMH);
    }
    // Writes the file into the billing-file folder; its full path.
    QString grava(const QString& nome, const QList<QByteArray>& linhas) {
        const QString c = pastaSMH + nome;
        QFile f(c);
        // A failed open is recorded, but the write and the return still happen.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Arquivo(linhas));
        // f is closed by its destructor as the method returns, so the bytes are on disk before the
        // caller loads the path.
        return c;
    }
    // Rows of the provider database, each as its columns' texts.
    QList<QStringList> rows(const QString& consulta, const Parametros& p = {}) {
        QList<QStringList> r;
        // Each row is turned into text column by column; the tests' expected rows show a NULL
        // column as "".
        for (const auto& l : bdPrestador.consulta(consulta, p)) {
            QStringList c;
            for (int i = 0; i < l.colunas(); ++i)
                c << l.valor(i).toString();
            r << c;
        }
        return r;
    }
    // Runs on the provider database only; the customization database is written through
    // bdCustomiza directly.
    void exec(const QString& sql, const Parametros& p = {}) { bdPrestador.executa(sql, p); }
};

} // namespace zub::teste
