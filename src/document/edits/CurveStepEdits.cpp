/*
 * Changes the curve and loop of the advanced LFO and the steps of sequencers, tap echo and pattern
 * builder. User changes go through `edit` after a check under the lock. Step values reported by
 * the engine are written straight into the state instead, guarded by a pair of revisions, and
 * announced through `stateChanged`. Code that changes steps keeps the values from before, because
 * syncMacrosFromModule needs them to bring the macros in line. Locked steps keep their values
 * throughout.
 */
#include "document/PatchDocument.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "document/MacroSync.h"
#include "document/ShapeTable.h"
#include "document/edits/StepRandomisation.h"
#include "dsp/Rounding.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int lastLfoPoint = lfoPointCount - 1;
constexpr int lastLfoPreset = (int) shape::randomSteps;

using LfoPoints = std::array<float, lfoPointCount>;

// Point for point, exactly: a NaN point never equals, so it is always replaced.
bool samePoints (const LfoPoints& a, const LfoPoints& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (! (a[i] == b[i]))
            return false;
    return true;
}

// Both ends of the range, -1 and 1, are allowed; a single point outside it, or one not finite,
// fails the whole curve.
bool isUnitCurve (const LfoPoints& points)
{
    return std::all_of (points.begin(), points.end(),
                        [] (float p) { return std::isfinite (p) && std::abs (p) <= 1.0f; });
}

// Maps 0 to 0.1, 0.5 to 0.5 and values near 1 to about 0.9, so a tap chosen to sound never gets
// level 0.
float randomTapLevel (juce::Random& random)
{
    return random.nextFloat() * 0.8f + 0.1f;
}

// New values for the first `active` steps that are unlocked, or none when all of them are locked.
std::optional<ParameterValues> randomActiveSteps (const ModuleRecord& module, int active,
                                                  juce::Random& random)
{
    // Holds parameter indexes, not step numbers.
    std::vector<size_t> unlocked;
    for (int step = 0; step < active; ++step)
    {
        const auto parameter = (size_t) stepParameterIndex (module.kind, step);
        if (! module.locked[parameter])
            unlocked.push_back (parameter);
    }
    if (unlocked.empty())
        return std::nullopt;

    // Starts from the present values, so locked steps, steps past `active` and all other
    // parameters come back unchanged.
    auto values = module.values;
    if (module.kind == kind::tapEcho)
    {
        // One tap always sounds; each other one sounds by a coin toss.
        const auto sounding = (size_t) random.nextInt ((int) unlocked.size());
        for (size_t i = 0; i < unlocked.size(); ++i)
            values[unlocked[i]] = i == sounding || random.nextBool() ? randomTapLevel (random) : 0.0f;
    }
    else
    {
        const auto& parameters = getModuleDescriptor (module)->parameters;
        for (auto parameter : unlocked)
            values[parameter] = parameters[parameter].convertFrom0to1 (random.nextFloat());
    }
    return values;
}
} // namespace

// Choosing a preset also resets the loop to the whole curve, so the same preset with a shortened
// loop still makes an edit.
void PatchDocument::setAdvancedLfoPreset (int32_t moduleId, int preset)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || module->kind != kind::advancedLfo || preset < 0 || preset > lastLfoPreset)
        return;

    LfoPoints points;
    fillShapeTable (points, (uint32_t) preset);
    if (samePoints (module->lfoPoints, points) && module->lfoPreset == preset && module->lfoLoopStart == 0
        && module->lfoLoopEnd == lastLfoPoint)
        return;

    edit (
        [moduleId, preset, points] (DocumentState& s)
        {
            auto& lfo = *findModuleById (s.patch, moduleId);
            lfo.lfoPoints = points;
            lfo.lfoLoopStart = 0;
            lfo.lfoLoopEnd = lastLfoPoint;
            lfo.lfoPreset = preset;
        },
        1, 0);
}

void PatchDocument::setAdvancedLfoLoop (int32_t moduleId, int start, int end)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || module->kind != kind::advancedLfo)
        return;

    // The start is limited first and the end then measured against it, so the loop always spans at
    // least one step. Start -5 with end -9 becomes 0 to 1; a start on the last point moves back by
    // one to leave room for the end.
    start = std::clamp (start, 0, lastLfoPoint - 1);
    end = end < start + 1 ? start + 1 : std::min (end, lastLfoPoint);
    if (start == module->lfoLoopStart && end == module->lfoLoopEnd)
        return;

    edit (
        [moduleId, start, end] (DocumentState& s)
        {
            for (auto& lfo : s.patch.modules)
                if (lfo.id == moduleId)
                {
                    lfo.lfoLoopStart = start;
                    lfo.lfoLoopEnd = end;
                }
        },
        1, 0);
}

// Indexes out of range and values that are not finite are refused, while finite values beyond -1
// to 1 are limited.
void PatchDocument::drawAdvancedLfoLine (int32_t moduleId, int index1, float value1, int index2, float value2)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    const auto isPoint = [] (int index) { return index >= 0 && index <= lastLfoPoint; };
    if (module == nullptr || module->kind != kind::advancedLfo || ! std::isfinite (value1)
        || ! std::isfinite (value2) || ! isPoint (index1) || ! isPoint (index2))
        return;

    // Each end keeps its own value whichever way the line was drawn.
    if (index2 < index1)
    {
        std::swap (index1, index2);
        std::swap (value1, value2);
    }
    value1 = juce::jlimit (-1.0f, 1.0f, value1);
    value2 = juce::jlimit (-1.0f, 1.0f, value2);

    auto points = module->lfoPoints;
    // A line within one point would divide by zero below, so it just sets that point.
    if (index1 == index2)
        points[(size_t) index1] = value1;
    else
        for (int i = index1; i <= index2; ++i)
            points[(size_t) i] =
                (float) (i - index1) / (float) (index2 - index1) * (value2 - value1) + value1;

    // The lock is still held and is taken again inside. The whole curve is checked there, not only
    // the points drawn.
    setAdvancedLfoCurve (moduleId, points);
}

