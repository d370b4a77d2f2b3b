/*
 * Drives the plugin window's top bar in a real editor and checks it against the processor's
 * document, the preset files on disk and the message boxes it opens. A test prepares presets or a
 * patch, calls open(), then acts through buttons, window methods or real pointer input. Much of
 * the window's reaction arrives by message, so messages are pumped before a result is read. Boxes
 * are answered through answerBox, which returns their text, and history is measured by undoSteps,
 * which leaves the document where it was. The preset and trash folders are emptied on disk before
 * a test, so two tests running at once on the same folders would delete each other's files.
 */
#include "catalogue/Kind.h"
#include "catalogue/KindTraits.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "editor/WindowFixture.h"
#include "editor/widgets/TopBarTempoControlStepButton.h"
#include "engine/support/TestPatches.h"
#include "framework/notifications/NotificationListEntry.h"
#include "framework/platform/TextClipboard.h"
#include "framework/platform/XdgTrash.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphicsContext.h"

#include <juce_audio_processors/juce_audio_processors.h>

using namespace nodewharf;
using nodewharf::test::mouseEventFor;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;
using nodewharf::test::xdotool;

namespace
{
/** Keeps the clipboard's text in memory while it exists. */
struct MemoryClipboard : torvel::TextClipboard
{
    // The object registers its own address, so the destructor has to take it back. It puts back
    // nullptr, not the clipboard set before, so two of these must not overlap.
    MemoryClipboard() { torvel::setTextClipboard (this); }
    ~MemoryClipboard() override { torvel::setTextClipboard (nullptr); }
    void copyText (const juce::String& t) override { text = t; }
    juce::String getText() override { return text; }
    juce::String text;
};

// Adds the preset folder, the lookup of top bar parts and the handling of modal boxes to
// WindowFixture. The processor exists from construction, but window() dereferences the editor, so
// whatever looks inside the window needs open() first.
class TopBarTest : public nodewharf::test::WindowFixture
{
protected:
    void SetUp() override
    {
        // The folder is the one the processor itself reports. Tests write their files after this
        // point, so whatever an earlier run left there cannot turn up in a bank listing or a file
        // count.
        presets = processor->getPresetsFolder();
        presets.deleteRecursively();
        presets.createDirectory();
        // The delete test looks for files/gone.qsp by its exact name; a leftover with that name
        // would make its result meaningless.
        torvel::homeTrashFolder().deleteRecursively();
    }

    void TearDown() override
    {
        // Boxes are answered while the window behind their callbacks still exists, since the base
        // TearDown destroys the editor and then the processor. The folder goes last, when nothing
        // uses it any more.
        answerAllBoxes();
        WindowFixture::TearDown();
        presets.deleteRecursively();
    }

    // Looks the box up again at each call, so it also finds the new one after a test has replaced
    // the editor. A reference kept across such a restart would dangle.
    torvel::ComboboxSubmenu& presetBox()
    {
        return *dynamic_cast<torvel::ComboboxSubmenu*> (findById (window(), "presetBox"));
    }

    torvel::TorvelButton& titled (const juce::String& title)
    {
        // Searches the window's direct children by title, whereas button() searches the whole tree
        // by component ID. A missing button throws, so the test fails with the title in the
        // message.
        for (auto* child : window().getChildren())
            if (auto* b = dynamic_cast<torvel::TorvelButton*> (child); b != nullptr && b->getTitle() == title)
                return *b;
        throw std::runtime_error (("no button " + title).toStdString());
    }

    /** A press and release of `b` at its centre, delivered to it as the mouse would. */
    static void press (juce::Component& b)
    {
        // The point is in the component's own coordinates. The handlers are called directly, so
        // this needs neither a window on the desktop nor the real pointer; messages are pumped
        // afterwards for whatever the click posted.
        const auto centre = b.getLocalBounds().getCentre().toFloat();
        b.mouseDown (mouseEventFor (b, centre));
        b.mouseUp (mouseEventFor (b, centre, {}, centre));
        pumpMessages();
    }

    /** Writes a preset of one patch at `relative` inside the preset root. */
    juce::File writePreset (const juce::String& relative, float bpm, int missingSamples = 0)
    {
        // With missingSamples at 0 the patch has no modules. Each count above that adds one sample
        // player whose path names gone.wav in the preset root, a file that no test creates, so
        // loading the preset has a warning to show.
        test::TestPatch preset;
        preset.patch.bpm = bpm;
        for (int i = 0; i < missingSamples; ++i)
            preset.module (preset.add (kind::samplePlayer)).samplePath =
                presets.getChildFile ("gone.wav").getFullPathName();
        DocumentState state;
        state.patch = preset.patch;
        const auto file = presets.getChildFile (relative);
        // A relative path such as "Bank/a.qsp" needs its bank folder to exist before the file can
        // be written.
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (
            writePatchXmlFile (*writePatchXml (state, file.getParentDirectory().getFullPathName()), file)
                .wasOk());
        return file;
    }

