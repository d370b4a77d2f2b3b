#include "faces/ReverbFaces.h"

#include "catalogue/entries/ReverbIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/FaceContext.h"
#include "faces/FaceRepaint.h"
#include "faces/ModulePaintState.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

/** Points across each half of the swell. */
constexpr int halfPoints = 96;
/** The Hall Reverb's display is the standard one of this height. */
constexpr float hallDisplayHeight = 110.0f;

bool isPatched (uint32_t mask, int input)
{
    return ((mask >> input) & 1u) != 0;
}

Rect hallReverbDisplay (Kind k, int, int)
{
    return getStandardDisplayBounds (k, hallDisplayHeight);
}

void paintHallReverbFace (juce::Graphics& g, const FaceContext& face)
{
    const auto& m = face.module;
    const auto* d = getModuleDescriptor (m);
    // The tail keeps the frame's inset and a margin of its own.
    const auto area = getDisplayBounds (m.kind).reduced (7.0f, 6.0f).reduced (13.0f, 9.0f);
    const bool live = face.hasLiveData();
    paintHallReverbDisplay (g, area, d != nullptr ? juce::Colour (d->colour) : ui::palette::unknownModule, m,
                            hallReverbLevel (m, face.snapshot, live, face.patchedInputs),
                            isHallReverbReversed (m, face.snapshot, live, face.patchedInputs));
}

bool addHallReverbRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                           const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    using namespace hallReverbModule;
    const auto display = getDisplayBounds (m.kind, 2, 4);
    if (isHallReverbReversed (m, prev, c.live, c.patchedInputs)
        != isHallReverbReversed (m, cur, c.live, c.patchedInputs))
    {
        out.add (display);
        out.add (getControlBounds (m.kind, reverseTime, 32, 4, 0));
    }
    else if (c.isPatched (mixCv) && liveInputChanged (prev, cur, c, mixCv))
    {
        out.add (display);
    }
    return true;
}

bool isHallReverbControlEnabled (const ModuleRecord& m, int control, const ModuleDisplaySnapshot* live,
                                 uint32_t patched)
{
    using namespace hallReverbModule;
    // Reverse time matters while the reverb plays reversed, by its switch or its live input.
    return control != reverseTime || m.values[direction] > 0.5f
           || (live != nullptr && isHallReverbReversed (m, *live, true, patched));
}

int hallReverbPictureState (const ModuleRecord& m, const ModulePaintState& state)
{
    using namespace hallReverbModule;
    // The direction switch lights while the reverb plays reversed.
    if (m.minimized || m.bypassed)
        return 0;
    return m.values[direction] > 0.5f
                   || (state.hasLiveData (m) && state.isPatched (reverseIn)
                       && state.snapshot->inputValues[reverseIn] > 0.5f)
               ? 1
               : 0;
}
} // namespace

const KindFace reverbFaces::hallReverb = []
{
    KindFace face;
    face.knobColumns = 4;
    face.display = hallReverbDisplay;
    face.paintBody = paintHallReverbFace;
    face.pictureState = hallReverbPictureState;
    face.addRepaintRegions = addHallReverbRegions;
    face.ownRepaintInput = hallReverbModule::reverseIn;
    face.isControlEnabled = isHallReverbControlEnabled;
    return face;
}();

bool isHallReverbReversed (const ModuleRecord& module, const ModuleDisplaySnapshot& block, bool live,
                           uint32_t patchedInputs)
{
    using namespace hallReverbModule;
    return module.values[direction] > 0.5f
           || (live && block.moduleId != 0 && isPatched (patchedInputs, reverseIn)
               && block.stepValues[reverseShown] > 0.5f);
}

float hallReverbLevel (const ModuleRecord& module, const ModuleDisplaySnapshot& block, bool live,
                       uint32_t patchedInputs)
{
    using namespace hallReverbModule;
    return live && block.moduleId != 0 && isPatched (patchedInputs, mixCv) ? block.stepValues[mixShown]
                                                                           : module.values[mix];
}

void paintHallReverbDisplay (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c,
                             const ModuleRecord& module, float level, bool reverse)
{
    using namespace hallReverbModule;
    const auto unit = [&module] (int n)
    { return getParameterSpec (module.kind, n).convertTo0to1 (module.values[(size_t) n]); };
    const float x0 = r.getX(), x1 = r.getRight(), cy = r.getCentreY(), h = r.getHeight();

    g.setColour (c.withAlpha ((juce::uint8) 0x33));
    g.fillRect (juce::Rectangle<float> (x0, std::round (cy), x1 - x0, 1.0f));

    if (level > 0.0f)
    {
        const float s = module.values[size];
        const float k = reverse ? 5.5f - 3.2f * unit (decay) : 3.6f;
        const float b = 0.24f * s + 0.045f;
        const float a = std::min (1.0f / k, b);
        const float norm = std::exp (-k * a) * (a / b);
        const float u = std::sqrt (level) * 0.48f * h;
        const float m = x0 + std::sqrt (unit (preDelay)) * 0.28f * r.getWidth();
        const float span = (x1 - m) * (0.78f * (reverse ? unit (reverseTime) : unit (decay)) + 0.22f);
        const float damp = -(9.0f * module.values[damping] + 1.0f);

        juce::Path outer, inner;
        for (int i = 0; i <= 2 * halfPoints; ++i)
        {
            const bool upper = i <= halfPoints;
            const float p = (float) (upper ? i : 2 * halfPoints - i) / (float) halfPoints;
            const float at = reverse ? 1.0f - p : p;
            const float env =
                std::exp (-k * at) * std::min (at / b, 1.0f) * std::min (12.0f * (1.0f - at), 1.0f) / norm;
            const float phase = (70.0f - 30.0f * s) * at + (upper ? 0.0f : 1.7f);
            const float y =
                (0.2f * module.values[modulation] * std::sin (phase) + 0.8f) * (upper ? -u : u) * env;
            const float x = m + p * span;
            const juce::Point<float> pa { x, cy + y };
            const juce::Point<float> pb {
                x, cy + std::exp (damp * at) * (0.92f - 0.3f * module.values[damping]) * y
            };
            if (i == 0)
            {
                outer.startNewSubPath (pa);
                inner.startNewSubPath (pb);
            }
            else
            {
                outer.lineTo (pa);
                inner.lineTo (pb);
            }
        }
        outer.closeSubPath();
        inner.closeSubPath();
        g.setColour (c.withAlpha ((juce::uint8) 0x38));
        g.fillPath (outer);
        g.setColour (c.withAlpha ((juce::uint8) 0x52));
        g.fillPath (inner);
        g.setColour (c.withAlpha ((juce::uint8) 0xEB));
        g.strokePath (outer, juce::PathStrokeType (1.35f));
    }

    const float d = 0.42f * h * (1.0f - level);
    g.setColour (c.withAlpha ((juce::uint8) 0xB2));
    g.drawLine (x0, cy - d, x0, cy + d, 1.5f);
}
} // namespace nodewharf
