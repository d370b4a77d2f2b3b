/*
 * Plays short overlapping grains out of a delay line that holds the recent input. For each sample
 * granularFxTick may spawn a grain, then advances the clock, then calls renderAndCapture, which
 * sums the grains before it pushes the new input. Spawning and jitter draw from one generator, so
 * changing the order of the draws changes the grain pattern. The capture step also fills a ring of
 * peaks, from which levelBins builds the picture for the face.
 */
#include "dsp/GranularFx.h"

#include "catalogue/entries/DelayIndexes.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
/** The longest lookback plus the longest grain span (200 ms at four times speed), seconds. */
constexpr double historySeconds = 1.8;
/** Scatter 1 moves a grain's start by up to this many milliseconds either way. */
constexpr double scatterMs = 250.0;

float clampFinite (float value, float lo, float hi) noexcept
{
    // The comparison is false for NaN, which therefore gives `lo`; positive infinity gives `hi`.
    return value >= lo ? std::min (value, hi) : lo;
}

float finiteOrZero (float value) noexcept
{
    return std::isfinite (value) ? value : 0.0f;
}
} // namespace

FxGrainParameters granularFxParameters (float lookback, float size, float tune, float scatter, float spread,
                                        float timeInput, float sizeInput, float tuneInput) noexcept
{
    // An input of 0 leaves the value as it is and 1 doubles it: a lookback of 60 ms with TIME at
    // 0.5 becomes 90 ms.
    return { clampFinite ((timeInput + 1.0f) * lookback, 1.0f, 1000.0f),
             clampFinite ((sizeInput + 1.0f) * size, 5.0f, 200.0f),
             clampFinite (tuneInput * 12.0f + tune, -24.0f, 24.0f), scatter, spread };
}

FxDisplayWindow granularFxDisplayWindow (float lookback, float size, float tune, float scatter,
                                         bool frozen) noexcept
{
    FxDisplayWindow w;
    w.lookback = lookback;
    w.span = std::exp2 (tune / 12.0f) * size;
    w.frozen = frozen;
    // With lookback 60, scatter 0, size 65 and tune 12 the span is 130, the total 255 and the
    // window 500 ms.
    const auto total = lookback + scatter + w.span + size;
    w.window = total <= 250.0f ? 250.0f : total <= 500.0f ? 500.0f : total <= 1000.0f ? 1000.0f : 2000.0f;
    return w;
}

GranularFx::GranularFx (double rate, int32_t moduleId, int32_t voice)
    : sampleRate (validSampleRate (rate))
    , window (sharedHannWindow())
    , history (std::ceil (historySeconds * sampleRate + 1.0))
{
    clock.random = grainSeed ((uint32_t) voice * 7919u, (uint32_t) moduleId * 4030u, 1257839749u);
    // At 48000 Hz an entry covers 94 frames, so the 1024 entries span about 2.005 s, just enough
    // for the widest window of 2000 ms.
    const auto perLevel = (int32_t) std::ceil (sampleRate / 512.0);
    framesPerLevel = perLevel < 2 ? 1 : perLevel;
}

void GranularFx::spawnGrain (const FxGrainParameters& p) noexcept
{
    // Both draws are made even when scatter or spread is 0, so those settings do not shift the
    // random sequence.
    const auto r1 = clock.drawUniform();
    const auto r2 = clock.drawUniform();

    auto& grain = grains[(size_t) grainCount++];
    grain.increment = std::exp2 ((double) clampFinite (p.tune, -24.0f, 24.0f) / 12.0);
    grain.length = grainLength (p.size, sampleRate);
    grain.windowStep = (double) hannWindowSize / (double) grain.length;
    grain.age = 0;
    // Panning only turns the far side down: a pan of 0.5 gives left 0.5 and right 1, and a centred
    // grain keeps both at 1.
    const auto pan = r2 * p.spread;
    grain.gainLeft = 1.0f - std::max (pan, 0.0f);
    grain.gainRight = 1.0f + std::min (pan, 0.0f);
    // Far enough behind the newest frame that the grain, read faster than real time, never overtakes it.
    const auto lookback =
        std::clamp ((double) p.lookback + (double) (r1 * p.scatter) * scatterMs, 1.0, 1000.0);
    // At most 1 s of lookback plus 0.8 s of reading (200 ms at ratio 4), which is what
    // `historySeconds` has to hold.
    grain.delay = lookback * 0.001 * sampleRate + 1.0 + (double) grain.length * grain.increment;
}

