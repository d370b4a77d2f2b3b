#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace nodewharf
{
/** Audio thread. One first-order all-pass section y = a x + s, s = x - a y, on its memory `s`. */
inline double allPassSection (double a, double& s, double x) noexcept
{
    const double y = a * x + s;
    s = x - a * y;
    return y;
}

/** A polyphase half-band stage of eight all-pass coefficients, two chains of four. As an upsampler both
    chains take the same sample and give the earlier (chain A) and later (chain B) sample at twice the rate;
    as a downsampler the later of two samples goes through chain A, the earlier through chain B, and the
    output is their mean. Plain and copyable; zero when the owning kernel is prepared. */
struct PolyphaseHalfband8
{
    static constexpr std::array<double, 4> chainA { 0.04728985311135, 0.33851795845418, 0.65527306876759,
                                                    0.87451261315812 };
    static constexpr std::array<double, 4> chainB { 0.17278061103881, 0.50697767919109, 0.77648991919233,
                                                    0.95894571842973 };

    /** Chain A's four memories, then chain B's. */
    std::array<double, 8> states {};

    /** Audio thread. Element 0 of `in` through chain A and element 1 through chain B; both results, chain
        A's first, and chain A's is also written back into element 0. */
    std::pair<double, double> process (std::pair<double, double>& in) noexcept
    {
        double a = in.first;
        double b = in.second;
        for (int i = 0; i < 4; ++i)
        {
            a = allPassSection (chainA[(size_t) i], states[(size_t) i], a);
            b = allPassSection (chainB[(size_t) i], states[(size_t) i + 4], b);
        }
        in.first = a;
        return { a, b };
    }

    /** Audio thread. Two samples at twice the rate from one, the earlier first. */
    std::pair<double, double> up (double x) noexcept
    {
        std::pair<double, double> pair { x, x };
        return process (pair);
    }

    /** Audio thread. One sample from two at twice the rate. */
    double down (double earlier, double later) noexcept
    {
        std::pair<double, double> pair { later, earlier };
        const auto [a, b] = process (pair);
        return (a + b) * 0.5;
    }
};
} // namespace nodewharf
