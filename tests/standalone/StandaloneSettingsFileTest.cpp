#include "standalone/StandaloneSettingsFile.h"

#include "framework/platform/SpecialFolders.h"
#include "standalone/NodewharfStandaloneApp.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace nodewharf;

namespace
{
// `levels` elements nested in one another, as text.
juce::String nested (int levels)
{
    return juce::String::repeatedString ("<a>", levels) + juce::String::repeatedString ("</a>", levels);
}

// A settings file as JUCE's settings class writes it, holding one value given as it is stored.
juce::String settingsWith (const juce::String& name, const juce::String& storedValue)
{
    juce::XmlElement root ("PROPERTIES");
    auto* value = root.createNewChildElement ("VALUE");
    value->setAttribute ("name", name);
    value->setAttribute ("val", storedValue);
    return root.toString();
}
} // namespace

// The program's own settings file is read by JUCE's settings class, unchecked and first as a compressed
// binary file: a FIFO would block the start, a device never end, a compressed file expand without bound and
// a text nested 300,000 levels deep overflow the parser's stack, in the file or in a value that JUCE parses
// as XML when it reads or saves it. Each is kept aside, and the program starts with the defaults.
TEST (StandaloneSettingsFile, WhatIsNoSettingsFileIsKeptAsideBeforeJuceReadsIt)
{
    const juce::TemporaryFile folderName;
    const auto config = folderName.getFile();
    ScopedEnvironment environment;
    environment.set (torvel::userConfigFolderVariable, config.getFullPathName().toRawUTF8());
    const auto options = NodewharfStandaloneApp::settingsOptions();
    const auto file = options.getDefaultFile();
    ASSERT_TRUE (file.isAChildOf (config));

    using Make = std::function<void()>;
    const struct
    {
        const char* what;
        Make make;
        bool keptAside;
    } cases[] = {
        { "settings as the program writes them",
          [&] { ASSERT_TRUE (file.replaceWithText (settingsWith ("x", "1"))); }, false },
        { "named pipe", [&] { ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0); }, true },
        { "link to a device",
          [&] { ASSERT_EQ (symlink ("/dev/zero", file.getFullPathName().toRawUTF8()), 0); }, true },
        { "compressed settings",
          [&]
          {
              auto compressed = options;
              compressed.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
              juce::PropertiesFile binary (file, compressed);
              binary.setValue ("x", 1);
              ASSERT_TRUE (binary.save());
          },
          true },
        { "file past the size bound",
          [&]
          {
              juce::FileOutputStream out (file);
              ASSERT_TRUE (out.openedOk() && out.setPosition (maxStandaloneSettingsBytes));
              out.writeByte ('<');
          },
          true },
        { "nested 300,000 levels deep", [&] { ASSERT_TRUE (file.replaceWithText (nested (300000))); }, true },
        { "a value nested 300,000 levels deep",
          [&] { ASSERT_TRUE (file.replaceWithText (settingsWith ("audioSetup", nested (300000)))); }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        file.getParentDirectory().deleteRecursively();
        file.getParentDirectory().createDirectory();
        c.make();

        keepUnreadableSettingsFileAside (file);
        const auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
        struct stat kept;
        EXPECT_EQ (lstat (aside.getFullPathName().toRawUTF8(), &kept) == 0, c.keptAside);
        // What JUCE's settings class then reads.
        juce::PropertiesFile settings (options);
        EXPECT_EQ (settings.getAllProperties().size(), c.keptAside ? 0 : 1);
    }
}
