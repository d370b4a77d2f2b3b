#include "CanvasEditingRig.h"

#include "canvas/ControlAvailability.h"
#include "canvas/ControlGeometry.h"
#include "canvas/ModuleOperationIcons.h"
#include "canvas/editing/ControlGestureRules.h"
#include "canvas/editing/InlineEditors.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/NoteKeyboard.h"
#include "faces/model/SequencerAreas.h"
#include "support/PixelProbes.h"

#include <cmath>

namespace nodewharf
{
namespace
{
/** One pad gate as the window's callback would post it. */
struct Gate
{
    int32_t moduleId;
    // Counted from 0, while the announcement counts from 1: pad 2 is spoken as "Pad 3".
    int pad;
    bool pressed;
    // The instanceToken of the module pressed. It takes part in the comparison but is not printed,
    // so two gates that differ in it alone look alike in a failure message.
    uint64_t token;

    bool operator== (const Gate& o) const
    {
        return moduleId == o.moduleId && pad == o.pad && pressed == o.pressed && token == o.token;
    }
};

// Lets a failed comparison of gate lists print readable entries, such as "pad 2 on of 1".
std::ostream& operator<< (std::ostream& out, const Gate& g)
{
    return out << "pad " << g.pad << (g.pressed ? " on" : " off") << " of " << g.moduleId;
}

class ControlGestures : public test::CanvasEditingRig
{
protected:
    ControlGestures()
    {
        canvas->onPadGate = [this] (int32_t id, int pad, bool pressed, uint64_t token)
        {
            // The gate is recorded before the answer is given, so a refused press still shows up
            // in the list.
            gates.push_back ({ id, pad, pressed, token });
            return engineTakesPads;
        };
    }

    /** A module-local point of a module of the copy on screen. */
    juce::Point<float> onModule (int32_t id, juce::Point<float> local) const
    {
        // Looks the module up in the canvas's own patch and dereferences the result at once, so
        // the id must belong to a loaded module.
        const auto& m = *findModuleById (canvas->getState().patch, id);
        const auto scale = moduleScaleForKind (m.kind);
        // A local offset is scaled by the module's kind before the module's position is added.
        // With a scale of 2, local x 10 in a module at x 100 is canvas x 120, which the canvas
        // then maps to the screen.
        return canvas->canvasToScreen ({ m.x + local.x * scale, m.y + local.y * scale });
    }
    // Aims at the centre of the control's bounds, which is where most gestures here begin.
    juce::Point<float> onControl (int32_t id, int control) const
    {
        return onModule (id,
                         controlBounds (*findModuleById (canvas->getState().patch, id), control).getCentre());
    }
    // The control number indexes the module's values here and the descriptor's parameters in
    // specOf, so one constant serves for both.
    float value (int32_t id, int control) const { return module (id).values[(size_t) control]; }
    const ParameterSpec& specOf (int32_t id, int control) const
    {
        return getModuleDescriptor (module (id))->parameters[(size_t) control];
    }
    // Loads a patch whose one module has id 1 and x 100. Tests rely on both numbers: they address
    // module 1 and compare x with 100 to show that a gesture left the module in place.
    void loadOne (Kind k)
    {
        Patch patch;
        addModule (patch, k, 1).x = 100.0f;
        load (patch);
    }
    /** What the processor does with the note-on word for a played note. */
    void playNote (int note)
    {
        const auto word = exchange.lastNoteWord.load();
        // The low seven bits hold the note and the bits above them a count that rises by one (128)
        // per note. From 0, playing 62 gives 128 + 62 = 190 and playing it again gives 318, so a
        // repeated note still changes the word.
        exchange.lastNoteWord.store (((word & ~0x7F) + 128) | note);
    }

