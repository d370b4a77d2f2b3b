#pragma once

#include <juce_core/juce_core.h>

namespace torvel
{
/** Holds an exclusive lock on one settings file for as long as it lives, across processes and across threads
    of one process (each lock opens its own descriptor). The lock is a file beside the settings file, named
    after it with ".lock" added; it lives in the user's own settings folder, so other users cannot take it.
    The constructor waits until the lock is free. When the lock file cannot be opened the object holds
    nothing (`isLocked` false) and the caller goes on unlocked: the write that follows will fail the same way.
    Any thread; blocks. */
class SettingsFileLock
{
public:
    explicit SettingsFileLock (const juce::File& settingsFile);
    ~SettingsFileLock();

    SettingsFileLock (const SettingsFileLock&) = delete;
    SettingsFileLock& operator= (const SettingsFileLock&) = delete;

    /** True while the lock is held. */
    bool isLocked() const noexcept { return descriptor >= 0; }

private:
    int descriptor = -1;
};
} // namespace torvel
