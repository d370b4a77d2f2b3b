/*
 * Checks which rectangles a module's face asks to have repainted when its display values go from
 * one snapshot to the next. The tests build a module record, copy one snapshot into `prev` and
 * `cur`, change a few fields and pass both with a context to `faceRepaintRegions`. The context
 * carries what the snapshots don't: whether the engine is and was live, which inputs are patched,
 * and whether a spectrum changed. Most expectations compare whole lists, so a superfluous, missing
 * or reordered rectangle fails as well as a wrong one.
 */
#include "canvas/display/FaceRepaintRegions.h"

#include "canvas/ControlGeometry.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "document/DefaultPatches.h"
#include "document/RecordHelpers.h"
#include "faces/ControllerFaces.h"
#include "faces/ModulatorFaces.h"
#include "faces/SequencerFaces.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SequencerAreas.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// Fills in the identity and leaves the other fields at their defaults, so two snapshots of one
// module differ just in what a test then changes.
ModuleDisplaySnapshot snapshotOf (const ModuleRecord& module)
{
    ModuleDisplaySnapshot s;
    s.moduleId = module.id;
    s.instanceToken = module.instanceToken;
    return s;
}

// Takes the first `count` entries of `areas`; entries past the count are not part of the answer
// and must not be compared.
std::vector<Rect> regionsOf (const RepaintRegions& r)
{
    return { r.areas.begin(), r.areas.begin() + r.count };
}

// Live before and now, so that going live is not itself a change that would hide what a test looks
// at. Bit k of `patched` stands for input k: `1u << 3` patches input 3 alone.
RepaintContext liveContext (uint32_t patched = 0)
{
    RepaintContext c;
    c.live = c.wasLive = true;
    c.patchedInputs = patched;
    return c;
}

TEST (FaceRepaintRegions, AStepSequencerRepaintsTheCellsItLeavesAndEnters)
{
    auto module = makeModuleRecord (kind::stepSequencer, 1, {});
    // Values are stored by control index, so the control that makes it run has to be looked up for
    // the kind.
    module.values[(size_t) runControlIndex (module.kind)] = 1.0f;
    const int host = hostPositionControlIndex (module.kind);
    // The index is used for a write further down; a negative one cast to `size_t` would land far
    // outside the values.
    ASSERT_GE (host, 0);
    auto prev = snapshotOf (module), cur = prev;
    prev.state = 3;
    cur.state = 4;

    const auto moved = regionsOf (faceRepaintRegions (module, prev, cur, liveContext()));
    ASSERT_EQ (moved.size(), 2u);
    // Cells lie 51.5 apart and are 47.5 wide, which leaves a gap of 4. Cell 3 starts at 12 + 154.5
    // = 166.5 and cell 4 at 12 + 206 = 218. The cell left behind comes first, then the one
    // entered.
    EXPECT_EQ (moved[0], Rect (12.0f + 51.5f * 3.0f, 100.0f, 47.5f, 43.0f));
    EXPECT_EQ (moved[1], Rect (12.0f + 51.5f * 4.0f, 100.0f, 47.5f, 43.0f));
    // The same snapshot on both sides: a step that holds costs no repaint, even while running.
    EXPECT_TRUE (regionsOf (faceRepaintRegions (module, cur, cur, liveContext())).empty());

    // Following a stopped host transport it shows no step, unless its clock input is patched.
    module.values[(size_t) host] = 1.0f;
    // -1 means that no step is shown. The third argument tells whether the host transport plays,
    // the last is the mask of patched inputs, where bit 0 is the clock.
    EXPECT_EQ (clockedStepShown (module, cur, false, 0), -1);
    EXPECT_EQ (clockedStepShown (module, cur, false, 1u), 4);
    EXPECT_EQ (clockedStepShown (module, cur, true, 0), 4);
    // Bypassing wins over a playing transport: the same call gave step 4 just before.
    module.bypassed = true;
    EXPECT_EQ (clockedStepShown (module, cur, true, 0), -1);
}

