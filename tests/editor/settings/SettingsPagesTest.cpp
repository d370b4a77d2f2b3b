/*
 * Builds the MPE, tuning and cables pages as popup menus and inspects them without showing them.
 * The helpers turn a menu into lists of rows and ticks or look up one item by its path, and the
 * tests then call that item's action directly, as a click would. What a click hands on is caught
 * in local variables by the callbacks given to the page. One further test works on real folders in
 * the temporary directory.
 */
#include "editor/settings/CablesSettingsPage.h"
#include "editor/settings/MpeSettingsPage.h"
#include "editor/settings/TuningSettingsPage.h"
#include "support/RecordingOpener.h"

#include <gtest/gtest.h>

using namespace nodewharf;
using namespace nodewharf::ui;

namespace
{
/** One row of a page as the side panel would show it. */
struct Row
{
    juce::String text;
    bool ticked, enabled, header, separator, subMenu;
};

// Reads one level only, as the iterator doesn't descend by default. A sub-menu counts as one row,
// and its contents need a call of their own on item.subMenu.
std::vector<Row> rowsOf (const juce::PopupMenu& page)
{
    std::vector<Row> rows;
    for (juce::PopupMenu::MenuItemIterator it (page); it.next();)
    {
        const auto& item = it.getItem();
        rows.push_back ({ item.text, item.isTicked, item.isEnabled, item.isSectionHeader, item.isSeparator,
                          item.subMenu != nullptr });
    }
    return rows;
}

// A separator has no text, so it is written as "--". One list then checks the rows and the places
// where groups break.
juce::StringArray textsOf (const juce::PopupMenu& page)
{
    juce::StringArray texts;
    for (const auto& row : rowsOf (page))
        texts.add (row.separator ? "--" : row.text);
    return texts;
}

/** The item at `path` (sub-menu titles, then the item's text), or null. */
const juce::PopupMenu::Item* find (const juce::PopupMenu& page, juce::StringArray path)
{
    // The path is a copy because each level removes its first title. The first item whose text
    // matches decides: if it has no sub-menu, the result is null even when a later item bears the
    // same text. The pointer returned, and the sub-menus reached through it, belong to the page
    // and are valid only while it lives.
    for (juce::PopupMenu::MenuItemIterator it (page); it.next();)
    {
        const auto& item = it.getItem();
        if (item.text != path[0])
            continue;
        if (path.size() == 1)
            return &item;
        path.remove (0);
        return item.subMenu != nullptr ? find (*item.subMenu, path) : nullptr;
    }
    return nullptr;
}

// Ticks inside sub-menus are not seen, so an empty result speaks for this level alone.
juce::StringArray tickedIn (const juce::PopupMenu& page)
{
    juce::StringArray ticked;
    for (const auto& row : rowsOf (page))
        if (row.ticked)
            ticked.add (row.text);
    return ticked;
}
} // namespace

TEST (MpeSettingsPage, ListsItsItemsWithTicks)
{
    MpeZoneSettings zones;
    // 6 is not among the 15 values offered directly, so its tick has to appear under "Other Bend
    // Ranges" and nowhere on the level above.
    zones.lowerNoteBend = 6;
    const auto page = buildMpePage (zones, true, {});
    EXPECT_EQ (textsOf (page),
               juce::StringArray ({ "Response Sensitivities...", "Enabled", "Enable for New Instances",
                                    "Lower Zone", "Upper Zone" }));
    EXPECT_EQ (tickedIn (page), juce::StringArray ({ "Enable for New Instances" }));

    const auto& lower = *find (page, { "Lower Zone" })->subMenu;
    EXPECT_EQ (textsOf (lower),
               juce::StringArray ({ "Member Channels", "Note Bend Range", "Manager Bend Range" }));
    const auto& members = *find (lower, { "Member Channels" })->subMenu;
    // "Disabled" comes first, which leaves 15 rows for the member counts.
    EXPECT_EQ (rowsOf (members).size(), 16u);
    EXPECT_EQ (textsOf (members)[0], "Disabled");
    // The test sets neither the member count nor the manager bend, so the ticks at 15 and at 2
    // semitones also pin the defaults of MpeZoneSettings.
    EXPECT_EQ (tickedIn (members), juce::StringArray ({ "15" }));

    const auto& noteBend = *find (lower, { "Note Bend Range" })->subMenu;
    EXPECT_EQ (rowsOf (noteBend).size(), 16u); // 15 values and "Other Bend Ranges"
    EXPECT_TRUE (tickedIn (noteBend).isEmpty());
    const auto& others = *find (noteBend, { "Other Bend Ranges" })->subMenu;
    EXPECT_EQ (rowsOf (others).size(), 82u);
    EXPECT_EQ (tickedIn (others), juce::StringArray ({ "6 semitones" }));
    EXPECT_EQ (tickedIn (*find (lower, { "Manager Bend Range" })->subMenu),
               juce::StringArray ({ "2 semitones" }));
}

