#pragma once

#include "engine/kinds/SignalToolArms.h"
#include "engine/kinds/SpanFrames.h"

#include <array>

// The signal tools' block arms: their inputs read as rows, the kind chosen once, and the kernels' block forms
// where they take what the span needs (a comparator's two inputs, a mono sample and hold, the clock utility);
// the others' ticks over the span. The snapshot switch asks for snapshots while it runs, into the block's
// request slot, and keeps its per-sample arm.

namespace nodewharf
{
/** The conditions the signal tools' block arms share: no face open, no morph. */
inline bool takesToolSpan (const ModuleSpan& s) noexcept
{
    return s.isUnseen() && s.module.morphCount == 0;
}

/** Audio thread. Signal math over a span with its attenuator's ramp at rest: each row as the per-sample arm
    combines it. */
[[gnu::noinline]] inline bool renderSignalMathSpan (ModuleSpan& s) noexcept
{
    using namespace signalMathModule;
    auto& module = s.module;
    const auto& v = module.values;
    if (! takesToolSpan (s) || ! s.isRampAtRest (attenuator, v[attenuator]))
        return false;
    const bool bPatched = isModuleInputPatched (module, b);
    std::array<CableSample, subBlockCapacity> firsts, seconds, results;
    s.cableRows (a, firsts.data());
    if (bPatched)
        s.cableRows (b, seconds.data());
    const auto smoothed = s.state.render.parameterRamps[attenuator].current;
    const auto combine = roundHalfEvenInRange (v[operation], 0, 5);
    for (int i = 0; i < s.length; ++i)
    {
        const auto& first = firsts[(size_t) i];
        auto second = monoCableSample (v[constant]);
        if (bPatched)
            second = seconds[(size_t) i].scaled (first.stereo || seconds[(size_t) i].stereo ? v[attenuator]
                                                                                            : smoothed);
        auto result = module.bypassed ? first : signalMathTick (first, second, combine);
        result.left = finiteOrZero (result.left);
        results[(size_t) i] = result;
    }
    s.storeCableRows (out, results.data());
    s.finishSpan();
    return true;
}

/** Audio thread. Rectifier over a span whose IN has a cable. */
[[gnu::noinline]] inline bool renderRectifierSpan (ModuleSpan& s) noexcept
{
    using namespace rectifierModule;
    auto& module = s.module;
    if (! takesToolSpan (s) || ! isModuleInputPatched (module, input))
        return false;
    std::array<CableSample, subBlockCapacity> rows;
    s.cableRows (input, rows.data());
    const auto shape = roundHalfEvenInRange (module.values[mode], 0, 5);
    for (int i = 0; i < s.length; ++i)
    {
        auto& row = rows[(size_t) i];
        if (! module.bypassed)
            row = rectifierTick (row, shape);
        row.left = finiteOrZero (row.left);
    }
    s.storeCableRows (out, rows.data());
    s.finishSpan();
    return true;
}

/** Audio thread. Logic comparator over a span while it plays and A or B has a cable. */
[[gnu::noinline]] inline bool renderLogicComparatorSpan (ModuleSpan& s) noexcept
{
    using namespace logicComparatorModule;
    auto& module = s.module;
    if (! takesToolSpan (s) || module.bypassed
        || ! (isModuleInputPatched (module, a) || isModuleInputPatched (module, b)))
        return false;
    const auto& v = module.values;
    std::array<float, subBlockCapacity> firsts, seconds;
    std::array<std::array<float, subBlockCapacity>, 4> scratch;
    const auto* aRows = s.inputRows (a, 0.0f, firsts.data());
    const auto* bRows = s.inputRows (b, 0.0f, seconds.data());
    const int ports[] = { gate, comparison, rise, fall };
    float* rows[4];
    for (int o = 0; o < 4; ++o)
        rows[o] = s.rowsOf (ports[o], scratch[(size_t) o].data());
    logicComparatorProcessBlock (s.state.signalTools.logic, aRows, bRows,
                                 roundHalfEvenInRange (v[operation], 0, 6), v[threshold], v[hysteresis],
                                 s.state.sampleRate, rows[0], rows[1], rows[2], rows[3], s.length);
    for (int o = 0; o < 4; ++o)
        s.storeRows (ports[o], rows[o]);
    s.finishSpan();
    return true;
}

/** Audio thread. Sample and hold over a span: its ticks row by row, as it holds a pair or a note whole (its
    block form takes mono values). */
[[gnu::noinline]] inline bool renderSampleHoldSpan (ModuleSpan& s) noexcept
{
    using namespace sampleHoldModule;
    auto& module = s.module;
    if (! takesToolSpan (s) || module.bypassed)
        return false;
    const auto& v = module.values;
    std::array<CableSample, subBlockCapacity> ins;
    std::array<float, subBlockCapacity> clocks, resets, triggerScratch;
    s.cableRows (input, ins.data());
    const auto* clockRows = s.inputRows (clock, 0.0f, clocks.data());
    const auto* resetRows = s.inputRows (reset, 0.0f, resets.data());
    auto* triggers = s.rowsOf (trigger, triggerScratch.data());
    const auto holdMode = roundHalfEvenInRange (v[mode], 0, 1);
    for (int i = 0; i < s.length; ++i)
    {
        const auto result =
            sampleHoldTick (s.state.signalTools.sampleHold, ins[(size_t) i], clockRows[i] > 0.5f,
                            resetRows[i] > 0.5f, holdMode, v[initial], v[edge] > 0.5f, s.state.sampleRate);
        ins[(size_t) i] = result.hold;
        triggers[i] = result.trigger;
    }
    s.storeCableRows (hold, ins.data());
    s.storeRows (trigger, triggers);
    s.finishSpan();
    return true;
}

/** Audio thread. Sequential switch over a span: its steps through the kernel's block form, then each row's
    chosen input as the per-sample arm reads it (only that socket's cables, as a gate cable's hysteresis
    moves only when it is read). */
[[gnu::noinline]] inline bool renderSequentialSwitchSpan (ModuleSpan& s) noexcept
{
    using namespace sequentialSwitchModule;
    auto& module = s.module;
    if (! takesToolSpan (s) || module.bypassed)
        return false;
    const auto& v = module.values;
    const bool selectPatched = isModuleInputPatched (module, select);
    std::array<float, subBlockCapacity> clocks, resets, selects, positionScratch, triggerScratch;
    const auto* clockRows = s.inputRows (clock, 0.0f, clocks.data());
    const auto* resetRows = s.inputRows (reset, 0.0f, resets.data());
    const auto* selectRows = s.inputRows (select, 0.0f, selects.data());
    std::array<int32_t, subBlockCapacity> chosen;
    auto* positions = s.rowsOf (position, positionScratch.data());
    auto* triggers = s.rowsOf (trigger, triggerScratch.data());
    sequentialSwitchProcessBlock (s.state.signalTools.sequentialSwitch, clockRows, resetRows, selectRows,
                                  selectPatched, roundHalfEvenInRange (v[steps], 1, maxInputs),
                                  roundHalfEvenInRange (v[direction], 0, 2), s.state.sampleRate,
                                  chosen.data(), positions, triggers, s.length);
    std::array<CableSample, subBlockCapacity> passed;
    for (int i = 0; i < s.length; ++i)
    {
        const auto socket = sequentialSwitchOutputSocket (chosen[(size_t) i]);
        auto value = CableSample {};
        if (isModuleInputPatched (module, socket))
        {
            s.graph.outputRow = i;
            value = readInputCableSample (module, s.graph, module.voiceIndex, socket, 0.0f);
        }
        value.left = finiteOrZero (value.left);
        passed[(size_t) i] = value;
    }
    s.storeCableRows (out, passed.data());
    s.storeRows (position, positions);
    s.storeRows (trigger, triggers);
    s.finishSpan();
    return true;
}

/** Audio thread. Clock utility over a span: its block form with each row's position while synced. */
[[gnu::noinline]] inline bool renderClockUtilitySpan (ModuleSpan& s) noexcept
{
    using namespace clockUtilityModule;
    auto& module = s.module;
    auto* state = s.state.signalTools.clockUtility.get();
    if (! takesToolSpan (s) || module.bypassed || state == nullptr)
        return false;
    const auto& v = module.values;
    const bool external = isModuleInputPatched (module, clock);
    const bool followsHost = v[host] > 0.5f;
    const bool running = v[run] > 0.5f && (external || ! followsHost || s.pass.transport.isPlaying);
    const bool synced = v[sync] > 0.5f;
    std::array<ClockPosition, subBlockCapacity> positions;
    if (synced)
    {
        s.pass.fillSampleTimings (s.length);
        for (int i = 0; i < s.length; ++i)
            positions[(size_t) i] =
                makeClockPosition (s.pass.timings[(size_t) i], followsHost, module.syncRatio);
    }
    std::array<float, subBlockCapacity> clocks, resets;
    const auto* clockRows = s.inputRows (clock, 0.0f, clocks.data());
    const auto* resetInput = s.inputRows (reset, 0.0f, resets.data());
    if (s.pass.subBlockStart == 0 && matchesModule (s.pass.resetEvent, module))
    {
        // The face's reset joins RESET on the block's first sample.
        if (resetInput != resets.data())
            std::copy_n (resetInput, s.length, resets.data());
        resets[0] = 1.0f;
        resetInput = resets.data();
    }
    std::array<ClockUtilityOutputs, subBlockCapacity> out;
    clockUtilityProcessBlock (*state, s.state.sampleRate, module.syncedRate,
                              roundHalfEvenInRange (v[ratio], 0, 8), v[swing], v[chance], v[delay], v[width],
                              external, running, clockRows, resetInput, synced ? positions.data() : nullptr,
                              out.data(), s.length);
    std::array<std::array<float, subBlockCapacity>, 4> rows;
    for (int i = 0; i < s.length; ++i)
    {
        const auto& o = out[(size_t) i];
        rows[0][(size_t) i] = o.out;
        rows[1][(size_t) i] = o.byTwo;
        rows[2][(size_t) i] = o.byFour;
        rows[3][(size_t) i] = o.byEight;
    }
    s.storeRows (clockUtilityModule::out, rows[0].data());
    s.storeRows (byTwo, rows[1].data());
    s.storeRows (byFour, rows[2].data());
    s.storeRows (byEight, rows[3].data());
    s.finishSpan();
    return true;
}
} // namespace nodewharf
