/*
 * Drives knobs, segments, choice lists, pads and the sample play button on module faces with a
 * real pointer through xdotool, then checks what the document holds or what the processor renders.
 * Each test builds a patch, hands it to `show`, and turns module-local face geometry into desktop
 * pixels with `onScreen`. Input arrives asynchronously, so results are awaited with `pumpUntil`,
 * which keeps messages flowing until a condition holds. The audio tests call `processBlock`
 * themselves, because a gesture is heard only in blocks rendered after it.
 */
#include "assets/SampleData.h"
#include "canvas/ControlGeometry.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "editor/WindowFixture.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/FaceAreas.h"

#include "../../document/PatchTestHelpers.h"

#include <algorithm>

using namespace nodewharf;
using nodewharf::test::moveTo;
using nodewharf::test::pumpMessages;
using nodewharf::test::xdotool;

namespace
{
// Keeps the editor on the desktop for the length of a test, so that pointer positions in screen
// pixels meet the drawn canvas. Reads of layout go through the canvas's copy of the patch, reads
// of results through the document.
class ControlGesturesWindowTest : public nodewharf::test::WindowFixture
{
protected:
    // Replaces the whole document state and returns once the canvas has both the view and the
    // module count of that state. Without the wait `onScreen` could compute pixels from the
    // earlier pan, zoom or patch. An ASSERT that fails here ends only this helper, not the calling
    // test.
    void show (const Patch& patch)
    {
        open();
        shown = std::make_unique<nodewharf::test::OnDesktop> (*editor);
        DocumentState state;
        state.patch = patch;
        state.panX = 40.0f;
        state.panY = 40.0f;
        state.zoom = 1.0f;
        processor->getDocument().replaceState (state, true);
        ASSERT_TRUE (nodewharf::test::pumpUntil (
            [&]
            {
                return canvas().getView() == ViewTransform::of (state)
                       && canvas().getState().patch.modules.size() == patch.modules.size();
            }))
            << "the canvas never showed the patch";
    }

    void TearDown() override
    {
        // A failed ASSERT can leave a test with the button or shift still held. That state belongs
        // to the display server and would leak into the next test, so both are released here
        // whatever happened.
        xdotool ({ "mouseup", "1" });
        xdotool ({ "keyup", "shift" });
        // `shown` was built on `*editor`, so it goes before the base class takes its turn at
        // cleaning up.
        shown.reset();
        WindowFixture::TearDown();
    }

    PatchCanvas& canvas() { return window().getCanvas(); }
    // The id must exist in the canvas's patch, as the lookup result is dereferenced unchecked. The
    // reference points into canvas state, so use it at once and don't keep it across message
    // pumping.
    const ModuleRecord& module (int32_t id) { return *findModuleById (canvas().getState().patch, id); }
    /** A module-local point on the screen. */
    juce::Point<int> onScreen (int32_t id, juce::Point<float> local)
    {
        // Face geometry is unscaled, so the local point is multiplied by the kind's scale before
        // the module's position is added. With a scale of 0.5, for example, local x 100 on a
        // module at x 200 becomes canvas x 250.
        const auto& m = module (id);
        const auto scale = moduleScaleForKind (m.kind);
        const auto point = canvas().canvasToScreen ({ m.x + local.x * scale, m.y + local.y * scale });
        return canvas().localPointToGlobal (point).roundToInt();
    }
    // Reads the document and not the canvas, so a gesture counts only once it has been written
    // there.
    float value (int32_t id, int control)
    {
        return findModuleById (processor->getDocument().copyState().patch, id)->values[(size_t) control];
    }
    /** Presses the real mouse at `from`, moves it by `by` in steps and lets it go. */
    void dragBy (juce::Point<int> from, juce::Point<int> by, const std::function<void()>& whileHeld = {})
    {
        // The pointer has to be in place before the press, since the press decides which control
        // is taken.
        ASSERT_TRUE (moveTo (from));
        const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
        ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
        // Moving before JUCE has seen the press would lose part of the drag, so the steps wait for
        // it.
        ASSERT_TRUE (nodewharf::test::pumpUntil ([&] { return mouse.isDragging(); })) << "JUCE saw no press";
        // Each target is computed from `from`, so rounding doesn't add up and the last one is
        // exactly `from + by`. A zero `by` skips the moves and makes the gesture a plain click.
        for (const auto share : { 0.25f, 0.5f, 0.75f, 1.0f })
            if (by != juce::Point<int>())
            {
                ASSERT_TRUE (moveTo (from + (by.toFloat() * share).roundToInt()));
            }
        // Runs after the last move with the button still down, for checks on what shows only
        // during a drag.
        if (whileHeld)
            whileHeld();
        ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
        // Returning before the release is seen would let the next gesture start inside this one.
        ASSERT_TRUE (nodewharf::test::pumpUntil ([&] { return ! mouse.isDragging(); }))
            << "JUCE saw no release";
    }

