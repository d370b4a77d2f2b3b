/*
 * Exercises a settings store kept in two XML files, one for the product and one for the maker,
 * against real files in a temporary folder. Setters change the instance in memory; a save merges
 * those changes into what stands on disk, and a reload takes the file's state and drops unsaved
 * changes. Getters answer from memory once the file is loaded. For that reason the tests look at
 * the bytes on disk, or go through a reload or a second instance, when they need to know what was
 * really saved.
 */
#include "framework/settings/GlobalSettings.h"

#include "framework/platform/SpecialFolders.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace
{
// Line ends are part of the form: CRLF, with a blank line after the declaration. The tests compare
// whole file contents, so a change to LF would fail them.
const char* const xmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

// Each test gets an empty shared-data folder and an empty configuration folder.
class GlobalSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name, so the folder has to be made separately. The
        // shared and config folders below it are named here but not created.
        root = juce::File::createTempFile ("settings");
        root.createDirectory();
        // Both variables must be set before a test body builds its first GlobalSettings, or the
        // store would look for its folders outside root.
        environment.set (torvel::sharedDataFolderVariable, shared().getFullPathName().toRawUTF8());
        environment.set (torvel::userConfigFolderVariable,
                         root.getChildFile ("config").getFullPathName().toRawUTF8());
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::File shared() const { return root.getChildFile ("shared"); }
    juce::File settingsFolder() const { return root.getChildFile ("config/Quillsound"); }
    juce::File productFile() const { return settingsFolder().getChildFile ("Nodewharf.qss"); }
    juce::File makerFile() const { return settingsFolder().getChildFile ("Quillsound.qss"); }

    void write (const juce::File& file, const char* text) const
    {
        file.getParentDirectory().createDirectory();
        // The text is written as UTF-8 without a byte order mark and with its line ends untouched.
        // A failed ASSERT leaves only this helper: the test is marked as failed, but its body runs
        // on.
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
    }

    static juce::String contentOf (const juce::File& file) { return file.loadFileAsString(); }

    ScopedEnvironment environment;
    juce::File root;
};
} // namespace

TEST_F (GlobalSettingsTest, FirstReadCreatesEmptyFilesAndReturnsDefaults)
{
    torvel::GlobalSettings settings;
    // Reading alone creates both files, each with zero bytes, although no key has been set.
    EXPECT_EQ (settings.getInt ("TextSize", 0), 0);
    EXPECT_EQ (settings.getString ("Missing", "fallback"), "fallback");
    EXPECT_FALSE (settings.getMakerBool ("QS-DarkMode"));

    EXPECT_TRUE (productFile().existsAsFile());
    EXPECT_EQ (productFile().getSize(), 0);
    EXPECT_TRUE (makerFile().existsAsFile());
    EXPECT_EQ (makerFile().getSize(), 0);
}

TEST_F (GlobalSettingsTest, WritesTheExactFileForm)
{
    torvel::GlobalSettings settings;
    settings.setInt ("TextSize", 2, true);
    EXPECT_EQ (contentOf (productFile()),
               juce::String (xmlHeader) + "<Nodewharf_GLOBAL_SETTINGS TextSize=\"2\"/>\r\n");

    settings.setMakerInt ("QS-DarkMode", 1);
    EXPECT_EQ (makerFile().getSize(), 0) << "setMakerInt does not save";
    settings.saveMakerSettings();
    EXPECT_EQ (contentOf (makerFile()),
               juce::String (xmlHeader) + "<QUILLSOUND_GLOBAL_SETTINGS QS-DarkMode=\"1\"/>\r\n");

    // Once the attributes written on a line pass 60 characters, the next one starts a line of its own,
    // indented under the first. Loaded keys come first, then the new ones in the order they were set.
    settings.reload();
    // With the space before each, the first four attributes take 13 + 11 + 15 + 16 = 55
    // characters, so Voices still fits on the line. It brings the count to 66, past 60, and
    // WindowState moves to the next line. The indent is 27 spaces, the length of the opening
    // bracket, the 25-letter root name and one space.
    settings.setDouble ("Zoom", 1.0, false);
    settings.setDouble ("Quality", 0.25, false);
    settings.setInt ("MidiChannel", 3, false);
    settings.setInt ("Voices", 8, false);
    // No save flag is given here, yet the file checked next holds this key and the four set with
    // false before it: one save writes out everything pending.
    settings.setString ("WindowState", "maximised");
    EXPECT_EQ (contentOf (productFile()),
               juce::String (xmlHeader)
                   + "<Nodewharf_GLOBAL_SETTINGS TextSize=\"2\" Zoom=\"1.0\" Quality=\"0.25\""
                     " MidiChannel=\"3\" Voices=\"8\"\r\n"
                     "                           WindowState=\"maximised\"/>\r\n");
    // Neither the empty file made by the first read nor the store's own output may be taken for an
    // unreadable one.
    EXPECT_FALSE (settingsFolder().getChildFile ("Nodewharf.qss.unreadable").exists());
}

