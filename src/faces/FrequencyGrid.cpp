/*
 * Draws the backdrop of horizontal level lines and vertical frequency lines for a plot. After
 * rejecting empty or inverted ranges and clipping to the area, it places frequencies by logarithm,
 * weighting each line through a helper, then spaces the levels evenly. A saved graphics state
 * undoes the clip on return.
 */
#include "faces/FrequencyGrid.h"
#include "faces/FacePalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using namespace ui::facePalette::frequencyGrid;
constexpr float lowestHz = 20.0f;
constexpr float dbStep = 12.0f;
/** A line's alpha at the top and bottom edges, of its alpha between 20 % and 80 % of the height. */
constexpr float edgeShare = 0.45f;
constexpr float decadeWeight = 0.23f, halfDecadeWeight = 0.14f, minorWeight = 0.085f;
constexpr float zeroLineAlpha = 0.16f, dbLineAlpha = 0.075f;
/** Minor lines fade when fewer than this many pixels lie between them. */
constexpr float crowdedGap = 5.0f;

float lineWeight (int multiple, float width, float logRange)
{
    if (multiple == 1)
        return decadeWeight;
    if (multiple == 2 || multiple == 5)
        return halfDecadeWeight;
    // Pixels up to the next multiple. With 300 pixels from 20 Hz to 20 kHz, the 9 line has log
    // (10/9) * 300 / 6.91, about 4.6, so its weight drops to about 0.078.
    const auto gap = std::log ((float) (multiple + 1) / (float) multiple) * width / logRange;
    return minorWeight * juce::jlimit (0.25f, 1.0f, gap / crowdedGap);
}

void paintFrequencyLine (juce::Graphics& g, juce::Rectangle<float> area, float x, float weight)
{
    juce::ColourGradient fade (gridColour.withAlpha (edgeShare * weight), 0.0f, area.getY(),
                               gridColour.withAlpha (edgeShare * weight), 0.0f, area.getBottom(), false);
    fade.addColour (0.2, gridColour.withAlpha (weight));
    fade.addColour (0.8, gridColour.withAlpha (weight));
    g.setGradientFill (fade);
    g.fillRect (juce::Rectangle<float> ((float) juce::roundToInt (x), area.getY(), 1.0f, area.getHeight()));
}
} // namespace

void paintFrequencyGrid (juce::Graphics& g, juce::Rectangle<float> area, float maxFrequency, float minDb,
                         float maxDb)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f || maxFrequency <= lowestHz || maxDb <= minDb)
        return;
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area.getSmallestIntegerContainer());
    if (! g.getClipBounds().toFloat().intersects (area))
        return;

    const float logRange = std::log (maxFrequency / lowestHz);
    // Starting at 10 makes 30 Hz the first line, since 20 Hz fails the strict comparison below.
    for (float decade = 10.0f; maxFrequency > decade; decade *= 10.0f)
        for (int i = 1; i <= 9; ++i)
        {
            const float f = (float) i * decade;
            if (f > lowestHz && f < maxFrequency)
                paintFrequencyLine (g, area,
                                    area.getX() + area.getWidth() * std::log (f / lowestHz) / logRange,
                                    lineWeight (i, area.getWidth(), logRange));
        }

    const float range = maxDb - minDb;
    const float pixelsPerStep = area.getHeight() * dbStep / range;
    // Starts at the first multiple of 12 above minDb: both -60 and -50 give -48.
    for (float level = std::floor (minDb / dbStep) * dbStep + dbStep; level < maxDb; level += dbStep)
    {
        if (level <= minDb)
            continue;
        // The dB lines dim once they lie closer than 12 pixels: 6 pixels apart halves the alpha to
        // 0.0375. The zero line keeps its strength.
        const float alpha =
            level == 0.0f ? zeroLineAlpha : std::min (pixelsPerStep / dbStep, 1.0f) * dbLineAlpha;
        g.setColour (gridColour.withAlpha (alpha));
        g.fillRect (juce::Rectangle<float> (
            area.getX(), (float) juce::roundToInt (area.getY() + (maxDb - level) * area.getHeight() / range),
            area.getWidth(), 1.0f));
    }
}
} // namespace nodewharf
