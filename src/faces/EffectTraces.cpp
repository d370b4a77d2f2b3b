/*
 * Two dispatchers draw the effects' small pictures by module kind: one for curves, taps and
 * sweeps, the other for traces, bars and previews inside a shared strip. Both are reached through
 * body functions that work out the inner area and liveness from the face context, and a flag
 * decides which body a face gets. Many pictures use the engine's values while live and the
 * record's otherwise, so they still show something sensible when idle. All these faces share one
 * repaint test, which has to cover the snapshot fields the painters read. Only the Waveshaper
 * keeps anything between paints.
 */
#include "faces/EffectTraces.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "dsp/Waveshaper.h"
#include "faces/FaceCaches.h"
#include "faces/FaceContext.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/ResonatorPicture.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SequencerAreas.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Values = std::array<float, 8>;

using namespace ui::facePalette::effectTraces;
const juce::Colour& gridColour = ui::palette::outline;
const juce::Colour& mutedText = ui::palette::dimText;
const juce::Colour& disabledText = ui::palette::disabledText;
const juce::Colour& textColour = ui::palette::brightText;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
// `traceShare` is how far a full-scale value moves from the centre as a share of the strip's
// height: 0.44 leaves 6 percent free above and below.
constexpr float traceWidth = 1.4f, sweepWidth = 1.7f, traceShare = 0.44f;
/** The shadow trace drawn behind the module's own. */
constexpr juce::uint8 shadowAlpha = 0x59;

// Needs a kind that has a descriptor, as the result is dereferenced directly.
juce::Colour colourOf (const ModuleRecord& module)
{
    return juce::Colour (findModuleDescriptor (module.kind)->colour);
}

/** The values the picture shows: the engine's current ones while live. */
Values workingValues (const ModuleRecord& module, const ModuleDisplaySnapshot& s, bool live)
{
    Values v {};
    // A module id of 0 marks a snapshot with no module in it, so its zeros are not shown as
    // settings and the record's values are used instead, even while live.
    const bool fromEngine = live && s.moduleId != 0;
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = fromEngine ? s.inputValues[i] : module.values[i];
    return v;
}