    /** The open message box's title and text (as it announces itself), after answering it with `result`;
        empty when none is open. Waits for the box unless `waitForOne` is false, and for the answer's callback,
        after which the box deletes itself. */
    static juce::String answerBox (int result, bool waitForOne = true)
    {
        // Waiting suits a caller that expects a box. The other branch pumps once and accepts that
        // there may be none, which lets answerAllBoxes end without running into a timeout.
        if (waitForOne)
            pumpUntil ([] { return openBox() != nullptr; });
        else
            pumpMessages();
        auto* box = openBox();
        if (box == nullptr)
            return {};
        // The text has to be read before the answer, because the box is deleted once its callback
        // has run.
        const auto description = box->getDescription();
        // A SafePointer turns null when its component is deleted. Waiting for that shows that the
        // answer has been fully dealt with, so callers can check the callback's effects straight
        // away.
        juce::Component::SafePointer<juce::Component> answered (box);
        box->exitModalState (result);
        pumpUntil ([&answered] { return answered == nullptr; });
        return description;
    }

    static juce::AlertWindow* openBox()
    {
        // Index 0 is the modal component in front. The cast gives null both when nothing is modal
        // and when the front one is not an AlertWindow.
        return dynamic_cast<juce::AlertWindow*> (
            juce::ModalComponentManager::getInstance()->getModalComponent (0));
    }

    static void answerAllBoxes()
    {
        // Answers with 0, the result the tests use for Cancel. It loops because several boxes may
        // be open or one answer may bring up another, and stops at the empty text returned when no
        // box is left.
        while (answerBox (0, false).isNotEmpty())
        {
        }
    }

    /** Undo entries, counted by stepping back through them and forward again. */
    int undoSteps()
    {
        auto& document = processor->getDocument();
        int steps = 0;
        // Counts the entries behind the present position, not those waiting for redo. After two
        // edits it undoes twice, redoes twice and returns 2. The same number of redos brings the
        // document back to where it stood.
        for (; document.canUndo(); ++steps)
            document.undo();
        for (int i = 0; i < steps; ++i)
            document.redo();
        return steps;
    }

    /** Replaces the patch without history, as a freshly opened instance has it. */
    void startWith (const Patch& patch)
    {
        DocumentState state;
        state.patch = patch;
        processor->getDocument().replaceState (state, true);
        // Delivers the change to the document's listeners here, so it is not still queued when the
        // test goes on.
        processor->getDocument().dispatchPendingMessages();
    }

    juce::File presets;
};

TEST_F (TopBarTest, PrevAndNextStepThroughTheBrowsersBankAndWrap)
{
    writePreset ("Bank/a.qsp", 100.0f);
    writePreset ("Bank/b.qsp", 110.0f);
    writePreset ("Bank/c.qsp", 120.0f);
    open();
    // Starting on the last preset makes the very first "Next Preset" wrap round to "a".
    window().loadPreset (presets.getChildFile ("Bank/c.qsp").getFullPathName());

    // From c the steps go on to a (wrapping), b, c and a again, then back to c (wrapping the other
    // way) and b. The differing bpm values prove that the patch was loaded, not just the name
    // changed.
    const struct
    {
        const char* button;
        const char* preset;
        float bpm;
    } steps[] = { { "Next Preset", "a", 100.0f }, { "Next Preset", "b", 110.0f },
                  { "Next Preset", "c", 120.0f }, { "Next Preset", "a", 100.0f },
                  { "Prev Preset", "c", 120.0f }, { "Prev Preset", "b", 110.0f } };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.button) + " to " + s.preset);
        const auto wanted =
            presets.getChildFile (juce::String ("Bank/") + s.preset + ".qsp").getFullPathName();
        press (titled (s.button));
        // The first step waits for the browser's scan.
        EXPECT_TRUE (test::pumpUntil ([&] { return processor->getCurrentPresetPath() == wanted; }));
        EXPECT_EQ (processor->getDocument().copyState().patch.bpm, s.bpm);
        EXPECT_EQ (presetBox().getText(), s.preset);
    }
}

// A bank that links to the whole disk and back up to the preset root: the window opens without reading what
// lies behind the links, and the arrows step through the bank's own presets only, as the browser lists them.
TEST_F (TopBarTest, ABankLinkingToTheWholeDiskOpensAndStepsThroughItsOwnPresets)
{
    const auto a = writePreset ("Bank/a.qsp", 100.0f).getFullPathName();
    const auto b = writePreset ("Bank/b.qsp", 110.0f).getFullPathName();
    // In JUCE the file the method is called on is the target and the argument is the link to make.
    // "Up" closes a loop, Bank/Up/Bank/Up and so on, which a scan following links would not leave.
    // TearDown depends on deleteRecursively removing links without following them, as it does by
    // default.
    juce::File ("/").createSymbolicLink (presets.getChildFile ("Bank/Everything"), true);
    presets.createSymbolicLink (presets.getChildFile ("Bank/Up"), true);
    open();
    EXPECT_TRUE (presetBox().isInProviderMode());
    window().loadPreset (a);
    // From a the bank must give b, then a by wrapping, then b. A preset found through a link would
    // come in between and break this order.
    for (const auto& wanted : { b, a, b })
    {
        press (titled ("Next Preset"));
        EXPECT_TRUE (test::pumpUntil ([&] { return processor->getCurrentPresetPath() == wanted; }));
        EXPECT_EQ (presetBox().getText(), torvel::presetDisplayName (wanted));
    }
}

