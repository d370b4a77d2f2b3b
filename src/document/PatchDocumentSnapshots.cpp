/*
 * Stores, renames, deletes and recalls numbered snapshots of a patch's parameter values. Each
 * method here takes the document lock first, and changes to the document state go through edit
 * after endTransaction. A recall works out the new module values, leaves timing data for a morph
 * in pendingMorph, then writes values, macros and the current slot in one edit. Each such recall
 * raises generation, so slot requests that carry an older number are refused; a recall may also
 * come without a number.
 */
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/MacroSync.h"
#include "document/PatchDocument.h"
#include "document/WiringBaseline.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
constexpr int maxSnapshotNameLength = 64;

// Cuts before trimming, so a space left at the cut goes too and the result may be shorter than the
// limit. Callers must handle an empty result, which a name of only spaces gives.
juce::String cleanSnapshotName (const juce::String& name)
{
    return name.substring (0, maxSnapshotNameLength).trim();
}

// Falls back to a default name built from the slot when none is stored. The slot must already be
// in range, since it indexes the array directly.
juce::String shownSnapshotName (const DocumentState& state, int slot)
{
    const auto& stored = state.snapshotNames[(size_t) slot];
    return stored.isNotEmpty() ? stored : defaultSnapshotName (slot);
}

// Tells whether a parameter may move gradually in a morph. Stepped values, choice lists and notes
// are left out of the morph mask.
bool glides (const ParameterSpec& spec)
{
    return ! spec.stepped && spec.choices.isEmpty() && spec.unit != "note";
}

// A recalled start at or after the end is moved off it, on the side that is not locked.
void keepSampleBoundsOrdered (ParameterValues& values, const ModuleRecord& module)
{
    // References into the caller's values, so the assignments below change the recall result
    // itself.
    auto& start = values[samplePlayerModule::start];
    auto& end = values[samplePlayerModule::end];
    if (start < end)
        return;

    // Start is moved first if it is free. With end at 0.5 and start recalled at 0.7, start becomes
    // 0.5 minus the gap, but not below 0. If start is locked, end moves up instead, to 1 at most;
    // if both are locked, neither changes.
    if (! module.locked[samplePlayerModule::start])
        start = std::max (end - sampleBoundsGap, 0.0f);
    else if (! module.locked[samplePlayerModule::end])
        end = start + sampleBoundsGap > end ? std::min (start + sampleBoundsGap, 1.0f) : std::min (end, 1.0f);
}

bool valuesDiffer (const ParameterValues& a, const ParameterValues& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (! (a[i] == b[i])) // a NaN counts as a change
            return true;
    return false;
}

// Copy of what a recall needs from the snapshot switch that times it. The zero defaults stand for
// no switch, which means a morph time of 0.
struct TimingSwitch
{
    float morphTimeMs = 0.0f;
    int32_t id = 0;
    uint64_t token = 0;
};
} // namespace

void PatchDocument::storeSnapshot (int slot, const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    // The slot indexes fixed arrays of 64; callers are expected to check, but nothing is written past them.
    if (slot < 0 || slot >= snapshotSlotCount)
        return;

    endTransaction();
    edit (
        [slot, name] (DocumentState& s)
        {
            // Captured inside the edit, from the state being edited. The result is shared and
            // const, so a recall can hold on to it while the slot is replaced or cleared.
            s.snapshots[(size_t) slot] =
                std::make_shared<const SnapshotParameters> (captureSnapshotParameters (s));
            s.snapshotNames[(size_t) slot] = name;
            s.currentSnapshot = slot;
        },
        0, 0);
}

bool PatchDocument::storeSnapshotInFreeSlot (const juce::String& name, int64_t requestGeneration)
{
    const juce::ScopedLock sl (lock);
    const auto cleaned = cleanSnapshotName (name);
    if (requestGeneration != generation.load() || cleaned.isEmpty())
        return false;

    for (int slot = 0; slot < snapshotSlotCount; ++slot)
    {
        if (! isSnapshotSlotFilled (state, slot))
        {
            // Takes the lowest free slot. storeSnapshot locks again, which works because a JUCE
            // CriticalSection can be re-entered by the same thread.
            storeSnapshot (slot, cleaned);
            return true;
        }
    }
    return false;
}

