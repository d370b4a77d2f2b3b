/*
 * Passes controller values from MIDI blocks to the patch document in two halves that meet in
 * atomics: the capture side overwrites one slot per controller number and may claim an armed
 * learn, and the timer side drains the slots and makes the edits. Learn goes from idle to armed to
 * a captured controller number, then back to idle once that is written or its target has become
 * invalid. The learn target's own fields are not atomic, so the methods that use them run under
 * the lock. The document generation ties both values and learn to the patch they were meant for.
 */
#include "engine/graph/GraphMidiControl.h"

#include "catalogue/entries/EffectIndexes.h"
#include "document/RecordHelpers.h"

namespace nodewharf
{
namespace
{
constexpr int timerIntervalMs = 20;
constexpr int32_t learnIdle = -1;
constexpr int32_t learnArmed = -2;

int64_t stampedValue (int64_t generation, int value) noexcept
{
    // The low 31 bits of the generation sit above an 8-bit field for the value, so the result is
    // never negative and cannot be mistaken for the empty marker -1. Generation 3 with value 100
    // gives 3 * 256 + 100 = 868.
    return ((generation << 8) & 0x7FFFFFFFFF) | value;
}
} // namespace

GraphMidiControl::GraphMidiControl (PatchDocument& doc, DocumentEdits documentEdits)
    : document (doc)
    , edits (std::move (documentEdits))
{
    for (auto& slot : ccSlots)
        slot.store (-1);
    startTimer (timerIntervalMs);
}

GraphMidiControl::~GraphMidiControl()
{
    stopTimer();
}

void GraphMidiControl::timerCallback()
{
    applyPendingControlChanges();
}

void GraphMidiControl::captureControlChanges (const juce::MidiBuffer& midi, int channelFilter,
                                              MpeZoneSettings& zones, int strikeCc, int liftCc,
                                              RpnState& rpn) noexcept
{
    for (const auto event : midi)
    {
        // The size test comes first, so the three data bytes read below are known to exist.
        if (event.numBytes != 3 || (event.data[0] & 0xF0) != 0xB0)
            continue;

        const int cc = event.data[1] & 0x7F;
        const int value = event.data[2] & 0x7F;
        const int channel = (event.data[0] & 0x0F) + 1;

        if (zones.enabled)
        {
            // Runs before any filtering, so the parser also sees controllers that are then dropped
            // from the patch.
            zones.handleControlChange (rpn, channel, cc, value);
            // Member channels carry per-note expression, and the strike and lift controllers belong to
            // the notes, so only the manager channels' other assignable controllers reach the patch.
            if (zones.mpeMasterChannelFor (channel) != channel || ! isAssignableMpeCc (cc) || cc == strikeCc
                || cc == liftCc)
                continue;
        }
        else if (channelFilter >= 1 && channel != channelFilter)
        {
            continue;
        }

        // A failed exchange overwrites its expected value, hence a new copy for each event. It
        // succeeds only from the armed state, so a second controller in the same block cannot
        // replace the first.
        auto armed = learnArmed;
        learnState.compare_exchange_strong (armed, cc);
        ccSlots[(size_t) cc].store (stampedValue (document.getGeneration(), value));
    }
}

void GraphMidiControl::applyPendingControlChanges()
{
    const juce::ScopedLock scopedLock (lock);
    const PatchDocument::NotificationHold hold (document);

    const auto captured = learnState.load();
    if (! hasValidLearnTarget())
    {
        cancelLearnLocked();
    }
    else if (captured >= 0)
    {
        // The assignment is made before the patch is copied below, so the value that completed the
        // learn can already move its new target in this pass.
        if (learnModuleId != 0)
            edits.setParameterMidiCC (learnModuleId, learnParameter, captured, learnToken);
        else
            edits.setMacroMidiCC (learnParameter, captured);
        cancelLearnLocked();
    }

    // Values recorded before a preset load or state restore carry an older generation and are dropped.
    const auto generation = document.getGeneration() & 0x7FFFFFFF;
    std::array<int, 128> values {};
    bool any = false;
    for (size_t cc = 0; cc < ccSlots.size(); ++cc)
    {
        // Reading and emptying are one atomic step: a value stored meanwhile by the audio thread
        // is either taken now or left for the next pass.
        const auto slot = ccSlots[cc].exchange (-1);
        values[cc] = slot >= 0 && (slot >> 8) == generation ? (int) (slot & 0x7F) : -1;
        any = any || values[cc] >= 0;
    }
    if (! any)
        return;

    const auto patch = document.copyState().patch;
    const auto valueOf = [&values] (int32_t cc) { return cc >= 0 && cc < 128 ? values[(size_t) cc] : -1; };

    for (const auto& module : patch.modules)
    {
        const auto* descriptor = getModuleDescriptor (module);
        if (descriptor == nullptr)
            continue;
        for (size_t i = 0; i < descriptor->parameters.size() && i < module.midiCC.size(); ++i)
        {
            const auto v = valueOf (module.midiCC[i]);
            if (v < 0)
                continue;
            auto x = (double) descriptor->parameters[i].convertFrom0to1 ((float) v / 127.0f);
            if (module.kind == kind::pitchShifter && (int) i == pitchShifterModule::mode)
            {
                // The mode knob runs backwards on a controller; a binary controller switches two modes.
                const auto d = (int) x;
                // With d as the converted mode, 1 becomes 2, 2 becomes 1 and 0 stays 0.
                x = module.binaryModeCC ? (v >= 64 ? 1.0 : 0.0) : (d != 0 ? 3.0 - d : 0.0);
            }
            edits.setParameterValue (module.id, (int32_t) i, x);
        }
    }

    for (int32_t m = 0; m < (int32_t) patch.macroMidiCC.size(); ++m)
        if (const auto v = valueOf (patch.macroMidiCC[(size_t) m]); v >= 0)
            edits.setMacroValue (m, (float) v / 127.0f);
}

void GraphMidiControl::startLearn (int32_t moduleId, int32_t parameter)
{
    const juce::ScopedLock scopedLock (lock);
    uint64_t token = 0;
    if (moduleId != 0)
    {
        const auto found = document.getModuleToken (moduleId);
        if (! found.has_value())
            return;
        token = *found;
    }

    learnModuleId = moduleId;
    learnParameter = parameter;
    learnGeneration = document.getGeneration();
    learnToken = token;
    // Armed last, once the target is complete. This also discards a controller captured for an
    // earlier target but not yet applied.
    learnState.store (learnArmed);
    document.sendChangeMessage();
}

void GraphMidiControl::cancelLearn()
{
    const juce::ScopedLock scopedLock (lock);
    cancelLearnLocked();
}

void GraphMidiControl::cancelLearnLocked()
{
    // Notifies only when a learn was really in progress; the timer gets here on each idle pass
    // too, and those must stay silent.
    if (learnState.exchange (learnIdle) != learnIdle)
        document.sendChangeMessage();
}

bool GraphMidiControl::isLearning (int32_t moduleId, int32_t parameter)
{
    const juce::ScopedLock scopedLock (lock);
    return moduleId == learnModuleId && parameter == learnParameter && hasValidLearnTarget();
}

bool GraphMidiControl::hasValidLearnTarget() const
{
    if (learnState.load() == learnIdle || document.getGeneration() != learnGeneration)
        return false;
    if (learnModuleId == 0)
        return true;
    // The id alone is not enough: another module instance under the same id has a different token
    // and must not inherit the learn.
    const auto token = document.getModuleToken (learnModuleId);
    return token.has_value() && *token == learnToken;
}

void GraphMidiControl::reset()
{
    const juce::ScopedLock scopedLock (lock);
    cancelLearnLocked();
    for (auto& slot : ccSlots)
        slot.store (-1);
}
} // namespace nodewharf
