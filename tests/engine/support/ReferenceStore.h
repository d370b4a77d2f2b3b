#pragma once

#include "plugin/Edition.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#ifndef NODEWHARF_REFERENCE_FOLDER
#error "The reference tests need NODEWHARF_REFERENCE_FOLDER, the committed references"
#endif

namespace nodewharf::test
{
/** The committed references that the reference tests compare against (tests/references): per edition a
    table of render summaries per case and one of patch file hashes, and the sample windows the summaries
    name, stored once per content under windows/. When NODEWHARF_RECORD_REFERENCES names a folder, the same
    tests write their references there instead of comparing; scripts/record-reference-renders.sh does that
    for both editions. */
namespace referenceStore
{
constexpr const char* recordVariable = "NODEWHARF_RECORD_REFERENCES";

/** The folder being recorded into, none while comparing. */
inline std::optional<juce::File> recordingFolder()
{
    const auto* path = std::getenv (recordVariable);
    if (path == nullptr || *path == 0)
        return std::nullopt;
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

inline juce::File folder()
{
    return recordingFolder().value_or (juce::File (NODEWHARF_REFERENCE_FOLDER));
}

inline juce::File editionFolder()
{
    return folder().getChildFile (isEffectEdition ? "effect" : "instrument");
}

/** What a failed look-up says, so that a missing reference never passes unnoticed. */
inline juce::String howToRecord (const juce::File& missing)
{
    return "no reference " + missing.getFullPathName()
           + ": record the references with scripts/record-reference-renders.sh, at a commit whose output is "
             "known to be right, and commit them";
}

/** FNV-1a over bytes, 64 bits, continuing from `hash`. */
inline uint64_t hashBytes (const void* data, size_t size, uint64_t hash = 0xcbf29ce484222325ull)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

inline juce::String hashText (uint64_t hash)
{
    return juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16);
}

/** A table of named entries, one "name: value" a line (the value holds no ": ") after comment lines that
    start with '#'. */
using Table = std::map<juce::String, juce::String>;

inline std::optional<Table> readTable (const juce::File& file)
{
    if (! file.existsAsFile())
        return std::nullopt;
    Table table;
    juce::StringArray lines;
    file.readLines (lines);
    for (const auto& line : lines)
        if (line.isNotEmpty() && ! line.startsWith ("#"))
            table[line.upToLastOccurrenceOf (": ", false, false)] =
                line.fromLastOccurrenceOf (": ", false, false);
    return table;
}

inline bool writeTable (const juce::File& file, const juce::String& comment, const Table& table)
{
    juce::String text = "# " + comment + "\n";
    for (const auto& [name, value] : table)
        text << name << ": " << value << "\n";
    return file.getParentDirectory().createDirectory() && file.replaceWithText (text, false, false, "\n");
}

inline juce::File windowFile (const juce::String& name)
{
    return folder().getChildFile ("windows").getChildFile (name + ".f32");
}

/** The samples as little-endian floats: how windows are stored and renders hashed. */
inline juce::MemoryBlock floatBytes (const std::vector<float>& samples)
{
    juce::MemoryOutputStream bytes;
    for (const auto v : samples)
        bytes.writeFloat (v);
    return bytes.getMemoryBlock();
}

inline juce::String hashOfFloats (const std::vector<float>& samples)
{
    const auto bytes = floatBytes (samples);
    return hashText (hashBytes (bytes.getData(), bytes.getSize()));
}

/** Stores a window of interleaved samples once, named by its hash; the name, or "" when it cannot be
    written. */
inline juce::String writeWindow (const std::vector<float>& samples)
{
    const auto name = hashOfFloats (samples);
    const auto file = windowFile (name);
    const auto bytes = floatBytes (samples);
    const bool stored = file.existsAsFile()
                        || (file.getParentDirectory().createDirectory()
                            && file.replaceWithData (bytes.getData(), bytes.getSize()));
    return stored ? name : juce::String();
}

inline std::optional<std::vector<float>> readWindow (const juce::String& name)
{
    juce::MemoryBlock block;
    if (! windowFile (name).loadFileAsData (block))
        return std::nullopt;
    juce::MemoryInputStream bytes (block, false);
    std::vector<float> samples (block.getSize() / sizeof (float));
    for (auto& v : samples)
        v = bytes.readFloat();
    return samples;
}
} // namespace referenceStore
} // namespace nodewharf::test
