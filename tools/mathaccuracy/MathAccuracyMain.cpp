// Measures the fast functions' maximum error in units in the last place, and the library's, against the
// exact value (long double evaluation): the float functions on all 2^32 inputs, the double functions on
// every binade, their callers' ranges and their hardest inputs. It also checks on every input it measures
// that the SSE2 and AVX2 block forms give the scalar function's bits.
//
//   nodewharf_math_accuracy [--threads N] [function ...]     functions: tanh exp2f log2f exp2 sin tan
#include "dsp/FastMath.h"

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace nodewharf;

namespace
{
// Inputs per job. `measure` keeps three arrays of this size on the stack, so a fill callback must
// not return more than this.
constexpr int chunk = 4096;
constexpr long double infiniteError = std::numeric_limits<long double>::infinity();

/** |y - exact| in units of the last place of the exact value rounded to T, infinite where y and the exact
    value disagree about NaN or overflow. */
template <typename T>
long double ulpError (T y, long double exact)
{
    // NaN against NaN counts as agreement whatever the payload; NaN on one side only is an
    // infinite error, so it wins over every finite one in `Worst`.
    if (std::isnan (exact) || std::isnan (y))
        return std::isnan (exact) && std::isnan (y) ? 0.0L : infiniteError;
    // The exact value can be finite and still too large for T. The cast rounds it to infinity
    // first, so a fast function that overflows there as T must gets error 0.
    if (std::isinf (y) || std::isinf (exact))
        return (T) exact == y ? 0.0L : infiniteError;

    constexpr int digits = std::numeric_limits<T>::digits;
    constexpr int lowest = std::numeric_limits<T>::min_exponent - digits;
    int exponent = 0;
    std::frexp (exact, &exponent);
    // frexp gives a significand in 0.5 .. 1, so for float and exact = 1.0 the exponent is 1 and
    // the unit 2^(1 - 24) = 2^-23. Below the normal range the spacing stops shrinking: `lowest` is
    // -125 - 24 = -149 for float, the exponent of the smallest subnormal. Zero has no exponent of
    // its own and takes that unit too.
    const int ulpExponent = exact == 0.0L ? lowest : std::max (exponent - digits, lowest);
    return std::fabs ((long double) y - exact) / std::ldexp (1.0L, ulpExponent);
}

// The largest error so far and the input that gave it. While no error exceeds 0, `at` stays 0,
// which then names no particular input.
template <typename T>
struct Worst
{
    long double error = 0.0L;
    T at = 0;

    void take (long double e, T x)
    {
        // The comparison is strict, so the first of several equal errors keeps its input. A NaN
        // error replaces any number and then stays, since nothing compares greater than NaN.
        if (e > error || (std::isnan (e) && ! std::isnan (error)))
        {
            error = e;
            at = x;
        }
    }

    void merge (const Worst& other) { take (other.error, other.at); }
};

// One function under test in its three scalar forms, all called with the same input; `exact` runs
// in long double and is the reference for the other two.
template <typename T>
struct Function
{
    const char* name;
    T (*fast) (T);
    T (*library) (T);
    long double (*exact) (long double);
    using Block = void (*) (const T*, T*, int) noexcept;
    // A pointer to a member, not to a function: `measure` applies it to both `sse2Blocks` and
    // `avx2Blocks`, so one table row picks the matching block form from each.
    Block fastmath::BlockFunctions::*block;
};

// Each worker fills its own and merges it at the end, so the counting in `measure` needs no lock.
template <typename T>
struct Tally
{
    Worst<T> fast, library;
    uint64_t inputs = 0, sse2Mismatches = 0, avx2Mismatches = 0;

