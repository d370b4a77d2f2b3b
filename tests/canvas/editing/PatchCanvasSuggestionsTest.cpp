/*
 * Tests the cards on which the canvas offers a starter patch, wiring for loose modules, or a hint
 * about the mod wheel. An edit changes the document, and pumping messages lets the canvas rework
 * its offer. The card's primary button then works in two steps: the first press only draws a
 * preview, the second writes it to the document as one undo step. A preview can also end through a
 * dismissal, a key, a lock, a lack of room or a changed patch. Most checks therefore read the
 * card, the preview flag and the document together.
 */
#include "browser/model/SavedGroupFile.h"
#include "canvas/editing/WiringSuggestionCard.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "document/WiringSuggestions.h"
#include "support/RecordingGraphicsContext.h"

#include "CanvasEditingRig.h"

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
/** An oscillator and, 600 units to its right, an Audio Output, not joined. */
Patch oscillatorAndOutput()
{
    Patch patch;
    addModule (patch, kind::oscillator, 1);
    addModule (patch, kind::output, 2).x = 600.0f;
    return patch;
}

class SuggestionCardsTest : public CanvasEditingRig
{
protected:
    /** The patch as the user's own edit: no loaded baseline holds the suggestions back. */
    void edit (Patch patch)
    {
        document.edit ([&patch] (DocumentState& s) { s.patch = std::move (patch); }, 1, 0);
        // The canvas reworks its offer from messages, so the card can be checked as soon as this
        // returns.
        pumpMessages();
    }
    /** Lets the canvas's frame timer run. */
    static void runTimerFor (int milliseconds)
    {
        // The condition is never met, so messages are pumped for the whole time. This is for
        // checks that something does not appear, where there is no event to wait for.
        pumpMessagesUntil ([] { return false; }, milliseconds);
    }
    PatchCanvas::WiringSuggestionCard& card() { return canvas->getSuggestionCard(); }
    PatchCanvas::WiringSuggestionCard& hint() { return canvas->getModWheelCard(); }
    void pressPrimary()
    {
        // triggerClick only posts the click, so the button's action runs while the messages are
        // pumped.
        card().primaryButton.triggerClick();
        pumpMessages();
    }
    void pressDismiss (PatchCanvas::WiringSuggestionCard& c)
    {
        c.dismissButton.triggerClick();
        pumpMessages();
    }

    /** The fills of the previewed cables' colour, brightened audio, in the canvas's paint. */
    std::vector<juce::Rectangle<float>> previewCableFills()
    {
        RecordingGraphicsContext context (canvas->getWidth(), canvas->getHeight());
        {
            // The inner scope ends the Graphics object before the recorded fills are read.
            juce::Graphics g (context);
            canvas->paint (g);
        }
        const juce::Colour brightenedAudio (0xFFF1BC95);
        std::vector<juce::Rectangle<float>> found;
        for (const auto* fill : context.fills())
            if ((fill->colour.getARGB() & 0xFFFFFFu) == (brightenedAudio.getARGB() & 0xFFFFFFu))
                found.push_back (fill->bounds);
        return found;
    }
};
} // namespace

