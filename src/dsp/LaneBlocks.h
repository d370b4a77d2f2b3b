#pragma once

namespace nodewharf::fastmath
{
/** `function` over `count` values of `in` into `out` (which may be `in`), `V::lanes` at a time. The last
    values go through one padded vector, so every value takes the lane path, which rounds like the scalar
    function, and a file compiled for AVX2 calls no scalar code shared with other files. */
template <typename V, typename T, typename Function>
void runBlock (const T* in, T* out, int count, Function function) noexcept
{
    int i = 0;
    for (; i + V::lanes <= count; i += V::lanes)
        store (out + i, function (V::load (in + i)));

    if (i < count)
    {
        T padded[V::lanes] = {};
        for (int k = 0; i + k < count; ++k)
            padded[k] = in[i + k];
        store (padded, function (V::load (padded)));
        for (int k = 0; i + k < count; ++k)
            out[i + k] = padded[k];
    }
}
} // namespace nodewharf::fastmath
