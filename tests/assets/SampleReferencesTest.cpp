/*
 * Pins down how the text stored for a sample turns into a file and back. A reference is either
 * "sample-library:" plus a bare file name or a full path, and an empty juce::File means that a
 * text names nothing usable here. The tests go from checks on the text alone, through resolving,
 * to a round trip of makeSampleReference and resolveSampleReference. The last one strips variables
 * from the process environment and has to put them back, since tests that run later in the same
 * process share it.
 */
#include "assets/SampleReferences.h"

#include "AssetTestFiles.h"
#include "framework/platform/SpecialFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace nodewharf;

// The prefix is matched with its case, and what follows must be one file name of 1 to 128
// characters, without a slash, backslash, colon or hash, and neither "." nor "..".
TEST (SampleReferences, LibraryReferenceValidity)
{
    struct Case
    {
        juce::String text;
        bool valid;
    };
    const Case cases[] = {
        { "sample-library:Kick 01.wav", true },
        { "sample-library:", false },
        { "sample-library:..", false },
        { "sample-library:.", false },
        { "sample-library:a/b.wav", false },
        { "sample-library:a\\b.wav", false },
        { "sample-library:a:b.wav", false },
        { "sample-library:take#2.wav", false },
        { "sample-library:" + juce::String::repeatedString ("a", 128), true },
        { "sample-library:" + juce::String::repeatedString ("a", 129), false },
        { "Sample-Library:Kick.wav", false },
        { "/home/user/Kick.wav", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isValidSampleLibraryReference (c.text), c.valid) << c.text.substring (0, 40);
}

TEST (SampleReferences, PathTexts)
{
    struct Case
    {
        const char* text;
        bool absolute;
        bool relative;
    };
    // Absolute here means a Windows drive or network form, so "/home/user/Kick.wav" is neither
    // absolute nor relative. For relative paths a ".." is refused as a whole segment:
    // "Samples/..hidden/Kick.wav" passes and "Samples/../../Kick.wav" does not.
    const Case cases[] = {
        { "C:\\Samples\\Kick.wav", true, false },
        { "d:/Samples/Kick.wav", true, false },
        { "\\\\server\\share\\Kick.wav", true, false },
        { "//server/share/Kick.wav", true, false },
        { "C:", false, false },
        { "1:/Samples/Kick.wav", false, false },
        { "/home/user/Kick.wav", false, false },
        { "Samples/Kick.wav", false, true },
        { "Kick.wav", false, true },
        { "~/Kick.wav", false, false },
        { "", false, false },
        { "../Kick.wav", false, false },
        { "Samples/../../Kick.wav", false, false },
        { "Samples/..hidden/Kick.wav", false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (isAbsolutePathText (c.text), c.absolute);
        EXPECT_EQ (isValidRelativeSamplePath (c.text), c.relative);
    }
    EXPECT_TRUE (isValidRelativeSamplePath (juce::String::repeatedString ("a", 8192)));
    EXPECT_FALSE (isValidRelativeSamplePath (juce::String::repeatedString ("a", 8193)));
}

TEST (SampleReferences, ResolveNamesOnlyLibraryFilesAndPathsOfThisSystem)
{
    const juce::File library ("/data/Quillsound/Nodewharf/Samples");
    struct Case
    {
        const char* what;
        juce::String reference;
        juce::File library, expected;
    };
    // getChildFile takes a name starting with a tilde for a home folder path, so the expected file
    // for "~root" is built by joining the full path by hand. In the last case the slash brings the
    // length to 8193, one above the limit.
    const Case cases[] = {
        { "library reference", "sample-library:Kick 01.wav", library, library.getChildFile ("Kick 01.wav") },
        { "library unknown", "sample-library:Kick.wav", juce::File(), juce::File() },
        { "name like a home folder", "sample-library:~root", library,
          juce::File (library.getFullPathName() + "/~root") },
        { "absolute path", "/home/user/Kick.wav", library, juce::File ("/home/user/Kick.wav") },
        { "Windows drive path", "C:\\Samples\\Kick.wav", library, juce::File() },
        { "network path", "//server/share/Kick.wav", library, juce::File() },
        { "relative path", "Samples/Kick.wav", library, juce::File() },
        { "invalid library reference", "sample-library:../Kick.wav", library, juce::File() },
        { "longer than 8192", "/" + juce::String::repeatedString ("a", 8192), library, juce::File() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (resolveSampleReference (c.reference, c.library), c.expected) << c.what;
}

TEST (SampleReferences, ReferenceRoundTrip)
{
    const auto library = getSampleLibraryFolder();
    // An empty library folder would make the expected paths below meaningless, so the test stops
    // here.
    ASSERT_NE (library, juce::File());

    struct Case
    {
        const char* what;
        juce::File file;
        juce::String reference;
    };
    const juce::File elsewhere ("/tmp/elsewhere/Snare.wav");
    // A direct child of the library whose name passes the reference rules gets the short form; the
    // others keep their full path, such as "take#2.wav" because of its hash.
    const Case cases[] = {
        { "directly in the library", library.getChildFile ("Kick 01.wav"), "sample-library:Kick 01.wav" },
        { "in a sub-folder", library.getChildFile ("Drums/Kick.wav"),
          library.getChildFile ("Drums/Kick.wav").getFullPathName() },
        { "elsewhere", elsewhere, elsewhere.getFullPathName() },
        { "a name starting with a tilde", juce::File (library.getFullPathName() + "/~take.wav"),
          "sample-library:~take.wav" },
        { "a name no reference may hold", library.getChildFile ("take#2.wav"),
          library.getChildFile ("take#2.wav").getFullPathName() },
        { "a folder differing in case is another folder here",
          library.getSiblingFile ("SAMPLES").getChildFile ("Kick.wav"),
          library.getSiblingFile ("SAMPLES").getChildFile ("Kick.wav").getFullPathName() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto reference = makeSampleReference (c.file, library);
        EXPECT_EQ (reference, c.reference);
        EXPECT_EQ (resolveSampleReference (reference, library), c.file);
    }
    EXPECT_EQ (makeSampleReference (elsewhere, juce::File()), elsewhere.getFullPathName());
}

TEST (SampleReferences, LibraryFolderFollowsTheDataFolder)
{
    EXPECT_EQ (getSampleLibraryFolder(),
               torvel::userApplicationDataFolder().getChildFile ("Quillsound/Nodewharf/Samples"));

    // With no data folder known there is no library, rather than one in the working folder.
    const juce::String user = std::getenv (torvel::userDataFolderVariable), home = std::getenv ("HOME");
    const char* xdg = std::getenv ("XDG_DATA_HOME");
    // Copied into a String because the pointer from getenv may not survive the calls that change
    // the environment; the pointer itself is later used only to tell unset from set.
    const juce::String savedXdg = xdg != nullptr ? xdg : "";
    unsetenv (torvel::userDataFolderVariable);
    unsetenv ("XDG_DATA_HOME");
    unsetenv ("HOME");
    // The result is kept and compared only after the environment is back.
    const auto unknown = getSampleLibraryFolder();
    setenv (torvel::userDataFolderVariable, user.toRawUTF8(), 1);
    setenv ("HOME", home.toRawUTF8(), 1);
    if (xdg != nullptr)
        setenv ("XDG_DATA_HOME", savedXdg.toRawUTF8(), 1);
    EXPECT_EQ (unknown, juce::File());
}
