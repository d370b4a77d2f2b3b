/*
 * Runs the plug-in scan thread, mostly against a scripted folder discovery and a fake scanner, and
 * at the end against real workers and fixture files. Discovery names the candidates of a format,
 * the known list hands each file to be probed to the scanner, and types or failures end up in that
 * list. The tests then compare probes, blacklist, progress, pedal file and log. Stop and skip are
 * shared flags, which hooks raise in the middle of a discovery or probe. A test that scans more
 * than once must clear the finished state and the scanner's call count in between.
 */
#include "hosting/BrowserState.h"
#include "hosting/PluginListScanThread.h"
#include "hosting/support/ScanTestSupport.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
// A limit for a scan that got stuck; the waits end as soon as the scan reports that it has
// finished.
constexpr int scanBoundMs = 120000;
using Result = PluginScan::DiscoveryResult;

juce::PluginDescription describe (const juce::String& formatName, const juce::String& file)
{
    juce::PluginDescription d;
    d.name = juce::File (file).getFileNameWithoutExtension();
    d.pluginFormatName = formatName;
    d.fileOrIdentifier = file;
    // The hash gives a file the same ID at each probe, so JUCE's list treats a second probe as the
    // same plug-in and not as another one.
    d.uniqueId = d.deprecatedUid = file.hashCode();
    return d;
}

/** Answers probes by the file's name: "bad" gives no types, "crash" reports a failure, anything else one
    type. Remembers every probe with what the pedal said at that moment. */
struct FakeScanner : juce::KnownPluginList::CustomScanner
{
    bool findPluginTypesFor (juce::AudioPluginFormat& format,
                             juce::OwnedArray<juce::PluginDescription>& result,
                             const juce::String& file) override
    {
        probes.add (format.getName() + ":" + file);
        // The placeholder tells a missing pedal from an empty one.
        pedals.add (pedal.existsAsFile() ? pedal.loadFileAsString() : "<none>");
        // Runs before the answer is given, so a test can raise a flag while the probe is under
        // way.
        if (onProbe)
            onProbe();
        // On false JUCE's list blacklists the file itself. An empty result with true, as for a bad
        // file, leaves that to the scan thread.
        if (file.contains ("crash"))
            return false;
        if (! file.contains ("bad"))
            result.add (new juce::PluginDescription (describe (format.getName(), file)));
        return true;
    }

    void scanFinished() override { ++finishedCalls; }

    juce::File pedal;
    std::function<void()> onProbe;
    juce::StringArray probes, pedals;
    int finishedCalls = 0;
};

/** The scan data of a plug-in list with the VST and VST3 formats, a fake scanner and a scripted discovery. */
struct ScanThreadTest : ::testing::Test
{
    ScanThreadTest()
    {
        formats.addFormat (new juce::VSTPluginFormat());
        formats.addFormat (new juce::VST3PluginFormat());
        auto owned = std::make_unique<FakeScanner>();
        // The known list owns the scanner from here on; the plain pointer stays good as long as
        // the list keeps it.
        scanner = owned.get();
        scanner->pedal = pedal;
        known.setCustomScanner (std::move (owned));

        data.discoverFolders = [this] (const juce::String& format, const juce::FileSearchPath&,
                                       std::function<bool()> cancel, int timeoutMs)
        {
            discoveries.add (format);
            EXPECT_EQ (timeoutMs, 30000);
            // The hook comes before the cancel check, so a skip or stop it raises cancels this
            // same discovery and not the next one.
            if (duringDiscovery.count (format) != 0)
                duringDiscovery[format]();
            if (cancel())
                return Result { Result::cancelled, {}, {}, {} };
            // A format without a scripted answer finds no candidates.
            return answers.count (format) != 0 ? answers[format] : Result {};
        };
        data.onProgress = [this]
        {
            // Guards the list while the scan is running. The tests read it without the lock, after
            // run() has destroyed the thread object.
            const std::lock_guard<std::mutex> lock (progressMutex);
            published.push_back (data.getProgress());
        };
    }

    void run (bool fullRescan, const juce::String& selectedFile = {})
    {
        {
            // The inner block destroys the thread before the call count is checked. The thread
            // itself reports the finish, so it may still be running when the wait ends.
            PluginListScanThread thread (data, fullRescan, selectedFile);
            thread.startThread();
            // A failed assertion returns from run() only; the calling test goes on.
            ASSERT_TRUE (waitUntil ([this] { return data.getProgress().finished; }, scanBoundMs));
        }
        EXPECT_EQ (scanner->finishedCalls, 1) << "the worker is released";
    }

