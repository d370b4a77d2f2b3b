/*
 * Draws two stacked traces from a snapshot: input peaks above, gain reduction below.
 * paintLimiterFace cuts the area into caption, input band, second caption and reduction band from
 * the top down. For both bands a path is built from 48 history entries, then stroked and filled
 * down or up to a baseline. The input path is painted twice, the second time clipped to the part
 * over the ceiling. The same conversion from gain to decibels feeds the readout and the lower
 * trace, so number and curve share one scale.
 */
#include "faces/LimiterDisplay.h"

#include "catalogue/ValueTexts.h"
#include "faces/FacePalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

using namespace ui::facePalette::limiterDisplay;
constexpr float inputFloorDb = -36.0f, inputTopDb = 12.0f, silenceDb = -100.0f;
constexpr float maxReductionDb = 96.0f, reductionSpanDb = 18.0f;
constexpr float captionSize = 10.0f, readoutSize = 12.0f;
constexpr float inputCaption = 18.0f, inputBandHeight = 60.0f, reductionCaption = 22.0f, bandGap = 2.0f;
constexpr int gridColumns = 8;
constexpr float evenColumnAlpha = 0.09f, oddColumnAlpha = 0.04f;
constexpr juce::uint8 gridRowAlpha = 19, ceilingAlpha = 204, reductionFillAlpha = 23;
constexpr juce::uint8 fillTopAlpha = 82, fillBottomAlpha = 20;
constexpr float traceWidth = 1.5f, liveDotDiameter = 4.0f, activeReduction = 0.001f;
const float ceilingDashes[] = { 4.0f, 3.0f };
constexpr size_t historyLength = 48;

// Maps decibels linearly onto the band and clamps at both ends, so silence lies on the bottom
// edge. In a band 60 high, 0 dB gives (0 + 36) / 48 = 0.75 and lies 45 above the bottom.
float inputY (Rect band, float db)
{
    return band.getBottom()
           - juce::jlimit (0.0f, 1.0f, (db - inputFloorDb) / (inputTopDb - inputFloorDb)) * band.getHeight();
}

// Gain 0.5 gives about 6.02 dB. A gain of zero or less has no logarithm and reads as the full 96.
float reductionDb (float gain)
{
    return gain > 0.0f ? std::min (-20.0f * std::log10 (gain), maxReductionDb) : maxReductionDb;
}

