/*
 * Checks that a band's handle is centred where its stored frequency and gain fall on the graph,
 * and that a hit test names the band under a point. One module record is filled in step by step,
 * and both functions read the bands from it.
 */
#include "faces/model/ParametricEqHandles.h"

#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/model/DisplayAreas.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using namespace parametricEqModule;

TEST (ParametricEqHandles, HandlesSitAtTheirFrequencyAndGainAndTheNearestWins)
{
    auto module = makeModuleRecord (kind::parametricEq, 1, {});
    const auto graph = getParametricEqGraphBounds();
    module.values[(size_t) bandParam (0, bandFrequency)] = 20.0f;
    module.values[(size_t) bandParam (0, bandGain)] = 24.0f;
    EXPECT_EQ (getParametricEqHandleBounds (module, 0).getCentre(), graph.getTopLeft());

    // Bands 1 and 2 on one spot: the higher band is taken.
    for (const auto band : { 1, 2 })
    {
        // 20 times 10^1.5 is 632.456, so on the logarithmic axis this lands halfway between the
        // ends.
        module.values[(size_t) bandParam (band, bandFrequency)] = 632.45553f; // a decade and a half up
        module.values[(size_t) bandParam (band, bandGain)] = 0.0f;
    }
    const auto centre = getParametricEqHandleBounds (module, 1).getCentre();
    EXPECT_NEAR (centre.x, graph.getCentreX(), 0.01f);
    const struct
    {
        juce::Point<float> point;
        int expected;
    } cases[] = {
        { centre, 2 },
        { centre + juce::Point (13.0f, 0.0f), 2 },
        { centre + juce::Point (0.0f, 14.0f), -1 },
        { graph.getTopLeft() + juce::Point (3.0f, 3.0f), 0 },
    };
    // A hit reaches 13 units but not 14, and -1 means that no handle was hit.
    for (const auto& c : cases)
        EXPECT_EQ (hitTestParametricEqHandle (module, c.point), c.expected) << c.point.toString();
}
} // namespace
} // namespace nodewharf
