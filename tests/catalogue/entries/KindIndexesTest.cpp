/*
 * Compares the named socket and parameter indexes of each module with the descriptors found in the
 * catalogue. Counts are checked first: fixed kinds through one table, counted kinds at every size
 * they can have. Then the indexes are used to subscript the descriptors, and the name or id found
 * there is compared with the expected one. The fixed table and the set of counted kinds together
 * have to cover the whole catalogue, so a new kind needs a place in one of them.
 */
#include "catalogue/CountedDescriptors.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/KindIndexes.h"
#include "plugin/Edition.h"

#include <gtest/gtest.h>

#include <set>

using namespace nodewharf;

// The named indexes repeat the catalogue's socket and parameter order for code that must not look it up;
// these tests check that both say the same, count by count and at the indexes that are easiest to get wrong.

namespace
{
// One row for a kind whose lists have a fixed length. The three numbers come from the named
// constants, never from the descriptor, or the comparison would prove nothing.
struct Counts
{
    Kind kind;
    // Used only in the failure trace, so that a wrong row can be told apart from its neighbours.
    const char* name;
    int inputs, outputs, parameters;
};

// Takes the kind and the namespace separately because their names do not always match: the kind
// ahd goes with dahdModule. The first argument is used twice, as the constant and, through the #
// operator, as the text for the trace.
#define FIXED_COUNTS(k, space) \
    { \
        kind::k, #k, space::inputCount, space::outputCount, space::paramCount \
    }

// The output row is written out by hand because its parameter count depends on the edition, which
// the macro has no way to choose. The order of rows does not matter, but a kind may appear only
// once.
const Counts fixedCounts[] = {
    FIXED_COUNTS (midi, midiInModule),
    FIXED_COUNTS (oscillator, oscillatorModule),
    FIXED_COUNTS (filter, multimodeFilterModule),
    FIXED_COUNTS (vca, vcaModule),
    FIXED_COUNTS (adsr, adsrModule),
    FIXED_COUNTS (lfo, lfoModule),
    FIXED_COUNTS (noise, noiseModule),
    FIXED_COUNTS (echo, tapeEchoModule),
    { kind::output, "output", outputModule::inputCount, outputModule::outputCount,
      isEffectEdition ? outputModule::effectParamCount : outputModule::paramCount },
    FIXED_COUNTS (stepSequencer, stepSequencerModule),
    FIXED_COUNTS (euclidean, euclideanModule),
    FIXED_COUNTS (samplePlayer, samplePlayerModule),
    FIXED_COUNTS (quadPeakFilter, quadPeakFilterModule),
    FIXED_COUNTS (combResonator, combResonatorModule),
    FIXED_COUNTS (tapEcho, tapEchoModule),
    FIXED_COUNTS (waveshaper, waveshaperModule),
    FIXED_COUNTS (phaser, phaserModule),
    FIXED_COUNTS (random, randomModule),
    FIXED_COUNTS (advancedLfo, advancedLfoModule),
    FIXED_COUNTS (decimator, decimatorModule),
    FIXED_COUNTS (diffuser, diffuserModule),
    FIXED_COUNTS (ringModulator, ringModulatorModule),
    FIXED_COUNTS (envelopeFollower, envelopeFollowerModule),
    FIXED_COUNTS (slopePair, slopePairModule),
    FIXED_COUNTS (ironFilter, ironFilterModule),
    FIXED_COUNTS (xyMixer, xyMixerModule),
    FIXED_COUNTS (trioAg203, trioAg203Module),
    FIXED_COUNTS (bk2107, bk2107Module),
    FIXED_COUNTS (krohnHite3550, krohnHite3550Module),
    FIXED_COUNTS (vintageScope, vintageScopeModule),
    FIXED_COUNTS (ahd, dahdModule),
    FIXED_COUNTS (simpleOscillator, simpleOscillatorModule),
    FIXED_COUNTS (bk1405, bk1405Module),
    FIXED_COUNTS (bk1024, bk1024Module),
    FIXED_COUNTS (hp3581a, hp3581aModule),
    FIXED_COUNTS (slew, slewModule),
    FIXED_COUNTS (par124a, par124aModule),
    FIXED_COUNTS (visualizer, visualizerModule),
    FIXED_COUNTS (resonator, resonatorModule),
    FIXED_COUNTS (flanger, flangerModule),
    FIXED_COUNTS (springReverb, springReverbModule),
    FIXED_COUNTS (arpeggiator, arpeggiatorModule),
    FIXED_COUNTS (kick, kickModule),
    FIXED_COUNTS (snare, snareModule),
    FIXED_COUNTS (tinware, tinwareModule),
    FIXED_COUNTS (quantizer, quantizerModule),
    FIXED_COUNTS (clockUtility, clockUtilityModule),
    FIXED_COUNTS (logicComparator, logicComparatorModule),
    FIXED_COUNTS (sampleHold, sampleHoldModule),
    FIXED_COUNTS (midiRange, midiRangeModule),
    FIXED_COUNTS (randomNotes, randomNotesModule),
    FIXED_COUNTS (midiTranspose, midiTransposeModule),
    FIXED_COUNTS (pinSequencer4030, pinSequencer4030Module),
    FIXED_COUNTS (geigerCounter, geigerCounterModule),
    FIXED_COUNTS (pads, padsModule),
    FIXED_COUNTS (audioInput, audioInputModule),
    FIXED_COUNTS (sidechainInput, sidechainInputModule),
    FIXED_COUNTS (clapper, clapperModule),
    FIXED_COUNTS (host, hostModule),
    FIXED_COUNTS (diode, diodeModule),
    FIXED_COUNTS (bbdEcho, bbdEchoModule),
    FIXED_COUNTS (chorus, chorusModule),
    FIXED_COUNTS (pads4, pads4Module),
    FIXED_COUNTS (pads8, pads8Module),
    FIXED_COUNTS (roomReverb, roomReverbModule),
    FIXED_COUNTS (granularOscillator, granularOscillatorModule),
    FIXED_COUNTS (wavetableOscillator, wavetableOscillatorModule),
    FIXED_COUNTS (text, textModule),
    FIXED_COUNTS (multiOut, multiOutModule),
    FIXED_COUNTS (feedbackDelay, feedbackDelayModule),
    FIXED_COUNTS (signalMath, signalMathModule),
    FIXED_COUNTS (rectifier, rectifierModule),
    FIXED_COUNTS (midiOut, midiOutModule),
    FIXED_COUNTS (frequencyShifter, frequencyShifterModule),
    FIXED_COUNTS (pitchShifter, pitchShifterModule),
    FIXED_COUNTS (ladderFilter, ladderFilterModule),
    FIXED_COUNTS (pitchRelay, pitchRelayModule),
    FIXED_COUNTS (complexOscillator, complexOscillatorModule),
    FIXED_COUNTS (wakeFilter, wakeFilterModule),
    FIXED_COUNTS (wavetableFilter, wavetableFilterModule),
    FIXED_COUNTS (mpeControls, mpeControlsModule),
    FIXED_COUNTS (digitalDelay, digitalDelayModule),
    FIXED_COUNTS (allPassFilter, allPassFilterModule),
    FIXED_COUNTS (graphicEq, graphicEqModule),
    FIXED_COUNTS (tilt, tiltModule),
    FIXED_COUNTS (motion, motionModule),
    FIXED_COUNTS (bouncePad, bouncePadModule),
    FIXED_COUNTS (limiter, limiterModule),
    FIXED_COUNTS (granularFx, granularFxModule),
    FIXED_COUNTS (imager, imagerModule),
    FIXED_COUNTS (parametricEq, parametricEqModule),
    FIXED_COUNTS (brevo, brevoModule),
    FIXED_COUNTS (patternBuilder, patternBuilderModule),
    FIXED_COUNTS (snapshotSwitch, snapshotSwitchModule),
    FIXED_COUNTS (cvShaper, cvShaperModule),
    FIXED_COUNTS (hallReverb, hallReverbModule),
    FIXED_COUNTS (cassette, cassetteModule),
};

#undef FIXED_COUNTS

/** The kinds whose sockets grow with a count: their base forms are checked at every count below. */
const std::set<Kind> countedKinds = { kind::mixer,       kind::quadMixer,       kind::cvMixer,
                                      kind::stereoMixer, kind::stereoQuadMixer, kind::sequentialSwitch,
                                      kind::gateButtons, kind::passiveMixer };

// Uses EXPECT throughout, so one call reports all three lists even when the first is wrong. The
// caller supplies a trace, since these messages do not name the module.
void expectCounts (const ModuleDescriptor& d, int inputs, int outputs, int parameters)
{
    // The size is cast to int because the named counts are int, and comparing signed with unsigned
    // draws a compiler warning.
    EXPECT_EQ ((int) d.inputs.size(), inputs) << "inputs";
    EXPECT_EQ ((int) d.outputs.size(), outputs) << "outputs";
    EXPECT_EQ ((int) d.parameters.size(), parameters) << "parameters";
}

// Turns a zero-based channel into its capital letter: 0 gives A and 7 gives H. It adds to the
// character code without a check, so it makes letters only for 0 to 25.
juce::String letter (int channel)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + channel));
}
} // namespace

