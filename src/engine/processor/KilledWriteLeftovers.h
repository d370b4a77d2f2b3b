#pragma once

#include "framework/settings/GlobalSettings.h"

namespace nodewharf
{
/** One folder of the program's that a killed write may have left temporary files in, with what to look for
    (`torvel::removeLeftoverTemporaries`). */
struct LeftoverFolder
{
    juce::File folder;
    int depth = 0;
    /** The targets whose temporary files of JUCE's count, as wildcards. */
    juce::StringArray juceTemporaryTargets;
};

/** Any thread. The folders the program writes its files into: the settings and the plug-in library's folder,
    the preset banks (saved groups included), the Scala folder, the news cache, the sample and wavetable
    libraries. */
std::vector<LeftoverFolder> leftoverFolders (const torvel::GlobalSettings& settings);

/** Message thread. Once per process, on a background job: removes from `leftoverFolders` the temporary
    files of writes that a killed run left, but none that a running write holds. */
void removeLeftoversOfKilledWrites (const torvel::GlobalSettings& settings);
} // namespace nodewharf
