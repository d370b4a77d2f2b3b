/*
 * Turns held MIDI notes into a stepped sequence on a set of output slots. MIDI input keeps a table
 * of notes per channel; each tick runs the clock and, on a step, sorts the table if needed, picks
 * the next index and fills the slots. heldCount counts the notes in the table, latched ones
 * included, while keysDown counts keys that are physically down, and an arrival of 0 marks an
 * empty entry. Note changes and restarts only set flags, which wait for the next step that has
 * notes to play.
 */
#include "dsp/Arpeggiator.h"

#include "dsp/Xorshift32.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
namespace message
{
constexpr uint8_t noteOff = 0x80;
constexpr uint8_t noteOn = 0x90;
constexpr uint8_t controlChange = 0xB0;
} // namespace message

namespace controller
{
constexpr uint8_t sustain = 64;
constexpr uint8_t allSoundOff = 120;
constexpr uint8_t resetAllControllers = 121;
constexpr uint8_t allNotesOff = 123;
} // namespace controller

void clearGates (ArpeggiatorState& s) noexcept
{
    // The slots keep their note, velocity and channel; only the gate falls.
    for (auto& slot : s.outputs)
        slot.gate = false;
}

/** The distinct held notes, ascending; with the most recent press of a key on several channels. */
void rebuildSorted (ArpeggiatorState& s, int order) noexcept
{
    s.sortedCount = 0;
    for (int note = 0; note < ArpeggiatorState::noteCount; ++note)
    {
        int best = -1;
        uint64_t arrival = 0;
        for (int c = 0; c < ArpeggiatorState::channelCount; ++c)
        {
            const auto a = s.notes[(size_t) c][(size_t) note].arrival;
            // Empty entries have arrival 0 and so never pass this test; among channels the largest
            // arrival wins.
            if (a > arrival)
            {
                arrival = a;
                best = c;
            }
        }
        if (best >= 0)
            s.sorted[(size_t) s.sortedCount++] = { arrival, s.notes[(size_t) best][(size_t) note].velocity,
                                                   (uint8_t) note, (uint8_t) (best + 1) };
    }
    if (order == arpeggiatorOrder::play)
        std::sort (s.sorted.begin(), s.sorted.begin() + s.sortedCount,
                   [] (const auto& a, const auto& b) { return a.arrival < b.arrival; });
    s.notesChanged = false;
}

int nextIndex (ArpeggiatorState& s, int direction, int length) noexcept
{
    // Random ignores a pending restart, having no first entry to return to.
    if (direction == arpeggiatorDirection::random)
        return (int) (xorshift32 (s.randomState) % (uint32_t) length);
    if (s.restartPending)
    {
        // Down also starts on the lowest entry, then descends from the top.
        s.stepDirection = direction == arpeggiatorDirection::down ? -1 : 1;
        return 0;
    }
    // The end entries are not repeated: a length of 4 runs 0, 1, 2, 3, 2, 1, 0. A length of 1 has
    // no room to turn and takes the modulo below.
    if (direction == arpeggiatorDirection::upDown && length > 1)
    {
        if (s.arpIndex >= length - 1)
            s.stepDirection = -1;
        if (s.arpIndex <= 0)
            s.stepDirection = 1;
        return std::clamp (s.arpIndex + s.stepDirection, 0, length - 1);
    }
    // Adding the length keeps the sum from going negative: down from 0 with a length of 4 gives 3.
    return (s.arpIndex + s.stepDirection + length) % length;
}

void play (ArpeggiatorState::Slot& slot, const ArpeggiatorState::SortedNote& entry, int octave,
           bool velocityEach, float lastVelocity) noexcept
{
    auto note = (int) entry.note + 12 * octave;
    // Notes past the top fold into 116..127 and keep their pitch class: 128 becomes 116, 139
    // becomes 127 and 140 becomes 116 again.
    if (note > 127)
        note = (note - 128) % 12 + 116;
    slot.note = (float) note;
    slot.velocity = velocityEach ? entry.velocity : lastVelocity;
    slot.gate = true;
    slot.channel = entry.channel;
}
} // namespace