// Stores a free curve, marked by preset -1. Points equal to the current preset's still make an
// edit, since the marker has to change; the loop stays as it is.
void PatchDocument::setAdvancedLfoCurve (int32_t moduleId, const LfoPoints& points)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || module->kind != kind::advancedLfo || ! isUnitCurve (points)
        || (samePoints (module->lfoPoints, points) && module->lfoPreset == -1))
        return;

    edit (
        [moduleId, points] (DocumentState& s)
        {
            auto& lfo = *findModuleById (s.patch, moduleId);
            lfo.lfoPoints = points;
            lfo.lfoPreset = -1;
        },
        1, 0);
}

// Takes a report only if its first revision equals the module's and its second is higher. A
// repeated or late report, or one with a value that is not finite, is dropped whole.
void PatchDocument::applyEngineStepValues (int32_t moduleId, const StepBlock& report)
{
    const juce::ScopedLock sl (lock);
    auto* module = findModuleById (state.patch, moduleId);
    const auto& steps = report.steps;
    const auto& revision = report.stepRevision;
    if (module == nullptr || ! isPatternSequencerKind (module->kind) || revision[0] != module->stepRevision[0]
        || revision[1] <= module->stepRevision[1]
        || ! std::all_of (steps.begin(), steps.end(), [] (float v) { return std::isfinite (v); }))
        return;

    const auto before = module->values;
    const auto& parameters = getModuleDescriptor (*module)->parameters;
    // The pattern builder's steps are continuous; the sequencers' steps are notes.
    const bool rounds = module->kind != kind::patternBuilder;

    for (int step = 0; step < stepCountForKind (module->kind); ++step)
    {
        const auto parameter = (size_t) stepParameterIndex (module->kind, step);
        if (module->locked[parameter])
            continue;

        const auto& spec = parameters[parameter];
        const auto value = report.steps[(size_t) step];
        // Limited before rounding: with a range of 0 to 24, 24.7 becomes 24 rather than 25.
        const auto limited = value < spec.min ? spec.min : std::min (value, spec.max);
        module->values[parameter] = rounds ? std::round (limited) : limited;
    }
    // Remembering the second revision is what makes a repeat of this report fail the check above.
    module->stepRevision[1] = report.stepRevision[1];
    syncMacrosFromModule (state.patch, *module, before);

    // The engine already plays these steps: its report keeps the pattern id it has.
    suppressStepRevision = true;
    stateChanged (! historySuppressed, 1);
    suppressStepRevision = false;
}

void PatchDocument::randomizeSequencerSteps (int32_t moduleId)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || ! isStepSequencerKind (module->kind))
        return;

    edit (
        [moduleId] (DocumentState& s)
        {
            auto& sequencer = *findModuleById (s.patch, moduleId);
            const auto before = sequencer.values;
            const auto& parameters = getModuleDescriptor (sequencer)->parameters;
            auto& random = juce::Random::getSystemRandom();

            for (int step = 0; step < stepCountForKind (sequencer.kind); ++step)
            {
                const auto parameter = (size_t) stepParameterIndex (sequencer.kind, step);
                if (sequencer.locked[parameter])
                    continue;
                // A parameter for which no whole number is found keeps its value.
                if (const auto value = randomWholeNumberIn (parameters[parameter], random))
                    sequencer.values[parameter] = *value;
            }
            syncMacrosFromModule (s.patch, sequencer, before);
        },
        1, 0);
}

// Returns false without an edit for another kind or instance, for a minimized or bypassed module,
// when all active steps are locked, and when the draw changes nothing.
bool PatchDocument::randomizeSteps (int32_t moduleId, uint64_t instanceToken)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || (module->kind != kind::tapEcho && module->kind != kind::patternBuilder)
        || module->instanceToken != instanceToken || module->minimized || module->bypassed)
        return false;

    // The active step count: the tap echo's "Taps", the pattern builder's "Steps".
    const auto count = module->values[module->kind == kind::tapEcho ? (size_t) tapEchoModule::length
                                                                    : (size_t) patternBuilderModule::length];
    // randomActiveSteps uses this count to index the step parameters, so it has to stay within the
    // kind's step count.
    const auto active = roundHalfEvenInRange (count, 1, stepCountForKind (module->kind));
    // Drawn before the edit, so that the result can be compared with the present values first.
    const auto values = randomActiveSteps (*module, active, juce::Random::getSystemRandom());
    if (! values.has_value() || *values == module->values)
        return false;

    edit (
        [moduleId, values = *values] (DocumentState& s)
        {
            auto& stepped = *findModuleById (s.patch, moduleId);
            const auto before = stepped.values;
            stepped.values = values;
            syncMacrosFromModule (s.patch, stepped, before);
        },
        1, 0);
    return true;
}
} // namespace nodewharf
