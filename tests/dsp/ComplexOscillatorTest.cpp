/*
 * Drives a two-oscillator voice sample by sample and checks pitch, ratio lock, through-zero FM,
 * phase modulation, wave folding, sync and output selection. Most tests set up a Voice, patch
 * inputs, tick it and then read either the frame or the phases left in its state. The fold tests
 * call ComplexOscillator::fold directly on a prepared state and compare it with a reference curve
 * built here. Phases are counted in cycles from 0 to 1 and increments in cycles per sample, so
 * many expected values are a frequency divided by the 48 kHz rate.
 */
#include "dsp/ComplexOscillator.h"

#include "dsp/Waveforms.h"
#include "support/AllocationCounter.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace nodewharf;
namespace io = complexOscillatorModule;

namespace
{
constexpr double rate = 48000.0;
constexpr double twoPi = 6.283185307179586476925286766559;

// Note 69 is 440 Hz and twelve notes double it, so note 60 gives about 261.63 Hz.
double noteHz (double note)
{
    return 440.0 * std::exp2 ((note - 69.0) / 12.0);
}

/** One voice with everything the engine keeps beside it, at 48 kHz, with the default settings. */
struct Voice
{
    // Preparing in the constructor means that no test can tick an unprepared state.
    Voice() { complexOscillatorPrepare (state, rate); }

    ComplexOscillatorFrame tick()
    {
        return complexOscillatorTick (state, phaseModulator, syncHigh, caches, settings, inputs, rate);
    }

    // The bit marks the input as connected and stays set, so tests patch once and afterwards write
    // only to values. A value written without its bit counts as unpatched.
    void patch (int input, float value)
    {
        inputs.patched |= 1u << input;
        inputs.values[(size_t) input] = value;
    }

    /** Frequency in Hz of the modulator over `samples` ticks, from its unwrapped phase. */
    double modulatorHz (int samples)
    {
        double cycles = 0.0;
        for (int i = 0; i < samples; ++i)
        {
            const double before = state.modulatorPhase;
            tick();
            const double step = state.modulatorPhase - before;
            // A negative step means the phase wrapped: 0.95 to 0.10 is -0.85, so 0.15 of a cycle.
            // This holds only while the modulator runs forward by less than one cycle per sample.
            cycles += step < 0.0 ? step + 1.0 : step;
        }
        return cycles / samples * rate;
    }

    ComplexOscillatorState state;
    PhaseModulatorState phaseModulator;
    bool syncHigh = false;
    ComplexOscillatorCaches caches;
    ComplexOscillatorSettings settings;
    ComplexOscillatorInputs inputs;
};

/** Rising zero crossings per second of one output over `samples` ticks. */
double crossingsHz (Voice& voice, int output, int samples)
{
    int crossings = 0;
    float previous = voice.tick().outputs[(size_t) output];
    for (int i = 1; i < samples; ++i)
    {
        const float v = voice.tick().outputs[(size_t) output];
        if (previous < 0.0f && v >= 0.0f)
            ++crossings;
        previous = v;
    }
    return crossings * rate / samples;
}

// The fold curve drawn directly from its slopes, to check the state's running version against.
double foldCurveReference (double u)
{
    const double a = std::abs (u);
    const double segments[][3] = {
        // from, to, slope
        { 0.0, 1.0, 1.0 },           { 1.0, 3.0, -1.0 },        { 3.0, 4.99, 1.027027027 },
        { 4.99, 6.8, -1.066176342 }, { 6.8, 9.1, 0.878088078 }, { 9.1, 1.0e9, -0.334278057 },
    };
    // Each segment adds its slope times the part of |u| that falls inside it. For u = 4.99 that is
    // 1 - 2 + 1.99 * 1.027 = 1.0438. Negative u mirrors the result, so the curve is odd.
    double y = 0.0;
    for (const auto& s : segments)
        y += s[2] * std::clamp (a - s[0], 0.0, s[1] - s[0]);
    return u < 0.0 ? -y : y;
}

/** Share of a signal's energy that lies off the harmonics of bin `fundamentalBin`: the aliases. */
double inharmonicShare (const std::vector<float>& signal, int fundamentalBin)
{
    constexpr int order = 12, size = 1 << order;
    juce::dsp::FFT fft (order);
    // JUCE's frequency-only transform works in place and needs room for twice the transform size;
    // the magnitudes come back at the front.
    std::vector<float> data (2 * size, 0.0f);
    // The Hann window confines each partial to a few bins, which is why two bins either side of a
    // harmonic still count as harmonic below.
    for (int i = 0; i < size; ++i)
        data[(size_t) i] = signal[(size_t) i] * (float) (0.5 - 0.5 * std::cos (twoPi * i / size));
    fft.performFrequencyOnlyForwardTransform (data.data());

    double harmonic = 0.0, other = 0.0;
    for (int bin = 1; bin < size / 2; ++bin)
    {
        const double energy = (double) data[(size_t) bin] * data[(size_t) bin];
        // With the fundamental on bin 197, bin 395 is nearest to 394 and counts as harmonic, while
        // bin 300 is 94 bins away from 394 and counts as an alias. Bins nearest to 0 belong to no
        // harmonic.
        const int nearest = (int) std::lround ((double) bin / fundamentalBin) * fundamentalBin;
        (std::abs (bin - nearest) <= 2 && nearest > 0 ? harmonic : other) += energy;
    }
    return other / (harmonic + other);
}
} // namespace

