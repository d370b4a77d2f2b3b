/*
 * Checks what dropping a module on the canvas would patch, and how that plan is shown before the
 * drop. The first tests call planAutoPatchAt on bare patches, with cable geometry built beforehand
 * by geometriesOf, and then compare the texts and cable opacities derived from a plan. The
 * AutoPatchCanvas tests drive a whole canvas instead: planAutoPatch stores a plan, which feeds the
 * status line, the badge and the outline until it is cancelled, cleared or the cables are locked.
 */
#include "canvas/editing/AutoPatchPreview.h"

#include "canvas/CableDrawing.h"
#include "canvas/PatchCanvas.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/ModuleGeometry.h"

#include "../../document/PatchTestHelpers.h"
#include "support/RecordingGraphicsContext.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
// The reference points into the modules vector, so it is good only until the next module is added.
// Set fields through it straight away.
ModuleRecord& place (Patch& patch, Kind kind, int32_t id, float x, float y = 0.0f)
{
    patch.modules.push_back (makeModuleRecord (kind, id, { x, y }));
    return patch.modules.back();
}

// Geometry i belongs to patch.cables[i]. The result is a snapshot, so it has to be built again
// after a module or cable changes.
std::vector<CableGeometry> geometriesOf (const Patch& patch)
{
    std::vector<CableGeometry> geometries;
    for (const auto& cable : patch.cables)
        geometries.push_back (buildPatchCable (patch, cable, 1.0f));
    return geometries;
}

juce::Point<float> middleOf (const CableGeometry& geometry)
{
    return geometry.path.getPointAlongPath (geometry.path.getLength() / 2.0f);
}

/** A module of `kind` whose centre is at `centre`. */
ModuleRecord centredAt (Kind kind, int32_t id, juce::Point<float> centre)
{
    // The size is read from a module at the origin first, because the top left corner can only be
    // worked out from the centre once width and height are known.
    auto module = makeModuleRecord (kind, id, {});
    const auto size = getModuleScaledSize (module);
    module.x = centre.x - size.width / 2.0f;
    module.y = centre.y - size.height / 2.0f;
    return module;
}

TEST (AutoPatchAt, TheNearestVisibleCableThatTakesTheModuleIsSplit)
{
    // Two long cables about 80 units apart, both under a dropped filter's body: an audio chain and a control line
    // into a filter's FREQ, which a filter's audio output cannot continue.
    Patch patch;
    place (patch, kind::oscillator, 1, 0);
    place (patch, kind::filter, 2, 2400);
    place (patch, kind::lfo, 3, 0, 160);
    place (patch, kind::filter, 4, 2400, 160);
    connect (patch, 1, 0, 2, multimodeFilterModule::left);
    connect (patch, 3, 0, 4, multimodeFilterModule::freq);
    const auto geometries = geometriesOf (patch);
    const auto audio = middleOf (geometries[0]), control = middleOf (geometries[1]);
    ASSERT_GT (std::abs (control.y - audio.y), 60.0f);

    // A fifth of the way from the control line to the audio cable: the control line is clearly
    // nearer, so choosing cable 0 shows that a cable which cannot take the filter is passed over.
    const auto nearControl = centredAt (kind::filter, 5, control + (audio - control) * 0.2f);
    auto plan = planAutoPatchAt (patch, geometries, nearControl);
    ASSERT_FALSE (plan.empty()) << "the farther audio cable takes it";
    EXPECT_EQ (plan[0].cable, patch.cables[0]);
    EXPECT_TRUE (plan[0].replaceOriginal);

    // Two audio chains: the nearer one wins, whichever lies above.
    patch.modules[2] = makeModuleRecord (kind::oscillator, 3, { 0.0f, 160.0f });
    // The replacement oscillator keeps id 3, so this cable still finds its source. Both chains now
    // carry audio and could take the filter, which leaves distance to decide.
    patch.cables[1] = cable (3, 0, 4, multimodeFilterModule::left);
    const auto audioGeometries = geometriesOf (patch);
    for (const auto towards : { 0.2f, 0.8f })
    {
        const auto a = middleOf (audioGeometries[0]), b = middleOf (audioGeometries[1]);
        // At 0.2 the filter is close to the lower chain b and cable 1 is split; at 0.8 it is close
        // to a and cable 0 is split.
        plan = planAutoPatchAt (patch, audioGeometries, centredAt (kind::filter, 5, b + (a - b) * towards));
        ASSERT_FALSE (plan.empty());
        EXPECT_EQ (plan[0].cable, patch.cables[towards < 0.5f ? 1 : 0]) << towards;
    }
}

