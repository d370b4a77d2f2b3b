/*
 * Checks which side panel behaviour a settings item gets, from a table of menu paths and item
 * texts. Each entry goes through getSettingsItemBehaviour and its result is compared with the
 * expected value. The entries share no state, so their order doesn't matter.
 */
#include "editor/settings/SettingsItemBehaviour.h"

#include <gtest/gtest.h>

using Behaviour = torvel::SettingsSidePanelBehaviour;

TEST (SettingsItemBehaviour, EachPageAndItemBehavesAsItsTableSays)
{
    struct Case
    {
        // Titles of the menus that lead to the item, outermost first, and empty for the top page.
        // The item's own text is not part of it.
        juce::StringArray path;
        const char* item;
        Behaviour expect;
    };
    // The page alone doesn't settle the result: under Tuning the entries expect switchToggle,
    // checkToggle, keepOpen and closeAfterAction side by side. In MPE the direct rows expect other
    // values than the rows inside the zones' sub-menus.
    const Case cases[] = {
        { {}, "Full Screen (F11)", Behaviour::switchToggle },
        { {}, "Wiring Suggestions", Behaviour::switchToggle },
        { {}, "Rearrange Patch", Behaviour::closeAfterAction },
        { {}, "About", Behaviour::closeAfterAction },
        { { "Cables", "Opacity" }, "Very Low", Behaviour::checkToggle },
        { { "Cables", "Cable Picker" }, "Strip", Behaviour::checkToggle },
        { { "Window Size" }, "Big", Behaviour::checkToggle },
        { { "MIDI Channel" }, "All", Behaviour::checkToggle },
        { { "Text Size" }, "Larger (110%)", Behaviour::checkToggle },
        { { "Toolbox Size" }, "Big (150%)", Behaviour::checkToggle },
        { { "CPU/GPU Quality" }, "High", Behaviour::checkToggle },
        { { "Auto-Patch on Remove" }, "Ask", Behaviour::checkToggle },
        { { "Feedback Connections" }, "Always Skip Connection", Behaviour::checkToggle },
        { { "Patch Labels" }, "Hardware convention", Behaviour::checkToggle },
        { { "Preset Copy/Paste" }, "Copy", Behaviour::closeAfterAction },
        { { "MPE" }, "Enabled", Behaviour::switchToggle },
        { { "MPE" }, "Response Sensitivities...", Behaviour::closeAfterAction },
        { { "MPE" }, "Enable for New Instances", Behaviour::closeAfterAction },
        { { "MPE", "Lower Zone", "Member Channels" }, "7", Behaviour::checkToggle },
        { { "MPE", "Upper Zone", "Note Bend Range" }, "48 semitones", Behaviour::checkToggle },
        { { "MPE", "Upper Zone", "Manager Bend Range" }, "2 semitones", Behaviour::checkToggle },
        { { "MPE", "Lower Zone", "Note Bend Range", "Other Bend Ranges" },
          "6 semitones",
          Behaviour::checkToggle },
        { { "Tuning" }, "Lock MTS-ESP", Behaviour::switchToggle },
        { { "Tuning" }, "12-TET", Behaviour::checkToggle },
        { { "Tuning" }, "Scala", Behaviour::checkToggle },
        { { "Tuning" }, "MTS-ESP", Behaviour::checkToggle },
        { { "Tuning" }, "A4 = 440 Hz", Behaviour::checkToggle },
        { { "Tuning" }, "C4 = 261.63 Hz", Behaviour::checkToggle },
        { { "Tuning" }, "quarter.scl", Behaviour::keepOpen },
        { { "Tuning" }, "Open Scala Folder", Behaviour::keepOpen },
        { { "Tuning" }, "Remove Keyboard Mapping", Behaviour::keepOpen },
        { { "Tuning" }, "Import Scala File or Mapping (.scl/.kbm)...", Behaviour::closeAfterAction },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path.joinIntoString (" > ") + " > " + c.item);
        // The item carries just its text, with JUCE's defaults for the rest: no tick, no action
        // and no sub-menu. The expected values therefore have to follow from path and text.
        juce::PopupMenu::Item item (c.item);
        EXPECT_EQ (nodewharf::ui::getSettingsItemBehaviour (c.path, item), c.expect);
    }
}
