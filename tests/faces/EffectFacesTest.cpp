/*
 * Checks the Diode's heat cells and the Chorus's sweeps by painting face bodies and counting or
 * comparing the recorded fills. Some snapshots are written by hand, which pins down exact values;
 * others come from a patch that is wired, started and played, which shows that the engine feeds
 * the face. The Chorus test also passes its played snapshots to the repaint rule.
 */
#include "faces/EffectFaces.h"

#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/support/ShownPatch.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

/** The Diode's cells that are lit (drawn in its heat gradient) and unlit. */
std::pair<int, int> diodeCells (const Recorder& r)
{
    // Lit cells have no single colour to search for, so each gradient fill in the face counts as
    // one. Another gradient in the Diode's face would upset this count.
    int lit = 0;
    for (const auto& e : r.entries())
        lit += e.kind == Recorder::Kind::fill && e.gradient ? 1 : 0;
    return { lit, (int) r.fillsOfColour (ui::facePalette::effectFaces::diodeCell).size() };
}

TEST (EffectFaces, TheDiodesCellsLightAsItDrives)
{
    struct Case
    {
        float meter;
        int lit;
    };
    // The engine publishes one less the conduction it meters.
    const Case cases[] = {
        { 1.0f, 0 }, { 0.5f, 16 }, { 0.0f, 32 }, { 0.99f, 0 }, { 0.98f, 1 }, { -1.0f, 32 }
    };
    const auto module = makeModuleRecord (kind::diode, 1, {});
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.meter);
        ModuleDisplaySnapshot block;
        block.moduleId = module.id;
        block.meterValue = c.meter;
        const auto [lit, unlit] = diodeCells (*test::paintedFaceBody (module, block));
        EXPECT_EQ (lit, c.lit);
        EXPECT_EQ (unlit, 32 - c.lit);
    }
    ModuleDisplaySnapshot driven;
    driven.moduleId = module.id;
    EXPECT_EQ (diodeCells (*test::paintedFaceBody (module, driven, false)).first, 0) << "not live: at rest";
}

TEST (EffectFaces, ADiodeDrivenHardLightsMoreCellsThanOneFedQuietly)
{
    // Builds a new patch on each call, so no level carries over between runs. The LFO's depth sets
    // how strong a signal reaches the Diode.
    const auto litWhilePlaying = [] (float amplitude, float driveDb)
    {
        test::ShownPatch shown;
        const auto diode = shown.patch.add (kind::diode);
        shown.patch.module (diode).values[diodeModule::drive] = driveDb;
        const auto lfo = shown.addLfo (220.0f);
        shown.patch.module (lfo).values[lfoModule::depth] = amplitude;
        shown.patch.connect (lfo, lfoModule::mix, diode, diodeModule::left);
        shown.start();
        shown.play (20);
        const auto& s = shown.snapshot (diode);
        EXPECT_EQ (s.moduleId, diode);
        return diodeCells (*test::paintedFaceBody (shown.patch.module (diode), s)).first;
    };
    const int silent = litWhilePlaying (0.0f, 24.0f), gentle = litWhilePlaying (0.05f, 0.0f),
              hard = litWhilePlaying (1.0f, 24.0f);
    // Full drive on a silent input shows that the drive setting alone lights nothing.
    EXPECT_EQ (silent, 0);
    EXPECT_GT (hard, gentle);
    EXPECT_GT (hard, 8);
}

TEST (EffectFaces, TheChorusDrawsItsSweepsAtThePhaseItPlays)
{
    using namespace chorusModule;
    const auto accent = juce::Colour (findModuleDescriptor (kind::chorus)->colour);
    test::ShownPatch shown;
    const auto chorus = shown.patch.add (kind::chorus);
    const auto lfo = shown.addLfo (220.0f);
    shown.patch.connect (lfo, lfoModule::mix, chorus, left);
    shown.start();
    shown.play (4);
    auto& record = shown.patch.module (chorus);
    // Taken by value, so playing on cannot change the earlier phase.
    const auto first = shown.snapshot (chorus);
    shown.play (8);
    const auto later = shown.snapshot (chorus);
    ASSERT_EQ (later.moduleId, chorus);
    EXPECT_NE (first.position, later.position) << "the sweep moves as it plays";

    // Modes I and II draw the second voice's triangle behind the first; I+II one sine.
    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        // Nothing plays after this, so the new mode reaches only the painted face; both snapshots
        // keep their phases.
        record.values[Param::mode] = (float) mode;
        const auto before = test::paintedFaceBody (record, first),
                   after = test::paintedFaceBody (record, later);
        EXPECT_EQ (before->fillsOfColour (accent.withAlpha (0.45f)).size(), mode == 2 ? 0u : 1u);
        const auto sweep = before->fillsOfColour (accent), moved = after->fillsOfColour (accent);
        ASSERT_EQ (sweep.size(), 1u);
        ASSERT_EQ (moved.size(), 1u);
        // The record is the same for both paintings, so a different outline can only come from the
        // snapshot.
        EXPECT_NE (sweep[0]->path.toString(), moved[0]->path.toString());
    }

    RepaintRegions still, swept;
    RepaintContext live;
    live.live = live.wasLive = true;
    const auto rule = faceOf (kind::chorus).addRepaintRegions;
    // The record still holds mode 2 from the loop. The same snapshot twice must add nothing, while
    // two phases must add the whole display.
    rule (record, later, later, live, still);
    rule (record, first, later, live, swept);
    EXPECT_EQ (still.count, 0);
    ASSERT_EQ (swept.count, 1);
    EXPECT_EQ (swept.areas[0], getDisplayBounds (kind::chorus));
}
} // namespace
} // namespace nodewharf
