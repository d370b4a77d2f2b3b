/*
 * Drives the text editors that open on the canvas itself, one for a parameter's value and one for
 * a group's title, and checks what reaches the document. A test loads a one-module patch, opens an
 * editor, sets its text and ends the edit. Return, a press elsewhere or opening another edit
 * applies the text, while Escape or the loss of what is being edited drops it. Values are stored
 * in the parameter's own unit, so text is converted on the way in and out. Open editors also have
 * to follow the zoom.
 */
#include "CanvasEditingRig.h"

#include "canvas/ControlAvailability.h"
#include "canvas/editing/InlineEditors.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"

namespace nodewharf
{
namespace
{
using Key = juce::KeyPress;

class InlineEditors : public test::CanvasEditingRig
{
protected:
    /** One module of `k`, id 1, with these values set. */
    void loadModule (Kind k, std::initializer_list<std::pair<int, float>> values = {})
    {
        Patch patch;
        auto& added = addModule (patch, k, 1);
        added.x = added.y = 96.0f;
        for (const auto& [parameter, value] : values)
            added.values[(size_t) parameter] = value;
        // Replaces the whole patch, so a loop can call this once per case. The checks on canUndo()
        // rely on the load leaving nothing to undo.
        load (patch);
    }

    PatchCanvas::TextEditors& editors() { return canvas->getTextEditors(); }
    juce::TextEditor& valueEditor() { return editors().parameterValueEditor; }

