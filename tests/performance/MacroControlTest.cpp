/*
 * Drives macro controls against a real processor and its document. A gesture on a control writes
 * the macro's value to the document, which moves the bound module parameters and is reported to
 * the host, and the tests read back these sides plus the undo history. A control works from a
 * cached copy of the document, so the tests load a patch before making a control and refresh it
 * after later changes. Menus are built but not shown: the tests find an item by its text and run
 * its action.
 */
#include "performance/MacroControl.h"

#include "document/DefaultPatches.h"
#include "document/RecordHelpers.h"
#include "engine/processor/ProcessorFixture.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphicsContext.h"
#include "support/TestPluginFormat.h"

#include "HostMacroListener.h"

namespace nodewharf::test
{
namespace
{
using Mods = juce::ModifierKeys;

/** The menu items of `menu` and its submenus, depth first, with their submenu path. */
void collectItems (const juce::PopupMenu& menu, std::vector<const juce::PopupMenu::Item*>& out)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        // The pointers refer into the menu, so they are valid as long as that menu lives and is
        // not changed.
        out.push_back (&it.getItem());
        if (it.getItem().subMenu != nullptr)
            collectItems (*it.getItem().subMenu, out);
    }
}

// Returns the first item whose text matches exactly, submenus included, or null. Callers in this
// file use the result directly, so the text they ask for has to exist in the menu.
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    std::vector<const juce::PopupMenu::Item*> items;
    collectItems (menu, items);
    for (const auto* item : items)
        if (item->text == text)
            return item;
    return nullptr;
}

/** Some fill is in `colour`, at any alpha. */
bool paintsIn (const RecordingGraphicsContext& drawn, juce::Colour colour)
{
    // Both colours are made opaque before the comparison, so a translucent fill in the accent
    // still counts.
    for (const auto* fill : drawn.fills())
        if (fill->colour.withAlpha (1.0f) == colour.withAlpha (1.0f))
            return true;
    return false;
}

// Lists the top level alone, in menu order; a submenu appears as its heading. This lets a test
// compare the exact set of entries.
juce::StringArray topTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().text);
    return texts;
}
} // namespace

/** A parent that counts the wheel events its children pass on. */
struct WheelRecorder : juce::Component
{
    // JUCE's default handler hands an unused wheel event to the parent component, so a count here
    // means that a child let it through.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

/** A processor playing a patch of an Oscillator (wave: 4 choices, tune -24..24 st), a Noise (colour: 3
    choices), a Sample Player (mode: 2 choices) and a Waveshaper (level -24..6 dB), with macros set up by each
    test, and macro controls on it. */
class MacroControlTest : public ProcessorFixture
{
protected:
    // The ids start at 1 and are the ones load gives the modules; they are not indices into the
    // module list.
    enum ModuleId
    {
        oscillatorId = 1,
        noiseId,
        samplerId,
        shaperId
    };
    // Positions in the values of the respective module, not ids. The same number can mean
    // different parameters: 0 is the wave of one module and the colour of another.
    static constexpr int oscillatorWave = 0, oscillatorTune = 1, noiseColour = 0, samplerMode = 2,
                         shaperLevel = 5;

    void SetUp() override
    {
        ProcessorFixture::SetUp();
        processor = std::make_unique<NodewharfAudioProcessor>();
    }

    void TearDown() override
    {
        // The order keeps references valid: the listener is removed while the processor exists,
        // and the controls, which were made with a reference to the processor, are destroyed
        // before it.
        if (host != nullptr)
            processor->removeListener (host.get());
        controls.clear();
        processor.reset();
        ProcessorFixture::TearDown();
    }

    /** Loads the patch after `edit` changed it, as a new document generation. */
    void load (const std::function<void (Patch&)>& edit = {})
    {
        // Starts from a default state, so a load drops the macros, targets and controllers of the
        // one before. Calling it without an edit gives a patch whose macros are unassigned.
        DocumentState state;
        int x = 0;
        for (const auto& [id, kind] : { std::pair<int, Kind> { oscillatorId, kind::oscillator },
                                        { noiseId, kind::noise },
                                        { samplerId, kind::samplePlayer },
                                        { shaperId, kind::waveshaper } })
            state.patch.modules.push_back (makeModuleRecord (kind, id, { (float) (x += 300), 100.0f }));
        // Runs once the modules are in the patch, so an edit can look them up by id.
        if (edit)
            edit (state.patch);
        // Leaves no undo step behind, which lets the tests count steps from zero.
        document().replaceState (state, true);
    }

    static MacroTarget target (int moduleId, int parameter)
    {
        MacroTarget t;
        t.moduleId = moduleId;
        t.parameterIndex = parameter;
        return t;
    }

    /** A target stepping through the whole numbers [begin, end). */
    static MacroTarget listTarget (int moduleId, int parameter, int begin, int end)
    {
        auto t = target (moduleId, parameter);
        t.values.mode = MacroValueList::listInUse;
        t.values.ranges = { { begin, end } };
        return t;
    }

