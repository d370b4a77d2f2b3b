/*
 * Paints the displays of the reverb modules and works out, from two successive snapshots, which
 * areas must be painted again. The KindFace constants tie these free functions together: a body
 * painter fed by a FaceContext and, for faces that follow live data, a region function that
 * compares the previous and current ModuleDisplaySnapshot. A module's stored value is the default,
 * and a live one replaces it while data is live and the matching input is patched. A painter and
 * its region function have to follow the same values, or a change stays unseen until something
 * else repaints the face. The spring painter also keeps paths between frames in a SpringFaceCache
 * found by module id.
 */
#include "faces/ReverbFaces.h"

#include "catalogue/entries/ReverbIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/EffectTraces.h"
#include "faces/FaceCaches.h"
#include "faces/FaceContext.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/ModulePaintState.h"
#include "faces/ResonatorPicture.h"
#include "faces/RoomReverbPicture.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "kit/painting/EditorPalette.h"

#include <algorithm>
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

// Bit n of the mask stands for input n, so mask 5 (binary 101) means inputs 0 and 2 are patched.
// The input must lie in 0..31, since a wider or negative shift is undefined.
bool isPatched (uint32_t mask, int input)
{
    return ((mask >> input) & 1u) != 0;
}

Rect hallReverbDisplay (Kind k, int, int)
{
    return getStandardDisplayBounds (k, hallDisplayHeight);
}

// Level and direction are resolved here, so paintHallReverbDisplay needs no snapshot and can draw
// from plain values. A module without a descriptor still gets a picture, in the unknown-module
// colour.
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

// A change of direction mirrors the tail and also switches the Reverse time control between
// enabled and disabled, so both areas are added. A moving mix input alters only the tail and the
// level marker, so the display is enough.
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

// Controls other than Reverse time are always enabled. With a null `live` the direction switch
// alone decides; a non-null pointer counts as live data, hence the `true` handed on.
bool isHallReverbControlEnabled (const ModuleRecord& m, int control, const ModuleDisplaySnapshot* live,
                                 uint32_t patched)
{
    using namespace hallReverbModule;
    // Reverse time matters while the reverb plays reversed, by its switch or its live input.
    return control != reverseTime || m.values[direction] > 0.5f
           || (live != nullptr && isHallReverbReversed (m, *live, true, patched));
}

// Returns 1 for lit and 0 for unlit; a minimized or bypassed module is always 0. The order of the
// tests matters: the snapshot pointer is read only after hasLiveData has agreed.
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

// The Spring Reverb's tank.
constexpr float springInset = 12.0f, springTopInset = 10.0f;
// Taken from the cache so that a spring index can't run past its arrays. Raising it also makes the
// painter and addSpringRegions read more entries of channelMeters.
constexpr int maxSprings = SpringFaceCache::maxSprings;
constexpr float anchorWidth = 12.0f, anchorHalfHeight = 7.0f, anchorCorner = 2.0f, boltDiameter = 4.0f;
constexpr float coilRadius = 1.8f, coilEndGap = 5.0f, coilStart = 2.5f, springStroke = 1.3f;
constexpr int pointsPerCoil = 12;
using namespace ui::facePalette::reverbFaces;
const juce::Colour& guideColour = ui::palette::dimText;
const juce::Colour& excitedSpring = ui::palette::accent;
constexpr juce::uint8 guideAlpha = 31;

struct SpringGeometry
{
    Rect display;
    float areaW = 0.0f, areaH = 0.0f, length = 0.0f, startX = 0.0f;
    int count = 1;
};

// The one source of the tank's layout, used for painting and for getSpringBounds. The count is
// held to at least 1 because the painter divides the height by it, and to at most maxSprings
// because it indexes the cache. A length value of 8 gives 0.42 of the inner width, and 40 gives
// 0.92.
SpringGeometry springGeometry (const ModuleRecord& module)
{
    using namespace springReverbModule;
    SpringGeometry s;
    s.display = getDisplayBounds (kind::springReverb);
    s.areaW = std::max (0.0f, s.display.getWidth() - 2.0f * springInset);
    s.areaH = std::max (0.0f, s.display.getHeight() - 2.0f * springTopInset);
    // The length moves the springs linearly about 42 % of the width.
    s.length = ((module.values[length] - 8.0f) * 0.5f / 32.0f + 0.42f) * s.areaW;
    // Half of the unused width goes to each side, which keeps the springs centred as their length
    // changes.
    s.startX = s.display.getX() + springInset + (s.areaW - s.length) / 2.0f;
    s.count = juce::jlimit (1, maxSprings, juce::roundToInt (module.values[springs]));
    return s;
}

