// A complementary-care billing file that the program's critique accepts, for the tests and the
// photographed runs that send one: the header of a provider of type 02, one note of a month with
// one exam per PDF, each with a digit-checked card number and care code.
#pragma once

#include "program/core/rotinas/FuncoesDigitos.h"
#include "testsupport/RegistroSMH.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zub::teste {

// A digit-checked value from its first digits (the critique checks them): a card number
// (`matricula`) or a modulo-11 code.
inline QByteArray ComDigito(const QString& inicio, bool matricula) {
    for (int d = 0; d <= 9; ++d) {
        QString v = inicio + QString::number(d);
        QString copia = v;
        if (matricula ? ValidaMatricula(copia) : ConfereDigitoMod11(v, true))
            return v.toLatin1();
    }
    return {};
}

struct ArquivoComplementar {
    QByteArray prestador = "000125"; // the provider's code (six digits)
    QByteArray nomePrestador = "CLINICA";
    QByteArray mes = "11", ano = "26"; // of the note
    QByteArray matricula = ComDigito(QStringLiteral("000000012345"), true);
    QByteArray codigo = ComDigito(QStringLiteral("1010101"), false);
    QByteArray beneficiario = "ANA";
    QList<QByteArray> pdfs; // one exam each

    QByteArray texto() const {
        auto exame = [&](int seq, const QByteArray& pdf) {
            using namespace smh::Lancamento035;
            return RegistroSMH({{Sequencia, QByteArray::number(seq).rightJustified(2, '0')},
                                {Matricula, matricula},
                                {TipoSolic, "00"},
                                {CodigoSolic, "123456"},
                                {Dia, "05"},
                                {CodigoAtend, codigo},
                                {Quantidade, "00001"},
                                {Nome, beneficiario.leftJustified(43, ' ')},
                                {ArquivoPDF, pdf}},
                               ArquivoPDF.fim()) +
                   "\r\n";
        };
        namespace C = smh::Cabecalho;
        namespace D = smh::Designativo035;
        const QByteArray n = QByteArray::number(pdfs.size());
        QByteArray arquivo = RegistroSMH({{C::Sistema, "SMH"},
                                          {C::CgcCpf, "11222333000181"},
                                          {C::QuantNotas, "0001"},
                                          {C::QuantLanc, n.rightJustified(5, '0')},
                                          {C::TipoPrest, "02"},
                                          {C::CodigoPrest, prestador},
                                          {C::NomePrestNota, nomePrestador.leftJustified(45, ' ')}}) +
                             "\r\n" +
                             RegistroSMH({{D::Zeros, "00"},
                                          {D::TR, "35"},
                                          {D::QuantLanc, n.rightJustified(2, '0')},
                                          {D::CgcCpf, "11222333000181"},
                                          {D::ValorTotal, "0000000010000"},
                                          {D::ValorMatMed, "000000000"},
                                          {D::TipoPrest, "02"},
                                          {D::Mes, mes},
                                          {D::Ano, ano},
                                          {D::Numero, "00001"}},
                                         D::Filler.fim()) +
                             "\r\n";
        for (int i = 0; i < pdfs.size(); ++i)
            arquivo += exame(i + 1, pdfs[i]);
        return arquivo;
    }
};

} // namespace zub::teste