TEST_F (GlobalSettingsTest, ValuesReadBackAsTheirTypes)
{
    write (productFile(),
           "<Nodewharf_GLOBAL_SETTINGS Count=\"42\" Gain=\"-3.5\" Yes=\" yes\" One=\"1\" No=\"false\" "
           "Name=\"Studio A\"/>");
    torvel::GlobalSettings settings;
    // The fallbacks differ from the stored values, and for the bools are their opposites, so a
    // getter that ignored the file would fail. Only Absent is meant to return its fallback.
    EXPECT_EQ (settings.getInt ("Count", 0), 42);
    EXPECT_DOUBLE_EQ (settings.getDouble ("Gain", 0.0), -3.5);
    EXPECT_TRUE (settings.getBool ("Yes", false)) << "the first non-blank character decides";
    EXPECT_TRUE (settings.getBool ("One", false));
    EXPECT_FALSE (settings.getBool ("No", true));
    EXPECT_TRUE (settings.getBool ("Absent", true));
    EXPECT_EQ (settings.getString ("Name", {}), "Studio A");

    struct DoubleCase
    {
        double value;
        const char* text;
    };
    // Whole numbers keep one decimal, so 3 is written as "3.0", while two million and one
    // millionth take the exponent form. The text is checked as well as the value because it is
    // part of the file's form.
    const DoubleCase doubles[] = {
        { 3.0, "3.0" },
        { 0.125, "0.125" },
        { 2.0e6, "2.0e6" },
        { 1.0e-6, "1.0e-6" },
    };

    for (const auto& c : doubles)
    {
        SCOPED_TRACE (c.text);
        settings.setDouble ("Value", c.value, true);
        EXPECT_TRUE (contentOf (productFile()).contains (juce::String ("Value=\"") + c.text + "\""));
        // The reload makes the value come from the saved text, not from the number still in
        // memory.
        EXPECT_DOUBLE_EQ (settings.reload()->getDoubleAttribute ("Value"), c.value);
    }
}

TEST_F (GlobalSettingsTest, AttributesAreSortedOnLoadAndNewOnesAppended)
{
    // Names sort by character code, capitals first, so b, A, a load as A, a, b. B is set after the
    // load and stays at the end of the saved file; only the next reload moves it to second place.
    write (productFile(), "<Nodewharf_GLOBAL_SETTINGS b=\"3\" A=\"1\" a=\"2\"/>");
    torvel::GlobalSettings settings;
    settings.setInt ("B", 4, true);
    EXPECT_TRUE (contentOf (productFile()).contains ("A=\"1\" a=\"2\" b=\"3\" B=\"4\""));

    const auto* element = settings.reload();
    ASSERT_EQ (element->getNumAttributes(), 4);
    const char* order[] = { "A", "B", "a", "b" };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (element->getAttributeName (i), order[i]);
}

TEST_F (GlobalSettingsTest, RewriteKeepsTheRootNameAndDropsChildren)
{
    // Only the root's name and attributes survive a rewrite. A root with a foreign name is still
    // accepted as settings and keeps that name.
    write (productFile(), "<OTHER_ROOT x=\"1\"><CHILD y=\"2\"/>text</OTHER_ROOT>");
    torvel::GlobalSettings settings;
    settings.setInt ("z", 3, true);
    EXPECT_EQ (contentOf (productFile()), juce::String (xmlHeader) + "<OTHER_ROOT x=\"1\" z=\"3\"/>\r\n");
}