TEST (ComplexOscillator, UnpatchedDefaultsPlayMiddleCWithTheModulatorAnOctaveBelow)
{
    Voice voice;
    EXPECT_NEAR (crossingsHz (voice, io::sine, 48000), noteHz (60), 1.5);

    Voice modulator;
    EXPECT_NEAR (crossingsHz (modulator, io::cvMod, 48000), noteHz (48), 1.5);

    Voice levels;
    // The low and high marks start at the opposite extremes so that the first sample replaces
    // them.
    float sinePeak = 0.0f, cvLow = 1.0f, cvHigh = -1.0f;
    ComplexOscillatorFrame frame;
    for (int i = 0; i < 2000; ++i)
    {
        frame = levels.tick();
        sinePeak = std::max (sinePeak, std::abs (frame.outputs[io::sine]));
        cvLow = std::min (cvLow, frame.outputs[io::cvMod]);
        cvHigh = std::max (cvHigh, frame.outputs[io::cvMod]);
        // MOD is the same wave as CV MOD at audio level, scaled by the 0.4 that is also the sine's
        // peak.
        EXPECT_FLOAT_EQ (frame.outputs[io::mod], 0.4f * frame.outputs[io::cvMod]);
    }
    EXPECT_NEAR (sinePeak, 0.4f, 1e-3);
    EXPECT_NEAR (cvLow, -1.0f, 1e-2);
    EXPECT_NEAR (cvHigh, 1.0f, 1e-2);

    EXPECT_FLOAT_EQ (frame.carrierSemitones, 0.0f);
    EXPECT_FLOAT_EQ (frame.modulatorSemitones, -12.0f);
    EXPECT_FLOAT_EQ (frame.order, 0.2f);
    EXPECT_FLOAT_EQ (frame.index, 0.25f);
}

