/*
 * Checks the update that turns the engine's published slots into the frames that the module
 * displays paint. The rig writes slot 0 between beginFrameWrite and endFrameWrite, moves a clock
 * and runs one tick; the test then reads the tick's flags and the front frame. The tick takes
 * finished frames only, matches them by module id and instance token, and lets levels fall when no
 * new data comes. The last test runs the same path against a real writer thread.
 */
#include "canvas/display/DisplayUpdate.h"

#include "document/DefaultPatches.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace nodewharf
{
namespace
{
constexpr uint64_t firstToken = 41;
/** The canvas timer's period at the usual render quality. */
constexpr double frameMs = 33.0;

/** An exchange the test writes as the audio thread would, a clock it moves and the update under test. */
struct DisplayUpdateRig : ::testing::Test
{
    DisplayUpdateRig()
    {
        modules.push_back (makeModuleRecord (kind::lfo, 7, {}));
        modules.back().instanceToken = firstToken;
        exchange->blockRendered = true;
    }

    /** Slot 0 reports `module` with these levels; the engine runs. */
    void publish (const ModuleRecord& module, float peak, int state = 0, float progress = 0.0f)
    {
        exchange->beginFrameWrite();
        auto& slot = exchange->slots[0];
        // The id and the token together name the instance; a slot that matches on the id alone is
        // not shown.
        slot.moduleId = module.id;
        slot.instanceToken = module.instanceToken;
        slot.kind = module.kind;
        slot.displayRequested = 1;
        slot.peakLeft = peak;
        slot.peakRight = peak;
        slot.rmsLeft = peak;
        slot.statusValue = state;
        slot.phaseValue = progress;
        for (auto& v : slot.busMeterSummary)
            v = peak;
        exchange->endFrameWrite();
    }

    DisplayUpdate::Tick step (double ms = frameMs)
    {
        // The clock moves before the tick, so the first step of a test runs at 1033 ms.
        now += ms;
        return update.tick (*exchange, modules);
    }

    const ModuleDisplaySnapshot& shown (size_t module = 0) const
    {
        // A module without data of its own gets a block whose moduleId is 0.
        return findModuleDisplayBlock (update.front(), modules[module]);
    }

    std::unique_ptr<EngineDisplayExchange> exchange = std::make_unique<EngineDisplayExchange>();
    std::vector<ModuleRecord> modules;
    double now = 1000.0;
    // Reads the clock through this, so it is declared after it.
    DisplayUpdate update { [this] { return now; } };
};

TEST_F (DisplayUpdateRig, AFreshPublicationIsLiveAndShownForItsOwnInstanceOnly)
{
    publish (modules[0], 0.5f);
    const auto tick = step();
    EXPECT_TRUE (tick.ran);
    EXPECT_TRUE (tick.fresh);
    EXPECT_TRUE (tick.live);
    EXPECT_FALSE (tick.idle);
    EXPECT_EQ (shown().moduleId, modules[0].id);
    EXPECT_FLOAT_EQ (shown().peakLeft, 0.5f);

    // Re-created with the same id: the new instance shows nothing until its own data arrives.
    modules[0].instanceToken = firstToken + 1;
    // No tick has run yet: the lookup itself compares the token and turns the old block down.
    EXPECT_EQ (shown().moduleId, 0);
    // The slot still carries the old token, so another tick finds nothing for the new instance
    // either.
    step();
    EXPECT_EQ (shown().moduleId, 0);
    publish (modules[0], 0.25f);
    step();
    EXPECT_EQ (shown().moduleId, modules[0].id);
}

TEST_F (DisplayUpdateRig, ATornReadKeepsTheLastGoodData)
{
    publish (modules[0], 0.5f);
    step();
    // The frame stays open during the next tick, so the 0.9 belongs to a frame that is not
    // finished.
    exchange->beginFrameWrite();
    exchange->slots[0].peakLeft = 0.9f;
    const auto tick = step();
    EXPECT_FALSE (tick.fresh);
    EXPECT_EQ (shown().moduleId, modules[0].id);
    EXPECT_LT (shown().peakLeft, 0.5f) << "decaying from the last good 0.5, never 0.9";
    exchange->endFrameWrite();
    EXPECT_TRUE (step().fresh);
}

TEST_F (DisplayUpdateRig, MetersDecayAndRepaintingStopsAfterTheEngineStops)
{
    publish (modules[0], 1.0f);
    step();
    // Live data ends at once with this flag, but the meters still have to fall from 1, so
    // repainting goes on for a while.
    exchange->blockRendered = false;

    float previous = shown().peakLeft;
    int ticks = 0;
    DisplayUpdate::Tick tick;
    // Runs until a tick reports idle, with a bound of 200 ticks, about 6.6 s of test time, so a
    // meter that never settles fails instead of hanging.
    do
    {
        tick = step();
        EXPECT_FALSE (tick.live);
        EXPECT_LE (shown().peakLeft, previous);
        previous = shown().peakLeft;
    } while (! tick.idle && ++ticks < 200);
    EXPECT_LT (ticks, 200);
    EXPECT_LE (shown().peakLeft, 0.0001f);
    EXPECT_FALSE (tick.displayActive);
    EXPECT_TRUE (step().idle);
}

TEST_F (DisplayUpdateRig, LiveLastsAQuarterSecondAfterTheLastPublication)
{
    publish (modules[0], 0.5f);
    step();
    // 200 ms after the last publication was taken, inside the 250 ms; the next step makes it 260
    // ms and ends it.
    EXPECT_TRUE (step (200.0).live);
    EXPECT_FALSE (step (60.0).live);
}

TEST_F (DisplayUpdateRig, LowQualityRunsTheFullTickAtMostFifteenTimesASecond)
{
    update.setRenderQuality (0);
    // Of the 33 ms ticks every second one runs in full, 66 ms apart.
    EXPECT_TRUE (step().ran);
    EXPECT_FALSE (step().ran);
    EXPECT_TRUE (step().ran);
    // The same quality is set again, yet the call still makes the next tick run, only 1 ms after
    // the last.
    update.setRenderQuality (0);
    EXPECT_TRUE (step (1.0).ran) << "a quality change runs the next tick in full";
}

TEST_F (DisplayUpdateRig, TheOutputsMetersFollowTheOutputGain)
{
    modules[0] = makeModuleRecord (kind::output, 7, {});
    // The new record replaces the rig's module, so the token has to be set again for the slot to
    // match.
    modules[0].instanceToken = firstToken;
    exchange->outputGain = 0.0f;
    publish (modules[0], 0.8f);
    step();
    EXPECT_EQ (shown().peakLeft, 0.0f);
    exchange->outputGain = 1.0f;
    publish (modules[0], 0.8f);
    step();
    EXPECT_FLOAT_EQ (shown().peakLeft, 0.8f);
}

TEST_F (DisplayUpdateRig, TheAdsrMarkerGlidesThroughTheSustainPointAndSnapsBackOnANewNote)
{
    modules[0] = makeModuleRecord (kind::adsr, 7, {});
    modules[0].instanceToken = firstToken;
    const auto id = modules[0].id;
    // The expected positions fit a graph with a quarter each for stages 1 and 2 and a half for
    // release: 0.4 * 0.25 = 0.1, 0.25 + 0.2 * 0.25 = 0.3 and 0.5 + 0.6 * 0.5 = 0.8.
    constexpr int decayStage = 2, releaseStage = 4;

    publish (modules[0], 0.5f, decayStage, 0.2f); // 0.3 on the graph
    step();
    EXPECT_FLOAT_EQ (update.envelopeMarker (id), 0.3f);

    publish (modules[0], 0.5f, releaseStage, 0.6f); // 0.8
    auto tick = step (10.0);
    EXPECT_FLOAT_EQ (update.envelopeMarker (id), 0.3f) << "the glide starts here";
    step (50.0);
    // Halfway through the first 100 ms, the marker is halfway from 0.3 to the sustain point at
    // 0.5.
    EXPECT_NEAR (update.envelopeMarker (id), 0.4f, 1.0e-4f);
    step (50.0);
    EXPECT_NEAR (update.envelopeMarker (id), 0.5f, 1.0e-4f) << "the sustain point after 100 ms";
    tick = step (100.0);
    EXPECT_NEAR (update.envelopeMarker (id), 0.8f, 1.0e-4f) << "then on to 0.8";
    EXPECT_EQ (tick.envelopeChanged, std::vector<int32_t> { id });

    publish (modules[0], 0.5f, 1, 0.4f); // a new note: 0.1
    // 0.1 lies behind 0.8, so the marker jumps there within one tick instead of gliding back.
    step (10.0);
    EXPECT_FLOAT_EQ (update.envelopeMarker (id), 0.1f);

    exchange->blockRendered = false;
    step();
    EXPECT_EQ (update.envelopeMarker (id), -1.0f) << "no marker without live data";
}

TEST (DisplayUpdate, SmoothingAndLevelRules)
{
    // The third argument is the fall factor and the fourth the rise: 0 + 1 * 0.75 and, below, 1 -
    // 1 * 0.25 both give 0.75.
    EXPECT_FLOAT_EQ (smoothTowards (0.0f, 1.0f, 0.25f, 0.75f), 0.75f) << "rises with the rise factor";
    EXPECT_FLOAT_EQ (smoothTowards (1.0f, 0.0f, 0.25f, 0.75f), 0.75f) << "falls with the fall factor";
    // A difference of 0.0004 is no change; the 0.0015 in the next line is one.
    EXPECT_FALSE (levelChanged (0.0005f, 0.0009f));
    EXPECT_TRUE (levelChanged (0.0005f, 0.002f));
    EXPECT_FALSE (levelChanged (0.5f, 0.5f));
}

/** The audio thread publishes whole frames as fast as it can while the canvas ticks: every frame the painters
    see comes from one publication. Run under ThreadSanitizer too. */
TEST (DisplayUpdateThreads, AWriterAndTheTickRunTogether)
{
    auto exchange = std::make_unique<EngineDisplayExchange>();
    exchange->blockRendered = true;
    std::vector<ModuleRecord> modules { makeModuleRecord (kind::multiOut, 5, {}) };
    modules[0].instanceToken = 3;
    double now = 0.0;
    DisplayUpdate update ([&now] { return now; });

    std::atomic<bool> stop { false };
    std::atomic<int> framesWritten { 0 };
    std::thread writer (
        [&]
        {
            for (int n = 1; ! stop.load(); ++n)
            {
                exchange->beginFrameWrite();
                auto& slot = exchange->slots[0];
                slot.moduleId = 5;
                slot.instanceToken = 3;
                slot.kind = kind::multiOut;
                slot.displayRequested = 1;
                slot.statusValue = n;
                // All meters of a frame get the same value, for example 0.5 in frame 250, so two
                // that differ must come from different frames.
                for (auto& v : slot.busMeterSummary)
                    v = (float) (n % 100) / 100.0f;
                exchange->endFrameWrite();
                // Counted after the frame is closed, so a count above 0 means that a whole frame
                // is there to read.
                framesWritten.fetch_add (1);
                // The engine writes once per block; a writer that never rests would starve every read on a
                // loaded machine.
                std::this_thread::sleep_for (std::chrono::microseconds (20));
            }
        });

    // A slow thread start must not let every tick pass before the first frame, nor a writer held mid-frame on a
    // loaded machine every tick of the run: it goes on until one tick took a frame.
    while (framesWritten.load() == 0)
        std::this_thread::yield();
    int freshTicks = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    // At least 400 ticks, and more only while none was fresh, up to 30 s of real time. The
    // update's own clock is simulated and moves 33 ms per tick.
    for (int i = 0; i < 400 || (freshTicks == 0 && std::chrono::steady_clock::now() < deadline); ++i)
    {
        now += frameMs;
        const auto tick = update.tick (*exchange, modules);
        freshTicks += tick.fresh ? 1 : 0;
        const auto& s = findModuleDisplayBlock (update.front(), modules[0]);
        // Until a frame has been taken the block is empty and has nothing to compare.
        if (s.moduleId != 0)
        {
            EXPECT_EQ (s.outputMeters[0], s.outputMeters[3]) << "a torn frame reached the painters";
        }
    }
    // Must come before the join, which otherwise would wait for a loop that does not end.
    stop = true;
    writer.join();
    EXPECT_GT (freshTicks, 0) << framesWritten.load() << " frames written";
}
} // namespace
} // namespace nodewharf
