/*
 * Opens and reads files of many kinds with openRegularFile and readRegularFile, and checks that
 * both give the same refusal for each and that neither hangs on a special file. A second test
 * holds the opened stream to the length the file had at opening.
 */
#include "assets/AssetTestFiles.h"
#include "framework/platform/RegularFile.h"
#include "support/HostileFiles.h"

#include <gtest/gtest.h>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
// Used both to build the files and as the limit passed to the calls, so "one byte over" and
// "exactly" stay true if it changes.
constexpr juce::int64 limit = 1000;
} // namespace

TEST (RegularFile, OnlyRegularFilesWithinTheLimitAreOpenedAndNothingBlocks)
{
    TemporaryFolder folder;
    const HostileFiles hostile (folder.get(), "File", ".bin", limit);
    const auto atLimit = folder.get().getChildFile ("at limit.bin");
    // Each x is one byte in the file, so its size is exactly the limit.
    atLimit.replaceWithText (juce::String::repeatedString ("x", (int) limit));
    const auto empty = folder.get().getChildFile ("empty.bin");
    empty.create();

    struct Case
    {
        const char* what;
        juce::File file;
        torvel::FileRefusal refusal;
        juce::int64 size;
    };
    // A path below a plain file counts as missing, just like a name that is not there.
    std::vector<Case> cases = {
        { "no path", juce::File(), torvel::FileRefusal::missing, 0 },
        { "a missing file", folder.get().getChildFile ("gone.bin"), torvel::FileRefusal::missing, 0 },
        { "below a file", atLimit.getChildFile ("inside.bin"), torvel::FileRefusal::missing, 0 },
        { "a device itself", juce::File ("/dev/zero"), torvel::FileRefusal::notRegular, 0 },
        { "one byte over the limit", hostile.oversized, torvel::FileRefusal::tooLarge, 0 },
        { "exactly the limit", atLimit, torvel::FileRefusal::none, limit },
        { "an empty file", empty, torvel::FileRefusal::none, 0 },
    };
    for (const auto& blocking : hostile.blocking)
        cases.push_back ({ blocking.what, blocking.file, torvel::FileRefusal::notRegular, 0 });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // No case expects `unreadable`, so a call that leaves its result unset fails.
        auto opened = torvel::FileRefusal::unreadable, read = torvel::FileRefusal::unreadable;
        std::unique_ptr<juce::InputStream> stream;
        juce::MemoryBlock bytes;
        ASSERT_TRUE (returnsWithoutBlocking (
            [&]
            {
                stream = torvel::openRegularFile (c.file, limit, opened);
                read = torvel::readRegularFile (c.file, limit, bytes);
            },
            hostile.fifos));
        EXPECT_EQ (opened, c.refusal);
        EXPECT_EQ (read, c.refusal);
        // There is a stream exactly when nothing was refused; an empty file has one too, of length
        // 0.
        EXPECT_EQ (stream != nullptr, c.refusal == torvel::FileRefusal::none);
        if (stream != nullptr)
        {
            EXPECT_EQ (stream->getTotalLength(), c.size);
        }
        // A refused file must leave no bytes behind, hence size 0 in those cases.
        EXPECT_EQ ((juce::int64) bytes.getSize(), c.size);
    }
}

TEST (RegularFile, TheStreamEndsWhereTheFileEndedWhenItWasOpened)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("growing.bin");
    file.replaceWithText ("0123456789");

    auto refusal = torvel::FileRefusal::unreadable;
    const auto stream = torvel::openRegularFile (file, limit, refusal);
    ASSERT_NE (stream, nullptr);
    // The file is now 5010 bytes, past the limit, yet the open stream must still end after its
    // first 10.
    file.appendText (juce::String::repeatedString ("y", 5000));

    EXPECT_EQ (stream->readEntireStreamAsString(), "0123456789");
    EXPECT_TRUE (stream->isExhausted());
    // Seeking back works after the end was reached: from position 4 the next two bytes are "45".
    ASSERT_TRUE (stream->setPosition (4));
    char two[2] {};
    EXPECT_EQ (stream->read (two, 2), 2);
    EXPECT_EQ (std::string (two, 2), "45");
    // Position 10000 is accepted and clamped to 10, the length at opening.
    EXPECT_TRUE (stream->setPosition (limit * 10)) << "a position past the end is the end";
    EXPECT_EQ (stream->getPosition(), 10);
}
