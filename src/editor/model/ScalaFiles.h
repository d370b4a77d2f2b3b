#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The Scala folder's files, for the tuning page. Message thread. */
namespace nodewharf::ui
{
/** The files with extension "scl" (any case) directly inside `folder`, in the Scala file order. */
std::vector<juce::File> listScalaFiles (const juce::File& folder);

/** Copies `data` into `scalaFolder` as `fileName` made legal (a name of its own, never a path). An identical
    file already there is reused; a different one under that name keeps it, and the new one gets a number in
    brackets. Reports the file that holds the data in `storedFile`. Returns an error text, empty on success. */
juce::String installScalaFile (const juce::File& scalaFolder, const juce::String& fileName,
                               const juce::MemoryBlock& data, juce::File& storedFile);
} // namespace nodewharf::ui