    // Without a parameter of its own, the control's index serves for both.
    void openValue (int control, int parameter = -1)
    {
        canvas->showParameterValueEditor (module (1), control, parameter < 0 ? control : parameter);
    }
    void typeThen (juce::TextEditor& editor, const juce::String& text, int key)
    {
        editor.setText (text);
        // JUCE's text editor posts its Return and Escape notices as messages, so the edit ends
        // while the queue is pumped and not inside keyPressed.
        editor.keyPressed (Key (key));
        test::pumpMessages();
    }
    float value (int parameter) const { return module (1).values[(size_t) parameter]; }
};

TEST_F (InlineEditors, TheValueEditorOpensWithTheValueAsTheControlShowsIt)
{
    using namespace trioAg203Module;
    struct Case
    {
        Kind kind;
        int parameter;
        std::initializer_list<std::pair<int, float>> values;
        double sampleRate;
        const char* text;
    };
    // The text can differ from the stored number. The frequency stops at 0.45 of the sample rate:
    // 0.45 times 44100 is 19845, which is what a stored 30000 shows. Range 2 multiplies the dial
    // by 4, so 1000 reads 4000 Hz. A sample rate of 0 must not be used for that limit, or the text
    // would be 0 Hz instead of 20000 Hz. A delay of 0.25 seconds reads 250 ms, and a gain of 0.5
    // reads 50%.
    const Case cases[] = {
        { kind::trioAg203, dial, { { dial, 15000.0f } }, 44100.0, "15000 Hz" },
        { kind::trioAg203, dial, { { dial, 30000.0f } }, 44100.0, "19845 Hz" },
        { kind::trioAg203, dial, { { dial, 1000.0f }, { range, 2.0f } }, 44100.0, "4000 Hz" },
        { kind::trioAg203, dial, { { dial, 5000.0f }, { range, 3.0f } }, 0.0, "20000 Hz" },
        { kind::feedbackDelay,
          feedbackDelayModule::time,
          { { feedbackDelayModule::time, 0.25f } },
          48000.0,
          "250 ms" },
        { kind::vca, vcaModule::gain, { { vcaModule::gain, 0.5f } }, 48000.0, "50%" },
    };
    for (const auto& c : cases)
    {
        // The rate has to be in place before the editor opens, since the opening text depends on
        // it.
        exchange.sampleRate.store (c.sampleRate);
        loadModule (c.kind, c.values);
        openValue (c.parameter);
        EXPECT_TRUE (editors().valueEditOpen) << c.text;
        EXPECT_TRUE (valueEditor().isVisible()) << c.text;
        EXPECT_EQ (valueEditor().getText(), c.text);
        EXPECT_EQ (editors().valueEditOriginal, c.text);
        canvas->closeParameterValueEditor (false);
    }
    // The last case edited the gain, and the editor keeps that name after it closes.
    EXPECT_EQ (valueEditor().getName(), "Gain") << "the editor is named after its parameter";
}

TEST_F (InlineEditors, ATypedValueIsReadWithItsUnitAndLimitedToTheRange)
{
    using namespace trioAg203Module;
    struct Case
    {
        Kind kind;
        int parameter;
        std::initializer_list<std::pair<int, float>> values;
        const char* typed;
        float stored;
    };
    // The way back, from text to stored value. With range 2 the typed 4000 is divided by 4 and
    // gives a dial of 1000. Values outside the range end at its limits: 0.1 and 20000 for the
    // dial, 96000 for the delay in samples. In decibels, -6.02 is 10 to the power of -0.301, or
    // about 0.5.
    const Case cases[] = {
        { kind::trioAg203, dial, { { range, 2.0f } }, "4000", 1000.0f },
        { kind::trioAg203, dial, { { range, 2.0f } }, "4 kHz", 1000.0f },
        { kind::trioAg203, dial, {}, "0.01", 0.1f },
        { kind::trioAg203, dial, {}, "90000 Hz", 20000.0f },
        { kind::feedbackDelay, feedbackDelayModule::time, {}, "500 ms", 0.5f },
        // A bare number takes the unit the editor opened with ("250 ms").
        { kind::feedbackDelay, feedbackDelayModule::time, {}, "0.75", 0.00075f },
        { kind::feedbackDelay,
          feedbackDelayModule::timeSamples,
          { { feedbackDelayModule::timeUnit, 1.0f } },
          "200000",
          96000.0f },
        { kind::vca, vcaModule::gain, { { vcaModule::gainUnit, 1.0f } }, "-6.02 dB", 0.5f },
    };
    exchange.sampleRate.store (48000.0);
    for (const auto& c : cases)
    {
        loadModule (c.kind, c.values);
        openValue (c.parameter);
        // Ends the test if nothing opened, since typing into a closed editor would say nothing
        // about how text is read.
        ASSERT_TRUE (editors().valueEditOpen) << c.typed;
        typeThen (valueEditor(), c.typed, Key::returnKey);
        EXPECT_FALSE (editors().valueEditOpen);
        EXPECT_FALSE (valueEditor().isVisible());
        // The tolerance is a thousandth of the expected value because these run from 0.00075 to
        // 96000; one fixed tolerance would be too wide for the first or too narrow for the last.
        EXPECT_NEAR (value (c.parameter), c.stored, c.stored * 0.001f) << c.typed;
        EXPECT_TRUE (document.canUndo()) << c.typed;
    }
}

TEST_F (InlineEditors, EscapeAnUnchangedTextOrAnUnreadableOneWriteNothing)
{
    using namespace feedbackDelayModule;
    // Five ways to end with the value as it was: Escape after a valid new text, Return on the text
    // the editor opened with, a word, a unit that does not measure time, and no text.
    const struct
    {
        const char* typed;
        int key;
    } cases[] = { { "500 ms", Key::escapeKey },
                  { "250 ms", Key::returnKey },
                  { "fast", Key::returnKey },
                  { "3 Hz", Key::returnKey },
                  { "", Key::returnKey } };
    for (const auto& c : cases)
    {
        loadModule (kind::feedbackDelay, { { time, 0.25f } });
        openValue (time);
        typeThen (valueEditor(), c.typed, c.key);
        EXPECT_FALSE (editors().valueEditOpen) << c.typed;
        EXPECT_FLOAT_EQ (value (time), 0.25f) << c.typed;
        // An equal value is not enough: an undo step left behind would make the user undo an edit
        // that changed nothing.
        EXPECT_FALSE (document.canUndo()) << c.typed;
    }
}

TEST_F (InlineEditors, APressElsewhereAppliesAndOpeningAnotherEditAppliesTheFirst)
{
    using namespace feedbackDelayModule;
    loadModule (kind::feedbackDelay);
    openValue (time);
    valueEditor().setText ("100 ms");
    // The point is well away from the module, so the press serves to end the edit.
    click ({ 1500.0f, 900.0f });
    EXPECT_FALSE (editors().valueEditOpen);
    EXPECT_FLOAT_EQ (value (time), 0.1f);

    openValue (time);
    valueEditor().setText ("200 ms");
    // Opening the next edit applies the pending one first: time becomes 0.2 seconds, and the same
    // text editor then belongs to level.
    openValue (level);
    EXPECT_FLOAT_EQ (value (time), 0.2f);
    EXPECT_TRUE (editors().valueEditOpen);
    EXPECT_EQ (editors().valueEdit.parameter, (int) level);
}

TEST_F (InlineEditors, TheValueEditorClosesWithoutAnEditWhenItsModuleOrControlGoes)
{
    using namespace hallReverbModule;
    // Three ways to lose the edited control while its editor is open: the module is removed,
    // direction 0 takes the reverse time out of use, or a reload brings a module with the same id
    // and values that is still not the one being edited.
    const std::function<void()> changes[] = {
        [this] { document.removeModules ({ 1 }, false); },
        [this] { document.setParameterValue (1, direction, 0.0f); },
        [this] {
            loadModule (kind::hallReverb, { { direction, 1.0f } });
        },
    };
    for (const auto& change : changes)
    {
        loadModule (kind::hallReverb, { { direction, 1.0f } });
        const auto before = value (reverseTime);
        openValue (reverseTime);
        ASSERT_TRUE (editors().valueEditOpen);
        // Pending text that must not reach the document when the editor closes by itself.
        valueEditor().setText ("0.5");
        change();
        test::pumpMessages();
        EXPECT_FALSE (editors().valueEditOpen);
        EXPECT_FALSE (valueEditor().isVisible());
        const auto copy = document.copyState();
        // After the removal there is no module left to compare; in the other two cases the value
        // must be the one from before.
        if (const auto* kept = findModuleById (copy.patch, 1))
        {
            EXPECT_FLOAT_EQ (kept->values[reverseTime], before);
        }
    }
}

TEST_F (InlineEditors, TheValueEditorFollowsTheViewOverItsValueBox)
{
    using namespace feedbackDelayModule;
    loadModule (kind::feedbackDelay);
    openValue (time);
    // The box is local to the module, so it is worked out once; only its place on screen changes
    // with the zoom.
    const auto box = parameterValueBoxBounds (canvas->getState(), module (1), time, {});
    // Each edge is rounded on its own.
    const auto onScreen = [&]
    {
        const auto r = canvas->getView().canvasToScreen (moduleRectToCanvas (box, module (1)));
        // Rounding the edges is not the same as rounding the size: from 10.4 to 20.6 gives 10 to
        // 21, which is 11 pixels wide, whereas the width of 10.2 alone would round to 10.
        return juce::Rectangle<int>::leftTopRightBottom (
            juce::roundToInt (r.getX()), juce::roundToInt (r.getY()), juce::roundToInt (r.getRight()),
            juce::roundToInt (r.getBottom()));
    };
    EXPECT_EQ (valueEditor().getBounds(), onScreen());
    canvas->setZoomAround (0.5f, {});
    EXPECT_EQ (valueEditor().getBounds(), onScreen());
    EXPECT_FLOAT_EQ (editors().parameterValueEditor.cornerRadius, 2.0f);
    // The font is as tall as the box less 2, at most 18.2, times the zoom. At zoom 0.5 a box 16
    // high gives 14 times 0.5, or 7, and one 24 high gives 18.2 times 0.5, or 9.1.
    EXPECT_FLOAT_EQ (valueEditor().getFont().getHeight(), 0.5f * std::min (box.getHeight() - 2.0f, 18.2f));

    // The value box counts as part of its control when a point is looked up; a point off the
    // module gives -1.
    const auto inBox = canvas->canvasToScreen (moduleRectToCanvas (box, module (1)).getCentre());
    EXPECT_EQ (canvas->controlAt (module (1), inBox, false), (int) time);
    EXPECT_EQ (canvas->controlAt (module (1), { 1500.0f, 900.0f }, true), -1);
}

class GroupTitleEditor : public InlineEditors
{
protected:
    // Puts a 480 by 480 group at (160, 120), with its one member at (200, 200), and shows it at
    // half zoom. A test can call this again to get the first title back.
    void SetUp() override
    {
        Patch patch;
        auto& member = addModule (patch, kind::filter, 1);
        member.x = 200.0f;
        member.y = 200.0f;
        ModuleGroup group;
        group.id = 5;
        group.title = "Voices";
        group.x = 160.0f;
        group.y = 120.0f;
        group.width = 480.0f;
        group.height = 480.0f;
        group.members = { 1 };
        patch.groups.push_back (group);
        load (patch, 0.5f);
    }

