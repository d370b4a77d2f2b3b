#pragma once

#include "engine/midi/RpnState.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The processor's MPE zone word at start: off, lower zone of 15 members, no upper zone, note bends 48,
    manager bends 2. */
constexpr uint64_t defaultMpeZoneWord = 0x9802601E;

/** The process-wide MPE response word at start: five sensitivities of 100 percent, no strike or lift
    controller. */
constexpr uint64_t defaultMpeResponseWord = 0x6464646464;

/** True for the MIDI controllers that may replace note-on or note-off velocity: 2-5, 7-31, 33-37, 39-63, 65,
    67-69, 71-73, 75-95, 103-105 and 107-119. Any thread. */
bool isAssignableMpeCc (int controller) noexcept;

/** The MPE zone settings, unpacked from the 64-bit word that the message and audio threads share with single
    atomic loads and stores. The defaults are those of `defaultMpeZoneWord`. */
struct MpeZoneSettings
{
    bool enabled = false;
    /** Member channels of the lower zone (0..15). */
    int32_t lowerMembers = 15;
    /** Member channels of the upper zone (0..15, at most 14 minus the lower count with a lower zone). */
    int32_t upperMembers = 0;
    /** Pitch-bend ranges in semitones (0..96): the lower zone's notes and manager, the upper zone's. */
    int32_t lowerNoteBend = 48;
    int32_t lowerManagerBend = 2;
    int32_t upperNoteBend = 48;
    int32_t upperManagerBend = 2;

    /** Any thread. The packed word: members and bends clamped to their ranges, the upper zone limited to the
        channels the lower zone leaves. */
    static uint64_t pack (const MpeZoneSettings& settings) noexcept;

    /** Any thread. The fields of a packed word as stored, unclamped; packing again restores the limits. */
    static MpeZoneSettings unpack (uint64_t word) noexcept;

    /** Any thread. The manager channel of the zone that MIDI channel `channel` (1..16) belongs to: 1 for the
        lower zone, which comes first, 16 for the upper zone, 0 when MPE is off or the channel is in no
        zone. */
    int32_t mpeMasterChannelFor (int channel) const noexcept;

    /** Audio thread. Feeds controller `cc` with `value` on `channel` to the RPN parser of `rpn` and applies
        an MPE Configuration Message (RPN 6 on channel 1 or 16) or a pitch-bend sensitivity (RPN 0 on a zone
        channel) to these settings. Returns 1 when the zone layout changed, 2 when a pitch-bend range
        changed, else 0. */
    int32_t handleControlChange (RpnState& rpn, int channel, int cc, int value) noexcept;

    bool operator== (const MpeZoneSettings& o) const
    {
        return enabled == o.enabled && lowerMembers == o.lowerMembers && upperMembers == o.upperMembers
               && lowerNoteBend == o.lowerNoteBend && lowerManagerBend == o.lowerManagerBend
               && upperNoteBend == o.upperNoteBend && upperManagerBend == o.upperManagerBend;
    }
    bool operator!= (const MpeZoneSettings& o) const { return ! operator== (o); }
};

/** The MPE response settings, unpacked from the process-wide 64-bit word. The defaults are those of
    `defaultMpeResponseWord`. */
struct MpeResponseSettings
{
    /** Indices of `sensitivities`. */
    enum Sensitivity
    {
        strike,
        glide,
        slide,
        press,
        lift
    };

    /** Percent, 0..200; 100 leaves a response unchanged. */
    std::array<int32_t, 5> sensitivities { 100, 100, 100, 100, 100 };
    /** Controller that replaces note-on velocity; -1 for none. */
    int32_t strikeCc = -1;
    /** Controller that replaces note-off velocity; -1 for none. */
    int32_t liftCc = -1;

    /** Any thread. The packed word: sensitivities clamped to 0..200, a controller that is not assignable
        stored as none. */
    static uint64_t pack (const MpeResponseSettings& settings) noexcept;

    /** Any thread. The settings of a packed word: a sensitivity above 200 reads as 200, a stored controller
        that is not assignable as none. */
    static MpeResponseSettings unpack (uint64_t word) noexcept;

    bool operator== (const MpeResponseSettings& o) const
    {
        return sensitivities == o.sensitivities && strikeCc == o.strikeCc && liftCc == o.liftCc;
    }
    bool operator!= (const MpeResponseSettings& o) const { return ! operator== (o); }
};
} // namespace nodewharf