    // The fields are the outcome, the files to probe, the files discovery leaves out, and an error
    // text, which stays empty here.
    static Result candidates (juce::StringArray files, juce::StringArray skipped = {})
    {
        return Result { Result::completed, std::move (files), std::move (skipped), {} };
    }

    juce::StringArray blacklist() const { return known.getBlacklistedFiles(); }

    TemporaryFolder folder;
    // Initialised from the folder, which must therefore be declared before it.
    juce::File pedal = folder / "scan-pedal.txt";
    juce::AudioPluginFormatManager formats;
    juce::KnownPluginList known;
    juce::FileSearchPath extraFolders;
    std::atomic<bool> stopRequested { false }, skipRequested { false }, currentSkipped { false };
    // Refers to the members above and does not copy them: the constructor adds the formats after
    // this is built, and flags raised by a test reach the running scan. It has to stay below them.
    PluginListScanData data { formats,       known,         extraFolders,  pedal,
                              stopRequested, skipRequested, currentSkipped };
    FakeScanner* scanner = nullptr;
    std::map<juce::String, Result> answers;
    std::map<juce::String, std::function<void()>> duringDiscovery;
    juce::StringArray discoveries;
    std::mutex progressMutex;
    std::vector<PluginListScanData::Progress> published;
};
} // namespace

TEST_F (ScanThreadTest, ANewScanProbesEveryCandidateInTheWorkersOrderWithThePedalNamingIt)
{
    // Deliberately not in alphabetical order, to show that the scan keeps the order it was given.
    answers["VST"] = candidates ({ "/p/b.so", "/p/a.so" });
    answers["VST3"] = candidates ({ "/p/C.vst3" });
    const LogWatch log;
    run (false);

    EXPECT_EQ (scanner->probes, juce::StringArray ({ "VST:/p/b.so", "VST:/p/a.so", "VST3:/p/C.vst3" }));
    // Each entry was read during the probe, so the pedal names a file before that file is loaded.
    // This is what lets a later scan find the culprit after a crash.
    EXPECT_EQ (scanner->pedals, juce::StringArray ({ "/p/b.so", "/p/a.so", "/p/C.vst3" }));
    EXPECT_FALSE (pedal.exists()) << "gone once the scan ended normally";
    EXPECT_EQ (known.getNumTypes(), 3);
    EXPECT_EQ (log.messages(),
               juce::StringArray (
                   { "New plug-in scan started", "Scanning format: VST", "Scan candidate: folders (VST)",
                     "Scan candidates: format=VST, queued=2, excluded=0", "Scan candidate: b.so",
                     "Scan candidate: a.so", "Scanning format: VST3", "Scan candidate: folders (VST3)",
                     "Scan candidates: format=VST3, queued=1, excluded=0", "Scan candidate: C.vst3",
                     "New plug-in scan finished" }));
}

TEST_F (ScanThreadTest, ANewScanPassesOverKnownAndBlacklistedFilesAndBlacklistsFailures)
{
    // Known under VST3 but offered as a VST candidate: a new scan goes by the file, whatever
    // format it was found in.
    known.addType (describe ("VST3", "/p/known.so"));
    known.addToBlacklist ("/p/failed.so");
    known.addToBlacklist ("/p/now-skipped.so");
    answers["VST"] = candidates ({ "/p/known.so", "/p/failed.so", "/p/bad.so", "/p/crash.so", "/p/good.so" },
                                 { "/p/now-skipped.so" });
    const LogWatch log;
    run (false);

    EXPECT_EQ (scanner->probes, juce::StringArray ({ "VST:/p/bad.so", "VST:/p/crash.so", "VST:/p/good.so" }));
    EXPECT_EQ (log.count ("Scan candidate: known.so") + log.count ("Scan candidate: failed.so"), 0);
    // The queue counts all five candidates, also the known and the failed one that are then passed
    // over. Excluded counts the one file that discovery left out.
    EXPECT_TRUE (log.contains ("Scan candidates: format=VST, queued=5, excluded=1"));
    EXPECT_TRUE (
        log.contains ("Scan failed: format=VST, file=/p/bad.so, reason=plugin returned no usable types or "
                      "the scan worker failed"));
    // The old failure stays, the two new ones follow in the order of their probes, and the file
    // that discovery now leaves out is taken off.
    EXPECT_EQ (blacklist(), juce::StringArray ({ "/p/failed.so", "/p/bad.so", "/p/crash.so" }))
        << "what the worker now skips is no failure any more: " << blacklist().joinIntoString (", ");
}

