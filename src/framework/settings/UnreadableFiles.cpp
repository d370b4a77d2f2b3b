/*
 * Moves a file to an unused name beside it and logs the move once the rename has succeeded.
 */
#include "framework/settings/UnreadableFiles.h"

#include <cstdio>

namespace torvel
{
bool keepUnreadableFileAside (const juce::File& file)
{
    // An earlier ".unreadable" file keeps its name, because a POSIX rename would silently replace
    // it.
    const auto aside = file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling();

    if (std::rename (file.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) != 0)
        return false;

    juce::Logger::writeToLog ("File " + file.getFullPathName() + " was not readable; kept as "
                              + aside.getFullPathName());
    return true;
}
} // namespace torvel
