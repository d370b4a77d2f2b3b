/*
 * Sets a step parameter of a step sequencer or Euclidean module from a played note. Arming stores
 * a target in controls.noteLearn, and the release of the press either keeps it for one later note
 * or drops it. Notes arrive by polling the engine's note word, which works only while the target
 * is listening, or from the keyboard. Both paths meet in applyLearnedNote, which checks the target
 * against a fresh copy of the document before it writes.
 */
#include "canvas/PatchCanvas.h"

#include "catalogue/entries/SequencerIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/model/FaceValues.h"

#include <cmath>

namespace nodewharf
{
namespace
{
/** The low bits of the engine's note-on word hold the note; the bits above count the note-ons. */
constexpr int32_t noteBits = 0x7F;
} // namespace

void PatchCanvas::armNoteLearn (const ModuleRecord& module, int parameter)
{
    if (! isHandTool() || interaction.dragSource
        || (module.kind != kind::stepSequencer && module.kind != kind::euclidean)
        || stepIndexForParam (module.kind, parameter) < 0)
        return;
    NoteLearnTarget target;
    target.moduleId = module.id;
    target.parameter = parameter;
    target.token = module.instanceToken;
    target.generation = interaction.pressGeneration;
    // The current word is the baseline, so a note played before arming is not taken as a new one.
    target.lastNoteWord = exchange.lastNoteWord.load();
    controls.noteLearn = target;
    repaint();
}

bool PatchCanvas::isNoteLearnTarget (const ModuleRecord* module) const
{
    const auto& target = controls.noteLearn;
    if (! target || module == nullptr || module->id != target->moduleId
        || module->instanceToken != target->token || module->bypassed || module->minimized
        || document.getGeneration() != target->generation)
        return false;
    // Euclidean steps past the length are refused: with a length of 8, step index 7 passes and 8
    // does not.
    return module->kind != kind::euclidean
           || stepIndexForParam (kind::euclidean, target->parameter)
                  < (int) std::lround (module->values[euclideanModule::length]);
}

void PatchCanvas::cancelNoteLearn()
{
    if (std::exchange (controls.noteLearn, std::nullopt))
        repaint();
}

void PatchCanvas::pollLearnedNote()
{
    if (! controls.noteLearn || ! controls.noteLearn->listening)
        return;
    const auto word = exchange.lastNoteWord.load();
    // The count in the upper bits makes a repeated note differ from the last word. Note 60 with a
    // count of 2 gives 2 * 128 + 60 = 316, and masking with 0x7F returns 60.
    if (std::exchange (controls.noteLearn->lastNoteWord, word) != word)
        applyLearnedNote (word & noteBits);
}

void PatchCanvas::noteFromKeyboard (int note)
{
    if (! controls.noteLearn)
        return;
    // Moves the baseline forward, so the next poll does not apply an earlier engine note over this
    // one.
    controls.noteLearn->lastNoteWord = exchange.lastNoteWord.load();
    applyLearnedNote (note);
}

void PatchCanvas::applyLearnedNote (int note)
{
    if (! controls.noteLearn || isCurrentlyBlockedByAnotherModalComponent())
        return;
    // Copied by value because cancelNoteLearn empties the optional before the last use below.
    const auto target = *controls.noteLearn;
    const auto copy = document.copyState();
    const auto* module = findModuleById (copy.patch, target.moduleId);
    if (! isNoteLearnTarget (module))
    {
        cancelNoteLearn();
        return;
    }
    const auto* descriptor = getModuleDescriptor (*module);
    if (descriptor == nullptr || target.parameter >= (int) descriptor->parameters.size())
        return;
    const auto& spec = descriptor->parameters[(size_t) target.parameter];
    // A note outside the parameter's range is ignored and the target stays armed.
    if ((float) note < spec.min || (float) note > spec.max)
        return;
    if (interaction.deferredPress)
        replayDeferredPress();
    // Replaying the press can change the target or the document generation, so the check runs
    // again.
    if (! isNoteLearnTarget (module))
        return;
    // During the press the target stays, and the drag origin moves to the new value so that
    // further dragging continues from the note. After the release, one note ends both the learn
    // and any open gesture.
    if (target.listening)
    {
        controls.noteLearn->noteAppliedDuringPress = true;
        controls.dragSliderPosition = spec.toSliderPosition ((float) note);
        interaction.pressPosition = interaction.lastPointerPosition;
    }
    else
    {
        cancelNoteLearn();
        endParameterGesture();
    }
    document.setParameterValue (target.moduleId, target.parameter, (float) note, target.token);
    changeListenerCallback (&document);
}

void PatchCanvas::releaseNoteLearn (const CanvasPointerEvent& event)
{
    auto& target = controls.noteLearn;
    if (! target || ! target->listening)
        return;
    const auto* module = findModuleById (state.patch, target->moduleId);
    // Only a click that did not drag, took no note and ends on the same parameter leaves the
    // target waiting.
    if (target->noteAppliedDuringPress || event.draggedSincePress || ! isNoteLearnTarget (module))
        cancelNoteLearn();
    else if (parameterAt (*module, event.position) == target->parameter)
        target->listening = false;
    else
        cancelNoteLearn();
}
} // namespace nodewharf