TEST (AutoPatchAt, ACableHiddenWhereItPassesNearestIsNotSplit)
{
    // A wide module drawn over the target end hides the cable's last stretch.
    Patch patch;
    place (patch, kind::oscillator, 1, 0);
    place (patch, kind::filter, 2, 1600);
    connect (patch, 1, 0, 2, multimodeFilterModule::left);
    // Placed last, so it is drawn above the cable. Its size must be set before the geometries are
    // built, since the hidden pieces are worked out there.
    auto& cover = place (patch, kind::text, 3, 1200, -200);
    cover.textWidth = 600.0f;
    cover.textHeight = 700.0f;
    const auto geometries = geometriesOf (patch);
    ASSERT_FALSE (geometries[0].occlusionPieces.empty());

    const auto coverBody = getModuleRectangle (patch.modules[2]);
    const auto& path = geometries[0].path;
    // Samples the path every 8 units. `hidden` keeps the first point at least 40 units inside the
    // cover, and `open` ends up as the last point between x = 500 and 400 units short of the
    // cover, so neither lies near the edge where the cable disappears.
    std::optional<juce::Point<float>> hidden, open;
    for (float along = 0.0f; along < path.getLength(); along += 8.0f)
    {
        const auto p = path.getPointAlongPath (along);
        if (coverBody.reduced (40.0f).contains (p) && ! hidden)
            hidden = p;
        if (p.x < coverBody.getX() - 400.0f && p.x > 500.0f)
            open = p;
    }
    ASSERT_TRUE (hidden && open);

    const auto splitsAt = [&] (juce::Point<float> centre)
    {
        const auto plan = planAutoPatchAt (patch, geometries, centredAt (kind::filter, 4, centre));
        // A plan that only joins neighbours does not count here, because it leaves the cable under
        // the module in place.
        return ! plan.empty() && plan[0].replaceOriginal;
    };
    EXPECT_TRUE (splitsAt (*open));
    EXPECT_FALSE (splitsAt (*hidden));
}

TEST (AutoPatchAt, WithoutACableUnderItTheNeighboursAreJoined)
{
    Patch patch;
    place (patch, kind::oscillator, 1, 0);
    const auto width = getModuleScaledSize (patch.modules[0]).width;
    const auto plan =
        planAutoPatchAt (patch, {}, makeModuleRecord (kind::filter, 2, { width + 64.0f, 0.0f }));
    ASSERT_EQ (plan.size(), 1u);
    EXPECT_FALSE (plan[0].replaceOriginal);
    // A plain cable passes through no ports of the module, which -1 stands for. The planned cable
    // already names id 2, although that module is not in the patch yet.
    EXPECT_EQ (plan[0].insertInput, -1);
    EXPECT_EQ (plan[0].cable, cable (1, 0, 2, multimodeFilterModule::left));
}

