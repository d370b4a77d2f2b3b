#pragma once

#include "canvas/PatchCanvas.h"
#include "performance/ColourPalette.h"

namespace nodewharf
{
/** The eight named group colours, in the order of the index a group stores. */
std::vector<std::pair<juce::String, juce::Colour>> groupColourList();

/** The palette of the group menu: the eight group colours, the group's own one ticked. Message thread. */
class PatchCanvas::GroupColourPalette : public ui::ColourPalette
{
public:
    /** `onChosen` gets the colour index picked. */
    GroupColourPalette (int currentIndex, std::function<void (int)> onChosen);
};
} // namespace nodewharf
