#pragma once

#include <cstddef>
#include <cstdint>

namespace nodewharf::test
{
// Each feed hands raw outside bytes to one reader and checks what it hands back: a complete, valid asset on
// success and an untouched output on failure. The fuzz targets and the regression tests share them, so a
// kept input replays exactly as the fuzzer found it. Each answers false when a check fails. The feeds of
// assets are in ReaderFeeds.cpp; `feedMidiFile` is in tests/tools/render (it needs the renderers' library)
// and `feedPatchState` in tests/engine/processor (it needs an edition), `feedSettingsFile` in
// tests/framework/settings.

/** Byte 0 picks the import mode; the rest is the file given to `loadWavetableFile`. */
bool feedWavetableFile (const uint8_t* data, size_t size);

/** Lines 1 and 2 are the "frames" and "name" attributes; the rest is the text given to `readWavetableXml`. */
bool feedWavetableXml (const uint8_t* data, size_t size);

/** Byte 0 holds the flags and reference; the rest up to a NUL byte is the .scl text, after it the .kbm text,
    given to `buildTuningTable` and through a "ScalaTuning" element to `TuningState::readXml`. */
bool feedTuning (const uint8_t* data, size_t size);

/** Byte 0 chooses the octave copies; the rest is a sample file decoded through the basic audio formats. */
bool feedSampleFile (const uint8_t* data, size_t size);

/** The bytes are a MIDI file given to the offline renderer's reader; what it reads is then handed out in
    blocks as a render would. */
bool feedMidiFile (const uint8_t* data, size_t size);

/** Bytes that start like a host's processor state ("VC2!") are given to a processor's
    `setStateInformation`, any others as patch text to the patch reader. Needs a JUCE message manager. */
bool feedPatchState (const uint8_t* data, size_t size);

/** Byte 0 picks the file (modulo 3: the product settings, the plug-in list "plugins.xml", the favourites);
    the rest is its content, read by its reader, written back and read again, in folders of the feed's own. */
bool feedSettingsFile (const uint8_t* data, size_t size);
} // namespace nodewharf::test
