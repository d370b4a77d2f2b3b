/*
 * Pins the size rules of module panels and the values shown on their faces against numbers written
 * out by hand. The display table covers the kinds at their default counts, and a second list
 * varies channels and buttons to show how a display grows and where it clamps. Further tests cover
 * the space below the controls, the content height and the header buttons. The FaceValues tests
 * turn from geometry to note names, step and gate indexes, captions, colours and parameter specs,
 * mostly at the ends of their ranges.
 */
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/KindIndexes.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// One expected display. A rectangle of zeros says that the kind has no display, which is checked
// like any other result.
struct DisplayRow
{
    Kind kind;
    Rect display;
};

// Every kind's display at the counts of a module without added inputs, worked out by hand from the display
// table and the kinds' panel sizes.
const DisplayRow displays[] = {
    { kind::midi, { 12.0f, 48.0f, 248.0f, 55.0f } },
    { kind::oscillator, { 12.0f, 48.0f, 280.0f, 110.0f } },
    { kind::filter, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::vca, { 12.0f, 48.0f, 248.0f, 110.0f } },
    { kind::adsr, { 12.0f, 48.0f, 488.0f, 110.0f } },
    { kind::lfo, { 12.0f, 48.0f, 392.0f, 110.0f } },
    { kind::noise, { 12.0f, 48.0f, 248.0f, 110.0f } },
    { kind::mixer, { 12.0f, 44.0f, 324.0f, 52.0f } },
    { kind::echo, { 12.0f, 48.0f, 440.0f, 216.0f } },
    { kind::output, { 12.0f, 48.0f, 248.0f, 55.0f } },
    { kind::stepSequencer, { 0.0f, 0.0f, 0.0f, 0.0f } },
    { kind::euclidean, { 0.0f, 0.0f, 0.0f, 0.0f } },
    { kind::samplePlayer, { 12.0f, 48.0f, 424.0f, 170.0f } },
    { kind::quadPeakFilter, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::combResonator, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::tapEcho, { 12.0f, 48.0f, 488.0f, 136.0f } },
    { kind::waveshaper, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::phaser, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::random, { 12.0f, 48.0f, 488.0f, 128.0f } },
    { kind::advancedLfo, { 12.0f, 48.0f, 536.0f, 156.0f } },
    { kind::decimator, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::diffuser, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::ringModulator, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::envelopeFollower, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::slopePair, { 12.0f, 48.0f, 488.0f, 110.0f } },
    { kind::ironFilter, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::quadMixer, { 12.0f, 44.0f, 412.0f, 52.0f } },
    { kind::cvMixer, { 12.0f, 44.0f, 288.0f, 52.0f } },
    { kind::xyMixer, { 12.0f, 48.0f, 488.0f, 240.0f } },
    { kind::trioAg203, { 20.0f, 48.0f, 344.0f, 34.0f } },
    { kind::bk2107, { 146.0f, 84.0f, 220.0f, 110.0f } },
    { kind::krohnHite3550, { 240.0f, 40.0f, 160.0f, 34.0f } },
    { kind::vintageScope, { 32.0f, 72.0f, 292.0f, 272.0f } },
    { kind::ahd, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::simpleOscillator, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::bk1405, { 224.0f, 80.0f, 128.0f, 76.0f } },
    { kind::bk1024, { 150.0f, 86.0f, 212.0f, 110.0f } },
    { kind::hp3581a, { 32.0f, 80.0f, 384.0f, 268.0f } },
    { kind::slew, { 12.0f, 48.0f, 248.0f, 110.0f } },
    { kind::par124a, { 516.0f, 56.0f, 252.0f, 240.0f } },
    { kind::visualizer, { 12.0f, 48.0f, 616.0f, 332.0f } },
    { kind::resonator, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::flanger, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::springReverb, { 12.0f, 48.0f, 392.0f, 176.0f } },
    { kind::arpeggiator, { 12.0f, 94.0f, 488.0f, 64.0f } },
    { kind::kick, { 12.0f, 48.0f, 424.0f, 110.0f } },
    { kind::snare, { 12.0f, 48.0f, 424.0f, 110.0f } },
    { kind::tinware, { 12.0f, 48.0f, 424.0f, 110.0f } },
    { kind::quantizer, { 12.0f, 48.0f, 488.0f, 178.0f } },
    { kind::clockUtility, { 12.0f, 94.0f, 488.0f, 64.0f } },
    { kind::logicComparator, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::sampleHold, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::sequentialSwitch, { 12.0f, 48.0f, 488.0f, 110.0f } },
    { kind::midiRange, { 12.0f, 48.0f, 488.0f, 222.0f } },
    { kind::randomNotes, { 0.0f, 0.0f, 0.0f, 0.0f } },
    { kind::midiTranspose, { 12.0f, 48.0f, 248.0f, 64.0f } },
    { kind::pinSequencer4030, { 32.0f, 74.0f, 880.0f, 414.0f } },
    { kind::geigerCounter, { 36.0f, 62.0f, 300.0f, 300.0f } },
    { kind::pads, { 24.0f, 56.0f, 464.0f, 464.0f } },
    { kind::stereoMixer, { 12.0f, 44.0f, 412.0f, 52.0f } },
    { kind::stereoQuadMixer, { 12.0f, 44.0f, 500.0f, 52.0f } },
    { kind::audioInput, { 12.0f, 48.0f, 248.0f, 55.0f } },
    { kind::sidechainInput, { 12.0f, 48.0f, 248.0f, 55.0f } },
    { kind::clapper, { 12.0f, 48.0f, 424.0f, 110.0f } },
    { kind::host, { 12.0f, 48.0f, 808.0f, 55.0f } },
    { kind::diode, { 12.0f, 48.0f, 360.0f, 44.0f } },
    { kind::bbdEcho, { 12.0f, 48.0f, 360.0f, 80.0f } },
    { kind::chorus, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::pads4, { 22.0f, 56.0f, 228.0f, 228.0f } },
    { kind::pads8, { 24.0f, 56.0f, 464.0f, 228.0f } },
    { kind::roomReverb, { 12.0f, 48.0f, 416.0f, 208.0f } },
    { kind::gateButtons, { 22.0f, 56.0f, 388.0f, 88.0f } },
    { kind::granularOscillator, { 12.0f, 48.0f, 456.0f, 282.0f } },
    { kind::wavetableOscillator, { 12.0f, 48.0f, 424.0f, 240.0f } },
    { kind::text, { 12.0f, 48.0f, 360.0f, 55.0f } },
    { kind::multiOut, { 48.8f, 48.0f, 670.4f, 78.0f } },
    { kind::feedbackDelay, { 12.0f, 48.0f, 296.0f, 55.0f } },
    { kind::signalMath, { 12.0f, 48.0f, 328.0f, 48.0f } },
    { kind::rectifier, { 12.0f, 48.0f, 248.0f, 134.0f } },
    { kind::midiOut, { 12.0f, 48.0f, 248.0f, 48.0f } },
    { kind::frequencyShifter, { 12.0f, 48.0f, 392.0f, 110.0f } },
    { kind::pitchShifter, { 12.0f, 48.0f, 568.0f, 110.0f } },
    { kind::ladderFilter, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::pitchRelay, { 12.0f, 48.0f, 440.0f, 110.0f } },
    { kind::complexOscillator, { 12.0f, 48.0f, 600.0f, 110.0f } },
    { kind::wakeFilter, { 12.0f, 48.0f, 440.0f, 110.0f } },
    { kind::wavetableFilter, { 12.0f, 48.0f, 424.0f, 240.0f } },
    { kind::passiveMixer, { 12.0f, 44.0f, 248.0f, 52.0f } },
    { kind::mpeControls, { 12.0f, 48.0f, 488.0f, 55.0f } },
    { kind::externalModule, { 12.0f, 48.0f, 248.0f, 55.0f } },
    { kind::digitalDelay, { 12.0f, 48.0f, 360.0f, 55.0f } },
    { kind::allPassFilter, { 12.0f, 48.0f, 296.0f, 110.0f } },
    { kind::graphicEq, { 16.0f, 53.0f, 736.0f, 391.0f } },
    { kind::tilt, { 12.0f, 48.0f, 328.0f, 144.0f } },
    { kind::motion, { 12.0f, 48.0f, 360.0f, 144.0f } },
    { kind::bouncePad, { 14.0f, 54.0f, 244.0f, 244.0f } },
    { kind::limiter, { 12.0f, 44.0f, 360.0f, 136.0f } },
    { kind::granularFx, { 12.0f, 48.0f, 488.0f, 148.0f } },
    { kind::imager, { 0.0f, 0.0f, 0.0f, 0.0f } },
    { kind::parametricEq, { 16.0f, 53.0f, 1072.0f, 331.0f } },
    { kind::brevo, { 12.0f, 48.0f, 360.0f, 110.0f } },
    { kind::patternBuilder, { 12.0f, 98.0f, 568.0f, 228.0f } },
    { kind::snapshotSwitch, { 16.0f, 51.0f, 284.0f, 34.0f } },
    { kind::cvShaper, { 12.0f, 48.0f, 376.0f, 284.0f } },
    { kind::hallReverb, { 12.0f, 48.0f, 480.0f, 110.0f } },
    { kind::cassette, { 12.0f, 48.0f, 496.0f, 232.0f } },
};

