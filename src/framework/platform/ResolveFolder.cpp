/*
 * Follows at most one link, then creates the resulting folder if it is missing.
 */
#include "framework/platform/ResolveFolder.h"

namespace torvel
{
juce::File resolveFolder (const juce::File& folder)
{
    if (folder == juce::File())
        return folder;

    auto resolved = folder;

    if (folder.isSymbolicLink())
    {
        const auto target = folder.getNativeLinkedTarget();

        // Tested as text first, since juce::File expects an absolute path.
        if (juce::File::isAbsolutePath (target) && juce::File (target).isDirectory())
            resolved = juce::File (target);
    }

    if (! resolved.exists())
        resolved.createDirectory();

    return resolved;
}
} // namespace torvel
