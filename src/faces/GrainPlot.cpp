/*
 * Paints a granular source in layers: the two plot backgrounds and the scatter band, then the
 * still parts, then the position line, the grains, the markers, the spread bar and the count. The
 * body callback works out the shown position and the hovered marker and passes them on with the
 * module's `GranularFaceState`, which carries the cached picture, the grains and the count text
 * from one paint to the next. The region callback compares two snapshots and adds the areas to
 * repaint, so its margins have to cover what the painters draw outside the plots.
 */
#include "faces/GrainPlot.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/FaceContext.h"
#include "faces/FaceGrains.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/ModulePaintState.h"
#include "faces/SampleFaces.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

const juce::Colour textColour = ui::palette::brightText, mutedColour = ui::palette::dimText;
using namespace ui::facePalette::grainPlot;
constexpr int detailedGrains = 64, plainGrains = 24, sinePoints = 96;
// Margin for skipping grains outside the clip. At amplitude 1 the dot's radius is 3.6 and the halo
// adds 2, so its 5.6 units still fit.
constexpr float grainReach = 6.0f;

juce::Colour granularColour()
{
    // Never null: a missing entry gives the catalogue's first.
    return juce::Colour (findModuleDescriptor (kind::granularOscillator)->colour);
}

/** Each of red, green and blue a sixth of the way to white. */
juce::Colour lightened (juce::Colour c)
{
    // Keeps five sixths of the channel's distance to 255 and truncates: 0 becomes 42, 255 stays
    // 255.
    const auto up = [] (juce::uint8 v)
    { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) * 0.8333333f); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

bool meetsClip (juce::Graphics& g, Rect r)
{
    return g.getClipBounds().toFloat().intersects (r);
}

void fillGranularRange (juce::Graphics& g, const GranularFaceLayout& l, float from, float to)
{
    if (to > from)
        g.fillRect (Rect (granularPlotX (l, from), l.plotA.getY(), (to - from) * l.plotA.getWidth(),
                          l.plotA.getHeight()));
}

void paintScatterRange (juce::Graphics& g, const GranularFaceLayout& l, juce::Colour colour, float position,
                        float scatter, bool builtInSine)
{
    const float lo = position - scatter / 2.0f, hi = position + scatter / 2.0f;
    g.setColour (colour.withAlpha ((juce::uint8) 0x17));
    fillGranularRange (g, l, std::max (lo, 0.0f), std::min (hi, 1.0f));
    if (! builtInSine)
        return;
    if (lo < 0.0f)
        fillGranularRange (g, l, lo + 1.0f, 1.0f);
    if (hi > 1.0f)
        fillGranularRange (g, l, 0.0f, hi - 1.0f);
}

void paintSpreadBar (juce::Graphics& g, const GranularFaceLayout& l, juce::Colour colour, float spread,
                     bool hot)
{
    const auto& b = l.waveformB;
    const Rect strip (std::min (l.plotB.getX() - 2.0f, b.getX()), b.getY(),
                      std::max (l.plotB.getX() - 2.0f - b.getX(), 0.0f), b.getHeight());
    if (! meetsClip (g, strip))
        return;
    // `e` is half the bar's length: spread 1 spans the plot's whole height, and 0.5 on a plot 80
    // units high gives 20 units above and below the centre.
    const float x = strip.getRight() - 2.0f, c = l.plotB.getCentreY(),
                e = l.plotB.getHeight() * spread * 0.5f;
    g.setColour (colour.withAlpha ((juce::uint8) 0x40));
    g.drawLine (x, l.plotB.getY(), x, l.plotB.getBottom(), 1.0f);
    g.setColour (colour.withAlpha ((juce::uint8) (hot ? 255 : 178)));
    g.drawLine (x, c - e, x, c + e, 1.5f);
    g.drawLine (x - 2.0f, c - e, x + 2.0f, c - e, 1.5f);
    g.drawLine (x - 2.0f, c + e, x + 2.0f, c + e, 1.5f);
}

