/*
 * Tests a clock generator that turns a free rate, an external clock or a host position into pulses
 * on one main and three divided outputs. clockUtilityTick advances a ClockUtilityState by one
 * sample; pulses are thinned by chance, shifted by swing and delay, and wait in a queue until they
 * are due. The helper run drives a state for many samples and records where each output rises, so
 * most expectations are lists of sample indices. A block version must match the single ticks.
 */
#include "dsp/ClockUtility.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double fs = 48000.0;

namespace ratio
{
constexpr int divide8 = 0, divide4 = 1, divide3 = 2, divide2 = 3, times1 = 4, times2 = 5, times3 = 6,
              times4 = 7, times8 = 8;
}

struct Settings
{
    // 48 pulses a second at 48 kHz puts the pulses exactly 1000 samples apart, which keeps the
    // expected indices whole numbers. The width of 0.1 ms is about 5 samples, short enough to
    // leave gaps at the spacings that run measures.
    double rateHz = fs / 1000.0;
    int ratio = ratio::times1;
    float swing = 0.0f, chance = 1.0f, delay = 0.0f, width = 0.0001f;
    bool running = true;
};

/** Rising edges of each output over `samples` samples; an external clock rises every `clockPeriod` samples
    when above 0. */
struct Edges
{
    std::vector<int> out, byTwo, byFour, byEight;
};
// Indices count from the start of this call, while the state continues from earlier calls. If
// positions are given, there must be at least `samples` of them, since one is read per tick.
Edges run (ClockUtilityState& s, const Settings& c, int samples, int clockPeriod = 0,
           const std::vector<ClockPosition>* positions = nullptr)
{
    Edges edges;
    ClockUtilityOutputs last;
    for (int i = 0; i < samples; ++i)
    {
        // High for the first half of each period, so the external clock rises at 0, clockPeriod, 2
        // x clockPeriod and so on. With a period of 0 the clock stays low and external mode is
        // off.
        const bool clock = clockPeriod > 0 && i % clockPeriod < clockPeriod / 2;
        const auto* position = positions != nullptr ? &(*positions)[(size_t) i] : nullptr;
        const auto o = clockUtilityTick (s, fs, c.rateHz, c.ratio, c.swing, c.chance, c.delay, c.width,
                                         clockPeriod > 0, clock, false, c.running, position);
        if (o.out > last.out)
            edges.out.push_back (i);
        if (o.byTwo > last.byTwo)
            edges.byTwo.push_back (i);
        if (o.byFour > last.byFour)
            edges.byFour.push_back (i);
        if (o.byEight > last.byEight)
            edges.byEight.push_back (i);
        last = o;
    }
    return edges;
}

std::unique_ptr<ClockUtilityState> makeState()
{
    return std::make_unique<ClockUtilityState>();
}
} // namespace

