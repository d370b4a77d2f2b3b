/*
 * Puts a macro target's row through mouse events, direct handler calls and document edits, then
 * checks both the widgets and what the document stored. SetUp loads a patch whose macro 0 has two
 * targets, and makeRow builds the row for one of them from a copy of the document state. The row
 * writes to the live document, while the assertions read new copies, so they test stored data and
 * not the row's own display. A row belongs to the patch that was loaded when it was made. After
 * another load a test needs a new row, unless the outdated row is what it tests.
 */
#include "performance/TargetControl.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/DocumentTestHelpers.h"
#include "performance/TargetRing.h"
#include "support/MouseEvents.h"

using namespace nodewharf;
using macropanel::TargetControl;
using test::dragWithMouse;
using test::mouseEventFor;
namespace ring = nodewharf::targetring;

namespace
{
constexpr int32_t lfoId = 1, filterId = 2;
// Positions in macro 0's target list, so they must follow the order in which targetPatch lists its
// targets.
constexpr int resonanceTarget = 0, waveTarget = 1;
constexpr int resonance = multimodeFilterModule::resonance, wave = lfoModule::wave;

// Macro 0 drives the filter's resonance over 0.25..0.75 and the LFO's wave over its whole range.
Patch targetPatch()
{
    Patch patch;
    // The LFO goes in first and the filter second. The custom label below goes to the last module,
    // and expectOneUndoStep compares modules[1], so both count on the filter being in that place.
    addModule (patch, kind::lfo, lfoId);
    addModule (patch, kind::filter, filterId).values[(size_t) resonance] = 0.25f;
    patch.modules.back().customLabel = "Bright";
    // The wave target is given no range of its own and so runs from 0 to 1, which the test of an
    // end at zero relies on.
    patch.macros[0].targets = { macroTarget (filterId, resonance, 0.25f, 0.75f), macroTarget (lfoId, wave) };
    return patch;
}

// Each range includes its first value and stops before its second: { 0, 2 } and { 3, 4 } select 0,
// 1 and 3. The mode is in use even when no ranges are given, which is how a test gets a list that
// selects nothing.
MacroValueList rangeList (std::vector<MacroValueRange> ranges)
{
    MacroValueList list;
    list.mode = MacroValueList::listInUse;
    list.ranges = std::move (ranges);
    return list;
}

// The order of the members matters. The context is built from the members above it, and the row
// comes last so that it is destroyed first, while its parent strip and its context still exist.
class TargetControlTest : public DocumentTest
{
protected:
    void SetUp() override { load (targetPatch()); }

    /** A row for target `index` of macro 0, 296 x 66 inside a strip. */
    TargetControl& makeRow (int index)
    {
        // The copy needs a name of its own because macro, target and module below are references
        // into it.
        const auto state = document.copyState();
        const auto& macro = state.patch.macros[0];
        const auto& target = macro.targets[(size_t) index];
        const auto& module = *findModuleById (state.patch, target.moduleId);
        // Assigning here destroys the row of an earlier call, which leaves any reference returned
        // by that call dangling. The stored parameter index is passed beside the resolved copy,
        // and refresh later finds the target again by that index and the module id.
        row = std::make_unique<TargetControl> (context, 0, macroTargetsResolvedCopy (macro, target, module),
                                               target.parameterIndex, module);
        strip.setBounds (0, 0, 320, 90);
        strip.addAndMakeVisible (*row);
        row->setBounds (12, 12, 296, 66);
        return *row;
    }

    /** Refreshes the row from a new document copy, as the panel does. */
    void refresh()
    {
        // Nothing reaches the row by itself in these tests, so an edit made straight on the
        // document needs this call before the widgets are checked. If the macro no longer holds
        // the row's target, no pair matches and the row stays as it was.
        const auto state = document.copyState();
        const auto& macro = state.patch.macros[0];
        for (const auto& target : macro.targets)
            if (target.moduleId == row->moduleId && target.parameterIndex == row->storedParameterIndex)
            {
                const auto& module = *findModuleById (state.patch, target.moduleId);
                row->refreshFromTarget (macroTargetsResolvedCopy (macro, target, module), module);
            }
    }

