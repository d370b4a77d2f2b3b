/*
 * Draws the level lanes of the Pitch Relay and the buffer view of the Granular FX from plain
 * values, keeping no state. The relay face lays a grid and hands its upper and lower half to
 * paintRelayEchoes. The granular face takes its window from the grain snapshot when there is one,
 * else derives it from the module's settings with granularFxSpanMs. One mapping from age to x then
 * places the window, its bracket and the grains, so they stay aligned.
 */
#include "faces/RelayGrainFaces.h"

#include "catalogue/ModuleCatalogue.h"
#include "faces/FacePalette.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

using namespace ui::facePalette::relayGrainFaces;
const juce::Colour& relayIn = ui::palette::relayInput;
const juce::Colour& mutedText = ui::palette::dimText;
const juce::Colour& grid = ui::palette::outline;
// The label column's width, shared by the lanes and the relay's grid so that both start at the
// same x, and the level under which a bar is left out.
constexpr float relayLabel = 32.0f, silentLevel = 0.0001f;

// The Granular FX's parameters.
constexpr int lookback = 0, size = 1, tune = 3, freeze = 4, scatter = 6;
// Offsets from the top of the buffer zone. The pan zone starts 4 units below the buffer's 54.
constexpr float bufferHeight = 54.0f, bufferCentre = 24.0f, panTop = 58.0f, bracketY = 48.0f;
constexpr int peakCount = 128;

// A closed lens between xs and xe, 5 units high on either side of y at its middle and pointed at
// both ends. The lower half runs back from right to left so that the outline closes.
juce::Path grainLens (float xs, float xe, float y)
{
    const float d = xe - xs;
    juce::Path p;
    p.startNewSubPath (xs, y);
    p.cubicTo (xs + 0.32f * d, y, xs + 0.36f * d, y - 5.0f, xs + 0.5f * d, y - 5.0f);
    p.cubicTo (xs + 0.64f * d, y - 5.0f, xs + 0.68f * d, y, xe, y);
    p.cubicTo (xs + 0.68f * d, y, xs + 0.64f * d, y + 5.0f, xs + 0.5f * d, y + 5.0f);
    p.cubicTo (xs + 0.36f * d, y + 5.0f, xs + 0.32f * d, y, xs, y);
    p.closeSubPath();
    return p;
}
} // namespace

void paintRelayEchoes (juce::Graphics& g, Rect r, const juce::String& label, const std::array<float, 48>& v,
                       juce::Colour c, bool live)
{
    const float lw = std::min (r.getWidth(), relayLabel);
    ui::drawFittedLabel (g, label, r.withWidth (lw), 9.0f, c, juce::Justification::centredLeft,
                         juce::Font::plain);
    const float m = r.getY() + r.getHeight() / 2.0f;
    g.setColour (c.withAlpha ((juce::uint8) 46));
    g.drawLine (r.getX() + lw, m, r.getRight(), m, 0.7f);
    if (! live)
        return;
    // Each level gets an equal slot and its bar the middle 76 % of it: a lane 224 wide leaves 192
    // after the label, so slots of 4 and bars of 3.04.
    const float b = (r.getWidth() - lw) / (float) v.size();
    for (size_t i = 0; i < v.size(); ++i)
    {
        if (v[i] < silentLevel)
            continue;
        // The square root lifts quiet levels: 0.04 fills a fifth of the lane's height instead of a
        // twenty-fifth. It also drives the opacity, here 0.58.
        const float s = std::sqrt (juce::jlimit (0.0f, 1.0f, v[i]));
        // A level just over the silence limit would otherwise be too thin to see.
        const float h = std::max (s * r.getHeight(), 1.5f);
        g.setColour (c.withAlpha (0.48f + 0.52f * s));
        g.fillRoundedRectangle (Rect (r.getX() + lw + ((float) i + 0.12f) * b, m - h / 2.0f, 0.76f * b, h),
                                1.4f);
    }
}

void paintPitchRelayFace (juce::Graphics& g, Rect a, const ModuleDisplaySnapshot& s, bool live)
{
    const float x0 = a.getX() + 8.0f, w0 = std::max (a.getWidth() - 16.0f, 0.0f);
    const float y0 = a.getY() + 4.0f, h0 = std::max (a.getHeight() - 8.0f, 0.0f);
    // The grid spans the same width as the bars, right of the label column, so its five lines mark
    // quarters of the history.
    const float px = x0 + relayLabel, pw = std::max (w0 - relayLabel, 0.0f);
    g.setColour (relayGrid);
    for (int i = 0; i <= 4; ++i)
        g.drawLine (px + (float) i * pw / 4.0f, y0 + 2.0f, px + (float) i * pw / 4.0f, y0 + h0 - 2.0f, 0.65f);
    paintRelayEchoes (g, { x0, y0, w0, h0 / 2.0f }, "IN", s.historyA, relayIn, live);
    paintRelayEchoes (g, { x0, y0 + h0 / 2.0f, w0, h0 - h0 / 2.0f }, "ECHO", s.historyB, relayEcho, live);
}