// Works in both directions. The first loop checks each row against the catalogue, and the second
// checks that no catalogue entry lacks a row. Without the second, a newly added kind would go
// unnoticed.
TEST (KindIndexes, EveryKindOfTheCatalogueHasItsCounts)
{
    std::set<Kind> listed;
    for (const auto& c : fixedCounts)
    {
        SCOPED_TRACE (c.name);
        // The insert reports false when the kind was already there, which catches a row copied
        // without changing its kind.
        EXPECT_TRUE (listed.insert (c.kind).second) << "listed twice";
        // The pointer can be followed without a null check, because a lookup by kind answers
        // unknown codes with the first list entry. A row for a kind outside the catalogue is
        // therefore measured against that entry.
        expectCounts (*findModuleDescriptor (c.kind), c.inputs, c.outputs, c.parameters);
    }

    for (const auto& d : getModuleCatalogue())
    {
        // Being in the counted set is enough here, as those kinds are measured in the next test. A
        // kind added to that set also needs its own loop there, or its counts stay unchecked.
        EXPECT_TRUE (listed.count (d.kind) != 0 || countedKinds.count (d.kind) != 0)
            << d.id << " has no named counts";
    }
}

// Asks the count tables directly, so every size is covered and not just the base form in the list.
// Each loop includes its upper limit.
TEST (KindIndexes, CountedKindsCountTheirDescriptorsAtEveryCount)
{
    for (int n = mixerMinChannels; n <= mixerMaxChannels; ++n)
    {
        // The trace lives until the end of the loop body, so a failure in any of the calls below
        // shows the channel count.
        SCOPED_TRACE (n);
        expectCounts (*getMixerDescriptor (kind::mixer, n), mixerModule::inputCount (n),
                      mixerModule::outputCount, mixerModule::paramCount (n));
        expectCounts (*getMixerDescriptor (kind::quadMixer, n), quadMixerModule::inputCount (n),
                      quadMixerModule::outputCount, quadMixerModule::paramCount (n));
        expectCounts (*getMixerDescriptor (kind::stereoMixer, n), stereoMixerModule::inputCount (n),
                      stereoMixerModule::outputCount, stereoMixerModule::paramCount (n));
        expectCounts (*getMixerDescriptor (kind::stereoQuadMixer, n), stereoQuadMixerModule::inputCount (n),
                      stereoQuadMixerModule::outputCount, stereoQuadMixerModule::paramCount (n));
        // The submix flag changes only the number of outputs. Inputs and parameters depend on the
        // channel count alone, so the same two functions serve both forms.
        for (const bool submixes : { false, true })
            expectCounts (*getCvMixerDescriptor (n, submixes), cvMixerModule::inputCount (n),
                          cvMixerModule::outputCount (submixes), cvMixerModule::paramCount (n));
    }
    // Here only the inputs grow; the outputs and parameters are constants and have to stay the
    // same at every count.
    for (int n = passiveMixerModule::minInputs; n <= passiveMixerModule::maxInputs; ++n)
    {
        SCOPED_TRACE (n);
        expectCounts (*getPassiveMixerDescriptor (n), passiveMixerModule::inputCount (n),
                      passiveMixerModule::outputCount, passiveMixerModule::paramCount);
    }
    for (int n = sequentialSwitchModule::minInputs; n <= sequentialSwitchModule::maxInputs; ++n)
    {
        SCOPED_TRACE (n);
        expectCounts (*getSequentialSwitchDescriptor (n), sequentialSwitchModule::inputCount (n),
                      sequentialSwitchModule::outputCount, sequentialSwitchModule::paramCount);
    }
    // The reverse of the switches and mixers above: the input count is fixed, while outputs and
    // parameters grow with the buttons.
    for (int n = gateButtonsModule::minButtons; n <= gateButtonsModule::maxButtons; ++n)
    {
        SCOPED_TRACE (n);
        expectCounts (*getGateButtonsDescriptor (n), gateButtonsModule::inputCount,
                      gateButtonsModule::outputCount (n), gateButtonsModule::paramCount (n));
    }

    // The catalogue list holds the base forms.
    expectCounts (*findModuleDescriptor (kind::mixer), mixerModule::inputCount (mixerMinChannels),
                  mixerModule::outputCount, mixerModule::paramCount (mixerMinChannels));
    // The base form of the gate buttons has its own constant, baseButtons, so the expected counts
    // must not be taken from minButtons.
    expectCounts (*findModuleDescriptor (kind::gateButtons), gateButtonsModule::inputCount,
                  gateButtonsModule::outputCount (gateButtonsModule::baseButtons),
                  gateButtonsModule::paramCount (gateButtonsModule::baseButtons));
    // The count is passed explicitly here, so the expected numbers do not depend on the default
    // count of the lookup.
    expectCounts (*findModuleDescriptor (kind::sequentialSwitch, sequentialSwitchModule::minInputs),
                  sequentialSwitchModule::inputCount (sequentialSwitchModule::minInputs),
                  sequentialSwitchModule::outputCount, sequentialSwitchModule::paramCount);
}

