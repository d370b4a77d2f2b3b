/*
 * Computes editor sizes and the scale at which the window is drawn. editorOuterSize() picks the
 * outer size, placeWindow() fits the window into it, and gripDragWindowScale() goes the other way,
 * from a dragged size to a window scale.
 */
#include "editor/model/EditorSizeRules.h"

#include <cmath>

namespace nodewharf::ui
{
// 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven (double value)
{
    // The default rounding mode rounds halves to even.
    return (int) std::nearbyint (value);
}

double textFactor (int textSizeIndex)
{
    static constexpr int percent[] = { 100, 110, 125 };
    return percent[juce::jlimit (0, 2, textSizeIndex)] / 100.0;
}

ResizeLimits editorResizeLimits (bool standalone)
{
    if (standalone)
        return { 1, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::max() };
    return { pluginMinimumWidth, pluginMinimumHeight, pluginMaximumSide, pluginMaximumSide };
}

bool isUsableHostedSize (std::pair<int, int> hostedSize)
{
    const auto [width, height] = hostedSize;
    return width > 0 && height > 0 && juce::jmax (width, height) <= pluginMaximumSide;
}

juce::Point<int> editorOuterSize (bool standalone, double windowScale, std::pair<int, int> hostedSize)
{
    // The standalone program ignores any hosted size. A window scale of 0.75 gives 990 x 562, as
    // 562.5 rounds to even.
    if (standalone || ! isUsableHostedSize (hostedSize))
        return { roundHalfEven (windowScale * standaloneBaseWidth),
                 roundHalfEven (windowScale * standaloneBaseHeight) };
    // A usable size can still be too small: 400 x 600 becomes 858 x 600.
    return { juce::jmax (pluginMinimumWidth, hostedSize.first),
             juce::jmax (pluginMinimumHeight, hostedSize.second) };
}

WindowPlacement placeWindow (bool standalone, double windowScale, int textSizeIndex,
                             juce::Point<int> editorSize)
{
    const auto factor = textFactor (textSizeIndex);
    const auto baseWidth = standalone ? standaloneBaseWidth : roundHalfEven (pluginBaseWidth * factor);
    const auto baseHeight = standalone ? standaloneBaseHeight : roundHalfEven (pluginBaseHeight * factor);
    // At least 1, so an editor without a size yet can't make the scale zero, which the last line
    // divides by; windowScale must be above zero for the same reason.
    const auto width = (double) juce::jmax (editorSize.x, 1), height = (double) juce::jmax (editorSize.y, 1);
    // A plug-in of 1280 x 750 at window scale 1 and factor 1.25 has a base of 1280 x 500. The fit
    // is min(1, 1, 1.5) = 1, the scale 1.25 and the window 1024 x 600.
    const auto scale = juce::jmin (windowScale, width / baseWidth, height / baseHeight) * factor;
    return { scale, { roundHalfEven (width / scale), roundHalfEven (height / scale) } };
}

double gripDragWindowScale (juce::Point<int> editorSize)
{
    // The tighter side decides: 1980 x 750 gives 1, not 1.5.
    return juce::jmin ((double) editorSize.y / standaloneBaseHeight,
                       (double) editorSize.x / standaloneBaseWidth);
}
} // namespace nodewharf::ui
