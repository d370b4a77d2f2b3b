/*
 * Plays sines through a PlayingVisualizer, paints the result into an image and searches the pixels
 * for the frequency and level that went in. Modes 4 and 5 are covered: the spectrum as a line and
 * as a dot matrix, and the spectrogram. The pixel tests take one path: set the parameters, play,
 * paint, then compare a measured position with the one axisOf() gives. The last test plays
 * nothing; it paints into a recording context and looks up the scale labels among the recorded
 * texts.
 */
#include "faces/VisualizerSpectra.h"

#include "document/DefaultPatches.h"
#include "faces/support/PlayingVisualizer.h"
#include "support/RecordingGraphicsContext.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

/** Where `hz` lies along the 20 Hz to 20 kHz logarithmic axis, 0..1. */
float axisOf (double hz)
{
    // The axis spans three decades, so dividing by 3 gives 0 at 20 Hz and 1 at 20 kHz. For 1000 Hz
    // it is log10 (50) / 3 = 0.566.
    return (float) std::log10 (hz / 20.0) / 3.0f;
}

// Over black, 0.9 of the green 0xe5 is 206 and of the red 0x80 is 115, above the limits of 176 and
// 96.
bool isTrace (juce::Colour c)
{
    // Input A's colour (0xff80e5cf) drawn at 0.9: only the line itself is this bright.
    return c.getGreen() > 0xb0 && c.getRed() > 0x60;
}

const double frequencies[] = { 100.0, 1000.0, 5000.0 };
} // namespace

TEST (VisualizerSpectrum, TheLinePeaksWhereTheSinesFrequencyLiesAtItsLevel)
{
    for (const double hz : frequencies)
    {
        SCOPED_TRACE (hz);
        // A sine at half scale: its peak at -6 dB.
        test::PlayingVisualizer viz ((float) hz, 0.5f);
        viz.param (visualizerModule::mode) = 4.0f;
        viz.play();
        const auto image = viz.paint();
        const auto plot = getVisualizerPlot (4, viz.bounds()).area;
        const auto area = plot.toNearestInt();
        // The peak: the middle of the line's topmost pixels.
        int top = -1;
        // Both loop conditions test `top`, so the scan ends at the first trace pixel met from the
        // top row down.
        for (int y = area.getY(); y < area.getBottom() && top < 0; ++y)
            for (int x = area.getX(); x < area.getRight() && top < 0; ++x)
                if (isTrace (image.getPixelAt (x, y)))
                    top = y;
        // An ASSERT, because without a trace the pixel reads below would use row -1.
        ASSERT_GE (top, 0);
        int first = area.getRight(), last = -1;
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isTrace (image.getPixelAt (x, top)))
            {
                first = std::min (first, x);
                last = std::max (last, x);
            }
        // Drawn at its frequency within the analysis's resolution: the 128 bands lie 5.6 % apart, and below
        // about 400 Hz they are finer than half a 23.4 Hz bin of the transform.
        const float drawnBand = 127.0f * (0.5f * (float) (first + last + 1) - plot.getX()) / plot.getWidth();
        // Half a bin is 11.7 Hz, converted here to bands. At 100 Hz it is 42.3 x log10 (1.117) =
        // 2.0 bands; at 1000 Hz it is 0.2, so the 0.6 becomes the tolerance.
        const float halfBin = 127.0f / 3.0f * (float) std::log10 ((hz + 11.7) / hz);
        EXPECT_NEAR (drawnBand, 127.0f * axisOf (hz), std::max (0.6f, halfBin));
        // A Hann window reads a sine between two bins up to 1.5 dB low.
        const float db = -((float) top - plot.getY()) * 84.0f / plot.getHeight();
        // The plot's top is 0 dB and its bottom -84 dB. Subtracting 0.75 centres the window's loss
        // of 0 to 1.5 dB, so -6 to -7.5 dB passes with 0.25 dB to spare at both ends.
        EXPECT_NEAR (db, -6.0f - 0.75f, 1.0f);
    }
}

