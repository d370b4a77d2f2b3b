#pragma once

#include "dsp/LinearGlide.h"
#include "dsp/ResonantSvf.h"

#include <array>
#include <cstdint>
#include <limits>

namespace nodewharf
{
namespace svfLanes
{
struct StageColumns;
}

/** The filter's own response numbers (not the order of the Mode choices). Even ones below 8 run the 12 dB
    stage, odd ones the 24 dB cascade. */
namespace multimodeResponse
{
constexpr int lowPass12 = 0;
constexpr int lowPass24 = 1;
constexpr int highPass12 = 2;
constexpr int highPass24 = 3;
constexpr int bandPass12 = 4;
constexpr int bandPass24 = 5;
constexpr int notch12 = 6;
constexpr int notch24 = 7;
constexpr int formant1 = 8;
constexpr int formant2 = 9;
constexpr int count = 10;
} // namespace multimodeResponse

/** Formant frequencies in Hz: formant filter 1, then formant filter 2, three bands each. */
using FormantTriples = std::array<std::array<float, 3>, 2>;

/** Settings of one multimode filter, built at compile time; the render arm replaces cutoff and resonance
    per sample by their modulated values. Plain value. */
struct MultimodeFilterSettings
{
    /** Internal response 0..9 (`multimodeResponse`); other values count as 0. */
    int32_t mode = multimodeResponse::lowPass12;
    /** Hz; limited to 20 .. 0.45 x sample rate (at most 20000) by the filter. */
    float cutoff = 2400.0f;
    /** 0..1; self-oscillation above 0.9. */
    float resonance = 0.28f;
    FormantTriples formants { { { 800.0f, 3000.0f, 10000.0f }, { 800.0f, 3000.0f, 10000.0f } } };
};

/** One channel of the multimode filter: state-variable stages for ten responses, a 12 ms crossfade between
    responses, 15 ms glides of cutoff, resonance and formant frequencies, and coefficients refreshed every
    eighth sample. Copyable (the right channel starts as a copy of the left); no heap. */
struct MultimodeFilter
{
    using Smoother = LinearGlide;

    /** A filter at 44100 Hz with the low-pass 12 dB response selected. Message thread. */
    MultimodeFilter();

    /** Settings of a module from its parameter values (cutoff Hz, resonance, Mode choice) and its two formant
        triples: the Mode choice, rounded to nearest (ties to even) and limited to 0..9, is mapped to the
        internal response. Message thread (compile step). */
    static MultimodeFilterSettings settingsFromModule (const float* parameterValues,
                                                       const FormantTriples& formants);

    /** Starts the 12 ms crossfade to another response, clearing the memories of stages that were silent.
        Audio thread. */
    void changeMode (int newResponse) noexcept;

    double sampleRate = 44100.0;

    /** Glides: cutoff and formants as log2 of Hz. */
    Smoother cutoffLog2;
    Smoother resonance;
    std::array<Smoother, 6> formantLog2;
    std::array<Smoother, multimodeResponse::count> weights;
    int response = multimodeResponse::lowPass12;

    ResonantSvfCoefficients stage12;
    ResonantSvfCoefficients stage24First;
    ResonantSvfCoefficients stage24Second;
    std::array<std::array<ResonantSvfCoefficients, 3>, 2> formantBands;

    SvfMemory memory12;
    SvfMemory memory24First;
    /** One second stage per 24 dB response: low-pass, high-pass, band-pass, notch. */
    std::array<SvfMemory, 4> memory24Second;
    std::array<std::array<SvfMemory, 3>, 2> formantMemory;

    int countdown = 0;

    /** What a group's coefficients were computed for. */
    struct CoefficientCache
    {
        float cutoff = 0.0f;
        float resonance = 0.0f;
        std::array<float, 3> formantLog2 {};
        bool valid = false;
    };

    float lastCutoffLog2 = 0.0f;
    float lastCutoffHz = 20000.0f;
    bool cutoffCacheValid = false;
    /** The resonance gain of the 12 and 24 dB stages for `resonanceGainKey`: the resonance mostly stands
        while the cutoff moves, so its exp2 is not taken again at every refresh. NaN: none yet. */
    float resonanceGainKey = std::numeric_limits<float>::quiet_NaN();
    float resonanceGain = 1.0f;
    CoefficientCache cache12;
    CoefficientCache cache24;
    std::array<CoefficientCache, 2> formantCache;

    /** The settings last seen, to notice changes. */
    float seenCutoff = 0.0f;
    float seenResonance = 0.0f;
    FormantTriples seenFormants {};

