/*
 * Renders the pitch effects and the resonator a whole span at a time. Each function first checks
 * that the span suits it and returns false before running its kernel if not, so the caller can
 * tell that nothing was rendered here. Otherwise it works out one set of controls, runs the kernel
 * from input rows to output rows, stores the rows, finishes the span and returns true. The kernel
 * states come from the set-up functions in PitchKinds.cpp.
 */
#pragma once

#include "engine/kinds/PitchArms.h"
#include "engine/kinds/SpanFrames.h"

#include <algorithm>
#include <cmath>

// The resonator's, the shifters' and the relay's block arms: their controls held for the span (CV inputs
// unpatched, no morph, no face), worked out once, then the kernels' block forms.

namespace nodewharf
{
/** Audio thread. Resonator over a span with SIZE, DENSITY and BRIGHTNESS unpatched and its level ramp at
    rest: the bodies over the span in place, then the held level. */
[[gnu::noinline]] inline bool renderResonatorSpan (ModuleSpan& s) noexcept
{
    using namespace resonatorModule;
    auto& module = s.module;
    const auto& v = module.values;
    auto* resonator = s.state.pitch.resonator.get();
    const auto& ramp = s.state.render.parameterRamps[level];
    // One gain can serve the whole span only while the level ramp rests on the module's current
    // gain. If the gain has just gone from 0.5 to 0.7 and the ramp still targets 0.5, the span is
    // turned down, because this function never advances the ramp.
    if (! takesEffectSpan (s, resonator, { resonatorModule::left, resonatorModule::right },
                           { sizeCv, densityCv, brightnessCv })
        || ! ramp.initialised || ramp.stepsLeft != 0 || ramp.target != module.outputGain)
        return false;

    // Material, mix and the two switches come from the stored settings; size, density and
    // brightness are replaced below by the module's present values.
    const auto& r = module.pitch.resonatorSettings;
    ResonatorParameters parameters { r.material, r.size, r.density,       r.brightness,
                                     r.mix,      true,   r.transientOnly, r.chorus };
    // The 0.0f stands where a CV reading would be added. The clamp still matters for the knob
    // alone: 1.2 would become 1.
    parameters.size = std::clamp (v[size] + 0.0f, 0.0f, 1.0f);
    parameters.density = std::clamp (v[density] + 0.0f, 0.0f, 1.0f);
    parameters.brightness = std::clamp (v[brightness] + 0.0f, 0.0f, 1.0f);
    const StereoInputRows in (s, resonatorModule::left, resonatorModule::right);
    StereoOutputRows out (s, leftOut, rightOut);
    // The kernel works in place, so the input is copied first and the input rows stay untouched.
    std::copy_n (in.left, s.length, out.left);
    std::copy_n (in.right, s.length, out.right);
    resonatorProcessBlock (*resonator, out.left, out.right, parameters, s.length);
    // Applied after the kernel, so the level scales the finished mix and does not change how hard
    // the resonator is driven.
    const auto gain = ramp.current;
    for (int i = 0; i < s.length; ++i)
    {
        out.left[i] *= gain;
        out.right[i] *= gain;
    }
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Frequency shifter over a span with SHIFT, REGEN and MIX unpatched. */
[[gnu::noinline]] inline bool renderFrequencyShifterSpan (ModuleSpan& s) noexcept
{
    using namespace frequencyShifterModule;
    const auto& v = s.module.values;
    auto* shifter = s.state.pitch.frequencyShifter.get();
    if (! takesEffectSpan (s, shifter, { frequencyShifterModule::left, frequencyShifterModule::right },
                           { shiftCv, regenCv, mixCv }))
        return false;
    const auto shiftHz = frequencyShiftHz (v[shift], 0.0f);
    // Feedback may be negative, but its size stays at or below 0.95.
    const auto regen = std::clamp (v[feedback] + 0.0f, -0.95f, 0.95f);
    const auto wet = std::clamp (v[mix] + 0.0f, 0.0f, 1.0f);
    const StereoInputRows in (s, frequencyShifterModule::left, frequencyShifterModule::right);
    StereoOutputRows out (s, leftOut, rightOut);
    // Shift and feedback go in as the knob value plus an offset to the working value. A feedback
    // knob at 1 is limited to 0.95, so its offset is -0.05. The mix is passed already clamped and
    // needs no offset.
    frequencyShifterProcessBlock (*shifter, in.left, in.right, { v[shift], v[feedback], wet },
                                  shiftHz - v[shift], regen - v[feedback], out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Pitch shifter over a span with its CV inputs unpatched. */
[[gnu::noinline]] inline bool renderPitchShifterSpan (ModuleSpan& s) noexcept
{
    using namespace pitchShifterModule;
    const auto& v = s.module.values;
    auto* shifter = s.state.pitch.pitchShifter.get();
    if (! takesEffectSpan (s, shifter, { pitchShifterModule::left, pitchShifterModule::right },
                           { transposeCv, mixCv, shiftCv, fineCv }))
        return false;
    const auto semitones = semitonesFromKnobAndCv (v[transpose], 0.0f);
    const auto cents = std::clamp (v[fine] + 100.0f * 0.0f, -100.0f, 100.0f);
    // Cents are hundredths of a semitone: 7 semitones and 50 cents make 7.5.
    const auto pitch = semitones + 0.01f * cents;
    const auto wet = std::clamp (v[mix] + 0.0f, 0.0f, 1.0f);
    const auto formants = roundedValue (v[formantMode]);
    // Formant mode 0 forces the move to 0 wherever the knob stands. Other modes use the knob
    // within 12 semitones each way, and mode 2 also sets the kernel's flag.
    const auto formantMove =
        formants != 0 ? std::clamp (v[formantShift] + 12.0f * 0.0f, -12.0f, 12.0f) : 0.0f;
    const StereoInputRows in (s, pitchShifterModule::left, pitchShifterModule::right);
    StereoOutputRows out (s, leftOut, rightOut);
    pitchShifterProcessBlock (*shifter, in.left, in.right, pitch, formants == 2, wet, formantMove, out.left,
                              out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Pitch relay over a span with its CV inputs unpatched: one time and one setting. */
[[gnu::noinline]] inline bool renderPitchRelaySpan (ModuleSpan& s) noexcept
{
    using namespace pitchRelayModule;
    auto& module = s.module;
    const auto& v = module.values;
    auto* relay = s.state.pitch.pitchRelay.get();
    if (! takesEffectSpan (s, relay, { pitchRelayModule::left, pitchRelayModule::right },
                           { timeCv, shiftCv, regenCv, mixCv }))
        return false;
    const bool synced = v[sync] > 0.5f;
    // The memo is keyed on the TIME reading, which is 0 throughout here. Tempo, sync, division and
    // the time knob are not part of that key.
    const auto seconds =
        (float) memoised (module.memo[0], 0.0f,
                          [&]
                          {
                              // With no CV the exponent is 0 and the factor 1, so the free time is
                              // the knob's own value in seconds.
                              const auto t = synced ? syncedPeriodSeconds (module.tempo, v[division], 0.0f)
                                                    : v[time] * std::exp2 (std::clamp (0.0, -8.0, 8.0));
                              // The limits hold for synced times too: a period of 6 seconds plays
                              // as 4.
                              return std::clamp (t, 0.02, 4.0);
                          });
    const auto semitones = semitonesFromKnobAndCv (v[transpose], 0.0f);
    const auto regen = std::clamp (v[feedback] + 0.0f, 0.0f, 0.95f);
    const auto wet = std::clamp (v[mix] + 0.0f, 0.0f, 1.0f);
    const StereoInputRows in (s, pitchRelayModule::left, pitchRelayModule::right);
    StereoOutputRows out (s, leftOut, rightOut);
    // The fine knob adds a hundredth of a semitone per unit, so 50 raises the shift by 0.5.
    pitchRelayProcessBlock (
        *relay, in.left, in.right,
        { seconds, semitones + 0.01f * v[fine], v[drift], regen, wet, v[direction] > 0.5f }, out.left,
        out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}
} // namespace nodewharf
