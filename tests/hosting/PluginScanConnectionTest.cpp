/*
 * Checks the framing of messages on the scan pipe, the strings of a request and the XML of a
 * reply. For framing, a test holds one end of a pipe as a recording connection and writes raw
 * bytes into the other, so that it can choose the header freely. The connection's callbacks and
 * the test share the recorder's fields under one mutex, and the test waits on its condition
 * variable with a bound. Requests and replies need no pipe: they are built and read back in
 * memory.
 */
#include "hosting/PluginScanConnection.h"
#include "hosting/ScanWorkerProcess.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace nodewharf;

namespace
{
// The size is passed because request texts hold NUL bytes, where a C string would end. The probe
// request below counts 4 + 18 = 22 bytes, without the literal's own terminator.
juce::MemoryBlock bytesOf (const char* text, size_t size)
{
    return juce::MemoryBlock (text, size);
}

/** A `LIST` reply text of exactly `size` bytes: the root carries a padding attribute. */
juce::MemoryBlock replyOfSize (size_t size)
{
    const juce::String head ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<LIST pad=\"");
    const juce::String tail ("\"/>\r\n");
    // The head takes 53 bytes and the tail 5, so a size of 100 gives 42 padding bytes. A size
    // below 58 would wrap this unsigned subtraction.
    const auto padding = size - head.getNumBytesAsUTF8() - tail.getNumBytesAsUTF8();
    juce::MemoryOutputStream text;
    text << head;
    text.writeRepeatedByte ('p', padding);
    text << tail;
    return text.getMemoryBlock();
}
// One end of the scan pipe that records what reaches it. Its read time-out is long, so that only a frame can
// end its connection within a test.
class RecordingEnd : public PluginScan::Connection
{
public:
    // Disconnects here and not in the base destructor, because the callbacks use the members
    // below, which are gone once this destructor has ended.
    ~RecordingEnd() override { disconnect (4000, Notify::no); }

    void connectionMade() override {}
    void connectionLost() override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        ++losses;
        changed.notify_all();
    }
    void messageReceived (const juce::MemoryBlock& payload) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        received.push_back (payload);
        changed.notify_all();
    }

    bool waitForLoss()
    {
        std::unique_lock<std::mutex> lock (mutex);
        // The predicate is checked under the lock before the first wait, so a loss that came
        // earlier is not missed. False means that 20 s passed without one.
        return changed.wait_for (lock, std::chrono::seconds (20), [this] { return losses > 0; });
    }
    bool waitForMessages (size_t count)
    {
        std::unique_lock<std::mutex> lock (mutex);
        return changed.wait_for (lock, std::chrono::seconds (20), [&] { return received.size() >= count; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    int losses = 0;
    std::vector<juce::MemoryBlock> received;
};

// The length is a parameter of its own so that a header can declare more than the payload that
// follows. writeInt writes the low byte first.
juce::MemoryBlock frame (juce::uint32 magic, juce::uint32 length, const juce::MemoryBlock& payload)
{
    juce::MemoryOutputStream bytes;
    bytes.writeInt ((int) magic);
    bytes.writeInt ((int) length);
    bytes << payload;
    return bytes.getMemoryBlock();
}
} // namespace

// The frame reader checks a header before it allocates anything for the payload. A header it refuses ends
// the connection on both sides: this end reports the loss at once, and the other end's sends fail.
TEST (PluginScanConnection, AFrameWithABadMagicNumberOrLengthEndsTheConnection)
{
    constexpr int longTimeoutMs = 600000;
    const auto magic = torvel::scanMessageMagic;
    const juce::MemoryBlock ping = torvel::scanPingMessage;
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    // The second length, 0x7ffffff0, is 16 below 2 GiB and still positive as an int, so a sign
    // check alone would not refuse it. The third is the smallest length over the limit. In both
    // only the ping follows, so the loss has to come from the header.
    const Case cases[] = {
        { "a wrong magic number", frame (magic + 1, 4, ping) },
        { "a declared length near 2 GiB", frame (magic, 0x7ffffff0, ping) },
        { "the largest frame and one byte more",
          frame (magic, (juce::uint32) PluginScan::maxFrameBytes + 1, ping) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto folder = makePrivatePipeFolder();
        const auto path = folder.getChildFile ("NodewharfScanTest").getFullPathName();
        RecordingEnd end;
        ASSERT_TRUE (end.createPipe (path, longTimeoutMs, true));
        {
            juce::NamedPipe peer;
            ASSERT_TRUE (peer.openExisting (path));
            const auto good = frame (magic, (juce::uint32) ping.getSize(), ping);
            // A good frame goes first to show that the pipe works; the loss below is then due to
            // the bad header.
            ASSERT_EQ (peer.write (good.getData(), (int) good.getSize(), 1000), (int) good.getSize());
            ASSERT_TRUE (end.waitForMessages (1));
            EXPECT_EQ (end.received[0], ping);

            peer.write (c.bytes.getData(), (int) c.bytes.getSize(), 1000);
            ASSERT_TRUE (end.waitForLoss());
            EXPECT_EQ (peer.write (good.getData(), (int) good.getSize(), 1000), -1)
                << "the other end sees the connection gone";
        }
        // Still one: the refused frame was not handed to messageReceived.
        EXPECT_EQ (end.received.size(), 1u);
        EXPECT_FALSE (end.sendMessage (ping));
        folder.deleteRecursively();
    }
}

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
    // Three bytes without a NUL: the last string may lack its terminator.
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

    // One more padding byte leaves the XML well formed, so only its size can make the result null.
    EXPECT_EQ (PluginScan::parseReply (replyOfSize (PluginScan::maxReplyBytes + 1)), nullptr)
        << "not even decoded";
    EXPECT_EQ (PluginScan::parseReply (bytesOf ("not xml", 7)), nullptr);

    juce::XmlElement list ("LIST");
    // The literal is split before "code" because a hex escape takes in the hex digits that follow
    // it, and c is one.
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