TEST_F (TopBarTest, EveryBoxBehindAGroupPaintsTheTopBarsFillRimAndOutline)
{
    // Set before open(), so the window is built while JUCE reports a standalone program. The count
    // of five boxes below holds for that case.
    const test::AsStandalone standalone;
    open();
    int boxes = 0;
    for (auto* child : window().getChildren())
    {
        auto* box = dynamic_cast<torvel::TorvelTopBox*> (child);
        if (box == nullptr)
            continue;
        ++boxes;
        SCOPED_TRACE (box->getBounds().toString());
        const auto record = test::RecordingGraphicsContext::record (*box);
        // Collects the fills in the order they were painted, so the comparison fails on a wrong
        // order or an extra fill as well as on a wrong colour. The values are ARGB: the rim's
        // alpha of B2 is 178 of 255, about 70 percent, so the fill shows through it.
        std::vector<juce::uint32> colours;
        for (const auto* fill : record->fills())
            colours.push_back (fill->colour.getARGB());
        // The fill, then the rim along the bottom edge, then the outline over it.
        EXPECT_EQ (colours, (std::vector<juce::uint32> { 0xFF232323, 0xB2333535, 0xFF0A0A0B }));
    }
    // Without this count the test would pass if the loop found no box at all.
    EXPECT_EQ (boxes, 5);
}

TEST_F (TopBarTest, APresetWithWarningsShowsItsNoteAndALoadErrorKeepsTheBox)
{
    const auto warned = writePreset ("warned.qsp", 90.0f, 1);
    const auto broken = presets.getChildFile ("broken.qsp");
    broken.replaceWithText ("not a patch");
    open();
    auto& browser = window().getPresetBrowser();
    // Goes through the browser's selection and load, not window().loadPreset, so the browser's
    // path to the top bar is covered too.
    const auto loadFromBrowser = [&browser] (const juce::File& file)
    {
        browser.selectPresetPath (file.getFullPathName());
        browser.loadSelectedPreset();
        pumpMessages();
    };

    // Edits the document first, so that the load has something to clear when isPresetModified is
    // checked below.
    processor->getDocument().setVoices (4);
    pumpMessages();
    loadFromBrowser (warned);
    // The box is a note, not a refusal: the checks after it show that the preset was loaded
    // despite the missing sample.
    EXPECT_EQ (answerBox (1),
               "Preset loaded. A sample is unavailable. Use Load in the affected module to find it.");
    EXPECT_EQ (processor->getCurrentPresetPath(), warned.getFullPathName());
    EXPECT_EQ (presetBox().getText(), "warned");
    EXPECT_FALSE (processor->isPresetModified());

    // A failed load must leave everything as it was: the path, the box's text and the patch, whose
    // bpm is still the 90 of "warned".
    loadFromBrowser (broken);
    EXPECT_TRUE (answerBox (1).startsWith ("Nodewharf. "));
    EXPECT_EQ (processor->getCurrentPresetPath(), warned.getFullPathName());
    EXPECT_EQ (presetBox().getText(), "warned");
    EXPECT_EQ (presetBox().getCurrentPresetPath(), warned.getFullPathName());
    EXPECT_EQ (processor->getDocument().copyState().patch.bpm, 90.0f);
}

TEST_F (TopBarTest, AnEditMarksThePresetAndLoadingClearsTheMark)
{
    const auto file = writePreset ("m.qsp", 100.0f);
    open();
    window().loadPreset (file.getFullPathName());
    pumpMessages();
    EXPECT_EQ (presetBox().getText(), "m");

    processor->getDocument().setVoices (3);
    pumpMessages();
    EXPECT_EQ (presetBox().getText(), "m *");
    EXPECT_TRUE (processor->isPresetModified());

    // Loads the preset that is already current. The load must not be skipped for having the same
    // path, or the edit and its mark would stay.
    window().loadPreset (file.getFullPathName());
    pumpMessages();
    EXPECT_EQ (presetBox().getText(), "m");
    EXPECT_FALSE (processor->isPresetModified());
}

