#pragma once

namespace nodewharf
{
/** `libraryExp2Lanes` on AVX2 lanes over `count` values (a multiple of 4): the values, and the sure masks
    (all ones or 0) as doubles. */
void libraryExp2Avx2 (const double* x, double* y, double* sure, int count) noexcept;
} // namespace nodewharf