TEST_F (GlobalSettingsTest, UnreadableFileIsKeptAsideBeforeItIsReplaced)
{
    for (const char* broken : { "not xml at all {", "<still broken" })
    {
        SCOPED_TRACE (broken);
        // On the second pass this overwrites the good file saved by the first, while the first
        // broken text already lies aside. The second one therefore needs another name, which must
        // still end in .unreadable to be found below.
        write (productFile(), broken);
        torvel::GlobalSettings settings;
        EXPECT_EQ (settings.getInt ("TextSize", 7), 7);
        settings.setInt ("TextSize", 1, true);
        EXPECT_EQ (settings.reload()->getIntAttribute ("TextSize"), 1);
    }

    // Both broken files survive, the second beside the first rather than over it.
    juce::StringArray kept;
    for (const auto& file : settingsFolder().findChildFiles (juce::File::findFiles, false, "*.unreadable"))
        kept.add (file.loadFileAsString());
    // A folder search promises no order, so the texts are sorted before they are compared.
    kept.sort (false);
    EXPECT_EQ (kept, juce::StringArray ({ "<still broken", "not xml at all {" }));
}

// What stands where a settings file should be is never handed to the parser unless it is a regular file of a
// settings file's size and shape: a FIFO would block the program's start, a device never end, and a text
// nested 300,000 levels deep overflow the parser's stack. Each gives the defaults at once and is kept aside by
// the next save, as an unreadable file is.
TEST_F (GlobalSettingsTest, WhatIsNoSettingsFileGivesDefaultsAndIsKeptAside)
{
    const auto deep =
        juce::String::repeatedString ("<a>", 300000) + juce::String::repeatedString ("</a>", 300000);
    // Well formed, flat and only about 19 KB long, so it is the count of 2,000 attributes that
    // must get it turned down, not its size or depth.
    juce::String manyNames ("<S");
    for (int i = 0; i < 2000; ++i)
        manyNames << " k" << i << "=\"1\"";
    manyNames << "/>";

    using Make = std::function<void (const juce::File&)>;
    const struct
    {
        const char* what;
        Make make;
        // Also the result expected from save(): it succeeds where the obstacle can be moved away,
        // and fails for the folder that has something in it.
        bool keptAside;
    } cases[] = {
        { "named pipe",
          [] (const juce::File& f) { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); }, true },
        { "link to a device",
          [] (const juce::File& f) { ASSERT_EQ (symlink ("/dev/zero", f.getFullPathName().toRawUTF8()), 0); },
          true },
        { "file past the size bound",
          [] (const juce::File& f)
          {
              juce::FileOutputStream out (f);
              // Seeking to 1,048,576 and writing one byte gives a file one byte longer than 1 MiB
              // without writing out the gap.
              ASSERT_TRUE (out.openedOk() && out.setPosition (1024 * 1024));
              out.writeByte ('<');
          },
          true },
        { "nested 300,000 levels deep", [&] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText (deep)); },
          true },
        { "more names than settings hold",
          [&] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText (manyNames)); }, true },
        // Not empty: an empty folder would be replaced.
        { "folder", [] (const juce::File& f) { ASSERT_TRUE (f.getChildFile ("keep").create()); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clears what the case before left behind. A leftover .unreadable file would push the next
        // one to another name, and the exact name is checked below.
        settingsFolder().deleteRecursively();
        settingsFolder().createDirectory();
        c.make (productFile());
        struct stat made;
        // lstat describes the link itself, where stat would follow it and report the device. The
        // type noted here is compared with the kept item's after the save.
        ASSERT_EQ (lstat (productFile().getFullPathName().toRawUTF8(), &made), 0);

        torvel::GlobalSettings settings;
        EXPECT_EQ (settings.getInt ("TextSize", 7), 7);
        settings.setInt ("TextSize", 1, false);
        EXPECT_EQ (settings.save(), c.keptAside);

        const auto aside = settingsFolder().getChildFile ("Nodewharf.qss.unreadable");
        struct stat kept;
        EXPECT_EQ (lstat (aside.getFullPathName().toRawUTF8(), &kept) == 0, c.keptAside);
        if (c.keptAside)
        {
            EXPECT_EQ (kept.st_mode & S_IFMT, made.st_mode & S_IFMT) << "moved, not copied";
            // A fresh instance shows that a regular, readable settings file now stands in the
            // obstacle's place.
            EXPECT_EQ (torvel::GlobalSettings().getInt ("TextSize", 0), 1);
        }
        else
        {
            EXPECT_TRUE (productFile().isDirectory());
        }
    }
}

