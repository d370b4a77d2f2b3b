#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** Item heights of canvas menus: opened by a touch long press, and by a mouse press. */
constexpr int touchMenuItemHeight = 28, pointerMenuItemHeight = 24;

/** Message thread. Shows `menu` asynchronously at a point of `target`, inside its top-level component,
    with the item height (the touch one unless given); each item runs its own action. */
void showMenuAt (juce::Component& target, juce::Point<float> point, juce::PopupMenu menu,
                 int itemHeight = touchMenuItemHeight);
} // namespace nodewharf
