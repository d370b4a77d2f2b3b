#pragma once

#include "engine/kinds/MixerArms.h"
#include "engine/kinds/SpanFrames.h"

#include <array>

// The mixers' block arms (the VCA's is in MixerArms.h): every channel's inputs as rows, then each sample
// through the mixers' own step, whose level, pan and master smoothers move sample by sample. The CV, XY and
// passive mixers keep their per-sample arms for now: a span would save them only their input reads.

namespace nodewharf
{
/** Audio thread. A mixer (kinds 7, 26, 59, 60) over a span while it plays: its channels' rows, then
    `mixSample` on each. */
[[gnu::noinline]] inline bool renderMixerSpan (ModuleSpan& s) noexcept
{
    auto& module = s.module;
    if (module.bypassed || ! s.isUnseen() || module.morphCount != 0)
        return false;
    auto& mixer = s.state.mixers.mixer;
    const auto k = module.kind;
    const bool stereoInputs = k == kind::stereoMixer || k == kind::stereoQuadMixer;
    const auto& layouts = module.mixers.mixerChannelLayouts;
    const auto channels = std::min (layouts.size(), mixer.channels.size());

    struct ChannelRows
    {
        std::array<CableSample, subBlockCapacity> a, b;
        std::array<float, subBlockCapacity> levelScratch, panScratch;
        const float* levels = nullptr;
        const float* pans = nullptr;
        bool right = false;
    };
    std::array<ChannelRows, maxMixerChannels> rows;
    for (size_t n = 0; n < channels; ++n)
    {
        const auto& layout = layouts[n];
        auto& channel = rows[n];
        s.cableRows (layout.input, channel.a.data());
        channel.right = stereoInputs && isModuleInputPatched (module, layout.rightInput);
        if (channel.right)
            s.cableRows (layout.rightInput, channel.b.data());
        channel.levels = s.inputRows (layout.levelCv, 1.0f, channel.levelScratch.data());
        if (layout.panControl >= 0)
            channel.pans = s.inputRows (layout.panCv, 0.0f, channel.panScratch.data());
    }

    std::array<CableSample, subBlockCapacity> lefts, rights;
    std::array<MixerChannelInputs, maxMixerChannels> in;
    std::array<float, maxMixerChannels> levels {};
    for (int i = 0; i < s.length; ++i)
    {
        const auto r = (size_t) i;
        for (size_t n = 0; n < channels; ++n)
        {
            const auto& channel = rows[n];
            in[n].a = channel.a[r];
            in[n].b = channel.right ? channel.b[r] : channel.a[r];
            in[n].levelCv = channel.levels[i];
            in[n].panCv = channel.pans != nullptr ? channel.pans[i] : 0.0f;
        }
        const auto bus = mixSample (module, mixer, in.data(), levels.data());
        lefts[r] = withFiniteFirst (bus[0]);
        rights[r] = withFiniteFirst (bus[1]);
    }
    s.storeCableRows (quadMixerModule::leftOut, lefts.data());
    if (k != kind::mixer)
        s.storeCableRows (quadMixerModule::rightOut, rights.data());
    s.finishSpan();
    return true;
}
} // namespace nodewharf