StereoFrame GranularFx::renderAndCapture (float inLeft, float inRight, float mix, bool freeze) noexcept
{
    double left = 0.0, right = 0.0, windowSum = 0.0;
    // A push makes every stored frame one sample older, so a delay changes by 1 - increment; while
    // frozen nothing moves and it falls by the whole increment.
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

    // Cleaned before the push, because a NaN in the history would come back through every grain
    // that reads it.
    const auto dryLeft = finiteOrZero (inLeft), dryRight = finiteOrZero (inRight);
    if (! freeze)
    {
        history.push (dryLeft, dryRight);
        ++samplesWritten;
        levelPeak = std::max (levelPeak, std::max (std::abs (dryLeft), std::abs (dryRight)));
        if (++levelFrames >= framesPerLevel)
        {
            levelHistory[(size_t) levelIndex] = levelPeak;
            levelIndex = (levelIndex + 1) % (int32_t) levelHistory.size();
            levelCount = std::min (levelCount + 1, (int32_t) levelHistory.size());
            levelFrames = 0;
            levelPeak = 0.0f;
        }
    }

    // The sum is divided only above 1, so a lone grain keeps its fade in and out; a sum of 4 at
    // mix 0.5 scales the grains by 0.125.
    const auto norm = (double) mix / std::max (1.0, windowSum);
    return { (float) ((1.0 - mix) * dryLeft + norm * left), (float) ((1.0 - mix) * dryRight + norm * right) };
}

void granularFxProcessBlock (GranularFx& fx, const GranularFxInputs& in, float* outL, float* outR,
                             int n) noexcept
{
    using namespace granularFxModule;
    const auto* p = in.parameters;
    for (int k = 0; k < n; ++k)
    {
        const auto frame = granularFxTick (
            fx, in.left[k], in.right[k], in.density[k], p[jitter], in.mix[k], in.frozen[k],
            [&]
            {
                return granularFxParameters (p[lookback], p[size], p[tune], p[scatter], p[spread],
                                             in.timeInput[k], in.sizeInput[k], in.tuneInput[k]);
            });
        outL[k] = frame.left;
        outR[k] = frame.right;
    }
}

GrainInfo GranularFx::grainInfo (int n) const noexcept
{
    // Adding age x increment undoes the grain's own reading, which leaves the present distance of
    // its first frame; that distance grows as new input arrives.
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
    if (! (framesPerBin > 0.0))
        return bins;

    // Each entry covers a range of frames behind the newest one; it raises every bin it overlaps.
    const auto raise = [&] (double from, double to, float peak)
    {
        const auto first = (int) std::floor (from / framesPerBin);
        // The end is exclusive: with 187.5 frames per bin, frames 94 to 188 touch bins 0 and 1
        // behind the newest, stored at 127 and 126.
        const auto last = std::min (127, (int) std::ceil (to / framesPerBin) - 1);
        for (int j = std::max (first, 0); j <= last; ++j)
            bins[(size_t) (127 - j)] = std::max (bins[(size_t) (127 - j)], peak);
    };
    // The unfinished entry is the newest, so the finished ones start `levelFrames` further back.
    if (levelFrames > 0)
        raise (0.0, (double) levelFrames, levelPeak);
    for (int k = 0; k < levelCount; ++k)
    {
        const auto from = (double) levelFrames + (double) k * framesPerLevel;
        if (from >= framesPerBin * 128.0)
            break;
        // `levelIndex` is the next slot to write, so the newest finished entry lies one before it;
        // adding the size keeps the remainder from going negative, as 0 - 1 gives 1023.
        const auto entry =
            (levelIndex - 1 - k + (int32_t) levelHistory.size()) % (int32_t) levelHistory.size();
        raise (from, from + framesPerLevel, levelHistory[(size_t) entry]);
    }
    return bins;
}
} // namespace nodewharf
