/*
 * Follows a plug-in list from raw entries to the painted panel. Known types and failed files
 * become rows, a filter drops some, a sort orders the rest, and a summary counts them; these steps
 * are tested as plain functions first. The state files are then written and read back in a
 * temporary folder, including a broken list and a state that must not persist. The last tests put
 * the same sample list under a real panel and check selection, loading, painting and layout.
 * Expected names and counts throughout rest on the three found and two failed samples.
 */
#include "hosting/BrowserStateFiles.h"
#include "hosting/panels/PluginListPanel.h"
#include "hosting/panels/PluginListStyle.h"
#include "hosting/support/ScanTestSupport.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
// The file path is made from name and format, and both ids from the path: "Synth 9" as VST3
// becomes /plugins/Synth 9.vst3. A known list treats descriptions with the same file and ids as
// one plug-in, so samples need different names or formats to be counted separately.
juce::PluginDescription plugin (const juce::String& name, const juce::String& format, bool instrument,
                                const juce::String& version = "1.0", const juce::String& company = "Maker")
{
    juce::PluginDescription d;
    d.name = name;
    d.pluginFormatName = format;
    d.isInstrument = instrument;
    d.version = version;
    d.manufacturerName = company;
    d.fileOrIdentifier = "/plugins/" + name + (format == "VST3" ? ".vst3" : ".so");
    d.uniqueId = d.deprecatedUid = d.fileOrIdentifier.hashCode();
    return d;
}

/** A known list of three found plug-ins and two failed files. */
void addSamples (juce::KnownPluginList& list)
{
    // The samples differ where the tests need it: 10 against 9 for natural order, a missing
    // version on Synth 9, two plug-ins sharing a company, and one effect among instruments. Of the
    // failed files one has an extension that tells its format and one has not.
    list.addType (plugin ("Synth 10", "VST", true, "2.0", "Acme"));
    list.addType (plugin ("Synth 9", "VST3", true, "", "Bolt"));
    list.addType (plugin ("Room Reverb", "VST", false, "1.5", "Acme"));
    list.addToBlacklist ("/broken/Crasher.vst3");
    list.addToBlacklist ("/broken/Other.dll");
}

// Keeps the order of the rows, so comparing the result checks both the filter and the sort.
juce::StringArray names (const std::vector<PluginListRow>& rows)
{
    juce::StringArray result;
    for (const auto& row : rows)
        result.add (row.name);
    return result;
}
} // namespace

TEST (PluginListRows, FailedEntriesAreNamedAndGivenAFormat)
{
    struct Case
    {
        const char* entry;
        const char* name;
        const char* format;
    };
    // The name is the last path part without its extension, for either kind of slash, but a file
    // inside a .vst3 bundle still counts as VST3, whatever the case of the bundle's extension. A
    // leading dot starts a name, not an extension, so .hidden stays whole. Extensions such as .so
    // and .dll do not settle the format and give a question mark.
    const Case cases[] = {
        { "/usr/lib/vst/Crasher.so", "Crasher", "?" },
        { "C:\\Plugins\\Old.dll", "Old", "?" },
        { "/x/Thing.vst3", "Thing", "VST3" },
        { "/x/Bundle.VST3/Contents/x86_64-linux/Bundle.so", "Bundle", "VST3" },
        { "/x/Legacy.vst", "Legacy", "VST2" },
        { "AudioUnit:Synths/aumu,abcd,Maker", "aumu,abcd,Maker", "AU" },
        { "/x/.hidden", ".hidden", "?" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entry);
        EXPECT_EQ (failedEntryDisplayName (c.entry), juce::String (c.name));
        EXPECT_EQ (failedEntryFormat (c.entry), juce::String (c.format));
    }
}

TEST (PluginListRows, BuildsFoundRowsThenFailedRows)
{
    juce::KnownPluginList list;
    addSamples (list);
    const auto rows = buildPluginListRows (list);
    ASSERT_EQ (rows.size(), 5u);
    // The found rows come first, and each is checked against the description it carries, so the
    // test does not depend on the order of the known list. The format named VST is shown as VST2.
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& d = rows[i].description;
        EXPECT_EQ (rows[i].format, d.pluginFormatName == "VST" ? "VST2" : "VST3");
        EXPECT_EQ (rows[i].typeText, d.isInstrument ? "Instrument" : "Effect");
        EXPECT_EQ (rows[i].name, d.name);
        EXPECT_FALSE (rows[i].failed);
    }
    EXPECT_TRUE (rows[3].failed);
    EXPECT_EQ (rows[3].name, "Crasher");
    EXPECT_EQ (rows[3].format, "VST3");
    EXPECT_EQ (rows[4].fileOrIdentifier, "/broken/Other.dll");
    // A failed file was never described, so whether it is an instrument or an effect is unknown
    // and the text stays empty.
    EXPECT_TRUE (rows[4].typeText.isEmpty());
}