TEST_F (ScanThreadTest, AFullRescanClearsTheBlacklistAndThePedalAndProbesAgain)
{
    known.addType (describe ("VST", "/p/known.so"));
    known.addType (describe ("VST", "/p/gone.so"));
    known.addToBlacklist ("/p/failed.so");
    // In a new scan this pedal would blacklist its file. A full rescan discards it, so the file is
    // probed and, as it loads, stays off the blacklist.
    pedal.replaceWithText ("/p/failed.so");
    answers["VST"] = candidates ({ "/p/known.so", "/p/failed.so" });
    run (true);

    EXPECT_EQ (scanner->probes, juce::StringArray ({ "VST:/p/known.so", "VST:/p/failed.so" }));
    EXPECT_TRUE (blacklist().isEmpty());
    EXPECT_FALSE (pedal.exists());
    EXPECT_NE (known.getTypeForFile ("/p/gone.so"), nullptr) << "files no longer found stay known";
}

TEST_F (ScanThreadTest, APedalLeftByACrashBlacklistsItsFileBeforeTheNextNewScan)
{
    // Stands for a scan that died while it loaded this file. The file is blacklisted before the
    // candidates are gone through, so it is not probed although discovery offers it.
    pedal.replaceWithText ("/p/killer.so");
    answers["VST"] = candidates ({ "/p/killer.so", "/p/good.so" });
    run (false);

    EXPECT_EQ (scanner->probes, juce::StringArray ({ "VST:/p/good.so" }));
    EXPECT_EQ (blacklist(), juce::StringArray ({ "/p/killer.so" }));
}

TEST_F (ScanThreadTest, AFailedDiscoveryIsReportedAndTheOtherFormatsStillRun)
{
    answers["VST"] =
        Result { Result::failed, {}, {}, "Too many plug-in candidates. Narrow the additional scan folders." };
    answers["VST3"] = candidates ({ "/p/C.vst3" });
    const LogWatch log;
    run (false);

    EXPECT_EQ (data.lastErrorText, "VST: Too many plug-in candidates. Narrow the additional scan folders.");
    EXPECT_TRUE (log.contains (data.lastErrorText));
    EXPECT_EQ (scanner->probes, juce::StringArray ({ "VST3:/p/C.vst3" }));

    // When several formats fail, the last one's text remains.
    answers["VST3"] = Result {
        Result::timedOut, {}, {}, "Folder discovery timed out. Check unavailable or network scan folders."
    };
    // Without this the next run would see the earlier scan's finished state and stop waiting at
    // once. The call count is reset for a like reason, as run() expects exactly one.
    data.clearFinished();
    scanner->finishedCalls = 0;
    run (false);
    EXPECT_EQ (data.lastErrorText,
               "VST3: Folder discovery timed out. Check unavailable or network scan folders.");
}

TEST_F (ScanThreadTest, SkipDuringADiscoveryMovesOnAndStopEndsTheScan)
{
    answers["VST"] = candidates ({ "/p/a.so" });
    answers["VST3"] = candidates ({ "/p/C.vst3" });
    // The cancelled discovery gives no candidates, so a.so is not probed. The flag must be
    // consumed there, or it would skip VST3 too.
    duringDiscovery["VST"] = [this] { skipRequested = true; };
    run (false);
    EXPECT_EQ (scanner->probes, juce::StringArray ({ "VST3:/p/C.vst3" }));
    EXPECT_TRUE (currentSkipped.load());
    EXPECT_FALSE (skipRequested.load()) << "consumed";

    data.clearFinished();
    scanner->finishedCalls = 0;
    scanner->probes.clear();
    discoveries.clear();
    // Stop, unlike skip, ends the whole scan: VST3 is not even searched, yet the closing line is
    // still logged.
    duringDiscovery["VST"] = [this] { stopRequested = true; };
    const LogWatch log;
    run (false);
    EXPECT_TRUE (scanner->probes.isEmpty());
    EXPECT_EQ (discoveries, juce::StringArray ({ "VST" }));
    EXPECT_EQ (log.messages().strings.getLast(), "New plug-in scan finished");
}