// The program closed with "*" shown and opened again: the patch is still not the preset's, and says so,
// also after an edit is undone, until the patch is saved or a preset is loaded.
TEST_F (TopBarTest, TheMarkOfUnsavedChangesSurvivesARestartUntilThePatchIsSavedOrLoaded)
{
    const auto file = writePreset ("m.qsp", 100.0f);
    const auto restart = [this]
    {
        // The state is taken while the old processor is alive, and the editor goes before the
        // processor it belongs to. The new processor needs the label style again, as in the
        // fixture's constructor, or the first-run prompt would cover the window. The state is set
        // before open(), so the editor first appears with the restored patch.
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        editor.reset();
        processor = std::make_unique<NodewharfAudioProcessor>();
        processor->setPatchLabelsMode (1);
        processor->setStateInformation (state.getData(), (int) state.getSize());
        open();
        pumpMessages();
    };
    const auto editAndUndo = [this] (int voices)
    {
        // Returns the box's text after the edit and after its undo, as in "saved * | saved", so
        // one comparison covers both moments.
        processor->getDocument().setVoices (voices);
        pumpMessages();
        const auto edited = presetBox().getText();
        processor->getDocument().undo();
        pumpMessages();
        return edited + " | " + presetBox().getText();
    };
    open();
    window().loadPreset (file.getFullPathName());
    processor->getDocument().setVoices (3);
    pumpMessages();
    ASSERT_EQ (presetBox().getText(), "m *");
    restart();
    EXPECT_EQ (processor->getCurrentPresetPath(), file.getFullPathName());
    EXPECT_EQ (presetBox().getText(), "m *");
    // Undo goes back to the restored patch, which has 3 voices and already differed from the file,
    // so the mark stays.
    EXPECT_EQ (editAndUndo (5), "m * | m *");

    // Saved, the patch is its file: an edit undone leaves it unmarked.
    torvel::PresetInfo info;
    info.bank = "Bank";
    info.name = "saved";
    // savePresetAs returns the reason for a refusal; an empty string means that the preset was
    // saved.
    ASSERT_EQ (window().savePresetAs (info), "");
    pumpMessages();
    EXPECT_EQ (presetBox().getText(), "saved");
    // The same edit and undo now ends unmarked, because the patch it returns to is the one just
    // written to "saved".
    EXPECT_EQ (editAndUndo (6), "saved * | saved");

    // Loading a preset clears it too, and a saved state says so.
    processor->getDocument().setVoices (7);
    pumpMessages();
    // This restart carries the mark over, so the load below has one to clear. The restart after
    // that load checks the opposite case, that an unmarked state also comes back unmarked.
    restart();
    ASSERT_EQ (presetBox().getText(), "saved *");
    window().loadPreset (file.getFullPathName());
    pumpMessages();
    EXPECT_EQ (presetBox().getText(), "m");
    restart();
    EXPECT_EQ (presetBox().getText(), "m");
    EXPECT_EQ (editAndUndo (8), "m * | m");
}

TEST_F (TopBarTest, RandomizeAndTheTransportMakeOneUndoStepEachAndTheHistoryButtonsFollow)
{
    test::TestPatch patch;
    patch.add (kind::oscillator);
    const auto sequencer = patch.add (kind::stepSequencer);
    // Sets the sequencer's run control to 0, so it starts out stopped and the transport offers
    // "Play". In this patch getTempoSyncUsage is 1 while the sequencer is stopped and 2 while it
    // runs.
    patch.module (sequencer).values[(size_t) runControlIndex (kind::stepSequencer)] = 0.0f;
    startWith (patch.patch);
    open();
    pumpMessages();
    auto& document = processor->getDocument();
    auto& transport = button ("patchSequenceTransport");
    EXPECT_FALSE (titled ("Undo").isEnabled());
    EXPECT_FALSE (titled ("Redo").isEnabled());
    EXPECT_EQ (transport.getButtonText(), "Play");

    // triggerClick posts the click as a message, so nothing has happened until the messages are
    // pumped.
    transport.triggerClick();
    pumpMessages();
    // Counting undoes and redoes the start of the transport, so the checks that follow also show
    // that redo restores it completely.
    EXPECT_EQ (undoSteps(), 1);
    EXPECT_EQ (document.copyState().patch.getTempoSyncUsage(), 2);
    EXPECT_EQ (transport.getButtonText(), "Stop");
    EXPECT_TRUE (transport.getToggleState());
    EXPECT_TRUE (titled ("Undo").isEnabled());

    press (titled ("Undo"));
    EXPECT_EQ (document.copyState().patch.getTempoSyncUsage(), 1);
    EXPECT_EQ (transport.getButtonText(), "Play");
    EXPECT_FALSE (titled ("Undo").isEnabled());
    EXPECT_TRUE (titled ("Redo").isEnabled());
    press (titled ("Redo"));
    EXPECT_EQ (document.copyState().patch.getTempoSyncUsage(), 2);
    EXPECT_FALSE (titled ("Redo").isEnabled());

    // Randomize may start or stop the sequencer too, as one more step.
    press (titled ("Randomize Patch"));
    // The redo above left one step behind the present position, and Randomize adds the second.
    EXPECT_EQ (undoSteps(), 2);

    // Without clocked modules the transport is off and does nothing.
    startWith (test::TestPatch().patch);
    pumpMessages();
    EXPECT_FALSE (transport.isEnabled());
    EXPECT_EQ (transport.getTooltip(), "No sequencers or Clock Utilities in this preset");
}

