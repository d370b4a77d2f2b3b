/*
 * Converts the zone and response settings to and from single 64-bit words. Packing clamps the
 * values first, so that no field spills into its neighbour's bits. The shifts and widths in each
 * `pack` and `unpack` pair must change together, and the default words in the header depend on
 * them too.
 */
#include "engine/midi/MpeSettings.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
uint64_t field (uint64_t word, int shift, int width) noexcept
{
    return (word >> shift) & ((uint64_t (1) << width) - 1);
}

uint64_t bend (int32_t semitones) noexcept
{
    return uint64_t (std::clamp (semitones, 0, 96));
}

uint64_t controllerField (int32_t controller) noexcept
{
    // Stored one higher so that 0 can mean none: controller 2 becomes 3, and the highest, 119,
    // becomes 120, which still fits seven bits.
    return isAssignableMpeCc (controller) ? uint64_t (controller + 1) : 0;
}

int32_t controllerFromField (uint64_t value) noexcept
{
    const auto controller = int32_t (value) - 1;
    return isAssignableMpeCc (controller) ? controller : -1;
}
} // namespace

bool isAssignableMpeCc (int cc) noexcept
{
    // The gaps are controllers with a job of their own, such as modulation (1), data entry (6 and
    // 38), the pedals (64 and 66), pressure (70 and 102) and slide (74 and 106).
    return (cc >= 2 && cc <= 5) || (cc >= 7 && cc <= 31) || (cc >= 33 && cc <= 37) || (cc >= 39 && cc <= 63)
           || cc == 65 || (cc >= 67 && cc <= 69) || (cc >= 71 && cc <= 73) || (cc >= 75 && cc <= 95)
           || (cc >= 103 && cc <= 105) || (cc >= 107 && cc <= 119);
}

uint64_t MpeZoneSettings::pack (const MpeZoneSettings& s) noexcept
{
    const auto lower = std::clamp (s.lowerMembers, 0, 15);
    // Two zones need two manager channels, which leaves 14 members to share: 10 lower members
    // allow 4 upper ones. Without a lower zone the upper one may have 15.
    const auto limit = lower == 0 ? 15 : std::max (0, 14 - lower);
    const auto upper = std::clamp (s.upperMembers, 0, limit);

    return uint64_t (s.enabled ? 1 : 0) | uint64_t (lower) << 1 | uint64_t (upper) << 5
           | bend (s.lowerNoteBend) << 9 | bend (s.lowerManagerBend) << 16 | bend (s.upperNoteBend) << 23
           | bend (s.upperManagerBend) << 30;
}

MpeZoneSettings MpeZoneSettings::unpack (uint64_t word) noexcept
{
    MpeZoneSettings s;
    s.enabled = field (word, 0, 1) != 0;
    s.lowerMembers = int32_t (field (word, 1, 4));
    s.upperMembers = int32_t (field (word, 5, 4));
    s.lowerNoteBend = int32_t (field (word, 9, 7));
    s.lowerManagerBend = int32_t (field (word, 16, 7));
    s.upperNoteBend = int32_t (field (word, 23, 7));
    s.upperManagerBend = int32_t (field (word, 30, 7));
    return s;
}

uint64_t MpeResponseSettings::pack (const MpeResponseSettings& s) noexcept
{
    uint64_t word = 0;
    // Eight bits per sensitivity hold values up to 200; five of them fill bits 0 to 39, so the
    // controllers start at bit 40.
    for (size_t i = 0; i < s.sensitivities.size(); ++i)
        word |= uint64_t (std::clamp (s.sensitivities[i], 0, 200)) << (8 * i);

    return word | controllerField (s.strikeCc) << 40 | controllerField (s.liftCc) << 47;
}

MpeResponseSettings MpeResponseSettings::unpack (uint64_t word) noexcept
{
    MpeResponseSettings s;
    // Eight bits can hold up to 255, hence the cap.
    for (size_t i = 0; i < s.sensitivities.size(); ++i)
        s.sensitivities[i] = std::min (int32_t (field (word, int (8 * i), 8)), 200);

    s.strikeCc = controllerFromField (field (word, 40, 7));
    s.liftCc = controllerFromField (field (word, 47, 7));
    return s;
}
} // namespace nodewharf