TEST (PanelGeometry, EveryKindHasTheDisplayOfItsTable)
{
    // A kind added without a row stops the test here. The sizes alone are compared, so the rows
    // must also name each kind once.
    ASSERT_EQ (std::size (displays), (size_t) kind::last + 1);
    for (const auto& row : displays)
    {
        SCOPED_TRACE (row.kind);
        const auto d = getDisplayBounds (row.kind);
        // Some displays have fractional edges, such as 48.8 for the Multi Out, which a float
        // cannot hold exactly, so the comparison allows a thousandth.
        EXPECT_NEAR (d.getX(), row.display.getX(), 1.0e-3f);
        EXPECT_NEAR (d.getY(), row.display.getY(), 1.0e-3f);
        EXPECT_NEAR (d.getWidth(), row.display.getWidth(), 1.0e-3f);
        EXPECT_NEAR (d.getHeight(), row.display.getHeight(), 1.0e-3f);
    }
}

TEST (PanelGeometry, CountedDisplaysFollowTheirCounts)
{
    struct Case
    {
        const char* what;
        Kind kind;
        // The order is that of getDisplayBounds, channels before buttons. Gate Buttons rows vary
        // the buttons and hold the channels at 2; the other rows vary the channels and hold the
        // buttons at 4.
        int channels, buttons;
        Rect expected;
    };
    // Gate buttons are 88 wide with 12 between them, so eight take 8 * 88 + 7 * 12 = 788; a single
    // one is centred in the least panel width, (176 - 88) / 2 = 44. A mixer channel beyond the
    // second adds 96, so five give 324 + 3 * 96 = 612. The passive mixer adds 48 a channel from
    // 248 at 2, which reaches 920 at 16, and the sequential switch 48 from 488 at 4, which reaches
    // 1064 at 16.
    const Case cases[] = {
        { "one gate button: the panel keeps 176", kind::gateButtons, 2, 1, { 44, 56, 88, 88 } },
        { "eight gate buttons", kind::gateButtons, 2, 8, { 22, 56, 788, 88 } },
        { "a mixer of 0 channels is as wide as of 2", kind::mixer, 0, 4, { 12, 44, 324, 52 } },
        { "a mixer of 1 channel is as wide as of 2", kind::mixer, 1, 4, { 12, 44, 324, 52 } },
        { "a mixer of 5 channels", kind::mixer, 5, 4, { 12, 44, 612, 52 } },
        { "stereo advanced mixer of 3", kind::stereoQuadMixer, 3, 4, { 12, 44, 684, 52 } },
        { "the passive mixer clamps to 2", kind::passiveMixer, 0, 4, { 12, 44, 248, 52 } },
        { "the passive mixer clamps to 16", kind::passiveMixer, 30, 4, { 12, 44, 920, 52 } },
        { "the sequential switch clamps to 4", kind::sequentialSwitch, 2, 4, { 12, 48, 488, 110 } },
        { "the sequential switch clamps to 16", kind::sequentialSwitch, 40, 4, { 12, 48, 1064, 110 } },
        { "the CV mixer adds only 8", kind::cvMixer, 4, 4, { 12, 44, 568, 52 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The expected sizes are whole numbers that a float holds exactly, so plain equality is
        // enough here.
        EXPECT_EQ (getDisplayBounds (c.kind, c.channels, c.buttons), c.expected);
    }
}

TEST (PanelGeometry, ControlFloorKeepsTwentySixCanvasUnits)
{
    // What remains of the panel height once the fixed 78 and the bottom band are taken off.
    const auto floorGap = [] (Kind k)
    { return (float) getModulePanelSize (k).height - 78.0f - getPanelBottomBand (k); };
    // The gap comes out differently per kind in panel units, above 26 here and below it on the
    // next line, while the ADSR has exactly 26. The two fractional results are rounded to two
    // decimals, hence the wider tolerance.
    EXPECT_NEAR (floorGap (kind::euclidean), 28.26f, 0.01f);
    EXPECT_NEAR (floorGap (kind::bk2107), 24.07f, 0.01f);
    EXPECT_FLOAT_EQ (floorGap (kind::adsr), 26.0f);
    // This kind's band is measured from the top instead: it begins at 176 however tall the panel
    // is, which leaves a gap of 176 - 78 = 98.
    EXPECT_FLOAT_EQ (getPanelBottomBand (kind::midi),
                     (float) getModulePanelSize (kind::midi).height - 176.0f);
}

TEST (PanelGeometry, ContentHeightTakesTheGivenOrTheMinimisedHeight)
{
    // With the flag off the design height of the panel counts, less the 78 that is not content.
    EXPECT_FLOAT_EQ (getPanelContentHeight (kind::adsr, false),
                     (float) getModulePanelSize (kind::adsr).height - 78.0f);
    EXPECT_FLOAT_EQ (getPanelContentHeight (kind::adsr, true), 122.0f - 78.0f);
    // The result is not held at zero: 31 - 78 gives -47, so a caller must be ready for a negative
    // height.
    EXPECT_FLOAT_EQ (getPanelContentHeight (kind::text, true), 31.0f - 78.0f);
    EXPECT_FLOAT_EQ (getPanelContentHeight (kind::pads, true), 254.0f - 78.0f);
    // 150 is taken off for this kind instead of 78, which brings it to the same 44 as the
    // minimised ADSR.
    EXPECT_FLOAT_EQ (getPanelContentHeight (kind::midi, true), 194.0f - 150.0f);
    // A height passed in is used even with the minimised flag set: 600 - 78 = 522.
    EXPECT_FLOAT_EQ (getPanelContentHeight (kind::cvShaper, true, 600.0f), 522.0f);
}

TEST (PanelGeometry, HeaderButtonsFollowTheCurrentWidth)
{
    // Setting the kind and the width by hand is enough, since the header is laid out from the
    // record's current size.
    ModuleRecord host;
    host.kind = kind::host;
    host.hostWidth = 1000.0f;
    // The button starts 80 before the right edge, 1000 - 80 = 920, and ends at 944. The corner
    // button follows after a gap of 2, at 946.
    EXPECT_EQ (getHeaderButtonBounds (host), Rect (920, 7, 24, 23));
    EXPECT_EQ (getHeaderCornerButtonBounds (host), Rect (946, 7, 24, 23));

    ModuleRecord text;
    text.kind = kind::text;
    // The two buttons share one place on this kind, so a face must not show both of them at once.
    EXPECT_EQ (getHeaderButtonBounds (text), getHeaderCornerButtonBounds (text));

    // The randomise button keeps to the design width.
    EXPECT_EQ (getPatternHeaderButtonBounds (kind::tapEcho),
               Rect ((float) getModulePanelSize (kind::tapEcho).width - 106.0f, 7, 24, 23));
    // An empty rectangle tells the caller that a kind has no such button; no separate query is
    // needed.
    EXPECT_FALSE (getPatternHeaderButtonBounds (kind::patternBuilder).isEmpty());
    EXPECT_TRUE (getPatternHeaderButtonBounds (kind::adsr).isEmpty());
}

TEST (FaceValues, NoteNamesOfFrequencies)
{
    struct Case
    {
        double hz;
        // An empty string means that no name is expected.
        const char* name;
    };
    // The offset is in cents from the nearest note, 1200 * log2 of the ratio: 450 against 440
    // gives 38.9, shown as +39, and 430 gives -39.8, shown as -40. The notes 0 and 127 are C-1 and
    // G9, so 8.1758 and 12543.85 still have names, while 13289.75 is already note 128.
    const Case cases[] = {
        { 440.0, "A4 +0c" },
        { 261.63, "C4 +0c" },
        { 450.0, "A4 +39c" },
        { 430.0, "A4 -40c" },
        { 8.1758, "C-1 +0c" },
        { 12543.85, "G9 +0c" },
        // Outside the MIDI notes, or not a frequency at all: no name, and no conversion of NaN to an integer.
        { 13289.75, "" },
        { 0.0, "" },
        { -100.0, "" },
        { std::numeric_limits<double>::quiet_NaN(), "" },
        { std::numeric_limits<double>::infinity(), "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        EXPECT_EQ (formatNoteName (c.hz), juce::String (c.name));
    }
    // Zero gives the same note as 0.001, so the result stays finite where the logarithm of zero
    // would not.
    EXPECT_NEAR (frequencyToMidiNote (0.0), frequencyToMidiNote (0.001), 1.0e-9);
}

TEST (FaceValues, StepAndGateParametersOfTheSequencers)
{
    using namespace stepSequencerModule;
    // The notes of this sequencer are one unbroken run of 32 that ends just before the host
    // parameter; the index in front of it is no step.
    EXPECT_EQ (stepIndexForParam (kind::euclidean, euclideanModule::firstNote - 1), -1);
    EXPECT_EQ (stepIndexForParam (kind::euclidean, euclideanModule::firstNote), 0);
    EXPECT_EQ (stepIndexForParam (kind::euclidean, euclideanModule::host - 1), 31);
    // The Step Sequencer's notes come in two runs, 8 leading and 24 trailing, and the step index
    // carries on from one to the other. Sync and division are not notes, so they must give -1
    // rather than be counted as steps.
    EXPECT_EQ (stepIndexForParam (kind::stepSequencer, sync), -1);
    EXPECT_EQ (stepIndexForParam (kind::stepSequencer, division), -1);
    EXPECT_EQ (stepIndexForParam (kind::stepSequencer, firstLeadingNote + 7), 7);
    EXPECT_EQ (stepIndexForParam (kind::stepSequencer, firstTrailingNote), 8);
    // The trailing gates follow straight after the trailing notes, so the parameter before the
    // first of them is step 31.
    EXPECT_EQ (stepIndexForParam (kind::stepSequencer, firstTrailingGate - 1), 31);
    // Gates are split like the notes, with 0 to 7 leading and 8 to 31 trailing. No kind is passed,
    // so the caller must already know that the parameter belongs to the Step Sequencer.
    EXPECT_EQ (gateIndexForParam (firstLeadingGate), 0);
    EXPECT_EQ (gateIndexForParam (firstTrailingGate), 8);
    EXPECT_EQ (gateIndexForParam (host - 1), 31);
    // The host parameter comes right after the last gate, which makes this the check for running
    // one too far.
    EXPECT_EQ (gateIndexForParam (host), -1);
    EXPECT_EQ (gateIndexForParam (firstLeadingNote), -1);
}

TEST (FaceValues, CaptionsColoursAndSpecs)
{
    // A caption is replaced in the descriptive style alone, and just when it matches as a whole:
    // "CV A" keeps its text although it starts with "CV".
    EXPECT_EQ (getParameterCaption ("CV", labelStyle::descriptive), "Control");
    EXPECT_EQ (getParameterCaption ("CV", labelStyle::hardware), "CV");
    EXPECT_EQ (getParameterCaption ("CV", labelStyle::notChosen), "CV");
    EXPECT_EQ (getParameterCaption ("CV A", labelStyle::descriptive), "CV A");

    EXPECT_EQ (getNoiseColour (5), 0xffbb8e68u);
    // An index below the range still gets a colour, so a caller can draw without checking first.
    EXPECT_EQ (getNoiseColour (-1), 0xffece8dfu);
    EXPECT_EQ (getNoiseColour (1), 0xffe0a5bfu);

    // Every mixer channel's parameters exist whatever the module's count, and Gate Buttons has eight modes.
    EXPECT_EQ (getParameterSpec (kind::quadMixer, quadMixerModule::levelParam (7)).id, "h");
    // Mode 7 is the last of eight, and it is looked up by kind without any record, so the number
    // of buttons on a module has no say in it.
    EXPECT_FALSE (getParameterSpec (kind::gateButtons, gateButtonsModule::modeParam (7)).id.isEmpty());
    EXPECT_EQ (getParameterSpec (kind::adsr, adsrModule::release).id, "release");
    // An index past the parameters gives a spec with an empty id, which is how a caller recognises
    // that there is no such parameter.
    EXPECT_TRUE (getParameterSpec (kind::adsr, 90).id.isEmpty());
}
} // namespace
} // namespace nodewharf
