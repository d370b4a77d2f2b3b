/*
 * Checks requests to change one module's voice mode, delay unit, shaper curve, pattern steps or
 * formant frequencies, and turns the accepted ones into document edits. Each method takes the
 * lock, finds the module, and returns without an edit when the request is invalid or would change
 * nothing. Delay, shaper and pattern changes are built on a copy of the module's values and pass
 * through editModuleValues, so macros can follow. Voice mode and formants are stored outside those
 * values and go straight to edit.
 */
#include "catalogue/KindTraits.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "document/MacroSync.h"
#include "document/PatchDocument.h"
#include "document/PatchValidation.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int32_t polyMode = 2;

constexpr int32_t unitMilliseconds = 0, unitSamples = 1;
constexpr double maxFeedbackDelaySeconds = 2.0;
// A float holds every whole number up to this one exactly, so a rounded sample count capped here
// survives the cast to float unchanged.
constexpr double maxFeedbackDelaySamples = 16777216.0;

constexpr float cvShaperCustomPreset = 5.0f;
constexpr int32_t cvShaperMinPoints = 2;

constexpr float minFormantHz = 20.0f, maxFormantHz = 20000.0f;

// Writes the new values of one module and lets single-target macros follow, as one graph edit.
void editModuleValues (PatchDocument& document, int32_t moduleId, const ParameterValues& values)
{
    document.edit (
        [moduleId, values] (DocumentState& s)
        {
            // The result is used without a null test, so callers must have found this module
            // already, under the lock they still hold.
            auto* module = findModuleById (s.patch, moduleId);
            // Copied before the overwrite, because the macro sync takes the old values alongside
            // the updated module.
            const auto previous = module->values;
            module->values = values;
            syncMacrosFromModule (s.patch, *module, previous);
        },
        1, 0);
}

// Finds a module by id but accepts it only if the kind and instance token match too. A request
// meant for a different instance under the same id therefore gets null, and the caller drops it.
const ModuleRecord* findModuleWithToken (const Patch& patch, int32_t id, Kind kind, uint64_t token)
{
    const auto* module = findModuleById (patch, id);
    return module != nullptr && module->kind == kind && module->instanceToken == token ? module : nullptr;
}
} // namespace

void PatchDocument::setModuleVoiceMode (int32_t moduleId, int32_t mode)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    // The mode must be 0 to 2, and 2 is accepted only for kinds that allow poly. The null test
    // comes before the reads through module.
    if (mode < 0 || mode > polyMode || module == nullptr || module->voiceMode == mode
        || (mode == polyMode && ! allowsPolyMode (module->kind)))
        return;

    edit (
        [moduleId, mode] (DocumentState& s)
        {
            for (auto& m : s.patch.modules)
                if (m.id == moduleId)
                    m.voiceMode = mode;
        },
        1, 0);
}

void PatchDocument::setFeedbackDelayUnit (int32_t moduleId, int32_t unit, double sampleRate,
                                          uint64_t instanceToken)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleWithToken (state.patch, moduleId, kind::feedbackDelay, instanceToken);
    // The unit is a two-way choice; any other number would leave the module outside its range.
    if (module == nullptr || ! std::isfinite (sampleRate) || sampleRate <= 0.0
        || (unit != unitMilliseconds && unit != unitSamples))
        return;

    // The unit is stored as a float among the other values, so it is read with a threshold halfway
    // between 0 and 1.
    const int32_t current =
        module->values[feedbackDelayModule::timeUnit] > 0.5f ? unitSamples : unitMilliseconds;
    if (unit == current)
        return;

    auto values = module->values;
    // Taken before any value changes, so it is the delay now in force. Only the number for the new
    // unit is rewritten below; the one for the old unit stays as it was.
    const double delay = delayTimeInSamples (sampleRate, values.data());
    if (unit == unitSamples)
    {
        // Two seconds of samples, but at least 1 and at most the float-exact count. At 48000 Hz
        // the limit is 96000, so a delay of 24000.4 samples is stored as 24000 and one of 100000
        // as 96000.
        const double limit =
            std::min (std::floor (std::max (2.0 * sampleRate, 1.0)), maxFeedbackDelaySamples);
        values[feedbackDelayModule::timeSamples] = (float) std::min (std::round (delay), limit);
    }
    else
    {
        // At 48000 Hz, 24000 samples become 0.5 seconds, while 120000 would be 2.5 and are held at
        // 2.0.
        values[feedbackDelayModule::time] = (float) std::min (delay / sampleRate, maxFeedbackDelaySeconds);
    }
    values[feedbackDelayModule::timeUnit] = (float) unit;
    editModuleValues (*this, moduleId, values);
}

