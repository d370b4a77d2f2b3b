/*
 * Builds a macro panel off screen on a real processor and checks which macro rows it shows, in
 * what order, and what its actions write to the document. A test fills a patch, passes it to
 * load(), then acts through the panel's methods, synthetic mouse events or key presses, and
 * compares the visible rows with a copy of the document state. The panel's questions and highlight
 * requests are recorded by callbacks, so a test decides when, or whether, a removal is answered. A
 * document changed directly or by undo reaches the rows through refreshFromDocument().
 */
#include "performance/MacroPanel.h"

#include "document/PatchTestHelpers.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "support/MouseEvents.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
/** A processor, a patch of three filters (ids 1 to 3) and a panel built on it, off screen. */
class MacroPanelTest : public ::testing::Test
{
protected:
    // The panel was built from the processor, so it goes first. Pumping last delivers messages
    // still queued by either one before the next test starts.
    void TearDown() override
    {
        panel.reset();
        processor.reset();
        pumpMessages();
    }

    PatchDocument& document() { return processor->getDocument(); }

    static Patch filters()
    {
        Patch patch;
        // With -1 no empty macro gets a row, so a test sees just the rows its own patch gives a
        // reason for.
        patch.initialEmptyMacro = -1;
        for (int32_t id = 1; id <= 3; ++id)
            addModule (patch, kind::filter, id).x = (float) id * 400.0f;
        return patch;
    }

    /** Loads `patch` (a new generation) and refreshes the panel at once, building it first when needed. */
    void load (const Patch& patch)
    {
        DocumentState state;
        state.patch = patch;
        document().replaceState (state, true);
        // The panel survives later loads on purpose: tests load a second patch to see what it
        // forgets, such as revealed rows or an unanswered question.
        if (panel == nullptr)
        {
            panel = std::make_unique<MacroPanel> (*processor);
            panel->setBounds (0, 0, 320, 2000);
            // Storing the question instead of answering it lets a test change the document between
            // the request and the call to `remove`.
            panel->onConfirmMacroRemoval = [this] (int slot, int count, std::function<void()> remove) {
                confirmations.push_back ({ slot, count, std::move (remove) });
            };
            panel->onHighlightMacroTargets = [this] (const std::vector<MacroTarget>& targets, bool select) {
                highlights.push_back ({ targets, select });
            };
        }
        // Refreshing directly makes the rows current on return, with no need to pump messages
        // first.
        panel->refreshFromDocument();
    }

    // Reads the order from the layout, not from the document: visible rows are collected as (y,
    // slot) pairs and sorted by y. Slot 2 at y 0 and slot 0 at y 91 give { 2, 0 }.
    std::vector<int> shownSlotsInOrder() const
    {
        std::vector<std::pair<int, int>> shown;
        for (int slot = 0; slot < macroSlotCount; ++slot)
            if (auto& control = panel->getControl (slot); control.isVisible())
                shown.push_back ({ control.getY(), slot });
        std::sort (shown.begin(), shown.end());
        std::vector<int> slots;
        for (const auto& entry : shown)
            slots.push_back (entry.second);
        return slots;
    }

    // The first `count` entries of the stored order. Unlike shownSlotsInOrder() it includes hidden
    // slots, so the two differ when a hidden slot lies between shown ones. `count` must not exceed
    // the length of the order.
    std::vector<int> documentOrder (int count) const
    {
        const auto order = processor->getDocument().copyState().patch.macroOrder;
        return { order.begin(), order.begin() + count };
    }

    /** Mouse events on slot's grip, positions relative to the grip's top-left. */
    void pressGrip (int slot, juce::Point<float> at)
    {
        // Kept because the drag and release events carry the press point too; pressGrip()
        // therefore has to run before dragGrip() and releaseGrip().
        gripPress = at;
        auto& grip = panel->getGrip (slot);
        grip.mouseDown (mouseEventFor (grip, at, juce::ModifierKeys::leftButtonModifier, at));
    }
    void dragGrip (int slot, juce::Point<float> to)
    {
        auto& grip = panel->getGrip (slot);
        grip.mouseDrag (mouseEventFor (grip, to, juce::ModifierKeys::leftButtonModifier, gripPress, true));
    }
    void releaseGrip (int slot, juce::Point<float> at)
    {
        auto& grip = panel->getGrip (slot);
        grip.mouseUp (mouseEventFor (grip, at, juce::ModifierKeys::leftButtonModifier, gripPress, true));
    }