    void merge (const Tally& other)
    {
        fast.merge (other.fast);
        library.merge (other.library);
        inputs += other.inputs;
        sse2Mismatches += other.sse2Mismatches;
        avx2Mismatches += other.avx2Mismatches;
    }
};

template <typename T>
bool sameBits (T a, T b)
{
    // Stricter than ==: +0 and -0 differ here, and two NaNs are the same only if their payloads
    // are.
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

/** Measures `count` inputs and compares the block forms with the scalar function on them. */
template <typename T>
void measure (const Function<T>& f, const T* xs, int count, Tally<T>& tally)
{
    // `avx2` stays unset on a processor without AVX2; the mismatch count below tests `avx2Runs`
    // first and so does not read it.
    T scalar[chunk], sse2[chunk], avx2[chunk];
    for (int i = 0; i < count; ++i)
    {
        scalar[i] = f.fast (xs[i]);
        const long double exact = f.exact ((long double) xs[i]);
        tally.fast.take (ulpError (scalar[i], exact), xs[i]);
        tally.library.take (ulpError (f.library (xs[i]), exact), xs[i]);
    }

    (fastmath::sse2Blocks.*f.block) (xs, sse2, count);
    const bool avx2Runs = fastmath::processorHasAvx2();
    if (avx2Runs)
        (fastmath::avx2Blocks.*f.block) (xs, avx2, count);
    for (int i = 0; i < count; ++i)
    {
        tally.sse2Mismatches += sameBits (scalar[i], sse2[i]) ? 0 : 1;
        // The condition groups as (! avx2Runs || sameBits) ? 0 : 1, so without AVX2 this count
        // stays 0, and `report` adds a note to tell that from a real match.
        tally.avx2Mismatches += ! avx2Runs || sameBits (scalar[i], avx2[i]) ? 0 : 1;
    }
    tally.inputs += (uint64_t) count;
}

/** Runs `fill` (which writes up to `chunk` inputs for job j and returns how many) on `threads` threads. */
template <typename T>
Tally<T> runJobs (const Function<T>& f, int threads, uint64_t jobs,
                  const std::function<int (uint64_t job, T* xs)>& fill)
{
    // Only the merge at the end of each worker touches `total`, under `lock`. Workers finish in
    // any order, so when two of them tie for the largest error the reported input can change from
    // run to run; the error and the counts do not.
    Tally<T> total;
    std::mutex lock;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back (
            [&, t]
            {
                Tally<T> tally;
                T xs[chunk];
                // Jobs are dealt out in strides: with 5 threads, worker 2 takes jobs 2, 7, 12 and
                // so on, so each job runs exactly once. `fill` is called from several threads at a
                // time and must depend on nothing but the job number.
                for (uint64_t job = (uint64_t) t; job < jobs; job += (uint64_t) threads)
                    measure (f, xs, fill (job, xs), tally);
                const std::lock_guard<std::mutex> hold (lock);
                total.merge (tally);
            });
    for (auto& w : workers)
        w.join();
    return total;
}

template <typename T>
void report (const char* name, const char* inputs, const Tally<T>& tally)
{
    // 17 significant digits are enough to read a double back exactly, so a printed input can be
    // fed to the function again. A float input widens to double without loss.
    std::printf ("%-6s %-44s %12" PRIu64
                 " inputs  fast %8.4Lf ulp at %-24.17g  library %8.4Lf ulp at %-24.17g  "
                 "lane mismatches sse2 %" PRIu64 " avx2 %" PRIu64 "%s\n",
                 name, inputs, tally.inputs, tally.fast.error, (double) tally.fast.at, tally.library.error,
                 (double) tally.library.at, tally.sse2Mismatches, tally.avx2Mismatches,
                 fastmath::processorHasAvx2() ? "" : " (no AVX2 here)");
    // A measurement can run for long; flushing shows its line at once even when the output goes to
    // a pipe or a file.
    std::fflush (stdout);
}

void measureFloat (const Function<float>& f, int threads)
{
    // 2^32 / 4096 = 2^20 jobs. Job j covers the bit patterns from j * 4096 to j * 4096 + 4095, so
    // the last one ends at 2^32 - 1 and infinities and NaNs are among the inputs.
    const uint64_t jobs = (uint64_t { 1 } << 32) / chunk;
    const auto tally =
        runJobs<float> (f, threads, jobs,
                        [] (uint64_t job, float* xs)
                        {
                            for (int i = 0; i < chunk; ++i)
                                xs[i] = fastmath::fromBits ((uint32_t) (job * chunk + (uint64_t) i));
                            return chunk;
                        });
    report (f.name, "all 2^32 floats", tally);
}

/** Uniform values in lo .. hi, `perJob` jobs' worth. */
Tally<double> measureRange (const Function<double>& f, int threads, double lo, double hi, uint64_t jobs)
{
    return runJobs<double> (f, threads, jobs,
                            [lo, hi] (uint64_t job, double* xs)
                            {
                                // Seeded from the job, not the thread, so the same inputs are
                                // drawn whatever --threads says.
                                std::mt19937_64 random (job * 7919 + 1);
                                std::uniform_real_distribution<double> values (lo, hi);
                                for (int i = 0; i < chunk; ++i)
                                    xs[i] = values (random);
                                return chunk;
                            });
}

/** Every binade of both signs, with random significands, plus the binade's ends. */
Tally<double> measureBinades (const Function<double>& f, int threads, int jobsPerBinade)
{
    // 2098 binades, two signs and 2 jobs for each make 8392 jobs of 4096 inputs.
    const int binades = 2046 + 52; // normal exponents and the subnormal bit positions
    return runJobs<double> (f, threads, (uint64_t) (2 * binades * jobsPerBinade),
                            [jobsPerBinade] (uint64_t job, double* xs)
                            {
                                // Jobs run through a binade's positive values, then its negative
                                // ones. With 2 jobs per binade, job 5 gives 5 / 2 = 2, so binade 1
                                // and positive; job 7 gives 3, so binade 1 and negative.
                                const auto binade = (int) (job / (uint64_t) jobsPerBinade / 2);
                                const bool negative = (job / (uint64_t) jobsPerBinade) % 2 == 1;
                                std::mt19937_64 random (job * 104729 + 3);
                                for (int i = 0; i < chunk; ++i)
                                {
                                    uint64_t bits;
                                    // Index 52 is the first normal binade, with exponent field 52
                                    // - 51 = 1; the last index, 2097, gives field 2046, the
                                    // largest finite one. Field 2047, infinity and NaN, is not
                                    // produced. The shift by 12 leaves 52 random significand bits.
                                    if (binade < 52) // subnormals with their top bit at position `binade`
                                        bits = (uint64_t { 1 } << binade)
                                               | (random() & ((uint64_t { 1 } << binade) - 1));
                                    else
                                        bits = ((uint64_t) (binade - 51) << 52) | (random() >> 12);
                                    // In a normal binade, clearing the 52 significand bits gives
                                    // the power of two itself, and setting them gives the last
                                    // double before the next power.
                                    if (i == 0 || i == 1)
                                        bits = i == 0 ? (bits & ~((uint64_t { 1 } << 52) - 1))
                                                      : (bits | ((uint64_t { 1 } << 52) - 1));
                                    xs[i] = fastmath::fromBits (bits | (negative ? uint64_t { 1 } << 63 : 0));
                                }
                                return chunk;
                            });
}

/** The doubles nearest to k pi/2 for every quadrant k below the fast limit, and their near neighbours: the
    inputs whose reduced angle is smallest. */
Tally<double> measureQuarterTurns (const Function<double>& f, int threads)
{
    const auto quadrants = (uint64_t) (fastmath::sinTanFastLimit / 1.5707963267948966) + 2;
    // Each k writes eight inputs: the centre, three neighbours on either side and the negated
    // centre. 4096 / 8 = 512 values of k therefore fill a chunk exactly; more neighbours need a
    // smaller share here, or `xs` overflows.
    const uint64_t perJob = chunk / 8;
    return runJobs<double> (f, threads, quadrants / perJob + 1,
                            [perJob] (uint64_t job, double* xs)
                            {
                                int n = 0;
                                for (uint64_t k = job * perJob; k < (job + 1) * perJob; ++k)
                                {
                                    // The product is formed in long double because the error of a
                                    // pi/2 rounded to double grows with k and would move the
                                    // centre off the nearest double.
                                    const auto centre =
                                        (double) ((long double) k * 1.5707963267948966192313216916397514L);
                                    double below = centre, above = centre;
                                    xs[n++] = centre;
                                    for (int step = 0; step < 3; ++step)
                                    {
                                        below = std::nextafter (below, -INFINITY);
                                        above = std::nextafter (above, INFINITY);
                                        xs[n++] = below;
                                        xs[n++] = above;
                                    }
                                    xs[n++] = -centre;
                                }
                                return n;
                            });
}

// Runs three sets of inputs and prints a line for each. The labels are written by hand: "8192 per
// binade" is the 2 jobs passed here times 4096, and must change with that argument.
void measureDouble (const Function<double>& f, int threads, double callerLo, double callerHi)
{
    report (f.name, "every binade, 8192 per binade and sign", measureBinades (f, threads, 2));
    char caller[64];
    std::snprintf (caller, sizeof caller, "uniform in %g .. %g", callerLo, callerHi);
    // 2^14 jobs of 4096 inputs, 67,108,864 in all.
    report (f.name, caller, measureRange (f, threads, callerLo, callerHi, 1 << 14));
    // Anything but exp2 is taken to be a function of an angle. For exp2 the range -1080 .. 1030
    // spans every kind of result: below -1075 it rounds to zero, then come subnormals and normals,
    // and from 1024 on it overflows.
    if (f.block != &fastmath::BlockFunctions::exp2Double)
        report (f.name, "nearest doubles to k pi/2 below 2^19, +-3 ulp", measureQuarterTurns (f, threads));
    else
        report (f.name, "uniform in -1080 .. 1030", measureRange (f, threads, -1080.0, 1030.0, 1 << 12));
}

// The wrappers here and below give every form a plain address with the exact signature `Function`
// asks for.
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
float libraryTanh (float x)
{
    return std::tanh (x);
}
// std::exp2 is overloaded: the float parameter selects the float version, the double one in
// `libraryExp2` the double version.
float libraryExp2f (float x)
{
    return std::exp2 (x);
}
float libraryLog2f (float x)
{
    return std::log2 (x);
}
double libraryExp2 (double x)
{
    return std::exp2 (x);
}
double librarySin (double x)
{
    return std::sin (x);
}
double libraryTan (double x)
{
    return std::tan (x);
}
long double exactTanh (long double x)
{
    return tanhl (x);
}
// Serves both the float and the double exp2, since each input is widened to long double before the
// call.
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
} // namespace

int main (int argc, char** argv)
{
    // These names must equal the `name` fields of the two tables below: a name found only here is
    // accepted but measures nothing, and one found only there cannot be asked for.
    const std::vector<std::string> functions { "tanh", "exp2f", "log2f", "exp2", "sin", "tan" };
    const auto usage = [&] (FILE* to)
    {
        std::fprintf (to,
                      "Usage: %s [--threads N] [FUNCTION ...]\n"
                      "Measures the fast functions' largest error in units in the last place, and the "
                      "library's.\nFUNCTION is one of tanh exp2f log2f exp2 sin tan (default: all).\n",
                      argv[0]);
    };
    int threads = 5;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--help") == 0 || std::strcmp (argv[i], "-h") == 0)
        {
            usage (stdout);
            return 0;
        }
        // atoi gives 0 for text that is no number, which becomes 1 thread. A --threads with
        // nothing after it fails this test and ends in the error branch.
        if (std::strcmp (argv[i], "--threads") == 0 && i + 1 < argc)
            threads = std::max (1, std::atoi (argv[++i]));
        else if (std::find (functions.begin(), functions.end(), argv[i]) != functions.end())
            wanted.emplace_back (argv[i]);
        else
        {
            if (std::strcmp (argv[i], "--threads") == 0)
                std::fprintf (stderr, "The option --threads needs a number.\n");
            else if (argv[i][0] == '-')
                std::fprintf (stderr, "Unknown option %s.\n", argv[i]);
            else
                std::fprintf (stderr, "Unknown function %s.\n", argv[i]);
            usage (stderr);
            return 2;
        }
    }
    // An empty list means all. The tables set the order and run each row at most once, so "tan
    // tanh tan" measures tanh and then tan.
    const auto runs = [&] (const char* name)
    { return wanted.empty() || std::find (wanted.begin(), wanted.end(), name) != wanted.end(); };

