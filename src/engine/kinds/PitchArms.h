/*
 * Renders one sample per call for four stereo effects: a resonator, a frequency shifter, a pitch
 * shifter and a pitch relay. Each function reads its inputs, with the left sample standing in for
 * an unconnected right one, and passes them through unchanged when the module is bypassed or its
 * kernel is null. Otherwise it adds the CVs to the knobs within fixed ranges, ticks the kernel
 * held in the voice's state and writes the stereo frame. Display values are published after the
 * audio, so they show the modulated settings.
 */
#pragma once

#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "dsp/ClockRatios.h"
#include "dsp/DecibelGain.h"
#include "dsp/KindConversions.h"
#include "dsp/QualityPitchShifter.h"
#include "dsp/Rounding.h"
#include "engine/kinds/DelayArms.h"
#include "engine/kinds/SpectrumPush.h"
#include "engine/midi/ParameterConversions.h"
#include "engine/render/BlockRenderPass.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
/** Resonator (kind 41): nine resonating bodies excited by the input, then the module's level through its
    20 ms ramp (reached at once while a morph moves it). */
forcedinline void renderResonator (ModuleContext& c) noexcept
{
    using namespace resonatorModule;
    auto& module = c.module;
    const auto& v = module.values;
    auto left = c.readInput (resonatorModule::left, 0.0f);
    auto right = c.readInput (resonatorModule::right, left);
    auto* resonator = c.state.pitch.resonator.get();
    if (module.bypassed || resonator == nullptr)
    {
        writeStereoFrame (module, { left, right });
        return;
    }

    const auto& s = module.pitch.resonatorSettings;
    // Size, density and brightness are placeholders here, replaced just below by knob plus CV.
    // Material, mix, transientOnly and chorus keep the values prepared in the record.
    ResonatorParameters parameters { s.material, s.size, s.density,       s.brightness,
                                     s.mix,      true,   s.transientOnly, s.chorus };
    // The sum is clamped, not the CV alone: a knob at 0.7 with a CV of 0.5 gives 1, and a CV of
    // -0.5 gives 0.2.
    parameters.size = std::clamp (v[size] + c.readInput (sizeCv, 0.0f), 0.0f, 1.0f);
    parameters.density = std::clamp (v[density] + c.readInput (densityCv, 0.0f), 0.0f, 1.0f);
    parameters.brightness = std::clamp (v[brightness] + c.readInput (brightnessCv, 0.0f), 0.0f, 1.0f);
    // The block form runs with a length of 1 and works in place, so left and right hold the
    // processed sample afterwards.
    resonatorProcessBlock (*resonator, &left, &right, parameters, 1);

    const bool morphing = module.morphingMask.test (level);
    // The record's outputGain is worked out ahead, so a morphing level has to be converted from
    // its current value on every sample. Otherwise the prepared gain is the target, reached over
    // 960 samples at 48000 Hz.
    const auto target = morphing ? gainAboveFloor (v[level]) : module.outputGain;
    const auto gain = smoothedParameter (c.state.render.parameterRamps[level], target,
                                         (int32_t) std::floor (0.02 * c.state.sampleRate), morphing);
    writeStereoFrame (module, { left * gain, right * gain });

    if (c.publishes)
    {
        // The face reads the module's values 0 to 7 as the engine applies them.
        auto& scalars = c.state.render.displayScalars;
        std::copy_n (v.begin(), scalars.size(), scalars.begin());
        // These writes must follow the copy above, which would otherwise put the bare knob values
        // back over the modulated ones.
        scalars[sizeReadout] = parameters.size;
        scalars[densityReadout] = parameters.density;
        scalars[brightnessReadout] = parameters.brightness;
        c.setDisplayValue (sizeShown, parameters.size);
        c.setDisplayValue (densityShown, parameters.density);
        c.setDisplayValue (brightnessShown, parameters.brightness);
    }
    c.trackPeaks (0.0f);
}

/** Frequency shifter (kind 80): every partial moved by the same number of hertz, with regeneration. The knob
    parts of shift and regeneration glide in the kernel, their CVs act at once. */