void strokeLine (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width)
{
    g.setColour (colour);
    g.strokePath (path,
                  juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// Joins `count` points with straight segments and leaves the path open. `pointAt` is called once
// per index in rising order; a count of 0 gives an empty path.
template <typename Point>
juce::Path pathThrough (int count, Point&& pointAt)
{
    juce::Path p;
    for (int i = 0; i < count; ++i)
    {
        const auto q = pointAt (i);
        if (i == 0)
            p.startNewSubPath (q);
        else
            p.lineTo (q);
    }
    return p;
}

// A triangle of period 1 between -1 and 1: -1 at 0, 0 at 0.25, 1 at 0.5. Taking off the floor
// keeps it periodic for negative phases too.
float triangle (float p)
{
    return 1.0f - 4.0f * std::abs (p - std::floor (p) - 0.5f);
}

void paintFlanger (juce::Graphics& g, Rect area, const ModuleRecord& module, const ModuleDisplaySnapshot& s,
                   bool live)
{
    constexpr int depth = 1, width = 6;
    const float top = area.getY() + 2.0f, h = std::max (area.getHeight() - 4.0f, 0.0f), w = area.getWidth();
    // About one segment per unit of width. The minimum of 1 keeps the divisions by `n` valid for a
    // very narrow area.
    const int n = std::max (juce::roundToInt (w), 1);
    const float base = live ? s.position : 0.0f;
    // Only the depth follows the engine; the width below is read from the record.
    const float amount = live && s.moduleId != 0 ? s.inputValues[depth] : module.values[depth];
    // The second sweep goes over the first. A width of 1 sets it a quarter cycle ahead; at 0 the
    // two coincide and only the second colour shows.
    for (int k = 0; k < 2; ++k)
    {
        const auto curve =
            pathThrough (n + 1,
                         [&] (int j)
                         {
                             const float p =
                                 (float) j / (float) n + base + 0.25f * (float) k * module.values[width];
                             // A full depth swings 0.4 of the height either side of the middle.
                             return juce::Point<float> (area.getX() + w * (float) j / (float) n,
                                                        top + h / 2.0f - triangle (p) * amount * h * 0.4f);
                         });
        strokeLine (g, curve, k == 0 ? colourOf (module) : secondSweep, sweepWidth);
    }
}

// Draws each tap as a column filled to its level, with a marker, a number and, in ping-pong, a
// side letter. Levels, routing and flips come from the record; the snapshot adds only the
// brightness of the meters.
void paintTapEcho (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& s, bool live)
{
    using namespace tapEchoModule;
    const int n = juce::roundToInt (module.values[length]);
    const bool pingPong = module.values[routing] > 0.5f;
    const auto colour = colourOf (module);
    constexpr float corner = 2.0f, whiteShare = 0.32f, darkShare = 0.89285713f;
    // Counts the sounding taps passed so far, which sets the side of the next one.
    int active = 0;
    for (int j = 0; j < tapCount; ++j)
    {
        const auto column = getTapColumnBounds (j, pingPong), toggle = getTapToggleBounds (j);
        const float level = module.values[(size_t) tapParam (j)];
        // The side alternates with each sounding tap, and the tap's own flip reverses it. A silent
        // tap takes no turn: with levels 1, 0, 1 and no flips, tap 1 is L, and taps 2 and 3 are
        // both R. This has to be read before the count goes up, or a tap would count itself.
        const bool flipped = (module.values[(size_t) panFlipParam (j)] > 0.5f) != ((active % 2) == 1);
        const bool inUse = j < n;
        if (inUse && level > 0.00001f)
            ++active;

        auto u = colour;
        if (pingPong)
        {
            // Darkens each channel and drops the fraction, so 200 becomes 178. The alpha is passed
            // through unchanged.
            const auto darker = [darkShare] (juce::uint8 c) { return (juce::uint8) ((float) c * darkShare); };
            u = flipped ? colour.interpolatedWith (juce::Colours::white, whiteShare)
                        : juce::Colour (darker (colour.getRed()), darker (colour.getGreen()),
                                        darker (colour.getBlue()), colour.getAlpha());
        }
        // The meter is doubled, so half scale already gives full brightness.
        const float a = live ? juce::jlimit (0.0f, 1.0f, 2.0f * s.channelMeters[(size_t) j]) : 0.0f;
        g.setColour (u.withAlpha (inUse ? 0.1f : 0.035f));
        g.fillRoundedRectangle (column, corner);
        // A level of 0 gets no fill, but its marker below is still drawn.
        if (level > 0.0f)
        {
            g.setColour (u.withAlpha (inUse ? 0.35f + 0.65f * a : 0.1f));
            g.fillRoundedRectangle (column.withTop (column.getBottom() - level * column.getHeight()), corner);
        }
        // The marker travels over the height less its own 2 units, so it stays inside the column:
        // at level 0 it rests on the bottom edge, at level 1 it touches the top.
        g.setColour (u.withAlpha (inUse ? 0.7f : 0.18f));
        g.fillRect (Rect (column.getX(),
                          column.getY() + column.getHeight() - (column.getHeight() - 2.0f) * level - 2.0f,
                          column.getWidth(), 2.0f));
        if (inUse && pingPong)
        {
            g.setColour (u.withAlpha ((juce::uint8) 0x1F));
            g.fillRoundedRectangle (toggle, corner);
            ui::drawFittedLabel (g, flipped ? "R" : "L", toggle, 9.0f / 1.4f, u, juce::Justification::centred,
                                 juce::Font::plain);
        }
        // Unused taps keep their number, dimmed, so the row does not shift when the length
        // changes.
        ui::drawFittedLabel (
            g, juce::String (j + 1),
            Rect (column.getX() - 1.0f, toggle.getBottom() + 3.0f, column.getWidth() + 2.0f, 12.0f),
            8.0f / 1.4f, inUse ? mutedText : disabledText.withAlpha ((juce::uint8) 0x80),
            juce::Justification::centred, juce::Font::plain);
    }
}

// Leaves 18 units above the graph and 2 below: an area 100 high gives a graph 80 high. The limits
// stop a small area from giving a negative size.
Rect waveshaperGraph (Rect area)
{
    return { area.getX(), area.getY() + 18.0f, std::max (area.getWidth(), 0.0f),
             std::max (std::max (area.getHeight() - 16.0f, 0.0f) - 4.0f, 0.0f) };
}

// Maps an input of -1..1 to the graph's width and the shaper's output to its height. An output of
// 1 rises 0.38 of the height, so outputs up to about 1.3 stay inside. The curve and the live dot
// both use it, which keeps the dot on the line.
juce::Point<float> curvePoint (Rect graph, const Values& v, float x)
{
    constexpr int drive = 0, fold = 1, shape = 4;
    const auto s = waveshaperShapeParams (v[drive], v[fold]);
    const float y = waveshaperTransfer (x, s, v[shape] > 0.5f);
    return { graph.getX() + (x + 1.0f) / 2.0f * graph.getWidth(),
             graph.getCentreY() - y * graph.getHeight() * 0.38f };
}

void paintWaveshaper (juce::Graphics& g, Rect area, const ModuleRecord& module,
                      const ModuleDisplaySnapshot& s, bool live, EffectFaceCache* cache)
{
    constexpr int drive = 0, fold = 1, shape = 4, points = 181;
    const auto graph = waveshaperGraph (area);
    const auto v = workingValues (module, s, live);
    g.setColour (gridColour);
    g.fillRect (Rect (graph.getX(), (float) juce::roundToInt (graph.getCentreY()), graph.getWidth(), 1.0f));
    g.fillRect (Rect ((float) juce::roundToInt (graph.getCentreX()), graph.getY(), 1.0f, graph.getHeight()));

    // Stands in when the caller gives no cache. It starts invalid, so the curve is then built on
    // every such paint.
    EffectFaceCache temporary;
    auto& c = cache != nullptr ? *cache : temporary;
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Everything the outlines depend on is compared, including the pixel scale, which sets the
    // accuracy of the stroking. The colour is left out because it is applied when filling. A new
    // input to the curve has to join this test and the assignments below.
    if (! c.valid || c.area != graph || c.drive != v[drive] || c.fold != v[fold] || c.shape != v[shape]
        || c.scale != scale)
    {
        // The 181 points and the divisor 90 belong together: index 0 is -1, 90 is 0 and 180 is 1.
        // Change one and the curve no longer spans the graph.
        const auto curve =
            pathThrough (points, [&] (int i) { return curvePoint (graph, v, (float) i / 90.0f - 1.0f); });
        const juce::AffineTransform none;
        juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (c.glowOutline, curve, none, scale);
        juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (c.lineOutline, curve, none, scale);
        c.area = graph;
        c.drive = v[drive];
        c.fold = v[fold];
        c.shape = v[shape];
        c.scale = scale;
        c.valid = true;
    }
    const auto colour = colourOf (module);
    g.setColour (colour.withAlpha ((juce::uint8) 0x24));
    g.fillPath (c.glowOutline);
    g.setColour (colour);
    g.fillPath (c.lineOutline);
    // Here `position` is used as an input level, not a phase as in the sweeps. The peak test hides
    // the dot when there is next to no signal.
    if (live && s.peakAux > 0.0001f)
    {
        g.setColour (textColour);
        g.fillEllipse (
            Rect (5.0f, 5.0f).withCentre (curvePoint (graph, v, juce::jlimit (-1.0f, 1.0f, s.position))));
    }
}

// Draws one sine per stage, stacked about the middle, with up to two fainter copies whose strength
// follows the feedback.
void paintPhaser (juce::Graphics& g, Rect area, const ModuleRecord& module, const ModuleDisplaySnapshot& s,
                  bool live)
{
    constexpr int depth = 1, feedback = 2, mix = 3, stagesValue = 4;
    const auto v = workingValues (module, s, live);
    const float top = area.getY() + 2.0f, h = std::max (area.getHeight() - 4.0f, 0.0f),
                w = std::max (area.getWidth(), 0.0f);
    // At least one stage is needed, as the row spacing divides by the count.
    const int stages = juce::jlimit (1, 16, juce::roundToInt (v[stagesValue]));
    // Rows sit 3.2 units apart up to five stages and then close up: eight stages get 2 units,
    // sixteen get 1. Subtracting `centre` keeps the stack balanced about the middle.
    const float centre = (float) (stages - 1) / 2.0f, row = std::min (16.0f / (float) stages, 3.2f);
    // The depth takes the amplitude from 8 to 36 percent of the height, so the waves still show at
    // 0.
    const float amplitude = (0.08f + 0.28f * v[depth]) * h;
    const float sign = v[feedback] < 0.0f ? -1.0f : 1.0f;
    const auto colour = colourOf (module);
    for (int i = 0; i < stages; ++i)
    {
        // Neighbouring rows run in opposite directions, since this sign multiplies both the phase
        // and the copies' offset.
        const float d = i % 2 == 0 ? 1.0f : -1.0f;
        const float phase = std::fmod (0.06125f * (float) i + s.position, 1.0f);
        const float offset = ((float) i - centre) * row;
        // Counts down so that the main line, layer 0, is drawn last, over its copies.
        for (int layer = 2; layer >= 0; --layer)
        {
            // At a feedback of 0.5 the copies get alphas of 0.05 and 0.025, while the main line
            // depends on the mix alone and keeps at least 0.28.
            const float alpha =
                layer > 0 ? std::abs (v[feedback]) * 0.1f / (float) layer : 0.28f + 0.3f * v[mix];
            // Saves building paths nobody could see, as when the feedback is 0 and only the main
            // line is left.
            if (alpha < 0.001f)
                continue;
            // Each wave shows 1.3 cycles across the width. A copy is moved by 0.3 radians per
            // layer, to the side given by the feedback's sign.
            const auto wave = pathThrough (81,
                                           [&] (int k)
                                           {
                                               const float b = (float) k / 80.0f;
                                               return juce::Point<float> (
                                                   area.getX() + w * b,
                                                   top + h / 2.0f + offset
                                                       + amplitude
                                                             * std::sin (twoPi * (1.3f * b + phase * d)
                                                                         - sign * 0.3f * (float) layer * d));
                                           });
            strokeLine (g, wave, colour.withAlpha (alpha), 1.1f + 0.35f * (float) layer);
        }
    }
}

// Takes 19 units off the top and 15 off the bottom, so an area 100 high leaves 66; small areas
// stop at a height of 0.
Rect signalStrip (Rect area)
{
    return { area.getX(), area.getY() + 19.0f, area.getWidth(),
             std::max (std::max (area.getHeight() - 19.0f, 0.0f) - 15.0f, 0.0f) };
}
} // namespace

void TraceStrip::paint (const std::array<float, 96>& values, juce::Colour colour) const
{
    // 96 points have 95 gaps between them, so the last value lands on the strip's right edge.
    // Values beyond -1..1 are held at the limit.
    const auto line = pathThrough (
        96,
        [&] (int i)
        {
            return juce::Point<float> (
                strip.getX() + (float) i * strip.getWidth() / 95.0f,
                strip.getCentreY()
                    - strip.getHeight() * juce::jlimit (-1.0f, 1.0f, values[(size_t) i]) * traceShare);
        });
    strokeLine (g, line, colour, traceWidth);
}

// The two scales differ: bipolar values use 0.44 of the height either side of the centre, the
// others the full height up from the bottom.
void TraceStrip::paintBipolar (const std::array<float, 48>& values, juce::Colour colour, bool bipolar) const
{
    const auto line = pathThrough (
        48,
        [&] (int i)
        {
            const float v = values[(size_t) i];
            const float y =
                bipolar ? strip.getCentreY() - traceShare * strip.getHeight() * juce::jlimit (-1.0f, 1.0f, v)
                        : strip.getBottom() - strip.getHeight() * juce::jlimit (0.0f, 1.0f, v);
            return juce::Point<float> (strip.getX() + (float) i * strip.getWidth() / 47.0f, y);
        });
    strokeLine (g, line, colour, traceWidth);
}

// The cache matters only to the Waveshaper and may be null. The Tap Echo ignores `area`, as its
// columns come from the panel geometry.
void paintEffectFace (juce::Graphics& g, Rect area, const ModuleRecord& module,
                      const ModuleDisplaySnapshot& s, bool live, EffectFaceCache* cache)
{
    switch (module.kind)
    {
        case kind::flanger:
            return paintFlanger (g, area, module, s, live);
        case kind::resonator:
            return paintResonatorMaterial (g, area, module, s, live);
        case kind::tapEcho:
            return paintTapEcho (g, module, s, live);
        case kind::waveshaper:
            return paintWaveshaper (g, area, module, s, live, cache);
        default:
            return paintPhaser (g, area, module, s, live);
    }
}

void paintSignalEffectFace (juce::Graphics& g, Rect area, const ModuleRecord& module,
                            const ModuleDisplaySnapshot& s, bool live, bool carrierPatched)
{
    const auto strip = signalStrip (area);
    const auto colour = colourOf (module);
    const auto v = workingValues (module, s, live);
    const TraceStrip traces { g, strip };
    g.setColour (gridColour.withAlpha ((juce::uint8) 0x99));
    g.fillRect (Rect (strip.getX(), (float) juce::roundToInt (strip.getCentreY()), strip.getWidth(), 1.0f));
    // The first history is the muted one and goes underneath, the second goes over it in the
    // module's colour.
    const auto histories = [&] (bool bipolar)
    {
        traces.paintBipolar (s.historyA, mutedText.withAlpha (shadowAlpha), bipolar);
        traces.paintBipolar (s.historyB, colour, bipolar);
    };

    switch (module.kind)
    {
        case kind::envelopeFollower:
        {
            constexpr int threshold = 3, amount = 4;
            // Turns decibels into a linear gain, with -100 and below taken as silence. At -20 the
            // gain is 0.1, so an amount of 2 puts the line a fifth of the way up the strip.
            const float gain = v[threshold] > -100.0f ? std::pow (10.0f, v[threshold] / 20.0f) : 0.0f;
            g.setColour (colour.withAlpha ((juce::uint8) 0x40));
            g.fillRect (Rect (strip.getX(),
                              (float) juce::roundToInt (
                                  strip.getBottom() - std::min (v[amount] * gain, 1.0f) * strip.getHeight()),
                              strip.getWidth(), 1.0f));
            // Not bipolar, so the histories share the threshold line's scale of 0..1 from the
            // bottom.
            return histories (false);
        }
        case kind::decimator:
        {
            // With engine data the recorded signals are shown. The rest of this case works out a
            // preview from the settings on a test sine.
            if (live && s.moduleId != 0)
                return histories (true);
            constexpr int rate = 0, bits = 1;
            std::array<float, 96> source {}, held {};
            // The preview counts its steps against a fixed 48000: a rate of 12000 holds each value
            // for 4 steps. The lower limit on the rate avoids a division by zero.
            const int hold = juce::jlimit (1, 32, juce::roundToInt (48000.0f / std::max (v[rate], 1.0f)));
            // Half the number of levels: 3 bits give 4, so the rounded steps run from -4 to 3 and
            // the output from -1 to 0.75.
            const float q = std::pow (2.0f, v[bits] - 1.0f);
            for (size_t i = 0; i < source.size(); ++i)
            {
                source[i] = 0.75f * std::sin (twoPi * (float) i / 64.0f);
                const float r = std::round (source[i] * q);
                // Index 0 is a multiple of every hold length, so the first value is sampled and
                // `held[i - 1]` is not read before the array starts.
                held[i] = i % (size_t) hold != 0 ? held[i - 1] : juce::jlimit (-q, q - 1.0f, r) / q;
            }
            traces.paint (source, mutedText.withAlpha (shadowAlpha));
            return traces.paint (held, colour);
        }
        case kind::ringModulator:
        {
            // A patched carrier is not known from the settings, so the histories are shown;
            // otherwise the internal carrier is drawn from its formula.
            if (carrierPatched)
                return histories (true);
            constexpr int bias = 1, shape = 2, spread = 3;
            // The spread copy is drawn first, under the main wave. A spread of 1 puts it half a
            // cycle ahead, 0 hides it behind the main one.
            for (int n = 1; n >= 0; --n)
            {
                std::array<float, 96> wave {};
                for (size_t i = 0; i < wave.size(); ++i)
                {
                    const float p = 2.0f * (float) i / 95.0f + s.position + (float) n * v[spread] * 0.5f;
                    const float carrier = v[shape] < 0.5f ? std::sin (twoPi * p) : triangle (p);
                    // Fades from the carrier to a constant 1: a bias of 0.5 moves the range from
                    // -1..1 to 0..1, and a bias of 1 gives a flat line.
                    wave[i] = (1.0f - v[bias]) * carrier + v[bias];
                }
                traces.paint (wave, n == 1 ? colour.withAlpha (shadowAlpha) : colour);
            }
            return;
        }
        case kind::diffuser:
        {
            constexpr int size = 0, freeze = 5, bars = 32;
            // While live, peaks of 0.1 on both sides give 0.4. The fixed 0.2 keeps the bars
            // visible when idle.
            const float m = live ? juce::jlimit (0.0f, 1.0f, 2.0f * (s.peakLeft + s.peakRight)) : 0.2f;
            const float o = 0.12f + 0.7f * m;
            for (int i = 0; i < bars; ++i)
            {
                const float t = ((float) i + 0.5f) / (float) bars;
                // The bars shrink to the right as a decay. Towards the right edge the height falls
                // to about 0.007 at size 0 and 0.22 at size 1. Freeze makes them all equal, as
                // nothing dies away.
                const float e = v[freeze] > 0.5f ? 0.8f : std::exp (-(5.0f - 3.5f * v[size]) * t);
                const float b = strip.getHeight() * o * e;
                g.setColour (colour.withAlpha (0.25f + 0.6f * e));
                g.fillRoundedRectangle (
                    Rect (strip.getX() + strip.getWidth() * t - 1.5f, strip.getCentreY() - b / 2.0f, 3.0f, b),
                    1.0f);
            }
            return;
        }
        // Other kinds keep just the centre line drawn above.
        default:
            return;
    }
}
} // namespace nodewharf

