/*
 * Checks that what the editor does through its EditorPort interface lands in the processor behind
 * it. The tests call the port and then look for the result on the other side: in the processor,
 * the settings file, the engine's mailboxes or the modules of its latest graph. Gestures carry a
 * module id and mostly an instance token, and the module gestures tried with a wrong token are
 * refused.
 */
#include "engine/processor/ProcessorFixture.h"

#include "editor/NodewharfAudioProcessorEditor.h"
#include "engine/graph/ControlMailbox.h"
#include "engine/runtime/ModuleRuntime.h"
#include "engine/support/EngineProbe.h"
#include "engine/support/TestPatches.h"

#include <cstring>

namespace nodewharf::test
{
namespace
{
uint32_t bitsOf (float x)
{
    // Copying the bytes is the defined way to read a float's bits; a pointer cast would break the
    // aliasing rules. The seek mailbox carries its position this way, so 0.5f is expected as
    // 0x3F000000.
    uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}
} // namespace

using EditorPortTest = ProcessorFixture;

TEST_F (EditorPortTest, ReachesTheProcessorsOwnParts)
{
    NodewharfAudioProcessor processor;
    EditorPort& port = processor;

    // Addresses are compared, not values, so a port that handed out a copy or a second object
    // would fail.
    EXPECT_EQ (&port.getDocument(), &processor.getDocument());
    EXPECT_EQ (&port.getMidiControl(), &processor.getMidiControl());
    EXPECT_EQ (&port.getDisplayExchange(), &processor.getDisplayExchange());
    EXPECT_EQ (&port.getKeyboardState(), &processor.getKeyboardState());
    EXPECT_EQ (&port.getProcessorLock(), &processor.processorLock);
    EXPECT_EQ (&port.getSettings(), &processor.settings);
    EXPECT_EQ (&port.getBypassParameter(), &processor.getBypassParameter());
    for (const int macro : { 0, 63 })
        EXPECT_EQ (&port.getMacroParameter (macro), &processor.getMacroParameter (macro));

    // The settings the port writes are the processor's, in its settings file.
    port.setWindowScale (1.25);
    EXPECT_EQ (processor.getWindowScale(), 1.25);
    // 1.25 has an exact binary form, so both the number and its text can be compared without a
    // tolerance.
    EXPECT_EQ (productSetting ("WindowSize"), "1.25");
    port.setWiringSuggestions (false);
    EXPECT_FALSE (processor.getWiringSuggestions());
    // The fallback of 1 differs from the expected 0, so a key that was never written cannot pass.
    EXPECT_EQ (port.getSettings().getInt ("WiringSuggestions", 1), 0);

    // So are the flags, the zones and the tuning source the engine plays with.
    port.setUiFlag (EditorPort::macroPanelVisible, true);
    // Masked, because other flags may be set as well.
    EXPECT_EQ (processor.getUiFlags() & EditorPort::macroPanelVisible, EditorPort::macroPanelVisible);
    auto zones = port.getMpeZoneSettings();
    zones.enabled = true;
    port.setMpeZoneSettings (zones);
    // The engine holds the zones packed into a single atomic word, so the expected value is packed
    // in the same way.
    EXPECT_EQ (processor.getEngine().mpeWord.load(), MpeZoneSettings::pack (zones));
    // Whether there is a tuning source can depend on the machine, so the two answers are compared
    // with each other and not with a fixed value.
    EXPECT_EQ (port.hasMtsEspMaster(), processor.getEngine().hasTuningSource());

    // The editor the processor makes holds the same port.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* ours = dynamic_cast<NodewharfAudioProcessorEditor*> (editor.get());
    ASSERT_NE (ours, nullptr);
    EXPECT_EQ (&ours->getPort(), &port);
}

TEST_F (EditorPortTest, EachGestureReachesItsOwnMailbox)
{
    NodewharfAudioProcessor processor;
    EditorPort& port = processor;
    auto& mailboxes = processor.getEngine().mailboxes;
    const auto state = processor.getDocument().copyState();
    // One module serves for all the gestures, whatever its kind: posting goes by id and token.
    const auto id = state.patch.modules.front().id;
    const auto token = state.patch.modules.front().instanceToken;

    struct Case
    {
        const char* what;
        std::function<void()> post;
        // A reference, so that the loop below can recognise the expected mailbox by its address.
        ControlMailbox& mailbox;
        uint32_t value;
    };
    // The excitation packs two numbers into one: the code 2, plus 8 times the amount in
    // thousandths, so 0.25 gives 2 + 8 * 250 = 2002. It is posted without a token, and the event
    // is still expected to carry the module's current one.
    const Case cases[] = {
        { "sample player start", [&] { port.postByteValue (id, true, token); }, mailboxes.playMailbox, 1 },
        { "clock reset", [&] { port.postReset (id, token); }, mailboxes.resetMailbox, 0 },
        { "sample player seek", [&] { port.postUnitValue (id, 0.5f, token); }, mailboxes.seekMailbox,
          bitsOf (0.5f) },
        { "spring excitation", [&] { port.postCodedValue (id, 2, 0.25f, std::nullopt); },
          mailboxes.exciteMailbox, 2 + 8 * 250 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.post();
        // All four mailboxes are read after each gesture, which finds an event that went astray.
        // Reading also empties them: the next case expects nothing to be left of the one before.
        for (auto* other : { &mailboxes.playMailbox, &mailboxes.resetMailbox, &mailboxes.seekMailbox,
                             &mailboxes.exciteMailbox })
        {
            const auto expected =
                other == &c.mailbox ? ControlEvent { id, (int32_t) c.value, token } : ControlEvent {};
            EXPECT_EQ (readMailbox (*other), expected);
        }
    }

    port.postModuleTrigger (id, 1, std::nullopt);
    std::array<TriggerEntry, EngineMailboxes::triggerCapacity> triggers;
    // Triggers are read as a list with a count rather than as a single event, and the array has
    // room for a full one.
    ASSERT_EQ (mailboxes.readTriggers (triggers), 1);
    EXPECT_EQ (triggers[0], (TriggerEntry { id, 1, token }));
}

TEST_F (EditorPortTest, PadPressesAndPuckGesturesReachTheEnginesModules)
{
    NodewharfAudioProcessor processor;
    EditorPort& port = processor;
    TestPatch patch;
    const auto pads = patch.add (kind::pads4);
    const auto puck = patch.add (kind::bouncePad);
    processor.getDocument().edit ([&] (DocumentState& state) { state.patch = patch.patch; }, 1, 0);
    // The tokens come from the test's own patch, which holds for the engine too because the
    // document took that patch over whole.
    const auto token = [&] (int32_t id) { return patch.module (id).instanceToken; };

    EXPECT_TRUE (port.setPadGate (pads, 3, true, token (pads)));
    // One above the current token belongs to no module in the patch, so the press is refused and
    // must leave no trace in the graph.
    EXPECT_FALSE (port.setPadGate (pads, 3, true, token (pads) + 1)) << "an old token";
    EXPECT_TRUE (port.postBouncePadGesture (puck, token (puck), { 0.1f, 0.2f, 0.0f, 0.0f, 1 }));
    EXPECT_FALSE (port.postBouncePadGesture (puck, token (puck) + 1, {}));

    const auto* graph = processor.getEngine().getLatestGraph();
    const auto& padState = *findEntry (graph, pads)->processingState;
    // Exactly one press is counted, so the refused one never reached the pad.
    EXPECT_EQ (padState.controllers.padRing->pressCount[3].load(), 1);
    auto& slot = findEntry (graph, puck)->processingState->controllers.bouncePad->gesture;
    BouncePadGesture::Record taken;
    // The record taken is the accepted gesture; the refused one, posted later with an empty
    // record, did not overwrite it.
    ASSERT_TRUE (slot.tryTake (taken));
    EXPECT_EQ (taken, (BouncePadGesture::Record { 0.1f, 0.2f, 0.0f, 0.0f, 1 }));
}

TEST_F (EditorPortTest, HandsTheFitRequestOverOnceAndSharesTheResponseOfTheProcess)
{
    NodewharfAudioProcessor processor;
    EditorPort& port = processor;

    const auto init = root.getChildFile ("(Init).qsp");
    // An empty string means success here; the load depends on the file this call writes.
    ASSERT_EQ (port.savePreset (init), "");
    ASSERT_EQ (port.loadPreset (init), "");
    EXPECT_EQ (processor.getCurrentPresetPath(), init.getFullPathName());
    // Taking the request also clears it, which the next two lines check from the processor's side
    // and from the port's.
    EXPECT_TRUE (port.takeZoomToFitPending());
    EXPECT_FALSE (processor.isZoomToFitPending());
    EXPECT_FALSE (port.takeZoomToFitPending()) << "the canvas fits the view once";

    // The response is shared by all instances in the process and so outlives this test. It is kept
    // here and put back at the end, or later tests would start from changed settings.
    const auto before = port.getMpeResponse();
    auto response = before;
    response.sensitivities[MpeResponseSettings::strike] = 150;
    response.liftCc = 75;
    port.setMpeResponse (response);
    EXPECT_EQ (NodewharfAudioProcessor::getMpeResponseSettings(), response);
    // A newly built processor already sees the change, although nobody set it there.
    EXPECT_EQ (NodewharfAudioProcessor().getMpeResponse(), response) << "one for every instance";
    port.setMpeResponse (before);
}
} // namespace nodewharf::test
