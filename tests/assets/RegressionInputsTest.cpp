#include "ReaderFeeds.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <functional>

using namespace nodewharf;

// Inputs that once crashed, hung or broke a reader's promises, kept one folder per reader. Each must now
// give a clean result; the fuzz targets (scripts/run-fuzzers.sh) add to them.
TEST (RegressionInputs, EveryKeptInputReadsCleanly)
{
    struct Reader { const char* folder; std::function<bool (const uint8_t*, size_t)> feed; };
    const Reader readers[] = {
        { "wavetable-file", test::feedWavetableFile },
        { "wavetable-xml", test::feedWavetableXml },
        { "tuning", test::feedTuning },
        { "sample-file", test::feedSampleFile },
    };
    const juce::File root (NODEWHARF_ASSET_REGRESSIONS);
    ASSERT_TRUE (root.isDirectory()) << root.getFullPathName();

    int replayed = 0;
    for (const auto& reader : readers)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (root.getChildFile (reader.folder), false, "*", juce::File::findFiles))
        {
            SCOPED_TRACE (entry.getFile().getFullPathName());
            juce::MemoryBlock bytes;
            ASSERT_TRUE (entry.getFile().loadFileAsData (bytes));
            EXPECT_TRUE (reader.feed (static_cast<const uint8_t*> (bytes.getData()), bytes.getSize()));
            ++replayed;
        }
    }
    EXPECT_GT (replayed, 0);
}
