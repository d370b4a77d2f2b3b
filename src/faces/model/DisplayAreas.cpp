/*
 * Computes rectangles inside the displays of several faces and converts between positions there
 * and values. The areas start from `getDisplayBounds`, so they follow a display that moves. The
 * sample functions build on one another: `sampleWaveformX` fixes a marker line, the handles are
 * placed from the lines, and the hit test uses both, so drawing and clicking agree as long as they
 * share these functions. Nothing is stored between calls.
 */
#include "faces/model/DisplayAreas.h"

#include "dsp/Rounding.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/PanelGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;
using namespace kind;

namespace
{
constexpr float markerWidth = 12.0f, markerHeight = 14.0f;
// Marker lines closer than this put the end handle at the bottom of the waveform.
constexpr float markerCrowding = 24.0f;

constexpr std::array<float, 10> graphicEqFrequencies { 31.5f,   63.0f,   125.0f,  250.0f,  500.0f,
                                                       1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f };

constexpr int lfoLastPoint = 127;
constexpr int lfoShapeButtons = 7;

// Keeps a display smaller than its margins from producing a negative width or height.
float positive (float v)
{
    return std::max (v, 0.0f);
}

// A marker line's 12-wide column over the waveform's height, centred on the line.
Rect markerColumn (float x, const Rect& waveform)
{
    return { x - markerWidth / 2.0f, waveform.getY(), markerWidth, waveform.getHeight() };
}

// Needs a waveform at least 12 wide, since `std::clamp` requires its lower limit not to exceed the
// upper one.
float clampedHandleX (float x, const Rect& waveform)
{
    return std::clamp (x, waveform.getX(), waveform.getRight() - markerWidth);
}
} // namespace

Rect getWavetableHeaderBounds()
{
    const auto d = getDisplayBounds (wavetableOscillator);
    return { d.getX() + 8.0f, d.getY() + 6.0f, positive (d.getWidth() - 16.0f), 29.0f };
}

Rect getWavetableGraphBounds()
{
    const auto d = getDisplayBounds (wavetableOscillator);
    return { d.getX() + 12.0f, d.getY() + 43.0f, positive (d.getWidth() - 24.0f),
             positive (positive (d.getHeight() - 16.0f) - 35.0f) };
}

Rect getSampleButtonBounds (Kind k)
{
    const auto d = getDisplayBounds (k);
    const auto b = positive (d.getWidth() - 16.0f);
    const auto w = std::min (b, 94.0f);
    // `b - w` pushes the button to the right: a 300-wide display has b = 284 and w = 94, so the
    // button runs from 198 to 292, 8 short of the edge.
    return { d.getX() + 8.0f + b - w, d.getY() + 6.0f, w, 27.0f };
}

Rect getSampleNameBounds (Kind k)
{
    const auto d = getDisplayBounds (k);
    // Ends 112 before the display's right edge, which leaves 10 free before a full-width button
    // starting 102 before it.
    return { d.getX() + 14.0f, d.getY() + 6.0f, positive (positive (d.getWidth() - 22.0f) - 104.0f), 27.0f };
}

Rect getSampleWaveformBounds()
{
    const auto d = getDisplayBounds (samplePlayer);
    return { d.getX() + 14.0f, d.getY() + 37.0f, positive (d.getWidth() - 28.0f), 110.0f };
}

float sampleWaveformX (float position)
{
    const auto v = getSampleWaveformBounds();
    return v.getX() + roundHalfEven (v.getWidth() * position);
}

Rect getSampleMarkerBounds (float start, float end, bool isEnd)
{
    const auto v = getSampleWaveformBounds();
    if (! isEnd)
        return { clampedHandleX (sampleWaveformX (start), v), v.getY(), markerWidth, markerHeight };

    // The start handle extends right from its line and the end handle left from its own. Lines at
    // 100 and 120 would give 100 to 112 and 108 to 120, which overlap, so the end handle moves to
    // the bottom. At 24 apart the two just touch.
    const auto crowded = std::abs (sampleWaveformX (end) - sampleWaveformX (start)) < markerCrowding;
    return { clampedHandleX (sampleWaveformX (end) - markerWidth, v),
             crowded ? v.getBottom() - markerHeight : v.getY(), markerWidth, markerHeight };
}

int hitTestSampleWaveform (juce::Point<float> point, float start, float end)
{
    // Handles go before the line columns. With lines at 100 and 104 the lowered end handle covers
    // 92 to 104, and a press at 95 on it lies only in the start line's column, which would
    // otherwise win.
    if (containsHalfOpen (getSampleMarkerBounds (start, end, false), point))
        return sampleMarker::start;
    if (containsHalfOpen (getSampleMarkerBounds (start, end, true), point))
        return sampleMarker::end;

    const auto v = getSampleWaveformBounds();
    const auto inStart = containsHalfOpen (markerColumn (sampleWaveformX (start), v), point);
    const auto inEnd = containsHalfOpen (markerColumn (sampleWaveformX (end), v), point);
    // The columns overlap when the lines are less than 12 apart. The upper half then takes the
    // start and the lower half the end, matching where the crowded handles sit.
    if (inStart && inEnd)
        return point.y < v.getCentreY() ? sampleMarker::start : sampleMarker::end;
    if (inStart)
        return sampleMarker::start;
    if (inEnd)
        return sampleMarker::end;
    return -1;
}

