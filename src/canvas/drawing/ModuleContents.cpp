/*
 * Paints one module from back to front in its own units, after moving, scaling and clipping the
 * context, so later steps lie over earlier ones. The face body can also be painted alone: it draws
 * the display's ground, then passes a context filled from the paint state to the kind's face
 * painter, and falls back to taps, meters or a level bar. Both functions restore the graphics
 * state when they return. The paint state must carry a snapshot whenever the body of a module that
 * is not bypassed is painted.
 */
#include "canvas/drawing/ModuleContents.h"

#include "canvas/drawing/FaceElements.h"
#include "canvas/drawing/ModuleControls.h"
#include "canvas/drawing/ModuleFrame.h"
#include "canvas/drawing/ModuleSockets.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/DelayIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/FaceCaches.h"
#include "faces/FaceDispatch.h"
#include "faces/KindFace.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include "framework/lookandfeel/TorvelTypefaces.h"
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

const juce::Colour muted = ui::palette::disabledCross;
const juce::Colour track = ui::palette::tabFill;
const juce::Colour filterDisplayFill = ui::palette::filterDisplayFill;
const juce::Colour displayFill = ui::palette::displayFill;

bool hasFilterModeRow (Kind k)
{
    return isKindOneOf (k, { kind::filter, kind::ironFilter, kind::ladderFilter, kind::wakeFilter });
}

/** The BBD Echo's taps, each lower by the feedback. */
void paintDelayTaps (juce::Graphics& g, Rect inner, juce::Colour accent, float feedback)
{
    const auto r = inner.reduced (10.0f, 4.0f);
    g.setColour (track);
    g.fillRect (Rect (r.getX(), r.getBottom(), r.getWidth(), 1.0f));
    for (int i = 0; i < 8; ++i)
    {
        // The height is the feedback to the power of the tap's number: at 0.5 the taps stand at 1,
        // 1/2, 1/4 and so on down to 1/128. The first tap is full height even at zero feedback,
        // and the clamp keeps a live value above 1 from growing out of the display.
        const float height = r.getHeight() * std::pow (juce::jlimit (0.0f, 1.0f, feedback), (float) i);
        g.setColour (accent.withAlpha (i == 0 ? 0.45f : 0.9f));
        g.fillRect (Rect (r.getX() + r.getWidth() * (float) i / 8.0f, r.getBottom() - height, 3.0f, height));
    }
}

/** The Feedback and Digital Delays' left and right level meters. */
void paintDelayMeters (juce::Graphics& g, Rect inner, juce::Colour accent, float left, float right)
{
    const auto r = inner.reduced (4.0f, 0.0f);
    for (int side = 0; side < 2; ++side)
    {
        // The rows start 14 above and 2 below the centre and are 12 high, so the pair sits evenly
        // around the middle with a gap of 4.
        const float y = r.getCentreY() - 14.0f + 16.0f * (float) side;
        g.setColour (panelColour::dimText);
        g.setFont (torvel::makeEmbeddedFont (9.0f, juce::Font::plain));
        g.drawText (side == 0 ? "L" : "R", Rect (r.getX(), y, 12.0f, 12.0f), juce::Justification::centredLeft,
                    false);
        const Rect trackArea (r.getX() + 19.0f, y + 3.0f, r.getWidth() - 27.0f, 6.0f);
        g.setColour (track);
        g.fillRoundedRectangle (trackArea, 2.0f);
        g.setColour (accent);
        g.fillRoundedRectangle (
            trackArea.withWidth (trackArea.getWidth() * meterFraction (side == 0 ? left : right)), 2.0f);
    }
}

/** The wave pictures' grid: three dotted columns and a line across the middle of the picture's area, which
    lies `inset` in from the display's sides. */