TEST (PluginListRows, FilterAndSortTable)
{
    struct Case
    {
        const char* what;
        PluginListFilter filter;
        int column;
        bool forwards;
        juce::StringArray expected;
    };
    // A default filter lets every row through. Each variant copies it, and must clear the matching
    // "all" flag before its own flag narrows anything.
    PluginListFilter all;
    auto search = all;
    search.search = "  acme ";
    auto instruments = all;
    instruments.allTypes = false;
    instruments.instruments = true;
    auto effects = all;
    effects.allTypes = false;
    effects.effects = true;
    auto vst3 = all;
    vst3.allFormats = false;
    vst3.vst3 = true;
    auto vst2 = all;
    vst2.allFormats = false;
    vst2.vst2 = true;
    // Failed rows stay behind the found ones in both directions, yet keep to the direction among
    // themselves: backwards, Other comes before Crasher. Version order backwards runs 2.0, 1.5,
    // then the empty version of Synth 9. By company, the two Acme plug-ins tie and fall back to
    // their names, ahead of Bolt. A type filter drops failed rows because they have no type, while
    // a format filter keeps those whose extension tells the format.
    const Case cases[] = {
        { "natural name order, failed last",
          all,
          nameColumn,
          true,
          { "Room Reverb", "Synth 9", "Synth 10", "Crasher", "Other" } },
        { "reversed name order keeps failed last",
          all,
          nameColumn,
          false,
          { "Synth 10", "Synth 9", "Room Reverb", "Other", "Crasher" } },
        { "version descending, failed last",
          all,
          versionColumn,
          false,
          { "Synth 10", "Room Reverb", "Synth 9", "Other", "Crasher" } },
        { "company, then name",
          all,
          companyColumn,
          true,
          { "Room Reverb", "Synth 10", "Synth 9", "Crasher", "Other" } },
        { "search is trimmed and ignores case", search, nameColumn, true, { "Room Reverb", "Synth 10" } },
        { "instruments hide failed rows", instruments, nameColumn, true, { "Synth 9", "Synth 10" } },
        { "effects", effects, nameColumn, true, { "Room Reverb" } },
        { "VST3 keeps a failed .vst3", vst3, nameColumn, true, { "Synth 9", "Crasher" } },
        { "a failed .dll shows only under all formats",
          vst2,
          nameColumn,
          true,
          { "Room Reverb", "Synth 10" } },
    };
    juce::KnownPluginList list;
    addSamples (list);
    const auto rows = buildPluginListRows (list);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<PluginListRow> visible;
        // Filters from the full rows for every case, so no case sees what an earlier one removed
        // or reordered.
        for (const auto& row : rows)
            if (passesPluginListFilter (row, c.filter))
                visible.push_back (row);
        sortPluginListRows (visible, c.column, c.forwards);
        EXPECT_EQ (names (visible), c.expected);
    }
}

TEST (PluginListRows, SummaryCountsFoundFailedAndShown)
{
    EXPECT_EQ (pluginListSummary (0, 0, 0), "0 plugin(s) found.");
    // The count of shown rows is left out when it equals found plus failed, here 3 + 2 = 5. With 1
    // shown it is added.
    EXPECT_EQ (pluginListSummary (3, 2, 5), "3 plugin(s) found,  2 plug-in(s) skipped or unavailable.");
    EXPECT_EQ (pluginListSummary (3, 2, 1),
               "3 plugin(s) found,  2 plug-in(s) skipped or unavailable   (1 shown).");
}

TEST (BrowserStateFiles, ListAndFoldersSurviveARoundTrip)
{
    TemporaryFolder data;
    const auto plainFolder = (data / "plain").getFullPathName();
    const auto oddFolder = (data / "odd;name").getFullPathName();
    // The quotes keep the semicolon in odd;name from splitting that path in two. The empty and
    // blank entries at the end must be dropped on loading, which leaves two folders.
    scanFoldersFile (data.get()).replaceWithText (plainFolder + ";\"" + oddFolder + "\";;   ");
    {
        // The scope ends the first state before the second loads, so what is loaded can come only
        // from the files.
        BrowserState state;
        addSamples (state.knownList);
        saveKnownList (state, data.get());
    }
    BrowserState loaded;
    loadBrowserState (loaded, {}, data.get());
    EXPECT_EQ (loaded.knownList.getNumTypes(), 3);
    EXPECT_EQ (loaded.knownList.getBlacklistedFiles(),
               juce::StringArray ({ "/broken/Crasher.vst3", "/broken/Other.dll" }));
    ASSERT_EQ (loaded.extraFolders.getNumPaths(), 2);
    EXPECT_EQ (loaded.extraFolders[1].getFullPathName(), oddFolder);

    // Written back, the list has lost its empty entries, and only the path that contains a
    // semicolon is quoted.
    saveScanFolders (loaded, data.get());
    EXPECT_EQ (scanFoldersFile (data.get()).loadFileAsString(), plainFolder + ";\"" + oddFolder + "\"");
    const auto xml = knownListFile (data.get()).loadFileAsString();
    EXPECT_TRUE (xml.startsWith ("<?xml"));
    EXPECT_TRUE (xml.contains ("KNOWNPLUGINS"));
}

