/*
 * Asks the file system for a path's type and size without opening it.
 */
#include "assets/RegularFile.h"

#include <sys/stat.h>

namespace nodewharf
{
std::optional<juce::int64> regularFileSize (const juce::File& file)
{
    const auto path = file.getFullPathName();
    // Unset until `stat` succeeds, so the mode is tested last.
    struct stat info;
    if (path.isEmpty() || stat (path.toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return std::nullopt;
    return (juce::int64) info.st_size;
}
} // namespace nodewharf
