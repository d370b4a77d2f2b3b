/*
 * Checks edits that write many values at once: the advanced LFO's curve and loop, step values
 * reported by the engine, and random steps. The fixture loads one patch with five kinds of module;
 * the tests call the document, then read the module back. User edits make one undo step, while
 * engine reports change values and notify listeners without touching the history. A report is
 * accepted only if its pattern id matches and its version is newer, and randomizeSteps asks for
 * the module's current instance token.
 */
#include "document/EditChecks.h"

#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "document/ShapeTable.h"
#include "document/edits/StepRandomisation.h"

#include <cmath>
#include <set>

using namespace nodewharf;

namespace
{
// The oscillator serves as the wrong kind of module for the LFO edits. No module has id 99, which
// the tests use for a missing one.
constexpr int32_t lfoId = 1, sequencerId = 2, patternId = 3, tapEchoId = 4, oscillatorId = 5;

using Points = std::array<float, lfoPointCount>;

// Builds the expected curve from the shape table, so a preset is checked against the table rather
// than against stored points.
Points shapeOf (int preset)
{
    Points points;
    fillShapeTable (points, (uint32_t) preset);
    return points;
}

Patch stepModules()
{
    Patch patch;
    addModule (patch, kind::advancedLfo, lfoId);
    addModule (patch, kind::stepSequencer, sequencerId);
    addModule (patch, kind::patternBuilder, patternId);
    addModule (patch, kind::tapEcho, tapEchoId);
    addModule (patch, kind::oscillator, oscillatorId);
    return patch;
}

class CurveStepEdits : public EditTest
{
protected:
    void SetUp() override { load (stepModules()); }

    /** A report for the module's current pattern, one version on, with every step at `value`. */
    StepBlock nextReport (int32_t moduleId, float value)
    {
        StepBlock report;
        // Starting from the module's own revision keeps the pattern id in part 0 equal. Only the
        // version in part 1 rises, which makes the report newer than the module. An edit made
        // after this call can still turn the report stale.
        report.stepRevision = module (moduleId).stepRevision;
        ++report.stepRevision[1];
        report.steps.fill (value);
        return report;
    }

    float stepValue (int32_t moduleId, int step)
    {
        // Step numbers are not parameter indexes; where the steps start depends on the module's
        // kind.
        const auto m = module (moduleId);
        return m.values[(size_t) stepParameterIndex (m.kind, step)];
    }
};
} // namespace

TEST_F (CurveStepEdits, APresetReplacesTheCurveAndTheLoop)
{
    for (int preset = 0; preset <= 6; ++preset)
    {
        SCOPED_TRACE (preset);
        load (stepModules());
        // A shorter loop is set first, so finding 0 and 127 afterwards shows that the preset reset
        // the loop.
        document.setAdvancedLfoLoop (lfoId, 10, 20);

        expectOneUndoStep ([&] { document.setAdvancedLfoPreset (lfoId, preset); });
        const auto lfo = module (lfoId);
        EXPECT_EQ (lfo.lfoPoints, shapeOf (preset));
        EXPECT_EQ (lfo.lfoPreset, preset);
        EXPECT_EQ (lfo.lfoLoopStart, 0);
        EXPECT_EQ (lfo.lfoLoopEnd, 127);
    }
}

TEST_F (CurveStepEdits, ThePresetShownAlreadyMakesNoEditUntilTheCurveIsDrawn)
{
    // A new module shows the sine preset over its whole curve.
    expectNoEdit ([&] { document.setAdvancedLfoPreset (lfoId, 0); });

    document.drawAdvancedLfoLine (lfoId, 0, 0.0f, 0, 0.0f);
    // A drawn curve is marked with -1, so choosing preset 0 again is a real edit even if the
    // points hardly differ.
    EXPECT_EQ (module (lfoId).lfoPreset, -1);
    expectOneUndoStep ([&] { document.setAdvancedLfoPreset (lfoId, 0); });
}

TEST_F (CurveStepEdits, PresetsAreOnlyForTheAdvancedLfo)
{
    // The presets run from 0 to 6. The value -1 marks a drawn curve on the module, but it cannot
    // be asked for as a preset.
    for (int preset : { -1, 7 })
        expectNoEdit ([&] { document.setAdvancedLfoPreset (lfoId, preset); });
    expectNoEdit ([&] { document.setAdvancedLfoPreset (oscillatorId, 1); });
    expectNoEdit ([&] { document.setAdvancedLfoPreset (99, 1); });
}