// Builds one coil around y = 0, starting at x = 0, so the same path can be placed for each spring
// by a transform. The sine gives the height while the cosine swings x by 1.8 either way, which
// turns a plain wave into loops. The last turn ends at length - 0.7, and a short line closes the
// gap to the anchor. `coils` must be at least 1: zero would make `f` 0/0.
juce::Path buildSpringCoil (float length, float amplitude, int coils)
{
    juce::Path coil;
    coil.startNewSubPath (0.0f, 0.0f);
    const int points = pointsPerCoil * coils;
    for (int k = 0; k <= points; ++k)
    {
        const float f = (float) k / (float) points;
        const float a = (float) coils * f * juce::MathConstants<float>::twoPi;
        coil.lineTo (coilRadius * std::cos (a) + (length - coilEndGap) * f + coilStart,
                     amplitude * std::sin (a));
    }
    coil.lineTo (length, 0.0f);
    return coil;
}

void paintSpringReverbFace (juce::Graphics& g, const FaceContext& face)
{
    using namespace springReverbModule;
    const auto& m = face.module;
    const auto s = springGeometry (m);
    const bool live = face.hasLiveData();
    const float dispersionValue = live && face.isPatched (dispersionCv)
                                      ? face.snapshot.stepValues[dispersionShown]
                                      : m.values[dispersion];
    const float dampingValue =
        live && face.isPatched (dampingCv) ? face.snapshot.stepValues[dampingShown] : m.values[damping];
    const bool excited = springsExcited (face.snapshot, m, live);
    const float rowHeight = s.areaH / (float) s.count;
    // Dispersion 0 gives 14 coils, 0.5 gives 27 and 1 gives 40.
    const int coils = juce::roundToInt (26.0f * dispersionValue + 14.0f);
    // The row limit takes over only at six springs: 0.35 / 6 is about 0.058 of the height, below
    // 0.06, while five springs would allow 0.07. Even at the largest wobble, 1.35, the coil
    // reaches 0.47 of a row from its centre and so stays in its own row.
    const float amplitude = std::min (0.06f * s.areaH, 0.35f * rowHeight);
    const auto alpha = juce::jlimit (0.0f, 1.0f, 1.0f - 0.65f * dampingValue);
    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // Without a cache store the coil is built into this local object and lost after the paint; the
    // springs are then stroked directly.
    SpringFaceCache temporary;
    auto* cache = face.caches != nullptr ? &face.caches->of<SpringFaceCache> (m.id) : nullptr;
    auto& c = cache != nullptr ? *cache : temporary;
    // The coil depends on these three values alone. Rebuilding it must also invalidate the
    // strokes, since their own checks cover only position and wobble and would keep the outline of
    // the old coil.
    if (c.length != s.length || c.amplitude != amplitude || c.coils != coils)
    {
        c.spring = buildSpringCoil (s.length, amplitude, coils);
        c.length = s.length;
        c.amplitude = amplitude;
        c.coils = coils;
        c.strokeValid.fill (false);
    }
    else if (c.pixelScale != pixelScale)
    {
        // The coil itself holds for any scale, but the outlines were made with an accuracy set by
        // the pixel scale, so only they are discarded.
        c.strokeValid.fill (false);
    }
    const juce::PathStrokeType stroke (springStroke, juce::PathStrokeType::mitered);

    for (int i = 0; i < s.count; ++i)
    {
        const auto n = (size_t) i;
        const float y = s.display.getY() + springTopInset + ((float) i + 0.5f) * rowHeight;
        // Clamped because it serves as a blend proportion and drives the wobble.
        const float excitation = excited ? juce::jlimit (0.0f, 1.0f, face.snapshot.channelMeters[n]) : 0.0f;
        g.setColour (guideColour.withAlpha (guideAlpha));
        g.fillRect (Rect (s.display.getX() + springInset, y, s.areaW, 1.0f));
        // The anchors sit just outside the coil's two ends: the left one ends at startX and the
        // right one begins at startX + length.
        for (const float anchorX : { s.startX - anchorWidth, s.startX + s.length })
        {
            g.setColour (anchorColour);
            g.fillRoundedRectangle (
                Rect (anchorX, y - anchorHalfHeight, anchorWidth, 2.0f * anchorHalfHeight), anchorCorner);
            g.setColour (boltColour);
            g.fillEllipse (Rect (anchorX + 4.0f, y - 2.0f, boltDiameter, boltDiameter));
        }
        // Dispersion tints the spring by a quarter at most, so the excitation colour still shows.
        // Colour and alpha are applied when filling, so changing them needs no new outline.
        const auto colour = restingSpring.interpolatedWith (excitedSpring, excitation)
                                .interpolatedWith (dispersedSpring, dispersionValue * 0.25f);
        g.setColour (colour.withAlpha (alpha));
        // An excited spring wobbles.
        const float wobble = 1.0f + 0.35f * excitation * std::cos (24.0f * (1.0f - excitation));
        // Scales before moving, so the wobble stretches the coil about its own centre line and not
        // about the top of the panel. At rest the factor is exactly 1, which lets the stored
        // outline match again on the next frame.
        const auto placed = juce::AffineTransform::scale (1.0f, wobble).translated (s.startX, y);
        if (cache == nullptr)
        {
            g.strokePath (c.spring, stroke, placed);
            continue;
        }
        // Springs at rest are filled from the outlines they were stroked into.
        if (! c.strokeValid[n] || c.strokeX[n] != s.startX || c.strokeY[n] != y
            || c.strokeScaleY[n] != wobble)
        {
            stroke.createStrokedPath (c.strokes[n], c.spring, placed, pixelScale);
            c.strokeX[n] = s.startX;
            c.strokeY[n] = y;
            c.strokeScaleY[n] = wobble;
            c.strokeValid[n] = true;
        }
        if (! g.isClipEmpty() && ! c.strokes[n].isEmpty())
            g.fillPath (c.strokes[n]);
    }
    c.pixelScale = pixelScale;
}

