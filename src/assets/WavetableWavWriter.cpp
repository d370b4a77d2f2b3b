/*
 * Serialises a table as a mono 32-bit float WAV, header first and samples after, and saves it
 * through a whole-file write. The stream writer returns an empty string on success, which the file
 * writer's callback turns into true.
 */
#include "assets/WavetableFiles.h"

#include "framework/platform/WholeFileWrite.h"

namespace nodewharf
{
namespace
{
// The tag our WAV files carry, read back by the WAV reader as frame size 2048.
const char frameSizeTag[] = "<!>2048 10000000 wavetable (Nodewharf)";
// Leaves out the terminating zero. The 38 bytes are an even count, so the chunk needs no RIFF
// padding byte.
constexpr int frameSizeTagBytes = (int) sizeof (frameSizeTag) - 1;
constexpr int wavSampleRate = 44100;
} // namespace

juce::String writeWavetableWav (juce::OutputStream& stream, const Wavetable& table)
{
    const auto n = (uint32_t) table.samples.size();
    // The 94 is the header after the RIFF size: 4 + 24 + 12 + (8 + 38) + 8, so it changes with the
    // tag's length. One frame, n = 2048, gives 8192 + 94 = 8286.
    bool ok = stream.write ("RIFF", 4) && stream.writeInt ((int) (4 * n + 94)) && stream.write ("WAVEfmt ", 8)
              && stream.writeInt (16) && stream.writeShort (3) && stream.writeShort (1)
              && stream.writeInt (wavSampleRate) && stream.writeInt (wavSampleRate * 4)
              && stream.writeShort (4) && stream.writeShort (32) && stream.write ("fact", 4)
              && stream.writeInt (4) && stream.writeInt ((int) n) && stream.write ("clm ", 4)
              && stream.writeInt (frameSizeTagBytes)
              && stream.write (frameSizeTag, (size_t) frameSizeTagBytes) && stream.write ("data", 4)
              && stream.writeInt ((int) (4 * n));
    for (size_t i = 0; ok && i < table.samples.size(); ++i)
        ok = stream.writeFloat (table.samples[i]);
    return ok ? juce::String() : juce::String ("Could not write the wavetable WAV.");
}

juce::String writeLibraryWavetable (const juce::File& target, const Wavetable& table)
{
    const auto written = torvel::writeWholeFile (target, [&table] (juce::OutputStream& out)
                                                 { return writeWavetableWav (out, table).isEmpty(); });
    if (written.failed())
        return "Could not save the wavetable WAV: " + written.getErrorMessage() + ".";
    return {};
}
} // namespace nodewharf