TEST (ComplexOscillator, ModulatorFollowsItsRangeAndPitchInputs)
{
    // NaN marks an unpatched input because each ordinary number is a valid note; it has to be
    // tested with isnan, as NaN never compares equal to itself.
    struct Case
    {
        const char* what;
        int range;
        float pitch, modPitch; // notes; NaN leaves the input unpatched
        float modTune;
        double expectHz;
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    // In the audio range Mod Tune adds to the carrier's note (72 - 12 = 60) or, if patched, to MOD
    // P (50 + 7 = 57). Ratio lock turns 8 semitones, a ratio of 1.587, into 2. Note 160 would be
    // about 84 kHz, so the step is held at 0.45, or 21600 Hz.
    const Case cases[] = {
        { "audio follows the carrier", complexOscillatorRange::audio, 72.0f, none, -12.0f, noteHz (60) },
        { "audio with MOD P", complexOscillatorRange::audio, 72.0f, 50.0f, 7.0f, noteHz (57) },
        { "low sits at 60 + Mod Tune, nine octaves down", complexOscillatorRange::low, none, none, -12.0f,
          noteHz (48) / 512.0 },
        { "low ignores the carrier's pitch", complexOscillatorRange::low, 84.0f, none, 0.0f,
          noteHz (60) / 512.0 },
        { "low with MOD P", complexOscillatorRange::low, none, 72.0f, 0.0f, noteHz (72) / 512.0 },
        { "ratio lock an octave below", complexOscillatorRange::ratioLock, none, none, -12.0f,
          noteHz (60) / 2.0 },
        { "ratio lock rounds a minor sixth to twice", complexOscillatorRange::ratioLock, none, none, 8.0f,
          noteHz (60) * 2.0 },
        { "the modulator step is held to 0.45", complexOscillatorRange::audio, none, 160.0f, 0.0f,
          0.45 * rate },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Voice voice;
        voice.settings.range = c.range;
        voice.inputs.modTune = c.modTune;
        if (! std::isnan (c.pitch))
            voice.patch (io::pitch, c.pitch);
        if (! std::isnan (c.modPitch))
            voice.patch (io::modPitch, c.modPitch);
        EXPECT_NEAR (voice.modulatorHz (24000), c.expectHz, c.expectHz * 1e-6);
    }
}

TEST (ComplexOscillator, RatioLockPicksWholeRatiosWithinTheCarrierLimit)
{
    struct Case
    {
        const char* what;
        double carrier, ratio, expectMultiple;
    };
    // Below unison the whole number is in the divisor: 1 / 0.3 = 3.33 gives a third. The carrier
    // limits the multiple, since 3 * 0.15 = 0.45 is still allowed but 3 * 0.2 = 0.6 is not,
    // leaving 2. The multiples stay between 1/8 and 8.
    const Case cases[] = {
        { "2.6 times locks to 3", 0.01, 2.6, 3.0 },
        { "2.6 times still 3 at 0.15", 0.15, 2.6, 3.0 },
        { "3 times at 0.2 is held to 2", 0.2, 3.0, 2.0 },
        { "0.3 times locks to a third", 0.01, 0.3, 1.0 / 3.0 },
        { "in unison", 0.01, 1.0, 1.0 },
        { "20 times is held to 8", 0.001, 20.0, 8.0 },
        { "a hundredth is held to an eighth", 0.01, 0.01, 1.0 / 8.0 },
        { "just below unison", 0.01, 0.9, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ComplexOscillatorState state;
        complexOscillatorPrepare (state, rate);
        // The function takes increments, not ratios, so the wished ratio is multiplied by the
        // carrier's step first.
        EXPECT_NEAR (ComplexOscillator::lockedModulatorIncrement (state, c.carrier, c.carrier * c.ratio),
                     c.carrier * c.expectMultiple, 1e-15);
    }
}

TEST (ComplexOscillator, EnteringRatioLockStartsTheModulatorInStepWithTheCarrier)
{
    Voice voice;
    // 12.3 semitones is a ratio of about 2.035. Running free, the modulator drifts some 0.15
    // cycles away from twice the carrier in 777 samples, so there is a real offset for the lock to
    // remove.
    voice.inputs.modTune = 12.3f;
    for (int i = 0; i < 777; ++i)
        voice.tick();
    EXPECT_GT (std::abs (voice.state.modulatorPhase - std::fmod (2.0 * voice.state.carrierPhase, 1.0)), 1e-3);

    voice.settings.range = complexOscillatorRange::ratioLock;
    for (int i = 0; i < 5000; ++i)
    {
        // The phases must agree from the very first locked tick, so entering the lock has to
        // realign the modulator, not merely correct its rate.
        voice.tick();
        const double expect = std::fmod (2.0 * voice.state.carrierPhase, 1.0);
        // Compare on the circle: one may sit a rounding error below 1 while the other wrapped to 0.
        const double apart = std::abs (voice.state.modulatorPhase - expect);
        ASSERT_LT (std::min (apart, 1.0 - apart), 1e-9) << "sample " << i;
    }
}

TEST (ComplexOscillator, ThroughZeroFmHaltsOrReversesTheCarrier)
{
    // The triangle modulator starts at -1, so the first sample shows the deepest downward swing.
    struct Case
    {
        const char* what;
        float index, fmDepth, fm;
        bool fmPatched;
        double expectSteps;
    };
    // At full depth the carrier's step is scaled by 1 - 2 * index on this first sample: 0.5 gives
    // 0 and 1 gives -1. The FM input adds its value, held to -4 at the bottom, so -10 still ends
    // at 1 - 4 = -3.
    const Case cases[] = {
        { "no FM runs forward", 0.25f, 0.0f, 0.0f, false, 1.0 },
        { "index 0.5 halts the carrier", 0.5f, 1.0f, 0.0f, false, 0.0 },
        { "index 1 runs it backwards at its rate", 1.0f, 1.0f, 0.0f, false, -1.0 },
        { "ext FM -4 runs it backwards at three times", 0.0f, 1.0f, -4.0f, true, -3.0 },
        { "ext FM is limited to -4", 0.0f, 0.0f, -10.0f, true, -3.0 },
        { "ext FM forward", 0.0f, 0.0f, 1.5f, true, 2.5 },
        { "unpatched FM adds nothing", 0.0f, 0.0f, 3.0f, false, 1.0 },
    };
    const double ci = noteHz (60) / rate;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Voice voice;
        voice.settings.index = c.index;
        voice.settings.fmDepth = c.fmDepth;
        // Written even when the case leaves FM unpatched, so the last case proves that the patched
        // bit decides and not the value.
        voice.inputs.values[io::fm] = c.fm;
        if (c.fmPatched)
            voice.patch (io::fm, c.fm);
        voice.tick();
        // A backward step from phase 0 wraps to just below 1. With a step of about 0.00545, three
        // steps back end near 0.98365.
        const double expect = c.expectSteps < 0.0 ? 1.0 + c.expectSteps * ci : c.expectSteps * ci;
        EXPECT_NEAR (voice.state.carrierPhase, expect, 1e-6 * ci);
        EXPECT_LT (voice.state.carrierPhase, 1.0);
    }
}

TEST (ComplexOscillator, PhaseModulationMovesOnlyTheReadPosition)
{
    Voice modulated, plain;
    modulated.patch (io::pm, 0.5f); // a quarter cycle ahead: the sine reads as a cosine
    for (int i = 0; i < 1000; ++i)
    {
        // Read before the tick, because a frame is computed at the phase from before the carrier
        // advances.
        const double phase = plain.state.carrierPhase;
        const auto frame = modulated.tick();
        plain.tick();
        ASSERT_NEAR (frame.outputs[io::sine], 0.4 * std::cos (twoPi * phase), 1e-5) << "sample " << i;
        // Exact equality: phase modulation must not feed back into the accumulated phase, or the
        // pitch would drift.
        ASSERT_EQ (modulated.state.carrierPhase, plain.state.carrierPhase) << "sample " << i;
    }
}

TEST (ComplexOscillator, CarrierPhaseStaysInOneCycleUnderDeepFm)
{
    Voice voice;
    voice.settings.fmDepth = 1.0f;
    voice.settings.index = 1.0f;
    voice.settings.modWave = complexOscillatorShape::square;
    // Patched here once to set the bit; the loop then changes only the value.
    voice.patch (io::fm, 0.0f);
    // Note 120 steps about 0.174 cycles per sample, and an FM input swinging between -4 and 4
    // alone asks for -3 to 5 times that, so the phase wraps often and in both directions.
    voice.patch (io::pitch, 120.0f);
    for (int i = 0; i < 20000; ++i)
    {
        voice.inputs.values[io::fm] = 4.0f * (float) std::sin (i * 0.013);
        voice.tick();
        ASSERT_GE (voice.state.carrierPhase, 0.0);
        // Exactly 1.0 is allowed: adding 1 to a tiny negative phase such as -1e-17 rounds to 1.0
        // in double.
        ASSERT_LE (voice.state.carrierPhase, 1.0);
    }
}

TEST (ComplexOscillator, SlowFoldTracesTheFoldCurve)
{
    // With the DC blocker held still, a slow ramp reads the curve at the middle of each step.
    struct Case
    {
        const char* what;
        float x, symmetry;
    };
    const Case cases[] = {
        { "identity up to 1", 0.1f, 0.0f },
        { "back to -1 at 3", 0.3f, 0.0f },
        { "up again at 4.99", 0.499f, 0.0f },
        { "down at 6.8", 0.68f, 0.0f },
        { "up at 9.1", 0.91f, 0.0f },
        { "full drive", 1.0f, 0.0f },
        { "symmetry shifts the drive", 0.15f, 1.0f },
        { "negative drive folds alike", -0.77f, -0.4f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ComplexOscillatorState state;
        complexOscillatorPrepare (state, rate);
        // A coefficient of 0 keeps the DC level where prepare left it, so the output can be
        // compared with the bare curve.
        state.dcCoefficient = 0.0f;
        // The drive moves by at most 10 / 50000 = 0.0002 per step, so averaging the curve over a
        // step stays well within the tolerance.
        const int steps = 50000;
        float y = 0.0f;
        for (int i = 0; i <= steps; ++i)
            y = ComplexOscillator::fold (state, c.x * (float) i / steps, 1.0f, c.symmetry);
        // At amount 1 the drive is 10 * x + 1.5 * symmetry. For x = 0.15 and symmetry 1 that is 3,
        // a corner of the curve.
        EXPECT_NEAR (y, foldCurveReference (10.0 * c.x + 1.5 * c.symmetry), 1e-3);
    }
    // These four check the reference itself at its corners, so an error in the segment table
    // cannot pass unnoticed.
    EXPECT_NEAR (foldCurveReference (3.0), -1.0, 1e-9);
    EXPECT_NEAR (foldCurveReference (4.99), 1.0438, 1e-4);
    EXPECT_NEAR (foldCurveReference (6.8), -0.8860, 1e-4);
    EXPECT_NEAR (foldCurveReference (9.1), 1.1336, 1e-4);
}

TEST (ComplexOscillator, FoldAmountZeroPassesTheInputAndKeepsItsHistory)
{
    ComplexOscillatorState state;
    complexOscillatorPrepare (state, rate);
    // Folding first leaves a history and a DC level behind, which the zero-amount calls then have
    // to deal with.
    for (int i = 0; i < 300; ++i)
        ComplexOscillator::fold (state, (float) std::sin (i * 0.05), 0.8f, 0.3f);

    // The first call at 0 still moves the history on; from then on the input passes untouched.
    for (const float x : { 0.42f, -0.9f, 1.0f, 0.0f, 0.25f })
    {
        SCOPED_TRACE (x);
        EXPECT_EQ (ComplexOscillator::fold (state, x, 0.0f, 0.3f), x);
        // At amount 0 the drive is the input itself. Keeping it current lets the fold resume from
        // the true last sample when the amount rises again.
        EXPECT_EQ (state.foldLastDrive, (double) x);
        EXPECT_EQ (state.foldLastInput, x);
    }
    // Near 0 the curve is the identity, whose antiderivative is x * x / 2; for the last input,
    // 0.25, that is 0.03125.
    EXPECT_DOUBLE_EQ (state.foldLastAntiderivative, 0.5 * 0.25 * 0.25);

    // The DC blocker relaxes towards 0 meanwhile.
    const float dcBefore = std::abs (state.dcLevel);
    // One second at the blocker's 4 Hz corner shrinks the level by exp(-25), far below the bound.
    for (int i = 0; i < 48000; ++i)
        ComplexOscillator::fold (state, 0.25f, 0.0f, 0.3f);
    EXPECT_LT (std::abs (state.dcLevel), 1e-6f + 1e-3f * dcBefore);
}

TEST (ComplexOscillator, FirstFoldWithoutHistoryUsesTheCurveItself)
{
    ComplexOscillatorState state;
    complexOscillatorPrepare (state, rate);
    // The fold normally divides a difference of antiderivatives by the change in drive, which
    // needs a previous sample. Without one it has to evaluate the curve directly. The blocker's
    // coefficient is about 0.0005 at 48 kHz, so its first step stays under the tolerance.
    const float y = ComplexOscillator::fold (state, 0.5f, 1.0f, 0.0f);
    // Only the DC blocker's first small step separates it from f(5).
    EXPECT_NEAR (y, foldCurveReference (5.0), 1e-3);
}

TEST (ComplexOscillator, BarelyFoldedInputComesOutInTime)
{
    // The fold lags by half a sample; the difference is taken against the input delayed alike, so a slight
    // fold of a 5 kHz sine still lines up with the input instead of trailing it.
    ComplexOscillatorState state;
    complexOscillatorPrepare (state, rate);
    double largestError = 0.0;
    for (int i = 0; i < 4800; ++i)
    {
        const float x = 0.9f * (float) std::sin (twoPi * 5000.0 * i / rate);
        const float y = ComplexOscillator::fold (state, x, 0.001f, 0.0f);
        // The first samples are skipped because the delayed input has no full history yet. Half a
        // sample at 5 kHz is 18.75 degrees, so a trailing output would be wrong by up to about
        // 0.29, well over the 0.02 allowed.
        if (i > 10)
            largestError = std::max (largestError, (double) std::abs (y - x));
    }
    EXPECT_LT (largestError, 0.02);
}

TEST (ComplexOscillator, FoldTakesOutTheDcOfAnAsymmetricFold)
{
    ComplexOscillatorState state;
    complexOscillatorPrepare (state, rate);
    const double hz = 220.0;
    double foldedMean = 0.0, curveMean = 0.0;
    // Two seconds let the 4 Hz blocker settle. The measured second holds exactly 220 cycles, so
    // the sine itself averages to 0 and any mean comes from the fold.
    const int settle = 96000, measure = 48000;
    for (int i = 0; i < settle + measure; ++i)
    {
        const float x = (float) std::sin (twoPi * hz * i / rate);
        const float y = ComplexOscillator::fold (state, x, 0.6f, 0.7f);
        ASSERT_TRUE (std::isfinite (y));
        if (i >= settle)
        {
            foldedMean += y;
            // The general drive: amount 0.6 scales the input by 6.4 and symmetry 0.7 shifts it by
            // 0.63.
            curveMean += foldCurveReference ((9.0 * 0.6 + 1.0) * x + 1.5 * 0.6 * 0.7);
        }
    }
    // Makes sure the bare curve does have an offset here; otherwise the check below would prove
    // nothing.
    EXPECT_GT (std::abs (curveMean / measure), 0.05);
    EXPECT_LT (std::abs (foldedMean / measure), 0.005);
}

TEST (ComplexOscillator, AntiAliasedFoldAliasesLessThanTheCurveAlone)
{
    // A sine on bin 197 of 4096 (about 2.3 kHz) folded hard: the naive curve mirrors its many harmonics
    // back below Nyquist, the anti-aliased fold much less.
    const int bin = 197, size = 4096;
    ComplexOscillatorState state;
    complexOscillatorPrepare (state, rate);
    std::vector<float> folded, naive;
    for (int i = 0; i < 2 * size; ++i)
    {
        const float x = (float) std::sin (twoPi * bin * i / size);
        const float y = ComplexOscillator::fold (state, x, 1.0f, 0.0f);
        // The first 4096 samples only let the fold's history and DC blocker settle.
        if (i >= size)
        {
            folded.push_back (y);
            naive.push_back ((float) foldCurveReference (10.0 * x));
        }
    }
    EXPECT_LT (inharmonicShare (folded, bin), 0.5 * inharmonicShare (naive, bin));
}

TEST (ComplexOscillator, FastPhaseMotionFadesTheFoldOut)
{
    // With Order 0 and no AM, OUT is the folded sine; once PM pushes the effective increment to 0.35 or
    // more it is the plain sine.
    struct Case
    {
        const char* what;
        float pmSwing;
        bool expectFolded;
    };
    const Case cases[] = {
        { "PM held still folds", 0.0f, true },
        { "slow PM still folds", 0.02f, true },
        { "PM jumping 0.4 cycles a sample is plain", 0.8f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Voice voice;
        voice.settings.fold = 1.0f;
        voice.settings.order = 0.0f;
        voice.patch (io::pm, 0.0f);
        // Sets a previous PM value before the comparison begins, so that the first compared sample
        // already contains a jump.
        voice.tick();
        double largestDifference = 0.0;
        for (int i = 1; i < 400; ++i)
        {
            // PM alternates between 0 and the swing. One unit is half a cycle, so 0.8 moves the
            // read position by 0.4 cycles on every sample, alternately forward and backward; both
            // directions must count as fast.
            voice.inputs.values[io::pm] = i % 2 == 0 ? 0.0f : c.pmSwing;
            const auto frame = voice.tick();
            const double difference = std::abs (frame.outputs[io::out] - frame.outputs[io::sine]);
            largestDifference = std::max (largestDifference, difference);
        }
        if (c.expectFolded)
            EXPECT_GT (largestDifference, 0.1);
        else
            EXPECT_EQ (largestDifference, 0.0);
    }
}

TEST (ComplexOscillator, OnlyReadOutputsAreComputedAndTheFoldRunsRegardless)
{
    struct Case
    {
        const char* what;
        uint32_t needed;
        bool display;
        bool expectOut, expectSquare;
    };
    // Each bit of the mask stands for one output, and an output that is not needed reads as 0. The
    // display forces the square to be computed even though its bit is clear.
    const Case cases[] = {
        { "everything", ~0u, false, true, true },
        { "only SIN", 1u << io::sine, false, false, false },
        { "OUT alone", 1u << io::out, false, true, false },
        { "the display needs SQR", 1u << io::sine, true, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Voice voice;
        voice.inputs.neededOutputs = c.needed;
        voice.inputs.displayActive = c.display;
        bool outSounded = false, squareSounded = false;
        for (int i = 0; i < 500; ++i)
        {
            const auto frame = voice.tick();
            outSounded = outSounded || frame.outputs[io::out] != 0.0f;
            squareSounded = squareSounded || frame.outputs[io::square] != 0.0f;
        }
        EXPECT_EQ (outSounded, c.expectOut);
        EXPECT_EQ (squareSounded, c.expectSquare);
    }

    // Once OUT is read again it continues exactly as if it had been read all along.
    Voice always, later;
    always.settings.fold = 0.9f;
    later.settings.fold = 0.9f;
    later.inputs.neededOutputs = 1u << io::sine;
    for (int i = 0; i < 2000; ++i)
    {
        // For the first 1000 samples OUT goes unread in one voice. The fold's history and DC level
        // must advance all the same, or the outputs would differ once it is read again.
        if (i == 1000)
            later.inputs.neededOutputs = ~0u;
        const auto a = always.tick(), b = later.tick();
        if (i >= 1000)
        {
            ASSERT_EQ (a.outputs[io::out], b.outputs[io::out]) << "sample " << i;
        }
    }
}

TEST (ComplexOscillator, SyncRestartsBothPhasesOnRisingEdgesOnly)
{
    Voice voice, fresh;
    voice.patch (io::sync, 0.0f);
    voice.settings.fold = 0.7f;
    fresh.settings.fold = 0.7f;
    for (int i = 0; i < 333; ++i)
        voice.tick();

    // The fold starts without history too; only the DC blocker carries on.
    fresh.state.dcLevel = voice.state.dcLevel;
    voice.inputs.values[io::sync] = 1.0f;
    // The reset has to come before the outputs are computed, since the sample on the edge itself
    // must equal a new voice's first sample.
    const auto synced = voice.tick();
    const auto first = fresh.tick();
    EXPECT_EQ (synced.outputs[io::out], first.outputs[io::out]);
    EXPECT_EQ (synced.outputs[io::sine], first.outputs[io::sine]);
    EXPECT_EQ (synced.outputs[io::cvMod], first.outputs[io::cvMod]);
    EXPECT_EQ (voice.state.carrierPhase, fresh.state.carrierPhase);
    EXPECT_EQ (voice.state.modulatorPhase, fresh.state.modulatorPhase);

    // Held high, it runs on.
    for (int i = 0; i < 100; ++i)
    {
        voice.tick();
        fresh.tick();
    }
    EXPECT_EQ (voice.state.carrierPhase, fresh.state.carrierPhase);
    // Guards against both phases matching only because a high sync input holds them at 0.
    EXPECT_NE (voice.state.carrierPhase, 0.0);
}

TEST (ComplexOscillator, SettingsRoundOnlyTheChoices)
{
    struct Case
    {
        const char* what;
        float wave, range;
        int expectWave, expectRange;
    };
    // Ties round to the even neighbour, so 2.5 and 1.5 both become 2 and 0.5 becomes 0. Values
    // outside are held to the last or first choice: 7 becomes 3 and -3 becomes 0.
    const Case cases[] = {
        { "whole choices", 2.0f, 1.0f, 2, 1 },
        { "halves go to even", 2.5f, 0.5f, 2, 0 },
        { "other halves", 1.5f, 1.5f, 2, 2 },
        { "beyond the choices", 7.0f, -3.0f, 3, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The order of this array is the contract with settingsFromModule. The values differ from
        // one another so that two swapped positions would show. Positions 0, 4 and 11 are not
        // among the settings checked below.
        const float parameters[] = { 3.0f,    0.37f, -0.45f, 0.61f, -12.0f, c.wave,
                                     c.range, 0.33f, 0.2f,   0.55f, 0.1f,   1.0f };
        const auto s = ComplexOscillator::settingsFromModule (parameters);
        EXPECT_EQ (s.modWave, c.expectWave);
        EXPECT_EQ (s.range, c.expectRange);
        EXPECT_EQ (s.fold, 0.37f);
        EXPECT_EQ (s.symmetry, -0.45f);
        EXPECT_EQ (s.order, 0.61f);
        EXPECT_EQ (s.index, 0.33f);
        EXPECT_EQ (s.fmDepth, 0.2f);
        EXPECT_EQ (s.timbreDepth, 0.55f);
        EXPECT_EQ (s.amDepth, 0.1f);
    }
}

TEST (ComplexOscillator, ControlInputsAddToTheSettingsWithinTheirRanges)
{
    struct Case
    {
        const char* what;
        int input;
        float value;
        // A pointer to member lets each row name the frame field it checks, so one loop serves all
        // four inputs.
        float ComplexOscillatorFrame::*shown;
        float expect;
    };
    const Case cases[] = {
        // The triangle's first sample is -1, which Fold Mod subtracts.
        { "FOLD adds", io::foldCv, 0.5f, &ComplexOscillatorFrame::fold, 0.28f + 0.5f - 0.35f * 0.25f },
        { "SYM is limited", io::symmetryCv, 3.0f, &ComplexOscillatorFrame::symmetry, 1.0f },
        { "ORDER is limited below", io::orderCv, -2.0f, &ComplexOscillatorFrame::order, 0.0f },
        { "INDEX adds", io::indexCv, 0.5f, &ComplexOscillatorFrame::index, 0.75f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Voice voice;
        voice.patch (c.input, c.value);
        EXPECT_NEAR (voice.tick().*c.shown, c.expect, 1e-6);
    }
}

TEST (ComplexOscillator, PrepareGuardsTheRate)
{
    struct Case
    {
        const char* what;
        double rate, expectRate;
    };
    // NaN compares false with everything, so a plain test for a rate at or below zero would let it
    // through.
    const Case cases[] = {
        { "48 kHz", 48000.0, 48000.0 },
        { "zero", 0.0, 44100.0 },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), 44100.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ComplexOscillatorState state;
        // Dirtied on purpose: prepare has to reset a state already in use, not just fill in a new
        // one.
        state.carrierPhase = 0.7;
        state.foldStarted = true;
        complexOscillatorPrepare (state, c.rate);
        EXPECT_EQ (state.carrierPhase, 0.0);
        EXPECT_FALSE (state.foldStarted);
        // The blocker is a one-pole filter at 4 Hz whose coefficient depends on the rate, about
        // 0.00052 at 48 kHz.
        const double fourHertz = 2.0 * 3.14159265358979 * 4.0 / c.expectRate;
        EXPECT_FLOAT_EQ (state.dcCoefficient, (float) (1.0 - std::exp (-fourHertz)));
    }
}

TEST (ComplexOscillator, SeededRandomSettingsStayFiniteAndBoundedWithoutAllocating)
{
    std::mt19937 random (20240611);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f), bipolar (-1.0f, 1.0f);
    // Counting starts before the voices are made, so their construction and preparation may not
    // allocate either.
    test::AllocationCounter allocations;
    for (int run = 0; run < 40; ++run)
    {
        Voice voice;
        // Braced initialisation draws these from left to right, which keeps the seeded runs
        // repeatable. The two remainders cover the four modulator waves and the three ranges.
        voice.settings = { unit (random),        bipolar (random),     unit (random),
                           (int) (random() % 4), (int) (random() % 3), unit (random),
                           unit (random),        unit (random),        unit (random) };
        voice.inputs.tune = 48.0f * bipolar (random);
        voice.inputs.modTune = 48.0f * bipolar (random);
        voice.inputs.externalFm = bipolar (random);
        voice.inputs.displayActive = true;
        // About half of the inputs are connected. The loop below writes to the values of unpatched
        // ones too, which must then have no effect beyond being ignored.
        for (int input = 0; input < io::inputCount; ++input)
            if (random() % 2 == 0)
                voice.patch (input, 0.0f);

        const float pitch = 30.0f + 100.0f * unit (random);
        for (int i = 0; i < 2000; ++i)
        {
            voice.inputs.values[io::pitch] = pitch;
            voice.inputs.values[io::modPitch] = pitch - 5.0f;
            // Reaches past the limit of 4, so the clamp on the FM input is exercised as well.
            voice.inputs.values[io::fm] = 6.0f * bipolar (random);
            // Relies on the control inputs from foldCv to indexCv having consecutive numbers.
            for (int input = io::foldCv; input <= io::indexCv; ++input)
                voice.inputs.values[(size_t) input] = bipolar (random);
            // Three high samples in every 97 give a rising edge per period and also a stretch in
            // which sync is held.
            voice.inputs.values[io::sync] = i % 97 < 3 ? 1.0f : 0.0f;
            voice.inputs.values[io::pm] = 3.0f * bipolar (random);
            const auto frame = voice.tick();
            for (const float v : frame.outputs)
            {
                ASSERT_TRUE (std::isfinite (v)) << "run " << run << " sample " << i;
                ASSERT_LE (std::abs (v), 2.0f) << "run " << run << " sample " << i;
            }
        }
    }
    EXPECT_EQ (allocations.count(), 0u);
}