TEST (VisualizerSpectrum, TheDotMatrixLightsTheColumnOfTheSinesFrequency)
{
    for (const double hz : frequencies)
    {
        SCOPED_TRACE (hz);
        // -9 dB: 19 of the 21 dots of its column.
        test::PlayingVisualizer viz ((float) hz, 0.35f);
        viz.param (visualizerModule::mode) = 4.0f;
        viz.param (visualizerModule::spectrumStyle) = 1.0f;
        viz.param (visualizerModule::glow) = 0.0f;
        viz.play();
        const auto image = viz.paint();
        const auto b = viz.bounds();
        // The margins are 16 at each side, 10 above and 28 below. They have to agree with what is
        // painted, or the samples below miss the centres of the dots.
        const Rect dots (b.getX() + 16.0f, b.getY() + 10.0f, b.getWidth() - 32.0f, b.getHeight() - 38.0f);
        const float cellW = dots.getWidth() / 37.0f, cellH = dots.getHeight() / 21.0f;
        int tallest = -1, tallestHeight = 0;
        for (int c = 0; c < 37; ++c)
        {
            int lit = 0;
            // Row 1 is the lowest. Subtracting 0.5 turns the coordinate of a dot's centre into the
            // index of the pixel whose middle lies there.
            for (int r = 1; r <= 21; ++r)
            {
                const auto pixel = image.getPixelAt (
                    juce::roundToInt (dots.getX() + ((float) c + 0.5f) * cellW - 0.5f),
                    juce::roundToInt (dots.getBottom() - ((float) r - 0.5f) * cellH - 0.5f));
                lit += pixel.getBrightness() > 0.45f ? 1 : 0;
            }
            // Among equally tall columns the leftmost wins. A dark picture leaves the height at 0,
            // which fails the last check.
            if (lit > tallestHeight)
            {
                tallest = c;
                tallestHeight = lit;
            }
        }
        const float band = axisOf (hz) * 127.0f;
        // For 1000 Hz the band is 71.9, and 72.4 x 37 / 128 = 20.9 rounds down to column 20, so
        // columns 19 to 21 pass.
        EXPECT_NEAR ((float) tallest, std::floor ((band + 0.5f) * 37.0f / 128.0f), 1.0f);
        EXPECT_NEAR (tallestHeight, 19, 1);
    }
}

TEST (VisualizerSpectrogram, TheNewestColumnIsBrightAtTheSinesBand)
{
    for (const double hz : frequencies)
    {
        SCOPED_TRACE (hz);
        test::PlayingVisualizer viz ((float) hz, 0.5f);
        viz.param (visualizerModule::mode) = 5.0f;
        viz.play (20);
        EXPECT_EQ (viz.state.spectrogramColumn, 20) << "a column every 33 ms tick";
        const auto image = viz.paint();
        const auto plot = getVisualizerPlot (5, viz.bounds()).area;
        // The newest columns sit at the right edge of the plot.
        const int x = juce::roundToInt (plot.getRight()) - 3;
        int brightest = -1;
        float most = 0.0f;
        for (int y = (int) plot.getY(); y < (int) plot.getBottom(); ++y)
            if (const float v = image.getPixelAt (x, y).getBrightness(); v > most)
            {
                most = v;
                brightest = y;
            }
        EXPECT_GT (most, 0.6f);
        // Rows count downwards but frequency rises upwards, so the expected row is measured from
        // the bottom: 0.566 of the height above it for 1000 Hz.
        EXPECT_NEAR ((float) brightest, plot.getBottom() - plot.getHeight() * axisOf (hz), 3.0f);
        // The oldest columns, never written, are black.
        EXPECT_LT (image.getPixelAt (juce::roundToInt (plot.getX()) + 3, brightest).getBrightness(), 0.1f);
    }
}

TEST (VisualizerSpectra, ScalesAroundThePlot)
{
    struct Case
    {
        const char* what;
        int mode;
        float style;
        std::vector<juce::String> texts;
    };
    const Case cases[] = {
        { "spectrum line", 4, 0.0f, { "20 Hz", "200", "2k", "20k", "0", "-28", "-56", "-84" } },
        { "spectrogram", 5, 0.0f, { "20 Hz", "200", "2k", "20k" } },
        { "dot matrix", 4, 1.0f, { "100", "1k", "10k" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto module = makeModuleRecord (kind::visualizer, 4, {});
        module.values[visualizerModule::mode] = (float) c.mode;
        module.values[visualizerModule::spectrumStyle] = c.style;
        test::RecordingGraphicsContext recorder (900, 900);
        {
            // The Graphics has a block of its own, so it is destroyed before the recorder is read.
            juce::Graphics g (recorder);
            VisualizerState state;
            paintVisualizer (g, test::PlayingVisualizer::bounds(), module, emptyModuleDisplaySnapshot(), true,
                             1, &state, false, 1);
        }
        for (const auto& text : c.texts)
            EXPECT_NE (recorder.findText (text), nullptr) << text << recorder.describe();
    }
}
} // namespace nodewharf