/** Rebuilds the cached still parts when the scale, the path or the sample changed. */
void refreshSourceImage (GranularFaceState& s, const GranularFaceLayout& l, const ModuleRecord& module,
                         juce::Colour colour, bool builtInSine, bool sourceAvailable, float scale)
{
    const bool hasSample = module.sample != nullptr;
    // These fields are the picture's whole key. Anything else that `paintGranularSourceStrip`
    // comes to depend on has to be added here, or the old picture stays on screen. Position,
    // scatter and hover are left out because they are painted outside the image.
    if (s.sourceImage.isValid() && s.imageScale == scale && s.imagePath == module.samplePath
        && s.imageHasSample == hasSample && s.imageSample == module.sample)
        return;
    s.imageScale = scale;
    s.imagePath = module.samplePath;
    s.imageHasSample = hasSample;
    s.imageSample = module.sample;
    const auto& a = l.area;
    // Rounded up so that a fractional last pixel isn't cut off, and at least 1 so that the image
    // is valid even for an empty area; 201 units at scale 1.5 take 302 pixels. It starts out
    // transparent, which lets the plot backgrounds and the scatter band show through.
    s.sourceImage = juce::Image (juce::Image::ARGB, std::max (1, (int) std::ceil (scale * a.getWidth())),
                                 std::max (1, (int) std::ceil (scale * a.getHeight())), true);
    juce::Graphics ig (s.sourceImage);
    ig.addTransform (juce::AffineTransform::translation (-a.getX(), -a.getY()).scaled (scale));
    paintGranularSourceStrip (ig, l, module, colour, builtInSine, sourceAvailable);
}

void paintMarkers (juce::Graphics& g, const GranularFaceLayout& l, juce::Colour colour, float position,
                   float scatter, bool builtInSine, int hover)
{
    using namespace granularMarker;
    const auto start = getGranularMarkerBounds (l, position, scatter, builtInSine, true);
    const auto end = getGranularMarkerBounds (l, position, scatter, builtInSine, false);
    paintHalfRoundedBox (g, start, hover == scatterStart ? lightened (colour) : colour, false);
    paintHalfRoundedBox (g, end, hover == scatterEnd ? lightened (colour) : colour, true);
}

void paintCount (GranularFaceState* s, juce::Graphics& g, const GranularFaceLayout& l, juce::Colour colour,
                 int n)
{
    juce::String text;
    if (s != nullptr)
    {
        if (n != s->activeCount)
        {
            s->activeText = juce::String (n) + " active";
            s->activeCount = n;
        }
        text = s->activeText;
    }
    else
        text = juce::String (n) + " active";
    const auto& c = l.countBox;
    ui::drawFittedLabel (g, text, { c.getX(), c.getY(), std::max (c.getWidth() - 6.0f, 0.0f), c.getHeight() },
                         10.0f, n < 1 ? mutedColour : colour, juce::Justification::centredRight,
                         juce::Font::plain);
}
} // namespace

const std::array<GrainColours, 129>& initGrainColours()
{
    static const auto table = []
    {
        std::array<GrainColours, 129> t {};
        const auto base = granularColour();
        for (int i = 0; i < (int) t.size(); ++i)
        {
            // Index 64 is the centre and gives the module's own colour; 0 gives x = -1 and the
            // full left colour, 96 gives 0.5 and a half mix with the right one.
            const float x = (float) (i - 64) / 64.0f;
            const auto tail = base.interpolatedWith (x < 0.0f ? leftGrain : rightGrain, std::abs (x));
            t[(size_t) i] = { tail, lightened (tail) };
        }
        return t;
    }();
    return table;
}

// Linear and unclamped: with the plot at x 40 and 200 wide, 0.25 gives 90, and a value past 1
// lands to the right of the plot. The lower plot's grains use it too, so both plots have to share
// the same horizontal span.
float granularPlotX (const GranularFaceLayout& l, float value)
{
    return l.plotA.getX() + value * l.plotA.getWidth();
}

// Asked both before the hover test and before the markers are drawn, so a marker that isn't shown
// isn't reported as hovered.
bool isGranularSourceEditable (const ModuleRecord& module)
{
    return module.kind == kind::granularOscillator && ! module.minimized && ! module.bypassed
           && ! isSampleMissing (module);
}

