/*
 * Puts the plug-in list panel and the host browser on a desktop and drives them by pumping
 * messages. The panel test runs a full scan through real workers, with folder discovery replaced
 * by a fixed list of files, then scans again to see what is passed over. The browser tests save a
 * list into a temporary data folder before they construct the browser, since its content decides
 * whether a scan starts on opening.
 */
#include "hosting/BrowserStateFiles.h"
#include "hosting/HostBrowser.h"
#include "hosting/PluginListPanel.h"
#include "hosting/support/ScanTestSupport.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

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
    // The crashing fixture must stay second: the scan test compares the failed row with
    // candidates[1]. Installed plug-ins are therefore added behind the fixtures.
    auto files = placeFixtures (folder / "vst", { "Healthy", "Crashing" });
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
    // The panel works on the state through references and pointers, so the state is declared first
    // and destroyed last.
    PluginListPanel panel (state.formatManager, state.knownList, state.extraFolders,
                           scanPedalFile (data.get()), &state.stopRequested, &state.skipRequested,
                           &state.currentSkipped, &state.probeTimeoutMs);
    // The system folders hold many more plug-ins than a test should wait for: the worker probes just these.
    panel.setFolderDiscovery (
        [candidates] (const juce::String& format, const juce::FileSearchPath&, std::function<bool()>, int)
        {
            PluginScan::DiscoveryResult result;
            // Other formats get a result without candidates, so the row count can equal the number
            // of files listed here.
            if (format == "VST")
                result.candidates = candidates;
            return result;
        });
    int listChanges = 0;
    panel.onListChanged = [&] { ++listChanges; };
    panel.setSize (1000, 600);
    OnDesktop shown (panel);

    panel.startScan (false);
    EXPECT_TRUE (panel.isScanning());
    ASSERT_TRUE (pumpUntil ([&] { return ! panel.isScanning(); }, scanBoundMs));
    // Gives messages still queued at the end of the scan time to arrive, so that a second change
    // notice would be counted below.
    pumpMessages (200);

    EXPECT_EQ (listChanges, 1);
    const auto& rows = panel.getVisibleRows();
    ASSERT_EQ ((int) rows.size(), candidates.size());
    const auto& failed = rows.back();
    EXPECT_TRUE (failed.failed);
    EXPECT_EQ (failed.name, "NodewharfFixtureCrashing");
    EXPECT_EQ (failed.fileOrIdentifier, candidates[1]);
    // Leaves out the last row, the failed one. The rows show the format as VST2, while the scan
    // itself knows it by JUCE's name, VST.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
    {
        EXPECT_FALSE (rows[i].failed) << rows[i].name;
        EXPECT_EQ (rows[i].format, "VST2");
    }
    // One candidate fails and the rest are found: with the two fixtures alone the text starts with
    // 1 found and 1 failed, with both installed plug-ins with 3 and 1.
    EXPECT_TRUE (
        panel.getSummaryText().startsWith (juce::String (candidates.size() - 1) + " plugin(s) found,  1 "))
        << panel.getSummaryText();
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
    // A list that holds nothing but failures still counts as the result of a scan, so opening the
    // browser does not probe again.
    const Case cases[] = { { "no plugins.xml", false, true }, { "only failed files", true, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryFolder data;
        if (c.blacklistOnly)
        {
            BrowserState saved;
            saved.knownList.addToBlacklist ("/broken/Crasher.so");
            saveKnownList (saved, data.get());
        }
        // Deleting the browser mid-scan stops the scan and waits for its thread.
        HostBrowser browser ({}, {}, data.get());
        // No messages are pumped before this check, so the scan has to start within the
        // constructor.
        EXPECT_EQ (browser.getPluginList().isScanning(), c.scans);
    }
}

TEST (HostBrowserWindow, AChoiceReachesTheOpenerBeforeTheBrowserHides)
{
    TemporaryFolder data;
    {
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
    // The callback is handed over before the browser exists, so it reaches the browser through
    // this pointer, which is set before a row is loaded.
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
    // loadRow does not call back at once; the choice arrives when messages are pumped.
    EXPECT_TRUE (chosen.isEmpty());
    ASSERT_TRUE (pumpUntil ([&] { return ! chosen.isEmpty(); }));
    EXPECT_EQ (chosen, juce::StringArray ({ "Room Reverb" }));
    EXPECT_TRUE (visibleAtChoice);
    // Checked without more pumping: the browser must be hidden by the time the wait for the choice
    // returns.
    EXPECT_FALSE (browser.isVisible());
}