forcedinline void renderFrequencyShifter (ModuleContext& c) noexcept
{
    using namespace frequencyShifterModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (frequencyShifterModule::left, 0.0f);
    const auto inR = c.readInput (frequencyShifterModule::right, inL);
    auto* shifter = c.state.pitch.frequencyShifter.get();
    if (module.bypassed || shifter == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        pushSpectrum (c, inL, inR);
        return;
    }

    const auto shiftHz = frequencyShiftHz (v[shift], c.readInput (shiftCv, 0.0f));
    // Regeneration may be negative, but its magnitude stays below 1 to keep the feedback bounded.
    const auto regen = std::clamp (v[feedback] + c.readInput (regenCv, 0.0f), -0.95f, 0.95f);
    const auto wet = std::clamp (v[mix] + c.readInput (mixCv, 0.0f), 0.0f, 1.0f);
    // The kernel takes the knob values and the CV's share separately. The share is measured after
    // clamping: a feedback knob at 0.9 with a CV of 0.3 gives regen 0.95 and an offset of 0.05, so
    // knob and offset together stay in range once the glide has settled.
    writeStereoFrame (module, frequencyShifterTick (*shifter, inL, inR, { v[shift], v[feedback], wet },
                                                    shiftHz - v[shift], regen - v[feedback]));
    pushSpectrum (c, inL, inR);

    if (c.publishes)
    {
        c.state.render.displayScalars[shiftReadout] = shiftHz;
        c.setDisplayValue (shiftShown, shiftHz);
        c.setDisplayValue (regenShown, regen);
        c.setDisplayValue (mixShown, wet);
    }
    c.trackPeaks (0.0f);
}
/** Pitch shifter (kind 81): Live (two read heads), Quality or Balanced (phase vocoder, whose latency the
    program's other paths are delayed by and which delays its own dry signal alike). */
forcedinline void renderPitchShifter (ModuleContext& c) noexcept
{
    using namespace pitchShifterModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (pitchShifterModule::left, 0.0f);
    const auto inR = c.readInput (pitchShifterModule::right, inL);
    auto* shifter = c.state.pitch.pitchShifter.get();
    if (module.bypassed || shifter == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        pushSpectrum (c, inL, inR);
        return;
    }

    const auto semitones = semitonesFromKnobAndCv (v[transpose], c.readInput (transposeCv, 0.0f));
    // One unit of CV is worth 100 cents. A knob at 10 with a CV of 0.25 gives 35 cents, which adds
    // 0.35 to the semitones in the next step.
    const auto cents = std::clamp (v[fine] + 100.0f * c.readInput (fineCv, 0.0f), -100.0f, 100.0f);
    const auto pitch = semitones + 0.01f * cents;
    const auto wet = std::clamp (v[mix] + c.readInput (mixCv, 0.0f), 0.0f, 1.0f);
    const auto formants = roundedValue (v[formantMode]);
    // With formant mode 0 the move is forced to 0 and the CV has no effect. In the other modes a
    // knob at 3 with a CV of 1 reaches 15 and is held to 12 semitones.
    const auto formantMove =
        formants != 0 ? std::clamp (v[formantShift] + 12.0f * c.readInput (shiftCv, 0.0f), -12.0f, 12.0f)
                      : 0.0f;
    writeStereoFrame (module, pitchShifterTick (*shifter, inL, inR, pitch, formants == 2, wet, formantMove));
    pushSpectrum (c, inL, inR);

    if (c.publishes)
    {
        const auto rate = c.state.sampleRate;
        auto& scalars = c.state.render.displayScalars;
        scalars[pitchReadout] = pitch;
        // Converts samples to milliseconds: 1200 samples at 48000 Hz read as 25.
        scalars[latencyReadout] =
            (float) (pitchShifterLatency (rate, qualityModeFromParam (v[mode])) * 1000.0 / rate);
        c.setDisplayValue (transposeShown, semitones);
        c.setDisplayValue (fineShown, cents);
        c.setDisplayValue (mixShown, wet);
        c.setDisplayValue (formantShiftShown, formantMove);
    }
    c.trackPeaks (0.0f);
}

