/*
 * Exercises edits that write the data of a single module: voice modes, delay units, shaper curves,
 * pattern steps and filter formants. The fixture loads one module of each kind concerned, and
 * tests load again when a case needs the starting values back. Requests for delays, shapers and
 * patterns carry the module's token, which is read from the document just before use, so a wrong
 * one can be made by adding 1. Finite values out of range are limited and stored, while NaN,
 * unknown indexes and repeats of the stored data must leave no edit.
 */
#include "document/EditChecks.h"

#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"

#include <limits>

using namespace nodewharf;

namespace
{
// Unscoped with a fixed underlying type, so the names pass directly as int32_t module ids,
// counting from 1 to 5.
enum Id : int32_t
{
    filterId = 1,
    switchId,
    delayId,
    shaperId,
    patternId
};

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr int delayTime = feedbackDelayModule::time, delaySamples = feedbackDelayModule::timeSamples,
              delayUnit = feedbackDelayModule::timeUnit;
// Points lie flat in the parameter list as x, y, x, y from firstPoint on, so point n starts at
// firstPoint + 2 * n.
constexpr int shaperPreset = cvShaperModule::preset, shaperCount = cvShaperModule::pointCount,
              shaperFirstPoint = cvShaperModule::firstPoint;
constexpr int patternFirstStep = patternBuilderModule::firstStep;

Patch dataPatch()
{
    Patch patch;
    // The filter is added first because FilterFormants copies the front record and expects it to
    // be the filter.
    addModule (patch, kind::filter, filterId);
    addModule (patch, kind::snapshotSwitch, switchId);
    addModule (patch, kind::feedbackDelay, delayId);
    addModule (patch, kind::cvShaper, shaperId);
    addModule (patch, kind::patternBuilder, patternId);
    return patch;
}

CvShaperPoints curve (std::vector<CvShaperPoints::Point> points)
{
    CvShaperPoints c;
    c.count = (int32_t) points.size();
    // The count keeps the full number asked for, while the copy stops at the capacity of the
    // array, so a longer list cannot write past it.
    std::copy (points.begin(), points.begin() + std::min (points.size(), c.points.size()), c.points.begin());
    return c;
}

class ModuleDataEditsTest : public EditTest
{
protected:
    void SetUp() override { load (dataPatch()); }

    // The module must exist, as the token is dereferenced at once. It is looked up at each call,
    // so it fits the instance loaded at that moment.
    uint64_t token (int32_t id) const { return *document.getModuleToken (id); }
    float value (int32_t id, int index) const { return module (id).values[(size_t) index]; }
};
} // namespace

TEST_F (ModuleDataEditsTest, VoiceModes)
{
    struct Case
    {
        const char* what;
        int32_t id, mode;
        bool accepted;
    };
    // Modes run from 0 to 2, and the Snapshot Switch takes 1 but not 2. New modules start in mode
    // 0, which is what makes the filter row with mode 0 a repeat.
    const Case cases[] = {
        { "mode 3", filterId, 3, false },
        { "mode -1", filterId, -1, false },
        { "Poly on a Snapshot Switch", switchId, 2, false },
        { "Mono on a Snapshot Switch", switchId, 1, true },
        { "Poly on a filter", filterId, 2, true },
        { "the mode it has", filterId, 0, false },
        { "a missing module", 99, 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts again from mode 0, so an accepted mode does not influence the next row.
        load (dataPatch());
        const auto set = [&] { document.setModuleVoiceMode (c.id, c.mode); };
        if (! c.accepted)
        {
            expectNoEdit (set);
            continue;
        }
        expectOneUndoStep (set, 1);
        EXPECT_EQ (module (c.id).voiceMode, c.mode);
    }
}

TEST_F (ModuleDataEditsTest, FeedbackDelayUnits)
{
    struct Case
    {
        const char* what;
        float time, samples;
        int32_t toUnit;
        int index;
        float expect;
    };
    // The rate converts between the units: 0.0001 s * 48000 = 4.8, stored as 5 samples, and 100000
    // / 48000 is about 2.08 s, over the limit of 2 s.
    const Case cases[] = {
        { "2 s at 48 kHz are 96000 samples", 2.0f, 1.0f, 1, delaySamples, 96000.0f },
        { "a short time rounds to whole samples", 0.0001f, 1.0f, 1, delaySamples, 5.0f },
        { "100000 samples at 48 kHz are limited to 2 s", 0.125f, 100000.0f, 0, delayTime, 2.0f },
        { "4800 samples at 48 kHz are 0.1 s", 0.125f, 4800.0f, 0, delayTime, 0.1f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto patch = dataPatch();
        auto& delay = *findModuleById (patch, delayId);
        delay.values[delayTime] = c.time;
        delay.values[delaySamples] = c.samples;
        // The delay starts in the opposite unit, 0 for time and 1 for samples, so that each case
        // really switches.
        delay.values[delayUnit] = c.toUnit == 1 ? 0.0f : 1.0f;
        load (patch);

        expectOneUndoStep (
            [&] { document.setFeedbackDelayUnit (delayId, c.toUnit, 48000.0, token (delayId)); }, 1);
        EXPECT_FLOAT_EQ (value (delayId, c.index), c.expect);
        EXPECT_EQ (value (delayId, delayUnit), (float) c.toUnit);
        // Only the value of the unit switched to is computed. The one left behind keeps its
        // number, even where it was out of step, such as 100000 samples next to 2 s.
        const int other = c.index == delayTime ? delaySamples : delayTime;
        EXPECT_EQ (value (delayId, other), c.index == delayTime ? c.samples : c.time)
            << "the other unit stays";
    }

    struct Refusal
    {
        const char* what;
        int32_t id, unit;
        double rate;
        uint64_t token;
    };
    // Loaded before the table is built, since the rows read tokens from the document. The delay is
    // back in unit 0 here.
    load (dataPatch());
    const Refusal refusals[] = {
        { "the unit it has", delayId, 0, 48000.0, token (delayId) },
        { "a unit that is no choice", delayId, 2, 48000.0, token (delayId) },
        { "a rate of 0", delayId, 1, 0.0, token (delayId) },
        { "a NaN rate", delayId, 1, std::numeric_limits<double>::quiet_NaN(), token (delayId) },
        { "a stale token", delayId, 1, 48000.0, token (delayId) + 1 },
        { "not a Feedback Delay", filterId, 1, 48000.0, token (filterId) },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.setFeedbackDelayUnit (c.id, c.unit, c.rate, c.token); });
    }
}

