/*
 * Slides the header button's rectangle left to place the two size buttons, and tests a press
 * against those same rectangles.
 */
#include "canvas/TextSizeButtons.h"

#include "faces/model/PanelGeometry.h"

namespace nodewharf
{
namespace
{
constexpr float increaseOffset = 26.0f, decreaseOffset = 52.0f;
constexpr int sizeStep = 2;
} // namespace

juce::Rectangle<float> textSizeButtonBounds (const ModuleRecord& module, bool increase)
{
    if (module.kind != kind::text || module.minimized)
        return {};
    return getHeaderButtonBounds (module).translated (-(increase ? increaseOffset : decreaseOffset), 0.0f);
}

int textSizeButtonAt (const ModuleRecord& module, juce::Point<float> local)
{
    // An empty rectangle contains no point, so a module without these buttons falls through to 0.
    if (textSizeButtonBounds (module, false).contains (local))
        return -sizeStep;
    if (textSizeButtonBounds (module, true).contains (local))
        return sizeStep;
    return 0;
}
} // namespace nodewharf
