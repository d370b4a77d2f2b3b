#pragma once

#include "framework/scan/ScanProtocol.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace nodewharf::PluginScan
{
// The scan pipe between a scanning side and its NodewharfHost worker: frames of magic, length and payload
// (JUCE's InterprocessConnection framing), requests as NUL-terminated UTF-8 strings, replies as XML texts.
// Both programs compile this file.

/** Time-outs and intervals of the scan path, in milliseconds. */
constexpr int pipeTimeoutMs = 3000;       // connecting, and each read and write on the pipe
constexpr int greetingTimeoutMs = 3000;   // a started worker's greeting
constexpr int heartbeatIntervalMs = 1000; // the scanning side's "PING"
constexpr int replyPollMs = 50;           // the longest single wait for a reply
constexpr int probeTimeoutMs = 75000;     // one probe of a new or full scan
constexpr int discoveryTimeoutMs = 30000; // one folder discovery

/** The largest reply payload the scanning side decodes, and the largest discovery reply the worker sends. */
constexpr size_t maxReplyBytes = 16777216;

/** The connection base of both ends: callbacks on the connection's own thread, frames headed by
    `torvel::scanMessageMagic`. */
class Connection : public juce::InterprocessConnection
{
public:
    Connection()
        : juce::InterprocessConnection (false, torvel::scanMessageMagic)
    {
    }
};

/** The probe request: format name ("VST" or "VST3"), NUL, file or identifier, NUL. */
juce::MemoryBlock makeProbeRequest (const juce::String& formatName, const juce::String& fileOrIdentifier);

/** The discovery request: `torvel::scanDiscoveryMarker`, NUL, format name, NUL, the additional folders in
    `juce::FileSearchPath` text form (possibly empty), NUL. */
juce::MemoryBlock makeDiscoveryRequest (const juce::String& formatName, const juce::FileSearchPath& folders);

/** The first `count` strings of a request, in order; strings missing at the end read as empty. */
juce::StringArray readRequestStrings (const juce::MemoryBlock& request, int count);

/** A reply's payload: the UTF-8 bytes of the element's text in JUCE's default format, without a zero. */
juce::MemoryBlock makeReply (const juce::XmlElement& reply);

/** A received reply as XML: null when the payload is larger than `maxReplyBytes` (then not decoded) or its
    text does not parse. */
std::unique_ptr<juce::XmlElement> parseReply (const juce::MemoryBlock& payload);
} // namespace nodewharf::PluginScan