    // In order of arrival. A test with several phases clears it between them, so that each phase
    // compares a complete list.
    std::vector<Gate> gates;
    // The answer the canvas gets for a gate; false plays an engine that refuses the press.
    bool engineTakesPads = true;
};

TEST_F (ControlGestures, AKnobFollowsTheSliderRuleAndOneDragIsOneUndoStep)
{
    using multimodeFilterModule::cutoff;
    const struct
    {
        const char* drag;
        juce::Point<float> moved;
        int flags;
        // Expected change of the slider position, which runs from 0 to 1. Pixels to the right and
        // upward are added and divided by 220, or by 1500 with Shift: 55 / 220 and 375 / 1500 are
        // both 0.25.
        float positionChange;
    } cases[] = {
        { "right", { 55.0f, 0.0f }, left, 0.25f },
        { "up", { 0.0f, -55.0f }, left, 0.25f },
        { "down", { 0.0f, 55.0f }, left, -0.25f },
        { "up and right add up", { 27.5f, -27.5f }, left, 0.25f },
        { "up and left cancel out", { -40.0f, -40.0f }, left, 0.0f },
        { "220 to the right is the whole travel", { 220.0f, 0.0f }, left, 1.0f },
        { "Shift takes 1500 for it", { 375.0f, 0.0f }, left | shift, 0.25f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.drag);
        loadOne (kind::filter);
        const auto knob = onControl (1, cutoff);
        // Makes sure that the point really hits the cutoff knob; otherwise the drag would test
        // something else.
        ASSERT_EQ (canvas->parameterAt (module (1), knob), cutoff);
        const auto& spec = specOf (1, cutoff);
        const auto before = value (1, cutoff);
        const auto start = spec.toSliderPosition (before);
        dragFromTo (knob, knob + c.moved, c.flags);
        // Compared as slider positions because the rule is linear there, not necessarily in the
        // parameter's own unit. The limit matters for the 220 pixel case, where start + 1 is past
        // the end unless the knob began at 0.
        EXPECT_NEAR (spec.toSliderPosition (value (1, cutoff)),
                     juce::jlimit (0.0f, 1.0f, start + c.positionChange), 1.0e-3f);
        EXPECT_FLOAT_EQ (module (1).x, 100.0f) << "a control drag does not move its module";
        // The drag whose two directions cancel ends on its starting value, so no announcement is
        // asked of it.
        if (c.positionChange != 0.0f)
        {
            ASSERT_FALSE (announced.isEmpty());
            EXPECT_EQ (announced[announced.size() - 1],
                       getModuleDescriptor (module (1))->parameters[cutoff].name + ": "
                           + spec.valueToText (value (1, cutoff)))
                << "the value as the knob shows it";
        }
        // A single undo has to bring back the old value and leave nothing further to undo. If each
        // move of the drag made its own step, canUndo would still be true here.
        document.undo();
        EXPECT_FLOAT_EQ (value (1, cutoff), before);
        EXPECT_FALSE (document.canUndo());
    }
}

TEST_F (ControlGestures, AClickOnAValueReadoutOpensTheEditorAndADragFromItTurnsTheKnob)
{
    using multimodeFilterModule::cutoff;
    loadOne (kind::filter);
    const auto readout =
        onModule (1, parameterValueBoxBounds (canvas->getState(), module (1), cutoff, {}).getCentre());
    click (readout);
    EXPECT_TRUE (canvas->getTextEditors().valueEditOpen);
    // Closed before the drag, so that the later check tells whether the drag itself opened the
    // editor.
    canvas->closeParameterValueEditor (false);

    const auto before = value (1, cutoff);
    dragFromTo (readout, readout + juce::Point<float> (0.0f, -30.0f));
    EXPECT_FALSE (canvas->getTextEditors().valueEditOpen);
    EXPECT_GT (value (1, cutoff), before);
}

TEST_F (ControlGestures, AFingerHeldOnAStepLearnsTheNotePlayedMeanwhile)
{
    using namespace stepSequencerModule;
    loadOne (kind::stepSequencer);
    const auto step = noteParam (4);
    press (onControl (1, step), 0, true, 1);
    // A touch is held back at first instead of acting at once, so at this moment the step is not
    // yet pressed. The poll that finds the new note has to replay the press first and then give
    // the note to the step.
    ASSERT_TRUE (canvas->getInteraction().deferredPress.has_value());
    playNote (62);
    canvas->pollLearnedNote();
    EXPECT_FLOAT_EQ (value (1, step), 62.0f);
    EXPECT_FALSE (canvas->getInteraction().deferredPress.has_value()) << "the held press is replayed";
    release (onControl (1, step), 0, true, 1);
}

TEST_F (ControlGestures, LevelsStepBarsAndTheTrioDialHaveDragsOfTheirOwn)
{
    {
        SCOPED_TRACE ("a Tap Echo level is set from the height pressed");
        loadOne (kind::tapEcho);
        const auto tap = tapEchoModule::tapParam (2);
        const auto bar = controlBounds (module (1), tap);
        // A quarter of the height below the top is three quarters above the bottom, hence the
        // expected 0.75.
        click (onModule (1, { bar.getCentreX(), bar.getY() + bar.getHeight() / 4.0f }));
        EXPECT_NEAR (value (1, tap), 0.75f, 1.0e-3f);
    }
    {
        SCOPED_TRACE ("a drag across Pattern steps draws a line");
        using patternBuilderModule::firstStep;
        loadOne (kind::patternBuilder);
        // Takes a height from 0 at the bottom of the bar to 1 at its top and turns it into a y,
        // which grows downward.
        const auto barPoint = [] (int step, float height)
        {
            const auto bar = getPatternBarBounds (step);
            return juce::Point<float> (bar.getCentreX(), bar.getBottom() - height * bar.getHeight());
        };
        press (onModule (1, barPoint (0, 0.0f)));
        drag (onModule (1, barPoint (1, 0.5f)));
        // The pointer jumps from step 1 to step 3 without an event over step 2. The canvas has to
        // fill the gap along the straight line: halfway between 0.5 and 1.0 is 0.75.
        drag (onModule (1, barPoint (3, 1.0f)));
        release (onModule (1, barPoint (3, 1.0f)));
        const auto& spec = specOf (1, firstStep);
        const float drawn[] = { 0.0f, 0.5f, 0.75f, 1.0f };
        for (int step = 0; step < 4; ++step)
            EXPECT_NEAR (spec.convertTo0to1 (value (1, firstStep + step)), drawn[step], 0.02f)
                << "step " << step;
        document.undo();
        EXPECT_FALSE (document.canUndo()) << "one drag, one undo step";
    }
    {
        SCOPED_TRACE ("the Trio Generator's dial turns in semitones");
        loadOne (kind::trioAg203);
        const auto dial = onControl (1, trioAg203Module::dial);
        const auto start = trioDialNote (module (1));
        dragFromTo (dial, dial + juce::Point<float> (11.0f, 0.0f));
        // 11 pixels are 11 * 0.21818 = 2.4 semitones, and the sum is rounded to a whole note: a
        // start at 60 would end at 62.
        EXPECT_NEAR (trioDialNote (module (1)), std::round (start + 11.0 * 0.21818181818181817), 1.0e-3);
    }
}

TEST_F (ControlGestures, ASegmentChangesOnlyWhenReleasedWhereItWasPressed)
{
    using oscillatorModule::wave;
    loadOne (kind::oscillator);
    const auto segment = [this] (int option)
    { return onModule (1, getChoiceSegmentBounds (kind::oscillator, wave, option).getCentre()); };
    const auto before = value (1, wave);
    // Picks an option that differs from the current one, so that the click at the end has a change
    // to show: option 0 leads to 2, and options 1 and 2 lead to 0.
    const auto other = before < 0.5f ? 2 : 0;

    dragFromTo (segment (other), segment (1));
    EXPECT_FLOAT_EQ (value (1, wave), before) << "released over another segment";
    click (segment (other));
    EXPECT_FLOAT_EQ (value (1, wave), (float) other);
}

// The instruments' two-state buttons and levers show the press while the button is held, and let go of it
// when the pointer leaves without changing the value.
TEST_F (ControlGestures, AnInstrumentButtonIsDrawnPressedWhileHeld)
{
    struct Case
    {
        Kind kind;
        int control;
        /** Where on the button the shade is probed, from its top-left corner. */
        juce::Point<float> probe;
    };
    const Case cases[] = {
        { kind::hp3581a, hp3581aModule::afc, { 4.0f, 4.0f } },
        { kind::vintageScope, vintageScopeModule::hold, {} },
        { kind::pinSequencer4030, pinSequencer4030Module::syncParam (0), { 11.5f, 11.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.kind);
        loadOne (c.kind);
        auto widget = getControlInteractionBounds (c.kind, c.control);
        if (c.kind == kind::vintageScope)
        {
            // The lever: its off position, left in the slot.
            const auto sx = widget.getX() + (widget.getWidth() - 36.0f) / 2.0f;
            const auto sy = widget.getY() + (widget.getHeight() - 16.0f) / 2.0f;
            // Replaces the bounds with the lever's, so the press below lands on the lever too. For
            // a control 50 by 20 at the origin, the 36 by 16 slot starts at (7, 2) and the lever
            // at (9.5, 5).
            widget = { sx + 2.5f, sy + 3.0f, 15.0f, 10.0f };
        }
        const auto probe =
            onModule (1, widget.getTopLeft()
                             + (c.kind == kind::vintageScope ? juce::Point<float> (2.0f, 1.5f) : c.probe))
                .toInt();
        // Paints the whole canvas anew on each call, so the result belongs to the moment of the
        // call and has to be taken between the events it compares.
        const auto brightness = [&]
        { return test::paintImage (*canvas).getPixelAt (probe.x, probe.y).getPerceivedBrightness(); };
        const auto before = value (1, c.control);
        const auto rest = brightness();
        press (onModule (1, widget.getCentre()));
        const auto held = brightness();
        EXPECT_LT (held, rest - 0.03f);
        // Let go 300 pixels below the button, so the press ends without counting as a click.
        release (onModule (1, widget.getCentre()) + juce::Point<float> (0.0f, 300.0f));
        test::pumpMessages();
        EXPECT_FLOAT_EQ (value (1, c.control), before);
        EXPECT_FLOAT_EQ (brightness(), rest);
    }
}

// A choice's segment and a note key show the press while the pointer holds them, over their hovered look,
// and rest again when the press ends elsewhere without changing the value.
TEST_F (ControlGestures, SegmentsAndKeysAreDrawnPressedWhileHeld)
{
    struct Case
    {
        const char* what;
        Kind kind;
        int control;
        /** The option of a segmented choice, or the key (0..11) of a note control. */
        int option;
        // Chooses the geometry: piano key bounds when true, choice segment bounds when false. The
        // offset of the probed pixel depends on it as well.
        bool key;
        /** A root note for the Quantizer, whose keys follow it. */
        float root = 0.0f;
    };
    const Case cases[] = {
        { "glyph column", kind::stepSequencer, stepSequencerModule::direction, 1, false },
        { "glyph row", kind::sequentialSwitch, sequentialSwitchModule::direction, 2, false },
        { "glyph column of Random", kind::random, randomModule::motion, 2, false },
        { "playback selector", kind::samplePlayer, samplePlayerModule::mode, 1, false },
        { "segment button", kind::feedbackDelay, feedbackDelayModule::timeUnit, 1, false },
        { "wave cell", kind::oscillator, oscillatorModule::wave, 1, false },
        { "white key", kind::midiRange, midiRangeModule::keyParam (4), 4, true },
        { "black key", kind::midiRange, midiRangeModule::keyParam (6), 6, true },
        { "key of a Quantizer in D", kind::quantizer, quantizerModule::noteParam (3), 5, true, 2.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        loadOne (c.kind);
        if (c.root != 0.0f)
        {
            document.setParameterValue (1, quantizerModule::root, c.root);
            test::pumpMessages();
        }
        const auto& m = module (1);
        const auto area =
            c.key ? getPianoKeyBounds (c.option)
                  : getChoiceSegmentBounds (c.kind, c.control, c.option,
                                            m.extraInputs + (c.kind == kind::sequentialSwitch ? 4 : 2));
        ASSERT_FALSE (area.isEmpty());
        const auto point = onModule (1, area.getCentre());
        // Confirms that the hit test and the geometry agree on the control, which for the
        // Quantizer also checks the shift by its root.
        ASSERT_EQ (canvas->parameterAt (module (1), point), c.control);
        // Off the glyphs and captions: the segment's own fill, or the key's.
        const auto probe = onModule (1, c.key ? area.getCentre().translated (0.0f, 8.0f)
                                              : area.getCentre().withX (area.getX() + 4.0f))
                               .toInt();
        const auto brightness = [&]
        { return test::paintImage (*canvas).getPixelAt (probe.x, probe.y).getPerceivedBrightness(); };
        const auto before = value (1, c.control);
        const auto rest = brightness();
        // Hovering comes first because the held look is compared with the hovered one. Compared
        // with the resting look, a change caused by hovering alone could hide or imitate the
        // press.
        canvas->handleMouseMove (event (point, 0, false, 0));
        const auto hovered = brightness();
        press (point);
        // The margin is small but above one step of an 8-bit grey, 1 / 255 or about 0.0039.
        EXPECT_LT (brightness(), hovered - 0.004f) << "darker while held";
        release (point + juce::Point<float> (0.0f, 400.0f));
        test::pumpMessages();
        EXPECT_FLOAT_EQ (value (1, c.control), before);
        // Equal to the resting look, not the hovered one: letting go far away has to end the hover
        // along with the press.
        EXPECT_FLOAT_EQ (brightness(), rest);
    }
}

TEST_F (ControlGestures, TheFeedbackDelaysUnitSwitchKeepsItsDelay)
{
    using namespace feedbackDelayModule;
    loadOne (kind::feedbackDelay);
    document.setParameterValue (1, time, 0.5f);
    test::pumpMessages();
    ASSERT_FLOAT_EQ (value (1, timeUnit), 0.0f);
    const auto samples = onModule (1, getChoiceSegmentBounds (kind::feedbackDelay, timeUnit, 1).getCentre());
    click (samples);
    EXPECT_FLOAT_EQ (value (1, timeUnit), 1.0f);
    // The click writes two parameters: the unit, and the time converted to it, 0.5 s * 48000 =
    // 24000 samples.
    EXPECT_FLOAT_EQ (value (1, timeSamples), 24000.0f) << "half a second at 48 kHz";
    document.undo();
    EXPECT_FLOAT_EQ (value (1, timeUnit), 0.0f) << "one undo step";
}

TEST_F (ControlGestures, StepGatesToggleAtThePressAndADoubleClickRestoresADefault)
{
    using namespace stepSequencerModule;
    loadOne (kind::stepSequencer);
    const auto gate = gateParam (2);
    const auto before = value (1, gate);
    press (onControl (1, gate));
    // Checked before the release, since a gate flips on the press, unlike a choice segment, which
    // waits for the release.
    EXPECT_FLOAT_EQ (value (1, gate), before > 0.5f ? 0.0f : 1.0f);
    release (onControl (1, gate));

    const auto& spec = specOf (1, length);
    document.setParameterValue (1, length, spec.max);
    // The new length was written to the document, and the canvas works on its own copy, so
    // messages must run before the canvas is asked about the control.
    test::pumpMessages();
    ASSERT_EQ (canvas->parameterAt (module (1), onControl (1, length)), length);
    canvas->handleMouseDoubleClick (event (onControl (1, length), left, false, 0));
    EXPECT_FLOAT_EQ (value (1, length), spec.defaultValue);
}

TEST_F (ControlGestures, PadsReachTheEngineOncePerPressAndRelease)
{
    Patch patch;
    addModule (patch, kind::pads4, 1);
    load (patch);
    // Taken after loading, because the expected gates have to carry the token of the module as
    // loaded.
    const auto token = module (1).instanceToken;
    const auto pad =
        onModule (1, getPadGridCellBounds (kind::pads4, 2).getCentre().translated (0.0f, -20.0f));

    click (pad);
    EXPECT_EQ (gates, (std::vector<Gate> { { 1, 2, true, token }, { 1, 2, false, token } }));
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> { 1 });
    EXPECT_TRUE (announced[announced.size() - 1].startsWith ("Pad 3 / "));

    gates.clear();
    press (pad, 0, true, 1);
    press (pad + juce::Point<float> (30.0f, 0.0f), 0, true, 2);
    // Both fingers are on the same pad. The first one down sends "on", and lifting it sends
    // nothing while the second still rests there; "off" comes when the last finger leaves.
    release (pad, 0, true, 1);
    EXPECT_EQ (gates.size(), 1u) << "the second finger neither presses nor releases the held pad";
    release (pad + juce::Point<float> (30.0f, 0.0f), 0, true, 2);
    EXPECT_EQ (gates, (std::vector<Gate> { { 1, 2, true, token }, { 1, 2, false, token } }));

    gates.clear();
    press (pad, 0, true, 1);
    // This finger lands away from the pads and turns the touch into a pinch. The held pad gets its
    // "off" at once, and the two releases that follow must not add a second one, so the count
    // stays at 2.
    press ({ 1200.0f, 800.0f }, 0, true, 2);
    EXPECT_EQ (gates, (std::vector<Gate> { { 1, 2, true, token }, { 1, 2, false, token } }))
        << "a pinch begun off the pads releases them";
    release (pad, 0, true, 1);
    release ({ 1200.0f, 800.0f }, 0, true, 2);
    EXPECT_EQ (gates.size(), 2u);

    gates.clear();
    engineTakesPads = false;
    click (pad);
    EXPECT_EQ (gates, (std::vector<Gate> { { 1, 2, true, token } })) << "a refused press sends no release";
    // A refused pad must not be kept as held, or its release would send an "off" for a note that
    // never began.
    EXPECT_TRUE (canvas->getControlGesture().heldPads.empty());
}

TEST_F (ControlGestures, ALockBadgeUnlocksAndItsDragChangesNothing)
{
    using multimodeFilterModule::cutoff;
    loadOne (kind::filter);
    document.setParameterLocked (1, cutoff, true);
    test::pumpMessages();
    const auto& filter = canvas->getState().patch.modules.front();
    ASSERT_TRUE (canvas->isLockBadgeShown (filter, cutoff));
    // Local to the module, as lockBadgeAt expects; the drag needs it converted to a screen point.
    const auto badge = lockBadgeBounds (filter, cutoff).getCentre();
    EXPECT_EQ (canvas->lockBadgeAt (filter, badge), cutoff);

    const auto before = value (1, cutoff);
    // By the knob rule, 100 right and 100 up would be 200 / 220, about 0.9 of the travel, so a
    // drag that leaked through to the knob could not go unnoticed.
    dragFromTo (onModule (1, badge), onModule (1, badge) + juce::Point<float> (100.0f, -100.0f));
    EXPECT_FALSE (module (1).locked[cutoff]);
    EXPECT_FLOAT_EQ (value (1, cutoff), before);
    EXPECT_FLOAT_EQ (module (1).x, 100.0f);
}

TEST_F (ControlGestures, TheWheelStepsAControlAsOneUndoStepAndZoomsOverAGate)
{
    using multimodeFilterModule::cutoff;
    Patch patch;
    addModule (patch, kind::filter, 1).x = 100.0f;
    addModule (patch, kind::stepSequencer, 2).x = 700.0f;
    load (patch);
    const auto knob = onControl (1, cutoff);
    const auto& spec = specOf (1, cutoff);
    const auto start = spec.toSliderPosition (value (1, cutoff));

    for (int step = 0; step < 5; ++step)
    {
        canvas->handleMouseWheel (event (knob, 0, false, 0), 0.1f);
        // Moves the rig's clock by 40 ms between ticks, close enough for them to join into one
        // gesture.
        clockMs += 40.0;
    }
    // Each tick of 0.1 moves the slider position by 0.015, so five make 0.075. The reversed tick
    // below takes one back, and the inertial one is ignored without being passed on to the zoom.
    EXPECT_NEAR (spec.toSliderPosition (value (1, cutoff)), start + 5 * 0.015f, 1.0e-3f);
    canvas->handleMouseWheel (event (knob, 0, false, 0), 0.1f, false, true);
    EXPECT_NEAR (spec.toSliderPosition (value (1, cutoff)), start + 4 * 0.015f, 1.0e-3f) << "reversed";
    canvas->handleMouseWheel (event (knob, 0, false, 0), 0.1f, true, false);
    EXPECT_NEAR (spec.toSliderPosition (value (1, cutoff)), start + 4 * 0.015f, 1.0e-3f) << "inertial";
    EXPECT_FLOAT_EQ (canvas->getZoom(), 1.0f);
    // A wheel gesture has no release to end it, so it is closed here before the undo. All its
    // ticks, the reversed one included, then go back together.
    canvas->endParameterGesture();
    document.undo();
    EXPECT_NEAR (spec.toSliderPosition (value (1, cutoff)), start, 1.0e-4f);
    EXPECT_FALSE (document.canUndo());

    // Builds on a copy of the current patch, so modules 1 and 2 keep their ids and places next to
    // the new pads.
    Patch withPads = document.copyState().patch;
    addModule (withPads, kind::pads4, 3).y = 600.0f;
    load (withPads);
    const auto noteLabel = onModule (3, getPadNoteLabelBounds (kind::pads4, 1).getCentre());
    const auto padNote = value (3, 1);
    canvas->handleMouseWheel (event (noteLabel, 0, false, 0), -0.1f);
    EXPECT_FLOAT_EQ (value (3, 1), padNote - 1.0f) << "a pad's note label steps its note";

    const auto gate = stepSequencerModule::gateParam (0);
    const auto before = value (2, gate);
    // A gate has no use for the wheel, so the same tick that would turn a knob zooms the canvas
    // instead.
    canvas->handleMouseWheel (event (onControl (2, gate), 0, false, 0), 0.1f);
    EXPECT_FLOAT_EQ (value (2, gate), before);
    EXPECT_GT (canvas->getZoom(), 1.0f);
}

TEST_F (ControlGestures, AHeldStepTakesEveryPlayedNoteAndAClickedStepOneKeyboardNote)
{
    using namespace stepSequencerModule;
    loadOne (kind::stepSequencer);
    const auto step = noteParam (3);
    const auto point = onControl (1, step);
    ASSERT_EQ (canvas->parameterAt (module (1), point), step);
    // Fetches the record anew on every call, so the pointer handed to the canvas is that of the
    // current copy even after edits.
    const auto& sequencer = [this]() -> const ModuleRecord&
    { return canvas->getState().patch.modules.front(); };

    press (point);
    ASSERT_TRUE (canvas->isNoteLearnTarget (&sequencer()));
    // The second 64 shows that a repeated note is learned again. Resetting the step to 50 before
    // each note is what makes this visible; without it the value would already be 64.
    for (const auto note : { 60, 64, 64 })
    {
        document.setParameterValue (1, step, 50.0f);
        playNote (note);
        canvas->pollLearnedNote();
        EXPECT_FLOAT_EQ (value (1, step), (float) note);
    }
    // 22 pixels up are 22 / 220 = 0.1 of the travel, counted from the learned 64 and not from the
    // value the step had when pressed.
    drag (point + juce::Point<float> (0.0f, -22.0f));
    EXPECT_FLOAT_EQ (value (1, step),
                     specOf (1, step).fromSliderPosition (specOf (1, step).toSliderPosition (64.0f) + 0.1f))
        << "the drag goes on from the learned note";
    release (point + juce::Point<float> (0.0f, -22.0f));
    EXPECT_FALSE (canvas->isNoteLearnTarget (&sequencer()));

    click (point);
    // A click without movement leaves the step armed, whereas the release after the drag above
    // disarmed it.
    ASSERT_TRUE (canvas->isNoteLearnTarget (&sequencer()));
    const auto clicked = value (1, step);
    playNote (70);
    canvas->pollLearnedNote();
    EXPECT_FLOAT_EQ (value (1, step), clicked) << "after a click only the on-screen keyboard counts";
    canvas->noteFromKeyboard (67);
    // The first keyboard note is taken and disarms the step, so this one finds no target and 67
    // stays.
    canvas->noteFromKeyboard (69);
    EXPECT_FLOAT_EQ (value (1, step), 67.0f) << "applied once";
    EXPECT_FALSE (canvas->isNoteLearnTarget (&sequencer()));

    press (point);
    document.setModuleBypassed (1, true);
    test::pumpMessages();
    EXPECT_FALSE (canvas->getControlGesture().noteLearn.has_value()) << "bypassing disarms";
}

TEST_F (ControlGestures, AEuclideanStepBeyondTheStepCountIsNoTarget)
{
    using namespace euclideanModule;
    loadOne (kind::euclidean);
    document.setParameterValue (1, length, 16.0f);
    test::pumpMessages();
    press (onControl (1, noteParam (5)));
    ASSERT_TRUE (canvas->getControlGesture().noteLearn.has_value());
    // Step 5 lies within 16 steps but beyond 4. Shortening the sequence has to drop the armed step
    // by itself, with no pointer event in between.
    document.setParameterValue (1, length, 4.0f);
    test::pumpMessages();
    EXPECT_FALSE (canvas->getControlGesture().noteLearn.has_value());
}

TEST_F (ControlGestures, ATouchBubbleShowsTheValueAboveTheHeldKnob)
{
    using multimodeFilterModule::cutoff;
    loadOne (kind::filter);
    const auto knob = onControl (1, cutoff);
    EXPECT_FALSE (canvas->touchValueBubble()) << "no finger";
    // The third argument marks the press as a touch, which the bubble depends on.
    press (knob, 0, true, 1);
    const auto bubble = canvas->touchValueBubble();
    ASSERT_TRUE (bubble);
    const auto& filter = canvas->getState().patch.modules.front();
    EXPECT_EQ (bubble->first, specOf (1, cutoff).valueToText (value (1, cutoff)));
    EXPECT_NEAR (bubble->second.getCentreX(), knob.x, 0.5f);
    // The top lies 36 pixels above the knob's top on screen. With a height of 28, that leaves a
    // gap of 8 between bubble and knob.
    EXPECT_FLOAT_EQ (bubble->second.getY(),
                     onModule (1, controlBounds (filter, cutoff).getTopLeft()).y - 36.0f);
    EXPECT_FLOAT_EQ (bubble->second.getHeight(), 28.0f);
    release (knob, 0, true, 1);
}

TEST_F (ControlGestures, ThePopupsListChoicesNotesAndRemovableInputs)
{
    // Flattens a menu into texts that can be compared at once: "-" stands for a separator, and a
    // trailing "*" marks the ticked entry.
    const auto items = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            texts.add (item.isSeparator ? "-" : item.text + (item.isTicked ? "*" : ""));
        }
        return texts;
    };
    Patch patch;
    addModule (patch, kind::filter, 1).values[multimodeFilterModule::mode] = 3.0f;
    addModule (patch, kind::springReverb, 2).values[0] = 2.0f;
    addModule (patch, kind::pads4, 3).values[2] = 121.0f;
    addModule (patch, kind::passiveMixer, 4);
    addModule (patch, kind::mixer, 5);
    addModule (patch, kind::oscillator, 6);
    load (patch);
    // Five inputs are the two fixed ones plus three extra, which is why the remove menu below
    // starts at "Input 3".
    document.setModuleInputCount (4, 5, false);
    document.setModuleInputCount (5, 3, false);
    SocketRef from { 6, 0, true }, to { 5, mixerModule::channelInput (2), false };
    // Puts one cable on the mixer's third channel, to be counted in the menu text and to hold that
    // input once cables are locked.
    document.connect (from, to, std::nullopt, nullptr);
    test::pumpMessages();
    // Indexed in the order of adding, from 0: modules[3] is the module with id 4.
    const auto& modules = canvas->getState().patch.modules;

