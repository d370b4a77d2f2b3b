#pragma once

#include "engine/kinds/DistortionArms.h"
#include "engine/kinds/ModulationEffectSpans.h"
#include "engine/kinds/SpanFrames.h"

#include <algorithm>

// The distortions' block arms, as the modulation effects' (ModulationEffectSpans.h): controls held for the
// span, then the kernel's block form.

namespace nodewharf
{
/** Audio thread. Waveshaper over a span with DRIVE and FOLD unpatched and its level at rest; only the left
    channel runs while R has no cable. */
[[gnu::noinline]] inline bool renderWaveshaperSpan (ModuleSpan& s) noexcept
{
    using namespace waveshaperModule;
    auto& module = s.module;
    auto& fields = s.state.distortion;
    auto* shaper = fields.waveshaper.get();
    if (! takesEffectSpan (s, shaper, { left, right }, { driveCv, foldCv })
        || ! effectGainHolds (fields.outputGain))
        return false;

    auto settings = module.distortion.waveshaperSettings;
    settings.drive = std::clamp (settings.drive + 0.0f, 0.0f, 1.0f);
    settings.fold = std::clamp (settings.fold + 0.0f, 0.0f, 1.0f);
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    waveshaperProcessBlock (*shaper, settings, ! in.rightPatched, in.left, in.right, out.left, out.right,
                            s.length);
    scaleRows (out.left, out.right, fields.outputGain.ramp.getTargetValue(), s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Decimator over a span, free-running with RATE, BITS and JITTER unpatched. */
[[gnu::noinline]] inline bool renderDecimatorSpan (ModuleSpan& s) noexcept
{
    using namespace decimatorModule;
    auto& module = s.module;
    const auto& v = module.values;
    auto* decimator = s.state.distortion.decimator.get();
    if (! takesEffectSpan (s, decimator, { left, right }, { rateCv, bitsCv, jitterCv }) || v[sync] > 0.5f)
        return false;

    WorkingParameters p;
    std::copy_n (v.begin(), p.size(), p.begin());
    p[Param::rate] = (float) modulatorFrequencyHz (module.memo[0], kind::decimator, v[Param::rate], 0.0f,
                                                   s.state.sampleRate, { false, v[division], module.tempo });
    p[Param::bits] = std::clamp (v[Param::bits] + 8.0f * 0.0f, 2.0f, 16.0f);
    p[Param::jitter] = std::clamp (v[Param::jitter] + 0.0f, 0.0f, 1.0f);
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    decimatorProcessBlock (*decimator, p, in.left, in.right, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Diode over a span with DRIVE unpatched and its drive ramp at rest: one drive gain. */
[[gnu::noinline]] inline bool renderDiodeSpan (ModuleSpan& s) noexcept
{
    using namespace diodeModule;
    auto& module = s.module;
    auto* diode = s.state.distortion.diode.get();
    if (! takesEffectSpan (s, diode, { left, right }, { driveCv })
        || ! s.isRampAtRest (drive, module.values[drive]))
        return false;

    const auto db = std::clamp (s.state.render.parameterRamps[drive].current + 24.0f * 0.0f, 0.0f, 24.0f);
    const auto gain = (float) diodeGain (module.memo[0], db);
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    diodeProcessBlock (*diode, gain, false, in.left, in.right, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}
} // namespace nodewharf
