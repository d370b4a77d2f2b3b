/*
 * Renders one sample at a time for three distortion kinds. Each arm reads L, lets R fall back to
 * L, and copies its input to the output while the module is bypassed or its kernel state is
 * missing. Otherwise it adds the CVs to the stored settings, runs the kernel, writes the stereo
 * frame and then feeds the display. DistortionSpans.h repeats the same control formulas with the
 * CVs at zero, so a change to a range or scale here has to be made there as well.
 */
#pragma once

#include "catalogue/entries/EffectIndexes.h"
#include "dsp/ClockRatios.h"
#include "engine/kinds/DelayArms.h"
#include "engine/kinds/EffectClock.h"
#include "engine/kinds/LevelHistory.h"
#include "engine/midi/ParameterConversions.h"

#include <algorithm>

namespace nodewharf
{
/** Waveshaper (kind 16): tanh saturation blended with sine folding, drive and fold moved by their CVs;
    only the left channel runs while R has no cable. */
forcedinline void renderWaveshaper (ModuleContext& c) noexcept
{
    using namespace waveshaperModule;
    auto& module = c.module;
    auto inL = c.readInput (left, 0.0f);
    const bool mono = ! c.isInputPatched (right);
    auto inR = c.readInput (right, inL);
    auto& fields = c.state.distortion;
    auto* shaper = fields.waveshaper.get();
    if (module.bypassed || shaper == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    // A copy, so that the CV offsets never build up in the record, which keeps the values from
    // before the CVs. Drive 0.7 with a CV of 0.5 gives 1.2, held at 1.0.
    auto settings = module.distortion.waveshaperSettings;
    settings.drive = std::clamp (settings.drive + c.readInput (driveCv, 0.0f), 0.0f, 1.0f);
    settings.fold = std::clamp (settings.fold + c.readInput (foldCv, 0.0f), 0.0f, 1.0f);
    // The tick overwrites inL and inR with its output, so the dry left sample is kept for the
    // display position and the peaks.
    const auto input = inL;
    waveshaperTick (*shaper, inL, inR, settings, mono);
    // Taken once per sample, because each call also moves the level ramp one step on.
    const auto gain = fields.outputGain.next (module.morphingMask.test (level), module.values[level]);
    writeStereoFrame (module, { inL * gain, inR * gain });

    if (c.publishes)
    {
        c.state.render.displayScalars[driveReadout] = settings.drive;
        c.state.render.displayScalars[foldReadout] = settings.fold;
        c.setDisplayValue (driveShown, settings.drive);
        c.setDisplayValue (foldShown, settings.fold);
        // The face marks the input on its curve while some input arrives.
        c.state.render.displayPosition = input;
    }
    c.trackPeaks (input);
}

// sample order: the face's level history asks the engine's voice table which voice is newest (display only).
/** Decimator (kind 20): a sample-and-hold on a free or tempo-synced clock, then a quantiser. */
forcedinline void renderDecimator (ModuleContext& c) noexcept
{
    using namespace decimatorModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* decimator = c.state.distortion.decimator.get();
    if (module.bypassed || decimator == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const bool synced = v[sync] > 0.5f;
    const auto rateIn = c.readInput (rateCv, 0.0f);
    WorkingParameters p;
    std::copy_n (v.begin(), p.size(), p.begin());
    p[Param::rate] = (float) modulatorFrequencyHz (module.memo[0], kind::decimator, v[Param::rate], rateIn,
                                                   c.state.sampleRate, { synced, v[division], module.tempo });
    // A CV of 1 is worth 8 bits: a knob at 12 with a CV of 0.5 gives 16, and with a CV of -2 it
    // gives -4, held at 2.
    p[Param::bits] = std::clamp (v[Param::bits] + 8.0f * c.readInput (bitsCv, 0.0f), 2.0f, 16.0f);
    p[Param::jitter] = std::clamp (v[Param::jitter] + c.readInput (jitterCv, 0.0f), 0.0f, 1.0f);
    ClockPosition position;
    // A synced clock follows the engine's own beat counter, not the host position. The ratio is
    // memoised on the RATE CV, as it is needed on every sample. A free-running decimator gets no
    // position.
    if (synced)
        position = makeClockPosition (
            c.timing, false,
            memoised (module.memo[1], rateIn,
                      [&] { return clockRatioForIndex (clockRatioIndex (v[division], rateIn, false)); }));
    writeStereoFrame (module, decimatorTick (*decimator, inL, inR, p, synced ? &position : nullptr));

    auto& render = c.state.render;
    if (c.publishes)
    {
        std::copy_n (p.begin(), p.size(), render.displayScalars.begin());
        // The readout is the index of the clock ratio while synced and a frequency in Hz
        // otherwise.
        c.setDisplayValue (rateShown,
                           synced ? (float) clockRatioIndex (v[division], rateIn, false) : p[Param::rate]);
        c.setDisplayValue (bitsShown, p[Param::bits]);
        c.setDisplayValue (jitterShown, p[Param::jitter]);
    }
    if (module.displayRequested)
        render.displayPhase = decimator->phase;
    // Has to follow the frame write, as it reads the new left output back from the module.
    feedLevelHistory (c, c.state.distortion.levels, inL, module.outputValue[leftOut]);
    c.trackPeaks (0.0f);
}

/** Diode (kind 65): a diode clipper, oversampled by the render quality, its drive in dB moved by DRIVE. */
forcedinline void renderDiode (ModuleContext& c) noexcept
{
    using namespace diodeModule;
    auto& module = c.module;
    auto inL = c.readInput (left, 0.0f);
    auto inR = c.readInput (right, inL);
    auto* diode = c.state.distortion.diode.get();
    if (module.bypassed || diode == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    // Type and cutoff normally arrive once per block in prepareDiodeBlock; a morph can move them
    // within the block, so they are set again on each sample.
    if (module.morphCount != 0)
        Diode::setParameter (*diode, juce::roundToInt (module.values[diodeType]), module.values[cutoff]);
    // A CV of 1 is worth 24 dB: 12 dB with a CV of 0.25 gives 18 dB, and with a CV of 1 it gives
    // 36, held at 24.
    const auto db =
        std::clamp (c.smoothedParameter (drive) + 24.0f * c.readInput (driveCv, 0.0f), 0.0f, 24.0f);
    diodeTick (*diode, inL, inR, (float) diodeGain (module.memo[0], db), module.displayRequested);
    writeStereoFrame (module, { inL, inR });
    c.setDisplayValue (driveShown, db);
    c.trackPeaks (0.0f);
}
} // namespace nodewharf
