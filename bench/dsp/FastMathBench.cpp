#include "dsp/FastMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace nodewharf;

// The fast functions against the library's on a block of 256 inputs like their callers' own: the library
// function and the fast one called value by value, and the fast one's SSE2 and AVX2 block forms.
namespace
{
constexpr int blockSize = 256;
constexpr double twoPi = 6.283185307179586;

enum class Form
{
    library,
    scalar,
    sse2,
    avx2
};

/** A block of inputs and the block forms to run on it. */
template <typename T>
struct Subject
{
    std::vector<T> inputs;
    void (*fastmath::BlockFunctions::*block) (const T*, T*, int) noexcept;
};

/** `Function` names the library's and the fast scalar function as static members, so that the fast one is
    inlined into its loop as it is in a kernel. */
template <typename Function, typename T>
void run (benchmark::State& state, const Subject<T>& subject, Form form)
{
    if (form == Form::avx2 && ! fastmath::processorHasAvx2())
    {
        state.SkipWithError ("no AVX2 on this processor");
        return;
    }

    const auto& xs = subject.inputs;
    std::vector<T> ys (xs.size());
    for (auto _ : state)
    {
        switch (form)
        {
            case Form::library:
                for (size_t i = 0; i < xs.size(); ++i)
                    ys[i] = Function::library (xs[i]);
                break;
            case Form::scalar:
                for (size_t i = 0; i < xs.size(); ++i)
                    ys[i] = Function::fast (xs[i]);
                break;
            case Form::sse2:
                (fastmath::sse2Blocks.*subject.block) (xs.data(), ys.data(), (int) xs.size());
                break;
            case Form::avx2:
                (fastmath::avx2Blocks.*subject.block) (xs.data(), ys.data(), (int) xs.size());
                break;
        }
        benchmark::DoNotOptimize (ys.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * (int64_t) xs.size());
}

template <typename T, typename Make>
Subject<T> subject (void (*fastmath::BlockFunctions::*block) (const T*, T*, int) noexcept, Make make)
{
    std::mt19937 random (3);
    std::vector<T> xs (blockSize);
    for (int i = 0; i < blockSize; ++i)
        xs[(size_t) i] = make (i, random);
    return { xs, block };
}

float uniformFloat (std::mt19937& random, float lo, float hi)
{
    return std::uniform_real_distribution<float> (lo, hi) (random);
}

using B = fastmath::BlockFunctions;

// The tape echo's saturation: signal plus feedback, mostly within +-2.
const auto tanhSubject =
    subject<float> (&B::tanh, [] (int, auto& r) { return uniformFloat (r, -2.0f, 2.0f); });

// The filter's cutoff in octaves, an LFO sweeping two octaves around 1 kHz.
const auto exp2fSubject = subject<float> (
    &B::exp2, [] (int i, auto&) { return 9.97f + 2.0f * (float) std::sin (twoPi * i / blockSize); });

// Cutoffs in Hz, spread evenly in octaves over the filter's range.
const auto log2fSubject = subject<float> (&B::log2, [] (int, auto& r)
                                          { return 20.0f * std::exp2 (uniformFloat (r, 0.0f, 9.97f)); });

// Note offsets in octaves, with a vibrato.
const auto exp2Subject = subject<double> (&B::exp2Double, [] (int i, auto&)
                                          { return -0.75 + 0.01 * std::sin (twoPi * i / 64.0); });

// An LFO at 5 Hz and 48 kHz: 2 pi times its phase.
const auto sinSubject =
    subject<double> (&B::sin, [] (int i, auto&) { return twoPi * (0.3 + i * 5.0 / 48000.0); });

// Filter coefficients at 48 kHz: pi times cutoffs spread in octaves from 20 Hz to 20 kHz.
const auto tanSubject = subject<double> (
    &B::tan, [] (int, auto& r)
    { return 3.141592653589793 / 48000.0 * 20.0 * std::exp2 (uniformFloat (r, 0.0f, 9.97f)); });

struct Tanh
{
    static float library (float x) { return std::tanh (x); }
    static float fast (float x) { return fastmath::tanh (x); }
};

struct Exp2f
{
    static float library (float x) { return std::exp2 (x); }
    static float fast (float x) { return fastmath::exp2 (x); }
};

struct Log2f
{
    static float library (float x) { return std::log2 (x); }
    static float fast (float x) { return fastmath::log2 (x); }
};

struct Exp2
{
    static double library (double x) { return std::exp2 (x); }
    static double fast (double x) { return fastmath::exp2 (x); }
};

struct Sin
{
    static double library (double x) { return std::sin (x); }
    static double fast (double x) { return fastmath::sin (x); }
};

struct Tan
{
    static double library (double x) { return std::tan (x); }
    static double fast (double x) { return fastmath::tan (x); }
};

void BM_FastMathTanh (benchmark::State& state, Form form)
{
    run<Tanh> (state, tanhSubject, form);
}
void BM_FastMathExp2f (benchmark::State& state, Form form)
{
    run<Exp2f> (state, exp2fSubject, form);
}
void BM_FastMathLog2f (benchmark::State& state, Form form)
{
    run<Log2f> (state, log2fSubject, form);
}
void BM_FastMathExp2 (benchmark::State& state, Form form)
{
    run<Exp2> (state, exp2Subject, form);
}
void BM_FastMathSin (benchmark::State& state, Form form)
{
    run<Sin> (state, sinSubject, form);
}
void BM_FastMathTan (benchmark::State& state, Form form)
{
    run<Tan> (state, tanSubject, form);
}
} // namespace

BENCHMARK_CAPTURE (BM_FastMathTanh, library, Form::library);
BENCHMARK_CAPTURE (BM_FastMathTanh, scalar, Form::scalar);
BENCHMARK_CAPTURE (BM_FastMathTanh, sse2, Form::sse2);
BENCHMARK_CAPTURE (BM_FastMathTanh, avx2, Form::avx2);
BENCHMARK_CAPTURE (BM_FastMathExp2f, library, Form::library);
BENCHMARK_CAPTURE (BM_FastMathExp2f, scalar, Form::scalar);
BENCHMARK_CAPTURE (BM_FastMathExp2f, sse2, Form::sse2);
BENCHMARK_CAPTURE (BM_FastMathExp2f, avx2, Form::avx2);
BENCHMARK_CAPTURE (BM_FastMathLog2f, library, Form::library);
BENCHMARK_CAPTURE (BM_FastMathLog2f, scalar, Form::scalar);
BENCHMARK_CAPTURE (BM_FastMathLog2f, sse2, Form::sse2);
BENCHMARK_CAPTURE (BM_FastMathLog2f, avx2, Form::avx2);
BENCHMARK_CAPTURE (BM_FastMathExp2, library, Form::library);
BENCHMARK_CAPTURE (BM_FastMathExp2, scalar, Form::scalar);
BENCHMARK_CAPTURE (BM_FastMathExp2, sse2, Form::sse2);
BENCHMARK_CAPTURE (BM_FastMathExp2, avx2, Form::avx2);
BENCHMARK_CAPTURE (BM_FastMathSin, library, Form::library);
BENCHMARK_CAPTURE (BM_FastMathSin, scalar, Form::scalar);
BENCHMARK_CAPTURE (BM_FastMathSin, sse2, Form::sse2);
BENCHMARK_CAPTURE (BM_FastMathSin, avx2, Form::avx2);
BENCHMARK_CAPTURE (BM_FastMathTan, library, Form::library);
BENCHMARK_CAPTURE (BM_FastMathTan, scalar, Form::scalar);
BENCHMARK_CAPTURE (BM_FastMathTan, sse2, Form::sse2);
BENCHMARK_CAPTURE (BM_FastMathTan, avx2, Form::avx2);
