/*
 * Decides whether two patches would run the same, comparing the patch settings and sizes first and
 * then the modules and cables. Modules are paired by id and handed to moduleRecordsEqual, which
 * stops at the first difference.
 */
#include "document/GraphComparison.h"

#include "catalogue/KindTraits.h"
#include "document/RecordHelpers.h"

namespace nodewharf
{
namespace
{
bool tuningsSoundEqual (const TuningSettings& a, const TuningSettings& b)
{
    return a.enabled == b.enabled && a.mtsEsp == b.mtsEsp && a.referenceNote == b.referenceNote
           && a.sclText == b.sclText && a.kbmText == b.kbmText;
}

// The passive mixer's input count is left out: it changes only what the panel offers.
bool inputCountMatters (Kind k)
{
    return k != kind::passiveMixer && hasVariableInputCount (k);
}

// Tries the same index first, which avoids a lookup when the module order is unchanged, and
// otherwise looks the id up. Null means the patch has no such module.
const ModuleRecord* findCounterpart (const Patch& patch, size_t index, int32_t id)
{
    if (index < patch.modules.size() && patch.modules[index].id == id)
        return &patch.modules[index];
    return findModuleById (patch, id);
}
} // namespace

bool moduleRecordsEqual (const ModuleRecord& a, const ModuleRecord& b)
{
    if (a.id != b.id || a.kind != b.kind || a.values != b.values || a.bypassed != b.bypassed)
        return false;
    if (a.external != b.external || a.hostedPlugin != b.hostedPlugin
        || a.hostCvAssignments != b.hostCvAssignments || a.hostBufferSize != b.hostBufferSize)
        return false;
    // The kinds are already known to be equal, so asking about a's kind is enough for both.
    if (inputCountMatters (a.kind) && a.extraInputs != b.extraInputs)
        return false;
    if (a.buttons != b.buttons || a.submixes != b.submixes || a.voiceMode != b.voiceMode
        || a.filteredPlayback != b.filteredPlayback)
        return false;
    if (a.sample != b.sample || a.samplePath != b.samplePath || a.builtinWavetable != b.builtinWavetable
        || a.wavetable != b.wavetable || a.formants != b.formants)
        return false;
    if (a.lfoPoints != b.lfoPoints || a.lfoLoopStart != b.lfoLoopStart || a.lfoLoopEnd != b.lfoLoopEnd
        || a.lfoPreset != b.lfoPreset)
        return false;
    // Step locks are compared through a captured copy of the steps, so this runs after the direct
    // comparisons and for pattern sequencers alone.
    if (isPatternSequencerKind (a.kind)
        && captureSequencerSteps (a).stepLocks != captureSequencerSteps (b).stepLocks)
        return false;
    return true;
}

bool graphsEqual (const Patch& a, const Patch& b)
{
    if (! tuningsSoundEqual (a.tuning, b.tuning))
        return false;
    if (a.bpm != b.bpm || a.voices != b.voices || a.hostLatencyCompensation != b.hostLatencyCompensation)
        return false;
    if (a.modules.size() != b.modules.size() || a.cables.size() != b.cables.size())
        return false;

    // With equal counts and unique ids, finding each of a's modules in b also shows that b has no
    // extra one. Ids 1, 2 match 2, 1 but not 1, 3.
    for (size_t i = 0; i < a.modules.size(); ++i)
    {
        const auto& module = a.modules[i];
        const auto* other = findCounterpart (b, i, module.id);
        if (other == nullptr || ! moduleRecordsEqual (module, *other))
            return false;
    }
    return a.cables == b.cables;
}
} // namespace nodewharf