// Each snapshot is judged with the live state of its own frame, so the moment the springs start or
// stop counts as movement. Meters are compared only while the springs are excited, and all
// maxSprings of them, including those beyond the shown count.
bool addSpringRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                       const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    using namespace springReverbModule;
    // Still springs stay still, whatever is left in the block's other values.
    const bool moved =
        springsExcited (prev, m, c.wasLive) != springsExcited (cur, m, c.live)
        || (springsExcited (cur, m, c.live)
            && ! std::equal (prev.channelMeters.begin(), prev.channelMeters.begin() + maxSprings,
                             cur.channelMeters.begin()));
    if (liveStateChanged (prev, cur, c) || (c.live && moved)
        || (c.isPatched (dispersionCv) && liveInputChanged (prev, cur, c, dispersionShown))
        || (c.isPatched (dampingCv) && liveInputChanged (prev, cur, c, dampingShown)))
        out.add (getDisplayBounds (m.kind));
    return true;
}
} // namespace

namespace
{
/** The material picture keeps clear of the display's rounded frame. */
constexpr float resonatorInsetX = 2.0f, resonatorInsetY = 4.0f;

void paintResonatorFace (juce::Graphics& g, const FaceContext& face)
{
    paintResonatorMaterial (g, getDisplayBounds (kind::resonator).reduced (resonatorInsetX, resonatorInsetY),
                            face.module, face.snapshot, face.hasLiveData());
}

// A change in any input value repaints the whole display while live, whether or not that input is
// patched.
bool addResonatorRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                          const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    if (liveStateChanged (prev, cur, c) || (c.live && prev.inputValues != cur.inputValues))
        out.add (getDisplayBounds (m.kind));
    return true;
}
} // namespace

// Uses the painter's own geometry, so the result follows the length setting. The anchors extend 12
// units beyond it on either side.
juce::Rectangle<float> getSpringBounds (const ModuleRecord& module)
{
    const auto s = springGeometry (module);
    return { s.startX, s.display.getY() + springTopInset, s.length, s.areaH };
}

// The lambda runs once during initialisation, so the fields can be set one by one and the face is
// const afterwards.
const KindFace reverbFaces::springReverb = []
{
    auto face = faceWithBody (paintSpringReverbFace);
    face.addRepaintRegions = addSpringRegions;
    return face;
}();

const KindFace reverbFaces::resonator = []
{
    auto face = faceWithBody (paintResonatorFace);
    face.addRepaintRegions = addResonatorRegions;
    return face;
}();

