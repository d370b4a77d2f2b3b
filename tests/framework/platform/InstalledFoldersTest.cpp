/*
 * Checks where the factory presets are looked for: next to a given binary, in the Resources of its
 * bundle, or in the folder an environment variable names. Each test builds its layout in a
 * temporary folder and expects either the exact folder or an empty File.
 */
#include "framework/platform/InstalledFolders.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace
{
/** A fresh folder for one test, removed with it. */
struct TemporaryFolder
{
    // createTempFile only picks an unused name, so the folder is created here.
    TemporaryFolder() { folder.createDirectory(); }
    ~TemporaryFolder() { folder.deleteRecursively(); }
    const juce::File folder = juce::File::createTempFile ("installed");
};
} // namespace

TEST (InstalledFolders, TheFactoryBankLiesBesideTheBinaryOrInItsBundlesResources)
{
    const TemporaryFolder temporary;
    const auto& root = temporary.folder;
    struct Case
    {
        const char* what;
        // This path is never created; the search works from the path alone.
        const char* binary;
        const char* made;
        bool madeAsFile;
        bool found;
    };
    const Case cases[] = {
        { "beside a program", "bin/Nodewharf", "bin/Nodewharf Presets/Nodewharf", false, true },
        { "inside a bundle", "X.vst3/Contents/x86_64-linux/X.so",
          "X.vst3/Contents/Resources/Nodewharf Presets/Nodewharf", false, true },
        { "another edition's only", "fx/NodewharfFX.clap", "fx/Nodewharf Presets/NodewharfFX", false, false },
        { "a file of the bank's name", "file/Nodewharf", "file/Nodewharf Presets/Nodewharf", true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto made = root.getChildFile (c.made);
        // The last case puts a plain file where the bank's folder would be, and that must not
        // count as found.
        ASSERT_TRUE (c.madeAsFile ? made.create() : made.createDirectory());
        const auto found = torvel::factoryPresetsFolderBeside (root.getChildFile (c.binary), "Nodewharf");
        EXPECT_EQ (found, c.found ? made : juce::File());
    }

    // With both, the folder beside the binary is the one.
    root.getChildFile ("both/Contents/Resources/Nodewharf Presets/Nodewharf").createDirectory();
    root.getChildFile ("both/Contents/lib/Nodewharf Presets/Nodewharf").createDirectory();
    EXPECT_EQ (torvel::factoryPresetsFolderBeside (root.getChildFile ("both/Contents/lib/N.so"), "Nodewharf"),
               root.getChildFile ("both/Contents/lib/Nodewharf Presets/Nodewharf"));
    // Without a binary there is no place to look, so nothing is found.
    EXPECT_EQ (torvel::factoryPresetsFolderBeside ({}, "Nodewharf"), juce::File());
}

TEST (InstalledFolders, TheOverrideReplacesTheFolderBesideTheBinary)
{
    const TemporaryFolder temporary;
    // Only this edition gets a folder, so asking for the other one below must give nothing.
    temporary.folder.getChildFile ("NodewharfFX").createDirectory();
    ScopedEnvironment environment;
    // The variable names the parent of the editions' folders: the edition's name is appended,
    // giving <folder>/NodewharfFX.
    environment.set (torvel::factoryPresetsFolderVariable, temporary.folder.getFullPathName().toRawUTF8());
    EXPECT_EQ (torvel::factoryPresetsFolder ("NodewharfFX"), temporary.folder.getChildFile ("NodewharfFX"));
    EXPECT_EQ (torvel::factoryPresetsFolder ("Nodewharf"), juce::File()) << "no bank of that edition there";

    environment.set (torvel::factoryPresetsFolderVariable, "relative/folder");
    EXPECT_EQ (torvel::factoryPresetsFolder ("NodewharfFX"), juce::File()) << "never the working folder's";

    // The test binary carries no bank beside it.
    environment.set (torvel::factoryPresetsFolderVariable, nullptr);
    // Makes sure the module's own path is known, so that the empty result on the next line comes
    // from a missing bank and not from a missing binary.
    EXPECT_TRUE (torvel::runningModuleFile().existsAsFile());
    EXPECT_EQ (torvel::factoryPresetsFolder ("Nodewharf"), juce::File());
}