TEST_F (ScanThreadTest, ProgressCountsFormatsAndCandidates)
{
    answers["VST"] = candidates ({});
    answers["VST3"] = candidates ({ "/p/0.vst3", "/p/1.vst3", "/p/2.vst3", "/p/3.vst3" });
    run (false);

    struct Expected
    {
        const char* item;
        float progress;
    };
    // The formats share the range equally, and a format's candidates share its part. With two
    // formats, the third of four VST3 files starts at 0.5 + 0.5 * 2 / 4 = 0.75.
    const Expected expected[] = {
        { "folders (VST)", 0.0f }, { "folders (VST3)", 0.5f }, { "0.vst3", 0.5f },
        { "1.vst3", 0.625f },      { "2.vst3", 0.75f },        { "3.vst3", 0.875f }
    };
    // Six items and the finish make seven notices. The loop below indexes by the expected items,
    // so a wrong size has to end the test here.
    ASSERT_EQ (published.size(), std::size (expected) + 1) << "and the finished notice";
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        EXPECT_EQ (published[i].currentItem, expected[i].item);
        EXPECT_FLOAT_EQ (published[i].progress, expected[i].progress) << expected[i].item;
        // An item is published before its probe: the first VST3 file, at index 2, shows 0 found,
        // and the last, at index 5, shows 3.
        EXPECT_EQ (published[i].foundCount, (int) (i < 2 ? 0 : i - 2)) << "each probe so far found one";
    }
    EXPECT_TRUE (published.back().finished);
}

TEST_F (ScanThreadTest, WithoutScannableFormatsOnlyTheStartAndEndAreLogged)
{
    juce::AudioPluginFormatManager none;
    // Needs no scripted discovery, since without a format there is nothing to search for.
    PluginListScanData empty {
        none, known, extraFolders, pedal, stopRequested, skipRequested, currentSkipped
    };
    const LogWatch log;
    {
        PluginListScanThread thread (empty, false, {});
        thread.startThread();
        ASSERT_TRUE (waitUntil ([&] { return empty.getProgress().finished; }, scanBoundMs));
    }
    EXPECT_EQ (log.messages(),
               juce::StringArray ({ "New plug-in scan started", "New plug-in scan finished" }));
}

