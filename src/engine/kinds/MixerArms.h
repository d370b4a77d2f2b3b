#pragma once

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "dsp/Phase.h"
#include "dsp/Smoothing.h"
#include "engine/render/BlockRenderPass.h"
#include "engine/render/SpanRows.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
/** Audio thread. `sample` with a first value that is not finite replaced by 0. */
inline CableSample withFiniteFirst (CableSample sample) noexcept
{
    sample.left = finiteOrZero (sample.left);
    return sample;
}

/** VCA (kind 3): L and R times the gain and the CV (squared in the exponential response). */
forcedinline void renderVca (ModuleContext& c) noexcept
{
    using namespace vcaModule;
    auto& module = c.module;
    const auto control = std::clamp (c.readInput (cv, 1.0f), 0.0f, 1.0f);
    const auto shaped = module.values[response] < 0.5f ? control : control * control;
    const auto a = c.readStereoInput (left);
    const auto b = c.isInputPatched (right) ? c.readStereoInput (right) : a;

    // A pair (a stereo or note-valued signal) takes the gain as it is, so a note keeps its exact value.
    const auto smoothed = c.smoothedParameter (gain);
    const auto levelA = a.stereo ? module.values[gain] : smoothed;
    const auto levelB = b.stereo ? module.values[gain] : smoothed;
    const auto gainA = module.bypassed ? 1.0f : levelA * shaped;
    const auto gainB = module.bypassed ? 1.0f : levelB * shaped;

    const auto outL = withFiniteFirst (a.scaled (gainA));
    const auto outR = withFiniteFirst (b.scaled (gainB));
    writeOutputValue (module, leftOut, outL);
    writeOutputValue (module, rightOut, outR);

    if (! module.displayRequested || ! c.isRepresentativeVoice())
        return;
    auto& render = c.state.render;
    render.levelWord = gainA;
    module.peakLeft = std::max (module.peakLeft, std::abs (outL.right));
    module.peakRight = std::max (module.peakRight, std::abs (outR.right));
    c.state.mixers.vca.input += std::abs (a.left);
    c.state.mixers.vca.output += std::abs (outL.left);
    if (++render.historySamples >= c.pass.historyPeriod)
    {
        render.historyA[(size_t) render.historyPosition] =
            c.state.mixers.vca.input / (float) render.historySamples;
        render.historyB[(size_t) render.historyPosition] =
            c.state.mixers.vca.output / (float) render.historySamples;
        render.historyPosition = (render.historyPosition + 1) % (int32_t) render.historyA.size();
        render.historySamples = 0;
        c.state.mixers.vca.input = c.state.mixers.vca.output = 0.0f;
    }
    render.displayPosition = (float) wrapPhase (render.displayPosition + 1.2 / c.state.sampleRate, 1.0);
}

/** Audio thread. VCA over a span, when L has one plain cable or none, R none, CV one plain cable or none, the
    gain's ramp is at rest and no display is open: a mono signal times a gain that only the CV moves. */
forcedinline bool renderVcaSpan (ModuleSpan& s) noexcept
{
    using namespace vcaModule;
    auto& module = s.module;
    if (module.displayRequested || isModuleInputPatched (module, right) || ! s.isInputPlainOrFree (left)
        || ! s.isInputPlainOrFree (cv) || ! s.isRampAtRest (gain, module.values[gain]))
        return false;

    const auto level = s.state.render.parameterRamps[gain].current;
    const bool squared = ! (module.values[response] < 0.5f);
    std::array<float, subBlockCapacity> gainScratch, inScratch, outScratch;
    const auto* gains = spanRows::plainRows (module.inputs[cv], isModuleInputPatched (module, cv), s.length,
                                             1.0f, gainScratch.data());
    const auto* in = spanRows::plainRows (module.inputs[left], isModuleInputPatched (module, left), s.length,
                                          0.0f, inScratch.data());
    auto* out = s.rowsOf (leftOut, outScratch.data());
    using spanRows::F32x4;
    for (int i = 0; i < s.length; i += 4)
    {
        const auto c = spanRows::clampLanes (F32x4::load (gains + i), 0.0f, 1.0f);
        const auto g = module.bypassed ? F32x4 (1.0f) : F32x4 (level) * (squared ? c * c : c);
        fastmath::store (out + i, spanRows::finiteOrZeroLanes (F32x4::load (in + i) * g));
    }
    s.storeRows (leftOut, out);
    s.storeRows (rightOut, out);
    s.finishSpan();
    return true;
}

/** One mixer channel's inputs on one sample: its signal (and the stereo mixers' right signal), its level CV
    and, with a pan, its pan CV. */
