/*
 * Checks which parts of the canvas are repainted after an edit. The fixture tests change a
 * PatchDocument, pump the message queue so that the canvas takes the change up, and compare the
 * areas reported through onRepaintArea with areas worked out from module geometry. The last test
 * calls changedRegionsBetween directly on two states, without a canvas or messages.
 */
#include "canvas/ChangedRegions.h"
#include "canvas/PatchCanvas.h"

#include "CanvasTestPatches.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "faces/model/PanelGeometry.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** A canvas on four filters in a row, recording what it repaints after each change. */
class RepaintedRegions : public ::testing::Test
{
protected:
    // The recording hook goes in last, so what loading the patch and sizing the canvas repaint
    // stays out of the list.
    RepaintedRegions()
    {
        DocumentState state;
        state.patch = test::makeFilterGridPatch (4, 4);
        state.zoom = 0.5f;
        state.panX = 10.0f;
        state.panY = 20.0f;
        document.replaceState (state, true);
        test::pumpMessages();
        canvas.setBounds (0, 0, 1000, 600);
        canvas.onRepaintArea = [this] (juce::Rectangle<int> area) { repainted.add (area); };
    }

    // Rounds outwards to whole pixels, so a partly covered pixel counts as part of the area.
    juce::Rectangle<int> screenOf (juce::Rectangle<float> canvasArea) const
    {
        return canvas.getView().canvasToScreen (canvasArea).getSmallestIntegerContainer();
    }

    // Returns a copy, so a record taken before an edit keeps the old position afterwards. An
    // unknown id gives a default record.
    ModuleRecord module (int32_t id) const
    {
        for (const auto& m : canvas.getState().patch.modules)
            if (m.id == id)
                return m;
        return {};
    }

    // The result is dereferenced unchecked, so the id must belong to a module in the document.
    uint64_t token (int32_t id) const { return *document.getModuleToken (id); }

    // The document and the exchange must stand before the canvas, which is built on them and
    // destroyed before them.
    PatchDocument document;
    EngineDisplayExchange exchange;
    PatchCanvas canvas { document, exchange, juce::File() };
    juce::RectangleList<int> repainted;
};

TEST_F (RepaintedRegions, ARenameRepaintsOnlyTheTitleStrip)
{
    const auto before = module (2);
    document.setModuleLabel (2, "Renamed", document.getGeneration(), token (2));
    test::pumpMessages();
    // RectangleList drops a rectangle that a new one covers, so this counts separate areas, not
    // repaint calls.
    ASSERT_EQ (repainted.getNumRectangles(), 1);
    const auto width = getModuleScaledSize (before).width;
    // The strip is widened by 18 canvas units on each side, hence the 36 on both dimensions.
    EXPECT_EQ (repainted.getRectangle (0),
               screenOf ({ before.x - 18.0f, before.y - 18.0f, width + 36.0f, titleBandHeight + 36.0f }));
}

TEST_F (RepaintedRegions, AMoveRepaintsBothPlacesAndTheCablesOfTheModule)
{
    const auto before = module (2);
    document.moveModules ({ { 2, { before.x, before.y } } }, { 0.0f, 96.0f });
    test::pumpMessages();
    const auto after = module (2);
    // Without a real move the two places would coincide and the checks below would prove nothing.
    ASSERT_NE (after.y, before.y);

    EXPECT_TRUE (repainted.containsRectangle (screenOf (getModuleRectangle (before))));
    EXPECT_TRUE (repainted.containsRectangle (screenOf (getModuleRectangle (after))));
    const auto& patch = canvas.getState().patch;
    for (const auto& cable : patch.cables)
    {
        if (cable.from.moduleId != 2 && cable.to.moduleId != 2)
            continue;
        // Both ends count: the far socket has not moved, but the cable drawn up to it has.
        for (const auto& socket : { cable.from, cable.to })
        {
            const auto at = canvas.canvasToScreen (socketCanvasPosition (patch, socket)).toInt();
            EXPECT_TRUE (repainted.containsPoint (at));
        }
    }
    // These two rule out a repaint of everything, which would satisfy all the checks above.
    EXPECT_FALSE (repainted.containsRectangle (screenOf (getModuleRectangle (module (4)))));
    EXPECT_FALSE (repainted.containsRectangle (canvas.getLocalBounds()));
}

TEST_F (RepaintedRegions, GraphChangesRepaintTheWholeCanvas)
{
    const struct
    {
        const char* what;
        std::function<void (PatchDocument&)> edit;
    } cases[] = {
        { "parameter", [] (PatchDocument& d) { d.setParameterValue (1, 0, 0.25f); } },
        { "cable", [] (PatchDocument& d) { d.removeModules ({ 4 }, false); } },
    };
    for (const auto& c : cases)
    {
        // The cases share one document and run in order, so the areas of the previous edit must go
        // first.
        repainted.clear();
        c.edit (document);
        test::pumpMessages();
        // One rectangle with the canvas's bounds leaves no gap; the bounds alone could also come
        // from two areas in opposite corners.
        EXPECT_EQ (repainted.getNumRectangles(), 1) << c.what;
        EXPECT_EQ (repainted.getBounds(), canvas.getLocalBounds()) << c.what;
    }
}

TEST (ChangedRegions, CableBandsAllowForTheSag)
{
    DocumentState before;
    addModule (before.patch, kind::vca, 1);
    addModule (before.patch, kind::vca, 2).x = 800.0f;
    connect (before.patch, 1, 0, 2, 0);
    auto after = before;
    after.patch.modules[1].y = 160.0f;

    CableStyle deep;
    deep.slack = 3.5f;
    const auto regions = changedRegionsBetween (before, after, { 0.0f, 0.0f, 1.0f }, false, deep);
    ASSERT_TRUE (regions);
    ASSERT_EQ (regions->size(), 4u); // two module areas, the cable in both places
    // The cable starts at module 1, which stays put, so this socket is the same in both states.
    const auto a = socketCanvasPosition (before.patch, before.patch.cables[0].from);
    const auto band = (*regions)[2];
    // The band must reach 64 * 3.5 + 18 = 242 above the socket, with one pixel left for rounding.
    EXPECT_LE (band.getY(), juce::roundToInt (a.y - 64.0f * 3.5f - 18.0f) + 1);
}
} // namespace
} // namespace nodewharf
