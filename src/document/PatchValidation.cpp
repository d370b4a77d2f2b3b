/*
 * Checks a patch against the limits and the module catalogue without changing it. `validatePatch`
 * runs the checks in a fixed order: patch-wide numbers, tuning, modules, groups, cables, feedback
 * loops, macros, performance elements. Later checks lean on earlier ones: groups, cables, macros
 * and meters look modules up by id, which is dependable only once `checkModules` has found the ids
 * unique. `checkCables` also gathers the edges that the loop search works on. The first failure
 * ends the run and its message is the answer.
 */
#include "document/PatchValidation.h"

#include "assets/FactoryWavetables.h"
#include "assets/ScalaTuning.h"
#include "catalogue/ExternalModuleTypes.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "document/GroupGeometry.h"
#include "document/ModuleGeometry.h"
#include "document/PerformanceElements.h"
#include "document/RecordHelpers.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace nodewharf
{
namespace
{
constexpr int maxTextLength = 128;
constexpr int maxHostParameterIdLength = 1024;
// Exclusive minimums: `isValidGroupFrame` compares with `>`, so a group exactly 48 wide is refused
// and one of 48.5 passes.
constexpr float minGroupWidth = 48.0f;
constexpr float minGroupHeight = 72.0f;
constexpr int32_t groupColourCount = 8;
constexpr int32_t maxMeterPort = 34;

constexpr size_t maxExternalParameters = 80;
constexpr size_t maxExternalStateBytes = 1048576;
constexpr size_t maxExternalPorts = 8;

// Both ends are included. Because both comparisons must hold, NaN is refused; the form `! (v < lo
// || v > hi)` would let it through.
bool within (float v, float lo, float hi)
{
    return v >= lo && v <= hi;
} // false for NaN
// clang-format off
bool within (int v, int lo, int hi) { return v >= lo && v <= hi; }
bool isValidId (int32_t id) { return within (id, 1, maxRecordId); }
// clang-format on

bool isValidCoordinate (float v, float limit)
{
    return std::isfinite (v) && std::abs (v) <= limit;
}

// The look-up answers with an entry even for an unknown kind, so the entry's own kind has to be
// compared with the one asked for. External modules pass here because their descriptor travels
// with the module, where `validateExternalModuleState` checks it.
bool hasCatalogueEntry (Kind k)
{
    return k == kind::externalModule || findModuleDescriptor (k)->kind == k;
}

bool isSupportedHostBufferSize (int32_t size)
{
    return size == 16 || size == 32 || size == 64;
}

// Checks the ports of one direction. Ids must be unique within the list, but an input and an
// output may share one, since the caller passes the two lists in separate calls.
bool hasValidPorts (const std::vector<PortSpec>& ports)
{
    std::set<juce::String> ids;
    for (auto& port : ports)
    {
        if (! isValidModuleIdentifier (port.id) || ! ids.insert (port.id).second)
            return false;
        if (port.name.isEmpty() || ! within (port.signal, Signal::audio, Signal::gate))
            return false;
        // An external descriptor may hold no parameter entries, so its ports have nothing to
        // modulate and must keep -1.
        if (port.modulatedParameter != -1 || port.isNote)
            return false;
    }
    return true;
}

juce::String checkHostModule (const ModuleRecord& module)
{
    if (! hostSizeLimits.contains (module.hostWidth, module.hostHeight))
        return "Invalid Host size.";
    if (! isSupportedHostBufferSize (module.hostBufferSize))
        return "Invalid Host buffer size.";
    if (! module.hostCvAssignments.empty() && module.hostedPlugin == nullptr)
        return "Host CV assignments require a plugin.";
    // Only the form of the key is checked, an id of 1 to 1024 characters. Several parameters may
    // be assigned to the same CV input.
    for (auto& [parameterId, assignment] : module.hostCvAssignments)
        if (parameterId.isEmpty() || parameterId.length() > maxHostParameterIdLength
            || ! within (assignment.input, 0, hostModule::cvCount - 1))
            return "Invalid Host CV assignment.";
    return {};
}

// Covers settings that belong to particular kinds. A kind without a case passes whatever these
// fields hold, so a new kind with limits of its own needs a case here.
juce::String checkKindSettings (const ModuleRecord& module)
{
    switch (module.kind)
    {
        case kind::wavetableOscillator:
        case kind::wavetableFilter:
            if (! within (module.builtinWavetable, 0, factoryWavetableCount - 1))
                return "Invalid built-in wavetable.";
            break;

        case kind::host:
            return checkHostModule (module);

        case kind::text:
            if (module.notes.length() > maxNotesLength)
                return "Text module notes are too long.";
            if (! textSizeLimits.contains (module.textWidth, module.textHeight))
                return "Invalid Text module size.";
            if (! within (module.notesFontSize, 10, 48))
                return "Invalid Text module font size.";
            break;

        case kind::cvShaper:
            if (! cvShaperSizeLimits.contains (module.shaperWidth, module.shaperHeight))
                return "Invalid CV Shaper size.";
            break;

        case kind::bouncePad:
            if (! within (module.padSize, 196.0f, 772.0f))
                return "Invalid Bounce Pad size.";
            break;

        case kind::advancedLfo:
            // The loop needs two different points of the curve: with 128 points, 0 to 127 is the
            // widest loop that passes, and 64 to 64 is refused.
            if (module.lfoLoopStart < 0 || module.lfoLoopEnd >= lfoPointCount
                || module.lfoLoopStart >= module.lfoLoopEnd || ! within (module.lfoPreset, -1, 6))
                return "Invalid LFO loop or waveform.";
            for (auto point : module.lfoPoints)
                if (! within (point, -1.0f, 1.0f))
                    return "Invalid LFO point.";
            break;

        case kind::filter:
            for (auto& row : module.formants)
                for (auto frequency : row)
                    if (! within (frequency, 20.0f, 20000.0f))
                        return "Invalid formant frequency.";
            break;

        default:
            break;
    }
    return {};
}

juce::String checkModule (const ModuleRecord& module)
{
    if (! within (module.voiceMode, 0, 2) || (module.voiceMode == 2 && ! allowsPolyMode (module.kind)))
        return "Invalid module voice mode.";

    // Checked before anything reads the descriptor: the look-up would answer the fallback entry, and the
    // module would later be written as a type it is not.
    if (! hasCatalogueEntry (module.kind))
        return "Unknown module type.";

    const bool isExternal = module.kind == kind::externalModule;
    // The kind and the external data must come together: an external module without a state fails,
    // and so does any other kind that carries one.
    if (isExternal != (module.external != nullptr)
        || (module.external != nullptr && ! validateExternalModuleState (*module.external)))
        return "Invalid external module data.";

    if (module.kind == kind::gateButtons && ! within (module.buttons, 1, 8))
        return "Invalid gate button count.";
    // `extraInputs` counts only the inputs beyond the base. A kind with a base of 2 and a maximum
    // of 8 would accept 0 to 6.
    if (hasVariableInputCount (module.kind)
        && ! within (module.extraInputs, 0, maximumInputCount (module.kind) - baseInputCount (module.kind)))
        return "Invalid module input count.";

    const auto& parameters = getModuleDescriptor (module)->parameters;
    // Only the leading values that the descriptor describes are checked. The smaller size keeps
    // the index inside both lists, and the rest of the stored array is not looked at.
    const auto count = std::min (parameters.size(), module.values.size());
    for (size_t i = 0; i < count; ++i)
        if (! within (module.values[i], parameters[i].min, parameters[i].max))
            return "Invalid module parameter.";
    for (size_t i = 0; i < count; ++i)
        if (! within (module.midiCC[i], -1, maxMidiController))
            return "Invalid MIDI CC mapping.";

    return checkKindSettings (module);
}

// Tests the settings by building a real table from them. The table is thrown away; only the
// message counts.
juce::String checkTuning (const TuningSettings& tuning)
{
    TuningTable table;
    fillTwelveTetTable (table);
    return buildTuningTable (tuning, table);
}

juce::String checkModules (const Patch& patch)
{
    std::set<int32_t> ids;
    std::set<SnapshotKey> keys;
    for (auto& module : patch.modules)
    {
        if (! isValidId (module.id) || ! ids.insert (module.id).second)
            return "Invalid or repeated module ID.";
        // Modules that still hold the default key may share it. Any other key must belong to one
        // module, because snapshots store parameters under it and could not tell two holders
        // apart.
        if (module.snapshotKey != SnapshotKey {} && ! keys.insert (module.snapshotKey).second)
            return "Repeated snapshot module identity.";
        if (! isValidCoordinate (module.x, maxModuleCoordinate)
            || ! isValidCoordinate (module.y, maxModuleCoordinate))
            return "Invalid module position.";
        if (auto error = checkModule (module); error.isNotEmpty())
            return error;
    }
    return {};
}

bool isValidGroupFrame (const ModuleGroup& group)
{
    if (group.members.empty() || group.title.length() > maxTextLength
        || ! within (group.colour, 0, groupColourCount - 1))
        return false;
    if (! std::isfinite (group.width) || ! std::isfinite (group.height))
        return false;
    return isValidCoordinate (group.x, groupFrameReach) && isValidCoordinate (group.y, groupFrameReach)
           && group.width > minGroupWidth && group.width <= maxGroupFrameSize && group.height > minGroupHeight
           && group.height <= maxGroupFrameSize;
}

juce::String checkGroups (const Patch& patch)
{
    // Follows from the rules below: a group needs a member and no module may be in two groups, so
    // with 3 modules a fourth group could have no member left.
    if (patch.groups.size() > patch.modules.size())
        return "Too many module groups.";

    // `members` is shared by all groups, so a module listed in two groups is caught as well as one
    // listed twice in the same group.
    std::set<int32_t> groupIds, members;
    for (auto& group : patch.groups)
    {
        if (! isValidId (group.id) || ! groupIds.insert (group.id).second || ! isValidGroupFrame (group))
            return "Invalid module group.";
        for (auto member : group.members)
            if (findModuleById (patch, member) == nullptr || ! members.insert (member).second)
                return "Invalid or repeated group member.";
    }
    return {};
}

// Checks every cable and collects the edges that order modules; feedback cables go to `delayed`.
juce::String checkCables (const Patch& patch, std::vector<CableEdge>& edges, DelayedCables& delayed)
{
    // The loop search numbers modules by their position in `patch.modules`, not by id: modules
    // with ids 7 and 3 become nodes 0 and 1.
    std::map<int32_t, int> indexById;
    for (size_t i = 0; i < patch.modules.size(); ++i)
        indexById.emplace (patch.modules[i].id, (int) i);

    std::set<std::tuple<int32_t, int32_t, int32_t, int32_t>> sockets;
    for (size_t c = 0; c < patch.cables.size(); ++c)
    {
        const auto& cable = patch.cables[c];
        const auto* source = findModuleById (patch, cable.from.moduleId);
        const auto* target = findModuleById (patch, cable.to.moduleId);
        const auto* sourcePort = source != nullptr ? source->getPortSpec (cable.from) : nullptr;
        const auto* targetPort = target != nullptr ? target->getPortSpec (cable.to) : nullptr;
        if (! cable.from.isOutput || cable.to.isOutput || sourcePort == nullptr || targetPort == nullptr)
            return "Connect an output to an input.";

        if (! getModuleDescriptor (*target)->isValidInput ((uint32_t) cable.to.port,
                                                           (uint32_t) sourcePort->signal))
            return "Invalid signal or input port.";

        // An output may feed many inputs and an input may take several cables; only a second cable
        // with both ends equal is refused. The feedback flag is not part of the key, so a feedback
        // cable cannot double a plain one.
        if (! sockets.emplace (cable.from.moduleId, cable.from.port, cable.to.moduleId, cable.to.port).second)
            return "Duplicate cable between the same sockets.";

        // A marked feedback cable is recorded as delayed and adds no edge. A cable into a feedback
        // delay input goes to neither list, so the search finds no loop through it. The rest
        // become edges, counted as audio when either end carries audio.
        if (cable.feedback)
            delayed.set (c);
        else if (! isFeedbackDelayInput (target->kind, cable.to.port))
            edges.push_back ({ indexById[cable.from.moduleId], indexById[cable.to.moduleId], (int) c,
                               sourcePort->signal == Signal::audio || targetPort->signal == Signal::audio });
    }
    return {};
}

juce::String checkMacroSlots (const Patch& patch)
{
    for (auto& macro : patch.macros)
        if (auto error = validateMacroTargets (patch, macro); error.isNotEmpty())
            return error;

    // Sorting a copy turns the permutation test into a comparison with 0 to 63. If slot 5 appears
    // twice and 6 is missing, position 6 of the sorted copy holds 5 and the order is refused.
    auto order = patch.macroOrder;
    std::sort (order.begin(), order.end());
    for (int i = 0; i < macroSlotCount; ++i)
        if (order[(size_t) i] != i)
            return "Invalid macro order.";

    if (! within (patch.initialEmptyMacro, -1, macroSlotCount - 1))
        return "Invalid initial macro slot.";

    for (auto cc : patch.macroMidiCC)
        if (! within (cc, -1, maxMidiController))
            return "Invalid macro MIDI CC mapping.";

    // The coordinates of a macro that is not placed are not looked at.
    for (auto& position : patch.macroPerformancePositions)
        if (position.placed
            && (! isValidCoordinate (position.x, maxPerformanceCoordinate)
                || ! isValidCoordinate (position.y, maxPerformanceCoordinate)))
            return "Invalid performance layout.";

    for (auto& appearance : patch.macroAppearances)
        if (! appearance.isValid())
            return "Invalid performance appearance.";
    return {};
}

juce::String checkPerformanceElements (const Patch& patch)
{
    if (patch.performanceElements.size() > (size_t) maxPerformanceElements)
        return "Too many performance elements.";

    std::set<int32_t> ids;
    // The first test limits the element's own fields, the second looks for its source in the
    // patch. Element ids have their own set, so an element may share its id with a module.
    for (auto& element : patch.performanceElements)
        if (! isValidPerformanceElement (element)
            || ! patch.isValidMeterSource (element.sourceModule, element.sourcePort, element.sourceRightPort)
            || ! ids.insert (element.id).second)
            return "Invalid performance element.";
    return {};
}
} // namespace

// Works as a list of exceptions: a kind not named here may be poly. A new module that exists once
// per patch must be added, or `checkModule` will accept voice mode 2 for it.
bool allowsPolyMode (Kind k)
{
    switch (k)
    {
        case kind::output:
        case kind::audioInput:
        case kind::sidechainInput:
        case kind::multiOut:
        case kind::midiOut:
        case kind::tilt:
        case kind::motion:
        case kind::bouncePad:
        case kind::snapshotSwitch:
            return false;
        default:
            return true;
    }
}

juce::String validatePatch (const Patch& patch, bool* needsSampleDelay, DelayedCables* delayedCables)
{
    // Both results are reset before the first check, so an early failure cannot leave the answer
    // of a previous call behind.
    if (needsSampleDelay != nullptr)
        *needsSampleDelay = false;
    if (delayedCables != nullptr)
        delayedCables->reset();

    // The counts come before any walk over the records. They also keep the cable positions that
    // `checkCables` records in `DelayedCables` below `maxCables`.
    if (patch.modules.size() > (size_t) maxModules || patch.cables.size() > (size_t) maxCables)
        return "This patch is too large.";
    if (! within (patch.bpm, minBpm, maxBpm))
        return "Invalid tempo.";
    if (! within (patch.voices, 1, maxVoices))
        return "Voice count must be 1-16.";
    if (auto error = checkTuning (patch.tuning); error.isNotEmpty())
        return error;
    if (auto error = checkModules (patch); error.isNotEmpty())
        return error;
    if (auto error = checkGroups (patch); error.isNotEmpty())
        return error;

    std::vector<CableEdge> edges;
    DelayedCables delayed;
    if (auto error = checkCables (patch, edges, delayed); error.isNotEmpty())
        return error;

    // Needs the edges of a fully checked cable list. A loop without audio is no error: the cables
    // that close it come back in `closingCables` and join the marked feedback cables below.
    const auto loops = searchFeedbackLoops ((int) patch.modules.size(), edges);
    if (loops.audioLoop)
    {
        if (needsSampleDelay != nullptr)
            *needsSampleDelay = true;
        return "This feedback loop needs a sample delay.";
    }

    if (auto error = checkMacroSlots (patch); error.isNotEmpty())
        return error;
    if (auto error = checkPerformanceElements (patch); error.isNotEmpty())
        return error;

    // Written last, so a patch that fails in the macro or element checks leaves the caller with a
    // cleared set, not a partial one.
    if (delayedCables != nullptr)
        *delayedCables = delayed | loops.closingCables;
    return {};
}

juce::String patchValidationError (const Patch& patch, DelayedCables& delayedCables)
{
    return validatePatch (patch, nullptr, &delayedCables);
}

bool validateExternalModuleState (const ExternalModuleState& state)
{
    if (! state.hasValidIdentity())
        return false;

    const auto& descriptor = state.descriptor;
    if (descriptor.kind != kind::externalModule || descriptor.id != state.typeId || descriptor.name.isEmpty()
        || ! descriptor.parameters.empty())
        return false;

    if (state.parameterValues.size() > maxExternalParameters
        || state.stateBlock.getSize() > maxExternalStateBytes || descriptor.inputs.size() > maxExternalPorts
        || descriptor.outputs.empty() || descriptor.outputs.size() > maxExternalPorts)
        return false;

    // Values need only be finite. There is no range to hold them to, because the descriptor
    // carries no parameter entries.
    for (auto& [key, value] : state.parameterValues)
        if (! isValidModuleIdentifier (key) || ! std::isfinite (value))
            return false;

    return hasValidPorts (descriptor.inputs) && hasValidPorts (descriptor.outputs);
}

juce::String validateMacroTargets (const Patch& patch, const Macro& macro)
{
    if (! within (macro.value, 0.0f, 1.0f))
        return "Invalid macro value.";

    std::set<std::pair<int32_t, int32_t>> seen;
    for (auto& target : macro.targets)
    {
        const auto* module = findModuleById (patch, target.moduleId);
        const auto* spec = module != nullptr ? target.getParameterSpec (*module) : nullptr;
        if (spec == nullptr)
            return "A macro refers to a missing parameter.";

        // One macro may not drive the same parameter twice. Two macros may, since each call starts
        // with a new set.
        if (! seen.emplace (target.moduleId, target.parameterIndex).second)
            return "A macro has a repeated target.";

        // The ends are checked separately, so a range that runs downwards, such as 0.8 to 0.2, is
        // accepted.
        if (! within (target.start, 0.0f, 1.0f) || ! within (target.end, 0.0f, 1.0f))
            return "Invalid macro target range.";

        const auto& parameters = getModuleDescriptor (*module)->parameters;
        const int alternate = target.alternateParameterIndex (module->kind);
        // When the kind has an alternate parameter, the second value list must suit it. When the
        // index is negative or past the parameters, the list must be unset and empty, so that no
        // selection remains for a parameter that is not there.
        const bool alternateValid =
            alternate >= 0 && (size_t) alternate < parameters.size()
                ? target.alternateRateValues.isValidFor (parameters[(size_t) alternate])
                : target.alternateRateValues.mode == MacroValueList::noList
                      && target.alternateRateValues.isEmpty();
        if (! target.values.isValidFor (*spec) || ! alternateValid)
            return "Invalid selection of macro target values.";
    }
    return {};
}

bool isValidPerformanceElement (const PerformanceElement& element)
{
    if (! isValidId (element.id) || ! isPerformanceElementKind (element.kind))
        return false;

    const auto minimum = getPerformanceElementMinimumSize (element.kind);
    if (! isValidCoordinate (element.x, maxPerformanceCoordinate)
        || ! isValidCoordinate (element.y, maxPerformanceCoordinate)
        || ! within (element.width, minimum.width, maxPerformanceElementSize)
        || ! within (element.height, minimum.height, maxPerformanceElementSize))
        return false;

    if (! element.appearance.isValid() || element.text.length() > maxElementTextLength)
        return false;

    if (element.sourceModule < -1 || ! within (element.sourcePort, -1, maxMeterPort)
        || ! within (element.sourceRightPort, -1, maxMeterPort))
        return false;

    // Kinds that show no module output must hold exactly 0, -1, -1. The others may name a module,
    // which `isValidMeterSource` then looks up.
    return showsModuleOutput (element.kind)
           || (element.sourceModule == 0 && element.sourcePort == -1 && element.sourceRightPort == -1);
}

bool PerformanceAppearance::isValid() const
{
    // The casts fold the lower bound into the same comparison: -1 becomes 4294967295 and fails, so
    // the styles run from 0 to the number shown.
    return (uint32_t) knobStyle <= 4 && (uint32_t) faderStyle <= 1 && (uint32_t) controlLayout <= 2
           && (uint32_t) controlSize <= 2 && (uint32_t) buttonStyle <= 3 && (uint32_t) boxStyle <= 3;
}

bool Patch::isValidMeterSource (int32_t sourceModule, int32_t sourcePort, int32_t sourceRightPort) const
{
    // 0 and -1 name no module, so neither port may be set.
    if (sourceModule == 0 || sourceModule == -1)
        return sourcePort == -1 && sourceRightPort == -1;
    if (sourceModule < 0)
        return false;

    const auto* module = findModuleById (*this, sourceModule);
    if (module == nullptr)
        return false;
    // Without a port the module is metered as a whole, which only audio output kinds allow. With a
    // port, the second one may stay -1 or must be meterable too.
    if (sourcePort == -1)
        return isAudioOutputKind (module->kind) && sourceRightPort == -1;
    return module->isMeterableOutput (sourcePort)
           && (sourceRightPort == -1 || module->isMeterableOutput (sourceRightPort));
}
} // namespace nodewharf
