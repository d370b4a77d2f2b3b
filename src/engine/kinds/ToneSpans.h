#pragma once

#include "engine/kinds/SpanFrames.h"
#include "engine/kinds/ToneArms.h"

// The equalisers', the limiter's, Bass Mono's and the cassette's block arms, as the filters' (FilterSpans.h):
// the controls worked out once for a span in which they hold, then the kernel's block form.

namespace nodewharf
{
/** Audio thread. 10-band EQ over a span; its bands come with the block pushes. */
[[gnu::noinline]] inline bool renderGraphicEqSpan (ModuleSpan& s) noexcept
{
    using namespace graphicEqModule;
    auto* eq = s.state.filters.graphicEq.get();
    if (! takesEffectSpan (s, eq, { left, right }, {}))
        return false;
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    graphicEqProcessBlock (*eq, in.left, in.right, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Limiter over a span. */
[[gnu::noinline]] inline bool renderLimiterSpan (ModuleSpan& s) noexcept
{
    using namespace limiterModule;
    auto* limiter = s.state.filters.limiter.get();
    if (! takesEffectSpan (s, limiter, { left, right }, {}))
        return false;
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    limiterProcessBlock (*limiter, in.left, in.right, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Bass Mono over a span. */
[[gnu::noinline]] inline bool renderBassMonoSpan (ModuleSpan& s) noexcept
{
    using namespace imagerModule;
    auto* state = s.state.filters.bassMono.get();
    if (! takesEffectSpan (s, state, { left, right }, {}))
        return false;
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    bassMonoProcessBlock (*state, in.left, in.right, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Parametric EQ over a span whose band CVs have one plain cable or none: each patched one's
    rows, the others read 0 throughout. */
[[gnu::noinline]] inline bool renderParametricEqSpan (ModuleSpan& s) noexcept
{
    using namespace parametricEqModule;
    auto& module = s.module;
    auto* eq = s.state.filters.parametricEq.get();
    if (! takesEffectSpan (s, eq, { left, right }, {}))
        return false;
    for (const auto port : module.patchedInputs)
        if (! s.isInputPlainOrFree (port))
            return false;

    std::array<const float*, parametricEqCvCount> cvs {};
    std::array<std::array<float, subBlockCapacity>, parametricEqCvCount> scratch;
    for (const auto port : module.patchedInputs)
    {
        const auto n = (size_t) (port - firstBandCv);
        cvs[n] = s.plainRows (port, 0.0f, scratch[n].data());
    }
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    parametricEqProcessBlock (*eq, in.left, in.right, cvs, module.filters.parametricEqCvMask, out.left,
                              out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Brevo over a span whose TILT and CUTOFF have one plain cable or none. */
[[gnu::noinline]] inline bool renderBrevoSpan (ModuleSpan& s) noexcept
{
    using namespace brevoModule;
    auto* brevo = s.state.filters.brevo.get();
    if (! takesEffectSpan (s, brevo, { left, right, tiltCv, cutoffCv }, {}))
        return false;
    std::array<float, subBlockCapacity> tiltScratch, cutoffScratch;
    const auto* tilts = s.plainRows (tiltCv, 0.0f, tiltScratch.data());
    const auto* cutoffs = s.plainRows (cutoffCv, 0.0f, cutoffScratch.data());
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    brevoProcessBlock (*brevo, in.left, in.right, tilts, cutoffs, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Cassette over a span whose CV inputs have no cable. */
[[gnu::noinline]] inline bool renderCassetteSpan (ModuleSpan& s) noexcept
{
    using namespace cassetteModule;
    auto* cassette = s.state.filters.cassette.get();
    if (! takesEffectSpan (s, cassette, { left, right }, { wobbleCv, mixCv, noiseCv, driveCv, rateCv }))
        return false;
    const auto& v = s.module.values;
    CassetteSettings settings;
    settings.tape = cassetteTapeType (v[tape]);
    settings.wobble = std::clamp (v[wobble] + 0.0f, 0.0f, 1.0f);
    settings.drive = std::clamp (v[drive] + 0.0f, 0.0f, 1.0f);
    settings.noise = std::clamp (v[noise] + 0.0f, 0.0f, 1.0f);
    settings.mix = std::clamp (v[mix] + 0.0f, 0.0f, 1.0f);
    settings.wobbleRate = v[wobbleRate];
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    cassetteProcessBlock (*cassette, settings, in.left, in.right, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}
} // namespace nodewharf
