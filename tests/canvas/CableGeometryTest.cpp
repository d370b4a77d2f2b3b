/*
 * Tests the shapes cables take and the cache that keeps them. A cable runs as a sagging curve
 * between two socket centres; where a module lies over one of its ends, it is either routed out
 * past that module's edge or given a piece recording what hides it. Which of the two applies
 * depends on whether the covering module is one the cable is plugged into. The cache compares each
 * new document state with the last one and rebuilds nothing, the curves alone or everything.
 */
#include "canvas/CableGeometry.h"

#include "CanvasTestPatches.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "faces/model/SocketLayout.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
TEST (CableGeometry, SagFollowsLengthSlackAndDrop)
{
    // The sag is a fifth of the length, capped at 64 and then multiplied by the slack. Length 1000
    // gives 200, capped to 64, and slack 2 doubles that to 128. The cap comes before the slack, or
    // the third case would stay at 64.
    const struct
    {
        juce::Point<float> end;
        float slack, drop, sag;
    } cases[] = {
        { { 100.0f, 0.0f }, 1.0f, 0.0f, 20.0f },  // 0.2 of the length
        { { 1000.0f, 0.0f }, 1.0f, 0.0f, 64.0f }, // capped
        { { 1000.0f, 0.0f }, 2.0f, 0.0f, 128.0f },
        { { 100.0f, 0.0f }, 0.0f, 30.0f, 0.0f },  // straight: no sag, no drop
        { { 0.0f, 300.0f }, 1.0f, 0.0f, 0.0f },   // vertical: no sag
        { { 0.0f, 300.0f }, 0.5f, 40.0f, 20.0f }, // only the drop, by the slack
    };
    for (const auto& c : cases)
    {
        // The curve starts at the origin. The first step of the iterator is the start point and
        // the second is the cubic, whose first control point sits a third of the way along the
        // chord. For the last case the chord is at y 100 there and the control at 120, which
        // leaves 20.
        const auto path = makeCablePath ({}, c.end, c.slack, c.drop);
        // The cubic's controls both lie `sag` below the chord; the curve reaches 3/4 of it.
        juce::Path::Iterator it (path);
        it.next();
        it.next();
        const auto controlSag = it.y1 - c.end.y / 3.0f;
        EXPECT_NEAR (controlSag, c.sag, 1.0e-3f) << c.end.x << ", " << c.end.y << " slack " << c.slack;
    }
}

TEST (CableGeometry, RoundedBodiesContainPoints)
{
    Patch patch;
    auto& module = addModule (patch, kind::vca, 1);
    module.x = 100.0f;
    module.y = 100.0f;
    const auto body = getModuleRectangle (module);
    EXPECT_TRUE (moduleContainsCanvasPoint (module, body.getCentre()));
    // Just below the top edge, a point 8 in from the left is on the body, while one 0.5 in falls
    // in the gap cut by the rounded corner. A plain rectangle test would accept both.
    EXPECT_TRUE (moduleContainsCanvasPoint (module, body.getPosition() + juce::Point (8.0f, 0.5f)));
    EXPECT_FALSE (moduleContainsCanvasPoint (module, body.getPosition() + juce::Point (0.5f, 0.5f)));
    EXPECT_FALSE (moduleContainsCanvasPoint (module, body.getBottomRight()));
}

// A cable ends on its sockets' centres, which sit inside the panel, not on the module's corner.
TEST (CableGeometry, CableEndsAreTheSocketCentresOnTheCanvas)
{
    Patch patch;
    addModule (patch, kind::vca, 1);
    addModule (patch, kind::vca, 2);
    // The references are taken after both modules are added, since adding to the patch can move
    // the modules already in it.
    auto& source = patch.modules[0];
    auto& target = patch.modules[1];
    source.x = 100.0f;
    source.y = 50.0f;
    target.x = 900.0f;
    target.y = 400.0f;
    connect (patch, 1, 0, 2, 0);
    // The pairs copy the modules, so their positions have to be set before this loop.
    for (const auto& [socket, module] :
         { std::pair (patch.cables[0].from, source), std::pair (patch.cables[0].to, target) })
    {
        const auto local = getSocketPosition (module, socket.port, socket.isOutput);
        ASSERT_GT (local.y, 0.0f);
        // A socket's position is given in the panel's own units, so it is scaled for the kind of
        // module before the module's position is added.
        const auto scale = moduleScaleForKind (module.kind);
        EXPECT_EQ (socketCanvasPosition (patch, socket),
                   juce::Point (module.x + local.x * scale, module.y + local.y * scale));
    }
}

