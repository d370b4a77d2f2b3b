#pragma once

#include "kit/model/CableStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nodewharf::ui
{
/** Stores `index` under the settings `key`; the window then reads the style again and tells every window. */
using CableSettingChosen = std::function<void (const juce::String& key, int index)>;

/** Message thread; allocates. The "Cables" page: a page per style entry in table order, then the picker
    page, each ticking the level of `current`. */
juce::PopupMenu buildCablesPage (const CableStyle& current, const CableSettingChosen& chosen);
} // namespace nodewharf::ui
