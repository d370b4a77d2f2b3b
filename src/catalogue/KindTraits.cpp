#include "catalogue/KindTraits.h"

#include "dsp/Rounding.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
using namespace kind;

bool isTiltOrMotionKind (Kind k) { return isKindOneOf (k, { tilt, motion }); }
bool isMotionControllerKind (Kind k) { return isKindOneOf (k, { tilt, motion, bouncePad }); }
bool isMidiSourceKind (Kind k) { return isKindOneOf (k, { midi, mpeControls }); }
bool usesWavetableKind (Kind k) { return isKindOneOf (k, { wavetableOscillator, wavetableFilter }); }
bool isAudioOutputKind (Kind k) { return isKindOneOf (k, { output, multiOut }); }
bool usesSampleKind (Kind k) { return isKindOneOf (k, { samplePlayer, granularOscillator }); }
bool isPadsKind (Kind k) { return isKindOneOf (k, { pads, pads4, pads8 }); }

bool isTestEquipmentKind (Kind k)
{
    return isKindOneOf (k, { trioAg203, bk2107, krohnHite3550, vintageScope, bk1405, bk1024, hp3581a, par124a,
                         pinSequencer4030, geigerCounter });
}

bool isStereoMixerKind (Kind k) { return isKindOneOf (k, { stereoMixer, stereoQuadMixer }); }
bool isAdvancedMixerKind (Kind k) { return isKindOneOf (k, { quadMixer, stereoQuadMixer }); }
bool isMixerKind (Kind k) { return isKindOneOf (k, { mixer, quadMixer, stereoMixer, stereoQuadMixer }); }

bool hasVariableInputCount (Kind k)
{
    return isKindOneOf (k, { mixer, quadMixer, cvMixer, sequentialSwitch, stereoMixer, stereoQuadMixer, passiveMixer });
}

bool isStepSequencerKind (Kind k) { return isKindOneOf (k, { stepSequencer, euclidean }); }
bool isPatternSequencerKind (Kind k) { return isKindOneOf (k, { stepSequencer, euclidean, patternBuilder }); }
bool isMixCvEffectKind (Kind k) { return isKindOneOf (k, { tapEcho, waveshaper, phaser, resonator, flanger }); }
bool isShifterKind (Kind k) { return isKindOneOf (k, { frequencyShifter, pitchShifter }); }

bool isStereoEffectKind (Kind k)
{
    return isKindOneOf (k, { tapEcho, waveshaper, phaser, resonator, flanger, springReverb, diode, bbdEcho, chorus,
                         roomReverb, frequencyShifter, pitchShifter, pitchRelay, digitalDelay, allPassFilter,
                         graphicEq, limiter, granularFx, imager, parametricEq, brevo, hallReverb, cassette });
}

bool isFilterKind (Kind k)
{
    return isKindOneOf (k, { filter, quadPeakFilter, combResonator, ironFilter, ladderFilter, wakeFilter,
                         wavetableFilter });
}

bool isFeedbackDelayInput (Kind k, int input) { return k == feedbackDelay && (unsigned) input < 2u; }

bool usesDryMix (Kind k)
{
    return isKindOneOf (k, { tapEcho, waveshaper, phaser, resonator, flanger, diode, bbdEcho, pitchRelay });
}

int padCountForKind (Kind k)
{
    return k == pads ? 16 : k == pads4 ? 4 : k == pads8 ? 8 : 0;
}

int baseInputCount (Kind k) { return k == sequentialSwitch ? 4 : 2; }
int maximumInputCount (Kind k) { return k == sequentialSwitch || k == passiveMixer ? 16 : 8; }
int sequentialSwitchOutputSocket (int step) { return step <= 3 ? step : step + 3; }
int controlIndexAfter (int a, int b) { return a + b + 3; }

int runControlIndex (Kind k)
{
    switch (k)
    {
        case stepSequencer:    return 4;
        case pinSequencer4030: return 4;
        case euclidean:        return 5;
        case arpeggiator:      return 11;
        case clockUtility:     return 9;
        case randomNotes:      return 21;
        case patternBuilder:   return 3;
        default:               return -1;
    }
}

