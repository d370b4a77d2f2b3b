#pragma once

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "dsp/ClockUtility.h"
#include "dsp/LogicComparator.h"
#include "dsp/Rounding.h"
#include "dsp/SampleHold.h"
#include "dsp/SequentialSwitch.h"
#include "dsp/SignalMath.h"
#include "dsp/SnapshotSwitch.h"
#include "engine/kinds/EffectClock.h"
#include "engine/kinds/TestEquipmentArms.h"
#include "engine/midi/SnapshotRequests.h"
#include "engine/render/BlockRenderPass.h"
#include "engine/render/ModuleContext.h"

namespace nodewharf
{
/** Signal math (kind 77): A combined with B, or with Constant B while B is open. */
forcedinline void renderSignalMath (ModuleContext& c) noexcept
{
    using namespace signalMathModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto first = c.readStereoInput (a);
    const bool bPatched = c.isInputPatched (b);
    auto second = bPatched ? c.readStereoInput (b) : monoCableSample (v[constant]);

    // A pair takes the attenuator as it is, so a note keeps its exact value; the ramp runs on regardless.
    const auto smoothed = c.smoothedParameter (attenuator);
    if (bPatched)
        second = second.scaled (first.stereo || second.stereo ? v[attenuator] : smoothed);

    auto result =
        module.bypassed ? first : signalMathTick (first, second, roundHalfEvenInRange (v[operation], 0, 5));
    result.left = finiteOrZero (result.left);
    writeOutputValue (module, out, result);

    if (module.displayRequested)
    {
        c.state.render.displayScalars[aReadout] = first.left;
        c.state.render.displayScalars[bReadout] = second.left;
    }
}

/** Rectifier (kind 78): IN shaped by the mode; 0 while IN is open. */
forcedinline void renderRectifier (ModuleContext& c) noexcept
{
    using namespace rectifierModule;
    auto& module = c.module;
    if (! c.isInputPatched (input))
    {
        c.finishSingleValue (0.0f);
        return;
    }
    const auto in = c.readStereoInput (input);
    auto result = module.bypassed ? in : rectifierTick (in, roundHalfEvenInRange (module.values[mode], 0, 5));
    result.left = finiteOrZero (result.left);
    writeOutputValue (module, out, result);
    c.setDisplayValue (inputShown, in.left);
}

/** Logic / comparator (kind 50): A and B through Schmitt triggers, combined into GATE, A against B into
    COMP, and the edges of GATE as RISE and FALL pulses. */
forcedinline void renderLogicComparator (ModuleContext& c) noexcept
{
    using namespace logicComparatorModule;
    auto& module = c.module;
    auto& logic = c.state.signalTools.logic;
    const auto& v = module.values;
    const auto first = c.readInput (a, 0.0f);
    const auto second = c.readInput (b, 0.0f);
    if (module.displayRequested)
    {
        c.state.render.displayScalars[aReadout] = first;
        c.state.render.displayScalars[bReadout] = second;
    }

    LogicOutputs result;
    if (! module.bypassed && (c.isInputPatched (a) || c.isInputPatched (b)))
        result = logicComparatorTick (logic, first, second, roundHalfEvenInRange (v[operation], 0, 6),
                                      v[threshold], v[hysteresis], c.state.sampleRate);
    else
        logic = {};
    module.outputValue[gate] = result.gate;
    module.outputValue[comparison] = result.compare;
    module.outputValue[rise] = result.rise;
    module.outputValue[fall] = result.fall;
    c.trackPeaks (0.0f);
}

/** Sample & hold (kind 51): IN taken whole (a pair or a note with its second value) on a CLOCK edge, or
    followed while CLOCK is high; RESET returns to Initial. */
forcedinline void renderSampleHold (ModuleContext& c) noexcept
{
    using namespace sampleHoldModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto in = c.readStereoInput (input);
    c.setDisplayValue (inputShown, in.left);
    if (module.bypassed)
    {
        writeOutputValue (module, hold, in);
        module.outputValue[trigger] = 0.0f;
        return;
    }
    const auto result =
        sampleHoldTick (c.state.signalTools.sampleHold, in, c.readInput (clock, 0.0f) > 0.5f,
                        c.readInput (reset, 0.0f) > 0.5f, roundHalfEvenInRange (v[mode], 0, 1), v[initial],
                        v[edge] > 0.5f, c.state.sampleRate);
    writeOutputValue (module, hold, result.hold);
    module.outputValue[trigger] = result.trigger;
    c.trackPeaks (0.0f);
}

/** Sequential switch (kind 52): one of its signal inputs to OUT, stepped by CLOCK or chosen by SELECT. */
forcedinline void renderSequentialSwitch (ModuleContext& c) noexcept
{
    using namespace sequentialSwitchModule;
    auto& module = c.module;
    const auto& v = module.values;
    SwitchOutputs result;
    if (! module.bypassed)
    {
        const bool selectPatched = c.isInputPatched (select);
        result = sequentialSwitchTick (c.state.signalTools.sequentialSwitch, c.readInput (clock, 0.0f) > 0.5f,
                                       c.readInput (reset, 0.0f) > 0.5f, selectPatched,
                                       selectPatched ? c.readInput (select, 0.0f) : 0.0f,
                                       roundHalfEvenInRange (v[steps], 1, maxInputs),
                                       roundHalfEvenInRange (v[direction], 0, 2), c.state.sampleRate);
    }
    auto passed = c.readStereoInput (sequentialSwitchOutputSocket (result.step));
    passed.left = finiteOrZero (passed.left);
    writeOutputValue (module, out, passed);
    module.outputValue[position] = result.position;
    module.outputValue[trigger] = result.trigger;
    c.setDisplayValue (stepShown, (float) result.step);
    c.trackPeaks (0.0f);
}

/** Snapshot switch: whether one of its trigger inputs is high now. A single plain cable's source output is
    read from its column through the gate's hysteresis (on any of the voices it scans); any other wiring as
    the input reads, above 0.5. */
forcedinline bool snapshotTriggerHigh (ModuleContext& c, const SnapshotTriggerEntry& trigger) noexcept
{
    if (trigger.source == nullptr || trigger.gateState == nullptr)
    {
        auto& list = inputCableList (c.module, snapshotSwitchModule::triggerInput (trigger.snapshotIndex));
        return readInputSample (c.graph, c.module.voiceIndex, list, 0.0f) > 0.5f;
    }
    bool open = false;
    for (int v = 0; v < trigger.voicesToScan; ++v)
    {
        const auto level = readSourceColumn (c.graph, trigger.source[v], trigger.sourcePort).left;
        open = gateHysteresis (*trigger.gateState, finiteOrZero (level), trigger.fixedVoice + v) || open;
    }
    return open;
}

/** The snapshot slot of entry `entry` of the snapshots `available` holds (bit n for slot n), -1 past them. */
inline int32_t availableSnapshotAt (uint64_t available, int32_t entry) noexcept
{
    for (int32_t n = 0; available != 0; ++n, available &= available - 1)
        if (n == entry)
            return (int32_t) __builtin_ctzll (available);
    return -1;
}

/** Snapshot switch (kind 102): asks for a stored snapshot when one of its trigger inputs rises (that input's
    slot) and when SELECT moves onto another entry of the stored snapshots. It makes no signal; the block keeps
    one of the requests (`BlockRenderPass::snapshotRequests`), which ranks them by their sample, so the
    switches may ask in any order of evaluation. Bypassed, it asks nothing. */
forcedinline void renderSnapshotSwitch (ModuleContext& c) noexcept
{
    using namespace snapshotSwitchModule;
    auto& module = c.module;
    if (module.bypassed)
        return;
    auto& state = c.state.signalTools.snapshotSwitch;
    auto& requests = c.pass.snapshotRequests;
    const auto at = c.timing.sampleIndex;
    const auto count = (int32_t) __builtin_popcountll (requests.mask);
    if (c.isInputPatched (select) && count > 0)
    {
        const auto entry = selectSnapshotEntry (c.readInput (select, 0.0f), count, state.selectedEntry);
        const auto wanted =
            snapshotSwitchSelection (state, entry, availableSnapshotAt (requests.mask, entry));
        if (wanted >= 0)
            requests.request (wanted, snapshotRequest::cvSelection, at, module.moduleId,
                              module.instanceToken);
    }
    else
        snapshotSwitchForgetSelection (state);

    uint64_t levels = 0;
    for (const auto& trigger : module.snapshotTriggerInputs)
        if (snapshotTriggerHigh (c, trigger))
            levels |= 1ull << trigger.snapshotIndex;
    for (auto rising = snapshotSwitchRisingTriggers (state, levels); rising != 0; rising &= rising - 1)
        requests.request ((int32_t) __builtin_ctzll (rising), snapshotRequest::gate, at, module.moduleId,
                          module.instanceToken);
}

/** Clock utility (kind 49): a free, synced or external clock times the ratio at OUT, delayed, swung and
    thinned by chance, and OUT divided by 2, 4 and 8. */
forcedinline void renderClockUtility (ModuleContext& c) noexcept
{
    using namespace clockUtilityModule;
    auto& module = c.module;
    auto* state = c.state.signalTools.clockUtility.get();
    if (module.bypassed || state == nullptr)
    {
        std::fill_n (module.outputValue.begin(), outputCount, 0.0f);
        return;
    }

    const auto& v = module.values;
    const bool external = c.isInputPatched (clock);
    const bool followsHost = v[host] > 0.5f;
    const bool running = v[run] > 0.5f && (external || ! followsHost || c.timing.hostPlaying);
    const bool synced = v[sync] > 0.5f;
    ClockPosition position;
    if (synced)
        position = makeClockPosition (c.timing, followsHost, module.syncRatio);
    const auto pulses = clockUtilityTick (
        *state, c.state.sampleRate, module.syncedRate, roundHalfEvenInRange (v[ratio], 0, 8), v[swing],
        v[chance], v[delay], v[width], external, c.readInput (clock, 0.0f) > 0.5f,
        c.readInput (reset, 0.0f) > 0.5f || resetRequested (c), running, synced ? &position : nullptr);
    module.outputValue[out] = pulses.out;
    module.outputValue[byTwo] = pulses.byTwo;
    module.outputValue[byFour] = pulses.byFour;
    module.outputValue[byEight] = pulses.byEight;
    c.trackPeaks (pulses.byFour);
}
} // namespace nodewharf
