/*
 * Exercises writing a file as a whole: afterwards the target holds either all of the new content
 * or exactly what it held before, and its folder holds no stray temporary. Writes are broken off
 * by a size limit, by the writer callback and by killing a process, then the target's text and the
 * folder's listing are compared with what was there. Other tests cover permissions, links, FIFOs,
 * folders and devices, and the later removal of temporaries that an interrupted save left behind.
 * The tests share a fixture that gives each of them a folder of its own.
 */
#include "framework/platform/WholeFileWrite.h"

#include "support/HostileFiles.h"
#include "support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/file.h>
#include <sys/wait.h>

using nodewharf::test::HostileFiles;
using nodewharf::test::ScopedFileSizeLimit;

namespace
{
// createTempFile only picks an unused name, so SetUp has to create the folder before a test can
// write to it. The target is derived from the folder, so the folder must stay declared first.
class WholeFileWriteTest : public ::testing::Test
{
protected:
    void SetUp() override { folder.createDirectory(); }
    void TearDown() override { folder.deleteRecursively(); }

    /** The names in the folder, sorted. */
    juce::StringArray names() const
    {
        juce::StringArray found;
        // Hidden entries are included, as the flags do not ask to ignore them. A leftover such as
        // ".torvel-write-0123abcd.tmp" would therefore show up and fail the comparisons.
        for (const auto& entry :
             juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            found.add (entry.getFile().getFileName());
        found.sort (false);
        return found;
    }

    static juce::Result write (const juce::File& file, const juce::String& text)
    {
        // The byte count leaves out the terminating zero, so an empty text asks for a write of 0
        // bytes.
        return torvel::writeWholeFile (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    const juce::File folder = juce::File::createTempFile ("whole-file-write");
    const juce::File target = folder.getChildFile ("Patch.qsp");
};

TEST_F (WholeFileWriteTest, AWriteThatFailsLeavesTheOldFileOrNoneAndNoTemporaryAndSaysWhy)
{
    // 20000 times 10 characters is 200000 bytes, well past the limit of 65536 set below, so the
    // write is cut off partway.
    const auto big = juce::String::repeatedString ("0123456789", 20000);
    struct Case
    {
        const char* what;
        bool existed;
    };
    for (const auto& c : { Case { "replacing a file", true }, Case { "making a new one", false } })
    {
        SCOPED_TRACE (c.what);
        // The first round leaves "the old patch" in place; without this the second round would not
        // start from a missing file.
        target.deleteFile();
        if (c.existed)
        {
            ASSERT_TRUE (target.replaceWithText ("the old patch"));
        }

        // Declared outside the block so that the result outlives the limit, which covers the write
        // alone and not the checks after it.
        juce::Result result = juce::Result::ok();
        {
            // The limit cuts the big file short, as a full disk does.
            const ScopedFileSizeLimit full (64 * 1024);
            result = write (target, big);
        }
        EXPECT_TRUE (result.failed());
        // The system's own reason has to reach the caller, not a general message.
        EXPECT_EQ (result.getErrorMessage(), juce::String (std::strerror (EFBIG)));
        EXPECT_EQ (target.existsAsFile(), c.existed);
        if (c.existed)
        {
            EXPECT_EQ (target.loadFileAsString(), "the old patch");
        }
        EXPECT_EQ (names(), c.existed ? juce::StringArray ("Patch.qsp") : juce::StringArray());
    }
}

// The callback form reports failure by returning false. The text it wrote before that went through
// without an error, so the return value alone has to stop the old file from being replaced.
TEST_F (WholeFileWriteTest, AWriterThatGivesUpLeavesTheOldFile)
{
    ASSERT_TRUE (target.replaceWithText ("the old patch"));
    const auto result = torvel::writeWholeFile (target,
                                                [] (juce::OutputStream& out)
                                                {
                                                    out.writeText ("half of it", false, false, nullptr);
                                                    return false;
                                                });
    EXPECT_TRUE (result.failed());
    EXPECT_EQ (target.loadFileAsString(), "the old patch");
    EXPECT_EQ (names(), juce::StringArray ("Patch.qsp"));
}

TEST_F (WholeFileWriteTest, AReplacedFileKeepsItsPermissionsAndALinkKeepsLeadingToIt)
{
    ASSERT_TRUE (target.replaceWithText ("old"));
    // Under the common umask 022 a new file would get 0644, so 0640 shows that the mode was
    // carried over and not just set afresh.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);
    const auto link = folder.getChildFile ("Linked.qsp");
    // The object is what the link leads to, the argument is where the link is made: Linked.qsp
    // points to Patch.qsp.
    ASSERT_TRUE (target.createSymbolicLink (link, true));

    // Moving a new file onto the link's own path would replace the link and leave Patch.qsp old;
    // the next two checks rule that out.
    ASSERT_TRUE (write (link, "new through the link").wasOk());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (target.loadFileAsString(), "new through the link");
    struct stat info
    {
    };
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    // st_mode also carries the file type. The mask keeps the permission bits: 0100640 becomes
    // 0640.
    EXPECT_EQ (info.st_mode & 07777, 0640u);

    const auto fresh = folder.getChildFile ("Fresh.qsp");
    // Writing nothing still has to create the file.
    ASSERT_TRUE (write (fresh, "").wasOk());
    EXPECT_TRUE (fresh.existsAsFile());
    EXPECT_EQ (fresh.getSize(), 0);
}

TEST_F (WholeFileWriteTest, NothingIsOpenedThatCouldBlockAndOnlyFoldersAndDevicesAreRefused)
{
    const HostileFiles hostile (folder, "Target", ".qsp", 100);
    // The links first: once replaced, the FIFO is a regular file that they would lead to.
    for (auto it = hostile.blocking.rbegin(); it != hostile.blocking.rend(); ++it)
    {
        const auto& path = *it;
        SCOPED_TRACE (path.what);
        // Asked before the write, because a successful write changes what the path is.
        const auto isFolder = path.file.isDirectory();
        // A write that opened the FIFO would wait here for a reader.
        juce::Result result = juce::Result::ok();
        ASSERT_TRUE (nodewharf::test::returnsWithoutBlocking ([&] { result = write (path.file, "text"); },
                                                              hostile.fifos));
        // The FIFO and the links to what is no regular file are replaced by the file, as JUCE's writes did.
        EXPECT_EQ (result.wasOk(), ! isFolder) << result.getErrorMessage();
        EXPECT_EQ (path.file.isDirectory(), isFolder);
        if (! isFolder)
        {
            EXPECT_FALSE (path.file.isSymbolicLink());
            EXPECT_EQ (path.file.loadFileAsString(), "text");
        }
    }
    // A missing parent folder is an error and is not created on the caller's behalf.
    EXPECT_TRUE (write (folder.getChildFile ("missing folder/x.qsp"), "text").failed());
    // /dev/null could be opened and written without trouble, so the refusal has to come from
    // looking at the file's type. Replacing it by a move would put a regular file where the device
    // was.
    EXPECT_EQ (write (juce::File ("/dev/null"), "text").getErrorMessage(),
               "it is a device, not a regular file");
}

// The child stops inside its writer callback with data already flushed, tells the parent through
// the pipe, and is killed there. No destructor or clean-up code runs after SIGKILL, so whatever
// the write had put in the folder under a name of its own would still be listed.
TEST_F (WholeFileWriteTest, AWriteKilledMidwayLeavesNothingBehind)
{
    ASSERT_TRUE (target.replaceWithText ("the old patch"));
    int ready[2];
    ASSERT_EQ (::pipe (ready), 0);
    const auto child = ::fork();
    ASSERT_GE (child, 0);
    // The child has to end in _exit or by the signal. Returning would let it carry on with the
    // remaining tests as a second test run.
    if (child == 0)
    {
        torvel::writeWholeFile (target,
                                [&] (juce::OutputStream& out)
                                {
                                    out.writeText (juce::String::repeatedString ("x", 200000), false, false,
                                                   nullptr);
                                    // Pushes the buffered text out before the parent is told, so
                                    // the kill comes after real output and not before it.
                                    out.flush();
                                    const char byte = 1;
                                    [[maybe_unused]] const auto told = ::write (ready[1], &byte, 1);
                                    // The callback never returns, so the write cannot get to the
                                    // step that puts the new file in place.
                                    for (;;)
                                        ::pause();
                                    return true;
                                });
        ::_exit (0);
    }
    ::close (ready[1]);
    char byte = 0;
    // Waits for the child's byte. The parent has closed its own writing end, so if the child dies
    // early the read returns 0 and the test fails instead of hanging.
    ASSERT_EQ (::read (ready[0], &byte, 1), 1);
    ::close (ready[0]);
    ::kill (child, SIGKILL);
    int status = 0;
    // Reaps the child and makes sure it is gone, with its files closed, before the folder is
    // examined.
    ASSERT_EQ (::waitpid (child, &status, 0), child);

    EXPECT_EQ (target.loadFileAsString(), "the old patch");
    EXPECT_EQ (names(), juce::StringArray ("Patch.qsp"));
}

// Two kinds of temporary are told apart. Those named ".torvel-write-" go at any age unless a lock
// is held on them, while JUCE's go only when old and only for the targets asked for.
TEST_F (WholeFileWriteTest, LeftoversAreRemovedButNotWhatAWriteHoldsNorTheUsersFiles)
{
    const juce::StringArray juceTargets { "*.qsp", "Nodewharf.settings" };
    // An hour back is old enough for a JUCE temporary to count as abandoned; one made just now is
    // kept.
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    const auto make = [&] (const juce::String& relative, bool stale)
    {
        const auto file = folder.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("cut short");
        if (stale)
            file.setLastModificationTime (old);
        return file;
    };
    struct Case
    {
        const char* path;
        bool stale;
        bool removed;
    };
    // The names that count carry eight hexadecimal digits: "notahex1" has eight characters but is
    // not hexadecimal, and "Pad_temp2" has a single digit.
    const Case cases[] = {
        { ".torvel-write-0123abcd.tmp", false, true },          // ours, held by nothing
        { "Bank/Cat/.torvel-write-89abcdef.tmp", false, true }, // in a bank's category
        { "Pad_temp1a2b3c4d.qsp", true, true },                 // JUCE's, of a save killed long ago
        { "Nodewharf_tempdeadbeef.settings", true, true },
        { "Pad_temp5e6f7a8b.qsp", false, false }, // JUCE's, maybe still being written
        { "Pad_temp2.qsp", true, false },         // a user's name
        { "Pad_tempdeadbeef.wav", true, false },  // a target not asked for
        { "Other_tempdeadbeef.settings", true, false },
        { ".Lead_temp00c0ffee.qsp", true, true }, // JUCE's hidden form
        { ".torvel-write-notahex1.tmp", true, false },
        { "Bank.qsp", true, false },
    };
    for (const auto& c : cases)
        make (c.path, c.stale);
    // Given an old time as well, so that nothing but the lock protects it.
    const auto held = make (".torvel-write-00000001.tmp", true);
    const auto holder = ::open (held.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE (holder, 0);
    // A flock lock belongs to the open file description, so it also stands against another open of
    // the same file within this process.
    ASSERT_EQ (::flock (holder, LOCK_EX), 0);

    // Five cases are marked as removed, one of them two folders down in Bank/Cat. The locked file
    // is not counted.
    EXPECT_EQ (torvel::removeLeftoverTemporaries (folder, 4, juceTargets), 5);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (folder.getChildFile (c.path).existsAsFile(), ! c.removed);
        // The name check knows nothing of age, so the fresh "Pad_temp5e6f7a8b.qsp" counts as a
        // leftover name although it was kept.
        EXPECT_EQ (torvel::isLeftoverTemporaryName (folder.getChildFile (c.path).getFileName(), juceTargets),
                   c.removed || juce::String (c.path).startsWith ("Pad_temp5"));
    }
    EXPECT_TRUE (held.existsAsFile());
    ::close (holder);
    // Closing the descriptor released the lock, so the second pass takes that one file; the fresh
    // JUCE temporary stays again.
    EXPECT_EQ (torvel::removeLeftoverTemporaries (folder, 4, juceTargets), 1);
    EXPECT_FALSE (held.existsAsFile());
}
} // namespace
