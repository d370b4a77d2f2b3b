/*
 * Writes parameter values, parameter locks and MIDI controller assignments, and randomises the
 * whole patch. A single value is brought into the form its control can show, limited against its
 * sample bounds, compared with the stored one and only then written, after which macros are
 * synchronised. Assigning a controller first removes it from its previous holder, so the
 * assignments made here leave a controller with one target at a time. Methods that take an
 * optional instance token skip that check when none is given.
 */
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "document/MacroSync.h"
#include "document/PatchDocument.h"
#include "document/edits/ParameterWrites.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// Differences below this count as no change: with 0.5 stored, a request for 0.5000005 is dropped.
constexpr float smallestChange = 0.000001f;

// Randomised values stay inside the middle of each control's travel.
constexpr float randomFloor = 0.1f, randomSpan = 0.8f;
// The largest float below 1, so a draw never lands on the top of the span.
constexpr float largestDraw = 0.99999988f;

bool isController (int32_t controller)
{
    // The value -1 is valid and means that no controller is assigned.
    return controller >= -1 && controller <= maxMidiController;
}

// The parameter at `index` of the module's descriptor, or null.
const ParameterSpec* parameterAt (const ModuleRecord& module, int32_t index)
{
    const auto& parameters = getModuleDescriptor (module)->parameters;
    // The index has to fit both the fixed value storage and the module's own parameter list.
    // Callers use a non-null result as proof that they may index values, locked and midiCC with
    // it.
    if (index < 0 || index >= maxParameterValues || (size_t) index >= parameters.size())
        return nullptr;
    return &parameters[(size_t) index];
}

bool tokenMatches (const ModuleRecord& module, std::optional<uint64_t> token)
{
    return ! token.has_value() || *token == module.instanceToken;
}

// What the control would show for a typed or reported value.
float normaliseValue (Kind kind, int index, const ParameterSpec& spec, float v)
{
    // Sample counts are rounded to whole numbers directly, without the trip through the control's
    // travel below.
    if (kind == kind::feedbackDelay && index == feedbackDelayModule::timeSamples)
        return std::round (std::clamp (v, spec.min, spec.max));
    // These controls take any value of their range, not only what a control position can reach.
    if (kind == kind::snapshotSwitch || (kind == kind::trioAg203 && index == trioAg203Module::dial)
        || (kind == kind::lfo && index == lfoModule::depth))
        return std::clamp (v, spec.min, spec.max);
    // Going to the 0..1 travel and back moves the value to one the control can actually reach.
    return spec.convertFrom0to1 (spec.convertTo0to1 (v));
}

bool isRandomised (Kind kind)
{
    return kind != kind::midi && kind != kind::output && kind != kind::multiOut;
}

// Randomisation keeps a Sample Player's end above its start, moving whichever side is not locked.
void orderSampleBounds (ModuleRecord& module)
{
    // References into the module, so the assignments below change its stored values directly.
    auto& s = module.values[samplePlayerModule::start];
    auto& e = module.values[samplePlayerModule::end];
    if (s > e)
    {
        if (module.locked[samplePlayerModule::start])
        {
            e = s + sampleBoundsGap;
        }
        else if (module.locked[samplePlayerModule::end])
        {
            // The start cannot go below 0, so when the end is smaller than the gap the start stops
            // at 0 and the next line raises the end to the gap.
            s = std::max (e - sampleBoundsGap, 0.0f);
            e = std::max (s + sampleBoundsGap, e);
        }
        else
        {
            // With neither side locked the two values trade places. A start of 0.8 and an end of
            // 0.3 become a start of 0.3 and an end that is the larger of 0.8 and 0.3 plus the gap.
            // Copies are needed because s and e are overwritten in turn.
            const float oldStart = s, oldEnd = e;
            s = oldEnd;
            e = std::max (oldStart, oldEnd + sampleBoundsGap);
        }
    }
    else
    {
        e = std::max (s + sampleBoundsGap, e);
    }
}
} // namespace

