#pragma once

#include <cstdint>
#include <cstring>

namespace nodewharf::fastmath
{
/* The fast functions are written once, as templates over a lane type, and run on one value (the helpers
   below, on plain float and double), four or two (Sse2Lanes.h) and eight or four (Avx2Lanes.h). Each helper
   here does what the vector instruction of the same name does, including its operand order where NaN or
   signed zeros make the order matter, so that every lane rounds exactly like the scalar function. The
   integer side of a float is unsigned, so that its arithmetic wraps like the vector's does. */

inline uint32_t asBits (float x) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

inline uint64_t asBits (double x) noexcept
{
    uint64_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

inline float fromBits (uint32_t bits) noexcept
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

inline double fromBits (uint64_t bits) noexcept
{
    double x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

/** minps and maxps: the second operand when either is NaN or both are zeros. */
inline float minLanes (float a, float b) noexcept
{
    return a < b ? a : b;
}
inline float maxLanes (float a, float b) noexcept
{
    return a > b ? a : b;
}
inline double minLanes (double a, double b) noexcept
{
    return a < b ? a : b;
}
inline double maxLanes (double a, double b) noexcept
{
    return a > b ? a : b;
}

inline float select (bool mask, float a, float b) noexcept
{
    return mask ? a : b;
}
inline double select (bool mask, double a, double b) noexcept
{
    return mask ? a : b;
}

// The builtins clear the sign bit in the vector register, as the lane forms do, instead of a round trip
// through an integer register.
inline float absLanes (float x) noexcept
{
    return __builtin_fabsf (x);
}
inline double absLanes (double x) noexcept
{
    return __builtin_fabs (x);
}

/** The bitwise or and exclusive or of two values' bit patterns (to give or flip a sign). */
inline float orBits (float a, float b) noexcept
{
    return fromBits (asBits (a) | asBits (b));
}
inline double xorBits (double a, double b) noexcept
{
    return fromBits (asBits (a) ^ asBits (b));
}

/** cvtdq2ps: a 32-bit integer lane as a float. */
inline float toFloat (uint32_t i) noexcept
{
    return (float) (int32_t) i;
}

template <int count>
uint32_t shiftLeft (uint32_t i) noexcept
{
    return i << count;
}

template <int count>
uint64_t shiftLeft (uint64_t i) noexcept
{
    return i << count;
}

/** psrad: the shift that copies the sign bit. */
template <int count>
uint32_t shiftRightSigned (uint32_t i) noexcept
{
    return (uint32_t) ((int32_t) i >> count);
}

/** All ones where the 64-bit integer lane is 0. */
inline bool isZero (uint64_t i) noexcept
{
    return i == 0;
}

/** Whether every lane of a mask is set; lane types branch on it to skip work no lane needs. */
inline bool allLanes (bool mask) noexcept
{
    return mask;
}

template <typename V>
struct LanePair
{
    V first, second;
};

/** Entries 2i and 2i + 1 of `table` for each lane's index i. */
inline LanePair<double> lookUpPairs (const double* table, uint64_t i) noexcept
{
    return { table[2 * i], table[2 * i + 1] };
}
} // namespace nodewharf::fastmath
