/*
 * Feeds rectangles one by one into a coverage list and checks that the pieces are non-empty, never
 * overlap and add up to the area of everything added. The expected area comes from a
 * juce::RectangleList, independent of the code under test.
 */
#include "canvas/HostEditorCoverage.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// Adds plain areas, so an overlap would count twice.
float areaOf (const std::vector<Rect>& list)
{
    float sum = 0.0f;
    for (const auto& r : list)
        sum += r.getWidth() * r.getHeight();
    return sum;
}

// RectangleList::add keeps its rectangles apart, so shared parts count once here.
float unionArea (const std::vector<Rect>& list)
{
    juce::RectangleList<float> all;
    for (const auto& r : list)
        all.add (r);
    float sum = 0.0f;
    for (const auto& r : all)
        sum += r.getWidth() * r.getHeight();
    return sum;
}

TEST (HostEditorCoverage, TheListCoversWhatWasAddedWithoutOverlaps)
{
    // The count pins how pieces are split, which area alone can't show. In the corner case the old
    // square keeps its 10000, the new one loses the shared 2500 and stays as two pieces: three
    // rectangles, 17500 in all.
    const struct
    {
        const char* what;
        std::vector<Rect> added;
        size_t count;
    } cases[] = {
        { "apart", { { 0, 0, 100, 100 }, { 200, 0, 50, 50 } }, 2 },
        { "the new one holds the old", { { 10, 10, 20, 20 }, { 0, 0, 100, 100 } }, 1 },
        { "three sides covered: the old one is trimmed", { { 0, 0, 100, 100 }, { 50, -10, 100, 120 } }, 2 },
        { "three sides from above", { { 0, 0, 100, 100 }, { -10, -10, 120, 40 } }, 2 },
        { "a corner: the new one is cut", { { 0, 0, 100, 100 }, { 50, 50, 100, 100 } }, 3 },
        { "inside the old one: nothing new", { { 0, 0, 100, 100 }, { 20, 20, 10, 10 } }, 1 },
        { "empty", { { 0, 0, 100, 100 }, { 30, 30, 0, 10 } }, 1 },
        { "a cross", { { 0, 40, 100, 20 }, { 40, 0, 20, 100 } }, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<Rect> coverage;
        for (const auto& r : c.added)
            addCoverageRectangle (coverage, r);
        EXPECT_EQ (coverage.size(), c.count);
        for (size_t i = 0; i < coverage.size(); ++i)
        {
            EXPECT_FALSE (coverage[i].isEmpty());
            for (size_t j = i + 1; j < coverage.size(); ++j)
                EXPECT_FALSE (coverage[i].intersects (coverage[j]))
                    << coverage[i].toString() << " and " << coverage[j].toString();
        }
        EXPECT_FLOAT_EQ (areaOf (coverage), unionArea (c.added)) << "nothing lost, nothing counted twice";
    }
}
} // namespace
} // namespace nodewharf
