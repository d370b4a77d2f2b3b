/*
 * Turns the difference between two display snapshots of one module into the rectangles of its face
 * to draw again. The entry point turns away modules that repaint nothing, adds the display on a
 * spectrum change, then asks the kind's rule, found in its face or in the switch here. The rule's
 * answer decides whether the controls of patched modulation inputs are looked at too. Nothing is
 * kept between calls: earlier state comes in through the previous snapshot and the context.
 */
#include "canvas/display/FaceRepaintRegions.h"

#include "canvas/display/LiveFaceValues.h"
#include "faces/KindFace.h"

#include "canvas/ControlGeometry.h"
#include "catalogue/KindTraits.h"
#include "document/RecordHelpers.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SequencerAreas.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// Bit n of the mask stands for input n. The range test comes first because shifting a 32-bit value
// by 32 or more, or by a negative count, is undefined.
bool isPatched (uint32_t mask, int input)
{
    return input >= 0 && input < 32 && ((mask >> input) & 1u) != 0;
}

// Eight cells to a row, with gaps of 4 across and 5 down: step 10 is column 2 of row 1, so its
// cell starts at x 115, y 148.
Rect stepSequencerCell (int step)
{
    return { 12.0f + 51.5f * (float) (step % 8), 100.0f + 48.0f * (float) (step / 8), 47.5f, 43.0f };
}

/** The kind's own rows; false for the rows that skip the live-modulation tail. */
bool addKindRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                     const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    // A rule in the kind's face replaces the switch below, and is the one way this function can
    // return false.
    if (const auto rule = faceOf (m.kind).addRepaintRegions)
        return rule (m, prev, cur, c, out);
    const auto display = getDisplayBounds (m.kind, 2, 4);
    switch (m.kind)
    {
        case kind::stepSequencer:
        {
            // Each snapshot is read with the transport state of its own frame.
            const int before = clockedStepShown (m, prev, c.wasTransportRunning, c.patchedInputs);
            const int now = clockedStepShown (m, cur, c.transportRunning, c.patchedInputs);
            // Both cells are needed, the old one to lose its mark and the new one to gain it. A
            // step outside 0 to 31 adds no cell.
            if (before != now)
                for (const int step : { before, now })
                    if (step >= 0 && step < 32)
                        out.add (stepSequencerCell (step));
            return true;
        }
        case kind::oscillator:
            if (prev.position != cur.position || liveInputChanged (prev, cur, c, 2))
                out.add (display);
            return true;
        case kind::noise:
        case kind::simpleOscillator:
            if (prev.position != cur.position)
                out.add (display);
            return true;
        case kind::adsr:
            if (c.envelopeChanged || c.live != c.wasLive)
                out.add (display);
            return true;
        case kind::audioInput:
            // Comparing lit steps rather than peaks skips moves that would not show: 0.5 and 0.52
            // both light 20 steps.
            if (levelToLedSteps (prev.peakLeft) != levelToLedSteps (cur.peakLeft))
                out.add (display);
            return true;
        case kind::feedbackDelay:
        case kind::digitalDelay:
            if (c.live != c.wasLive || prev.peakLeft != cur.peakLeft || prev.peakRight != cur.peakRight)
                out.add (display);
            return true;
        case kind::roomReverb:
            // Adds no region itself, but true still lets the modulation inputs be checked.
            return true;
        case kind::patternBuilder:
        {
            const int before = clockedStepShown (m, prev, c.wasTransportRunning, c.patchedInputs);
            const int now = clockedStepShown (m, cur, c.transportRunning, c.patchedInputs);
            if (before != now)
                for (const int step : { before, now })
                    if (step >= 0)
                    {
                        // The strip leaves out 15 units at the column's top and 22 at its bottom:
                        // a column 100 high gives a strip 63 high.
                        const auto column = getPatternStepBounds (step);
                        out.add ({ column.getX(), column.getY() + 15.0f, column.getWidth(),
                                   std::max (0.0f, std::max (0.0f, column.getHeight() - 15.0f) - 22.0f) });
                    }
            return true;
        }
        default:
            out.add (getDisplayBounds (m.kind, baseInputCount (m.kind) + m.extraInputs, m.buttons));
            return true;
    }
}
} // namespace

RepaintRegions faceRepaintRegions (const ModuleRecord& module, const ModuleDisplaySnapshot& previous,
                                   const ModuleDisplaySnapshot& current, const RepaintContext& context)
{
    RepaintRegions out;
    if (module.bypassed || module.minimized || module.kind == kind::externalModule)
        return out;
    if (context.spectrumChanged)
        out.add (getDisplayBounds (module.kind));
    if (! addKindRegions (module, previous, current, context, out))
        return out;

    // A patched modulation input repaints the control it drives while its live value moves.
    const auto* d = getModuleDescriptor (module);
    if (d == nullptr)
        return out;
    for (int k = 0; k < (int) d->inputs.size() && k < 32; ++k)
    {
        // A negative target means the input drives no control; the face's own repaint input is
        // passed over as well.
        const int target = d->inputs[(size_t) k].modulatedParameter;
        if (target < 0 || ! isPatched (context.patchedInputs, k) || k == faceOf (module.kind).ownRepaintInput)
            continue;
        if (liveInputChanged (previous, current, context, k))
            out.add (getControlBounds (module.kind, target, 32, 4, 0));
    }
    return out;
}
} // namespace nodewharf
