/*
 * Sums short enveloped grains read from a sample, or from a sine table when no usable sample is
 * given. The block function forms grain parameters on demand and passes them to the scheduler;
 * spawnGrain turns them into a read position, speed, length and gains. renderGrains then picks a
 * loop specialised for the kinds of grain in play, recorded in `sourceKinds`. That mask gathers
 * kinds as grains start and is cleared when the last one ends, so it may name a kind that has
 * already finished, but never misses one still playing.
 */
#include "dsp/GranularOscillator.h"

#include "catalogue/entries/SourceIndexes.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
/** Middle C, the pitch of a sine grain at tune 0. */
constexpr double sineGrainHz = 261.6255653005986;
/** Fastest sine grain, cycles per sample. */
constexpr double maxSineIncrement = 0.45;

float clampFinite (float value, float lo, float hi) noexcept
{
    return value >= lo ? std::min (value, hi) : lo;
}

float sineAt (const std::array<float, sineTableSize + 1>& table, double position) noexcept
{
    // The table has one entry beyond `sineTableSize`, so i + 1 stays valid at the last index; the
    // limit covers a position that lands on the table's end.
    const auto i = std::min ((size_t) position, (size_t) sineTableSize - 1);
    const auto fraction = (float) (position - (double) i);
    return table[i] + (table[i + 1] - table[i]) * fraction;
}

/** Which grains a renderer meets: its branches for the others are compiled out. */
enum class Renderer
{
    sine,
    mono,
    stereo,
    // Tells the kinds apart for each grain by its channel pointers: null for sine, equal for mono,
    // different for stereo.
    mixed
};

/** One sample of a grain and its advance: left and right before the envelope and the gains. */
template <Renderer renderer>
StereoFrame readGrain (OscillatorGrain& grain, const std::array<float, sineTableSize + 1>& sine) noexcept
{
    if (renderer == Renderer::sine || (renderer == Renderer::mixed && grain.channel0 == nullptr))
    {
        const auto v = sineAt (sine, grain.readPosition);
        grain.readPosition += grain.increment;
        // One subtraction is enough, since the increment is at most 0.45 of the table.
        if (grain.readPosition >= (double) sineTableSize)
            grain.readPosition -= (double) sineTableSize;
        return { v, v };
    }

    const bool mono =
        renderer == Renderer::mono || (renderer == Renderer::mixed && grain.channel0 == grain.channelLast);
    const auto* right = mono ? grain.channel0 : grain.channelLast;
    StereoFrame frame;
    if (grain.sincEnabled)
        frame = grain.resampler.read (grain.channel0, right, grain.readPosition, 0, grain.lastIndex + 1, -1);
    else
    {
        const auto i = (int32_t) grain.readPosition;
        // At the last frame both neighbours are the same frame, so nothing past the end is read.
        const auto j = std::min (grain.lastIndex, i + 1);
        const auto f = (float) (grain.readPosition - (double) i);
        frame.left = grain.channel0[i] + (grain.channel0[j] - grain.channel0[i]) * f;
        frame.right = mono ? frame.left : right[i] + (right[j] - right[i]) * f;
    }
    // Held at the last frame, so a grain that reaches the end repeats that frame until its
    // envelope is over.
    grain.readPosition = std::min ((double) grain.lastIndex, grain.readPosition + grain.increment);
    return frame;
}

template <Renderer renderer>
StereoFrame renderWith (GranularOscillator& oscillator, float level) noexcept
{
    double left = 0.0, right = 0.0, windowSum = 0.0;
    for (int g = 0; g < oscillator.grainCount;)
    {
        auto& grain = oscillator.grains[(size_t) g];
        const auto w = hannWindowAt (oscillator.window, (double) grain.age * grain.windowStep);
        const auto v = readGrain<renderer> (grain, oscillator.sineTable);
        windowSum += w;
        left += (double) (v.left * w * grain.gainLeft);
        right += (double) (v.right * w * grain.gainRight);
        // Removal swaps in the last grain, so grain order is not kept and an index is good only
        // until the next render.
        if (++grain.age >= grain.length)
        {
            // The last grain takes this place and is processed next.
            grain = oscillator.grains[(size_t) --oscillator.grainCount];
            continue;
        }
        ++g;
    }
    // Cleared only when no grain is left, because one finished grain does not tell whether others
    // of its kind still play.
    if (oscillator.grainCount == 0)
        oscillator.sourceKinds = 0;

    // Overlapping envelopes are averaged, but a sum below 1 is not raised, which would flatten the
    // fades of a single grain.
    const auto norm = (double) level / std::max (1.0, windowSum);
    return { (float) (left * norm), (float) (right * norm) };
}

