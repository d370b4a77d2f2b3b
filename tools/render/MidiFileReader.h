#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace nodewharf::render
{
/** Channel messages with their time stamps in seconds, in time order (at one time, note-offs first). */
using MidiEvents = std::vector<juce::MidiMessage>;

/** Any thread; allocates. Reads a Standard MIDI File (format 0, 1 or 2, timed by its tempo map or in SMPTE
    frames) from `size` bytes at `data` and merges its channel messages into `events`, which must be in time
    order. System-exclusive and meta events are skipped; tempo changes only shape the times. Running status
    is kept across meta and system-exclusive events. False, with `events` unchanged, when the file is
    malformed: a bad header, a chunk or event cut short, a length past 28 bits, a data byte with its top bit
    set, a status that a file cannot hold, or a time division of 0. Costs time linear in the file's size
    (times the logarithm of its number of tracks), whatever the times; a track that lists a note-on before
    a note-off at the same time adds a sort of that track. */
bool readMidiFile (const void* data, size_t size, MidiEvents& events);

/** Any thread; allocates. Puts `events` in time order, note-offs before other messages at the same time,
    keeping the order of the rest. */
void sortMidiEvents (MidiEvents& events);
} // namespace nodewharf::render
