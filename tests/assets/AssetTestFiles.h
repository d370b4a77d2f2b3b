#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace nodewharf::test
{
/** A RIFF chunk to place in a test WAV: four-character id and its bytes. */
struct WavChunk
{
    std::string id;
    std::string bytes;
};

/** A 32-bit float WAV, interleaved when `channels` is 2, with extra chunks before "data". */
inline juce::MemoryBlock makeFloatWav (const std::vector<float>& interleaved, int channels = 1,
                                       int sampleRate = 44100, const std::vector<WavChunk>& extra = {})
{
    juce::MemoryOutputStream body;
    body.write ("WAVE", 4);
    body.write ("fmt ", 4);
    body.writeInt (16);
    body.writeShort (3);
    body.writeShort ((short) channels);
    body.writeInt (sampleRate);
    body.writeInt (sampleRate * channels * 4);
    body.writeShort ((short) (channels * 4));
    body.writeShort (32);
    for (auto& chunk : extra)
    {
        body.write (chunk.id.data(), 4);
        body.writeInt ((int) chunk.bytes.size());
        body.write (chunk.bytes.data(), chunk.bytes.size());
        if (chunk.bytes.size() % 2 != 0)
            body.writeByte (0);
    }
    body.write ("data", 4);
    body.writeInt ((int) (interleaved.size() * 4));
    for (auto v : interleaved)
        body.writeFloat (v);

    juce::MemoryOutputStream file;
    file.write ("RIFF", 4);
    file.writeInt ((int) body.getDataSize());
    file.write (body.getData(), body.getDataSize());
    return file.getMemoryBlock();
}

/** A "clm " chunk holding `text`, the frame-size tag form. */
inline WavChunk frameSizeTag (const std::string& text)
{
    return { "clm ", text };
}

/** `count` samples of a sine of `cycles` periods at amplitude `amplitude`. */
inline std::vector<float> sineCycles (int count, double cycles, float amplitude = 1.0f)
{
    std::vector<float> s ((size_t) count);
    for (int i = 0; i < count; ++i)
        s[(size_t) i] =
            amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * cycles * i / count);
    return s;
}

/** A fresh folder below the test process's temporary folder, removed with the object. */
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::createTempFile ("assets-test"))
    {
        folder.createDirectory();
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};
} // namespace nodewharf::test
