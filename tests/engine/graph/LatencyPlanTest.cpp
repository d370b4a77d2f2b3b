/*
 * Checks planLatencyCompensation, which works out how long each cable must wait so that parallel
 * paths reach the output together. It takes a patch with a latency per module, a voice count per
 * module and a mask of active output buses, and returns cable delays, the history each output must
 * keep, and a status. When a path is too long, the history too large or a loop that is heard
 * contains latency, the status says so. The arrays go by a module's position in the patch, which
 * here is its id minus one.
 */
#include "engine/graph/LatencyPlan.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "engine/support/TestPatches.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using test::TestPatch;

/** An oscillator feeding the output twice: dry, and through a Host module of `hostLatency` samples. */
struct DryAndHosted
{
    // The ids come from calls on this member, so it must be initialised before them.
    TestPatch t;
    int32_t oscillator = t.add (kind::oscillator);
    int32_t host = t.add (kind::host);
    int32_t output = t.add (kind::output);
    std::array<int32_t, maxModules> latency {};
    ModuleVoiceCounts voices {};

    explicit DryAndHosted (int32_t hostLatency)
    {
        t.connect (oscillator, oscillatorModule::out, host, hostModule::left);      // cable 0
        t.connect (host, hostModule::leftOut, output, outputModule::left);          // cable 1
        t.connect (oscillator, oscillatorModule::out, output, outputModule::right); // cable 2, the dry path
        // Position 1 is the host, the second module added.
        latency[1] = hostLatency;
        voices.fill (1);
    }

    // Plans from the members as they are now, so a test may change the patch or the voices first.
    // The default mask has just bus 0 active.
    LatencyPlan plan (int busMask = 1) const
    {
        return planLatencyCompensation (t.patch, latency, voices, busMask);
    }
};

TEST (LatencyPlan, DryPathWaitsForTheHostedPlugin)
{
    const DryAndHosted patch (512); // buffer 64 + plug-in 448
    const auto plan = patch.plan();
    EXPECT_EQ (plan.status.state, compensationState::normal);
    EXPECT_EQ (plan.status.latency, 512);
    // The path through the host is the longest, so its cables do not wait; the dry cable makes up
    // the whole 512 samples.
    EXPECT_EQ (plan.cableDelay[0], 0);
    EXPECT_EQ (plan.cableDelay[1], 0);
    EXPECT_EQ (plan.cableDelay[2], 512);
    EXPECT_EQ (plan.outputDelayLength[0][0], 512) << "the oscillator keeps 512 samples of history";
}

// Both cases give the same zero delays, so the status is what tells a patch with compensation
// switched off from one that has no latency.
TEST (LatencyPlan, NothingToCompensate)
{
    DryAndHosted off (512);
    off.t.patch.hostLatencyCompensation = false;
    const DryAndHosted none (0);

    struct Case
    {
        const char* what;
        LatencyPlan plan;
        int32_t state;
    };
    for (const auto& c : { Case { "switched off", off.plan(), compensationState::off },
                           Case { "no latency anywhere", none.plan(), compensationState::normal } })
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.plan.status.state, c.state);
        EXPECT_EQ (c.plan.status.latency, 0);
        EXPECT_EQ (c.plan.cableDelay[2], 0);
    }
}

// Three hosts in a row add up to 3 * 30000 = 90000 samples, which is over the limit for a path. No
// partial compensation is made: the latency is reported as 0.
TEST (LatencyPlan, TooLongAPathTurnsCompensationOff)
{
    TestPatch t;
    std::array<int32_t, maxModules> latency {};
    ModuleVoiceCounts voices {};
    voices.fill (1);
    int32_t previous = t.add (kind::oscillator);
    for (int i = 0; i < 3; ++i)
    {
        const auto host = t.add (kind::host);
        // The loop connects `previous` by the oscillator's port number even when it is a host.
        // This holds just as long as both ports have the same number.
        static_assert ((int) hostModule::leftOut == oscillatorModule::out);
        t.connect (previous, oscillatorModule::out, host, hostModule::left); // and each host's L after it
        latency[(size_t) host - 1] = 30000;
        previous = host;
    }
    t.connect (previous, hostModule::leftOut, t.add (kind::output), outputModule::left);

    const auto plan = planLatencyCompensation (t.patch, latency, voices, 1);
    EXPECT_EQ (plan.status.state, compensationState::delayLimit);
    EXPECT_EQ (plan.status.latency, 0);
}