TEST (BrowserStateFiles, MissingOrBrokenFilesGiveAnEmptyState)
{
    TemporaryFolder data;
    const auto file = knownListFile (data.get());
    file.replaceWithText ("not xml <");
    BrowserOptions options;
    options.initialTypes.add (plugin ("Given", "VST3", false));

    // A state that does not persist neither reads nor writes the files.
    BrowserState transient;
    // With persistence off the broken file must stay exactly as it was. This runs first, because
    // the load with persistence on moves the file away.
    options.persist = false;
    loadBrowserState (transient, options, data.get());
    saveKnownList (transient, data.get());
    EXPECT_EQ (file.loadFileAsString(), "not xml <");

    BrowserState state;
    options.persist = true;
    loadBrowserState (state, options, data.get());
    // The one type is the initial one from the options: it is added even though the list file
    // could not be read.
    EXPECT_EQ (state.knownList.getNumTypes(), 1);
    EXPECT_EQ (state.extraFolders.getNumPaths(), 0);
    // An unreadable list is set aside under another name with its content kept, so a later save
    // cannot overwrite it.
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (file.getSiblingFile ("plugins.xml.unreadable").loadFileAsString(), "not xml <");
}

namespace
{
/** A plug-in list over its own state, sized as the library panel shows it. */
struct PanelTest : ::testing::Test
{
    // The panel is given the addresses of several of the state's members, so the state must
    // outlive it; being declared before the panel, it is destroyed after it. The samples go in
    // first, so the panel is built over a filled list.
    PanelTest()
    {
        addSamples (state.knownList);
        panel = std::make_unique<PluginListPanel> (
            state.formatManager, state.knownList, state.extraFolders, scanPedalFile (data.get()),
            &state.stopRequested, &state.skipRequested, &state.currentSkipped, &state.probeTimeoutMs);
        panel->setSize (980, 560);
    }

    // Gives the index among the rows now shown, or -1 when the name is filtered out. Ask again
    // after each filter or sort, since the index moves.
    int rowOf (const juce::String& name) const
    {
        const auto& rows = panel->getVisibleRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return (int) i;
        return -1;
    }

    // Searches the panel's direct children only, by exact text, and gives null when none matches.
    juce::Button* button (const juce::String& text)
    {
        for (auto* child : panel->getChildren())
            if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == text)
                return b;
        return nullptr;
    }

    TemporaryFolder data;
    BrowserState state;
    std::unique_ptr<PluginListPanel> panel;
};
} // namespace

TEST_F (PanelTest, SelectionSurvivesARefilterAndLoadingSkipsFailedRows)
{
    EXPECT_EQ (panel->getSummaryText(), "3 plugin(s) found,  2 plug-in(s) skipped or unavailable.");
    juce::StringArray loaded;
    panel->onLoadPlugin = [&loaded] (const juce::PluginDescription& d) { loaded.add (d.name); };

    panel->getTable().selectRow (rowOf ("Synth 10"));
    ASSERT_NE (button ("Load Selected"), nullptr);
    EXPECT_TRUE (button ("Load Selected")->isEnabled());
    // The field tells of its changes asynchronously; the list reads the field.
    panel->getSearchField().setText ("synth", juce::dontSendNotification);
    panel->applyFilterAndSort();
    EXPECT_EQ (panel->getVisibleRows().size(), 2u);
    // The selection follows the plug-in, not the row number. In name order Synth 10 is row 2, and
    // becomes row 1 once Room Reverb is hidden.
    EXPECT_EQ (panel->getTable().getSelectedRow(), rowOf ("Synth 10"));
    EXPECT_EQ (panel->getSummaryText(),
               "3 plugin(s) found,  2 plug-in(s) skipped or unavailable   (2 shown).");
    panel->getSearchField().setText ("reverb", juce::dontSendNotification);
    panel->applyFilterAndSort();
    // A selected plug-in that the filter hides is deselected, not replaced by the row that took
    // its place.
    EXPECT_EQ (panel->getTable().getSelectedRow(), -1);

    panel->getSearchField().clear();
    panel->applyFilterAndSort();
    panel->getTable().selectRow (rowOf ("Crasher"));
    // A failed file has no description to load, but it can be scanned again, so only the second
    // button is enabled.
    EXPECT_FALSE (button ("Load Selected")->isEnabled());
    EXPECT_TRUE (button ("Rescan Selected")->isEnabled());
    // Three attempts, one load: the failed row is ignored, Synth 9 reaches the callback, and Synth
    // 10 is refused because loading has been switched off by then.
    panel->loadRow (rowOf ("Crasher"));
    panel->loadRow (rowOf ("Synth 9"));
    panel->loadingEnabled = false;
    panel->loadRow (rowOf ("Synth 10"));
    EXPECT_EQ (loaded, juce::StringArray ({ "Synth 9" }));
}

