/*
 * Changes how many inputs, channels or pads a module has and switches mixers between mono and
 * stereo, carrying cables, parameter values, macro targets and performance elements over to the
 * new numbering. The PatchDocument methods validate under the lock and, unless forced, refuse a
 * change that would drop or merge cables. The free functions then do the work inside the edit. Old
 * counts and index maps have to be taken before the module's kind or count changes, since the
 * layouts follow from them.
 */
#include "document/PatchDocument.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "document/MacroSync.h"
#include "document/ModuleGeometry.h"

#include <algorithm>
#include <functional>

namespace nodewharf
{
namespace
{
// Socket or parameter indices from `begin` up to, not including, `end`.
struct IndexRun
{
    int begin, end;
};

// The inputs that channels [lo, hi) own, beyond the base channels.
IndexRun inputsOfChannels (Kind kind, int lo, int hi)
{
    // The switch's CLOCK, RESET and SELECT sit between its first four inputs and the rest.
    if (kind == kind::sequentialSwitch)
        return { sequentialSwitchModule::signalInput (lo), sequentialSwitchModule::signalInput (hi) };

    // For the remaining kinds input i belongs to channel i, so the channel range is already the
    // socket range.
    if (! isMixerKind (kind))
        return { lo, hi };
    // Each channel past the grouped ones is one block of sockets, from its input on.
    return { mixerControlLayout (kind, lo, mixerGroupedChannels).input,
             mixerControlLayout (kind, hi, mixerGroupedChannels).input };
}

// The parameters that channels [lo, hi) own; none for the kinds whose inputs have no controls.
std::optional<IndexRun> parametersOfChannels (Kind kind, int lo, int hi)
{
    if (isMixerKind (kind))
    {
        const int first = mixerControlLayout (kind, lo, mixerGroupedChannels).levelControl;
        // Advanced mixers own two parameters per channel and the others one: with lo 4 and hi 6 an
        // advanced mixer gives up four parameters from first on, a plain one two.
        return IndexRun { first, first + (hi - lo) * (isAdvancedMixerKind (kind) ? 2 : 1) };
    }
    // The CV mixer's offset and master follow its first two amounts.
    if (kind == kind::cvMixer)
    {
        const int first = cvMixerModule::amountParam (lo);
        return IndexRun { first, first + (hi - lo) };
    }
    // Makes removeChannels skip both the shifting of values and the renumbering of macro targets.
    return std::nullopt;
}

bool endsAt (const CableRecord& cable, int32_t moduleId, IndexRun inputs)
{
    return cable.to.moduleId == moduleId && cable.to.port >= inputs.begin && cable.to.port < inputs.end;
}

bool hasCableInto (const Patch& patch, int32_t moduleId, IndexRun inputs)
{
    return std::any_of (patch.cables.begin(), patch.cables.end(),
                        [&] (const CableRecord& c) { return endsAt (c, moduleId, inputs); });
}

// Renumbers the module's macro targets by `remap` (-1: the target goes). A macro that lost a target rests
// at 0 with none left, or follows the one it has left.
void remapMacroTargets (Patch& patch, int32_t moduleId, const std::function<int (int)>& remap)
{
    for (auto& macro : patch.macros)
    {
        const auto before = macro.targets.size();
        // Each index is remapped once from its old value. The erase below tests the module id as
        // well, so targets of other modules are never touched.
        for (auto& target : macro.targets)
            if (target.moduleId == moduleId)
                target.parameterIndex = remap (target.parameterIndex);

        macro.targets.erase (std::remove_if (macro.targets.begin(), macro.targets.end(),
                                             [moduleId] (const MacroTarget& t)
                                             { return t.moduleId == moduleId && t.parameterIndex < 0; }),
                             macro.targets.end());
        // Targets that were only renumbered still drive the same parameters, so the macro keeps
        // its position.
        if (macro.targets.size() == before)
            continue;

        if (macro.targets.empty())
            macro.value = 0.0f;
        else
            syncMacroOfSingleTarget (macro, patch.modules);
    }
}

// Frees the slot fully: a controller binding or lock left behind would pass to whichever parameter
// takes this index later.
void resetParameter (ModuleRecord& module, size_t index, float value)
{
    module.values[index] = value;
    module.midiCC[index] = -1;
    module.locked[index] = false;
}

void raiseInputCount (Patch& patch, int32_t moduleId, int count)
{
    auto& module = *findModuleById (patch, moduleId);
    const auto before = module.values;
    // Both old counts must be read before extraInputs changes, because they are derived from the
    // module as it stands.
    const auto oldCount = module.getInputCount();
    const auto oldParameters = getModuleDescriptor (module)->parameters.size();

    module.extraInputs = count - baseInputCount (module.kind);

    // A switch that stepped through all its inputs goes on doing so.
    const bool isSwitch = module.kind == kind::sequentialSwitch;
    // With 4 inputs raised to 6, steps 4 becomes 6, while steps 3 was a choice of the user and
    // stays 3.
    if (isSwitch && module.values[sequentialSwitchModule::steps] == (float) oldCount)
        module.values[sequentialSwitchModule::steps] = (float) count;

    const auto& parameters = getModuleDescriptor (module)->parameters;
    // New parameters are taken to come after the old ones, so existing values keep their index.
    // The bound keeps the loop inside the value array should the descriptor list more parameters
    // than it holds.
    for (auto i = oldParameters; i < std::min (parameters.size(), (size_t) maxParameterValues); ++i)
        module.values[i] = parameters[i].defaultValue;

    // Only for the switch can a parameter that existed before have changed, namely steps.
    if (isSwitch)
        syncMacrosFromModule (patch, module, before);
    patch.fitGroupToModule (moduleId);
}

// Works for a run anywhere past the base channels, not just at the end; whatever lies above the
// run moves down to close the gap. The caller has checked the range.
void removeChannels (Patch& patch, int32_t moduleId, int lo, int hi)
{
    auto& module = *findModuleById (patch, moduleId);
    const auto inputs = inputsOfChannels (module.kind, lo, hi);

    auto& cables = patch.cables;
    // Cables into the run go before the others are shifted. In the reverse order a cable from a
    // higher channel would land inside the run and be erased with it. Removing channel 5 of a kind
    // with one socket per channel deletes cables to port 5 and moves one at port 7 to port 6.
    cables.erase (std::remove_if (cables.begin(), cables.end(),
                                  [&] (const CableRecord& c) { return endsAt (c, moduleId, inputs); }),
                  cables.end());
    for (auto& cable : cables)
        if (cable.to.moduleId == moduleId && cable.to.port >= inputs.end)
            cable.to.port -= inputs.end - inputs.begin;

    if (const auto removed = parametersOfChannels (module.kind, lo, hi))
    {
        const int first = removed->begin, after = removed->end, count = after - first;
        // Read while extraInputs still has the old count, so the parameters above the run are
        // included in the shift.
        const int parameters =
            (int) std::min (getModuleDescriptor (module)->parameters.size(), (size_t) maxParameterValues);
        // Goes upwards because source and destination can overlap. With 12 parameters and a run
        // from 6 up to 8, slots 8 to 11 move to 6 to 9, and the loop below then resets 10 and 11.
        for (int i = after; i < parameters; ++i)
        {
            module.values[(size_t) (i - count)] = module.values[(size_t) i];
            module.midiCC[(size_t) (i - count)] = module.midiCC[(size_t) i];
            module.locked[(size_t) (i - count)] = module.locked[(size_t) i];
        }
        for (int i = std::max (parameters - count, 0); i < parameters; ++i)
            resetParameter (module, (size_t) i, 0.0f);

        // Macro targets follow the same shift: in that example index 9 becomes 7, and targets at 6
        // or 7 are dropped.
        remapMacroTargets (patch, moduleId,
                           [=] (int index) {
                               return index < first ? index : index < after ? -1 : index - count;
                           });
    }

    module.extraInputs -= hi - lo;

    if (module.kind == kind::sequentialSwitch)
    {
        const auto before = module.values;
        auto& steps = module.values[sequentialSwitchModule::steps];
        // Needs the reduced extraInputs, since getInputCount gives the new limit here. A switch
        // stepping through 6 inputs that is left with 5 now steps through 5; a lower setting
        // stays.
        steps = std::min (steps, (float) module.getInputCount());
        syncMacrosFromModule (patch, module, before);
    }

    // Requests made against the old sockets are refused from now on.
    module.instanceToken = 0;
}

// Mixer input in the old form to the same socket in the new form; -1 where the new form has none. A right
// input lands on the mono input only when nothing feeds that channel's left input.
std::vector<int> mapMixerInputs (const Patch& patch, const ModuleRecord& module, Kind newKind)
{
    // Sized by the old form's sockets and filled with -1, so a socket that no line below maps
    // counts as lost.
    std::vector<int> map (getModuleDescriptor (module)->inputs.size(), -1);
    const auto mapInput = [&map] (int from, int to)
    {
        // A layout gives a negative index for a socket it does not have; such entries are skipped
        // here.
        if (from >= 0 && (size_t) from < map.size())
            map[(size_t) from] = to;
    };

    for (int channel = 0; channel < module.getInputCount(); ++channel)
    {
        const auto before = mixerControlLayout (module.kind, channel, mixerGroupedChannels);
        const auto after = mixerControlLayout (newKind, channel, mixerGroupedChannels);
        mapInput (before.input, after.input);
        mapInput (before.levelCv, after.levelCv);
        if (before.panCv >= 0)
            mapInput (before.panCv, after.panCv);
        // With both sides fed, the right input stays at -1: setMixerStereo then refuses the
        // switch, or, when forced, switchMixerForm drops the right cable.
        if (before.rightInput >= 0 && ! hasCableInto (patch, module.id, { before.input, before.input + 1 }))
            mapInput (before.rightInput, after.input);
    }
    return map;
}

// A port outside the map is treated like a socket with no counterpart.
int mappedInput (const std::vector<int>& map, int port)
{
    return port >= 0 && (size_t) port < map.size() ? map[(size_t) port] : -1;
}

// The map has to be built beforehand from the old form, because the kind changes in here.
void switchMixerForm (Patch& patch, int32_t moduleId, Kind newKind, const std::vector<int>& inputMap)
{
    auto& module = *findModuleById (patch, moduleId);

    // The module keeps its centre.
    auto switched = module;
    switched.kind = newKind;
    // The copy with the new kind is there only to measure the new width. Going from 300 to 200
    // wide moves x by 50, half the difference, which keeps the centre unless the coordinate limit
    // cuts in.
    const auto shift = (getModuleScaledSize (module).width - getModuleScaledSize (switched).width) * 0.5f;
    module.x = std::clamp (module.x + shift, -maxModuleCoordinate, maxModuleCoordinate);
    module.kind = newKind;

    // Of the four mixer forms only the plain mono one merges its outputs; the advanced mono form
    // keeps its output ports.
    const bool singleOutput = newKind == kind::mixer;
    std::vector<CableRecord> kept;
    std::vector<SocketRef> fedFromHere;
    // Iterates over copies, so the patch's list stays intact until the kept cables replace it, in
    // their old order. A cable from the mixer into itself passes both steps, and its destination
    // is already renumbered when duplicates are looked for.
    for (auto cable : patch.cables)
    {
        if (cable.to.moduleId == moduleId)
        {
            cable.to.port = mappedInput (inputMap, cable.to.port);
            if (cable.to.port < 0)
                continue;
        }
        if (singleOutput && cable.from.moduleId == moduleId)
        {
            // Both sides now leave from the one output: the first cable to each socket stays.
            cable.from.port = mixerModule::out;
            if (std::find (fedFromHere.begin(), fedFromHere.end(), cable.to) != fedFromHere.end())
                continue;
            fedFromHere.push_back (cable.to);
        }
        kept.push_back (cable);
    }
    patch.cables = std::move (kept);

    // Elements that read a left and a right port of this mixer would otherwise still refer to an
    // output that is gone.
    if (singleOutput)
        for (auto& element : patch.performanceElements)
            if (element.sourceModule == moduleId)
            {
                element.sourcePort = 0;
                element.sourceRightPort = -1;
            }

    patch.fitGroupToModule (moduleId);
}

// The output a pads or gate-buttons output becomes at the new count, -1 when it goes.
int padOutputAfter (const ModuleRecord& module, int newCount, int output)
{
    // The module passed in must still have its old count, because the old layout is decoded from
    // it.
    const int oldCount = module.getPadCount();
    if (module.kind == kind::gateButtons)
        return output < newCount ? output : -1;

    // NOTE, GATE and TRIG are shared by all pads.
    using namespace padsLayout;
    if (output < firstPadNote)
        return output;
    // After the shared outputs come one note output per pad and then one trigger output per pad.
    // Going from 8 pads to 4, offset 2 is the note of pad 2 and stays; offset 10 is the trigger of
    // pad 10 - 8 = 2 and moves, as only 4 notes now precede the triggers; offsets 6 and 14 belong
    // to pad 6 and give -1.
    const int pad = output - firstPadNote;
    if (pad < oldCount)
        return pad < newCount ? padNoteOutput (pad) : -1;
    if (pad < 2 * oldCount)
        return pad - oldCount < newCount ? padTriggerOutput (pad - oldCount, newCount) : -1;
    return -1;
}

// setPadCount lets only 4, 8 and 16 through for pads, so the last case stands for 16.
Kind padsKindForCount (int count)
{
    return count == pads4Module::padCount   ? kind::pads4
           : count == pads8Module::padCount ? kind::pads8
                                            : kind::pads;
}

void changePadCount (Patch& patch, int32_t moduleId, int newCount)
{
    auto& module = *findModuleById (patch, moduleId);
    // Has to be a copy: outputAfter is called after the count below has changed, and a reference
    // would decode old ports with the new layout.
    const auto before = module;
    const int oldCount = module.getPadCount();
    const auto outputAfter = [&] (int output) { return padOutputAfter (before, newCount, output); };

    if (module.kind == kind::gateButtons)
        module.buttons = newCount;
    else
        module.kind = padsKindForCount (newCount);

    // One parameter per pad or button, at its index.
    const auto& parameters = getModuleDescriptor (module)->parameters;
    // Covers just the pads that come or go. Growing from 4 to 8 gives indices 4 to 7 their
    // defaults; shrinking from 8 to 4 sets the same indices to 0. The new descriptor is read only
    // for indices below the new count.
    for (int i = std::min (oldCount, newCount); i < std::max (oldCount, newCount); ++i)
        resetParameter (module, (size_t) i, i < newCount ? parameters[(size_t) i].defaultValue : 0.0f);

    auto& cables = patch.cables;
    // Each port is remapped exactly once, and the lost ones are marked by -1 for the erase that
    // follows.
    for (auto& cable : cables)
        if (cable.from.moduleId == moduleId)
            cable.from.port = outputAfter (cable.from.port);
    cables.erase (std::remove_if (cables.begin(), cables.end(),
                                  [moduleId] (const CableRecord& c)
                                  { return c.from.moduleId == moduleId && c.from.port < 0; }),
                  cables.end());

    for (auto& element : patch.performanceElements)
    {
        if (element.sourceModule != moduleId)
            continue;

        const auto port = element.sourcePort < 0 ? element.sourcePort : outputAfter (element.sourcePort);
        const auto right = element.sourceRightPort < 0 ? -1 : outputAfter (element.sourceRightPort);
        // A source port that was already negative is kept rather than treated as lost. If only the
        // left port goes, the right one takes its place as a single source; if both go, the
        // element is detached from the module.
        if (port >= 0 || element.sourcePort < 0)
        {
            element.sourcePort = port;
            element.sourceRightPort = right;
        }
        else if (right >= 0)
        {
            element.sourcePort = right;
            element.sourceRightPort = -1;
        }
        else
        {
            element.sourceModule = element.sourcePort = element.sourceRightPort = -1;
        }
    }

    // Parameters share the pads' indices, so nothing needs shifting; when the count grows, this
    // drops no target of a pad that existed.
    remapMacroTargets (patch, moduleId, [newCount] (int index) { return index < newCount ? index : -1; });

    // New pads are new gate and note streams: requests for the old ones are refused.
    if (module.kind != kind::gateButtons)
        module.instanceToken = 0;
    patch.fitGroupToModule (moduleId);
}
} // namespace

// True means the module now has the requested count, even if it had it before. Shrinking takes
// channels from the end: 8 down to 6 removes channels 6 and 7.
bool PatchDocument::setModuleInputCount (int32_t moduleId, int count, bool force)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || ! hasVariableInputCount (module->kind) || count < baseInputCount (module->kind)
        || count > maximumInputCount (module->kind))
        return false;

    const int current = module->getInputCount();
    if (count < current)
        return reduceModuleInputs (*module, count, current, force);
    if (count == current)
        return true;

    // A passive mixer's unused inputs change nothing the engine plays.
    const int changeFlags = module->kind == kind::passiveMixer ? 0 : 1;
    edit ([moduleId, count] (DocumentState& s) { raiseInputCount (s.patch, moduleId, count); }, changeFlags,
          0);
    return true;
}