// Every channel of every count: its sockets carry the channel's letter, and its CV inputs modulate the
// parameters the names give.
TEST (KindIndexes, ChannelIndexesPointAtTheirChannelsSockets)
{
    // The index functions take the channel but not the count. Running every channel at every count
    // therefore proves that a channel keeps its index when more channels are added.
    for (int n = mixerMinChannels; n <= mixerMaxChannels; ++n)
        for (int j = 0; j < n; ++j)
        {
            // Both numbers are needed in the trace, since the same channel is visited again for
            // each larger count.
            SCOPED_TRACE ("channels " + std::to_string (n) + ", channel " + std::to_string (j));
            // For channel 0 this is A, and the names and ids below are built from it, such as "CV
            // A", "panA" and "levelA".
            const auto l = letter (j);

            const auto& mono = *getMixerDescriptor (kind::mixer, n);
            EXPECT_EQ (mono.inputs[(size_t) mixerModule::channelInput (j)].name, l);
            EXPECT_EQ (mono.inputs[(size_t) mixerModule::levelCv (j)].name, "CV " + l);
            // The link is stored as a parameter index, so moving a parameter without its CV input
            // would leave the name right and the modulation wrong. This check catches that.
            EXPECT_EQ (mono.inputs[(size_t) mixerModule::levelCv (j)].modulatedParameter,
                       mixerModule::levelParam (j));
            // The socket is called A but the parameter id is a, in lower case. The stereo mixer
            // uses another pattern, levelA, so ids cannot be carried over from one mixer to the
            // next.
            EXPECT_EQ (mono.parameters[(size_t) mixerModule::levelParam (j)].id, l.toLowerCase());

            const auto& quad = *getMixerDescriptor (kind::quadMixer, n);
            EXPECT_EQ (quad.inputs[(size_t) quadMixerModule::channelInput (j)].name, l);
            EXPECT_EQ (quad.inputs[(size_t) quadMixerModule::panCv (j)].name, "PAN " + l);
            EXPECT_EQ (quad.inputs[(size_t) quadMixerModule::panCv (j)].modulatedParameter,
                       quadMixerModule::panParam (j));
            EXPECT_EQ (quad.parameters[(size_t) quadMixerModule::levelParam (j)].id, l.toLowerCase());
            EXPECT_EQ (quad.parameters[(size_t) quadMixerModule::panParam (j)].id, "pan" + l);
            // The index of the master is one constant for every count, so it cannot stand behind a
            // block that grows with the channels. Appending it after the last channel would fail
            // here as soon as n changed.
            EXPECT_EQ (quad.parameters[(size_t) quadMixerModule::master].id, "master");

            const auto& stereo = *getMixerDescriptor (kind::stereoMixer, n);
            // Each stereo channel has two sockets, so left and right are looked up separately;
            // swapping them would otherwise pass the counts unnoticed.
            EXPECT_EQ (stereo.inputs[(size_t) stereoMixerModule::leftInput (j)].name, l + " L");
            EXPECT_EQ (stereo.inputs[(size_t) stereoMixerModule::rightInput (j)].name, l + " R");
            EXPECT_EQ (stereo.inputs[(size_t) stereoMixerModule::levelCv (j)].modulatedParameter,
                       stereoMixerModule::levelParam (j));
            EXPECT_EQ (stereo.parameters[(size_t) stereoMixerModule::levelParam (j)].id, "level" + l);

            const auto& stereoQuad = *getMixerDescriptor (kind::stereoQuadMixer, n);
            EXPECT_EQ (stereoQuad.inputs[(size_t) stereoQuadMixerModule::rightInput (j)].name, l + " R");
            EXPECT_EQ (stereoQuad.inputs[(size_t) stereoQuadMixerModule::levelCv (j)].name, "CV " + l);
            // The input is found through panCv but modulates the balance parameter, so the two
            // names differ on purpose in this check.
            EXPECT_EQ (stereoQuad.inputs[(size_t) stereoQuadMixerModule::panCv (j)].modulatedParameter,
                       stereoQuadMixerModule::balanceParam (j));
            EXPECT_EQ (stereoQuad.parameters[(size_t) stereoQuadMixerModule::balanceParam (j)].id,
                       "balance" + l);
            EXPECT_EQ (stereoQuad.parameters[(size_t) stereoQuadMixerModule::master].id, "master");

            // Taken with submixes on, because the number of outputs depends on that flag and the
            // C+D output is read below.
            const auto& cv = *getCvMixerDescriptor (n, true);
            EXPECT_EQ (cv.inputs[(size_t) cvMixerModule::channelInput (j)].name, l);
            EXPECT_EQ (cv.parameters[(size_t) cvMixerModule::amountParam (j)].id, l.toLowerCase());
            EXPECT_EQ (cv.parameters[(size_t) cvMixerModule::offset].id, "offset");
            EXPECT_EQ (cv.parameters[(size_t) cvMixerModule::master].id, "master");
            // Checked at every count, so the C+D output exists at the same index even when the
            // mixer has only channels A and B.
            EXPECT_EQ (cv.outputs[(size_t) cvMixerModule::cPlusD].name, "C+D");
        }

    for (int n = sequentialSwitchModule::minInputs; n <= sequentialSwitchModule::maxInputs; ++n)
    {
        const auto& d = *getSequentialSwitchDescriptor (n);
        // Steps are lettered like mixer channels, so step 0 reads A. The count is added to the
        // message because this loop sets no trace.
        for (int step = 0; step < n; ++step)
            EXPECT_EQ (d.inputs[(size_t) sequentialSwitchModule::signalInput (step)].name, letter (step))
                << n;
        // A constant index for every n, which means SELECT cannot follow the growing row of signal
        // inputs.
        EXPECT_EQ (d.inputs[(size_t) sequentialSwitchModule::select].name, "SELECT") << n;
    }

    for (int n = passiveMixerModule::minInputs; n <= passiveMixerModule::maxInputs; ++n)
    {
        const auto& d = *getPassiveMixerDescriptor (n);
        // Indexes start at 0 but the printed names start at 1, so channel 0 is "IN 1".
        for (int j = 0; j < n; ++j)
            EXPECT_EQ (d.inputs[(size_t) passiveMixerModule::channelInput (j)].name,
                       "IN " + juce::String (j + 1));
    }

    for (int n = gateButtonsModule::minButtons; n <= gateButtonsModule::maxButtons; ++n)
    {
        const auto& d = *getGateButtonsDescriptor (n);
        for (int button = 0; button < n; ++button)
        {
            // Also counted from 1: button 0 has the output G1 and the parameter mode1. Both share
            // this string, so a shift by one in either list shows up.
            const juce::String number (button + 1);
            EXPECT_EQ (d.outputs[(size_t) gateButtonsModule::buttonOutput (button)].name, "G" + number);
            EXPECT_EQ (d.parameters[(size_t) gateButtonsModule::modeParam (button)].id, "mode" + number);
        }
    }
}

