// The header record every billing file begins with, as the critiques cut it, and the lenient
// reading of a number field its counts use.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zub {

// A billing file's header as cut: the system ("SMH"), the document as the text of its number,
// the counts of notes and of lines (lenient readings) and the provider's name.
struct CabecalhoLido {
    QByteArray sistema;
    QString cgcCpf;
    qint64 notas = 0, lancamentos = 0;
    QString nomePrest;
};
// Cuts the header, naming the field being cut in `rotulo` (a field that does not convert
// raises 13).
void CortaCabecalho(QByteArrayView linha, CabecalhoLido& c, const char*& rotulo);
// The lenient reading (Val) of a field: the number of its leading characters, 0 for none.
qint64 ValCampo(QByteArrayView campo);

} // namespace zub
