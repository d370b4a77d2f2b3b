/*
 * Walks outward from a pitch in whole semitones to the scale notes around it, then picks one by
 * the rounding choice. The tick caches the result and compares just the pitch, so new settings
 * take effect once the pitch differs or the cache is set to NaN. The trigger follows the
 * transposed note, not the raw pitch.
 */
#include "dsp/Quantizer.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
bool allowed (double note, int root, uint32_t mask) noexcept
{
    // The remainder keeps the sign of the dividend: note -1 with root 0 gives -1, which becomes
    // 11.
    const auto interval = ((int64_t) note - root) % 12;
    return ((mask >> (interval < 0 ? interval + 12 : interval)) & 1u) != 0;
}
} // namespace

float quantizeToScale (float pitch, int root, uint32_t mask, int rounding) noexcept
{
    if (! std::isfinite (pitch))
        return 60.0f;
    mask &= 0xFFFu;
    // A bit left in the mask ends both searches within 11 steps; with none they would never stop.
    if (mask == 0)
        return pitch;

    const auto c = (double) std::clamp (pitch, -10000.0f, 10000.0f);
    const int r = root % 12;
    auto down = std::floor (c);
    while (! allowed (down, r, mask))
        down -= 1.0;
    auto up = std::ceil (c);
    while (! allowed (up, r, mask))
        up += 1.0;

    if (rounding == quantizerRounding::down)
        return (float) down;
    if (rounding == quantizerRounding::up)
        return (float) up;
    // Pitch 61 with mask 0xAB5 and root 0 lies midway between 60 and 62, so it gives 60.
    return (float) (up - c >= c - down ? down : up);
}

QuantizerOutputs quantizerTick (QuantizerState& s, const QuantizerSettings& settings, float pitch,
                                bool patched) noexcept
{
    if (pitch != s.cachedPitch)
    {
        s.cachedPitch = pitch;
        s.cachedNote = (double) quantizeToScale (pitch, settings.root, settings.mask, settings.rounding)
                       + (double) settings.transpose;
    }
    const auto note = (float) s.cachedNote;

    // `lastPatched` becomes false here, so reconnecting fires even on an unchanged note.
    if (! patched)
        s.triggerSamples = 0;
    else if (! s.lastPatched || note != s.lastOutput)
        quantizerTriggerLength (s.triggerSamples, settings.sampleRate);
    s.lastPatched = patched;
    s.lastOutput = note;

    return { note, countdownTrigger (s.triggerSamples) };
}

void quantizerProcessBlock (QuantizerState& state, const QuantizerSettings& settings, const float* pitch,
                            bool patched, float* note, float* trigger, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = quantizerTick (state, settings, pitch[i], patched);
        note[i] = out.note;
        trigger[i] = out.trigger;
    }
}
} // namespace nodewharf