// Delaying cables cannot line up a loop that itself contains latency, so the plan gives up and
// names the host. A loop that reaches no output is not heard, and the status stays normal.
TEST (LatencyPlan, LatencyInsideALoop)
{
    struct Case
    {
        const char* what;
        bool loopReachesOutput;
        int32_t state;
    };
    for (const auto& c : { Case { "reaching the output", true, compensationState::feedbackLoop },
                           Case { "reaching no output", false, compensationState::normal } })
    {
        SCOPED_TRACE (c.what);
        TestPatch t;
        const auto host = t.add (kind::host);
        const auto vca = t.add (kind::vca);
        const auto output = t.add (kind::output);
        t.connect (host, hostModule::leftOut, vca, vcaModule::left);
        t.connect (vca, vcaModule::leftOut, host, hostModule::left, true);
        if (c.loopReachesOutput)
            t.connect (vca, vcaModule::leftOut, output, outputModule::left);
        std::array<int32_t, maxModules> latency {};
        latency[0] = 128;
        ModuleVoiceCounts voices {};
        voices.fill (1);

        const auto plan = planLatencyCompensation (t.patch, latency, voices, 1);
        EXPECT_EQ (plan.status.state, c.state);
        // Unused places in the list are 0, so a single culprit is followed by a zero.
        EXPECT_EQ (plan.status.feedbackModuleIds[0], c.loopReachesOutput ? host : 0);
        EXPECT_EQ (plan.status.feedbackModuleIds[1], 0);
    }
}

// The vca and the filter form a loop of their own on the dry side. The missing 256 samples are put
// on the cable that leaves the loop, because a delay on cable 4 or 5 would lengthen the feedback
// and change its sound.
TEST (LatencyPlan, ALoopWithoutLatencyIsCompensatedAsAWhole)
{
    DryAndHosted patch (256);
    const auto vca = patch.t.add (kind::vca);
    const auto filter = patch.t.add (kind::filter);
    patch.t.connect (patch.oscillator, oscillatorModule::out, vca, vcaModule::left); // cable 3
    patch.t.connect (vca, vcaModule::leftOut, filter, multimodeFilterModule::left);  // cable 4
    patch.t.connect (filter, multimodeFilterModule::leftOut, vca, vcaModule::right,
                     true); // cable 5, in the loop
    patch.t.connect (filter, multimodeFilterModule::leftOut, patch.output, outputModule::right); // cable 6
    const auto plan = patch.plan();
    EXPECT_EQ (plan.status.state, compensationState::normal);
    EXPECT_EQ (plan.cableDelay[4], 0);
    EXPECT_EQ (plan.cableDelay[5], 0);
    EXPECT_EQ (plan.cableDelay[6], 256);
}

// Each bit of the mask is one bus. The host feeds bus 1, so with 0b01 its path leads to no active
// output and adds no latency; with 0b11 it counts and the dry cable waits 100 samples.
TEST (LatencyPlan, MultiOutPairsCountOnlyWhileTheirBusHasChannels)
{
    TestPatch t;
    const auto oscillator = t.add (kind::oscillator);
    const auto host = t.add (kind::host);
    const auto multiOut = t.add (kind::multiOut);
    t.connect (oscillator, oscillatorModule::out, host, hostModule::left);
    t.connect (host, hostModule::leftOut, multiOut, multiOutModule::busLeft (1));
    t.connect (oscillator, oscillatorModule::out, multiOut, multiOutModule::busRight (1)); // dry
    std::array<int32_t, maxModules> latency {};
    latency[1] = 100;
    ModuleVoiceCounts voices {};
    voices.fill (1);

    EXPECT_EQ (planLatencyCompensation (t.patch, latency, voices, 0b01).status.latency, 0);
    const auto withBus = planLatencyCompensation (t.patch, latency, voices, 0b11);
    EXPECT_EQ (withBus.status.latency, 100);
    EXPECT_EQ (withBus.cableDelay[2], 100);
}

TEST (LatencyPlan, MemoryLimitCountsEveryVoice)
{
    // Eight dry sources each keep 65000 samples: within the limit with one voice, beyond it with sixteen.
    DryAndHosted patch (65000);
    // Seven more oscillators join the one in the fixture, all on the dry side.
    for (int i = 0; i < 7; ++i)
        patch.t.connect (patch.t.add (kind::oscillator), oscillatorModule::out, patch.output,
                         outputModule::right);
    EXPECT_EQ (patch.plan().status.state, compensationState::normal);

    // Each voice keeps its own history: 8 * 65000 = 520000 samples with one voice become 8320000
    // with sixteen.
    for (size_t m = 0; m < patch.t.patch.modules.size(); ++m)
        if (patch.t.patch.modules[m].kind == kind::oscillator)
            patch.voices[m] = 16;
    const auto plan = patch.plan();
    EXPECT_EQ (plan.status.state, compensationState::memoryLimit);
    EXPECT_EQ (plan.status.latency, 0);
    // Past the limit the delays are dropped altogether, not shortened.
    EXPECT_EQ (plan.cableDelay[2], 0);
}
} // namespace
} // namespace nodewharf