    std::unique_ptr<nodewharf::test::OnDesktop> shown;
};

// Rightward and upward travel add up: 40 right and 15 up make 55 pixels, and at 220 pixels for the
// full range the knob turns by 0.25. With shift the full range takes 1500 pixels, so 75 to the
// left turns it back by 0.05.
TEST_F (ControlGesturesWindowTest, AKnobDraggedMovesBySliderRuleAndFinerWithShift)
{
    using multimodeFilterModule::cutoff;
    Patch patch;
    addModule (patch, kind::filter, 1).x = 200.0f;
    show (patch);
    const auto knob = onScreen (1, controlBounds (module (1), cutoff).getCentre());
    const auto& spec = getModuleDescriptor (module (1))->parameters[cutoff];
    // Compares slider positions, not cutoff values, because the pixel rule is linear in the
    // position whatever curve the parameter has.
    const auto position = [&] { return spec.toSliderPosition (value (1, cutoff)); };

    auto start = position();
    dragBy (knob, { 40, -15 },
            [&]
            {
                EXPECT_TRUE (window().getCanvasStatusLine().getText().startsWith (spec.name + ": "))
                    << "the value flashes while the knob turns: " << window().getCanvasStatusLine().getText();
                EXPECT_TRUE (
                    nodewharf::test::captureScreen (editor->getScreenBounds(), "knob-drag-value-flash")
                        .existsAsFile());
            });
    EXPECT_TRUE (nodewharf::test::pumpUntil (
        [&] { return std::abs (position() - (start + 55.0f / 220.0f)) <= 1.0e-3f; }))
        << "the knob at " << position() << ", turned by " << position() - start;

    // The second drag is measured from where the first one ended, so the start is read again.
    start = position();
    // Shift goes down before the press and up after the release, so the whole drag runs at the
    // fine rate.
    ASSERT_TRUE (xdotool ({ "keydown", "shift" }));
    dragBy (knob, { -75, 0 });
    ASSERT_TRUE (xdotool ({ "keyup", "shift" }));
    EXPECT_TRUE (nodewharf::test::pumpUntil (
        [&] { return std::abs (position() - (start - 75.0f / 1500.0f)) <= 1.0e-3f; }))
        << "the knob at " << position() << ", turned by " << position() - start;
}

// A segment takes effect only if press and release fall on the same one. The second gesture, a
// click on the same pressed segment, shows that the spot does respond, so the unchanged value
// after the first one means something.
TEST_F (ControlGesturesWindowTest, ASegmentReleasedOverAnotherOneChangesNothing)
{
    using oscillatorModule::wave;
    Patch patch;
    addModule (patch, kind::oscillator, 1).x = 200.0f;
    show (patch);
    const auto segment = [&] (int option)
    { return onScreen (1, getChoiceSegmentBounds (kind::oscillator, wave, option).getCentre()); };
    const auto before = value (1, wave);
    // Picks a segment that isn't the current value and isn't segment 1, where the drag ends: wave
    // 0 gives 2, anything higher gives 0. Pressing the current segment could not tell a change
    // from none.
    const auto pressed = before < 0.5f ? 2 : 0;

    dragBy (segment (pressed), segment (1) - segment (pressed));
    EXPECT_FLOAT_EQ (value (1, wave), before);
    // The drag must not have been taken as a move of the module either.
    EXPECT_FLOAT_EQ (module (1).x, 200.0f);
    dragBy (segment (pressed), {});
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return value (1, wave) == (float) pressed; }))
        << "pressed and released on the same segment, the wave is " << value (1, wave);
}