    // One removal question: `count` is the number of targets at stake, and nothing is removed
    // until `remove` is called.
    struct Confirmation
    {
        int slot, count;
        std::function<void()> remove;
    };
    // One highlight request: `select` is false for a single click and true for a double click.
    struct Highlight
    {
        std::vector<MacroTarget> targets;
        bool select;
    };

    // Declared before the panel, as members are destroyed in reverse order and the panel must not
    // outlive it.
    std::unique_ptr<NodewharfAudioProcessor> processor = std::make_unique<NodewharfAudioProcessor>();
    std::unique_ptr<MacroPanel> panel;
    std::vector<Confirmation> confirmations;
    std::vector<Highlight> highlights;
    juce::Point<float> gripPress;
};

/** Three named macros (slots 0, 1, 2) shown one under the other. */
Patch threeNamedMacros()
{
    auto patch = Patch {};
    // A name alone is enough to get a row, so this patch needs no modules. Collapsed rows are 87
    // high with 4 between them, which puts the tops at 0, 91 and 182.
    patch.initialEmptyMacro = -1;
    for (int slot = 0; slot < 3; ++slot)
        patch.macros[(size_t) slot].name = "M" + juce::String (slot);
    return patch;
}
} // namespace

// Covers the reasons for a row apart from a name: the initial empty slot, a target, a MIDI
// controller and a placed performance position.
TEST_F (MacroPanelTest, ShowsMacrosInUseAndTheInitialEmptyOne)
{
    auto patch = filters();
    patch.initialEmptyMacro = 2;
    load (patch);
    EXPECT_EQ (shownSlotsInOrder(), std::vector<int> { 2 });
    EXPECT_TRUE (panel->getAddButton().isVisible());
    EXPECT_FALSE (panel->getCollapseAllButton().isVisible());
    EXPECT_FALSE (panel->getGrip (2).isVisible()) << "one row cannot be reordered";

    patch.macros[7].targets = { macroTarget (1, 0) };
    // Controller 0 is a real assignment, so zero must not be read as "none".
    patch.macroMidiCC[9] = 0;
    patch.macroPerformancePositions[11].placed = true;
    load (patch);
    // Slot 2 is still listed because the reloaded patch keeps it as the initial empty macro.
    EXPECT_EQ (shownSlotsInOrder(), (std::vector<int> { 2, 7, 9, 11 }));
    EXPECT_TRUE (panel->getGrip (9).isVisible());
    panel->setEnabled (false);
    EXPECT_FALSE (panel->getGrip (9).isVisible()) << "no grips while disabled";
}

TEST_F (MacroPanelTest, AddRevealsTheLowestHiddenSlotUntilAnotherPatchLoads)
{
    auto patch = filters();
    std::swap (patch.macroOrder[0], patch.macroOrder[5]); // order 5, 1, 2, 3, 4, 0, ...
    patch.macros[1].name = "Named";
    load (patch);
    // Slots 0 and 5 are both hidden. Adding goes by slot number and takes 0, though 5 comes first
    // in the order; the new row then sits at slot 0's position, behind slot 1.
    panel->addMacro();
    EXPECT_EQ (shownSlotsInOrder(), (std::vector<int> { 1, 0 })) << "slot 0 at its place in the order";
    EXPECT_TRUE (panel->isRevealed (0));
    EXPECT_FALSE (panel->getControl (5).isVisible()) << "not the slot the order shows first";
    EXPECT_FALSE (document().canUndo()) << "revealing is no edit";

    // The very same patch is loaded again, so what drops the revealed row is the new generation
    // and not a difference in content.
    load (patch);
    EXPECT_EQ (shownSlotsInOrder(), std::vector<int> { 1 });
}

TEST_F (MacroPanelTest, AllRowsShownHideTheAddButton)
{
    auto patch = filters();
    for (auto& macro : patch.macros)
        macro.name = "Named";
    load (patch);
    EXPECT_FALSE (panel->getAddButton().isVisible());
    // 64 rows of 87 plus a gap of 4 each, less the gap after the last: 5820.
    EXPECT_EQ (panel->getRowsContainer().getHeight(), 64 * (87 + 4) - 4);
    // 5820 is taller than the panel's 2000, so a scroll bar appears and the rows give up 8 pixels
    // of width.
    EXPECT_EQ (panel->getRowsContainer().getWidth(), 320 - 8) << "the scroll bar's room";
}