    // Controls are held by pointer, so the returned reference stays valid when later calls grow
    // the list. The control reads the document as it is made; a patch loaded afterwards needs a
    // refresh.
    MacroControl& makeControl (int slot, int width = 240)
    {
        controls.push_back (std::make_unique<MacroControl> (*processor, slot, nullptr));
        auto& control = *controls.back();
        control.setBounds (0, 0, width, 90);
        control.setVisible (true);
        return control;
    }

    // The host numbers macro n as parameter n + 1, because the macros do not start at its first
    // parameter. Use it once per test: another call would destroy the earlier listener while the
    // processor still knows it.
    HostMacroListener& listenToHost (int slot)
    {
        host = std::make_unique<HostMacroListener> (processor->getProcessorLock(), slot + 1);
        processor->addListener (host.get());
        return *host;
    }

    PatchDocument& document() { return processor->getDocument(); }
    Patch patch() { return document().copyState().patch; }
    float macroValue (int slot) { return patch().macros[(size_t) slot].value; }
    // Works on a fresh copy of the document that lives until the return statement is done, which
    // is why the result is a plain number and not a pointer. The module has to exist in the patch.
    float parameter (int moduleId, int index)
    {
        return findModuleById (patch(), moduleId)->values[(size_t) index];
    }
    void refresh (MacroControl& control) { control.refreshFromDocument (document().copyState()); }

    // Counts by undoing, so the document is back at its oldest state afterwards. Call it last, or
    // use that state to check what undo restored.
    int undoSteps()
    {
        int steps = 0;
        while (document().canUndo())
        {
            document().undo();
            ++steps;
        }
        return steps;
    }

    /** Presses the knob's centre, drags up by `pixels` in four moves and releases. */
    static void dragKnob (MacroControl& control, float pixels)
    {
        auto& knob = control.knob;
        const auto from = knob.getLocalBounds().getCentre().toFloat();
        knob.mouseDown (mouseEventFor (knob, from, Mods::leftButtonModifier, from, false));
        // Screen y grows downwards, so an upward drag subtracts. For 90 pixels the moves end at
        // 22.5, 45, 67.5 and 90, and the release happens at the last of them.
        for (int step = 1; step <= 4; ++step)
            knob.mouseDrag (mouseEventFor (knob, from.translated (0.0f, -pixels * (float) step / 4.0f),
                                           Mods::leftButtonModifier, from, true));
        const auto to = from.translated (0.0f, -pixels);
        knob.mouseUp (mouseEventFor (knob, to, Mods::leftButtonModifier, from, true));
    }

