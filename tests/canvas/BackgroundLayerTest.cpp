/*
 * Checks when BackgroundLayer draws its contents directly, when it draws them into a cached image
 * and when it reuses that image. Each frame hands the layer a key describing the view, and the
 * layer compares it with the key of the frame before. A probe counts the draw callbacks, so a
 * count that stays put means the image was reused.
 */
#include "canvas/BackgroundLayer.h"

#include "CanvasTestPatches.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** Paints the layer once into a small image and counts how often its contents were drawn. */
struct LayerProbe
{
    // The target is new for each frame while the layer lives on, so anything reused comes from the
    // layer. The returned count is a running total, not the draws of this frame.
    int frame (BackgroundLayer::Key key)
    {
        juce::Image target (juce::Image::RGB, 4, 4, true);
        juce::Graphics g (target);
        layer.paint (g, std::move (key), [this] (juce::Graphics&) { ++drawn; });
        return drawn;
    }

    BackgroundLayer layer;
    int drawn = 0;
};

BackgroundLayer::Key keyOf (int width, int height, std::vector<ModuleGroup> groups)
{
    // The key's size is independent of the 4 x 4 target, so large views can be tested without
    // painting them in full.
    return { 1.0f, { 0, 0, width, height }, {}, std::move (groups), {} };
}

std::vector<ModuleGroup> oneGroup()
{
    Patch patch;
    addGroup (patch, 1, { 2 }, { 0.0f, 0.0f, 200.0f, 100.0f });
    return patch.groups;
}

TEST (BackgroundLayer, AStillViewIsDrawnOnceIntoTheImageOnItsSecondFrame)
{
    LayerProbe probe;
    const auto key = keyOf (300, 200, oneGroup());
    EXPECT_EQ (probe.frame (key), 1);
    EXPECT_FALSE (probe.layer.hasImage());
    EXPECT_EQ (probe.frame (key), 2); // drawn into the new image
    EXPECT_TRUE (probe.layer.hasImage());
    EXPECT_EQ (probe.frame (key), 2);
    EXPECT_EQ (probe.frame (key), 2);

    // A changed key drops the image at once and draws directly. A view that changes on every frame
    // therefore never builds one.
    auto selected = key;
    selected.selection = { 2 };
    EXPECT_EQ (probe.frame (selected), 3);
    EXPECT_FALSE (probe.layer.hasImage());

    auto moved = selected;
    // Moving a group changes the key as well: draw 4 is direct, draw 5 fills a new image.
    moved.groups[0].x += 16.0f;
    EXPECT_EQ (probe.frame (moved), 4);
    EXPECT_EQ (probe.frame (moved), 5);
    EXPECT_TRUE (probe.layer.hasImage());
}

TEST (BackgroundLayer, NoImageWithoutGroupsOrBeyondItsPixelLimit)
{
    // The last two cases bracket the limit, which lies from 4,096,000 up to but not including
    // 4,212,000 pixels.
    const struct
    {
        int width, height;
        bool groups, cached;
    } cases[] = {
        { 300, 200, false, false },
        { 2560, 1600, true, true },  // 4,096,000 pixels
        { 2600, 1620, true, false }, // 4,212,000 pixels
    };
    for (const auto& c : cases)
    {
        LayerProbe probe;
        const auto key = keyOf (c.width, c.height, c.groups ? oneGroup() : std::vector<ModuleGroup> {});
        // Two frames with the same key are needed, as the first never makes an image.
        probe.frame (key);
        probe.frame (key);
        EXPECT_EQ (probe.layer.hasImage(), c.cached) << c.width << " x " << c.height;
    }
}
} // namespace
} // namespace nodewharf