TEST_F (CurveStepEdits, TheLoopKeepsAtLeastOnePointBetweenItsEnds)
{
    struct LoopCase
    {
        const char* what;
        int start, end, expectedStart, expectedEnd;
    };
    // The start is held to 0..126 first, then the end to at least one past it and at most 127. For
    // 130 and 3 the start becomes 126 and the end 127. A reversed loop is not swapped: 50 and 20
    // keep the start and give 51 as the end.
    const LoopCase cases[] = {
        { "start past the last point", 130, 3, 126, 127 },
        { "an empty loop", 40, 40, 40, 41 },
        { "both ends outside", -5, 200, 0, 127 },
        { "a reversed loop", 50, 20, 50, 51 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (stepModules());
        // A new module's loop is already 0 to 127, so without this the case with both ends outside
        // would change nothing and make no undo step.
        document.setAdvancedLfoLoop (lfoId, 10, 20);
        expectOneUndoStep ([&] { document.setAdvancedLfoLoop (lfoId, c.start, c.end); });
        EXPECT_EQ (module (lfoId).lfoLoopStart, c.expectedStart);
        EXPECT_EQ (module (lfoId).lfoLoopEnd, c.expectedEnd);
        // Moving the loop leaves the curve alone, so the preset stays shown.
        EXPECT_EQ (module (lfoId).lfoPreset, 0);
    }

    load (stepModules());
    // Both ends are held to 0 and 127, which the new module has already, so no edit is left to
    // make.
    expectNoEdit ([&] { document.setAdvancedLfoLoop (lfoId, -3, 500); });
    expectNoEdit ([&] { document.setAdvancedLfoLoop (oscillatorId, 3, 5); });
}

TEST_F (CurveStepEdits, ALineRunsStraightBetweenItsEnds)
{
    const auto before = module (lfoId).lfoPoints;

    // Drawn right to left, past the top: the left end keeps its own value, the right end is held at 1.
    expectOneUndoStep ([&] { document.drawAdvancedLfoLine (lfoId, 10, 2.0f, 5, -0.5f); });

    const auto lfo = module (lfoId);
    // The value 2 is held to 1 before the line is worked out, so the slope is (1 + 0.5) / 5 = 0.3
    // a point and point 6 gets -0.2. Holding the finished points instead would give a slope of 0.5
    // and a flat top.
    for (int i = 0; i < lfoPointCount; ++i)
    {
        if (i >= 5 && i <= 10)
            EXPECT_FLOAT_EQ (lfo.lfoPoints[(size_t) i], -0.5f + 0.3f * (float) (i - 5)) << "point " << i;
        else
            EXPECT_EQ (lfo.lfoPoints[(size_t) i], before[(size_t) i]) << "point " << i;
    }
    EXPECT_EQ (lfo.lfoPreset, -1);
}

TEST_F (CurveStepEdits, ALineOfOnePointSetsItToTheFirstValue)
{
    // With both ends on point 64 there is no distance to spread the values over. The first value
    // wins, held from -3 to -1, and the 0.5 is ignored.
    expectOneUndoStep ([&] { document.drawAdvancedLfoLine (lfoId, 64, -3.0f, 64, 0.5f); });
    EXPECT_EQ (module (lfoId).lfoPoints[64], -1.0f);
}

TEST_F (CurveStepEdits, LinesOutsideTheCurveOrWithoutNumbersAreRefused)
{
    // Finite values out of range are held, but one that is not finite refuses the whole line.
    // Points outside 0..127 are refused as well, not moved to the nearest end.
    const float nan = std::nanf ("");
    const float infinity = std::numeric_limits<float>::infinity();
    expectNoEdit ([&] { document.drawAdvancedLfoLine (lfoId, 0, nan, 10, 0.0f); });
    expectNoEdit ([&] { document.drawAdvancedLfoLine (lfoId, 0, 0.0f, 10, infinity); });
    expectNoEdit ([&] { document.drawAdvancedLfoLine (lfoId, -1, 0.0f, 10, 0.0f); });
    expectNoEdit ([&] { document.drawAdvancedLfoLine (lfoId, 0, 0.0f, 128, 0.0f); });
    expectNoEdit ([&] { document.drawAdvancedLfoLine (oscillatorId, 0, 0.0f, 10, 0.0f); });
}

TEST_F (CurveStepEdits, ACurveMustStayWithinUnitRange)
{
    // A whole curve is stricter than a drawn line: a single value just above 1 refuses all the
    // points instead of being held.
    auto points = shapeOf (shape::triangle);
    points[17] = 1.0001f;
    expectNoEdit ([&] { document.setAdvancedLfoCurve (lfoId, points); });
    points[17] = std::nanf ("");
    expectNoEdit ([&] { document.setAdvancedLfoCurve (lfoId, points); });

    // Exactly 1 is still allowed. The loop set here must survive, because storing a curve keeps
    // the loop where a preset resets it.
    points[17] = 1.0f;
    document.setAdvancedLfoLoop (lfoId, 3, 9);
    expectOneUndoStep ([&] { document.setAdvancedLfoCurve (lfoId, points); });
    EXPECT_EQ (module (lfoId).lfoPoints, points);
    EXPECT_EQ (module (lfoId).lfoLoopStart, 3);
    expectNoEdit ([&] { document.setAdvancedLfoCurve (lfoId, points); });
}

TEST_F (CurveStepEdits, TheSameCurveCountsAsDrawnWhenItCameFromAPreset)
{
    // The points of the sine preset, stored again by hand.
    expectOneUndoStep ([&] { document.setAdvancedLfoCurve (lfoId, shapeOf (shape::sine)); });
    // The points are the same as before; the change of the preset from 0 to -1 is what makes the
    // undo step.
    EXPECT_EQ (module (lfoId).lfoPreset, -1);
}

TEST_F (CurveStepEdits, EngineReportsStoreUnlockedStepsWithinTheirRange)
{
    struct ReportCase
    {
        const char* what;
        int32_t moduleId;
        float reported, stored;
    };
    // Sequencer steps are whole notes 24..96; pattern steps are continuous, -1..1.
    const ReportCase cases[] = {
        { "a sequencer rounds", sequencerId, 60.6f, 61.0f },
        { "a sequencer rounds halves away from zero", sequencerId, 40.5f, 41.0f },
        { "a sequencer step below its range", sequencerId, 3.6f, 24.0f },
        { "a sequencer step above its range", sequencerId, 130.0f, 96.0f },
        { "a pattern step stays continuous", patternId, 0.37f, 0.37f },
        { "a pattern step above its range", patternId, 1.5f, 1.0f },
    };

    // Each case reports one value for all steps. The 40.5 case tells the two ways of rounding
    // halves apart, since rounding to even would store 40.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto patch = stepModules();
        auto& stepped = *findModuleById (patch, c.moduleId);
        const auto lockedStep = (size_t) stepParameterIndex (stepped.kind, 9);
        // Step 9 is locked in each case and must keep its value while the steps around it take the
        // report.
        stepped.locked[lockedStep] = true;
        const auto lockedValue = stepped.values[lockedStep];
        load (patch);
        // Listening starts after the load, so the one call expected below comes from the report.
        listen();

        const auto report = nextReport (c.moduleId, c.reported);
        document.applyEngineStepValues (c.moduleId, report);

        const auto after = module (c.moduleId);
        for (int step = 0; step < stepCountForKind (after.kind); ++step)
            EXPECT_EQ (stepValue (c.moduleId, step), step == 9 ? lockedValue : c.stored) << "step " << step;
        // The pattern id stays, and the report's version is now the module's.
        EXPECT_EQ (after.stepRevision, report.stepRevision);
        EXPECT_FALSE (document.canUndo());
        EXPECT_EQ (listenerCalls, 1);
    }
}

