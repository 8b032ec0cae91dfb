/*
 * Turns the first character of a typed text that the billing files cannot carry into a refusal of
 * its field. A control character gets a general message, and any other character is named in the
 * message. When that character lies beyond the basic plane, CaractereInteiro shows both of its
 * halves, so the message never prints half of an emoji.
 */
#include "program/core/TextoTransportavel.h"

#include "plataforma/Texto.h"

namespace zub {

QStringView CaractereInteiro(QStringView texto, qsizetype i) {
    // When i points at the first half and the second half follows, the pair starts at i.
    if (texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate())
        return texto.mid(i, 2);
    // When i points at the second half after a first half, the pair starts one unit earlier.
    if (texto.at(i).isLowSurrogate() && i > 0 && texto.at(i - 1).isHighSurrogate())
        return texto.mid(i - 1, 2);
    // An ordinary character, or a half with no partner, is one unit.
    return texto.mid(i, 1);
}

std::optional<Recusa> RecusaTextoIntransportavel(const QString& campo, const QString& rotulo,
                                                 const QString& texto) {
    const qsizetype i = PrimeiroIntransportavel(texto);
    // Only the first character that cannot go is reported, so a text with several of them is
    // refused once per correction.
    if (i < 0)
        return std::nullopt;
    const QString titulo = QStringLiteral("Caracteres Inválidos");
    // Only the single unit at i decides which message is used.
    if (TemCaractereControle(QStringView(texto).mid(i, 1)))
        return Recusa::Campo(
            campo,
            QStringLiteral("O campo ") + rotulo +
                QStringLiteral(" contém um caractere de controle (como uma quebra de linha ou "
                               "uma tabulação), que o arquivo de cobrança não aceita."),
            titulo);
    // A character beyond the basic plane (an emoji) is shown whole.
    return Recusa::Campo(campo,
                         QStringLiteral("O campo ") + rotulo + QStringLiteral(" contém o caractere \"") +
                             CaractereInteiro(texto, i).toString() +
                             QStringLiteral("\", que o arquivo de cobrança não aceita. Use somente letras, "
                                            "números e os sinais do teclado."),
                         titulo);
}

} // namespace zub
