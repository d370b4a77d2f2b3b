/*
 * Draws the wave pictures of six module kinds. A KindFace at the end of the file ties a kind to
 * its body painter, which picks the picture area, resolves phase and parameters to live or stored
 * values, and hands plain numbers to a path builder and then to fill and stroke calls. The
 * painters hold no state of their own, except that the Complex Oscillator keeps its paths in a
 * cache keyed by area, wave values and pixel scale. That face also has a repaint rule, which
 * resolves its values through the same function as the painter, so the two agree on what is shown.
 */
#include "faces/WaveFaces.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/KindIndexes.h"
#include "dsp/Rounding.h"
#include "faces/FaceCaches.h"
#include "faces/FaceContext.h"
#include "faces/FaceDrawingKit.h"
#include "faces/FaceRepaint.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/WavePaths.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;

namespace
{
constexpr float waveStroke = 1.8f;
const juce::Colour& centreLine = ui::palette::outline;

juce::PathStrokeType roundStroke (float width)
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

// The descriptor is dereferenced without a check, so the module's kind must be one that the
// catalogue knows.
juce::Colour accentOf (const ModuleRecord& module)
{
    return juce::Colour (findModuleDescriptor (module.kind)->colour);
}

// Pictures span the display less 7 at the sides and 6 at top and bottom; the rounded displays less 0.5 at
// the sides.
Rect pictureArea (Kind k)
{
    const auto d = getDisplayBounds (k);
    return hasRoundedDisplayClip (k) ? d.reduced (0.5f, 6.0f) : d.reduced (7.0f, 6.0f);
}

// A parameter, or the live value of the input that modulates it while that input has a cable.
float shownValue (const FaceContext& face, int param, int input)
{
    // `param` indexes the module's stored values and `input` the snapshot's stepValues. Both are
    // plain ints, so swapped arguments still compile.
    return face.hasLiveData() && face.isPatched (input) ? face.snapshot.stepValues[(size_t) input]
                                                        : face.module.values[(size_t) param];
}

float livePhase (const FaceContext& face)
{
    // Without live data the phase is 0, so the picture stands still at the start of its cycle.
    return face.hasLiveData() ? face.snapshot.position : 0.0f;
}
} // namespace

void paintSimpleOscillatorFace (juce::Graphics& g, Rect area, float phase, juce::Colour colour)
{
    const char* const names[] = { "SIN", "TRI", "SAW", "SQR" };
    // Four rows share the height. A wave keeps 5 free above and below, while a label is at least
    // as tall as its 12.6 font and is centred on the row even when it overhangs. At height 120 a
    // row is 30 and its wave 20; at height 40 a row is 10, the wave collapses to 0 and the label
    // starts 1.3 above the row.
    const auto r = std::max (area.getHeight() / 4.0f, 0.0f);
    const auto wh = std::max (r - 10.0f, 0.0f), lh = std::max (r, 12.6f);
    // Carries just the left edge and width right of the labels; the rows set their own top and
    // height below.
    const Rect waves (area.getX() + 38.0f, 0.0f, std::max (area.getWidth() - 38.0f, 0.0f), 0.0f);
    const auto detail = g.getInternalContext().getPhysicalPixelScaleFactor();
    for (int i = 0; i < 4; ++i)
    {
        const auto t = area.getY() + (float) i * r;
        ui::drawLabelText (g, names[i], { area.getX(), t + (r - lh) / 2.0f, 30.0f, lh }, 12.6f,
                           colour.withAlpha ((juce::uint8) 0xCC), juce::Justification::centredLeft,
                           juce::Font::bold);
        const auto centre = t + 5.0f + wh / 2.0f;
        g.setColour (centreLine.withAlpha ((juce::uint8) 0xA6));
        // The line's top is rounded to a whole coordinate, and it is drawn before the wave so that
        // the curve lies over it.
        g.fillRect (Rect (waves.getX(), std::round (centre), waves.getWidth(), 1.0f));
        const Rect wave (waves.getX(), t + 5.0f, waves.getWidth(), wh);
        // The row number doubles as the wave index, so the order of `names` must follow the
        // numbering that buildLfoWavePath uses.
        fillUnderCurve (g, buildLfoWavePath (wave, i, 2, 0.5f, phase, 1.0f, 0.42f, 0.0f, detail), wave,
                        centre, colour, 1.5f);
    }
}

