#pragma once

#include "assets/Wavetable.h"

namespace nodewharf
{
/** Import mode: untagged WAV files are framed at 2048 samples when that fits, else converted from audio. */
constexpr int wavetableImportAuto = 0;
/** Import mode: untagged WAV files are always converted from audio. Any positive mode is a frame size. */
constexpr int wavetableImportFromAudio = -1;
/** Largest wavetable file read. */
constexpr int maxWavetableFileBytes = 16 * 1024 * 1024;

/** Any thread; allocates. The one entry for wavetable files: reads at most 16 MiB + 1 bytes of `stream`
    and dispatches a WAV ("RIFF") or WT ("vawt") file to its reader with `mode`. `name` is trimmed and cut to
    120 characters. Returns "" and sets `out` (and `expanded`, when given, to whether an untagged WAV became a
    three-frame table to play from its middle), or returns the user-facing message and leaves `out` alone. */
juce::String loadWavetableFile (juce::InputStream& stream, const juce::String& name, WavetablePtr& out,
                                int mode, bool* expanded = nullptr);

/** Any thread; never blocks on what it refuses. A stream over `file` for `loadWavetableFile` when it is a
    regular file of at most 16 MiB; else null, with the size message for a larger file and `unopened` for
    anything else in `error`. */
std::unique_ptr<juce::InputStream> openWavetableFile (const juce::File& file, const juce::String& unopened,
                                                      juce::String& error);

/** Message thread; allocates. Reads a WT file already identified by its magic; as `loadWavetableFile`. */
juce::String readWtWavetable (const juce::MemoryBlock& file, const juce::String& name, WavetablePtr& out);

/** Message thread; allocates. Reads a WAV file already identified by its magic; as `loadWavetableFile`. */
juce::String readWavWavetable (const juce::MemoryBlock& file, const juce::String& name, WavetablePtr& out,
                               int mode, bool* expanded = nullptr);

/** Message thread. Writes the table as a mono 44.1 kHz 32-bit float WAV tagged with frame size 2048. Returns
    "" or "Could not write the wavetable WAV.". */
juce::String writeWavetableWav (juce::OutputStream& stream, const Wavetable& table);

/** Message thread. Writes the WAV to a hidden temporary file beside `target` that then replaces it, so no
    reader sees a half-written file and a failure leaves the target untouched. Returns "" or the message. */
juce::String writeLibraryWavetable (const juce::File& target, const Wavetable& table);
} // namespace nodewharf
