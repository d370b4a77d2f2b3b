/*
 * Produces sound from short windowed grains, either read out of a recorded input history or from a
 * sine table. For each sample a countdown clock decides whether a grain starts; the live grains
 * are then summed, aged and removed, and the sum is scaled by their overlap. Live grains fill the
 * front of a fixed array without gaps, so removal changes their order. The random draws for start,
 * pan and jitter come from one generator per instance, which makes the order of the draws part of
 * the result.
 */
#include "engine/midi/GrainScheduling.h"

#include "dsp/SineTable.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// The shift-and-xor generator stays at zero forever once its state is zero, so a zero seed becomes
// 1.
uint32_t grainSeed (uint32_t a, uint32_t b, uint32_t salt) noexcept
{
    const auto seed = a ^ b ^ salt;
    return seed != 0 ? seed : 1u;
}

/** Grain length in samples: the size rounded (ties to even) less one, at least 2. */
int32_t grainLength (float sizeMs, double sampleRate) noexcept
{
    return std::max ((int32_t) std::nearbyint ((double) sizeMs * 0.001 * sampleRate) - 1, (int32_t) 2);
}

/** The clock's jitter draw and density update after a sample's possible start. */
void advanceClock (GrainClock& clock, bool due, float density, float jitter, double sampleRate) noexcept
{
    // Adding to the countdown instead of resetting it carries the overshoot into the next
    // interval, which keeps the average rate exact. With jitter 1 the added interval lies between
    // 0.5 and 1.5.
    if (due)
        clock.countdown += 1.0 + (double) clock.drawUniform() * (double) jitter * 0.5;
    if (density != clock.lastDensity)
    {
        clock.lastDensity = density;
        // Ten grains per second at 48000 Hz lower the countdown by 1/4800 per sample, so one unit
        // lasts 4800 samples. The division is repeated only when the density changes.
        clock.decrement = (double) density / sampleRate;
    }
    clock.countdown -= clock.decrement;
}

float sineAt (const std::array<float, sineTableSize + 1>& table, double position) noexcept
{
    // The limit keeps i + 1 inside the table. A position equal to sineTableSize, which a phase
    // rounded up to 1.0 gives, reads the extra last entry with fraction 1.
    const auto i = std::min ((size_t) position, (size_t) sineTableSize - 1);
    const auto fraction = (float) (position - (double) i);
    return table[i] + (table[i + 1] - table[i]) * fraction;
}
} // namespace

// Returns a value from -1 up to but not including 1. The top 24 bits of the state fit a float
// exactly; scaled they span 0 to just under 2 before 1 is subtracted. The state must not be zero.
float GrainClock::drawUniform() noexcept
{
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return (float) (random >> 8) * (1.0f / 8388608.0f) - 1.0f;
}

// An input of 0 leaves its setting unchanged. A time input of 0.5 turns a lookback of 200 into
// 300, and a tune input of 1 adds 12 semitones. Scatter and spread pass through without limits.
FxGrainParameters granularFxParameters (float lookback, float size, float tune, float scatter, float spread,
                                        float timeInput, float sizeInput, float tuneInput) noexcept
{
    return { std::clamp ((timeInput + 1.0f) * lookback, 1.0f, 1000.0f),
             std::clamp ((sizeInput + 1.0f) * size, 5.0f, 200.0f),
             std::clamp (tuneInput * 12.0f + tune, -24.0f, 24.0f), scatter, spread };
}

// The 1.8 seconds match the longest starting delay within the parameter limits: 1000 ms of
// lookback plus a 200 ms grain read at four times speed (24 semitones up), which needs 800 ms, and
// one more frame.
GranularFx::GranularFx (double rate, int32_t moduleId, int32_t voice)
    : sampleRate (rate)
    , window (sharedHannWindow())
    , history (std::ceil (1.8 * rate + 1.0))
{
    clock.random = grainSeed ((uint32_t) voice * 7919u, (uint32_t) moduleId * 4030u, 1257839749u);
    // At 48000 Hz this gives 94 frames per level entry (93.75 rounded up); very low rates fall
    // back to one frame.
    const auto perLevel = (int32_t) std::ceil (rate / 512.0);
    framesPerLevel = perLevel < 2 ? 1 : perLevel;
}