void paintGranularSourceStrip (juce::Graphics& g, const GranularFaceLayout& l, const ModuleRecord& module,
                               juce::Colour colour, bool builtInSine, bool sourceAvailable)
{
    ui::drawFittedLabel (
        g, builtInSine ? juce::String ("Built-in sine") : resolveSampleDisplayName (module.samplePath),
        l.sourceStrip, 12.0f, colour, juce::Justification::centredLeft, juce::Font::bold);
    // Leaving here keeps the grid and the axes off, and also guards the dereference of
    // `module.sample` further down, which needs a loaded sample unless the sine is used.
    if (! sourceAvailable)
    {
        ui::drawFittedLabel (g, "Sample unavailable. Click to locate.", l.waveformA, 11.0f, mutedColour,
                             juce::Justification::centred, juce::Font::plain);
        return;
    }
    g.setColour (textColour.withAlpha ((juce::uint8) 0x14));
    for (const auto& plot : { l.plotA, l.plotB })
        for (int j = 0; j <= 4; ++j)
            g.fillRect (
                Rect ((float) juce::roundToInt (l.plotA.getX() + (float) j * 0.25f * l.plotA.getWidth()),
                      plot.getY(), 1.0f, plot.getHeight()));

    const auto& a = l.plotA;
    if (builtInSine)
    {
        juce::Path sine;
        for (int i = 0; i <= sinePoints; ++i)
        {
            const float t = (float) i / (float) sinePoints;
            const juce::Point<float> p (
                a.getX() + t * a.getWidth(),
                a.getCentreY() - std::sin (juce::MathConstants<float>::twoPi * t) * a.getHeight() * 0.34f);
            if (i == 0)
                sine.startNewSubPath (p);
            else
                sine.lineTo (p);
        }
        g.setColour (colour.withAlpha ((juce::uint8) 0xB2));
        g.strokePath (sine, juce::PathStrokeType (1.5f));
    }
    else
        paintSamplePeaks (g, a, *module.sample, colour);

    const auto& b = l.plotB;
    const char* letters[] = { "L", "C", "R" };
    for (int i = 0; i < 3; ++i)
    {
        // Top, middle and bottom of the lower plot stand for pan -1, 0 and 1, the same mapping
        // that `paintGrainDots` uses for a grain's y.
        const float y = b.getY() + (float) i * b.getHeight() / 2.0f;
        g.setColour (textColour.withAlpha (i == 1 ? 0.2f : 0.1f));
        g.fillRect (Rect (b.getX(), (float) juce::roundToInt (y), b.getWidth(), 1.0f));
        ui::drawFittedLabel (g, letters[i], { l.waveformB.getX() + 4.0f, y - 7.0f, 18.0f, 14.0f }, 12.6f,
                             mutedColour, juce::Justification::centred, juce::Font::plain);
    }
    const Rect axis (a.getX(), l.axisStrip.getY(), a.getWidth(), l.axisStrip.getHeight());
    ui::drawFittedLabel (g, "0%", axis, 9.0f, mutedColour, juce::Justification::centredLeft,
                         juce::Font::plain);
    ui::drawFittedLabel (g, "50%", axis, 9.0f, mutedColour, juce::Justification::centred, juce::Font::plain);
    ui::drawFittedLabel (g, "100%", axis, 9.0f, mutedColour, juce::Justification::centredRight,
                         juce::Font::plain);
}

