#pragma once

#include "catalogue/entries/SequencerIndexes.h"
#include "document/Patch.h"

namespace nodewharf
{
// Small pure helpers over the patch records, shared by the document, the engine and the canvas.
// Any thread; none keeps state.

/** The descriptor of a module record, never null: the external state's own descriptor, the gate buttons'
    form for their button count, else the catalogue's form for the kind, input count and submix outputs. */
const ModuleDescriptor* getModuleDescriptor (const ModuleRecord& module);

/** Each coordinate rounded to the nearest multiple of 16 (halves away from zero), then clamped to
    -100000..100000. New modules are placed through it. */
juce::Point<float> snapToGrid16 (juce::Point<float> point);

/** A cable from output `output` of one module to input `input` of another, not a feedback cable. */
CableRecord makeCable (int32_t fromModule, int32_t output, int32_t toModule, int32_t input);

/** The module with this id, or null. */
const ModuleRecord* findModuleById (const Patch& patch, int32_t id);
ModuleRecord* findModuleById (Patch& patch, int32_t id);

/** The first group with this id, or null. */
const ModuleGroup* findGroupById (const Patch& patch, int32_t id);
ModuleGroup* findGroupById (Patch& patch, int32_t id);

/** The first group whose members hold the module id, or null. */
const ModuleGroup* findGroupContaining (const Patch& patch, int32_t moduleId);
ModuleGroup* findGroupContaining (Patch& patch, int32_t moduleId);

/** Minimizing (or expanding) the module would change it. The visualizer's small form is its graph alone,
    and a visualizer is never minimized. */
bool changesMinimizedForm (const ModuleRecord& module, bool minimized);

/** Puts the module in its small form or its full form; nothing else changes. */
void setMinimizedForm (ModuleRecord& module, bool minimized);

/** How far apart the edits keep the sample player's start below its end (normalised). */
constexpr float sampleBoundsGap = 0.000001f;

/** Number of steps a sequencer module can hold. */
constexpr int maxSequencerSteps = stepSequencerModule::stepCount;

/** Any thread. The steps that are parameters of a kind: 32 for the step sequencer and the euclidean
    sequencer, 16 for the pattern builder and for the tap echo's tap levels, else 0. */
int stepCountForKind (Kind kind);

/** Any thread. The parameter that holds step `step` (from 0) of the kind, -1 outside its steps. The step
    sequencer keeps steps 1-8 before its other controls and steps 9-32 after them. */
int stepParameterIndex (Kind kind, int step);

/** The steps of a sequencer module with their locks and revision, zero-filled past its step count. */
struct StepBlock
{
    std::array<uint64_t, 2> stepRevision {};
    std::array<float, maxSequencerSteps> steps {};
    std::array<bool, maxSequencerSteps> stepLocks {};
};

/** The steps of a step sequencer, euclidean sequencer or pattern builder; only the revision for other kinds. */
StepBlock captureSequencerSteps (const ModuleRecord& module);

/** The 12-bit note set of a quantizer scale (bit n: n semitones above the root); scale 8 is the custom mask.
    A scale below 0 counts as 0, one above 8 as 7. */
uint32_t scaleNoteMask (int scale, uint32_t customMask);

/** "Snapshot " and the slot number counted from 1. */
juce::String defaultSnapshotName (int slot);

/** The slot has a target, a name, a MIDI controller or a place on the performance view. */
bool macroSlotInUse (const Patch& patch, int slot);

/** The first macro slot not in use, -1 when all are. */
int findFirstEmptyMacroSlot (const Patch& patch);

/** The linear gain of a level in dB, or 0 at or below the floor. */
float gainAboveFloor (float dB, float floorDb);
} // namespace nodewharf
