/*
 * Checks the parts of the clipboard, removal and shortcut behaviour that need a real window: the
 * system clipboard, modal questions, keyboard focus, and keys and clicks sent by xdotool. One
 * fixture puts a bare canvas on the display, the other opens the whole editor as a standalone
 * program or as in a host. Questions are answered from the test by ending the modal window, and
 * the effect arrives with later messages. For that reason the tests wait with pumpUntil() for a
 * state to appear before they go on.
 */
#include "canvas/CanvasView.h"
#include "canvas/editing/CablePicker.h"
#include "editor/PatchChoiceDialog.h"
#include "editor/WindowFixture.h"
#include "faces/model/PanelGeometry.h"
#include "framework/platform/TextClipboard.h"

#include "../CanvasTestPatches.h"

using namespace nodewharf;
using nodewharf::test::pumpMessages;
using nodewharf::test::xdotool;

namespace
{
/** The alert window open now, if any. */
juce::AlertWindow* currentAlert()
{
    // Index 0 is the modal component in front. The cast gives null both when nothing is modal and
    // when the front one is something other than an alert.
    return dynamic_cast<juce::AlertWindow*> (
        juce::ModalComponentManager::getInstance()->getModalComponent (0));
}

/** The alert window once one opened, or null; with `expected` false, the one open once what is pending was
    delivered, for checking that none opens. */
juce::AlertWindow* openAlert (bool expected = true)
{
    // The wait may end without an alert. The lookup below then returns null, and the caller
    // decides what that means.
    if (expected)
        nodewharf::test::pumpUntil ([] { return currentAlert() != nullptr; });
    else
        pumpMessages();
    return currentAlert();
}

/** The open alert window's title and message, and its button texts, after answering it with `result`;
    empty when none is open. */
juce::String answerAlert (int result, bool expected = true)
{
    auto* alert = openAlert (expected);
    if (alert == nullptr)
        return {};
    // Text and buttons are read before the alert is ended, since it may be gone once messages run.
    // The description joins title and message with a full stop, so a title that ends in a question
    // mark reads "?." in the expected texts.
    auto text = alert->getDescription();
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            text << " [" << button->getButtonText() << "]";
    alert->exitModalState (result);
    // The modal manager calls back on a message of its own: delivered with those pending.
    pumpMessages();
    return text;
}

Patch filters (int count)
{
    Patch patch;
    for (int id = 1; id <= count; ++id)
        addModule (patch, kind::filter, id).x = 400.0f * (float) (id - 1);
    // Starts at 2 and joins each filter to the one before it, so a count of 1 gives no cables.
    for (int id = 2; id <= count; ++id)
        connect (patch, id - 1, 0, id, 0);
    return patch;
}

/** A canvas of its own on the virtual display, using the system clipboard. */
class CanvasQuestions : public ::testing::Test
{
protected:
    CanvasQuestions()
    {
        // The canvas is already on the desktop here, because `shown` was made from it during
        // member initialisation, before this body runs.
        canvas->setBounds (0, 0, 1200, 800);
        canvas->onStatusText = [this] (const juce::String& text) { said.add (text); };
    }

    void load (Patch patch)
    {
        DocumentState state;
        state.patch = std::move (patch);
        document.replaceState (state, true);
        // Lets the canvas hear of the new state before the test calls it.
        pumpMessages();
    }
    size_t modules() const { return document.copyState().patch.modules.size(); }