TEST (FaceRepaintRegions, SomeModulesAreNeverRepainted)
{
    struct Case
    {
        const char* what;
        Kind kind;
        bool bypassed, minimized;
        uint32_t patched;
    };
    // The first three cases patch all inputs with `~0u`, so an empty answer can't be put down to a
    // missing cable. The room reverb is the reverse: its mask is 0, so the changed step values
    // must not count.
    const Case cases[] = {
        { "bypassed", kind::oscillator, true, false, ~0u },
        { "minimized", kind::oscillator, false, true, ~0u },
        { "an external module", kind::externalModule, false, false, ~0u },
        { "a room reverb without modulation", kind::roomReverb, false, false, 0u },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto module = makeModuleRecord (c.kind, 1, {});
        module.bypassed = c.bypassed;
        module.minimized = c.minimized;
        auto prev = snapshotOf (module), cur = prev;
        // Position and all step values change, which gives a face two different reasons to
        // repaint; a count of 0 then shows that the module's condition overrode them.
        cur.position = 0.5f;
        cur.stepValues.fill (1.0f);
        EXPECT_EQ (faceRepaintRegions (module, prev, cur, liveContext (c.patched)).count, 0);
    }
}

TEST (FaceRepaintRegions, WavesAndMetersRepaintTheirDisplayOnlyWhenTheyMove)
{
    const auto oscillator = makeModuleRecord (kind::oscillator, 1, {});
    auto prev = snapshotOf (oscillator), cur = prev;
    EXPECT_EQ (faceRepaintRegions (oscillator, prev, cur, liveContext()).count, 0);
    cur.position = 0.25f;
    const auto moved = regionsOf (faceRepaintRegions (oscillator, prev, cur, liveContext()));
    ASSERT_EQ (moved.size(), 1u);
    // One region, the display itself: a moving wave leaves the knobs around it alone.
    EXPECT_EQ (moved[0], getDisplayBounds (oscillator.kind, 2, 4));

    const auto output = makeModuleRecord (kind::output, 2, {});
    auto quiet = snapshotOf (output), loud = quiet;
    // The peak rises from the snapshot's default by 0.0005, under the 0.001 a meter has to move
    // before it is painted again. The later 0.5 is well over it.
    loud.peakLeft = 0.0005f;
    EXPECT_EQ (faceRepaintRegions (output, quiet, loud, liveContext()).count, 0) << "below 0.001";
    loud.peakLeft = 0.5f;
    EXPECT_EQ (faceRepaintRegions (output, quiet, loud, liveContext()).count, 1);

    // A block that is new against the empty one counts as changed once.
    auto adsr = makeModuleRecord (kind::adsr, 3, {});
    auto context = liveContext();
    // Live now but not before is the transition under test. The ADSR's snapshot has no changed
    // value of its own, so the single region comes from the block being new.
    context.wasLive = false;
    EXPECT_EQ (faceRepaintRegions (adsr, emptyModuleDisplaySnapshot(), snapshotOf (adsr), context).count, 1);
}

TEST (FaceRepaintRegions, ALiveModulationRepaintsOnlyTheControlItDrives)
{
    const auto lfo = makeModuleRecord (kind::lfo, 1, {});
    const auto& d = *getModuleDescriptor (lfo);
    int input = -1;
    // Finds the first input that modulates a parameter; the `input < 0` in the condition ends the
    // search there. Looking it up keeps the test independent of the order of the LFO's inputs.
    for (int k = 0; k < (int) d.inputs.size() && input < 0; ++k)
        if (d.inputs[(size_t) k].modulatedParameter >= 0)
            input = k;
    // Needed before `input` serves as an index and a shift count, since shifting by a negative
    // number is undefined.
    ASSERT_GE (input, 0);
    const auto driven = getControlBounds (lfo.kind, d.inputs[(size_t) input].modulatedParameter, 32, 4, 0);

    auto prev = snapshotOf (lfo), cur = prev;
    // The step value at an input's index carries the live value of the parameter that input
    // modulates.
    cur.stepValues[(size_t) input] = 0.7f;
    const auto patched = 1u << input;
    const auto moved = regionsOf (faceRepaintRegions (lfo, prev, cur, liveContext (patched)));
    // Searches for the driven control instead of comparing the whole list, so other regions the
    // LFO's face may report don't matter here.
    EXPECT_NE (std::find (moved.begin(), moved.end(), driven), moved.end());

    const auto still = regionsOf (faceRepaintRegions (lfo, cur, cur, liveContext (patched)));
    EXPECT_EQ (std::find (still.begin(), still.end(), driven), still.end());
    // The same change of value as in the first call, but without the cable: the control then shows
    // its own setting and needs no repaint.
    const auto unpatched = regionsOf (faceRepaintRegions (lfo, prev, cur, liveContext (0)));
    EXPECT_EQ (std::find (unpatched.begin(), unpatched.end(), driven), unpatched.end());
}

