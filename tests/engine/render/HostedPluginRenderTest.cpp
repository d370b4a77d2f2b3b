#include "engine/graph/GraphEngine.h"
#include "engine/support/RenderHarness.h"
#include "engine/support/TestPatches.h"
#include "hosting/HostedPlugin.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace nodewharf
{
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 128;
constexpr int pluginLatency = 10;

/** An audio input played through a Host module into the output's left side and straight into its right. */
struct DryAndHostedPatch
{
    explicit DryAndHostedPatch (std::shared_ptr<HostedPlugin> plugin, int bufferSize)
    {
        t.module (host).hostedPlugin = std::move (plugin);
        t.module (host).hostBufferSize = bufferSize;
        t.module (output).values[0] = 0.0f;
        t.connect (input, 0, host, 0);
        t.connect (input, 1, host, 1);
        t.connect (host, 0, output, 0);
        t.connect (input, 1, output, 1);
    }

    test::TestPatch t;
    int32_t input = t.add (kind::audioInput);
    int32_t host = t.add (kind::host);
    int32_t output = t.add (kind::output);
};

/** Renders `blocks` blocks with an impulse on both input channels at `impulseAt`; the first sample of
    each output side that is not silent, -1 for none. */
std::pair<int, int> impulseArrivals (GraphEngine& engine, int blocks, int impulseAt)
{
    test::RenderHarness harness;
    harness.input.setSize (2, block);
    harness.useInput();
    std::pair<int, int> arrival { -1, -1 };
    for (int b = 0; b < blocks; ++b)
    {
        harness.input.clear();
        if (impulseAt >= b * block && impulseAt < (b + 1) * block)
            for (int c = 0; c < 2; ++c)
                harness.input.setSample (c, impulseAt - b * block, 1.0f);
        harness.render (engine, block);
        for (int i = 0; i < block; ++i)
        {
            if (arrival.first < 0 && harness.main.getSample (0, i) != 0.0f)
                arrival.first = b * block + i;
            if (arrival.second < 0 && harness.main.getSample (1, i) != 0.0f)
                arrival.second = b * block + i;
        }
    }
    return arrival;
}

class HostedPluginRenderTest : public ::testing::Test
{
protected:
    std::shared_ptr<HostedPlugin> latentEffect()
    {
        test::TestPluginSpec spec;
        spec.latency = pluginLatency;
        return std::make_shared<HostedPlugin> (plugins.list ("latent", spec));
    }

    /** Prepares `engine` for `patch` and lets the plug-ins load; the compensation status after. */
    static CompensationStatus prepareAndLoad (GraphEngine& engine, const Patch& patch)
    {
        engine.prepareLocked (rate, patch);
        test::pumpMessagesUntil (
            [&]
            {
                for (const auto& m : patch.modules)
                    if (m.hostedPlugin != nullptr && ! m.hostedPlugin->isInstancePublished())
                        return false;
                return true;
            });
        return engine.refreshHostedPlugins (false);
    }

    test::TestPluginScope plugins;
};
} // namespace

TEST_F (HostedPluginRenderTest, TheHostedPathIsOneBlockLateAndTheDryPathWaitsForIt)
{
    for (const int bufferSize : { 16, 32, 64 })
        for (const bool compensated : { true, false })
        {
            SCOPED_TRACE (juce::String (bufferSize) + (compensated ? " compensated" : " uncompensated"));
            DryAndHostedPatch patch (latentEffect(), bufferSize);
            patch.t.patch.hostLatencyCompensation = compensated;
            GraphEngine engine;
            const auto status = prepareAndLoad (engine, patch.t.patch);
            EXPECT_EQ (status.latency, compensated ? bufferSize + pluginLatency : 0);

            constexpr int impulseAt = 200;
            const auto [hosted, dry] = impulseArrivals (engine, 4, impulseAt);
            EXPECT_EQ (hosted, impulseAt + bufferSize + pluginLatency);
            EXPECT_EQ (dry, compensated ? hosted : impulseAt);
            engine.collectRetiredRuntimes();
        }
}

TEST_F (HostedPluginRenderTest, AChangedBufferOrPluginLatencyRealigns)
{
    auto plugin = latentEffect();
    DryAndHostedPatch patch (plugin, 32);
    GraphEngine engine;
    ASSERT_EQ (prepareAndLoad (engine, patch.t.patch).latency, 32 + pluginLatency);
    impulseArrivals (engine, 2, -1);

    patch.t.module (patch.host).hostBufferSize = 64;
    engine.applyPatch (patch.t.patch, std::nullopt);
    EXPECT_EQ (engine.refreshHostedPlugins (false).latency, 64 + pluginLatency);
    // The fade of the change passes; then both sides meet again.
    impulseArrivals (engine, 2, -1);
    const auto [hosted, dry] = impulseArrivals (engine, 4, 100);
    EXPECT_EQ (hosted, 100 + 64 + pluginLatency);
    EXPECT_EQ (dry, hosted);

    // The plug-in reports a new latency; the next refresh compiles the patch with it.
    plugins.lab().latest()->nextLatency = 30;
    impulseArrivals (engine, 1, -1);
    EXPECT_EQ (plugin->getLatencySamples(), 30);
    EXPECT_EQ (engine.refreshHostedPlugins (false).latency, 64 + 30);
    engine.collectRetiredRuntimes();
}

TEST_F (HostedPluginRenderTest, AResetRestartsTheHostedInstance)
{
    DryAndHostedPatch patch (latentEffect(), 64);
    GraphEngine engine;
    prepareAndLoad (engine, patch.t.patch);
    impulseArrivals (engine, 1, -1);
    engine.reprepare();
    EXPECT_EQ (plugins.lab().latest()->resetCount.load(), 1);
    EXPECT_EQ (plugins.lab().createdCount(), 1) << "the same instance plays on";
}

// An audio thread renders while the message thread changes the Host module's block length and bypass
// (new processing states acquire the plug-in, retired ones release it), saves its state and refreshes the
// latencies: the plug-in stays loaded and every sample stays finite. The ThreadSanitizer build runs it too.
TEST_F (HostedPluginRenderTest, RenderingWhileTheHostModuleChangesStaysSound)
{
    const auto plugin = latentEffect();
    DryAndHostedPatch patch (plugin, 32);
    GraphEngine engine;
    prepareAndLoad (engine, patch.t.patch);

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::thread audio (
        [&]
        {
            test::RenderHarness harness;
            harness.input.setSize (2, 64);
            harness.useInput();
            juce::Random random (7);
            while (! stop.load())
            {
                for (int i = 0; i < 64; ++i)
                    harness.input.setSample (0, i, random.nextFloat() - 0.5f);
                harness.render (engine, 64);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 64; ++i)
                        if (! std::isfinite (harness.main.getSample (c, i)))
                            finite.store (false);
            }
        });

    for (int round = 0; round < 150; ++round)
    {
        auto& host = patch.t.module (patch.host);
        host.hostBufferSize = 16 << (round % 3);
        host.bypassed = round % 5 == 4;
        engine.applyPatch (patch.t.patch, std::nullopt);
        plugin->getSavedState();
        engine.refreshHostedPlugins (false);
        engine.collectRetiredRuntimes();
        test::pumpMessages();
        juce::Thread::sleep (1);
    }
    stop.store (true);
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_TRUE (plugin->isInstancePublished());
    EXPECT_EQ (plugins.lab().createdCount(), 1) << "never reloaded while a runtime held it";
    EXPECT_GT (plugins.lab().latest()->processCount.load(), 0);
}
} // namespace nodewharf
