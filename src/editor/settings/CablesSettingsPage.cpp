/*
 * Turns the cable style table and the picker modes into nested menus whose items report a settings
 * key and an index through one callback. Nothing is stored here, so the ticks show the style as it
 * was when the page was built.
 */
#include "editor/settings/CablesSettingsPage.h"

namespace nodewharf::ui
{
namespace
{
const char* const pickerKey = "CablePickerMode";

juce::PopupMenu::Item choice (const juce::String& text, bool ticked, std::function<void()> action)
{
    juce::PopupMenu::Item item (text);
    item.setTicked (ticked).setAction (std::move (action));
    return item;
}
} // namespace

juce::PopupMenu buildCablesPage (const CableStyle& current, const CableSettingChosen& chosen)
{
    juce::PopupMenu page;
    for (const auto& entry : cableStyleTable)
    {
        juce::PopupMenu levels;
        const juce::String key (entry.key);
        // The entry's member pointer picks the field to compare, and the tick needs an exact match
        // with the level's factor. The callback gets the level's stored index, not its position or
        // factor. Callback and key are captured by value because the item outlives this loop.
        for (const auto& level : entry.levels)
            levels.addItem (choice (level.label, current.*entry.field == level.factor,
                                    [chosen, key, index = level.storedIndex] { chosen (key, index); }));
        page.addSubMenu (entry.label, levels);
    }

    juce::PopupMenu picker;
    // Indexed by the picker mode, so the order must follow the enum's values.
    const char* const modes[] = { "Bypass", "Radial", "Strip" };
    for (int mode = CableStyle::bypassPicker; mode <= CableStyle::stripPicker; ++mode)
        picker.addItem (
            choice (modes[mode], current.pickerMode == mode, [chosen, mode] { chosen (pickerKey, mode); }));
    page.addSubMenu ("Cable Picker", picker);
    return page;
}
} // namespace nodewharf::ui
