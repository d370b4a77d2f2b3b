/*
 * Answers questions about a module type from its code alone: which group it belongs to, where its
 * common switches sit, how many inputs it may have and how large its panel is. The group tests are
 * plain lists of kinds, so a new kind answers false until it is added to each list that applies.
 * The index look-ups take their positions from the entries' index headers. A few functions at the
 * end turn raw control values into delay times, notes and masks, and keep NaN and out-of-range
 * input from reaching their results.
 */
#include "catalogue/KindTraits.h"

#include "catalogue/entries/KindIndexes.h"
#include "dsp/Rounding.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
using namespace kind;

// clang-format off
bool isTiltOrMotionKind (Kind k) { return isKindOneOf (k, { tilt, motion }); }
bool isMotionControllerKind (Kind k) { return isKindOneOf (k, { tilt, motion, bouncePad }); }
bool isMidiSourceKind (Kind k) { return isKindOneOf (k, { midi, mpeControls }); }
bool usesWavetableKind (Kind k) { return isKindOneOf (k, { wavetableOscillator, wavetableFilter }); }
bool isAudioOutputKind (Kind k) { return isKindOneOf (k, { output, multiOut }); }
bool usesSampleKind (Kind k) { return isKindOneOf (k, { samplePlayer, granularOscillator }); }
bool isPadsKind (Kind k) { return isKindOneOf (k, { pads, pads4, pads8 }); }
// clang-format on

bool isTestEquipmentKind (Kind k)
{
    return std::find (testEquipmentKinds.begin(), testEquipmentKinds.end(), k) != testEquipmentKinds.end();
}

bool hasFixedVoiceMode (Kind k)
{
    return isKindOneOf (k, { output, audioInput, sidechainInput, host, multiOut, midiOut, tilt, motion,
                             bouncePad, snapshotSwitch });
}

bool hasLatencyCompensationSwitch (Kind k)
{
    return isKindOneOf (k, { host, pitchShifter, limiter });
}

// clang-format off
bool isStereoMixerKind (Kind k) { return isKindOneOf (k, { stereoMixer, stereoQuadMixer }); }
bool isAdvancedMixerKind (Kind k) { return isKindOneOf (k, { quadMixer, stereoQuadMixer }); }
bool isMixerKind (Kind k) { return isKindOneOf (k, { mixer, quadMixer, stereoMixer, stereoQuadMixer }); }
// clang-format on

bool hasVariableInputCount (Kind k)
{
    // The four kinds of isMixerKind plus three others. Gate Buttons is absent although it has
    // counted descriptors, because its count is one of buttons.
    return isKindOneOf (
        k, { mixer, quadMixer, cvMixer, sequentialSwitch, stereoMixer, stereoQuadMixer, passiveMixer });
}

// clang-format off
bool isStepSequencerKind (Kind k) { return isKindOneOf (k, { stepSequencer, euclidean }); }
bool isPatternSequencerKind (Kind k) { return isKindOneOf (k, { stepSequencer, euclidean, patternBuilder }); }
bool isMixCvEffectKind (Kind k) { return isKindOneOf (k, { tapEcho, waveshaper, phaser, resonator, flanger }); }
bool isShifterKind (Kind k) { return isKindOneOf (k, { frequencyShifter, pitchShifter }); }
// clang-format on

bool isStereoEffectKind (Kind k)
{
    return isKindOneOf (k,
                        { tapEcho,    waveshaper,   phaser,        resonator,  flanger,          springReverb,
                          diode,      bbdEcho,      chorus,        roomReverb, frequencyShifter, pitchShifter,
                          pitchRelay, digitalDelay, allPassFilter, graphicEq,  limiter,          granularFx,
                          imager,     parametricEq, brevo,         hallReverb, cassette });
}

bool isFilterKind (Kind k)
{
    return isKindOneOf (
        k, { filter, quadPeakFilter, combResonator, ironFilter, ladderFilter, wakeFilter, wavetableFilter });
}

bool isFeedbackDelayInput (Kind k, int input)
{
    // The cast turns a negative input into a huge number, so -1 becomes 4294967295 and fails the
    // one comparison that also checks the upper end.
    return k == feedbackDelay && (unsigned) input <= (unsigned) feedbackDelayModule::right;
}