TEST (FaceRepaintRegions, TheHallReverbRepaintsItsDisplayAndReverseTimeWhenItTurnsRound)
{
    using namespace hallReverbModule;
    auto module = makeModuleRecord (kind::hallReverb, 1, {});
    auto prev = snapshotOf (module), cur = prev;
    // The live value of the reverse input goes from its default to 1 while that input is patched,
    // which flips the reverb's direction.
    cur.stepValues[reverseIn] = 1.0f;
    const auto flipped = regionsOf (faceRepaintRegions (module, prev, cur, liveContext (1u << reverseIn)));
    ASSERT_EQ (flipped.size(), 2u);
    EXPECT_EQ (flipped[0], getDisplayBounds (module.kind, 2, 4));
    EXPECT_EQ (flipped[1], getControlBounds (module.kind, reverseTime, 32, 4, 0));
    // Staying reversed is not a change: with 1.0 on both sides nothing is repainted, so the test
    // is on the flip and not on the state.
    EXPECT_EQ (faceRepaintRegions (module, cur, cur, liveContext (1u << reverseIn)).count, 0);
}
TEST (FaceRepaintRegions, SurfaceFacesRepaintOnlyWhatTheirLiveValuesMoved)
{
    // The CV Shaper: both marker places, only while its input is patched.
    auto shaper = makeModuleRecord (kind::cvShaper, 1, {});
    auto prev = snapshotOf (shaper), cur = prev;
    cur.stepValues[0] = 0.5f;
    // The marker's value differs here too, but bit 0 is not set, so the move is ignored.
    EXPECT_TRUE (regionsOf (faceRepaintRegions (shaper, prev, cur, liveContext())).empty());
    EXPECT_EQ (regionsOf (faceRepaintRegions (shaper, prev, cur, liveContext (1u))),
               (std::vector<Rect> { getCvShaperMarkerBounds (shaper, prev),
                                    getCvShaperMarkerBounds (shaper, cur) }));

    // The Bounce Pad: the puck where it was and where it is.
    auto pad = makeModuleRecord (kind::bouncePad, 2, {});
    prev = snapshotOf (pad);
    // Both coordinates are set before the copy, so the puck starts at (0.5, 0.5) in both snapshots
    // and the next check sees it at rest.
    prev.outputValues[0] = prev.outputValues[1] = 0.5f;
    cur = prev;
    EXPECT_TRUE (regionsOf (faceRepaintRegions (pad, prev, cur, liveContext())).empty());
    // An output beyond the surface: the expected puck sits at x = 1.0, not 1.5, so the position is
    // limited to the pad before its rectangle is worked out.
    cur.outputValues[0] = 1.5f;
    const auto surface = moduleSurfaceBounds (pad);
    EXPECT_EQ (regionsOf (faceRepaintRegions (pad, prev, cur, liveContext())),
               (std::vector<Rect> { getPuckBounds (surface, { 0.5f, 0.5f }),
                                    getPuckBounds (surface, { 1.0f, 0.5f }) }));

    // Tilt: the silhouette's area and the one gauge that moved.
    auto tilt = makeModuleRecord (kind::tilt, 3, {});
    prev = snapshotOf (tilt);
    cur = prev;
    cur.outputValues[2] = 0.25f;
    const MotionFaceLayout layout (kind::tilt, moduleSurfaceBounds (tilt));
    // Output 2 belongs to gauge 2, and the other gauges must stay out of the list. The gauge's
    // rectangle is grown by 2.5 on each side, so an exact gauge rectangle would not match.
    EXPECT_EQ (regionsOf (faceRepaintRegions (tilt, prev, cur, liveContext())),
               (std::vector<Rect> { layout.getCaptionBounds(), layout.getGaugeBounds (2).expanded (2.5f) }));
    EXPECT_TRUE (regionsOf (faceRepaintRegions (tilt, cur, cur, liveContext())).empty());
}
TEST (FaceRepaintRegions, ThePatternsStepFrameMovesFromColumnToColumn)
{
    auto pattern = makeModuleRecord (kind::patternBuilder, 2, {});
    pattern.values[(size_t) runControlIndex (pattern.kind)] = 1.0f;
    auto prev = snapshotOf (pattern);
    auto cur = prev;
    prev.state = 2;
    cur.state = 3;
    // The frame's part of a step column: 15 is cut from the top and 37 from the height in all,
    // which leaves 22 uncovered at the bottom. A column 100 high would be repainted from 15 to 78.
    const auto column = [] (int step)
    {
        const auto c = getPatternStepBounds (step);
        return Rect (c.getX(), c.getY() + 15.0f, c.getWidth(), c.getHeight() - 37.0f);
    };
    EXPECT_EQ (regionsOf (faceRepaintRegions (pattern, prev, cur, liveContext())),
               (std::vector<Rect> { column (2), column (3) }));
    EXPECT_TRUE (regionsOf (faceRepaintRegions (pattern, cur, cur, liveContext())).empty());
}
TEST (FaceRepaintRegions, TheSequencerPadDrumAndContourFacesRepaintOnlyWhatMoved)
{
    // With the engine stopped nothing is live and nothing differs: none of these faces repaints.
    RepaintContext stopped;
    for (const Kind k : { kind::stepSequencer, kind::euclidean, kind::patternBuilder, kind::pads, kind::pads4,
                          kind::pads8, kind::gateButtons, kind::kick, kind::snare, kind::tinware,
                          kind::clapper, kind::slew, kind::slopePair })
    {
        SCOPED_TRACE (k);
        auto module = makeModuleRecord (k, 1, {});
        // Kinds without a run control give a negative index, which must not reach the cast to
        // `size_t`.
        if (runControlIndex (k) >= 0)
            module.values[(size_t) runControlIndex (k)] = 1.0f;
        const auto block = snapshotOf (module);
        EXPECT_TRUE (regionsOf (faceRepaintRegions (module, block, block, stopped)).empty());
        // The same must hold while live: for these kinds, being live and running is no reason to
        // repaint without a difference between the snapshots.
        EXPECT_TRUE (regionsOf (faceRepaintRegions (module, block, block, liveContext())).empty());
    }

    // A playing Euclidean ring repaints only the strip its playhead swept while the step holds.
    auto ring = makeModuleRecord (kind::euclidean, 1, {});
    ring.values[(size_t) runControlIndex (ring.kind)] = 1.0f;
    auto prev = snapshotOf (ring), cur = prev;
    // The same step on both sides, so that just the playhead's position within it differs, from
    // 0.25 to 0.5.
    prev.state = cur.state = 2;
    prev.position = 0.25f;
    cur.position = 0.5f;
    // The step count is stored as a float like any other value, so it is rounded to the whole
    // number the ring is divided into.
    const auto steps = (int) std::lround (ring.values[1]);
    EXPECT_EQ (regionsOf (faceRepaintRegions (ring, prev, cur, liveContext())),
               (std::vector<Rect> { getEuclideanPlayheadRepaintBounds (2, steps, 0.25f, 0.5f) }));
    // Entering another step repaints the whole ring. The position still differs as well, yet the
    // sweep strip is not listed beside it, as the ring replaces it.
    cur.state = 3;
    const Rect wholeRing (12.0f, 100.0f, 480.0f, 352.0f);
    EXPECT_EQ (regionsOf (faceRepaintRegions (ring, prev, cur, liveContext())),
               (std::vector<Rect> { wholeRing }));
    // HITS moved by its input: the ring, and the Hits knob it modulates.
    cur.state = prev.state;
    // State and position are put back first, so that the modulated hit count is the one remaining
    // difference.
    cur.position = prev.position;
    cur.stepValues[3] = 5.0f;
    // Input 3 drives control 2, so the two indexes must not be mixed up: the step value and the
    // patch bit use the input's, the knob's bounds use the control's.
    EXPECT_EQ (regionsOf (faceRepaintRegions (ring, prev, cur, liveContext (1u << 3))),
               (std::vector<Rect> { wholeRing, getControlBounds (kind::euclidean, 2, 32, 4, 0) }));

    // A drum repaints its display when a hit starts and while it plays.
    auto kick = makeModuleRecord (kind::kick, 1, {});
    prev = snapshotOf (kick);
    cur = prev;
    // The state changes from the snapshot's default when a hit starts; the drum's knobs stay out
    // of the list.
    cur.state = 1;
    EXPECT_EQ (regionsOf (faceRepaintRegions (kick, prev, cur, liveContext())),
               (std::vector<Rect> { getDisplayBounds (kind::kick) }));
}
TEST (FaceRepaintRegions, AMovingSpectrumRepaintsOnlyItsDisplay)
{
    for (const Kind k : { kind::frequencyShifter, kind::pitchShifter, kind::graphicEq, kind::parametricEq,
                          kind::brevo, kind::ladderFilter })
    {
        SCOPED_TRACE (k);
        const auto module = makeModuleRecord (k, 4, {});
        const auto block = snapshotOf (module);
        auto context = liveContext();
        // Both sides are the same block throughout this test, so the spectrum flag in the context
        // is the sole cause of the repaint that follows.
        EXPECT_EQ (faceRepaintRegions (module, block, block, context).count, 0);
        context.spectrumChanged = true;
        const auto regions = regionsOf (faceRepaintRegions (module, block, block, context));
        ASSERT_EQ (regions.size(), 1u);
        EXPECT_EQ (regions[0], getDisplayBounds (k));
    }
}

