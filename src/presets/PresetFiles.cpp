/*
 * Checks that a path names a real preset file below a root and records its identity, and derives
 * the saved-group folder from the presets folder.
 */
#include "presets/PresetFiles.h"

namespace torvel
{
std::optional<PresetFileIdentity> findPresetInRoot (const juce::String& path, const juce::File& root)
{
    if (! juce::File::isAbsolutePath (path) || root == juce::File())
        return std::nullopt;

    const juce::File file (path);
    if (! file.hasFileExtension ("qsp") || ! file.existsAsFile() || ! file.isAChildOf (root))
        return std::nullopt;

    // The file and each folder up to the root itself must be what they say, not links to elsewhere.
    for (auto step = file;; step = step.getParentDirectory())
    {
        if (step.isSymbolicLink())
            return std::nullopt;
        if (step == root)
            break;
        // The top of the file system is its own parent, so without this the walk would never end
        // if it missed the root.
        if (step.isRoot())
            return std::nullopt;
    }

    PresetFileIdentity identity;
    identity.file = file.getFullPathName();
    identity.root = root.getFullPathName();
    identity.fileIdentifier = (juce::int64) file.getFileIdentifier();
    identity.fileSize = file.getSize();
    identity.modificationTime = file.getLastModificationTime().toMilliseconds();
    // Zero means no identifier is known, and two such files would agree in that field.
    if (identity.fileIdentifier == 0)
        return std::nullopt;
    return identity;
}

juce::File getSavedGroupsFolder (const juce::File& presetsFolder)
{
    // A presets folder "A/NodewharfFX" gives "A/Nodewharf/Saved Groups", as does "A/Nodewharf".
    return presetsFolder.getParentDirectory().getChildFile ("Nodewharf").getChildFile ("Saved Groups");
}
} // namespace torvel
