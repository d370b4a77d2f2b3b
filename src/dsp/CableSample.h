#pragma once

#include <cstdint>
#include <cstring>

namespace nodewharf
{
/** The value that one cable carries for one voice and one sample. A mono value has the same number on both
    sides, so a reader may take either; a note-valued cable carries (note, note / 127) with the stereo flag
    set. Plain value, copied whole; any thread. */
struct CableSample
{
    float left = 0.0f;
    /** Equal to left on a mono sample. */
    float right = 0.0f;
    /** The two sides form a true pair. */
    bool stereo = false;

    /** Both sides times the gain. Stays stereo only when it was and the gain is not zero: a gain of exactly 0
        (either sign) gives a mono sample, a NaN gain keeps the flag. */
    CableSample scaled (float gain) const noexcept
    {
        return { left * gain, right * gain, stereo && gain != 0.0f };
    }

    /** Adds the other sample into this bus; the bus becomes stereo when either was. Returns the bus. */
    CableSample& accumulate (const CableSample& other) noexcept
    {
        left += other.left;
        right += other.right;
        stereo = stereo || other.stereo;
        return *this;
    }

    bool operator== (const CableSample& o) const noexcept
    {
        return left == o.left && right == o.right && stereo == o.stereo;
    }
    bool operator!= (const CableSample& o) const noexcept { return ! (*this == o); }
};

/** The sample {left, right, stereo}. */
constexpr CableSample makeCableSample (float left, float right, bool stereo) noexcept
{
    return { left, right, stereo };
}

/** The value on both sides, not stereo. */
constexpr CableSample monoCableSample (float value) noexcept
{
    return { value, value, false };
}

/** a + b side by side, stereo when either was. */
inline CableSample addCableSamples (const CableSample& a, const CableSample& b) noexcept
{
    auto sum = a;
    return sum.accumulate (b);
}

/** The no-value marker: the single-precision quiet NaN, bits 0x7FC00000. A conversion cache keyed on it
    always recomputes, since NaN compares unequal to every value. */
inline float floatQuietNaN() noexcept
{
    const uint32_t bits = 0x7FC00000u;
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace nodewharf