TEST_F (TopBarTest, BypassSetsTheHostParameterInsideOneGestureAndFollowsIt)
{
    // Writes the parameter's callbacks into one list, so that their order can be compared as well
    // as their values.
    struct Recorder : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float value) override
        {
            events.add ("value " + juce::String (value));
        }
        void parameterGestureChanged (int, bool starting) override
        {
            events.add (starting ? "begin" : "end");
        }
        juce::StringArray events;
    } recorder;
    auto& bypass = processor->getBypassParameter();
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto& power = titled ("Bypass");
    // The value runs opposite to the parameter's name: above 0.5 the patch plays and the button is
    // lit, and 0 means bypassed.
    ASSERT_GT (bypass.getValue(), 0.5f);
    EXPECT_TRUE (power.getToggleState()); // lit while the patch plays

    bypass.addListener (&recorder);
    press (power);
    // The value must change between begin and end, which is how a host knows that the change
    // belongs to one user action. A second value or gesture would show up in the string too.
    EXPECT_EQ (recorder.events.joinIntoString (", "), "begin, value 0, end");
    EXPECT_FALSE (power.getToggleState());
    press (power);
    EXPECT_EQ (bypass.getValue(), 1.0f);
    // The recorder is a local object, so it has to be taken off the parameter before the test
    // ends.
    bypass.removeListener (&recorder);

    // The host's change reaches the button with the next refresh.
    bypass.setValueNotifyingHost (0.0f);
    // Runs the refresh directly instead of waiting for the timer, so the check does not depend on
    // timing.
    window().timerCallback (NodewharfPluginWindow::refreshTimerId);
    EXPECT_FALSE (power.getToggleState());
}

TEST_F (TopBarTest, TheVoicesMenuListsItsItemsAndAChoiceIsOneUndoStep)
{
    open();
    // The menu is kept in a variable because the iterator walks over the menu's own items and must
    // not outlive them.
    const auto menu = window().makeVoicesMenu();
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.add (juce::String (it.getItem().itemID) + (it.getItem().isTicked ? "*" : "") + " "
                   + it.getItem().text);
    ASSERT_EQ (items.size(), 16);
    EXPECT_EQ (items[0], "1* Mono");
    EXPECT_EQ (items[1], "2 Poly: 2 voices");
    EXPECT_EQ (items[15], "16 Poly: 16 voices");

    // The steps column is the total after each choice. 0, which JUCE's menus give when dismissed,
    // changes nothing; 1 is already set; 16 makes the first step; 16 again and 17, beyond the last
    // item, add none; 8 makes the second.
    const struct
    {
        int choice, voices, steps;
        const char* text;
    } choices[] = { { 0, 1, 0, "Voices: Mono" },      { 1, 1, 0, "Voices: Mono" },
                    { 16, 16, 1, "Voices: Poly 16" }, { 16, 16, 1, "Voices: Poly 16" },
                    { 17, 16, 1, "Voices: Poly 16" }, { 8, 8, 2, "Voices: Poly 8" } };
    for (const auto& c : choices)
    {
        window().chooseVoices (c.choice);
        pumpMessages();
        EXPECT_EQ (processor->getDocument().copyState().patch.voices, c.voices) << c.choice;
        EXPECT_EQ (undoSteps(), c.steps) << c.choice;
        EXPECT_EQ (button ("patchVoices").getButtonText(), c.text) << c.choice;
    }
    const auto ticked = window().makeVoicesMenu();
    juce::PopupMenu::MenuItemIterator it (ticked);
    // The iterator starts before the first item, so eight calls of next() land on the eighth, the
    // item for the 8 voices chosen last.
    for (int i = 0; i < 8; ++i)
        it.next();
    EXPECT_TRUE (it.getItem().isTicked);
}

TEST_F (TopBarTest, RemovingAMacroAsksWithItsNameAndItsParameters)
{
    open();
    // The first argument of confirmMacroRemoval below counts from 0 while the text counts from 1,
    // so 0 asks about "Macro 1". The two cases cover the plural wording, which includes the
    // number, and the singular, which leaves it out.
    const struct
    {
        int parameters;
        const char* asked;
    } cases[] = { { 5, "Remove Macro 1. Remove Macro 1 and unassign its 5 assigned parameters?" },
                  { 1, "Remove Macro 1. Remove Macro 1 and unassign its assigned parameter?" } };
    for (const auto& c : cases)
    {
        int answered = 0;
        // The callback writes to a local by reference. That holds because answerBox returns after
        // the box is gone, within the same round of the loop.
        window().confirmMacroRemoval (0, c.parameters, [&answered] (int result) { answered = result; });
        EXPECT_EQ (answerBox (1), c.asked);
        EXPECT_EQ (answered, 1);
    }
}