    MacroTarget target (int index) const
    {
        // Returned by value, since the document copy it is taken from is gone when the statement
        // ends.
        return document.copyState().patch.macros[0].targets[(size_t) index];
    }
    float value (int32_t id, int parameter) const { return module (id).values[(size_t) parameter]; }

    /** Exactly one undo step since the load, which takes the document back to `before`. */
    void expectOneUndoStep (const DocumentState& before)
    {
        // A failed ASSERT leaves this helper but not the calling test. It stands first because the
        // undo below needs a step to take back.
        ASSERT_TRUE (document.canUndo());
        document.undo();
        EXPECT_FALSE (document.canUndo()) << "more than one undo step";
        // Module 1 is the filter, so these two comparisons cover the macro's ranges and the
        // resonance value. The undo stays in effect afterwards, so a caller that goes on must load
        // again.
        EXPECT_EQ (document.copyState().patch.macros[0].targets, before.patch.macros[0].targets);
        EXPECT_EQ (document.copyState().patch.modules[1].values, before.patch.modules[1].values);
    }

    // In the knob's own coordinates, which is also what the mouse helpers are given for events on
    // the knob.
    juce::Point<float> knobCentre() const { return row->knob->getLocalBounds().toFloat().getCentre(); }
    /** A pointer far out along the ring's direction of knob position `position`. */
    juce::Point<float> towards (float position) const
    {
        // The knob is 52 pixels wide, so 40 pixels from its centre lies well outside the ring. A
        // drag that ends there shows that the angle sets the position and the distance does not.
        return ring::ringPoint (knobCentre(), 40.0f, position);
    }

    // Empty until a test assigns it. The highlight test does so after building its row and still
    // receives the requests, so the row has to reach this very object through the context.
    std::function<void (const std::vector<MacroTarget>&, bool)> onHighlight;
    juce::Component::SafePointer<juce::Component> dialogHost, openPicker;
    macropanel::TargetRowContext context { document, onHighlight, dialogHost, openPicker, {} };
    juce::Component strip;
    std::unique_ptr<TargetControl> row;
};
} // namespace

TEST_F (TargetControlTest, NamesItsPartsAfterTheTarget)
{
    auto& r = makeRow (resonanceTarget);
    // Names come from the catalogue, so renaming a module or a parameter there leaves this test
    // valid. The fixed words around the names are what it pins down.
    const auto name = findModuleDescriptor (kind::filter)->parameters[(size_t) resonance].name;
    const auto label = findModuleDescriptor (kind::filter)->name + " - Bright #2";
    EXPECT_EQ (r.getComponentID(), "macroTarget1-2-" + juce::String (resonance));
    EXPECT_EQ (r.moduleLabel.getText(), label);
    EXPECT_EQ (r.getTitle(), label + " / " + name);
    EXPECT_EQ (r.getTooltip(),
               label + " / " + name
                   + "\nClick to highlight this parameter. Double-click to show it in the rack.");
    EXPECT_EQ (r.knob->getTooltip(), name + ". Drag the ring handles to set the range.");
    EXPECT_EQ (r.startField->getTitle(), name + " left endpoint");
    EXPECT_EQ (r.endField->getTooltip(), name + " right endpoint (drag or click to enter a value)");
    EXPECT_EQ (r.directionButton->getTooltip(), "Invert macro range");
    EXPECT_EQ (r.removeButton->getTitle(), "Remove " + name + " from macro");
    EXPECT_EQ (r.editButton->getTitle(), "Edit values for " + name);
    EXPECT_DOUBLE_EQ (r.startField->getValue(), 0.25);
    EXPECT_DOUBLE_EQ (r.endField->getValue(), 0.75);
    // The field's 0.25 is a range position, yet it is passed on as a parameter value. That works
    // for the resonance because its positions and values are the same numbers.
    EXPECT_EQ (r.startField->getTextFromValue (0.25), r.getTargetSpec().valueToText (0.25f));
    for (auto* field : { r.startField.get(), r.endField.get() })
    {
        // Relies on the slider's text box being its first child. The cast gives null if that child
        // is something else, and the ASSERT then stops the test before the pointer is used.
        auto* textBox = dynamic_cast<juce::Label*> (field->getChildComponent (0));
        ASSERT_NE (textBox, nullptr);
        // Compares the text on show with the text the field would format now, which catches a box
        // that was never updated after the value was set.
        EXPECT_EQ (textBox->getText(), field->getTextFromValue (field->getValue()));
        EXPECT_EQ (textBox->getJustificationType(), juce::Justification::centred) << "the compact style";
        EXPECT_FLOAT_EQ (textBox->getFont().getHeight(), 12.0f);
    }
}