TEST (MpeSettingsPage, ItemsHandTheChangedZonesOn)
{
    MpeZoneSettings zones;
    // 4 + 10 uses up the 14 member channels: 16 MIDI channels less one manager for each zone.
    // Setting the lower zone to 7 leaves 14 - 7 = 7, so the upper zone has to give up 3.
    zones.lowerMembers = 4;
    zones.upperMembers = 10;
    std::optional<MpeZoneSettings> applied;
    std::optional<bool> enabled;
    MpePageActions actions;
    actions.setZoneSettings = [&] (const MpeZoneSettings& z) { applied = z; };
    actions.setMpeEnabled = [&] (bool on) { enabled = on; };
    const auto page = buildMpePage (zones, false, actions);

    find (page, { "Lower Zone", "Member Channels", "7" })->action();
    // This has to stop the test on failure, since reading through an empty optional is undefined.
    ASSERT_TRUE (applied.has_value());
    EXPECT_EQ (applied->lowerMembers, 7);
    EXPECT_EQ (applied->upperMembers, 7);

    find (page, { "Upper Zone", "Manager Bend Range", "Other Bend Ranges", "13 semitones" })->action();
    EXPECT_EQ (applied->upperManagerBend, 13);
    EXPECT_EQ (applied->lowerMembers, 4); // from the page's own copy, not the previous click

    find (page, { "Enabled" })->action();
    EXPECT_EQ (enabled, std::optional<bool> (true));
}

