#pragma once

#include <juce_core/juce_core.h>

namespace nodewharf
{
/** Where the sample chooser opens: `moduleFile`, the file the module's sample reference points to, when it
    has one; else `lastFolder`, where a sample was chosen last, while it exists; else the user's music
    folder, or the home folder when there is none. Never the empty location, from which JUCE's own dialog
    would start in the program's working folder. */
juce::File sampleChooserStart (const juce::File& moduleFile, const juce::File& lastFolder,
                               const juce::File& musicFolder);
} // namespace nodewharf