    std::unique_ptr<NodewharfAudioProcessor> processor;
    std::unique_ptr<HostMacroListener> host;
    std::vector<std::unique_ptr<MacroControl>> controls;
};

TEST_F (MacroControlTest, AKnobDragIsOneUndoEntryAndOneHostGestureAndMovesEveryTarget)
{
    load (
        [] (Patch& p)
        {
            p.macros[2].targets = { target (oscillatorId, oscillatorTune), target (shaperId, shaperLevel) };
            p.macros[2].value = 0.2f;
        });
    auto& control = makeControl (2);
    auto& hostSide = listenToHost (2);

    dragKnob (control, 90.0f); // half of the 180 pixels of the whole range

    // 0.2 + 90 / 180 = 0.7, which puts the tune at -24 + 33.6 = 9.6 and the level at -24 + 21 =
    // -3.
    EXPECT_NEAR (macroValue (2), 0.7f, 1.0e-4f);
    EXPECT_NEAR (parameter (oscillatorId, oscillatorTune), -24.0f + 48.0f * 0.7f, 1.0e-3f);
    EXPECT_NEAR (parameter (shaperId, shaperLevel), -24.0f + 30.0f * 0.7f, 1.0e-3f);
    EXPECT_NEAR (processor->getMacroParameter (2).getValue(), 0.7f, 1.0e-4f);
    // The four moves are one gesture for the host, opened and closed once around the whole drag.
    EXPECT_EQ (hostSide.begins, 1);
    EXPECT_EQ (hostSide.ends, 1);
    ASSERT_FALSE (hostSide.values.empty());
    EXPECT_NEAR (hostSide.values.back(), 0.7f, 1.0e-4f);
    EXPECT_FALSE (hostSide.toldUnderLock) << "the host hears of the change once the processor lock is free";
    EXPECT_FALSE (control.gestureOpen);
    // Undoing also proves where the drag began: one step leads back to 0.2.
    EXPECT_EQ (undoSteps(), 1);
    EXPECT_EQ (macroValue (2), 0.2f);
}

TEST_F (MacroControlTest, EverySingleSetIsAnUndoEntryAndAGestureOfItsOwn)
{
    load ([] (Patch& p) { p.macros[0].targets = { target (oscillatorId, oscillatorTune) }; });
    auto& control = makeControl (0);
    auto& hostSide = listenToHost (0);

    // The synchronous notification makes the label report the text as if it had been typed, before
    // the next line reads the macro.
    control.valueLabel.setText ("25", juce::sendNotificationSync);
    EXPECT_NEAR (macroValue (0), 0.25f, 1.0e-6f);
    // Brings the knob up to 0.25, so that the key's step of 0.01 leads to 0.26.
    refresh (control);
    EXPECT_TRUE (control.knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_NEAR (macroValue (0), 0.26f, 1.0e-6f) << "a key adds 1 % of the range";
    control.setMacroValue (0.9f);

    EXPECT_EQ (hostSide.begins, 3);
    EXPECT_EQ (hostSide.ends, 3);
    EXPECT_EQ (undoSteps(), 3);
}

TEST_F (MacroControlTest, ValueTextsFollowTheMacroKind)
{
    load (
        [] (Patch& p)
        {
            p.macros[0].targets = { target (oscillatorId, oscillatorTune), target (noiseId, noiseColour) };
            p.macros[1].targets = { listTarget (oscillatorId, oscillatorWave, 0, 3) };
            p.macros[2].targets = { target (shaperId, shaperLevel) };
        });
    auto& ordinary = makeControl (0);
    auto& list = makeControl (1);
    auto& decibels = makeControl (2);

    struct Case
    {
        const char* what;
        MacroControl* control;
        double position;
        const char* text;
    };
    // The three listed waves share the range in thirds: 0.1 is below 1/3, 0.5 lies in the middle
    // third and 1.0 belongs to the last.
    const Case cases[] = {
        { "a half", &ordinary, 0.5, "50%" },
        { "an eighth", &ordinary, 0.125, "12.5%" },
        { "nothing", &ordinary, 0.0, "0%" },
        { "the first band of three", &list, 0.1, "Sine" },
        { "the middle band", &list, 0.5, "Triangle" },
        { "the top of the last band", &list, 1.0, "Saw" },
        // 0 dB sits at the knob's centre, yet the text is the macro position: 24 of the range's 30 dB.
        { "a bipolar decibel knob's centre", &decibels, 0.5, "80%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.control->valueToText (c.position), c.text);
    }

    // Macro position and knob position are two scales here: 0.8 of the way from -24 to 6 is 0 dB,
    // which the knob draws at its centre, 0.5.
    decibels.setMacroValue (0.8f);
    refresh (decibels);
    EXPECT_NEAR (parameter (shaperId, shaperLevel), 0.0f, 1.0e-4f);
    EXPECT_NEAR (decibels.knob.getValue(), 0.5, 1.0e-4);
    EXPECT_EQ (decibels.valueLabel.getText(), "80%");
}

TEST_F (MacroControlTest, TypedValuesSetTheMacroOrChangeNothing)
{
    load (
        [] (Patch& p)
        {
            p.macros[0].targets = { target (oscillatorId, oscillatorTune) };
            p.macros[1].targets = { listTarget (oscillatorId, oscillatorWave, 0, 3) };
        });
    auto& ordinary = makeControl (0);
    auto& list = makeControl (1);
    // Asks the control's cached target for the position of an entry, so the expectation does not
    // repeat how the range is divided.
    const auto listed = [&] (int i) { return list.cachedTargets.front().positionOfListIndex (i); };

    struct Case
    {
        const char* what;
        MacroControl* control;
        const char* typed;
        std::optional<float> expected; // empty: unchanged
    };
    const Case cases[] = {
        { "a number is a percentage", &ordinary, "50", 0.5f },
        { "with its sign", &ordinary, "30%", 0.3f },
        { "beyond 100 %", &ordinary, "150", 1.0f },
        { "below 0 %", &ordinary, "-20", 0.0f },
        { "letters", &ordinary, "loud", std::nullopt },
        { "a listed value", &list, "Triangle", listed (1) },
        { "in any case", &list, "saw", listed (2) },
        { "a value the list leaves out", &list, "Square", std::nullopt },
        { "no value at all", &list, "Wobble", std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const int slot = c.control->macroIndex;
        // Gives each case the same start, away from the expected numbers, so a value left over
        // from the case before cannot pass for a result.
        document().setMacroValue (slot, 0.05f);
        refresh (*c.control);
        const float before = macroValue (slot);
        c.control->valueLabel.setText (c.typed, juce::sendNotificationSync);
        EXPECT_NEAR (macroValue (slot), c.expected.value_or (before), 1.0e-6f);
    }

    // The refresh after the editor closes shows the document's value again.
    document().setMacroValue (0, 0.4f);
    ordinary.valueLabel.showEditor();
    if (auto* editor = ordinary.valueLabel.getCurrentTextEditor())
        editor->setText ("loud");
    // False means that the typed text is kept rather than discarded, so the rejected word goes
    // through the same path as a finished edit.
    ordinary.valueLabel.hideEditor (false);
    // No refresh is called here: the control has to put the text right by itself once messages
    // run.
    pumpMessagesUntil ([&] { return ordinary.valueLabel.getText() == "40%"; });
    EXPECT_EQ (ordinary.valueLabel.getText(), "40%");
}

TEST_F (MacroControlTest, ListModeStepsByWholeEntriesWithoutWrapping)
{
    load ([] (Patch& p) { p.macros[3].targets = { listTarget (oscillatorId, oscillatorWave, 0, 3) }; });
    auto& control = makeControl (3);
    const auto at = [&] (int i) { return control.cachedTargets.front().positionOfListIndex (i); };
    const juce::KeyPress up (juce::KeyPress::upKey), down (juce::KeyPress::downKey);

    // A key that cannot move the value is still reported as used, which keeps it from going on to
    // a parent.
    EXPECT_TRUE (control.knob.keyPressed (down)) << "the first entry does not wrap, but the key is used";
    EXPECT_EQ (macroValue (3), 0.0f);
    EXPECT_TRUE (control.knob.keyPressed (up));
    EXPECT_NEAR (macroValue (3), at (1), 1.0e-6f);
    EXPECT_EQ (parameter (oscillatorId, oscillatorWave), 1.0f);
    EXPECT_TRUE (control.knob.keyPressed (up));
    EXPECT_TRUE (control.knob.keyPressed (up));
    EXPECT_NEAR (macroValue (3), at (2), 1.0e-6f) << "the last entry stays";
    EXPECT_FALSE (control.knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey, Mods::shiftModifier, 0)));

    // A notch that the system repeats with the same time steps once.
    const auto wheelAt = [&] (juce::Time when, float deltaY)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = deltaY;
        const auto centre = control.knob.getLocalBounds().getCentre().toFloat();
        // Built by hand, since the event time is what tells a repeated notch from a new one.
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), centre, Mods(), 0.0f,
                                  0.0f, 0.0f, 0.0f, 0.0f, &control.knob, &control.knob, when, centre, when, 0,
                                  false);
        control.knob.mouseWheelMove (e, wheel);
    };
    const auto t0 = juce::Time (1000000);
    // From the last entry, two events at one time move to entry 1, not 0; the one 30 ms later
    // moves on to 0.
    wheelAt (t0, -0.1f);
    wheelAt (t0, -0.1f);
    EXPECT_NEAR (macroValue (3), at (1), 1.0e-6f);
    wheelAt (t0 + juce::RelativeTime::milliseconds (30), -0.1f);
    EXPECT_NEAR (macroValue (3), at (0), 1.0e-6f);
}

