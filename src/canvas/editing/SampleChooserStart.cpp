/*
 * Chooses where the sample dialog opens; the module's file is returned even if it no longer
 * exists, while the two folders must be existing directories.
 */
#include "canvas/editing/SampleChooserStart.h"

namespace nodewharf
{
juce::File sampleChooserStart (const juce::File& moduleFile, const juce::File& lastFolder,
                               const juce::File& musicFolder)
{
    if (moduleFile != juce::File())
        return moduleFile;
    if (lastFolder.isDirectory())
        return lastFolder;
    if (musicFolder.isDirectory())
        return musicFolder;
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
} // namespace nodewharf
