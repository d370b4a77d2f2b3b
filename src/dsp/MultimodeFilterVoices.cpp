#include "dsp/MultimodeFilterVoices.h"

#include "dsp/FastMath.h"
#include "dsp/FilterCutoff.h"
#include "dsp/SvfLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nodewharf
{
namespace
{
using namespace multimodeResponse;

int validResponse (int32_t mode)
{
    return mode >= 0 && mode < count ? (int) mode : lowPass12;
}

/** Whether the filter plays `response` alone through its 12 or 24 dB stages for the whole span: with its
    settings asking for the response it plays, no crossfade starts. */
bool runsOneStage (const MultimodeFilter& f, int response)
{
    return f.initialised && f.response == response && response < formant1
           && ! f.weights[(size_t) response].isSmoothing();
}

/** The memories of the stages a response below 8 runs: the 12 dB stage, or the first 24 dB stage and the
    second stage of its output kind. */
struct StageMemories
{
    SvfMemory* first;
    SvfMemory* second;
};

StageMemories stageMemories (MultimodeFilter& f, int response)
{
    if ((response & 1) == 0)
        return { &f.memory12, nullptr };
    return { &f.memory24First, &f.memory24Second[(size_t) (response / 2)] };
}

/** Whether k, boost and boost scale of `lane`'s rows are row 0's bits, in the stages the span runs. */
bool dampingStands (const svfLanes::Span& span, int lane) noexcept
{
    const auto stands = [&] (const svfLanes::StageColumns& c)
    {
        for (int row = 1; row < span.length; ++row)
            if (std::memcmp (&c.k[row][lane], &c.k[0][lane], sizeof (float)) != 0
                || std::memcmp (&c.boost[row][lane], &c.boost[0][lane], sizeof (float)) != 0
                || std::memcmp (&c.boostScale[row][lane], &c.boostScale[0][lane], sizeof (float)) != 0)
                return false;
        return true;
    };
    return stands (span.first) && (! span.twoStages || stands (span.second));
}

/** The lanes take row 0's damping (`svfLanes::Span::standingDamping`) where every lane was only retuned or
    kept it on every row; otherwise the retuned lanes' rows get it back. */
void settleDamping (svfLanes::Span& span, const bool* retuned, int laneCount) noexcept
{
    using namespace svfLanes;
    span.standingDamping = false;
    if (span.heldCoefficients)
        return;
    bool stands = true;
    for (int lane = 0; lane < width && stands; ++lane)
        stands = (lane < laneCount && retuned[lane]) || dampingStands (span, lane);
    span.standingDamping = stands;
    if (stands)
        return;
    const auto fill = [&] (StageColumns& c, int lane)
    {
        for (int row = 1; row < span.length; ++row)
        {
            c.k[row][lane] = c.k[0][lane];
            c.boost[row][lane] = c.boost[0][lane];
            c.boostScale[row][lane] = c.boostScale[0][lane];
        }
    };
    for (int lane = 0; lane < laneCount; ++lane)
    {
        if (! retuned[lane])
            continue;
        fill (span.first, lane);
        if (span.twoStages)
            fill (span.second, lane);
    }
}

/** The voices `lanes` (at most `svfLanes::width`) over samples [start, start + length): each voice's
    controls alone, then every voice's stages side by side. */
void runLanes (svfLanes::Span& span, MultimodeFilter* const* voices, const int* lanes, int laneCount,
               const float* const* input, const float* const* cutoff, const float* const* resonance,
               const MultimodeFilterSettings& settings, float* const* output, int start, int length,
               int response) noexcept
{
    using namespace svfLanes;
    span.length = length;
    span.outputKind = response / 2;
    span.twoStages = (response & 1) != 0;

    // Where every voice's controls hold, the lanes take one row of coefficients for the whole span.
    bool held[width] {};
    span.heldCoefficients = true;
    for (int lane = 0; lane < laneCount; ++lane)
    {
        const int v = lanes[lane];
        held[lane] = multimodeFilterControlsHold (*voices[v], settings, cutoff[v] + start,
                                                  resonance[v] + start, length);
        span.heldCoefficients = span.heldCoefficients && held[lane];
    }
    // The voices that glide take their controls side by side, before the rest tick one by one.
    float log2s[width][svfLanes::span];
    bool glided[width] {}, retuned[width] {};
    if (! span.heldCoefficients)
    {
        MultimodeFilter* gliding[width] {};
        const float *in[width] {}, *hz[width] {}, *r[width] {}, *logs[width] {};
        int before = -1;
        for (int lane = 0; lane < laneCount; ++lane)
        {
            if (held[lane])
                continue;
            const int v = lanes[lane];
            gliding[lane] = voices[v];
            in[lane] = input[v] + start;
            hz[lane] = cutoff[v] + start;
            r[lane] = resonance[v] + start;
            logs[lane] = log2s[lane];
            // Voices swept by one source have the same cutoffs: the same bits give the same log2s.
            if (before >= 0 && gliding[before]->sampleRate == voices[v]->sampleRate
                && std::memcmp (hz[before], hz[lane], sizeof (float) * (size_t) length) == 0)
                std::copy_n (log2s[before], length, log2s[lane]);
            else
                clampedCutoffLog2s (hz[lane], filterCutoffRange (voices[v]->sampleRate), log2s[lane], length);
            before = lane;
        }
        multimodeFilterGlideControlsOfVoices (gliding, settings, in, hz, r, logs, length, span.first,
                                              span.second, glided, retuned);
    }

    const auto storeStanding =
        [&] (int lane, const ResonantSvfCoefficients& first, const ResonantSvfCoefficients& second)
    {
        for (int row = 0; row < (span.heldCoefficients ? 1 : length); ++row)
        {
            storeStage (span.first, row, lane, first);
            if (span.twoStages)
                storeStage (span.second, row, lane, second);
        }
    };

    for (int lane = 0; lane < width; ++lane)
    {
        span.cleared[lane] = 0.0f;
        if (lane >= laneCount)
        {
            // A lane without a voice runs a silent open stage.
            for (int row = 0; row < length; ++row)
            {
                span.input[row][lane] = 0.0f;
                span.inputFinite[row][lane] = 1.0f;
            }
            storeStanding (lane, {}, {});
            for (auto& memory : span.memory)
                memory[lane] = 0.0f;
            continue;
        }

        auto& f = *voices[lanes[lane]];
        const auto memories = stageMemories (f, response);
        span.memory[firstS1][lane] = memories.first->s1;
        span.memory[firstS2][lane] = memories.first->s2;
        span.memory[secondS1][lane] = memories.second != nullptr ? memories.second->s1 : 0.0f;
        span.memory[secondS2][lane] = memories.second != nullptr ? memories.second->s2 : 0.0f;

        const float* in = input[lanes[lane]] + start;
        const float* hz = cutoff[lanes[lane]] + start;
        const float* r = resonance[lanes[lane]] + start;
        if (held[lane])
        {
            // The stages' coefficients stand for the whole span; only the inputs differ from row to row.
            int finiteCount = 0;
            for (int row = 0; row < length; ++row)
            {
                const bool finite = std::isfinite (in[row]);
                finiteCount += finite ? 1 : 0;
                span.input[row][lane] = finite ? in[row] : 0.0f;
                span.inputFinite[row][lane] = finite ? 1.0f : 0.0f;
            }
            storeStanding (lane, span.twoStages ? f.stage24First : f.stage12,
                           span.twoStages ? f.stage24Second : ResonantSvfCoefficients {});
            multimodeFilterSkipHeldControls (f, finiteCount);
            continue;
        }

        if (glided[lane])
        {
            for (int row = 0; row < length; ++row)
            {
                span.input[row][lane] = in[row];
                span.inputFinite[row][lane] = 1.0f;
            }
            continue;
        }
        auto s = settings;
        for (int row = 0; row < length; ++row)
        {
            s.cutoff = hz[row];
            s.resonance = r[row];
            const bool finite = multimodeFilterControlTick (f, in[row], s, log2s[lane][row]);
            span.input[row][lane] = finite ? in[row] : 0.0f;
            span.inputFinite[row][lane] = finite ? 1.0f : 0.0f;
            if (span.twoStages)
            {
                storeStage (span.first, row, lane, f.stage24First);
                storeStage (span.second, row, lane, f.stage24Second);
            }
            else
            {
                storeStage (span.first, row, lane, f.stage12);
            }
        }
    }

    settleDamping (span, retuned, laneCount);
    if (fastmath::processorHasAvx2())
        runAvx2 (span);
    else
        runSse2 (span);

    for (int lane = 0; lane < laneCount; ++lane)
    {
        auto& f = *voices[lanes[lane]];
        // The stages the span did not run stood still, so clearing them at its end is as clearing them then.
        if (span.cleared[lane] > 0.5f)
            multimodeFilterClearMemories (f);
        const auto memories = stageMemories (f, response);
        *memories.first = { span.memory[firstS1][lane], span.memory[firstS2][lane] };
        if (memories.second != nullptr)
            *memories.second = { span.memory[secondS1][lane], span.memory[secondS2][lane] };

        float* out = output[lanes[lane]] + start;
        for (int row = 0; row < length; ++row)
            out[row] = span.output[row][lane];
    }
}
} // namespace

void multimodeFilterVoicesProcessBlock (MultimodeFilter* const* voices, int voiceCount,
                                        const float* const* input, const float* const* cutoff,
                                        const float* const* resonance,
                                        const MultimodeFilterSettings& settings, float* const* output,
                                        int count) noexcept
{
    const int response = validResponse (settings.mode);
    svfLanes::Span span;
    for (int start = 0; start < count; start += svfLanes::span)
    {
        const int length = std::min (svfLanes::span, count - start);
        int lanes[svfLanes::width];
        int laneCount = 0;
        for (int v = 0; v < voiceCount; ++v)
        {
            if (! runsOneStage (*voices[v], response))
            {
                multimodeFilterProcessBlock (*voices[v], input[v] + start, cutoff[v] + start,
                                             resonance[v] + start, settings, output[v] + start, length);
                continue;
            }
            lanes[laneCount++] = v;
            if (laneCount == svfLanes::width)
            {
                runLanes (span, voices, lanes, laneCount, input, cutoff, resonance, settings, output, start,
                          length, response);
                laneCount = 0;
            }
        }
        if (laneCount > 0)
            runLanes (span, voices, lanes, laneCount, input, cutoff, resonance, settings, output, start,
                      length, response);
    }
}
} // namespace nodewharf
