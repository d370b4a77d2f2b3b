/*
 * Tests what a pointer position picks: the nearest socket through findNearestSocket, the nearest
 * cable through cableAt, and the socket PatchCanvas offers once its tool and the resize corner
 * have had their say. Points are mostly worked out in canvas units and turned into screen pixels
 * by the view, because the pick functions take screen positions. Modules later in the patch lie
 * above earlier ones and can hide sockets and cable ends. Cable picks read geometries from a
 * cache, which has to be updated again after a module moves.
 */
#include "canvas/CableDrawing.h"
#include "canvas/CanvasHitTests.h"
#include "canvas/PatchCanvas.h"
#include "document/ModuleGeometry.h"
#include "faces/model/ResizableModules.h"
#include "faces/model/SocketLayout.h"

#include "CanvasTestPatches.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
juce::Point<float> socketCentre (const Patch& patch, const SocketRef& socket)
{
    return socketCanvasPosition (patch, socket);
}

bool same (const std::optional<SocketRef>& found, const std::optional<SocketRef>& expected)
{
    return found == expected;
}

/** Two VCAs side by side and a third dropped over the right half of the second. */
Patch makeOverlappingModules()
{
    Patch patch;
    addModule (patch, kind::vca, 1);
    addModule (patch, kind::vca, 2).x = 600.0f;
    auto& top = addModule (patch, kind::vca, 3);
    // Added last, this module is the topmost; starting halfway across module 2, it leaves that
    // module's left half free.
    top.x = 600.0f + getModuleSize (top).width / 2.0f;
    top.y = 0.0f;
    return patch;
}

TEST (SocketHitTest, NearestVisibleSocketWithinReach)
{
    const auto patch = makeOverlappingModules();
    // The offset makes screen and canvas positions differ, so a lookup that mixed them up would
    // miss.
    const ViewTransform view { 10.0f, 20.0f, 1.0f };
    const SocketRef input0 { 1, 0, false }, output0 { 1, 0, true };
    const auto atInput = view.canvasToScreen (socketCentre (patch, input0));
    const auto atOutput = view.canvasToScreen (socketCentre (patch, output0));

    // At zoom 1 the reach of 14 units exceeds the 12 pixels passed in, so 13 pixels still hits and
    // 15 does not.
    const struct
    {
        const char* what;
        juce::Point<float> screen;
        float zoom;
        std::optional<SocketRef> expected;
    } cases[] = {
        { "on the centre", atInput, 1.0f, input0 },
        { "13 px away: within 14 units", atInput + juce::Point (13.0f, 0.0f), 1.0f, input0 },
        { "15 px away: out of reach", atInput + juce::Point (0.0f, 15.0f), 1.0f, std::nullopt },
        { "an output", atOutput + juce::Point (0.0f, 3.0f), 1.0f, output0 },
    };
    for (const auto& c : cases)
        EXPECT_TRUE (same (findNearestSocket (patch, view, c.screen, 12.0f, std::nullopt), c.expected))
            << c.what;

    // Zoomed out, the 12-pixel radius outreaches 14 units.
    const ViewTransform far { 0.0f, 0.0f, 0.25f };
    // At zoom 0.25, 14 units are only 3.5 pixels, so the 12 pixels decide: 11.5 hits and 12.5
    // misses.
    const auto centre = far.canvasToScreen (socketCentre (patch, input0));
    EXPECT_TRUE (same (
        findNearestSocket (patch, far, centre + juce::Point (0.0f, 11.5f), 12.0f, std::nullopt), input0));
    EXPECT_FALSE (findNearestSocket (patch, far, centre + juce::Point (0.0f, 12.5f), 12.0f, std::nullopt));
}

TEST (SocketHitTest, CoveredSocketsAndModulesBelowAreNotHit)
{
    const auto patch = makeOverlappingModules();
    const ViewTransform view { 0.0f, 0.0f, 1.0f };
    const auto& top = patch.modules[2];
    // Module 2's outputs lie under module 3; its inputs stay free at the left.
    const SocketRef coveredOutput { 2, 0, true }, freeInput { 2, 0, false };
    // Guards the setup: if module sizes changed so that the output was no longer covered, the next
    // check would prove nothing.
    ASSERT_TRUE (moduleContainsCanvasPoint (top, socketCentre (patch, coveredOutput)));
    // Only the covered socket is ruled out; a socket of the covering module may rightly be found
    // at this point.
    EXPECT_NE (findNearestSocket (patch, view, socketCentre (patch, coveredOutput), 12.0f, std::nullopt),
               std::optional (coveredOutput));
    EXPECT_TRUE (same (findNearestSocket (patch, view, socketCentre (patch, freeInput), 12.0f, std::nullopt),
                       freeInput));

    // A socket of module 1 that a module above it covers is not found through the upper module either.
    Patch stacked;
    addModule (stacked, kind::vca, 1);
    auto& cover = addModule (stacked, kind::vca, 2);
    cover.y = 40.0f;
    const auto hidden = socketCentre (stacked, { 1, 0, false });
    ASSERT_TRUE (moduleContainsCanvasPoint (cover, hidden));
    EXPECT_NE (findNearestSocket (stacked, view, hidden, 12.0f, std::nullopt),
               std::optional (SocketRef { 1, 0, false }));
}