    // The order of the members matters. The canvas refers to the document and the exchange, so
    // they come first and outlive it; `shown` refers to the canvas, so it comes after and goes
    // before it.
    PatchDocument document;
    EngineDisplayExchange exchange;
    std::unique_ptr<PatchCanvas> canvas = std::make_unique<PatchCanvas> (document, exchange, juce::File());
    std::unique_ptr<nodewharf::test::OnDesktop> shown =
        std::make_unique<nodewharf::test::OnDesktop> (*canvas);
    juce::StringArray said;
};

TEST_F (CanvasQuestions, CopyAndPasteGoThroughTheSystemClipboard)
{
    load (filters (2));
    ASSERT_TRUE (canvas->copyModules ({ 1, 2 }));
    EXPECT_TRUE (torvel::getTextClipboard().getText().contains ("moduleClipboard=\"1\""));
    canvas->pasteModules();
    EXPECT_EQ (modules(), 4u);
    // The copies of 1 and 2 get the next ids and become the selection.
    EXPECT_EQ (canvas->getSelection(), (std::set<int32_t> { 3, 4 }));
}

TEST_F (CanvasQuestions, RemovingEveryModuleOfTheRackAsksFirst)
{
    struct Case
    {
        const char* what;
        int count;
        bool cut;
        int answer;
        // The start of the alert's text, or nothing when the modules have to go without a
        // question.
        const char* asked;
        size_t left;
        bool copied;
    };
    // A patch of one module is emptied without asking; with two or more the question comes first.
    // A cancelled cut must leave the clipboard alone too, not just the modules.
    const Case cases[] = {
        { "the one module of the patch", 1, false, 0, "", 0, false },
        { "Remove All, cancelled", 2, false, 0,
          "Remove All Modules?. This will empty the rack. You can restore the patch with Nodewharf's Undo. "
          "[Cancel] [Remove All]",
          2, false },
        { "Remove All", 2, false, 1, "Remove All Modules?", 0, false },
        { "Cut All, cancelled", 2, true, 0, "Cut All Modules?", 2, false },
        { "Cut All", 3, true, 1,
          "Cut All Modules?. This will empty the rack. You can restore the patch with "
          "Nodewharf's Undo. [Cancel] [Cut All]",
          0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (filters (c.count));
        // A known text on the clipboard, so that any copy made by the removal shows as a change.
        torvel::getTextClipboard().copyText ("before");
        std::vector<int32_t> all;
        for (int id = 1; id <= c.count; ++id)
            all.push_back (id);
        canvas->removeModules (all, c.cut);
        if (*c.asked != 0)
        {
            ASSERT_NE (canvas->getRemoveAllConfirmation(), nullptr);
            // This would remove a single module, for which no question is due. It is turned down
            // because the first question is still open.
            canvas->removeModules ({ 1 }, false);
            EXPECT_EQ (modules(), (size_t) c.count) << "nothing is removed while the question is open";
            EXPECT_TRUE (answerAlert (c.answer).startsWith (c.asked));
        }
        EXPECT_TRUE (
            nodewharf::test::pumpUntil ([this] { return canvas->getRemoveAllConfirmation() == nullptr; }))
            << "the question stays";
        EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return modules() == c.left; }))
            << modules() << " modules left";
        EXPECT_EQ (torvel::getTextClipboard().getText() != "before", c.copied);
        if (c.left == 0)
        {
            // A single undo has to bring back all modules that went, three of them in the last
            // case.
            document.undo();
            EXPECT_EQ (modules(), (size_t) c.count) << "one undo step";
        }
    }

    // The canvas may go while it asks.
    load (filters (2));
    canvas->removeModules ({ 1, 2 }, false);
    ASSERT_NE (openAlert(), nullptr);
    // The desktop holder refers to the canvas, so it goes first.
    shown.reset();
    canvas.reset();
    EXPECT_TRUE (nodewharf::test::pumpUntil ([] { return currentAlert() == nullptr; }))
        << "the question outlives its canvas";
    // The question went without an answer, so the document, which outlives the canvas, keeps both
    // modules.
    EXPECT_EQ (modules(), 2u);
}

