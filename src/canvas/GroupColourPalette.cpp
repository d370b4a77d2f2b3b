/*
 * Pairs fixed names with the shared group colour table by position and feeds the list to the
 * general palette, so one index serves both tables.
 */
#include "canvas/GroupColourPalette.h"

#include "canvas/CanvasColours.h"

namespace nodewharf
{
std::vector<std::pair<juce::String, juce::Colour>> groupColourList()
{
    static const char* const names[] = {
        "Slate", "Rose", "Orange", "Gold", "Green", "Teal", "Blue", "Violet"
    };
    // A colour added without a name would read past `names`; this stops the build instead.
    static_assert (std::size (names) == canvascolours::groupColours.size());
    std::vector<std::pair<juce::String, juce::Colour>> list;
    for (size_t i = 0; i < canvascolours::groupColours.size(); ++i)
        list.emplace_back (names[i], juce::Colour (canvascolours::groupColours[i]));
    return list;
}

PatchCanvas::GroupColourPalette::GroupColourPalette (int currentIndex, std::function<void (int)> onChosen)
    : ui::ColourPalette (groupColourList(), currentIndex, std::move (onChosen))
{
    setName ("Group colors");
}
} // namespace nodewharf