void ArpeggiatorState::handleMidi (uint8_t status, uint8_t data1, uint8_t data2) noexcept
{
    const int channel = (status & 0x0F) + 1;
    if (channelFilter != 0 && channelFilter != channel)
        return;
    const int note = data1 & 0x7F;
    const int value = data2 & 0x7F;
    const auto type = (uint8_t) (status & 0xF0);

    // A note-on with velocity 0 is a note-off in MIDI and falls through to the next branch.
    if (type == message::noteOn && value > 0)
        noteOn (channel, note, (float) value / 127.0f);
    else if (type == message::noteOff || type == message::noteOn)
    {
        auto& entry = notes[(size_t) channel - 1][(size_t) note];
        if (! hold && ! sustain[(size_t) channel - 1])
            removeNote (entry);
        else if (entry.keyDown)
        {
            // Latched: the note plays on with its key up.
            entry.keyDown = false;
            --keysDown;
        }
    }
    else if (type == message::controlChange)
    {
        if (note == controller::sustain && value >= 64)
            sustain[(size_t) channel - 1] = true;
        else if (note == controller::sustain || note == controller::resetAllControllers)
        {
            // With the pedal up, the notes it alone kept alive go; hold keeps them regardless.
            sustain[(size_t) channel - 1] = false;
            if (! hold)
                releaseUnheldNotes (channel - 1);
        }
        else if (note == controller::allSoundOff || note == controller::allNotesOff)
        {
            // Removes the notes of this channel only, but the gates of all slots drop until a
            // later step plays again.
            releaseChannel (channel);
            clearGates (*this);
        }
    }
}

void ArpeggiatorState::noteOn (int channel, int note, float velocity) noexcept
{
    if (channel < 1 || channel > channelCount || note < 0 || note >= noteCount
        || (channelFilter != 0 && channelFilter != channel))
        return;

    // The first key after all keys are up replaces whatever hold or the pedal had latched, and the
    // sequence begins anew.
    if (keysDown == 0)
    {
        clearNotes();
        restartPending = true;
        clock.phase = 1.0;
        clock.step = -1;
        arpIndex = -1;
    }

    auto& entry = notes[(size_t) channel - 1][(size_t) note];
    // Both counts test the old entry, so they must come before it is overwritten. Pressing a key
    // that is already down changes neither, but its new arrival moves it to the end of the play
    // order.
    if (entry.arrival == 0)
        ++heldCount;
    if (! entry.keyDown)
        ++keysDown;
    entry = { ++arrivalCounter, velocity, true };
    lastVelocity = velocity;
    notesChanged = true;
}

void ArpeggiatorState::releaseChannel (int channel) noexcept
{
    if (channel < 1 || channel > channelCount)
        return;
    for (auto& entry : notes[(size_t) channel - 1])
        removeNote (entry);
    // Forgets the pedal too, so later note-offs are not latched by it.
    sustain[(size_t) channel - 1] = false;
    for (auto& slot : outputs)
        if (slot.channel == channel)
            slot.gate = false;
}

// Takes a channel index from 0, whereas noteOn and releaseChannel count channels from 1.
void ArpeggiatorState::releaseUnheldNotes (int channel) noexcept
{
    if (channel < 0 || channel >= channelCount)
        return;
    for (auto& entry : notes[(size_t) channel])
        if (! entry.keyDown)
            removeNote (entry);
}

void ArpeggiatorState::removeNote (HeldNote& entry) noexcept
{
    // A note-off for an empty entry must not lower the counts a second time.
    if (entry.arrival == 0)
        return;
    --heldCount;
    if (entry.keyDown)
        --keysDown;
    entry = {};
    notesChanged = true;
}

void ArpeggiatorState::clearNotes() noexcept
{
    if (heldCount != 0)
        for (auto& channel : notes)
            channel.fill ({});
    heldCount = 0;
    keysDown = 0;
    notesChanged = true;
}

void ArpeggiatorState::applySettings (bool holdOn, int filter) noexcept
{
    // After a change of filter the note-offs of the old channel would be ignored and its notes
    // would hang, so everything is dropped first.
    if (filter != channelFilter)
    {
        reset();
        channelFilter = filter;
    }
    // Needs the previous hold, which is why the new one is stored last. Channels with the pedal
    // down keep their latched notes.
    if (hold && ! holdOn)
        for (int c = 0; c < channelCount; ++c)
            if (! sustain[(size_t) c])
                releaseUnheldNotes (c);
    hold = holdOn;
}

// Leaves hold, the channel filter, the arrival counter and the random state as they are.
void ArpeggiatorState::reset() noexcept
{
    clearNotes();
    clock = {};
    sustain.fill (false);
    restartPending = true;
    arpIndex = -1;
    outputs.fill ({});
    lastResetLevel = false;
    lastBarIndex = 0;
}