namespace
{
// Says which of the three lists an anchor's index belongs to. The same number can be valid in all
// of them, so the index alone would not be enough.
enum class Side
{
    input,
    output,
    parameter
};

/** One named index and the socket name or parameter id the catalogue holds there. */
struct Anchor
{
    Kind kind;
    Side side;
    // Signed, like the named constants it is filled from; it is converted only just before use.
    int index;
    // The socket name for an input or output, but the id for a parameter. Numbering follows the
    // catalogue and is not uniform: noteParam (31) of the step sequencer is "note32", while
    // keyParam (11) of the random notes is "key11".
    const char* expected;
};

// A few per family: the last item of a list, items behind a gap or a block, and every computed index.
const Anchor anchors[] = {
    { kind::oscillator, Side::input, oscillatorModule::pm, "PM" },
    { kind::oscillator, Side::parameter, oscillatorModule::pwmDepth, "pwm" },
    { kind::complexOscillator, Side::input, complexOscillatorModule::indexCv, "INDEX" },
    { kind::complexOscillator, Side::output, complexOscillatorModule::cvMod, "CV MOD" },
    { kind::complexOscillator, Side::parameter, complexOscillatorModule::externalFm, "externalFm" },
    { kind::simpleOscillator, Side::output, simpleOscillatorModule::square, "SQR" },
    { kind::granularOscillator, Side::input, granularOscillatorModule::densityCv, "DENS" },
    { kind::samplePlayer, Side::parameter, samplePlayerModule::end, "end" },

    { kind::adsr, Side::parameter, adsrModule::level, "level" },
    { kind::lfo, Side::output, lfoModule::negative, "NEG" },
    { kind::lfo, Side::parameter, lfoModule::offset, "offset" },
    { kind::advancedLfo, Side::input, advancedLfoModule::offsetCv, "OFFSET" },
    { kind::slopePair, Side::output, slopePairModule::endB, "END B" },
    { kind::slopePair, Side::parameter, slopePairModule::division, "division" },
    { kind::ahd, Side::parameter, dahdModule::delay, "delay" },
    { kind::slew, Side::input, slewModule::downCv, "DOWN" },

    { kind::arpeggiator, Side::output, arpeggiatorModule::velocityOut, "VEL" },
    { kind::arpeggiator, Side::parameter, arpeggiatorModule::barReset, "reset" },
    { kind::arpeggiator, Side::parameter, arpeggiatorModule::host, "host" },
    { kind::clockUtility, Side::output, clockUtilityModule::byEight, "/8" },
    { kind::clockUtility, Side::parameter, clockUtilityModule::run, "run" },
    { kind::signalMath, Side::parameter, signalMathModule::attenuator, "attenuator" },

    { kind::midi, Side::output, midiInModule::trigger, "TRIG" },
    { kind::output, Side::input, outputModule::panCv, "PAN" },
    { kind::multiOut, Side::input, multiOutModule::busLeft (1), "2 L" },
    { kind::multiOut, Side::input, multiOutModule::busRight (8), "9 R" },
    { kind::multiOut, Side::input, multiOutModule::panCv, "PAN" },
    { kind::midiOut, Side::input, midiOutModule::velocity, "VEL" },

    { kind::filter, Side::input, multimodeFilterModule::right, "R" },
    { kind::combResonator, Side::output, combResonatorModule::wetRight, "WET R" },
    { kind::ironFilter, Side::output, ironFilterModule::bandPassRight, "BP R" },
    { kind::wakeFilter, Side::output, wakeFilterModule::highPassRight, "HP R" },
    { kind::wakeFilter, Side::input, wakeFilterModule::levelCv, "LEVEL" },
    { kind::graphicEq, Side::parameter, graphicEqModule::gainParam (9), "gain10" },
    { kind::graphicEq, Side::parameter, graphicEqModule::qParam (0), "q1" },
    { kind::parametricEq, Side::input, parametricEqModule::bandCv (3, parametricEqModule::bandQ), "4 Q" },
    { kind::parametricEq, Side::parameter, parametricEqModule::bandParam (2, parametricEqModule::bandGain),
      "gain3" },
    { kind::parametricEq, Side::parameter, parametricEqModule::bypassParam (3), "bypass4" },
    { kind::brevo, Side::parameter, brevoModule::softClip, "soft-clip" },

    { kind::stepSequencer, Side::parameter, stepSequencerModule::noteParam (7), "note8" },
    { kind::stepSequencer, Side::parameter, stepSequencerModule::noteParam (8), "note9" },
    { kind::stepSequencer, Side::parameter, stepSequencerModule::noteParam (31), "note32" },
    { kind::stepSequencer, Side::parameter, stepSequencerModule::gateParam (0), "gate1" },
    { kind::stepSequencer, Side::parameter, stepSequencerModule::gateParam (8), "gate9" },
    { kind::stepSequencer, Side::parameter, stepSequencerModule::gateParam (31), "gate32" },
    { kind::stepSequencer, Side::parameter, stepSequencerModule::division, "division" },
    { kind::stepSequencer, Side::parameter, stepSequencerModule::host, "host" },
    { kind::euclidean, Side::parameter, euclideanModule::noteParam (31), "note32" },
    { kind::euclidean, Side::input, euclideanModule::rotateCv, "OFFSET" },
    { kind::randomNotes, Side::parameter, randomNotesModule::keyParam (11), "key11" },
    { kind::randomNotes, Side::parameter, randomNotesModule::silence, "silence" },
    { kind::pinSequencer4030, Side::parameter, pinSequencer4030Module::timeParam (3), "timeD" },
    { kind::pinSequencer4030, Side::parameter, pinSequencer4030Module::pinParam (0, 0), "pinA1" },
    { kind::pinSequencer4030, Side::parameter, pinSequencer4030Module::pinParam (3, 15), "pinD16" },
    { kind::pinSequencer4030, Side::parameter, pinSequencer4030Module::divisionParam (2), "divisionC" },
    { kind::pinSequencer4030, Side::parameter, pinSequencer4030Module::levelParam (3), "levelD" },
    { kind::pinSequencer4030, Side::output, pinSequencer4030Module::mix, "MIX" },
    { kind::patternBuilder, Side::parameter, patternBuilderModule::stepParam (15), "step16" },
    { kind::patternBuilder, Side::parameter, patternBuilderModule::offset, "offset" },

    { kind::quantizer, Side::parameter, quantizerModule::inputMode, "input" },
    { kind::quantizer, Side::parameter, quantizerModule::noteParam (11), "note11" },
    { kind::midiRange, Side::parameter, midiRangeModule::keyParam (0), "key0" },
    { kind::midiRange, Side::parameter, midiRangeModule::selection, "selection" },

    { kind::pads, Side::output, padsModule::padNoteOutput (0), "N1" },
    { kind::pads, Side::output, padsModule::padTriggerOutput (15, padsModule::padCount), "T16" },
    { kind::pads4, Side::output, pads4Module::padTriggerOutput (0, pads4Module::padCount), "T1" },
    { kind::pads8, Side::parameter, pads8Module::noteParam (7), "note8" },
    { kind::tilt, Side::parameter, tiltModule::manualParam (tiltModule::zOut), "z" },
    { kind::motion, Side::parameter, motionModule::manualParam (motionModule::gyroZOut), "gyroZ" },
    { kind::cvShaper, Side::parameter, cvShaperModule::pointXParam (0), "pointX1" },
    { kind::cvShaper, Side::parameter, cvShaperModule::pointYParam (8), "pointY9" },

    { kind::tapEcho, Side::parameter, tapEchoModule::tapParam (15), "tap16" },
    { kind::tapEcho, Side::parameter, tapEchoModule::division, "division" },
    { kind::tapEcho, Side::parameter, tapEchoModule::panFlipParam (15), "panFlip16" },

    { kind::echo, Side::input, tapeEchoModule::feedbackCutoffCv, "FB LP" },
    { kind::bbdEcho, Side::parameter, bbdEchoModule::modDepth, "mod-depth" },
    { kind::pitchRelay, Side::input, pitchRelayModule::mixCv, "MIX" },
    { kind::granularFx, Side::input, granularFxModule::freezeIn, "FREEZE" },
    { kind::granularFx, Side::parameter, granularFxModule::mix, "mix" },

    { kind::springReverb, Side::parameter, springReverbModule::noiseEnvelope, "noise-envelope" },
    { kind::hallReverb, Side::input, hallReverbModule::reverseIn, "REV" },
    { kind::hallReverb, Side::parameter, hallReverbModule::direction, "direction" },

    { kind::ringModulator, Side::input, ringModulatorModule::carrier, "CARRIER" },
    { kind::flanger, Side::parameter, flangerModule::division, "division" },
    { kind::pitchShifter, Side::input, pitchShifterModule::fineCv, "FINE" },
    { kind::cassette, Side::input, cassetteModule::rateCv, "RATE" },
    { kind::cassette, Side::parameter, cassetteModule::wobbleRate, "wobbleRate" },

    { kind::tinware, Side::input, tinwareModule::decayCv, "DECAY" },
    { kind::clapper, Side::parameter, clapperModule::level, "level" },

    { kind::xyMixer, Side::parameter, xyMixerModule::trimD, "d" },
    { kind::visualizer, Side::input, visualizerModule::channelInput (5), "F" },
    { kind::host, Side::input, hostModule::sidechainRight, "SC R" },
    { kind::host, Side::input, hostModule::cvInput (7), "CV 8" },
    { kind::mpeControls, Side::parameter, mpeControlsModule::liftDepth, "lift" },
    { kind::bouncePad, Side::output, bouncePadModule::bounceOut, "BOUNCE" },
    { kind::snapshotSwitch, Side::input, snapshotSwitchModule::triggerInput (3), "TRIG 4" },
    { kind::snapshotSwitch, Side::input, snapshotSwitchModule::select, "SELECT" },
    { kind::snapshotSwitch, Side::input, snapshotSwitchModule::triggerInput (4), "TRIG 5" },
    { kind::snapshotSwitch, Side::input, snapshotSwitchModule::triggerInput (63), "TRIG 64" },

    { kind::bk1405, Side::input, bk1405Module::stopIn, "STOP" },
    { kind::hp3581a, Side::output, hp3581aModule::relayOut, "RELAY" },
    { kind::hp3581a, Side::parameter, hp3581aModule::relay, "relay" },
    { kind::par124a, Side::output, par124aModule::referenceOut, "REF" },
    { kind::geigerCounter, Side::parameter, geigerCounterModule::host, "host" },
};
} // namespace