// Starts from an empty KindFace, not faceWithBody, because it supplies its own display bounds,
// picture state and control enabling as well as a body.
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

// The switch wins over the input: a low live input can't turn a reversed module forward. A block
// with module id 0 counts as having no live data.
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
    // Brings a value from its parameter's own range to 0..1. Size, damping and modulation are used
    // below as stored, so their formulas expect 0..1 already.
    const auto unit = [&module] (int n)
    { return getParameterSpec (module.kind, n).convertTo0to1 (module.values[(size_t) n]); };
    const float x0 = r.getX(), x1 = r.getRight(), cy = r.getCentreY(), h = r.getHeight();

    g.setColour (c.withAlpha ((juce::uint8) 0x33));
    g.fillRect (juce::Rectangle<float> (x0, std::round (cy), x1 - x0, 1.0f));

    // At level 0 only the centre line and the marker are drawn.
    if (level > 0.0f)
    {
        const float s = module.values[size];
        // The rate at which the envelope falls. Played forward it is fixed and decay sets the
        // tail's width instead; reversed, decay lowers it from 5.5 to 2.3, because reverse time
        // then sets the width.
        const float k = reverse ? 5.5f - 3.2f * unit (decay) : 3.6f;
        const float b = 0.24f * s + 0.045f;
        // The envelope's peak: a rising ramp of length `b` times exp(-k t) is highest at 1/k, or
        // at the ramp's end if that comes first. With size 0.5 played forward, b is 0.165 and 1/k
        // is 0.278, so the peak is at 0.165. Dividing by the height there, `norm`, makes the peak
        // 1 for every size and decay.
        const float a = std::min (1.0f / k, b);
        const float norm = std::exp (-k * a) * (a / b);
        const float u = std::sqrt (level) * 0.48f * h;
        // Pre-delay moves the start right by up to 28 % of the width. The span takes 22 % to 100 %
        // of what remains, so the tail can't pass the right edge.
        const float m = x0 + std::sqrt (unit (preDelay)) * 0.28f * r.getWidth();
        const float span = (x1 - m) * (0.78f * (reverse ? unit (reverseTime) : unit (decay)) + 0.22f);
        const float damp = -(9.0f * module.values[damping] + 1.0f);

        juce::Path outer, inner;
        // Walks one closed outline: i = 0..96 runs left to right along the top, and 97..192
        // returns along the bottom. Reversing mirrors only the time `at`, not x, so the points
        // keep their order.
        for (int i = 0; i <= 2 * halfPoints; ++i)
        {
            const bool upper = i <= halfPoints;
            const float p = (float) (upper ? i : 2 * halfPoints - i) / (float) halfPoints;
            const float at = reverse ? 1.0f - p : p;
            // The ramp is 0 at the start and the last factor fades to 0 over the final twelfth, so
            // both halves meet on the centre line at either end.
            const float env =
                std::exp (-k * at) * std::min (at / b, 1.0f) * std::min (12.0f * (1.0f - at), 1.0f) / norm;
            // The offset of 1.7 shifts the ripple of the lower half, so with modulation the two
            // halves are not mirror images.
            const float phase = (70.0f - 30.0f * s) * at + (upper ? 0.0f : 1.7f);
            const float y =
                (0.2f * module.values[modulation] * std::sin (phase) + 0.8f) * (upper ? -u : u) * env;
            const float x = m + p * span;
            const juce::Point<float> pa { x, cy + y };
            // The inner copy starts at 0.92 of the outer height without damping and 0.62 with full
            // damping, then shrinks along the tail, so it stays inside the outer shape.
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

    // Half the marker's height: 0.42 of the display at level 0, 0.21 at level 0.5 and nothing at
    // level 1.
    const float d = 0.42f * h * (1.0f - level);
    g.setColour (c.withAlpha ((juce::uint8) 0xB2));
    g.drawLine (x0, cy - d, x0, cy + d, 1.5f);
}

const KindFace reverbFaces::diffuser = makeEffectTraceFace (true);

namespace
{
void paintRoomReverbBody (juce::Graphics& g, const FaceContext& face)
{
    paintRoomReverbFace (g, getDisplayBounds (kind::roomReverb).reduced (2.0f), face.module);
}
} // namespace

// The body is handed the module record but no snapshot, so no live value can change this picture.
const KindFace reverbFaces::roomReverb = faceWithBody (paintRoomReverbBody, addNoRepaintRegions);
} // namespace nodewharf