bool isFilterWithTypeRow (Kind k)
{
    return isKindOneOf (k, { filter, ironFilter, ladderFilter, wakeFilter });
}

Rect getFilterResponseBounds (Kind k)
{
    const auto d = getDisplayBounds (k);
    auto h = positive (d.getHeight() - 12.0f);
    if (isFilterWithTypeRow (k))
        h = positive (h - 14.0f);
    return { d.getX() + 7.0f, d.getY() + 6.0f, positive (d.getWidth() - 14.0f), h };
}

Rect getGraphicEqGraphBounds()
{
    const auto d = getDisplayBounds (graphicEq);
    return { d.getX() + 38.0f, d.getY() + 39.0f, positive (d.getWidth() - 76.0f),
             positive (positive (d.getHeight() - 39.0f) - 87.0f) };
}

Rect getParametricEqGraphBounds()
{
    const auto d = getDisplayBounds (parametricEq);
    return { d.getX() + 38.0f, d.getY() + 39.0f, positive (d.getWidth() - 76.0f),
             positive (positive (d.getHeight() - 39.0f) - 24.0f) };
}

Rect getTiltEqGraphBounds()
{
    const auto d = getDisplayBounds (brevo);
    return { d.getX() + 12.0f, d.getY() + 8.0f, positive (d.getWidth() - 24.0f),
             positive (positive (d.getHeight() - 16.0f) - 14.0f) };
}

Rect getEqViewTabBounds (bool second)
{
    const auto g = getGraphicEqGraphBounds();
    const auto d = getDisplayBounds (graphicEq);
    return { g.getX() + (second ? 64.0f : 0.0f), d.getY() + 5.0f, 64.0f, 21.0f };
}

float graphicEqBandFrequency (int band)
{
    // A band outside 0..9 gets the nearest end's frequency, so the table is never read out of
    // range.
    return graphicEqFrequencies[(size_t) std::clamp (band, 0, (int) graphicEqFrequencies.size() - 1)];
}

Rect getGraphicEqBandColumnBounds (int band)
{
    const auto g = getGraphicEqGraphBounds();
    // The axis is logarithmic over three decades, 20 Hz at the left to 20 kHz at the right: 1000
    // Hz falls at log10(50) / 3, about 0.57 of the width.
    const auto x = g.getX() + g.getWidth() * std::log10 (graphicEqBandFrequency (band) / 20.0f) / 3.0f;
    return { x - 17.0f, g.getY() + 10.0f, 34.0f, g.getHeight() - 20.0f };
}

Rect getAdvancedLfoDrawBounds()
{
    const auto d = getDisplayBounds (advancedLfo);
    return { d.getX() + 10.0f, d.getY() + 8.0f, positive (d.getWidth() - 20.0f), 110.0f };
}

Rect getAdvancedLfoShapeButtonBounds (int button)
{
    const auto d = getDisplayBounds (advancedLfo);
    // The 24 is six gaps of 4 between seven buttons. A 394-wide display gives (374 - 24) / 7 = 50,
    // and the last button ends at 6 * 54 + 50 = 374, the full row.
    const auto w = (positive (d.getWidth() - 20.0f) - 24.0f) / (float) lfoShapeButtons;
    return { (w + 4.0f) * (float) button + d.getX() + 10.0f, d.getY() + 127.0f, w, 21.0f };
}

int advancedLfoXToPoint (float x)
{
    const auto d = getDisplayBounds (advancedLfo);
    const auto width = positive (d.getWidth() - 20.0f);
    const auto t = width > 0.0f ? (x - (d.getX() + 10.0f)) / width : 0.0f;
    // The rounding also limits the index, so a drag past either side stays on point 0 or 127.
    return roundHalfEvenInRange (t * (float) lfoLastPoint, 0, lfoLastPoint);
}

float advancedLfoYToValue (float y)
{
    const auto d = getDisplayBounds (advancedLfo);
    // 63 down is the middle of the drawing area (8 + 110 / 2). One unit of value is 49.5 high, so
    // +1 and -1 lie 5.5 inside the area's edges, and positions beyond them are limited.
    return std::clamp ((d.getY() + 63.0f - y) / 49.5f, -1.0f, 1.0f);
}

Rect getAdvancedLfoSideButtonBounds()
{
    const auto d = getDisplayBounds (advancedLfo);
    return { 436.0f, d.getBottom() + 110.0f, 112.0f, 24.0f };
}
} // namespace nodewharf