TEST (CableGeometry, ACableUnderItsUpperModuleIsRoutedOutPastTheEdge)
{
    Patch patch;
    addModule (patch, kind::vca, 1);
    auto& upper = addModule (patch, kind::vca, 2);
    connect (patch, 2, 0, 1, 0);
    // Module 2 lies over module 1's input socket.
    const auto hidden = socketCanvasPosition (patch, patch.cables[0].to);
    upper.x = hidden.x - 60.0f;
    upper.y = hidden.y - 60.0f;

    // The near socket is on module 2 and moved with it, so both ends are read again only now.
    const auto start = socketCanvasPosition (patch, patch.cables[0].from);
    const auto end = socketCanvasPosition (patch, patch.cables[0].to);
    ASSERT_TRUE (moduleContainsCanvasPoint (upper, end));
    const auto geometry = buildCableGeometry (start, end, patch, 2, 1, 1.0f, cableRoutingMargin, 0.0f);

    // This is the index in the patch's module list, so 1 stands for module 2.
    ASSERT_EQ (geometry.routedModuleIndex, std::optional<size_t> (1));
    // The path opens with the near socket, followed by the end of the straight stub that leads out
    // from under the module.
    juce::Path::Iterator it (geometry.path);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (juce::Point (it.x1, it.y1), start);
    ASSERT_TRUE (it.next());
    const juce::Point stubEnd (it.x1, it.y1);
    const auto body = getModuleRectangle (upper);
    // Straight from the near socket through the hidden one, 9 past the upper module's edge.
    const auto direction = (end - start) / start.getDistanceFrom (end);
    // If the stub's end lies on the line through both sockets, going the same distance in that
    // direction reaches the same point.
    EXPECT_NEAR ((stubEnd - start).getDistanceFrom (direction * start.getDistanceFrom (stubEnd)), 0.0f,
                 1.0e-2f);
    // Past the edge it leaves through: a side edge across x, the top or bottom across y.
    const auto outsideX = juce::jmax (body.getX() - stubEnd.x, stubEnd.x - body.getRight());
    const auto outsideY = juce::jmax (body.getY() - stubEnd.y, stubEnd.y - body.getBottom());
    if (outsideX > outsideY)
        EXPECT_NEAR (outsideX, cableRoutingMargin * std::abs (direction.x), 0.5f);
    else
        EXPECT_NEAR (outsideY, cableRoutingMargin * std::abs (direction.y), 0.5f);
    EXPECT_TRUE (geometry.occlusionPieces.empty());
}

TEST (CableGeometry, ModulesOverTheEndsOfACableHideThem)
{
    Patch patch;
    addModule (patch, kind::vca, 1);
    addModule (patch, kind::vca, 2).x = 600.0f;
    connect (patch, 1, 0, 2, 0);
    const auto start = socketCanvasPosition (patch, patch.cables[0].from);
    const auto end = socketCanvasPosition (patch, patch.cables[0].to);

    // Module 3 is not an end of the cable, so the cable isn't routed around it. It gets an
    // occlusion piece instead, naming module index 2.
    auto& cover = addModule (patch, kind::vca, 3);
    cover.x = start.x - 40.0f;
    cover.y = start.y - 40.0f;
    // The ids 1 and 2 name the modules at the start and the end of the cable.
    auto geometry = buildCableGeometry (start, end, patch, 1, 2, 1.0f, cableRoutingMargin, 0.0f);
    ASSERT_EQ (geometry.occlusionPieces.size(), 1u);
    EXPECT_EQ (geometry.occlusionPieces[0].moduleIndex, 2u);
    // The cable leaves the module and does not come back: the whole body hides it.
    EXPECT_TRUE (geometry.occlusionPieces[0].piece.isEmpty());

    // A wide module over both ends hides the cable wherever it lies.
    auto& wide = addModule (patch, kind::text, 4);
    wide.x = -10.0f;
    wide.textWidth = 1600.0f;
    wide.textHeight = 1200.0f;
    ASSERT_TRUE (moduleContainsCanvasPoint (wide, start) && moduleContainsCanvasPoint (wide, end));
    geometry = buildCableGeometry (start, end, patch, 1, 2, 1.0f, cableRoutingMargin, 0.0f);
    // The wide module hides both ends yet adds a single piece, after the one for module 3.
    ASSERT_EQ (geometry.occlusionPieces.size(), 2u);
    EXPECT_TRUE (geometry.occlusionPieces[1].piece.isEmpty());
}

