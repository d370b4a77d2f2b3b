#pragma once

#include "engine/kinds/ReverbArms.h"
#include "engine/kinds/SpanFrames.h"

#include <algorithm>

// The reverbs' block arms: their kernels' block forms take the inputs that move them per sample (a
// diffuser's SIZE, DECAY and FREEZE, the rooms' MIX and REV), so a plain cable on one keeps the block arm.

namespace nodewharf
{
/** Audio thread. Diffuser over a span whose SIZE, DECAY and FREEZE have one plain cable or none: each
    patched one's working values row by row as the per-sample arm works them out. */
[[gnu::noinline]] inline bool renderDiffuserSpan (ModuleSpan& s) noexcept
{
    using namespace diffuserModule;
    auto& module = s.module;
    const auto& v = module.values;
    auto* diffuser = s.state.reverbs.diffuser.get();
    if (! takesEffectSpan (s, diffuser,
                           { diffuserModule::left, diffuserModule::right, sizeCv, decayCv, freezeIn }, {}))
        return false;

    DiffuserValues working;
    working[size] = std::clamp (v[size] + 0.0f, 0.0f, 1.0f);
    working[damping] = v[damping];
    working[width] = v[width];
    working[mix] = v[mix];
    working[freeze] = v[freeze] > 0.5f ? 1.0f : 0.0f;
    std::array<float, subBlockCapacity> cvs, sizes, decays, freezes;
    const float* sizeRows = nullptr;
    const float* decayRows = nullptr;
    const float* freezeRows = nullptr;
    if (isModuleInputPatched (module, sizeCv))
    {
        const auto* in = s.plainRows (sizeCv, 0.0f, cvs.data());
        for (int i = 0; i < s.length; ++i)
            sizes[(size_t) i] = std::clamp (v[size] + in[i], 0.0f, 1.0f);
        sizeRows = sizes.data();
    }
    if (isModuleInputPatched (module, decayCv))
    {
        const auto* in = s.plainRows (decayCv, 0.0f, cvs.data());
        for (int i = 0; i < s.length; ++i)
            decays[(size_t) i] = diffuserDecaySeconds (module.memo[0], v[decay], in[i]);
        decayRows = decays.data();
        working[decay] = decays[(size_t) s.length - 1];
    }
    else
        working[decay] = diffuserDecaySeconds (module.memo[0], v[decay], 0.0f);
    if (isModuleInputPatched (module, freezeIn))
    {
        const auto* in = s.plainRows (freezeIn, 0.0f, cvs.data());
        for (int i = 0; i < s.length; ++i)
            freezes[(size_t) i] = v[freeze] > 0.5f || in[i] > 0.5f ? 1.0f : 0.0f;
        freezeRows = freezes.data();
    }
    const StereoInputRows in (s, diffuserModule::left, diffuserModule::right);
    StereoOutputRows out (s, leftOut, rightOut);
    diffuserProcessBlock (*diffuser, working, sizeRows, decayRows, freezeRows, in.left, in.right, out.left,
                          out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Room reverb over a span whose MIX has one plain cable or none. */
[[gnu::noinline]] inline bool renderRoomReverbSpan (ModuleSpan& s) noexcept
{
    using namespace roomReverbModule;
    auto* room = s.state.reverbs.roomReverb.get();
    if (! takesEffectSpan (s, room, { roomReverbModule::left, roomReverbModule::right, mixCv }, {}))
        return false;
    std::array<float, subBlockCapacity> mixScratch;
    const auto* mixes =
        isModuleInputPatched (s.module, mixCv) ? s.plainRows (mixCv, 0.0f, mixScratch.data()) : nullptr;
    const StereoInputRows in (s, roomReverbModule::left, roomReverbModule::right);
    StereoOutputRows out (s, leftOut, rightOut);
    roomReverbProcessBlock (*room, in.left, in.right, mixes, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Hall reverb over a span whose MIX and REV have one plain cable or none. */
[[gnu::noinline]] inline bool renderHallReverbSpan (ModuleSpan& s) noexcept
{
    using namespace hallReverbModule;
    auto& module = s.module;
    auto* hall = s.state.reverbs.hallReverb.get();
    if (! takesEffectSpan (s, hall, { hallReverbModule::left, hallReverbModule::right, mixCv, reverseIn },
                           {}))
        return false;
    std::array<float, subBlockCapacity> mixScratch, reverseScratch;
    const auto* mixes =
        isModuleInputPatched (module, mixCv) ? s.plainRows (mixCv, 0.0f, mixScratch.data()) : nullptr;
    const auto* reverses = isModuleInputPatched (module, reverseIn)
                               ? s.plainRows (reverseIn, 0.0f, reverseScratch.data())
                               : nullptr;
    const StereoInputRows in (s, hallReverbModule::left, hallReverbModule::right);
    StereoOutputRows out (s, leftOut, rightOut);
    hallReverbProcessBlock (*hall, in.left, in.right, mixes, reverses, out.left, out.right, s.length);
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}

/** Audio thread. Spring reverb over a span whose DISP and DAMP have no cable: the tank's block form, then
    its hum and hiss sample by sample, as they come from a generator of their own. */
[[gnu::noinline]] inline bool renderSpringReverbSpan (ModuleSpan& s) noexcept
{
    using namespace springReverbModule;
    auto& module = s.module;
    const auto& v = module.values;
    auto* tank = s.state.reverbs.springTank.get();
    auto* stage = s.state.reverbs.springOutput.get();
    if (stage == nullptr
        || ! takesEffectSpan (s, tank, { springReverbModule::left, springReverbModule::right },
                              { dispersionCv, dampingCv }))
        return false;
    const StereoInputRows in (s, springReverbModule::left, springReverbModule::right);
    StereoOutputRows out (s, leftOut, rightOut);
    springReverbProcessBlock (*tank, in.left, in.right, nullptr, nullptr, out.left, out.right, s.length);
    const bool envelope = v[noiseEnvelope] > 0.5f;
    for (int i = 0; i < s.length; ++i)
    {
        const auto hum = stage->process (out.left[i], out.right[i], v[noise], envelope) * v[mix];
        out.left[i] += hum;
        out.right[i] += hum;
    }
    out.store (s, leftOut, rightOut);
    s.finishSpan();
    return true;
}
} // namespace nodewharf