TEST_F (MacroPanelTest, TargetRowsFollowTheTargetsAndCollapse)
{
    auto patch = filters();
    patch.macros[0].targets = { macroTarget (1, 0), macroTarget (2, 0) };
    patch.macros[1].targets = { macroTarget (3, 0) };
    load (patch);
    // Two target rows of 66 plus 90 make 222. The target rows start at y 83 and end at 215, which
    // leaves 7 below them.
    EXPECT_EQ (panel->getControl (0).getHeight(), 2 * 66 + 90);
    ASSERT_EQ (panel->getTargetRows (0).size(), 2u);
    // The width is 320 less 12 on either side. No scroll bar takes room here, as the rows fit into
    // the panel's height.
    EXPECT_EQ (panel->getTargetRows (0)[1]->getBounds(), juce::Rectangle<int> (12, 83 + 66, 320 - 24, 66));
    ASSERT_TRUE (panel->getCollapseAllButton().isVisible());
    EXPECT_EQ (panel->getCollapseAllButton().getButtonText(), "Collapse all");

    auto& listButton = panel->getParameterListButton (0);
    listButton.triggerClick();
    // triggerClick() posts the click as a message, so its effect is not there until the queue has
    // been pumped.
    pumpMessages();
    EXPECT_EQ (panel->getControl (0).getHeight(), 87);
    // Collapsing hides the target rows but keeps the components, so their number and indexes stay
    // valid.
    EXPECT_FALSE (panel->getTargetRows (0)[0]->isVisible());
    // Slot 0 has no name here, and the text counts macros from one.
    EXPECT_EQ (listButton.getTooltip(), "Show parameters for Macro 1");
    // One collapsed macro is enough to turn the button to "Expand all"; slot 1 was not touched.
    EXPECT_EQ (panel->getCollapseAllButton().getButtonText(), "Expand all");

    panel->getCollapseAllButton().triggerClick();
    pumpMessages();
    EXPECT_EQ (panel->getControl (0).getHeight(), 2 * 66 + 90);
    EXPECT_EQ (panel->getCollapseAllButton().getButtonText(), "Collapse all");

    // A new target whose module is missing gets no row; the rows of unchanged targets are kept.
    const auto* kept = panel->getTargetRows (0)[1].get();
    // The modules have ids 1 to 3, so a target on module 99 points at nothing.
    document().edit ([] (DocumentState& s) { s.patch.macros[0].targets.push_back (macroTarget (99, 0)); }, 0,
                     0);
    panel->refreshFromDocument();
    // The list keeps one entry per target, null where there is no row, so that index i belongs to
    // target i. Code that walks it has to check for null.
    ASSERT_EQ (panel->getTargetRows (0).size(), 3u);
    EXPECT_EQ (panel->getTargetRows (0)[2], nullptr);
    EXPECT_EQ (panel->getTargetRows (0)[1].get(), kept) << "an unchanged target keeps its row";
}

// The two empty rows differ in where they come from. Slot 0 is shown by the panel's own state, so
// hiding it edits nothing; slot 3 is shown by a field of the patch, so removing it is an edit that
// can be undone.
TEST_F (MacroPanelTest, RemovingAnEmptyMacroOnlyHidesItUnlessItIsTheInitialOne)
{
    auto patch = filters();
    patch.initialEmptyMacro = 3;
    load (patch);
    panel->addMacro();
    ASSERT_TRUE (panel->getControl (0).isVisible());
    panel->requestRemoveMacro (0);
    EXPECT_FALSE (panel->getControl (0).isVisible());
    EXPECT_FALSE (document().canUndo()) << "nothing to clear";

    panel->requestRemoveMacro (3);
    EXPECT_TRUE (document().canUndo());
    EXPECT_EQ (document().copyState().patch.initialEmptyMacro, -1);
    EXPECT_FALSE (panel->getControl (3).isVisible());
}

