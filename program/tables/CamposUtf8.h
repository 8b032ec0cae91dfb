// The UTF-8 bytes of a line's fields, for binding as they stand (TextoUtf8): written one after
// the other into a buffer that every line reuses, so that a line of a long import costs no
// allocation of its own. The bytes stay until the next line's fields are written.
#pragma once

#include "program/core/bd/Instrucao.h"

#include <QStringEncoder>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace zub {

class CamposUtf8 {
public:
    // The fields' bytes, in their order; each byte `troca` made `por` (none when both are 0).
    template <std::size_t N>
    std::array<TextoUtf8, N> de(const std::array<QStringView, N>& campos, char troca = 0, char por = 0) {
        qsizetype total = 0;
        for (const QStringView c : campos)
            total += m_utf8.requiredSpace(c.size());
        if (std::size_t(total) > m_bytes.size())
            m_bytes.resize(std::size_t(total));
        std::array<TextoUtf8, N> r;
        char* fim = m_bytes.data();
        for (std::size_t i = 0; i < N; ++i) {
            char* const inicio = fim;
            fim = m_utf8.appendToBuffer(inicio, campos[i]);
            if (troca != por)
                std::replace(inicio, fim, troca, por);
            r[i] = TextoUtf8{std::string_view(inicio, std::size_t(fim - inicio))};
        }
        return r;
    }

private:
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    std::vector<char> m_bytes;
};

} // namespace zub