void paintGrainDots (const GrainSnapshot& grains, juce::Graphics& g, const GranularFaceLayout& l,
                     bool builtInSine, bool detailed)
{
    const auto clip = g.getClipBounds().toFloat();
    const auto& colours = initGrainColours();
    const auto count =
        std::min<uint64_t> (grains.grainCount, (uint64_t) (detailed ? detailedGrains : plainGrains));
    const auto x = [&l] (float v) { return granularPlotX (l, v); };
    for (uint64_t k = 0; k < count; ++k)
    {
        const auto& grain = grains.grains[(size_t) k];
        const float y = l.plotB.getCentreY() + grain.pan * l.plotB.getHeight() / 2.0f;
        const float xs = x (grain.start), xp = x (grain.position), xe = x (grain.end);
        // A grain is skipped only if all of it lies more than `grainReach` outside the clip. `xe`
        // isn't needed in the right-hand test because the bars run rightwards from `xs` and can't
        // reach further left.
        if (y < clip.getY() - grainReach || y > clip.getBottom() + grainReach
            || std::max ({ xs, xp, xe }) < clip.getX() - grainReach
            || std::min (xs, xp) > clip.getRight() + grainReach)
            continue;
        // Pan -1 gives index 0, 0.5 gives 96 and 1 gives 128; the clamp keeps a pan outside that
        // range within the table.
        const auto& pair =
            colours[(size_t) juce::jlimit (0, 128, juce::roundToInt (grain.pan * 64.0f + 64.0f))];
        // Maps amplitude 0..1 to opacity 0.2..1, so a very quiet grain stays faintly visible.
        const float a = grain.amplitude * 0.8f + 0.2f;
        if (! builtInSine)
        {
            // The faint bar covers the whole grain and the stronger one on top runs from its start
            // to its current position, showing how much has been played. An end or position left
            // of the start gives width 0.
            g.setColour (pair.tail.withAlpha (a * 0.28f));
            g.fillRect (Rect (xs, y - 1.0f, std::max (xe - xs, 0.0f), 2.0f));
            g.setColour (pair.tail.withAlpha (a * 0.68f));
            g.fillRect (Rect (xs, y - 1.0f, std::max (xp - xs, 0.0f), 2.0f));
        }
        g.setColour (pair.tail.withAlpha (a * 0.36f));
        g.fillEllipse (Rect (3.0f, 3.0f).withCentre ({ xs, y }));
        const float r = grain.amplitude * 1.8f + 1.8f;
        if (detailed)
        {
            g.setColour (pair.tail.withAlpha (a * 0.2f));
            g.fillEllipse (Rect (2.0f * r + 4.0f, 2.0f * r + 4.0f).withCentre ({ xp, y }));
        }
        g.setColour (pair.dot.withAlpha (a));
        g.fillEllipse (Rect (2.0f * r, 2.0f * r).withCentre ({ xp, y }));
    }
}