struct MixerChannelInputs
{
    CableSample a, b;
    float levelCv = 1.0f, panCv = 0.0f;
};

/** Audio thread. One sample of a mixer (kinds 7, 26, 59, 60) from its channels' inputs `in` (in layout
    order): each channel's smoothed level (into `levels`, and its pan into the channel state) and its signal
    into one bus, or a left and a right bus; the advanced mixers then scale both by the smoothed master. A
    bypassed mixer sums its channels at unity. The buses as they sum, not yet made finite. */
forcedinline std::array<CableSample, 2> mixSample (RuntimeModule& module, MixerState& mixer,
                                                   const MixerChannelInputs* in, float* levels) noexcept
{
    const auto k = module.kind;
    std::array<CableSample, 2> bus {};
    for (size_t n = 0; n < module.mixers.mixerChannelLayouts.size() && n < mixer.channels.size(); ++n)
    {
        const auto& layout = module.mixers.mixerChannelLayouts[n];
        auto& channel = mixer.channels[n];
        float level = 1.0f, leftGain = 1.0f, rightGain = 1.0f;
        if (! module.bypassed)
        {
            const auto target = module.values[(size_t) layout.levelControl];
            if (layout.panControl < 0)
                level = mixerChannelLevel (channel, target, in[n].levelCv, mixer.k);
            else
            {
                level = mixerChannelPan (channel, target, module.values[(size_t) layout.panControl],
                                         in[n].levelCv, in[n].panCv, mixer.k, k == kind::stereoQuadMixer);
                leftGain = channel.leftGain;
                rightGain = channel.rightGain;
            }
        }
        levels[n] = level;
        bus[0].accumulate (in[n].a.scaled (leftGain * level));
        if (k != kind::mixer)
            bus[1].accumulate (in[n].b.scaled (rightGain * level));
    }

    if ((k == kind::quadMixer || k == kind::stereoQuadMixer) && ! module.bypassed)
    {
        static_assert ((int) stereoQuadMixerModule::master == quadMixerModule::master);
        const auto target = module.values[quadMixerModule::master];
        mixer.master = mixer.master < 0.0f ? target : smoothTowardWithSnap (mixer.master, target, mixer.k);
        bus[0] = bus[0].scaled (mixer.master);
        bus[1] = bus[1].scaled (mixer.master);
    }
    return bus;
}

/** Mixers (kinds 7, 26, 59, 60): each channel's input times its level (and pan law) into one bus, or a
    left and a right bus; the advanced mixers scale both by a master. */
forcedinline void renderMixer (ModuleContext& c) noexcept
{
    auto& module = c.module;
    auto& mixer = c.state.mixers.mixer;
    const auto k = module.kind;
    const bool stereoInputs = k == kind::stereoMixer || k == kind::stereoQuadMixer;
    std::array<MixerChannelInputs, maxMixerChannels> in;
    std::array<float, maxMixerChannels> levels {};
    const auto& layouts = module.mixers.mixerChannelLayouts;
    const auto channels = std::min (layouts.size(), mixer.channels.size());
    for (size_t n = 0; n < channels; ++n)
    {
        const auto& layout = layouts[n];
        in[n].a = c.readStereoInput (layout.input);
        in[n].b = stereoInputs && c.isInputPatched (layout.rightInput) ? c.readStereoInput (layout.rightInput)
                                                                       : in[n].a;
        if (! module.bypassed)
        {
            in[n].levelCv = c.readInput (layout.levelCv, 1.0f);
            if (layout.panControl >= 0)
                in[n].panCv = c.readInput (layout.panCv, 0.0f);
        }
    }
    const auto bus = mixSample (module, mixer, in.data(), levels.data());

    // The mono mixer's one output sits where the others' left output does.
    static_assert ((int) mixerModule::out == quadMixerModule::leftOut
                   && (int) stereoMixerModule::rightOut == quadMixerModule::rightOut
                   && (int) stereoQuadMixerModule::rightOut == quadMixerModule::rightOut);
    writeOutputValue (module, quadMixerModule::leftOut, withFiniteFirst (bus[0]));
    if (k != kind::mixer)
        writeOutputValue (module, quadMixerModule::rightOut, withFiniteFirst (bus[1]));
    if (! module.displayRequested)
        return;
    // The channel meters: what each side brings, at its level.
    auto& peaks = c.state.render.displayPeaks;
    for (size_t n = 0; n < channels; ++n)
    {
        const auto& layout = layouts[n];
        peaks[2 * n] = std::max (peaks[2 * n], std::abs (in[n].a.left) * levels[n]);
        if (stereoInputs)
            peaks[2 * n + 1] = std::max (peaks[2 * n + 1], std::abs (in[n].b.right) * levels[n]);
        c.setDisplayValue (layout.levelCv, levels[n]);
        if (layout.panCv >= 0)
            c.setDisplayValue (layout.panCv, mixer.channels[n].pan);
    }
    module.peakLeft = std::max (module.peakLeft, std::abs (bus[0].left));
    if (k != kind::mixer)
        module.peakRight = std::max (module.peakRight, std::abs (bus[1].right));
}

