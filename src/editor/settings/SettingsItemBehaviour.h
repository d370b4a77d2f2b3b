#pragma once

#include "framework/widgets/SettingsSidePanelBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::ui
{
/** How the settings panel treats a click on `item` of the page reached through `path` (the sub-menu titles
    from the top; empty on the first page): switches and choices keep the panel open, the rest close it.
    Message thread. */
torvel::SettingsSidePanelBehaviour getSettingsItemBehaviour (const juce::StringArray& path,
                                                             const juce::PopupMenu::Item& item);
} // namespace nodewharf::ui