bool PatchDocument::overwriteSnapshot (int slot, int64_t requestGeneration)
{
    const juce::ScopedLock sl (lock);
    if (requestGeneration != generation.load() || ! isSnapshotSlotFilled (state, slot))
        return false;

    // Keeps the stored name, even an empty one, so an unnamed slot goes on showing its default
    // name.
    storeSnapshot (slot, state.snapshotNames[(size_t) slot]);
    return true;
}

bool PatchDocument::renameSnapshot (int slot, const juce::String& name, int64_t requestGeneration)
{
    const juce::ScopedLock sl (lock);
    const auto cleaned = cleanSnapshotName (name);
    if (requestGeneration != generation.load() || ! isSnapshotSlotFilled (state, slot) || cleaned.isEmpty())
        return false;

    // Compares with the shown name, so typing the default name into an unnamed slot makes no edit
    // and still returns true.
    if (cleaned != shownSnapshotName (state, slot))
    {
        endTransaction();
        edit ([slot, cleaned] (DocumentState& s) { s.snapshotNames[(size_t) slot] = cleaned; }, 0, 0);
    }
    return true;
}

bool PatchDocument::deleteSnapshot (int slot, int64_t requestGeneration)
{
    const juce::ScopedLock sl (lock);
    if (requestGeneration != generation.load() || ! isSnapshotSlotFilled (state, slot))
        return false;

    endTransaction();
    edit (
        [slot] (DocumentState& s)
        {
            // Other slots keep their numbers. The current slot becomes -1 only if it was the one
            // deleted.
            s.snapshots[(size_t) slot] = nullptr;
            s.snapshotNames[(size_t) slot] = {};
            if (s.currentSnapshot == slot)
                s.currentSnapshot = -1;
        },
        0, 0);
    return true;
}

SnapshotSummaries PatchDocument::getSnapshotSummaries() const
{
    const juce::ScopedLock sl (lock);
    SnapshotSummaries summaries;
    for (int slot = 0; slot < snapshotSlotCount; ++slot)
        if (isSnapshotSlotFilled (state, slot))
            summaries.names[(size_t) slot] = shownSnapshotName (state, slot);
    summaries.currentSnapshot = state.currentSnapshot;
    summaries.generation = generation.load();
    return summaries;
}

SnapshotRecallNotice PatchDocument::getSnapshotRecallNotice() const
{
    const juce::ScopedLock sl (lock);
    return recallNotice;
}