void paintNoiseFace (juce::Graphics& g, Rect area, int colourIndex, float amplitude, float phase)
{
    const auto c = juce::Colour (getNoiseColour (colourIndex));
    const auto detail = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto line = buildRandomWavePath (area, colourIndex, amplitude, phase, detail);

    // The fill is closed on a copy. Closing `line` itself would make the two strokes below trace
    // the sides and bottom of the area too.
    auto fill = line;
    fill.lineTo (area.getBottomRight());
    fill.lineTo (area.getBottomLeft());
    fill.closeSubPath();
    g.setGradientFill (juce::ColourGradient (c.withAlpha ((juce::uint8) 46), area.getCentreX(), area.getY(),
                                             c.withAlpha ((juce::uint8) 3), area.getCentreX(),
                                             area.getBottom(), false));
    g.fillPath (fill);

    // The wide faint stroke goes down first and the narrow bright one over it; in the other order
    // the glow would tint the line.
    g.setColour (c.withAlpha ((juce::uint8) 0x1a));
    g.strokePath (line, roundStroke (4.5f));
    g.setColour (c.interpolatedWith (juce::Colours::white, 0.15f));
    g.strokePath (line, roundStroke (1.5f));
}

void paintAllPassDisplay (juce::Graphics& g, Rect area, float timePosition, float coefficient,
                          juce::Colour colour)
{
    // Index 4 is the centre of nine lines. A different number of lines needs a new value here and
    // a new divisor in the fade below.
    constexpr size_t middle = 4;
    const auto lines = buildAllPassLines (area, timePosition, coefficient);
    for (size_t k = 0; k < lines.size(); ++k)
    {
        if (k == middle)
        {
            fillUnderCurve (g, lines[k], area, area.getCentreY(), colour, 1.8f);
            continue;
        }
        // The outer lines fade.
        const auto a = 0.45f + 0.35f * std::sin (juce::MathConstants<float>::pi * (float) k / 8.0f);
        g.setColour (colour.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (a * 255.0f))));
        g.strokePath (lines[k], roundStroke (1.25f));
    }
}

void paintOscillatorFace (juce::Graphics& g, const FaceContext& face)
{
    using namespace oscillatorModule;
    const auto area = pictureArea (kind::oscillator);
    // The wave choice comes from the stored parameter, rounded to an index. Width and phase are
    // the parts that can follow the engine.
    const auto path = buildLfoWavePath (area, roundedValue (face.module.values[wave]), 2,
                                        shownValue (face, width, widthShown), livePhase (face), 1.0f, 0.5f,
                                        0.0f, face.detail);
    fillUnderCurve (g, path, area, area.getCentreY(), accentOf (face.module), waveStroke);
}

void paintLfoFace (juce::Graphics& g, const FaceContext& face)
{
    using namespace lfoModule;
    const auto area = pictureArea (kind::lfo);
    const auto path = buildLfoWavePath (area, roundedValue (face.module.values[wave]), 2, 0.5f,
                                        livePhase (face), shownValue (face, depth, amountShown), 0.42f,
                                        shownValue (face, offset, offsetShown), face.detail);
    fillUnderCurve (g, path, area, area.getCentreY(), accentOf (face.module), waveStroke);
}

void paintSimpleOscillatorBody (juce::Graphics& g, const FaceContext& face)
{
    paintSimpleOscillatorFace (g, pictureArea (face.module.kind), livePhase (face), accentOf (face.module));
}

void paintNoiseModuleFace (juce::Graphics& g, const FaceContext& face)
{
    using namespace noiseModule;
    // Colour and level are the stored parameters even while the engine plays; the phase alone is
    // live here.
    paintNoiseFace (g, pictureArea (kind::noise), roundedValue (face.module.values[colour]),
                    face.module.values[level], livePhase (face));
}

void paintAllPassFace (juce::Graphics& g, const FaceContext& face)
{
    using namespace allPassFilterModule;
    // The display wants a position from 0 to 1, so the stored or live time goes through the
    // parameter's own range first.
    const auto& timeSpec = getParameterSpec (kind::allPassFilter, time);
    paintAllPassDisplay (g, pictureArea (kind::allPassFilter),
                         timeSpec.convertTo0to1 (shownValue (face, time, timeShown)),
                         shownValue (face, coefficient, coefficientShown), accentOf (face.module));
}