/** Pitch relay (kind 83): an echo whose repeats are each transposed once more. The time is worked out again
    only when the TIME input moves (a push or a morph forgets it). */
forcedinline void renderPitchRelay (ModuleContext& c) noexcept
{
    using namespace pitchRelayModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (pitchRelayModule::left, 0.0f);
    const auto inR = c.readInput (pitchRelayModule::right, inL);
    auto* relay = c.state.pitch.pitchRelay.get();
    if (module.bypassed || relay == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const bool synced = v[sync] > 0.5f;
    const auto timeIn = c.readInput (timeCv, 0.0f);
    // Only the TIME input is the memo's key, yet the result also depends on sync, division, tempo
    // and the time knob. Code that changes one of those must make memo[0] forget its value, or the
    // old time stays in use.
    const auto seconds =
        (float) memoised (module.memo[0], timeIn,
                          [&]
                          {
                              // Unsynced, each unit of CV doubles the time: 0.5 s with a CV of 1
                              // gives 1 s, while a CV of 4 would give 8 s and is held to 4.
                              const auto t =
                                  synced ? syncedPeriodSeconds (module.tempo, v[division], timeIn)
                                         : v[time] * std::exp2 (std::clamp ((double) timeIn, -8.0, 8.0));
                              return std::clamp (t, 0.02, 4.0);
                          });
    const auto semitones = semitonesFromKnobAndCv (v[transpose], c.readInput (shiftCv, 0.0f));
    const auto regen = std::clamp (v[feedback] + c.readInput (regenCv, 0.0f), 0.0f, 0.95f);
    const auto wet = std::clamp (v[mix] + c.readInput (mixCv, 0.0f), 0.0f, 1.0f);
    // The output level stays at 1: the relay has no level of its own.
    writeStereoFrame (module, pitchRelayTick (*relay, inL, inR,
                                              { seconds, semitones + 0.01f * v[fine], v[drift], regen, wet,
                                                v[direction] > 0.5f }));

    auto& render = c.state.render;
    if (c.publishes)
    {
        render.displayScalars[timeReadout] = seconds;
        render.displayScalars[levelReadout] = pitchRelaySemitones (*relay);
        render.displayScalars[regenReadout] = regen;
        // When synced, the face receives the index of the clock ratio in place of seconds.
        c.setDisplayValue (timeShown, synced ? (float) clockRatioIndex (v[division], timeIn, true) : seconds);
        c.setDisplayValue (transposeShown, semitones);
        c.setDisplayValue (regenShown, regen);
        c.setDisplayValue (mixShown, wet);
    }
    // The audio frame is already written, so leaving here skips only the metering. One voice alone
    // feeds the histories, and only while a display asks for them.
    if (! module.displayRequested || ! c.isRepresentativeVoice())
        return;
    c.trackPeaks (0.0f);
    const auto wetFrame = pitchRelayWetFrame (*relay);
    const auto inPeak = std::max (std::abs (inL), std::abs (inR));
    const auto wetPeak = std::max (std::abs (wetFrame.left), std::abs (wetFrame.right));
    auto& levels = c.state.pitch.relayLevels;
    // A new entry starts from nothing, also after the histories were cleared.
    if (render.historySamples == 0)
        levels = {};
    // Sums the squares of the louder channel's samples, so that the history entry can be an RMS
    // value.
    levels.input += inPeak * inPeak;
    levels.wet += wetPeak * wetPeak;
    // With a period of 4 and peaks of 0.5, the sum is 1 and the entry is sqrt(1 / 4) = 0.5.
    if (++render.historySamples >= c.pass.historyPeriod)
    {
        const auto n = (float) render.historySamples;
        render.historyA[(size_t) render.historyPosition] = std::sqrt (levels.input / n);
        render.historyB[(size_t) render.historyPosition] = std::sqrt (levels.wet / n);
        // The histories form a ring: after the last slot the position returns to 0 and the oldest
        // entry is overwritten. Both share this position, so they must have the same length.
        render.historyPosition = (render.historyPosition + 1) % (int32_t) render.historyA.size();
        // A count of 0 also makes the next metered sample clear the sums.
        render.historySamples = 0;
    }
}
} // namespace nodewharf
