#pragma once

#include <cstddef>
#include <cstdint>

namespace nodewharf::test
{
// Each feed hands raw outside bytes to one reader and checks what it hands back: a complete, valid asset on
// success and an untouched output on failure. The fuzz targets and the regression test share them, so a
// kept input replays exactly as the fuzzer found it. Each answers false when a check fails.

/** Byte 0 picks the import mode; the rest is the file given to `loadWavetableFile`. */
bool feedWavetableFile (const uint8_t* data, size_t size);

/** Lines 1 and 2 are the "frames" and "name" attributes; the rest is the text given to `readWavetableXml`. */
bool feedWavetableXml (const uint8_t* data, size_t size);

/** Byte 0 holds the flags and reference; the rest up to a NUL byte is the .scl text, after it the .kbm text,
    given to `buildTuningTable` and through a "ScalaTuning" element to `TuningState::readXml`. */
bool feedTuning (const uint8_t* data, size_t size);

/** Byte 0 chooses the octave copies; the rest is a sample file decoded through the basic audio formats. */
bool feedSampleFile (const uint8_t* data, size_t size);
} // namespace nodewharf::test