bool usesDryMix (Kind k)
{
    // Holds the five kinds of isMixCvEffectKind and three more, all of which are stereo effects as
    // well.
    return isKindOneOf (k, { tapEcho, waveshaper, phaser, resonator, flanger, diode, bbdEcho, pitchRelay });
}

int padCountForKind (Kind k)
{
    return k == pads    ? padsModule::padCount
           : k == pads4 ? pads4Module::padCount
           : k == pads8 ? pads8Module::padCount
                        : 0;
}

int baseInputCount (Kind k)
{
    // Kinds without a variable count get the mixer minimum too, so the result does not tell
    // whether a kind has one; hasVariableInputCount does.
    return k == sequentialSwitch ? sequentialSwitchModule::minInputs : mixerMinChannels;
}

int maximumInputCount (Kind k)
{
    return k == sequentialSwitch ? sequentialSwitchModule::maxInputs
           : k == passiveMixer   ? passiveMixerModule::maxInputs
                                 : mixerMaxChannels;
}

// clang-format off
int controlIndexAfter (int a, int b) { return a + b + 3; }
// clang-format on

int runControlIndex (Kind k)
{
    // clang-format off
    switch (k)
    {
        // Index 0 is a valid control position, so "none" is -1 and callers must test for it before
        // they index values.
        case stepSequencer:    return stepSequencerModule::run;
        case pinSequencer4030: return pinSequencer4030Module::run;
        case euclidean:        return euclideanModule::run;
        case arpeggiator:      return arpeggiatorModule::run;
        case clockUtility:     return clockUtilityModule::run;
        case randomNotes:      return randomNotesModule::run;
        case patternBuilder:   return patternBuilderModule::run;
        default:               return -1;
    }
    // clang-format on
}

int syncControlIndex (Kind k)
{
    // clang-format off
    switch (k)
    {
        case lfo:              return lfoModule::sync;
        case advancedLfo:      return advancedLfoModule::sync;
        case echo:             return tapeEchoModule::sync;
        case digitalDelay:     return digitalDelayModule::sync;
        case patternBuilder:   return patternBuilderModule::sync;
        case stepSequencer:    return stepSequencerModule::sync;
        case euclidean:        return euclideanModule::sync;
        case phaser:           return phaserModule::sync;
        case decimator:        return decimatorModule::sync;
        case ringModulator:    return ringModulatorModule::sync;
        case clockUtility:     return clockUtilityModule::sync;
        case bbdEcho:          return bbdEchoModule::sync;
        case tapEcho:          return tapEchoModule::sync;
        case random:           return randomModule::sync;
        case slopePair:        return slopePairModule::sync;
        case flanger:          return flangerModule::sync;
        case arpeggiator:      return arpeggiatorModule::sync;
        case geigerCounter:    return geigerCounterModule::sync;
        case randomNotes:      return randomNotesModule::sync;
        case pitchRelay:       return pitchRelayModule::sync;
        default:               return -1;
    }
    // clang-format on
}

int hostPositionControlIndex (Kind k)
{
    // clang-format off
    switch (k)
    {
        // Each kind listed here has a run and a sync switch as well; the pin sequencer has only
        // the run switch.
        case stepSequencer:  return stepSequencerModule::host;
        case euclidean:      return euclideanModule::host;
        case arpeggiator:    return arpeggiatorModule::host;
        case clockUtility:   return clockUtilityModule::host;
        case randomNotes:    return randomNotesModule::host;
        case patternBuilder: return patternBuilderModule::host;
        default:             return -1;
    }
    // clang-format on
}

int indexOfNamedEntry (const std::vector<PortSpec>& ports, const juce::String& name)
{
    // With duplicate names the lowest position wins.
    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i].name == name)
            return (int) i;
    return -1;
}

