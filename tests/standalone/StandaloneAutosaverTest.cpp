/*
 * Exercises when the autosaver writes a processor's state into a `juce::PropertiesFile`, and what
 * its result reports about the disk. The fixture saves once before each test body, and the tests
 * then plant a marker under the state key: a marker that outlives a save means the state was
 * judged unchanged. Steps within one test share the processor, the settings and the autosaver, so
 * each step starts from what the last one left. The last two tests do without the fixture.
 */
#include "standalone/StandaloneAutosaver.h"

#include "catalogue/Kind.h"
#include "document/PatchTestHelpers.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "hosting/HostedPlugin.h"
#include "support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nodewharf;

namespace
{
constexpr auto stale = "stale";

/** A processor and a settings file of its own. A save is seen as "filterState" no longer holding `stale`. */
class AutosaverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.createDirectory();
        // Takes the baseline that later unforced saves are compared with. The first "nothing
        // written" check in the loop over the cases depends on it.
        ASSERT_TRUE (autosaver.saveIfChanged (processor, settings, false));
    }

    /** Marks the stored state stale, then saves unforced; true when the state was written again. */
    bool nextTickWrites()
    {
        // Overwriting the value instead of removing it keeps the key present, because a missing
        // key alone is enough to make the autosaver write.
        settings.setValue (StandaloneAutosaver::stateKey, stale);
        EXPECT_TRUE (autosaver.saveIfChanged (processor, settings, false));
        // The result of the save is true whether or not the state was written, so only the stored
        // value tells the two apart.
        return settings.getValue (StandaloneAutosaver::stateKey) != stale;
    }

    // Declared first so it goes last: the settings save once more as they go.
    const juce::TemporaryFile temporaryFolder { "autosave" };
    const juce::File folder = temporaryFolder.getFile();
    juce::PropertiesFile settings { folder.getChildFile ("Nodewharf.settings"), {} };
    NodewharfAudioProcessor processor;
    StandaloneAutosaver autosaver;
};