TEST (SocketHitTest, AnAnchorAdmitsOnlySocketsACableCouldJoin)
{
    Patch patch;
    addModule (patch, kind::vca, 1);
    addModule (patch, kind::vca, 2).x = 600.0f;
    const ViewTransform view { 0.0f, 0.0f, 1.0f };
    const SocketRef output { 1, 0, true }, otherOutput { 2, 0, true }, input { 2, 0, false };

    // The anchor is the socket at the cable's other end. An output admits inputs and an input
    // admits outputs, while two outputs never join, even with the pointer right on the centre.
    EXPECT_TRUE (same (findNearestSocket (patch, view, socketCentre (patch, input), 12.0f, output), input));
    EXPECT_FALSE (findNearestSocket (patch, view, socketCentre (patch, otherOutput), 12.0f, output));
    EXPECT_TRUE (same (findNearestSocket (patch, view, socketCentre (patch, output), 12.0f, input), output));
    EXPECT_FALSE (
        findNearestSocket (patch, view, socketCentre (patch, input), 12.0f, SocketRef { 9, 0, true }))
        << "an anchor whose module is gone";
    EXPECT_FALSE (
        findNearestSocket (patch, view, socketCentre (patch, input), 12.0f, SocketRef { 1, 99, true }))
        << "an anchor whose port is gone";
}

TEST (SocketHitTest, HiddenSnapshotTriggersAreSkipped)
{
    Patch patch;
    auto& module = addModule (patch, kind::snapshotSwitch, 1);
    // Only bit 3 is set, so slot 3 is the one filled slot, and the count of 1 agrees with the
    // mask.
    module.snapshotSlotMask = 1u << 3;
    module.snapshotSlotCount = 1;
    const ViewTransform view { 0.0f, 0.0f, 1.0f };
    for (const auto port : { 3, 4 })
    {
        const SocketRef socket { 1, port, false };
        EXPECT_TRUE (
            same (findNearestSocket (patch, view, socketCentre (patch, socket), 12.0f, std::nullopt), socket))
            << port;
    }
    // Slot 0 holds no snapshot: its trigger has no socket, wherever the layout would put it.
    for (int port = 0; port < 3; ++port)
        EXPECT_NE (
            findNearestSocket (patch, view, socketCentre (patch, { 1, port, false }), 40.0f, std::nullopt),
            std::optional (SocketRef { module.id, port, false }));
}

/** Cable 0 runs level from module 1 to module 2; cable 1 rises into module 2 from module 3 below. */
struct CrossingCables
{
    CrossingCables()
    {
        addModule (patch, kind::vca, 1);
        addModule (patch, kind::vca, 2).x = 600.0f;
        addModule (patch, kind::vca, 3).y = 600.0f;
        connect (patch, 1, 0, 2, 0);
        connect (patch, 3, 0, 2, 1);
        DocumentState state;
        // The cache works from this copy of the patch, so a test that changes `patch` afterwards
        // has to update the cache again.
        state.patch = patch;
        cache.update (state, 1.0f, false);
    }

    // Returns the index of the picked cable in the patch, or -1 for none; `selected` is also such
    // an index, with -1 for no selection.
    int at (juce::Point<float> canvasPoint, float thickness = 1.0f, int selected = -1) const
    {
        return cableAt (patch, cache.geometries(), view, view.canvasToScreen (canvasPoint), thickness,
                        selected);
    }

    juce::Point<float> middleOf (int cable) const
    {
        // Geometries are in the order of the patch's cables, so a cable's index serves for both.
        const auto& path = cache.geometries()[(size_t) cable].path;
        return path.getPointAlongPath (path.getLength() / 2.0f);
    }

    Patch patch;
    CableGeometryCache cache;
    ViewTransform view { 0.0f, 0.0f, 1.0f };
};

TEST (CableHitTest, NearestCableWithinItsRadius)
{
    CrossingCables c;
    const auto on0 = c.middleOf (0);
    EXPECT_EQ (c.at (on0), 0);
    EXPECT_EQ (c.at (on0 + juce::Point (0.0f, 9.0f)), 0) << "inside the 10 px floor";
    EXPECT_EQ (c.at (on0 + juce::Point (0.0f, 60.0f)), -1);
    // The level cable's middle is its lowest point: 12 below it lies 12 from the curve. Thickness 4
    // widens the pick to 2.4 × 4 = 9.6 < 10; selected it is 13.44.
    EXPECT_EQ (c.at (on0 + juce::Point (0.0f, 12.0f), 4.0f), -1);
    // The selection widens the radius by 1.4, from 9.6 to 13.44, which now takes in the distance
    // of 12.
    EXPECT_EQ (c.at (on0 + juce::Point (0.0f, 12.0f), 4.0f, 0), 0);
}

