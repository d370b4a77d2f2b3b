/*
 * Turns one input's trace or analysed levels into polylines and supplies the plot, layer count and
 * grid that go with them. The plot and layer count are passed to buildVisualizerLayerPath, which
 * asks layerPoint for the 128 points in turn; the mode in the trace inputs picks the formula
 * there. Nothing is kept between calls: Terrain and Spectrum read the history and analysers in
 * VisualizerState without changing them.
 */
#include "faces/VisualizerPathModes.h"

#include "dsp/Rounding.h"
#include "faces/VisualizerColours.h"
#include "faces/VisualizerSettings.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

constexpr int points = VisualizerState::points, lastPoint = points - 1;
constexpr float traceLimit = 1.2f, twoPi = juce::MathConstants<float>::twoPi;
// The scope shows 96 of its 128 points, so a trigger within the first 32 still fills the width.
constexpr int scopeShown = 95, triggerSearch = 32, orbitLag = 32;
// At the trace limit of 1.2 a Scope line swings 1.2 x 0.42 = 0.504 of its lane from the middle, so
// even a loud input barely leaves its own lane.
constexpr float scopeSwing = 0.42f, roundRadius = 0.48f, gridAlpha = 0.6f, ringWidth = 0.6f;

float clampedTrace (const VisualizerTraceInputs& in, int input, int p)
{
    // Gain comes before the limit, so a high gain flattens peaks at 1.2. The traces lie end to end
    // (input 2, point 5 is element 2 x 128 + 5 = 261), and limiting `p` keeps an index from
    // running into the next input's samples.
    return juce::jlimit (-traceLimit, traceLimit,
                         in.gain * in.frame[(size_t) (input * points + juce::jlimit (0, lastPoint, p))]);
}

/** A point at angle `a` (clockwise from twelve o'clock) and radius `r` of the plot's width and height. */
Point onRound (const VisualizerPlot& plot, float a, float r)
{
    // Width and height scale separately, so a plot that is not square gives an ellipse: at `r`
    // 0.48 a 400 x 200 plot reaches 192 sideways and 96 up.
    return { plot.centre.x + std::sin (a) * plot.area.getWidth() * r,
             plot.centre.y - std::cos (a) * plot.area.getHeight() * r };
}

/** Terrain's layer `layer` draws the frame 2 x `layer` frames before the newest, or the oldest kept. */
float terrainValue (const VisualizerTraceInputs& in, int layer, int p, float v)
{
    const auto& s = in.state;
    // Without history every layer falls back to the current trace.
    if (s.historyCount == 0)
        return v;
    const int m = std::min (std::max (s.historyCount - 1, 0), 2 * layer);
    // Adding 23 is one step back to the newest slot plus a full turn of 24, which keeps the sum
    // from going negative for `m` up to 23. With `historyWrite` 3 and `m` 4 the slot is (3 - 4 +
    // 23) % 24 = 22.
    const auto& frame = s.history[(size_t) ((s.historyWrite - m + 23) % VisualizerState::historyFrames)];
    return juce::jlimit (-1.0f, 1.0f, in.gain * frame[(size_t) (in.input * points + p)]);
}

