/*
 * Checks the host module's latency line, both its text and its warning flag, and the captions
 * above its sockets. The latency tests build a module and a compensation status by hand and
 * compare formatHostLatencyStatus with whole strings, first for a host that adds no latency and
 * then for a loaded plug-in. The caption test paints the socket panel for a host with and without
 * extra inputs and finds the captions in the recording.
 */
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "engine/graph/CompensationStatus.h"
#include "faces/HostFace.h"
#include "faces/model/FaceValues.h"
#include "hosting/HostedPlugin.h"
#include "support/RecordingGraphicsContext.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
// The middle dot is built from its code point, so the expected text doesn't depend on the encoding
// of the source file.
const juce::String sep = juce::String (" ") + juce::String::charToString ((juce::juce_wchar) 0x00B7) + " ";

// The ids fill feedbackModuleIds from the front and the remaining entries keep their defaults; the
// list must not be longer than that array.
CompensationStatus statusOf (int32_t latency, int32_t state, std::initializer_list<int32_t> feedbackIds = {})
{
    CompensationStatus status;
    status.latency = latency;
    status.state = state;
    int i = 0;
    for (const auto id : feedbackIds)
        status.feedbackModuleIds[i++] = id;
    return status;
}

ModuleRecord hostModule (int32_t id, std::shared_ptr<HostedPlugin> plugin = nullptr, bool bypassed = false)
{
    auto module = makeModuleRecord (kind::host, id, {});
    module.hostedPlugin = std::move (plugin);
    module.bypassed = bypassed;
    return module;
}
} // namespace

TEST (HostFace, LatencyLineTellsWhatCompensationDoes)
{
    // Declared before the plug-ins it lists, so it is destroyed after them.
    test::TestPluginScope plugins;
    // This plug-in is listed but not loaded, so it has no instance that could report a latency.
    const auto unloaded = std::make_shared<HostedPlugin> (plugins.list ("effect"));
    struct Case
    {
        const char* name;
        ModuleRecord module;
        CompensationStatus status;
        bool compensationOn;
        juce::String text;
        bool warning;
    };
    // Latencies are in samples at 48 kHz, so 480 reads 10 ms, 96 reads 2 ms and 48 reads 1 ms. A
    // bypassed host reports the loop as elsewhere even when its own id is in the list. Switching
    // compensation off replaces the state's own wording, and a state outside the known ones adds
    // nothing and raises no warning.
    const Case cases[] = {
        { "no plug-in", hostModule (3), statusOf (480, 0), true, "Latency" + sep + "Rack 10 ms", false },
        { "a plug-in without an instance adds nothing", hostModule (3, unloaded), statusOf (0, 0), true,
          "Latency" + sep + "Rack 0 ms", false },
        { "bypassed, in a loop that holds its id", hostModule (3, unloaded, true), statusOf (96, 2, { 3 }),
          true, "Latency" + sep + "Rack 2 ms" + sep + "Host bypassed" + sep + "Feedback elsewhere", true },
        { "in the loop", hostModule (3), statusOf (0, 2, { 7, 3 }), true,
          "Latency" + sep + "Rack 0 ms" + sep + "Feedback here", true },
        { "another module's loop", hostModule (3), statusOf (0, 2, { 7 }), true,
          "Latency" + sep + "Rack 0 ms" + sep + "Feedback elsewhere", true },
        { "updating", hostModule (3), statusOf (48, 1), true,
          "Latency" + sep + "Rack 1 ms" + sep + "Updating", false },
        { "delay limit", hostModule (3), statusOf (0, 3), true,
          "Latency" + sep + "Rack 0 ms" + sep + "Delay limit", true },
        { "memory limit", hostModule (3), statusOf (0, 4), true,
          "Latency" + sep + "Rack 0 ms" + sep + "Memory limit", true },
        { "an unknown state", hostModule (3), statusOf (0, 9), true, "Latency" + sep + "Rack 0 ms", false },
        { "compensation off whatever the state", hostModule (3), statusOf (0, 3), false,
          "Latency" + sep + "Rack 0 ms" + sep + "Compensation off", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto status = formatHostLatencyStatus (c.module, c.status, 48000.0, c.compensationOn);
        EXPECT_EQ (status.text, c.text);
        EXPECT_EQ (status.warning, c.warning);
    }
}

TEST (HostFace, ALoadedPluginAddsItsLatencyAndBlock)
{
    test::TestPluginScope plugins;
    test::TestPluginSpec spec;
    spec.latency = 48;
    const auto plugin = std::make_shared<HostedPlugin> (plugins.list ("effect", spec));
    // Without a loaded instance the line would have no host part, so the test stops here if
    // loading fails.
    ASSERT_TRUE (test::loadForRuntime (*plugin));
    // The host part is the plug-in's latency plus its block: (48 + 64) / 48 is 2.33 ms. A block
    // size of 0 adds nothing and leaves the 1 ms of the plug-in alone.
    for (const auto& [blockSize, shown] : { std::pair { 64, "2.33" }, std::pair { 0, "1" } })
    {
        SCOPED_TRACE (blockSize);
        auto module = hostModule (3, plugin);
        module.hostBufferSize = blockSize;
        EXPECT_EQ (formatHostLatencyStatus (module, statusOf (0, 0), 48000.0, true).text,
                   "Latency" + sep + "Rack 0 ms" + sep + "Host " + shown + " ms");
    }
}

TEST (HostFace, SocketCaptionsSpanTheInputsThePluginOffers)
{
    test::TestPluginScope plugins;
    test::TestPluginSpec sideChain;
    sideChain.mainInputs = 4;
    for (const bool extra : { false, true })
    {
        SCOPED_TRACE (extra);
        // The pass without extra inputs uses an empty host, not a plug-in with fewer inputs.
        const auto module = hostModule (
            3, extra ? std::make_shared<HostedPlugin> (plugins.list ("wide", sideChain)) : nullptr);
        EXPECT_EQ (hostOffersExtraInputs (module), extra);
        test::RecordingGraphicsContext context (2000, 1200);
        {
            juce::Graphics g (context);
            paintHostSocketPanel (g, module, labelStyle::descriptive);
        }
        const auto size = getModuleSize (module);
        // Sockets are spaced by a sixteenth of the width left after 64 units, but at most 48
        // apart: a width of 832 just reaches that limit.
        const float pitch = std::min ((size.width - 64.0f) / 16.0f, 48.0f);
        const auto* inputs = context.findText ("INPUTS");
        ASSERT_NE (inputs, nullptr);
        // Centred over the audio inputs, and over the extra ones when the plug-in offers them.
        EXPECT_NEAR (inputs->bounds.getCentreX(), 16.0f + (extra ? 3.0f : 2.0f) * pitch, 1.5f);
        EXPECT_NE (context.findText ("OUTPUTS"), nullptr);
        EXPECT_NE (context.findText ("PARAMETERS CV"), nullptr);
    }
    // The hardware label style words the parameter caption differently, so it gets a painting of
    // its own.
    test::RecordingGraphicsContext context (2000, 1200);
    {
        juce::Graphics g (context);
        paintHostSocketPanel (g, hostModule (3), labelStyle::hardware);
    }
    EXPECT_NE (context.findText ("PARAMETER MODULATION"), nullptr);
}
} // namespace nodewharf