TEST_F (MacroControlTest, AMacroWithoutTargetsShowsItsEmptyStateAndDoesNothing)
{
    load();
    auto& control = makeControl (5);

    // Without a target the knob and the value editor are off, and a value set in code is dropped
    // without an undo step.
    EXPECT_FALSE (control.knob.isEnabled());
    EXPECT_EQ (control.valueLabel.getText(), juce::String::fromUTF8 ("\xe2\x80\x94"));
    EXPECT_EQ (control.valueLabel.findColour (juce::Label::textColourId), juce::Colour (0xFF6E7884));
    EXPECT_EQ (control.knob.getTooltip(), "Assign a parameter first");
    EXPECT_FALSE (control.valueLabel.editable);
    // Slots count from 0 and the default names from 1, so slot 5 is "Macro 6".
    EXPECT_EQ (control.nameLabel.getText(), "Macro 6");

    juce::PopupMenu menu;
    control.addMidiLearnMenu (menu);
    EXPECT_EQ (menu.getNumItems(), 0) << "no MIDI submenu, so no context menu";
    control.setMacroValue (0.5f);
    EXPECT_FALSE (document().canUndo());
}

TEST_F (MacroControlTest, AReplacedDocumentStopsTheDragAndVoidsOldMenus)
{
    const auto patchWithMacro = [] (Patch& p)
    { p.macros[0].targets = { target (oscillatorId, oscillatorTune) }; };
    load (patchWithMacro);
    auto& control = makeControl (0);
    auto& hostSide = listenToHost (0);
    auto& knob = control.knob;
    const auto from = knob.getLocalBounds().getCentre().toFloat();

    knob.mouseDown (mouseEventFor (knob, from, Mods::leftButtonModifier, from, false));
    knob.mouseDrag (mouseEventFor (knob, from.translated (0, -36), Mods::leftButtonModifier, from, true));
    // 36 of 180 pixels is 0.2. The menu is built now, in the generation that the next load ends.
    EXPECT_NEAR (macroValue (0), 0.2f, 1.0e-4f);
    juce::PopupMenu menu;
    control.addMidiLearnMenu (menu);

    load (patchWithMacro); // a preset load mid-drag
    // The drag goes on with the button still down. 90 pixels would give 0.5, but the new document
    // keeps its 0 because the drag began in the old one.
    knob.mouseDrag (mouseEventFor (knob, from.translated (0, -90), Mods::leftButtonModifier, from, true));
    EXPECT_EQ (macroValue (0), 0.0f);
    EXPECT_FALSE (knob.dragging);
    EXPECT_EQ (hostSide.ends, 1) << "the host's gesture is closed";

    findItem (menu, "Learn...")->action();
    EXPECT_FALSE (processor->getMidiControl().isLearning (0, 0));
}

