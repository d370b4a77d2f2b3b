/*
 * Paints the limiter's face from a hand-filled display snapshot and checks the heights of the
 * input trace and the ceiling line, the reduction text and the reduction figure behind it. Levels
 * are turned into heights on a scale of 48 dB that starts at -36 dB. The same snapshot contents
 * are tried with and without the live flag, which decides whether they are used at all.
 */
#include "faces/LimiterDisplay.h"

#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

const juce::Colour inputColour { 0xFF88CFC5 }, reductionColour { 0xFFE6B781 };
const Rect area { 10.0f, 10.0f, 240.0f, 124.0f };
/** The input band: under its 18-unit caption, 60 high. */
const Rect inputBand { 10.0f, 28.0f, 240.0f, 60.0f };

struct PaintedLimiter
{
    // Painting happens in the constructor. The recorder is declared further down but, as a member,
    // is built before this body runs.
    PaintedLimiter (const ModuleDisplaySnapshot& s, bool live, float ceiling = -0.3f)
    {
        juce::Graphics g (recorder);
        paintLimiterFace (g, area, ceiling, s, live);
    }

    Recorder recorder { 400, 300 };
};

TEST (LimiterDisplay, TheInputTraceReadsItsPeaksAndTheCeilingSitsAtItsLevel)
{
    ModuleDisplaySnapshot s;
    s.moduleId = 3;
    s.historyA.fill (0.5f);
    s.historyB.fill (0.25f);
    // The meter holds the share of the level taken away: 0.5 leaves a gain of 0.5, about -6.02 dB,
    // which is shown as 6 dB.
    s.meterValue = 0.5f;
    const PaintedLimiter painted (s, true);

    // -6 dB sits 30 / 48 of the band above its bottom.
    const auto traces = painted.recorder.fillsOfColour (inputColour);
    ASSERT_FALSE (traces.empty());
    // Worked through: (-6.02 + 36) / 48 * 60 is about 37.5 above the bottom at 88, so y is about
    // 50.5.
    const float expected =
        inputBand.getBottom() - (20.0f * std::log10 (0.5f) + 36.0f) / 48.0f * inputBand.getHeight();
    EXPECT_NEAR (traces[0]->bounds.getCentreY(), expected, 0.1f);

    const auto dashes = painted.recorder.fillsOfColour (reductionColour.withAlpha ((juce::uint8) 204));
    ASSERT_FALSE (dashes.empty());
    // The default ceiling of -0.3 dB is 35.7 above the -36 dB floor, which gives y = 88 - 44.6,
    // about 43.4.
    EXPECT_NEAR (dashes[0]->bounds.getCentreY(),
                 inputBand.getBottom() - 35.7f / 48.0f * inputBand.getHeight(), 0.1f);

    EXPECT_NE (painted.recorder.findText ("6 dB"), nullptr);
    // A reduction still working shows its dot.
    EXPECT_FALSE (painted.recorder.fillsOfColour (reductionColour).empty());
}

// The snapshot still holds peaks and a reduction, but without the live flag they must be ignored.
TEST (LimiterDisplay, WithoutLiveDataTheTracesLieFlat)
{
    ModuleDisplaySnapshot s;
    s.historyA.fill (0.5f);
    s.meterValue = 0.5f;
    const PaintedLimiter painted (s, false);
    EXPECT_NE (painted.recorder.findText ("0 dB"), nullptr);
    const auto traces = painted.recorder.fillsOfColour (inputColour);
    ASSERT_FALSE (traces.empty());
    EXPECT_NEAR (traces[0]->bounds.getCentreY(), inputBand.getBottom(), 1.0f);
    EXPECT_EQ (limiterReductionDb (s, false), 0.0f);
    s.meterValue = 1.0f;
    // A meter of 1 leaves no signal, which would be an infinite reduction in dB, so the result is
    // capped at 96.
    EXPECT_EQ (limiterReductionDb (s, true), 96.0f);
}
} // namespace
} // namespace nodewharf