TEST_F (ScanThreadTest, ASelectedRescanTriesTheFormatsThatHandleTheFile)
{
    struct Case
    {
        const char* what;
        juce::String file;
        bool blacklistedBefore;
        juce::StringArray probes;
        bool blacklistedAfter;
        juce::StringArray lines; // in order, among the test's log
    };
    // The outcome replaces the earlier blacklist state: a file that loads comes off, one without
    // types or without a fitting format goes on. A library inside a VST3 bundle is not a plug-in
    // of its own, so it is not probed and comes off as well.
    const Case cases[] = {
        { "a failed file that now loads",
          "/p/good.so",
          true,
          { "VST:/p/good.so" },
          false,
          { "Selected scan result: format=VST, file=/p/good.so, types=1, returned=true",
            "Selected plug-in scan finished: file=/p/good.so" } },
        { "a bundle",
          "/p/Good.vst3",
          false,
          { "VST3:/p/Good.vst3" },
          false,
          { "Selected scan result: format=VST3, file=/p/Good.vst3, types=1, returned=true" } },
        { "a file that gives no types",
          "/p/bad.so",
          false,
          { "VST:/p/bad.so" },
          true,
          { "Selected scan result: format=VST, file=/p/bad.so, types=0, returned=false",
            "Selected scan failed: file=/p/bad.so, reason=no plugin types found" } },
        { "a file no format handles",
          "/p/readme.txt",
          false,
          {},
          true,
          { "Selected scan failed: file=/p/readme.txt, reason=no compatible scan format recognized the file",
            "Selected scan failed: file=/p/readme.txt, reason=no plugin types found" } },
        { "a support library of a VST3",
          "/p/Lib.vst3/Contents/x86_64-linux/Lib.so",
          true,
          {},
          false,
          { "Selected scan skipped: VST3 support DLL; file=/p/Lib.vst3/Contents/x86_64-linux/Lib.so" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        known.clearBlacklistedFiles();
        scanner->probes.clear();
        scanner->pedals.clear();
        scanner->finishedCalls = 0;
        data.clearFinished();
        if (c.blacklistedBefore)
            known.addToBlacklist (c.file);

        const LogWatch log;
        // With a file selected, the full rescan flag does not widen the scan: the probes are those
        // of this one file.
        run (true, c.file);
        EXPECT_EQ (scanner->probes, c.probes);
        EXPECT_EQ (blacklist().contains (c.file), c.blacklistedAfter);
        for (const auto& pedalSeen : scanner->pedals)
            EXPECT_EQ (pedalSeen, "<none>") << "the pedal is never used";
        const auto messages = log.messages();
        int from = 0;
        for (const auto& line : c.lines)
        {
            const auto at = messages.indexOf (line, false, from);
            EXPECT_GE (at, 0) << line;
            // A line that was not found gives -1, and the maximum then keeps the search position
            // valid for the lines that follow. Starting again at the found line is enough, since
            // the lines within a case differ.
            from = juce::jmax (from, at);
        }
    }
}

TEST_F (ScanThreadTest, StopDuringASelectedRescanLeavesTheBlacklistAsItWas)
{
    // The file gives no types, which would normally blacklist it. As the stop comes during the
    // probe, that answer must not count, whether the file was listed before or not.
    scanner->onProbe = [this] { stopRequested = true; };
    for (const bool failedBefore : { true, false })
    {
        SCOPED_TRACE (failedBefore);
        known.clearBlacklistedFiles();
        if (failedBefore)
            known.addToBlacklist ("/p/bad.so");
        // The hook left the flag set in the round before, and a set flag would stop the next scan
        // from the start.
        stopRequested = false;
        scanner->finishedCalls = 0;
        data.clearFinished();
        run (true, "/p/bad.so");
        EXPECT_EQ (blacklist().contains ("/p/bad.so"), failedBefore);
    }
}

TEST (PluginListScan, ANewScanOverFixtureFoldersEndsWithTheExpectedKnownList)
{
    TemporaryFolder folder;
    ScopedEnvironment environment;
    // JUCE takes its default VST folders from VST_PATH, and its per-user folders lie under HOME.
    // Pointing both into the test's folder keeps plug-ins installed by the user out of the scan.
    environment.set ("VST_PATH", (folder / "no-defaults").getFullPathName().toRawUTF8());
    environment.set ("HOME", (folder / "home").getFullPathName().toRawUTF8());
    const auto fixtures = placeFixtures (folder / "plugins", { "Healthy", "Crashing", "Hanging", "Noisy" });

    BrowserState state;
    // The hanging fixture uses this time up in full, so it has to stay well below the bound for
    // the whole scan.
    state.probeTimeoutMs = 10000; // for the hanging plug-in
    state.extraFolders.add (folder / "plugins");
    // The fixtures come back in the order they were named: 0 is the healthy and 3 the noisy one, 1
    // and 2 are the crashing and the hanging one.
    juce::StringArray expectedKnown { fixtures[0], fixtures[3] };
#ifdef NODEWHARF_EFFECT_VST3_BUNDLE
    // The effect's VST3 is probed too, and its binary is no VST2 candidate.
    const juce::File bundle (NODEWHARF_EFFECT_VST3_BUNDLE);
    state.extraFolders.add (bundle.getParentDirectory());
    expectedKnown.add (bundle.getFullPathName());
#endif
    PluginListScanData data { state.formatManager,       state.knownList,     state.extraFolders,
                              folder / "scan-pedal.txt", state.stopRequested, state.skipRequested,
                              state.currentSkipped };
    {
        PluginListScanThread thread (data, false, {});
        thread.startThread();
        ASSERT_TRUE (waitUntil ([&] { return data.getProgress().finished; }, scanBoundMs));
    }

    // Only what lies in the test's folders counts: the system's VST3 folders are searched as well.
    const auto ours = [&] (const juce::String& file)
    { return file.startsWith (folder.get().getFullPathName()) || expectedKnown.contains (file); };
    juce::StringArray knownFiles, failedFiles;
    for (const auto& type : state.knownList.getTypes())
        if (ours (type.fileOrIdentifier))
            knownFiles.add (type.fileOrIdentifier);
    for (const auto& file : state.knownList.getBlacklistedFiles())
        if (ours (file))
            failedFiles.add (file);

    // Formats and folders decide the order in the known list, so both sides are sorted and just
    // their content is compared.
    knownFiles.sort (false);
    expectedKnown.sort (false);
    failedFiles.sort (false);
    EXPECT_EQ (knownFiles, expectedKnown);
    EXPECT_EQ (failedFiles, juce::StringArray (fixtures[1], fixtures[2]))
        << "the crashing and the hanging one";
    EXPECT_FALSE ((folder / "scan-pedal.txt").exists());
}
