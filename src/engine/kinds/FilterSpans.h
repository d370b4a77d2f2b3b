#pragma once

#include "engine/kinds/FilterArms.h"
#include "engine/kinds/SpanFrames.h"

#include <algorithm>

// The filters' block arms: each takes a span when its controls hold for it (their CV inputs unpatched, no
// morph, no face open), works the settings out once as its per-sample arm does with those inputs at their
// fallbacks, and runs the span through the kernel's block form, which is bit for bit its ticks. A moving
// control leaves every sample to the per-sample arm, as the kernels' block forms take one setting a span.

namespace nodewharf
{
/** Audio thread. Quad peak filter over a span whose FREQ and spread inputs have no cable. */
[[gnu::noinline]] inline bool renderQuadPeakFilterSpan (ModuleSpan& s) noexcept
{
    using namespace quadPeakFilterModule;
    auto& module = s.module;
    auto* state = s.state.filters.quadPeak.get();
    if (! takesEffectSpan (s, state, { left, right }, { freq, spreadLCv, spreadRCv }))
        return false;

    const auto& v = module.values;
    QuadPeakSettings settings;
    settings.cutoff = (float) quadPeakFrequencyHz (module.memo[0], v[cutoff], 0.0f);
    settings.resonance = v[resonance];
    settings.spreadL = std::clamp (v[spreadL] + 0.0f, 0.0f, 1.0f);
    settings.spreadR = std::clamp (v[spreadR] + 0.0f, 0.0f, 1.0f);
    settings.mode = v[mode];
    settings.drive = v[drive];
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    quadPeakFilterProcessBlock (*state, settings, in.left, in.right, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Comb resonator over a span whose PITCH, FEEDBACK and PING inputs have no cable; the right
    comb runs only while R is patched. */
[[gnu::noinline]] inline bool renderCombResonatorSpan (ModuleSpan& s) noexcept
{
    using namespace combResonatorModule;
    auto& module = s.module;
    auto* pair = s.state.filters.comb.get();
    if (! takesEffectSpan (s, pair, { left, right }, { pitch, feedbackCv, ping }))
        return false;

    const auto& v = module.values;
    CombSettings settings;
    settings.spacing = (float) combResonatorHz (module.memo[0], v[frequency], 60.0f);
    settings.feedback = std::clamp (v[feedback] + 0.0f, 0.0f, 0.98f);
    settings.damping = v[damping];
    settings.polarity = v[polarity];
    settings.mix = v[mix];
    settings.drive = v[drive];
    const StereoInputRows in (s, left, right);
    const bool stereo = followRight (*pair, in.rightPatched);
    StereoOutputRows dry (s, leftOut, rightOut), wet (s, wetLeft, wetRight);
    combResonatorProcessBlock (pair->channels[0], settings, false, in.left, dry.left, wet.left, s.length);
    if (stereo)
        combResonatorProcessBlock (pair->channels[1], settings, false, in.right, dry.right, wet.right,
                                   s.length);
    else
    {
        std::copy_n (dry.left, s.length, dry.right);
        std::copy_n (wet.left, s.length, wet.right);
    }
    dry.store (s, leftOut, rightOut);
    wet.store (s, wetLeft, wetRight);
    s.finishSpan();
    return true;
}

/** Audio thread. Iron VCF over a span whose FM, RES, DRIVE and PING inputs have no cable and whose face
    draws nothing. */
[[gnu::noinline]] inline bool renderIronFilterSpan (ModuleSpan& s) noexcept
{
    using namespace ironFilterModule;
    auto& module = s.module;
    auto* pair = s.state.filters.iron.get();
    if (! takesEffectSpan (s, pair, { left, right }, { fm, res, driveCv, ping }))
        return false;

    const auto& v = module.values;
    IronVcfSettings settings;
    settings.cutoff = (float) ironFilterCutoffHz (module.memo[0], v[cutoff], 0.0f, pair->left.sampleRate);
    settings.resonance = std::clamp (v[resonance] + 0.0f, 0.0f, 1.0f);
    settings.drive = std::clamp (v[drive] + 0.0f, 0.0f, 1.0f);
    settings.instability = v[instability];
    settings.asymmetry = v[bias];
    settings.level = v[level];
    const StereoInputRows in (s, left, right);
    StereoOutputRows low (s, lowPassLeft, lowPassRight), band (s, bandPassLeft, bandPassRight);
    ironFilterPairProcessBlock (*pair, settings, in.rightPatched, false, in.left, in.right, low.left,
                                band.left, low.right, band.right, s.length);
    low.store (s, lowPassLeft, lowPassRight);
    band.store (s, bandPassLeft, bandPassRight);
    s.finishSpan();
    return true;
}

/** Audio thread. Ladder filter over a span whose FREQ, RES and DRIVE inputs have no cable. */
[[gnu::noinline]] inline bool renderLadderFilterSpan (ModuleSpan& s) noexcept
{
    using namespace ladderFilterModule;
    auto& module = s.module;
    auto* ladder = s.state.filters.ladder.get();
    if (! takesEffectSpan (s, ladder, { left, right }, { freq, res, driveCv }))
        return false;

    const auto& v = module.values;
    LadderFilterSettings settings;
    settings.cutoff = (float) ladderCutoffHz (module.memo[0], v[cutoff], 0.0f, s.state.sampleRate);
    settings.resonance = std::clamp (v[resonance] + 0.0f, 0.0f, 1.0f);
    settings.drive = std::clamp (v[drive] + 0.0f, 0.0f, 1.0f);
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    ladderFilterProcessBlock (*ladder, settings, in.left, in.right, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Drops VCF over a span whose PITCH, FM, RES and LEVEL inputs have no cable; the right channel
    runs only while R is patched. */
[[gnu::noinline]] inline bool renderWakeFilterSpan (ModuleSpan& s) noexcept
{
    using namespace wakeFilterModule;
    auto& module = s.module;
    auto* pair = s.state.filters.wake.get();
    if (! takesEffectSpan (s, pair, { left, right }, { pitch, fm, res, levelCv }))
        return false;

    applyWakeSettings (module, *pair);
    DropsVcfModulation modulation;
    modulation.pitch = 0.0f;
    modulation.fm = 0.0f;
    modulation.res = 0.0f;
    modulation.level = 1.0f;
    const StereoInputRows in (s, left, right);
    const bool stereo = followRight (*pair, in.rightPatched);
    std::array<float, subBlockCapacity> scratch[6];
    float* rows[6];
    const int ports[6] = {
        lowPassLeft, bandPassLeft, highPassLeft, lowPassRight, bandPassRight, highPassRight
    };
    for (int o = 0; o < 6; ++o)
        rows[o] = s.rowsOf (ports[o], scratch[o].data());
    wakeFilterProcessBlock (pair->channels[0], modulation, in.left, rows[0], rows[1], rows[2], s.length);
    if (stereo)
        wakeFilterProcessBlock (pair->channels[1], modulation, in.right, rows[3], rows[4], rows[5], s.length);
    else
        for (int o = 0; o < 3; ++o)
            std::copy_n (rows[o], s.length, rows[o + 3]);
    for (int o = 0; o < 6; ++o)
        s.storeFiniteRows (ports[o], rows[o]);
    s.finishSpan();
    return true;
}

/** Audio thread. Wavetable filter over a span whose POS, FREQ and MIX inputs have no cable while its
    position and frequency glides rest: one frame and one cutoff for the span. */
[[gnu::noinline]] inline bool renderWavetableFilterSpan (ModuleSpan& s) noexcept
{
    using namespace wavetableFilterModule;
    auto& module = s.module;
    auto* filter = s.state.filters.wavetableFilter.get();
    if (module.wavetable == nullptr
        || ! takesEffectSpan (s, filter, { left, right }, { positionCv, frequencyCv, mixCv })
        || filter->position.isSmoothing() || filter->frequency.isSmoothing())
        return false;

    // Glides at rest give their targets on every sample without moving.
    const auto shape = WavetableFilter::updateShape (*filter);
    const auto at = (float) std::clamp (shape.position + 0.0, 0.0, 1.0);
    auto& cached = module.filters.wavetableFilterPosition;
    if (at != cached)
    {
        cached = at;
        WavetableFilter::loadFrame (*filter, *module.wavetable,
                                    wavetableFramePosition (*module.wavetable, at));
    }
    const auto cutoff =
        (float) std::min (0.45 * filter->sampleRate, std::clamp (shape.frequency, 40.0, 16000.0));
    const auto wet = std::clamp (module.values[mix] + 0.0f, 0.0f, 1.0f);
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    wavetableFilterProcessBlock (*filter, cutoff, wet, in.left, in.right, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. All-pass filter over a span whose TIME and COEFF inputs have no cable. */
[[gnu::noinline]] inline bool renderAllPassFilterSpan (ModuleSpan& s) noexcept
{
    using namespace allPassFilterModule;
    auto& module = s.module;
    auto* state = s.state.filters.allPass.get();
    if (! takesEffectSpan (s, state, { left, right }, { timeCv, coefficientCv }))
        return false;

    const auto& v = module.values;
    const auto delay = allPassDelaySamples (module.memo[0], v[time], 0.0f, state->head.sampleRate);
    const auto k = std::clamp (v[coefficient] + 0.0f, -0.9f, 0.9f);
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    allPassFilterProcessBlock (*state, delay, k, in.left, in.right, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}
} // namespace nodewharf
