#include "framework/scan/ScanProtocol.h"

namespace torvel
{
namespace
{
// The bytes of a literal without its terminating zero: received messages are compared by length and bytes.
template <size_t size>
juce::MemoryBlock rawBytes (const char (&text)[size])
{
    return juce::MemoryBlock (text, size - 1);
}
} // namespace

const juce::String scanWorkerSwitch ("--quillsound-plugin-scan-worker:");
const juce::MemoryBlock scanPingMessage = rawBytes ("PING");
const juce::MemoryBlock scanHelloMessage = rawBytes ("SCAN_HELLO");
const juce::String scanDiscoveryMarker ("__SourceDiscoverV1");
} // namespace torvel