void paintGranularOscillatorFace (GranularFaceState* state, juce::Graphics& g, const ModuleRecord& module,
                                  float position, bool live, juce::Point<float> pointer, int hover,
                                  bool detailed)
{
    using namespace granularOscillatorModule;
    juce::ignoreUnused (pointer);
    const auto& l = getGranularFaceLayout();
    if (! meetsClip (g, l.area))
        return;
    // Three cases follow: no sample chosen means the sine, a loaded sample means its peaks, and a
    // chosen one that isn't loaded shows the message without position, grains or markers.
    const bool builtInSine = hasNoSample (module);
    const bool sourceAvailable = builtInSine || module.sample != nullptr;
    const auto* d = getModuleDescriptor (module);
    const auto colour = d != nullptr ? juce::Colour (d->colour) : ui::palette::unknownModule;

    for (const auto& w : { l.waveformA, l.waveformB })
        if (meetsClip (g, w))
        {
            g.setColour (plotBackground);
            g.fillRoundedRectangle (w, 5.0f);
            g.setColour (colour.withAlpha ((juce::uint8) 0x24));
            g.drawRoundedRectangle (w, 5.0f, 1.0f);
        }
    // Painted before the still parts so that the waveform and the grid lie over the band, and kept
    // out of their image because it moves with the position.
    if (sourceAvailable && meetsClip (g, l.plotA))
        paintScatterRange (g, l, colour, position, module.values[scatter], builtInSine);

    if (state != nullptr)
    {
        // The clamp bounds the image's size. Outside 0.25..4 the picture is resampled when drawn;
        // within it, image pixels and display pixels have the same size.
        const float scale = juce::jlimit (0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
        refreshSourceImage (*state, l, module, colour, builtInSine, sourceAvailable, scale);
        g.drawImageTransformed (
            state->sourceImage,
            juce::AffineTransform::scale (1.0f / scale).translated (l.area.getX(), l.area.getY()));
    }
    else
        paintGranularSourceStrip (g, l, module, colour, builtInSine, sourceAvailable);

    paintSampleLoadButton (g, module, pointer);

    // Grains count only while live and when the snapshot carries this module's id; otherwise none
    // are drawn and the count shows 0.
    const bool ownGrains = live && state != nullptr && state->grains.moduleId == module.id;
    if (sourceAvailable)
    {
        const float x = granularPlotX (l, position);
        g.setColour (colour.withAlpha ((juce::uint8) 0x99));
        const float bar = (float) juce::roundToInt (x);
        if (meetsClip (g, l.plotA))
        {
            g.fillRect (Rect (bar, l.plotA.getY(), 1.0f, l.plotA.getHeight()));
            juce::Path notch;
            notch.addTriangle (x - 4.0f, l.plotA.getY(), x + 4.0f, l.plotA.getY(), x, l.plotA.getY() + 5.0f);
            g.fillPath (notch);
        }
        // Grains at the plot's edge spill over it by up to 5.6 units, so the test is widened by
        // the same 6 units as the repaint area.
        if (meetsClip (g, l.plotB.expanded (6.0f)))
        {
            g.fillRect (Rect (bar, l.plotB.getY(), 1.0f, l.plotB.getHeight()));
            if (ownGrains)
                paintGrainDots (state->grains, g, l, builtInSine, detailed);
        }
        if (isGranularSourceEditable (module) && meetsClip (g, l.plotA))
            paintMarkers (g, l, colour, position, module.values[scatter], builtInSine, hover);
    }
    paintSpreadBar (g, l, colour, module.values[spread], hover == granularMarker::spread);
    paintCount (state, g, l, colour, ownGrains ? state->grains.activeGrains : 0);
}

namespace
{
// A patched position input replaces the knob's value, but only with live data; without it the set
// value is shown.
float shownGranularPosition (const FaceContext& face)
{
    using namespace granularOscillatorModule;
    return face.hasLiveData() && face.isPatched (positionCv) ? face.snapshot.stepValues[(size_t) positionCv]
                                                             : face.module.values[position];
}

void paintGranularOscillatorBody (juce::Graphics& g, const FaceContext& face)
{
    const auto& l = getGranularFaceLayout();
    const float position = shownGranularPosition (face);
    const int hover = isGranularSourceEditable (face.module)
                          ? hitTestGranularMarker (l, face.hoverPoint, position, face.module)
                          : granularMarker::none;
    auto* state = face.grains != nullptr ? face.grains->stateOf (face.module.id) : nullptr;
    paintGranularOscillatorFace (state, g, face.module, position, face.hasLiveData(), face.hoverPoint, hover,
                                 ! face.economy);
}

/** The play state and the grains repaint the grain plot; a moving live position its marker too. */
bool addGranularOscillatorRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                                   const ModuleDisplaySnapshot& cur, const RepaintContext& c,
                                   RepaintRegions& out)
{
    using namespace granularOscillatorModule;
    const auto& l = getGranularFaceLayout();
    const auto grainArea = l.plotB.expanded (6.0f);
    // A snapshot that isn't live or belongs to another module counts as state 0, so losing the
    // live data repaints the face just as stopping does.
    const auto shown = [&m] (const ModuleDisplaySnapshot& s, bool live)
    { return live && s.moduleId == m.id ? s.state : 0; };
    const int before = shown (prev, c.wasLive), now = shown (cur, c.live);
    if (before != now)
    {
        out.add (l.area);
        out.add (grainArea);
    }
    else if (now != 0 && c.grainsChanged)
        out.add (grainArea);
    // The position line crosses both plots, so both are repainted. The 5-unit margin leaves room
    // for the notch, which extends 4 units to either side of the position.
    if (c.isPatched (positionCv) && liveInputChanged (prev, cur, c, positionCv))
    {
        out.add (l.waveformA.expanded (5.0f));
        out.add (grainArea);
    }
    return true;
}

KindFace makeGranularOscillatorFace()
{
    auto face = faceWithBody (paintGranularOscillatorBody, addGranularOscillatorRegions);
    face.ownRepaintInput = granularOscillatorModule::positionCv;
    return face;
}
} // namespace

const KindFace sampleFaces::granularOscillator = makeGranularOscillatorFace();
} // namespace nodewharf
