/*
 * Checks the processor's side of the interface: settings, flags, macros, snapshots and on-screen
 * wheels. Settings are written to the product settings file before a processor is built, and read
 * back from it after a setter has run. Some changes are delivered later by the message loop, so
 * tests flush or pump messages before they judge the result, while in offline rendering the block
 * itself applies them. Host notifications are counted by a listener that is taken off again before
 * it is destroyed.
 */
#include "engine/processor/ProcessorFixture.h"
#include "engine/support/TestPatches.h"

#include "catalogue/Kind.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "document/RecordHelpers.h"
#include "support/TestPluginFormat.h"

namespace nodewharf::test
{
namespace
{
/** Makes the processors constructed in its scope believe they run in the standalone program. */
struct StandaloneScope
{
    // JUCE copies this type into a processor as it is constructed, so the scope has to be opened
    // first. The type stays in force for further processors until it is set again.
    StandaloneScope()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    }
    ~StandaloneScope()
    {
        // Without this, processors built by later tests would still take themselves for standalone
        // ones.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    }
};

/** Gives macro `slot` a full-range target on the first module's first parameter. */
void addMacroTarget (PatchDocument& document, int slot)
{
    // The patch needs at least one module, since front() of an empty list is undefined. The slot
    // counts from 0.
    document.edit (
        [slot] (DocumentState& state)
        {
            MacroTarget target;
            target.moduleId = state.patch.modules.front().id;
            target.parameterIndex = 0;
            state.patch.macros[(size_t) slot].targets = { target };
        },
        1, 0);
}
} // namespace

using InterfaceBridgeTest = ProcessorFixture;

TEST_F (InterfaceBridgeTest, AFlagChangeTellsTheHostOnce)
{
    NodewharfAudioProcessor processor;
    HostDisplayCounter host;
    processor.addListener (&host);
    // Delivers whatever construction left pending, so that the count set to 0 on the next line
    // covers only the flag change.
    ASSERT_TRUE (updateDelivered (processor));
    host.nonParameterStateChanges = 0;

    processor.setUiFlag (NodewharfAudioProcessor::macroPanelVisible, true);
    // The same value again changes nothing, and it comes before the message loop has run, so the
    // two calls may cause one notification at most.
    processor.setUiFlag (NodewharfAudioProcessor::macroPanelVisible, true);
    EXPECT_TRUE (pumpMessagesUntil ([&host] { return host.nonParameterStateChanges > 0; }))
        << "the host was never told";
    // A second flush after the first notification, so that a surplus one would be counted before
    // the check.
    ASSERT_TRUE (updateDelivered (processor));
    EXPECT_EQ (host.nonParameterStateChanges, 1);
    // The flags start at 17 and macroPanelVisible adds its bit, 8, which gives 25.
    EXPECT_EQ (processor.getUiFlags(), 17 | 8);

    // Both calls set what is already there, so neither may even ask for an update.
    processor.setCablesLocked (false);
    processor.setMpeZoneSettings (processor.getMpeZoneSettings());
    EXPECT_FALSE (processor.isUpdatePending()) << "an update was asked for";
    ASSERT_TRUE (updateDelivered (processor));
    EXPECT_EQ (host.nonParameterStateChanges, 1) << "nothing changed";
    // The counter is declared after the processor and goes first, so the processor must not be
    // left with a pointer to it.
    processor.removeListener (&host);
}

TEST_F (InterfaceBridgeTest, ReadsTheProductSettingsWithinTheirRanges)
{
    struct Case
    {
        const char* attributes;
        std::function<int (NodewharfAudioProcessor&)> read;
        int expected;
    };
    // A value out of range does not always go to the nearest limit. Render quality 7 reads as 1
    // although 2 is allowed, and 4 feedback connections read as 0 although 3 is allowed, whereas a
    // window size of 4 stops at 1.5. The label names are case-sensitive, and a scale that is not a
    // number reads as 1.
    const Case cases[] = {
        { "RenderQuality=\"7\"", [] (auto& p) { return p.getRenderQuality(); }, 1 },
        { "RenderQuality=\"2\"", [] (auto& p) { return p.getRenderQuality(); }, 2 },
        { "FeedbackConnections=\"4\"", [] (auto& p) { return p.getFeedbackConnections(); }, 0 },
        { "FeedbackConnections=\"3\"", [] (auto& p) { return p.getFeedbackConnections(); }, 3 },
        { "TextSize=\"-3\"", [] (auto& p) { return p.getTextSize(); }, 0 },
        { "ToolboxSize=\"9\"", [] (auto& p) { return p.getToolboxSize(); }, 2 },
        { "AutoPatchOnRemove=\"5\"", [] (auto& p) { return p.getAutoPatchOnRemove(); }, 0 },
        { "PatchLabels=\"hardware\"", [] (auto& p) { return p.getPatchLabelsMode(); }, 2 },
        { "PatchLabels=\"Hardware\"", [] (auto& p) { return p.getPatchLabelsMode(); }, 0 },
        { "WiringSuggestions=\"0\"", [] (auto& p) { return p.getWiringSuggestions() ? 1 : 0; }, 0 },
        { "", [] (auto& p) { return p.getWiringSuggestions() ? 1 : 0; }, 1 },
        { "MIDIchannel=\"9\"", [] (auto& p) { return p.getMidiChannel(); }, 9 },
        { "WindowSize=\"4\"", [] (auto& p) { return (int) (p.getWindowScale() * 100); }, 150 },
        { "WindowSize=\"nan\"", [] (auto& p) { return (int) (p.getWindowScale() * 100); }, 100 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        // Has to come before the processor, which takes its settings from the file when it is
        // built.
        writeProductSettings (c.attributes);
        NodewharfAudioProcessor processor;
        EXPECT_EQ (c.read (processor), c.expected);
    }
}

TEST_F (InterfaceBridgeTest, TheStandaloneTempoIsClampedAndSavedAfterTheLastChange)
{
    // Has to be alive while the processors below are constructed, as a plug-in ignores the stored
    // tempo.
    const StandaloneScope standalone;
    struct Case
    {
        const char* attributes;
        double expected;
    };
    // A tempo above the range is lowered to 300, while 0 and a missing key count as no tempo and
    // return the caller's fallback of -1.
    const Case cases[] = {
        { "StandaloneBPM=\"400\"", 300.0 },
        { "StandaloneBPM=\"0\"", -1.0 },
        { "", -1.0 },
        { "StandaloneBPM=\"140\"", 140.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        writeProductSettings (c.attributes);
        NodewharfAudioProcessor processor;
        EXPECT_EQ (processor.getStandaloneTempo (-1.0), c.expected);
    }

    writeProductSettings ("");
    NodewharfAudioProcessor processor;
    // Five changes in a row, as from a dragged control. Only the last should be saved, and it lies
    // below the range on purpose.
    for (const double bpm : { 100.0, 110.0, 120.0, 130.0, 10.0 })
        processor.setStandaloneTempo (bpm);
    // No messages have been pumped since the changes, so nothing may be in the file yet.
    EXPECT_EQ (productSetting ("StandaloneBPM"), "") << "not before 500 ms have passed";
    EXPECT_TRUE (pumpMessagesUntil ([this] { return productSetting ("StandaloneBPM").isNotEmpty(); }));
    // The 10 set last is raised to the lower limit of 20; a result of 100 would mean that the
    // first change was the one saved.
    EXPECT_EQ (productSetting ("StandaloneBPM").getDoubleValue(), 20.0);
}

TEST_F (InterfaceBridgeTest, APluginIgnoresTheStandaloneTempo)
{
    // The same 140 that the standalone test reads back, so here it is only the kind of program
    // that makes the difference.
    writeProductSettings ("StandaloneBPM=\"140\"");
    NodewharfAudioProcessor processor;
    EXPECT_EQ (processor.getStandaloneTempo (-1.0), -1.0);
}

TEST_F (InterfaceBridgeTest, WritersSetOnlyTheirOwnKeys)
{
    NodewharfAudioProcessor processor;
    // Another instance changes the text size after this one has read its settings.
    writeProductSettings ("TextSize=\"2\" RenderQuality=\"1\"");
    processor.setMidiChannel (4);
    // Out of range on purpose, as is the scale of 0.5 below: the file gets the limits 2 and 0.65,
    // not the raw values.
    processor.setToolboxSize (5);
    processor.setRenderQuality (0);
    processor.setWindowScale (0.5);
    // This instance had read its settings before the file changed. Writing all of its settings
    // back would have undone the other instance's text size.
    EXPECT_EQ (productSetting ("TextSize"), "2");
    EXPECT_EQ (productSetting ("MIDIchannel"), "4");
    EXPECT_EQ (productSetting ("ToolboxSize"), "2");
    EXPECT_EQ (productSetting ("RenderQuality"), "0");
    EXPECT_EQ (productSetting ("WindowSize").getDoubleValue(), 0.65);
    EXPECT_EQ (productSetting ("HostedWindowWidth"), "0") << "a plug-in forgets its editor size";

    processor.setHostedWindowSize (800, 600);
    EXPECT_EQ (processor.getHostedWindowSize(), std::make_pair (800, 600));
    EXPECT_EQ (productSetting ("HostedWindowHeight"), "600");

    // After this the text size does belong to this instance, and saving it replaces the other
    // one's 2.
    processor.setTextSize (1);
    processor.saveMidiChannelAndTextSize();
    EXPECT_EQ (productSetting ("TextSize"), "1");
}

TEST_F (InterfaceBridgeTest, MpeResponseControllersThatCannotBeAssignedReadAsNone)
{
    writeProductSettings ("MpeStrikeCC=\"64\" MpeLiftCC=\"75\" MpeSensitivity2=\"250\"");
    torvel::GlobalSettings settings;
    // These settings belong to the process and not to one processor, so they are kept and put back
    // at the end.
    const auto before = NodewharfAudioProcessor::getMpeResponseSettings();
    NodewharfAudioProcessor::readMpeResponseSettings (settings);
    const auto read = NodewharfAudioProcessor::getMpeResponseSettings();
    EXPECT_EQ (read.strikeCc, -1) << "64 is the sustain pedal";
    EXPECT_EQ (read.liftCc, 75);
    // 250 is lowered to the limit of 200.
    EXPECT_EQ (read.sensitivities[2], 200);

    NodewharfAudioProcessor processor;
    // Saving writes the corrected values, so the file no longer holds the controller 64 or the 250
    // that it started with.
    processor.saveMpeResponseSettings();
    EXPECT_EQ (productSetting ("MpeStrikeCC"), "-1");
    EXPECT_EQ (productSetting ("MpeSensitivity2"), "200");
    NodewharfAudioProcessor::setMpeResponseSettings (before);
}

TEST_F (InterfaceBridgeTest, AHostMacroValueReachesTheDocumentAtTheNextUpdate)
{
    NodewharfAudioProcessor processor;
    addMacroTarget (processor.getDocument(), 5);
    // Clears the updates caused by the edit, so that the undo state is read when nothing is
    // pending.
    ASSERT_TRUE (updateDelivered (processor));
    const auto undoable = processor.getDocument().canUndo();

    processor.getMacroParameter (5).setValue (0.6f);
    // The parameter only keeps the host's value for now. The document must not change before the
    // message loop has run.
    EXPECT_NE (processor.getDocument().copyState().patch.macros[5].value, 0.6f);
    pumpMessagesUntil ([&] { return processor.getDocument().copyState().patch.macros[5].value == 0.6f; });
    // The result of the pump is not used; if it runs out of time, this check fails and shows the
    // value that was found instead.
    EXPECT_EQ (processor.getDocument().copyState().patch.macros[5].value, 0.6f);
    // Applying the value also consumes it, so the next update cannot apply it a second time.
    EXPECT_EQ (processor.getMacroParameter (5).takePendingValue(), std::nullopt);
    EXPECT_EQ (processor.getDocument().canUndo(), undoable) << "host automation leaves no undo step";
}

TEST_F (InterfaceBridgeTest, AnOfflineBlockAppliesHostMacroValuesAtOnce)
{
    NodewharfAudioProcessor processor;
    addMacroTarget (processor.getDocument(), 1);
    // Offline mode is what this test is about: no messages are pumped, so the block itself has to
    // bring the value into the document.
    processor.setNonRealtime (true);
    processor.prepareToPlay (48000.0, 64);
    processor.getMacroParameter (1).setValue (0.25f);
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getDocument().copyState().patch.macros[1].value, 0.25f);
}

TEST_F (InterfaceBridgeTest, TheInterfaceMovesAMacroAndTellsTheHost)
{
    NodewharfAudioProcessor processor;
    addMacroTarget (processor.getDocument(), 3);
    HostDisplayCounter host;
    processor.addListener (&host);
    // 1.4 is limited to 1.0, and the document, the parameter and the host must all get the limited
    // value.
    processor.setMacroValue (3, 1.4);
    EXPECT_EQ (processor.getDocument().copyState().patch.macros[3].value, 1.0f);
    EXPECT_EQ (processor.getMacroParameter (3).getValue(), 1.0f);
    // An ASSERT, because back() of an empty list is undefined.
    ASSERT_FALSE (host.parameterChanges.empty());
    // Macros count from 0 but follow Bypass in the host's list, so macro 3 is parameter 4.
    EXPECT_EQ (host.parameterChanges.back(), std::make_pair (4, 1.0f)) << "Bypass is parameter 0";
    processor.removeListener (&host);
}

TEST_F (InterfaceBridgeTest, ASnapshotSwitchsRecallForAnOldGenerationIsDropped)
{
    NodewharfAudioProcessor processor;
    auto& document = processor.getDocument();
    document.edit (
        [] (DocumentState& state)
        {
            ModuleRecord module;
            module.kind = kind::snapshotSwitch;
            module.id = 500;
            // The record is built by hand, so each parameter is given the default of its
            // descriptor.
            for (size_t i = 0; i < getModuleDescriptor (module)->parameters.size(); ++i)
                module.values[i] = getModuleDescriptor (module)->parameters[i].defaultValue;
            state.patch.modules.push_back (module);
        },
        1, 0);
    document.storeSnapshot (0, "A");
    document.storeSnapshot (1, "B");
    // Storing a snapshot also makes it the current one, so B in slot 1 is current before the
    // requests begin.
    ASSERT_EQ (document.getSnapshotSummaries().currentSnapshot, 1);
    // The token is dereferenced without a check, which relies on module 500 having been added
    // above.
    const SnapshotSwitchSource request { 500, *document.getModuleToken (500), 0 };

    // One generation behind the document, so the recall must be dropped. It is tried before the
    // valid request, since otherwise snapshot 0 would already be current and a drop could not be
    // told from a recall.
    processor.applySnapshotRequest (0, document.getGeneration() - 1, request);
    EXPECT_EQ (document.getSnapshotSummaries().currentSnapshot, 1);
    processor.applySnapshotRequest (0, document.getGeneration(), request);
    EXPECT_EQ (document.getSnapshotSummaries().currentSnapshot, 0);

    // The snapshot panel names no switch (module id 0).
    processor.applySnapshotRequest (1, document.getGeneration(), {});
    EXPECT_EQ (document.getSnapshotSummaries().currentSnapshot, 1);
}

TEST_F (InterfaceBridgeTest, ASnapshotSwitchRecallsAStoredSnapshotWhenTriggeredAndWhenSelectCrossesAStep)
{
    // Snapshots A (a marker constant at 0.25) and B (0.75), A recalled last. MIDI In's gate, low until a
    // key is struck, feeds the switch's second trigger, or its SELECT, which then moves from A's entry onto
    // B's: either way B comes back when the key goes down, and not before.
    struct RecallCase
    {
        const char* what;
        int port;
    };
    const RecallCase cases[] = {
        { "a rising trigger", snapshotSwitchModule::triggerInput (1) },
        { "SELECT crossing onto the second entry", snapshotSwitchModule::select },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        NodewharfAudioProcessor processor;
        auto& document = processor.getDocument();
        TestPatch patch;
        const auto midi = patch.add (kind::midi);
        const auto marker = patch.add (kind::signalMath);
        const auto snapshots = patch.add (kind::snapshotSwitch);
        // Only the input port differs between the two cases; the same gate serves as trigger and
        // as SELECT value.
        patch.connect (midi, midiInModule::gate, snapshots, c.port);
        document.edit ([&] (DocumentState& state) { state.patch = patch.patch; }, 1, 0);
        const auto setMarker = [&] (float value)
        {
            document.edit (
                [&] (DocumentState& state)
                { findModuleById (state.patch, marker)->values[signalMathModule::constant] = value; },
                1, 0);
        };
        // B is stored before A, so that A is current and the marker stands at 0.25 when the blocks
        // begin.
        setMarker (0.75f);
        document.storeSnapshot (1, "B");
        setMarker (0.25f);
        document.storeSnapshot (0, "A");
        ASSERT_EQ (document.getSnapshotSummaries().currentSnapshot, 0);

        // Offline, the processor recalls a requested snapshot within the block that asks for it.
        processor.setNonRealtime (true);
        processor.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (
            juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), 256);
        const auto playBlock = [&] (const juce::MidiBuffer& events)
        {
            buffer.clear();
            // processBlock changes the MIDI buffer it is given, so it gets a copy and the caller's
            // events stay intact.
            auto copy = events;
            processor.processBlock (buffer, copy);
        };
        // Eight blocks with the gate low, to show that starting up does not count as a trigger or
        // as a crossing.
        for (int block = 0; block < 8; ++block)
            playBlock ({});
        EXPECT_EQ (document.getSnapshotSummaries().currentSnapshot, 0) << "nothing asked for B yet";

        juce::MidiBuffer key;
        // Sample 100 lies inside the block, so the gate rises partway through and not at its edge.
        key.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 100);
        playBlock (key);
        // A few blocks more, so that a request raised in the block with the key can still be
        // carried out.
        for (int block = 0; block < 4; ++block)
            playBlock ({});
        EXPECT_EQ (document.getSnapshotSummaries().currentSnapshot, 1);
        // The marker's value shows that the contents of B came back, and not only its number.
        EXPECT_EQ (findModuleById (document.copyState().patch, marker)->values[signalMathModule::constant],
                   0.75f);
        processor.releaseResources();
    }
}

TEST_F (InterfaceBridgeTest, TheOnScreenWheelsReachTheDisplay)
{
    NodewharfAudioProcessor processor;
    auto& exchange = processor.getDisplayExchange();
    processor.setWheelValue (true, 127);
    // The same position again is no movement, so it must not raise the change count to 2.
    processor.setWheelValue (true, 127);
    EXPECT_EQ (exchange.modWheel.load(), 1.0f);
    EXPECT_EQ (exchange.modWheelChanges.load(), 1);
    // The flag picks the wheel, true for modulation and false for pitch. The pitch wheel's lowest
    // position is -1, where the modulation wheel's would be 0.
    processor.setWheelValue (false, 0);
    EXPECT_EQ (exchange.pitchWheel.load(), -1.0f);
}
} // namespace nodewharf::test
