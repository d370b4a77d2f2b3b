/*
 * Decides from menu titles and item texts alone whether a click closes the settings panel, flips a
 * switch or moves a tick. The strings must match those of the page builders exactly; a renamed
 * item falls through to a later rule, in the end to closing the panel.
 */
#include "editor/settings/SettingsItemBehaviour.h"

namespace nodewharf::ui
{
namespace
{
using Behaviour = torvel::SettingsSidePanelBehaviour;

const juce::StringArray choicePages { "Window Size",          "MIDI Channel",    "Text Size",
                                      "Toolbox Size",         "CPU/GPU Quality", "Auto-Patch on Remove",
                                      "Feedback Connections", "Patch Labels" };
const juce::StringArray mpeChoicePages { "Member Channels", "Note Bend Range", "Manager Bend Range",
                                         "Other Bend Ranges" };
} // namespace

Behaviour getSettingsItemBehaviour (const juce::StringArray& path, const juce::PopupMenu::Item& item)
{
    const auto& text = item.text;
    if (path.isEmpty())
        return text == "Full Screen (F11)" || text == "Wiring Suggestions" ? Behaviour::switchToggle
                                                                           : Behaviour::closeAfterAction;

    // Only the innermost title counts from here on, so "Member Channels" is treated alike under
    // either zone.
    const auto page = path[path.size() - 1];
    // Cable pages are recognised by their place, such as "Cables" then "Cable Picker", so new
    // entries in the style table need no change here.
    if ((path.size() == 2 && path[0] == "Cables") || choicePages.contains (page))
        return Behaviour::checkToggle;
    if (page == "MPE" && text == "Enabled")
        return Behaviour::switchToggle;
    if (mpeChoicePages.contains (page))
        return Behaviour::checkToggle;
    if (page == "Tuning")
    {
        if (text == "Lock MTS-ESP")
            return Behaviour::switchToggle;
        if (text == "12-TET" || text == "Scala" || text == "MTS-ESP" || text.startsWith ("A4 =")
            || text.startsWith ("C4 ="))
            return Behaviour::checkToggle;
        // Other tuning items, such as listed files and the refresh items, leave the panel open;
        // the import falls through and closes it.
        if (! text.startsWith ("Import"))
            return Behaviour::keepOpen;
    }
    return Behaviour::closeAfterAction;
}
} // namespace nodewharf::ui
