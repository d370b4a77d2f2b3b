#pragma once

#include <cstdint>

namespace nodewharf
{
/** `count` items from `in` to `out`, `lanes` at a time through `lanesAt (from, to)`, which stores `lanes`
    values and returns as bits the lanes whose value it is not sure of; the last items go through one padded
    vector. Every vector of a stretch runs first and `fallback (k)` then gives each unsure item of it: a
    branch on them inside the loop would be mispredicted often and stall the lanes' long chains each time.
    No std:: or scalar inline helper here: AVX2 files instantiate it. */
template <int lanes, typename In, typename Out, typename LanesAt, typename Fallback>
[[gnu::always_inline]] inline void runLaneStretches (const In* in, Out* out, int count, LanesAt& lanesAt,
                                                     Fallback fallback) noexcept
{
    constexpr int stretch = 64;
    for (int start = 0; start < count; start += stretch)
    {
        const int end = count - start < stretch ? count : start + stretch;
        uint64_t unsure = 0;
        int i = start;
        for (; i + lanes <= end; i += lanes)
            unsure |= (uint64_t) lanesAt (in + i, out + i) << (i - start);
        if (i < end)
        {
            In padded[lanes] = {};
            Out values[lanes];
            for (int k = 0; i + k < end; ++k)
                padded[k] = in[i + k];
            const auto tail = (uint64_t) (lanesAt (padded, values) & ((1 << (end - i)) - 1));
            for (int k = 0; i + k < end; ++k)
                out[i + k] = values[k];
            unsure |= tail << (i - start);
        }
        for (; unsure != 0; unsure &= unsure - 1)
        {
            const int k = start + __builtin_ctzll (unsure);
            out[k] = fallback (k);
        }
    }
}
} // namespace nodewharf
