/*
 * Tests the macro target rows together with the pickers they open, in a window backed by a
 * PatchDocument. The fixture fills the document, then builds one TargetControl per target; a row's
 * edit button opens a picker over the whole window, and the picker's changes go into the document.
 * The way back is by hand: a test copies the document and calls refreshFromTarget. The rows share
 * one context, whose openPicker tracks the picker now open. Opening and deleting a picker take
 * posted messages, so tests wait with pumpUntil.
 */
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/PatchTestHelpers.h"
#include "framework/lookandfeel/TorvelLookAndFeel.h"
#include "performance/TargetControl.h"
#include "support/WindowTestRig.h"

#include <gtest/gtest.h>

using namespace nodewharf;
using macropanel::TargetControl;
using macropanel::ValueListPicker;
using test::pumpMessages;
using test::pumpUntil;

namespace
{
constexpr int32_t lfoId = 1, filterId = 2;

/** Two target rows of macro 0 (the filter's mode, the LFO's rate) in a window that also hosts the pickers. */
class TargetRowsWindow : public ::testing::Test
{
protected:
    TargetRowsWindow()
    {
        Patch patch;
        addModule (patch, kind::lfo, lfoId);
        addModule (patch, kind::filter, filterId).values[(size_t) multimodeFilterModule::mode] = 3.0f;
        patch.macros[0].targets = { macroTarget (filterId, multimodeFilterModule::mode, 0.2f, 0.6f),
                                    macroTarget (lfoId, lfoModule::rate, 0.25f, 0.75f) };
        DocumentState state;
        state.patch = std::move (patch);
        // The document must hold the patch before the rows are built, as they are made from a copy
        // of it below.
        document.replaceState (std::move (state), true);

        window.setLookAndFeel (&lookAndFeel);
        window.setSize (640, 420);
        window.setOpaque (true);
        window.addAndMakeVisible (strip);
        strip.setBounds (300, 20, 320, 160);
        // The context was built before this assignment but refers to the member, so the rows see
        // the window as their host.
        dialogHost = &window;
        // Kept in a variable because macro, target and module below all refer into it.
        const auto copy = document.copyState();
        const auto& macro = copy.patch.macros[0];
        for (const auto& target : macro.targets)
        {
            const auto& module = *findModuleById (copy.patch, target.moduleId);
            rows.push_back (std::make_unique<TargetControl> (
                context, 0, macroTargetsResolvedCopy (macro, target, module), target.parameterIndex, module));
            strip.addAndMakeVisible (*rows.back());
            // The row is already in the vector, hence the - 1: the rows start at y 8 and 78, and
            // with a height of 66 they leave a gap of 4.
            rows.back()->setBounds (12, 8 + 70 * ((int) rows.size() - 1), 296, 66);
        }
    }

    ~TargetRowsWindow() override
    {
        // Rows go first, while the window, context and document they use still exist. A row's
        // picker leaves the window through a later message, so the pump at the end lets that
        // happen before the window is destroyed.
        rows.clear();
        window.setLookAndFeel (nullptr);
        pumpMessages();
    }

    struct Window : juce::Component
    {
        // The window is set opaque, so paint has to cover every pixel.
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff15191f)); }
    };

    // Copies the document on each call, so polling it in pumpUntil sees changes as they arrive.
    // Returned by value because that copy dies with the call.
    MacroTarget storedTarget (int index) const
    {
        return document.copyState().patch.macros[0].targets[(size_t) index];
    }

    PatchDocument document;
    torvel::TorvelLookAndFeel lookAndFeel;
    std::function<void (const std::vector<MacroTarget>&, bool)> onHighlight;
    // Safe pointers turn null when their component is deleted, which lets a test check openPicker
    // after its picker has gone.
    juce::Component::SafePointer<juce::Component> dialogHost, openPicker;
    // Refers to members above it, so it has to stay declared after them and before the rows that
    // use it.
    macropanel::TargetRowContext context { document, onHighlight, dialogHost, openPicker, {} };
    Window window;
    juce::Component strip;
    std::vector<std::unique_ptr<TargetControl>> rows;
};
} // namespace

