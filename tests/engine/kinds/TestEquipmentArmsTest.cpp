/*
 * Checks the timing of two clocked modules, a Geiger counter and a pin sequencer, by listing the
 * samples at which an output rises. GeigerRig and PinRig add their module and set its values when
 * they are built, but leave start() to the test, which may still cable or bypass the module. Their
 * edge finders then step the engine themselves, so each call goes on where the last one stopped.
 * Resets are posted through the engine's mailboxes while the rig runs, and the tests look at what
 * is rendered after them.
 */
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/PinSequencer.h"
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"

#include <optional>

namespace nodewharf
{
namespace
{
using test::ArmRig;
using namespace geigerCounterModule;

/** A Geiger counter at 48 kHz, Natural style, with its Clock, Activity and Chaos. */
struct GeigerRig : ArmRig
{
    // The id of the counter in the patch, set by the constructor.
    int32_t geiger = 0;

    GeigerRig (float clockHz, float activityValue, float chaosValue)
    {
        geiger = patch.add (kind::geigerCounter);
        auto& v = patch.module (geiger).values;
        v[Param::rate] = clockHz;
        v[Param::activity] = activityValue;
        v[Param::chaos] = chaosValue;
    }

    /** The samples at which TRIG rose over `samples` samples (from low before the first). */
    std::vector<int> triggerEdges (int samples)
    {
        std::vector<int> edges;
        // Starts low on each call, so an output that is already high when a call begins is listed
        // as an edge at sample 0.
        float before = 0.0f;
        for (int n = 0; n < samples; ++n)
        {
            step();
            const auto now = value (geiger, triggerOut);
            if (now > 0.5f && before <= 0.5f)
                edges.push_back (n);
            before = now;
        }
        return edges;
    }
};

TEST (GeigerCounterArm, AtFullActivityWithoutChaosItTicksOnEveryClockPeriod)
{
    GeigerRig rig (8.0f, 1.0f, 0.0f);
    rig.start();
    const auto edges = rig.triggerEdges (30000);
    // 30000 samples are five periods of 6000. Asking for four ticks keeps the loop below from
    // passing on an empty list.
    ASSERT_GE (edges.size(), 4u);
    for (size_t i = 1; i < edges.size(); ++i)
        EXPECT_EQ (edges[i] - edges[i - 1], 6000) << "48000 / 8 Hz";
    // These 6000 samples follow the ones above and span one whole clock period, so one tick falls
    // into them.
    EXPECT_GT (test::peakOf (rig.output (rig.geiger, out, 6000)), 0.0f) << "each tick sounds";
}

TEST (GeigerCounterArm, AtNoActivityOnlyTrigPlaysATick)
{
    GeigerRig rig (40.0f, 0.0f, 0.0f);
    const auto gate = rig.addConstant (0.0f);
    rig.patch.connect (gate, 0, rig.geiger, trigger);
    rig.start();
    // 4800 samples hold four periods of the 40 Hz clock, so a counter that ticked would have had
    // its chances.
    EXPECT_TRUE (rig.triggerEdges (4800).empty()) << "the clock alone makes no ticks";

    rig.patch.module (gate).values[signalMathModule::constant] = 1.0f;
    rig.apply();
    EXPECT_EQ (rig.triggerEdges (4800).size(), 1u) << "a rising TRIG plays one";
}

TEST (GeigerCounterArm, AResetFromTheFaceReplaysTheTicks)
{
    GeigerRig rig (40.0f, 0.65f, 1.0f);
    rig.start();
    // Moves the counter away from its starting state before the first reset.
    rig.run (1000);
    // Posts a reset and renders a quarter of a second, ten clock periods. The second take starts
    // from whatever state the first one left, so equal samples mean that the reset also brings
    // back the random course of the ticks.
    const auto take = [&]
    {
        rig.engine.mailboxes.postReset (rig.geiger, std::nullopt);
        return rig.output (rig.geiger, out, 12000);
    };
    const auto first = take();
    EXPECT_EQ (first.front(), 0.0f) << "the reset sample is silent";
    EXPECT_GT (test::peakOf (first), 0.0f);
    EXPECT_EQ (take(), first);
}

TEST (GeigerCounterArm, ABypassedCounterPutsOutZeros)
{
    // Full activity: without the bypass, the 2400 samples read per output would span two clock
    // periods.
    GeigerRig rig (40.0f, 1.0f, 0.0f);
    rig.patch.module (rig.geiger).bypassed = true;
    rig.start();
    for (const auto port : { triggerOut, envelope, velocity, out })
        EXPECT_EQ (test::peakOf (rig.output (rig.geiger, port, 2400)), 0.0f) << "output " << port;
}

/** A pin sequencer at 48 kHz whose lane A steps every `stepMs` with its pins set by `pins` (bit n: pin n),
    as gates, the other lanes without pins. */
struct PinRig : ArmRig
{
    int32_t sequencer = 0;

