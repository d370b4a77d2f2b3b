/*
 * Pins the exact bytes of the scan messages, the worker's command-line switch and the discovery
 * marker, so that changing one of them by accident fails here.
 */
#include "framework/scan/ScanProtocol.h"

#include <gtest/gtest.h>

TEST (ScanProtocol, MessagesAreTheirRawBytes)
{
    EXPECT_EQ (torvel::scanPingMessage.getSize(), 4u);
    EXPECT_EQ (torvel::scanPingMessage.toString(), "PING");
    EXPECT_EQ (torvel::scanHelloMessage.getSize(), 10u);
    EXPECT_EQ (torvel::scanHelloMessage.toString(), "SCAN_HELLO");

    // Received blocks are recognised by exact length and bytes.
    struct Case
    {
        const char* what;
        juce::MemoryBlock received;
        bool isPing;
    };
    // The second case passes size 5 and so takes in the literal's terminating zero, failing on
    // length alone; "ping" has the right length and fails on its bytes.
    const Case cases[] = {
        { "the heartbeat", juce::MemoryBlock ("PING", 4), true },
        { "with a terminating zero", juce::MemoryBlock ("PING", 5), false },
        { "cut short", juce::MemoryBlock ("PIN", 3), false },
        { "lower case", juce::MemoryBlock ("ping", 4), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.received == torvel::scanPingMessage, c.isPing);
    }
}

TEST (ScanProtocol, WorkerCommandLineAndDiscoveryMarker)
{
    // The switch carries its own colon, so the name is appended with nothing between.
    EXPECT_EQ (torvel::scanWorkerSwitch + "NodewharfScan1234",
               "--quillsound-plugin-scan-worker:NodewharfScan1234");
    EXPECT_EQ (torvel::scanDiscoveryMarker, "__SourceDiscoverV1");
}
