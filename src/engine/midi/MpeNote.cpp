/*
 * Combines a note's own expression with its manager channel's, then scales a copy by the
 * sensitivities, leaving the stored note unscaled so that new sensitivities can be applied later.
 */
#include "engine/midi/MpeNote.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
constexpr int unchangedSensitivity = 100;

float scaled (float value, int sensitivity, float low, float high) noexcept
{
    return std::clamp (value * (float) sensitivity / 100.0f, low, high);
}
} // namespace

MpeNote MpeNote::copyWithZoneBend (int glideSensitivity, int slideSensitivity, int pressSensitivity,
                                   int noteBendRange) const noexcept
{
    auto copy = *this;
    if (pressSensitivity != unchangedSensitivity)
        copy.pressure = scaled (pressure, pressSensitivity, 0.0f, 1.0f);
    if (slideSensitivity != unchangedSensitivity)
        copy.slide = scaled (slide, slideSensitivity, -1.0f, 1.0f);
    if (glideSensitivity != unchangedSensitivity)
    {
        copy.noteBend = scaled (noteBend, glideSensitivity, -1.0f, 1.0f);
        // The offset already holds the unscaled bend, so only the difference is added and the
        // manager's share stays. With a bend of 0.5, range 48 and sensitivity 50, the note's share
        // drops from 24 to 12 semitones.
        copy.pitchOffset += (copy.noteBend - noteBend) * (float) noteBendRange;
    }
    return copy;
}

void MpeNote::applyMasterBend (int zoneChannel, float managerBend, int managerBendRange,
                               int noteBendRange) noexcept
{
    // A note on the manager channel takes that channel's bend once, through `managerBend`, not
    // again as a member bend.
    const bool onMember = channel != zoneChannel;
    noteBend = onMember ? memberBend : 0.0f;
    pitchOffset =
        (float) managerBendRange * managerBend + (onMember ? (float) noteBendRange * memberBend : 0.0f);
}

void MpeNote::addMasterTimbreAndPressure (const MpeChannelState& manager) noexcept
{
    pressure = std::min (1.0f, memberPressure + manager.pressure);
    slide = std::clamp (memberSlide + manager.slide, -1.0f, 1.0f);
}
} // namespace nodewharf