void PatchDocument::setCvShaperCurve (int32_t moduleId, uint64_t instanceToken, const CvShaperPoints& points)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleWithToken (state.patch, moduleId, kind::cvShaper, instanceToken);
    // A locked preset refuses the whole curve, since drawing one also changes the preset. The
    // count is checked here, before it is used to form the end iterator below.
    if (module == nullptr || module->bypassed || module->locked[cvShaperModule::preset]
        || points.count < cvShaperMinPoints || points.count > CvShaperPoints::maxPoints)
        return;

    const auto used = points.points.begin() + points.count;
    // Clamping does not remove a NaN, so non-finite points must be turned away before inRange sees
    // them.
    if (! std::all_of (points.points.begin(), used,
                       [] (auto& p) { return std::isfinite (p.x) && std::isfinite (p.y); }))
        return;

    // Kept within the point parameters' 0..1, which the patch's validation insists on.
    const auto& parameters = getModuleDescriptor (*module)->parameters;
    const auto inRange = [&parameters] (int index, float v)
    { return std::clamp (v, parameters[(size_t) index].min, parameters[(size_t) index].max); };

    auto values = module->values;
    // Selects the custom preset together with the points. Point slots at or beyond the new count
    // keep their earlier values.
    values[cvShaperModule::preset] = cvShaperCustomPreset;
    values[cvShaperModule::pointCount] = (float) points.count;
    for (int i = 0; i < points.count; ++i)
    {
        const int xIndex = cvShaperModule::pointXParam (i), yIndex = cvShaperModule::pointYParam (i);
        values[(size_t) xIndex] = inRange (xIndex, points.points[(size_t) i].x);
        values[(size_t) yIndex] = inRange (yIndex, points.points[(size_t) i].y);
    }

    // Compared after clamping, so a curve that clamps to what is already stored makes no edit.
    if (values != module->values)
        editModuleValues (*this, moduleId, values);
}

void PatchDocument::drawPatternSteps (int32_t moduleId, uint64_t instanceToken, int32_t firstStep,
                                      float firstValue, int32_t secondStep, float secondValue)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleWithToken (state.patch, moduleId, kind::patternBuilder, instanceToken);
    const auto isStep = [] (int32_t step) { return step >= 0 && step < patternBuilderModule::stepCount; };
    if (module == nullptr || module->bypassed || module->minimized || ! isStep (firstStep)
        || ! isStep (secondStep) || ! std::isfinite (firstValue) || ! std::isfinite (secondValue))
        return;

    // Step and value travel as a pair, so the swap for a right-to-left stroke keeps each value
    // with its own step.
    auto lo = std::make_pair (firstStep, std::clamp (firstValue, -1.0f, 1.0f));
    auto hi = std::make_pair (secondStep, std::clamp (secondValue, -1.0f, 1.0f));
    if (hi.first < lo.first)
        std::swap (lo, hi);

    auto values = module->values;
    // Fills a straight line from the lower step up to, but not including, the upper one. From step
    // 2 at 0 to step 6 at 1, step 3 gets 0 + 1 * 1 / 4 = 0.25. When both steps are equal the loop
    // does not run, so there is no division by zero.
    for (int32_t i = lo.first; i < hi.first; ++i)
        values[(size_t) patternBuilderModule::stepParam (i)] =
            lo.second + (float) (i - lo.first) * (hi.second - lo.second) / (float) (hi.first - lo.first);
    // Written directly, so the end of the stroke has its exact value. For a stroke within one
    // step, this stores the second value.
    values[(size_t) patternBuilderModule::stepParam (hi.first)] = hi.second;

    if (values != module->values)
        editModuleValues (*this, moduleId, values);
}

void PatchDocument::setFilterFormant (int32_t moduleId, int32_t row, int32_t formant, float frequency)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    // Order matters: once the row test has passed there is at least one row, so formants[0] can be
    // asked for its length.
    if (module == nullptr || module->kind != kind::filter || ! std::isfinite (frequency) || row < 0
        || (size_t) row >= module->formants.size() || formant < 0
        || (size_t) formant >= module->formants[0].size())
        return;

    // Clamped before the comparison, so asking for 5 Hz when 20 is stored changes nothing.
    const float hz = std::clamp (frequency, minFormantHz, maxFormantHz);
    if (module->formants[(size_t) row][(size_t) formant] == hz)
        return;

    edit (
        [moduleId, row, formant, hz] (DocumentState& s)
        {
            for (auto& m : s.patch.modules)
                if (m.id == moduleId)
                    m.formants[(size_t) row][(size_t) formant] = hz;
        },
        1, 0);
}
} // namespace nodewharf