// The caller must have checked that the array has room, since the count is raised here without a
// test.
void GranularFx::spawnGrain (const FxGrainParameters& p) noexcept
{
    const auto r1 = clock.drawUniform();
    const auto r2 = clock.drawUniform();

    auto& grain = grains[(size_t) grainCount++];
    grain.increment = std::exp2 ((double) p.tune / 12.0);
    grain.length = grainLength (p.size, sampleRate);
    grain.windowStep = (double) hannWindowSize / (double) grain.length;
    grain.age = 0;
    // A positive pan lowers the left gain and a negative one the right, so the right gain minus
    // the left gives the pan back, as grainInfo relies on.
    const auto pan = r2 * p.spread;
    grain.gainLeft = 1.0f - std::max (pan, 0.0f);
    grain.gainRight = 1.0f + std::min (pan, 0.0f);
    // Far enough behind the newest frame that the grain, read faster than real time, never overtakes it.
    const auto lookback = std::clamp ((double) p.lookback + (double) (r1 * p.scatter) * 250.0, 1.0, 1000.0);
    // While recording, the delay changes by 1 - increment per sample and ends at lookback + 1 +
    // length frames. While frozen it shrinks by the full increment and still ends one frame beyond
    // the lookback.
    grain.delay = lookback * 0.001 * sampleRate + 1.0 + (double) grain.length * grain.increment;
}

StereoFrame GranularFx::process (float inLeft, float inRight, float density, float jitter, float mix,
                                 bool freeze, const FxGrainParameters& parameters) noexcept
{
    // When the array is full, a due grain is skipped but the clock still moves on, so skipped
    // grains do not pile up and start later in a burst.
    const bool due = clock.countdown <= 0.0;
    if (due && grainCount < maxLiveGrains)
        spawnGrain (parameters);
    advanceClock (clock, due, density, jitter, sampleRate);

    double left = 0.0, right = 0.0, windowSum = 0.0;
    // Recording moves the newest frame on by one per sample, which lengthens each delay by one; a
    // frozen history stands still.
    const auto advance = freeze ? 0.0 : 1.0;
    for (int g = 0; g < grainCount;)
    {
        auto& grain = grains[(size_t) g];
        const auto w = hannWindowAt (window, (double) grain.age * grain.windowStep);
        const auto frame = history.read (grain.delay);
        windowSum += w;
        left += (double) (w * frame.left * grain.gainLeft);
        right += (double) (w * frame.right * grain.gainRight);
        grain.delay += advance - grain.increment;
        if (++grain.age >= grain.length)
        {
            // The last grain takes this place and is processed next.
            grain = grains[(size_t) --grainCount];
            continue;
        }
        ++g;
    }

    if (! freeze)
    {
        // The input is stored after the grains have read, so delays count back from the previous
        // sample's frame. Freezing holds the audio and the level display together.
        history.push (inLeft, inRight);
        ++samplesWritten;
        levelPeak = std::max (levelPeak, std::max (std::abs (inLeft), std::abs (inRight)));
        if (++levelFrames >= framesPerLevel)
        {
            levelHistory[(size_t) levelIndex] = levelPeak;
            levelIndex = (levelIndex + 1) % (int32_t) levelHistory.size();
            levelCount = std::min (levelCount + 1, (int32_t) levelHistory.size());
            levelFrames = 0;
            levelPeak = 0.0f;
        }
    }

    // The overlap divides the sum only above 1: windows adding up to 1.5 are scaled down by 1.5,
    // while a single fading grain keeps its window shape.
    const auto norm = (double) mix / std::max (1.0, windowSum);
    return { (float) ((1.0 - mix) * inLeft + norm * left), (float) ((1.0 - mix) * inRight + norm * right) };
}

// Start and end are rebuilt from the current delay: the age gives the distance already read, the
// remaining samples the distance still to read. The index must name a live grain.
GrainInfo GranularFx::grainInfo (int n) const noexcept
{
    const auto& g = grains[(size_t) n];
    const auto ms = 1000.0 / sampleRate;
    return { (float) (((double) g.age * g.increment + g.delay) * ms), (float) (g.delay * ms),
             (float) ((g.delay - (double) (g.length - g.age) * g.increment) * ms), g.gainRight - g.gainLeft,
             hannWindowAt (window, (double) g.age * g.windowStep) };
}

std::array<float, 128> GranularFx::levelBins (float windowMs) const noexcept
{
    std::array<float, 128> bins {};
    const auto framesPerBin = (double) windowMs * 0.001 * sampleRate / 128.0;
    // Written as a negation so that a NaN window also returns empty bins.
    if (! (framesPerBin > 0.0))
        return bins;

    // Each entry covers a range of frames behind the newest one; it raises every bin it overlaps.
    const auto raise = [&] (double from, double to, float peak)
    {
        // Bin 127 is the newest. With 375 frames per bin, an entry covering frames 350 to 444 has
        // first 0 and last 1, so it raises bins 127 and 126.
        const auto first = (int) std::floor (from / framesPerBin);
        const auto last = std::min (127, (int) std::ceil (to / framesPerBin) - 1);
        for (int j = std::max (first, 0); j <= last; ++j)
            bins[(size_t) (127 - j)] = std::max (bins[(size_t) (127 - j)], peak);
    };
    if (levelFrames > 0)
        raise (0.0, (double) levelFrames, levelPeak);
    for (int k = 0; k < levelCount; ++k)
    {
        const auto from = (double) levelFrames + (double) k * framesPerLevel;
        if (from >= framesPerBin * 128.0)
            break;
        // Adding the size keeps the dividend from going negative, because k stays below
        // levelCount, which is at most the size.
        const auto entry = (levelIndex - 1 - k + (int32_t) levelHistory.size()) % (int32_t) levelHistory.size();
        raise (from, from + framesPerLevel, levelHistory[(size_t) entry]);
    }
    return bins;
}

