/*
 * Divides the display rectangle into a header, two equal plots and an axis strip, then tells what
 * a point on the plots hits. The layout is computed once and handed to the hit tests by reference.
 * A marker test first finds the plot, then compares the point with the handle rectangles from
 * `getGranularMarkerBounds`. Drawing code must take its handles from that same function, or
 * presses miss what is shown.
 */
#include "faces/model/GranularFaceLayout.h"

#include "catalogue/entries/SourceIndexes.h"
#include "faces/model/PanelGeometry.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float areaInsetX = 8.0f, areaInsetY = 6.0f;
constexpr float headerHeight = 27.0f, headerGap = 4.0f, axisHeight = 15.0f, plotGap = 4.0f;
constexpr float sourceInset = 6.0f, countSpace = 104.0f, widestCount = 84.0f, countGap = 8.0f;
constexpr float plotLeft = 28.0f, plotSides = 40.0f, plotInsetY = 7.0f;
/** The spread bar's strip ends this far left of the lower plot. */
constexpr float spreadGap = 2.0f;
constexpr float handleWidth = 12.0f, handleHeight = 14.0f, handlesApart = 24.0f;
constexpr float handleReachX = 6.0f, handleReachY = 4.0f;

// Leaves 0 and 1 themselves alone, so a full-width range keeps its two ends apart. 1.25 becomes
// 0.25 and -0.1 becomes 0.9.
float wrapped (float value)
{
    return value < 0.0f || value > 1.0f ? value - std::floor (value) : value;
}
} // namespace

GranularFaceLayout computeGranularFaceLayout()
{
    const auto d = getDisplayBounds (kind::granularOscillator, 2, 4);
    GranularFaceLayout l;
    const auto a = l.area = { d.getX() + areaInsetX, d.getY() + areaInsetY,
                              std::max (d.getWidth() - 2.0f * areaInsetX, 0.0f),
                              std::max (d.getHeight() - 2.0f * areaInsetY, 0.0f) };
    // Width shared by the source strip and the count box, with `countSpace` kept free on the
    // right. For an area 300 wide it is 190: the box takes 84, the gap 8 and the strip 98. When
    // space runs short the strip shrinks to nothing before the box does.
    const auto h = std::max (std::max (a.getWidth() - sourceInset, 0.0f) - countSpace, 0.0f);
    const auto c = std::min (h, widestCount);
    l.sourceStrip = { a.getX() + sourceInset, a.getY(), std::max (h - c - countGap, 0.0f), headerHeight };
    l.countBox = { a.getX() + sourceInset + h - c, a.getY(), c, headerHeight };

    // The height below the header is given out in order: gap, axis strip, then the two plots. An
    // area 200 high leaves 173, then 154 after the gap and strip, and so 75 for each plot with 4
    // between them.
    const auto r = std::max (a.getHeight() - headerHeight, 0.0f);
    const auto g = std::min (r, headerGap);
    const auto u = a.getY() + headerHeight + g;
    const auto s = std::min (r - g, axisHeight);
    const auto rest = r - g - s;
    const auto p = std::min (rest, (rest - plotGap) / 2.0f);
    l.waveformA = { a.getX(), u, a.getWidth(), p };
    l.axisStrip = { a.getX(), u + rest, a.getWidth(), s };
    l.waveformB = { a.getX(), u + p + plotGap, a.getWidth(), std::max (rest - p - plotGap, 0.0f) };
    // Both plots share one left edge and width, so a given x means the same position in each. The
    // margins are 28 on the left and 12 on the right.
    const auto plotWidth = std::max (a.getWidth() - plotSides, 0.0f);
    const auto plotHeight = std::max (p - 2.0f * plotInsetY, 0.0f);
    l.plotA = { a.getX() + plotLeft, u + plotInsetY, plotWidth, plotHeight };
    l.plotB = { a.getX() + plotLeft, u + p + plotGap + plotInsetY, plotWidth, plotHeight };
    return l;
}

const GranularFaceLayout& getGranularFaceLayout()
{
    // Built on the first call and kept, so a later change to the display bounds does not reach it.
    static const auto layout = computeGranularFaceLayout();
    return layout;
}

juce::Rectangle<float> hitTestGranularWaveform (const GranularFaceLayout& layout, juce::Point<float> point)
{
    if (layout.waveformA.contains (point))
        return layout.waveformA;
    if (layout.waveformB.contains (point))
        return layout.waveformB;
    return {};
}

juce::Rectangle<float> getGranularMarkerBounds (const GranularFaceLayout& layout, float centre, float width,
                                                bool wrap, bool isStart)
{
    // With wrapping, the start can land to the right of the end: centre 0.1 and width 0.4 give 0.9
    // and 0.3.
    auto lo = centre - width / 2.0f, hi = centre + width / 2.0f;
    if (wrap)
    {
        lo = wrapped (lo);
        hi = wrapped (hi);
    }
    const auto& plot = layout.plotA;
    // Without wrapping, an end beyond the source stops at the plot's edge.
    const auto xl = plot.getX() + plot.getWidth() * juce::jlimit (0.0f, 1.0f, lo);
    const auto xh = plot.getX() + plot.getWidth() * juce::jlimit (0.0f, 1.0f, hi);
    // The start handle has its left edge on the start of the range, the end handle its right edge
    // on the end. Both are kept inside the plot; the outer maximum wins if the plot is narrower
    // than a handle.
    const auto x =
        std::max (plot.getX(), std::min (isStart ? xl : xh - handleWidth, plot.getRight() - handleWidth));
    // Dropping the end handle keeps the two from covering each other when the range is small.
    const auto y =
        ! isStart && std::abs (xh - xl) < handlesApart ? plot.getBottom() - handleHeight : plot.getY();
    return { x, y, handleWidth, handleHeight };
}

int hitTestGranularMarker (const GranularFaceLayout& layout, juce::Point<float> point, float centre,
                           const ModuleRecord& module)
{
    const auto waveform = hitTestGranularWaveform (layout, point);
    // The gap between the plots, the header and the axis strip end here.
    if (waveform.isEmpty())
        return granularMarker::none;
    // An exact comparison works because the hit test returns an unchanged copy of the layout's
    // rectangle.
    if (waveform == layout.waveformB)
    {
        const juce::Rectangle<float> spreadBar { layout.waveformB.getX(), layout.waveformB.getY(),
                                                 layout.plotB.getX() - spreadGap - layout.waveformB.getX(),
                                                 layout.waveformB.getHeight() };
        return spreadBar.contains (point) ? granularMarker::spread : granularMarker::position;
    }
    const auto scatter = module.values[(size_t) granularOscillatorModule::scatter];
    // A module without a sample wraps its range; this must match the flag used when the handles
    // are drawn.
    const auto wrap = module.sample == nullptr;
    const auto start =
        getGranularMarkerBounds (layout, centre, scatter, wrap, true).expanded (handleReachX, handleReachY);
    const auto end =
        getGranularMarkerBounds (layout, centre, scatter, wrap, false).expanded (handleReachX, handleReachY);
    const auto inStart = start.contains (point), inEnd = end.contains (point);
    // The enlarged areas can overlap even where the handles do not, so the nearer centre decides.
    // The strict comparison gives a tie to the start.
    if (inStart && inEnd)
        return point.getDistanceFrom (end.getCentre()) < point.getDistanceFrom (start.getCentre())
                   ? granularMarker::scatterEnd
                   : granularMarker::scatterStart;
    if (inStart)
        return granularMarker::scatterStart;
    return inEnd ? granularMarker::scatterEnd : granularMarker::position;
}
} // namespace nodewharf
