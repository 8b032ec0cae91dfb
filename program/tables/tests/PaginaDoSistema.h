// Text written in a code page as the system's converter (iconv) writes it: how the tests make the
// bytes of a table written in another code page, judged by the system's tables, never the
// program's.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <iconv.h>
#include <optional>

namespace zub::teste {

// The text in a code page ("CP850", "CP860", "CP437"...); none where the page does not carry it
// (or the converter does not know the page).
inline std::optional<QByteArray> NaPagina(const QString& texto, const char* pagina) {
    const iconv_t c = iconv_open(pagina, "UTF-8");
    if (c == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray entrada = texto.toUtf8(), saida(entrada.size() * 4 + 4, '\0');
    char* e = entrada.data();
    char* s = saida.data();
    size_t restaE = size_t(entrada.size()), restaS = size_t(saida.size());
    const bool cabe = iconv(c, &e, &restaE, &s, &restaS) != size_t(-1) &&
                      iconv(c, nullptr, nullptr, &s, &restaS) != size_t(-1);
    iconv_close(c);
    if (!cabe)
        return std::nullopt;
    saida.truncate(saida.size() - qsizetype(restaS));
    return saida;
}

// Forms of realistic DOS words whose every DOS letter Windows-1252 reads as a sign it writes
// there (a no-break space for "á" inside a word of small letters, "“" for "ô", "Œ" for "Ô" of DOS
// 860), as written (`escrita`) in `pagina`: without the spelling dictionary nothing tells them
// from Windows-1252 text, and they are read so (TextoDosTeste's
// TextoDoDosComSinaisDoWindows1252).
inline bool DeixadaAoDicionario(const QString& escrita, const char* pagina) {
    static const QStringList emCadaPagina = {"cápsula",    "Cápsula",    "diária de uti", "Diária de Uti",
                                             "termômetro", "Termômetro", "drágea",        "Drágea"};
    return emCadaPagina.contains(escrita) || (QByteArrayView(pagina) == "CP860" && escrita == u"TERMÔMETRO");
}

} // namespace zub::teste