    const auto filterModes = items (canvas->buildChoiceMenu (modules[0], multimodeFilterModule::mode));
    ASSERT_EQ (filterModes.size(), 14);
    EXPECT_EQ (filterModes[2], "-");
    EXPECT_TRUE (filterModes[1].endsWith (" dB*")) << "mode 3 is second and current";
    EXPECT_EQ (items (canvas->buildChoiceMenu (modules[1], 0)),
               juce::StringArray ("1", "2*", "3", "4", "5", "6"));

    auto math = makeModuleRecord (kind::signalMath, 9, {});
    math.values[0] = 1.0f;
    auto icons = 0;
    const auto operations = canvas->buildChoiceMenu (math, 0);
    for (juce::PopupMenu::MenuItemIterator item (operations); item.next();)
    {
        icons += item.getItem().image != nullptr ? 1 : 0;
        EXPECT_FALSE (item.getItem().isTicked);
        // Item ids are the option plus one, as JUCE keeps 0 for "nothing chosen"; value 1 is
        // therefore item 2. The current operation is marked by the word in the shortcut column
        // instead of a tick.
        EXPECT_EQ (item.getItem().shortcutKeyDescription, item.getItem().itemID == 2 ? "Current" : "");
    }
    EXPECT_EQ (icons, 6) << "each operation with its icon";
    // An operation number past the last of the six, 5, falls back to that last icon.
    EXPECT_EQ (getModuleOperationIcon (kind::signalMath, 0, 9),
               getModuleOperationIcon (kind::signalMath, 0, 5));
    EXPECT_EQ (getModuleOperationIcon (kind::signalMath, 1, 0), nullptr);
    EXPECT_NE (getModuleOperationIcon (kind::logicComparator, 0, 6), nullptr);