// Takes out one channel and moves the higher ones down. Nothing is reported back when the request
// is refused, for instance for a base channel or, without force, a connected one.
void PatchDocument::removeModuleInput (int32_t moduleId, int channel, bool force,
                                       std::optional<uint64_t> instanceToken)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module != nullptr && (! instanceToken.has_value() || *instanceToken == module->instanceToken))
        reduceModuleInputs (*module, channel, channel + 1, force);
}

// Only the id of the record is used; the module is looked up again. The lock may already be held
// by the caller, which works because juce::ScopedLock takes a CriticalSection that the same thread
// can enter again.
bool PatchDocument::reduceModuleInputs (const ModuleRecord& record, int lo, int hi, bool force)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, record.id);
    // The lower bound on lo protects the base channels, and it is also what inputsOfChannels and
    // parametersOfChannels rely on.
    if (module == nullptr || ! hasVariableInputCount (module->kind) || lo < baseInputCount (module->kind)
        || hi <= lo || hi > module->getInputCount())
        return false;

    const auto moduleId = module->id;
    if (! force && hasCableInto (state.patch, moduleId, inputsOfChannels (module->kind, lo, hi)))
        return false;

    edit ([moduleId, lo, hi] (DocumentState& s) { removeChannels (s.patch, moduleId, lo, hi); }, 1, 0);
    return true;
}