/** CV mixer (kind 27): attenuverted inputs plus an offset, times a master, at SUM and inverted at INV, with
    the A+B and C+D sums on the submix variant. A bypassed one writes nothing. */
forcedinline void renderCvMixer (ModuleContext& c) noexcept
{
    auto& module = c.module;
    if (module.bypassed)
        return;

    const auto count = std::clamp (module.mixers.cvMixerInputCount, mixerMinChannels, maxCvMixerInputs);
    std::array<float, maxCvMixerInputs> lefts {}, rights {};
    uint32_t pairs = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto s = c.readStereoInput (cvMixerModule::channelInput (i));
        lefts[(size_t) i] = s.left;
        rights[(size_t) i] = s.right;
        pairs |= s.stereo ? 1u << i : 0u;
    }

    auto& state = c.state.mixers.cvMixer;
    const auto out = cvMixerInputs (state, lefts.data(), module.values.data(), pairs, count, module.submixes);
    const auto outputs = std::min<int> ((int) module.outputCount, (int) out.size());
    if (state.outputStereo == 0)
    {
        for (int o = 0; o < outputs; ++o)
            writeOutputValue (module, o, monoCableSample (finiteOrZero (out[(size_t) o])));
        return;
    }
    const auto second = cvMixerApplyGains (state, rights.data(), module.submixes);
    for (int o = 0; o < outputs; ++o)
        writeOutputValue (
            module, o,
            { finiteOrZero (out[(size_t) o]), second[(size_t) o], ((state.outputStereo >> o) & 1) != 0 });
}

/** XY mixer (kind 28): four inputs blended by a position, with the position itself at X and Y. */
forcedinline void renderXyMixer (ModuleContext& c) noexcept
{
    using namespace xyMixerModule;
    auto& module = c.module;
    const std::array<CableSample, 4> inputs { c.readStereoInput (inputA), c.readStereoInput (inputB),
                                              c.readStereoInput (inputC), c.readStereoInput (inputD) };
    if (module.bypassed)
    {
        auto sum =
            addCableSamples (addCableSamples (inputs[0], inputs[1]), addCableSamples (inputs[2], inputs[3]));
        writeOutputValue (module, mixOut, withFiniteFirst (sum.scaled (0.25f)));
        return;
    }

    auto& state = c.state.mixers.xyMixer;
    const auto frame = xyMixerSettings (state, inputs, c.readInput (cvX, 0.0f), c.readInput (cvY, 0.0f),
                                        module.values.data());
    const bool anyPatched = module.patchedInputMask != 0;
    writeOutputValue (module, mixOut, withFiniteFirst (frame.mix));
    writeOutputValue (module, xOut, monoCableSample (anyPatched ? frame.x : 0.0f));
    writeOutputValue (module, yOut, monoCableSample (anyPatched ? frame.y : 0.0f));

    c.setDisplayValue (xShown, frame.x);
    c.setDisplayValue (yShown, frame.y);
    if (module.displayRequested)
    {
        auto& scalars = c.state.render.displayScalars;
        scalars[xReadout] = frame.x;
        scalars[yReadout] = frame.y;
        scalars[lawReadout] = state.settings[(size_t) law];
        scalars[levelReadout] = state.settings[(size_t) level];
        for (int corner = 0; corner < 4; ++corner)
            scalars[(size_t) weightReadout (corner)] = state.weights[(size_t) corner];
    }
}

/** Passive mixer (kind 87): every patched input summed at unity gain. */
forcedinline void renderPassiveMixer (ModuleContext& c) noexcept
{
    auto& module = c.module;
    auto& peaks = c.state.render.displayPeaks;
    CableSample sum;
    for (const auto port : module.patchedInputs)
    {
        const auto s = c.readStereoInput (port);
        sum.accumulate (s);
        if (module.displayRequested && port < (int32_t) peaks.size())
            peaks[(size_t) port] = std::max (peaks[(size_t) port], std::abs (s.right));
    }
    writeOutputValue (module, passiveMixerModule::out, withFiniteFirst (sum));
    if (module.displayRequested)
        module.peakLeft = std::max (module.peakLeft, std::abs (sum.left));
}
} // namespace nodewharf
