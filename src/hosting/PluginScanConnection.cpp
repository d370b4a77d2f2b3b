#include "hosting/PluginScanConnection.h"

namespace nodewharf::PluginScan
{
namespace
{
constexpr size_t headerBytes = 8;
constexpr size_t readChunkBytes = 65536;
// The reader waits this long for the thread to end when the object goes without a disconnect.
constexpr int stopWaitMs = 4000;
} // namespace

// The connection's own thread: it reads frames until the connection ends.
class Connection::Reader : public juce::Thread
{
public:
    explicit Reader (Connection& c)
        : juce::Thread ("scan pipe")
        , connection (c)
    {
    }

    void run() override { connection.readUntilTheEnd(); }

private:
    Connection& connection;
};

Connection::Connection()
    : reader (std::make_unique<Reader> (*this))
{
}

Connection::~Connection()
{
    // Subclasses have disconnected already; this only guards against a reader outliving the object, and
    // tells it not to call back into a subclass that is gone.
    reader->signalThreadShouldExit();
    connected = false;
    closePipe();
    reader->stopThread (stopWaitMs);
}

bool Connection::createPipe (const juce::String& name, int timeoutMs, bool mustNotExist)
{
    disconnect (stopWaitMs, Notify::no);
    auto opened = std::make_unique<juce::NamedPipe>();
    return opened->createNewPipe (name, mustNotExist) && start (std::move (opened), timeoutMs);
}

bool Connection::connectToPipe (const juce::String& name, int timeoutMs)
{
    disconnect (stopWaitMs, Notify::no);
    auto opened = std::make_unique<juce::NamedPipe>();
    return opened->openExisting (name) && start (std::move (opened), timeoutMs);
}

bool Connection::start (std::unique_ptr<juce::NamedPipe> opened, int timeoutMs)
{
    {
        const juce::ScopedWriteLock lock (pipeLock);
        pipe = std::move (opened);
        ioTimeoutMs = timeoutMs;
    }
    connected = true;
    connectionMade();
    return reader->startThread();
}

void Connection::disconnect (int timeoutMs, Notify notify)
{
    reader->signalThreadShouldExit();
    closePipe();
    reader->stopThread (timeoutMs);
    {
        const juce::ScopedWriteLock lock (pipeLock);
        pipe.reset();
    }
    if (connected.exchange (false) && notify == Notify::yes)
        connectionLost();
}

void Connection::closePipe()
{
    // NamedPipe::close wakes a read in progress; the object itself stays until the reader has ended.
    const juce::ScopedReadLock lock (pipeLock);
    if (pipe != nullptr)
        pipe->close();
}

bool Connection::sendMessage (const juce::MemoryBlock& payload)
{
    if (payload.isEmpty() || payload.getSize() > maxFrameBytes)
        return false;

    juce::MemoryOutputStream frame (headerBytes + payload.getSize());
    frame.writeInt ((int) torvel::scanMessageMagic);
    frame.writeInt ((int) payload.getSize());
    frame.write (payload.getData(), payload.getSize());

    const juce::ScopedReadLock lock (pipeLock);
    if (pipe == nullptr)
        return false;
    const auto size = (int) frame.getDataSize();
    return pipe->write (frame.getData(), size, ioTimeoutMs) == size;
}

bool Connection::readExactly (void* destination, size_t size)
{
    const juce::ScopedReadLock lock (pipeLock);
    return pipe != nullptr && pipe->read (destination, (int) size, ioTimeoutMs) == (int) size;
}

bool Connection::readFrame()
{
    char header[headerBytes];
    if (! readExactly (header, headerBytes))
        return false;
    const auto magic = juce::ByteOrder::littleEndianInt (header);
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (header + 4);
    if (magic != torvel::scanMessageMagic || length > maxFrameBytes)
        return false;

    // Grown as the bytes arrive, so a peer that declares much and sends little costs little.
    juce::MemoryBlock payload;
    while (payload.getSize() < length)
    {
        const auto done = payload.getSize();
        const auto chunk = std::min (readChunkBytes, length - done);
        payload.setSize (done + chunk);
        if (reader->threadShouldExit()
            || ! readExactly (juce::addBytesToPointer (payload.getData(), done), chunk))
            return false;
    }
    if (length > 0)
        messageReceived (payload);
    return true;
}

void Connection::readUntilTheEnd()
{
    while (! reader->threadShouldExit() && readFrame())
    {
    }

    // A bad frame, a failed or timed-out read: this end is done. Closing its pipe makes the other end's
    // writes fail, and its reads time out, so both ends see the connection end.
    closePipe();
    if (! reader->threadShouldExit() && connected.exchange (false))
        connectionLost();
}

juce::MemoryBlock makeProbeRequest (const juce::String& formatName, const juce::String& fileOrIdentifier)
{
    juce::MemoryOutputStream request;
    request.writeString (formatName);
    request.writeString (fileOrIdentifier);
    return request.getMemoryBlock();
}

juce::MemoryBlock makeDiscoveryRequest (const juce::String& formatName, const juce::FileSearchPath& folders)
{
    juce::MemoryOutputStream request;
    request.writeString (torvel::scanDiscoveryMarker);
    request.writeString (formatName);
    request.writeString (folders.toString());
    return request.getMemoryBlock();
}

juce::StringArray readRequestStrings (const juce::MemoryBlock& request, int count)
{
    juce::MemoryInputStream input (request, false);
    juce::StringArray strings;
    for (int i = 0; i < count; ++i)
        strings.add (input.readString());
    return strings;
}

juce::MemoryBlock makeReply (const juce::XmlElement& reply)
{
    const auto text = reply.toString();
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

torvel::XmlTree parseReply (const juce::MemoryBlock& payload)
{
    // The worker runs plug-ins of other makers, which can write to its pipe: its replies are outside text.
    static constexpr torvel::XmlBounds bounds {
        maxReplyBytes, 64, 1024, 1024, 64 * 1024 * 1024, 256 * 1024 * 1024,
    };
    if (payload.getSize() > maxReplyBytes)
        return nullptr;
    auto refusal = torvel::XmlRefusal::none;
    return torvel::parseBoundedXml (
        juce::String::fromUTF8 (static_cast<const char*> (payload.getData()), (int) payload.getSize()),
        bounds, refusal);
}
} // namespace nodewharf::PluginScan