void paintDottedGrid (juce::Graphics& g, Rect surface, float inset)
{
    g.setColour (ui::palette::displayGrid);
    for (int i = 1; i <= 3; ++i)
    {
        // The columns divide the full surface, not the inset area; rounding keeps their one-unit
        // dots and the line from straddling two columns or rows of units.
        const float x = std::round (surface.getX() + surface.getWidth() * (float) i / 4.0f);
        for (float y = surface.getY() + 7.0f; y < surface.getBottom() - 4.0f; y += 8.0f)
            g.fillRect (Rect (x, y, 1.0f, 1.0f));
    }
    const auto across = surface.reduced (inset, 0.0f);
    g.fillRect (Rect (across.getX(), std::round (across.getCentreY()), across.getWidth(), 1.0f));
}

/** The level bar of the kinds without a display of their own: 22 segments lit by the left level. */
void paintLevelBar (juce::Graphics& g, Rect inner, juce::Colour accent, float level)
{
    const float fraction = meterFraction (level);
    // Rounding up lights one segment for the smallest sound: a fraction of 0.01 gives 1, 0.5 gives
    // 11. Silence lights none.
    const int lit = fraction > 0.0f ? (int) std::ceil (22.0f * fraction) : 0;
    for (int i = 0; i < 22; ++i)
    {
        g.setColour (i < lit ? accent : accent.withAlpha (0.12f));
        g.fillRect (Rect (inner.getX() + inner.getWidth() * (float) i / 22.0f, inner.getY() + 8.0f,
                          std::max (2.0f, inner.getWidth() / 22.0f - 3.0f), inner.getHeight() - 16.0f));
    }
}
} // namespace

void paintModuleFaceBody (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                          juce::Rectangle<float> surface)
{
    if (surface.getWidth() <= 0.0f || surface.getHeight() <= 0.0f
        || ! isAreaVisible (g, state, surface.expanded (1.0f)))
        return;
    // A record without a descriptor still gets its display, in the fallback colour.
    const auto* d = getModuleDescriptor (module);
    const auto accent = d != nullptr ? juce::Colour (d->colour) : ui::palette::unknownModule;

    g.setColour (hasFilterModeRow (module.kind) ? filterDisplayFill : displayFill);
    g.fillRoundedRectangle (surface, 4.0f);
    g.setColour ((module.bypassed ? muted : accent).withAlpha (0.28f));
    ui::fillRoundedRectangleOutline (g, surface, 4.0f, 1.0f);

    if (module.bypassed)
    {
        g.setColour (muted.withAlpha (0.45f));
        const float y = surface.getCentreY();
        // The two lines stop 35 short of the centre to leave room for the word. On a surface from
        // 0 to 200 they run from 12 to 65 and from 135 to 188.
        g.fillRect (
            Rect (surface.getX() + 12.0f, y, surface.getCentreX() - 35.0f - surface.getX() - 12.0f, 1.0f));
        g.fillRect (Rect (surface.getCentreX() + 35.0f, y,
                          surface.getRight() - 12.0f - surface.getCentreX() - 35.0f, 1.0f));
        g.setColour (panelColour::dimText);
        g.setFont (torvel::makeEmbeddedFont (9.0f, juce::Font::plain));
        g.drawText ("BYPASSED", surface, juce::Justification::centred, false);
        // A bypassed module ends here, before the snapshot is read or a face painter runs.
        return;
    }

    if (faceOf (module.kind).dottedGrid)
        paintDottedGrid (g, surface, hasRoundedDisplayClip (module.kind) ? 0.5f : 4.0f);

    juce::Graphics::ScopedSaveState clipped (g);
    // Holds the face painter and the fallback displays 2 units inside the surface, so they can't
    // cover the outline. The grid above is painted before this clip.
    g.reduceClipRegion (surface.reduced (2.0f).getSmallestIntegerContainer());
    FaceContext face { module, *state.snapshot, state.liveDisplay, -1.0f, 1.0f, state.patchedInputs };
    face.flashedParameter = state.flashedParameter;
    face.sampleRate = state.sampleRate;
    face.analysers = state.analysers;
    face.curveBeingDrawn = state.curveBeingDrawn;
    face.hoverPoint = state.hoverPoint;
    face.pressedControl = state.pressedControl;
    face.economy = state.economy;
    face.caches = state.caches;
    face.grains = state.grains;
    face.wavetables = state.wavetables;
    face.labelMode = state.labelStyle;
    face.mpeOff = state.mpeOff;
    // The scratch image is lent only in economy mode and only if the state has caches; otherwise
    // the field keeps its default, so a painter can't count on it.
    if (state.economy && state.caches != nullptr)
        face.scratchImage = &state.caches->scratchImage();
    // A face that paints its display among its elements leaves the body to them.
    if (const auto& kindFace = faceOf (module.kind);
        paintFaceBody (g, face) || kindFace.pictureAmongElements || kindFace.ownsBody)
        return;

    // Reached only when the face painter ran and returned false and the kind claims neither its
    // elements nor its body as the display.
    const auto inner = surface.reduced (7.0f, 6.0f);
    const bool live = state.hasLiveData (module);
    const auto& s = *state.snapshot;
    switch (module.kind)
    {
        case kind::bbdEcho:
            // While live data exists the taps follow the feedback in the snapshot, which can
            // differ from the stored value used otherwise.
            paintDelayTaps (g, inner, accent,
                            live ? s.stepValues[bbdEchoModule::feedbackShown]
                                 : module.values[bbdEchoModule::feedback]);
            break;
        case kind::feedbackDelay:
        case kind::digitalDelay:
            // Without live data the display stays empty. The Feedback Delay also needs its shown
            // level above zero, a test the Digital Delay skips.
            if (live
                && (module.kind == kind::digitalDelay
                    || s.stepValues[feedbackDelayModule::levelShown] > 0.0f))
                paintDelayMeters (g, inner, accent, s.rmsLeft, s.rmsRight);
            break;
        default:
            paintLevelBar (g, inner, accent, live ? s.peakLeft : 0.0f);
            break;
    }
}