TEST (FaceRepaintRegions, ModulatorAndSignalToolFacesRepaintWhatTheirValuesMoved)
{
    using Move = void (*) (ModuleDisplaySnapshot&);
    struct Case
    {
        const char* what;
        Kind kind;
        Move move;
        Rect expected;
    };
    const auto display = [] (Kind k) { return getDisplayBounds (k, 2, 4); };
    // Each row makes one visible change to a still snapshot and names the single rectangle it
    // should cost. No input is patched for these, so the changes must count without a cable.
    const Case cases[] = {
        { "Random: its present STEP", kind::random, [] (ModuleDisplaySnapshot& s) { s.randomA = 0.5f; },
          display (kind::random) },
        { "Random: FLOW's history", kind::random, [] (ModuleDisplaySnapshot& s) { s.historyA[3] = 0.2f; },
          display (kind::random) },
        { "Advanced LFO: its playhead", kind::advancedLfo,
          [] (ModuleDisplaySnapshot& s) { s.position = 0.3f; }, getAdvancedLfoDrawBounds() },
        { "Quantizer: its note", kind::quantizer,
          [] (ModuleDisplaySnapshot& s) { s.outputValues[0] = 62.0f; }, display (kind::quantizer) },
        { "Clock Utilities: an LED lights", kind::clockUtility,
          [] (ModuleDisplaySnapshot& s) { s.peakAux = 0.8f; }, display (kind::clockUtility) },
        { "Signal Math: its output", kind::signalMath,
          [] (ModuleDisplaySnapshot& s) { s.outputValues[0] = 0.4f; }, display (kind::signalMath) },
        { "Random Notes: its lit key", kind::randomNotes,
          [] (ModuleDisplaySnapshot& s)
          {
              // Output 0 is the note and output 1 its gate. Both are set because a note with its
              // gate shut lights no key, as the end of this test checks.
              s.outputValues[0] = 64.0f;
              s.outputValues[1] = 1.0f;
          },
          Rect (12.0f, 92.0f, 488.0f, 178.0f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto module = makeModuleRecord (c.kind, 4, {});
        const auto still = snapshotOf (module);
        // Checked before the change for each kind, so that the rectangle found afterwards can be
        // put down to the move alone.
        EXPECT_TRUE (regionsOf (faceRepaintRegions (module, still, still, liveContext())).empty())
            << "a still engine repaints nothing";
        auto moved = still;
        c.move (moved);
        EXPECT_EQ (regionsOf (faceRepaintRegions (module, still, moved, liveContext())),
                   (std::vector<Rect> { c.expected }));
    }

    // A decaying LED that stays lit, or a Random Notes note with its gate shut, moves nothing shown.
    const auto clock = makeModuleRecord (kind::clockUtility, 5, {});
    auto before = snapshotOf (clock), after = before;
    // 0.9 and 0.7 differ by far more than a meter's threshold, but the LED is lit at both levels,
    // so what counts is on or off and not the level.
    before.peakLeft = 0.9f;
    after.peakLeft = 0.7f;
    EXPECT_TRUE (regionsOf (faceRepaintRegions (clock, before, after, liveContext())).empty());
    const auto notes = makeModuleRecord (kind::randomNotes, 6, {});
    before = snapshotOf (notes);
    after = before;
    // Another note while output 1 keeps its default on both sides: no key is lit before or after.
    after.outputValues[0] = 67.0f;
    EXPECT_TRUE (regionsOf (faceRepaintRegions (notes, before, after, liveContext())).empty());
}
} // namespace
} // namespace nodewharf