namespace
{
/** The wave's fold, symmetry and order: parameters 1 to 3, or their live values while the engine plays. */
std::array<float, 3> complexWave (const ModuleRecord& module, const ModuleDisplaySnapshot& s, bool live)
{
    // Parameters 1 to 3 match stepValues 3 to 5: for i = 1 the result is stepValues[4] when live,
    // else values[2]. Unlike shownValue, this does not ask whether an input is patched. A snapshot
    // with module id 0 falls back to the parameters.
    constexpr size_t firstParameter = 1, firstShown = 3;
    std::array<float, 3> t {};
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = live && s.moduleId != 0 ? s.stepValues[firstShown + i] : module.values[firstParameter + i];
    return t;
}

void paintComplexOscillatorBody (juce::Graphics& g, const FaceContext& face)
{
    // Stands in when the face has no cache store. Its NaN triple forces a full build, and it is
    // declared in this scope because `cache` may refer to it until painting ends.
    ComplexOscillatorFaceCache temporary;
    auto& cache =
        face.caches != nullptr ? face.caches->of<ComplexOscillatorFaceCache> (face.module.id) : temporary;
    const auto k = face.module.kind;
    paintComplexOscillatorFace (cache, g, getDisplayBounds (k).reduced (4.0f),
                                complexWave (face.module, face.snapshot, face.hasLiveData()),
                                juce::Colour (findModuleDescriptor (k)->colour));
}

bool addComplexOscillatorRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                                  const ModuleDisplaySnapshot& cur, const RepaintContext& c,
                                  RepaintRegions& out)
{
    // Each snapshot is paired with its own live flag, so a start or stop of the engine counts as a
    // change if it alters the wave. Both sides read the same module record, so with neither side
    // live they are equal and no region is added.
    if (! vec3Equals (complexWave (m, prev, c.wasLive), complexWave (m, cur, c.live)))
        out.add (getDisplayBounds (m.kind));
    return true;
}
} // namespace

bool vec3Equals (const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

void paintComplexOscillatorFace (ComplexOscillatorFaceCache& c, juce::Graphics& g,
                                 juce::Rectangle<float> area, const std::array<float, 3>& triple,
                                 juce::Colour colour)
{
    // The first stage rebuilds wave and fill. A fresh cache holds NaN, which compares unequal even
    // to itself, so the first paint gets here whatever the area.
    if (area != c.cachedArea || ! vec3Equals (triple, c.cachedTriple))
    {
        c.wavePath = buildComplexOscillatorWavePath (area, triple[0], triple[1], triple[2]);
        c.fillPath = c.wavePath;
        // Returns along the centre line from right to left, which closes the fill against that
        // line instead of the bottom of the area.
        c.fillPath.lineTo (area.getRight(), area.getCentreY());
        c.fillPath.lineTo (area.getX(), area.getCentreY());
        c.fillPath.closeSubPath();
        c.cachedArea = area;
        c.cachedTriple = triple;
        // The stroke is derived from wavePath, so a new wave must void it even at an unchanged
        // scale; otherwise the old outline would be drawn over the new fill.
        c.cachedScale = 0.0f;
    }
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The second stage depends on the pixel scale alone: moving to a denser screen flattens the
    // curve again at that accuracy but keeps the wave path.
    if (scale != c.cachedScale)
    {
        juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (c.strokePath, c.wavePath, {}, scale);
        c.cachedScale = scale;
    }
    g.setColour (colour.withAlpha ((juce::uint8) 0x1A));
    g.fillPath (c.fillPath);
    g.setColour (colour);
    g.fillPath (c.strokePath);
}

namespace
{
/** A wave over the dotted grid. */
KindFace gridFace (void (*paint) (juce::Graphics& g, const FaceContext& face),
                   decltype (KindFace::addRepaintRegions) rule = nullptr)
{
    // The rule may stay null; of the faces below, the Complex Oscillator's alone passes one.
    auto face = faceWithBody (paint);
    face.addRepaintRegions = rule;
    face.dottedGrid = true;
    return face;
}
} // namespace

const KindFace waveFaces::oscillator = gridFace (paintOscillatorFace);
const KindFace waveFaces::lfo = gridFace (paintLfoFace);
const KindFace waveFaces::noise = gridFace (paintNoiseModuleFace);
const KindFace waveFaces::simpleOscillator = faceWithBody (paintSimpleOscillatorBody);
const KindFace waveFaces::allPassFilter = gridFace (paintAllPassFace);
const KindFace waveFaces::complexOscillator =
    gridFace (paintComplexOscillatorBody, addComplexOscillatorRegions);
} // namespace nodewharf