TEST (ClockUtility, FreeRatesFollowTheRatio)
{
    struct Case
    {
        const char* what;
        int ratio;
        int spacing;
    };
    const Case cases[] = {
        { "x1", ratio::times1, 1000 },  { "x2", ratio::times2, 500 },
        { "x4", ratio::times4, 250 },   { "x8", ratio::times8, 125 },
        { "/2", ratio::divide2, 2000 }, { "/4", ratio::divide4, 4000 },
        { "/8", ratio::divide8, 8000 }, { "an index beyond the table is x8", 12, 125 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto s = makeState();
        Settings settings;
        settings.ratio = c.ratio;
        // 16001 samples include index 16000, so even /8 with its spacing of 8000 yields three
        // pulses to measure.
        const auto edges = run (*s, settings, 16001);
        ASSERT_GE (edges.out.size(), 2u);
        EXPECT_EQ (edges.out[0], 0) << "the first pulse comes at once";
        for (size_t k = 1; k < edges.out.size(); ++k)
            EXPECT_EQ (edges.out[k] - edges.out[k - 1], c.spacing);
    }
}

TEST (ClockUtility, ExternalClockMultipliedAndDivided)
{
    auto times3 = makeState();
    Settings settings;
    settings.ratio = ratio::times3;
    // Multiplying needs a measured period. That is known from the second edge at 300, after which
    // the pulses are 300 / 3 = 100 samples apart.
    EXPECT_EQ (run (*times3, settings, 901, 300).out,
               (std::vector<int> { 0, 300, 400, 500, 600, 700, 800, 900 }))
        << "the first edge knows no period and gives one pulse";

    auto divide3 = makeState();
    settings.ratio = ratio::divide3;
    EXPECT_EQ (run (*divide3, settings, 2000, 100).out,
               (std::vector<int> { 0, 300, 600, 900, 1200, 1500, 1800 }));
}

TEST (ClockUtility, SwingDelayAndDividers)
{
    auto swung = makeState();
    Settings settings;
    settings.swing = 0.5f;
    // Swing moves every second pulse later by that share of the spacing: 1000 + 0.5 x 1000 = 1500
    // and 3000 + 500 = 3500. The pulses between stay on the grid.
    EXPECT_EQ (run (*swung, settings, 4001).out, (std::vector<int> { 0, 1500, 2000, 3500, 4000 }));

    auto delayed = makeState();
    settings.swing = 0.0f;
    // The delay is in seconds: a quarter of the 1/48 s spacing, which is 250 samples.
    settings.delay = 0.25f / 48.0f;
    EXPECT_EQ (run (*delayed, settings, 3001).out, (std::vector<int> { 250, 1250, 2250 }));

    auto divided = makeState();
    settings.delay = 0.0f;
    const auto edges = run (*divided, settings, 8001);
    EXPECT_EQ (edges.byTwo, (std::vector<int> { 0, 2000, 4000, 6000, 8000 }));
    EXPECT_EQ (edges.byFour, (std::vector<int> { 0, 4000, 8000 }));
    EXPECT_EQ (edges.byEight, (std::vector<int> { 0, 8000 }));
}

TEST (ClockUtility, ChanceThinsThePulsesAndTheDividersCountThemAnyway)
{
    Settings settings;
    settings.chance = 0.0f;
    auto never = makeState();
    const auto none = run (*never, settings, 20000);
    EXPECT_TRUE (none.out.empty());
    EXPECT_TRUE (none.byTwo.empty());

    settings.chance = 1.0f;
    auto always = makeState();
    EXPECT_EQ (run (*always, settings, 20000).out.size(), 20u);

    settings.chance = 0.5f;
    auto half = makeState();
    const auto some = run (*half, settings, 200000);
    // 200 pulses at a chance of one half give 100 on average with a standard deviation of about 7,
    // so the bounds lie more than four deviations away.
    EXPECT_GT (some.out.size(), 70u);
    EXPECT_LT (some.out.size(), 130u);
    // /2 fires only on even pulses that survived: every one of its edges is also an OUT edge, on an even
    // thousand.
    for (const auto t : some.byTwo)
    {
        EXPECT_EQ (t % 2000, 0);
        EXPECT_NE (std::find (some.out.begin(), some.out.end(), t), some.out.end());
    }
}

TEST (ClockUtility, PulseWidthAndStopping)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto s = makeState();
        int high = 0;
        // At 1 Hz a single pulse falls within the 500 samples, so counting the high samples
        // measures its width: 88, 96 and 192 at the three rates.
        for (int i = 0; i < 500; ++i)
            high += clockUtilityTick (*s, rate, 1.0, ratio::times1, 0.0f, 1.0f, 0.0f, 0.002f, false, false,
                                      false, true, nullptr)
                        .out
                    > 0.5f;
        EXPECT_EQ (high, (int) std::lround (0.002 * rate));
    }

    auto stopped = makeState();
    Settings settings;
    settings.running = false;
    EXPECT_TRUE (run (*stopped, settings, 5000).out.empty()) << "nothing until run is on";
    settings.running = true;
    // The same state goes on after 5000 stopped samples. Index 0 is the first tick with run on,
    // and the pulse must come right there.
    EXPECT_EQ (run (*stopped, settings, 1).out, (std::vector<int> { 0 }));
}