TEST_F (ControlGesturesWindowTest, AChoiceListOpensAtItsValueBoxAndSetsThePick)
{
    using multimodeFilterModule::mode;
    Patch patch;
    addModule (patch, kind::filter, 1).x = 200.0f;
    show (patch);
    // The mode is a choice stored as a float, so the cast gives an item number to compare.
    const auto before = (int) value (1, mode);
    auto& modal = *juce::ModalComponentManager::getInstance();
    ASSERT_TRUE (moveTo (onScreen (1, controlValueBounds (module (1), mode).getCentre())));
    ASSERT_TRUE (nodewharf::test::click());
    // The list counts as a modal component, so keys are sent only once it's there to receive them.
    ASSERT_TRUE (nodewharf::test::pumpUntil ([&] { return modal.getNumModalComponents() == 1; }))
        << "the list opened";
    EXPECT_TRUE (nodewharf::test::captureScreen (editor->getScreenBounds(), "choice-list").existsAsFile());
    // The keys reach the list in order.
    ASSERT_TRUE (xdotool ({ "key", "Down" }));
    ASSERT_TRUE (xdotool ({ "key", "Return" }));
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return (int) value (1, mode) != before; }))
        << "the item after the current one is picked";
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return modal.getNumModalComponents() == 0; }))
        << "the list stays open";
    // Closes a list left open by a failed EXPECT, since menus are shared by the whole process.
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST_F (ControlGesturesWindowTest, APadPressedAndReleasedOpensAndClosesTheGateTheProcessorRenders)
{
    Patch patch;
    addModule (patch, kind::pads4, 1).x = 200.0f;
    auto& output = addModule (patch, kind::output, 2);
    output.x = 900.0f;
    // Level 0 is not silence here: the held gate has to come through at more than 0.5.
    output.values[outputModule::level] = 0.0f;
    connect (patch, 1, padsLayout::gate, 2, outputModule::left);
    connect (patch, 1, padsLayout::gate, 2, outputModule::right);
    show (patch);
    processor->prepareToPlay (48000.0, 512);
    // Renders one block and returns its last sample on the left channel, the latest state the
    // block can show.
    const auto level = [this]
    {
        juce::AudioBuffer<float> buffer (
            std::max (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels()), 512);
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        return buffer.getSample (0, 511);
    };
    // The first block is rendered and dropped, and the closed gate is checked on the second.
    level();
    EXPECT_FLOAT_EQ (level(), 0.0f);

    const auto pad =
        onScreen (1, getPadGridCellBounds (kind::pads4, 1).getCentre().translated (0.0f, -20.0f));
    ASSERT_TRUE (moveTo (pad));
    ASSERT_TRUE (xdotool ({ "mousedown", "1" }));
    // Every poll renders another block between pumped messages, so the press can travel from the
    // canvas to the engine while the loop waits.
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return level() > 0.5f; }))
        << "the pad's gate is open while it is held";
    ASSERT_TRUE (xdotool ({ "mouseup", "1" }));
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return level() == 0.0f; }))
        << "the released pad's gate stays open";
    processor->releaseResources();
}

