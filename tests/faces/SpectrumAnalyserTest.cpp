#include "faces/SpectrumAnalyser.h"

#include "faces/SpectrumPainters.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int32_t moduleId = 7;
constexpr double rate = 48000.0;

/** An exchange whose analysis ring 3 holds 2048 samples of `signal (n)` from module 7. */
struct RingFeed
{
    std::unique_ptr<EngineDisplayExchange> exchange = std::make_unique<EngineDisplayExchange>();
    int owner = 0;

    ScopeBuffer& ring() { return exchange->analysisRings[3]; }

    template <typename Signal>
    void write (Signal&& signal, const void* source = nullptr)
    {
        ring().setSource (moduleId, source != nullptr ? source : &owner, 0);
        for (int n = 0; n < ScopeBuffer::capacity; ++n)
            ring().push (signal (n));
        ring().publish();
    }

    void sine (double hz, float amplitude, const void* source = nullptr)
    {
        write ([=] (int n)
               { return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * n / rate); },
               source);
    }
};

int loudestBand (const std::array<float, spectrumBandCount>& levels)
{
    return (int) (std::max_element (levels.begin(), levels.end()) - levels.begin());
}

TEST (SpectrumAnalyser, ASineShowsAtItsBandWithItsAmplitude)
{
    struct Case
    {
        double hz;
        float amplitude;
    };
    for (const auto c :
         { Case { 1000.0, 1.0f }, Case { 1000.0, 0.5f }, Case { 125.0, 0.25f }, Case { 8000.0, 1.0f } })
    {
        SCOPED_TRACE (c.hz);
        RingFeed feed;
        feed.sine (c.hz, c.amplitude);
        SpectrumAnalyser a;
        ASSERT_TRUE (a.update (*feed.exchange, moduleId, rate, 0.0, true, nullptr, {}));
        const auto& f = getSpectrumBandFrequencies();
        const int band = loudestBand (a.targetLevels);
        EXPECT_NEAR (std::log10 (f[(size_t) band] / c.hz) * 127.0 / 3.0, 0.0, 1.0);
        // The Hann window's scalloping costs at most 1.5 dB between bins.
        EXPECT_LE (a.targetLevels[(size_t) band], c.amplitude * 1.01f);
        EXPECT_GE (a.targetLevels[(size_t) band], c.amplitude * 0.84f);
        EXPECT_TRUE (a.active);
    }
}

TEST (SpectrumAnalyser, LevelsRiseAndFallWithTheirTimeConstants)
{
    RingFeed feed;
    feed.sine (1000.0, 1.0f);
    SpectrumAnalyser a;
    a.update (*feed.exchange, moduleId, rate, 1000.0, true, nullptr, {});
    const auto band = (size_t) loudestBand (a.targetLevels);
    const float target = a.targetLevels[band];
    // The first frame counts as a thirtieth of a second.
    EXPECT_NEAR (a.displayLevels[band], target * (1.0 - std::exp (-(1.0 / 30.0) / 0.025)), 1.0e-4);

    // After a pause of a second the step is a quarter of a second.
    SpectrumAnalyser b;
    b.update (*feed.exchange, moduleId, rate, 0.0, true, nullptr, {});
    const float before = b.displayLevels[band];
    b.update (*feed.exchange, moduleId, rate, 1000.0, true, nullptr, {});
    EXPECT_NEAR (b.displayLevels[band], target + (before - target) * std::exp (-10.0), 1.0e-5);

    // Silence sets the targets to 0; the level falls with 180 ms and stops showing below -84 dB.
    feed.write ([] (int) { return 0.0f; });
    double now = 1000.0;
    b.update (*feed.exchange, moduleId, rate, now += 33.0, true, nullptr, {});
    EXPECT_EQ (b.targetLevels[band], 0.0f);
    EXPECT_TRUE (b.active);
    int frames = 1;
    while (b.active && frames < 200)
    {
        b.update (*feed.exchange, moduleId, rate, now += 33.0, true, nullptr, {});
        ++frames;
    }
    EXPECT_FALSE (b.active);
    EXPECT_LE (*std::max_element (b.displayLevels.begin(), b.displayLevels.end()), 6.31e-5f);
    // ln (1 / 6.31e-5) x 180 ms: about 1.7 s of frames.
    EXPECT_NEAR (frames * 0.033, 0.18 * std::log (target / 6.31e-5), 0.1);
}

