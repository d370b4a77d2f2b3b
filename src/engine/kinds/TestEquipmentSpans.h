/*
 * Renders the test instruments a whole span at a time instead of sample by sample. An arm first
 * decides whether it can take the span; if not, it returns false before touching the kernel or the
 * outputs. Otherwise it gathers its inputs as rows, runs the kernel's block form into output rows,
 * stores them, calls finishSpan and returns true. Display scalars are written last, because they
 * show the state after the span's final sample. The scope and the visualizer run no kernel here
 * and have looser conditions of their own.
 */
#pragma once

#include "engine/kinds/SpanFrames.h"
#include "engine/kinds/TestEquipmentArms.h"

#include <array>

// The test instruments' block arms: their inputs as rows (gates compared once), their kernels' block forms,
// then the readouts the per-sample arms leave after each sample, from the span's last. The Geiger counter's
// clock, reset and face posts keep its per-sample arm.

namespace nodewharf
{
/** The conditions the instruments' block arms share: playing, with a state, no face open, no morph. */
inline bool takesInstrumentSpan (const ModuleSpan& s, const void* state) noexcept
{
    // The null test covers a kernel that set-up skipped, so callers may dereference theirs once
    // this returns true. Morphing is excluded because the kernels get the module's values once for
    // the whole span and could not follow values that move from sample to sample.
    return ! s.module.bypassed && state != nullptr && s.isUnseen() && s.module.morphCount == 0;
}

/** `rows[0 .. length - 1]` above 0.5, as the per-sample arms compare gates. */
inline void gateRows (const float* rows, bool* high, int length) noexcept
{
    // The comparison is strict: exactly 0.5 is low and 0.51 is high. A NaN compares false and so
    // reads as low.
    for (int i = 0; i < length; ++i)
        high[i] = rows[i] > 0.5f;
}

/** Audio thread. Trio Generator over a span. */
[[gnu::noinline]] inline bool renderTrioGeneratorSpan (ModuleSpan& s) noexcept
{
    using namespace trioAg203Module;
    auto& module = s.module;
    auto* generator = s.state.testEquipment.trio.get();
    // This test comes before the first use of `generator`, which is null for a module set up while
    // bypassed.
    if (! takesInstrumentSpan (s, generator))
        return false;
    // The scratch rows live on the stack and start uninitialised. They hold subBlockCapacity
    // values, so a span must not be longer than that. Later code reads through the pointers the
    // row calls return, not through these arrays directly.
    std::array<float, subBlockCapacity> notes, fms, gates, outScratch;
    std::array<bool, subBlockCapacity> high;
    const auto* noteRows = s.noteRows (pitch, notes.data());
    const auto* fmRows = s.inputRows (fm, 0.0f, fms.data());
    gateRows (s.inputRows (gate, 0.0f, gates.data()), high.data(), s.length);
    auto* rows = s.rowsOf (out, outScratch.data());
    trioGeneratorProcessBlock (*generator, module.values.data(), noteRows, fmRows, high.data(), rows,
                               s.length);
    s.storeFiniteRows (out, rows);
    s.finishSpan();
    // The kernel has run to the end of the span, so this is the frequency at its last sample.
    s.state.render.displayScalars[frequencyReadout] = (float) generator->frequency;
    return true;
}

/** Audio thread. Analyzer 2107 over a span. */
[[gnu::noinline]] inline bool renderAnalyzer2107Span (ModuleSpan& s) noexcept
{
    using namespace bk2107Module;
    auto* analyzer = s.state.testEquipment.analyzer.get();
    if (! takesInstrumentSpan (s, analyzer))
        return false;
    std::array<float, subBlockCapacity> ins, freqs, outScratch;
    const auto* inRows = s.inputRows (input, 0.0f, ins.data());
    const auto* freqRows = s.inputRows (freq, 0.0f, freqs.data());
    auto* rows = s.rowsOf (out, outScratch.data());
    // The frequency input goes in as a row beside the fixed values, so it can move within the span
    // while the panel settings hold still.
    analyzer2107ProcessBlock (*analyzer, inRows, s.module.values.data(), freqRows, rows, s.length);
    s.storeFiniteRows (out, rows);
    s.finishSpan();
    s.state.render.displayScalars[frequencyReadout] = (float) analyzer->frequency;
    return true;
}

/** Audio thread. Filter 3550 over a span; the right channel runs once R has been patched. */
[[gnu::noinline]] inline bool renderFilter3550Span (ModuleSpan& s) noexcept
{
    using namespace krohnHite3550Module;
    auto& module = s.module;
    auto* pair = s.state.testEquipment.filter3550.get();
    if (! takesInstrumentSpan (s, pair))
        return false;
    const StereoInputRows in (s, left, right);
    // Stereo is switched on before the kernels run, so the right channel is already filtered in
    // the span where R is first seen patched.
    if (in.rightPatched)
        pair->enableStereo();
    std::array<float, subBlockCapacity> hps, lps;
    const auto* hpRows = s.inputRows (highpassCv, 0.0f, hps.data());
    const auto* lpRows = s.inputRows (lowpassCv, 0.0f, lps.data());
    const auto* p = module.values.data();
    StereoOutputRows out (s, leftOut, rightOut);
    filter3550ProcessBlock (pair->left, in.left, p, hpRows, lpRows, out.left, s.length);
    // The test is on the pair's own flag, not on the cable. Nothing in this arm clears the flag,
    // so pulling R out does not by itself send the right output back to the copy below. Until R is
    // patched, one filter serves both outputs. Both channels share the same settings and CV rows.
    if (pair->stereo)
        filter3550ProcessBlock (pair->right, in.right, p, hpRows, lpRows, out.right, s.length);
    else
        std::copy_n (out.left, s.length, out.right);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    auto& scalars = s.state.render.displayScalars;
    // Both readouts come from the left filter, which runs in either case.
    scalars[highpassReadout] = (float) pair->left.hpFrequency;
    scalars[lowpassReadout] = (float) pair->left.lpFrequency;
    return true;
}

/** Audio thread. Scope 2 over a span while its face is hidden: Y passes to THRU, nothing is captured. */
[[gnu::noinline]] inline bool renderVintageScopeSpan (ModuleSpan& s) noexcept
{
    using namespace vintageScopeModule;
    // Bypass, a missing kernel and morphing do not matter here, because this arm reads neither the
    // kernel nor the module's values. A bypassed scope therefore still passes Y on.
    if (! s.isUnseen())
        return false;
    // Y travels as whole cable samples rather than plain floats, and is stored with storeCableRows
    // instead of the finite-value store the other arms use.
    std::array<CableSample, subBlockCapacity> rows;
    s.cableRows (y, rows.data());
    s.storeCableRows (through, rows.data());
    s.finishSpan();
    // The flag is kept up to date while the face is hidden, as a float because the display scalars
    // are floats.
    s.state.render.displayScalars[triggerPatchedReadout] =
        isModuleInputPatched (s.module, trigger) ? 1.0f : 0.0f;
    return true;
}

/** Audio thread. Noise Generator 1405 over a span. */
[[gnu::noinline]] inline bool renderNoiseGenerator1405Span (ModuleSpan& s) noexcept
{
    using namespace bk1405Module;
    auto& module = s.module;
    auto* noise = s.state.testEquipment.noise1405.get();
    if (! takesInstrumentSpan (s, noise))
        return false;
    std::array<float, subBlockCapacity> externals, compressors, stops;
    std::array<bool, subBlockCapacity> stopped;
    const auto* externalRows = s.inputRows (external, 0.0f, externals.data());
    const auto* compressorRows = s.inputRows (compressorIn, 0.0f, compressors.data());
    // The stop levels are turned into booleans once for the span, so the kernel gets a plain flag
    // per sample.
    gateRows (s.inputRows (stopIn, 0.0f, stops.data()), stopped.data(), s.length);
    std::array<std::array<float, subBlockCapacity>, 3> scratch;
    auto* outs = s.rowsOf (out, scratch[0].data());
    auto* generators = s.rowsOf (generator, scratch[1].data());
    auto* reductions = s.rowsOf (gainReduction, scratch[2].data());
    // The kernel is told separately whether the compressor input is patched, since an unpatched
    // input reads as 0 and its row would look the same as a silent cable.
    noiseGenerator1405ProcessBlock (*noise, externalRows, compressorRows,
                                    isModuleInputPatched (module, compressorIn), stopped.data(),
                                    module.values.data(), outs, generators, reductions, s.length);
    s.storeFiniteRows (out, outs);
    s.storeFiniteRows (generator, generators);
    s.storeFiniteRows (gainReduction, reductions);
    s.finishSpan();
    // The reduction shown is the kernel's own figure in decibels, not the value sent to the gain
    // reduction output.
    s.state.render.displayScalars[gainReductionReadout] = (float) noise->gainReductionDb;
    return true;
}

/** Audio thread. Sine-Random 1024 over a span. */
[[gnu::noinline]] inline bool renderSineRandom1024Span (ModuleSpan& s) noexcept
{
    using namespace bk1024Module;
    auto& module = s.module;
    auto* generator = s.state.testEquipment.sineRandom.get();
    if (! takesInstrumentSpan (s, generator))
        return false;
    std::array<float, subBlockCapacity> notes, fms, resets, compressors, outScratch, envelopeScratch;
    std::array<bool, subBlockCapacity> resetHigh;
    const auto* noteRows = s.noteRows (pitch, notes.data());
    const auto* fmRows = s.inputRows (fm, 0.0f, fms.data());
    // Reset is passed as a level per sample, not as an edge: a gate held high gives true for all
    // the samples it covers.
    gateRows (s.inputRows (reset, 0.0f, resets.data()), resetHigh.data(), s.length);
    const auto* compressorRows = s.inputRows (compressorIn, 0.0f, compressors.data());
    auto* outs = s.rowsOf (out, outScratch.data());
    auto* envelopes = s.rowsOf (envelope, envelopeScratch.data());
    sineRandom1024ProcessBlock (*generator, noteRows, fmRows, resetHigh.data(), compressorRows,
                                isModuleInputPatched (module, compressorIn), module.values.data(), outs,
                                envelopes, s.length);
    s.storeFiniteRows (out, outs);
    s.storeFiniteRows (envelope, envelopes);
    s.finishSpan();
    auto& scalars = s.state.render.displayScalars;
    scalars[frequencyReadout] = (float) generator->frequency;
    // The envelope is read back from the module's output, not from the kernel, so this has to stay
    // after the rows are stored and the span is finished.
    scalars[envelopeReadout] = module.outputValue[envelope];
    scalars[gainReductionReadout] = (float) generator->gainReductionDb;
    return true;
}

/** Audio thread. Wave Analyzer 3581A over a span. */
[[gnu::noinline]] inline bool renderWaveAnalyzer3581Span (ModuleSpan& s) noexcept
{
    using namespace hp3581aModule;
    auto& module = s.module;
    auto* analyzer = s.state.testEquipment.waveAnalyzer.get();
    if (! takesInstrumentSpan (s, analyzer))
        return false;
    // `levels` is shared by the three gate inputs below. That works because gateRows turns a row
    // into booleans before the next call reuses the scratch. The signal, note and FM rows are
    // still needed when the kernel runs, so they have arrays of their own.
    std::array<float, subBlockCapacity> ins, notes, fms, levels;
    std::array<bool, subBlockCapacity> triggers, resets, afcs;
    const auto* inRows = s.inputRows (input, 0.0f, ins.data());
    const auto* noteRows = s.noteRows (pitch, notes.data());
    const auto* fmRows = s.inputRows (fm, 0.0f, fms.data());
    gateRows (s.inputRows (trigger, 0.0f, levels.data()), triggers.data(), s.length);
    gateRows (s.inputRows (reset, 0.0f, levels.data()), resets.data(), s.length);
    gateRows (s.inputRows (afcIn, 0.0f, levels.data()), afcs.data(), s.length);
    // The order here is the order in which the kernel receives its output rows. The same index
    // picks port, scratch and row, so reordering this list alone would send signals to the wrong
    // outputs.
    const int ports[] = { band, track, envelope, sweep, cycle, relayOut };
    std::array<std::array<float, subBlockCapacity>, 6> scratch;
    float* rows[6];
    for (int o = 0; o < 6; ++o)
        rows[o] = s.rowsOf (ports[o], scratch[(size_t) o].data());
    waveAnalyzer3581ProcessBlock (*analyzer, inRows, noteRows, fmRows, module.values.data(), triggers.data(),
                                  isModuleInputPatched (module, trigger), resets.data(), afcs.data(), rows,
                                  s.length);
    for (int o = 0; o < 6; ++o)
        s.storeFiniteRows (ports[o], rows[o]);
    s.finishSpan();
    auto& scalars = s.state.render.displayScalars;
    scalars[frequencyReadout] = (float) analyzer->frequency;
    // Like the stored outputs, this is the module's value, while the other readouts come from the
    // analyzer's state.
    scalars[envelopeReadout] = module.outputValue[envelope];
    scalars[sweepPositionReadout] = (float) analyzer->sweepPosition;
    scalars[afcLockedReadout] = analyzer->afcLocked ? 1.0f : 0.0f;
    scalars[sweepingReadout] = analyzer->sweeping ? 1.0f : 0.0f;
    scalars[afcOnReadout] = analyzer->afcOn ? 1.0f : 0.0f;
    return true;
}

/** Audio thread. Lock-In 124A over a span. */
[[gnu::noinline]] inline bool renderLockInSpan (ModuleSpan& s) noexcept
{
    using namespace par124aModule;
    auto& module = s.module;
    auto* amplifier = s.state.testEquipment.lockIn.get();
    if (! takesInstrumentSpan (s, amplifier))
        return false;
    std::array<float, subBlockCapacity> ins, references, freqs;
    const auto* inRows = s.inputRows (input, 0.0f, ins.data());
    const auto* referenceRows = s.inputRows (reference, 0.0f, references.data());
    const auto* freqRows = s.inputRows (freq, 0.0f, freqs.data());
    // Rows 0 to 3 are monitor, mix, DC and reference out, and the kernel call below takes them in
    // that order as separate arguments.
    const int ports[] = { monitor, mix, dc, referenceOut };
    std::array<std::array<float, subBlockCapacity>, 4> scratch;
    float* rows[4];
    for (int o = 0; o < 4; ++o)
        rows[o] = s.rowsOf (ports[o], scratch[(size_t) o].data());
    // The patched flag lets the kernel tell a missing reference from one that is connected but at
    // 0, as both give rows of zeros.
    lockInAmplifierProcessBlock (*amplifier, inRows, referenceRows, isModuleInputPatched (module, reference),
                                 freqRows, module.values.data(), rows[0], rows[1], rows[2], rows[3],
                                 s.length);
    for (int o = 0; o < 4; ++o)
        s.storeFiniteRows (ports[o], rows[o]);
    s.finishSpan();
    auto& scalars = s.state.render.displayScalars;
    scalars[frequencyReadout] = (float) amplifier->frequency;
    // The DC readout repeats the module's output value, so it follows the store and finishSpan.
    scalars[dcReadout] = module.outputValue[dc];
    scalars[overloadReadout] = amplifier->overload ? 1.0f : 0.0f;
    scalars[lockedReadout] = amplifier->locked ? 1.0f : 0.0f;
    return true;
}

/** Audio thread. Pin sequencer over a span while it plays. */
[[gnu::noinline]] inline bool renderPinSequencerSpan (ModuleSpan& s) noexcept
{
    using namespace pinSequencer4030Module;
    auto& module = s.module;
    auto* sequencer = s.state.testEquipment.pinSequencer.get();
    if (! takesInstrumentSpan (s, sequencer))
        return false;
    std::array<float, subBlockCapacity> resets;
    const auto* resetRows = s.inputRows (reset, 0.0f, resets.data());
    std::array<std::array<float, subBlockCapacity>, outputCount> scratch;
    float* rows[outputCount];
    // Here the row index is the port number itself, so no port list is needed; `mix` is one of
    // these ports.
    for (int o = 0; o < outputCount; ++o)
        rows[o] = s.rowsOf (o, scratch[(size_t) o].data());
    // The reset event counts only when the sub-block starts at 0 and the event matches this
    // module. Later sub-blocks of the block pass false, so one event does not restart the lanes
    // again and again. The mix row is handed over twice, inside `rows` and by itself, and both
    // point to the same memory.
    pinSequencerProcessBlock (*sequencer, module.values.data(), resetRows,
                              s.pass.subBlockStart == 0 && matchesModule (s.pass.resetEvent, module), rows,
                              rows[mix], s.length);
    for (int o = 0; o < outputCount; ++o)
        s.storeFiniteRows (o, rows[o]);
    s.finishSpan();
    auto& scalars = s.state.render.displayScalars;
    // The scalars hold all the steps first and then all the cycle counters: lane 2 writes its step
    // at 2 and its counter at 2 + laneCount.
    for (size_t lane = 0; lane < (size_t) laneCount; ++lane)
    {
        scalars[lane] = (float) sequencer->steps[lane];
        scalars[lane + laneCount] = (float) sequencer->cycleCounters[lane];
    }
    return true;
}

/** Audio thread. The visualizer over a span while its face is hidden: it captures nothing and makes no
    signal. */
[[gnu::noinline]] inline bool renderVisualizerSpan (ModuleSpan& s) noexcept
{
    // An open face is the single reason to decline, since captures are then due. A bypassed
    // visualizer takes this path too, and finishing the span is all the work there is.
    if (s.module.displayRequested)
        return false;
    s.finishSpan();
    return true;
}
} // namespace nodewharf
