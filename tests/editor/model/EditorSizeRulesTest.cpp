/*
 * Runs the editor's size rules as the program would: take the stored sizes, work out the outer
 * size, apply a gesture, then let placeWindow turn the result into a scale and a size in window
 * units. The standalone program remembers a window scale, a plug-in the size its host gave it, and
 * the table covers both. The last test checks the limits and the rounding that those results rest
 * on.
 */
#include "editor/model/EditorSizeRules.h"

#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <optional>

using namespace nodewharf::ui;

namespace
{
/** What the processor keeps of the sizes: its window scale, clamped as it stores it, and the hosted size,
    which storing a window scale in a plug-in forgets. */
struct StoredSizes
{
    double windowScale = 1.0;
    std::pair<int, int> hostedSize { 0, 0 };

    // The two stores exclude each other in a plug-in: a hosted size left in place would win over
    // the new scale the next time the outer size is worked out.
    void setWindowScale (double scale, bool standalone)
    {
        // The clamp is why a drag to 660 x 750 stores 0.65 although the window is shown at 660 /
        // 1320 = 0.5.
        windowScale = juce::jlimit (0.65, 1.5, scale);
        if (! standalone)
            hostedSize = { 0, 0 };
    }
};

enum class Gesture
{
    open,
    gripDrag,
    gripDoubleClick
};

struct SizeCase
{
    const char* what;
    bool standalone;
    StoredSizes stored;
    int textSize;
    Gesture gesture;
    /** Where a drag leaves the editor. */
    juce::Point<int> draggedTo;
    // The editor's size in pixels after the gesture. Divided by shownScale and rounded it gives
    // windowUnits: 1320 x 750 at 1.1 is 1200 x 682, as 750 / 1.1 = 681.8.
    juce::Point<int> outer;
    /** The window scale stored afterwards, the scale the window is shown at, and its size in window units. */
    double storedScale;
    // Can differ from storedScale. A plug-in 858 wide is shown at 858 / 1024 = 0.837890625, which
    // keeps the window 1024 units wide, while the stored scale stays 1.0.
    double shownScale;
    juce::Point<int> windowUnits;
};
} // namespace