// Covers what the counts cannot: two entries that changed places leave every size the same but put
// a different name at the index.
TEST (KindIndexes, NamesPointAtTheSocketsAndParametersTheySay)
{
    for (const auto& a : anchors)
    {
        // An unknown kind yields the first list entry rather than null, so such a mistake shows up
        // in the trace as the id midi-transpose.
        const auto& d = *findModuleDescriptor (a.kind);
        SCOPED_TRACE (d.id + " " + a.expected);
        // A negative index turns into a very large one here, so the single upper-limit check in
        // each branch also catches it.
        const auto index = (size_t) a.index;
        switch (a.side)
        {
            case Side::input:
                // Has to come before the subscript, which would otherwise read past the end. A
                // failed ASSERT leaves the whole test, so the anchors after it are not checked in
                // that run.
                ASSERT_LT (index, d.inputs.size());
                // Converted to std::string so that the comparison with a plain C string goes by
                // content and a failure prints readable text.
                EXPECT_EQ (d.inputs[index].name.toStdString(), a.expected);
                break;
            case Side::output:
                ASSERT_LT (index, d.outputs.size());
                EXPECT_EQ (d.outputs[index].name.toStdString(), a.expected);
                break;
            case Side::parameter:
                ASSERT_LT (index, d.parameters.size());
                // Compares the id and not the displayed name, unlike the two branches above.
                EXPECT_EQ (d.parameters[index].id.toStdString(), a.expected);
                break;
        }
    }

    // The output module has a different parameter count in each edition, so its mix parameter is
    // looked up only in the effect edition. It stands outside the anchor table because the rows
    // there are checked in both.
    if (isEffectEdition)
    {
        // This subscript has no size check of its own; it relies on the count that the fixed table
        // states for this edition.
        EXPECT_EQ (findModuleDescriptor (kind::output)->parameters[(size_t) outputModule::mix].id, "mix");
    }
}