namespace nodewharf
{
namespace
{
/** The Ring Modulator's fifth input, "CARRIER". */
constexpr int carrierInput = 4;

/** The inner area of the display: kinds with a rounded display clip keep only half a unit at the sides. */
Rect innerArea (Kind k)
{
    const bool rounded = k == kind::waveshaper || k == kind::phaser || k == kind::flanger;
    return getDisplayBounds (k).reduced (rounded ? 0.5f : 7.0f, 6.0f);
}

void paintEffectBody (juce::Graphics& g, const FaceContext& face)
{
    // Only the Waveshaper keeps its curve.
    auto* cache = face.caches != nullptr && face.module.kind == kind::waveshaper
                      ? &face.caches->of<EffectFaceCache> (face.module.id)
                      : nullptr;
    // The cache belongs to the module's id, so each Waveshaper keeps its own curve from paint to
    // paint.
    paintEffectFace (g, innerArea (face.module.kind), face.module, face.snapshot, face.hasLiveData(), cache);
}

// The carrier input is looked up whatever the kind, but only the Ring Modulator's picture reads
// the answer.
void paintSignalBody (juce::Graphics& g, const FaceContext& face)
{
    paintSignalEffectFace (g, innerArea (face.module.kind), face.module, face.snapshot, face.hasLiveData(),
                           face.isPatched (carrierInput));
}

/** The display repaints while a live value these pictures read moves. */
bool addTraceRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& a, const ModuleDisplaySnapshot& b,
                      const RepaintContext& c, RepaintRegions& out)
{
    // One list serves all the kinds, so a change in any of these fields repaints the display even
    // if that picture does not use it. A painter that starts reading another snapshot field needs
    // it added here, or its picture will lag while live.
    const bool moved = a.position != b.position || a.peakAux != b.peakAux || a.peakLeft != b.peakLeft
                       || a.peakRight != b.peakRight || a.inputValues != b.inputValues
                       || a.historyA != b.historyA || a.historyB != b.historyB
                       || a.channelMeters != b.channelMeters;
    if (liveStateChanged (a, b, c) || (c.live && moved))
        out.add (getDisplayBounds (m.kind));
    return true;
}
} // namespace

// The flag only chooses the dispatcher; the kind itself is read from the module at each paint.
KindFace makeEffectTraceFace (bool signal)
{
    return faceWithBody (signal ? paintSignalBody : paintEffectBody, addTraceRegions);
}
} // namespace nodewharf