    PinRig (float stepMs, uint32_t pins)
    {
        namespace p = pinSequencer4030Module;
        sequencer = patch.add (kind::pinSequencer4030);
        auto& v = patch.module (sequencer).values;
        v[p::timeParam (0)] = stepMs;
        v[p::pulseParam (0)] = (float) pinPulse::gate;
        // Writes every pin of every lane, so no default pin can add a gate. For 0x5555 the pins 0,
        // 2, 4 up to 14 of lane A are set.
        for (int lane = 0; lane < p::laneCount; ++lane)
            for (int pin = 0; pin < p::pinsPerLane; ++pin)
                v[(size_t) p::pinParam (lane, pin)] = lane == 0 && ((pins >> pin) & 1u) != 0 ? 1.0f : 0.0f;
    }

    /** The samples at which lane A's output rose over `samples` samples. */
    std::vector<int> rises (int samples)
    {
        std::vector<int> edges;
        float before = 0.0f;
        for (int n = 0; n < samples; ++n)
        {
            step();
            const auto now = value (sequencer, pinSequencer4030Module::laneOutput (0));
            if (now > 0.0f && before <= 0.0f)
                edges.push_back (n);
            before = now;
        }
        return edges;
    }
};

TEST (PinSequencerArm, ALaneGatesItsPinnedStepsOnItsStepTime)
{
    struct LaneCase
    {
        const char* what;
        uint32_t pins;
        int expectSpacing;
    };
    // 50 ms are 2400 samples at 48 kHz. With every pin set, the gate has to drop before the next
    // step, or neighbouring gates would join and give no new rise.
    const LaneCase cases[] = {
        { "every pin: a gate on every 50 ms step", 0xffffu, 2400 },
        { "every other pin: every second step", 0x5555u, 4800 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PinRig rig (50.0f, c.pins);
        rig.start();
        const auto edges = rig.rises (24000);
        ASSERT_GE (edges.size(), 4u);
        for (size_t i = 1; i < edges.size(); ++i)
            EXPECT_NEAR (edges[i] - edges[i - 1], c.expectSpacing, 1);
    }
}

TEST (PinSequencerArm, BypassedItIsSilentAndTheFacesResetStartsTheLanesAgain)
{
    PinRig rig (50.0f, 0xffffu);
    rig.patch.module (rig.sequencer).bypassed = true;
    rig.start();
    EXPECT_TRUE (rig.rises (4800).empty());

    PinRig running (50.0f, 0x0001u);
    running.start();
    // 3000 samples take the lane past the 2400 of its first step, so the reset has something to
    // undo.
    running.run (3000);
    EXPECT_GT (running.state (running.sequencer).render.displayScalars[0], 0.0f) << "past its first step";
    running.engine.mailboxes.postReset (running.sequencer, std::nullopt);
    // One pass of 16 steps and 10 samples more. Without the reset pin 0 would come round after
    // 38400 - 3000 = 35400 samples and rise only once in this window.
    const auto edges = running.rises (2400 * 16 + 10);
    ASSERT_EQ (edges.size(), 2u) << "its only pin again at once, and a pass later";
    EXPECT_LE (edges[0], 2);
    EXPECT_NEAR (edges[1] - edges[0], 2400 * 16, 1);
}
} // namespace
} // namespace nodewharf