TEST_F (MacroControlTest, ChangedTargetsVoidAMenuBuiltBefore)
{
    load ([] (Patch& p) { p.macros[0].targets = { target (oscillatorId, oscillatorTune) }; });
    auto& control = makeControl (0);
    juce::PopupMenu menu;
    control.addMidiLearnMenu (menu);

    // A copy of the stored macro with one more target, so name and value stay as they were.
    auto changed = patch().macros[0];
    changed.targets.push_back (target (noiseId, noiseColour));
    ASSERT_TRUE (document().setMacroTargets (0, changed));
    // The menu was built for one target. After the change its action must not arm anything; that
    // takes a refreshed control and a menu built anew.
    findItem (menu, "Learn...")->action();
    EXPECT_FALSE (processor->getMidiControl().isLearning (0, 0));

    refresh (control);
    juce::PopupMenu fresh;
    control.addMidiLearnMenu (fresh);
    findItem (fresh, "Learn...")->action();
    EXPECT_TRUE (processor->getMidiControl().isLearning (0, 0));
}

TEST_F (MacroControlTest, TheMidiLearnMenuArmsOneMacroAndAssignsControllers)
{
    load (
        [] (Patch& p)
        {
            p.macros[0].targets = { target (oscillatorId, oscillatorTune) };
            p.macros[1].targets = { target (noiseId, noiseColour) };
            p.macroMidiCC[1] = 74;
        });
    auto& first = makeControl (0);
    auto& second = makeControl (1);
    auto& midi = processor->getMidiControl();
    // Refreshes first, so the menu reflects the current learn state and controller, then returns
    // the submenu by value because the menu around it ends with this call.
    const auto learnMenu = [&] (MacroControl& control)
    {
        refresh (control);
        juce::PopupMenu menu;
        control.addMidiLearnMenu (menu);
        EXPECT_EQ (topTexts (menu), juce::StringArray ("MIDI Learn"));
        juce::PopupMenu::MenuItemIterator it (menu);
        it.next();
        return *it.getItem().subMenu;
    };

    auto firstMenu = learnMenu (first);
    EXPECT_EQ (topTexts (firstMenu), juce::StringArray ({ "Learn...", "Assign MIDI CC" }));
    // From here macro 0 waits for a controller, and its menu swaps the learn item for a state line
    // and a stop item.
    findItem (firstMenu, "Learn...")->action();
    EXPECT_TRUE (midi.isLearning (0, 0));
    const auto whileLearning = learnMenu (first);
    EXPECT_EQ (topTexts (whileLearning),
               juce::StringArray ({ "Learning...", "Stop Learning", "Assign MIDI CC" }));
    EXPECT_TRUE (first.knob.learning);

    // Bound to CC 74: no learn item; the remove item and the ticked controller in its block.
    auto secondMenu = learnMenu (second);
    EXPECT_EQ (topTexts (secondMenu), juce::StringArray ({ "Remove CC(74)", "Assign MIDI CC" }));
    EXPECT_TRUE (findItem (secondMenu, "CC 74")->isTicked);
    EXPECT_FALSE (findItem (secondMenu, "CC 12")->isTicked);
    EXPECT_EQ (second.knob.midiCC, 74);

    // Picks a controller by hand for macro 1 while macro 0 is the one learning, which shows that
    // the cancel is not limited to the macro being assigned.
    findItem (secondMenu, "CC 12")->action();
    EXPECT_EQ (patch().macroMidiCC[1], 12);
    EXPECT_FALSE (midi.isLearning (0, 0)) << "assigning cancels any learn";

    // "Stop Learning" from a menu built before another macro was armed leaves that one armed.
    findItem (learnMenu (first), "Learn...")->action();
    const auto stop = learnMenu (first);
    // One macro can be armed at a time: arming macro 1 releases macro 0, and the old stop item
    // must notice that it no longer speaks for the armed one.
    midi.startLearn (0, 1);
    findItem (stop, "Stop Learning")->action();
    EXPECT_TRUE (midi.isLearning (0, 1));
    EXPECT_EQ (topTexts (learnMenu (first)), juce::StringArray ({ "Learn...", "Assign MIDI CC" }));

    findItem (learnMenu (second), "Remove CC(12)")->action();
    // -1 stands for no controller.
    EXPECT_EQ (patch().macroMidiCC[1], -1);
}

