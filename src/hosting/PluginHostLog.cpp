#include "hosting/PluginHostLog.h"

#include "framework/platform/RegularFile.h"
#include "framework/platform/SpecialFolders.h"
#include "framework/platform/WholeFileWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace nodewharf
{
namespace
{
const juce::String recordMarker ("\n[record truncated]\n");
const juce::String messageMarker ("\n[record truncated]");
constexpr int copyBufferBytes = 16384;

juce::CriticalSection& processLogLock()
{
    static juce::CriticalSection lock;
    return lock;
}

// The lock that orders writers of every process. JUCE's InterProcessLock is a file in the shared temporary
// folder, which another user can create first (JUCE then reports success without locking), so this one is a
// file in the user's own data folder. It is opened for each record because flock belongs to the open file
// description, which a forked child would otherwise share with its parent.
class SharedLogLock
{
public:
    explicit SharedLogLock (const juce::File& folder)
    {
        descriptor =
            ::open (folder.getChildFile ("NodewharfPluginHostLog.lock").getFullPathName().toRawUTF8(),
                    O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return;

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) pluginHostLogLockWaitMs;
        for (;;)
        {
            if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
            {
                locked = true;
                return;
            }
            if ((errno != EWOULDBLOCK && errno != EINTR) || juce::Time::getMillisecondCounter() >= deadline)
                return;
            juce::Thread::sleep (1);
        }
    }

    ~SharedLogLock()
    {
        if (descriptor >= 0)
            ::close (descriptor); // releases the lock
    }

    SharedLogLock (const SharedLogLock&) = delete;
    SharedLogLock& operator= (const SharedLogLock&) = delete;

    bool isLocked() const noexcept { return locked; }

private:
    int descriptor = -1;
    bool locked = false;
};

juce::String cutToLength (const juce::String& text, int maxLength, const juce::String& marker)
{
    if (text.length() <= maxLength)
        return text;
    return text.substring (0, maxLength - marker.length()) + marker;
}

// The log's last 1 MiB in place of the whole file; false when that could not be done exactly.
bool cutToLastMegabyte (const juce::File& log)
{
    // Only the tail is read, however large the log grew.
    torvel::FileRefusal refusal {};
    const auto input = torvel::openRegularFile (log, std::numeric_limits<juce::int64>::max(), refusal);
    if (input == nullptr || ! input->setPosition (input->getTotalLength() - pluginHostLogMaxBytes))
        return false;
    return torvel::writeWholeFile (log,
                                   [&input] (juce::OutputStream& output) {
                                       return output.writeFromInputStream (*input, pluginHostLogMaxBytes)
                                              == pluginHostLogMaxBytes;
                                   })
        .wasOk();
}

bool rotate (const juce::File& log)
{
    const auto newer = rotatedLogFile (log, 1);
    const auto older = rotatedLogFile (log, 2);
    if (older.exists() && ! older.deleteFile())
        return false;
    if (newer.exists() && ! newer.moveFileTo (older))
        return false;
    return ! log.exists() || log.moveFileTo (newer);
}
} // namespace

juce::File pluginHostDataFolder()
{
    const auto configuration = torvel::userConfigurationFolder();
    if (configuration == juce::File())
        return {};

    auto folder = configuration.getChildFile ("Quillsound/Nodewharf/PluginHost");
    folder.createDirectory();
    return folder;
}

juce::File pluginHostLogFile()
{
    static const juce::File log = []
    {
        const auto folder = pluginHostDataFolder();
        return folder == juce::File() ? juce::File() : folder.getChildFile ("plugin_host.log");
    }();
    return log;
}

void appendPluginHostLog (const juce::String& message)
{
    const juce::ScopedLock processLock (processLogLock());

    const auto log = pluginHostLogFile();
    if (log == juce::File())
        return;

    const SharedLogLock sharedLock (log.getParentDirectory());
    if (! sharedLock.isLocked())
        return;

    const auto record = "[" + juce::Time::getCurrentTime().toISO8601 (true) + "] "
                        + cutToLength (message, pluginHostLogMaxRecordLength, messageMarker) + "\n";
    writeLogRecord (log, record);
}

void holdPluginHostLogForExit()
{
    processLogLock().enter();
}

juce::File rotatedLogFile (const juce::File& log, int n)
{
    return log.getSiblingFile (log.getFileName() + "." + juce::String (n));
}

void writeLogRecord (const juce::File& log, const juce::String& record)
{
    for (int n = 1; n <= 2; ++n)
    {
        const auto rotated = rotatedLogFile (log, n);
        if (rotated.getSize() > pluginHostLogMaxBytes && ! rotated.deleteFile())
            return;
    }

    if (log.getSize() > pluginHostLogMaxBytes && ! cutToLastMegabyte (log))
        return;

    const auto text = cutToLength (record, pluginHostLogMaxRecordLength, recordMarker);
    const auto bytes = (juce::int64) juce::jmin ((size_t) pluginHostLogMaxBytes, text.getNumBytesAsUTF8());

    if (log.getSize() > pluginHostLogMaxBytes - bytes && ! rotate (log))
        return;

    juce::FileOutputStream output (log, copyBufferBytes);
    if (! output.openedOk())
        return;
    output.write (text.toRawUTF8(), (size_t) bytes);
    output.flush();
}

} // namespace nodewharf
