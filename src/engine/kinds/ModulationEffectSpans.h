#pragma once

#include "engine/kinds/ModulationEffectArms.h"
#include "engine/kinds/SpanFrames.h"

#include <algorithm>

// The modulation effects' block arms: free-running (a synced LFO takes its phase from each sample's musical
// position, so a synced module stays with its per-sample arm), with their CV inputs unpatched and their
// output level at rest, the settings worked out once and the span run through the kernel's block form.

namespace nodewharf
{
/** Audio thread. The gain of a levelled effect's output ramp over a span, when it holds still: the ramp at
    rest and no morph moving the level (which a block arm excludes). */
inline bool effectGainHolds (const EffectOutputGain& gain) noexcept
{
    return ! gain.ramp.isSmoothing();
}

/** Audio thread. Both rows times the held gain, as the per-sample arms scale each frame. */
inline void scaleRows (float* left, float* right, float gain, int length) noexcept
{
    using spanRows::F32x4;
    for (int i = 0; i < length; i += 4)
    {
        fastmath::store (left + i, F32x4::load (left + i) * F32x4 (gain));
        fastmath::store (right + i, F32x4::load (right + i) * F32x4 (gain));
    }
}

/** Audio thread. Phaser over a span, free-running with RATE, DEPTH and FEEDBACK unpatched. */
[[gnu::noinline]] inline bool renderPhaserSpan (ModuleSpan& s) noexcept
{
    using namespace phaserModule;
    auto& module = s.module;
    const auto& v = module.values;
    auto& fields = s.state.modulationEffects;
    auto* phaser = fields.phaser.get();
    if (! takesEffectSpan (s, phaser, { left, right }, { rateCv, depthCv, feedbackCv }) || v[sync] > 0.5f
        || ! effectGainHolds (fields.outputGain))
        return false;

    auto settings = module.modulationEffects.phaserSettings;
    settings.rate =
        (float) sweepRateHz (module.memo[0], v[Param::rate], 0.0f, { false, v[division], module.tempo });
    settings.depth = std::clamp (v[Param::depth] + 0.0f, 0.0f, 1.0f);
    settings.feedback = std::clamp (v[Param::feedback] + 0.0f, -1.0f, 1.0f);
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    phaserProcessBlock (*phaser, settings, in.left, in.right, out.left, out.right, s.length);
    scaleRows (out.left, out.right, fields.outputGain.ramp.getTargetValue(), s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Ring modulator over a span, free-running with RATE and BIAS unpatched; CARRIER one plain
    cable or none. */
[[gnu::noinline]] inline bool renderRingModulatorSpan (ModuleSpan& s) noexcept
{
    using namespace ringModulatorModule;
    auto& module = s.module;
    const auto& v = module.values;
    auto* ring = s.state.modulationEffects.ringModulator.get();
    if (! takesEffectSpan (s, ring, { left, right, carrier }, { rateCv, biasCv }) || v[sync] > 0.5f)
        return false;

    WorkingParameters p;
    std::copy_n (v.begin(), p.size(), p.begin());
    p[Param::rate] = (float) modulatorFrequencyHz (module.memo[0], kind::ringModulator, v[Param::rate], 0.0f,
                                                   s.state.sampleRate, { false, v[division], module.tempo });
    p[Param::bias] = std::clamp (v[Param::bias] + 0.0f, 0.0f, 1.0f);
    std::array<float, subBlockCapacity> carrierScratch;
    const auto* carrierRows =
        isModuleInputPatched (module, carrier) ? s.plainRows (carrier, 0.0f, carrierScratch.data()) : nullptr;
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    ringModulatorProcessBlock (*ring, p, in.left, in.right, carrierRows, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Envelope follower over a span: its four outputs from the kernel's block form. */
[[gnu::noinline]] inline bool renderEnvelopeFollowerSpan (ModuleSpan& s) noexcept
{
    using namespace envelopeFollowerModule;
    auto& module = s.module;
    auto* follower = s.state.modulationEffects.envelopeFollower.get();
    if (! takesEffectSpan (s, follower, { left, right }, {}))
        return false;

    WorkingParameters p;
    std::copy_n (module.values.begin(), p.size(), p.begin());
    const StereoInputRows in (s, left, right);
    std::array<std::array<float, subBlockCapacity>, 4> scratch;
    const int ports[] = { envelope, inverted, gate, trigger };
    float* rows[4];
    for (int o = 0; o < 4; ++o)
        rows[o] = s.rowsOf (ports[o], scratch[(size_t) o].data());
    envelopeFollowerProcessBlock (*follower, p, in.left, in.right, rows[0], rows[1], rows[2], rows[3],
                                  s.length);
    for (int o = 0; o < 4; ++o)
        s.storeFiniteRows (ports[o], rows[o]);
    s.finishSpan();
    return true;
}

/** Audio thread. Flanger over a span, free-running with RATE, DEPTH and REGEN unpatched: its kernel takes
    the span's frames in place. */
[[gnu::noinline]] inline bool renderFlangerSpan (ModuleSpan& s) noexcept
{
    using namespace flangerModule;
    auto& module = s.module;
    const auto& v = module.values;
    auto& fields = s.state.modulationEffects;
    auto* flanger = fields.flanger.get();
    if (! takesEffectSpan (s, flanger, { left, right }, { rateCv, depthCv, regenCv }) || v[sync] > 0.5f
        || ! effectGainHolds (fields.outputGain))
        return false;

    FlangerSettings settings;
    settings.rate =
        (float) sweepRateHz (module.memo[0], v[Param::rate], 0.0f, { false, v[division], module.tempo });
    settings.depth = std::clamp (v[Param::depth] + 0.0f, 0.0f, 1.0f);
    settings.regeneration = std::clamp (v[feedback] + 0.0f, -1.0f, 1.0f);
    settings.mix = v[mix];
    settings.centre = v[center];
    settings.width = v[width];
    settings.tone = v[tone];
    settings.sweep = v[curve];
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    std::copy_n (in.left, s.length, out.left);
    std::copy_n (in.right, s.length, out.right);
    flangerTick (*flanger, out.left, out.right, s.length, settings, -1.0);
    scaleRows (out.left, out.right, fields.outputGain.ramp.getTargetValue(), s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Chorus over a span with RATE and MIX unpatched. */
[[gnu::noinline]] inline bool renderChorusSpan (ModuleSpan& s) noexcept
{
    using namespace chorusModule;
    auto& module = s.module;
    const auto& v = module.values;
    auto* chorus = s.state.modulationEffects.chorus.get();
    if (! takesEffectSpan (s, chorus, { left, right }, { rateCv, mixCv }))
        return false;

    const auto modeIndex =
        memoisedChoice (module.choices[0], v[Param::mode], [&] { return roundedValue (v[Param::mode]); });
    const auto speed = (float) chorusRate (module.memo[0], v[Param::rate], 0.0f);
    const auto wet = std::clamp (v[Param::mix] + 0.0f, 0.0f, 1.0f);
    const StereoInputRows in (s, left, right);
    StereoOutputRows out (s, leftOut, rightOut);
    chorusProcessBlock (*chorus, modeIndex, v[model] > 0.5f, speed, v[noise], wet, in.left, in.right,
                        out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}
} // namespace nodewharf
