#pragma once

#include "editor/model/MpeZonePages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nodewharf::ui
{
/** What the MPE page's items do; the window fills these in. */
struct MpePageActions
{
    std::function<void()> showResponsePanel;
    std::function<void (bool enabled)> setMpeEnabled;
    std::function<void (bool enabled)> setEnabledByDefault;
    std::function<void (const MpeZoneSettings&)> setZoneSettings;
};

/** Message thread; allocates. The "MPE" page of the settings menu, built from the current zone settings:
    the response panel, the two switches and a page per zone. */
juce::PopupMenu buildMpePage (const MpeZoneSettings& zones, bool enabledByDefault,
                              const MpePageActions& actions);

/** One zone's page: member channels and the two bend ranges, each ticking the current value. */
juce::PopupMenu buildMpeZonePage (const MpeZoneSettings& zones, MpeZone zone, const MpePageActions& actions);
} // namespace nodewharf::ui
