// The first of a few given bytes in a run of bytes, sixteen bytes a step where the processor
// allows: how the line reader finds line ends and the critiques find the characters a line
// must not keep.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zub {

// The first byte of [p, fim) equal to one of `Cs`, or fim when there is none.
template <char... Cs> const char* PrimeiroDe(const char* p, const char* fim) {
    static_assert(sizeof...(Cs) > 0);
#if defined(__SSE2__)
    for (; fim - p >= 16; p += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i iguais = (_mm_cmpeq_epi8(b, _mm_set1_epi8(Cs)) | ...);
        if (const int m = _mm_movemask_epi8(iguais))
            return p + __builtin_ctz(unsigned(m));
    }
#endif
    for (; p < fim; ++p)
        if (((*p == Cs) || ...))
            return p;
    return fim;
}

} // namespace zub
