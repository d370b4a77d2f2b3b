#pragma once

#include "engine/kinds/DelayArms.h"
#include "engine/kinds/SpanFrames.h"

#include <algorithm>

// The BBD echo's block arm (the tape echo's is in DelayArms.h). The tap echo and the digital delay have no
// block form: their arms run sample by sample, the feedback delay always, as what it reads back is written
// at the end of each sample.

namespace nodewharf
{
/** Audio thread. BBD echo over a span with TIME, FEEDBACK and MOD unpatched: one setting for the span. */
[[gnu::noinline]] inline bool renderBbdEchoSpan (ModuleSpan& s) noexcept
{
    using namespace bbdEchoModule;
    auto& module = s.module;
    const auto& v = module.values;
    auto* echo = s.state.delays.bbdEcho.get();
    if (! takesEffectSpan (s, echo, { bbdEchoModule::left, bbdEchoModule::right },
                           { timeCv, feedbackCv, modCv }))
        return false;
    BbdEchoSettings settings;
    settings.timeMs =
        (float) bbdEchoTimeMs (module.memo[0], v[time], 0.0f, { v[sync] > 0.5f, v[division], module.tempo });
    settings.feedback = std::clamp (v[feedback] + 0.0f, 0.0f, 1.0f);
    settings.tone = v[tone];
    settings.mix = v[mix];
    settings.modRate = v[modRate];
    settings.modDepth = std::clamp (v[modDepth] + 0.0f, 0.0f, 1.0f);
    const StereoInputRows in (s, bbdEchoModule::left, bbdEchoModule::right);
    StereoOutputRows out (s, leftOut, rightOut);
    bbdEchoProcessBlock (*echo, settings, in.left, in.right, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}
} // namespace nodewharf
