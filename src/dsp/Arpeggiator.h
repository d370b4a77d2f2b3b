#pragma once

#include "dsp/SequencerClock.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** Choices of the arpeggiator, as its parameters store them. */
namespace arpeggiatorDirection
{
constexpr int up = 0;
constexpr int upDown = 1;
constexpr int down = 2;
constexpr int random = 3;
} // namespace arpeggiatorDirection

namespace arpeggiatorOrder
{
constexpr int pitch = 0;
constexpr int play = 1;
constexpr int chord = 2;
} // namespace arpeggiatorOrder

/** The arpeggiator (kind 44): its own table of the notes held on the patch's MIDI input, per channel, with
    sustain and latch, turned on every clock step into single notes or chords. One per module (the first
    voice's state owns it, about 40 KB, on the heap); the tick runs for the first voice only and every voice
    reads its output slot. Audio thread after the compile step made it; nothing allocates. */
struct ArpeggiatorState
{
    static constexpr int slotCount = 16;
    static constexpr int channelCount = 16;
    static constexpr int noteCount = 128;

    /** What voice v of the module plays: a note, its velocity 0..1, its gate and its MIDI channel 1..16. */
    struct Slot
    {
        float note = 60.0f;
        float velocity = 0.0f;
        bool gate = false;
        int32_t channel = 1;
    };

    /** A key of a channel: its arrival number (0 = empty), velocity and whether the key is down. */
    struct HeldNote
    {
        uint64_t arrival = 0;
        float velocity = 0.0f;
        bool keyDown = false;
    };

    /** A distinct note in arpeggio order; `channel` 1..16. */
    struct SortedNote
    {
        uint64_t arrival = 0;
        float velocity = 0.0f;
        uint8_t note = 0;
        uint8_t channel = 1;
    };

    std::array<Slot, slotCount> outputs {};
    SequencerClock clock;
    /** Occupied entries of `notes`. */
    int32_t heldCount = 0;
    /** Position in the arpeggio sequence, -1 before the first. */
    int32_t arpIndex = -1;
    /** Channel 0..15, then key. */
    std::array<std::array<HeldNote, noteCount>, channelCount> notes {};
    std::array<SortedNote, noteCount> sorted {};
    int32_t sortedCount = 0;
    /** `notes` changed since `sorted` was built. */
    bool notesChanged = true;
    /** Sustain pedal per channel 0..15. */
    std::array<bool, channelCount> sustain {};
    /** Counts note-ons; gives each new note its arrival number. */
    uint64_t arrivalCounter = 0;
    /** Xorshift state of the Random direction. */
    uint32_t randomState = 0x33445577u;
    /** Velocity of the newest note-on. */
    float lastVelocity = 0.0f;
    /** Entries whose key is down. */
    int32_t keysDown = 0;
    /** MIDI channel accepted, 1..16; 0 = all. */
    int32_t channelFilter = 0;
    int32_t stepDirection = 1;
    int32_t lastDirectionMode = -1;
    int32_t lastOrderMode = -1;
    /** Bar-reset period of the last sample. */
    int64_t lastBarIndex = 0;
    /** Latch ("Hold") on. */
    bool hold = false;
    /** The next step starts the sequence from its beginning. */
    bool restartPending = true;
    bool lastResetLevel = false;

    /** One channel message of the patch's MIDI input: note on and off, sustain (64), reset all controllers
        (121), all sound off (120) and all notes off (123). */
    void handleMidi (uint8_t status, uint8_t data1, uint8_t data2) noexcept;
    /** Stores a note: `channel` 1..16, `note` 0..127 (others ignored), velocity 0..1. A note-on while no key
        is down starts a new chord: the latched notes go and the sequence restarts. */
    void noteOn (int channel, int note, float velocity) noexcept;
    /** Removes every note of `channel` (1..16), clears its sustain and turns off the slots playing on it. */
    void releaseChannel (int channel) noexcept;
    /** Removes the notes of `channel` (0..15) whose key is up. */
    void releaseUnheldNotes (int channel) noexcept;
    /** Empties one entry of `notes`. */
    void removeNote (HeldNote& entry) noexcept;
    /** Empties the whole table. */
    void clearNotes() noexcept;
    /** Block start: the latch and the channel filter (0..16); a new filter resets everything, and turning the
        latch off drops the notes whose keys are up (except on channels whose pedal is down). */
    void applySettings (bool holdOn, int filter) noexcept;
    /** Empties the table and starts over: clock, pedals, sequence and slots back to their defaults. */
    void reset() noexcept;
};

/** What the render arm forms per block for the tick. */
struct ArpeggiatorSettings
{
    double sampleRate = 44100.0;
    /** Free rate, or the tempo's step rate while synced. */
    double rateHz = 8.0;
    /** `arpeggiatorDirection`, range 1..4 octaves, `arpeggiatorOrder`. */
    int direction = arpeggiatorDirection::up;
    int octaves = 1;
    int order = arpeggiatorOrder::pitch;
    /** Each note its own velocity; else every note the newest note-on's. */
    bool velocityEach = true;
    float gateWidth = 0.8f;
    bool running = true;
    /** The patch's voice count: the chord's notes are spread over this many slots. */
    int voices = 1;
    /** CLOCK has a cable. */
    bool external = false;
    /** Bar reset 0 off, 1 one bar, 2 two bars, 3 four bars; only together with a position. */
    int barReset = 0;
    /** Beats per bar. */
    double barBeats = 4.0;
};

/** Audio thread; never allocates, locks or throws. One sample, after this sample's MIDI was handed to
    `handleMidi`: steps the clock (free, external at `clockHigh`, or at `position` while synced, whose
    `beatPosition` in beats drives the bar reset) and on each step fills the output slots. */
void arpeggiatorTick (ArpeggiatorState& state, const ArpeggiatorSettings& settings, bool clockHigh,
                      bool resetHigh, const ClockPosition* position, double beatPosition) noexcept;
} // namespace nodewharf
