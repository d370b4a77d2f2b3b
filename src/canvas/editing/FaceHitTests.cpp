/*
 * Finds the module under a canvas point, then the control under a point local to that module. The
 * control search runs from the special to the general: places peculiar to a kind, then option
 * captions, then control rectangles, and the first stage with an answer ends it. Hidden and
 * disabled controls are passed over in the last two stages only. Nothing is stored between calls;
 * the result depends on the module, the document state and the conditions passed in.
 */
#include "canvas/editing/FaceHitTests.h"

#include "canvas/CableGeometry.h"
#include "canvas/ControlGeometry.h"
#include "catalogue/KindTraits.h"
#include "document/RecordHelpers.h"
#include "faces/KindFace.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/GraphicEqModel.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/NoteKeyboard.h"

#include <cmath>
#include <optional>

namespace nodewharf
{
namespace
{
constexpr int pianoKeys = 12;
/** The first note-key control: Quantizer and MIDI Range put C at 6, Random Notes at 7. */
constexpr int firstKeyControl = 6, firstRandomNotesKeyControl = 7;
constexpr int springReverbBadgeControl = 6;
/** Step Sequencer controls taken wherever their rectangle is hit: the step gates and the step values. */
constexpr int stepGatesFirst = 13, stepGatesLast = 20, stepValuesFirst = 47, stepValuesLast = 70;

bool isNoteKeyKind (Kind k)
{
    return k == kind::quantizer || k == kind::midiRange || k == kind::randomNotes;
}

int firstNoteKeyControl (Kind k)
{
    return k == kind::randomNotes ? firstRandomNotesKeyControl : firstKeyControl;
}

// The first cell that holds the point decides: inside the cell but off its note label is a miss,
// and no further pad is tried.
int padUnderNoteLabel (const ModuleRecord& module, juce::Point<float> local)
{
    if (module.padNotesLocked)
        return -1;
    for (int pad = 0; pad < padCountForKind (module.kind); ++pad)
        if (containsHalfOpen (getPadGridCellBounds (module.kind, pad), local))
            return containsHalfOpen (getPadNoteLabelBounds (module.kind, pad), local) ? pad : -1;
    return -1;
}

/** Steps 1-5 of the search: the kinds whose face places a control where the general rules would not. */
std::optional<int> kindSpecificControlAt (const ModuleRecord& module, juce::Point<float> local)
{
    // An engaged result is final, even when it holds -1; only `nullopt` lets the general search go
    // on. A miss on the equaliser bands, the piano keys or a badge therefore falls through, while
    // a pads kind always ends here.
    const auto k = module.kind;
    if (k == kind::graphicEq)
        if (const auto band = hitTestGraphicEqBand (module, local); band >= 0)
            return band;
    if (isNoteKeyKind (k))
        if (const auto key = hitTestPianoKey (local); key >= 0)
        {
            if (k != kind::quantizer)
                return key + firstNoteKeyControl (k);
            const auto root = (int) std::lround (module.values[0]);
            // Key controls count from the root, not from C. With root 5, key 2 gives -3, which
            // wraps to 9 and so to control 15. The added 12 is needed because the remainder of a
            // negative number is negative in C++.
            return ((key - root) % pianoKeys + pianoKeys) % pianoKeys + firstKeyControl;
        }
    if (k == kind::springReverb && containsHalfOpen (getSpringReverbBadgeBounds(), local))
        return springReverbBadgeControl;
    if (isPadsKind (k))
        return padUnderNoteLabel (module, local);
    if (const auto sync = syncControlIndex (k); sync >= 0)
    {
        if (k != kind::decimator && containsHalfOpen (getKnobModBadgeBounds (k), local))
            return sync;
        // The first knob's cell stands for two parameters: control 0 while sync is off, and the
        // one right after the sync switch while it is on.
        if (containsHalfOpen (getFirstKnobCellBounds (k), local))
            return module.values[(size_t) sync] > 0.5f ? sync + 1 : 0;
    }
    return std::nullopt;
}

// Keeps the twelve key controls out of the rectangle search, since the keyboard test alone decides
// them: 6 to 17, or 7 to 18 for Random Notes.
bool isSkippedNoteKey (Kind k, int control)
{
    const auto first = firstNoteKeyControl (k);
    return isNoteKeyKind (k) && control >= first && control < first + pianoKeys;
}

bool isStepSequencerStepControl (Kind k, int control)
{
    // Both ranges include their last index: 8 gates and 24 values.
    return k == kind::stepSequencer
           && ((control >= stepGatesFirst && control <= stepGatesLast)
               || (control >= stepValuesFirst && control <= stepValuesLast));
}

juce::Rectangle<float> discreteChoiceWidget (const ModuleRecord& module, int control)
{
    // A resized panel keeps its value strips with its controls.
    if (faceOf (module.kind).resizedValue != nullptr)
        return controlValueBounds (module, control);
    return getControlInteractionBounds (module.kind, control, module.buttons);
}

int rectangleControlAt (const DocumentState& state, const ModuleRecord& module, juce::Point<float> local,
                        int count, const ControlConditions& conditions)
{
    const auto k = module.kind;
    // Where rectangles overlap, the lowest index wins. A control that is skipped, hidden or
    // disabled does not block a later one at the same place.
    for (int control = 0; control < count; ++control)
    {
        if (isSkippedNoteKey (k, control) || ! isControlShown (state, module, control)
            || ! isControlEnabled (state, module, control, conditions)
            || ! controlBounds (module, control).contains (local))
            continue;
        // A point inside the control but on none of its segments is no hit, and the search moves
        // on.
        if (isSegmentedChoice (k, control) && hitTestChoiceSegment (k, control, local) < 0)
            continue;
        // Step controls come first in this test so that their whole rectangle counts, even if they
        // are discrete choices.
        if (isStepSequencerStepControl (k, control) || ! isDiscreteChoiceControl (k, control)
            || discreteChoiceWidget (module, control).contains (local))
            return control;
    }
    return -1;
}
} // namespace

int32_t moduleIdContaining (const Patch& patch, juce::Point<float> canvasPoint)
{
    // Walks the list backwards because later modules lie on top.
    for (auto it = patch.modules.rbegin(); it != patch.modules.rend(); ++it)
        if (moduleContainsCanvasPoint (*it, canvasPoint))
            return it->id;
    return 0;
}

int controlIndexAt (const DocumentState& state, const ModuleRecord& module, juce::Point<float> local,
                    const ControlConditions& conditions)
{
    if (module.bypassed || module.minimized)
        return -1;
    if (const auto special = kindSpecificControlAt (module, local))
        return *special;

    const auto* descriptor = getModuleDescriptor (module);
    // A module without a descriptor gets a count of 0, so both searches below find nothing.
    const auto count = descriptor == nullptr ? 0 : (int) descriptor->parameters.size();
    // Captions are tried for all controls before any rectangle, so a caption wins over a control
    // whose rectangle also covers the point.
    for (int control = 0; control < count; ++control)
        if (isControlShown (state, module, control) && isControlEnabled (state, module, control, conditions)
            && hitTestOptionLabel (module.kind, control, local) >= 0)
            return control;

    // Only hits from the rectangle search are mapped by `editedParameter`, which also receives the
    // -1 of a miss.
    return editedParameter (module, rectangleControlAt (state, module, local, count, conditions));
}
} // namespace nodewharf