// The answer is held to what was asked: it takes effect only while the targets and the patch
// generation are those of the question.
TEST_F (MacroPanelTest, RemovingAMacroWithTargetsAsksAndIsVoidOnceTheTargetsChanged)
{
    auto patch = filters();
    patch.macros[4].targets = { macroTarget (1, 0), macroTarget (2, 0) };
    load (patch);
    panel->requestRemoveMacro (4);
    ASSERT_EQ (confirmations.size(), 1u);
    EXPECT_EQ (confirmations[0].slot, 4);
    EXPECT_EQ (confirmations[0].count, 2);
    EXPECT_TRUE (panel->getControl (4).isVisible()) << "nothing before the answer";

    // Takes one of the two targets away behind the question's back. The late answer must then
    // leave the remaining target alone.
    document().removeMacroTarget (4, 2, 0);
    confirmations[0].remove();
    EXPECT_EQ (document().copyState().patch.macros[4].targets.size(), 1u) << "void: the targets changed";

    // The document was changed directly, so the panel has to catch up before it can ask about the
    // one target left.
    panel->refreshFromDocument();
    panel->requestRemoveMacro (4);
    ASSERT_EQ (confirmations.size(), 2u);
    // Starts a MIDI learn on the slot to show that clearing a macro also ends a learn still
    // waiting for it.
    processor->getMidiControl().startLearn (0, 4);
    confirmations[1].remove();
    EXPECT_TRUE (document().copyState().patch.macros[4].targets.empty());
    EXPECT_FALSE (panel->getControl (4).isVisible());
    EXPECT_FALSE (processor->getMidiControl().isLearning (0, 4)) << "learning stops";

    // An answer after another patch loaded does nothing.
    load (patch);
    panel->requestRemoveMacro (4);
    ASSERT_EQ (confirmations.size(), 3u);
    // The reloaded targets equal those in the question, so comparing targets would not catch this;
    // the generation has to.
    load (patch);
    confirmations[2].remove();
    EXPECT_EQ (document().copyState().patch.macros[4].targets.size(), 2u);
}

// The blank name is trimmed to an empty one, which gives the macro no reason for a row. The row
// stays because addMacro() revealed it.
TEST_F (MacroPanelTest, RenamingToBlanksKeepsTheRowRevealed)
{
    load (filters());
    panel->addMacro();
    const auto generation = (juce::uint64) document().getGeneration();
    panel->renameMacro (0, "  \t ", generation);
    panel->refreshFromDocument();
    EXPECT_TRUE (document().copyState().patch.macros[0].name.isEmpty());
    EXPECT_TRUE (panel->getControl (0).isVisible());

    // A rename carries the generation it was begun in, so a text edit finished after another patch
    // has loaded cannot name that patch's macro.
    panel->renameMacro (0, "Old", generation - 1);
    EXPECT_TRUE (document().copyState().patch.macros[0].name.isEmpty()) << "a stale generation";
    panel->renameMacro (0, " Cutoff ", generation);
    EXPECT_EQ (document().copyState().patch.macros[0].name, "Cutoff");
}

// The events go to the panel with a child as their component, so the panel has to tell from that
// child and the position whether the macro itself was clicked.
TEST_F (MacroPanelTest, ClicksOnARowHighlightItsTargets)
{
    auto patch = filters();
    patch.macros[0].targets = { macroTarget (1, 0) };
    patch.macros[1].name = "Second";
    load (patch);
    auto& strip = panel->getControl (0);
    // Target rows begin at y 83, so y 80 is still on the macro's own part, while y 90 further down
    // is on its first target row.
    panel->mouseUp (mouseEventFor (strip, { 40.0f, 80.0f }));
    ASSERT_EQ (highlights.size(), 1u);
    EXPECT_FALSE (highlights[0].select);
    EXPECT_EQ (highlights[0].targets, patch.macros[0].targets);

    panel->mouseUp (mouseEventFor (strip, { 40.0f, 90.0f }));
    panel->mouseUp (mouseEventFor (strip.removeButton, { 2.0f, 2.0f }));
    panel->mouseUp (mouseEventFor (panel->getGrip (0), { 2.0f, 2.0f }));
    panel->mouseUp (mouseEventFor (panel->getParameterListButton (0), { 2.0f, 2.0f }));
    panel->mouseUp (mouseEventFor (panel->getControl (1), { 40.0f, 40.0f }));
    EXPECT_EQ (highlights.size(), 1u) << "below the top, on its buttons, or a macro without targets";

    // The strip's callback is called directly, which tests the panel's answer to a double click
    // without the timing of two clicks.
    strip.onBackgroundDoubleClick();
    ASSERT_EQ (highlights.size(), 2u);
    EXPECT_TRUE (highlights[1].select);
}

