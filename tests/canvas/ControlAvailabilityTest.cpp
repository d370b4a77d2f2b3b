/*
 * Checks when a module's controls are enabled, shown or given a value box, and where they lie on
 * the panel. The tests put one module into a bare DocumentState, change its values or flags, and
 * ask the free functions again, so the answers must come from the state passed in. What the state
 * does not hold, such as the render quality, live display values and patched inputs, arrives
 * through ControlConditions. The geometry tests mostly compare positions before and after a
 * change, or against the shared panel geometry.
 */
#include "canvas/ControlAvailability.h"
#include "canvas/ControlGeometry.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/NoteKeyboard.h"
#include "faces/model/PanelGeometry.h"

#include "CanvasTestPatches.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
// A state holding a single module with id 1, which a test may edit in place between questions.
struct OneModule
{
    explicit OneModule (Kind kind) { addModule (state.patch, kind, 1); }

    // Looked up on every call, because adding another module to the patch may move the records.
    ModuleRecord& module() { return state.patch.modules[0]; }
    bool enabled (int control, const ControlConditions& conditions = {})
    {
        return isControlEnabled (state, module(), control, conditions);
    }

    DocumentState state;
};

TEST (ControlAvailability, MidiVoiceControlsNeedOneVoiceOrAMonoModule)
{
    // With four voices, mode 1 alone leaves controls 2 and 3 enabled; with one voice, mode 0 is
    // enough.
    const struct
    {
        int voices, voiceMode;
        bool enabled;
    } cases[] = { { 1, 0, true }, { 4, 0, false }, { 4, 1, true }, { 4, 2, false } };
    for (const auto& c : cases)
    {
        OneModule m (kind::midi);
        m.state.patch.voices = c.voices;
        m.module().voiceMode = c.voiceMode;
        EXPECT_EQ (m.enabled (2), c.enabled) << c.voices << " voices, mode " << c.voiceMode;
        EXPECT_EQ (m.enabled (3), c.enabled);
        // Control 1 is the counterpart that must stay enabled in all four cases.
        EXPECT_TRUE (m.enabled (1));
    }
}

TEST (ControlAvailability, TapEchoPanFlipsFollowRoutingAndLength)
{
    using namespace tapEchoModule;
    OneModule m (kind::tapEcho);
    // A length of 6.4 counts as six taps, so the flips from firstPanFlip to firstPanFlip + 5 are
    // enabled and the rest are not.
    m.module().values[length] = 6.4f;
    m.module().values[routing] = 1.0f;
    for (int control = firstPanFlip; control < firstPanFlip + tapCount; ++control)
        EXPECT_EQ (m.enabled (control), control < firstPanFlip + 6) << control;
    // Exactly 0.5 still counts as off, and then the length no longer matters.
    m.module().values[routing] = 0.5f;
    for (int control = firstPanFlip; control < firstPanFlip + tapCount; ++control)
        EXPECT_FALSE (m.enabled (control)) << control;
}

TEST (ControlAvailability, KindsThatSwitchControlsOff)
{
    // Each row sets one parameter and asks about one control; the two are numbered separately. The
    // rows for 2.5 and 3.5 pin down the rounding: rounding halves up would turn 2.5 into 3, the
    // pulse wave, and cutting off the fraction would do the same to 3.5. In the pin sequencer,
    // switch 74 trades control 0 for control 78, while switch 75 governs control 79.
    const struct
    {
        const char* what;
        Kind kind;
        int param;
        float value;
        int control;
        bool enabled;
    } cases[] = {
        { "pulse width on the pulse wave", kind::oscillator, 0, 3.0f, 3, true },
        { "pulse width on another wave", kind::oscillator, 0, 2.0f, 4, false },
        { "wave 2.5 rounds to even 2", kind::oscillator, 0, 2.5f, 3, false },
        { "wave 3.5 rounds to even 4", kind::oscillator, 0, 3.5f, 3, false },
        { "formant shift without formants", kind::pitchShifter, 2, 0.0f, 5, false },
        { "formant shift with formants", kind::pitchShifter, 2, 1.0f, 5, true },
        { "pin knob with its switch off", kind::pinSequencer4030, 74, 0.0f, 0, true },
        { "pin knob with its switch on", kind::pinSequencer4030, 74, 1.0f, 0, false },
        { "switched knob with its switch on", kind::pinSequencer4030, 74, 1.0f, 78, true },
        { "switched knob with its switch off", kind::pinSequencer4030, 75, 0.0f, 79, false },
        { "visualizer span in mode 4", kind::visualizer, 1, 4.0f, 2, false },
        { "visualizer motion in mode 6", kind::visualizer, 1, 6.0f, 3, true },
        { "visualizer detail in mode 3", kind::visualizer, 1, 3.0f, 4, false },
        { "visualizer glow in mode 5", kind::visualizer, 1, 5.0f, 6, false },
        { "reverse time played forwards", kind::hallReverb, hallReverbModule::direction, 0.0f,
          hallReverbModule::reverseTime, false },
        { "reverse time played reversed", kind::hallReverb, hallReverbModule::direction, 1.0f,
          hallReverbModule::reverseTime, true },
    };
    for (const auto& c : cases)
    {
        // A new module for each row keeps one row's value from reaching the next.
        OneModule m (c.kind);
        m.module().values[(size_t) c.param] = c.value;
        EXPECT_EQ (m.enabled (c.control), c.enabled) << c.what;
    }

    // The first member of the conditions is the render quality. In mode 4 the glow is enabled even
    // at quality 0, while in mode 2 it is enabled at 1 and not at 0.
    OneModule visualizer (kind::visualizer);
    visualizer.module().values[1] = 4.0f;
    EXPECT_TRUE (visualizer.enabled (6, { 0, nullptr, 0 })) << "glow at render quality 0 in mode 4";
    visualizer.module().values[1] = 2.0f;
    EXPECT_TRUE (visualizer.enabled (6, { 1, nullptr, 0 }));
    EXPECT_FALSE (visualizer.enabled (6, { 0, nullptr, 0 })) << "glow at render quality 0 in mode 2";
    visualizer.module().visualizerGraphOnly = true;
    EXPECT_FALSE (visualizer.enabled (0)) << "graph only";
}