    using B = fastmath::BlockFunctions;
    const Function<float> floats[] = {
        { "tanh", fastTanh, libraryTanh, exactTanh, &B::tanh },
        { "exp2f", fastExp2f, libraryExp2f, exactExp2, &B::exp2 },
        { "log2f", fastLog2f, libraryLog2f, exactLog2, &B::log2 },
    };
    for (const auto& f : floats)
        if (runs (f.name))
            measureFloat (f, threads);

    // Adds the range the callers use, which `measureRange` draws from and the report's label
    // shows; for sin it is one full turn.
    struct DoubleRun
    {
        Function<double> f;
        double callerLo, callerHi;
    };
    const DoubleRun doubles[] = {
        { { "exp2", fastExp2, libraryExp2, exactExp2, &B::exp2Double }, -8.0, 8.0 },
        { { "sin", fastSin, librarySin, exactSin, &B::sin }, 0.0, 6.283185307179586 },
        { { "tan", fastTan, libraryTan, exactTan, &B::tan }, 0.0, 1.4137166941154069 },
    };
    for (const auto& d : doubles)
        if (runs (d.f.name))
            measureDouble (d.f, threads, d.callerLo, d.callerHi);
    // The exit code does not depend on the results: mismatches and errors show only in the printed
    // lines.
    return 0;
}