TEST_F (MacroPanelTest, KeysMoveARowAsOneUndoStepPastHiddenSlots)
{
    auto patch = threeNamedMacros();
    // An empty name leaves slot 1 without a row, though it keeps its place in the order.
    patch.macros[1].name = {};
    patch.macros[3].name = "M3"; // shown: 0, 2, 3 with slot 1 hidden between 0 and 2
    load (patch);
    const auto up = juce::KeyPress (juce::KeyPress::upKey), down = juce::KeyPress (juce::KeyPress::downKey);

    // Returning true stops the key from travelling on to a parent component, even when there is no
    // row left to pass.
    EXPECT_TRUE (panel->getGrip (3).keyPressed (down)) << "consumed on the last row";
    EXPECT_FALSE (document().canUndo());
    EXPECT_FALSE (panel->getGrip (3).keyPressed (
        juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0)));

    EXPECT_TRUE (panel->getGrip (0).keyPressed (down));
    // Slot 0 is taken out and put straight after slot 2, its next shown neighbour: 0, 1, 2, 3
    // becomes 1, 2, 0, 3. Hidden slot 1 ends up in front without having been moved itself.
    EXPECT_EQ (documentOrder (4), (std::vector<int> { 1, 2, 0, 3 }));
    EXPECT_EQ (shownSlotsInOrder(), (std::vector<int> { 2, 0, 3 }));

    EXPECT_TRUE (panel->getGrip (3).keyPressed (up));
    EXPECT_EQ (shownSlotsInOrder(), (std::vector<int> { 2, 3, 0 }));
    // Undoes the move of slot 3 and leaves the earlier move of slot 0 in place.
    document().undo();
    panel->refreshFromDocument();
    EXPECT_EQ (shownSlotsInOrder(), (std::vector<int> { 2, 0, 3 })) << "each move is one undo step";
}

TEST_F (MacroPanelTest, DraggingAGripLiftsAfterSixPixelsAndDropsAsOneUndoStep)
{
    load (threeNamedMacros());
    const juce::Point<float> at { 20.0f, 10.0f };
    pressGrip (1, at);
    EXPECT_EQ (panel->getReorderPhase(), ReorderPress::Phase::armed) << "a mouse press arms at once";
    // Distances count from the press point, not from the previous event: 5 pixels is too little,
    // and the next event reaches 6 although it moved by just one.
    dragGrip (1, at.translated (0.0f, -5.0f));
    EXPECT_EQ (panel->getReorderPhase(), ReorderPress::Phase::armed);
    dragGrip (1, at.translated (0.0f, -6.0f));
    EXPECT_EQ (panel->getReorderPhase(), ReorderPress::Phase::dragging);
    EXPECT_EQ (panel->getControl (1).getAlpha(), 0.0f) << "the lifted copy is drawn instead";

    // The second row's top lifted to 41, just past the first row's middle: it lands first.
    dragGrip (1, at.translated (0.0f, -50.0f));
    // The top went from 91 to 41 and the first row's middle is at 43.5. The target names slot 0,
    // and false means before it, not after.
    EXPECT_EQ (panel->getDropTarget(), (MacroDropTarget { 0, false }));
    releaseGrip (1, at.translated (0.0f, -50.0f));
    EXPECT_FALSE (panel->isReorderActive());
    EXPECT_EQ (shownSlotsInOrder(), (std::vector<int> { 1, 0, 2 }));
    EXPECT_EQ (panel->getControl (1).getAlpha(), 1.0f);
    document().undo();
    panel->refreshFromDocument();
    EXPECT_EQ (shownSlotsInOrder(), (std::vector<int> { 0, 1, 2 }));
    // One undo emptied the history, so the whole drag was stored as a single step.
    EXPECT_FALSE (document().canUndo());
}

TEST_F (MacroPanelTest, EscapeOrANewGenerationRestoresTheRowsWithoutAnEdit)
{
    load (threeNamedMacros());
    const juce::Point<float> at { 20.0f, 10.0f };
    for (const auto& end : { "Escape", "patch load" })
    {
        SCOPED_TRACE (end);
        const auto before = panel->getControl (0).getBounds();
        pressGrip (1, at);
        // 60 pixels up puts the row's top at 31, past the first row's middle. A release now would
        // reorder, so an unchanged order proves that the drag was really dropped.
        dragGrip (1, at.translated (0.0f, -60.0f));
        ASSERT_EQ (panel->getReorderPhase(), ReorderPress::Phase::dragging);
        // `end` is a character pointer; the String makes this compare the text.
        if (juce::String (end) == "Escape")
            EXPECT_TRUE (panel->getGrip (1).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        else
            load (threeNamedMacros());
        EXPECT_FALSE (panel->isReorderActive());
        EXPECT_EQ (panel->getControl (0).getBounds(), before);
        EXPECT_EQ (panel->getControl (1).getAlpha(), 1.0f);
        // The button is still down when a drag is called off, so its release arrives afterwards
        // and must not drop anything.
        releaseGrip (1, at.translated (0.0f, -60.0f));
        EXPECT_EQ (shownSlotsInOrder(), (std::vector<int> { 0, 1, 2 }));
        EXPECT_FALSE (document().canUndo());
    }
}
