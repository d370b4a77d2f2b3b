/*
 * Builds the MPE menu from a snapshot of the zone settings. Choosing a value derives a complete
 * new settings object from that snapshot and hands it to the window's action. The snapshot does
 * not follow later changes, so the page has to be built again after each one, or the next choice
 * would bring back old values.
 */
#include "editor/settings/MpeSettingsPage.h"

namespace nodewharf::ui
{
namespace
{
juce::PopupMenu::Item choice (const juce::String& text, bool ticked, std::function<void()> action)
{
    juce::PopupMenu::Item item (text);
    item.setTicked (ticked).setAction (std::move (action));
    return item;
}

// Serves both bend ranges of a zone: `manager` selects which one is read for the tick and replaced
// on a click.
juce::PopupMenu bendRangePage (const MpeZoneSettings& zones, MpeZone zone, bool manager,
                               const MpePageActions& actions)
{
    const auto current = bendRangeOf (zones, zone, manager);
    // This helper may capture by reference since it is used only during the call; the click action
    // inside copies what it needs because it runs after the return.
    const auto item = [&] (int semitones)
    {
        return choice (bendRangeLabel (semitones), semitones == current,
                       [zones, zone, manager, semitones, actions]
                       { actions.setZoneSettings (withBendRange (zones, zone, manager, semitones)); });
    };

    juce::PopupMenu page, others;
    for (const auto semitones : commonBendRanges)
        page.addItem (item (semitones));
    // A current range outside the common list gets its tick in this sub-menu.
    for (const auto semitones : otherBendRanges())
        others.addItem (item (semitones));
    page.addSubMenu ("Other Bend Ranges", others);
    return page;
}
} // namespace

juce::PopupMenu buildMpeZonePage (const MpeZoneSettings& zones, MpeZone zone, const MpePageActions& actions)
{
    juce::PopupMenu members;
    const auto current = memberChannelsOf (zones, zone);
    // The upper bound is included, and a count of 0 is offered as "Disabled", so there is one item
    // more than maxMemberChannels.
    for (int count = 0; count <= maxMemberChannels; ++count)
        members.addItem (choice (count == 0 ? juce::String ("Disabled") : juce::String (count),
                                 count == current,
                                 [zones, zone, count, actions]
                                 { actions.setZoneSettings (withMemberChannels (zones, zone, count)); }));

    juce::PopupMenu page;
    page.addSubMenu ("Member Channels", members);
    page.addSubMenu ("Note Bend Range", bendRangePage (zones, zone, false, actions));
    page.addSubMenu ("Manager Bend Range", bendRangePage (zones, zone, true, actions));
    return page;
}

juce::PopupMenu buildMpePage (const MpeZoneSettings& zones, bool enabledByDefault,
                              const MpePageActions& actions)
{
    juce::PopupMenu page;
    page.addItem (choice ("Response Sensitivities...", false, [actions] { actions.showResponsePanel(); }));
    // Sends the opposite of the state at build time: built while enabled, the item asks for false
    // however often it is clicked, until the page is rebuilt.
    page.addItem (
        choice ("Enabled", zones.enabled, [actions, on = zones.enabled] { actions.setMpeEnabled (! on); }));
    page.addItem (choice ("Enable for New Instances", enabledByDefault,
                          [actions, enabledByDefault] { actions.setEnabledByDefault (! enabledByDefault); }));
    page.addSubMenu ("Lower Zone", buildMpeZonePage (zones, MpeZone::lower, actions));
    page.addSubMenu ("Upper Zone", buildMpeZonePage (zones, MpeZone::upper, actions));
    return page;
}
} // namespace nodewharf::ui
