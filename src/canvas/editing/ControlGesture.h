#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <map>
#include <optional>

namespace nodewharf
{
/** A pad or button held down by one finger or by the mouse. */
struct HeldPad
{
    int32_t moduleId = 0;
    int pad = -1;
    uint64_t token = 0;
    /** Where the finger pressed it, component pixels. */
    juce::Point<float> pressPoint;
};

/** The sequencer step that played notes set while it is armed. */
struct NoteLearnTarget
{
    int32_t moduleId = 0;
    int parameter = -1;
    uint64_t token = 0;
    int64_t generation = 0;
    /** The engine's note-on word as last seen. */
    int32_t lastNoteWord = 0;
    /** Notes through the note-on word apply: set while the arming press lasts. */
    bool listening = true;
    bool noteAppliedDuringPress = false;
};

/** What the canvas remembers while a control, a pad or a choice on a module face is worked by the pointer.
    Control indexes are -1 and module ids 0 for none. Message thread. */
struct ControlGesture
{
    /** The control pressed on the interaction's dragged module. */
    int pressedControl = -1;
    /** A press on this control's value readout opens the value editor when it ends as a click. */
    int valueEditorCandidate = -1;
    /** The decided click: the editor opens on it once the release is complete. */
    int valueEditorToOpen = -1;
    /** The control position (0..1) the drag moves from. */
    float dragSliderPosition = 0.0f;
    /** The pointer y of the last relative drag step. */
    float dragLastY = 0.0f;
    /** The Trio Generator's frequency drag: the last point, the unrounded MIDI note and the Shift state. */
    juce::Point<float> tuneLastPoint;
    double tuneNote = 0.0;
    bool tuneFine = false;
    /** The module whose tempo-sync badge was pressed. */
    int32_t syncPressModule = 0;
    /** A pressed option caption, segment or two-state button waiting for its release; the choice stays -1
        for a two-state button. */
    int32_t optionPressModule = 0;
    int optionPressControl = -1, optionPressChoice = -1;
    /** The press toggled a lock: its drags are ignored, its release only refreshes the hover. */
    bool lockToggledOnPress = false;
    /** Pads held, by touch source index (the mouse is 0). */
    std::map<int, HeldPad> heldPads;
    std::optional<NoteLearnTarget> noteLearn;

    /** Forgets the press; held pads and note learn stay. */
    void clearPress()
    {
        pressedControl = valueEditorCandidate = -1;
        syncPressModule = optionPressModule = 0;
        optionPressControl = optionPressChoice = -1;
    }
};
} // namespace nodewharf
