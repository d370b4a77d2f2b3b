#include "framework/settings/SettingsFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace torvel
{
SettingsFileLock::SettingsFileLock (const juce::File& settingsFile)
{
    // flock, not fcntl: fcntl locks belong to the process, so two stores in one process would not exclude
    // each other. The settings file itself cannot carry the lock because every save replaces it by a rename.
    const auto lockPath = settingsFile.getFullPathName() + ".lock";
    descriptor = ::open (lockPath.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

    if (descriptor < 0)
        return;

    int result;
    do
        result = ::flock (descriptor, LOCK_EX);
    while (result != 0 && errno == EINTR);

    if (result != 0)
    {
        ::close (descriptor);
        descriptor = -1;
    }
}

SettingsFileLock::~SettingsFileLock()
{
    if (descriptor >= 0)
        ::close (descriptor); // closing the descriptor releases the lock
}
} // namespace torvel
