#pragma once

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "dsp/DecibelGain.h"
#include "engine/render/BlockRenderPass.h"
#include "engine/render/SpanRows.h"
#include "hosting/HostedPluginAudio.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
/** The output level after Level and LEVEL: the level ramp heads for the gain the block's pushes worked out,
    or, while a morph moves the level, for the morphed dB worked out here and reached at once. */
forcedinline float levelGain (ModuleContext& c) noexcept
{
    // The outputs' Level and the inputs' Gain come first.
    constexpr int level = outputModule::level;
    static_assert ((int) multiOutModule::level == level && (int) audioInputModule::gain == level
                   && (int) sidechainInputModule::gain == level);
    const bool morphing = c.module.morphingMask.test (level);
    const auto target = morphing ? gainAboveFloor (c.module.values[level]) : c.module.outputGain;
    auto& ramp = c.state.render.parameterRamps[level];
    return smoothedParameter (ramp, target, c.state.render.rampLength, morphing);
}

/** Left and right gains of a pan -1..1: a side fades only as the pan moves away from it. */
struct PanGains
{
    float left = 1.0f, right = 1.0f;
};

forcedinline PanGains panGains (float pan) noexcept
{
    return { pan > 0.0f ? 1.0f - pan : 1.0f, pan < 0.0f ? pan + 1.0f : 1.0f };
}

/** The level and pan of an output module: 1 and 0 while bypassed. Published on the LEVEL input as dB
    (floored at -60) and on the PAN input. */
forcedinline void outputLevelAndPan (ModuleContext& c, int levelInput, int panInput, float& level,
                                     float& pan) noexcept
{
    level = 1.0f;
    pan = 0.0f;
    if (! c.module.bypassed)
    {
        level = std::clamp (c.readInput (levelInput, 1.0f), 0.0f, 1.0f) * levelGain (c);
        pan =
            std::clamp (c.smoothedParameter (outputModule::pan) + c.readInput (panInput, 0.0f), -1.0f, 1.0f);
    }
    if (c.publishes)
    {
        c.setDisplayValue (levelInput, level > 0.0f ? std::max (-60.0f, 20.0f * std::log10 (level)) : -60.0f);
        c.setDisplayValue (panInput, pan);
    }
}

/** Audio thread. Audio Output: L and R (R silent when unpatched) at Level and Pan into the main bus; in the
    effect edition Mix first blends the latency-aligned main input in. Meters what it adds. */
forcedinline void renderOutput (ModuleContext& c) noexcept
{
    using namespace outputModule;
    float level = 1.0f, pan = 0.0f;
    outputLevelAndPan (c, levelCv, panCv, level, pan);

    auto l = c.readInput (Input::left, 0.0f);
    auto r = c.isInputPatched (Input::right) ? c.readInput (Input::right, 0.0f) : 0.0f;
    if (c.graph.mixesMainInput && ! c.module.bypassed)
    {
        auto& ramp = c.state.fadeRamps[0];
        if (c.module.morphingMask.test (mix))
            ramp.setCurrentAndTargetValue (c.module.values[mix]);
        else
            ramp.setTargetValue (c.module.values[mix]);
        const auto m = ramp.getNextValue();
        l = m == 0.0f ? c.host.dryLeft : (1.0f - m) * c.host.dryLeft + m * l;
        r = m == 0.0f ? c.host.dryRight : (1.0f - m) * c.host.dryRight + m * r;
    }

    const auto gains = panGains (pan);
    const auto outLeft = level * l * gains.left;
    const auto outRight = level * r * gains.right;
    c.busAccumulator[0][0] += outLeft;
    c.busAccumulator[0][1] += outRight;

    if (c.module.metered)
    {
        c.module.peakLeft = std::max (c.module.peakLeft, std::abs (outLeft));
        c.module.peakRight = std::max (c.module.peakRight, std::abs (outRight));
        c.module.sumSquares[0] += (double) outLeft * outLeft;
        c.module.sumSquares[1] += (double) outRight * outRight;
    }
    c.finishSingleValue (0.0f);
}

/** Audio thread. Audio Output over a span, when L and R have plain cables or none, LEVEL and PAN none,
    the level and pan ramps are at rest, no main input is mixed in and no display is open. */
