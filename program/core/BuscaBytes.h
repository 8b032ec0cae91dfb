// The first of a few given bytes in a run of bytes, sixteen bytes a step where the processor
// allows: how the line reader finds line ends and the critiques find the characters a line
// must not keep.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zub {

#if defined(__SSE2__)
namespace busca_bytes {
// Bit k set when byte k of the sixteen at `p` is one of `Cs`.
template <char... Cs> unsigned Mascara(const char* p) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return unsigned(_mm_movemask_epi8((_mm_cmpeq_epi8(b, _mm_set1_epi8(Cs)) | ...)));
}
} // namespace busca_bytes
#endif

// The first byte of [p, fim) equal to one of `Cs`, or fim when there is none.
template <char... Cs> const char* PrimeiroDe(const char* p, const char* fim) {
    static_assert(sizeof...(Cs) > 0);
#if defined(__SSE2__)
    using busca_bytes::Mascara;
    if (fim - p >= 16) {
        for (; fim - p >= 32; p += 32)
            if (const unsigned m = Mascara<Cs...>(p) | Mascara<Cs...>(p + 16) << 16)
                return p + __builtin_ctz(m);
        if (fim - p >= 16) {
            if (const unsigned m = Mascara<Cs...>(p))
                return p + __builtin_ctz(m);
            p += 16;
        }
        // The last bytes as the sixteen that end the run, those before p already searched.
        if (p < fim)
            if (const unsigned m = Mascara<Cs...>(fim - 16) >> (16 - (fim - p)))
                return p + __builtin_ctz(m);
        return fim;
    }
#endif
    for (; p < fim; ++p)
        if (((*p == Cs) || ...))
            return p;
    return fim;
}

} // namespace zub