// Channel 0 reads `historyA` as linear peaks; any other channel reads `historyB` as the amount
// removed, one minus the gain. An entry of 0.5 there is about 6.02 dB, so the point lies a third
// of the way down the 18 dB band.
juce::Path buildLimiterHistoryPath (const ModuleDisplaySnapshot& s, bool live, int channel, Rect band)
{
    juce::Path path;
    for (size_t i = 0; i < historyLength; ++i)
    {
        // Dividing by 47 rather than 48 puts the first entry on the left edge and the last on the
        // right edge.
        const float x = band.getX() + (float) i * band.getWidth() / (float) (historyLength - 1);
        float y = 0.0f;
        if (channel == 0)
        {
            const float a = live ? s.historyA[i] : 0.0f;
            y = inputY (band, a > 0.0f ? std::max (20.0f * std::log10 (a), silenceDb) : silenceDb);
        }
        else
        {
            const float reduction = live ? reductionDb (1.0f - s.historyB[i]) : 0.0f;
            y = band.getY() + band.getHeight() * juce::jlimit (0.0f, 1.0f, reduction / reductionSpanDb);
        }
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}

void strokeLimiterHistory (juce::Graphics& g, juce::Path path, Rect band, juce::Colour c, float baseline)
{
    g.setColour (c);
    g.strokePath (
        path, juce::PathStrokeType (traceWidth, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    // The path is closed after the stroke, so the edges along the baseline get no line. `path` is
    // a copy, which leaves the caller's curve open and reusable.
    path.lineTo (band.getRight(), baseline);
    path.lineTo (band.getX(), baseline);
    path.closeSubPath();
    g.setGradientFill (juce::ColourGradient (c.withAlpha (fillTopAlpha), band.getX(), band.getY(),
                                             c.withAlpha (fillBottomAlpha), band.getX(), band.getBottom(),
                                             false));
    g.fillPath (path);
}
} // namespace

float limiterReductionDb (const ModuleDisplaySnapshot& s, bool live)
{
    // Rounds to tenths: a `meterValue` of 0.3 leaves gain 0.7, about 3.098 dB, shown as 3.1.
    return live ? std::round (10.0f * reductionDb (1.0f - s.meterValue)) / 10.0f : 0.0f;
}

void paintLimiterFace (juce::Graphics& g, Rect a, float ceiling, const ModuleDisplaySnapshot& s, bool live)
{
    const float l1 = std::min (a.getHeight(), inputCaption);
    ui::drawFittedLabel (g, "INPUT PEAK", a.withHeight (l1), captionSize, inputColour,
                         juce::Justification::centredLeft, juce::Font::plain);
    // The bands take what height is left, in order. An area 120 high gives 18 for the caption, 60
    // for this band, 22 for the second caption and 18 for the reduction band after its gap of 2; a
    // shorter area shrinks the lower parts to zero first.
    const Rect b1 (a.getX(), a.getY() + l1, a.getWidth(), std::min (a.getHeight() - l1, inputBandHeight));
    for (int i = 0; i <= gridColumns; ++i)
    {
        g.setColour (juce::Colours::white.withAlpha (i % 2 == 0 ? evenColumnAlpha : oddColumnAlpha));
        g.fillRect (Rect ((float) juce::roundToInt (b1.getX() + (float) i * b1.getWidth() / gridColumns),
                          b1.getY(), 1.0f, b1.getHeight()));
    }
    g.setColour (juce::Colours::white.withAlpha (gridRowAlpha));
    for (const float db : { 12.0f, 0.0f, -12.0f, -24.0f })
        g.fillRect (Rect (b1.getX(), (float) juce::roundToInt (inputY (b1, db)), b1.getWidth(), 1.0f));

    const float rest = a.getBottom() - b1.getBottom();
    const float l2 = std::min (rest, reductionCaption);
    const Rect caption (a.getX(), b1.getBottom(), a.getWidth(), l2);
    ui::drawFittedLabel (g, "GAIN REDUCTION", caption, captionSize, reductionColour,
                         juce::Justification::centredLeft, juce::Font::plain);
    ui::drawFittedLabel (g, ui::formatCompactNumber (limiterReductionDb (s, live)) + " dB", caption,
                         readoutSize, reductionColour, juce::Justification::centredRight, juce::Font::plain);
    const Rect b2 (a.getX(), b1.getBottom() + l2, a.getWidth(), std::max (rest - l2 - bandGap, 0.0f));

    const auto input = buildLimiterHistoryPath (s, live, 0, b1);
    strokeLimiterHistory (g, input, b1, inputColour, b1.getBottom());
    const float yc = inputY (b1, ceiling);
    {
        // What passes above the ceiling turns amber.
        juce::Graphics::ScopedSaveState saved (g);
        // The clip ends at the ceiling line, rounded outward to whole units, and the saved state
        // lifts it again before the dashed line and the lower band are drawn.
        g.reduceClipRegion (Rect (a.getX(), b1.getY(), a.getWidth(), std::max (yc - b1.getY(), 0.0f))
                                .getSmallestIntegerContainer());
        strokeLimiterHistory (g, input, b1, reductionColour, b1.getBottom());
    }
    g.setColour (reductionColour.withAlpha (ceilingAlpha));
    g.drawDashedLine ({ a.getX(), yc, a.getRight(), yc }, ceilingDashes, 2, 1.0f);

    g.setColour (reductionColour.withAlpha (reductionFillAlpha));
    g.fillRect (b2);
    const auto reduction = buildLimiterHistoryPath (s, live, 1, b2);
    strokeLimiterHistory (g, reduction, b2, reductionColour, b2.getY());
    if (live && s.historyB[historyLength - 1] > activeReduction)
    {
        g.setColour (reductionColour);
        // The path still ends at the last history entry, so its current position is where the dot
        // belongs.
        g.fillEllipse (Rect (liveDotDiameter, liveDotDiameter).withCentre (reduction.getCurrentPosition()));
    }
}
} // namespace nodewharf
