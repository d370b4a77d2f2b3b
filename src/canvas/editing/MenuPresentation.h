#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** Message thread. Shows `menu` asynchronously at a point of `target`, inside its top-level component,
    with the touch item height; each item runs its own action. */
void showMenuAt (juce::Component& target, juce::Point<float> point, juce::PopupMenu menu);
} // namespace nodewharf