TEST (CableHitTest, CloserCableWinsAndTheUpperOneOnATie)
{
    // Two copies of the level cable, the lower one (drawn first) `apart` units further down.
    CrossingCables c;
    Patch twice = c.patch;
    // The geometries passed below must match these two entries by index; index 1 is drawn later
    // and so is the upper cable.
    twice.cables = { cable (1, 0, 2, 0), cable (1, 0, 2, 1) };
    const auto& level = c.cache.geometries()[0].path;
    const auto middle = level.getPointAlongPath (level.getLength() / 2.0f);
    // With the cables 8 apart, a point 3 below the upper one is 5 from the lower, and a point 5
    // below is 3 from it. Both lie within the radius of 10, so distance decides. At equal distance
    // the drawing order does, and the wider radius of a selected cable must not change that.
    const struct
    {
        const char* what;
        float apart, below;
        int selected, expected;
    } cases[] = {
        { "nearer the upper cable", 8.0f, 3.0f, -1, 1 },
        { "nearer the lower cable", 8.0f, 5.0f, -1, 0 },
        { "on both: the upper cable", 0.0f, 3.0f, -1, 1 },
        { "on both, the lower one selected: still the upper", 0.0f, 3.0f, 0, 1 },
    };
    for (const auto& row : cases)
    {
        auto geometries = std::vector { c.cache.geometries()[0], c.cache.geometries()[0] };
        geometries[0].path.applyTransform (juce::AffineTransform::translation (0.0f, row.apart));
        EXPECT_EQ (
            cableAt (twice, geometries, c.view, middle + juce::Point (0.0f, row.below), 1.0f, row.selected),
            row.expected)
            << row.what;
    }
}

TEST (CableHitTest, ACableUnderAModuleAboveItIsNotHit)
{
    CrossingCables c;
    const auto middle = c.middleOf (0);
    auto& cover = addModule (c.patch, kind::vca, 5);
    // Puts the cable's middle 50 units inside the cover's left and top edges.
    cover.x = middle.x - 50.0f;
    cover.y = middle.y - 50.0f;
    DocumentState state;
    state.patch = c.patch;
    c.cache.update (state, 1.0f, false);
    // The cover lies above both ends' modules yet covers no end: the cable is drawn over it.
    EXPECT_EQ (c.at (middle), 0);

    // Dropped over the first cable's source socket, the cover hides that end of the cable.
    const auto start = c.cache.geometries()[0].path.getPointAlongPath (0.0f);
    cover.x = start.x - 20.0f;
    cover.y = start.y - 20.0f;
    // `cover` refers to the module in c.patch, so the move reaches the cache only through a new
    // copy and another update.
    state.patch = c.patch;
    c.cache.update (state, 1.0f, false);
    // The point is under 3 units from the cable's start, well within the radius, so only the cover
    // can account for the miss.
    EXPECT_EQ (c.at (start + juce::Point (2.0f, 2.0f)), -1);
}

class CanvasSocketHits : public ::testing::Test
{
protected:
    CanvasSocketHits()
    {
        DocumentState state;
        auto& pad = addModule (state.patch, kind::bouncePad, 1);
        pad.x = 100.0f;
        pad.y = 50.0f;
        state.zoom = 0.25f;
        document.replaceState (state, true);
        // The canvas already exists when the state is replaced, so pending messages are run before
        // a test reads its state and view.
        test::pumpMessages();
        canvas.setBounds (0, 0, 1200, 900);
    }

    PatchDocument document;
    EngineDisplayExchange exchange;
    // Declared last because it is built from the document and the exchange; it is also destroyed
    // before them.
    PatchCanvas canvas { document, exchange, juce::File() };
};

TEST_F (CanvasSocketHits, TheResizeCornerWinsOverASocketWithTheHandTool)
{
    // Zoomed out, the 12-pixel pick radius reaches from the corner's inner tip to the last output.
    const auto& pad = canvas.getState().patch.modules[0];
    const auto view = canvas.getView();
    // Half a unit inside the corner's top left: still on the corner, yet as near to the sockets as
    // it gets.
    const auto tip =
        moduleRectToCanvas (getResizeCornerBounds (pad), pad).getTopLeft() + juce::Point (0.5f, 0.5f);
    const auto point = view.canvasToScreen (tip);
    const auto found = findNearestSocket (canvas.getState().patch, view, point, 12.0f, std::nullopt);
    // Without a socket in reach here, the empty result expected from the hand tool would pass for
    // the wrong reason.
    ASSERT_TRUE (found);

    EXPECT_FALSE (canvas.socketAt (point, std::nullopt)) << "hand tool, no anchor";
    const SocketRef anchor { 1, 0, false };
    EXPECT_EQ (canvas.socketAt (point, anchor),
               findNearestSocket (canvas.getState().patch, view, point, 12.0f, anchor))
        << "an anchored drag may land there";
    canvas.setWorkspaceTool (1);
    EXPECT_EQ (canvas.socketAt (point, std::nullopt), found) << "selection tool";
    // Back to the hand tool first, so that the last result can come only from the temporary
    // selection tool.
    canvas.setWorkspaceTool (0);
    canvas.setTemporarySelectionTool (true);
    EXPECT_EQ (canvas.socketAt (point, std::nullopt), found) << "temporary selection tool";
}
} // namespace
} // namespace nodewharf
