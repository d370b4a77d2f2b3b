#pragma once

#include "standalone/MpeSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace nodewharf
{
struct CompiledGraph;

/** One of the 16 voices as the renderer reads it. */
struct RenderVoice
{
    /** Note serial of the note the voice plays; 0 while the voice is free. */
    uint64_t order = 0;
    /** The key (or sustain) still holds the note. */
    bool active = false;
    /** The note was cut and the voice must fall silent. */
    bool killed = false;
};

/** Everything the renderer asks of the other half of the engine: MIDI input dispatch with MPE zones, the
    voice table, note state and voices, and the tuning refresh. The renderer calls only these, at the moments
    its block structure fixes; each body here forwards to that half. Until that half is in, the bodies keep
    what the renderer needs to stay correct and nothing more: no voice ever starts, bends and wheels are
    stored, no tuning source is present. Audio thread, unless marked. */
class RenderNoteSeam
{
public:
    /** One MIDI message of at most 3 bytes below 0xF0, at its sample; `channelFilter` 1..16 or -1 for all. */
    void handleMidiMessage (const juce::MidiMessage& message, int channelFilter) noexcept;

    /** Forgets every held key of every channel. */
    void resetNoteState() noexcept;

    /** Puts the 16 voices back to their defaults (note 60, gain 1, free). */
    void resetVoices() noexcept;

    /** Assigns the sounding notes to voices again after a change of layout, bend, tuning or response. */
    void refreshVoiceAssignment() noexcept;

    /** An MPE zone layout is replaced: controller 120 on all 16 channels through the voice table. */
    void endNotesForLayoutChange() noexcept;

    /** Applies a packed MPE zone word to the voice table and clears the per-zone MPE state. */
    void applyMpeLayout (uint64_t zoneWord) noexcept;

    /** Hands the unpacked MPE response to the voice table; true when it differs from the one it had. */
    bool applyMpeResponse (const MpeResponseSettings& response) noexcept;

    /** Clears the pitch bend and pressure of the MIDI-source modules (kinds 0 and 88) of `graph`. */
    void clearMidiSourceExpression (CompiledGraph& graph) noexcept;

    /** Empties the held-note tables of every arpeggiator of `graph`. */
    void resetArpeggiators (CompiledGraph& graph) noexcept;

    /** Clears the pitch-bend and pressure tables of every channel. */
    void clearBendAndPressure() noexcept;

    /** Asks the tuning source for every key (per channel without MPE); true when one is present. */
    bool refreshTuningTable (bool mpeEnabled) noexcept;

    /** Without MPE: the bend of every channel, -1..1. */
    void setGlobalBend (float bend) noexcept;
    float getGlobalBend() const noexcept { return globalBend; }

    /** Without MPE: the modulation value of every channel, 0..1. */
    void setGlobalModulation (float value) noexcept;

    /** The modulation value of MIDI channel `channel` (1..16), or the global one for 0; 0..1. */
    float modulationValue (int channel) const noexcept;

    /** Voice `index` (0..15). */
    RenderVoice voice (int index) const noexcept { return voices[(size_t) (index & 15)]; }

    /** The voice that started most recently (0..15). */
    int newestVoice() const noexcept { return newest; }

private:
    std::array<RenderVoice, 16> voices {};
    int newest = 0;
    float globalBend = 0.0f;
    /** Index 0 the global value, 1..16 the channels. */
    std::array<float, 17> modulation {};
    MpeResponseSettings response;
};
} // namespace nodewharf