Point layerPoint (const VisualizerPlot& plot, const VisualizerTraceInputs& in, int j, int layers, int p)
{
    const auto& a = plot.area;
    const float t = (float) p / (float) lastPoint, v = clampedTrace (in, in.input, p);
    const float q = (float) j / (float) layers, k = (float) in.ordinal, n = (float) in.count;
    switch (in.mode)
    {
        case visualizerMode::scope:
        {
            // The integer product maps points 0..127 to samples 0..95, so with the latest trigger
            // the last index is 95 + 32 = 127.
            const float s = clampedTrace (in, in.input, p * scopeShown / lastPoint + in.trigger);
            return { a.getX() + a.getWidth() * t,
                     a.getY() + (k + 0.5f - s * scopeSwing) * a.getHeight() / n };
        }
        case visualizerMode::orbit:
        {
            // Inputs spread from 0.7 to 0.95 of the radius by ordinal; the minimum of 1 avoids a
            // division by zero when one input is active.
            const float f = 0.7f + k * 0.25f / (float) std::max (in.count - 1, 1);
            float x = 0.0f, y = 0.0f;
            if (in.count > 1)
            {
                x = v;
                y = clampedTrace (in, in.next, p);
            }
            else
            {
                // Alone, the signal goes against itself a quarter of the trace later.
                const int m = p * scopeShown / lastPoint;
                x = clampedTrace (in, in.input, m + orbitLag);
                y = clampedTrace (in, in.input, m);
            }
            return { plot.centre.x + x * plot.radius * f, plot.centre.y + y * plot.radius * f };
        }
        case visualizerMode::kaleidoscope:
        {
            // Odd layers run backwards so that neighbours meet on the same sample: layers 0 and 1
            // join at point 127, layers 1 and 2 at point 0.
            const float u = j % 2 == 0 ? t : 1.0f - t;
            const float angle = ((float) j + u) * twoPi / (float) layers + in.phase * 0.25f;
            const float r = ((k + 0.5f) * 0.38f / n + 0.42f + (in.level * 0.12f + 0.28f) * v) * roundRadius;
            return onRound (plot, angle, r);
        }
        case visualizerMode::terrain:
        {
            // The newest frame is the top line, centred at 0.7 of the width; older ones lie lower
            // and wider, which gives the depth.
            const float w = terrainValue (in, j, p, v);
            return { a.getX() + a.getWidth() * ((q * 0.3f + 0.7f) * t + (1.0f - q) * 0.15f),
                     a.getY() + a.getHeight() * (q * 0.75f + 0.16f - w * 0.13f + k * 0.025f) };
        }
        case visualizerMode::spectrum:
        {
            const float level =
                in.live ? in.gain * in.state.analysers[(size_t) in.input].displayLevels[(size_t) p] : 0.0f;
            return { a.getX() + a.getWidth() * t,
                     a.getBottom() - a.getHeight() * visualizerLevelHeight (level) };
        }
        case visualizerMode::aurora:
            return { a.getX() + a.getWidth() * t,
                     plot.centre.y
                         + std::sin (7.0f * t + in.phase + 3.0f * q + k) * a.getHeight()
                               * (in.level * 0.15f + 0.1f)
                         + a.getHeight() * v * 0.18f
                         + (q - 0.5f) * a.getHeight() * (in.glow * 0.4f + 0.12f) };
        case visualizerMode::tunnel:
        {
            const float depth = ((in.bass * 3.0f + 1.0f) * in.phase * in.level + (float) j) / (float) layers;
            // Keeping only the fraction sends a ring that passes the rim back to the centre: of 12
            // layers moved on by 2, layer 11 is at 13 / 12 and lands at 0.083.
            const float d = depth - std::floor (depth);
            const float angle = in.phase * 0.4f + twoPi * t + d * 0.8f;
            return onRound (plot, angle, (v * 0.12f + 1.0f + in.bass * 0.15f) * d * roundRadius);
        }
        case visualizerMode::flower:
        {
            // A whole number of petals lets the petal wave end where it began, so it leaves no
            // step where the outline meets itself.
            const float petals = (float) roundedValue (in.detail);
            const float angle = (float) j * 0.035f + twoPi * t + in.phase * 0.15f;
            const float r =
                (std::sin (twoPi * t * petals + in.phase + k) * 0.24f + 0.65f + v * 0.16f + in.bass * 0.15f)
                * (1.0f - (float) j * 0.048f) * roundRadius;
            return onRound (plot, angle, r);
        }
        default:
            return plot.centre;
    }
}
} // namespace