TEST_F (GlobalSettingsTest, InstancesSeeOthersAfterAReloadAndNeverLoseTheirKeys)
{
    torvel::GlobalSettings first, second;
    // This read makes first load the file while it is still empty. Without it, the check after
    // second's save could not tell a value held in memory from one read for the first time.
    EXPECT_EQ (first.getInt ("X", 0), 0);

    second.reload();
    second.setInt ("X", 5, true);
    EXPECT_EQ (first.getInt ("X", 0), 0) << "getters do not re-read";

    // Even without a reload, a save merges into what is on disk instead of writing a stale copy back.
    first.setInt ("Y", 6, true);
    EXPECT_EQ (first.getInt ("X", 0), 5) << "after a save the instance holds what it wrote";

    torvel::GlobalSettings third;
    EXPECT_EQ (third.getInt ("X", 0), 5);
    EXPECT_EQ (third.getInt ("Y", 0), 6);

    // A reload drops keys that were set but not saved.
    first.setInt ("Z", 1, false);
    first.reload();
    EXPECT_EQ (first.getInt ("Z", 0), 0);
}

TEST_F (GlobalSettingsTest, ConcurrentWritersKeepEveryKey)
{
    // Two writers with 40 keys each must leave 80 attributes. The prefixes A and B keep the names
    // apart, so a lower count can only mean that one writer wiped out a key of the other.
    constexpr int keysPerWriter = 40;

    // Each thread stands for another process: its own store, its own writes, saved one key at a time.
    auto writer = [] (const char* prefix, bool maker)
    {
        torvel::GlobalSettings settings;

        for (int i = 0; i < keysPerWriter; ++i)
        {
            const auto key = prefix + juce::String (i);

            if (maker)
            {
                settings.setMakerInt (key, i);
                settings.saveMakerSettings();
            }
            else
            {
                // Saving after each key makes every step read, merge and write the file. If two
                // such steps could overlap, the later write would put back a copy that lacks the
                // other writer's newest key.
                settings.setInt (key, i, true);
            }
        }
    };

    for (bool maker : { false, true })
    {
        SCOPED_TRACE (maker ? "maker-wide file" : "product file");
        std::thread a (writer, "A", maker), b (writer, "B", maker);
        // Both writers must be done before check reads the file, or keys still to come would count
        // as lost.
        a.join();
        b.join();

        torvel::GlobalSettings check;
        const auto* element = maker ? check.reloadMakerSettings() : check.reload();
        EXPECT_EQ (element->getNumAttributes(), 2 * keysPerWriter);

        for (int i = 0; i < keysPerWriter; ++i)
        {
            EXPECT_EQ (element->getIntAttribute ("A" + juce::String (i), -1), i);
            EXPECT_EQ (element->getIntAttribute ("B" + juce::String (i), -1), i);
        }
    }
}

TEST_F (GlobalSettingsTest, FailedWriteReportsFalseAndKeepsTheChangePending)
{
    // A folder where the file should be, with something in it so that nothing may replace it.
    productFile().getChildFile ("keep").create();
    // The folder already stands in the file's place when the store is built, so the first read
    // meets it too and must fall back to the default.
    torvel::GlobalSettings settings;
    EXPECT_EQ (settings.getInt ("TextSize", 3), 3);
    settings.setInt ("TextSize", 1, false);
    EXPECT_FALSE (settings.save());
    EXPECT_TRUE (productFile().isDirectory()) << "the folder is left alone";

    // With the folder gone, the same save() succeeds without a second setInt, which shows that the
    // failed one did not discard the change.
    productFile().deleteRecursively();
    EXPECT_TRUE (settings.save());
    EXPECT_EQ (torvel::GlobalSettings().getInt ("TextSize", 0), 1);
}

