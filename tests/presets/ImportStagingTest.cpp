#include "presets/ImportStaging.h"

#include "presets/PresetArchives.h"
#include "presets/PresetBrowserRig.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using nodewharf::test::listTree;
using nodewharf::test::PresetTree;
using nodewharf::test::pumpMessagesUntil;
using namespace torvel;

namespace
{
/** Whether a process holds the lock on `folder` that a running import holds on its staging folder. */
bool isHeldElsewhere (const juce::File& folder)
{
    const auto descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const auto held = ::flock (descriptor, LOCK_SH | LOCK_NB) != 0;
    ::close (descriptor);
    return held;
}

/** A staging folder with a preset inside, as an import leaves it midway. */
juce::File makeStaging (const juce::File& root, const juce::String& bank)
{
    const auto staging = root.getChildFile (".torvel-" + bank + ".importing");
    staging.getChildFile ("Pads").createDirectory();
    staging.getChildFile ("Pads/Half.qsp").replaceWithText ("<Nodewharf/>");
    return staging;
}

/** Another program importing into `staging`: a process of its own holds the folder's lock while it lives. */
struct RunningImport
{
    explicit RunningImport (const juce::File& staging)
    {
        // flock holds the lock itself (-o keeps it from its command); each dies with its parent.
        started = process.start (juce::StringArray { "setpriv", "--pdeathsig", "KILL", "flock", "-o",
                                                     staging.getFullPathName(), "setpriv", "--pdeathsig",
                                                     "KILL", "sleep", "600" },
                                 0)
                  && pumpMessagesUntil ([&staging] { return isHeldElsewhere (staging); }, 20000);
    }
    ~RunningImport() { end(); }

    void end()
    {
        process.kill();
        process.waitForProcessToFinish (5000);
    }

    juce::ChildProcess process;
    bool started = false;
};

juce::StringArray stagingNames (const juce::File& root)
{
    juce::StringArray names;
    for (const auto& entry :
         juce::RangedDirectoryIterator (root, false, ".torvel-*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}

juce::File writeArchive (const PresetTree& source, const juce::String& bank)
{
    const auto file = source.write ("Lead.qsp");
    const auto archive = source.base.getChildFile (bank + ".zip");
    int written = 0;
    EXPECT_EQ (writePresetArchive ({ { file, bank + "/Leads/Lead.qsp" } }, archive, written), "");
    return archive;
}
} // namespace

// A program killed while it imported leaves its staging folder; the next import removes it and takes the
// bank's own staging name, while the staging folder of an import that still runs elsewhere stays.
TEST (ImportStaging, AnImportRemovesWhatDeadImportsLeftAndKeepsWhatRunningOnesHold)
{
    const PresetTree source, tree;
    for (const auto* bank : { "Mine", "Other" })
        makeStaging (tree.root, bank);
    const auto busy = makeStaging (tree.root, "Busy");
    RunningImport running (busy);
    ASSERT_TRUE (running.started) << "flock from util-linux is needed";

    const auto archive = writeArchive (source, "Mine");
    const auto plan = prepareImportPlan (archive, tree.root);
    ASSERT_TRUE (plan.isValid()) << plan.error;
    juce::StringArray whileImporting;
    PresetImportProgress progress;
    progress.report = [&] (int, int) { whileImporting = stagingNames (tree.root); };
    int imported = 0;
    bool replaced = false;
    ASSERT_EQ (importPresetArchive (archive, plan, false, imported, replaced, progress), "");

    EXPECT_EQ (whileImporting.joinIntoString (" "), ".torvel-Busy.importing .torvel-Mine.importing");
    EXPECT_EQ (listTree (tree.root.getChildFile ("Mine")).size(), 2) << "the archive's preset only";
    EXPECT_TRUE (tree.root.getChildFile ("Mine/Leads/Lead.qsp").existsAsFile());
    EXPECT_EQ (stagingNames (tree.root).joinIntoString (" "), ".torvel-Busy.importing");
    EXPECT_TRUE (busy.getChildFile ("Pads/Half.qsp").existsAsFile());

    // Its program ended: nothing holds it any more.
    running.end();
    removeAbandonedStaging (tree.root);
    EXPECT_EQ (stagingNames (tree.root).joinIntoString (" "), "");
}

// At start the browser clears its import root of what dead imports left, without waiting for an import.
TEST (ImportStaging, ABrowserRemovesWhatDeadImportsLeftInItsRootWhenItStarts)
{
    const PresetTree tree;
    const auto dead = makeStaging (tree.root, "Mine");
    const auto busy = makeStaging (tree.root, "Busy");
    RunningImport running (busy);
    ASSERT_TRUE (running.started) << "flock from util-linux is needed";

    nodewharf::test::PresetBrowserRig<> rig;
    rig.browser.setLocations ({ { tree.root.getFullPathName(), {}, "Factory", false, true } });
    EXPECT_TRUE (pumpMessagesUntil ([&dead] { return ! dead.exists(); }, 20000));
    EXPECT_TRUE (busy.getChildFile ("Pads/Half.qsp").existsAsFile());
}
