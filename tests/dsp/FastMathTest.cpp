/*
 * Tests fast versions of tanh, exp2, log2, sin and tan for accuracy, for special arguments and for
 * agreement between vector and scalar forms. Tables of cases hold function pointers and inputs,
 * and shared templates run through them, keeping the worst error or the first mismatch for the
 * message. The scalar form is the anchor: it is measured against long double references, and the
 * lanes are then compared with it bit by bit. The random inputs use fixed seeds, so a failure can
 * be repeated.
 */
#include "dsp/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace nodewharf;

// The fast functions against the exact value (long double evaluation) on samples of every binade, against the
// library's contract on special values, and their lane forms against their scalar form bit for bit. The
// maximum errors over all inputs come from tools/mathaccuracy; the bounds here sit just above them.
namespace
{
constexpr float infinityF = std::numeric_limits<float>::infinity();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr float notANumberF = std::numeric_limits<float>::quiet_NaN();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

/** |y - exact| in units in the last place of the exact value rounded to T; infinite where they disagree about
    NaN or overflow. */
template <typename T>
long double ulpError (T y, long double exact)
{
    if (std::isnan (exact) || std::isnan (y))
        return std::isnan (exact) && std::isnan (y) ? 0.0L : INFINITY;
    // A long double can hold results that overflow T. For exp2 (200.0f) the exact value is a
    // finite 2^200, but rounded to float it is infinite, so an infinite y counts as no error.
    if (std::isinf (y) || std::isinf (exact))
        return (T) exact == y ? 0.0L : INFINITY;

    constexpr int digits = std::numeric_limits<T>::digits;
    // The exponent of the least subnormal, below which the spacing of T shrinks no further: -125 -
    // 24 = -149 for float and -1021 - 53 = -1074 for double.
    constexpr int lowest = std::numeric_limits<T>::min_exponent - digits;
    int exponent = 0;
    std::frexp (exact, &exponent);
    // frexp puts the exact value in [2^(exponent-1), 2^exponent), where T has a spacing of
    // 2^(exponent-digits). For 1.0f the exponent is 1 and the unit 2^-23. Zero needs its own case
    // because frexp returns exponent 0 for it, which would make the unit far too coarse and hide
    // an error.
    const int ulpExponent = exact == 0.0L ? lowest : std::max (exponent - digits, lowest);
    return std::fabs ((long double) y - exact) / std::ldexp (1.0L, ulpExponent);
}

template <typename T>
bool sameBits (T a, T b)
{
    // Comparing the bytes tells -0 from +0 and one NaN from another, neither of which == can do.
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

/** Samples of every binade of both signs (subnormals included), each with its two ends. */
template <typename T>
std::vector<T> everyBinade (int perBinade)
{
    using Bits = decltype (fastmath::asBits (T {}));
    constexpr int mantissaBits = std::numeric_limits<T>::digits - 1;
    constexpr Bits mantissa = (Bits { 1 } << mantissaBits) - 1;
    // For float this is 2 * 128 - 1 = 255, so the exponent field runs from 0, the subnormals, to
    // 254. The field 255, infinities and NaNs, is left out.
    constexpr int exponents = 2 * std::numeric_limits<T>::max_exponent - 1;
    std::mt19937_64 random (97);
    std::vector<T> xs;
    for (Bits sign : { Bits { 0 }, Bits { 1 } << (sizeof (T) * 8 - 1) })
        for (Bits e = 0; e < (Bits) exponents; ++e)
            for (int i = 0; i < perBinade; ++i)
            {
                // The lower end is mantissa 1, just above the power of two; the upper end has all
                // mantissa bits set. Zero is not placed here on purpose: it has its own cases
                // among the special values.
                const Bits m = i == 0 ? 1 : i == 1 ? mantissa : (Bits) random() & mantissa;
                xs.push_back (fastmath::fromBits (sign | (e << mantissaBits) | m));
            }
    return xs;
}

template <typename T>
std::vector<T> uniform (T lo, T hi, int count)
{
    std::mt19937_64 random (5);
    std::uniform_real_distribution<T> values (lo, hi);
    std::vector<T> xs ((size_t) count);
    for (auto& x : xs)
        x = values (random);
    return xs;
}

// Holds the function under test, its reference and the inputs together, with the largest error
// allowed in units in the last place.
template <typename T>
struct AccuracyCase
{
    const char* what;
    T (*fast) (T);
    long double (*exact) (long double);
    std::vector<T> inputs;
    long double bound;
};

template <typename T>
void expectWithinBound (const AccuracyCase<T>& c)
{
    SCOPED_TRACE (c.what);
    long double worst = 0.0L;
    T worstAt = 0;
    for (const T x : c.inputs)
    {
        const long double e = ulpError (c.fast (x), c.exact ((long double) x));
        if (! (e <= worst))
        {
            worst = e;
            worstAt = x;
        }
    }
    EXPECT_LE (worst, c.bound) << "worst at " << (double) worstAt;
}

// The functions in fastmath share their names between argument types. These wrappers give each a
// single signature, so that the case tables can hold plain pointers.
float fastTanh (float x)
{
    return fastmath::tanh (x);
}
float fastExp2f (float x)
{
    return fastmath::exp2 (x);
}
float fastLog2f (float x)
{
    return fastmath::log2 (x);
}
double fastExp2 (double x)
{
    return fastmath::exp2 (x);
}
double fastSin (double x)
{
    return fastmath::sin (x);
}
double fastTan (double x)
{
    return fastmath::tan (x);
}
// The references work in long double. Bounds as tight as 0.8 units for double have a meaning only
// where long double is the wider type, as with the 64 significant bits of the x87 format.
long double exactTanh (long double x)
{
    return tanhl (x);
}
long double exactExp2 (long double x)
{
    return exp2l (x);
}
long double exactLog2 (long double x)
{
    return log2l (x);
}
long double exactSin (long double x)
{
    return sinl (x);
}
long double exactTan (long double x)
{
    return tanl (x);
}

/** The doubles nearest to k pi/2, where the reduced angle is smallest and needs its full precision. */
std::vector<double> nearQuarterTurns (int count)
{
    std::vector<double> xs;
    // The number of whole quarter turns below the limit of the fast path.
    const auto last = (long long) (fastmath::sinTanFastLimit / 1.5707963267948966);
    for (int i = 0; i < count; ++i)
    {
        // Spreads k evenly from 1, at i = 0, to last, at i = count - 1. The division needs a count
        // of at least 2.
        const long long k = 1 + (last - 1) * i / (count - 1);
        const auto x = (double) ((long double) k * 1.5707963267948966192313216916397514L);
        // Each multiple brings its two neighbours, so the angle is approached from both sides, and
        // its negative: four inputs for each k.
        xs.insert (xs.end(), { x, std::nextafter (x, 0.0), std::nextafter (x, infinity), -x });
    }
    return xs;
}
} // namespace

TEST (FastMath, FloatFunctionsStayWithinTheirBoundOnEveryBinade)
{
    // 256 samples for each of 255 exponents and two signs make 130560 inputs. The uniform ranges
    // beside them put many more samples where the results are ordinary numbers.
    const auto binades = everyBinade<float> (256);
    const AccuracyCase<float> cases[] = {
        { "tanh", fastTanh, exactTanh, binades, 1.25L },
        { "tanh, the tape echo's range", fastTanh, exactTanh, uniform (-4.0f, 4.0f, 200000), 1.25L },
        { "exp2", fastExp2f, exactExp2, binades, 1.1L },
        { "exp2, the filter's octaves", fastExp2f, exactExp2, uniform (-2.0f, 15.0f, 200000), 1.1L },
        { "log2", fastLog2f, exactLog2, binades, 1.0L },
        { "log2, cutoffs in Hz", fastLog2f, exactLog2, uniform (20.0f, 20000.0f, 200000), 1.0L },
    };
    for (const auto& c : cases)
        expectWithinBound (c);
}

TEST (FastMath, DoubleFunctionsStayWithinTheirBoundOnEveryBinade)
{
    const auto binades = everyBinade<double> (16);
    // From -1080 to -1020 the results of exp2 pass from normal numbers, which end at 2^-1022,
    // through the subnormals to 0. The upper end for tan, 1.4137, is 0.45 pi, the angle of a
    // cutoff at 0.45 of the sample rate.
    const AccuracyCase<double> cases[] = {
        { "exp2", fastExp2, exactExp2, binades, 0.8L },
        { "exp2, notes in octaves", fastExp2, exactExp2, uniform (-8.0, 8.0, 200000), 0.8L },
        { "exp2, near the ends of the range", fastExp2, exactExp2, uniform (-1080.0, -1020.0, 50000), 0.8L },
        { "sin", fastSin, exactSin, binades, 0.85L },
        { "sin, one LFO cycle", fastSin, exactSin, uniform (0.0, 6.283185307179586, 200000), 0.85L },
        { "sin, near multiples of pi/2", fastSin, exactSin, nearQuarterTurns (5000), 0.85L },
        { "tan", fastTan, exactTan, binades, 2.25L },
        { "tan, filter cutoffs", fastTan, exactTan, uniform (0.0, 1.4137166941154069, 200000), 2.25L },
        { "tan, near multiples of pi/2", fastTan, exactTan, nearQuarterTurns (5000), 2.25L },
    };
    for (const auto& c : cases)
        expectWithinBound (c);
}

TEST (FastMath, TanToFloatRoundsAsTheLibraryOverFilterAngles)
{
    // The approximation's own error bounds the interval its float is checked over.
    const double limit = fastmath::tanToFloatFastLimit;
    auto xs = uniform (0.0, limit, 400000);
    // Each pass adds two inputs, so 500 passes take the count from 400000 to 401000. One series
    // steps down double by double from just under the limit; the other halves from 2^-31 to
    // 2^-530, sizes that uniform sampling practically never reaches.
    for (double x = std::nextafter (limit, 0.0), y = 0x1p-30; xs.size() < 401000; x = std::nextafter (x, 0.0))
        xs.insert (xs.end(), { x, y *= 0.5 });
    long double worst = 0.0L;
    for (const double x : xs)
        if (x > 0.0)
            worst =
                std::max (worst, std::fabs (fastmath::tanApproximation (x) / tanl ((long double) x) - 1.0L));
    EXPECT_LE (worst, (long double) fastmath::tanToFloatApproximationError);

    // Every 97th float cutoff from 1 Hz to the highest at each rate, as the filter's stages take their g.
    size_t checked = 0, mismatches = 0;
    for (const double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        // For 22050 Hz this is 9922.5 Hz and for 44100 Hz 19845 Hz; at the higher rates 20 kHz is
        // the lower of the two.
        const auto highest = (float) std::min (20000.0, 0.45 * rate);
        // Positive floats are ordered like their bit patterns, so adding 97 to the bits moves up
        // by 97 floats: 1.0 goes to about 1.0000116. The step is odd, so the lowest mantissa bits
        // vary from one cutoff to the next.
        for (float hz = 1.0f; hz <= highest; hz = fastmath::fromBits (fastmath::asBits (hz) + 97u), ++checked)
        {
            const double x = 3.14159265358979323846 * (double) hz / rate;
            // The increment stands after &&, so it runs only on a mismatch: each one is counted,
            // but just the first is reported.
            if (! sameBits (fastmath::tanToFloat (x), (float) std::tan (x)) && mismatches++ == 0)
                ADD_FAILURE() << "first at " << hz << " Hz, " << rate << " Hz";
        }
    }
    EXPECT_EQ (mismatches, 0u) << "of " << checked;

    // Signed zeros, a subnormal, negative angles, the limit itself and angles beyond it must still
    // give the library's float to the bit, including the NaN for an infinite angle. For a NaN
    // argument it is enough that a NaN comes back.
    for (const double x : { 0.0, -0.0, 0x1p-1060, -0.5, limit, 1.5, 3.0, -infinity, infinity, notANumber })
    {
        const float expected = (float) std::tan (x);
        EXPECT_TRUE (std::isnan (x) ? std::isnan (fastmath::tanToFloat (x))
                                    : sameBits (fastmath::tanToFloat (x), expected))
            << x;
    }
}

TEST (FastMath, SpecialValuesFollowTheLibrary)
{
    struct FloatCase
    {
        const char* what;
        float (*fast) (float);
        float x, expected;
    };
    // Finite results are compared by bits, so tanh of -0 has to keep its sign. The pairs around
    // each edge fix where it lies: exp2 is still finite at 127 and infinite at 128, and still the
    // least subnormal at -149 and 0 at -150.
    const FloatCase floats[] = {
        { "tanh +0", fastTanh, 0.0f, 0.0f },
        { "tanh -0", fastTanh, -0.0f, -0.0f },
        { "tanh of a subnormal", fastTanh, -0x1p-140f, -0x1p-140f },
        { "tanh +infinity", fastTanh, infinityF, 1.0f },
        { "tanh -infinity", fastTanh, -infinityF, -1.0f },
        { "tanh -20", fastTanh, -20.0f, -1.0f },
        { "tanh NaN", fastTanh, notANumberF, notANumberF },
        { "exp2 +0", fastExp2f, 0.0f, 1.0f },
        { "exp2 -0", fastExp2f, -0.0f, 1.0f },
        { "exp2 10", fastExp2f, 10.0f, 1024.0f },
        { "exp2 127", fastExp2f, 127.0f, 0x1p127f },
        { "exp2 128 overflows", fastExp2f, 128.0f, infinityF },
        { "exp2 +infinity", fastExp2f, infinityF, infinityF },
        { "exp2 -126", fastExp2f, -126.0f, 0x1p-126f },
        { "exp2 -149, the least subnormal", fastExp2f, -149.0f, 0x1p-149f },
        { "exp2 -150 rounds to 0", fastExp2f, -150.0f, 0.0f },
        { "exp2 -infinity", fastExp2f, -infinityF, 0.0f },
        { "exp2 NaN", fastExp2f, notANumberF, notANumberF },
        { "log2 1", fastLog2f, 1.0f, 0.0f },
        { "log2 8", fastLog2f, 8.0f, 3.0f },
        { "log2 of the least normal", fastLog2f, 0x1p-126f, -126.0f },
        { "log2 of the least subnormal", fastLog2f, 0x1p-149f, -149.0f },
        { "log2 +0", fastLog2f, 0.0f, -infinityF },
        { "log2 -0", fastLog2f, -0.0f, -infinityF },
        { "log2 +infinity", fastLog2f, infinityF, infinityF },
        { "log2 -1", fastLog2f, -1.0f, notANumberF },
        { "log2 -infinity", fastLog2f, -infinityF, notANumberF },
        { "log2 NaN", fastLog2f, notANumberF, notANumberF },
    };
    for (const auto& c : floats)
    {
        const float y = c.fast (c.x);
        if (std::isnan (c.expected)) // the NaN itself too: the library's is the one invalid operations give
        {
            // A NaN argument has to come back with its own bits, while log2 of a negative number
            // has to give the same NaN as the library's log2 (-1).
            EXPECT_TRUE (sameBits (y, std::isnan (c.x) ? c.x : std::log2 (-1.0f))) << c.what;
        }
        EXPECT_TRUE (std::isnan (c.expected) ? std::isnan (y) : sameBits (y, c.expected))
            << c.what << ": " << y << " instead of " << c.expected;
    }

    struct DoubleCase
    {
        const char* what;
        double (*fast) (double);
        double x, expected;
    };
    // The two entries at the limit differ by one double. At sinTanFastLimit itself the library's
    // bits are required, so the fast path has to end just below it.
    const DoubleCase doubles[] = {
        { "exp2 -0", fastExp2, -0.0, 1.0 },
        { "exp2 1023", fastExp2, 1023.0, 0x1p1023 },
        { "exp2 1024 overflows", fastExp2, 1024.0, infinity },
        { "exp2 -1074, the least subnormal", fastExp2, -1074.0, 0x1p-1074 },
        { "exp2 -1075 rounds to 0", fastExp2, -1075.0, 0.0 },
        { "exp2 -infinity", fastExp2, -infinity, 0.0 },
        { "exp2 +infinity", fastExp2, infinity, infinity },
        { "exp2 NaN", fastExp2, notANumber, notANumber },
        { "sin +0", fastSin, 0.0, 0.0 },
        { "sin -0", fastSin, -0.0, -0.0 },
        { "sin of a subnormal", fastSin, -0x1p-1070, -0x1p-1070 },
        { "sin +infinity", fastSin, infinity, notANumber },
        { "sin NaN", fastSin, notANumber, notANumber },
        { "sin at the fast limit", fastSin, fastmath::sinTanFastLimit, std::sin (fastmath::sinTanFastLimit) },
        { "sin 1e300", fastSin, 1e300, std::sin (1e300) },
        { "tan -0", fastTan, -0.0, -0.0 },
        { "tan of a subnormal", fastTan, 0x1p-1060, 0x1p-1060 },
        { "tan -infinity", fastTan, -infinity, notANumber },
        { "tan NaN", fastTan, notANumber, notANumber },
        { "tan just below the fast limit", fastTan, std::nextafter (fastmath::sinTanFastLimit, 0.0),
          std::tan (std::nextafter (fastmath::sinTanFastLimit, 0.0)) },
        { "tan -1e300", fastTan, -1e300, std::tan (-1e300) },
    };
    // Unlike the float loop, this one accepts any NaN where a NaN is expected.
    for (const auto& c : doubles)
    {
        const double y = c.fast (c.x);
        if (c.x == std::nextafter (fastmath::sinTanFastLimit, 0.0)) // computed by us, so within bound only
            EXPECT_LE (ulpError (y, exactTan ((long double) c.x)), 2.25L) << c.what;
        else
            EXPECT_TRUE (std::isnan (c.expected) ? std::isnan (y) : sameBits (y, c.expected))
                << c.what << ": " << y << " instead of " << c.expected;
    }
}

namespace
{
template <typename T>
std::vector<T> laneInputs (T lo, T hi)
{
    // Random bit patterns reach NaNs with payloads, infinities, subnormals and huge arguments; the uniform
    // values are the callers' own range.
    std::mt19937_64 random (11);
    std::uniform_real_distribution<T> values (lo, hi);
    // 2^21 values, of which each fourth is a random bit pattern. Mixing them puts odd values next
    // to ordinary ones in the same vector, so a lane that disturbs its neighbours shows up.
    std::vector<T> xs (1 << 21);
    for (size_t i = 0; i < xs.size(); ++i)
        xs[i] =
            i % 4 == 0 ? fastmath::fromBits ((decltype (fastmath::asBits (T {}))) random()) : values (random);
    return xs;
}

template <typename T>
struct LaneCase
{
    const char* what;
    T (*scalar) (T);
    // A pointer to a member of the function table, not to a function. Applied to sse2Blocks or
    // avx2Blocks it picks the same operation from either, so one case serves both instruction
    // sets.
    void (*fastmath::BlockFunctions::*block) (const T*, T*, int) noexcept;
    void (*dispatched) (const T*, T*, int) noexcept;
    T lo, hi;
};

/** Runs a block form over `xs` in uneven blocks, so that every tail length is taken, and in place. */
template <typename T, typename Block>
std::vector<T> runInBlocks (Block block, std::vector<T> xs)
{
    // Lengths run 1, 2, 3 up to 37 and then start again at 1. The start moves on by the length
    // just used before the length changes, so the blocks join without gaps; the minimum cuts the
    // last one to fit. xs is the function's own copy, so working in place leaves the caller's
    // inputs alone.
    for (size_t start = 0, length = 1; start < xs.size(); start += length, length = length % 37 + 1)
    {
        const auto n = std::min (length, xs.size() - start);
        block (xs.data() + start, xs.data() + start, (int) n);
    }
    return xs;
}

template <typename T>
void expectLanesGiveScalarBits (const LaneCase<T>& c)
{
    SCOPED_TRACE (c.what);
    const auto xs = laneInputs (c.lo, c.hi);
    std::vector<std::pair<const char*, std::vector<T>>> forms;
    forms.emplace_back ("SSE2", runInBlocks (fastmath::sse2Blocks.*c.block, xs));
    forms.emplace_back ("dispatched", runInBlocks (c.dispatched, xs));
    // The AVX2 table may be called only where the processor has these instructions; elsewhere the
    // call would end in an illegal instruction.
    if (fastmath::processorHasAvx2())
        forms.emplace_back ("AVX2", runInBlocks (fastmath::avx2Blocks.*c.block, xs));

    for (const auto& [name, ys] : forms)
    {
        size_t mismatches = 0, first = 0;
        for (size_t i = 0; i < xs.size(); ++i)
            if (! sameBits (ys[i], c.scalar (xs[i])) && mismatches++ == 0)
                first = i;
        EXPECT_EQ (mismatches, 0u) << name << ", first at " << xs[first];
    }
}

// exp2Block serves floats and doubles under one name; these two wrappers give each type a name of
// its own.
void dispatchedExp2f (const float* in, float* out, int n) noexcept
{
    fastmath::exp2Block (in, out, n);
}
void dispatchedExp2 (const double* in, double* out, int n) noexcept
{
    fastmath::exp2Block (in, out, n);
}
} // namespace

TEST (FastMath, EveryLaneGivesTheScalarBits)
{
    // A processor without AVX2 makes the test narrower but does not fail it, and the printed line
    // leaves a trace of that in the log.
    if (! fastmath::processorHasAvx2())
        std::printf ("This processor has no AVX2: only the SSE2 lanes are compared.\n");

    using B = fastmath::BlockFunctions;
    const LaneCase<float> floats[] = {
        { "tanh", fastTanh, &B::tanh, fastmath::tanhBlock, -4.0f, 4.0f },
        { "exp2", fastExp2f, &B::exp2, dispatchedExp2f, -2.0f, 15.0f },
        { "log2", fastLog2f, &B::log2, fastmath::log2Block, 20.0f, 20000.0f },
    };
    for (const auto& c : floats)
        expectLanesGiveScalarBits (c);

    const LaneCase<double> doubles[] = {
        { "exp2", fastExp2, &B::exp2Double, dispatchedExp2, -8.0, 8.0 },
        { "sin", fastSin, &B::sin, fastmath::sinBlock, 0.0, 6.283185307179586 },
        { "tan", fastTan, &B::tan, fastmath::tanBlock, 0.0, 1.4137166941154069 },
    };
    for (const auto& c : doubles)
        expectLanesGiveScalarBits (c);

    // The SSE2 overloads for kernels that hold their own lanes.
    const __m128 x4 = _mm_setr_ps (-0.3f, 2.5f, notANumberF, -infinityF);
    // The lanes are far apart in size: exp2 overflows to infinity for 3e6, while the lane beside
    // it must still give the result for 1.25.
    const __m128d x2 = _mm_setr_pd (1.25, 3e6);
    float y4[4], t4[4], e4[4];
    double s2[2], t2[2], e2[2];
    _mm_storeu_ps (y4, fastmath::log2 (x4));
    _mm_storeu_ps (t4, fastmath::tanh (x4));
    _mm_storeu_ps (e4, fastmath::exp2 (x4));
    _mm_storeu_pd (s2, fastmath::sin (x2));
    _mm_storeu_pd (t2, fastmath::tan (x2));
    _mm_storeu_pd (e2, fastmath::exp2 (x2));
    for (int i = 0; i < 4; ++i)
    {
        // The argument is read back from the vector, so the scalar form gets the very bits the
        // lane had, the NaN's included.
        const float x = ((const float*) &x4)[i];
        EXPECT_TRUE (sameBits (y4[i], fastLog2f (x)) && sameBits (t4[i], fastTanh (x))
                     && sameBits (e4[i], fastExp2f (x)))
            << x;
    }
    for (int i = 0; i < 2; ++i)
    {
        const double x = ((const double*) &x2)[i];
        EXPECT_TRUE (sameBits (s2[i], fastSin (x)) && sameBits (t2[i], fastTan (x))
                     && sameBits (e2[i], fastExp2 (x)))
            << x;
    }
}