TEST_F (PanelTest, PaintsFoundAndFailedRowsAsTheyAre)
{
    auto recording = RecordingGraphicsContext::record (*panel);
    const auto& rows = panel->getVisibleRows();
    // The last row must be a failed one, and it is the source of the question mark looked for
    // below, since a .dll does not tell its format.
    ASSERT_EQ (rows.back().name, "Other");
    for (const char* text : { "Plugins", "Synth 10", "Crasher", "Found", "Failed", "VST2", "VST3", "?",
                              "Additional scan folders", "Instrument", "Effect" })
        EXPECT_NE (recording->findText (text), nullptr) << text << "\n" << recording->describe();

    // The failed rows' texts are dimmed and their status dots red; the found rows' dots green.
    const auto* crasher = recording->findText ("Crasher");
    ASSERT_NE (crasher, nullptr);
    EXPECT_EQ (crasher->colour, ui::palette::pluginList::secondaryText.withAlpha ((juce::uint8) 178));
    EXPECT_EQ (recording->findText ("Synth 10")->colour, ui::palette::pluginList::primaryText);
    // One dot is filled per row, so the counts match the samples: two failed, three found.
    EXPECT_EQ (
        recording->fillsOfColour (ui::palette::pluginList::failed.withAlpha ((juce::uint8) 178)).size(), 2u);
    EXPECT_EQ (recording->fillsOfColour (ui::palette::pluginList::found).size(), 3u);

    // Synth 9 has no version: an em dash stands in its cell, on its row.
    const auto* synth9 = recording->findText ("Synth 9");
    ASSERT_NE (synth9, nullptr);
    bool dashOnRow = false;
    // A dash somewhere on the panel is not enough: its centre must lie within 2 pixels of the
    // height of Synth 9's name, which ties it to that row.
    for (const auto* text : recording->texts())
        dashOnRow |= text->text == juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94"))
                     && std::abs (text->bounds.getCentreY() - synth9->bounds.getCentreY()) < 2.0f;
    EXPECT_TRUE (dashOnRow);
}

TEST (PluginListStyle, BadgeIsCutToTheCellAndFilterGroupsMakeWay)
{
    RecordingGraphicsContext context (200, 34);
    juce::Graphics g (context);
    paintBadge (g, "A very long badge text indeed", ui::palette::pluginList::vst3Badge, 60, 34);
    // The badge's background is its colour at 15 percent alpha, which is how its fill is told from
    // other drawing.
    const auto fills = context.fillsOfColour (scaledAlpha (ui::palette::pluginList::vst3Badge, 0.15f));
    ASSERT_EQ (fills.size(), 1u);
    EXPECT_FLOAT_EQ (fills[0]->bounds.getX(), 8.0f);
    // The text would need more room than the cell has. The badge starts at 8 and is held to 48, so
    // it ends at 56, 4 short of the cell's width of 60.
    EXPECT_FLOAT_EQ (fills[0]->bounds.getWidth(), 48.0f);
    // 255 × 0.7 is 178.5, which must come out rounded up to 179.
    EXPECT_EQ (scaledAlpha (juce::Colour (0xff00ff00), 0.7f).getAlpha(), 179);
}

TEST_F (PanelTest, NarrowPanelsDropTheFormatFilters)
{
    ASSERT_NE (button ("VST2"), nullptr);
    EXPECT_TRUE (button ("VST2")->isVisible());
    EXPECT_EQ (button ("All Formats")->getWidth(), 100);
    // 170 search, 60 title and 20 of gaps leave 272 for the groups: too little for the format group.
    panel->setSize (170 + 60 + 20 + 272, 560);
    EXPECT_FALSE (button ("VST2")->isVisible());
    // Only the format group gives way at this width; the type filters stay usable.
    EXPECT_TRUE (button ("Effects")->isVisible());
}
