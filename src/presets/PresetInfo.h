#pragma once

#include "presets/PresetMetadata.h"

namespace torvel
{
/** What the save window hands to the save callback: where the preset goes and what it keeps. */
struct PresetInfo
{
    /** Full path of the preset file. */
    juce::String file;
    /** Full path of the folder it goes into. */
    juce::String folder;
    /** The preset name without extension. */
    juce::String name;
    juce::String bank;
    /** Empty for none. */
    juce::String category;
    PresetMetadata metadata;
};
} // namespace torvel
