/*
 * Transposes a stereo signal with one of two engines, chosen by the mode at prepare time. `tick`
 * cleans the inputs, smooths transposition and mix, and passes the frame to `tickLive`, which
 * blends with the undelayed input, or to `tickSpectral`, which blends with a delayed copy.
 * `pitchShifterPrepare` sets up only the chosen engine, so it must run before the first tick and
 * again to change the mode. The `started` flag links the calls: while it is false, the next tick
 * adopts its settings without gliding.
 */
#include "dsp/PitchShifter.h"

#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"
#include "dsp/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
/** Below this the Live engine counts as untransposed and fades out. */
constexpr float liveSilentSemitones = 1e-4f;

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

StereoFrame tickLive (PitchShifterState& s, StereoFrame dry, float formantShift,
                      bool preserveFormants) noexcept
{
    // Moves toward the dry signal while the smoothed transposition is practically 0 and toward the
    // shifted one otherwise; the smoothstep below rounds both ends of the ramp.
    s.liveFade += std::abs (s.smoothedSemitones) < liveSilentSemitones ? -s.liveFadeStep : s.liveFadeStep;
    s.liveFade = std::clamp (s.liveFade, 0.0f, 1.0f);
    const float a = (3.0f - 2.0f * s.liveFade) * s.liveFade * s.liveFade;

    // Spares the exponential while the transposition rests; `liveSemitones` is the value the ratio
    // was last made from.
    if (s.smoothedSemitones != s.liveSemitones)
    {
        s.live.setRatio (std::exp2 ((double) s.smoothedSemitones / 12.0));
        s.liveSemitones = s.smoothedSemitones;
    }
    const auto shifted = s.live.process (dry, s.liveFade != 0.0f);
    const StereoFrame mixed { dry.left + (shifted.left - dry.left) * a,
                              dry.right + (shifted.right - dry.right) * a };
    // Works on the faded signal and before the mix, with the formant shift as given; only
    // `tickSpectral` smooths it.
    const auto corrected =
        s.liveFormants.process (dry, mixed, s.smoothedSemitones, preserveFormants, formantShift);
    return { dry.left + (corrected.left - dry.left) * s.smoothedMix,
             dry.right + (corrected.right - dry.right) * s.smoothedMix };
}

StereoFrame tickSpectral (PitchShifterState& s, StereoFrame dry, float semitones, float formantShift,
                          bool preserveFormants) noexcept
{
    // Reading a slot before overwriting it delays the dry signal by exactly the length of the
    // ring.
    const auto delayed = s.dryDelay[s.dryPos];
    s.dryDelay[s.dryPos] = dry;
    if (++s.dryPos == s.dryDelay.size())
        s.dryPos = 0;

    s.smoothedFormantShift =
        smoothTowardWithSnap (s.smoothedFormantShift, formantShift, s.smoothingCoefficient);
    // Ends the glide to 0 early, so that a shift turned off becomes exactly 0.
    if (formantShift == 0.0f && std::abs (s.smoothedFormantShift) < 0.001f)
        s.smoothedFormantShift = 0.0f;

    // The engine's output turns the delayed dry signal into the processed one.
    const auto wet = s.quality.process (dry, s.smoothedSemitones, semitones != 0.0f, preserveFormants,
                                        s.smoothedFormantShift);
    // Comes after the engine has run, so its input stays continuous at mix 0. `wet` is a
    // difference: added in full to the delayed signal it gives the processed one, at half the mix
    // a point midway.
    if (s.smoothedMix == 0.0f)
        return delayed;
    return { delayed.left + wet.left * s.smoothedMix, delayed.right + wet.right * s.smoothedMix };
}

inline StereoFrame tick (PitchShifterState& s, float left, float right, float semitones,
                         bool preserveFormants, float mix, float formantShift) noexcept
{
    const StereoFrame dry { finiteOrZero (left), finiteOrZero (right) };
    semitones = finiteOrZero (semitones);
    mix = finiteOrZero (mix);
    formantShift = finiteOrZero (formantShift);

    // First tick after a prepare or reset: the smoothers start at their targets, and a transposed
    // start skips the Live fade-in.
    if (! s.started)
    {
        s.smoothedSemitones = semitones;
        s.smoothedFormantShift = formantShift;
        s.smoothedMix = mix;
        s.liveFade = semitones != 0.0f ? 1.0f : 0.0f;
        s.started = true;
    }
    s.smoothedSemitones = smoothTowardWithSnap (s.smoothedSemitones, semitones, s.smoothingCoefficient);
    s.smoothedMix = smoothTowardWithSnap (s.smoothedMix, mix, s.smoothingCoefficient);

    if (s.mode == pitchShifterMode::live)
        return tickLive (s, dry, formantShift, preserveFormants);
    return tickSpectral (s, dry, semitones, formantShift, preserveFormants);
}
} // namespace

void pitchShifterPrepare (PitchShifterState& state, double sampleRate, uint32_t mode,
                          std::shared_ptr<const QualityPitchShifter::Setup> shared)
{
    const double fs = validSampleRate (sampleRate);
    // Larger mode values count as balanced.
    state.mode = std::min (mode, pitchShifterMode::balanced);
    if (state.mode == pitchShifterMode::live)
    {
        state.live.prepare (fs);
        state.liveFormants.prepare (fs);
    }
    else
    {
        state.quality.prepare (fs, state.mode, std::move (shared));
        // The length comes from the same rate and mode as the engine, so the dry signal lines up
        // with its output.
        state.dryDelay.assign ((size_t) pitchShifterLatency (fs, (int) state.mode), StereoFrame {});
    }
    state.dryPos = 0;
    state.smoothingCoefficient = onePoleCoefficient (fs, 0.005);
    // A 12 ms fade, 576 steps at 48 kHz; the minimum of 1 avoids a division by zero at very low
    // rates.
    state.liveFadeStep = 1.0f / (float) std::max (1.0, roundHalfEven (0.012 * fs));
    state.liveSemitones = 0.0f;
    state.started = false;
}

StereoFrame pitchShifterTick (PitchShifterState& state, float left, float right, float semitones,
                              bool preserveFormants, float mix, float formantShift) noexcept
{
    return tick (state, left, right, semitones, preserveFormants, mix, formantShift);
}

void pitchShifterProcessBlock (PitchShifterState& state, const float* inL, const float* inR, float semitones,
                               bool preserveFormants, float mix, float formantShift, float* outL, float* outR,
                               int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // The input pair is taken by value before the outputs are written, so they may share
        // arrays.
        const auto frame = tick (state, inL[i], inR[i], semitones, preserveFormants, mix, formantShift);
        outL[i] = frame.left;
        outR[i] = frame.right;
    }
}

void pitchShifterReset (PitchShifterState& state) noexcept
{
    // Nothing has been processed since the last prepare or reset, so repeated resets cost nothing.
    if (! state.started)
        return;
    if (state.mode == pitchShifterMode::live)
    {
        state.live.reset();
        state.liveFormants.reset();
    }
    else
    {
        state.quality.reset();
        // Clears in place and keeps the length, and with it the delay, without allocating.
        std::fill (state.dryDelay.begin(), state.dryDelay.end(), StereoFrame {});
        state.dryPos = 0;
    }
    // Makes the next tick with a transposition other than 0 set the Live ratio again.
    state.liveSemitones = 0.0f;
    state.started = false;
}
} // namespace nodewharf
