/*
 * Checks the plug-in host log by its bytes: where its folder lies, how a record is stamped and
 * cut, how files rotate and how two processes share one log. Tests of whole records write through
 * appendPluginHostLog and read back through a LogWatch made just before. The rotation tests call
 * writeLogRecord on a file in a temporary folder, whose size they set near the limit. Time zone
 * and environment belong to the whole process, so scoped objects change them and must live until
 * the record is written.
 */
#include "hosting/PluginHostLog.h"
#include "hosting/support/ScanTestSupport.h"
#include "support/ScopedEnvironment.h"

#include "framework/platform/SpecialFolders.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
/** Sets the process's time zone for one test. */
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone (const char* zone)
    {
        environment->set ("TZ", zone);
        // The C library keeps the zone it read last, so a changed TZ is certain to count only
        // after this call.
        tzset();
    }
    ~ScopedTimeZone()
    {
        environment.reset();
        tzset();
    }

private:
    // Held by pointer so that the destructor can end it before its own tzset. A plain member would
    // outlive the destructor's body, and tzset would read the test's zone once more.
    std::unique_ptr<ScopedEnvironment> environment = std::make_unique<ScopedEnvironment>();
};

juce::String repeated (juce::juce_wchar character, int count)
{
    return juce::String::repeatedString (juce::String::charToString (character), count);
}

void writeBytes (const juce::File& file, juce::int64 count, char fill = 'x')
{
    // Lets a test make a folder by naming a file inside it, as the test with the undeletable
    // oldest log does.
    file.getParentDirectory().createDirectory();
    juce::MemoryBlock block ((size_t) count);
    block.fillWith ((juce::uint8) fill);
    file.replaceWithData (block.getData(), block.getSize());
}
} // namespace

TEST (PluginHostLog, TheDataFolderLiesInTheUsersConfigurationFolder)
{
    TemporaryFolder folder;
    ScopedEnvironment environment;
    environment.set (torvel::userConfigFolderVariable, folder.get().getFullPathName().toRawUTF8());
    EXPECT_EQ (pluginHostDataFolder(), folder / "Quillsound/Nodewharf/PluginHost");
    EXPECT_TRUE ((folder / "Quillsound/Nodewharf/PluginHost").isDirectory());

    environment.set (torvel::userConfigFolderVariable, nullptr);
    environment.set ("XDG_CONFIG_HOME", nullptr);
    environment.set ("HOME", nullptr);
    EXPECT_EQ (pluginHostDataFolder(), juce::File()) << "no folder is guessed";
}