TEST_F (TargetRowsWindow, ThePickerOpensOverTheHostAndWritesTheList)
{
    test::OnDesktop shown (window);
    auto& modeRow = *rows[0];
    modeRow.editButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return modeRow.getPicker() != nullptr; }));
    auto& picker = *modeRow.getPicker();
    EXPECT_EQ (picker.getParentComponent(), &window);
    EXPECT_EQ (picker.getBounds(), window.getLocalBounds());
    EXPECT_EQ (openPicker.getComponent(), &picker);
    EXPECT_EQ (picker.getNumRows(), 10) << "every filter mode";
    // Ten rows of 26 plus 92 for everything around the list make 352, which fits the window's
    // height of 420.
    EXPECT_EQ (picker.getBoxBounds().getHeight(), 26 * 10 + 92);
    // 0.2..0.6 of modes 0..9 seeds modes 2 to 5.
    const std::vector<MacroValueRange> seeded { { 2, 6 } };
    // 0.2 * 9 = 1.8 lands on mode 2 and 0.6 * 9 = 5.4 on mode 5; the range's end is exclusive,
    // hence 6.
    EXPECT_EQ (picker.getList().ranges, seeded);

    picker.modeButton->triggerClick();
    // The picker reports to its row, which writes the document; turning the list on must store the
    // seeded ranges unchanged.
    ASSERT_TRUE (pumpUntil ([&] { return storedTarget (0).values.mode == MacroValueList::listInUse; }));
    EXPECT_EQ (storedTarget (0).values.ranges, seeded);
    pumpMessages();
    EXPECT_TRUE (
        test::saveScreenshot (window.createComponentSnapshot (window.getLocalBounds()), "value-list-picker"));

    // The rows refresh from the document as the panel would.
    const auto copy = document.copyState();
    const auto& macro = copy.patch.macros[0];
    const auto& filter = *findModuleById (copy.patch, filterId);
    modeRow.refreshFromTarget (macroTargetsResolvedCopy (macro, macro.targets[0], filter), filter);
    EXPECT_TRUE (modeRow.isListActive());
    // The range { 2, 6 } holds 2, 3, 4 and 5.
    EXPECT_EQ (modeRow.selectedCountLabel.getText(), "4 selected");

    // A second row's picker replaces the first.
    rows[1]->editButton->triggerClick();
    // Waits for both halves of the swap, as the old picker need not go in the same message that
    // opens the new one. From here on the reference picker dangles.
    ASSERT_TRUE (
        pumpUntil ([&] { return rows[1]->getPicker() != nullptr && modeRow.getPicker() == nullptr; }));
    auto* ratePicker = rows[1]->getPicker();
    EXPECT_EQ (openPicker.getComponent(), ratePicker);
    // The rate is continuous, so its list holds typed values, seeded from the two ends, rather
    // than a row for every candidate.
    EXPECT_EQ (ratePicker->getNumRows(), 2) << "both ends of the rate's range";
    ASSERT_NE (ratePicker->textField, nullptr);
    pumpMessages();
    EXPECT_TRUE (test::saveScreenshot (window.createComponentSnapshot (window.getLocalBounds()),
                                       "value-list-picker-typed-values"));

    // Hiding the row closes its picker.
    rows[1]->setVisible (false);
    // The picker is hidden at once but deleted by a later message, so ratePicker may still be read
    // here and no more after the next wait.
    EXPECT_FALSE (ratePicker->isVisible());
    EXPECT_TRUE (pumpUntil ([&] { return rows[1]->getPicker() == nullptr; }));
}

TEST_F (TargetRowsWindow, TheRowsShowTheirRanges)
{
    test::OnDesktop shown (window);
    EXPECT_TRUE (
        test::saveScreenshot (window.createComponentSnapshot (strip.getBounds()), "macro-target-rows"));
    // Modes 2 to 5 of 0 to 9: the range arc lies between 2/9 and 5/9 of the ring; elsewhere only the faint
    // track shows (the knob is not opaque, so the snapshot keeps the strokes' alpha).
    auto& knob = *rows[0]->knob;
    const auto image = knob.createComponentSnapshot (knob.getLocalBounds());
    // 2/9 is about 0.22 and 5/9 about 0.56, so 0.4 lies on the arc and 0.8 beyond it.
    for (const auto& [position, lit] : { std::pair { 0.4f, true }, std::pair { 0.8f, false } })
    {
        SCOPED_TRACE (position);
        const auto at = knob.ringPoint (position).roundToInt();
        int strongest = 0;
        // Takes the strongest of the 3 x 3 pixels around the point, so that rounding or a soft
        // stroke edge does not miss the arc.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                strongest = juce::jmax (strongest, (int) image.getPixelAt (at.x + dx, at.y + dy).getAlpha());
        // Half of full alpha separates the arc from the faint track.
        EXPECT_EQ (strongest > 0x80, lit) << strongest;
    }
}

TEST_F (TargetRowsWindow, AnOpenPickerFollowsTheDocumentAndDiesWithItsRow)
{
    test::OnDesktop shown (window);
    auto& rateRow = *rows[1];
    rateRow.editButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return rateRow.getPicker() != nullptr; }));

    // Another edit of the list (an undo, say) reloads the open picker.
    MacroValueList list;
    list.mode = MacroValueList::listInUse;
    list.entries = { { 1.0f, true }, { 2.0f, false }, { 4.0f, true } };
    // Goes to the document directly, past the picker, which learns of it from the refresh below.
    document.setMacroTargetValueList (0, lfoId, lfoModule::rate, list);
    const auto copy = document.copyState();
    const auto& macro = copy.patch.macros[0];
    const auto& lfo = *findModuleById (copy.patch, lfoId);
    rateRow.refreshFromTarget (macroTargetsResolvedCopy (macro, macro.targets[1], lfo), lfo);
    EXPECT_EQ (rateRow.getPicker()->getList(), list);
    EXPECT_EQ (rateRow.getPicker()->getNumRows(), 3);
    // The label counts selected entries: 1 and 4, but not 2.
    EXPECT_EQ (rateRow.selectedCountLabel.getText(), "2 selected");

    // Destroys the row, so rateRow dangles from here on.
    rows.pop_back();
    // Null at once, before any message is pumped; the picker leaves the window's children later,
    // which the next line waits for.
    EXPECT_EQ (openPicker.getComponent(), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return window.getNumChildComponents() == 1; }))
        << window.getNumChildComponents() << " children left, not the strip alone";
}

TEST_F (TargetRowsWindow, TheHintGoesAwayByItself)
{
    test::OnDesktop shown (window);
    rows[0]->editButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return rows[0]->getPicker() != nullptr; }));
    auto& picker = *rows[0]->getPicker();
    picker.showEnableHint();
    EXPECT_TRUE (picker.hint->isVisible());
    EXPECT_TRUE (picker.modeButton->attention);
    // The hint ends after a delay, and pumpUntil has to keep dispatching messages meanwhile, since
    // JUCE timers fire through the message loop.
    EXPECT_TRUE (pumpUntil ([&] { return ! picker.hint->isVisible(); }));
    EXPECT_FALSE (picker.modeButton->attention);
}
