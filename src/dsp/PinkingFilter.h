#pragma once

#include <array>
#include <cstddef>

namespace nodewharf
{
/** A -3 dB per octave filter of ten first-order sections (1 - zero z^-1) / (1 - pole z^-1), poles every two
    octaves from 2 Hz plus one fixed pair near Nyquist, normalised to unity at 656 Hz. Plain and copyable. */
struct PinkingFilter
{
    static constexpr int sectionCount = 10;

    std::array<double, sectionCount> poles {};
    std::array<double, sectionCount> zeros {};
    std::array<double, sectionCount> states {};
    /** 1 until designed. */
    double gain = 1.0;

    /** Message thread. Places the sections for `sampleRate` (valid), clears the memories and returns the
        magnitude at 656 Hz that the gain divides away. */
    double design (double sampleRate) noexcept;

    /** Audio thread. One sample through the cascade. */
    double process (double x) noexcept
    {
        for (int i = 0; i < sectionCount; ++i)
        {
            const double y = x + states[(size_t) i];
            states[(size_t) i] = y * poles[(size_t) i] - x * zeros[(size_t) i];
            x = y;
        }
        return x * gain;
    }
};
} // namespace nodewharf
