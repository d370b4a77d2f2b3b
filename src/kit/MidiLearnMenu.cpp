/*
 * Appends learn, remove and assign items to a menu the caller owns and shows; the chosen item runs
 * one of the two callbacks. The item lambdas hold copies of `onAssignCC`, since they run after
 * this function has returned.
 */
#include "kit/MidiLearnMenu.h"

namespace nodewharf::ui
{
namespace
{
constexpr int learningItemId = 1;
constexpr int controllerCount = 128, controllersPerBlock = 16;
} // namespace

void addMidiLearnMenuItems (juce::PopupMenu& menu, bool isLearning, int assignedCC,
                            std::function<void()> onLearn, std::function<void (int)> onAssignCC)
{
    if (isLearning)
        menu.addItem (learningItemId, "Learning...", false);
    // While learning with a controller already assigned, both "Stop Learning" and the remove item
    // appear.
    if (isLearning || assignedCC < 0)
        menu.addItem (isLearning ? "Stop Learning" : "Learn...", onLearn);
    if (assignedCC >= 0)
        menu.addItem ("Remove CC(" + juce::String (assignedCC) + ")", [onAssignCC] { onAssignCC (-1); });

    juce::PopupMenu blocks;
    for (int first = 0; first < controllerCount; first += controllersPerBlock)
    {
        // Inclusive, so the last block starts at 112 and ends at 127.
        const auto last = first + controllersPerBlock - 1;
        juce::PopupMenu block;
        for (int cc = first; cc <= last; ++cc)
            block.addItem ("CC " + juce::String (cc), true, cc == assignedCC,
                           [onAssignCC, cc] { onAssignCC (cc); });
        blocks.addSubMenu (
            juce::String (first) + juce::String::fromUTF8 ("\xe2\x80\x93") + juce::String (last), block);
    }
    menu.addSubMenu ("Assign MIDI CC", blocks);
}
} // namespace nodewharf::ui
