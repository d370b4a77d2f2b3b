/*
 * Drives the plug-in list panel and the browser window on a real desktop, with scans that run
 * beside the message thread. Each test makes its own data folder first, so it is deleted last,
 * after the window that uses it. Clicks, scan results and message boxes arrive as messages, so a
 * test starts an action, pumps messages until a condition holds, and then compares rows, buttons
 * and callbacks. The tests that build a bare panel share one BrowserState with it by reference and
 * pointer, so that state has to outlive the panel.
 */
#include "hosting/BrowserStateFiles.h"
#include "hosting/panels/HostBrowser.h"
#include "hosting/panels/PluginListPanel.h"
#include "hosting/support/ScanTestSupport.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
// Each probe starts a worker; a crashing fixture costs a worker start more.
constexpr int scanBoundMs = 120000;

/** The VST2 files the scan is to probe: the healthy and the crashing fixture, and the Debian plug-ins the
    probe tests use when they are installed. */
juce::StringArray scanCandidates (const TemporaryFolder& folder)
{
    // The order counts: the healthy copy gets index 0 and the crashing one index 1, which the scan
    // test reads back as `candidates[1]`.
    auto files = placeFixtures (folder / "vst", { "Healthy", "Crashing" });
    // Installed plug-ins are appended after the fixtures, so the list holds two to four files
    // depending on the machine. Tests therefore compare with `candidates.size()` and not with a
    // fixed number.
    for (const char* real : { "/usr/lib/vst/Kars-vst.so", "/usr/lib/lxvst/DragonflyRoomReverb-vst.so" })
        if (juce::File (real).existsAsFile())
            files.add (real);
    return files;
}
} // namespace

TEST (PluginListPanelWindow, ScansThroughTheWorkerAndShowsFoundAndFailedFiles)
{
    TemporaryFolder data;
    const auto candidates = scanCandidates (data);
    BrowserState state;
    PluginListPanel panel (state.formatManager, state.knownList, state.extraFolders,
                           scanPedalFile (data.get()), &state.stopRequested, &state.skipRequested,
                           &state.currentSkipped, &state.probeTimeoutMs);
    // The system folders hold many more plug-ins than a test should wait for: the worker probes just these.
    panel.setFolderDiscovery (
        [candidates] (const juce::String& format, const juce::FileSearchPath&, std::function<bool()>, int)
        {
            PluginScan::DiscoveryResult result;
            // Discovery is asked once per format. Answering for "VST" alone keeps the same files
            // from being returned for a second format as well.
            if (format == "VST")
                result.candidates = candidates;
            return result;
        });
    int listChanges = 0;
    panel.onListChanged = [&] { ++listChanges; };
    panel.setSize (1000, 600);
    OnDesktop shown (panel);

    panel.startScan (false);
    // The scan is still under way when `startScan` returns, so nothing may be read from the rows
    // yet.
    EXPECT_TRUE (panel.isScanning());
    ASSERT_TRUE (pumpUntil ([&] { return ! panel.isScanning(); }, scanBoundMs));
    // The change callback may come after `isScanning` has turned false, so it gets a wait of its
    // own.
    ASSERT_TRUE (pumpUntil ([&] { return listChanges > 0; })) << "the scan changed no list";
    // One more round of messages lets a surplus notification arrive before the count is compared
    // with 1.
    pumpMessages();

    EXPECT_EQ (listChanges, 1);
    const auto& rows = panel.getVisibleRows();
    // Found and failed files both get a row. This also guards the `back()` below, as there are at
    // least two candidates.
    ASSERT_EQ ((int) rows.size(), candidates.size());
    const auto& failed = rows.back();
    EXPECT_TRUE (failed.failed);
    EXPECT_EQ (failed.name, "NodewharfFixtureCrashing");
    EXPECT_EQ (failed.fileOrIdentifier, candidates[1]);
    // The last row is the failed one and is left out. Writing `i + 1 < size` avoids the unsigned
    // wrap that `size - 1` would give for an empty list.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
    {
        EXPECT_FALSE (rows[i].failed) << rows[i].name;
        // The panel shows "VST2" for the format that discovery and plug-in descriptions call
        // "VST".
        EXPECT_EQ (rows[i].format, "VST2");
    }
    // With the two fixtures alone the text starts "1 plugin(s) found,  1 "; with both installed
    // plug-ins it starts "3 plugin(s) found,  1 ".
    EXPECT_TRUE (
        panel.getSummaryText().startsWith (juce::String (candidates.size() - 1) + " plugin(s) found,  1 "))
        << panel.getSummaryText();
    // A scan that ran to its end leaves no pedal file, even though one of its files crashed.
    EXPECT_FALSE (scanPedalFile (data.get()).exists());

    const auto shot = captureScreen (panel.getScreenBounds(), "plugin-list-scanned");
    EXPECT_TRUE (shot.existsAsFile());

    // A new scan passes over the failed file and the found ones: nothing is probed again.
    panel.startScan (false);
    ASSERT_TRUE (pumpUntil ([&] { return ! panel.isScanning(); }, scanBoundMs));
    EXPECT_EQ ((int) panel.getVisibleRows().size(), candidates.size());
    EXPECT_TRUE (panel.getVisibleRows().back().failed);
}

