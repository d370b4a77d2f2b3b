#pragma once

#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "dsp/FilterCutoff.h"
#include "dsp/MultimodeFilter.h"
#include "dsp/MultimodeFilterVoices.h"
#include "dsp/Sse2Lanes.h"
#include "dsp/ToneKernels.h"
#include "engine/kinds/DelayArms.h"
#include "engine/kinds/FilterKinds.h"
#include "engine/kinds/SlotPublisher.h"
#include "engine/kinds/SpectrumPush.h"
#include "engine/midi/ParameterConversions.h"
#include "engine/render/BlockRenderPass.h"
#include "engine/render/SpanRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nodewharf
{
/** Multimode filter (kind 2): both channels through the same modulated cutoff and resonance; the right
    channel comes to life, from the left one's state, when R is patched. */
forcedinline void renderMultimodeFilter (ModuleContext& c) noexcept
{
    using namespace multimodeFilterModule;
    auto& module = c.module;
    const auto inL = c.readInput (left, 0.0f);
    const bool rightPatched = c.isInputPatched (right);
    const auto inR = c.readInput (right, inL);
    auto* pair = c.state.filters.multimodeFilter.get();
    if (module.bypassed || pair == nullptr)
    {
        module.outputValue[leftOut] = inL;
        module.outputValue[rightOut] = inR;
        return;
    }

    const auto fm = c.readInput (freq, 0.0f);
    auto settings = module.filters.filterSettings;
    settings.cutoff =
        (float) filterCutoffHz (module.memo[0], module.values[cutoff], fm, pair->left.sampleRate);
    settings.resonance = std::clamp (module.values[resonance] + c.readInput (res, 0.0f), 0.0f, 1.0f);
    c.setDisplayValue (cutoffShown, settings.cutoff);
    c.setDisplayValue (resonanceShown, settings.resonance);
    c.state.render.auxWord = settings.cutoff;

    float outL = 0.0f, outR = 0.0f;
    multimodeFilterPairTick (*pair, inL, inR, rightPatched, settings, outL, outR);
    module.outputValue[leftOut] = finiteOrZero (outL);
    module.outputValue[rightOut] = finiteOrZero (outR);
    c.pushFilterScope (0.5f * (module.outputValue[leftOut] + module.outputValue[rightOut]));
}

/** Audio thread. `value` in rows 0 .. length - 1, four at a time (the voices' arms fill two rows per voice
    and sample). */
forcedinline void fillRows (float* rows, int length, float value) noexcept
{
    const fastmath::F32x4 v (value);
    int i = 0;
    for (; i + fastmath::F32x4::lanes <= length; i += fastmath::F32x4::lanes)
        store (rows + i, v);
    for (; i < length; ++i)
        rows[i] = value;
}

/** A span's cutoffs in Hz from one FREQ column and knob, before the memo: the voices of a filter swept by
    one mono source read the same rows, so the next voice with that column, knob and rate copies them. */
struct SharedCutoffRows
{
    const OutputColumn* column = nullptr;
    float knob = 0.0f;
    double sampleRate = 0.0;
    std::array<float, subBlockCapacity> hz;
};

/** Audio thread. The cutoff and resonance of every row of a multimode filter's span, as the per-sample arm
    works them out; an unpatched FREQ or RES gives the same value on every row, worked out once. `shared`
    (or nullptr) keeps the Hz of a FREQ of one plain cable for the voices after this one. */
forcedinline void multimodeFilterControlRows (RuntimeModule& module, double sampleRate, int length,
                                              float* cutoffs, float* resonances,
                                              SharedCutoffRows* shared = nullptr) noexcept
{
    using namespace multimodeFilterModule;
    const auto& inputs = module.inputs;
    const auto cutoffHz = [&] (float cv)
    { return (float) filterCutoffHz (module.memo[0], module.values[cutoff], cv, sampleRate); };
    const auto limited = [&] (float cv) { return std::clamp (module.values[resonance] + cv, 0.0f, 1.0f); };

    if (isModuleInputPatched (module, freq))
    {
        std::array<float, subBlockCapacity> cvs;
        spanRows::readPlainRows (inputs[freq], true, length, 0.0f, cvs.data());
        const auto& list = inputs[freq];
        const float knob = module.values[cutoff];
        if (shared != nullptr && list.directCount == 1 && shared->column == list.direct
            && shared->sampleRate == sampleRate && std::memcmp (&shared->knob, &knob, sizeof knob) == 0)
            std::copy_n (shared->hz.data(), length, cutoffs);
        else
        {
            filterCutoffHzBlock (knob, cvs.data(), sampleRate, cutoffs, length);
            if (shared != nullptr && list.directCount == 1)
            {
                shared->column = list.direct;
                shared->knob = knob;
                shared->sampleRate = sampleRate;
                std::copy_n (cutoffs, length, shared->hz.data());
            }
        }
        // A row whose CV is the memo's key takes the memo's value, as `filterCutoffHz` does; every other
        // row leaves its cutoff there (only its float is ever read). Past the first row that leaves it,
        // each run of equal CVs takes its first row's own value, which every row of the run has already.
        auto& memo = module.memo[0];
        int i = 0;
        for (; i < length && memo.key == cvs[(size_t) i]; ++i)
            cutoffs[i] = (float) memo.value;
        if (i < length)
        {
            int lastRun = length - 1;
            while (lastRun > i && cvs[(size_t) lastRun - 1] == cvs[(size_t) lastRun])
                --lastRun;
            memo = { cvs[(size_t) lastRun], (double) cutoffs[lastRun] };
        }
    }
    else
        fillRows (cutoffs, length, cutoffHz (0.0f));

    if (isModuleInputPatched (module, res))
    {
        // The rows' arrays hold whole groups of four.
        spanRows::readPlainRows (inputs[res], true, length, 0.0f, resonances);
        const fastmath::F32x4 knob (module.values[resonance]);
        for (int i = 0; i < length; i += fastmath::F32x4::lanes)
            store (resonances + i,
                   spanRows::clampLanes (knob + fastmath::F32x4::load (resonances + i), 0.0f, 1.0f));
    }
    else
        fillRows (resonances, length, limited (0.0f));
}

/** Audio thread. Multimode filter over a span, when every input has one plain cable or none and no display
    or scope is open: the span's cutoffs and resonances worked out row by row as the per-sample arm does,
    then the whole span through the filter pair's block entry point. */
forcedinline bool renderMultimodeFilterSpan (ModuleSpan& s) noexcept
{
    using namespace multimodeFilterModule;
    auto& module = s.module;
    auto* pair = s.state.filters.multimodeFilter.get();
    if (module.bypassed || pair == nullptr || module.displayRequested || module.grainDisplay
        || module.filterScope)
        return false;
    for (const auto input : { left, freq, res, right })
        if (! s.isInputPlainOrFree (input))
            return false;

    const auto& inputs = module.inputs;
    const bool rightPatched = isModuleInputPatched (module, right);
    std::array<float, subBlockCapacity> inL, inR, cutoffs, resonances, scratchL, scratchR;
    const auto* leftRows =
        spanRows::plainRows (inputs[left], isModuleInputPatched (module, left), s.length, 0.0f, inL.data());
    // An unpatched R reads L's rows.
    const float* rightRows =
        rightPatched ? spanRows::plainRows (inputs[right], true, s.length, 0.0f, inR.data()) : leftRows;
    auto* outL = s.rowsOf (leftOut, scratchL.data());
    auto* outR = s.rowsOf (rightOut, scratchR.data());
    multimodeFilterControlRows (module, pair->left.sampleRate, s.length, cutoffs.data(), resonances.data());
    s.state.render.auxWord = cutoffs[(size_t) s.length - 1];

    // The filter gives 0 for a non-finite result, so its outputs go to the columns as they are.
    multimodeFilterPairProcessBlock (*pair, leftRows, rightRows, rightPatched, cutoffs.data(),
                                     resonances.data(), module.filters.filterSettings, outL, outR, s.length);
    s.storeRows (leftOut, outL);
    s.storeRows (rightOut, outR);
    s.finishSpan();
    return true;
}

/** Audio thread. The sounding voices of a polyphonic multimode filter over a span, side by side in lanes:
    steps `voices[0 .. count - 1]` of `steps`. It takes them when every one meets `renderMultimodeFilterSpan`'s
    conditions with R unpatched and a mono pair, all with the same response and formants; otherwise it
    returns false having changed nothing, and each voice runs alone. */
inline bool renderMultimodeFilterVoices (BlockRenderPass& pass, const RenderStep* steps, const size_t* voices,
                                         size_t count, int length) noexcept
{
    using namespace multimodeFilterModule;
    if (count < 2)
        return false;
    std::array<MultimodeFilter*, maxVoices> filters {};
    const auto& settings = steps[voices[0]].record->filters.filterSettings;
    for (size_t v = 0; v < count; ++v)
    {
        auto& module = *steps[voices[v]].record;
        auto* pair = steps[voices[v]].state->filters.multimodeFilter.get();
        const auto& own = module.filters.filterSettings;
        if (module.bypassed || pair == nullptr || pair->stereo || module.displayRequested
            || module.grainDisplay || module.filterScope || isModuleInputPatched (module, right)
            || own.mode != settings.mode || own.formants != settings.formants)
            return false;
        for (const auto input : { left, freq, res })
        {
            const auto& list = inputCableList (module, input);
            if (isModuleInputPatched (module, input) && list.directCount != 1 && list.directGate == nullptr)
                return false;
        }
        filters[v] = &pair->left;
    }

    std::array<std::array<float, subBlockCapacity>, maxVoices> in, cutoffs, resonances, out;
    std::array<const float*, maxVoices> inRows {}, cutoffRows {}, resonanceRows {};
    std::array<float*, maxVoices> outRows {};
    SharedCutoffRows shared;
    for (size_t v = 0; v < count; ++v)
    {
        auto& module = *steps[voices[v]].record;
        inRows[v] = spanRows::plainRows (module.inputs[left], isModuleInputPatched (module, left), length,
                                         0.0f, in[v].data());
        multimodeFilterControlRows (module, filters[v]->sampleRate, length, cutoffs[v].data(),
                                    resonances[v].data(), &shared);
        steps[voices[v]].state->render.auxWord = cutoffs[v][(size_t) length - 1];
        cutoffRows[v] = cutoffs[v].data();
        resonanceRows[v] = resonances[v].data();
        auto* column = module.outputColumns[leftOut];
        if (column != nullptr)
            column->heldRows = 0;
        outRows[v] = column != nullptr ? column->left.data() : out[v].data();
    }

    multimodeFilterVoicesProcessBlock (filters.data(), (int) count, inRows.data(), cutoffRows.data(),
                                       resonanceRows.data(), settings, outRows.data(), length);
    for (size_t v = 0; v < count; ++v)
    {
        const auto& step = steps[voices[v]];
        auto& module = *step.record;
        ModuleSpan span {
            *pass.graph, module, *step.state,
            pass,        length, module.meteredOutputCount > 0 && ! step.state->render.silenced
        };
        if (step.hasPairs)
            beginEvaluation (module);
        // Finite, as the single filter's outputs are.
        span.storeRows (leftOut, outRows[v]);
        span.storeRows (rightOut, outRows[v]);
        span.finishSpan();
    }
    return true;
}

/** While the display is requested: |output L| raises the module's first peak. */
inline void trackLeftPeak (RuntimeModule& module) noexcept
{
    if (module.displayRequested)
        module.peakLeft = std::max (module.peakLeft, std::abs (module.outputValue[0]));
}

/** Outputs L and R (0 and 1) and the filter scope of their mean, with both peaks. */
inline void finishStereoFilter (ModuleContext& c, StereoFrame frame) noexcept
{
    writeStereoFrame (c.module, frame);
    c.trackPeaks (0.0f);
    c.pushFilterScope (0.5f * (c.module.outputValue[0] + c.module.outputValue[1]));
}

/** The channel states of `pair` for this sample: the right one runs only while R is patched, starting as a
    copy of the left one (a copy of the same size, so the comb's line is copied, not reallocated). */
template <typename Channel>
forcedinline bool followRight (FollowingPair<Channel>& pair, bool rightPatched) noexcept
{
    if (rightPatched && ! pair.stereo)
        pair.channels[1] = pair.channels[0];
    pair.stereo = rightPatched;
    return rightPatched;
}

/** Quad peak filter (kind 13): four resonant peaks per side, spread apart around the frequency. */
forcedinline void renderQuadPeakFilter (ModuleContext& c) noexcept
{
    using namespace quadPeakFilterModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* state = c.state.filters.quadPeak.get();
    if (module.bypassed || state == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const auto spreadCv = c.readInput (spreadLCv, 0.0f);
    QuadPeakSettings settings;
    settings.cutoff = (float) quadPeakFrequencyHz (module.memo[0], v[cutoff], c.readInput (freq, 0.0f));
    settings.resonance = v[resonance];
    settings.spreadL = std::clamp (v[spreadL] + spreadCv, 0.0f, 1.0f);
    settings.spreadR = std::clamp (v[spreadR] + c.readInput (spreadRCv, spreadCv), 0.0f, 1.0f);
    settings.mode = v[mode];
    settings.drive = v[drive];
    c.setDisplayValue (cutoffShown, settings.cutoff);
    c.setDisplayValue (spreadLShown, settings.spreadL);
    c.setDisplayValue (spreadRShown, settings.spreadR);
    finishStereoFilter (c, quadPeakFilterTick (*state, inL, inR, settings));
}

/** Comb resonator (kind 14): a tuned comb per side; PITCH moves the spacing by semitones from note 60. While
    R is unpatched the left comb serves both sides. */
forcedinline void renderCombResonator (ModuleContext& c) noexcept
{
    using namespace combResonatorModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (left, 0.0f);
    const bool rightPatched = c.isInputPatched (right);
    const auto inR = c.readInput (right, inL);
    auto* pair = c.state.filters.comb.get();
    auto& out = module.outputValue;
    if (module.bypassed || pair == nullptr)
    {
        out[leftOut] = out[wetLeft] = inL;
        out[rightOut] = out[wetRight] = inR;
        return;
    }

    CombSettings settings;
    settings.spacing = (float) combResonatorHz (module.memo[0], v[frequency], c.readPitchInput (pitch));
    settings.feedback = std::clamp (v[feedback] + c.readInput (feedbackCv, 0.0f), 0.0f, 0.98f);
    settings.damping = v[damping];
    settings.polarity = v[polarity];
    settings.mix = v[mix];
    settings.drive = v[drive];
    c.setDisplayValue (frequencyShown, settings.spacing);
    c.setDisplayValue (feedbackShown, settings.feedback);
    const bool pinged = c.readInput (ping, 0.0f) > 0.5f;
    const bool stereo = followRight (*pair, rightPatched);
    const auto l = combResonatorTick (pair->channels[0], inL, pinged, settings);
    const auto r = stereo ? combResonatorTick (pair->channels[1], inR, pinged, settings) : l;
    out[leftOut] = finiteOrZero (l.out);
    out[wetLeft] = finiteOrZero (l.wet);
    out[rightOut] = finiteOrZero (r.out);
    out[wetRight] = finiteOrZero (r.wet);
    if (module.displayRequested)
    {
        module.peakLeft = std::max (module.peakLeft, std::abs (out[leftOut]));
        module.peakRight = std::max (module.peakRight, std::abs (out[rightOut]));
    }
    c.pushFilterScope (out[leftOut] + out[rightOut]);
}

/** Iron VCF (kind 25): a drifting, driven two-pole filter per side with low-pass and band-pass outputs; the
    right side starts from the left one's state when R is first patched. */
forcedinline void renderIronFilter (ModuleContext& c) noexcept
{
    using namespace ironFilterModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (left, 0.0f);
    const bool rightPatched = c.isInputPatched (right);
    const auto inR = c.readInput (right, inL);
    auto* pair = c.state.filters.iron.get();
    auto& out = module.outputValue;
    if (module.bypassed || pair == nullptr)
    {
        out[lowPassLeft] = out[bandPassLeft] = inL;
        out[lowPassRight] = out[bandPassRight] = inR;
        return;
    }

    IronVcfSettings settings;
    settings.cutoff =
        (float) ironFilterCutoffHz (module.memo[0], v[cutoff], c.readInput (fm, 0.0f), pair->left.sampleRate);
    settings.resonance = std::clamp (v[resonance] + c.readInput (res, 0.0f), 0.0f, 1.0f);
    settings.drive = std::clamp (v[drive] + c.readInput (driveCv, 0.0f), 0.0f, 1.0f);
    settings.instability = v[instability];
    settings.asymmetry = v[bias];
    settings.level = v[level];
    c.setDisplayValue (cutoffShown, settings.cutoff);
    c.setDisplayValue (resonanceShown, settings.resonance);
    c.setDisplayValue (driveShown, settings.drive);
    const auto frame =
        ironFilterPairTick (*pair, inL, inR, rightPatched, c.readInput (ping, 0.0f) > 0.5f, settings);
    out[lowPassLeft] = finiteOrZero (frame.lowPassLeft);
    out[bandPassLeft] = finiteOrZero (frame.bandPassLeft);
    out[lowPassRight] = finiteOrZero (frame.lowPassRight);
    out[bandPassRight] = finiteOrZero (frame.bandPassRight);
    c.pushFilterScope (0.5f * (out[lowPassLeft] + out[lowPassRight]));
    if (! module.displayRequested)
        return;
    module.peakLeft = std::max (module.peakLeft, std::abs (out[lowPassLeft]));
    module.peakRight = std::max (module.peakRight, std::abs (out[lowPassRight]));
    // The face draws the mean input and output levels.
    auto& render = c.state.render;
    auto& sums = c.state.filters.levelSums;
    sums.input += std::abs (inL);
    sums.output += std::abs (out[lowPassLeft]);
    if (++render.historySamples >= c.pass.historyPeriod)
    {
        const auto at = (size_t) render.historyPosition;
        render.historyA[at] = sums.input / (float) render.historySamples;
        render.historyB[at] = sums.output / (float) render.historySamples;
        render.historyPosition = (render.historyPosition + 1) % (int32_t) render.historyA.size();
        render.historySamples = 0;
        sums = {};
    }
}

/** Ladder filter (kind 82): a four-pole transistor ladder, four times oversampled. */
forcedinline void renderLadderFilter (ModuleContext& c) noexcept
{
    using namespace ladderFilterModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* ladder = c.state.filters.ladder.get();
    if (module.bypassed || ladder == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    LadderFilterSettings settings;
    settings.cutoff =
        (float) ladderCutoffHz (module.memo[0], v[cutoff], c.readInput (freq, 0.0f), c.state.sampleRate);
    settings.resonance = std::clamp (v[resonance] + c.readInput (res, 0.0f), 0.0f, 1.0f);
    settings.drive = std::clamp (v[drive] + c.readInput (driveCv, 0.0f), 0.0f, 1.0f);
    c.setDisplayValue (cutoffShown, settings.cutoff);
    c.setDisplayValue (resonanceShown, settings.resonance);
    c.setDisplayValue (driveShown, settings.drive);
    finishStereoFilter (c, ladderFilterTick (*ladder, inL, inR, settings));
}

/** Audio thread. The Drops VCF's values reach both channels once after each push. */
template <typename Pair>
forcedinline void applyWakeSettings (RuntimeModule& module, Pair& pair) noexcept
{
    if (module.filters.wakeSettingsApplied)
        return;
    DropsVcfChannel::Parameters parameters;
    std::copy_n (module.values.begin(), parameters.size(), parameters.begin());
    for (auto& channel : pair.channels)
        wakeFilterSetParameters (channel, parameters);
    module.filters.wakeSettingsApplied = true;
}

/** Drops VCF (kind 85): four poles per side with low-pass, band-pass and high-pass outputs; PITCH moves the
    cutoff by octaves from note 60. While R is unpatched the left channel serves both sides. */
forcedinline void renderWakeFilter (ModuleContext& c) noexcept
{
    using namespace wakeFilterModule;
    auto& module = c.module;
    const auto inL = c.readInput (left, 0.0f);
    const bool rightPatched = c.isInputPatched (right);
    const auto inR = c.readInput (right, inL);
    auto* pair = c.state.filters.wake.get();
    auto& out = module.outputValue;
    if (module.bypassed || pair == nullptr)
    {
        out[lowPassLeft] = std::clamp (finiteOrZero (inL), -8.0f, 8.0f);
        out[lowPassRight] = std::clamp (finiteOrZero (inR), -8.0f, 8.0f);
        out[bandPassLeft] = out[highPassLeft] = out[bandPassRight] = out[highPassRight] = 0.0f;
        return;
    }

    auto& first = pair->channels[0];
    applyWakeSettings (module, *pair);
    DropsVcfModulation modulation;
    modulation.pitch = c.isInputPatched (pitch) ? (c.readPitchInput (pitch) - 60.0f) / 12.0f : 0.0f;
    modulation.fm = c.readInput (fm, 0.0f);
    modulation.res = c.readInput (res, 0.0f);
    modulation.level = c.readInput (levelCv, 1.0f);
    const bool stereo = followRight (*pair, rightPatched);
    const auto l = wakeFilterTick (first, inL, modulation);
    const auto r = stereo ? wakeFilterTick (pair->channels[1], inR, modulation) : l;
    out[lowPassLeft] = finiteOrZero (l.lowPass);
    out[bandPassLeft] = finiteOrZero (l.bandPass);
    out[highPassLeft] = finiteOrZero (l.highPass);
    out[lowPassRight] = finiteOrZero (r.lowPass);
    out[bandPassRight] = finiteOrZero (r.bandPass);
    out[highPassRight] = finiteOrZero (r.highPass);
    c.setDisplayValue (pitchShown, first.effectiveCutoff);
    c.setDisplayValue (fmShown, first.effectiveCutoff);
    c.setDisplayValue (resonanceShown, first.effectiveResonance);
    c.setDisplayValue (levelShown, first.lowPassGain);
    if (module.displayRequested)
    {
        module.peakLeft = std::max (module.peakLeft, std::abs (out[lowPassLeft]));
        module.peakRight = std::max (module.peakRight, std::abs (out[lowPassRight]));
    }
    c.pushFilterScope (0.5f * (out[lowPassLeft] + out[lowPassRight]));
}

/** Wavetable filter (kind 86): the response of the module's wavetable frame at the position, moved along the
    frequency axis; a morph moves position and frequency sample by sample. */
forcedinline void renderWavetableFilter (ModuleContext& c) noexcept
{
    using namespace wavetableFilterModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* filter = c.state.filters.wavetableFilter.get();
    if (module.bypassed || filter == nullptr || module.wavetable == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    if (module.morphCount != 0)
        WavetableFilter::setPosition (*filter, v[position], v[frequency], true);
    const auto shape = WavetableFilter::updateShape (*filter);
    const auto at = (float) std::clamp (shape.position + (double) c.readInput (positionCv, 0.0f), 0.0, 1.0);
    auto& cached = module.filters.wavetableFilterPosition;
    if (at != cached)
    {
        cached = at;
        WavetableFilter::loadFrame (*filter, *module.wavetable,
                                    wavetableFramePosition (*module.wavetable, at));
    }
    const auto shift = c.readInput (frequencyCv, 0.0f);
    const auto shifted = shift != 0.0f
                             ? shape.frequency * std::exp2 (std::clamp ((double) shift, -10.0, 10.0))
                             : shape.frequency;
    const auto cutoff = (float) std::min (0.45 * filter->sampleRate, std::clamp (shifted, 40.0, 16000.0));
    const auto wet = std::clamp (v[mix] + c.readInput (mixCv, 0.0f), 0.0f, 1.0f);
    c.setDisplayValue (positionShown, at);
    c.setDisplayValue (frequencyShown, cutoff);
    c.setDisplayValue (mixShown, wet);
    finishStereoFilter (c, wavetableFilterTick (*filter, inL, inR, cutoff, wet));
}

/** All-pass filter (kind 91): a delay-based all-pass stage per side, flat in magnitude. */
forcedinline void renderAllPassFilter (ModuleContext& c) noexcept
{
    using namespace allPassFilterModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* state = c.state.filters.allPass.get();
    if (module.bypassed || state == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const auto delay =
        allPassDelaySamples (module.memo[0], v[time], c.readInput (timeCv, 0.0f), state->head.sampleRate);
    const auto k = std::clamp (v[coefficient] + c.readInput (coefficientCv, 0.0f), -0.9f, 0.9f);
    writeStereoFrame (module, allPassFilterTick (*state, inL, inR, delay, k));
    c.setDisplayValue (timeShown, DelayEffectState::delaySeconds (state->head));
    c.setDisplayValue (coefficientShown, DelayEffectState::feedbackValue (state->head));
    trackLeftPeak (module);
}
} // namespace nodewharf
