#include "presets/PresetBrowserRig.h"

using nodewharf::test::pumpMessagesUntil;
using Rig = nodewharf::test::PresetBrowserRig<>;

namespace
{
/** An archive of `count` presets in one top folder `bank`, made outside the rig's tree. */
juce::File writeBankArchive (const nodewharf::test::PresetTree& source, const juce::String& bank, int count)
{
    std::vector<torvel::ArchiveItem> items;
    for (int i = 0; i < count; ++i)
    {
        const auto name = bank + "/P" + juce::String (i) + ".qsp";
        items.push_back ({ source.write (name), name });
    }
    const auto archive = source.base.getChildFile (bank + ".zip");
    int written = 0;
    EXPECT_EQ (torvel::writePresetArchive (items, archive, written), "");
    return archive;
}
} // namespace

// An archive of many presets writes a file each: the import runs off the message thread, says how far it is
// where its result then shows, and lets no second import start meanwhile.
TEST (PresetBrowserImport, AnArchiveImportsInTheBackgroundAndEndsWithItsCount)
{
    Rig rig;
    rig.scan();
    const nodewharf::test::PresetTree source;
    rig.chooserAnswer = writeBankArchive (source, "Bulk", 40);
    auto* importButton = rig.browser.findButton ("Import presets");
    ASSERT_NE (importButton, nullptr);

    rig.browser.chooseImportArchive();
    EXPECT_TRUE (rig.browser.isImporting());
    EXPECT_TRUE (rig.browser.getStatusText().startsWith ("Importing")) << rig.browser.getStatusText();
    EXPECT_FALSE (importButton->isEnabled());
    rig.browser.chooseImportArchive();
    EXPECT_EQ (rig.choosers.size(), 1) << "no second import while one runs";

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! rig.browser.isImporting(); }));
    EXPECT_TRUE (importButton->isEnabled());
    // The outcome stays over the rescan the import started, until the person changes what the lists show.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! rig.browser.isScanning(); }));
    EXPECT_EQ (rig.browser.getStatusText(), "Imported 40 presets");
    EXPECT_EQ (rig.browser.getFilter().bank, "Bulk");
    rig.browser.setSearchText ("P1");
    EXPECT_FALSE (rig.browser.getStatusText().startsWith ("Imported")) << "the count of what the lists show";
    EXPECT_EQ (rig.tree.root.getChildFile ("Bulk").getNumberOfChildFiles (juce::File::findFiles), 40);
    EXPECT_TRUE (rig.messages.isEmpty()) << rig.messages.joinIntoString ("\n");
}

// A browser that goes while its import runs stops it and waits for its thread: the bank is then either whole
// or not there, and nothing of the import is left beside it.
TEST (PresetBrowserImport, ABrowserThatGoesStopsItsImportAndWaitsForIt)
{
    const nodewharf::test::PresetTree source, target;
    const auto archive = writeBankArchive (source, "Bulk", 200);
    {
        Rig rig;
        rig.browser.setLocations ({ { target.root.getFullPathName(), {}, "Factory", false, true } });
        rig.chooserAnswer = archive;
        rig.browser.chooseImportArchive();
        ASSERT_TRUE (rig.browser.isImporting());
    }
    const auto bank = target.root.getChildFile ("Bulk");
    EXPECT_TRUE (! bank.exists() || bank.getNumberOfChildFiles (juce::File::findFiles) == 200);
    EXPECT_EQ (target.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".torvel-*"), 0);
}