    bool initialised = false;
};

/** Message thread. Sets the ramp lengths for `sampleRate` (not finite or not above 0: 44100), clears every
    memory and cache, and lets the next tick take its settings at once. */
void multimodeFilterPrepare (MultimodeFilter& filter, double sampleRate);

/** Audio thread; never allocates, locks or throws. One sample through the filter. A non-finite input or
    result clears the memories and gives 0; the glides keep their values. */
float multimodeFilterTick (MultimodeFilter& filter, float input,
                           const MultimodeFilterSettings& settings) noexcept;

/** Audio thread; never allocates, locks or throws. `count` samples through the filter, sample k with
    `settings` but cutoff[k] and resonance[k]: bit for bit what as many `multimodeFilterTick` calls give. */
void multimodeFilterProcessBlock (MultimodeFilter& filter, const float* input, const float* cutoff,
                                  const float* resonance, const MultimodeFilterSettings& settings,
                                  float* output, int count) noexcept;

/** Audio thread. A tick's work before its response, for kernels that run the stages of several voices side
    by side: the glides, a response change and the coefficient refresh, with `cutoffLog2` the log2 of the
    limited cutoff (used only when the cutoff moved). False, with every memory cleared, for a non-finite
    input; the tick then gives 0. */
bool multimodeFilterControlTick (MultimodeFilter& filter, float input,
                                 const MultimodeFilterSettings& settings, float cutoffLog2) noexcept;

/** Audio thread. The control ticks of `count` rows (at most `svfLanes::span`) of up to `svfLanes::width`
    filters, lane n's filter `filters[n]` (nullptr: none) taking input[n], cutoff[n], resonance[n] and
    log2s[n] (the limited cutoffs' log2, `clampedCutoffLog2s`), for every filter that plays one 12 or 24 dB
    response with no crossfade, where only the cutoff moves, every input is finite and each row that moves
    gives the glide a new target. Such a lane's row k stage coefficients go into row k, column n of `first`
    and, for a 24 dB response, `second`, bit for bit what the rows'
    `multimodeFilterControlTick` calls leave, and `glided[n]` is set; the others are left as they were, for
    the caller to tick one by one. Where `retuned[n]` is set, the lane's stages were only retuned and its rows
    past row 0 hold only g and a1 (`svfLanes::Span::standingDamping`). */
void multimodeFilterGlideControlsOfVoices (MultimodeFilter* const* filters,
                                           const MultimodeFilterSettings& settings, const float* const* input,
                                           const float* const* cutoff, const float* const* resonance,
                                           const float* const* log2s, int count,
                                           svfLanes::StageColumns& first, svfLanes::StageColumns& second,
                                           bool* glided, bool* retuned) noexcept;

/** Audio thread. Clears every stage memory, as a non-finite result does. */
void multimodeFilterClearMemories (MultimodeFilter& filter) noexcept;

/** Audio thread. Whether `count` control ticks with `settings`, tick k with cutoff[k] and resonance[k], would
    leave the glides, the crossfade and the coefficients as they stand: the filter runs, every setting is the
    one last seen, nothing glides and the last refresh was for the present values. Such ticks then move only
    the refresh countdown, which `multimodeFilterSkipHeldControls` does at once. */
bool multimodeFilterControlsHold (const MultimodeFilter& filter, const MultimodeFilterSettings& settings,
                                  const float* cutoff, const float* resonance, int count) noexcept;

/** Audio thread. What control ticks over a span whose controls hold do, `finiteCount` of them with a finite
    input; the memories that the others clear are the caller's to clear. */
void multimodeFilterSkipHeldControls (MultimodeFilter& filter, int finiteCount) noexcept;

/** The module's state: one filter per channel. The right one comes to life as a copy of the left when the
    R input is first patched, and runs from then on for the life of the runtime. */
struct MultimodeFilterPair
{
    MultimodeFilter left;
    MultimodeFilter right;
    bool stereo = false;
};

/** Message thread. Prepares both channels; the pair starts mono. */
void multimodeFilterPairPrepare (MultimodeFilterPair& pair, double sampleRate);

/** Audio thread. Filters one frame: the right channel is the left one's output until R is patched, then
    continues from a copy of the left channel's state, so patching it makes no click. */
void multimodeFilterPairTick (MultimodeFilterPair& pair, float inL, float inR, bool rightPatched,
                              const MultimodeFilterSettings& settings, float& outL, float& outR) noexcept;

/** Audio thread. `count` frames as `multimodeFilterPairTick` gives them, with per-frame cutoff and resonance
    as `multimodeFilterProcessBlock` takes them. */
void multimodeFilterPairProcessBlock (MultimodeFilterPair& pair, const float* inL, const float* inR,
                                      bool rightPatched, const float* cutoff, const float* resonance,
                                      const MultimodeFilterSettings& settings, float* outL, float* outR,
                                      int count) noexcept;
} // namespace nodewharf