TEST_F (ModuleDataEditsTest, CvShaperCurves)
{
    // A new shaper has two points, (0, 0) and (1, 1); its third point keeps what it holds.
    const auto twoPoints = curve ({ { 0.0f, 0.2f }, { 0.5f, 1.5f } });
    expectOneUndoStep ([&] { document.setCvShaperCurve (shaperId, token (shaperId), twoPoints); }, 1);
    // Writing points also moves the preset to 5 and the count to the number of points given.
    EXPECT_EQ (value (shaperId, shaperPreset), 5.0f);
    EXPECT_EQ (value (shaperId, shaperCount), 2.0f);
    const float expected[] = { 0.0f, 0.2f, 0.5f, 1.0f, 0.0f, 0.0f };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (value (shaperId, shaperFirstPoint + i), expected[i])
            << "value " << i << ", kept within 0..1";

    // Nine points are the most that are accepted. This curve stays stored and serves as the
    // repeated one in the table below.
    const auto nine = std::vector<CvShaperPoints::Point> (9, { 0.5f, 0.5f });
    expectOneUndoStep ([&] { document.setCvShaperCurve (shaperId, token (shaperId), curve (nine)); }, 1);
    EXPECT_EQ (value (shaperId, shaperCount), 9.0f);

    struct Refusal
    {
        const char* what;
        CvShaperPoints points;
    };
    auto ten = curve (nine);
    // Only the count is raised; the points are still the nine valid ones, so the count alone
    // causes the refusal.
    ten.count = 10;
    const Refusal refusals[] = {
        { "one point", curve ({ { 0.0f, 0.0f } }) },
        { "ten points", ten },
        { "a NaN coordinate", curve ({ { 0.0f, 0.0f }, { notANumber, 1.0f } }) },
        { "the curve it has", curve (nine) },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.setCvShaperCurve (shaperId, token (shaperId), c.points); });
    }

    // Valid and different from the stored nine points, so each refusal below comes from the token,
    // the lock or the bypass and not from the curve.
    const auto line = curve ({ { 0.0f, 1.0f }, { 1.0f, 0.0f } });
    expectNoEdit ([&] { document.setCvShaperCurve (shaperId, token (shaperId) + 1, line); });
    // Locking the preset is enough to hold back the whole curve, because storing a curve changes
    // the preset too.
    document.setParameterLocked (shaperId, shaperPreset, true);
    expectNoEdit ([&] { document.setCvShaperCurve (shaperId, token (shaperId), line); });
    // Unlocked again before the bypass is set, so that only one obstacle is present at a time.
    document.setParameterLocked (shaperId, shaperPreset, false);
    document.edit ([] (DocumentState& s) { findModuleById (s.patch, shaperId)->bypassed = true; }, 1, 0);
    expectNoEdit ([&] { document.setCvShaperCurve (shaperId, token (shaperId), line); });
}