TEST_F (MacroControlTest, ALockedControlTakesNoValuesAndHandsDragsToItsOwner)
{
    load ([] (Patch& p) { p.macros[0].targets = { target (oscillatorId, oscillatorTune) }; });
    auto& control = makeControl (0);
    int dragsOut = 0;
    control.onDragOut = [&] (const juce::MouseEvent&) { ++dragsOut; };

    WheelRecorder panel;
    // The panel is the parent that would receive a wheel event the locked knob passed on.
    panel.addAndMakeVisible (control);
    document().setMacroValueFromHost (0, 0.3f); // no undo entry of its own
    refresh (control);

    control.setLocked (true);
    dragKnob (control, 90.0f);
    EXPECT_FALSE (control.stepValueList (1));
    EXPECT_FALSE (control.knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    const auto centre = control.knob.getLocalBounds().getCentre().toFloat();
    control.knob.mouseDoubleClick (
        mouseEventFor (control.knob, centre, Mods::leftButtonModifier, centre, false));
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    control.knob.mouseWheelMove (mouseEventFor (control.knob, centre, Mods(), centre, false), wheel);
    EXPECT_EQ (panel.wheels, 0) << "a locked knob keeps the wheel from the panel";
    EXPECT_NEAR (control.knob.getValue(), 0.3, 1.0e-6) << "nor turns itself";
    EXPECT_NEAR (macroValue (0), 0.3f, 1.0e-6f) << "no drag, key, double-click or wheel moved it";
    EXPECT_FALSE (document().canUndo());
    EXPECT_FALSE (control.valueLabel.editable);
    EXPECT_EQ (control.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    // Both start true, so a false below can come from the call alone.
    bool clicks = true, childClicks = true;
    control.knob.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks) << "presses fall through to the strip";

    struct Case
    {
        float distance;
        bool reported;
    };
    // The limit lies between 5.4 and 5.5, which fits a distance rounded to whole pixels that has
    // to exceed 5: 5.4 becomes 5 and 5.5 becomes 6.
    for (const auto& c :
         { Case { 5.0f, false }, Case { 5.4f, false }, Case { 5.5f, true }, Case { 6.0f, true } })
    {
        SCOPED_TRACE (c.distance);
        dragsOut = 0;
        const juce::Point<float> from (120.0f, 70.0f);
        control.mouseDown (mouseEventFor (control, from, Mods::leftButtonModifier, from, false));
        control.mouseDrag (mouseEventFor (control, from.translated (c.distance, 0.0f),
                                          Mods::leftButtonModifier, from, true));
        EXPECT_EQ (dragsOut, c.reported ? 1 : 0);
    }

    // Unlocking brings the knob back to life: 0.3 + 90 / 180 = 0.8.
    control.setLocked (false);
    dragKnob (control, 90.0f);
    EXPECT_NEAR (macroValue (0), 0.8f, 1.0e-4f);
    // The control belongs to the fixture and outlives the local panel, so it is taken out before
    // the panel is destroyed.
    panel.removeChildComponent (&control);
}

TEST_F (MacroControlTest, OnlyTheStripsTopTakesABackgroundDoubleClick)
{
    load();
    auto& control = makeControl (0);
    int calls = 0;
    control.onBackgroundDoubleClick = [&] { ++calls; };
    struct Case
    {
        float y;
        int calls;
    };
    // The strip is 90 high and its lowest 3 rows are left out, so y = 86 still counts and 87 does
    // not.
    for (const auto& c : { Case { 86.0f, 1 }, Case { 87.0f, 0 }, Case { 89.0f, 0 } })
    {
        SCOPED_TRACE (c.y);
        calls = 0;
        const juce::Point<float> at (150.0f, c.y);
        control.mouseDoubleClick (mouseEventFor (control, at, Mods::leftButtonModifier, at, false));
        EXPECT_EQ (calls, c.calls);
    }
    const juce::Point<float> onKnob (20.0f, 20.0f);
    // The handler gets an event that names the knob as its component, the way a click on a child
    // arrives through a listener; it has to be told apart from the control's own.
    control.mouseDoubleClick (mouseEventFor (control.knob, onKnob, Mods::leftButtonModifier, onKnob, false));
    EXPECT_EQ (calls, 0) << "a double-click on a child is not the background's";
}

TEST_F (MacroControlTest, RenamingReportsTheGenerationTheEditorOpenedIn)
{
    load();
    auto& control = makeControl (4);
    juce::String named;
    juce::uint64 generation = 0;
    control.onRename = [&] (const juce::String& name, juce::uint64 atStart)
    {
        named = name;
        generation = atStart;
    };
    // Taken before the editor opens, since the rename has to report this generation even after the
    // load below.
    const auto opened = control.cachedGeneration;

    control.nameLabel.showEditor();
    auto* editor = control.nameLabel.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The whole name is selected on opening, so typing replaces it.
    EXPECT_EQ (editor->getHighlightedRegion().getLength(), juce::String ("Macro 5").length());
    editor->selectAll();
    editor->insertTextAtCaret (juce::String::repeatedString ("x", 200));
    // 200 characters go in and 128 are kept.
    EXPECT_EQ (editor->getText().length(), 128);
    load(); // a new generation meanwhile
    editor->setText ("Cutoff");
    control.nameLabel.hideEditor (false);
    EXPECT_EQ (named, "Cutoff");
    // The old number lets the receiver see that the name was typed for a document since replaced.
    EXPECT_EQ (generation, opened);
    EXPECT_NE ((juce::uint64) document().getGeneration(), opened);
}

TEST_F (MacroControlTest, PerformanceFormsFollowTheBoundParameter)
{
    const auto boundMacros = [] (Patch& p)
    {
        // The number of choices picks the form: two give a button, three a box with a menu, and a
        // continuous range a knob.
        p.macros[0].targets = { target (samplerId, samplerMode) };
        p.macros[1].targets = { target (noiseId, noiseColour) };
        p.macros[2].targets = { target (oscillatorId, oscillatorTune) };
        findModuleById (p, samplerId)->values[samplerMode] = 1.0f;
        auto* noise = findModuleById (p, noiseId);
        noise->values[noiseColour] = 1.6f;
        noise->customLabel = "Hiss";
    };
    load (boundMacros);
    auto& toggle = makeControl (0);
    auto& choices = makeControl (1);
    auto& knob = makeControl (2);
    auto& unassigned = makeControl (3);
    for (auto* control : { &toggle, &choices, &knob, &unassigned })
        control->enterPerformanceMode();

    struct Case
    {
        const char* what;
        MacroControl* control;
        bool knob, value, box, button;
        const char* name;
    };
    const Case cases[] = {
        { "two choices", &toggle, false, false, false, true, "Playback" },
        { "three choices", &choices, false, false, true, false, "Colour - Hiss" },
        { "a continuous parameter", &knob, true, true, false, false, "Tune" },
        { "no targets", &unassigned, true, true, false, false, "Unassigned" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.control->knob.isVisible(), c.knob);
        EXPECT_EQ (c.control->valueLabel.isVisible(), c.value);
        EXPECT_EQ (c.control->valueBox.isVisible(), c.box);
        EXPECT_EQ (c.control->optionButton.isVisible(), c.button);
        EXPECT_EQ (c.control->nameLabel.getText(), c.name);
        EXPECT_FALSE (c.control->removeButton.isVisible());
    }
    // Kept in a variable because the module pointer below refers into it.
    const auto current = patch();
    const auto* tune = findModuleById (current, oscillatorId);
    EXPECT_EQ (knob.valueLabel.getText(),
               target (oscillatorId, oscillatorTune).getParameterSpec (*tune)->valueToText (0.0f))
        << "a bound knob shows the parameter's text";

    // The toggle is on (Loop): a click sets the minimum, then the maximum.
    EXPECT_TRUE (toggle.optionButton.getToggleState());
    toggle.optionButton.onClick();
    EXPECT_EQ (parameter (samplerId, samplerMode), 0.0f);
    // Calling onClick directly does not flip the button's own state, so the refresh brings it in
    // line with the document before the second click.
    refresh (toggle);
    toggle.optionButton.onClick();
    EXPECT_EQ (parameter (samplerId, samplerMode), 1.0f);

    // The choice menu ticks the stored value rounded (1.6 is Brown) and sets the chosen one.
    const auto menu = choices.buildChoiceMenu();
    std::vector<const juce::PopupMenu::Item*> items;
    collectItems (menu, items);
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0]->text, "White");
    EXPECT_EQ (items[1]->text, "Pink");
    EXPECT_FALSE (items[1]->isTicked);
    EXPECT_TRUE (items[2]->isTicked);
    items[1]->action();
    EXPECT_EQ (parameter (noiseId, noiseColour), 1.0f);
    // Pink is 1 on a range of 0 to 2, so the macro moves to 0.5.
    EXPECT_NEAR (macroValue (1), 0.5f, 1.0e-6f);

    // Only a plain left click opens the choices; a right-button release never does.
    refresh (choices);
    int clicks = 0;
    choices.valueBox.onClick = [&] { ++clicks; };
    const auto box = choices.valueBox.getLocalBounds().getCentre().toFloat();
    for (const auto mods : { Mods::rightButtonModifier, Mods::leftButtonModifier })
    {
        choices.valueBox.mouseDown (mouseEventFor (choices.valueBox, box, mods, box, false));
        choices.valueBox.mouseUp (mouseEventFor (choices.valueBox, box, mods, box, false));
    }
    EXPECT_EQ (clicks, 1);

    // A menu from before a preset load does nothing.
    const auto stale = choices.buildChoiceMenu();
    load (boundMacros);
    items.clear();
    collectItems (stale, items);
    // Would select White, 0, if the menu still counted; the reloaded 1.6 stays.
    items[0]->action();
    EXPECT_EQ (parameter (noiseId, noiseColour), 1.6f);
}