TEST_F (TopBarTest, ThePatchGoesThroughTheClipboardAsOneUndoableReplace)
{
    MemoryClipboard clipboard;
    test::TestPatch patch;
    patch.add (kind::oscillator);
    patch.patch.bpm = 133.0f;
    startWith (patch.patch);
    open();

    window().copyPatchToClipboard();
    EXPECT_TRUE (clipboard.text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    const auto copied = clipboard.text;

    // Moves the document away from the copied patch, so the paste has something to replace. This
    // edit is one undo step and the paste the second.
    processor->getDocument().setVoices (8);
    window().pasteFromClipboard();
    const auto pasted = processor->getDocument().copyState();
    EXPECT_EQ (pasted.patch.voices, 1);
    EXPECT_EQ (pasted.patch.bpm, 133.0f);
    // Writing the pasted document again must give the copied text character for character, which
    // covers far more of the patch than the two values above.
    EXPECT_EQ (writePatchXmlText (*writePatchXml (pasted, {})), copied);
    EXPECT_EQ (undoSteps(), 2);
    // Takes back the paste alone. The 8 voices it brings back are what the refused pastes below
    // must leave untouched.
    processor->getDocument().undo();
    EXPECT_EQ (processor->getDocument().copyState().patch.voices, 8);

    // The "too long" text begins with the patch that was accepted above and adds as many spaces as
    // the limit has bytes, so its length is the sole reason to refuse it. An empty message means
    // that the exact wording is left open.
    const struct
    {
        const char* what;
        juce::String text;
        juce::String message;
    } refused[] = {
        { "empty", "", "Nodewharf. The clipboard does not contain a Nodewharf patch." },
        { "not XML", "hello", "Nodewharf. The clipboard does not contain a Nodewharf patch." },
        { "too long", copied + juce::String::repeatedString (" ", NodewharfPluginWindow::maximumPastedBytes),
          "Nodewharf. The clipboard does not contain a Nodewharf patch." },
        { "another document", "<Other/>", {} },
    };
    for (const auto& r : refused)
    {
        SCOPED_TRACE (r.what);
        const auto before = undoSteps();
        clipboard.text = r.text;
        window().pasteFromClipboard();
        const auto message = answerBox (1);
        // "Nodewharf. " is 11 characters long, so a length above 11 means that some explanation
        // follows the title.
        if (r.message.isNotEmpty())
            EXPECT_EQ (message, r.message);
        else
            EXPECT_TRUE (message.startsWith ("Nodewharf. ") && message.length() > 11) << message;
        EXPECT_EQ (undoSteps(), before);
        EXPECT_EQ (processor->getDocument().copyState().patch.voices, 8);
    }
}

TEST_F (TopBarTest, TheSystemClipboardCarriesTheCopiedPatch)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    // No MemoryClipboard is installed here, so the text has to travel through JUCE's system
    // clipboard.
    window().copyPatchToClipboard();
    EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().contains ("<Nodewharf"));
}

TEST_F (TopBarTest, DeleteMovesThePresetToTheTrashUnlessItChanged)
{
    const auto kept = writePreset ("kept.qsp", 100.0f);
    const auto gone = writePreset ("Bank/gone.qsp", 110.0f);
    open();

    // Nothing chosen yet.
    press (titled ("Delete Preset"));
    EXPECT_EQ (answerBox (1), "Nodewharf. Choose a preset file in the editable preset library.");

    window().loadPreset (gone.getFullPathName());
    pumpMessages();
    press (titled ("Delete Preset"));
    // The curly quotes are given as UTF-8 bytes, and CharPointer_UTF8 says so; a juce::String made
    // from a plain char pointer expects ASCII.
    EXPECT_EQ (answerBox (1), juce::String (juce::CharPointer_UTF8 (
                                  "Delete Preset. Move \xe2\x80\x9cgone.qsp\xe2\x80\x9d to the Trash?")));
    EXPECT_FALSE (gone.exists());
    // The desktop trash keeps the file under files/ and a .trashinfo file of the same name under
    // info/, whose Path entry records where the file came from.
    const auto trash = torvel::homeTrashFolder();
    EXPECT_TRUE (trash.getChildFile ("files/gone.qsp").existsAsFile());
    EXPECT_TRUE (trash.getChildFile ("info/gone.qsp.trashinfo")
                     .loadFileAsString()
                     .contains ("Path=" + gone.getFullPathName()));
    // With its file gone, the patch no longer belongs to a preset.
    EXPECT_EQ (processor->getCurrentPresetPath(), "");

    // A file rewritten between the question and the answer stays.
    window().loadPreset (kept.getFullPathName());
    pumpMessages();
    press (titled ("Delete Preset"));
    // The question must be open before the file is rewritten. Otherwise the new content could be
    // taken for the one the question was asked about, and the change would go unnoticed.
    ASSERT_TRUE (pumpUntil ([] { return openBox() != nullptr; })) << "Delete Preset asked nothing";
    kept.replaceWithText ("rewritten meanwhile");
    EXPECT_TRUE (answerBox (1).startsWith ("Delete Preset. "));
    // The first answer closed the question; this second box reports the refusal.
    EXPECT_EQ (answerBox (1), "Nodewharf. The preset changed or could not be moved to the Trash.");
    EXPECT_TRUE (kept.existsAsFile());
    EXPECT_EQ (processor->getCurrentPresetPath(), kept.getFullPathName());

    // Cancel keeps it too.
    writePreset ("kept.qsp", 100.0f);
    press (titled ("Delete Preset"));
    // The answer is 0 this time, and the file is back to being a preset, so it is the cancel that
    // keeps it.
    EXPECT_TRUE (answerBox (0).startsWith ("Delete Preset. "));
    EXPECT_TRUE (kept.existsAsFile());
}