TEST (PluginHostLog, RecordsAreCutAt16384CharactersWithOneMarker)
{
    // In UTC the time stamp has 24 characters: "[", stamp and "] " come before the message, a line feed
    // after.
    const ScopedTimeZone utc ("UTC");
    constexpr int prefix = 27;
    const juce::String marker ("\n[record truncated]\n");

    struct Case
    {
        const char* what;
        int messageLength;
        int kept; // characters of the message in the record
        bool marked;
    };
    // The longest record is 27 + 16356 + 1 = 16384 characters. One more character cuts it: the
    // marker takes 20, its two line feeds included, which leaves 16364 for prefix and message, so
    // 16337 characters of the message stay.
    const Case cases[] = {
        { "exactly the longest record", 16384 - prefix - 1, 16384 - prefix - 1, false },
        { "one character more", 16384 - prefix, 16364 - prefix, true },
        { "a huge message", 100000, 16364 - prefix, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const LogWatch log;
        appendPluginHostLog (repeated ('m', c.messageLength));
        const auto record = log.text();
        const auto stamp = record.substring (0, prefix);
        EXPECT_EQ (record, stamp + repeated ('m', c.kept) + (c.marked ? marker : "\n"));
        EXPECT_LE (record.length(), 16384);
        // Equal positions mean one marker, or none when both are -1, as in the unmarked case.
        EXPECT_EQ (record.indexOf ("[record truncated]"), record.lastIndexOf ("[record truncated]"))
            << "the message's own marker never reaches the file";
    }
}

TEST (PluginHostLog, TimeStampsAreLocalIso8601)
{
    struct Case
    {
        const char* zone;
        const char* ending;
    };
    // POSIX zone strings count hours west of UTC as positive, so CET-1 is one hour ahead and is
    // written as +01:00.
    for (const auto& c : { Case { "UTC", "Z] " }, Case { "CET-1", "+01:00] " }, Case { "EST5", "-05:00] " } })
    {
        SCOPED_TRACE (c.zone);
        const ScopedTimeZone zone (c.zone);
        const LogWatch log;
        appendPluginHostLog ("time check");
        const auto record = log.text();
        const auto stamp = record.upToFirstOccurrenceOf ("] ", true, false);
        EXPECT_TRUE (stamp.endsWith (c.ending)) << stamp;
        // The 23 characters after the bracket run from the year to the milliseconds. The pattern
        // is split because two question marks before a hyphen form a trigraph, which some language
        // modes replace.
        EXPECT_TRUE (stamp.substring (1, 24).matchesWildcard ("????"
                                                              "-??"
                                                              "-??T??:??:??.???",
                                                              false))
            << stamp;
        EXPECT_EQ (record, stamp + "time check\n");
    }
}

TEST (PluginHostLog, RotationKeepsTwoPredecessorsOfAtMostOneMegabyte)
{
    TemporaryFolder folder;
    const auto log = folder / "plugin_host.log";
    const auto newer = rotatedLogFile (log, 1);
    const auto older = rotatedLogFile (log, 2);
    EXPECT_EQ (newer.getFileName(), "plugin_host.log.1");
    const juce::String record = repeated ('r', 599) + "\n";

    // A record that would take the log past 1 MiB starts a new log; the old ones move down.
    writeBytes (log, 1048000, 'a');
    writeBytes (newer, 100, 'b');
    writeBytes (older, 100, 'c');
    // 1048000 + 600 = 1048600 bytes would be 24 over 1 MiB, so the log moves to .1, the former .1
    // to .2, and the former .2 is lost.
    writeLogRecord (log, record);
    EXPECT_EQ (log.loadFileAsString(), record);
    EXPECT_EQ (newer.getSize(), 1048000);
    EXPECT_EQ (older.loadFileAsString(), repeated ('b', 100));

    // One that fits is appended.
    writeLogRecord (log, record);
    EXPECT_EQ (log.loadFileAsString(), record + record);

    // A log that another writer let grow past 1 MiB keeps its last 1 MiB, which then rotates.
    writeBytes (log, 1048576 + 1000, 'd');
    log.appendText ("tail");
    writeLogRecord (log, record);
    // The log had 1048576 + 1000 + 4 bytes. The first 1004 go, and since the rest leaves no room
    // for 600 more, it moves to .1 whole.
    EXPECT_EQ (newer.getSize(), 1048576);
    EXPECT_TRUE (newer.loadFileAsString().endsWith ("tail"));
    EXPECT_EQ (log.loadFileAsString(), record);

    // An oversized predecessor is deleted.
    writeBytes (older, 1048577, 'e');
    // The log holds 600 bytes here, so this record needs no rotation; the size check on
    // predecessors runs all the same.
    writeLogRecord (log, record);
    EXPECT_FALSE (older.exists());
}

TEST (PluginHostLog, RecordsThatNeedARotationAreDroppedWhileTheOldestCannotBeDeleted)
{
    TemporaryFolder folder;
    const auto log = folder / "plugin_host.log";
    const auto older = rotatedLogFile (log, 2);
    const juce::String record = repeated ('r', 599) + "\n";

    // A folder in the oldest log's place stands for a file that another program holds.
    writeBytes (older.getChildFile ("held"), 10);
    writeBytes (log, 1048000, 'a');
    writeLogRecord (log, record);
    EXPECT_EQ (log.getSize(), 1048000) << "dropped";
    // Had the log been moved before the oldest was found to be stuck, a .1 would exist here.
    EXPECT_FALSE (rotatedLogFile (log, 1).exists());

    older.deleteRecursively();
    writeLogRecord (log, record);
    EXPECT_EQ (log.loadFileAsString(), record);
}

TEST (PluginHostLog, TwoProcessesLoggingAtOnceWriteWholeRecords)
{
    constexpr int recordsEach = 100;
    constexpr int length = 4000;
    const LogWatch log;

    // Both children wait on one pipe and start together when the parent closes it.
    int gate[2];
    ASSERT_EQ (::pipe (gate), 0);
    pid_t children[2] {};
    for (int child = 0; child < 2; ++child)
    {
        children[child] = ::fork();
        ASSERT_GE (children[child], 0);
        // The child leaves through _exit, so it neither returns into the test runner nor runs the
        // destructors of objects copied from the parent.
        if (children[child] == 0)
        {
            ::close (gate[1]);
            // The read returns at end of file, which comes when no process holds the write end any
            // more. That is why the child closes its own copy first; otherwise both children would
            // wait forever.
            char byte;
            (void) ::read (gate[0], &byte, 1);
            const auto message = repeated ((juce::juce_wchar) ('a' + child), length);
            for (int i = 0; i < recordsEach; ++i)
                appendPluginHostLog (message);
            ::_exit (0);
        }
    }
    ::close (gate[0]);
    ::close (gate[1]);
    for (auto child : children)
    {
        int status = 0;
        ::waitpid (child, &status, 0);
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
    }

    int counts[2] {};
    for (const auto& message : log.messages())
    {
        ASSERT_EQ (message.length(), length);
        ASSERT_TRUE (message == repeated ('a', length) || message == repeated ('b', length))
            << "interleaved bytes";
        // The assertion above leaves only a or b as first character, so the index is 0 or 1.
        ++counts[message[0] - 'a'];
    }
    // A record that waited more than 250 ms for the other process is dropped, which a loaded machine allows.
    for (const auto count : counts)
    {
        EXPECT_GT (count, 0);
        EXPECT_LE (count, recordsEach);
    }
}