TEST_F (MacroControlTest, PerformanceLayoutScalesWithTheControlSize)
{
    struct Case
    {
        const char* what;
        int controlSize, layout, width;
        juce::Rectangle<int> knob;
    };
    // The factor is 1.5 for large and 0.75 for small. For the large knob 300 / 1.5 = 200, a knob
    // of 64 is centred at (200 - 64) / 2 = 68, and scaled up again that is x 102 and size 96.
    const Case cases[] = {
        { "large knob", 2, 0, 300, { 102, 36, 96, 96 } },
        // W = 124: the knob's x of 30 scales to 22.5, which rounds to the even 22.
        { "small knob, a tie", 0, 0, 93, { 22, 18, 48, 48 } },
        { "normal vertical fader", 1, 1, 120, { 36, 24, 48, 144 } },
        { "normal horizontal fader", 1, 2, 200, { 12, 28, 160, 28 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (
            [&] (Patch& p)
            {
                p.macros[0].targets = { target (oscillatorId, oscillatorTune),
                                        target (noiseId, noiseColour) };
                p.macroAppearances[0].controlSize = c.controlSize;
                p.macroAppearances[0].controlLayout = c.layout;
            });
        // Earlier controls on the same slot stay alive until TearDown, so the checks go to the new
        // one.
        auto& control = makeControl (0, c.width);
        control.enterPerformanceMode();
        EXPECT_EQ (control.knob.getBounds(), c.knob);
        EXPECT_EQ (control.knob.isVertical(), c.layout == 1);
        EXPECT_EQ (control.knob.isHorizontal(), c.layout == 2);
    }
}

TEST_F (MacroControlTest, ThePanelLayoutAndTexts)
{
    load (
        [] (Patch& p)
        {
            p.macros[7].targets = { target (oscillatorId, oscillatorTune) };
            p.macros[7].name = "Pitch";
        });
    auto& control = makeControl (7, 260);
    EXPECT_EQ (control.knob.getBounds(), juce::Rectangle<int> (12, 7, 56, 56));
    // The value label starts at 58 while the knob ends at 63, so the two overlap by 5.
    EXPECT_EQ (control.valueLabel.getBounds(), juce::Rectangle<int> (12, 58, 56, 18));
    // Sits 10 from the right edge: 260 - 10 - 22 = 228.
    EXPECT_EQ (control.removeButton.getBounds(), juce::Rectangle<int> (228, 12, 22, 22));
    EXPECT_EQ (control.nameLabel.getBounds(), juce::Rectangle<int> (73, 12, 103, 22));
    EXPECT_EQ (control.nameLabel.getText(), "Pitch");
    EXPECT_EQ (control.knob.getTooltip(), "Pitch master control");
    EXPECT_EQ (control.removeButton.getTooltip(), "Remove Pitch");
    // Component ids count from 1, so slot 7 ends in 8.
    EXPECT_EQ (control.knob.getComponentID(), "macroValue8");
    EXPECT_EQ (control.valueLabel.getText(), "0%");
    EXPECT_TRUE (control.valueLabel.editable);
    EXPECT_TRUE (control.knob.bipolar) << "the tune runs from below to above zero";
}
TEST_F (MacroControlTest, TheKnobShowsItsControllerOnlyWhileEnabled)
{
    load (
        [] (Patch& p)
        {
            p.macros[0].targets = { target (oscillatorId, oscillatorTune) };
            p.macros[1].targets = { target (noiseId, noiseColour) };
            p.macroMidiCC[0] = 74;
        });
    auto& assigned = makeControl (0);
    auto& learning = makeControl (1);
    // Arms macro 1 in the processor; its control picks that up through the refresh.
    processor->getMidiControl().startLearn (0, 1);
    refresh (learning);
    const juce::Colour grey (0xFF6E7884), accent (0xFFF2CE7C);

    struct Case
    {
        const char* what;
        MacroControl* control;
        bool enabled;
        const char* badge;
    };
    // The third case reuses the first control, so the missing badge comes from disabling and not
    // from a missing controller.
    const Case cases[] = {
        { "a controller", &assigned, true, "CC 74" },
        { "learning", &learning, true, "Learning..." },
        { "disabled", &assigned, false, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.control->knob.setEnabled (c.enabled);
        const auto drawn = RecordingGraphicsContext::record (c.control->knob);
        EXPECT_EQ (drawn->texts().empty(), c.badge == nullptr) << drawn->describe();
        if (c.badge != nullptr)
        {
            EXPECT_NE (drawn->findText (c.badge), nullptr) << drawn->describe();
        }
        EXPECT_EQ (paintsIn (*drawn, grey), ! c.enabled);
        EXPECT_EQ (paintsIn (*drawn, accent), c.enabled);
    }
}

TEST_F (MacroControlTest, AValueBoxWithoutATargetIsEmptyAndASmallSwitchKeepsItsProportions)
{
    load();
    auto& control = makeControl (0);
    control.valueBox.setVisible (true);
    control.valueBox.setSize (64, 16);
    EXPECT_TRUE (RecordingGraphicsContext::record (control.valueBox)->texts().empty());

    // 10 px high: a track 6 high and 12 wide, with a knob of 2.
    auto& button = control.optionButton;
    // Selects the switch form, whose track is twice as wide as high.
    button.buttonStyle = 3;
    button.setVisible (true);
    button.setSize (80, 10);
    const auto drawn = RecordingGraphicsContext::record (button);
    // Looks for a fill by size alone, with a small tolerance for float rounding, so position and
    // colour are free to change.
    const auto sized = [&] (float w, float h)
    {
        for (const auto* fill : drawn->fills())
            if (std::abs (fill->bounds.getWidth() - w) < 0.01f
                && std::abs (fill->bounds.getHeight() - h) < 0.01f)
                return true;
        return false;
    };
    EXPECT_TRUE (sized (12.0f, 6.0f)) << drawn->describe();
    EXPECT_TRUE (sized (2.0f, 2.0f)) << drawn->describe();
}
} // namespace nodewharf::test
