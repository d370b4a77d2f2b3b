#include "hosting/FolderDiscovery.h"
#include "hosting/support/ScanTestSupport.h"
#include "scanworker/support/WorkerHarness.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

// Real plug-ins of other makers, from the Debian packages that scripts/install-test-plugins.sh installs, and
// the project's own VST3s: the worker finds them in the system's folders and describes them. The probing
// worker runs under valgrind, which fails it on any invalid read, write or free; a build with
// AddressSanitizer runs it directly and lets the sanitizer fail it instead. One file of each package keeps
// the check short.

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
// valgrind starts slowly and runs the plug-ins' code about thirty times slower.
constexpr int checkedBoundMs = 600000;

struct Expected
{
    const char* package;
    const char* file;
    const char* format;
    bool instrument;
    int inputs, outputs;
};

const Expected realPlugins[] = {
    { "dpf-plugins-vst", "/usr/lib/vst/Kars-vst.so", "VST", true, 0, 1 },
    { "lsp-plugins-vst", "/usr/lib/vst/lsp-plugins/compressor-stereo.so", "VST", false, 2, 2 },
    { "zynaddsubfx-vst", "/usr/lib/vst/ZynAddSubFX.so", "VST", true, 0, 2 },
    { "dragonfly-reverb-vst", "/usr/lib/lxvst/DragonflyRoomReverb-vst.so", "VST", false, 2, 2 },
#ifdef NODEWHARF_INSTRUMENT_VST3_BUNDLE
    { "this project", NODEWHARF_INSTRUMENT_VST3_BUNDLE, "VST3", true, 0, 2 },
    { "this project", NODEWHARF_EFFECT_VST3_BUNDLE, "VST3", false, 2, 2 },
#endif
};

bool sanitizedBuild()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
    return __has_feature (address_sanitizer);
#else
    return false;
#endif
}

bool installed (const Expected& plugin)
{
    return juce::File (plugin.file).exists();
}
} // namespace

TEST (RealPlugins, AreFoundInTheSystemFoldersIncludingLxvst)
{
    for (const auto& plugin : realPlugins)
        if (! installed (plugin))
            GTEST_SKIP() << plugin.file << " is missing: run scripts/install-test-plugins.sh";

    TemporaryFolder home;
    ScopedEnvironment environment;
    environment.set ("VST_PATH", nullptr);
    environment.set ("HOME", home.get().getFullPathName().toRawUTF8());

    juce::FileSearchPath extra;
    for (const auto& plugin : realPlugins)
        if (juce::String (plugin.format) == "VST3")
            extra.add (juce::File (plugin.file).getParentDirectory());

    for (const auto* format : { "VST", "VST3" })
    {
        SCOPED_TRACE (format);
        const auto found = requestFolderDiscovery (format, extra, {}, PluginScan::discoveryTimeoutMs);
        ASSERT_EQ (found.status, PluginScan::DiscoveryResult::completed) << found.errorText;
        for (const auto& plugin : realPlugins)
        {
            if (juce::String (plugin.format) != format)
                continue;
            EXPECT_TRUE (found.candidates.contains (plugin.file)) << plugin.file;
        }
    }
}

TEST (RealPlugins, AreDescribedByAWorkerWithoutHeapErrors)
{
    for (const auto& plugin : realPlugins)
        if (! installed (plugin))
            GTEST_SKIP() << plugin.file << " is missing: run scripts/install-test-plugins.sh";

    TemporaryFolder folder;
    const auto report = folder / "valgrind.log";
    juce::StringArray wrapper;
    if (! sanitizedBuild())
        wrapper = { "valgrind",        "--error-exitcode=99", "--undef-value-errors=no",
                    "--leak-check=no", "--fair-sched=yes",    "--log-file=" + report.getFullPathName() };

    // The harness waits as long as valgrind needs. The worker's own read time-out stays 3 s, so heartbeats
    // go out from the start, however slowly the worker comes up; valgrind runs one thread at a time, and fair
    // scheduling keeps the worker's heartbeat reader from waiting behind a long probe on a busy machine.
    WorkerHarness worker ({}, wrapper, checkedBoundMs);
    ASSERT_TRUE (worker.started());
    worker.startHeartbeat();
    ASSERT_TRUE (worker.waitForGreeting (checkedBoundMs)) << report.loadFileAsString();

    for (const auto& plugin : realPlugins)
    {
        SCOPED_TRACE (plugin.file);
        ASSERT_TRUE (worker.send (PluginScan::makeProbeRequest (plugin.format, plugin.file)));
        const auto reply = worker.nextReplyXml (checkedBoundMs);
        ASSERT_NE (reply, nullptr) << "the worker ended: " << report.loadFileAsString();
        ASSERT_GE (reply->getNumChildElements(), 1) << plugin.package;

        juce::PluginDescription description;
        ASSERT_TRUE (description.loadFromXml (*reply->getChildElement (0)));
        EXPECT_TRUE (description.name.isNotEmpty());
        EXPECT_EQ (description.pluginFormatName, plugin.format);
        EXPECT_EQ (description.fileOrIdentifier, plugin.file);
        EXPECT_EQ (description.isInstrument, plugin.instrument);
        EXPECT_EQ (description.numInputChannels, plugin.inputs);
        EXPECT_EQ (description.numOutputChannels, plugin.outputs);
    }

    worker.closePipe();
    EXPECT_EQ (worker.waitForExit (checkedBoundMs), std::optional<int> (0)) << report.loadFileAsString();
}
