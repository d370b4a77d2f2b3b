/*
 * Checks the wavetable displays by geometry: where the front frame's stroke lies in a painted
 * image, how often the stack is rendered, what the header writes and where the filter's response
 * curve runs. sineTable() builds tables whose frames differ in amplitude or sign, so a stroke's
 * height tells which frame was drawn. painted() renders such a table into a transparent image and
 * strokeMiddleAt() measures one column of it. WavetableView keeps a cache between paints, so tests
 * that must not share it create their own view.
 */
#include "faces/WavetableDisplays.h"

#include "document/DefaultPatches.h"
#include "faces/model/PanelGeometry.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

const juce::Colour trace { 0xFF7FC8F0 };
const Rect view (10.0f, 10.0f, 300.0f, 150.0f);

/** A table whose frame f is a sine of amplitude `amplitudes[f]`. */
WavetablePtr sineTable (const std::vector<float>& amplitudes, const juce::String& name = "Sines")
{
    std::vector<float> samples;
    // The frames are laid end to end, so the table gets wavetableFrameSize samples for each
    // amplitude. A negative amplitude turns the sine upside down.
    for (const float a : amplitudes)
        for (int i = 0; i < wavetableFrameSize; ++i)
            samples.push_back (
                a * (float) std::sin (juce::MathConstants<double>::twoPi * i / wavetableFrameSize));
    return std::make_shared<const Wavetable> (name, std::move (samples));
}

/** The middle of the opaque run of column `x` (the front frame's stroke), NaN when there is none. */
float strokeMiddleAt (const juce::Image& image, int x)
{
    // With no opaque pixel both stay NaN, the result is NaN, and EXPECT_NEAR fails on it. Rows 40
    // to 42 give 41.5, the middle of row 41.
    float first = NAN, last = NAN;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y).getAlpha() > 200)
        {
            if (std::isnan (first))
                first = (float) y;
            last = (float) y;
        }
    return (first + last) / 2.0f + 0.5f;
}

juce::Image painted (WavetableView& v, const WavetablePtr& table, float position, juce::Colour colour = trace)
{
    // The image starts out transparent, so a pixel's alpha shows what has been painted there.
    juce::Image image (juce::Image::ARGB, 340, 180, true);
    juce::Graphics g (image);
    v.paint (g, table, view, position, colour);
    return image;
}
} // namespace

TEST (WavetableView, ASingleFrameIsDrawnFlatAndCentredAtItsOwnAmplitude)
{
    WavetableView v;
    const auto image = painted (v, sineTable ({ 0.5f }), 0.0f);
    // A single frame is drawn without an entry in the cache.
    EXPECT_EQ (v.getCacheCount(), 0);
    struct Case
    {
        float phase, sample;
    };
    for (const auto c : { Case { 0.25f, 0.5f }, Case { 0.75f, -0.5f }, Case { 0.5f, 0.0f } })
    {
        SCOPED_TRACE (c.phase);
        // The phases are the sine's crest, its trough and its zero crossing. At the crest x is 10
        // + 300 x 0.2675 = 90.25 and y is 10 + 150 x 0.33 = 59.5.
        const float x = view.getX() + view.getWidth() * (0.93f * c.phase + 0.035f);
        EXPECT_NEAR (strokeMiddleAt (image, (int) x),
                     view.getY() + view.getHeight() * (0.5f - 0.34f * c.sample), 1.0f);
    }
}

TEST (WavetableView, TheFrameAtTheScanPositionIsTheOneInFront)
{
    // Frame 0 rises first, frame 1 falls first: the front stroke follows the frame the position picks.
    const auto table = sineTable ({ 1.0f, -1.0f });
    for (const float position : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (position);
        WavetableView v;
        const auto image = painted (v, table, position);
        const float sample = position == 0.0f ? 1.0f : -1.0f;
        const float t = 0.25f;
        // Both positions expect y = 79.6, but in columns 80 and 119, as the front frame shifts
        // with the position. Were frame 0 still in front at position 1, its crest would lie at
        // 19.6.
        const float x = view.getX() + view.getWidth() * (0.78f * t + 0.04f + 0.13f * position);
        const float y =
            view.getY() + view.getHeight() * (0.095f * t + 0.64f - 0.4f * position - 0.2f * sample);
        EXPECT_NEAR (strokeMiddleAt (image, (int) x), y, 1.5f);
    }
}