TEST_F (CanvasQuestions, AFragmentWhoseMacrosFindNoSlotsAsksOnceAndInsertsWithoutThem)
{
    Patch fragment;
    addModule (fragment, kind::filter, 1);
    fragment.macros[0].targets.push_back (macroTarget (1, 0));
    Patch full = filters (1);
    // A target in every macro leaves no slot free, so the fragment's one macro cannot be placed.
    for (auto& macro : full.macros)
        macro.targets.push_back (macroTarget (1, 0));

    struct Case
    {
        const char* what;
        int answer;
        bool replacedMeanwhile;
        size_t modules;
    };
    // Confirming adds the fragment's filter to the one in the patch, which makes 2. A patch that
    // is replaced while the question is open makes the answer void, even if the new patch equals
    // the old.
    const Case cases[] = {
        { "OK", 1, false, 2 },
        { "Cancel", 0, false, 1 },
        { "OK after the patch was replaced", 1, true, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (full);
        juce::StringArray revealed;
        canvas->onRevealInBrowser = [&] (const juce::String& text) { revealed.add (text); };
        canvas->insertGroupCheckingMacroSlots (fragment, { 0.0f, 400.0f }, "Bass", true);
        // Nothing is inserted until the question is answered.
        EXPECT_EQ (modules(), 1u);
        if (c.replacedMeanwhile)
            load (full);
        EXPECT_EQ (answerAlert (c.answer),
                   "Insert Without Macros?. This patch has too few free macro slots for "
                   "Bass. Insert the modules without their macros? [OK] [Cancel]");
        EXPECT_EQ (answerAlert (0, false), "") << "asked once";
        EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return modules() == c.modules; }))
            << modules() << " modules";
        EXPECT_EQ (revealed.joinIntoString ("|"), c.modules == 2 ? "Inserted Bass." : "");
        if (c.modules == 2)
        {
            // The one target is the patch's own. A second would mean that the fragment's macro had
            // been merged into a slot in use.
            EXPECT_EQ (document.copyState().patch.macros[0].targets.size(), 1u) << "the patch's macros stay";
            EXPECT_EQ (canvas->getSelection(), std::set<int32_t> { 2 });
        }
    }

    // A refusal of the document is said and shown.
    load (test::makeFilterGridPatch (maxModules));
    said.clear();
    canvas->insertGroupCheckingMacroSlots (fragment, {}, "Bass", false);
    ASSERT_EQ (said.size(), 1);
    EXPECT_TRUE (answerAlert (0).startsWith ("Insert Saved Group. " + said[0]));
}

TEST_F (CanvasQuestions, ATextFieldWithTheFocusKeepsItsKeys)
{
    load (filters (2));
    canvas->isStandaloneHost = true;
    // Leaves one undo step, so a Ctrl+Z that is acted on shows as 2 modules and one that is
    // declined as 1.
    document.removeModules ({ 2 }, false);
    const juce::KeyPress undo ('z', juce::ModifierKeys::ctrlModifier, 0);

    juce::TextEditor field;
    canvas->addAndMakeVisible (field);
    field.setBounds (10, 10, 200, 24);
    field.grabKeyboardFocus();
    // The focus arrives once the display has given the window its own.
    ASSERT_TRUE (nodewharf::test::pumpUntil ([&field] { return field.hasKeyboardFocus (false); }));
    // The key is handed straight to the canvas, so it is the canvas that has to notice the focused
    // field and decline.
    EXPECT_FALSE (canvas->keyPressed (undo));
    EXPECT_EQ (modules(), 1u);

    // The field stays visible and only loses the focus, which separates the two conditions.
    canvas->grabKeyboardFocus();
    ASSERT_TRUE (nodewharf::test::pumpUntil ([this] { return canvas->hasKeyboardFocus (false); }));
    EXPECT_TRUE (canvas->keyPressed (undo)) << "a field that is shown but not focused takes nothing";
    EXPECT_EQ (modules(), 2u);
    canvas->removeChildComponent (&field);
}

/** Real keys on the window's canvas, in the standalone program or in a plug-in host. */
class ShortcutWindowTest : public nodewharf::test::WindowFixture
{
protected:
    /** Records the keys that reach the top of the editor unused: a host would get them. */
    struct LeftToHost : juce::KeyListener
    {
        // JUCE offers a key to the focused component first and then to its parents, and stops
        // where one uses it. A listener on the editor therefore sees what the canvas declined.
        // Returning false leaves the key unused here too.
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override
        {
            keys.add (key.getTextDescription());
            return false;
        }
        juce::StringArray keys;
    };