TEST_F (TopBarTest, TheSaveCallbackRefusesBadNamesAndSavesWithMetadata)
{
    open();
    // Reserved names are matched without regard to case, as "factory" and "saved groups" show.
    // Bank, category and name are each tried with dots alone and with a forbidden character, but
    // just the bank and the name may not be empty.
    const struct
    {
        const char *bank, *category, *name, *refusal;
    } cases[] = {
        { "Saved Groups", "", "x", "Saved Groups is reserved for module selections." },
        { "factory", "", "x", "The Factory bank is read-only. Choose another bank." },
        { "Bank", "saved groups", "x", "Saved Groups is reserved for module selections." },
        { "", "", "x", "The bank name is empty." },
        { "..", "", "x", "The bank name cannot be only dots." },
        { "Bank", "..", "x", "The category name cannot be only dots." },
        { "Bank", "", "", "The preset name is empty." },
        { "Bank", "", ".", "The preset name cannot be only dots." },
        { "Ba/nk", "", "x", "The bank name cannot hold a separator or a control character." },
        { "Bank", "", "a\\b", "The preset name cannot hold a separator or a control character." },
        { "Bank", "C\x01", "x", "The category name cannot hold a separator or a control character." },
    };
    for (const auto& c : cases)
    {
        torvel::PresetInfo info;
        info.bank = c.bank;
        info.category = c.category;
        info.name = c.name;
        EXPECT_EQ (window().savePresetAs (info), c.refusal) << c.bank << "/" << c.category << "/" << c.name;
    }
    // Folders are counted too: a refusal must come before the bank or category folder is created.
    EXPECT_EQ (presets.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // A bank linked to somewhere else is not followed.
    const auto elsewhere = juce::File::createTempFile ("elsewhere");
    // createTempFile just picks an unused name, so the folder has to be created before it is
    // linked to.
    elsewhere.createDirectory();
    elsewhere.createSymbolicLink (presets.getChildFile ("Linked"), true);
    torvel::PresetInfo linked;
    linked.bank = "Linked";
    linked.name = "x";
    EXPECT_EQ (window().savePresetAs (linked), "The preset must be saved inside the preset library.");
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFiles), 0);
    // This folder lies outside the preset root, where TearDown does not reach it.
    elsewhere.deleteRecursively();

    // Makes the patch differ from its last state, so that the unmodified result below comes from
    // saving.
    processor->getDocument().setVoices (5);
    pumpMessages();
    torvel::PresetInfo info;
    info.bank = "Bank";
    info.category = "Leads";
    // The dot is part of the name: the extension must be appended, giving Bright.Lead.qsp, and
    // must not replace ".Lead".
    info.name = "Bright.Lead";
    info.metadata = { 4, "warm", "me" };
    EXPECT_EQ (window().savePresetAs (info), "");
    const auto file = presets.getChildFile ("Bank/Leads/Bright.Lead.qsp");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (torvel::readPresetMetadata (file), info.metadata);
    EXPECT_EQ (processor->getCurrentPresetPath(), file.getFullPathName());
    EXPECT_EQ (presetBox().getText(), "Bright.Lead");
    EXPECT_FALSE (processor->isPresetModified());
    EXPECT_EQ (presetBox().getCurrentPresetPath(), file.getFullPathName());
}

TEST_F (TopBarTest, NewsWithoutNoticesShowsNoNewsToday)
{
    open();
    nodewharf::test::OnDesktop shown (*editor);
    press (titled ("Notifications"));
    // Filled in by the condition below while it is polled, because the window may appear some time
    // after the click. If the wait fails, the pointer tells a missing window from a hidden one.
    torvel::NotificationWindow* news = nullptr;
    EXPECT_TRUE (pumpUntil (
        [&]
        {
            for (auto* child : window().getChildren())
                if (auto* w = dynamic_cast<torvel::NotificationWindow*> (child))
                    news = w;
            return news != nullptr && news->isVisible();
        }))
        << (news == nullptr ? "no notifications window" : "the notifications window stays hidden");
    ASSERT_NE (news, nullptr);
    ASSERT_EQ (news->getList().getNumEntries(), 1);
    EXPECT_EQ (news->getList().getEntry (0)->getLink(), "#");
    EXPECT_TRUE (news->getList().getEntry (0)->getText().getText().startsWith ("No News Today\n"));
    EXPECT_FALSE (news->getViewport().isVerticalScrollBarShown());
    EXPECT_EQ (news->getPanelBounds().getRight(), 1219 + 19);
    // The button does not stay lit while its window is open.
    EXPECT_FALSE (titled ("Notifications").getToggleState());
}