TEST (HostBrowserWindow, ScansFirstOnlyWhenTheListIsEmpty)
{
    struct Case
    {
        const char* what;
        bool blacklistOnly;
        bool scans;
    };
    // A list that holds only failed files counts as filled: the first case scans on opening, the
    // second does not.
    const Case cases[] = { { "no plugins.xml", false, true }, { "only failed files", true, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh folder for each case, so the list saved by one is not found by another.
        TemporaryFolder data;
        if (c.blacklistOnly)
        {
            BrowserState saved;
            saved.knownList.addToBlacklist ("/broken/Crasher.so");
            saveKnownList (saved, data.get());
        }
        // Deleting the browser mid-scan stops the scan and waits for its thread.
        HostBrowser browser ({}, {}, data.get());
        // No messages are pumped before this check, so the scan has to be started by the
        // constructor itself.
        EXPECT_EQ (browser.getPluginList().isScanning(), c.scans);
    }
}

TEST (HostBrowserWindow, AChoiceReachesTheOpenerBeforeTheBrowserHides)
{
    TemporaryFolder data;
    {
        // The list must be on disk before the browser is built. Its one entry also keeps the
        // browser from starting a scan.
        BrowserState saved;
        juce::PluginDescription d;
        d.name = "Room Reverb";
        d.pluginFormatName = "VST";
        d.fileOrIdentifier = "/plugins/Room Reverb.so";
        saved.knownList.addType (d);
        saveKnownList (saved, data.get());
    }
    juce::StringArray chosen;
    bool visibleAtChoice = false;
    // The callback needs the browser, which does not exist yet when the lambda is written. The
    // pointer is filled in right after construction, before a row is loaded.
    HostBrowser* opened = nullptr;
    HostBrowser browser (
        [&] (const juce::PluginDescription& d)
        {
            chosen.add (d.name);
            visibleAtChoice = opened->isVisible();
        },
        {}, data.get());
    opened = &browser;
    EXPECT_FALSE (browser.getPluginList().isScanning());
    OnDesktop shown (browser);
    browser.getPluginList().loadRow (0);
    // `loadRow` does not call the opener directly; the choice arrives only once messages are
    // pumped.
    EXPECT_TRUE (chosen.isEmpty());
    ASSERT_TRUE (pumpUntil ([&] { return ! chosen.isEmpty(); }));
    EXPECT_EQ (chosen, juce::StringArray ({ "Room Reverb" }));
    // The flag was taken inside the callback, while the next check looks after it. Together they
    // fix the order: first the opener hears of the choice, then the window hides.
    EXPECT_TRUE (visibleAtChoice);
    EXPECT_FALSE (browser.isVisible());
}

namespace
{
// Looks through direct children only and returns the first button with exactly this text, or null
// when there is none.
juce::Button* findButton (juce::Component& panel, const juce::String& text)
{
    for (auto* child : panel.getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == text)
            return b;
    return nullptr;
}
} // namespace

TEST (PluginListPanelWindow, SkipAndStopReachARunningScan)
{
    TemporaryFolder data;
    BrowserState state;
    // This entry gives the panel one failed row, which the last part of the test selects and scans
    // again.
    state.knownList.addToBlacklist ("/missing/Gone.so");
    PluginListPanel panel (state.formatManager, state.knownList, state.extraFolders,
                           scanPedalFile (data.get()), &state.stopRequested, &state.skipRequested,
                           &state.currentSkipped, &state.probeTimeoutMs);
    // Discovery blocks while the test goes on pumping messages, so the two run on different
    // threads and `discovered` needs a lock.
    std::mutex lock;
    juce::StringArray discovered;
    // Each discovery waits until the scan gives it up.
    panel.setFolderDiscovery (
        [&] (const juce::String& format, const juce::FileSearchPath&, std::function<bool()> cancel, int)
        {
            {
                // The guard ends with this inner block, before the wait below. Held any longer, it
                // would block `discoveries()` on the test's thread, which then could never click
                // the button that ends the wait.
                const std::lock_guard<std::mutex> guard (lock);
                discovered.add (format);
            }
            while (! cancel())
                juce::Thread::sleep (5);
            return PluginScan::DiscoveryResult { PluginScan::DiscoveryResult::cancelled, {}, {}, {} };
        });
    // Returns a copy made under the lock, so the caller can compare it while the scan adds further
    // formats.
    const auto discoveries = [&]
    {
        const std::lock_guard<std::mutex> guard (lock);
        return discovered;
    };
    panel.setSize (1000, 600);
    OnDesktop shown (panel);

    panel.startScan (false);
    auto* skip = findButton (panel, "Skip Current");
    auto* stop = findButton (panel, "Stop");
    ASSERT_TRUE (skip != nullptr && stop != nullptr);
    EXPECT_TRUE (skip->isVisible() && skip->isEnabled());
    EXPECT_FALSE (findButton (panel, "Scan New")->isEnabled());
    // Waits until the first discovery has really begun, so that the click meets a running one.
    ASSERT_TRUE (pumpUntil ([&] { return discoveries().size() == 1; }));
    // Skip gives up the "VST" discovery only. The scan moves on to "VST3", which brings the count
    // from 1 to 2.
    skip->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return discoveries().size() == 2; }));
    EXPECT_EQ (discoveries(), juce::StringArray ({ "VST", "VST3" }));
    // Stop ends the second discovery and the whole scan with it.
    stop->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! panel.isScanning(); }));
    EXPECT_FALSE (skip->isVisible());
    EXPECT_TRUE (findButton (panel, "Scan New")->isEnabled());

    // The failed file alone, with the longer time-out: it still fails.
    panel.getTable().selectRow (0);
    // Both discoveries were cancelled without candidates, so the failed file is the only row and
    // has index 0.
    panel.rescanSelected();
    EXPECT_TRUE (panel.isScanning());
    // The longer time-out is in the shared state as soon as `rescanSelected` returns, without
    // pumping.
    EXPECT_EQ (state.probeTimeoutMs.load(), 150000);
    EXPECT_FALSE (findButton (panel, "Load Selected")->isEnabled());
    ASSERT_TRUE (pumpUntil ([&] { return ! panel.isScanning(); }, scanBoundMs));
    ASSERT_EQ (panel.getVisibleRows().size(), 1u);
    EXPECT_TRUE (panel.getVisibleRows()[0].failed);
}

