#include "hosting/PluginScanConnection.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
juce::MemoryBlock bytesOf (const char* text, size_t size)
{
    return juce::MemoryBlock (text, size);
}

/** A `LIST` reply text of exactly `size` bytes: the root carries a padding attribute. */
juce::MemoryBlock replyOfSize (size_t size)
{
    const juce::String head ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<LIST pad=\"");
    const juce::String tail ("\"/>\r\n");
    const auto padding = size - head.getNumBytesAsUTF8() - tail.getNumBytesAsUTF8();
    juce::MemoryOutputStream text;
    text << head;
    text.writeRepeatedByte ('p', padding);
    text << tail;
    return text.getMemoryBlock();
}
} // namespace

TEST (PluginScanConnection, RequestsAreNulTerminatedStrings)
{
    EXPECT_EQ (PluginScan::makeProbeRequest ("VST", "/usr/lib/vst/A.so"),
               bytesOf ("VST\0/usr/lib/vst/A.so\0", 22));

    juce::FileSearchPath folders;
    folders.add (juce::File ("/plugins/one"));
    folders.add (juce::File ("/plugins/with;semicolon"));
    const auto discovery = PluginScan::makeDiscoveryRequest ("VST3", folders);
    const auto strings = PluginScan::readRequestStrings (discovery, 3);
    EXPECT_EQ (strings[0], torvel::scanDiscoveryMarker);
    EXPECT_EQ (strings[1], "VST3");
    EXPECT_EQ (strings[2], "/plugins/one;\"/plugins/with;semicolon\"")
        << "a folder with ';' travels in quotes";

    const juce::FileSearchPath received (strings[2]);
    ASSERT_EQ (received.getNumPaths(), 2);
    EXPECT_EQ (received[1], juce::File ("/plugins/with;semicolon")) << "and arrives as one folder";

    EXPECT_EQ (PluginScan::readRequestStrings (PluginScan::makeDiscoveryRequest ("VST", {}), 3)[2], "");
    EXPECT_EQ (PluginScan::readRequestStrings (bytesOf ("VST", 3), 3), juce::StringArray ({ "VST", "", "" }))
        << "strings missing at the end read as empty";
}

TEST (PluginScanConnection, RepliesUpTo16MebibytesAreParsed)
{
    const auto atLimit = replyOfSize (PluginScan::maxReplyBytes);
    ASSERT_EQ (atLimit.getSize(), PluginScan::maxReplyBytes);
    const auto parsed = PluginScan::parseReply (atLimit);
    ASSERT_NE (parsed, nullptr);
    EXPECT_TRUE (parsed->hasTagName ("LIST"));

    EXPECT_EQ (PluginScan::parseReply (replyOfSize (PluginScan::maxReplyBytes + 1)), nullptr)
        << "not even decoded";
    EXPECT_EQ (PluginScan::parseReply (bytesOf ("not xml", 7)), nullptr);

    juce::XmlElement list ("LIST");
    const juce::String name (juce::CharPointer_UTF8 ("\xc3\x9c"
                                                     "n"
                                                     "\xc3\xaf"
                                                     "code"));
    list.createNewChildElement ("PLUGIN")->setAttribute ("name", name);
    const auto roundTrip = PluginScan::parseReply (PluginScan::makeReply (list));
    ASSERT_NE (roundTrip, nullptr);
    EXPECT_EQ (roundTrip->getChildElement (0)->getStringAttribute ("name"), name);
    EXPECT_TRUE (PluginScan::makeReply (list).toString().startsWith (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
}