TEST_F (ControlGesturesWindowTest, ThePlayButtonPlaysTheSampleTheProcessorRendersAndStopsIt)
{
    // A rising ramp, one step per frame at the processor's rate, so the output shows the sample itself.
    auto ramp = std::make_shared<SampleData>();
    ramp->sampleRate = 48000.0;
    ramp->audio.setSize (1, 48000);
    // Frame n holds n / 48000, so neighbours differ by about 0.0000208 and the last frame stays
    // just below 1.
    for (int n = 0; n < 48000; ++n)
        ramp->audio.setSample (0, n, (float) n / 48000.0f);
    buildSampleOctaves (*ramp);
    Patch patch;
    // All writes through `player` come before the next `addModule`, which may move the records as
    // the patch grows.
    auto& player = addModule (patch, kind::samplePlayer, 1);
    player.x = 200.0f;
    player.sample = ramp;
    player.values[samplePlayerModule::level] = 1.0f;
    player.values[samplePlayerModule::mode] = 0.0f;
    auto& output = addModule (patch, kind::output, 2);
    output.x = 900.0f;
    output.values[outputModule::level] = 0.0f;
    connect (patch, 1, samplePlayerModule::leftOut, 2, outputModule::left);
    show (patch);
    processor->prepareToPlay (48000.0, 512);
    // Pumps messages after each block, so that a click and the engine's answers make progress
    // while the test renders.
    const auto render = [this]
    {
        juce::AudioBuffer<float> buffer (
            std::max (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels()), 512);
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        pumpMessages();
        return std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    };
    const auto silent = [] (const std::vector<float>& block)
    { return std::all_of (block.begin(), block.end(), [] (float v) { return v == 0.0f; }); };
    // The one-shot sample plays through once from the start, then stands silent.
    for (int block = 0; block < 100; ++block)
        render();
    EXPECT_TRUE (silent (render()));

    const auto button = onScreen (1, getSamplePlayButtonBounds().getCentre());
    ASSERT_TRUE (moveTo (button));
    ASSERT_TRUE (nodewharf::test::click());
    // The press reaches the engine by a message: the first block it plays in is the one to check.
    std::vector<float> played;
    ASSERT_TRUE (nodewharf::test::pumpUntil (
        [&]
        {
            // `played` keeps the block that ended the wait, which the ramp check below reads.
            played = render();
            return ! silent (played);
        }))
        << "the press plays nothing";
    const auto step = played[301] - played[300];
    // A step of zero would also make the tolerance below zero and let a flat output pass.
    EXPECT_GT (step, 0.0f);
    // Frames before 200 are left out, so the start of playback inside the block doesn't count. The
    // limit of 511 keeps `i + 1` on the last of the 512 frames.
    for (int i = 200; i < 511; ++i)
        ASSERT_NEAR (played[(size_t) i + 1] - played[(size_t) i], step, std::abs (step) * 0.01f)
            << "the ramp rises frame by frame at " << i;
    // The engine reports the play state with its display data, a few times a second; the canvas takes it on
    // its next tick and draws the button playing.
    for (int block = 0; block < 8; ++block)
        render();
    EXPECT_TRUE (nodewharf::test::pumpUntil (
        [this]
        {
            // Requires a module id other than 0 as well as the state, so an empty display block
            // isn't taken for an answer.
            const auto& live = findModuleDisplayBlock (canvas().getDisplayUpdate().front(), module (1));
            return live.moduleId != 0 && live.state == 1;
        }))
        << "the canvas never heard that the sample plays";
    // The picture is taken only once the screen has stopped changing.
    EXPECT_TRUE (nodewharf::test::screenSettles (editor->getScreenBounds()));
    EXPECT_TRUE (nodewharf::test::captureScreen (editor->getScreenBounds(), "sample-play-button-playing")
                     .existsAsFile());

    // The pointer hasn't moved since the first click, so this one lands on the same button.
    ASSERT_TRUE (nodewharf::test::click());
    EXPECT_TRUE (nodewharf::test::pumpUntil ([&] { return silent (render()); }))
        << "the second press stops the preview";
    processor->releaseResources();
}
} // namespace