    const auto picker = canvas->buildPadNotePicker (modules[2], 2);
    const auto top = items (picker);
    // A title and eleven octaves: the notes 0 to 127 fill ten octaves of twelve and leave eight
    // over, 120 to 127, for the last submenu. Note 121 is the second of those, C#9.
    ASSERT_EQ (top.size(), 12);
    EXPECT_EQ (top[0], "Pad 3 note");
    EXPECT_EQ (top[11], "C9 - G9*");
    juce::PopupMenu::MenuItemIterator it (picker);
    // The iterator starts in front of the first entry, so twelve calls reach the entry with index
    // 11.
    for (int n = 0; n < 12; ++n)
        it.next();
    const auto lastNotes = items (*it.getItem().subMenu);
    EXPECT_EQ (lastNotes.size(), 8);
    EXPECT_EQ (lastNotes[1], "C#9*");

    EXPECT_EQ (items (canvas->buildRemoveInputMenu (modules[3])),
               juce::StringArray ("Remove input", "Input 3", "Input 4", "Input 5"));
    canvas->setCablesLocked (true, false);
    const auto mixerMenu = canvas->buildRemoveInputMenu (*findModuleById (canvas->getState().patch, 5));
    EXPECT_EQ (items (mixerMenu), juce::StringArray ("Remove input", "Input C (1 cable)"));
    juce::PopupMenu::MenuItemIterator mixerItems (mixerMenu);
    mixerItems.next();
    mixerItems.next();
    EXPECT_FALSE (mixerItems.getItem().isEnabled) << "locked cables hold the input";

