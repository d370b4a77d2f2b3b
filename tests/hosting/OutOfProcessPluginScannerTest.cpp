#include "hosting/OutOfProcessPluginScanner.h"
#include "hosting/support/ScanTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
/** A known list whose scanner probes through real workers, with the scanner's callbacks under test control.
    The scanner's own lines are kept as it logs them: the shared log drops a record that waited too long for
    the lock, which a worker on a loaded machine may hold that long. The workers' lines are read from the log.
 */
struct ScannerTest : ::testing::Test
{
    ScannerTest()
    {
        auto owned =
            std::make_unique<OutOfProcessPluginScanner> ([this] { return ++abortPolls == abortAtPoll; },
                                                         [this] (const juce::String& line)
                                                         {
                                                             scannerLines.add (line);
                                                             appendPluginHostLog (line);
                                                         },
                                                         [this] { return timeoutMs.load(); });
        scanner = owned.get();
        known.setCustomScanner (std::move (owned));
    }

    ~ScannerTest() override { known.scanFinished(); }

    /** Scans one fixture as the scan thread does; returns how many types it found. */
    int scan (const juce::String& fixture)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        known.scanAndAddFile (fixturePlugin (fixture).getFullPathName(), false, found, vst);
        return found.size();
    }

    /** Whether the scanner logged `line`; on failure, what it logged. */
    testing::AssertionResult logged (const juce::String& line) const
    {
        if (scannerLines.contains (line))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the scanner logged:\n" << scannerLines.joinIntoString ("\n");
    }

    bool blacklisted (const juce::String& fixture) const
    {
        return known.getBlacklistedFiles().contains (fixturePlugin (fixture).getFullPathName());
    }

    juce::VSTPluginFormat vst;
    juce::KnownPluginList known;
    OutOfProcessPluginScanner* scanner = nullptr;
    std::atomic<int> timeoutMs { 20000 };
    int abortPolls = 0;
    int abortAtPoll = -1;
    juce::StringArray scannerLines;
};
} // namespace

TEST_F (ScannerTest, OneWorkerServesARunOfSuccessfulProbes)
{
    const LogWatch log;
    EXPECT_EQ (scan ("Healthy"), 1);
    EXPECT_EQ (scan ("Noisy"), 1);
    EXPECT_EQ (log.count ("Scan worker started"), 1) << log.text();
    EXPECT_EQ (known.getNumTypes(), 2);

    const auto file = fixturePlugin ("Healthy").getFullPathName();
    EXPECT_TRUE (logged ("Probe started: format=VST, file=" + file));
    EXPECT_TRUE (logged ("Probe completed: format=VST, file=" + file + ", types=1"));

    // A reply without types counts as success and keeps the worker.
    juce::OwnedArray<juce::PluginDescription> none;
    EXPECT_TRUE (scanner->probeFile ("AU", file, none));
    EXPECT_TRUE (none.isEmpty());
    EXPECT_TRUE (logged ("Probe returned no plugin types: format=AU, file=" + file));
    EXPECT_EQ (scan ("Healthy"), 1);
    EXPECT_EQ (log.count ("Scan worker started"), 1) << log.text();
}

TEST_F (ScannerTest, ACrashTakesDownOnlyTheWorkerAndTheFileIsBlacklisted)
{
    const LogWatch log;
    EXPECT_EQ (scan ("Healthy"), 1);
    EXPECT_EQ (scan ("Crashing"), 0);
    EXPECT_TRUE (blacklisted ("Crashing"));

    const auto where = "format=VST, file=" + fixturePlugin ("Crashing").getFullPathName();
    EXPECT_TRUE (logged ("Probe failed: worker connection lost while waiting for response; " + where));
    EXPECT_TRUE (logged ("Probe failed: see preceding diagnostic; " + where));

    EXPECT_EQ (scan ("Noisy"), 1) << "the next file gets a new worker";
    EXPECT_EQ (log.count ("Scan worker started"), 2) << log.text();
}

TEST_F (ScannerTest, AHangingPluginTimesOut)
{
    struct Case
    {
        int timeoutMs;
        const char* seconds;
    };
    for (const auto& c : { Case { 1500, "1" }, Case { 0, "0" } })
    {
        SCOPED_TRACE (c.timeoutMs);
        known.clearBlacklistedFiles();
        timeoutMs = c.timeoutMs;
        EXPECT_EQ (scan ("Hanging"), 0);
        EXPECT_TRUE (blacklisted ("Hanging"));
        // A time-out of 0 or less waits 1 ms, which no worker answers in.
        EXPECT_TRUE (logged ("Probe timed out after " + juce::String (c.seconds)
                             + " seconds; format=VST, file=" + fixturePlugin ("Hanging").getFullPathName()));
    }
}

TEST_F (ScannerTest, AnAbortedProbeIsNotAFailure)
{
    const LogWatch log;
    abortAtPoll = 3;
    juce::OwnedArray<juce::PluginDescription> found;
    EXPECT_TRUE (scanner->findPluginTypesFor (vst, found, fixturePlugin ("Hanging").getFullPathName()));
    EXPECT_TRUE (found.isEmpty());
    EXPECT_TRUE (logged ("Probe aborted: scan abort requested; format=VST, file="
                         + fixturePlugin ("Hanging").getFullPathName()));
    EXPECT_TRUE (logged ("Probe completed: format=VST, file=" + fixturePlugin ("Hanging").getFullPathName()
                         + ", types=0"));

    EXPECT_EQ (scan ("Healthy"), 1);
    EXPECT_EQ (log.count ("Scan worker started"), 2) << "the aborted probe's worker was dropped:\n"
                                                     << log.text();
}