VisualizerPlot getVisualizerPlot (int mode, Rect bounds)
{
    // The maxima keep small bounds from giving a negative size. Bounds of 300 x 200 leave 252 x
    // 166 for the two spectral modes and 280 x 180 for the others.
    VisualizerPlot plot;
    if (mode == visualizerMode::spectrum || mode == visualizerMode::spectrogram)
        plot.area = Rect (bounds.getX() + 30.0f, bounds.getY() + 12.0f,
                          std::max (0.0f, std::max (0.0f, bounds.getWidth() - 30.0f) - 18.0f),
                          std::max (0.0f, std::max (0.0f, bounds.getHeight() - 12.0f) - 22.0f));
    else
        plot.area =
            Rect (bounds.getX() + 10.0f, bounds.getY() + 10.0f, std::max (0.0f, bounds.getWidth() - 20.0f),
                  std::max (0.0f, bounds.getHeight() - 20.0f));
    plot.centre = plot.area.getCentre();
    plot.radius = std::min (plot.area.getWidth(), plot.area.getHeight()) * roundRadius;
    return plot;
}

int getVisualizerLayerCount (int mode, float plotWidth, float detail, bool economy)
{
    // The count must stay within the 12 paths the state holds per input; Kaleidoscope relies on
    // readVisualizerSettings limiting `detail` to 1..12. Aurora and Flower take a layer per 90
    // units of width: 450 gives 5, 200 the minimum of 3.
    int layers = 1;
    if (mode == visualizerMode::kaleidoscope)
        layers = roundedValue (detail);
    else if (mode == visualizerMode::terrain || mode == visualizerMode::tunnel)
        layers = VisualizerState::layers;
    else if (mode == visualizerMode::aurora || mode == visualizerMode::flower)
        layers = juce::jlimit (3, 6, (int) (plotWidth / 90.0f));
    return economy ? std::min (layers, 3) : layers;
}

void buildVisualizerLayerPath (juce::Path& path, const VisualizerPlot& plot, const VisualizerTraceInputs& in,
                               int layer, int layers)
{
    path.clear();
    path.preallocateSpace (3 * points);
    path.startNewSubPath (layerPoint (plot, in, layer, layers, 0));
    for (int p = 1; p < points; ++p)
        path.lineTo (layerPoint (plot, in, layer, layers, p));
}

int getVisualizerScopeTrigger (const VisualizerState::Frame& frame, int input, float gain)
{
    const auto value = [&] (int j)
    { return juce::jlimit (-traceLimit, traceLimit, gain * frame[(size_t) (input * points + j)]); };
    // The result is the first point above zero: -0.2, 0 and 0.3 at points 4, 5 and 6 give 6. At a
    // gain of 0 nothing rises.
    for (int j = 1; j <= triggerSearch; ++j)
        if (value (j - 1) <= 0.0f && value (j) > 0.0f)
            return j;
    return 0;
}

void paintVisualizerGrid (juce::Graphics& g, int mode, const VisualizerPlot& plot)
{
    const auto& a = plot.area;
    if (mode == visualizerMode::orbit)
    {
        g.setColour (visualizerColours::grid);
        for (int ring = 1; ring <= 3; ++ring)
        {
            const float r = plot.radius * (float) ring / 3.0f;
            g.drawEllipse (Rect (2.0f * r, 2.0f * r).withCentre (plot.centre), ringWidth);
        }
        g.fillRect (Rect (a.getX(), (float) juce::roundToInt (plot.centre.y), a.getWidth(), 1.0f));
        g.fillRect (Rect ((float) juce::roundToInt (plot.centre.x), a.getY(), 1.0f, a.getHeight()));
        return;
    }
    if (mode != visualizerMode::scope && mode != visualizerMode::spectrum
        && mode != visualizerMode::spectrogram)
        return;
    g.setColour (visualizerColours::grid.withAlpha (gridAlpha));
    for (int j = 1; j < 10; ++j)
        g.fillRect (Rect ((float) juce::roundToInt (a.getX() + (float) j * a.getWidth() / 10.0f), a.getY(),
                          1.0f, a.getHeight()));
    // Three rows put the lines at thirds of the height, level with the spectrogram's inner
    // frequency labels.
    const int rows = mode == visualizerMode::spectrogram ? 3 : 4;
    for (int j = 1; j < rows; ++j)
        g.fillRect (Rect (a.getX(),
                          (float) juce::roundToInt (a.getY() + (float) j * a.getHeight() / (float) rows),
                          a.getWidth(), 1.0f));
}
} // namespace nodewharf
