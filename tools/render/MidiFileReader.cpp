/*
 * Turns a Standard MIDI File held in memory into channel messages stamped in seconds and merges
 * them into a list already in time order. The header gives the time division, then each track
 * chunk is parsed into messages stamped in ticks, while the tempo changes of all tracks go into
 * one shared list. Ticks become seconds only after the last chunk, because a tempo change in a
 * later track also bends the times of earlier ones. The conversion needs each track's events still
 * lying together in file order, so the merge into one sequence comes last.
 */
#include "render/MidiFileReader.h"

#include <algorithm>

namespace nodewharf::render
{
namespace
{
// Statuses below systemExclusive are channel messages, so this value also serves as the border
// between the two kinds.
constexpr uint8_t metaEvent = 0xFF, systemExclusive = 0xF0, escapedBytes = 0xF7;
constexpr uint8_t tempoMeta = 0x51, endOfTrackMeta = 0x2F;
/** Seconds per quarter note until the first tempo change: 120 beats per minute. */
constexpr double defaultSecondsPerQuarter = 0.5;

// A cursor over borrowed bytes [at, end), which must outlive it. A copy moves on its own:
// readTrack walks a chunk without moving the file's cursor.
struct ByteReader
{
    const uint8_t* at;
    const uint8_t* end;

    size_t remaining() const { return (size_t) (end - at); }

    // Takes at most 4 bytes, as a fifth would push the first out of `value`. Too few bytes leave
    // both the cursor and `value` as they were. Bytes 01 E0 give 1 * 256 + 224 = 480.
    bool readBigEndian (int bytes, uint32_t& value)
    {
        if (remaining() < (size_t) bytes)
            return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | *at++;
        return true;
    }

    // Each byte adds seven bits, highest first, and a clear top bit marks the last: 81 48 gives 1
    // * 128 + 72 = 200. A failed read has already moved the cursor, so callers give up instead of
    // trying again.
    bool readVariableLength (uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i)
        {
            if (at == end)
                return false;
            const auto byte = *at++;
            value = (value << 7) | (byte & 0x7Fu);
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    }