    void openAs (bool standalone)
    {
        // The mode has to be in force before open(), since the canvas of the new window has to
        // come up as standalone or hosted.
        if (standalone)
            asStandalone.emplace();
        open();
        shown = std::make_unique<nodewharf::test::OnDesktop> (*editor);
        // Away from the window: a hovered socket would give Escape something to cancel.
        EXPECT_TRUE (xdotool ({ "mousemove", "5", "5" }));
        editor->addKeyListener (&leftToHost);
        Patch patch = filters (2);
        // A second cable from the same socket, so that the cable picker has two to offer.
        connect (patch, 1, 0, 2, 1);
        DocumentState state;
        state.patch = patch;
        state.panX = 300.0f;
        state.panY = 250.0f;
        state.zoom = 0.5f;
        processor->getDocument().replaceState (state, true);
        // Both the view and the module count are awaited: a key pressed earlier would act on the
        // state the canvas showed before.
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&] {
                return canvas().getView() == ViewTransform::of (state)
                       && canvas().getState().patch.modules.size() == 2;
            }))
            << "the canvas never showed the patch";
        canvas().grabKeyboardFocus();
        ASSERT_TRUE (nodewharf::test::pumpUntil ([this] { return canvas().hasKeyboardFocus (false); }))
            << "the canvas never had the focus";
    }

    void closeEditor()
    {
        // Tests call this at the end of a round and TearDown() calls it again, so it has to work
        // with no editor. The listener is detached while the editor exists, the desktop holder
        // goes before the editor it shows, and the standalone mode ends last.
        if (editor != nullptr)
            editor->removeKeyListener (&leftToHost);
        shown.reset();
        editor.reset();
        pumpMessages();
        asStandalone.reset();
    }

    void TearDown() override
    {
        // The editor is closed before the base fixture takes down what it relies on.
        closeEditor();
        WindowFixture::TearDown();
    }

    /** Presses a chord with xdotool; true when it reached the host unused. */
    bool press (const char* chord)
    {
        // Keys left over from an earlier chord would otherwise count for this one.
        leftToHost.keys.clear();
        EXPECT_TRUE (xdotool ({ "key", chord }));
        // The keys are the server's now; JUCE reads them with the next event, which the server sends after
        // them: once JUCE took it, it took the keys, and whether one reached the host is known.
        nodewharf::test::wakeEventQueue();
        return ! leftToHost.keys.isEmpty();
    }

    PatchCanvas& canvas() { return window().getCanvas(); }
    size_t modules() { return processor->getDocument().copyState().patch.modules.size(); }

    std::optional<nodewharf::test::AsStandalone> asStandalone;
    std::unique_ptr<nodewharf::test::OnDesktop> shown;
    LeftToHost leftToHost;
};

TEST_F (ShortcutWindowTest, CtrlZUndoesInTheStandaloneProgramAndIsLeftToAHost)
{
    for (const auto standalone : { true, false })
    {
        SCOPED_TRACE (standalone ? "standalone" : "in a host");
        openAs (standalone);
        ASSERT_EQ (canvas().isStandaloneHost, standalone);
        processor->getDocument().removeModules ({ 2 }, false);
        // The document changed at once, the canvas's own copy of the state follows by message.
        ASSERT_TRUE (
            nodewharf::test::pumpUntil ([this] { return canvas().getState().patch.modules.size() == 1; }))
            << "the canvas still shows the removed module";
        // press() tells whether the host got the key, so the expected value is the opposite of
        // `standalone`.
        EXPECT_EQ (press ("ctrl+z"), ! standalone);
        EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return modules() == (standalone ? 2u : 1u); }))
            << modules() << " modules after ctrl+z";
        closeEditor();
    }
}

TEST_F (ShortcutWindowTest, EmptySelectionShortcutsAreTheStandaloneProgramsAndEscapeCancelsInOrder)
{
    for (const auto standalone : { true, false })
    {
        SCOPED_TRACE (standalone ? "standalone" : "in a host");
        openAs (standalone);
        // Nothing is selected at this point, so these keys have nothing to act on and a host may
        // have them.
        for (const auto* chord : { "Delete", "BackSpace", "ctrl+d", "ctrl+x" })
        {
            SCOPED_TRACE (chord);
            EXPECT_EQ (press (chord), ! standalone);
            EXPECT_EQ (modules(), 2u);
        }

        // A selected module and an open cable picker: the first Escape closes only the picker.
        canvas().setSelection ({ 2 }, 2);
        ASSERT_TRUE (canvas().getCablePicker().openForSocket ({ 1, 0, true }, false));
        EXPECT_FALSE (press ("Escape"));
        EXPECT_FALSE (canvas().getCablePicker().isOpenAndIdle());
        EXPECT_EQ (canvas().getSelection(), std::set<int32_t> { 2 });
        // The picker has to be gone completely, or it could still take the next Escape.
        EXPECT_TRUE (nodewharf::test::pumpUntil ([this] { return ! canvas().getCablePicker().isOpen(); }))
            << "it closes";

        // The next clears the selection in the standalone program; a host has it when nothing is under way.
        EXPECT_EQ (press ("Escape"), ! standalone);
        EXPECT_EQ (canvas().getSelection().empty(), standalone);

        // The selection's own keys stay with the canvas in a host too.
        EXPECT_FALSE (press ("ctrl+a"));
        EXPECT_EQ (canvas().getSelection().size(), 2u);
        // The key is used although nothing is removed yet. With all modules selected it opens the
        // question, and the answer 1 confirms it.
        EXPECT_FALSE (press ("Delete"));
        EXPECT_TRUE (answerAlert (1).startsWith ("Remove All Modules?")) << "the whole patch asks first";
        EXPECT_TRUE (nodewharf::test::pumpUntil ([this] { return modules() == 0; }))
            << modules() << " modules left";
        closeEditor();
    }
}