TEST (AutoPatchTexts, StatusLineAndBadgeSayWhatTheDropWillDo)
{
    const auto filter = makeModuleRecord (kind::filter, 9, {});
    const auto vca = makeModuleRecord (kind::vca, 9, {});
    const PlannedCable split { cable (1, 0, 2, 0), 0, 0, true };
    const PlannedCable partner { cable (1, 1, 2, 1), 3, 1, true };
    const PlannedCable plain { cable (1, 0, 9, 0) };

    struct Case
    {
        const char* what;
        std::vector<PlannedCable> plan;
        const ModuleRecord& module;
        int labelStyle;
        const char* status;
        const char* badge;
    };
    // Two split cables make a stereo insert, and the status line then names the ports of the first
    // one only. With a plain cable the verb changes from insert to connect and the ports are
    // dropped. The label style picks the module's name, such as Amplifier for the VCA at style 1.
    const Case cases[] = {
        { "a split names the ports it passes",
          { split },
          filter,
          2,
          "Drop to insert Multimode Filter (L -> L). Hold Alt/Option to move without patching.",
          "Insert Multimode Filter" },
        { "a stereo split",
          { split, partner },
          filter,
          2,
          "Drop to insert Multimode Filter (L -> L, stereo). Hold Alt/Option to move without patching.",
          "Insert stereo - Multimode Filter" },
        { "plain cables name no ports",
          { plain },
          filter,
          2,
          "Drop to connect Multimode Filter. Hold Alt/Option to move without patching.",
          "Connect Multimode Filter" },
        { "the descriptive style's names",
          { plain },
          vca,
          1,
          "Drop to connect Amplifier. Hold Alt/Option to move without patching.",
          "Connect Amplifier" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (autoPatchStatusText (c.plan, c.module, c.labelStyle), c.status);
        EXPECT_EQ (insertionBadgeCaption (c.plan, c.module, c.labelStyle), c.badge);
    }
}

TEST (AutoPatchLook, CablesThePlanSplitsDrawFaintAndThePickedOneFull)
{
    Patch patch;
    place (patch, kind::oscillator, 1, 0);
    place (patch, kind::filter, 2, 800);
    connect (patch, 1, 0, 2, 0);
    connect (patch, 1, 1, 2, 3);
    const auto geometries = geometriesOf (patch);
    const std::set<int32_t> noSelection;
    // Same ends as cable 0 but with the third field set to true, so a comparison of whole cable
    // records would miss it and leave the cable at 0.66.
    const std::vector<PlannedCable> plan {
        { { patch.cables[0].from, patch.cables[0].to, true }, 0, 0, true }
    };

    CableLook look;
    look.selection = &noSelection;
    look.plan = &plan;
    EXPECT_FLOAT_EQ (cableAppearance (patch, 0, geometries[0], look).opacity, 0.12f)
        << "the feedback flag is not compared";
    EXPECT_FLOAT_EQ (cableAppearance (patch, 1, geometries[1], look).opacity, 0.66f);
    // Being picked outranks being split by the plan: cable 0 goes from 0.12 to 1.
    look.pickerCable = 0;
    EXPECT_FLOAT_EQ (cableAppearance (patch, 0, geometries[0], look).opacity, 1.0f);
}

class AutoPatchCanvas : public ::testing::Test
{
protected:
    AutoPatchCanvas()
    {
        Patch patch;
        place (patch, kind::oscillator, 1, 0);
        place (patch, kind::filter, 2, 1600);
        connect (patch, 1, 0, 2, multimodeFilterModule::left);
        DocumentState state;
        state.patch = patch;
        state.panX = state.panY = 0.0f;
        document.replaceState (state, true);
        test::pumpMessages();
        canvas.setBounds (0, 0, 1200, 800);
        canvas.onStatusText = [this] (const juce::String& text) { said.add (text); };
        canvas.updateCableGeometry (false);
        // The module is centred on the cable's middle, so the canvas needs its geometry first. It
        // is never added to the patch; the tests only offer it for planning. Rounding its corner
        // to whole units keeps the outline sampled later at a fixed place within its pixel.
        overCable = centredAt (kind::chorus, 3, middleOf (canvas.getCableGeometry().geometries()[0]));
        overCable.x = std::round (overCable.x);
        overCable.y = std::round (overCable.y);
    }

    PatchDocument document;
    EngineDisplayExchange exchange;
    // Declared after the document and the exchange because it is built with both, and members are
    // destroyed in reverse order, so the canvas goes first.
    PatchCanvas canvas { document, exchange, juce::File() };
    juce::StringArray said;
    ModuleRecord overCable;
};

TEST_F (AutoPatchCanvas, SkippingOrLockedCablesCancelAPlanOnceAndHideTheBadge)
{
    canvas.planAutoPatch (overCable, false);
    ASSERT_EQ (canvas.getAutoPatchPlan().size(), 1u);
    EXPECT_TRUE (canvas.cableInsertionBadge.isVisible());
    ASSERT_EQ (said.size(), 1);
    EXPECT_TRUE (said[0].startsWith ("Drop to insert Chorus ("));

    canvas.planAutoPatch (overCable, true);
    // The repeat stands for a drag that goes on with patching skipped: with no plan left to
    // cancel, it adds no second message.
    canvas.planAutoPatch (overCable, true);
    EXPECT_TRUE (canvas.getAutoPatchPlan().empty());
    EXPECT_FALSE (canvas.cableInsertionBadge.isVisible());
    ASSERT_EQ (said.size(), 2);
    EXPECT_EQ (said[1], "Auto-patching cancelled. Drop to place the module.");

    canvas.planAutoPatch (overCable, false);
    ASSERT_FALSE (canvas.getAutoPatchPlan().empty());
    canvas.setCablesLocked (true, false);
    EXPECT_TRUE (canvas.getAutoPatchPlan().empty()) << "locking clears a shown plan";
    EXPECT_FALSE (canvas.cableInsertionBadge.isVisible());
    said.clear();
    // While the cables are locked no plan is made, and since none was showing there is nothing to
    // announce either.
    canvas.planAutoPatch (overCable, false);
    EXPECT_TRUE (canvas.getAutoPatchPlan().empty());
    EXPECT_TRUE (said.isEmpty());
}

TEST_F (AutoPatchCanvas, AShownPlanDrawsThePlannedCablesAndOutlinesTheModule)
{
    const auto paintAt = [this] (juce::Point<float> canvasPoint)
    {
        juce::Image image (juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true,
                           juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            canvas.paintEntireComponent (g, false);
        }
        // The graphics object is gone by now, so its drawing has reached the image before the
        // pixel is read.
        const auto screen = canvas.canvasToScreen (canvasPoint).roundToInt();
        return image.getPixelAt (screen.x, screen.y);
    };
    // Just outside the planned module's top edge, where its accent outline runs (zoom 1: 2 pixels wide).
    ASSERT_EQ (canvas.getZoom(), 1.0f);
    const auto outline = juce::Point (overCable.x + 60.0f, overCable.y - 3.5f);
    const auto before = paintAt (outline);
    canvas.planAutoPatch (overCable, false);
    const auto during = paintAt (outline);
    EXPECT_NE (before, during);
    EXPECT_GT (during.getRed(), 200);

    test::RecordingGraphicsContext context (380, 92);
    {
        juce::Graphics g (context);
        canvas.cableInsertionBadge.setSize (380, 92);
        canvas.cableInsertionBadge.paint (g);
    }
    EXPECT_NE (context.findText ("Release to patch"), nullptr);
    EXPECT_NE (context.findText ("Insert Chorus"), nullptr);

    canvas.clearAutoPatchPlan();
    // The pixel must return to exactly its earlier colour, which shows that clearing the plan
    // leaves no trace of the outline.
    EXPECT_EQ (paintAt (outline), before);
}
} // namespace
} // namespace nodewharf
