/*
 * Checks that an element count, the panel size drawn for it and a drag of the panel's corner agree
 * with one another. Counts are turned into sizes, and those sizes are fed back as drag positions
 * that must return the same count. Kinds without allowed counts must report 0.
 */
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "faces/model/ResizableModules.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Point = juce::Point<float>;

// Pads records come back unchanged. For the others the present extras are first taken off the
// input count to find the fixed part: with 3 inputs of which 1 is extra, the fixed part is 2, and
// a count of 6 sets 4 extras.
ModuleRecord withCount (Kind k, int count)
{
    auto m = makeModuleRecord (k, 1, {});
    if (k == kind::gateButtons)
        m.buttons = count;
    else if (! isPadsKind (k))
        m.extraInputs = count - (m.getInputCount() - m.extraInputs);
    return m;
}

TEST (ResizableModules, CountToSizeAndBackForEveryKind)
{
    for (Kind k = 0; k <= kind::last; ++k)
    {
        const auto& counts = getAllowedCounts (k);
        if (counts.empty())
        {
            EXPECT_EQ (getResizeCount (makeModuleRecord (k, 1, {})), 0) << k;
            continue;
        }
        SCOPED_TRACE (k);
        EXPECT_TRUE (std::is_sorted (counts.begin(), counts.end()));
        for (auto count : counts)
        {
            const auto size = getPanelSizeForCount (k, count);
            // The size of a module that holds that many elements, and a drag to its corner picks the count.
            if (! isPadsKind (k))
            {
                // Pads are left out because withCount does not give them the requested count.
                const auto module = withCount (k, count);
                EXPECT_EQ (getResizeCount (module), count);
                EXPECT_EQ (Point (getModuleSize (module).width, getModuleSize (module).height), size);
            }
            EXPECT_EQ (countForResizeDrag (makeModuleRecord (k, 1, {}), size), count);
            // A corner slightly off the exact size still snaps to the count.
            EXPECT_EQ (countForResizeDrag (makeModuleRecord (k, 1, {}), size + Point (3, -2)), count);
        }
    }
}

TEST (ResizableModules, SizesAndTexts)
{
    EXPECT_EQ (getPanelSizeForCount (kind::sequentialSwitch, 6).x, 608.0f);
    EXPECT_EQ (getResizeCount (withCount (kind::sequentialSwitch, 6)), 6);
    EXPECT_EQ (getPanelSizeForCount (kind::gateButtons, 1).x, 176.0f);
    // The second button adds 56 to the width.
    EXPECT_EQ (getPanelSizeForCount (kind::gateButtons, 2).x, 232.0f);
    const auto pads4 = getModulePanelSize (kind::pads4);
    EXPECT_EQ (getPanelSizeForCount (kind::pads, 4), Point ((float) pads4.width, (float) pads4.height));
    EXPECT_EQ (getResizeCount (makeModuleRecord (kind::pads8, 1, {})), 8);

    EXPECT_EQ (describeElementCount (kind::gateButtons, 1), "1 button");
    EXPECT_EQ (describeElementCount (kind::gateButtons, 3), "3 buttons");
    EXPECT_EQ (describeElementCount (kind::pads, 8), juce::String (juce::CharPointer_UTF8 ("4 \xc3\x97 2")));
    // The grid text follows the count passed in, not the kind's own number of pads.
    EXPECT_EQ (describeElementCount (kind::pads8, 4), juce::String (juce::CharPointer_UTF8 ("2 \xc3\x97 2")));
    EXPECT_EQ (describeElementCount (kind::passiveMixer, 9), "9 inputs");
    EXPECT_EQ (describeElementCount (kind::cvMixer, 3), "3 channels");
    EXPECT_EQ (describeElementCount (kind::adsr, 3), "");
}

TEST (ResizableModules, DragTiesGoToTheCurrentThenTheSmallerCount)
{
    // Halfway between the corners of 3 and 4 channels of a Mixer.
    const auto three = getPanelSizeForCount (kind::mixer, 3), four = getPanelSizeForCount (kind::mixer, 4);
    const auto between = (three + four) / 2.0f;
    // The midpoint is equally far from both corners, so the present count decides. With 7 channels
    // neither neighbour is current, and the smaller one, 3, wins.
    EXPECT_EQ (countForResizeDrag (withCount (kind::mixer, 4), between), 4);
    EXPECT_EQ (countForResizeDrag (withCount (kind::mixer, 3), between), 3);
    EXPECT_EQ (countForResizeDrag (withCount (kind::mixer, 7), between), 3);
    // Far beyond the largest and before the smallest.
    EXPECT_EQ (countForResizeDrag (withCount (kind::mixer, 4), { 5000, 0 }), 8);
    // Positions out of range give the end counts, here 2 and 8, rather than no count.
    EXPECT_EQ (countForResizeDrag (withCount (kind::mixer, 4), { 0, 0 }), 2);
}

TEST (ResizableModules, CornerFollowsTheCurrentSize)
{
    const auto module = withCount (kind::mixer, 5);
    const auto size = getModuleSize (module);
    // The grip is a square of 20 by 20 inside the bottom right corner.
    EXPECT_EQ (getResizeCornerBounds (module),
               juce::Rectangle<float> (size.width - 20, size.height - 20, 20, 20));
    EXPECT_TRUE (isFreelyResizedKind (kind::text));
    EXPECT_FALSE (isFreelyResizedKind (kind::mixer));
}
} // namespace
} // namespace nodewharf