TEST (TuningSettingsPage, ShowsWhatTheStateAllows)
{
    struct Case
    {
        const char* what;
        // scala and mtsEsp choose the source, and with both false the page ticks 12-TET. scale and
        // mapping say whether a scale and a keyboard mapping are loaded, whichever source is on.
        bool scala, mtsEsp, scale, mapping, locked, master;
        int reference;
        std::vector<const char*> files;
        std::vector<const char*> expectRows;
        std::vector<const char*> expectTicked;
    };
    const Case cases[] = {
        { "equal temperament, empty folder",
          false,
          false,
          false,
          false,
          false,
          false,
          0,
          {},
          { "12-TET", "Scala", "MTS-ESP", "--", "Lock MTS-ESP", "--", "Scala folder", "No Scala files found",
            "--", "Open Scala Folder", "Refresh Scala List", "Import Scala File or Mapping (.scl/.kbm)..." },
          { "12-TET" } },
        { "MTS-ESP without a master",
          false,
          true,
          false,
          false,
          false,
          false,
          0,
          { "a.scl" },
          { "12-TET", "Scala", "MTS-ESP", "--", "Lock MTS-ESP", "--", "No tuning master (12-TET)",
            "Refresh MTS-ESP Status", "--", "Scala folder", "a.scl", "--", "Open Scala Folder",
            "Refresh Scala List", "Import Scala File or Mapping (.scl/.kbm)..." },
          { "MTS-ESP" } },
        { "a Scala scale at C4",
          true,
          false,
          true,
          false,
          false,
          false,
          1,
          { "a.scl", "quarter.scl" },
          { "12-TET", "Scala", "MTS-ESP", "--", "Lock MTS-ESP", "--", "Reference pitch", "A4 = 440 Hz",
            "C4 = 261.63 Hz", "--", "Scala folder", "a.scl", "quarter.scl", "--", "Open Scala Folder",
            "Refresh Scala List", "Import Scala File or Mapping (.scl/.kbm)..." },
          { "Scala", "C4 = 261.63 Hz", "quarter.scl" } },
        { "a scale with a mapping",
          true,
          false,
          true,
          true,
          true,
          false,
          0,
          {},
          { "12-TET", "Scala", "MTS-ESP", "--", "Lock MTS-ESP", "--", "Reference set by keyboard mapping",
            "--", "Scala folder", "No Scala files found", "--", "Open Scala Folder", "Refresh Scala List",
            "Remove Keyboard Mapping", "Import Scala File or Mapping (.scl/.kbm)..." },
          { "Scala", "Lock MTS-ESP" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TuningPageState state;
        state.tuning.enabled = c.scala;
        state.tuning.mtsEsp = c.mtsEsp;
        state.tuning.referenceNote = c.reference;
        if (c.scale)
        {
            // A minimal Scala scale: a description, the number of notes and one pitch, the octave
            // 2/1. The scale name equals a listed file in the third case, and that row is ticked;
            // the fourth case lists no files, so no file row can be.
            state.tuning.sclText = "Quarter\n1\n2/1\n";
            state.tuning.scaleName = "quarter.scl";
        }
        if (c.mapping)
            state.tuning.kbmText = "0\n";
        state.mtsEspLocked = c.locked;
        state.hasMtsEspMaster = c.master;
        // A juce::File is only a path, so these files need not exist on disk.
        for (const auto* name : c.files)
            state.scalaFiles.push_back (juce::File ("/scala").getChildFile (name));

        const auto page = buildTuningPage (state, {});
        // The count is passed along because the vector has no null pointer at its end to mark
        // where the strings stop.
        EXPECT_EQ (textsOf (page), juce::StringArray (c.expectRows.data(), (int) c.expectRows.size()));
        EXPECT_EQ (tickedIn (page), juce::StringArray (c.expectTicked.data(), (int) c.expectTicked.size()));
        // The Scala source can be chosen only when a scale is loaded. The lookup compares whole
        // texts, so the "Scala folder" row is not mistaken for it.
        EXPECT_EQ (find (page, { "Scala" })->isEnabled, c.scale);
        // A lock that is already on keeps its row enabled even with MTS-ESP off, as in the last
        // case, so it can still be released.
        EXPECT_EQ (find (page, { "Lock MTS-ESP" })->isEnabled, c.mtsEsp || c.locked);
    }
}

TEST (TuningSettingsPage, SourceItemsApplyTheSwitchedSettings)
{
    // Starts on MTS-ESP with a scale and a mapping loaded, so each click has something to switch
    // off, clear or keep.
    TuningPageState state;
    state.tuning.sclText = "Quarter\n1\n2/1\n";
    state.tuning.kbmText = "0\n";
    state.tuning.mappingName = "map.kbm";
    state.tuning.mtsEsp = true;
    std::vector<TuningSettings> applied;
    TuningPageActions actions;
    actions.apply = [&] (TuningSettings settings) { applied.push_back (settings); };
    const auto page = buildTuningPage (state, actions);

    find (page, { "Scala" })->action();
    find (page, { "12-TET" })->action();
    find (page, { "Remove Keyboard Mapping" })->action();
    // The results are in click order. Choosing Scala or 12-TET must also turn MTS-ESP off, and
    // removing the mapping clears its text and name but leaves the scale alone.
    ASSERT_EQ (applied.size(), 3u);
    EXPECT_TRUE (applied[0].enabled);
    EXPECT_FALSE (applied[0].mtsEsp);
    EXPECT_FALSE (applied[1].enabled || applied[1].mtsEsp);
    EXPECT_TRUE (applied[2].kbmText.isEmpty() && applied[2].mappingName.isEmpty());
    EXPECT_EQ (applied[2].sclText, state.tuning.sclText);
}

TEST (TuningSettingsPage, OpeningTheScalaFolderMakesItAndRevealsIt)
{
    // createTempFile only picks an unused name, so the folder itself has to be made before the
    // test can write into it.
    const auto root = juce::File::createTempFile ("folder");
    root.createDirectory();
    // The opener is passed to nothing, yet its list holds the revealed folder afterwards, so it
    // has to exist before openScalaFolder is called.
    nodewharf::test::RecordingOpener opener;

    // Both levels are still absent, so the parent has to be created as well. An empty string
    // reports success, other text a failure.
    const auto folder = root.getChildFile ("with space/Scala");
    EXPECT_EQ (openScalaFolder (folder), "");
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (opener.revealed, juce::Array<juce::File> (folder));

    // The earlier entry is cleared so that it can't be taken for a reveal by the failing call.
    // That call can't succeed, because a plain file stands where the parent folder would go.
    opener.revealed.clear();
    root.getChildFile ("blocked").replaceWithText ("a file, not a folder");
    EXPECT_NE (openScalaFolder (root.getChildFile ("blocked/Scala")), "");
    EXPECT_TRUE (opener.revealed.isEmpty());
    root.deleteRecursively();
}

TEST (CablesSettingsPage, TicksTheCurrentLevelsAndReportsStoredIndices)
{
    // The thickness keeps its default, so the tick on "Medium" below pins that default.
    CableStyle style;
    style.opacity = 0.2f;
    style.slack = 0.0f;
    style.pickerMode = CableStyle::stripPicker;
    std::vector<std::pair<juce::String, int>> chosen;
    const auto page = buildCablesPage (style, [&] (const juce::String& key, int index)
                                       { chosen.emplace_back (key, index); });

    EXPECT_EQ (textsOf (page), juce::StringArray ({ "Thickness", "Opacity", "Slack", "Cable Picker" }));
    const auto& opacity = *find (page, { "Opacity" })->subMenu;
    EXPECT_EQ (textsOf (opacity), juce::StringArray ({ "Very Low", "Low", "Medium", "High" }));
    EXPECT_EQ (tickedIn (opacity), juce::StringArray ({ "Very Low" })); // the first row, stored as 3
    EXPECT_EQ (tickedIn (*find (page, { "Thickness" })->subMenu), juce::StringArray ({ "Medium" }));
    EXPECT_EQ (tickedIn (*find (page, { "Slack" })->subMenu), juce::StringArray ({ "Straight" }));
    EXPECT_EQ (tickedIn (*find (page, { "Cable Picker" })->subMenu), juce::StringArray ({ "Strip" }));

    find (page, { "Opacity", "Very Low" })->action();
    find (page, { "Thickness", "Extra Thick" })->action();
    find (page, { "Cable Picker", "Bypass" })->action();
    // The whole list is compared, so building the page must report nothing and each click exactly
    // once. The numbers are stored indices, not row numbers: "Very Low" is row 0 and reports 3.
    const std::vector<std::pair<juce::String, int>> expect { { "CableOpacity", 3 },
                                                             { "CableThickness", 3 },
                                                             { "CablePickerMode", 0 } };
    EXPECT_EQ (chosen, expect);
}
