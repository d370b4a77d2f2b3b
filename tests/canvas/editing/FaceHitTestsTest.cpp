/*
 * Checks which module or control lies under a point, without a window or a pointer. Points come
 * from the same geometry functions that place the controls, so the tests pin the mapping from
 * place to index and not pixel positions. `controlAt` wraps a single record in a document state
 * for the lookup, and a table of cases runs through it.
 */
#include "canvas/editing/FaceHitTests.h"

#include "canvas/CableGeometry.h"
#include "canvas/ControlGeometry.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "document/ModuleGeometry.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/GraphicEqModel.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/NoteKeyboard.h"

#include "../CanvasTestPatches.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
// Module 1 keeps its default position and reaches under module 2, which was added later and lies
// on top. At one unit in from both edges the rounded corner leaves the point to module 1, at four
// units it belongs to module 2. Outside both the answer is 0, so 0 can't serve as a module id.
TEST (ModuleUnderPoint, RoundedCornerBelongsToTheModuleBelow)
{
    Patch patch;
    addModule (patch, kind::vca, 1);
    auto& top = addModule (patch, kind::vca, 2);
    top.x = 100.0f;
    top.y = 100.0f;

    EXPECT_EQ (moduleIdContaining (patch, { 101.0f, 101.0f }), 1) << "outside the top module's rounding";
    EXPECT_EQ (moduleIdContaining (patch, { 104.0f, 104.0f }), 2) << "inside the rounding";
    EXPECT_EQ (moduleIdContaining (patch, { 120.0f, 100.5f }), 2) << "on the straight top edge";
    EXPECT_EQ (moduleIdContaining (patch, { -1.0f, 50.0f }), 0);
}

/** The control under a point of a module's face, from its own geometry. */
int controlAt (const ModuleRecord& module, juce::Point<float> local)
{
    DocumentState state;
    state.patch.modules.push_back (module);
    // Passes the record stored in `state`, so that the module and the patch it is looked up in
    // agree. The result is -1 where no control lies.
    return controlIndexAt (state, state.patch.modules.back(), local, {});
}

// Three units above the lower edge, a white key is clear of the black ones, which end higher up.
juce::Point<float> lowOnWhiteKey (int key)
{
    const auto bounds = getPianoKeyBounds (key);
    return { bounds.getCentreX(), bounds.getBottom() - 3.0f };
}

TEST (ControlUnderPoint, FacesThatPlaceControlsTheirOwnWay)
{
    // The note controls count from the root, not from C: the index is 6 + (key - root + 12) % 12.
    // For key C, root 3 gives 6 + 9 = 15 and root 0 gives 6.
    const auto quantizer = [] (float root)
    {
        auto m = makeModuleRecord (kind::quantizer, 1, {});
        m.values[0] = root;
        return m;
    };
    const auto lfo = [] (float sync, bool bypassed)
    {
        auto m = makeModuleRecord (kind::lfo, 1, {});
        m.values[(size_t) lfoModule::sync] = sync;
        m.bypassed = bypassed;
        return m;
    };
    auto lockedPads = makeModuleRecord (kind::pads, 1, {});
    const auto graphicEq = makeModuleRecord (kind::graphicEq, 1, {});
    // Copied before the flag is set, so the two records differ only in the slider view.
    auto graphicEqSliders = graphicEq;
    graphicEqSliders.eqSliders = true;
    lockedPads.padNotesLocked = true;
    // One point serves both LFO cases: the same cell holds control 0 when free and `sync + 1` when
    // synced.
    const auto firstKnob = getFirstKnobCellBounds (kind::lfo).getCentre();
    const auto padLabel = getPadNoteLabelBounds (kind::pads, 2).getCentre();

    // `what` names the failing row in the output. Several rows come in pairs that share a point or
    // a module and differ in one respect, so a wrong index shows which rule failed.
    const struct
    {
        const char* what;
        ModuleRecord module;
        juce::Point<float> local;
        int expected;
    } cases[] = {
        { "Quantizer root 3: key C is control 15", quantizer (3.0f), lowOnWhiteKey (0), 15 },
        { "Quantizer root 0: key C is control 6", quantizer (0.0f), lowOnWhiteKey (0), 6 },
        { "MIDI Range keys are fixed", makeModuleRecord (kind::midiRange, 1, {}), lowOnWhiteKey (4), 10 },
        { "Random Notes keys start at 7", makeModuleRecord (kind::randomNotes, 1, {}), lowOnWhiteKey (0), 7 },
        { "synced LFO: the first knob is the division", lfo (1.0f, false), firstKnob, lfoModule::sync + 1 },
        { "free LFO: the first knob is the rate", lfo (0.0f, false), firstKnob, 0 },
        { "the sync badge", lfo (0.0f, false), getKnobModBadgeBounds (kind::lfo).getCentre(),
          lfoModule::sync },
        { "a bypassed module has no controls", lfo (1.0f, true), firstKnob, -1 },
        { "graphic EQ band 3's handle", graphicEq, getGraphicEqHandleCentre (graphicEq, 3), 3 },
        { "graphic EQ graph above band 3's handle", graphicEq,
          getGraphicEqHandleCentre (graphicEq, 3).translated (0.0f, -20.0f), -1 },
        { "graphic EQ sliders: band 3's column", graphicEqSliders,
          getGraphicEqBandColumnBounds (3).getCentre().translated (0.0f, -20.0f), 3 },
        { "a pad's note label while unlocked", makeModuleRecord (kind::pads, 1, {}), padLabel, 2 },
        { "a pad's note label while locked", lockedPads, padLabel, -1 },
        { "a pad away from its label", makeModuleRecord (kind::pads, 1, {}),
          getPadGridCellBounds (kind::pads, 2).getTopLeft() + juce::Point (4.0f, 4.0f), -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (controlAt (c.module, c.local), c.expected) << c.what;
}

TEST (ControlUnderPoint, PlainKnobsAndTheSlewModeCollapse)
{
    const auto filter = makeModuleRecord (kind::filter, 1, {});
    EXPECT_EQ (controlAt (filter, controlBounds (filter, 1).getCentre()), 1);
    EXPECT_EQ (controlAt (filter, { -5.0f, -5.0f }), -1);

    auto slew = makeModuleRecord (kind::slew, 1, {});
    // The point is fixed before the mode changes, so both checks ask about the same place and only
    // `values[3]` decides between control 1 and control 0.
    const auto second = controlBounds (slew, 1).getCentre();
    slew.values[3] = 1.0f;
    EXPECT_EQ (controlAt (slew, second), 1);
    slew.values[3] = 0.0f;
    EXPECT_EQ (controlAt (slew, second), 0) << "with the mode off the first three controls act as one";
}
} // namespace
} // namespace nodewharf
