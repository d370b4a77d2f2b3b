/*
 * Plays a region of a sample, stepping a fractional position by a ratio made from the two sample
 * rates and the tuning. The region is resolved first; then one tick handles start, stop and seek
 * requests, reads a frame and advances. Reading is linear interpolation, or a sinc resampler when
 * filtering is on and the ratio is above 1. The block form resolves the region once, so start and
 * end hold for the whole block. Position counts frames of the full-rate sample throughout.
 */
#include "dsp/SamplePlayer.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

/** The sample as a tick reads it, and the play region [first, end) of the start and end parameters. */
struct PlayRegion
{
    int32_t length = 0;
    const float* left = nullptr;
    /** Channel 1, or channel 0 again for a mono sample. */
    const float* right = nullptr;
    double fileRate = 0.0;
    int32_t first = 0;
    int32_t end = 1;
};

/** False for an empty sample or an invalid rate, which play silence. */
bool findRegion (const SampleData& sample, double outputRate, float start, float end,
                 PlayRegion& region) noexcept
{
    const auto& audio = sample.audio;
    const int channels = audio.getNumChannels();
    const int length = audio.getNumSamples();
    if (channels < 1 || length < 1 || ! (std::isfinite (outputRate) && outputRate > 0.0)
        || ! (std::isfinite (sample.sampleRate) && sample.sampleRate > 0.0))
        return false;

    region.length = length;
    region.left = audio.getReadPointer (0);
    region.right = audio.getReadPointer (channels > 1 ? 1 : 0);
    region.fileRate = sample.sampleRate;
    // Limited in float before the conversions, so that no product can overflow one.
    const auto startFrames = std::floor ((float) length * finiteOr (start, 0.0f));
    // The start is held to the last frame and the end to at least one frame beyond it, so the
    // region is never empty: 1000 frames with start 0.75 and end 0.25 give 750 and 751.
    region.first =
        startFrames >= (float) (length - 1) ? length - 1 : (startFrames > 0.0f ? (int32_t) startFrames : 0);
    const auto endFrames = std::ceil ((float) length * finiteOr (end, 0.0f));
    const auto last = endFrames >= (float) length ? length : (endFrames > 0.0f ? (int32_t) endFrames : 0);
    region.end = last >= region.first + 1 ? last : region.first + 1;
    return true;
}

// Needs a position at or past the region's first frame. The remainder copes with a step longer
// than the region: in 100 to 110, position 123.5 becomes 103.5.
void wrapIntoLoop (SamplePlayerState& state, const PlayRegion& region) noexcept
{
    state.loopStart = region.first;
    state.position =
        region.first + std::fmod (state.position - region.first, (double) (region.end - region.first));
}

/** Through the sinc resampler, on the decimated copy that keeps the kernel short while it stays clear of
    the region's edges. */
StereoFrame readFiltered (SamplePlayerState& state, const SampleData& sample, const PlayRegion& region,
                          bool loop) noexcept
{
    // Distance in frames to the nearer edge. The lower edge is loopStart, fixed at the last start,
    // seek or wrap, so moving the start parameter does not shift it mid-pass.
    const auto toEdge =
        std::min ((double) (region.end - 1) - state.position, state.position - state.loopStart);
    const auto* data = &sample.audio;
    int32_t factor = 1;
    for (const auto& copy : sample.octaves)
    {
        // Takes the largest factor that neither exceeds the ratio nor brings the kernel too near
        // an edge. At ratio 5, factor 8 is refused as too large, and factor 4 needs 167 frames of
        // room.
        const auto next = 2.0 * factor;
        if (next > state.ratio || 31.0 * next - 31.0 + 14.0 * state.ratio + next > toEdge)
            break;
        data = &copy;
        factor *= 2;
    }
    // The factor can change near an edge while the ratio stays put, so both are compared before
    // the kernel is kept.
    if (state.resamplerRatio != state.ratio || state.resamplerFactor != factor)
    {
        state.resampler.configure (state.ratio / factor, state.ratio);
        state.resamplerRatio = state.ratio;
        state.resamplerFactor = factor;
    }

    const auto* first = data->getReadPointer (0);
    const auto* last = data->getReadPointer (data->getNumChannels() - 1);
    if (factor == 1)
        return state.resampler.read (first, last, state.position, state.loopStart, region.end,
                                     loop ? region.first : -1);
    // The decimated copy is read without region or loop bounds, which relies on the edge distance
    // tested above.
    return state.resampler.read (first, last, state.position / factor, 0, data->getNumSamples(), -1);
}