TEST (EditorSizeRules, OuterSizeScaleAndWindowUnits)
{
    // clang-format off
    const SizeCase cases[] = {
        { "plug-in, nothing stored", false, { 1.0, { 0, 0 } }, 0, Gesture::open, {}, { 1320, 750 }, 1.0, 1.0, { 1320, 750 } },
        { "plug-in at the smallest scale: 487.5 rounds to 488", false, { 0.65, { 0, 0 } }, 0, Gesture::open, {}, { 858, 488 }, 0.65, 0.65, { 1320, 751 } },
        { "plug-in with a stored size below the minimum", false, { 1.0, { 500, 300 } }, 0, Gesture::open, {}, { 858, 487 }, 1.0, 0.837890625, { 1024, 581 } },
        { "plug-in with a usable stored size", false, { 1.0, { 1200, 700 } }, 0, Gesture::open, {}, { 1200, 700 }, 1.0, 1.0, { 1200, 700 } },
        { "plug-in with a stored size too wide", false, { 1.0, { 40000, 900 } }, 0, Gesture::open, {}, { 1320, 750 }, 1.0, 1.0, { 1320, 750 } },
        { "plug-in with a stored size of zero height", false, { 0.8, { 900, 0 } }, 0, Gesture::open, {}, { 1056, 600 }, 0.8, 0.8, { 1320, 750 } },
        { "standalone, text size 0", true, { 1.0, {} }, 0, Gesture::open, {}, { 1320, 750 }, 1.0, 1.0, { 1320, 750 } },
        { "standalone, text size 1", true, { 1.0, {} }, 1, Gesture::open, {}, { 1320, 750 }, 1.0, 1.1, { 1200, 682 } },
        { "standalone, text size 2", true, { 1.0, {} }, 2, Gesture::open, {}, { 1320, 750 }, 1.0, 1.25, { 1056, 600 } },
        { "plug-in at its minimum, text size 2: base 1280 x 500", false, { 1.0, { 858, 487 } }, 2, Gesture::open, {}, { 858, 487 }, 1.0, 0.837890625, { 1024, 581 } },
        { "standalone grip drag to 660 x 750 stores 0.65, not 0.5", true, { 1.0, {} }, 0, Gesture::gripDrag, { 660, 750 }, { 660, 750 }, 0.65, 0.5, { 1320, 1500 } },
        { "standalone grip drag to 1980 x 1125", true, { 1.0, {} }, 0, Gesture::gripDrag, { 1980, 1125 }, { 1980, 1125 }, 1.5, 1.5, { 1320, 750 } },
        { "plug-in grip drag stores the size, not a scale", false, { 1.0, { 0, 0 } }, 0, Gesture::gripDrag, { 1000, 600 }, { 1000, 600 }, 1.0, 0.9765625, { 1024, 614 } },
        { "grip double-click in a plug-in returns to the base size", false, { 0.8, { 1000, 600 } }, 0, Gesture::gripDoubleClick, {}, { 1320, 750 }, 1.0, 1.0, { 1320, 750 } },
        { "grip double-click in the standalone program", true, { 1.4, {} }, 0, Gesture::gripDoubleClick, {}, { 1320, 750 }, 1.0, 1.0, { 1320, 750 } },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto stored = c.stored;
        // A hosted size that is too small is raised to the minimum, 500 x 300 to 858 x 487, but an
        // unusable one, such as 40000 x 900 or 900 x 0, is dropped for the base size times the
        // window scale: 1320 x 750 at 0.8 is 1056 x 600.
        auto outer = editorOuterSize (c.standalone, stored.windowScale, stored.hostedSize);
        switch (c.gesture)
        {
            case Gesture::open:
                break;
            case Gesture::gripDrag:
                outer = c.draggedTo;
                // The drag is stored as one scale, so its shape is lost from the store; outer
                // keeps the dragged size for the placement below.
                if (c.standalone)
                    stored.setWindowScale (gripDragWindowScale (outer), true);
                else
                    stored.hostedSize = { outer.x, outer.y };
                break;
            case Gesture::gripDoubleClick:
                // The scale has to be stored before the outer size is worked out again. In a
                // plug-in this also clears the hosted 1000 x 600, without which the editor would
                // stay at that size instead of returning to 1320 x 750.
                stored.setWindowScale (1.0, c.standalone);
                outer = editorOuterSize (c.standalone, stored.windowScale, stored.hostedSize);
                break;
        }

        EXPECT_EQ (outer, c.outer);
        EXPECT_DOUBLE_EQ (stored.windowScale, c.storedScale);
        const auto placement = placeWindow (c.standalone, stored.windowScale, c.textSize, outer);
        // The shown scale is a computed quotient or product, so it gets a small tolerance.
        EXPECT_NEAR (placement.scale, c.shownScale, 1.0e-12);
        EXPECT_EQ (placement.windowSize, c.windowUnits);
    }
}

TEST (EditorSizeRules, ResizeLimitsAndUsableSizes)
{
    const auto standalone = editorResizeLimits (true);
    // The standalone limits span from 1 to the largest int, so they hold back no real drag.
    EXPECT_EQ (standalone.minimumWidth, 1);
    EXPECT_EQ (standalone.maximumHeight, 2147483647);
    const auto plugin = editorResizeLimits (false);
    EXPECT_EQ (plugin.minimumWidth, 858);
    // 0.65 of the base height is 487.5. The limit takes 487, while opening at that scale rounds to
    // 488, so the opened editor is not below its own minimum.
    EXPECT_EQ (plugin.minimumHeight, 487);
    EXPECT_EQ (plugin.maximumWidth, 32768);

    // Usable means within the maximum and above zero, not at least the minimum: a height of 1
    // passes here and is raised later.
    EXPECT_TRUE (isUsableHostedSize ({ 32768, 1 }));
    EXPECT_FALSE (isUsableHostedSize ({ 32769, 500 }));
    EXPECT_FALSE (isUsableHostedSize ({ -1, 500 }));
    // Halves go to the even neighbour, so 487.5 goes up and 858.5 goes down.
    EXPECT_EQ (roundHalfEven (487.5), 488);
    EXPECT_EQ (roundHalfEven (858.5), 858);
}