float granularFxSpanMs (const ModuleRecord& module)
{
    const auto& v = module.values;
    // The stretch of buffer a grain covers at its tuning in semitones: a size of 80 ms at +12
    // reads 160 ms.
    const float length = v[size] * std::pow (2.0f, v[tune] / 12.0f);
    // Scatter counts for up to 250 ms at 1. With lookback 100, scatter 0.5, size 80 and tune +12
    // the sum is 100 + 125 + 160 + 80 = 465 ms, which picks the 500 ms span.
    const float needed = v[lookback] + 250.0f * v[scatter] + length + v[size];
    for (const float span : { 250.0f, 500.0f, 1000.0f })
        if (span >= needed)
            return span;
    // Also the answer for needs beyond 2000 ms; paintGranularFxFace then pins what is older to the
    // left edge.
    return 2000.0f;
}

void paintGranularFxFace (juce::Graphics& g, Rect a, const ModuleRecord& module, const GrainSnapshot* grains)
{
    const auto& v = module.values;
    // Start is an age, counted back from now, so the window reaches from `start` to the older
    // `start + length`. This length repeats the formula in granularFxSpanMs; change both together
    // or the window may outgrow its span.
    const float start = grains != nullptr ? grains->windowStartMs : v[lookback];
    const float length =
        grains != nullptr ? grains->windowLengthMs : v[size] * std::pow (2.0f, v[tune] / 12.0f);
    const float span = grains != nullptr ? grains->windowSpanMs : granularFxSpanMs (module);
    const bool frozen = grains != nullptr ? grains->windowFlag : v[freeze] > 0.5f;
    const auto status = frozen ? blue : juce::Colour (findModuleDescriptor (kind::granularFx)->colour);

    // The header: state icon, title and grain count.
    const float ix = a.getX() + 12.0f, iy = a.getY() + 6.0f;
    const float iw = std::max (a.getWidth() - 24.0f, 0.0f), ih = std::max (a.getHeight() - 12.0f, 0.0f);
    const float hh = std::min (ih, 19.0f), row = iy + hh / 2.0f;
    // Two upright bars stand for a frozen buffer, a dot for a running one.
    g.setColour (status);
    if (frozen)
    {
        g.fillRect (Rect (ix, row - 3.5f, 2.3f, 7.0f));
        g.fillRect (Rect (ix + 4.0f, row - 3.5f, 2.3f, 7.0f));
    }
    else
        g.fillEllipse (Rect (ix, row - 3.0f, 6.0f, 6.0f));
    ui::drawFittedLabel (g,
                         frozen              ? "Frozen buffer"
                         : grains != nullptr ? "Live buffer"
                                             : "Capture buffer",
                         Rect (ix + 12.0f, iy, std::max (iw - 12.0f, 0.0f), hh), 11.0f, status,
                         juce::Justification::centredLeft, juce::Font::bold);
    const int n = grains != nullptr ? grains->activeGrains : 0;
    ui::drawFittedLabel (g, juce::String (n) + (n == 1 ? " grain" : " grains"), Rect (ix, iy, iw, hh), 10.0f,
                         mutedText, juce::Justification::centredRight, juce::Font::plain);

    // The zones: the buffer, the pan and the labels.
    float r = ih - hh;
    // From here r is the height still to be shared out below the header; the gap and the label row
    // shrink first to what is left.
    const float gap = std::min (r, 3.0f);
    r -= gap;
    const float lh = std::min (r, 14.0f), top = iy + hh + gap;
    const float px = ix + 14.0f, pw = std::max (iw - 14.0f, 0.0f);
    // The pan zone takes the remainder. An area 160 high has 148 inside its insets, 126 below
    // header and gap, and so 126 - 14 - 54 - 8 = 50 for pan.
    const float t2 = top + panTop, ph = std::max (std::max (r - lh - bufferHeight, 0.0f) - 8.0f, 0.0f);
    const float b2 = t2 + ph;
    g.setColour (grid.withAlpha ((juce::uint8) 168));
    for (int i = 0; i <= 8; ++i)
    {
        const float x = px + (float) i * pw / 8.0f;
        // Even lines cross both zones; odd ones are just short ticks under the pan zone. They end
        // 3 units below it, above the time labels.
        g.drawLine (x, i % 2 == 0 ? top : b2, x, b2 + 3.0f, 0.7f);
    }
    g.drawLine (px, top + bufferCentre, px + pw, top + bufferCentre, 0.8f);
    g.drawLine (px, t2 + ph / 2.0f, px + pw, t2 + ph / 2.0f, 0.8f);

    // Time runs from now at the right to the span's age at the left.
    const auto xAt = [=] (float t)
    { return px + pw - juce::jlimit (0.0f, 1.0f, span > 0.0f ? t / span : 0.0f) * pw; };
    // The older end of the window is the left one. With a span of 500 ms on a width of 200, a
    // start of 100 and a length of 160 give x offsets 96 to 160.
    const float wl = xAt (start + length), wr = xAt (start);
    g.setColour (amber.withAlpha ((juce::uint8) 23));
    g.fillRect (Rect (wl, top, wr - wl, b2 - top));
    if (grains != nullptr)
    {
        g.setColour (status.withAlpha ((juce::uint8) 217));
        // The peaks are spread by index over the full width, apart from xAt, so they line up with
        // the time labels when they cover the same span.
        const float step = pw / (float) peakCount;
        for (int j = 0; j < peakCount; ++j)
        {
            // The same square root lift as in the relay's bars, here with a full level 40 units
            // high inside the buffer zone's 54.
            const float level = std::sqrt (juce::jlimit (0.0f, 1.0f, grains->peaks[(size_t) j]));
            if (level <= 0.001f)
                continue;
            const float h = std::max (40.0f * level, 1.2f);
            g.fillRoundedRectangle (
                Rect (px + (float) j * step, top + bufferCentre - h / 2.0f, 0.78f * step, h), 1.0f);
        }
    }
    g.setColour (amber.withAlpha ((juce::uint8) 217));
    g.drawLine (wl, top + bracketY, wr, top + bracketY, 1.2f);
    g.drawLine (wl, top + 44.0f, wl, top + 49.0f, 1.2f);
    g.drawLine (wr, top + 44.0f, wr, top + 49.0f, 1.2f);
    ui::drawFittedLabel (g, "L", Rect (ix, t2 - 6.0f, 12.0f, 12.0f), 9.0f, mutedText,
                         juce::Justification::centredLeft, juce::Font::plain);
    ui::drawFittedLabel (g, "R", Rect (ix, b2 - 6.0f, 12.0f, 12.0f), 9.0f, mutedText,
                         juce::Justification::centredLeft, juce::Font::plain);

    if (grains != nullptr)
        for (uint64_t k = 0; k < std::min<uint64_t> (grains->grainCount, (uint64_t) grains->grains.size());
             ++k)
        {
            const auto& grain = grains->grains[(size_t) k];
            const float xs = xAt (grain.start), xp = xAt (grain.position), xe = xAt (grain.end);
            // Skips grains whose ends fall on the same x, such as those wholly older than the
            // span, which xAt clamps to the left edge. The negated test also drops NaN positions,
            // which `xs >= xe` would let through.
            if (! (xs < xe))
                continue;
            // Pan -1 lands on the L line at the top, 0 in the middle and 1 on the R line at the
            // bottom; the colour runs from amber to blue along with it.
            const float y = t2 + ph / 2.0f + grain.pan * ph / 2.0f;
            const float radius = 2.0f + 2.0f * grain.amplitude;
            const auto c = amber.interpolatedWith (blue, grain.pan / 2.0f + 0.5f);
            const auto lens = grainLens (xs, xe, y);
            g.setColour (c.withAlpha (0.13f + 0.15f * grain.amplitude));
            g.fillPath (lens);
            g.setColour (c.withAlpha ((juce::uint8) 115));
            g.strokePath (lens, juce::PathStrokeType (0.85f));
            g.setColour (c.withAlpha ((juce::uint8) 76));
            // A faint halo 2 units wider than the dot, drawn first so that the dot covers its
            // middle.
            g.fillEllipse (Rect (2.0f * (radius + 2.0f), 2.0f * (radius + 2.0f)).withCentre ({ xp, y }));
            g.setColour (c);
            g.fillEllipse (Rect (2.0f * radius, 2.0f * radius).withCentre ({ xp, y }));
        }

    const Rect labels (px, top + r - lh, pw, lh);
    // Whole milliseconds; the middle label is half the span, matching the grid's centre line.
    const int whole = (int) span;
    ui::drawFittedLabel (g, "-" + juce::String (whole) + " ms", labels, 9.0f, mutedText,
                         juce::Justification::centredLeft, juce::Font::plain);
    ui::drawFittedLabel (g, "-" + juce::String (whole / 2) + " ms", labels, 9.0f, mutedText,
                         juce::Justification::centred, juce::Font::plain);
    ui::drawFittedLabel (g, "0 ms", labels, 9.0f, mutedText, juce::Justification::centredRight,
                         juce::Font::plain);
}
} // namespace nodewharf