TEST (PluginListPanelWindow, ClearListAsksFirstAndEmptiesTheListOnlyOnOk)
{
    TemporaryFolder data;
    BrowserState state;
    juce::PluginDescription d;
    d.name = "Room Reverb";
    d.pluginFormatName = "VST";
    d.fileOrIdentifier = "/plugins/Room Reverb.so";
    state.knownList.addType (d);
    state.knownList.addToBlacklist ("/broken/Crasher.so");
    PluginListPanel panel (state.formatManager, state.knownList, state.extraFolders,
                           scanPedalFile (data.get()), &state.stopRequested, &state.skipRequested,
                           &state.currentSkipped, &state.probeTimeoutMs);
    int listChanges = 0;
    panel.onListChanged = [&] { ++listChanges; };
    panel.setSize (1000, 600);
    OnDesktop shown (panel);

    // Cancel (0) has to come first, as OK (1) leaves nothing to keep. After 0 there are two rows
    // and no change, after 1 no rows and one change, so the change count equals the answer.
    for (const int answer : { 0, 1 })
    {
        SCOPED_TRACE (answer);
        findButton (panel, "Clear List")->triggerClick();
        // The click is only posted, so the box opens while messages are pumped.
        ASSERT_TRUE (pumpUntil (
            [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
        auto* box = dynamic_cast<juce::AlertWindow*> (
            juce::ModalComponentManager::getInstance()->getModalComponent (0));
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Clear plugin list?");
        // Turns null when the box is deleted, which is how the wait below notices that it has
        // gone.
        juce::Component::SafePointer<juce::Component> answered (box);
        box->exitModalState (answer);
        // The box goes once its callback ran.
        ASSERT_TRUE (pumpUntil ([&answered] { return answered == nullptr; }));
        EXPECT_EQ (panel.getVisibleRows().size(), answer == 1 ? 0u : 2u);
        EXPECT_EQ (listChanges, answer);
    }
    // With no failed files left, the summary drops its second part.
    EXPECT_EQ (panel.getSummaryText(), "0 plugin(s) found.");
    EXPECT_TRUE (state.knownList.getBlacklistedFiles().isEmpty());
}

TEST (HostBrowserWindow, LoadPluginFileHandsOverTheFirstPluginOrSaysNothingWasFound)
{
    TemporaryFolder data;
    const auto files = placeFixtures (data / "vst", { "Healthy", "Crashing" });
    BrowserOptions options;
    // The data folder is empty, so the browser would otherwise start a scan of its own on opening.
    options.autoScan = false;
    juce::StringArray chosen;
    HostBrowser browser ([&] (const juce::PluginDescription& d) { chosen.add (d.fileOrIdentifier); }, options,
                         data.get());
    OnDesktop shown (browser);

    browser.loadChosenFile (juce::File (files[0]));
    // The list is locked while the chosen file is probed, and open again once the result is in.
    EXPECT_FALSE (browser.getPluginList().isEnabled());
    ASSERT_TRUE (pumpUntil ([&] { return ! chosen.isEmpty(); }, scanBoundMs));
    EXPECT_EQ (chosen, juce::StringArray ({ files[0] }));
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (browser.getPluginList().isEnabled());
    // The found plug-in is also written to the list on disk, not just handed to the opener.
    EXPECT_TRUE (knownListFile (data.get()).loadFileAsString().contains ("NodewharfFixtureHealthy"));

    // The first choice hid the browser; it is shown again so that the check after the failure
    // means something.
    browser.setVisible (true);
    browser.loadChosenFile (juce::File (files[1]));
    ASSERT_TRUE (pumpUntil (
        [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }, scanBoundMs));
    auto* box =
        dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Host");
    juce::Component::SafePointer<juce::Component> answered (box);
    box->exitModalState (0);
    ASSERT_TRUE (pumpUntil ([&answered] { return answered == nullptr; }));
    // The crashing file adds no choice: the count stays at 1 and the browser stays open.
    EXPECT_EQ (chosen.size(), 1);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (browser.getPluginList().isEnabled());
    // Both files are listed now, with the failed one after the found one.
    ASSERT_EQ (browser.getPluginList().getVisibleRows().size(), 2u);
    EXPECT_TRUE (browser.getPluginList().getVisibleRows()[1].failed);
}