forcedinline bool renderOutputSpan (ModuleSpan& s) noexcept
{
    using namespace outputModule;
    auto& module = s.module;
    if (module.displayRequested || module.grainDisplay || s.graph.mixesMainInput
        || isModuleInputPatched (module, levelCv) || isModuleInputPatched (module, panCv)
        || ! s.isInputDirectOrFree (Input::left) || ! s.isInputDirectOrFree (Input::right))
        return false;

    float level = 1.0f, pan = 0.0f;
    if (! module.bypassed)
    {
        if (! s.isRampAtRest (outputModule::level, module.outputGain)
            || ! s.isRampAtRest (outputModule::pan, module.values[outputModule::pan]))
            return false;
        level = s.state.render.parameterRamps[outputModule::level].current;
        // Plus the unpatched PAN input's 0, as the per-sample arm adds it.
        pan = std::clamp (s.state.render.parameterRamps[outputModule::pan].current + 0.0f, -1.0f, 1.0f);
    }
    const auto gains = panGains (pan);
    std::array<float, subBlockCapacity> leftScratch, rightScratch;
    const auto* lefts =
        spanRows::plainRows (module.inputs[Input::left], isModuleInputPatched (module, Input::left), s.length,
                             0.0f, leftScratch.data());
    const auto* rights =
        spanRows::plainRows (module.inputs[Input::right], isModuleInputPatched (module, Input::right),
                             s.length, 0.0f, rightScratch.data());
    module.outputValue[0] = 0.0f;
    auto* sums = s.pass.accumulators.data();
    int i = 0;
    if (! module.metered)
    {
        using spanRows::F32x4;
        for (; i + 4 <= s.length; i += 4)
        {
            F32x4 mainLeft (0.0f), mainRight (0.0f);
            spanRows::loadBusRows (sums + i, 0, mainLeft, mainRight);
            mainLeft = mainLeft + F32x4 (level) * F32x4::load (lefts + i) * F32x4 (gains.left);
            mainRight = mainRight + F32x4 (level) * F32x4::load (rights + i) * F32x4 (gains.right);
            spanRows::storeBusRows (sums + i, 0, mainLeft, mainRight);
        }
    }
    for (; i < s.length; ++i)
    {
        const auto outLeft = level * lefts[i] * gains.left;
        const auto outRight = level * rights[i] * gains.right;
        auto& main = sums[i][0];
        main[0] += outLeft;
        main[1] += outRight;
        if (module.metered)
        {
            module.peakLeft = std::max (module.peakLeft, std::abs (outLeft));
            module.peakRight = std::max (module.peakRight, std::abs (outRight));
            module.sumSquares[0] += (double) outLeft * outLeft;
            module.sumSquares[1] += (double) outRight * outRight;
        }
    }
    s.finishSpan();
    return true;
}

/** Audio thread, at block start. The multi-out's pairs this block: the buses that have channels and a
    cable into their L or R input. A metered one starts its bus meters again and has the gain ramp read
    every sample. */
inline void prepareMultiOutBlock (RuntimeModule& module, BlockRenderPass& pass) noexcept
{
    pass.multiOutMeters = pass.multiOutMeters || module.metered;
    if (module.metered)
    {
        module.hostIo.busPeaks = {};
        module.hostIo.busSumSquares = {};
    }
    module.hostIo.activeOutputPairCount = 0;
    for (int a = 0; a < pass.activeBusCount; ++a)
    {
        const auto bus = pass.activeBuses[(size_t) a];
        if (! inputCableList (module, multiOutModule::busLeft (bus)).cables.empty()
            || ! inputCableList (module, multiOutModule::busRight (bus)).cables.empty())
            module.hostIo.activeOutputPairs[(size_t) module.hostIo.activeOutputPairCount++] = bus;
    }
}

/** Audio thread. Audio Multi Out: each active pair (L on both sides when R is unpatched) at the shared
    Level and Pan into its bus, metered per bus channel with the sample's meter gain. */
forcedinline void renderMultiOut (ModuleContext& c) noexcept
{
    float level = 1.0f, pan = 0.0f;
    outputLevelAndPan (c, multiOutModule::levelCv, multiOutModule::panCv, level, pan);
    const auto gains = panGains (pan);

    auto& module = c.module;
    for (int n = 0; n < module.hostIo.activeOutputPairCount; ++n)
    {
        const auto bus = module.hostIo.activeOutputPairs[(size_t) n];
        const auto l = c.readInput (multiOutModule::busLeft (bus), 0.0f);
        const auto r = c.isInputPatched (multiOutModule::busRight (bus))
                           ? c.readInput (multiOutModule::busRight (bus), 0.0f)
                           : l;
        const auto outLeft = level * l * gains.left;
        const auto outRight = level * r * gains.right;
        c.busAccumulator[(size_t) bus][0] += outLeft;
        c.busAccumulator[(size_t) bus][1] += outRight;

        if (! module.metered)
            continue;
        const auto meter = [&module] (int channel, float value)
        {
            if (! std::isfinite (value))
                return;
            module.hostIo.busPeaks[(size_t) channel] =
                std::max (module.hostIo.busPeaks[(size_t) channel], std::abs (value));
            module.hostIo.busSumSquares[(size_t) channel] += (double) value * value;
        };
        if (c.pass.buses[(size_t) bus][1] != nullptr)
        {
            meter (2 * bus, outLeft * c.meterGain);
            meter (2 * bus + 1, outRight * c.meterGain);
        }
        else
            meter (2 * bus, (outLeft + outRight) * 0.5f * c.meterGain);
    }
    c.finishSingleValue (0.0f);
}

/** Audio thread. Audio Input (61) and Sidechain Input (62): the host's main or sidechain input at Gain, as
    read for this sample (not latency-aligned); silent while bypassed. The sidechain input meters its
    outputs. */
