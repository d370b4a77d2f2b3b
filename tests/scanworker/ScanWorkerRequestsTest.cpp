/*
 * Checks in-process how the scan worker reads its command line, picks the folders to search,
 * answers a discovery request and probes one file. No worker is started and no pipe is opened: the
 * functions are called directly, and replies are read back with PluginScan::parseReply as XML. The
 * cases that depend on VST_PATH set it through a ScopedEnvironment, since the folder search reads
 * the process environment. The last case uses real files in a temporary folder.
 */
#include "hosting/PluginScanConnection.h"
#include "hosting/ScanCandidateRules.h"
#include "hosting/support/ScanTestSupport.h"
#include "scanworker/PluginScanWorker.h"
#include "scanworker/ScanWorkerRequests.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

using namespace nodewharf;

TEST (ScanWorkerRequests, ThePipeNameFollowsTheSwitchUpToTheFirstBlank)
{
    const auto& s = torvel::scanWorkerSwitch;
    struct Case
    {
        juce::String parameters, pipe;
    };
    // Blanks before the switch are ignored, but one directly after it leaves an empty name. The
    // switch is matched case-sensitively, and a path without it gives nothing.
    const Case cases[] = {
        { s + "/tmp/x/NodewharfScan1", "/tmp/x/NodewharfScan1" },
        { "   " + s + "/tmp/x/NodewharfScan1", "/tmp/x/NodewharfScan1" },
        { s + "/tmp/x/NodewharfScan1 further words", "/tmp/x/NodewharfScan1" },
        { s.toUpperCase() + "/tmp/x/NodewharfScan1", "" },
        { s, "" },
        { s + " /tmp/x/NodewharfScan1", "" },
        { "/tmp/x/NodewharfScan1", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (scanWorkerPipeName (c.parameters), c.pipe) << c.parameters;
}

TEST (ScanWorkerRequests, TheVstSearchAddsTheLxvstFoldersUnlessVstPathIsSet)
{
    juce::VSTPluginFormat vst;
    juce::VST3PluginFormat vst3;
    ScopedEnvironment environment;

    environment.set ("VST_PATH", nullptr);
    const auto defaults = defaultDiscoveryFolders (vst);
    for (const auto* folder : { "/usr/lib/vst", "/usr/lib/lxvst", "/usr/local/lib/lxvst", "~/.lxvst" })
        EXPECT_GE (defaults.toString().indexOf (juce::File (folder).getFullPathName()), 0) << folder;

    // A set VST_PATH replaces the defaults instead of adding to them; its colon-separated entries
    // come back joined by semicolons, as juce::FileSearchPath writes them.
    environment.set ("VST_PATH", "/opt/a:/opt/b");
    EXPECT_EQ (defaultDiscoveryFolders (vst).toString(), "/opt/a;/opt/b");
    // VST_PATH is still set here, so this shows that it leaves the VST3 folders alone.
    EXPECT_EQ (defaultDiscoveryFolders (vst3).toString(), vst3.getDefaultLocationsToSearch().toString());
}

TEST (ScanWorkerRequests, ADiscoveryReplyKeepsItsListUpToTheLargestReply)
{
    // Children whose ids fill the reply to exactly the limit, then one byte more.
    const auto makeDiscovery = [] (int lastIdLength)
    {
        auto discovery = std::make_unique<juce::XmlElement> ("DISCOVERY");
        for (int i = 0; i < 16000; ++i)
            discovery->createNewChildElement ("CANDIDATE")
                ->setAttribute ("id", juce::String::repeatedString ("f", 1000));
        discovery->createNewChildElement ("CANDIDATE")
            ->setAttribute ("id", juce::String::repeatedString ("g", lastIdLength));
        return discovery;
    };
    const auto sizeWith = [&] (int lastIdLength)
    { return PluginScan::makeReply (*makeDiscovery (lastIdLength)).getSize(); };
    // Each "g" takes one byte, so the reply grows by one byte per character. If the reply with
    // 1000 characters were 300 bytes short of the limit, the length would be 1300. The signed
    // casts let the difference go negative when that reply is already over.
    const auto exactLength =
        1000 + (int) ((juce::int64) PluginScan::maxReplyBytes - (juce::int64) sizeWith (1000));

    auto atLimit = makeDiscovery (exactLength);
    EXPECT_EQ (discoveryReplyPayload (*atLimit).getSize(), PluginScan::maxReplyBytes);
    EXPECT_EQ (atLimit->getNumChildElements(), 16001);
    EXPECT_FALSE (atLimit->hasAttribute ("error"));

    auto tooLarge = makeDiscovery (exactLength + 1);
    const auto payload = discoveryReplyPayload (*tooLarge);
    const auto reply = PluginScan::parseReply (payload);
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->getNumChildElements(), 0);
    EXPECT_EQ (reply->getStringAttribute ("error"),
               "The candidate list is too large. Narrow the additional scan folders.");
}

// A FIFO named as a plug-in blocks whoever opens it for reading until a writer comes, which never happens:
// discovery and probing see it as a file they refuse, without opening it.
TEST (ScanWorkerRequests, AFifoNamedAsAPluginIsSkippedWithoutBeingOpened)
{
    test::TemporaryFolder folder;
    const auto fifo = folder / "Pipe.so";
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // An ordinary candidate beside the FIFO shows that the folder really was searched.
    const auto healthy = test::placeFixtures (folder.get(), { "Healthy" })[0];

    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VSTPluginFormat());
    ScopedEnvironment environment;
    environment.set ("VST_PATH", folder.get().getFullPathName().toRawUTF8());

    const auto discovery = PluginScan::parseReply (discoverPluginFiles (formats, "VST", {}));
    ASSERT_NE (discovery, nullptr);
    std::map<juce::String, juce::String> kinds;
    for (auto* child : discovery->getChildIterator())
        kinds[child->getStringAttribute ("id")] = child->getTagName();
    // Looking up an id that was not reported yields an empty string, so a missing file fails the
    // comparison.
    EXPECT_EQ (kinds[fifo.getFullPathName()], "SKIPPED");
    EXPECT_EQ (kinds[healthy], "CANDIDATE");

    // Probing gets the path directly, without discovery's filtering, so it has to refuse the FIFO
    // by itself.
    const auto probe = probePluginFile (formats, "VST", fifo.getFullPathName());
    ASSERT_NE (probe, nullptr);
    EXPECT_EQ (probe->getNumChildElements(), 0);
}
