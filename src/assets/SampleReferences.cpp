#include "assets/SampleReferences.h"

#include "framework/platform/SpecialFolders.h"

#include <cstring>

namespace nodewharf
{
namespace
{
constexpr int maxReferenceLength = 8192;

bool isDriveLetter (juce::juce_wchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isPathOfThisSystem (const juce::String& text)
{
    // "//" is a network path where patches come from; here it is refused rather than read as "/".
    return text.startsWithChar ('/') && ! text.startsWith ("//");
}
} // namespace

juce::File getSampleLibraryFolder()
{
    const auto root = torvel::userApplicationDataFolder();
    return root == juce::File() ? juce::File() : root.getChildFile ("Quillsound/Nodewharf/Samples");
}

bool isValidSampleLibraryReference (const juce::String& text)
{
    if (! text.startsWith (sampleLibraryPrefix))
        return false;
    const auto name = text.substring ((int) std::strlen (sampleLibraryPrefix));
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\:")
           && juce::File::createLegalFileName (name) == name;
}

bool isAbsolutePathText (const juce::String& text)
{
    const auto path = text.replaceCharacter ('\\', '/');
    if (path.startsWith ("//"))
        return true;
    return path.length() >= 3 && isDriveLetter (path[0]) && path[1] == ':' && path[2] == '/';
}

bool isValidRelativeSamplePath (const juce::String& text)
{
    if (text.isEmpty() || text.length() > maxReferenceLength || text.startsWithChar ('/')
        || text.startsWithChar ('~') || text.containsAnyOf ("\\:"))
        return false;
    // A ".." segment would let a patch from elsewhere name any file outside its own folder.
    return ! juce::StringArray::fromTokens (text, "/", {}).contains ("..");
}

juce::File resolveSampleReference (const juce::String& reference, const juce::File& libraryFolder)
{
    if (reference.length() > maxReferenceLength)
        return {};
    if (isValidSampleLibraryReference (reference))
    {
        if (libraryFolder == juce::File())
            return {};
        // Joined by hand: getChildFile would take a name starting with "~" for a home folder.
        return juce::File (libraryFolder.getFullPathName() + juce::File::getSeparatorString()
                           + reference.substring ((int) std::strlen (sampleLibraryPrefix)));
    }
    if (isPathOfThisSystem (reference))
        return juce::File (reference);
    return {};
}

juce::String makeSampleReference (const juce::File& file, const juce::File& libraryFolder)
{
    if (libraryFolder != juce::File() && file.getParentDirectory() == libraryFolder)
    {
        // A name that no library reference may hold keeps its full path, so the reference still resolves.
        const auto reference = sampleLibraryPrefix + file.getFileName();
        if (isValidSampleLibraryReference (reference))
            return reference;
    }
    return file.getFullPathName();
}
} // namespace nodewharf