TEST_F (SuggestionCardsTest, TheCardShowsOnlyWhereThereIsSomethingToOffer)
{
    Patch one;
    addModule (one, kind::oscillator, 1);
    struct Case
    {
        const char* what;
        std::function<void()> setUp;
        bool shown;
        const char* title;
    };
    // The last three cases first bring up the starter offer and then block it, so they show that a
    // visible card goes away and not merely that none appears.
    const Case cases[] = {
        { "an empty patch is offered the starter patch", [this] { edit ({}); }, true, "Starter patch" },
        { "two loose modules are offered their wiring", [this] { edit (oscillatorAndOutput()); }, true,
          "Wiring suggestion" },
        { "one module is offered nothing", [&] { edit (one); }, false, "" },
        { "a patch just loaded is left as it is", [this] { load (oscillatorAndOutput()); }, false, "" },
        { "switched off, nothing",
          [this]
          {
              edit ({});
              canvas->setWiringSuggestionsEnabled (false);
          },
          false, "" },
        { "with the cables locked, nothing",
          [this]
          {
              edit ({});
              canvas->setCablesLocked (true, false);
          },
          false, "" },
        { "while a saved group is dragged over the canvas, nothing",
          [this]
          {
              edit ({});
              canvas->itemDragEnter ({ juce::String (savedGroupDragPrefix) + "/nowhere/Voice.nodewharf-group",
                                       nullptr,
                                       { 200, 200 } });
          },
          false, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Undoes whatever an earlier case switched off, locked or left hovering, so that each
        // setUp starts with offers allowed.
        canvas->setWiringSuggestionsEnabled (true);
        canvas->setCablesLocked (false, false);
        canvas->itemDragExit ({ "", nullptr, {} });
        c.setUp();
        EXPECT_EQ (card().isVisible(), c.shown);
        EXPECT_FALSE (hint().isVisible());
        // The title and width matter only while the card shows; the hidden cases give an empty
        // title as a filler.
        if (c.shown)
        {
            EXPECT_EQ (card().getTitle(), c.title);
            EXPECT_GT (card().getWidth(), 0);
        }
    }
    // Switched back on, the offer returns.
    canvas->itemDragExit ({ "", nullptr, {} });
    canvas->setCablesLocked (false, false);
    edit ({});
    // Switching suggestions off and on without another edit has to bring the card back by itself.
    canvas->setWiringSuggestionsEnabled (false);
    canvas->setWiringSuggestionsEnabled (true);
    EXPECT_TRUE (card().isVisible());
}

TEST_F (SuggestionCardsTest, AWiringSuggestionIsPreviewedWithoutAnEditThenAppliedAsOneUndoStep)
{
    const auto patch = oscillatorAndOutput();
    // Computed by the same function from the same patch, so the test follows the suggestion rules
    // instead of fixing a list of cables. It must not be empty, because front() is used below.
    const auto expected = suggestWiring (patch);
    ASSERT_FALSE (expected.empty());
    edit (patch);
    // No fill has the preview colour before the preview, so those found later belong to it.
    EXPECT_TRUE (previewCableFills().empty());
    const auto cableCount =
        juce::String ((int) expected.size()) + (expected.size() == 1 ? " cable" : " cables");

    pressPrimary();
    EXPECT_TRUE (canvas->isSuggestionPreviewOn());
    EXPECT_TRUE (cables().empty()) << "a preview writes nothing";
    EXPECT_EQ (card().primaryButton.getButtonText(), "Apply Wiring");
    EXPECT_EQ (card().getDetail(), cableCount);
    // The dashed cables run between the sockets they would join.
    const auto fills = previewCableFills();
    ASSERT_FALSE (fills.empty());
    // The dashes are many small fills, so their common bounds are compared with the two sockets.
    // The 8 pixel margin allows for dashes that stop just short of a socket.
    juce::Rectangle<float> drawn;
    for (const auto& f : fills)
        drawn = drawn.isEmpty() ? f : drawn.getUnion (f);
    for (const auto& socket : { expected.front().from, expected.front().to })
        EXPECT_TRUE (drawn.expanded (8.0f).contains (at (socket))) << drawn.toString();

    // The second press of the same button applies what the first one previewed.
    pressPrimary();
    EXPECT_FALSE (canvas->isSuggestionPreviewOn());
    EXPECT_EQ (cables(), expected);
    EXPECT_TRUE (saidLast ("Suggested wiring applied."));
    EXPECT_TRUE (previewCableFills().empty());
    document.undo();
    pumpMessages();
    EXPECT_TRUE (cables().empty()) << "one undo step takes the whole suggestion back";
}

TEST_F (SuggestionCardsTest, TheStarterPatchLandsWhereItsPreviewShowedIt)
{
    // The first value is the height kept free at the top: the modules are checked against y 60
    // below.
    canvas->setReservedArea (60, 300);
    edit ({});
    EXPECT_EQ (card().primaryButton.getButtonText(), "Preview Patch");
    pressPrimary();
    ASSERT_TRUE (canvas->isSuggestionPreviewOn());
    EXPECT_EQ (card().getDetail(), "5 modules, 6 cables");
    EXPECT_EQ (card().primaryButton.getButtonText(), "Apply Patch");
    EXPECT_TRUE (document.copyState().patch.modules.empty());
    EXPECT_FALSE (previewCableFills().empty()) << "the voice's audio cables are drawn dashed";

    // Taken while the preview is still on and compared after the apply. The applied pan and zoom
    // must equal it exactly, so the patch does not jump when it becomes real.
    const auto frame = canvas->starterPreviewFrame();
    EXPECT_GE (frame.zoom, 0.1f);
    EXPECT_LE (frame.zoom, 1.0f);
    pressPrimary();
    const auto state = document.copyState();
    // The document builds the starter patch a second time, giving a reference that does not come
    // from the canvas.
    Patch starter;
    document.makeStarterPatch (starter);
    EXPECT_EQ (state.patch.modules.size(), starter.modules.size());
    EXPECT_EQ (state.patch.cables, starter.cables);
    EXPECT_EQ (state.panX, frame.panX);
    EXPECT_EQ (state.panY, frame.panY);
    EXPECT_EQ (state.zoom, frame.zoom);
    EXPECT_TRUE (saidLast ("Starter patch added."));
    // Every module lies between the reserved top area and the card.
    for (const auto& module : canvas->getState().patch.modules)
    {
        // Bounds are read on screen, after pan and zoom, because the room available is a matter of
        // pixels.
        const auto r = canvas->moduleScreenBounds (module.id);
        EXPECT_GE (r.getY(), 60.0f);
        EXPECT_LE (r.getBottom(), (float) card().getY());
        EXPECT_GE (r.getX(), 0.0f);
        EXPECT_LE (r.getRight(), (float) canvas->getWidth());
    }
    EXPECT_FALSE (card().isVisible()) << "a playable voice is offered nothing more";
}

TEST_F (SuggestionCardsTest, AnApplyAfterThePatchChangedIsRefusedAndSaysSo)
{
    struct Case
    {
        const char* what;
        std::function<Patch()> patch;
        const char* refusal;
    };
    const Case cases[] = {
        { "wiring", oscillatorAndOutput, "The patch changed. Preview the wiring again." },
        { "starter patch", [] { return Patch {}; }, "The patch changed. Preview the starter patch again." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        edit (c.patch());
        pressPrimary();
        ASSERT_TRUE (canvas->isSuggestionPreviewOn());
        // A preset loaded while the preview shows; Apply comes before its change message.
        DocumentState loaded;
        // The loaded patch has the same content as the previewed one, so the refusal must come
        // from the document having been replaced and not from a difference in modules or cables.
        loaded.patch = c.patch();
        document.replaceState (loaded, true);
        // Called directly because a button click would need the messages pumped, and that would
        // deliver the change to the canvas before the apply.
        canvas->applyWiringSuggestion();
        EXPECT_TRUE (saidLast (c.refusal));
        EXPECT_FALSE (canvas->isSuggestionPreviewOn());
        EXPECT_TRUE (document.copyState().patch.cables.empty());
        // Delivers the pending change, so that the next case does not start with it.
        pumpMessages();
    }
}

TEST_F (SuggestionCardsTest, ADismissedOfferStaysAwayUntilTheSuggestionChanges)
{
    edit (oscillatorAndOutput());
    pressPrimary();
    // Dismissed during the preview, so this one press has to end the preview and hide the card.
    pressDismiss (card());
    EXPECT_FALSE (card().isVisible());
    EXPECT_FALSE (canvas->isSuggestionPreviewOn());

    // Moving a module reworks the offer, which comes out the same.
    document.moveModules ({ { 2, { 600.0f, 0.0f } } }, { 48.0f, 32.0f });
    pumpMessages();
    // Makes sure that the move really happened; otherwise the card staying hidden would prove
    // nothing.
    ASSERT_NE (document.copyState().patch.modules[1].x, 600.0f);
    EXPECT_FALSE (card().isVisible());

    auto more = document.copyState().patch;
    // A third loose module changes the suggested cables, and that is what lifts the dismissal.
    addModule (more, kind::filter, 3).x = 300.0f;
    edit (more);
    EXPECT_TRUE (card().isVisible()) << "another suggestion is a new offer";
    EXPECT_EQ (card().getTitle(), "Wiring suggestion");
}

TEST_F (SuggestionCardsTest, ThePreviewEnds)
{
    struct Case
    {
        const char* what;
        std::function<void()> end;
    };
    const Case cases[] = {
        { "on Escape",
          [this] { EXPECT_TRUE (canvas->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); } },
        { "on a press on the canvas",
          [this] {
              click ({ 400.0f, 700.0f });
          } },
        { "when the cables lock", [this] { canvas->setCablesLocked (true, false); } },
        { "when the canvas has no room for the card", [this] { canvas->setSize (150, 1000); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Restores what the later cases change, the lock and the size, before the offer is made
        // again.
        canvas->setCablesLocked (false, false);
        canvas->setSize (1600, 1000);
        edit (oscillatorAndOutput());
        pressPrimary();
        ASSERT_TRUE (canvas->isSuggestionPreviewOn());
        c.end();
        EXPECT_FALSE (canvas->isSuggestionPreviewOn());
        // The card must be back at its first step even where it is hidden, so that the next press
        // previews and does not apply.
        EXPECT_EQ (card().primaryButton.getButtonText(), "Preview Wiring");
        EXPECT_TRUE (cables().empty());
        // Emptying the patch changes the offer, so the next round starts from a new one.
        edit ({});
    }
}

TEST_F (SuggestionCardsTest, TheCardFitsTheCanvasOrHides)
{
    edit (oscillatorAndOutput());
    struct Case
    {
        const char* what;
        int width, height;
        bool shown, text;
    };
    // The rows cover both layouts and both ways to run out of room. At width 240 the card takes
    // 240 - 28 = 212 pixels, all of it for buttons; at 211 it hides.
    const Case cases[] = {
        { "too narrow", 211, 1000, false, false },
        { "too low", 1600, 79, false, false },
        { "narrow: the two buttons across the width", 240, 1000, true, false },
        { "wide: the text beside the buttons", 1600, 1000, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        canvas->setSize (c.width, c.height);
        EXPECT_EQ (card().isVisible(), c.shown);
        if (! c.shown)
            continue;
        EXPECT_EQ (card().getX(), 14);
        // The card keeps 14 pixels from the left and the bottom: on a canvas 1000 high its lower
        // edge is at 986.
        EXPECT_EQ (card().getBottom(), c.height - 14);
        EXPECT_EQ (card().getTextArea().isEmpty(), ! c.text);
        if (! c.text)
        {
            EXPECT_EQ (card().getWidth(), c.width - 28);
        }
        // Both buttons must lie inside the card without touching each other or the text, in the
        // narrow and in the wide layout.
        EXPECT_TRUE (card().getLocalBounds().contains (card().primaryButton.getBounds()));
        EXPECT_TRUE (card().getLocalBounds().contains (card().dismissButton.getBounds()));
        EXPECT_FALSE (card().primaryButton.getBounds().intersects (card().dismissButton.getBounds()));
        EXPECT_FALSE (card().getTextArea().intersects (card().primaryButton.getBounds()));
    }
}

TEST_F (SuggestionCardsTest, NotesPlayedWithTheModWheelUnpatchedBringTheHint)
{
    Patch patch;
    addModule (patch, kind::midi, 1);
    addModule (patch, kind::oscillator, 2).x = 400.0f;
    connect (patch, 1, midiInModule::note, 2, 0);
    edit (patch);
    runTimerFor (150);
    EXPECT_FALSE (hint().isVisible()) << "no notes yet";
    // The text is worked out from the patch even while the hint is hidden, so it can be checked
    // before any note arrives.
    EXPECT_EQ (
        hint().getTitle(),
        "To use the mod wheel, patch the MOD output on MIDI In to a control input, such as filter FREQ.");
    EXPECT_TRUE (hint().isHintMode());

    // Each store in this test writes a value not used before, 188 first and then 318, 448 and 577,
    // so that it differs from the word already there. The hint follows while messages run, hence
    // the wait.
    exchange.lastNoteWord.store (128 + 60);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return hint().isVisible(); }));
    EXPECT_FALSE (card().isVisible()) << "one card at a time";
    EXPECT_GE (hint().getHeight(), 50) << "the wrapped hint is never lower than a card";

    pressDismiss (hint());
    EXPECT_FALSE (hint().isVisible());
    // A new note must not bring the hint back after a dismissal, so the timer gets time to react
    // and nothing may change.
    exchange.lastNoteWord.store (256 + 62);
    runTimerFor (150);
    EXPECT_FALSE (hint().isVisible()) << "a dismissed hint stays away";

    // Locking the cables starts the wait for notes again.
    canvas->setCablesLocked (true, false);
    canvas->setCablesLocked (false, false);
    exchange.lastNoteWord.store (384 + 64);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return hint().isVisible(); }));

    // With the MOD output patched there is nothing to hint.
    auto modPatched = document.copyState().patch;
    // This single cable from the MOD output is the only change, so it alone accounts for the hint
    // staying away from the next note.
    connect (modPatched, 1, midiInModule::modulation, 2, 1);
    edit (modPatched);
    exchange.lastNoteWord.store (512 + 65);
    runTimerFor (150);
    EXPECT_FALSE (hint().isVisible());

    // Without a MIDI In the hint has to tell the user to add one first, so its text differs from
    // the one above.
    edit (oscillatorAndOutput());
    EXPECT_EQ (
        hint().getTitle(),
        "To use the mod wheel, add MIDI In and patch its MOD output to a control input, such as filter "
        "FREQ.");
}

