#pragma once

#include "browser/model/SavedGroupList.h"

namespace nodewharf
{
/** Any thread; reads the file. What a row of the list shows of a group file: the 50-unit preview of its
    modules, or the reader's message when it is not a saved group. Embedded samples are not extracted. */
SavedGroupCacheEntry readSavedGroupPreview (const juce::File& file);
} // namespace nodewharf
