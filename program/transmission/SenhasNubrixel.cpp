/*
 * Encodes two passwords through the transmission library. The provider's password is cut to at
 * most 8 characters and encoded by AcertaParms into 16 characters, which CriptografaSenhaPrestador
 * stores in sSenhaNubrixel. The network password is padded or cut to 32 characters for UsuarRede.
 * Each call hands the library fixed, terminated buffers, and a library result other than 1 is told
 * to the user.
 */
#include "program/transmission/SenhasNubrixel.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/EstadoNubrixel.h"
#include "qnt500/include/qnt500.h"

#include <array>
#include <cstring>

namespace zub {

std::optional<QString> CodificaSenhaPrestador(const QString& digitada) {
    // The library reads exactly eight characters: never let it read past the text.
    std::array<char, 9> senha{};
    const QByteArray b = ParaCp1252(digitada).left(8);
    // b holds at most 8 bytes, so the ninth byte stays zero as the terminator, and a shorter
    // password is followed by zeros.
    std::memcpy(senha.data(), b.constData(), size_t(b.size()));
    // Sixteen spaces and a terminator: the library writes its 16 characters into this buffer.
    std::array<char, 17> saida;
    saida.fill(' ');
    saida[16] = '\0';
    if (AcertaParms(senha.data(), saida.data()) != 1) {
        MsgBox(QStringLiteral("ocorreu erro ao criptografar"));
        return std::nullopt;
    }
    return DeCp1252(QByteArray(saida.data(), 16));
}

void CriptografaSenhaPrestador() {
    std::optional<QString> s = CodificaSenhaPrestador(sSenhaDigitada);
    if (!s)
        throw Erro(erros::ErroInterno, QStringLiteral("A senha do prestador não pôde ser criptografada."));
    sSenhaNubrixel = *s;
}

QString CriptografaSenhaRede(int modo, QString& senha) {
    if (senha.trimmed().isEmpty()) {
        senha.clear();
        return {};
    }
    // Truncating leftJustified always gives exactly 32 bytes: a 5-character password gains 27
    // spaces, a 40-character one loses its last 8. The appended zero then ends the text.
    QByteArray entrada = ParaCp1252(senha).leftJustified(32, ' ', true);
    entrada.append('\0');
    std::array<char, 33> saida;
    saida.fill(' ');
    saida[32] = '\0';
    const int r = UsuarRede(modo, entrada.constData(), saida.data());
    // The caller's senha is trimmed whatever the library answered.
    senha = senha.trimmed();
    const QString resultado = DeCp1252(QByteArray(saida.data(), 32)).trimmed();
    if (r == 1)
        return resultado;
    MsgBox(QStringLiteral("ocorreu erro ao criptografar senha do usuário da rede"));
    return {};
}

} // namespace zub