TEST_F (TargetControlTest, AnEndAtZeroShowsItsParameterText)
{
    // The fields start at 0, so a range starting there never moves them: their text must still be formatted.
    auto& r = makeRow (waveTarget);
    auto* textBox = dynamic_cast<juce::Label*> (r.startField->getChildComponent (0));
    ASSERT_NE (textBox, nullptr);
    // The range position 0 has to become a parameter value before it can be formatted as one.
    EXPECT_EQ (textBox->getText(), r.getTargetSpec().valueToText (r.getTargetSpec().convertFrom0to1 (0.0f)));
}

TEST_F (TargetControlTest, HandleDragsMoveOneRangeEndAsOneUndoStep)
{
    struct Case
    {
        const char* what;
        float pressedAt;
        /** Far out along this ring position, or, when none, `offset` from the knob's centre. */
        std::optional<float> towardsPosition;
        // Used for points in the gap at the bottom, which no ring position describes. An offset of
        // { 0.5, 30 } lies just right of straight down, so the end handle stops at 1, and { -0.5,
        // 30 } lies just left, so the start handle stops at 0.
        juce::Point<float> offset;
        float start, end;
    };
    // The resonance's range and knob domains coincide, so ring positions are range values.
    const Case cases[] = {
        { "the start handle along the ring", 0.25f, 0.1f, {}, 0.1f, 0.75f },
        { "the end handle along the ring", 0.75f, 0.9f, {}, 0.25f, 0.9f },
        { "the end handle into the bottom gap", 0.75f, std::nullopt, { 0.5f, 30.0f }, 0.25f, 1.0f },
        { "the start handle into the bottom gap", 0.25f, std::nullopt, { -0.5f, 30.0f }, 0.0f, 0.75f },
        { "the end handle past the start", 0.75f, 0.05f, {}, 0.25f, 0.05f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Loading again gives each case an empty undo history, without which expectOneUndoStep
        // could not tell this drag's step from an earlier one.
        load (targetPatch());
        auto& r = makeRow (resonanceTarget);
        const auto before = document.copyState();
        const auto to =
            c.towardsPosition.has_value() ? towards (*c.towardsPosition) : knobCentre() + c.offset;
        // The press lands exactly on a handle at its stored position, 0.25 or 0.75, which picks
        // the end to be moved. In the last case the end goes from 0.75 to 0.05 while the start
        // stays at 0.25: the two ends may cross and are neither swapped nor held apart.
        dragWithMouse (*r.knob, r.knob->ringPoint (c.pressedAt), to);
        EXPECT_NEAR (target (resonanceTarget).start, c.start, 1.0e-5f);
        EXPECT_NEAR (target (resonanceTarget).end, c.end, 1.0e-5f);
        EXPECT_FLOAT_EQ (value (filterId, resonance), 0.25f) << "the range moved, not the parameter";
        EXPECT_FALSE (r.isGestureOpen());
        expectOneUndoStep (before);
    }
}

TEST_F (TargetControlTest, AHandleHeldAtTheCentreChangesNothing)
{
    auto& r = makeRow (resonanceTarget);
    auto& knob = *r.knob;
    const auto from = knob.ringPoint (0.25f);
    // The press, drag and release are sent one at a time so that the picked handle and the open
    // gesture can be checked in between.
    knob.mouseDown (mouseEventFor (knob, from, juce::ModifierKeys::leftButtonModifier, from));
    EXPECT_EQ (knob.getDraggedHandle(), ring::startHandle);
    EXPECT_TRUE (r.isGestureOpen());
    // One pixel right and one down is about 1.4 pixels from the centre, inside the 2-pixel zone
    // where a pointer has no direction. The drag therefore yields no position to write.
    const auto nearCentre = knobCentre() + juce::Point<float> (1.0f, 1.0f);
    knob.mouseDrag (mouseEventFor (knob, nearCentre, juce::ModifierKeys::leftButtonModifier, from, true));
    knob.mouseUp (mouseEventFor (knob, nearCentre, {}, from, true));
    EXPECT_EQ (target (resonanceTarget), macroTarget (filterId, resonance, 0.25f, 0.75f));
    // The gesture was opened and closed without a change, and that must not leave an empty step in
    // the undo history.
    EXPECT_FALSE (document.canUndo());
}

TEST_F (TargetControlTest, DraggingTheKnobBodyOrAFieldIsOneUndoStep)
{
    {
        SCOPED_TRACE ("the knob's body moves the parameter, never the range");
        auto& r = makeRow (resonanceTarget);
        const auto before = document.copyState();
        // 180 pixels span the whole knob.
        dragWithMouse (*r.knob, knobCentre(), knobCentre() - juce::Point<float> (0.0f, 36.0f));
        // The drag goes up by 36 of those 180 pixels, a fifth of the travel, so 0.25 becomes 0.45.
        EXPECT_NEAR (value (filterId, resonance), 0.45f, 1.0e-3f);
        EXPECT_EQ (target (resonanceTarget), before.patch.macros[0].targets[resonanceTarget]);
        expectOneUndoStep (before);
    }
    {
        SCOPED_TRACE ("a range field");
        // The block above ended with an undo and its row belongs to the earlier load, so both the
        // document and the row start over.
        load (targetPatch());
        auto& r = makeRow (resonanceTarget);
        const auto before = document.copyState();
        auto& field = *r.startField;
        // Fixes the field's width so that the press at x 10 and the release at x 40 both fall
        // inside it, whatever the layout gave it. How far the value moves is left open below; it
        // just has to grow.
        field.setBounds (field.getX(), field.getY(), 100, 15);
        dragWithMouse (field, { 10.0f, 7.0f }, { 40.0f, 7.0f });
        EXPECT_GT (target (resonanceTarget).start, 0.25f);
        EXPECT_FLOAT_EQ (target (resonanceTarget).end, 0.75f);
        EXPECT_FLOAT_EQ (value (filterId, resonance), 0.25f);
        expectOneUndoStep (before);
    }
}

TEST_F (TargetControlTest, WholeNumberParametersMoveByWholeValues)
{
    auto& r = makeRow (waveTarget);
    // The wave has four values, 0 to 3, so there are three steps between the ends and each is a
    // third of the travel.
    EXPECT_DOUBLE_EQ (r.knob->getInterval(), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ (r.startField->getInterval(), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ (r.endField->getInterval(), 1.0 / 3.0);

    // 10 of 180 pixels is about 0.06 of the travel, nearer to 0 than to the next step at 0.33.
    dragWithMouse (*r.knob, knobCentre(), knobCentre() - juce::Point<float> (0.0f, 10.0f));
    EXPECT_EQ (value (lfoId, wave), 0.0f) << "a short drag stays on the first value";
    // Starts again from the first value, since the short drag left it there. 50 of 180 pixels is
    // about 0.28, which is nearest to 0.33 and so gives the value 1.
    dragWithMouse (*r.knob, knobCentre(), knobCentre() - juce::Point<float> (0.0f, 50.0f));
    EXPECT_EQ (value (lfoId, wave), 1.0f);

    // 0.4 lies between the steps at 0.33 and 0.67 and snaps to the nearer 0.33, the wave's value
    // 1. The synchronous notification makes the row write before setValue returns, so the document
    // can be read on the next line.
    r.startField->setValue (0.4, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (target (waveTarget).start, 1.0f / 3.0f);
    EXPECT_EQ (r.startField->getTextFromValue (r.startField->getValue()), "Triangle");
}

TEST_F (TargetControlTest, DoubleClicksResetWhatTheyHit)
{
    auto& r = makeRow (resonanceTarget);
    auto& knob = *r.knob;
    const auto doubleClick = [&knob] (juce::Point<float> at)
    { knob.mouseDoubleClick (mouseEventFor (knob, at, juce::ModifierKeys::leftButtonModifier, at)); };

    // Each handle goes back to its own end of the range, the start to 0 and the end to 1. Moving
    // the start leaves the end handle at 0.75, so the second double-click still finds it there.
    doubleClick (knob.ringPoint (0.25f));
    EXPECT_FLOAT_EQ (target (resonanceTarget).start, 0.0f);
    doubleClick (knob.ringPoint (0.75f));
    EXPECT_FLOAT_EQ (target (resonanceTarget).end, 1.0f);
    EXPECT_FLOAT_EQ (value (filterId, resonance), 0.25f);

    // The centre is too far from the ring to hit a handle, so this one reaches the parameter and
    // not the range.
    doubleClick (knobCentre());
    const auto& spec = findModuleDescriptor (kind::filter)->parameters[(size_t) resonance];
    EXPECT_NEAR (value (filterId, resonance), spec.defaultValue, 1.0e-5f)
        << "the body returns to the default";
}

TEST_F (TargetControlTest, ARowOfAReplacedPatchWritesNothing)
{
    auto& r = makeRow (resonanceTarget);
    auto& knob = *r.knob;
    const auto from = knob.ringPoint (0.25f);
    // The press and the first drag write to the patch the row was made for. This shows that the
    // row works before the load, so the silence after it means something.
    knob.mouseDown (mouseEventFor (knob, from, juce::ModifierKeys::leftButtonModifier, from));
    knob.mouseDrag (
        mouseEventFor (knob, towards (0.15f), juce::ModifierKeys::leftButtonModifier, from, true));
    EXPECT_NEAR (target (resonanceTarget).start, 0.15f, 1.0e-5f);

    // Replaces the patch in the middle of the drag. The new patch has the same ids and values, so
    // the row can't tell it from the old one by content.
    load (targetPatch());
    knob.mouseDrag (
        mouseEventFor (knob, towards (0.05f), juce::ModifierKeys::leftButtonModifier, from, true));
    // The release must still close the gesture, although there is nothing left to write to.
    knob.mouseUp (mouseEventFor (knob, towards (0.05f), {}, from, true));
    // 0.6 and 0.9 differ from the loaded values, so a write that got through would show in the
    // comparisons below.
    r.startField->setValue (0.6, juce::sendNotificationSync);
    r.knob->setValue (0.9, juce::sendNotificationSync);
    r.directionButton->triggerClick();
    r.removeButton->triggerClick();
    // triggerClick only posts a message. Without this call the clicks would not have run by the
    // time of the checks, and the test would pass without trying the buttons.
    pumpMessages();
    EXPECT_EQ (document.copyState().patch.macros[0].targets, targetPatch().macros[0].targets)
        << "the new patch is untouched";
    EXPECT_FLOAT_EQ (value (filterId, resonance), 0.25f);
    EXPECT_FALSE (document.canUndo());
    EXPECT_FALSE (r.isGestureOpen());
}

TEST_F (TargetControlTest, RemovalAndDirectionNeedAnEnabledRowAndPanel)
{
    struct Case
    {
        const char* what;
        bool rowEnabled, stripEnabled;
        bool acts;
    };
    const Case cases[] = {
        { "enabled", true, true, true },
        { "the row disabled", false, true, false },
        { "the panel's strip disabled", true, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (targetPatch());
        auto& r = makeRow (resonanceTarget);
        r.setEnabled (c.rowEnabled);
        strip.setEnabled (c.stripEnabled);
        // Calling the handler directly goes round the button's own refusal to click while
        // disabled, so what is tested is the check inside the handler.
        r.directionButton->onClick();
        // The target starts out not inverted, so after one call the flag equals whether the call
        // had an effect.
        EXPECT_EQ (target (resonanceTarget).inverted, c.acts);
        r.removeButton->onClick();
        EXPECT_EQ (document.copyState().patch.macros[0].targets.size(), c.acts ? 1u : 2u);
        // The strip is shared by the cases while the row is made anew, so it is enabled again
        // before the next row is added to it.
        strip.setEnabled (true);
    }
}

TEST_F (TargetControlTest, AValueListInUseReplacesTheRange)
{
    auto& r = makeRow (waveTarget);
    EXPECT_FALSE (r.isListActive());
    EXPECT_TRUE (r.startField->isVisible());
    EXPECT_FALSE (r.selectedCountLabel.isVisible());

    document.setMacroTargetValueList (0, lfoId, wave, rangeList ({ { 0, 2 }, { 3, 4 } }));
    refresh();
    const auto name = r.getParameterSpec().name;
    EXPECT_TRUE (r.isListActive());
    EXPECT_FALSE (r.startField->isVisible());
    EXPECT_FALSE (r.endField->isVisible());
    EXPECT_TRUE (r.selectedCountLabel.isVisible());
    EXPECT_EQ (r.selectedCountLabel.getText(), "3 selected");
    EXPECT_EQ (r.directionButton->getTitle(), "Reverse value order");
    EXPECT_EQ (r.directionButton->getTooltip(), "Reverse value order");
    EXPECT_FALSE (r.directionButton->getToggleState());
    EXPECT_TRUE (r.editButton->getToggleState());
    EXPECT_EQ (r.knob->getTooltip(), name);
    // The wave's range starts at 0, so in range mode a start handle would sit exactly at this
    // point. Finding none shows that the handles are gone, not that the pointer missed.
    EXPECT_EQ (r.knob->handleAt (r.knob->ringPoint (0.0f), 5.0f), ring::noHandle) << "no handles";
    const auto pill = r.selectedCountLabel.getBounds();
    // The pill is as wide as its text, rounded up to whole pixels, plus 16. The direction button
    // follows it with a gap of 3, so it moves with the length of the count.
    EXPECT_EQ (pill.getWidth(),
               (int) std::ceil (r.selectedCountLabel.getFont().getStringWidthFloat ("3 selected")) + 16);
    EXPECT_EQ (r.directionButton->getX(), pill.getRight() + 3);

    document.toggleMacroTargetInverted (0, lfoId, wave);
    refresh();
    EXPECT_TRUE (r.directionButton->getToggleState()) << "the list is walked backwards";

    // A list with no ranges keeps the in-use mode, and the edit button stays lit for that. The row
    // falls back to its range widgets, and the inversion set in the step before carries over to
    // the range.
    document.setMacroTargetValueList (0, lfoId, wave, rangeList ({}));
    refresh();
    EXPECT_FALSE (r.isListActive()) << "a list in use that selects nothing works as a range";
    EXPECT_TRUE (r.startField->isVisible());
    EXPECT_TRUE (r.editButton->getToggleState());
    EXPECT_EQ (r.directionButton->getTooltip(), "Invert macro range");
    EXPECT_TRUE (r.directionButton->getToggleState()) << "the target is inverted";
}

TEST_F (TargetControlTest, HighlightRequestsNameTheStoredTarget)
{
    auto& r = makeRow (resonanceTarget);
    // No function is assigned yet. Calling an empty std::function throws, so the row has to check
    // for one first.
    r.requestHighlight (false);

    std::vector<std::pair<std::vector<MacroTarget>, bool>> requests;
    onHighlight = [&requests] (const std::vector<MacroTarget>& targets, bool select)
    { requests.emplace_back (targets, select); };
    r.requestHighlight (false);
    r.mouseDoubleClick (
        mouseEventFor (r, { 200.0f, 30.0f }, juce::ModifierKeys::leftButtonModifier, { 200.0f, 30.0f }));
    ASSERT_EQ (requests.size(), 2u);
    // The request carries the module and parameter with a default range, not the stored 0.25 to
    // 0.75, so a receiver can rely on it for identity alone.
    EXPECT_EQ (requests[0].first, std::vector<MacroTarget> { macroTarget (filterId, resonance) });
    EXPECT_FALSE (requests[0].second);
    EXPECT_TRUE (requests[1].second) << "a double-click shows it in the rack";

    r.mouseDoubleClick (
        mouseEventFor (r, { 200.0f, 30.0f }, juce::ModifierKeys::rightButtonModifier, { 200.0f, 30.0f }));
    load (targetPatch());
    r.requestHighlight (false);
    EXPECT_EQ (requests.size(), 2u) << "right button, then an old generation";
}

TEST_F (TargetControlTest, LayoutFollowsTheRowWidth)
{
    auto& r = makeRow (resonanceTarget);
    EXPECT_EQ (r.knob->getBounds(), juce::Rectangle<int> (4, 2, 52, 52));
    EXPECT_EQ (r.valueLabel.getBounds(), juce::Rectangle<int> (3, 48, 54, 15));
    // 296 wide: a 230-pixel column from x 62.
    EXPECT_EQ (r.removeButton->getBounds(), juce::Rectangle<int> (268, 4, 24, 24));
    EXPECT_EQ (r.editButton->getBounds(), juce::Rectangle<int> (244, 4, 24, 24));
    // The name ends at x 240, 4 pixels before the edit button at 244. The two buttons are 24 wide
    // each and end at 292, the column's right edge.
    EXPECT_EQ (r.parameterNameLabel.getBounds(), juce::Rectangle<int> (62, 4, 178, 24));
    EXPECT_EQ (r.moduleLabel.getBounds(), juce::Rectangle<int> (62, 27, 230, 14));
    // The direction button takes 20 of the column's 230 pixels and the fields share the other 210,
    // 105 each. The three parts touch: 62 + 105 = 167, 167 + 20 = 187 and 187 + 105 = 292.
    EXPECT_EQ (r.startField->getBounds(), juce::Rectangle<int> (62, 47, 105, 15));
    EXPECT_EQ (r.directionButton->getBounds(), juce::Rectangle<int> (167, 47, 20, 15));
    EXPECT_EQ (r.endField->getBounds(), juce::Rectangle<int> (187, 47, 105, 15));

    // At 60 pixels the row ends before the column's left edge at x 62. The parts must then shrink
    // to a width of 0 and not get a negative one.
    r.setSize (60, 66);
    for (juce::Component* part : std::initializer_list<juce::Component*> {
             r.removeButton.get(), r.editButton.get(), &r.parameterNameLabel, &r.moduleLabel,
             r.startField.get(), r.directionButton.get(), r.endField.get() })
    {
        SCOPED_TRACE (part->getComponentID());
        EXPECT_EQ (part->getWidth(), 0);
    }
}

TEST_F (TargetControlTest, IsTheSameTargetOnlyForTheSameParameterAndGeneration)
{
    auto& r = makeRow (resonanceTarget);
    const auto state = document.copyState();
    const auto& macro = state.patch.macros[0];
    const auto& filter = *findModuleById (state.patch, filterId);
    const auto resolved = macroTargetsResolvedCopy (macro, macro.targets[0], filter);
    EXPECT_TRUE (r.isSameTarget (resolved, resonance, filter));
    EXPECT_FALSE (r.isSameTarget (resolved, resonance + 1, filter));
    // Changes the index in the resolved copy while the stored index still matches, so both have to
    // agree for the target to count as the same.
    auto other = resolved;
    other.parameterIndex = multimodeFilterModule::cutoff;
    EXPECT_FALSE (r.isSameTarget (other, resonance, filter));
    load (targetPatch());
    // The same arguments gave true above, and they stay valid because state is a copy. The load in
    // between is what makes the answer false.
    EXPECT_FALSE (r.isSameTarget (resolved, resonance, filter));
}