TEST_F (SuggestionCardsTest, TheOfferIsWhatTheDocumentWillApplyEvenWithCablesTheCanvasHides)
{
    // The triggers of a Snapshot Switch's empty slots are hidden, and with them the cables into them: on the
    // canvas the oscillator and the filter look loose, in the document both are patched.
    Patch patch;
    addModule (patch, kind::oscillator, 1);
    addModule (patch, kind::filter, 2).x = 500.0f;
    addModule (patch, kind::snapshotSwitch, 3).y = 700.0f;
    addModule (patch, kind::output, 4).x = 1000.0f;
    // Both cables end at trigger inputs that the canvas does not show, so the document and the
    // canvas disagree about what is patched.
    connect (patch, 1, 0, 3, snapshotSwitchModule::triggerInput (0));
    connect (patch, 2, 0, 3, snapshotSwitchModule::triggerInput (1));
    edit (patch);
    ASSERT_EQ (canvas->getState().patch.cables.size(), 0u) << "the canvas hides both cables";
    const auto live = document.copyState().patch;
    // The two views of the patch must lead to different suggestions, or the next check could not
    // tell which of them the offer was made from.
    ASSERT_NE (suggestWiring (live), suggestWiring (canvas->getState().patch));
    EXPECT_EQ (canvas->getSuggestionOffer().suggestedCables, suggestWiring (live));

    // The first press previews and the second applies. An offer built from the canvas's reduced
    // patch would not match the document here, so the success message shows that both used the
    // same cables.
    pressPrimary();
    pressPrimary();
    EXPECT_TRUE (saidLast ("Suggested wiring applied.")) << announced.joinIntoString (" | ");
}
