#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nodewharf::ui
{
/** Message thread. Appends the MIDI items for one target that a controller can drive: while `isLearning`
    a disabled "Learning..." and "Stop Learning"; without a controller (`assignedCC` negative) "Learn...";
    with one "Remove CC(n)"; then "Assign MIDI CC", eight blocks of 16 controllers with the assigned one
    ticked. `onLearn` runs for "Learn..." and "Stop Learning"; `onAssignCC` gets the chosen controller, or -1
    to remove the assignment. The caller does the learning and the assigning. */
void addMidiLearnMenuItems (juce::PopupMenu& menu, bool isLearning, int assignedCC,
                            std::function<void()> onLearn, std::function<void (int)> onAssignCC);
} // namespace nodewharf::ui
