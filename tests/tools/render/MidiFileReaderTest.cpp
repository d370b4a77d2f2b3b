/*
 * Checks readMidiFile against kept files with known contents and against damaged copies of one of
 * them. The first test compares each event's time in seconds and its raw bytes, covering tempo
 * changes, SMPTE timing and a very long delta. The second changes or cuts a good file one way at a
 * time, and expects a refusal that leaves the caller's list as it was.
 */
#include "render/MidiFileReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace nodewharf::render
{
namespace
{
struct Expected
{
    double seconds;
    std::vector<juce::uint8> bytes;
};

juce::MemoryBlock keptFile (const char* name)
{
    juce::MemoryBlock bytes;
    // EXPECT lets the test go on after a failed load, so the caller then gets whatever the block
    // holds; the file name in the message tells which one is at fault.
    EXPECT_TRUE (juce::File (NODEWHARF_MIDI_FILES).getChildFile (name).loadFileAsData (bytes)) << name;
    return bytes;
}

std::vector<juce::uint8> bytesOf (const juce::MidiMessage& message)
{
    // A vector of the raw bytes compares length and content in one EXPECT_EQ and prints both sides
    // when they differ.
    return { message.getRawData(), message.getRawData() + message.getRawDataSize() };
}
} // namespace

// The kept files are the MIDI reader's fuzzing seeds too (scripts/run-fuzzers.sh).
TEST (MidiFileReader, ReadsChannelMessagesAtTheirTimes)
{
    struct Case
    {
        const char* file;
        std::vector<Expected> events;
    };
    // The delta in huge-delta.mid is 268435455, or 0x0FFFFFFF, the largest that four 7-bit groups
    // can hold. At 480 ticks per quarter and half a second per quarter it comes to about 279620.27
    // seconds.
    const Case cases[] = {
        // 96 ticks per quarter at 120 bpm; running status survives the skipped system-exclusive and text
        // events.
        { "format0-running-status.mid",
          { { 0.0, { 0xC1, 0x05 } },
            { 0.0, { 0x90, 0x3C, 0x64 } },
            { 0.25, { 0x90, 0x40, 0x50 } },
            { 0.5, { 0x90, 0x3C, 0x00 } },
            { 1.0, { 0x90, 0x40, 0x00 } },
            { 1.0, { 0xE0, 0x00, 0x50 } } } },
        // The tempo doubles at one second; at 1.25 s both note-offs come before the new note on key 62.
        { "format1-tempo-map.mid",
          { { 0.0, { 0x90, 0x3C, 0x64 } },
            { 1.0, { 0xB0, 0x01, 0x40 } },
            { 1.0, { 0x90, 0x3E, 0x64 } },
            { 1.25, { 0x80, 0x3E, 0x00 } },
            { 1.25, { 0x80, 0x3C, 0x00 } },
            { 1.25, { 0x90, 0x3E, 0x50 } } } },
        // 25 frames of 40 ticks: 1000 ticks per second, whatever the tempo events say.
        { "smpte-25-frames.mid", { { 0.5, { 0x91, 0x40, 0x40 } }, { 0.75, { 0x81, 0x40, 0x40 } } } },
        { "huge-delta.mid",
          { { 0.0, { 0x90, 0x3C, 0x64 } }, { 268435455.0 * 0.5 / 480.0, { 0x80, 0x3C, 0x00 } } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto bytes = keptFile (c.file);
        MidiEvents events;
        ASSERT_TRUE (readMidiFile (bytes.getData(), bytes.getSize(), events));
        // This has to stop the test on a mismatch, since the loop below indexes both lists with
        // one counter.
        ASSERT_EQ (events.size(), c.events.size());
        for (size_t i = 0; i < events.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_DOUBLE_EQ (events[i].getTimeStamp(), c.events[i].seconds);
            EXPECT_EQ (bytesOf (events[i]), c.events[i].bytes);
        }
    }
}

TEST (MidiFileReader, RefusesMalformedFilesAndKeepsTheEventsItHad)
{
    const auto good = keptFile ("format0-running-status.mid");
    const auto* bytes = static_cast<const juce::uint8*> (good.getData());
    const std::vector<juce::uint8> file (bytes, bytes + good.getSize());
    constexpr size_t trackBody = 22; // after "MThd", its 6 bytes, "MTrk" and the track's length
    // Overwrites bytes in place and keeps the size, so the position plus the new bytes must stay
    // within the file. The capture by reference leaves the good bytes unchanged for the next case.
    const auto changed = [&file] (size_t at, std::vector<juce::uint8> with)
    {
        auto copy = file;
        std::copy (with.begin(), with.end(), copy.begin() + (std::ptrdiff_t) at);
        return copy;
    };
    const auto cut = [&file] (size_t size)
    { return std::vector<juce::uint8> (file.begin(), file.begin() + (std::ptrdiff_t) size); };

    struct Case
    {
        const char* what;
        std::vector<juce::uint8> bytes;
    };
    // Offsets count from the file's start: the header length ends at byte 7, the format at 9, the
    // time division fills 12 and 13, and the track length 18 to 21. The division byte 0xE7 is -25
    // as a signed byte, which means 25 frames per second. Cutting at 17 leaves the 14 header bytes
    // and three of the next chunk's name.
    const Case cases[] = {
        { "empty", {} },
        { "another chunk first", changed (0, { 'R', 'I', 'F', 'F' }) },
        { "a header shorter than 6 bytes", changed (7, { 5 }) },
        { "format 3", changed (9, { 3 }) },
        { "no ticks per quarter", changed (12, { 0, 0 }) },
        { "no ticks per SMPTE frame", changed (12, { 0xE7, 0 }) },
        { "a track longer than the file", changed (18, { 0, 0, 0, 0x27 }) },
        { "a file cut inside a chunk header", cut (17) },
        { "a delta time of five bytes", changed (trackBody, { 0x81, 0x81, 0x81, 0x81, 0x01 }) },
        { "running status before any status", changed (trackBody + 1, { 0x05, 0x05 }) },
        { "a data byte with its top bit set", changed (trackBody + 5, { 0x3C, 0x94 }) },
        { "a system message a file cannot hold", changed (trackBody + 1, { 0xF8, 0x00 }) },
        { "a message cut by the track's end", changed (18, { 0, 0, 0, 5 }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The list starts with one event, so a reader that clears it or adds part of a bad file
        // fails the checks below.
        MidiEvents events { juce::MidiMessage::noteOn (1, 1, (juce::uint8) 1) };
        EXPECT_FALSE (readMidiFile (c.bytes.data(), c.bytes.size(), events));
        ASSERT_EQ (events.size(), 1u);
        EXPECT_TRUE (events[0].isNoteOn());
    }
}
} // namespace nodewharf::render
