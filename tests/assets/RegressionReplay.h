#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace nodewharf::test
{
/** A reader's folder of kept inputs under tests/assets/regressions and its feed (ReaderFeeds.h). */
struct KeptInputs
{
    const char* folder;
    std::function<bool (const uint8_t*, size_t)> feed;
};

/** Feeds every file of every reader's folder to its feed and expects each to read cleanly; the number fed. */
inline int replayKeptInputs (const std::vector<KeptInputs>& readers)
{
    const juce::File root (NODEWHARF_ASSET_REGRESSIONS);
    EXPECT_TRUE (root.isDirectory()) << root.getFullPathName();

    int replayed = 0;
    for (const auto& reader : readers)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (root.getChildFile (reader.folder), false, "*",
                                                                juce::File::findFiles))
        {
            SCOPED_TRACE (entry.getFile().getFullPathName());
            juce::MemoryBlock bytes;
            EXPECT_TRUE (entry.getFile().loadFileAsData (bytes));
            EXPECT_TRUE (reader.feed (static_cast<const uint8_t*> (bytes.getData()), bytes.getSize()));
            ++replayed;
        }
    }
    return replayed;
}
} // namespace nodewharf::test
