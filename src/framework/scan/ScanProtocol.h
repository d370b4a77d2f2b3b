#pragma once

#include <juce_core/juce_core.h>

namespace torvel
{
// The fixed values of the plug-in scan protocol, shared byte for byte by the plug-in list and the scan worker
// (NodewharfHost). Initialised before main; read-only from any thread.

/** The worker's command-line switch; the pipe name follows it directly. Never change. */
extern const juce::String scanWorkerSwitch;
/** The heartbeat: the 4 bytes "PING", without a terminating zero. Never change. */
extern const juce::MemoryBlock scanPingMessage;
/** The worker's greeting once connected: the 10 bytes "SCAN_HELLO", without a terminating zero.
    Never change. */
extern const juce::MemoryBlock scanHelloMessage;
/** Opens a folder-discovery request. Never change. */
extern const juce::String scanDiscoveryMarker;
/** The magic number at the head of every frame on the scan pipe ("QsSc" read as a little-endian word).
    Never change. */
constexpr juce::uint32 scanMessageMagic = 0x63537351;
} // namespace torvel