bool PatchDocument::setMixerStereo (int32_t moduleId, bool stereo, bool force)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || ! isMixerKind (module->kind))
        return false;
    if (isStereoMixerKind (module->kind) == stereo)
        return true;

    // Switching changes only the stereo side of the kind; an advanced mixer stays advanced.
    const bool advanced = isAdvancedMixerKind (module->kind);
    const Kind newKind = stereo ? (advanced ? kind::stereoQuadMixer : kind::stereoMixer)
                                : (advanced ? kind::quadMixer : kind::mixer);
    // The same map serves the check below and the edit, so a switch that passes unforced drops no
    // cable into the mixer.
    const auto inputMap = mapMixerInputs (state.patch, *module, newKind);

    // For the plain mono form a cable from any other output is enough to refuse, even if its
    // destination has no cable from the main output, since it would be moved to that output.
    if (! force)
        for (auto& cable : state.patch.cables)
            if ((cable.to.moduleId == moduleId && mappedInput (inputMap, cable.to.port) < 0)
                || (newKind == kind::mixer && cable.from.moduleId == moduleId
                    && cable.from.port != mixerModule::out))
                return false;

    edit ([moduleId, newKind, inputMap] (DocumentState& s)
          { switchMixerForm (s.patch, moduleId, newKind, inputMap); },
          1, 0);
    return true;
}

bool PatchDocument::setPadCount (int32_t moduleId, int count, bool force)
{
    const juce::ScopedLock sl (lock);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr)
        return false;

    // Gate buttons take any count from 1 to 8, pads only the three sizes that padsKindForCount
    // tells apart.
    const bool validCount = module->kind == kind::gateButtons
                                ? count >= 1 && count <= 8
                                : isPadsKind (module->kind) && (count == 4 || count == 8 || count == 16);
    if (! validCount)
        return false;
    if (module->getPadCount() == count)
        return true;

    // A dry run with the function that later renumbers the ports, so the refusal and the edit
    // agree on which cables are lost.
    if (! force)
        for (auto& cable : state.patch.cables)
            if (cable.from.moduleId == moduleId && padOutputAfter (*module, count, cable.from.port) < 0)
                return false;

    edit ([moduleId, count] (DocumentState& s) { changePadCount (s.patch, moduleId, count); }, 1, 0);
    return true;
}
} // namespace nodewharf
