#pragma once

#include <juce_core/juce_core.h>

namespace nodewharf
{
/** Prefix of a sample reference that names a file in the sample library. Stored in patches; never change. */
constexpr const char* sampleLibraryPrefix = "sample-library:";

/** Any thread. The user's sample library, "Quillsound/Nodewharf/Samples" in the application-data folder; not
    created here. An empty File when that folder is unknown: callers must then fail, never write elsewhere. */
juce::File getSampleLibraryFolder();

/** Any thread. True for "sample-library:" followed by a legal file name of at most 128 characters that is
    neither "." nor ".." and holds no separator or colon. */
bool isValidSampleLibraryReference (const juce::String& text);

/** Any thread. True for a Windows absolute path text: after turning "\" into "/", one that begins with "//"
    (a network path) or with a drive letter, ":" and "/". Patches made on Windows hold such texts. */
bool isAbsolutePathText (const juce::String& text);

/** Any thread. True for a path that may be joined to a patch's folder: not empty, at most 8192 characters,
    not beginning with "/" or "~", without "\" or ":", and without a ".." segment that would climb out. */
bool isValidRelativeSamplePath (const juce::String& text);

/** Any thread. The file a sample reference names: a library reference names that file in `libraryFolder`
    (none when the folder is unknown), an absolute path of this system names itself. Windows path texts,
    relative texts and texts over 8192 characters name no file (an empty File). */
juce::File resolveSampleReference (const juce::String& reference, const juce::File& libraryFolder);

/** Any thread. "sample-library:" and the file's name when the file lies directly in `libraryFolder`, else
    the file's full path. */
juce::String makeSampleReference (const juce::File& file, const juce::File& libraryFolder);
} // namespace nodewharf
