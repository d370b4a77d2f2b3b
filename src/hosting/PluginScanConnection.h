#pragma once

#include "framework/scan/ScanProtocol.h"
#include "framework/xml/BoundedXml.h"

#include <juce_events/juce_events.h>

#include <atomic>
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

/** The largest frame payload either end accepts: the largest reply. A frame that declares more, or that
    carries another magic number, ends the connection before anything is allocated for it. */
constexpr size_t maxFrameBytes = maxReplyBytes;

/** The connection base of both ends: one named pipe, frames headed by `torvel::scanMessageMagic` (the
    framing of `juce::InterprocessConnection`), callbacks on the connection's own thread. The reader checks
    each frame's magic number and declared length before it allocates the payload, and grows the payload only
    as its bytes arrive; a wrong magic number, a length over `maxFrameBytes`, a failed read or 3 s without
    bytes close this end's pipe and report the loss, so the other end's sends fail and its reads time out.
    Subclasses disconnect in their destructors. */
class Connection
{
public:
    enum class Notify
    {
        no,
        yes
    };

    Connection();
    virtual ~Connection();

    /** Creates the pipe (failing when `mustNotExist` and it exists) and starts reading with `timeoutMs` as
        the time-out of each read and write. */
    bool createPipe (const juce::String& name, int timeoutMs, bool mustNotExist);
    /** Opens an existing pipe and starts reading, as `createPipe` does. */
    bool connectToPipe (const juce::String& name, int timeoutMs);
    /** Any thread but the connection's. Closes the pipe and stops the reader, waiting at most `timeoutMs`;
        `connectionLost` runs first when `notify` says so and the connection was up. */
    void disconnect (int timeoutMs, Notify notify);

    /** Any thread. Sends one frame; false when the pipe is closed, the payload is empty or over
        `maxFrameBytes`, or the write fails or times out. */
    bool sendMessage (const juce::MemoryBlock& payload);

    virtual void connectionMade() = 0;
    /** Connection thread (or the thread that disconnects with notification). Runs at most once. */
    virtual void connectionLost() = 0;
    /** Connection thread. One whole payload. */
    virtual void messageReceived (const juce::MemoryBlock& payload) = 0;

private:
    class Reader;

    bool start (std::unique_ptr<juce::NamedPipe> opened, int timeoutMs);
    void readUntilTheEnd();
    bool readFrame();
    bool readExactly (void* destination, size_t size);
    void closePipe();

    juce::ReadWriteLock pipeLock; // write-held only to replace or delete the pipe
    std::unique_ptr<juce::NamedPipe> pipe;
    int ioTimeoutMs = 0;
    std::atomic<bool> connected { false };
    std::unique_ptr<Reader> reader;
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
    text is not XML within the bounds of a reply (no document type, 64 levels, 1024 names). */
torvel::XmlTree parseReply (const juce::MemoryBlock& payload);
} // namespace nodewharf::PluginScan