// The reverse time is enabled without touching the direction parameter, provided three things hold
// together: a live display block, a shown reverse value above one half, and a cable in the reverse
// input. Each refusal below takes away one of them.
TEST (ControlAvailability, HallReverbReverseTimeFollowsALiveReverseInput)
{
    using namespace hallReverbModule;
    OneModule m (kind::hallReverb);
    ModuleDisplaySnapshot block;
    // Matches the id that OneModule gives its module.
    block.moduleId = 1;
    block.stepValues[reverseShown] = 0.8f;
    // The patched inputs are a bit mask with one bit per input index.
    const uint32_t reversePatched = 1u << reverseIn;
    EXPECT_TRUE (m.enabled (reverseTime, { 1, &block, reversePatched }));
    EXPECT_FALSE (m.enabled (reverseTime, { 1, &block, 0 })) << "input not patched";
    EXPECT_FALSE (m.enabled (reverseTime, { 1, nullptr, reversePatched })) << "nothing live";
    // Exactly one half is not enough.
    block.stepValues[reverseShown] = 0.5f;
    EXPECT_FALSE (m.enabled (reverseTime, { 1, &block, reversePatched }));
}

TEST (ControlAvailability, ValueBoxesOnlyForTypedValues)
{
    OneModule osc (kind::oscillator);
    const auto tune = parameterValueBoxBounds (osc.state, osc.module(), 1, {});
    ASSERT_FALSE (tune.isEmpty());
    // The box has a fixed size of 76 by 20 and is centred across the control's cell, whatever the
    // width of that cell.
    const auto cell = controlBounds (osc.module(), 1);
    EXPECT_EQ (tune.getWidth(), 76.0f);
    EXPECT_EQ (tune.getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (tune.getCentreX(), cell.getCentreX());

    EXPECT_TRUE (parameterValueBoxBounds (osc.state, osc.module(), 0, {}).isEmpty())
        << "the wave is a choice";
    EXPECT_TRUE (parameterValueBoxBounds (osc.state, osc.module(), 3, {}).isEmpty()) << "width is inactive";
    osc.module().bypassed = true;
    EXPECT_TRUE (parameterValueBoxBounds (osc.state, osc.module(), 1, {}).isEmpty()) << "bypassed";
    // Undone first, so that minimising alone has to remove the box.
    osc.module().bypassed = false;
    osc.module().minimized = true;
    EXPECT_TRUE (parameterValueBoxBounds (osc.state, osc.module(), 1, {}).isEmpty()) << "minimised";

    OneModule echo (kind::tapEcho);
    EXPECT_FALSE (parameterValueBoxBounds (echo.state, echo.module(), tapEchoModule::time, {}).isEmpty());
    EXPECT_TRUE (parameterValueBoxBounds (echo.state, echo.module(), tapEchoModule::firstTap, {}).isEmpty())
        << "tap bars are dragged, not typed";
}

// The controls from 6 up stand for the keys counted from the root, so control c lies on key (root
// + c - 6) modulo 12. With root 5, control 6 lies on key 5, and control 13 reaches 12, which wraps
// to key 0.
TEST (ControlGeometry, QuantizerKeysTurnWithTheRoot)
{
    OneModule m (kind::quantizer);
    m.module().values[0] = 5.0f;
    EXPECT_EQ (controlBounds (m.module(), 6), getPianoKeyBounds (5)) << "control 6 on F";
    EXPECT_EQ (controlBounds (m.module(), 13), getPianoKeyBounds (0)) << "the seventh key wraps to C";
}

TEST (ControlGeometry, BouncePadAndCvShaperStretchTheirControls)
{
    OneModule pad (kind::bouncePad);
    // The bounds are kept by value before the pad grows, as the module is then changed in place.
    std::vector<juce::Rectangle<float>> before;
    for (int c = 0; c < 3; ++c)
        before.push_back (controlBounds (pad.module(), c));
    pad.module().padSize = 300.0f;
    for (int c = 0; c < 3; ++c)
    {
        ASSERT_FALSE (before[(size_t) c].isEmpty()) << c;
        const auto after = controlBounds (pad.module(), c);
        EXPECT_FLOAT_EQ (after.getY() - before[(size_t) c].getY(), 56.0f) << c;
        // Each control widens by 28 and pushes the following ones along by as much, so the gaps
        // between them stay equal: control 1 moves by 28 and control 2 by 56.
        EXPECT_FLOAT_EQ (after.getX() - before[(size_t) c].getX(), 28.0f * (float) c) << c;
        EXPECT_FLOAT_EQ (after.getWidth() - before[(size_t) c].getWidth(), 28.0f) << c;
        // The area that takes the mouse must follow the stretched control, not its old place.
        EXPECT_EQ (controlHitBounds (pad.module(), c), after);
    }
    // The playing surface takes the new pad size in both directions from a fixed corner.
    EXPECT_EQ (moduleSurfaceBounds (pad.module()), juce::Rectangle<float> (14.0f, 54.0f, 300.0f, 300.0f));

    OneModule shaper (kind::cvShaper);
    const auto first = controlBounds (shaper.module(), 1);
    shaper.module().shaperWidth += 100.0f;
    shaper.module().shaperHeight += 40.0f;
    const auto moved = controlBounds (shaper.module(), 1);
    // Half of the extra width of 100, but all of the extra height of 40: the control keeps its
    // place relative to the middle and moves down with the lower edge.
    EXPECT_FLOAT_EQ (moved.getX() - first.getX(), 50.0f);
    EXPECT_FLOAT_EQ (moved.getY() - first.getY(), 40.0f);
    // The label is placed from the moved control, 10 below its top, so it travels along.
    EXPECT_EQ (controlLabelBounds (shaper.module(), 1),
               juce::Rectangle<float> (moved.getX(), moved.getY() + 10.0f, moved.getWidth(), 18.0f));
}

TEST (ControlGeometry, ControlsThatStandInForEachOther)
{
    OneModule delay (kind::feedbackDelay);
    EXPECT_TRUE (isControlShown (delay.state, delay.module(), 0));
    EXPECT_FALSE (isControlShown (delay.state, delay.module(), 2));
    // Value 3 swaps which of controls 0 and 2 is shown; the two are never both visible here.
    delay.module().values[3] = 1.0f;
    EXPECT_FALSE (isControlShown (delay.state, delay.module(), 0));
    EXPECT_TRUE (isControlShown (delay.state, delay.module(), 2));

    OneModule math (kind::signalMath);
    EXPECT_TRUE (isSignalMathControlActive (math.state, math.module(), 1));
    EXPECT_FALSE (isSignalMathControlActive (math.state, math.module(), 2));
    addModule (math.state.patch, kind::lfo, 2);
    // The cable runs from output 0 of module 2 into input 1 of module 1. It hands over from
    // control 1 to control 2, while control 0 stays active.
    connect (math.state.patch, 2, 0, 1, 1);
    // The record is read from the patch again, since adding the second module may have moved it.
    EXPECT_FALSE (isSignalMathControlActive (math.state, math.state.patch.modules[0], 1));
    EXPECT_TRUE (isSignalMathControlActive (math.state, math.state.patch.modules[0], 2));
    EXPECT_TRUE (isSignalMathControlActive (math.state, math.state.patch.modules[0], 0));

    OneModule visualizer (kind::visualizer);
    visualizer.module().values[1] = 4.0f;
    EXPECT_TRUE (isControlShown (visualizer.state, visualizer.module(), 8));
    EXPECT_FALSE (isControlShown (visualizer.state, visualizer.module(), 4));
}
TEST (ControlGeometry, DisplaySubAreas)
{
    // These two kinds have graph bounds of their own; the kinds in the loop derive the plot from
    // their display bounds.
    EXPECT_EQ (analyserPlotArea (kind::graphicEq), getGraphicEqGraphBounds());
    EXPECT_EQ (analyserPlotArea (kind::brevo), getTiltEqGraphBounds());
    for (const auto k : { kind::filter, kind::pitchShifter })
    {
        const auto d = getDisplayBounds (k);
        const auto plot = analyserPlotArea (k);
        EXPECT_EQ (plot.getPosition(), d.getPosition() + juce::Point (12.0f, 8.0f));
        EXPECT_FLOAT_EQ (plot.getWidth(), d.getWidth() - 24.0f);
        // Besides 8 at the top and 8 at the bottom, a strip is left free: 22 for the pitch shifter
        // and 16 for the filter, so the plot is 38 or 32 lower than the display.
        EXPECT_FLOAT_EQ (plot.getHeight(), d.getHeight() - 16.0f - (k == kind::pitchShifter ? 22.0f : 16.0f));
    }
}
} // namespace
} // namespace nodewharf