TEST (ClockUtility, PositionModePulsesOnTheGrid)
{
    // One step every 100 samples; the grid starts again at a reset while following the host.
    std::vector<ClockPosition> positions;
    // Position i lies at step (i + 1050) / 100, so the run starts at step 10.5 and reaches step 11
    // at i = 50. The pulses are 100 samples apart although rateHz asks for 1000: a given position
    // replaces the free rate.
    for (int i = 0; i < 1000; ++i)
        positions.push_back (clockPositionAt ((i + 1050) * 0.0025, 0.25, false, false));
    auto s = makeState();
    Settings settings;
    const auto edges = run (*s, settings, 1000, 0, &positions);
    EXPECT_EQ (edges.out, (std::vector<int> { 50, 150, 250, 350, 450, 550, 650, 750, 850, 950 }))
        << "a resync between steps waits for the next whole step";
    // The pulse counter follows the grid: /8 fires on step 16 and 24.
    EXPECT_EQ (edges.byEight, (std::vector<int> { 550 }));

    auto x2 = makeState();
    settings.ratio = ratio::times2;
    // Doubling adds the half steps to the grid, and the start at step 10.5 is one of them, so the
    // first pulse is at index 0.
    EXPECT_EQ (run (*x2, settings, 300, 0, &positions).out, (std::vector<int> { 0, 50, 100, 150, 200, 250 }));

    // A reset at step 13.7 of the host's position starts the grid there: pulses at once and every step after.
    auto reset = makeState();
    std::vector<int> rises;
    float last = 0.0f;
    for (int i = 0; i < 600; ++i)
    {
        const auto out =
            clockUtilityTick (*reset, fs, settings.rateHz, ratio::times1, 0.0f, 1.0f, 0.0f, settings.width,
                              false, false, i == 320, true, &positions[(size_t) i])
                .out;
        if (out > last && i >= 300)
            rises.push_back (i);
        last = out;
    }
    // Without the reset the pulses would fall at 350, 450 and 550. The reset at 320 moves the grid
    // to its own place.
    EXPECT_EQ (rises, (std::vector<int> { 320, 420, 520 }));
}

TEST (ClockUtility, AFullQueueDropsPulses)
{
    auto s = makeState();
    // x8 at 2000 Hz is a pulse every 3 samples; a 0.25 s delay keeps 4000 of them waiting.
    int scheduled = 0;
    for (int i = 0; i < 12000; ++i)
        clockUtilityTick (*s, fs, 2000.0, ratio::times8, 0.0f, 1.0f, 0.25f, 0.0001f, false, false, false,
                          true, nullptr);
    // The 12000 ticks end just before the first delayed pulse is due, so nothing has left the
    // queue and it stands at its capacity. The pulse counter has gone on counting past that,
    // dropped pulses included.
    EXPECT_EQ (s->queueCount, (uint64_t) ClockUtilityState::queueCapacity);
    scheduled = (int) s->pulseCounter;
    EXPECT_GT (scheduled, ClockUtilityState::queueCapacity);
}

TEST (ClockUtility, BlockEqualsSamples)
{
    constexpr int n = 6000;
    std::vector<float> clock (n), reset (n);
    std::vector<ClockPosition> positions;
    for (int i = 0; i < n; ++i)
    {
        clock[(size_t) i] = i % 300 < 150 ? 1.0f : 0.0f;
        reset[(size_t) i] = i == 3500 ? 1.0f : 0.0f;
        // A step here takes 0.5 / 0.0021, about 238.1 samples, so step boundaries fall between
        // samples, unlike in the grid test above.
        positions.push_back (clockPositionAt (i * 0.0021, 0.5, false, i == 0));
    }

    struct Case
    {
        const char* what;
        bool external, synced;
        int ratio;
        float swing, chance;
    };
    const Case cases[] = {
        { "free, swung x4 with chance", false, false, ratio::times4, 0.3f, 0.7f },
        { "external x3", true, false, ratio::times3, 0.0f, 1.0f },
        { "external /3", true, false, ratio::divide3, 0.2f, 1.0f },
        { "synced x2", false, true, ratio::times2, 0.5f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto block = makeState();
        auto single = makeState();
        std::vector<ClockUtilityOutputs> out (n);
        // The block form takes clock and reset as float signals, and the ticks below get them as
        // comparisons with 0.5. Both states start alike, so the chance of 0.7 must also keep and
        // drop the same pulses in both.
        clockUtilityProcessBlock (*block, fs, 40.0, c.ratio, c.swing, c.chance, 0.002f, 0.003f, c.external,
                                  true, clock.data(), reset.data(), c.synced ? positions.data() : nullptr,
                                  out.data(), n);
        for (int i = 0; i < n; ++i)
        {
            const auto o = clockUtilityTick (*single, fs, 40.0, c.ratio, c.swing, c.chance, 0.002f, 0.003f,
                                             c.external, clock[(size_t) i] > 0.5f, reset[(size_t) i] > 0.5f,
                                             true, c.synced ? &positions[(size_t) i] : nullptr);
            const auto& b = out[(size_t) i];
            ASSERT_EQ (b.out, o.out) << i;
            ASSERT_EQ (b.byTwo, o.byTwo) << i;
            ASSERT_EQ (b.byFour, o.byFour) << i;
            ASSERT_EQ (b.byEight, o.byEight) << i;
        }
    }
}