// Returns false if the request is stale, the slot is empty or the given source no longer
// qualifies. Returns true when the recall is applied, and also when there was nothing to change.
bool PatchDocument::recallSnapshot (int slot, std::optional<int64_t> requestGeneration,
                                    std::optional<SnapshotSwitchSource> source)
{
    const juce::ScopedLock sl (lock);
    if ((requestGeneration.has_value() && *requestGeneration != generation.load())
        || ! isSnapshotSlotFilled (state, slot))
        return false;

    const auto snapshot = state.snapshots[(size_t) slot];
    const auto& modules = state.patch.modules;

    const ModuleRecord* timer = nullptr;
    if (source.has_value())
    {
        // The id alone is not enough: the instance token must match too, and the module must still
        // be an active snapshot switch.
        timer = findModuleById (state.patch, source->moduleId);
        if (timer == nullptr || timer->kind != kind::snapshotSwitch
            || timer->instanceToken != source->instanceToken || timer->bypassed
            || (source->skipIfCurrent != 0 && slot == state.currentSnapshot))
            return false;
    }
    else
    {
        // Without a source, the first switch in module order that is not bypassed sets the timing.
        // If there is none, timer stays null and no parameter is marked to glide.
        const auto first = std::find_if (modules.begin(), modules.end(),
                                         [] (const ModuleRecord& m)
                                         { return m.kind == kind::snapshotSwitch && ! m.bypassed; });
        timer = first != modules.end() ? &*first : nullptr;
    }
    const auto timing = timer != nullptr ? TimingSwitch { timer->values[snapshotSwitchModule::morphTime],
                                                          timer->id, timer->instanceToken }
                                         : TimingSwitch {};

    std::map<int32_t, std::bitset<maxParameterValues>> masks;
    std::vector<std::pair<size_t, ParameterValues>> changes;

    for (size_t index = 0; index < modules.size(); ++index)
    {
        const auto& module = modules[index];
        const auto stored = snapshot->moduleParameters.find (module.snapshotKey);
        // Switches are never recalled, so their own settings, morph time included, stay put.
        // Modules the snapshot does not hold keep their values.
        if (module.kind == kind::snapshotSwitch || stored == snapshot->moduleParameters.end())
            continue;

        auto values = module.values;
        std::bitset<maxParameterValues> mask;
        const auto& parameters = getModuleDescriptor (module)->parameters;

        for (size_t i = 0; i < parameters.size() && i < values.size(); ++i)
        {
            const auto& spec = parameters[i];
            const auto value = stored->second.find (spec.id);
            if (module.locked[i] || value == stored->second.end())
                continue;

            // Stored values are limited to the present range: 1.4 with a maximum of 1 becomes 1.
            // Locked parameters and ids missing from the snapshot were skipped above.
            values[i] = std::clamp (value->second, spec.min, spec.max);
            if (timer != nullptr && glides (spec))
                mask.set (i);
        }

        if (module.kind == kind::samplePlayer)
            keepSampleBoundsOrdered (values, module);

        // The mask may include parameters whose value stays the same, while changes lists only
        // modules where a value really differs.
        if (mask.any())
            masks.emplace (module.id, mask);
        if (valuesDiffer (values, module.values))
            changes.emplace_back (index, values);
    }

    // Recalling the current slot again is a no-op if no module value or macro would move and a
    // wiring baseline exists. It returns before generation is raised, so pending requests stay
    // valid.
    if (changes.empty() && slot == state.currentSnapshot && state.wiringBaseline != nullptr)
    {
        bool macroMoves = false;
        for (int m = 0; m < macroSlotCount && ! macroMoves; ++m)
        {
            const auto position = macroPositionFromSnapshot (state, *snapshot, m);
            macroMoves = position.has_value() && *position != state.patch.macros[(size_t) m].value;
        }
        if (! macroMoves)
            return true;
    }

    endTransaction();
    const int64_t serial = ++generation;
    // The notice and the morph must be filled before the edit, while state.currentSnapshot still
    // names the slot being left.
    recallNotice = { serial, state.currentSnapshot, slot, clock(), timing.morphTimeMs };

    if (! changes.empty())
    {
        SnapshotMorph morph;
        morph.morphTimeMs = timing.morphTimeMs;
        morph.switchModuleId = timing.id;
        morph.switchToken = timing.token;
        morph.morphMasks = std::move (masks);
        morph.serial = serial;
        morph.fromSlot = state.currentSnapshot;
        morph.toSlot = slot;
        pendingMorph = std::move (morph);
    }

    // The flag is 1 only if module values change. A recall that just moves macros or the current
    // slot passes 0.
    const int changeFlags = changes.empty() ? 0 : 1;
    edit (
        [slot, snapshot, changes = std::move (changes)] (DocumentState& s)
        {
            for (auto& [index, values] : changes)
            {
                // The index was taken from state.patch.modules above, so the module order must not
                // change between that loop and this edit.
                auto& module = s.patch.modules[index];
                const auto previous = module.values;
                module.values = values;
                syncMacrosFromModule (s.patch, module, previous);
            }

            // Runs after the module sync, so a macro position found from the snapshot replaces
            // whatever the sync wrote. Macros with no such position keep the synced value.
            for (int m = 0; m < macroSlotCount; ++m)
                if (const auto position = macroPositionFromSnapshot (s, *snapshot, m))
                    s.patch.macros[(size_t) m].value = *position;

            if (s.wiringBaseline == nullptr)
                s.wiringBaseline = makeWiringSuggestionBaseline (s);
            s.currentSnapshot = slot;
        },
        changeFlags, 0);
    return true;
}
} // namespace nodewharf
