/*
 * Lookups and small conversions over the records of a patch. Finding a module or group is a linear
 * scan that returns a pointer into the patch's own list, so the pointer lasts only as long as that
 * list is left alone. The two step functions map a sequencer kind and step to a parameter index,
 * and captureSequencerSteps builds on them. setMinimizedForm and changesMinimizedForm must agree
 * on how the visualizer stores its small form.
 */
#include "document/RecordHelpers.h"

#include "catalogue/CountedDescriptors.h"
#include "catalogue/ExternalModuleTypes.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/TapEchoIndexes.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
const ModuleDescriptor* getModuleDescriptor (const ModuleRecord& module)
{
    // The external state comes first because its descriptor belongs to the instance and overrides
    // whatever the kind would give.
    if (module.external != nullptr)
        return &module.external->descriptor;
    if (module.kind == kind::gateButtons)
        return getGateButtonsDescriptor (module.buttons);
    return findModuleDescriptor (module.kind, module.getInputCount(), module.submixes);
}

juce::Point<float> snapToGrid16 (juce::Point<float> point)
{
    const auto snap = [] (float v)
    {
        // std::round takes halves away from zero.
        const auto snapped = std::round (v / 16.0f) * 16.0f;
        // Clamping after rounding still leaves a grid point, because the limit is itself a
        // multiple of 16 (100000 / 16 = 6250). For example 24 gives 1.5, rounds to 2 and lands on
        // 32, while -24 lands on -32.
        return std::clamp (snapped, -maxModuleCoordinate, maxModuleCoordinate);
    };
    return { snap (point.x), snap (point.y) };
}

CableRecord makeCable (int32_t fromModule, int32_t output, int32_t toModule, int32_t input)
{
    return { { fromModule, output, true }, { toModule, input, false }, false };
}

const ModuleRecord* findModuleById (const Patch& patch, int32_t id)
{
    for (auto& module : patch.modules)
        if (module.id == id)
            return &module;
    return nullptr;
}

ModuleRecord* findModuleById (Patch& patch, int32_t id)
{
    // The cast to const picks the const overload; without it this function would call itself
    // forever. Removing const from the result is allowed because the caller's patch is not const.
    return const_cast<ModuleRecord*> (findModuleById (static_cast<const Patch&> (patch), id));
}

const ModuleGroup* findGroupById (const Patch& patch, int32_t id)
{
    for (auto& group : patch.groups)
        if (group.id == id)
            return &group;
    return nullptr;
}

ModuleGroup* findGroupById (Patch& patch, int32_t id)
{
    return const_cast<ModuleGroup*> (findGroupById (static_cast<const Patch&> (patch), id));
}

const ModuleGroup* findGroupContaining (const Patch& patch, int32_t moduleId)
{
    for (auto& group : patch.groups)
        if (std::find (group.members.begin(), group.members.end(), moduleId) != group.members.end())
            return &group;
    return nullptr;
}

ModuleGroup* findGroupContaining (Patch& patch, int32_t moduleId)
{
    return const_cast<ModuleGroup*> (findGroupContaining (static_cast<const Patch&> (patch), moduleId));
}

int stepCountForKind (Kind kind)
{
    // clang-format off
    switch (kind)
    {
        case kind::stepSequencer:  return stepSequencerModule::stepCount;
        case kind::euclidean:      return euclideanModule::stepCount;
        case kind::patternBuilder: return patternBuilderModule::stepCount;
        case kind::tapEcho:        return tapEchoModule::tapCount;
        default:                   return 0;
    }
    // clang-format on
}

int stepParameterIndex (Kind kind, int step)
{
    // Kinds without steps have a count of 0, so every step is turned away here and the switch only
    // sees steps its kind has.
    if (step < 0 || step >= stepCountForKind (kind))
        return -1;

    // clang-format off
    switch (kind)
    {
        case kind::stepSequencer:  return stepSequencerModule::noteParam (step);
        case kind::euclidean:      return euclideanModule::noteParam (step);
        case kind::tapEcho:        return tapEchoModule::tapParam (step);
        case kind::patternBuilder: return patternBuilderModule::stepParam (step);
        default:                   return -1;
    }
    // clang-format on
}

bool changesMinimizedForm (const ModuleRecord& module, bool minimized)
{
    // A visualizer with its minimized flag set counts as a change either way, because
    // setMinimizedForm always clears that flag.
    if (module.kind == kind::visualizer)
        return module.minimized || module.visualizerGraphOnly != minimized;
    return module.minimized != minimized;
}

void setMinimizedForm (ModuleRecord& module, bool minimized)
{
    if (module.kind == kind::visualizer)
    {
        module.visualizerGraphOnly = minimized;
        module.minimized = false;
    }
    else
    {
        module.minimized = minimized;
    }
}

StepBlock captureSequencerSteps (const ModuleRecord& module)
{
    StepBlock block;
    // Copied before the kind test, so other kinds still report their revision beside zeroed steps.
    block.stepRevision = module.stepRevision;
    if (! isPatternSequencerKind (module.kind))
        return block;

    for (int step = 0; step < stepCountForKind (module.kind); ++step)
    {
        // The loop stays below the kind's step count, so the index is never -1 and the cast cannot
        // wrap.
        const auto parameter = (size_t) stepParameterIndex (module.kind, step);
        block.steps[(size_t) step] = module.values[parameter];
        block.stepLocks[(size_t) step] = module.locked[parameter];
    }
    return block;
}

uint32_t scaleNoteMask (int scale, uint32_t customMask)
{
    static constexpr uint32_t masks[] = { 4095, 2741, 1453, 1709, 1717, 2773, 661, 1193 };
    constexpr int customScale = 8;

    // Tested before the clamp, which would turn 8 into 7. The mask drops any bits above the twelve
    // notes.
    if (scale == customScale)
        return customMask & 4095u;
    return masks[std::clamp (scale, 0, 7)];
}

juce::String defaultSnapshotName (int slot)
{
    return "Snapshot " + juce::String (slot + 1);
}

bool macroSlotInUse (const Patch& patch, int slot)
{
    // The slot must be within 0..macroSlotCount - 1, as it is not checked here. Controller number
    // 0 counts as assigned; only a negative number means none. The macro's value plays no part.
    const auto& macro = patch.macros[(size_t) slot];
    return ! macro.targets.empty() || macro.name.isNotEmpty() || patch.macroMidiCC[(size_t) slot] >= 0
           || patch.macroPerformancePositions[(size_t) slot].placed;
}

int findFirstEmptyMacroSlot (const Patch& patch)
{
    for (int slot = 0; slot < macroSlotCount; ++slot)
        if (! macroSlotInUse (patch, slot))
            return slot;
    return -1;
}

float gainAboveFloor (float dB, float floorDb)
{
    // A level exactly at the floor is silent. Above it, -20 dB gives 0.1 and 0 dB gives 1.
    return dB > floorDb ? std::pow (10.0f, dB / 20.0f) : 0.0f;
}
} // namespace nodewharf