// Frees a controller wherever it is in use, in modules and macros alike, by setting its slots to
// -1.
void Patch::unassignMidiCC (int32_t controller)
{
    // Because -1 marks an empty slot, letting it through would match pitch shifters with no mode
    // controller and clear their binaryModeCC.
    if (controller < 0)
        return;

    for (auto& module : modules)
    {
        // Must come before the replacement, which erases the number this test looks for.
        if (module.kind == kind::pitchShifter && module.midiCC[pitchShifterModule::mode] == controller)
            module.binaryModeCC = false;
        std::replace (module.midiCC.begin(), module.midiCC.end(), controller, -1);
    }
    std::replace (macroMidiCC.begin(), macroMidiCC.end(), controller, -1);
}

void PatchDocument::setParameterValue (int32_t moduleId, int32_t parameterIndex, float value,
                                       std::optional<uint64_t> instanceToken)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    // NaN and infinity are refused here, since the clamping and conversion that follow are not a
    // check for them.
    if (module == nullptr || ! tokenMatches (*module, instanceToken) || ! std::isfinite (value))
        return;

    const auto* spec = parameterAt (*module, parameterIndex);
    if (spec == nullptr)
        return;

    auto v = normaliseValue (module->kind, parameterIndex, *spec, value);
    // Limited after normalising, and against the module's current values, so the result respects
    // the sample bounds as they stand now.
    v = limitSampleBounds (module->kind, module->values, parameterIndex, v);

    // A note switch written while a preset scale is selected always changes the scale.
    const bool startsCustomScale =
        module->kind == kind::quantizer && parameterIndex >= quantizerModule::firstNote
        && module->values[quantizerModule::scale] < quantizerModule::customScaleFrom;
    // A stored NaN is never "close": any finite value replaces it.
    if (std::abs (module->values[(size_t) parameterIndex] - v) < smallestChange && ! startsCustomScale)
        return;

    edit (
        [moduleId, parameterIndex, v] (DocumentState& s)
        {
            auto* m = findModuleById (s.patch, moduleId);
            // The old values are kept because syncMacrosFromModule takes them along with the
            // changed module.
            const auto previous = m->values;
            applyParameterValue (m->kind, m->values, parameterIndex, v);
            syncMacrosFromModule (s.patch, *m, previous);
        },
        1, 0);
}

void PatchDocument::setParameterLocked (int32_t moduleId, int32_t parameterIndex, bool locked,
                                        std::optional<uint64_t> instanceToken)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    // parameterAt comes before the read of locked, so an index out of range never reaches the
    // array.
    if (module == nullptr || ! tokenMatches (*module, instanceToken)
        || parameterAt (*module, parameterIndex) == nullptr
        || module->locked[(size_t) parameterIndex] == locked)
        return;

    edit ([moduleId, parameterIndex, locked] (DocumentState& s)
          { findModuleById (s.patch, moduleId)->locked[(size_t) parameterIndex] = locked; },
          1, 0);
}

void PatchDocument::setGroupParametersLocked (int32_t groupId, bool locked)
{
    const juce::ScopedLock sl (lock);
    const auto* group = findGroupById (state.patch, groupId);
    if (group == nullptr)
        return;

    edit (
        [members = group->members, locked] (DocumentState& s)
        {
            for (auto id : members)
                if (auto* module = findModuleById (s.patch, id))
                    module->locked.fill (locked);
        },
        1, 0);
}

void PatchDocument::setAllParametersLocked (bool locked)
{
    edit (
        [locked] (DocumentState& s)
        {
            for (auto& module : s.patch.modules)
                module.locked.fill (locked);
        },
        1, 0);
}