// Both sockets sit on the same module, so there is no upper module to lead the cable out from
// under.
TEST (CableGeometry, ASelfCableIsNeverRouted)
{
    Patch patch;
    addModule (patch, kind::vca, 1);
    connect (patch, 1, 0, 1, 0);
    const auto geometry =
        buildCableGeometry (socketCanvasPosition (patch, patch.cables[0].from),
                            socketCanvasPosition (patch, patch.cables[0].to), patch, 1, 1, 1.0f, 9.0f, 0.0f);
    EXPECT_FALSE (geometry.routedModuleIndex);
    EXPECT_TRUE (geometry.occlusionPieces.empty());
}

TEST (CableGeometryCache, AMoveRebuildsCurvesOnlyAndAStructureChangeEverything)
{
    DocumentState state;
    state.patch = test::makeFilterGridPatch (8);
    CableGeometryCache cache;

    EXPECT_EQ (cache.update (state, 1.0f, false), CableGeometryCache::Rebuild::full);
    EXPECT_EQ (cache.update (state, 1.0f, false), CableGeometryCache::Rebuild::none);
    ASSERT_EQ (cache.geometries().size(), state.patch.cables.size());
    // Colours belong to the full rebuild; a layout rebuild has to carry them over unchanged.
    const auto colour = cache.geometries()[0].colour;
    EXPECT_NE (colour, 0u);

    state.patch.modules[2].x += 48.0f;
    EXPECT_EQ (cache.update (state, 1.0f, false), CableGeometryCache::Rebuild::layout);
    EXPECT_EQ (cache.geometries()[0].colour, colour);
    // The state is the same as in the call before, so it is the last argument that forces the
    // curves to be rebuilt.
    EXPECT_EQ (cache.update (state, 1.0f, true), CableGeometryCache::Rebuild::layout);

    // A changed voice mode counts as structure even though no cable or position differs.
    state.patch.modules[3].voiceMode = 2;
    EXPECT_EQ (cache.update (state, 1.0f, false), CableGeometryCache::Rebuild::full);
    state.patch.cables.pop_back();
    EXPECT_EQ (cache.update (state, 1.0f, false), CableGeometryCache::Rebuild::full);
    EXPECT_EQ (cache.geometries().size(), state.patch.cables.size());

    // The full rebuilds are the first update, the voice mode and the removed cable. The two layout
    // rebuilds are the move and the forced one.
    EXPECT_EQ (cache.fullRebuilds(), 3);
    EXPECT_EQ (cache.layoutRebuilds(), 2);
}

TEST (CableGeometryCache, PatchedInputsBelow32AndOccluders)
{
    DocumentState state;
    addModule (state.patch, kind::vca, 1);
    auto& over = addModule (state.patch, kind::vca, 2);
    over.x = 50.0f;
    addModule (state.patch, kind::vca, 3).x = 5000.0f;
    connect (state.patch, 1, 0, 2, 1);
    // Input 40 has no place in a 32-bit mask and must be left out, while input 1 sets bit 1 and
    // gives the value 2.
    connect (state.patch, 1, 0, 2, 40);
    CableGeometryCache cache;
    cache.update (state, 1.0f, false);

    // The mask is asked for by module id, but the occluders below are listed by index in the
    // patch.
    EXPECT_EQ (cache.patchedInputMask (2), 1u << 1);
    EXPECT_EQ (cache.patchedInputMask (1), 0u);
    ASSERT_EQ (cache.occluders().size(), 3u);
    EXPECT_EQ (cache.occluders()[0].size(), 2u); // module 2's cross over module 1
    // Module 1 overlaps module 2 but lies below it, and module 3 lies above but far away at x
    // 5000, so nothing hides module 2.
    EXPECT_TRUE (cache.occluders()[1].empty());
}
} // namespace
} // namespace nodewharf
