#include "hosting/PluginLibrary.h"

#include "framework/platform/SpecialFolders.h"
#include "hosting/BrowserStateFiles.h"
#include "hosting/PluginHostLog.h"
#include "hosting/support/ScanTestSupport.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace nodewharf;

namespace
{
juce::PluginDescription plugin (int number)
{
    juce::PluginDescription d;
    d.name = "Plugin " + juce::String (number);
    d.pluginFormatName = "VST3";
    d.fileOrIdentifier = "/plugins/" + d.name + ".vst3";
    d.uniqueId = d.deprecatedUid = number;
    return d;
}

// A list file of `count` plug-ins as JUCE's list writes it.
juce::String listOf (int count)
{
    juce::XmlElement list ("KNOWNPLUGINS");
    for (int i = 1; i <= count; ++i)
        list.addChildElement (plugin (i).createXml().release());
    return list.toString();
}

// The user's plug-in host data folder in a folder of the test's own.
struct PluginLibraryFiles : ::testing::Test
{
    test::TemporaryFolder home;
    ScopedEnvironment environment;

    void SetUp() override
    {
        environment.set (torvel::userConfigFolderVariable, home.get().getFullPathName().toRawUTF8());
    }
};
} // namespace

// Both readers of the list, the library panel's and the one a Host module's load asks, take only a regular
// file of a list's size and shape: a FIFO would block the message thread, a device never end, and a list
// file of a hundred thousand entries take JUCE's list minutes, as it checks each against all before it.
// What the panel cannot read it renames aside, so that the save after its next scan does not destroy it.
TEST_F (PluginLibraryFiles, WhatIsNoListFileGivesAnEmptyListAtOnceAndIsKeptAside)
{
    const auto data = pluginHostDataFolder();
    const auto file = pluginLibraryFile();
    ASSERT_EQ (file, knownListFile (data));
    const auto aside = data.getChildFile ("plugins.xml.unreadable");
    const auto deep =
        juce::String::repeatedString ("<a>", 300000) + juce::String::repeatedString ("</a>", 300000);
    test::TemporaryFolder scratch;
    const auto original = scratch.get().getChildFile ("original");

    using Make = std::function<void()>;
    const struct
    {
        const char* what;
        Make make;
        int found;
        bool keptAside;
    } cases[] = {
        { "a list", [&] { ASSERT_TRUE (file.replaceWithText (listOf (3))); }, 3, false },
        { "one entry too many",
          [&] { ASSERT_TRUE (file.replaceWithText (listOf (maxPluginLibraryEntries + 1))); }, 0, true },
        { "not XML", [&] { ASSERT_TRUE (file.replaceWithText ("KNOWNPLUGINS")); }, 0, true },
        { "empty", [&] { ASSERT_TRUE (file.create()); }, 0, false },
        { "named pipe", [&] { ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0); }, 0, true },
        { "link to a device",
          [&] { ASSERT_EQ (symlink ("/dev/zero", file.getFullPathName().toRawUTF8()), 0); }, 0, true },
        // A save cannot replace it either.
        { "folder", [&] { ASSERT_TRUE (file.createDirectory()); }, 0, false },
        { "file past the size bound",
          [&]
          {
              juce::FileOutputStream out (file);
              ASSERT_TRUE (out.openedOk() && out.setPosition (32 * 1024 * 1024));
              out.writeByte ('<');
          },
          0, true },
        { "nested 300,000 levels deep", [&] { ASSERT_TRUE (file.replaceWithText (deep)); }, 0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        data.deleteRecursively();
        data.createDirectory();
        c.make();
        // The scan folders' file beside it is read the same way.
        ASSERT_EQ (mkfifo (scanFoldersFile (data).getFullPathName().toRawUTF8(), 0600), 0);
        struct stat made;
        ASSERT_EQ (lstat (file.getFullPathName().toRawUTF8(), &made), 0);
        const auto regular = S_ISREG (made.st_mode);
        if (regular)
        {
            ASSERT_TRUE (file.copyFileTo (original));
        }

        EXPECT_EQ (findInPluginLibrary (plugin (2)).has_value(), c.found > 0);
        BrowserState state;
        loadBrowserState (state, {}, data);
        EXPECT_EQ (state.knownList.getNumTypes(), c.found);
        EXPECT_EQ (state.extraFolders.getNumPaths(), 0);

        struct stat kept;
        ASSERT_EQ (lstat (aside.getFullPathName().toRawUTF8(), &kept) == 0, c.keptAside);
        if (c.keptAside)
        {
            EXPECT_EQ (kept.st_mode & S_IFMT, made.st_mode & S_IFMT) << "moved, not copied";
            if (regular)
            {
                EXPECT_TRUE (aside.hasIdenticalContentTo (original));
            }
        }

        // What the next scan found is written, and the file set aside stays as it was.
        state.knownList.addType (plugin (9));
        saveKnownList (state, data);
        if (! file.isDirectory())
        {
            juce::KnownPluginList written;
            EXPECT_TRUE (readPluginLibraryFile (file, written));
            EXPECT_EQ (written.getNumTypes(), c.found + 1);
        }
        if (c.keptAside && regular)
        {
            EXPECT_TRUE (aside.hasIdenticalContentTo (original));
        }
        EXPECT_EQ (data.findChildFiles (juce::File::findFilesAndDirectories, false, "*.unreadable*").size(),
                   c.keptAside ? 1 : 0);
    }

    // A list of the most entries is read whole.
    ASSERT_TRUE (file.replaceWithText (listOf (maxPluginLibraryEntries)));
    juce::KnownPluginList list;
    EXPECT_TRUE (readPluginLibraryFile (file, list));
    EXPECT_EQ (list.getNumTypes(), maxPluginLibraryEntries);
}
