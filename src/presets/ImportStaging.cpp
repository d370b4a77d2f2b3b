#include "presets/ImportStaging.h"

#include "presets/PresetArchives.h"
#include "presets/PresetScan.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel
{
namespace
{
// A few names taken between choosing one and making it, by another import beside this one.
constexpr int namingAttempts = 8;

int openFolder (const juce::File& folder)
{
    return ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/** Whether `folder` still names the folder open on `descriptor`: not one made in its place since. */
bool namesOpenFolder (const juce::File& folder, int descriptor)
{
    struct stat held
    {
    }, named {};
    return ::fstat (descriptor, &held) == 0 && ::lstat (folder.getFullPathName().toRawUTF8(), &named) == 0
           && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}
} // namespace

ImportStaging::ImportStaging (const juce::File& target)
{
    removeAbandonedStaging (target.getParentDirectory());
    for (int attempt = 0; attempt < namingAttempts; ++attempt)
    {
        const auto candidate = makeTemporarySibling (target, importingSuffix);
        if (::mkdir (candidate.getFullPathName().toRawUTF8(), 0755) != 0)
        {
            if (errno == EEXIST)
                continue;
            return;
        }
        const auto opened = openFolder (candidate);
        // Another process's sweep may take the new folder for abandoned before it is locked: it then removes
        // it, and another name is made.
        if (opened >= 0 && ::flock (opened, LOCK_EX | LOCK_NB) == 0 && namesOpenFolder (candidate, opened))
        {
            folder = candidate;
            descriptor = opened;
            return;
        }
        if (opened >= 0)
            ::close (opened);
    }
}

ImportStaging::~ImportStaging()
{
    if (descriptor >= 0)
        ::close (descriptor);
}

void removeAbandonedStaging (const juce::File& folder)
{
    for (const auto& staging : listUserFolder (folder, true, temporaryNamePrefix + "*" + importingSuffix))
    {
        const auto opened = openFolder (staging);
        if (opened < 0)
            continue;
        // Held while its import runs; a lock taken here is one no import holds, and keeps another from
        // taking the folder while it goes.
        if (::flock (opened, LOCK_EX | LOCK_NB) == 0 && namesOpenFolder (staging, opened))
            staging.deleteRecursively();
        ::close (opened);
    }
}
} // namespace torvel