    bool skipSized()
    {
        uint32_t length = 0;
        // The length is compared with what remains before the cursor moves, so `at` cannot pass
        // `end`.
        if (! readVariableLength (length) || remaining() < length)
            return false;
        at += length;
        return true;
    }
};

struct TempoChange
{
    double tick;
    double secondsPerQuarter;
};

/** From `tick` on, a tick lasts `secondsPerTick`; `seconds` is the time at `tick`. */
struct TempoSegment
{
    double tick, seconds, secondsPerTick;
};

// A note-on with velocity 0 counts as a note-off here, which is JUCE's default. Other messages at
// one time compare as equal, so only stable algorithms keep their order.
bool comesBefore (const juce::MidiMessage& a, const juce::MidiMessage& b)
{
    // A note ending where the next one on its key starts must not cut the new one short.
    if (a.getTimeStamp() != b.getTimeStamp())
        return a.getTimeStamp() < b.getTimeStamp();
    return a.isNoteOff() && ! b.isNoteOff();
}

// For channel statuses only: program change (0xC0) and channel pressure (0xD0) carry one data
// byte, the others two.
int dataBytesOf (uint8_t status)
{
    return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
}

// Appends the track's channel messages to `events` with their time in ticks, and its tempo changes.
bool readTrack (ByteReader track, MidiEvents& events, std::vector<TempoChange>& tempos)
{
    // A double, because a sum of many 28-bit deltas can pass 32 bits; whole numbers stay exact in
    // it up to 2^53.
    double tick = 0.0;
    uint8_t runningStatus = 0;
    while (track.remaining() > 0)
    {
        uint32_t delta = 0;
        if (! track.readVariableLength (delta) || track.remaining() == 0)
            return false;
        tick += delta;

        // Only looked at, not consumed: under running status this byte is already the first data
        // byte.
        auto status = *track.at;
        if (status >= 0x80)
        {
            ++track.at;
            // System-exclusive and meta statuses are not stored, which is how running status
            // survives them.
            if (status < systemExclusive)
                runningStatus = status;
        }
        else if (runningStatus == 0)
            return false;
        else
            status = runningStatus;

        if (status < systemExclusive)
        {
            const auto count = (size_t) dataBytesOf (status);
            if (track.remaining() < count)
                return false;
            const uint8_t first = track.at[0], second = count > 1 ? track.at[1] : 0;
            if (((first | second) & 0x80) != 0)
                return false;
            track.at += count;
            events.push_back (count == 1 ? juce::MidiMessage (status, first, tick)
                                         : juce::MidiMessage (status, first, second, tick));
        }
        else if (status == metaEvent)
        {
            if (track.remaining() < 1)
                return false;
            const auto type = *track.at++;
            uint32_t length = 0;
            if (! track.readVariableLength (length) || track.remaining() < length)
                return false;
            // A tempo event of another length is stepped over, not refused.
            if (type == tempoMeta && length == 3)
            {
                // Bytes 07 A1 20 are 500000 microseconds, 0.5 s per quarter note.
                const auto microseconds =
                    (uint32_t) track.at[0] << 16 | (uint32_t) track.at[1] << 8 | track.at[2];
                tempos.push_back ({ tick, microseconds / 1.0e6 });
            }
            track.at += length;
            // Bytes left in the chunk after this event are ignored. A track that simply runs out
            // of bytes between events is accepted too.
            if (type == endOfTrackMeta)
                return true;
        }
        else if (status == systemExclusive || status == escapedBytes)
        {
            if (! track.skipSized())
                return false;
        }
        else
        {
            return false;
        }
    }
    return true;
}

// The result starts at tick 0 and its ticks strictly grow, so it is never empty. At 480 ticks per
// quarter, a change to 0.25 s at tick 960 opens a segment at 960 * 0.5 / 480 = 1 s.
std::vector<TempoSegment> tempoMap (std::vector<TempoChange>& tempos, int ticksPerQuarter)
{
    // Tracks list their own changes in order; across tracks the later one at the same tick wins.
    std::stable_sort (tempos.begin(), tempos.end(),
                      [] (const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    std::vector<TempoSegment> segments { { 0.0, 0.0, defaultSecondsPerQuarter / ticksPerQuarter } };
    for (const auto& change : tempos)
    {
        auto& last = segments.back();
        const auto secondsPerTick = change.secondsPerQuarter / ticksPerQuarter;
        // The start time of the segment still holds, so only its rate is replaced. A tempo at tick
        // 0 overrides the default this way.
        if (change.tick == last.tick)
            last.secondsPerTick = secondsPerTick;
        else
            segments.push_back ({ change.tick, last.seconds + (change.tick - last.tick) * last.secondsPerTick,
                                  secondsPerTick });
    }
    return segments;
}
} // namespace

bool readMidiFile (const void* data, size_t size, MidiEvents& events)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    ByteReader file { bytes, bytes + size };
    uint32_t chunkType = 0, headerLength = 0, format = 0, trackCount = 0, division = 0;
    if (! file.readBigEndian (4, chunkType) || chunkType != juce::ByteOrder::bigEndianInt ("MThd")
        || ! file.readBigEndian (4, headerLength) || headerLength < 6 || file.remaining() < headerLength
        || ! file.readBigEndian (2, format) || ! file.readBigEndian (2, trackCount)
        || ! file.readBigEndian (2, division) || format > 2)
        return false;
    file.at += headerLength - 6;

    double secondsPerSmpteTick = 0.0;
    // Stays 0 for SMPTE timing, which later selects the conversion.
    int ticksPerQuarter = 0;
    if ((division & 0x8000) != 0)
    {
        // The high byte is the negated frame rate, between -128 and -1, so only the ticks per
        // frame can be 0. 0xE728 means 25 frames of 40 ticks: 1 ms per tick.
        const auto framesPerSecond = -(int) (int8_t) (division >> 8);
        const auto ticksPerFrame = (int) (division & 0xFF);
        if (ticksPerFrame == 0)
            return false;
        secondsPerSmpteTick = 1.0 / (framesPerSecond * ticksPerFrame);
    }
    else
    {
        ticksPerQuarter = (int) division;
        if (ticksPerQuarter == 0)
            return false;
    }

    // An index, since appending can move the vector's storage. Erasing from here undoes a failed
    // read.
    const auto first = events.size();
    // Where each track's events start, then where the last one ends.
    std::vector<size_t> trackBounds { first };
    std::vector<TempoChange> tempos;
    while (file.remaining() > 0)
    {
        uint32_t length = 0;
        if (! file.readBigEndian (4, chunkType) || ! file.readBigEndian (4, length)
            || file.remaining() < length)
        {
            events.erase (events.begin() + (std::ptrdiff_t) first, events.end());
            return false;
        }
        if (chunkType == juce::ByteOrder::bigEndianInt ("MTrk"))
        {
            if (! readTrack ({ file.at, file.at + length }, events, tempos))
            {
                events.erase (events.begin() + (std::ptrdiff_t) first, events.end());
                return false;
            }
            trackBounds.push_back (events.size());
        }
        // Goes by the chunk's stated length, not by what readTrack consumed; this also steps over
        // chunks of other types.
        file.at += length;
    }

    if (ticksPerQuarter == 0)
    {
        for (auto i = first; i < events.size(); ++i)
            events[i].setTimeStamp (events[i].getTimeStamp() * secondsPerSmpteTick);
    }
    else
    {
        // Each track's ticks only grow, so one walk along the tempo map per track converts it.
        const auto segments = tempoMap (tempos, ticksPerQuarter);
        for (size_t track = 0; track + 1 < trackBounds.size(); ++track)
        {
            size_t segment = 0;
            for (auto i = trackBounds[track]; i < trackBounds[track + 1]; ++i)
            {
                const auto tick = events[i].getTimeStamp();
                // Continuing the tempoMap example, tick 1440 falls in the second segment: 1 + 480
                // * 0.25 / 480 = 1.25 s.
                while (segment + 1 < segments.size() && segments[segment + 1].tick <= tick)
                    ++segment;
                const auto& s = segments[segment];
                events[i].setTimeStamp (s.seconds + (tick - s.tick) * s.secondsPerTick);
            }
        }
    }

    // What `events` held and each track are runs in time order (a track once its note-offs are put first):
    // merging runs pairwise costs one pass per doubling of their number, not a sort of everything.
    std::vector<size_t> runs { 0 };
    // These are bounds, one more than there are runs: 10 earlier events and tracks of 3 and 4 give
    // 0, 10, 13, 17. The check below starts at run 1 because the caller vouches for run 0.
    runs.insert (runs.end(), trackBounds.begin(), trackBounds.end());
    for (size_t run = 1; run + 1 < runs.size(); ++run)
        if (! std::is_sorted (events.begin() + (std::ptrdiff_t) runs[run],
                              events.begin() + (std::ptrdiff_t) runs[run + 1], comesBefore))
            std::stable_sort (events.begin() + (std::ptrdiff_t) runs[run],
                              events.begin() + (std::ptrdiff_t) runs[run + 1], comesBefore);
    while (runs.size() > 2)
    {
        std::vector<size_t> merged;
        for (size_t run = 0; run + 2 < runs.size(); run += 2)
        {
            // The merge is stable and the left run is the older one, so among equals the caller's
            // events come first, then the tracks in file order.
            std::inplace_merge (events.begin() + (std::ptrdiff_t) runs[run],
                                events.begin() + (std::ptrdiff_t) runs[run + 1],
                                events.begin() + (std::ptrdiff_t) runs[run + 2], comesBefore);
            merged.push_back (runs[run]);
        }
        // An even number of bounds means an odd number of runs; the last has no partner and is
        // carried over. 0, 10, 13, 17 becomes 0, 13, 17, then 0, 17.
        if (runs.size() % 2 == 0)
            merged.push_back (runs[runs.size() - 2]);
        merged.push_back (runs.back());
        runs = std::move (merged);
    }
    return true;
}

// Uses the same order as readMidiFile, so a list sorted here meets that function's precondition.
void sortMidiEvents (MidiEvents& events)
{
    std::stable_sort (events.begin(), events.end(), comesBefore);
}
} // namespace nodewharf::render