/** Reads a grain from the level of `sample` where it is played at most twice as fast as its rate. */
void aimSampleGrain (OscillatorGrain& grain, const SampleData& sample, double ratio, float start,
                     int32_t& sourceKinds) noexcept
{
    // Each octave copy halves the speed: a ratio of 5 passes 2.5 and ends at 1.25 on the second
    // copy. If the copies run out first, the last one is read at whatever speed remains.
    const auto* level = &sample.audio;
    auto speed = ratio;
    for (const auto& copy : sample.octaves)
    {
        if (! (speed >= 2.0))
            break;
        level = &copy;
        speed *= 0.5;
    }
    const auto frames = level->getNumSamples();
    // Only grains played above the original rate, from a sample with octave copies, use the
    // resampler; the others interpolate linearly.
    grain.sincEnabled = ratio > 1.0 && ! sample.octaves.empty() && frames > 1;
    if (grain.sincEnabled)
        grain.resampler.configure (speed, ratio);
    grain.channel0 = level->getReadPointer (0);
    // With one channel this is channel 0 again, and the equal pointers mark the grain as mono from
    // here on.
    grain.channelLast = level->getReadPointer (level->getNumChannels() - 1);
    sourceKinds |= grain.channel0 == grain.channelLast ? monoSampleGrains : stereoSampleGrains;

    // A grain longer than the level plays all of it; its start keeps it inside.
    const auto last = frames - 1;
    grain.lastIndex = last;
    // With a last index of 999 and a speed of 1.5 the grain is cut to 666 samples; the lower limit
    // of 2 still applies.
    if (last > 0 && (double) grain.length > (double) last / speed)
        grain.length = std::max ((int32_t) std::floor ((double) last / speed), (int32_t) 2);
    const auto span = (double) grain.length * speed;
    const auto wanted = (double) start * last;
    // The start is pulled back so the whole span fits: last index 999, length 300 and speed 1.5
    // span 450 frames, so a wanted start of 799.2 becomes 549.
    grain.readPosition = wanted < 0.0 ? 0.0 : std::min (std::max ((double) last - span, 0.0), wanted);
    if (last > 0)
    {
        grain.startFraction = (float) (grain.readPosition / last);
        grain.endFraction = (float) (std::min ((double) last, span + grain.readPosition) / last);
    }
    else
        grain.startFraction = grain.endFraction = 0.0f;
    // In frames of the chosen level, not of the original sample.
    grain.increment = speed;
}
} // namespace

OscillatorGrainParameters granularOscillatorParameters (float tune, float position, float size, float scatter,
                                                        float spread, float pitchNote, float positionInput,
                                                        float sizeInput) noexcept
{
    // Note 60 plays at the tune setting alone; note 72 adds 12 semitones, a ratio of 2.
    return { clampFinite (pitchNote - 60.0f + tune, -60.0f, 100.0f),
             clampFinite (positionInput + position, 0.0f, 1.0f),
             clampFinite ((sizeInput + 1.0f) * size, 5.0f, 200.0f), scatter, spread };
}

GranularOscillator::GranularOscillator (double rate, int32_t moduleId, int32_t voice) noexcept
    : sampleRate (validSampleRate (rate))
    , window (sharedHannWindow())
    , sineTable (sharedSineTable())
{
    clock.random = grainSeed ((uint32_t) moduleId * 4030u, (uint32_t) voice * 7919u, 3547670443u);
}