StereoFrame tickInRegion (SamplePlayerState& state, const SampleData& sample, const PlayRegion& region,
                          double outputRate, float semitones, float level, bool loop, bool triggerPatched,
                          bool triggerHigh, float positionInput, bool filtered) noexcept
{
    const bool rising = triggerHigh && ! state.previousGate;
    state.previousGate = triggerHigh;
    // Without a trigger cable, the first tick starts playback by itself.
    const bool start = state.pendingPlay > 0 || rising || (! state.started && ! triggerPatched);
    state.started = true;
    if (! state.playing && ! start && state.pendingSeek < 0.0f)
    {
        // Drops a stop request that arrives while idle, so it cannot cancel a later start.
        state.pendingPlay = 0;
        return {};
    }

    const auto first = region.first, end = region.end;
    if (start)
    {
        state.loopStart = first;
        // A seek made while stopped sets where the next play request begins; a trigger edge
        // ignores it and uses the position input.
        if (state.resumeFromSeek && ! rising)
            state.position = std::clamp (state.position, (double) first, (double) (end - 1));
        else
            state.position =
                first + (end - first - 1) * (double) std::clamp (finiteOr (positionInput, 0.0f), 0.0f, 1.0f);
        state.playing = true;
        state.resumeFromSeek = false;
    }
    // Comes after the start, so a stop request wins even over a trigger on the same sample.
    if (state.pendingPlay < 0)
        state.playing = false;
    state.pendingPlay = 0;

    const auto seek = state.pendingSeek;
    state.pendingSeek = -1.0f;
    // A trigger edge discards a seek from the same sample. The seek is a fraction of the whole
    // sample, then held to the region: 0.75 of 1000 frames in region 250 to 500 lands on 499.
    if (seek >= 0.0f && ! rising)
    {
        state.loopStart = first;
        state.position = std::clamp ((double) seek * region.length, (double) first, (double) (end - 1));
        state.resumeFromSeek = ! state.playing;
    }
    if (! state.playing)
        return {};

    // The end may have moved below the position since the last sample.
    if (state.position >= end)
    {
        if (! loop)
        {
            state.position = end;
            state.playing = false;
            return {};
        }
        wrapIntoLoop (state, region);
    }

    const auto tune = finiteOr (semitones, 0.0f);
    // The exponential is recomputed only when an input changes. Tune is made finite first, since
    // NaN would differ from itself on every sample. A 44100 file at 88200 output, tuned up 12
    // semitones, gives ratio 1.
    if (tune != state.lastSemitones || outputRate != state.lastOutputRate
        || region.fileRate != state.lastFileRate)
    {
        state.lastSemitones = tune;
        state.lastOutputRate = outputRate;
        state.lastFileRate = region.fileRate;
        state.ratio =
            region.fileRate / outputRate * std::exp2 ((double) std::clamp (tune, -60.0f, 60.0f) / 12.0);
    }

    const auto gain = finiteOr (level, 0.0f);
    StereoFrame out;
    if (filtered && state.ratio > 1.0 && ! sample.octaves.empty())
    {
        const auto frame = readFiltered (state, sample, region, loop);
        out = { frame.left * gain, frame.right * gain };
    }
    else
    {
        const auto i = (int32_t) state.position;
        // The frame after the last is the region's first when looping, else the last one again, so
        // no read passes the end.
        const auto j = i + 1 < end ? i + 1 : (loop ? first : i);
        const auto f = (float) (state.position - i);
        out = { (region.left[i] + (region.left[j] - region.left[i]) * f) * gain,
                (region.right[i] + (region.right[j] - region.right[i]) * f) * gain };
    }

    // Advancing after the read lets the starting frame sound exactly; wrapping or stopping here
    // keeps the stored position from running past the end.
    state.position += state.ratio;
    if (state.position >= end)
    {
        if (loop)
            wrapIntoLoop (state, region);
        else
        {
            state.playing = false;
            state.position = end;
        }
    }
    return out;
}
} // namespace

StereoFrame samplePlayerTick (SamplePlayerState& state, const SampleData& sample, double outputRate,
                              float semitones, float level, float start, bool loop, bool triggerPatched,
                              bool triggerHigh, float end, float positionInput, bool filtered) noexcept
{
    PlayRegion region;
    // Returns before the state is touched, so pending requests wait until the sample can play.
    if (! findRegion (sample, outputRate, start, end, region))
        return {};
    return tickInRegion (state, sample, region, outputRate, semitones, level, loop, triggerPatched,
                         triggerHigh, positionInput, filtered);
}

void samplePlayerProcessBlock (SamplePlayerState& state, const SampleData& sample, double outputRate,
                               const SamplePlayerSettings& settings, const SamplePlayerInputs& inputs,
                               float* outL, float* outR, int n) noexcept
{
    PlayRegion region;
    if (! findRegion (sample, outputRate, settings.start, settings.end, region))
    {
        std::fill (outL, outL + n, 0.0f);
        std::fill (outR, outR + n, 0.0f);
        return;
    }
    for (int k = 0; k < n; ++k)
    {
        const auto frame = tickInRegion (state, sample, region, outputRate, inputs.semitones[k],
                                         inputs.level[k], settings.loop, settings.triggerPatched,
                                         inputs.trigger[k] > 0.5f, inputs.position[k], settings.filtered);
        outL[k] = frame.left;
        outR[k] = frame.right;
    }
}

float samplePlayerPlayhead (const SamplePlayerState& state, const SampleData& sample) noexcept
{
    const auto length = sample.audio.getNumSamples();
    if (length < 1)
        return 0.0f;
    // A fraction of the whole sample, not of the region; the limit covers a position left over
    // from a longer sample.
    return (float) std::clamp (state.position / length, 0.0, 1.0);
}
} // namespace nodewharf