TEST_F (GlobalSettingsTest, FolderTree)
{
    torvel::GlobalSettings settings;
    // Two trees are involved: temporary files, news and presets lie under the shared-data folder,
    // the settings files under the configuration folder.
    const auto base = shared().getChildFile ("Quillsound");

    EXPECT_EQ (settings.getBaseFolder(), base);
    EXPECT_EQ (settings.getSettingsFolder(), settingsFolder());
    EXPECT_EQ (settings.getTempFolder(), base.getChildFile ("Temp"));
    EXPECT_EQ (settings.getNewsFolder(), base.getChildFile ("Temp/News"));
    EXPECT_EQ (settings.getSettingsFile(), productFile().getFullPathName());
    EXPECT_EQ (settings.getMakerSettingsFile(), makerFile().getFullPathName());
    EXPECT_EQ (settings.getNotificationFile(),
               base.getChildFile ("Temp/News/Nodewharf.qsn").getFullPathName());

    // Both editions share the settings files; only the presets root differs.
    EXPECT_EQ (settings.getPresetsFolder ("Nodewharf"), base.getChildFile ("Presets/Nodewharf"));
    EXPECT_EQ (settings.getPresetsFolder ("NodewharfFX"), base.getChildFile ("Presets/NodewharfFX"));

    // No line of this test creates these folders; they exist because the getters above make them
    // on being asked.
    for (const auto& folder : { base, settingsFolder(), base.getChildFile ("Temp/News"),
                                base.getChildFile ("Presets/NodewharfFX") })
        EXPECT_TRUE (folder.isDirectory()) << folder.getFullPathName();

    base.getChildFile ("Temp").deleteRecursively();
    EXPECT_TRUE (settings.getNewsFolder().isDirectory()) << "a deleted folder comes back at the next look-up";
}

TEST_F (GlobalSettingsTest, LinkedBaseFolderResolvesToItsTarget)
{
    const auto elsewhere = root.getChildFile ("elsewhere");
    elsewhere.createDirectory();
    shared().createDirectory();
    ASSERT_EQ (symlink (elsewhere.getFullPathName().toRawUTF8(),
                        shared().getChildFile ("Quillsound").getFullPathName().toRawUTF8()),
               0);

    torvel::GlobalSettings settings;
    // juce::File compares path names and does not follow links, so this holds only if the store
    // itself replaced the link by its target. The folders below the base are then built on the
    // resolved path.
    EXPECT_EQ (settings.getBaseFolder(), elsewhere);
    EXPECT_EQ (settings.getTempFolder(), elsewhere.getChildFile ("Temp"));
    EXPECT_TRUE (elsewhere.getChildFile ("Temp").isDirectory());
}

TEST_F (GlobalSettingsTest, UnknownFoldersCreateNothingAndSavesFail)
{
    // SetUp has set the first and third of these. All of them have to go, HOME included, so that
    // no source is left from which a folder could be derived.
    environment.set (torvel::sharedDataFolderVariable, nullptr);
    environment.set (torvel::userDataFolderVariable, nullptr);
    environment.set (torvel::userConfigFolderVariable, nullptr);
    environment.set ("XDG_DATA_HOME", nullptr);
    environment.set ("XDG_CONFIG_HOME", nullptr);
    environment.set ("HOME", nullptr);
    // A precondition: if this path existed before the test, the last loop could not tell whether
    // the store had made it.
    ASSERT_FALSE (juce::File ("/Quillsound").exists());

    torvel::GlobalSettings settings;
    // An empty juce::File is the answer for an unknown folder, and callers have to test for it
    // before they add a child name.
    EXPECT_EQ (settings.getBaseFolder(), juce::File());
    EXPECT_EQ (settings.getTempFolder(), juce::File());
    EXPECT_EQ (settings.getPresetsFolder ("Nodewharf"), juce::File());
    EXPECT_TRUE (settings.getSettingsFile().isEmpty());
    EXPECT_EQ (settings.getInt ("TextSize", 4), 4);
    settings.setInt ("TextSize", 1, false);
    EXPECT_FALSE (settings.save());
    // No result is checked here; the loop below shows that nothing was written.
    settings.saveMakerSettings();

    // These are the paths that come out when a child name is added to an empty folder path, which
    // would put files straight into the root of the file system.
    for (const char* path : { "/Quillsound", "/Temp", "/Presets", "/Nodewharf.qss", "/Quillsound.qss" })
        EXPECT_FALSE (juce::File (path).exists()) << path;
}