TEST (SpectrumAnalyser, ANewSourceOrRateStartsFromNothing)
{
    RingFeed feed;
    feed.sine (1000.0, 1.0f);
    SpectrumAnalyser a;
    double now = 0.0;
    for (int i = 0; i < 10; ++i)
        a.update (*feed.exchange, moduleId, rate, now += 33.0, true, nullptr, {});
    const auto band = (size_t) loudestBand (a.displayLevels);

    // Another writer: the old levels go at once, the new ones rise from zero.
    int otherSource = 0;
    feed.sine (4000.0, 1.0f, &otherSource);
    EXPECT_TRUE (a.update (*feed.exchange, moduleId, rate, now += 33.0, true, nullptr, {}));
    EXPECT_LT (a.displayLevels[band], 1.0e-5f);
    const auto risen = 1.0f - (float) std::exp (-33.0 / 25.0);
    const auto newBand = (size_t) loudestBand (a.targetLevels);
    EXPECT_NEAR (a.displayLevels[newBand], risen * a.targetLevels[newBand], 1.0e-4f);

    // The same samples at half the rate are analysed anew: an octave lower, rising from zero again.
    a.update (*feed.exchange, moduleId, rate / 2.0, now += 33.0, true, nullptr, {});
    EXPECT_EQ (a.sampleRate, rate / 2.0);
    const auto lowered = (size_t) loudestBand (a.targetLevels);
    EXPECT_NEAR (std::log10 (getSpectrumBandFrequencies()[lowered] / 2000.0) * 127.0 / 3.0, 0.0, 1.0);
    EXPECT_NEAR (a.displayLevels[lowered], risen * a.targetLevels[lowered], 1.0e-4f);

    // No ring of the module, or no rate: the targets are held.
    const auto held = a.targetLevels;
    a.update (*feed.exchange, moduleId + 1, rate / 2.0, now += 33.0, true, nullptr, {});
    EXPECT_EQ (a.targetLevels, held);
    a.update (*feed.exchange, moduleId, 0.0, now += 33.0, true, nullptr, {});
    EXPECT_EQ (a.targetLevels, held);
}

TEST (SpectrumAnalyser, BandsMapToTheBinsOfTheRate)
{
    SpectrumAnalyser a;
    a.setSampleRate (48000.0);
    EXPECT_TRUE (
        std::all_of (a.bands.begin(), a.bands.end(), [] (const SpectrumBand& b) { return b.valid; }));
    // The lowest band holds no whole bin of its own; the clamp leaves it bin 1 alone.
    EXPECT_EQ (a.bands[0].firstBin, 1);
    EXPECT_EQ (a.bands[0].lastBin, 1);

    a.setSampleRate (32000.0);
    const auto& f = getSpectrumBandFrequencies();
    for (size_t i = 0; i < a.bands.size(); ++i)
        EXPECT_EQ (a.bands[i].valid, f[i] < 16000.0f) << i;
}

TEST (SpectrumAnalyser, TheCurveEndsBeforeHalfTheRate)
{
    RingFeed feed;
    feed.sine (1000.0, 1.0f);
    const juce::Rectangle<float> area (10.0f, 10.0f, 254.0f, 84.0f);
    for (const double r : { 48000.0, 32000.0 })
    {
        SCOPED_TRACE (r);
        SpectrumAnalyser a;
        a.update (*feed.exchange, moduleId, r, 0.0, true, nullptr, {});
        test::RecordingGraphicsContext recorder (300, 120);
        {
            juce::Graphics g (recorder);
            paintSpectrumCurve (a, g, area);
        }
        const auto lines = recorder.fillsOfColour (juce::Colour (0xA6E6C78D));
        ASSERT_EQ (lines.size(), 1u);
        const float nyquistX = area.getX() + area.getWidth() * std::log10 ((float) r / 2.0f / 20.0f) / 3.0f;
        EXPECT_LE (lines[0]->bounds.getRight(), std::min (nyquistX, area.getRight()) + 1.0f);
        EXPECT_GE (lines[0]->bounds.getRight(), std::min (nyquistX, area.getRight()) - 4.0f);
    }

    // Nothing is drawn while no level shows.
    SpectrumAnalyser silent;
    test::RecordingGraphicsContext recorder (300, 120);
    {
        juce::Graphics g (recorder);
        paintSpectrumCurve (silent, g, area);
    }
    EXPECT_TRUE (recorder.fills().empty());
}
} // namespace
} // namespace nodewharf