    canvas->setCablesLocked (false, false);
    const auto passiveMenu = canvas->buildRemoveInputMenu (modules[3]);
    juce::PopupMenu::MenuItemIterator passiveItems (passiveMenu);
    passiveItems.next();
    passiveItems.next();
    // Runs the entry's action directly, as choosing "Input 3" would. One of the three extra inputs
    // goes, which leaves 2.
    passiveItems.getItem().action();
    EXPECT_EQ (module (4).extraInputs, 2);
}

TEST (ControlGestureRules, PadsAndButtonsUnderAPoint)
{
    auto pads = makeModuleRecord (kind::pads8, 1, {});
    EXPECT_EQ (hitTestPad (pads, getPadGridCellBounds (kind::pads8, 5).getCentre()), 5);
    EXPECT_EQ (hitTestPad (pads, { 1.0f, 1.0f }), -1);
    auto buttons = makeModuleRecord (kind::gateButtons, 2, {});
    buttons.buttons = 3;
    const auto cell = getButtonRowCellBounds (1, 3);
    // The column comes from the x of the button's cell, and the y decides between hit and miss:
    // 100 is on the pad, 150 is not.
    EXPECT_EQ (hitTestPad (buttons, { cell.getCentreX(), 100.0f }), 1) << "the pad above the button's cell";
    EXPECT_EQ (hitTestPad (buttons, { cell.getCentreX(), 150.0f }), -1);
    EXPECT_EQ (midiNoteName (60), "C4");
    EXPECT_EQ (midiNoteName (61), "C#4");
}
} // namespace
} // namespace nodewharf
