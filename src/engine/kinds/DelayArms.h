#pragma once

#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "dsp/BbdEcho.h"
#include "dsp/ClockRatios.h"
#include "dsp/DigitalDelay.h"
#include "dsp/FeedbackDelay.h"
#include "dsp/Phase.h"
#include "dsp/TapEcho.h"
#include "dsp/TapeEcho.h"
#include "engine/midi/ParameterConversions.h"
#include "engine/render/BlockRenderPass.h"
#include "engine/render/ModuleContext.h"
#include "engine/render/RenderSteps.h"
#include "engine/render/SpanRows.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
/** Audio thread. Writes `frame` to outputs L (0) and R (1), each 0 when not finite. */
inline void writeStereoFrame (RuntimeModule& module, StereoFrame frame) noexcept
{
    module.outputValue[0] = finiteOrZero (frame.left);
    module.outputValue[1] = finiteOrZero (frame.right);
}

/** Tape echo (kind 8): a stereo tape loop whose time glides, with wow, flutter, hiss and a saturating,
    filtered feedback path. */
forcedinline void renderTapeEcho (ModuleContext& c) noexcept
{
    using namespace tapeEchoModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (tapeEchoModule::left, 0.0f);
    const auto inR = c.readInput (tapeEchoModule::right, inL);
    auto* echo = c.state.delays.tapeEcho.get();
    if (module.bypassed || echo == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const bool synced = v[sync] > 0.5f;
    const auto timeIn = c.readInput (timeCv, 0.0f);
    const auto seconds =
        echoTimeSeconds (module.memo[0], v[time], timeIn, { synced, v[division], module.tempo });
    const auto fb = std::clamp (v[feedback] + c.readInput (feedbackCv, 0.0f), 0.0f, 1.0f);
    const auto wet = std::clamp (c.smoothedParameter (mix) + c.readInput (mixCv, 0.0f), 0.0f, 1.0f);
    const auto wobble = std::clamp (v[flutter] + c.readInput (flutterCv, 0.0f), 0.0f, 1.0f);
    const auto hiss = std::clamp (v[noise] + c.readInput (noiseCv, 0.0f), 0.0f, 1.0f);
    const auto shift = std::clamp (c.readInput (feedbackCutoffCv, 0.0f), -1.0f, 1.0f);
    const auto cutoff = shift != 0.0f
                            ? std::clamp (v[feedbackCutoff] * std::pow (200.0f, shift), 100.0f, 20000.0f)
                            : v[feedbackCutoff];

    writeStereoFrame (module, tapeEchoTick (*echo, inL, inR, seconds, fb, wet, wobble, hiss, cutoff));

    auto& render = c.state.render;
    const auto delay = tapeEchoDelaySeconds (*echo);
    if (c.publishes)
    {
        render.displayScalars[delayReadout] = (float) delay;
        c.setDisplayValue (timeShown,
                           synced ? (float) clockRatioIndex (v[division], timeIn, true) : (float) delay);
        c.setDisplayValue (feedbackShown, fb);
        c.setDisplayValue (feedbackCutoffShown, cutoff);
        c.setDisplayValue (mixShown, wet);
        c.setDisplayValue (flutterShown, wobble);
        c.setDisplayValue (noiseShown, hiss);
    }
    if (! module.displayRequested)
        return;
    // The reels turn faster for short delays.
    const auto turn = std::clamp (0.12 / std::max (delay, 1.0e-6), 0.15, 2.0) / echo->sampleRate;
    render.displayPosition = (float) wrapPhase (render.displayPosition + turn, 1.0);
    module.peakLeft = std::max (module.peakLeft, std::abs (module.outputValue[leftOut]));
}

/** Audio thread. Tape echo over a span, when every input has plain cables (the voices of one summed, as a
    mono echo reads a voice patch) or none and no display is open:
    the span's inputs and controls worked out row by row as the per-sample arm does, then the whole span
    through the echo's block entry point. */
forcedinline bool renderTapeEchoSpan (ModuleSpan& s) noexcept
{
    using namespace tapeEchoModule;
    auto& module = s.module;
    auto* echo = s.state.delays.tapeEcho.get();
    if (module.bypassed || echo == nullptr || module.displayRequested || module.grainDisplay)
        return false;
    for (const auto input : { tapeEchoModule::left, tapeEchoModule::right, timeCv, feedbackCv, mixCv,
                              flutterCv, noiseCv, feedbackCutoffCv })
        if (! s.isInputDirectOrFree (input))
            return false;

    const auto& v = module.values;
    const SyncSource clock { v[sync] > 0.5f, v[division], module.tempo };
    const auto& inputs = module.inputs;
    auto& mixRamp = s.state.render.parameterRamps[mix];
    const bool mixMorphing = module.morphingMask.test (mix);
    std::array<float, subBlockCapacity> inL, inR, fb, wet, wobble, hiss, cutoff, scratchL, scratchR;
    std::array<double, subBlockCapacity> seconds;
    const auto* left =
        spanRows::plainRows (inputs[tapeEchoModule::left],
                             isModuleInputPatched (module, tapeEchoModule::left), s.length, 0.0f, inL.data());
    // A lone L feeds both channels.
    const bool stereo = isModuleInputPatched (module, tapeEchoModule::right);
    const auto* right =
        stereo ? spanRows::plainRows (inputs[tapeEchoModule::right], true, s.length, 0.0f, inR.data()) : left;

    // A control whose input reads 0 on every row (no cable) gets one value for the span, worked out once;
    // when every control does, the echo is told that they hold. A cabled one reads its CVs in lanes.
    bool held = true;
    std::array<float, subBlockCapacity> cvs;
    const auto readCvs = [&s, &inputs, &module, &held, &cvs] (int input)
    {
        if (! isModuleInputPatched (module, input))
            return false;
        held = false;
        spanRows::readPlainRows (inputs[input], true, s.length, 0.0f, cvs.data());
        return true;
    };
    const auto rows = [&s, &cvs, &readCvs] (auto& column, int input, auto&& valueFor)
    {
        if (! readCvs (input))
        {
            spanRows::fillPadded (column.data(), s.length, valueFor (0.0f));
            return;
        }
        for (int i = 0; i < s.length; ++i)
            column[(size_t) i] = valueFor (cvs[(size_t) i]);
    };
    // A control that is its knob plus the CV, clamped to 0 .. 1, four rows at a time.
    const auto clampedRows =
        [&s, &cvs, &readCvs] (std::array<float, subBlockCapacity>& column, int input, float knob)
    {
        if (! readCvs (input))
        {
            spanRows::fillPadded (column.data(), s.length, std::clamp (knob + 0.0f, 0.0f, 1.0f));
            return;
        }
        using spanRows::F32x4;
        for (int i = 0; i < s.length; i += 4)
            fastmath::store (column.data() + i,
                             spanRows::clampLanes (F32x4 (knob) + F32x4::load (cvs.data() + i), 0.0f, 1.0f));
    };
    rows (seconds, timeCv, [&] (float cv) { return echoTimeSeconds (module.memo[0], v[time], cv, clock); });
    clampedRows (fb, feedbackCv, v[feedback]);
    clampedRows (wobble, flutterCv, v[flutter]);
    clampedRows (hiss, noiseCv, v[noise]);
    rows (cutoff, feedbackCutoffCv,
          [&v] (float cv)
          {
              const auto shift = std::clamp (cv, -1.0f, 1.0f);
              return shift != 0.0f
                         ? std::clamp (v[feedbackCutoff] * std::pow (200.0f, shift), 100.0f, 20000.0f)
                         : v[feedbackCutoff];
          });
    if (s.isRampAtRest (mix, v[mix]))
        // A ramp at rest gives its value again on every row without a step.
        clampedRows (wet, mixCv, smoothedParameter (mixRamp, v[mix], s.state.render.rampLength, mixMorphing));
    else
    {
        held = false;
        spanRows::readPlainRows (inputs[mixCv], isModuleInputPatched (module, mixCv), s.length, 0.0f,
                                 cvs.data());
        for (int i = 0; i < s.length; ++i)
            wet[(size_t) i] = std::clamp (
                smoothedParameter (mixRamp, v[mix], s.state.render.rampLength, mixMorphing) + cvs[(size_t) i],
                0.0f, 1.0f);
    }

    const TapeEchoBlockInputs block { left,          right,       seconds.data(), fb.data(), wet.data(),
                                      wobble.data(), hiss.data(), cutoff.data(),  held };
    auto* outL = s.rowsOf (leftOut, scratchL.data());
    auto* outR = s.rowsOf (rightOut, scratchR.data());
    tapeEchoProcessBlock (*echo, block, outL, outR, s.length);
    using spanRows::F32x4;
    int i = 0;
    for (; i + 4 <= s.length; i += 4)
    {
        fastmath::store (outL + i, spanRows::finiteOrZeroLanes (F32x4::load (outL + i)));
        fastmath::store (outR + i, spanRows::finiteOrZeroLanes (F32x4::load (outR + i)));
    }
    for (; i < s.length; ++i)
    {
        outL[i] = finiteOrZero (outL[i]);
        outR[i] = finiteOrZero (outR[i]);
    }
    s.storeRows (leftOut, outL);
    s.storeRows (rightOut, outR);
    s.finishSpan();
    return true;
}

/** Tap echo (kind 15): sixteen taps a quarter of the echo time apart, fed back through the tail; the time
    and tail hold for the block unless a morph or a cable at TIME or TAIL moves them. */
forcedinline void renderTapEcho (ModuleContext& c) noexcept
{
    using namespace tapEchoModule;
    auto& module = c.module;
    const auto& v = module.values;
    auto inL = c.readInput (tapEchoModule::left, 0.0f);
    auto inR = c.readInput (tapEchoModule::right, inL);
    auto& fields = c.state.delays;
    auto* echo = fields.tapEcho.get();
    if (module.bypassed || echo == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    auto& settings = module.delays.tapEchoSettings;
    const bool blockConst = module.delays.tapEchoBlockConst;
    const bool synced = v[sync] > 0.5f;
    const auto timeIn = c.readInput (timeCv, 0.0f);
    if (! blockConst)
    {
        settings.time =
            (float) tapEchoTime (module.memo[0], v[time], timeIn, { synced, v[division], module.tempo });
        settings.tail = std::clamp (v[tail] + c.readInput (tailCv, 0.0f), 0.0f, 1.0f);
    }
    tapEchoTick (*echo, inL, inR, settings, blockConst);
    const auto gain = fields.outputGain.next (module.morphingMask.test (level), v[level]);
    writeStereoFrame (module, { inL * gain, inR * gain });

    if (c.publishes)
    {
        const auto shownTime = synced ? (float) clockRatioIndex (v[division], timeIn, true) : settings.time;
        c.state.render.displayScalars[timeReadout] = shownTime;
        c.state.render.displayScalars[tailReadout] = settings.tail;
        c.setDisplayValue (timeShown, shownTime);
        c.setDisplayValue (tailShown, settings.tail);
    }
    c.trackPeaks (0.0f);
}

/** Feedback delay (kind 76): the history the engine writes at the end of each sample, read back after the
    delay, so that a patch can send a signal to a module evaluated earlier. Without a history (bypassed, or
    nothing patched into L or R) both outputs are 0. */
forcedinline void renderFeedbackDelay (ModuleContext& c) noexcept
{
    using namespace feedbackDelayModule;
    auto& module = c.module;
    auto* delay = c.state.delays.feedbackDelay.get();
    if (delay == nullptr)
    {
        writeStereoFrame (module, {});
        return;
    }

    if (module.morphCount != 0)
        FeedbackDelay::setDelayTime (*delay, module.values.data(), true);
    writeStereoFrame (module,
                      feedbackDelayTick (*delay, c.readInput (timeCv, 0.0f), c.readInput (levelCv, 1.0f)));

    if (c.publishes)
    {
        const auto samples = feedbackDelaySamples (*delay);
        const auto seconds = (float) (samples / delay->sampleRate);
        c.state.render.displayScalars[secondsReadout] = seconds;
        c.state.render.displayScalars[samplesReadout] = (float) samples;
        c.setDisplayValue (timeShown, seconds);
        c.setDisplayValue (levelShown, feedbackDelayLevel (*delay));
    }
    c.trackPeaks (0.0f);
}

/** Audio thread, block start: every feedback delay glides towards the time and level of its parameters. */
inline void aimFeedbackDelays (const RenderStepTable& table) noexcept
{
    for (size_t d = 0; d < table.feedbackDelayCount; ++d)
    {
        auto& module = *table.feedbackDelays[d];
        FeedbackDelay::setDelayTime (*module.processingState->delays.feedbackDelay, module.values.data(),
                                     false);
    }
}

/** Audio thread, after the modules of the sample ran: each sounding feedback delay of `table`'s list from
    `begin` to `end` stores what arrives at its L and R inputs. */
inline void writeFeedbackDelays (const CompiledGraph& graph, const RenderStepTable& table, size_t begin,
                                 size_t end) noexcept
{
    for (size_t d = begin; d < end; ++d)
    {
        auto& module = *table.feedbackDelays[d];
        auto& state = *module.processingState;
        if (state.render.silenced)
            continue;
        const auto voice = module.voiceIndex;
        FeedbackDelay::write (
            *state.delays.feedbackDelay,
            readInputSample (graph, voice, module.inputs[feedbackDelayModule::left], 0.0f),
            readInputSample (graph, voice, module.inputs[feedbackDelayModule::right], 0.0f));
    }
}

/** BBD echo (kind 66): a bucket-brigade line clocked by the delay time, so long times come back dark, with a
    swept time and a tone low-pass on the repeats. */
forcedinline void renderBbdEcho (ModuleContext& c) noexcept
{
    using namespace bbdEchoModule;
    auto& module = c.module;
    const auto& v = module.values;
    auto inL = c.readInput (bbdEchoModule::left, 0.0f);
    auto inR = c.readInput (bbdEchoModule::right, inL);
    auto* echo = c.state.delays.bbdEcho.get();
    if (module.bypassed || echo == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const bool synced = v[sync] > 0.5f;
    const auto timeIn = c.readInput (timeCv, 0.0f);
    BbdEchoSettings settings;
    settings.timeMs =
        (float) bbdEchoTimeMs (module.memo[0], v[time], timeIn, { synced, v[division], module.tempo });
    settings.feedback = std::clamp (v[feedback] + c.readInput (feedbackCv, 0.0f), 0.0f, 1.0f);
    settings.tone = v[tone];
    settings.mix = v[mix];
    settings.modRate = v[modRate];
    settings.modDepth = std::clamp (v[modDepth] + c.readInput (modCv, 0.0f), 0.0f, 1.0f);
    bbdEchoTick (*echo, inL, inR, settings);
    writeStereoFrame (module, { inL, inR });

    if (c.publishes)
    {
        c.setDisplayValue (timeShown,
                           synced ? (float) clockRatioIndex (v[division], timeIn, true) : settings.timeMs);
        c.setDisplayValue (feedbackShown, settings.feedback);
        c.setDisplayValue (modDepthShown, settings.modDepth);
    }
    c.trackPeaks (0.0f);
}

/** Digital delay (kind 90): a clean stereo echo with feedback, mix and a pan that moves only the echoes. */
forcedinline void renderDigitalDelay (ModuleContext& c) noexcept
{
    using namespace digitalDelayModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (digitalDelayModule::left, 0.0f);
    const auto inR = c.readInput (digitalDelayModule::right, inL);
    auto* delay = c.state.delays.digitalDelay.get();
    if (module.bypassed || delay == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const bool synced = v[sync] > 0.5f;
    const auto timeIn = c.readInput (timeCv, 0.0f);
    const auto samples = digitalDelaySamples (module.memo[0], v[time], timeIn, delay->head.sampleRate,
                                              { synced, v[division], module.tempo });
    const auto fb = std::clamp (v[feedback] + c.readInput (feedbackCv, 0.0f), 0.0f, 0.99f);
    const auto wet = std::clamp (v[mix] + c.readInput (mixCv, 0.0f), 0.0f, 1.0f);
    writeStereoFrame (
        module, digitalDelayTick (*delay, inL, inR, samples, fb, wet, v[pan], c.readInput (panCv, 0.0f)));

    if (c.publishes)
    {
        c.setDisplayValue (timeShown, synced ? (float) clockRatioIndex (v[division], timeIn, true)
                                             : DelayEffectState::delaySeconds (delay->head));
        c.setDisplayValue (feedbackShown, DelayEffectState::feedbackValue (delay->head));
        c.setDisplayValue (mixShown, DelayEffectState::mixValue (*delay));
        c.setDisplayValue (panShown, DelayEffectState::panValue (*delay));
    }
    if (module.displayRequested)
        module.peakLeft = std::max (module.peakLeft, std::abs (module.outputValue[leftOut]));
}
} // namespace nodewharf