TEST_F (ShortcutWindowTest, TheCloseBoxAsksTheWindowAndOnlyTheReconnectAnswerRejoins)
{
    struct Case
    {
        const char* what;
        int choice;
        size_t modules;
        std::vector<CableRecord> cables;
    };
    const Case cases[] = {
        { "reconnect", 1, 2, { cable (1, 0, 3, 0) } },
        { "leave disconnected", 2, 2, {} },
        { "closed without an answer", 0, 3, { cable (1, 0, 2, 0), cable (2, 0, 3, 0) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Set before the window opens, so that removing a module between two others leads to the
        // dialog.
        processor->setAutoPatchOnRemove (ui::autoPatchAsk);
        openAs (true);
        DocumentState state;
        state.patch = filters (3);
        state.panX = 40.0f;
        state.panY = 250.0f;
        state.zoom = 0.5f;
        processor->getDocument().replaceState (state, true);
        // openAs() has already shown two filters with another pan. Waiting for this view and three
        // modules makes sure that the click position is worked out from the new patch.
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&] {
                return canvas().getView() == ViewTransform::of (state)
                       && canvas().getState().patch.modules.size() == 3;
            }))
            << "the canvas never showed the three filters";

        const auto middle = *findModuleById (canvas().getState().patch, 2);
        // The close box is hit 26 units to the right of the centre of the header's corner button,
        // measured in the module's own coordinates.
        const auto closeBox = getHeaderCornerButtonBounds (middle).getCentre() + juce::Point (26.0f, 0.0f);
        // The point goes from module to canvas coordinates, through pan and zoom to the canvas's
        // pixels, and then to the desktop, where the real pointer moves.
        const auto onScreen = canvas().localPointToGlobal (
            canvas().canvasToScreen (modulePointToCanvas (closeBox, middle)).roundToInt());
        ASSERT_TRUE (nodewharf::test::moveTo (onScreen));
        ASSERT_TRUE (nodewharf::test::click());
        ASSERT_TRUE (
            nodewharf::test::pumpUntil ([this] { return window().getPatchChoiceDialog() != nullptr; }))
            << "the window asks";
        auto* dialog = window().getPatchChoiceDialog();
        // The dialog opens on choice 1, so choice 2 takes one press of the down key and choices 1
        // and 0 take none.
        for (int i = 1; i < c.choice; ++i)
            dialog->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        // Ending with 0 stands for closing without an answer, whichever choice is highlighted.
        dialog->exitModalState (c.choice == 0 ? 0 : dialog->getSelectedChoice());
        // Closed without an answer nothing changes: the dialog's callback, which would change it, has run once
        // the dialog went.
        EXPECT_TRUE (
            nodewharf::test::pumpUntil ([this] { return window().getPatchChoiceDialog() == nullptr; }))
            << "the dialog stayed";
        pumpMessages();
        // For the unanswered case this holds from the start, which is why the dialog's callback
        // was let run first.
        EXPECT_TRUE (nodewharf::test::pumpUntil (
            [&]
            {
                const auto now = processor->getDocument().copyState().patch;
                return now.modules.size() == c.modules && now.cables == c.cables;
            }))
            << "the answer's patch never came";
        // Read and compared once more, so that a failed wait also prints the count and the cables
        // that were found.
        const auto patch = processor->getDocument().copyState().patch;
        EXPECT_EQ (patch.modules.size(), c.modules);
        EXPECT_EQ (patch.cables, c.cables);
        closeEditor();
    }
}
} // namespace