void GranularOscillator::spawnGrain (const SampleData* sample, const OscillatorGrainParameters& p) noexcept
{
    // The caller must have left a free slot, as the count is not tested here.
    auto& grain = grains[(size_t) grainCount++];
    grain.length = grainLength (p.size, sampleRate);
    // The start is drawn before the pan, and both are drawn for either source, so swapping sample
    // and sine keeps the random sequence. Scatter 1 moves the start by up to half the source.
    const auto start = clock.drawUniform() * p.scatter * 0.5f + p.position;
    const auto pan = clock.drawUniform() * p.spread;
    grain.gainLeft = 1.0f - std::max (pan, 0.0f);
    grain.gainRight = 1.0f + std::min (pan, 0.0f);
    const auto ratio = std::exp2 ((double) clampFinite (p.tune, -60.0f, 100.0f) / 12.0);
    const auto place = std::isfinite (start) ? start : 0.0f;

    // A sample without channels, frames or a finite positive rate falls back to the sine. The
    // ratio also corrects for differing rates: 44100 Hz material at 48000 Hz plays at 0.91875 for
    // tune 0.
    if (sample != nullptr && sample->audio.getNumChannels() > 0 && sample->audio.getNumSamples() > 0
        && std::isfinite (sample->sampleRate) && sample->sampleRate > 0.0)
        aimSampleGrain (grain, *sample, ratio * sample->sampleRate / sampleRate, place, sourceKinds);
    else
    {
        // C4 at tune 0, limited to 0.45 cycles per sample.
        const auto phase = place - std::floor (place);
        sourceKinds |= sineGrains;
        grain.channel0 = grain.channelLast = nullptr;
        grain.sincEnabled = false;
        grain.increment =
            std::min (ratio * sineGrainHz / sampleRate, maxSineIncrement) * (double) sineTableSize;
        grain.readPosition = (double) sineTableSize * (double) phase;
        grain.startFraction = grain.endFraction = phase;
    }
    // Worked out after the source is chosen, because aimSampleGrain may shorten the grain and the
    // envelope has to fit the final length.
    grain.windowStep = (double) hannWindowSize / (double) grain.length;
    grain.age = 0;
    lastStartPosition = grain.startFraction;
}

StereoFrame GranularOscillator::renderMonoGrains (float level) noexcept
{
    // Requires that every live grain reads a one-channel sample, as this loop does not test for
    // the null pointer of a sine grain.
    return renderWith<Renderer::mono> (*this, level);
}

StereoFrame GranularOscillator::renderStereoGrains (float level) noexcept
{
    return renderWith<Renderer::stereo> (*this, level);
}

StereoFrame GranularOscillator::renderMixedGrains (float level) noexcept
{
    return renderWith<Renderer::mixed> (*this, level);
}

StereoFrame GranularOscillator::renderGrains (float level) noexcept
{
    switch (sourceKinds)
    {
        // No kind recorded means no grain is playing, so silence is returned without a loop.
        case 0:
            return {};
        case sineGrains:
            return renderWith<Renderer::sine> (*this, level);
        case monoSampleGrains:
            return renderMonoGrains (level);
        case stereoSampleGrains:
            return renderStereoGrains (level);
        default:
            // Two or more kinds were recorded; this loop handles each of them, so it stays correct
            // after one kind has died out.
            return renderMixedGrains (level);
    }
}

void granularOscillatorProcessBlock (GranularOscillator& oscillator, const SampleData* sample,
                                     const GranularOscillatorInputs& in, float* outL, float* outR,
                                     int n) noexcept
{
    using namespace granularOscillatorModule;
    const auto* p = in.parameters;
    for (int k = 0; k < n; ++k)
    {
        // The lambda captures `k` by reference, so pitch, position and size inputs are those of
        // the current sample, while the values in `p` hold for the block.
        const auto frame = oscillator.scheduleGrains (
            sample, in.density[k], p[jitter], in.level[k], in.gate[k], in.noteStart[k],
            [&]
            {
                return granularOscillatorParameters (p[tune], p[position], p[size], p[scatter], p[spread],
                                                     in.pitch[k], in.positionInput[k], in.sizeInput[k]);
            });
        outL[k] = frame.left;
        outR[k] = frame.right;
    }
}

GrainInfo GranularOscillator::grainInfo (int n) const noexcept
{
    const auto& g = grains[(size_t) n];
    // Stays 0 for a sample level of one frame, where dividing by the last index would divide by 0.
    float current = 0.0f;
    if (g.channel0 == nullptr)
        current = (float) (g.readPosition / (double) sineTableSize);
    else if (g.lastIndex > 0)
        current = (float) (g.readPosition / (double) g.lastIndex);
    return { g.startFraction, current, g.endFraction, g.gainRight - g.gainLeft,
             hannWindowAt (window, (double) g.age * g.windowStep) };
}
} // namespace nodewharf
