/*
 * Pins down the geometry of the module faces: where each control, its value box, its caption and
 * its parts lie, and what a point on them hits. Control bounds build on the knob grid and the
 * panel floor; widgets, captions, segments and option labels are derived from those bounds, and
 * the hit tests have to agree with the same rectangles. The functions are called with a kind and
 * mostly a parameter index, so the tests share no state and can run in any order. The first two
 * are tables of expected rectangles; the last two walk through all kinds and parameters.
 */
#include "FaceStates.h"

#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/KindIndexes.h"
#include "document/DefaultPatches.h"
#include "document/RecordHelpers.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/FaceValues.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/NoteKeyboard.h"
#include "faces/model/PanelGeometry.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

// Expectations measured from the floor go through this, so they follow a change of a kind's bottom
// band, while the plain numbers in the tables do not.
float floorOf (Kind k)
{
    return getPanelBottomBand (k);
}

TEST (ControlLayout, KnobGridRows)
{
    struct Case
    {
        const char* what;
        Rect actual, expected;
    };
    // The columns are 12 apart with 12 at the sides: 4 x 81 + 3 x 12 + 2 x 12 = 384, and the
    // fourth starts at 12 + 3 x 93 = 291. With a last column of 112 at x = 292, the LFO's other
    // three share 280 less three gaps, 244 / 3 = 81.33. The 126 in the Slope Pair's row is a cell
    // of 114 and a gap of 12.
    const Case cases[] = {
        { "four columns of 81 across 384", getKnobCellBounds (kind::ahd, 0), { 12, 176, 81, 114 } },
        { "the fourth column", getKnobCellBounds (kind::ahd, 3), { 291, 176, 81, 114 } },
        { "the LFO's last column is 112 wide", getKnobCellBounds (kind::lfo, 3), { 292, 176, 112, 114 } },
        { "and its others share the rest", getKnobCellBounds (kind::lfo, 0), { 12, 176, 81.33333f, 114 } },
        { "so is the Advanced LFO's", getKnobCellBounds (kind::advancedLfo, 4), { 436, 222, 112, 114 } },
        { "Random Notes starts below its notes",
          getKnobCellBounds (kind::randomNotes, 0),
          { 12, 288, 154.66667f, 114 } },
        { "MPE Controls keeps 22 at the sides",
          getKnobCellBounds (kind::mpeControls, 0).withHeight (0),
          { 22, 121, 84, 0 } },
        { "a 104-high cell sits as if 108",
          placeCellAtPanelBottom (kind::adsr, { 5, 0, 50, 104 }),
          { 5, floorOf (kind::adsr) - 108, 50, 104 } },
        { "a 114-high cell sits on the floor",
          placeCellAtPanelBottom (kind::adsr, { 5, 0, 50, 114 }),
          { 5, floorOf (kind::adsr) - 114, 50, 114 } },
        { "the Step Sequencer's first knob",
          getFirstKnobCellBounds (kind::stepSequencer),
          { 12, floorOf (kind::stepSequencer) - 114, 93, 114 } },
        { "the Slope Pair's first knob a row above the floor",
          getFirstKnobCellBounds (kind::slopePair),
          { 12, floorOf (kind::slopePair) - 114 - 126, 113, 114 } },
        { "dial of a 114-high cell", getKnobDialBounds ({ 0, 0, 100, 114 }), { 18, 24, 64, 64 } },
        { "dial of a tall cell", getKnobDialBounds ({ 0, 0, 224, 252 }), { 12, 22, 200, 200 } },
        { "dial of a short cell", getKnobDialBounds ({ 0, 0, 100, 76 }), { 28, 14, 44, 44 } },
        { "dial of a 108-high cell", getKnobDialBounds ({ 0, 0, 100, 108 }), { 18, 18, 64, 64 } },
        { "the rate's mod badge", getKnobModBadgeBounds (kind::lfo), { 76.66667f, 194, 16, 16 } },
        { "an instrument knob of its own",
          getKnobBounds (kind::trioAg203, trioAg203Module::attenuator),
          { 68, 412, 80, 80 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Compared side by side with a tolerance, since widths such as 81.33333 are rounded
        // thirds. Separate checks also show which side is off.
        EXPECT_NEAR (c.actual.getX(), c.expected.getX(), 1.0e-3f);
        EXPECT_NEAR (c.actual.getY(), c.expected.getY(), 1.0e-3f);
        EXPECT_NEAR (c.actual.getWidth(), c.expected.getWidth(), 1.0e-3f);
        EXPECT_NEAR (c.actual.getHeight(), c.expected.getHeight(), 1.0e-3f);
    }
}

TEST (ControlLayout, ControlRectanglesByRule)
{
    const auto stepFloor = floorOf (kind::stepSequencer);
    struct Case
    {
        const char* what;
        Rect actual, expected;
    };
    // Expected values are either numbers or the result of another layout function; the latter
    // state that two places must coincide, whatever their numbers. An empty rectangle stands for a
    // control that has no place on the face. The argument after the parameter is the number of
    // steps in the Euclidean rows, and the last one is the number of channels in the mixer rows.
    // Indexes past the end fall back to another control's rectangle in the Geiger Counter and
    // instrument rows, but a negative one gives an empty rectangle.
    const Case cases[] = {
        { "tempo sync: the division takes the rate's cell",
          getControlBounds (kind::echo, tapeEchoModule::division),
          getControlBounds (kind::echo, tapeEchoModule::time) },
        { "tempo sync: the switch is the badge", getControlBounds (kind::echo, tapeEchoModule::sync),
          getKnobModBadgeBounds (kind::echo) },
        { "Tape Echo's mix in cell 5", getControlBounds (kind::echo, tapeEchoModule::mix),
          getKnobCellBounds (kind::echo, 5) },
        { "ADSR level in cell 4", getControlBounds (kind::adsr, adsrModule::level),
          getKnobCellBounds (kind::adsr, 4) },
        { "ADSR curves have no control", getControlBounds (kind::adsr, adsrModule::releaseCurve), {} },
        { "DAHD delay first", getControlBounds (kind::ahd, dahdModule::delay),
          getKnobCellBounds (kind::ahd, 0) },
        { "DAHD attack after it", getControlBounds (kind::ahd, dahdModule::attack),
          getKnobCellBounds (kind::ahd, 1) },
        { "Step Sequencer step 9",
          getControlBounds (kind::stepSequencer, stepSequencerModule::noteParam (9)),
          { 65.5f, 164, 43.5f, 26 } },
        { "Step Sequencer gate 9",
          getControlBounds (kind::stepSequencer, stepSequencerModule::gateParam (9)),
          { 95, 149, 15, 14 } },
        { "Step Sequencer length beside the first knob",
          getControlBounds (kind::stepSequencer, stepSequencerModule::length),
          { 117, stepFloor - 114, 93, 114 } },
        { "run switch in the transport row",
          getControlBounds (kind::stepSequencer, stepSequencerModule::run),
          { 12, 46, 84, 40 } },
        { "clock source after reset",
          getControlBounds (kind::stepSequencer, stepSequencerModule::host),
          { 156, 46, 104, 40 } },
        { "a centred transport row",
          getControlBounds (kind::arpeggiator, arpeggiatorModule::run),
          { 132, 46, 84, 40 } },
        { "Euclidean step 8 of 8 has no place",
          getControlBounds (kind::euclidean, euclideanModule::noteParam (8), 8),
          {} },
        { "Euclidean step 7 of 8", getControlBounds (kind::euclidean, euclideanModule::noteParam (7), 8),
          Rect (34, 20).withCentre ({ 252 - 158 * 0.70710678f, 276 - 158 * 0.70710678f }) },
        { "a mixer of 0 channels puts its master as for 2",
          getControlBounds (kind::quadMixer, quadMixerModule::master, 32, 4, 0),
          getControlBounds (kind::quadMixer, quadMixerModule::master, 32, 4, 2) },
        { "and of 5 right of its fifth channel",
          getControlBounds (kind::quadMixer, quadMixerModule::master, 32, 4, 5),
          { 728, 114, 112, 114 } },
        { "a mixer pan in the second row", getControlBounds (kind::quadMixer, quadMixerModule::panParam (3)),
          getMixerChannelColumnBounds (kind::quadMixer, 3, true) },
        { "Geiger Counter parameter 20 as 11",
          getControlBounds (kind::geigerCounter, 20),
          { 402, 596, 140, 44 } },
        { "Geiger Counter parameter -1", getControlBounds (kind::geigerCounter, -1), {} },
        { "an instrument row at the floor",
          getControlBounds (kind::trioAg203, trioAg203Module::amplitude),
          { 206, floorOf (kind::trioAg203) - 108, 140, 108 } },
        { "an instrument index past the table", getControlBounds (kind::trioAg203, 9),
          getControlBounds (kind::trioAg203, 4) },
        { "Slew's timing switch", getControlBounds (kind::slew, slewModule::timing), { 116, 220, 40, 24 } },
        { "the Visualizer's palette reaches up 44",
          getControlBounds (kind::visualizer, visualizerModule::palette),
          getKnobCellBounds (kind::visualizer, 5)
              .withTop (getKnobCellBounds (kind::visualizer, 5).getY() - 44) },
        { "Quantizer note keys on the keyboard",
          getControlBounds (kind::quantizer, quantizerModule::noteParam (1)), getPianoKeyBounds (1) },
        { "pads: the note label", getControlBounds (kind::pads4, 2), { 44, 251, 66, 25 } },
        { "Bass Mono at y 54", getControlBounds (kind::imager, imagerModule::cutoff), { 12, 54, 248, 114 } },
    };
    // Euclidean step 7 of 8 lies 45 degrees left of the top on a circle of radius 158 around (252,
    // 276): 158 x 0.7071 = 111.7, so its centre is (140.3, 164.3). Steps count from 0, which is
    // why step 8 of 8 is already outside the ring. The palette row uses withTop(), which keeps the
    // bottom edge, so that control is 44 taller and not moved.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (c.actual.getX(), c.expected.getX(), 1.0e-3f);
        EXPECT_NEAR (c.actual.getY(), c.expected.getY(), 1.0e-3f);
        EXPECT_NEAR (c.actual.getWidth(), c.expected.getWidth(), 1.0e-3f);
        EXPECT_NEAR (c.actual.getHeight(), c.expected.getHeight(), 1.0e-3f);
    }
}

TEST (ControlLayout, WidgetsValueBoxesAndCaptions)
{
    // A plain knob cell is split by height: the caption takes the top 18, the value box the bottom
    // 20 at a width of 76 around the centre, and the interaction rectangle is a band of 24 that
    // starts 36 below the top.
    const auto knob = getKnobCellBounds (kind::adsr, 0);
    EXPECT_EQ (getControlValueBoxBounds (kind::adsr, adsrModule::attack),
               Rect (knob.getCentreX() - 38, knob.getBottom() - 20, 76, 20));
    EXPECT_EQ (getControlCaptionBounds (kind::adsr, adsrModule::attack), knob.withHeight (18));
    EXPECT_EQ (getControlInteractionBounds (kind::adsr, adsrModule::attack),
               Rect (knob.getX(), knob.getY() + 36, knob.getWidth(), 24));

    // A 108-high instrument knob puts its readout 88 below its top, the instruments' boxes at most 112 wide.
    const auto dial = getControlBounds (kind::bk2107, bk2107Module::meterGain);
    // The box is 2 x 52 = 104 wide here, within the limit of 112.
    EXPECT_EQ (getControlValueBoxBounds (kind::bk2107, bk2107Module::meterGain),
               Rect (dial.getCentreX() - 52, dial.getY() + 88, 104, 20));

    // Discrete controls caption their widget, the segmented wave selectors their whole cell.
    const auto direction = getControlInteractionBounds (kind::lfo, lfoModule::wave);
    // `direction` holds the rectangle of the LFO's wave selector. It starts 26 below the cell's
    // top and the caption is 18 high, so 8 remain free between them.
    EXPECT_EQ (direction, getControlBounds (kind::lfo, lfoModule::wave).withTrimmedTop (26).withHeight (76));
    EXPECT_EQ (getControlCaptionBounds (kind::lfo, lfoModule::wave),
               getControlBounds (kind::lfo, lfoModule::wave).withHeight (18));
    // Here the caption is placed from the widget upwards: it starts 26 above it and is 18 high,
    // which leaves the same gap of 8.
    const auto motion = getControlInteractionBounds (kind::random, randomModule::motion);
    EXPECT_EQ (getControlCaptionBounds (kind::random, randomModule::motion),
               Rect (motion.getX(), motion.getY() - 26, motion.getWidth(), 18));

    // An empty rectangle means that the control has no caption: a transport switch, a piano key
    // and one of the pin sequencer's controls.
    EXPECT_TRUE (getControlCaptionBounds (kind::stepSequencer, stepSequencerModule::run).isEmpty());
    EXPECT_TRUE (getControlCaptionBounds (kind::quantizer, quantizerModule::noteParam (0)).isEmpty());
    EXPECT_TRUE (getControlCaptionBounds (kind::pinSequencer4030, pinSequencer4030Module::width).isEmpty());

    const auto playMode = getControlInteractionBounds (kind::samplePlayer, samplePlayerModule::mode);
    // The play button hangs on the mode selector: 84 wide around its centre and 8 below its bottom
    // edge, so moving the selector moves the button.
    EXPECT_EQ (getSamplePlayButtonBounds(),
               Rect (playMode.getCentreX() - 42, playMode.getBottom() + 8, 84, 40));

    // The time value is inset by 7 at the sides and 8 above and below: 164 - 14 = 150 and 38 - 16
    // = 22.
    EXPECT_EQ (getDigitimerValueBounds (pinSequencer4030Module::timeParam (0), { 64, 177, 164, 38 }),
               Rect (71, 185, 150, 22));
    // The level value skips 50 at the left and runs to the right edge, 842 + 70 = 792 + 120. It is
    // centred in height, with 13 above and below the 22.
    EXPECT_EQ (getDigitimerValueBounds (pinSequencer4030Module::levelParam (0), { 792, 172, 120, 48 }),
               Rect (842, 185, 70, 22));
}

TEST (ControlLayout, PredicatesOfSomeControls)
{
    // The envelope curves are parameters without a visible control, which agrees with the empty
    // bounds expected for the ADSR's release curve above.
    EXPECT_FALSE (isControlVisible (kind::adsr, adsrModule::attackCurve));
    EXPECT_TRUE (isControlVisible (kind::adsr, adsrModule::level));
    EXPECT_FALSE (isControlVisible (kind::ahd, dahdModule::decayCurve));
    EXPECT_TRUE (isControlVisible (kind::ahd, dahdModule::delay));
    EXPECT_TRUE (isButtonControl (kind::stepSequencer, stepSequencerModule::host));
    EXPECT_TRUE (isButtonControl (kind::cassette, cassetteModule::tape));
    // A two-state parameter need not count as a switch: the Quantizer's notes are keys on the
    // keyboard, and a sync parameter may be drawn as a knob's badge.
    EXPECT_FALSE (isSwitchControl (kind::quantizer, quantizerModule::noteParam (3)));
    EXPECT_TRUE (isSwitchControl (kind::vca, vcaModule::response));
    EXPECT_FALSE (isSwitchControl (kind::lfo, lfoModule::sync));
    // The LFO's wave is both a segmented and a discrete choice, so the predicates are not
    // exclusive. Its division is a choice by value but not a discrete choice control.
    EXPECT_TRUE (isSegmentedChoice (kind::lfo, lfoModule::wave));
    EXPECT_TRUE (isDiscreteChoiceControl (kind::lfo, lfoModule::wave));
    EXPECT_FALSE (isDiscreteChoiceControl (kind::lfo, lfoModule::division));
    EXPECT_TRUE (isDiscreteChoiceControl (kind::springReverb, springReverbModule::springs));
    EXPECT_FALSE (isDiscreteChoiceControl (kind::bk1405, bk1405Module::mode));
    EXPECT_TRUE (hasOptionCaptions (kind::bk1024, bk1024Module::speed));
    EXPECT_TRUE (isInstrumentPushButtonGroup (kind::par124a, par124aModule::slope));
}

TEST (ControlLayout, ClockSourceSegmentsRunRightToLeft)
{
    using namespace stepSequencerModule;
    const auto selector = getControlBounds (kind::stepSequencer, host);
    // Option 0 is the right half. With the selector at x = 156 and 104 wide, option 0 covers 208
    // to 260 and option 1 covers 156 to 208. Code that numbers the segments from the left would
    // swap the two sources.
    EXPECT_EQ (getChoiceSegmentBounds (kind::stepSequencer, host, 0),
               selector.withTrimmedLeft (selector.getWidth() / 2));
    EXPECT_EQ (getChoiceSegmentBounds (kind::stepSequencer, host, 1),
               selector.withWidth (selector.getWidth() / 2));
}

TEST (ControlLayout, PianoKeys)
{
    EXPECT_EQ (getPianoKeyBounds (0), Rect (29.5f, 100, 62.14286f, 112));
    // A point on a black key over a white one finds the black key.
    const auto black = getPianoKeyBounds (1);
    ASSERT_TRUE (black.intersects (getPianoKeyBounds (0)));
    // The two points share one x and differ in height: just inside the top of the black key it
    // wins, and just below its bottom edge the white key 0 shows in the same column. The hit test
    // must therefore try the black keys first.
    EXPECT_EQ (hitTestPianoKey ({ black.getX() + 1, black.getY() + 1 }), 1);
    EXPECT_EQ (hitTestPianoKey ({ black.getX() + 1, black.getBottom() + 1 }), 0);
    // Between two white keys below the black ones, and beside the keyboard, nothing.
    EXPECT_EQ (hitTestPianoKey ({ getPianoKeyBounds (4).getRight() + 1.5f, 200 }), -1);
    // The keyboard starts at x = 29.5, so x = 10 lies beside it although y = 150 is within the
    // height of the keys.
    EXPECT_EQ (hitTestPianoKey ({ 10, 150 }), -1);

    // The Quantizer's note keys follow its root; the others are fixed.
    EXPECT_EQ (noteKeyParamToSemitone (kind::quantizer, quantizerModule::noteParam (0), 3), 3);
    EXPECT_EQ (noteKeyParamToSemitone (kind::quantizer, quantizerModule::noteParam (9), 3), 0);
    EXPECT_EQ (noteKeyParamToSemitone (kind::midiRange, midiRangeModule::keyParam (5), 3), 5);
    // The answer depends on the kind as well as the index, so a note key of another kind is not
    // one of the Random Notes extras, and the Random Notes selection is not a note key.
    EXPECT_TRUE (isRandomNotesExtraParam (kind::randomNotes, randomNotesModule::keyParam (11)));
    EXPECT_FALSE (isRandomNotesExtraParam (kind::quantizer, quantizerModule::noteParam (0)));
    EXPECT_FALSE (isNoteKeyParam (kind::randomNotes, randomNotesModule::selection));
}

TEST (ControlLayout, OptionCaptionsAroundInstrumentSelectors)
{
    EXPECT_EQ (getInstrumentOptionLabels (kind::bk1405, bk1405Module::mode, 0), "White\nwide");
    EXPECT_EQ (getInstrumentOptionLabels (kind::bk1024, bk1024Module::speed, 6), "1000");
    // Option 6 is the last with a caption; an index past it gives an empty text. A line break
    // inside a caption splits it over two lines.
    EXPECT_EQ (getInstrumentOptionLabels (kind::bk1024, bk1024Module::speed, 7), "");
    EXPECT_EQ (getInstrumentOptionLabels (kind::trioAg203, trioAg203Module::attenuator, 3), "-30");
    EXPECT_EQ (getInstrumentOptionLabels (kind::bk1024, bk1024Module::bandwidth, 5), "Wide\nnoise");
    EXPECT_EQ (getInstrumentOptionLabels (kind::bk2107, bk2107Module::selectivity, 5), "Max.\n45 dB");
    EXPECT_EQ (getInstrumentOptionLabels (kind::bk2107, bk2107Module::selectivity, 0), "20 dB");

    // The first option of the 1405's mode sits 0.76 pi left of the top on radius 43, two lines high.
    const auto knob = getKnobBounds (kind::bk1405, bk1405Module::mode);
    const auto angle = -0.76f * juce::MathConstants<float>::pi;
    const auto first = getOptionLabelBounds (kind::bk1405, bk1405Module::mode, 0);
    // Angles run clockwise from the top, so -0.76 pi is 136.8 degrees to the left. That puts the
    // label 43 x 0.685 = 29.4 left of the knob's centre and 43 x 0.729 = 31.3 below it; the cosine
    // is negative, so subtracting it moves the label down.
    EXPECT_NEAR (first.getCentreX(), knob.getCentreX() + 43 * std::sin (angle), 1.0e-3f);
    EXPECT_NEAR (first.getCentreY(), knob.getCentreY() - 43 * std::cos (angle), 1.0e-3f);
    EXPECT_EQ (first.getWidth(), 52.0f);
    EXPECT_EQ (first.getHeight(), 22.0f);

    // A control without option captions gives an empty rectangle and hits nothing, whatever point
    // is asked for.
    EXPECT_TRUE (getOptionLabelBounds (kind::adsr, adsrModule::attack, 0).isEmpty());
    EXPECT_EQ (hitTestOptionLabel (kind::adsr, adsrModule::attack, knob.getCentre()), -1);

    // The captions grow the control to hold them all.
    const auto grown = getControlBoundsWithLabels (kind::bk1405, bk1405Module::mode);
    for (int option = 0; option < 6; ++option)
        EXPECT_TRUE (grown.contains (getOptionLabelBounds (kind::bk1405, bk1405Module::mode, option)));
}

// What a point on a face hits by the same rectangles that are drawn: every segment of every segmented
// choice at its centre, and not its neighbours.
TEST (ControlLayout, EverySegmentHitsAtItsCentre)
{
    // The loop includes kind::last, so a kind added within that range is tested without an entry
    // here.
    for (Kind k = 0; k <= kind::last; ++k)
    {
        // The record is a temporary that is gone after this line while the reference is used
        // throughout the loop. It therefore relies on the descriptor living longer than the
        // record.
        const auto& parameters = getModuleDescriptor (makeModuleRecord (k, 1, {}))->parameters;
        for (int n = 0; n < (int) parameters.size(); ++n)
        {
            // Hidden controls are passed over, since they need no rectangles to hit.
            if (! isSegmentedChoice (k, n) || ! isControlVisible (k, n))
                continue;
            SCOPED_TRACE ("kind " + std::to_string (k) + " parameter " + std::to_string (n));
            for (int option = 0; option < getParameterSpec (k, n).choices.size(); ++option)
            {
                const auto segment = getChoiceSegmentBounds (k, n, option);
                // An empty segment has no centre worth testing, so the test stops here; the trace
                // above names the kind and parameter.
                ASSERT_FALSE (segment.isEmpty());
                // Getting back exactly `option` also shows that no other segment claims this
                // centre, which would happen if two segments overlapped there.
                EXPECT_EQ (hitTestChoiceSegment (k, n, segment.getCentre()), option) << segment.toString();
            }
        }
    }
    // The gaps the layouts leave between segments hit nothing.
    const auto wave0 = getChoiceSegmentBounds (kind::oscillator, oscillatorModule::wave, 0);
    EXPECT_EQ (hitTestChoiceSegment (kind::oscillator, oscillatorModule::wave,
                                     { wave0.getRight() + 3, wave0.getCentreY() }),
               -1);
    EXPECT_EQ (hitTestChoiceSegment (kind::oscillator, oscillatorModule::wave,
                                     { wave0.getCentreX(), wave0.getBottom() + 3 }),
               -1);
    const auto ratio0 = getChoiceSegmentBounds (kind::clockUtility, clockUtilityModule::ratio, 0);
    EXPECT_EQ (hitTestChoiceSegment (kind::clockUtility, clockUtilityModule::ratio,
                                     { ratio0.getRight() + 2, ratio0.getCentreY() }),
               -1);
    // The centre of a knob lies inside its control, but the knob has no segments, so the answer is
    // still -1.
    EXPECT_EQ (hitTestChoiceSegment (kind::adsr, adsrModule::attack,
                                     getControlBounds (kind::adsr, adsrModule::attack).getCentre()),
               -1);
}

TEST (ControlLayout, EveryOptionCaptionHitsAtItsCentre)
{
    // The same walk as for the segments, but without a visibility check: each parameter that
    // reports option captions must be able to place them.
    for (Kind k = 0; k <= kind::last; ++k)
        for (int n = 0; n < (int) getModuleDescriptor (makeModuleRecord (k, 1, {}))->parameters.size(); ++n)
        {
            if (! hasOptionCaptions (k, n))
                continue;
            SCOPED_TRACE ("kind " + std::to_string (k) + " parameter " + std::to_string (n));
            // The number of captions comes from the parameter's choices, so a choice added to a
            // selector needs a label position too. Without one its centre would not return its own
            // index.
            for (int option = 0; option < getParameterSpec (k, n).choices.size(); ++option)
                EXPECT_EQ (hitTestOptionLabel (k, n, getOptionLabelBounds (k, n, option).getCentre()),
                           option);
        }
}
} // namespace
} // namespace nodewharf
