#pragma once

#include "engine/render/BlockRenderPass.h"

namespace nodewharf
{
/** The equalisers' and shifters' spectrum display: the input pair and the output pair into the slot's first
    four scope rings while the face shows its spectrum, from the voice the face shows. */
inline void pushSpectrum (ModuleContext& c, float inL, float inR) noexcept
{
    const auto mask = c.module.scopeChannelMask;
    if (mask == 0 || c.pass.exchange == nullptr || ! c.isRepresentativeVoice())
        return;
    auto& rings = c.pass.exchange->scopeInputs[c.module.slot];
    const float frame[] = { inL, inR, c.module.outputValue[0], c.module.outputValue[1] };
    for (size_t r = 0; r < 4; ++r)
        if (((mask >> r) & 1u) != 0)
            rings[r].pushFromSource (frame[r], &c.state);
}
} // namespace nodewharf