void arpeggiatorTick (ArpeggiatorState& s, const ArpeggiatorSettings& settings, bool clockHigh,
                      bool resetHigh, const ClockPosition* position, double beatPosition) noexcept
{
    bool restart = (resetHigh && ! s.lastResetLevel) || (position != nullptr && position->restart);
    s.lastResetLevel = resetHigh;

    // Bar reset: every period starts the sequence on a whole step, however the steps divide the bar.
    ClockPosition barred;
    const int barReset = std::clamp (settings.barReset, 0, 3);
    if (barReset > 0 && position != nullptr && std::isfinite (beatPosition))
    {
        const auto barBeats =
            std::isfinite (settings.barBeats) && settings.barBeats > 0.0 ? settings.barBeats : 4.0;
        // Settings 1, 2 and 3 mean 1, 2 and 4 bars: with 4 beats to the bar, 4, 8 and 16 beats.
        const auto periodBeats = std::ldexp (barBeats, barReset - 1);
        const auto beats = std::clamp (beatPosition, -1.0e12, 1.0e12);
        // The small addition counts a position that rounding left just short of a bar line as
        // being on it.
        const auto period = (int64_t) std::floor (beats / periodBeats + 1.0e-9);
        if (period != s.lastBarIndex)
            restart = true;
        s.lastBarIndex = period;
        barred = *position;
        // Rounds up so that each period owns a whole number of steps: 4 beats in steps of 0.75
        // give 5.33, so 6. The second period then starts at position 6, and the last step of the
        // first is cut short. The small subtraction keeps an exact 16 from becoming 17.
        const auto stepsPerPeriod = std::ceil (periodBeats / barred.stepBeats - 1.0e-9);
        barred.position =
            stepsPerPeriod * (double) period + (beats - (double) period * periodBeats) / barred.stepBeats;
        // The copy is declared outside this block because the clock still reads it below.
        position = &barred;
    }

    // The clock's 32 steps only count time; the arpeggio keeps its own index.
    const bool stepped =
        s.clock.tick (settings.sampleRate, settings.rateHz, 32, playDirection::forward, settings.gateWidth,
                      settings.running, settings.external, clockHigh, resetHigh, position);
    // Stays set until a step with held notes uses it, so a restart between steps or during silence
    // is not lost.
    if (restart)
        s.restartPending = true;

    if (stepped && s.heldCount > 0)
    {
        const int order = std::clamp (settings.order, 0, 2);
        const int direction = std::clamp (settings.direction, 0, 3);
        const int octaves = std::clamp (settings.octaves, 1, 4);
        if (s.notesChanged || order != s.lastOrderMode)
            rebuildSorted (s, order);

        if (s.sortedCount > 0)
        {
            const bool chord = order == arpeggiatorOrder::chord;
            // A chord moves by whole octaves, otherwise each note in each octave is an entry: 3
            // notes over 2 octaves make 6, and index 4 is the second note one octave up.
            const int length = chord ? octaves : octaves * s.sortedCount;
            // Releasing notes can shorten the list below the present index, which also starts it
            // over. The stored modes are updated only after this comparison and the one above.
            if (direction != s.lastDirectionMode || order != s.lastOrderMode || s.arpIndex >= length)
                s.restartPending = true;
            s.lastDirectionMode = direction;
            s.lastOrderMode = order;

            s.arpIndex = nextIndex (s, direction, length);
            s.restartPending = false;

            // Slots that a smaller chord no longer fills must not keep sounding.
            clearGates (s);
            if (chord)
            {
                // In chord order the list is ascending by pitch, so when voices run short the
                // lowest notes are kept.
                const int count =
                    std::min (std::clamp (settings.voices, 1, ArpeggiatorState::slotCount), s.sortedCount);
                for (int k = 0; k < count; ++k)
                    play (s.outputs[(size_t) k], s.sorted[(size_t) k], s.arpIndex, settings.velocityEach,
                          s.lastVelocity);
            }
            else
                play (s.outputs[0], s.sorted[(size_t) (s.arpIndex % s.sortedCount)],
                      s.arpIndex / s.sortedCount, settings.velocityEach, s.lastVelocity);
        }
    }

    // Checked on every tick, so output ends with the last note or when the clock stops, without
    // waiting for a step.
    if (s.heldCount == 0 || ! settings.running)
        clearGates (s);
}
} // namespace nodewharf