TEST_F (AutosaverTest, EveryFingerprintedChangeIsWrittenAndNothingElse)
{
    auto& document = processor.getDocument();
    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    // The order matters: the undo needs the patch edit before it, and the redo needs that undo.
    const Case cases[] = {
        { "a patch edit",
          [&] {
              document.edit ([] (DocumentState& state) { addModule (state.patch, kind::oscillator, 900); }, 1,
                             0);
          } },
        { "an undo", [&] { document.undo(); } },
        { "a redo", [&] { document.redo(); } },
        { "a pan of the canvas", [&] { document.setView (40.0f, 0.0f, 1.0f, false); } },
        { "a preset change", [&] { processor.setCurrentPresetPath ("/presets/Pad.qsp"); } },
        { "the mark of unsaved changes",
          [&] { processor.setPresetModified (! processor.isPresetModified()); } },
        { "Bypass",
          [&]
          {
              auto& bypass = processor.getBypassParameter();
              // Mirrors the normalised value, so 0 becomes 1 and 1 becomes 0, and the change is
              // real whichever way the parameter started.
              bypass.setValueNotifyingHost (1.0f - bypass.getValue());
          } },
        { "an interface flag",
          [&]
          {
              processor.setUiFlag (EditorPort::keyboardVisible,
                                   ! (processor.getUiFlags() & EditorPort::keyboardVisible));
          } },
        { "CablesLocked", [&] { processor.setCablesLocked (true); } },
        { "SignalFlowEnabled", [&] { processor.setSignalFlowEnabled (! processor.isSignalFlowEnabled()); } },
        { "SidechainFromMain", [&] { processor.setSidechainFromMain (true); } },
        { "MtsEspLocked", [&] { document.setMtsEspLocked (true); } },
        { "the MPE zones",
          [&]
          {
              auto zones = processor.getMpeZoneSettings();
              zones.enabled = ! zones.enabled;
              processor.setMpeZoneSettings (zones);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A tick ahead of the change must leave the marker alone. From the second case on, this
        // also shows that the previous change was taken in by a single save.
        EXPECT_FALSE (nextTickWrites());
        c.change();
        EXPECT_TRUE (nextTickWrites());
    }
}

TEST_F (AutosaverTest, AHostedPluginsOwnChangeIsWritten)
{
    const auto plugin = std::make_shared<HostedPlugin> (juce::PluginDescription {});
    processor.getDocument().edit (
        [&] (DocumentState& state) { addModule (state.patch, kind::host, 901).hostedPlugin = plugin; }, 1, 0);
    // This write accounts for adding the module, so the next one can only come from the plugin's
    // own notification.
    EXPECT_TRUE (nextTickWrites());

    juce::AudioProcessorListener::ChangeDetails details;
    plugin->audioProcessorChanged (nullptr, details.withNonParameterStateChanged (true));
    EXPECT_TRUE (nextTickWrites());
    // One notification is good for one write; it must not keep the state looking changed.
    EXPECT_FALSE (nextTickWrites());
}

TEST_F (AutosaverTest, AMissingKeyOrAForcedSaveWritesAnUnchangedState)
{
    settings.removeValue (StandaloneAutosaver::stateKey);
    EXPECT_TRUE (autosaver.saveIfChanged (processor, settings, false));
    EXPECT_TRUE (settings.containsKey (StandaloneAutosaver::stateKey));

    settings.setValue (StandaloneAutosaver::stateKey, stale);
    EXPECT_TRUE (autosaver.saveIfChanged (processor, settings, true));
    EXPECT_NE (settings.getValue (StandaloneAutosaver::stateKey), stale);

    // What the state holds reaches the file on disk.
    juce::PropertiesFile reread (settings.getFile(), {});
    juce::MemoryBlock state;
    // The marker is no base64 text of a `MemoryBlock`, so decoding also proves that it was
    // replaced on disk. An encoded empty block would decode too, hence the size check.
    EXPECT_TRUE (state.fromBase64Encoding (reread.getValue (StandaloneAutosaver::stateKey)));
    EXPECT_GT (state.getSize(), 0u);
}

TEST_F (AutosaverTest, AFullDiskKeepsTheFileAsItWasAndOtherSettingsAreSavedToo)
{
    const auto file = settings.getFile();
    const auto before = file.loadFileAsString();
    ASSERT_TRUE (before.contains (StandaloneAutosaver::stateKey));
    // Eight more modules make the new state outgrow the old file, whose present size becomes the
    // limit below.
    for (int i = 0; i < 8; ++i)
        processor.getDocument().edit (
            [i] (DocumentState& state) { addModule (state.patch, kind::oscillator, 900 + i); }, 1, 0);
    {
        const nodewharf::test::ScopedFileSizeLimit full ((rlim_t) file.getSize());
        EXPECT_FALSE (autosaver.saveIfChanged (processor, settings, false));
    }
    EXPECT_EQ (file.loadFileAsString(), before);
    // No edit lies between the failed save and this one, so a failure must leave the change
    // pending.
    EXPECT_TRUE (autosaver.saveIfChanged (processor, settings, false));
    EXPECT_NE (file.loadFileAsString(), before);

    // A setting beside the state, such as the window's place, reaches the file with an unchanged state.
    settings.setValue ("windowX", 123);
    EXPECT_TRUE (autosaver.saveIfChanged (processor, settings, false));
    EXPECT_EQ (juce::PropertiesFile (file, {}).getIntValue ("windowX"), 123);
    EXPECT_FALSE (settings.needsToBeSaved());
}

TEST_F (AutosaverTest, ZoneWordsThatClampAlikeFingerprintAlike)
{
    auto zones = processor.getMpeZoneSettings();
    zones.lowerNoteBend = 96;
    processor.setMpeZoneSettings (zones);
    EXPECT_TRUE (nextTickWrites());
    // 96 and 500 end as the same bend after clamping, so the second call changes nothing that
    // would be saved.
    zones.lowerNoteBend = 500;
    processor.setMpeZoneSettings (zones);
    EXPECT_FALSE (nextTickWrites());
}

TEST (AutosaveFingerprint, ANanBypassNeverEqualsItself)
{
    AutosaveFingerprint a;
    // NaN compares unequal even to itself, so a fingerprint holding one reads as changed at every
    // comparison.
    a.bypass = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE (a, a);
    AutosaveFingerprint b, c;
    EXPECT_EQ (b, c);
    c.presetName = "x";
    EXPECT_NE (b, c);
}

TEST (StandaloneAutosaver, AFailedWriteReportsAndTriesAgain)
{
    NodewharfAudioProcessor processor;
    // The settings file's folder is a plain file, so every save fails.
    const juce::TemporaryFile temporaryBlocker { "blocker" };
    const auto blocker = temporaryBlocker.getFile();
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    juce::PropertiesFile settings (blocker.getChildFile ("Nodewharf.settings"), {});
    StandaloneAutosaver autosaver;

    EXPECT_FALSE (autosaver.saveIfChanged (processor, settings, false));
    // The state stays in memory, and the next tick tries again although nothing changed.
    EXPECT_TRUE (settings.containsKey (StandaloneAutosaver::stateKey));
    settings.setValue (StandaloneAutosaver::stateKey, stale);
    EXPECT_FALSE (autosaver.saveIfChanged (processor, settings, false));
    // The marker is gone although the save failed again: the failed attempt did not count the
    // state as saved, so it was encoded anew.
    EXPECT_NE (settings.getValue (StandaloneAutosaver::stateKey), stale);
}
} // namespace