int mixerChannelWidth (Kind k)
{
    // The stereo surcharge adds to either base width: Kind 7 gives 96, Kinds 26 and 27 give 140,
    // Kind 59 gives 44 + 96 = 140 and Kind 60 gives 44 + 140 = 184.
    return (isStereoMixerKind (k) ? 44 : 0)
           + (isKindOneOf (k, { quadMixer, cvMixer, stereoQuadMixer }) ? 140 : 96);
}

int mixerPanelWidth (Kind k, int channelCount)
{
    // Two channels of Kind 7 give 156 + 2 * 96 = 348. The count is used as passed, without
    // clamping.
    return 156 + channelCount * mixerChannelWidth (k);
}

int minimizedPanelHeight (Kind k)
{
    if (isPadsKind (k))
        return 254;
    // clang-format off
    switch (k)
    {
        case host: return 150;
        case text: return 31;
        case midi: return 194;
        default:   return 122;
    }
    // clang-format on
}

float moduleScaleForKind (Kind k)
{
    if (isTestEquipmentKind (k))
        return 1.08f;
    return k == euclidean ? 0.92f : 1.0f;
}

double choiceToPowerOfTwo (float choice)
{
    // NaN fails every comparison, so without this test it would pass both limits below and come
    // out of pow as NaN.
    if (std::isnan (choice))
        return 1.0;
    // Ties go to the even number: 0.5 gives 0 and so 1, while 1.5 and 2.5 both give 2 and so 4. A
    // choice of 7 is held at 3 and gives 8.
    const auto n = roundHalfEven ((double) choice);
    if (n < 0.0)
        return 1.0;
    return std::pow (2.0, std::min (n, 3.0));
}

double delayTimeInSamples (double sampleRate, const float* values)
{
    // The negated comparison catches NaN along with zero and negative rates; isfinite is left to
    // catch infinity.
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        sampleRate = 0.0;
    // At 48000 Hz the cap is 96000 samples. The lower bound of 1 keeps the cap from falling below
    // the minimum delay when the rate counts as 0.
    const auto cap = std::max (2.0 * sampleRate, 1.0);

    using namespace feedbackDelayModule;
    if (values[timeUnit] > 0.5f)
    {
        const auto n = std::isnan (values[timeSamples]) ? 0.0 : std::round ((double) values[timeSamples]);
        if (n < 1.0)
            return 1.0;
        // The cap is floored so that this mode returns whole samples; a count of 100000 at 48000
        // Hz gives 96000.
        return std::min ({ std::floor (cap), 16777216.0, n });
    }

    // This mode keeps the fraction of a sample: 0.25 s at 48000 Hz gives 12000, and 0.00003 s
    // gives 1.44.
    const auto t = std::isnan (values[time]) ? 0.0 : (double) values[time] * sampleRate;
    if (t < 1.0)
        return 1.0;
    // The argument order matters. An infinite time at rate 0 makes t NaN, which passes the test
    // above, and std::min then returns its first argument, the cap.
    return std::min (cap, t);
}

float noteFromOctaves (float octaves)
{
    if (std::isnan (octaves))
        octaves = 0.0f;
    // Clamping comes before the multiplication, because twelve times the limit, about 2.55e38,
    // still fits a float. One octave up gives 72, one down gives 48.
    return std::clamp (octaves, -2.1267647e37f, 2.1267647e37f) * 12.0f + 60.0f;
}

MixerChannelLayout mixerControlLayout (Kind k, int a, int g)
{
    return mixerChannelLayout (isStereoMixerKind (k), isAdvancedMixerKind (k), a, g);
}

uint32_t scaleMaskFromControls (const float* values, int offset)
{
    // Bit n stands for key n, so keys 0, 4 and 7 give 0x091, and with the switch at Reject 0xF6E.
    uint32_t mask = 0;
    for (int n = 0; n < midiRangeModule::keyCount; ++n)
        if (values[offset + midiRangeModule::keyParam (n)] > 0.5f)
            mask |= 1u << n;
    // An empty selection stays 0 with either setting instead of turning into all twelve notes.
    // Rejecting all twelve keys gives 0 as well.
    if (mask != 0 && values[offset + midiRangeModule::selection] > 0.5f)
        mask ^= 0xFFFu;
    return mask;
}
} // namespace nodewharf