forcedinline void renderHostInput (ModuleContext& c, bool sidechain) noexcept
{
    const auto gain = c.module.bypassed ? 0.0f : levelGain (c);
    const auto l = gain * (sidechain ? c.host.sidechainLeft : c.host.mainLeft);
    const auto r = gain * (sidechain ? c.host.sidechainRight : c.host.mainRight);
    static_assert ((int) sidechainInputModule::rightOut == audioInputModule::rightOut);
    c.module.outputValue[audioInputModule::rightOut] = finiteOrZero (r);
    if (sidechain && c.module.metered)
    {
        const auto fl = finiteOrZero (l), fr = finiteOrZero (r);
        c.module.peakRight = std::max (c.module.peakRight, std::abs (fr));
        c.module.sumSquares[0] += (double) fl * fl;
        c.module.sumSquares[1] += (double) fr * fr;
    }
    c.finishSingleValue (l);
}

/** Audio thread. The notes of a Host module's PITCH and GATE: with GATE patched one voice per source voice
    of either (at most 16), each gate above 0 holding its pitch; with PITCH alone the note of the newest
    voice, which every incoming MIDI note plays. */
forcedinline void readHostNotes (ModuleContext& c, bool gateMode, HostNoteInput& notes) noexcept
{
    using namespace hostModule;
    auto& pitchList = inputCableList (c.module, pitch);
    if (gateMode)
    {
        auto& gateList = inputCableList (c.module, gate);
        notes.voiceCount = std::min (std::max (pitchList.maxSourceVoices, gateList.maxSourceVoices),
                                     (int32_t) hostNoteVoices);
        for (int v = 0; v < notes.voiceCount; ++v)
        {
            notes.pitch[(size_t) v] = readInputAsNote (c.graph, pitchList, v);
            notes.gate[(size_t) v] = readInputWithDefault (c.graph, gateList, v, 0.0f).left > 0.0f;
        }
    }
    else if (! pitchList.cables.empty())
    {
        const auto note = readInputAsNote (c.graph, pitchList, c.pass.engine.newestVoice());
        notes.mappedNote = (int) std::lround (std::clamp (finiteOrZero (note), 0.0f, 127.0f));
    }
}

/** Audio thread. Host module: L and R (R defaults to L) pass through while bypassed or without a plug-in.
    With one, the bridge plays them through it one block late, with MIDI and the notes of PITCH and GATE,
    and at a block's last sample the CV inputs that drive assigned parameters. */
forcedinline void renderHostModule (ModuleContext& c) noexcept
{
    using namespace hostModule;
    const auto l = c.readInput (left, 0.0f);
    const auto r = c.readInput (right, l);
    auto* bridge = c.state.hostIo.hostAudio.get();
    if (c.module.bypassed || c.state.hostedPlugin == nullptr || bridge == nullptr)
    {
        c.module.outputValue[rightOut] = finiteOrZero (r);
        c.finishSingleValue (l);
        return;
    }

    const bool gateMode = c.isInputPatched (gate);
    HostNoteInput notes;
    readHostNotes (c, gateMode, notes);

    HostCvEdits edits;
    const bool readsCv = c.module.hostIo.hostCvMask != 0 && bridge->isLastSampleOfBlock();
    if (readsCv)
    {
        edits.assignments = &c.module.hostIo.hostCvAssignments;
        edits.activeSlots = (uint32_t) c.module.hostIo.hostCvMask;
        for (int n = 0; n < cvCount; ++n)
            if (((edits.activeSlots >> n) & 1u) != 0)
                edits.values[(size_t) n] = c.readInput (cvInput (n), 0.0f);
    }

    const auto scLeft = c.readInput (sidechainLeft, 0.0f);
    const auto scRight = c.readInput (sidechainRight, scLeft);
    const bool hasNotes = gateMode || notes.mappedNote.has_value();
    const auto out =
        bridge->processSample (*c.state.hostedPlugin, l, r, gateMode, c.pass.midiIn, c.timing.sampleIndex,
                               c.pass.filterInEffect, c.pass.transport, c.pass.sampleRate, c.graph.tempo,
                               hasNotes ? &notes : nullptr, scLeft, scRight, readsCv ? &edits : nullptr);
    c.module.outputValue[rightOut] = finiteOrZero (out.right);
    c.finishSingleValue (out.left);
}

/** Audio thread, when `next` takes over. Every playing Host module's bridge takes its block length for the
    coming blocks; the longest wait until a published plug-in plays at its new length, in samples (0 when
    none changed), lengthens the latency fade's silent gap. */
inline int applyHostBlockLengths (CompiledGraph& next) noexcept
{
    int longest = 0;
    for (auto& entry : next.entries)
    {
        if (entry.kind != kind::host || entry.bypassed || entry.processingState == nullptr)
            continue;
        auto& state = *entry.processingState;
        if (state.hostIo.hostAudio == nullptr || state.hostedPlugin == nullptr)
            continue;
        const auto wait = state.hostIo.hostAudio->setBlockLength (entry.hostBufferSize);
        if (wait > 0 && state.hostedPlugin->isInstancePublished())
            longest = std::max (longest, wait);
    }
    return longest;
}
} // namespace nodewharf