    juce::TextEditor& titleEditor() { return editors().groupTitleEditor; }
    // The copied state lasts until the end of the statement, long enough for the title to be taken
    // from it. Group 5 must exist, as the pointer is not checked.
    juce::String title() const { return findGroupById (document.copyState().patch, 5)->title; }
    /** A point on the frame's title band, off the member. */
    juce::Point<float> onFrame() const { return canvas->canvasToScreen ({ 400.0f, 140.0f }); }
    void doubleClick (juce::Point<float> p)
    {
        // A click comes before the double-click event, as it would with a real mouse.
        click (p);
        canvas->handleMouseDoubleClick (event (p, left, false, 0));
    }
};

TEST_F (GroupTitleEditor, ADoubleClickOnTheFrameOpensItAtTheZoomsSize)
{
    doubleClick (onFrame());
    EXPECT_EQ (editors().titleEditorGroup, 5);
    EXPECT_TRUE (titleEditor().isVisible());
    EXPECT_EQ (titleEditor().getText(), "Voices");
    // The font is 20 units high and the editor 32, so half zoom gives 10 and 16 pixels.
    EXPECT_FLOAT_EQ (titleEditor().getFont().getHeight(), 10.0f);
    EXPECT_EQ (titleEditor().getHeight(), 16);
    // In canvas units the editor is inset by 24 on each side of the frame, as 160 + 24 is 184 and
    // 480 - 48 is 432, and starts 8 below the top at 120. Its bounds are rounded outwards, unlike
    // the value editor's, which round edge by edge.
    EXPECT_EQ (titleEditor().getBounds(),
               canvas->getView()
                   .canvasToScreen (juce::Rectangle<float> (184.0f, 128.0f, 432.0f, 32.0f))
                   .getSmallestIntegerContainer());

    // The editor is still open and has to grow with the view without being opened again.
    canvas->setZoomAround (1.0f, {});
    EXPECT_FLOAT_EQ (titleEditor().getFont().getHeight(), 20.0f);
    EXPECT_EQ (titleEditor().getHeight(), 32);
}

TEST_F (GroupTitleEditor, ReturnAndAPressApplyEscapeDiscards)
{
    const struct
    {
        std::function<void (juce::TextEditor&)> close;
        const char* title;
    } cases[] = {
        { [] (juce::TextEditor& e) { e.keyPressed (Key (Key::returnKey)); }, "Drums" },
        { [this] (juce::TextEditor&) {
             click ({ 1500.0f, 900.0f });
         },
          "Drums" },
        { [] (juce::TextEditor& e) { e.keyPressed (Key (Key::escapeKey)); }, "Voices" },
    };
    for (const auto& c : cases)
    {
        // Brings back the title "Voices", so that "Drums" from an earlier case cannot pass for the
        // result of this one.
        SetUp();
        canvas->showGroupTitleEditor (5);
        titleEditor().setText ("Drums");
        c.close (titleEditor());
        test::pumpMessages();
        // 0 stands for no group being edited.
        EXPECT_EQ (editors().titleEditorGroup, 0);
        EXPECT_FALSE (titleEditor().isVisible());
        EXPECT_EQ (title(), c.title);
    }
}

TEST_F (GroupTitleEditor, ClosesWithoutApplyingWhenTheGroupGoesAndOpensOnNoMissingGroup)
{
    canvas->showGroupTitleEditor (5);
    titleEditor().setText ("Drums");
    // Takes the member's id, not the group's: ungrouping module 1 removes group 5 while its title
    // is being edited.
    document.ungroupModules ({ 1 });
    test::pumpMessages();
    EXPECT_EQ (editors().titleEditorGroup, 0);
    EXPECT_FALSE (titleEditor().isVisible());

    // Id 5 now belongs to no group, so the request must open nothing.
    canvas->showGroupTitleEditor (5);
    EXPECT_EQ (editors().titleEditorGroup, 0);
    EXPECT_FALSE (titleEditor().isVisible());
}
} // namespace
} // namespace nodewharf