void PatchDocument::setParameterMidiCC (int32_t moduleId, int32_t parameterIndex, int32_t controller,
                                        std::optional<uint64_t> instanceToken)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || ! tokenMatches (*module, instanceToken) || ! isController (controller)
        || parameterAt (*module, parameterIndex) == nullptr
        || module->midiCC[(size_t) parameterIndex] == controller)
        return;

    edit (
        [moduleId, parameterIndex, controller] (DocumentState& s)
        {
            // Freeing comes first; done after the assignment, it would wipe the new entry as well.
            // If controller 7 was on a macro, that macro slot becomes -1 and this parameter takes
            // 7.
            s.patch.unassignMidiCC (controller);
            auto* m = findModuleById (s.patch, moduleId);
            // Needed besides the clearing in unassignMidiCC, which acts only on a mode slot
            // holding the incoming controller and does nothing for -1. Here the slot may hold a
            // different number or be on its way to being emptied.
            if (m->kind == kind::pitchShifter && parameterIndex == pitchShifterModule::mode)
                m->binaryModeCC = false;
            m->midiCC[(size_t) parameterIndex] = controller;
        },
        1, 0);
}

void PatchDocument::setMacroMidiCC (int32_t slot, int32_t controller)
{
    const juce::ScopedLock sl (lock);
    // A macro without targets cannot be given a controller, but -1 is still accepted, so an
    // assignment can be removed after the targets are gone. The slot range is tested before either
    // array is read.
    if (slot < 0 || slot >= macroSlotCount || ! isController (controller)
        || state.patch.macroMidiCC[(size_t) slot] == controller
        || (controller >= 0 && state.patch.macros[(size_t) slot].targets.empty()))
        return;

    edit (
        [slot, controller] (DocumentState& s)
        {
            // Frees the controller before storing it, for the same reason as in
            // setParameterMidiCC.
            s.patch.unassignMidiCC (controller);
            s.patch.macroMidiCC[(size_t) slot] = controller;
        },
        1, 0);
}

void PatchDocument::clearAllMidiCC()
{
    edit (
        [] (DocumentState& s)
        {
            for (auto& module : s.patch.modules)
                module.midiCC.fill (-1);
            s.patch.macroMidiCC.fill (-1);
        },
        1, 0);
}

// Draws new values for unlocked parameters as one edit, in three passes: values, then sample
// bounds, then macros. The order matters, since each pass works on the results of the one before.
void PatchDocument::randomizeParameters()
{
    edit (
        [] (DocumentState& s)
        {
            auto& random = juce::Random::getSystemRandom();
            for (auto& module : s.patch.modules)
            {
                if (! isRandomised (module.kind))
                    continue;

                const auto& parameters = getModuleDescriptor (module)->parameters;
                // Stops at the shorter of the parameter list and the value storage, so neither is
                // read past its end.
                const auto count = std::min (parameters.size(), (size_t) maxParameterValues);
                for (size_t i = 0; i < count; ++i)
                {
                    // These two mixer controls keep their values even when they are not locked.
                    const bool fixed = module.kind == kind::cvMixer
                                       && (i == cvMixerModule::offset || i == cvMixerModule::master);
                    if (module.locked[i] || fixed)
                        continue;
                    const float u = std::min (random.nextFloat(), largestDraw);
                    // A draw of 0.25 gives 0.1 + 0.8 * 0.25 = 0.3 of the travel, which is then
                    // converted to the parameter's own units.
                    module.values[i] = parameters[i].convertFrom0to1 (randomFloor + randomSpan * u);
                }
            }

            // Start and end were drawn independently, so they may have come out in the wrong order
            // or too close together.
            for (auto& module : s.patch.modules)
                if (module.kind == kind::samplePlayer)
                    orderSampleBounds (module);

            // Left until last, so macros with a single target pick up the final values, including
            // any sample bounds just moved.
            for (auto& macro : s.patch.macros)
                syncMacroOfSingleTarget (macro, s.patch.modules);
        },
        1, 0);
}
} // namespace nodewharf
