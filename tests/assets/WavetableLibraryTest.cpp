/*
 * Checks the on-disk wavetable library: how a file name is derived from a table's samples and
 * name, how it is turned back into a display name, and how importing and listing treat a folder.
 * Tables are single-frame sines whose level changes the samples without touching the name, so the
 * two parts of a file name can be varied apart. Tests that touch the disk work in temporary
 * folders, and an empty error string means success. The last two tests merge a legacy folder into
 * the shared one.
 */
#include "assets/WavetableLibrary.h"

#include "AssetTestFiles.h"
#include "assets/WavetableFiles.h"
#include "framework/platform/SpecialFolders.h"
#include "support/HostileFiles.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

using namespace nodewharf;

namespace
{
WavetablePtr makeTable (const juce::String& name, float level = 0.5f)
{
    return std::make_shared<const Wavetable> (name, test::sineCycles (2048, 1, level));
}

// Sorts case-sensitively, so comparisons do not depend on the order in which a folder is listed.
juce::StringArray namesOf (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (auto& f : files)
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

// Has the form of an MD5 in lower-case hex, 32 digits, for tests where only the name matters and
// no samples are hashed.
const juce::String hex = "0123456789abcdef0123456789abcdef";
} // namespace

TEST (WavetableLibrary, FoldersFollowTheDataFolders)
{
    EXPECT_EQ (getSharedWavetableFolder(),
               torvel::sharedDocumentsFolder().getChildFile ("Quillsound/Wavetables"));
    EXPECT_EQ (getUserWavetableFolder(),
               torvel::userApplicationDataFolder().getChildFile ("Quillsound/Nodewharf/Wavetables"));
    // A null folder must give a null file, not a path relative to the working directory.
    EXPECT_EQ (makeLibraryWavetableFile (juce::File(), *makeTable ("x")), juce::File());
}

TEST (WavetableLibrary, FileNamesComeFromTheContent)
{
    const auto a = makeLibraryWavetableFileName (*makeTable ("Pad"));
    const auto b = makeLibraryWavetableFileName (*makeTable ("Lead"));
    // 33 characters are the 32 digits plus the dash; the table name starts after them.
    EXPECT_EQ (a.substring (0, 33), b.substring (0, 33)) << "the same samples share the prefix";
    EXPECT_TRUE (a.substring (0, 32).containsOnly ("0123456789abcdef"));
    EXPECT_EQ (a.substring (32), "-Pad.wav");
    EXPECT_NE (a.substring (0, 32),
               makeLibraryWavetableFileName (*makeTable ("Pad", 0.25f)).substring (0, 32));

    // The digest covers the raw bytes of the samples, here 2048 floats or 8192 bytes, and nothing
    // of the name.
    const auto samples = test::sineCycles (2048, 1, 0.5f);
    EXPECT_EQ (a.substring (0, 32),
               juce::MD5 (samples.data(), samples.size() * sizeof (float)).toHexString());

    struct Case
    {
        const char* what;
        juce::String name;
        juce::String legal;
    };
    // The limit counts UTF-8 bytes but must not split a character: the euro sign takes 3 bytes, so
    // 174 bytes hold 58 of the 100. A name with nothing legal left falls back to a fixed one.
    const Case cases[] = {
        { "separators and colon removed", "a/b:c", "abc" },
        { "dot dot", "..", "Imported Wavetable" },
        { "empty", "", "Imported Wavetable" },
        { "spaces only", "   ", "Imported Wavetable" },
        { "trimmed", "  Warm Pad  ", "Warm Pad" },
        { "300 UTF-8 bytes cut to 174",
          juce::String::repeatedString (juce::String::charToString (0x20ac), 100),
          juce::String::repeatedString (juce::String::charToString (0x20ac), 58) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto name = makeLibraryWavetableFileName (*makeTable (c.name));
        EXPECT_EQ (name.substring (33).dropLastCharacters (4), c.legal);
    }
}

TEST (WavetableLibrary, DisplayNames)
{
    struct Case
    {
        juce::String file, display;
    };
    // An empty result marks a name that does not fit the library pattern: upper-case digits, no
    // digest, nothing after the dash, or no dash at all.
    const Case cases[] = {
        { hex + "-Pad.wav", "Pad" }, { hex.toUpperCase() + "-Pad.wav", "" },
        { "pad.wav", "" },           { hex + "-.wav", "" },
        { hex + "Pad.wav", "" },     { hex + "-Two Words.wav", "Two Words" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getWavetableDisplayName (juce::File ("/lib").getChildFile (c.file)), c.display) << c.file;
}

TEST (WavetableLibrary, ImportWritesOneFilePerContent)
{
    test::TemporaryFolder root;
    const auto folder = root.get().getChildFile ("Imported");
    const auto table = makeTable ("Pad");

    // The folder does not exist yet, so the first import also has to create it.
    ASSERT_EQ (importWavetableToLibrary (folder, *table), "");
    const auto file = makeLibraryWavetableFile (folder, *table);
    ASSERT_TRUE (file.existsAsFile());
    const auto written = file.getLastModificationTime();
    ASSERT_EQ (importWavetableToLibrary (folder, *table), "");
    EXPECT_EQ (file.getLastModificationTime(), written) << "a matching file is not rewritten";
    EXPECT_EQ (listLibraryWavetables (folder).size(), 1);

    // The same samples under another name share the digest but not the file name, so this adds a
    // second file instead of matching the first.
    ASSERT_EQ (importWavetableToLibrary (folder, *makeTable ("Lead")), "");
    EXPECT_EQ (listLibraryWavetables (folder).size(), 2);

    // A damaged or foreign file under the content name is replaced, never trusted.
    file.replaceWithText ("damaged");
    ASSERT_EQ (importWavetableToLibrary (folder, *table), "");
    juce::FileInputStream in (file);
    WavetablePtr read;
    ASSERT_EQ (loadWavetableFile (in, "Pad", read, wavetableImportAuto), "");
    // Exact comparison: writing and reading back must not change a single sample value.
    EXPECT_EQ (read->samples, table->samples);

    // A regular file at the folder's path keeps the folder from being created, which must be
    // reported like a null folder.
    const auto blocked = root.get().getChildFile ("blocked");
    blocked.replaceWithText ("a file where the folder should be");
    EXPECT_EQ (importWavetableToLibrary (blocked, *table), "Could not open the imported wavetable library.");
    EXPECT_EQ (importWavetableToLibrary (juce::File(), *table),
               "Could not open the imported wavetable library.");
}

TEST (WavetableLibrary, ListingShowsOnlyLibraryFiles)
{
    test::TemporaryFolder folder;
    // Only the first two qualify; the others have a leading dot, no digest or another extension.
    // Their content is just "x", so listing goes by name and does not need valid audio.
    const juce::StringArray names { hex + "-Pad.wav", hex + "-Lead.wav", "." + hex + "-Hidden.wav",
                                    "plain.wav", hex + "-Text.txt" };
    for (auto& name : names)
        folder.get().getChildFile (name).replaceWithText ("x");
    // A well-named file inside a subfolder must stay out, since listing does not descend.
    folder.get().getChildFile ("Bank").createDirectory();
    folder.get().getChildFile ("Bank").getChildFile (hex + "-Inside.wav").replaceWithText ("x");

    EXPECT_EQ (namesOf (listLibraryWavetables (folder.get())),
               juce::StringArray (hex + "-Lead.wav", hex + "-Pad.wav"));
    EXPECT_TRUE (listLibraryWavetables (folder.get().getChildFile ("absent")).isEmpty());
}

// What takes a table's library name without being a regular file is never read: a legacy one is not copied,
// and an import writes the table in its place.
TEST (WavetableLibrary, WhatIsNoRegularFileUnderALibraryNameIsNotRead)
{
    test::TemporaryFolder root;
    const auto shared = root.get().getChildFile ("Wavetables"), legacy = root.get().getChildFile ("Legacy");
    const test::HostileFiles inLegacy (legacy, hex + "-Odd", ".wav", maxWavetableFileBytes);

    juce::Array<juce::File> listed;
    // Opening a FIFO for reading waits for a writer, so a listing that tried to read one would
    // hang; the helper turns that into a failure.
    ASSERT_TRUE (
        test::returnsWithoutBlocking ([&] { listed = listLibraryFolder (shared, legacy); }, inLegacy.fifos));
    EXPECT_EQ (namesOf (listed), juce::StringArray (inLegacy.oversized.getFileName()));
    EXPECT_EQ (listed[0].getParentDirectory(), legacy) << "too large for the library to read: not copied";

    const auto table = makeTable ("Taken");
    const auto target = makeLibraryWavetableFile (shared, *table);
    // mkfifo does not create parent folders, so the shared folder has to exist first.
    shared.createDirectory();
    ASSERT_EQ (::mkfifo (target.getFullPathName().toRawUTF8(), 0600), 0);
    // Starts non-empty so that the empty string checked below can only come from the import.
    juce::String error = "not run";
    ASSERT_TRUE (test::returnsWithoutBlocking ([&] { error = importWavetableToLibrary (shared, *table); },
                                               { target }));
    EXPECT_EQ (error, "");
    // Opened only after the import has replaced the FIFO, as this open would otherwise block too.
    juce::FileInputStream in (target);
    WavetablePtr read;
    ASSERT_EQ (loadWavetableFile (in, "Taken", read, wavetableImportAuto), "");
    EXPECT_EQ (read->samples, table->samples);
}

TEST (WavetableLibrary, LegacyFilesAreCopiedOnce)
{
    test::TemporaryFolder root;
    const auto shared = root.get().getChildFile ("Wavetables"), legacy = root.get().getChildFile ("Legacy");
    const auto both = makeTable ("Both"), onlyOld = makeTable ("Old", 0.25f);
    // One table is in both folders and one only in the legacy folder, so a correct merge lists two
    // files, not three.
    ASSERT_EQ (importWavetableToLibrary (shared, *both), "");
    ASSERT_EQ (importWavetableToLibrary (legacy, *both), "");
    ASSERT_EQ (importWavetableToLibrary (legacy, *onlyOld), "");

    const auto listed = listLibraryFolder (shared, legacy);
    juce::StringArray expected (makeLibraryWavetableFileName (*both),
                                makeLibraryWavetableFileName (*onlyOld));
    expected.sort (false);
    EXPECT_EQ (namesOf (listed), expected);
    for (auto& f : listed)
        EXPECT_EQ (f.getParentDirectory(), shared) << "listed from the library itself";
    EXPECT_TRUE (makeLibraryWavetableFile (legacy, *onlyOld).existsAsFile())
        << "legacy files are never moved";
    // A second listing finds the copies already made and adds no duplicates; passing one folder in
    // both roles must not double the entries either.
    EXPECT_EQ (listLibraryFolder (shared, legacy).size(), 2);
    EXPECT_EQ (listLibraryFolder (shared, shared).size(), 2);

    // Without a place to copy to, the legacy file is listed where it is.
    const auto unwritable = listLibraryFolder (juce::File(), legacy);
    EXPECT_EQ (unwritable.size(), 2);
    for (auto& f : unwritable)
        EXPECT_EQ (f.getParentDirectory(), legacy);
}