FxDisplayWindow granularFxDisplayWindow (float lookback, float size, float tune, float scatter,
                                         bool frozen) noexcept
{
    FxDisplayWindow w;
    w.lookback = lookback;
    w.span = std::exp2 (tune / 12.0f) * size;
    w.frozen = frozen;
    // For lookback 300, scatter 50, size 100 and tune 12 the span is 200, the total 650 and the
    // chosen window 1000.
    const auto total = lookback + scatter + w.span + size;
    w.window = total <= 250.0f ? 250.0f : total <= 500.0f ? 500.0f : total <= 1000.0f ? 1000.0f : 2000.0f;
    return w;
}

GranularOscillator::GranularOscillator (double rate, int32_t moduleId, int32_t voice) noexcept
    : sampleRate (rate)
    , window (sharedHannWindow())
{
    // The salt differs from the one in GranularFx, so equal module and voice numbers still give
    // the two kernels different seeds.
    clock.random = grainSeed ((uint32_t) moduleId * 4030u, (uint32_t) voice * 7919u, 3547670443u);
}

void GranularOscillator::spawnGrain (const OscillatorGrainParameters& p) noexcept
{
    auto& grain = grains[(size_t) grainCount++];
    grain.length = grainLength (p.size, sampleRate);
    // Scatter 1 spreads starts up to half a cycle either side of the position; taking off the
    // floor below wraps them, so -0.2 becomes 0.8.
    const auto start = clock.drawUniform() * p.scatter * 0.5f + p.position;
    const auto pan = clock.drawUniform() * p.spread;
    grain.gainLeft = 1.0f - std::max (pan, 0.0f);
    grain.gainRight = 1.0f + std::min (pan, 0.0f);

    // C4 at tune 0; sine grains are limited to 0.45 cycles per sample.
    const auto ratio = std::exp2 ((double) p.tune / 12.0);
    const auto phase = start - std::floor (start);
    sourceKinds |= 1;
    grain.increment = std::min (ratio * 261.6255653005986 / sampleRate, 0.45) * (double) sineTableSize;
    grain.readPosition = (double) sineTableSize * (double) phase;
    grain.startFraction = grain.endFraction = phase;
    grain.windowStep = (double) hannWindowSize / (double) grain.length;
    grain.age = 0;
    lastStartPosition = grain.startFraction;
}

StereoFrame GranularOscillator::process (float density, float jitter, float level, bool gate,
                                         bool voiceRestarted, const OscillatorGrainParameters& parameters) noexcept
{
    // Holding the countdown at zero makes the first gated sample start a grain at once, if there
    // is room. Grains already live play on after the gate closes.
    if (! gate || voiceRestarted)
        clock.countdown = 0.0;
    if (gate)
    {
        const bool due = clock.countdown <= 0.0;
        if (due && grainCount < maxLiveGrains)
            spawnGrain (parameters);
        advanceClock (clock, due, density, jitter, sampleRate);
    }

    const auto& sine = sharedSineTable();
    double left = 0.0, right = 0.0, windowSum = 0.0;
    for (int g = 0; g < grainCount;)
    {
        auto& grain = grains[(size_t) g];
        const auto w = hannWindowAt (window, (double) grain.age * grain.windowStep);
        const auto v = sineAt (sine, grain.readPosition);
        grain.readPosition += grain.increment;
        // One subtraction is enough because the increment is at most 0.45 of the table.
        if (grain.readPosition >= (double) sineTableSize)
            grain.readPosition -= (double) sineTableSize;
        windowSum += w;
        left += (double) (v * w * grain.gainLeft);
        right += (double) (v * w * grain.gainRight);
        if (++grain.age >= grain.length)
        {
            grain = grains[(size_t) --grainCount];
            continue;
        }
        ++g;
    }
    if (grainCount == 0)
        sourceKinds = 0;

    const auto norm = (double) level / std::max (1.0, windowSum);
    return { (float) (left * norm), (float) (right * norm) };
}

GrainInfo GranularOscillator::grainInfo (int n) const noexcept
{
    const auto& g = grains[(size_t) n];
    return { g.startFraction, (float) (g.readPosition / (double) sineTableSize), g.endFraction,
             g.gainRight - g.gainLeft, hannWindowAt (window, (double) g.age * g.windowStep) };
}
} // namespace nodewharf
