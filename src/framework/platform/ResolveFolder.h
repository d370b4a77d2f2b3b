#pragma once

#include <juce_core/juce_core.h>

namespace torvel
{
/** Resolves a folder of the maker's tree and makes sure it exists. A symbolic link is replaced by its target
    only when the target is an absolute path naming an existing folder; any other link is kept as it is, so a
    dangling or relative link never makes us create folders somewhere else. A missing folder is then created
    with its parents. An empty File stays empty and nothing is created. Any thread; touches the disk. */
juce::File resolveFolder (const juce::File& folder);
} // namespace torvel