TEST_F (TopBarTest, TheRadarButtonSwitchesTheRadarOffAndOn)
{
    open();
    auto& radar = button ("togglePatchRadar");
    // Goes through off, on and off again, so both directions of the switch are covered whatever
    // state the window opened in.
    for (const auto shown : { false, true, false })
    {
        window().setRadarShown (shown);
        EXPECT_EQ (radar.getToggleState(), shown);
        EXPECT_EQ (window().getCanvas().isRadarEnabled(), shown);
        EXPECT_EQ (radar.getTooltip().startsWith ("Hide"), shown);
    }
}
} // namespace

namespace
{
juce::StringArray at (juce::Point<int> screen)
{
    // With --sync xdotool returns after the pointer has moved, so a button press sent next lands
    // at the new place.
    return { "mousemove", "--sync", juce::String (screen.x), juce::String (screen.y) };
}

TEST_F (TopBarTest, TheTempoFieldRepeatsWhileHeldAndAClickElsewhereCommits)
{
    const nodewharf::test::AsStandalone standalone;
    open();
    nodewharf::test::OnDesktop shown (*editor);
    auto* tempo = dynamic_cast<ui::TopBarTempoControl*> (findById (window(), "standaloneTempo"));
    ASSERT_NE (tempo, nullptr);
    ASSERT_TRUE (nodewharf::test::placedAsDrawn (*tempo));
    // A known start makes the steps countable: at one beat per step, six steps lead from 120 to
    // 126.
    tempo->showTempo (120.0);

    // Held: one step at once, the first repeat only after 420 ms, then faster.
    auto& increase = tempo->getIncreaseButton();
    // When the press began (the button turns down before its repeat timer starts) and when each step came. A
    // loaded machine may deliver a step late; JUCE's timer thread may also fire a timer started between two of
    // its wake-ups early, by up to the time since the last one (once 150 ms under the sanitizers), so the first
    // repeat is only required to wait clearly longer than a step at once would.
    struct StepTimes : juce::Button::Listener
    {
        void buttonStateChanged (juce::Button* button) override
        {
            // Records the first press and ignores later state changes. The zero start value stands
            // for "not pressed yet".
            if (button->isDown() && pressed == 0.0)
                pressed = juce::Time::getMillisecondCounterHiRes();
        }
        void buttonClicked (juce::Button*) override
        {
            times.push_back (juce::Time::getMillisecondCounterHiRes());
        }
        double pressed = 0.0;
        std::vector<double> times;
    } steps;
    increase.addListener (&steps);
    ASSERT_TRUE (xdotool (at (increase.getScreenBounds().getCentre())));
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    ASSERT_TRUE (nodewharf::test::pumpUntil ([tempo] { return tempo->getTempo() >= 121.0; }));
    // Six entries are the step at the press and five repeats, which is where the lower bound of
    // 126 further down comes from.
    ASSERT_TRUE (nodewharf::test::pumpUntil ([&steps] { return steps.times.size() >= 6; }))
        << "it repeats while held";
    // times[0] is the step made at once and times[1] the first repeat. The bound of 210 is half of
    // the nominal 420 ms, which leaves room for a timer that fires early.
    EXPECT_GE (steps.times[1] - steps.pressed, 210.0) << "the first repeat waits";
    increase.removeListener (&steps);
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    // The tempo is read once the button is known to be up; until then another repeat could still
    // change it.
    ASSERT_TRUE (nodewharf::test::pumpUntil ([&increase] { return ! increase.isDown(); }));
    const auto held = tempo->getTempo();
    EXPECT_GE (held, 126.0);
    // Lets several repeat intervals go by, so a timer that was still running would have moved the
    // tempo.
    ASSERT_TRUE (nodewharf::test::timerRoundsPass (ui::TopBarTempoControl::StepButton::repeatMs, 3));
    EXPECT_EQ (tempo->getTempo(), held) << "the release stops the repeats";
    EXPECT_EQ (processor->getStandaloneTempo (0.0), held);

    // Typing, then pressing on the canvas, commits the text.
    auto& field = tempo->getEditor();
    ASSERT_TRUE (xdotool (at (field.getScreenBounds().getCentre())));
    ASSERT_TRUE (nodewharf::test::click());
    ASSERT_TRUE (nodewharf::test::pumpUntil ([&field] { return field.hasKeyboardFocus (false); }));
    // Set without a notification, so the text is merely present in the field and the click on the
    // canvas has to commit it. 98.25 has an exact binary form, so comparing with EXPECT_EQ below
    // is sound.
    field.setText ("98.25", juce::dontSendNotification);
    ASSERT_TRUE (xdotool (at (window().getCanvas().getScreenBounds().getCentre())));
    ASSERT_TRUE (nodewharf::test::click());
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&field] { return ! field.hasKeyboardFocus (false); }));
    EXPECT_EQ (tempo->getTempo(), 98.25);
    EXPECT_EQ (processor->getStandaloneTempo (0.0), 98.25);
}
} // namespace
