#pragma once

#include "engine/midi/MpeNote.h"
#include "engine/midi/MpeSettings.h"

#include <array>
#include <cstddef>

namespace nodewharf
{
/** Where the MPE voice table reports its note events: the engine. Audio thread. */
class MpeNoteSink
{
public:
    virtual ~MpeNoteSink() = default;

    /** A note event for a scaled copy of a note. */
    virtual void routeNote (NoteEventType type, const MpeNote& note) noexcept = 0;

    /** Whether a voice or a mono note module still plays the note with this id. */
    virtual bool isNoteStillSounding (uint64_t id) const noexcept = 0;
};

/** The engine's model of an MPE controller: the two zones (lower, managed on channel 1; upper, managed on
    channel 16), the controller state of each channel and one note per channel and key. Turns each MIDI
    message into note events for the engine, the expression combined with the zone's manager channel and
    scaled by the response sensitivities. A member of the engine; audio thread only, and never allocates. */
class MidiVoiceTable
{
public:
    /** Notes whose key is up but which a voice or a mono note module still plays. */
    static constexpr int releasedCapacity = 144;

    /** Result of `handleMessage`. */
    enum Change
    {
        noChange = 0,
        layoutChanged = 1,
        bendRangeChanged = 2
    };

    MidiVoiceTable() = default;

    /** Unpacks the zone word into the layout and returns every channel, note, released slot and RPN
        parser to its default. The strike and lift settings are kept. */
    void applyMpeLayout (uint64_t packedWord) noexcept;

    /** The current zone layout. */
    MpeZoneSettings zoneLayout() const noexcept { return layout; }

    /** The zone (manager channel 1 or 16) of MIDI channel `channel`, 0 for none or while MPE is off. */
    int mpeMasterChannelFor (int channel) const noexcept { return layout.mpeMasterChannelFor (channel); }

    /** Processes one MIDI message of `size` bytes, reporting note events to `sink`. Nothing happens while
        MPE is off or for system messages. */
    Change handleMessage (const uint8_t* data, int size, MpeNoteSink& sink) noexcept;

    /** Installs new sensitivities and strike and lift controllers and sends every note again through the
        new scaling. False, changing nothing, when the settings equal the current ones. */
    bool applyResponse (const MpeResponseSettings& settings, MpeNoteSink& sink) noexcept;

    /** Read access for the engine and tests. */
    const MpeNote& noteAt (int channel, int key) const noexcept
    {
        return notes[index (channel)][(size_t) key];
    }
    const MpeChannelState& channelAt (int channel) const noexcept { return channels[index (channel)]; }
    uint64_t releasedCount() const noexcept { return releasedUsed; }

    /** Percent, 0..200. */
    int strikeSensitivity = 100, glideSensitivity = 100, slideSensitivity = 100, pressSensitivity = 100,
        liftSensitivity = 100;
    /** Controllers that carry strike and lift velocity; -1 = none. */
    int strikeCc = -1, liftCc = -1;

    /** Registered-parameter parser per channel, shared with the zone settings' parser. */
    RpnState rpnState;

private:
    MpeZoneSettings layout;
    std::array<MpeChannelState, 16> channels {};
    std::array<std::array<MpeNote, 128>, 16> notes {};
    std::array<MpeNote, releasedCapacity> releasedNotes {};
    uint64_t releasedUsed = 0;
    uint64_t nextNoteId = 0;

    static size_t index (int channel) noexcept { return (size_t) (channel - 1); }
    MpeChannelState& channel (int c) noexcept { return channels[index (c)]; }
    MpeNote& note (int c, int key) noexcept { return notes[index (c)][(size_t) key]; }

    int noteBendRange (int zone) const noexcept;
    int managerBendRange (int zone) const noexcept;
    float applySensitivity (float value, int sensitivity) const noexcept;

    void send (NoteEventType type, const MpeNote& note, MpeNoteSink& sink) const noexcept;
    void retire (MpeNote& note, MpeNoteSink& sink) noexcept;
    /** Whether a note whose key is up is still held by a pedal of its zone. */
    bool heldByPedal (const MpeNote& note) const noexcept;
    void recomputePitch (MpeNote& note) noexcept;
    void recombine (MpeNote& note) noexcept;

    /** Calls `visit` on every used released slot of zone `zone`, then on every sounding note of the zone
        in channel and key order; only on channel `messageChannel` unless that is the manager channel. */
    template <typename Visit>
    void visitZone (int zone, int messageChannel, Visit&& visit) noexcept;

    /** `update` and then a changed event for every note that `visitZone` visits on the whole zone. */
    template <typename Update>
    void sweepZone (int zone, MpeNoteSink& sink, Update&& update) noexcept;

    /** Whether channel `c` takes part in a message on `messageChannel` of zone `zone`: every channel of the
        zone for a message on the manager channel, else only the message's own channel. */
    bool inMessageScope (int c, int messageChannel, int zone) const noexcept;

    void changeLayout (const MpeZoneSettings& old, int messageChannel, MpeNoteSink& sink) noexcept;
    void noteOn (int c, int zone, int key, int velocity, MpeNoteSink& sink) noexcept;
    void noteOff (int c, int key, float lift, MpeNoteSink& sink) noexcept;
    void pitchBend (int c, int zone, int value, MpeNoteSink& sink) noexcept;
    void polyPressure (int c, int zone, int key, int value, MpeNoteSink& sink) noexcept;
    void endNotes (int c, int zone, bool kill, MpeNoteSink& sink) noexcept;
    void controller (int c, int zone, int cc, int value, MpeNoteSink& sink) noexcept;
    void pedal (int zone, int cc, bool down, MpeNoteSink& sink) noexcept;
    void resetControllers (int c, int zone, MpeNoteSink& sink) noexcept;
    void pressureOrSlide (int c, int zone, bool isPressure, float value, MpeNoteSink& sink) noexcept;
};
} // namespace nodewharf