void paintModuleContents (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                          juce::Point<float> origin)
{
    const auto* d = getModuleDescriptor (module);
    if (d == nullptr)
        return;
    juce::Graphics::ScopedSaveState saved (g);
    const float scale = moduleScaleForKind (module.kind);
    // Scales first, then moves, so the origin itself is not scaled: with a scale of 2 and an
    // origin of (100, 50), module point (10, 10) lands on (120, 70).
    g.addTransform (juce::AffineTransform::scale (scale).translated (origin));
    // Both clips come after the transform, so their areas are in module units. An empty clip ends
    // the painting early.
    if (state.clipAreas != nullptr && ! g.reduceClipRegion (*state.clipAreas))
        return;
    if (state.limit && ! g.reduceClipRegion (state.limit->getSmallestIntegerContainer()))
        return;

    // A caller that has already put the frame down sets this flag, and the rest is painted over
    // it.
    if (! state.frameAlreadyDrawn)
        paintModuleFrame (g, module, state);
    paintModuleHeader (g, module, state);
    if (! module.minimized)
    {
        const auto layout = getSocketLayout (module);
        // Kinds with a body of their own skip the shared display; their elements and controls
        // still follow.
        if (! hasOwnFaceBody (module))
            paintModuleFaceBody (g, module, state,
                                 getDisplayBounds (module.kind, layout.channelCount, module.buttons));
        paintFaceElements (g, module, state);
        paintModuleControls (g, module, state);
        if (! d->parameters.empty())
            paintControlMarks (g, module, state);
    }
    paintModuleFooter (g, module, state);
    // Sockets take two passes, so what the second draws lies over the whole of the first, not just
    // over its own socket.
    paintModuleSockets (g, module, state, false);
    paintModuleSockets (g, module, state, true);
    if (state.selected)
        paintSelectionOutline (g, module, state);
}
} // namespace nodewharf