int syncControlIndex (Kind k)
{
    switch (k)
    {
        case lfo:
        case advancedLfo:      return 3;
        case echo:
        case digitalDelay:
        case patternBuilder:   return 4;
        case stepSequencer:    return 21;
        case euclidean:
        case phaser:
        case decimator:
        case ringModulator:
        case clockUtility:
        case bbdEcho:          return 6;
        case tapEcho:          return 24;
        case random:           return 8;
        case slopePair:        return 12;
        case flanger:
        case arpeggiator:
        case geigerCounter:    return 9;
        case randomNotes:      return 23;
        case pitchRelay:       return 7;
        default:               return -1;
    }
}

int hostPositionControlIndex (Kind k)
{
    switch (k)
    {
        case stepSequencer:  return 71;
        case euclidean:      return 40;
        case arpeggiator:    return 12;
        case clockUtility:   return 8;
        case randomNotes:    return 25;
        case patternBuilder: return 6;
        default:             return -1;
    }
}

int indexOfNamedEntry (const std::vector<PortSpec>& ports, const juce::String& name)
{
    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i].name == name)
            return (int) i;
    return -1;
}

int mixerChannelWidth (Kind k)
{
    return (isStereoMixerKind (k) ? 44 : 0) + (isKindOneOf (k, { quadMixer, cvMixer, stereoQuadMixer }) ? 140 : 96);
}

int mixerPanelWidth (Kind k, int channelCount) { return 156 + channelCount * mixerChannelWidth (k); }

int minimizedPanelHeight (Kind k)
{
    if (isPadsKind (k))
        return 254;
    switch (k)
    {
        case host: return 150;
        case text: return 31;
        case midi: return 194;
        default:   return 122;
    }
}

float moduleScaleForKind (Kind k)
{
    if (isTestEquipmentKind (k))
        return 1.08f;
    return k == euclidean ? 0.92f : 1.0f;
}

double choiceToPowerOfTwo (float choice)
{
    if (std::isnan (choice))
        return 1.0;
    const auto n = roundHalfEven ((double) choice);
    if (n < 0.0)
        return 1.0;
    return std::pow (2.0, std::min (n, 3.0));
}

double delayTimeInSamples (double sampleRate, const float* values)
{
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        sampleRate = 0.0;
    const auto cap = std::max (2.0 * sampleRate, 1.0);

    if (values[3] > 0.5f)
    {
        const auto n = std::isnan (values[2]) ? 0.0 : std::round ((double) values[2]);
        if (n < 1.0)
            return 1.0;
        return std::min ({ std::floor (cap), 16777216.0, n });
    }

    const auto t = std::isnan (values[0]) ? 0.0 : (double) values[0] * sampleRate;
    if (t < 1.0)
        return 1.0;
    return std::min (cap, t);
}

float noteFromOctaves (float octaves)
{
    if (std::isnan (octaves))
        octaves = 0.0f;
    return std::clamp (octaves, -2.1267647e37f, 2.1267647e37f) * 12.0f + 60.0f;
}

MixerChannelLayout mixerControlLayout (Kind k, int a, int g)
{
    const int s = isStereoMixerKind (k) ? 1 : 0;
    const int v = isAdvancedMixerKind (k) ? 1 : 0;
    MixerChannelLayout layout {};

    if (a < g)
    {
        layout.input = a * (1 + s);
        layout.levelCv = a + g * (1 + s);
        layout.panCv = v ? layout.levelCv + g : -1;
        layout.levelControl = a;
        layout.panControl = v ? a + g : -1;
    }
    else
    {
        layout.input = a * (2 + s + v);
        layout.levelCv = layout.input + 1 + s;
        layout.panCv = v ? layout.levelCv + 1 : -1;
        layout.levelControl = v ? 2 * a + 1 : a;
        layout.panControl = v ? 2 * a + 2 : -1;
    }
    layout.rightInput = s ? layout.input + 1 : -1;
    return layout;
}

uint32_t scaleMaskFromControls (const float* values, int offset)
{
    uint32_t mask = 0;
    for (int n = 0; n < 12; ++n)
        if (values[offset + 6 + n] > 0.5f)
            mask |= 1u << n;
    if (mask != 0 && values[offset + 18] > 0.5f)
        mask ^= 0xFFFu;
    return mask;
}
} // namespace nodewharf