TEST_F (ModuleDataEditsTest, PatternStepsAlongALine)
{
    // The ends are given from right to left: step 12 gets 1 and step 4 gets -1. The order of the
    // two ends must not matter.
    expectOneUndoStep ([&] { document.drawPatternSteps (patternId, token (patternId), 12, 1.0f, 4, -1.0f); },
                       1);
    for (int step = 0; step < 16; ++step)
    {
        // The line climbs 2 over 8 steps, 0.25 each, so step 8 is -1 + 4 * 0.25 = 0. Steps before
        // 4 and after 12 keep their 0.
        const float expect = step < 4 || step > 12 ? 0.0f : -1.0f + (float) (step - 4) * 0.25f;
        EXPECT_FLOAT_EQ (value (patternId, patternFirstStep + step), expect) << "step " << step;
    }

    // One step, with its value kept within -1..1.
    expectOneUndoStep ([&] { document.drawPatternSteps (patternId, token (patternId), 2, 3.0f, 2, 3.0f); },
                       1);
    EXPECT_EQ (value (patternId, patternFirstStep + 2), 1.0f);

    struct Refusal
    {
        const char* what;
        int32_t first, second;
        float value;
    };
    // Steps run from 0 to 15. A line with one end outside is refused entirely and not drawn up to
    // the edge. The first row repeats the 1 that step 2 has just received.
    const Refusal refusals[] = {
        { "the values it has", 2, 2, 1.0f },
        { "step 16", 0, 16, 0.5f },
        { "step -1", -1, 3, 0.5f },
        { "a NaN value", 0, 3, notANumber },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        const auto draw = [&]
        { document.drawPatternSteps (patternId, token (patternId), c.first, c.value, c.second, c.value); };
        expectNoEdit (draw);
    }
    expectNoEdit ([&] { document.drawPatternSteps (patternId, token (patternId) + 1, 0, 0.5f, 3, 0.5f); });

    // The pointers to members let one loop cover both flags. Each pass loads a new patch, so
    // bypassed and minimized are tried separately.
    for (auto flag : { &ModuleRecord::bypassed, &ModuleRecord::minimized })
    {
        load (dataPatch());
        document.edit ([flag] (DocumentState& s) { findModuleById (s.patch, patternId)->*flag = true; }, 1,
                       0);
        expectNoEdit ([&] { document.drawPatternSteps (patternId, token (patternId), 0, 0.5f, 3, 0.5f); });
    }
}

TEST_F (ModuleDataEditsTest, FilterFormants)
{
    // A second record with the same id, as a damaged file could hold: both are set.
    auto patch = dataPatch();
    patch.modules.push_back (patch.modules.front());
    load (patch);

    struct Case
    {
        const char* what;
        int32_t row, formant;
        float hz, expect;
    };
    // The document is not loaded again between rows, so the 20 Hz of the first row is still stored
    // when the refusals below ask for 1 Hz.
    const Case cases[] = {
        { "5 Hz is stored as 20 Hz", 0, 0, 5.0f, 20.0f },
        { "30000 Hz is stored as 20000 Hz", 1, 2, 30000.0f, 20000.0f },
        { "inside the range as given", 1, 1, 1234.5f, 1234.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectOneUndoStep ([&] { document.setFilterFormant (filterId, c.row, c.formant, c.hz); }, 1);
        // Both records with the filter's id are compared, so an edit that stopped at the first
        // match would fail here.
        for (auto& m : document.copyState().patch.modules)
        {
            if (m.id != filterId)
                continue;
            EXPECT_EQ (m.formants[(size_t) c.row][(size_t) c.formant], c.expect);
        }
    }

    struct Refusal
    {
        const char* what;
        int32_t id, row, formant;
        float hz;
    };
    // There are two rows of three formants, so row 2 and formant 3 are the first indexes outside.
    // A request for 1 Hz is limited to 20 Hz, equals the stored value and leaves no step.
    const Refusal refusals[] = {
        { "row 2", filterId, 2, 0, 500.0f },
        { "formant 3", filterId, 0, 3, 500.0f },
        { "a NaN", filterId, 0, 0, notANumber },
        { "a value clamped to the one stored", filterId, 0, 0, 1.0f },
        { "not a filter", delayId, 0, 0, 500.0f },
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        expectNoEdit ([&] { document.setFilterFormant (c.id, c.row, c.formant, c.hz); });
    }
}