TEST (WavetableView, TheStackIsRenderedOncePerTableSizeAndColour)
{
    const auto table = sineTable ({ 1.0f, 0.5f, -0.5f, -1.0f });
    WavetableView v;
    painted (v, table, 0.2f);
    painted (v, table, 0.8f);
    // Two scan positions share one rendering, so moving the position does not render the stack
    // again; another colour adds a second entry.
    EXPECT_EQ (v.getCacheCount(), 1);
    painted (v, table, 0.8f, juce::Colours::orange);
    EXPECT_EQ (v.getCacheCount(), 2);
    EXPECT_LE (v.getCachePixels(), 2097152);
}

TEST (WavetableHeader, ItNamesTheTableAndCountsItsFrames)
{
    struct Case
    {
        std::vector<float> frames;
        const char* count;
    };
    for (const auto& c : { Case { { 1.0f }, "1 frame" }, Case { { 1.0f, 0.5f, 0.2f }, "3 frames" } })
    {
        SCOPED_TRACE (c.count);
        auto module = makeModuleRecord (kind::wavetableOscillator, 4, {});
        module.wavetable = sineTable (c.frames, "Soft");
        Recorder recorder (600, 400);
        {
            juce::Graphics g (recorder);
            paintWavetableHeader (g, module, false);
        }
        EXPECT_NE (recorder.findText (c.count), nullptr) << recorder.describe();
        EXPECT_NE (recorder.findText ("Soft"), nullptr);
    }
}

TEST (WavetableFilterDisplay, TheResponseFollowsMixAndStopsAtHalfTheRate)
{
    const auto table = sineTable ({ 1.0f, 0.3f });
    const auto graph = getWavetableFilterGraphBounds();
    // The image merely gives paint() a target. What is measured is the curve the display holds
    // afterwards, so getCurve() has to follow the paint.
    const auto paint = [&] (WavetableFilterDisplay& d, float mix, double rate)
    {
        juce::Image image (juce::Image::ARGB, 600, 500, true);
        juce::Graphics g (image);
        d.paint (g, table, 0.0f, 1000.0f, mix, rate, nullptr);
        return d.getCurve().getBounds();
    };

    // Mix 0 passes the input: a flat line at 0 dB across the whole audible range.
    WavetableFilterDisplay dry;
    const auto flat = paint (dry, 0.0f, 48000.0);
    EXPECT_NEAR (flat.getHeight(), 0.0f, 0.01f);
    // The 0 dB line lies 48/54 of the height above the bottom, which leaves 6 dB of the scale
    // above it.
    EXPECT_NEAR (flat.getY(), graph.getBottom() - graph.getHeight() * 48.0f / 54.0f, 0.01f);
    EXPECT_NEAR (flat.getRight(), graph.getRight(), 0.01f);

    // At 8 kHz the plot ends below 4 kHz: 20 Hz x 1000^(i / 256) stays under 4 kHz up to 0.767 of the width.
    WavetableFilterDisplay slow;
    const auto shorter = paint (slow, 1.0f, 8000.0);
    // 4 kHz is 200 times 20 Hz, and log (200) / log (1000) = 0.767. Times 256 that is 196.4, so
    // the last point is i = 196 at 3962 Hz, less than one step short of the limit; hence the
    // tolerance of one step.
    const float stop = std::log (200.0f) / std::log (1000.0f);
    EXPECT_NEAR (shorter.getRight(), graph.getX() + stop * graph.getWidth(),
                 graph.getWidth() / 256.0f + 0.01f);
    EXPECT_GT (shorter.getHeight(), 1.0f);
}
} // namespace nodewharf