TEST_F (CurveStepEdits, EngineReportsLeaveTheHistoryAlone)
{
    // The undone loop edit leaves something to redo. A report that went through the history like a
    // user edit would drop it.
    document.setAdvancedLfoLoop (lfoId, 3, 9);
    document.undo();
    ASSERT_TRUE (document.canRedo());

    document.applyEngineStepValues (sequencerId, nextReport (sequencerId, 50.0f));
    EXPECT_EQ (stepValue (sequencerId, 0), 50.0f);
    EXPECT_TRUE (document.canRedo());
    EXPECT_FALSE (document.canUndo());
}

TEST_F (CurveStepEdits, StaleOrBrokenEngineReportsAreDropped)
{
    struct StaleCase
    {
        const char* what;
        std::function<void (StepBlock&)> spoil;
    };
    // Each case spoils one thing in a report that would otherwise be accepted. Taking 1 off the
    // version cancels the increment in nextReport, and one bad step of 32 is enough to drop the
    // whole report.
    const StaleCase cases[] = {
        { "the same version", [] (StepBlock& r) { --r.stepRevision[1]; } },
        { "another pattern", [] (StepBlock& r) { ++r.stepRevision[0]; } },
        { "a step that is not a number", [] (StepBlock& r) { r.steps[31] = std::nanf (""); } },
        { "an infinite step", [] (StepBlock& r) { r.steps[0] = std::numeric_limits<float>::infinity(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto report = nextReport (sequencerId, 50.0f);
        c.spoil (report);
        expectNoEdit ([&] { document.applyEngineStepValues (sequencerId, report); });
    }

    // The report carries the tap echo's own next revision, so the refusal comes from the kind of
    // module: it has steps but takes no reports.
    expectNoEdit ([&] { document.applyEngineStepValues (tapEchoId, nextReport (tapEchoId, 0.5f)); });
    // nextReport reads an existing module, so the report for the missing id is built from the
    // sequencer.
    expectNoEdit ([&] { document.applyEngineStepValues (99, nextReport (sequencerId, 50.0f)); });
}

TEST_F (CurveStepEdits, AfterAUserEditTheEnginesOlderPatternIsIgnored)
{
    // The report must be built before the edit. The edit then changes the module's revision, so a
    // report that was one version ahead no longer applies and cannot overwrite the note 70.
    const auto report = nextReport (sequencerId, 50.0f);
    document.edit (
        [] (DocumentState& s)
        { findModuleById (s.patch, sequencerId)->values[stepSequencerModule::noteParam (0)] = 70.0f; },
        1, 0);

    expectNoEdit ([&] { document.applyEngineStepValues (sequencerId, report); });
}

TEST_F (CurveStepEdits, ASingleTargetMacroFollowsReportedSteps)
{
    auto patch = stepModules();
    patch.macros[0].targets = { macroTarget (patternId, patternBuilderModule::firstStep) };
    load (patch);

    document.applyEngineStepValues (patternId, nextReport (patternId, 0.5f));
    // The macro takes the step's place within its range of -1..1, so 0.5 gives (0.5 + 1) / 2 =
    // 0.75.
    EXPECT_FLOAT_EQ (document.copyState().patch.macros[0].value, 0.75f);
}

TEST_F (CurveStepEdits, RandomSequencerStepsAreWholeNotesOfTheirRange)
{
    for (auto kind : { kind::stepSequencer, kind::euclidean })
    {
        SCOPED_TRACE (kind);
        Patch patch;
        auto& sequencer = addModule (patch, kind, sequencerId);
        const auto locked = (size_t) stepParameterIndex (kind, 3);
        sequencer.locked[locked] = true;
        // The value 33 is itself a whole note in range, so a redrawn step could pass the range
        // check. The locked step is therefore compared for equality.
        sequencer.values[locked] = 33.0f;
        const auto untouched = sequencer.values;
        load (patch);

        expectOneUndoStep ([&] { document.randomizeSequencerSteps (sequencerId); });

        // Gathering the indexes in a set makes no assumption that the steps lie next to each
        // other. Parameters outside the set must not change.
        std::set<size_t> steps;
        for (int k = 0; k < stepCountForKind (kind); ++k)
            steps.insert ((size_t) stepParameterIndex (kind, k));

        const auto after = module (sequencerId);
        for (size_t i = 0; i < untouched.size(); ++i)
        {
            const auto value = after.values[i];
            if (steps.count (i) == 0 || i == locked)
                EXPECT_EQ (value, untouched[i]) << "parameter " << i;
            else
                EXPECT_TRUE (value == std::round (value) && value >= 24.0f && value <= 96.0f)
                    << "parameter " << i << ": " << value;
        }
    }
}

TEST_F (CurveStepEdits, RandomSequencerStepsAreOneUndoStepEvenWhenAllAreLocked)
{
    auto patch = stepModules();
    auto& sequencer = *findModuleById (patch, sequencerId);
    for (int k = 0; k < 32; ++k)
        sequencer.locked[(size_t) stepParameterIndex (kind::stepSequencer, k)] = true;
    load (patch);
    const auto before = document.copyState();

    // No step can change, yet the call still adds an undo step. randomizeSteps differs: it refuses
    // when all active steps are locked.
    document.randomizeSequencerSteps (sequencerId);
    expectSameState (document.copyState(), before);
    ASSERT_TRUE (document.canUndo());
    document.undo();
    EXPECT_FALSE (document.canUndo());

    // The pattern builder has steps too, but this edit is for sequencers only.
    expectNoEdit ([&] { document.randomizeSequencerSteps (patternId); });
    expectNoEdit ([&] { document.randomizeSequencerSteps (99); });
}

TEST (StepRandomisation, DrawsOnlyFromRangesThatHoldAWholeNumber)
{
    struct RangeCase
    {
        const char* what;
        float min, max;
        std::vector<float> expected;
    };
    const float nan = std::nanf ("");
    // Both ends are cut toward zero, so 2.7 to 5.9 can give 2, which lies below the minimum
    // itself. From 0.5 to -0.9 nothing is drawn although both ends cut to 0, because the range is
    // reversed as given.
    const RangeCase cases[] = {
        { "one note", 60.0f, 60.0f, { 60.0f } },
        { "ends truncated", 2.7f, 5.9f, { 2.0f, 3.0f, 4.0f, 5.0f } },
        { "below zero, toward zero", -3.5f, -1.2f, { -3.0f, -2.0f, -1.0f } },
        { "a reversed range", 3.0f, 1.5f, {} },
        { "nothing between the truncated ends", 0.5f, -0.9f, {} },
        { "no minimum", nan, 4.0f, {} },
        { "no maximum", 0.0f, std::numeric_limits<float>::infinity(), {} },
    };

    // A fixed seed makes the draws repeatable. No case expects more than four values, so 200 draws
    // are ample to meet each of them.
    juce::Random random (42);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ParameterSpec spec;
        spec.min = c.min;
        spec.max = c.max;

        std::set<float> drawn;
        // A range without a whole number gives an empty result, which leaves the set empty.
        for (int i = 0; i < 200; ++i)
            if (const auto value = randomWholeNumberIn (spec, random))
                drawn.insert (*value);
        // The set is in ascending order, so the expected lists must be too.
        EXPECT_EQ (std::vector<float> (drawn.begin(), drawn.end()), c.expected);
    }
}

TEST_F (CurveStepEdits, RandomTapsKeepOneTapSounding)
{
    auto patch = stepModules();
    auto& echo = *findModuleById (patch, tapEchoId);
    // The tap levels start at parameter 8, so this locks the third tap.
    echo.locked[8 + 2] = true;
    const auto before = echo.values;
    load (patch);
    const auto token = module (tapEchoId).instanceToken;

    expectOneUndoStep ([&] { EXPECT_TRUE (document.randomizeSteps (tapEchoId, token)); });

    const auto after = module (tapEchoId);
    bool anyOn = false;
    for (int k = 0; k < 16; ++k)
    {
        // A drawn tap is either silent or at least 0.1, so levels in between, which are neither,
        // fail.
        const auto level = after.values[(size_t) (8 + k)];
        if (k == 2)
            EXPECT_EQ (level, before[8 + 2]);
        else
            EXPECT_TRUE (level == 0.0f || (level >= 0.1f && level < 0.9f)) << "tap " << k << ": " << level;
        // The locked tap is left out, since the promise is that one of the drawn taps sounds,
        // whatever the locked one holds.
        anyOn |= k != 2 && level > 0.0f;
    }
    EXPECT_TRUE (anyOn);
}

TEST_F (CurveStepEdits, RandomStepsOnlyTouchTheActiveSteps)
{
    struct ActiveCase
    {
        const char* what;
        int32_t moduleId;
        size_t countParameter;
        float count;
        int active;
    };
    // The count is rounded and held to 1..16. A tap count of 2.5 gives 2, where the rounding used
    // for engine reports would give 3.
    const ActiveCase cases[] = {
        { "a tap count of 0 counts as one tap", tapEchoId, tapEchoModule::length, 0.0f, 1 },
        { "a tap count rounds half to even", tapEchoId, tapEchoModule::length, 2.5f, 2 },
        { "four pattern steps", patternId, patternBuilderModule::length, 4.0f, 4 },
        { "a step count above sixteen", patternId, patternBuilderModule::length, 40.0f, 16 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto patch = stepModules();
        auto& stepped = *findModuleById (patch, c.moduleId);
        stepped.values[c.countParameter] = c.count;
        const auto before = stepped.values;
        load (patch);

        EXPECT_TRUE (document.randomizeSteps (c.moduleId, module (c.moduleId).instanceToken));
        const auto after = module (c.moduleId);
        const auto first = (size_t) stepParameterIndex (after.kind, 0);
        // The bounds for active steps are wide enough for both kinds of module. The parameters
        // after the active steps must be untouched, which is what shows that the count was
        // respected.
        for (size_t i = 0; i < before.size(); ++i)
        {
            if (i >= first && i < first + (size_t) c.active)
            {
                EXPECT_GE (after.values[i], -1.0f);
                EXPECT_LE (after.values[i], 1.0f);
            }
            else
                EXPECT_EQ (after.values[i], before[i]) << "parameter " << i;
        }
        // With a single candidate the tap echo must sound it.
        if (c.moduleId == tapEchoId && c.active == 1)
        {
            // Among several taps some may be silent, but a lone active tap has to be the sounding
            // one, so 0 is not allowed here.
            EXPECT_GE (after.values[first], 0.1f);
        }
    }
}

TEST_F (CurveStepEdits, RandomStepsAreRefusedWhenNothingMayChange)
{
    auto patch = stepModules();
    auto& pattern = *findModuleById (patch, patternId);
    // Only the first three steps are active and all three are locked. The later steps are unlocked
    // but inactive, so nothing is left to draw.
    pattern.values[patternBuilderModule::length] = 3.0f;
    for (int k = 0; k < 3; ++k)
        pattern.locked[(size_t) stepParameterIndex (kind::patternBuilder, k)] = true;
    findModuleById (patch, tapEchoId)->minimized = true;
    load (patch);
    // The token is read at the time of the call, so a refusal below comes from the module's state
    // or kind, not from an old token.
    const auto tokenOf = [this] (int32_t id) { return module (id).instanceToken; };

    expectNoEdit ([&] { EXPECT_FALSE (document.randomizeSteps (patternId, tokenOf (patternId))); });
    expectNoEdit ([&] { EXPECT_FALSE (document.randomizeSteps (tapEchoId, tokenOf (tapEchoId))); });
    // Sequencers are refused here because their steps have their own call,
    // randomizeSequencerSteps.
    expectNoEdit ([&] { EXPECT_FALSE (document.randomizeSteps (sequencerId, tokenOf (sequencerId))); });

    load (stepModules());
    // After the reload the pattern has unlocked steps again, so the wrong token alone causes this
    // refusal.
    expectNoEdit ([&] { EXPECT_FALSE (document.randomizeSteps (patternId, tokenOf (patternId) + 1)); });
    document.edit ([] (DocumentState& s) { findModuleById (s.patch, patternId)->bypassed = true; }, 1, 0);
    expectNoEdit ([&] { EXPECT_FALSE (document.randomizeSteps (patternId, tokenOf (patternId))); });
}

TEST_F (CurveStepEdits, ASingleTargetMacroFollowsRandomSteps)
{
    auto patch = stepModules();
    // One active step means that the macro's target is the only value drawn.
    findModuleById (patch, patternId)->values[patternBuilderModule::length] = 1.0f;
    patch.macros[0].targets = { macroTarget (patternId, patternBuilderModule::firstStep) };
    load (patch);

    document.randomizeSteps (patternId, module (patternId).instanceToken);
    const auto step = module (patternId).values[patternBuilderModule::firstStep];
    // The drawn value is not known beforehand, so the expected macro value is worked out from it:
    // a step of 0.2 would give 0.6.
    EXPECT_FLOAT_EQ (document.copyState().patch.macros[0].value, (step + 1.0f) / 2.0f);
}
