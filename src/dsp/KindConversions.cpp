/*
 * Sorts module kinds into families by comparing them with fixed lists, and turns knob, control and
 * parameter values into limited amounts or small mode numbers. No function keeps state, so calls
 * may come in any order. A new kind belongs to no family until it is added to a list here.
 */
#include "dsp/KindConversions.h"

#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "dsp/Rounding.h"

#include <algorithm>

namespace nodewharf
{
using namespace kind;

bool isSignalToolKind (Kind k)
{
    return isKindOneOf (k, { quantizer, clockUtility, logicComparator, sampleHold, sequentialSwitch,
                             midiRange, midiTranspose, signalMath, rectifier, midiOut });
}

// clang-format off
bool isMidiRangeFamilyKind (Kind k) { return isKindOneOf (k, { midiRange, randomNotes }); }
bool isPercussionKind (Kind k) { return isKindOneOf (k, { kick, snare, tinware, clapper }); }
bool isMixerFaceGroupKind (Kind k) { return isKindOneOf (k, { quadMixer, cvMixer, xyMixer, stereoQuadMixer }); }
// clang-format on

bool isSpectrumDisplayKind (Kind k)
{
    return isKindOneOf (k, { frequencyShifter, pitchShifter, graphicEq, parametricEq, brevo });
}

bool isSmallEffectGroupKind (Kind k)
{
    return isKindOneOf (k, { decimator, diffuser, ringModulator, envelopeFollower });
}

bool isSignalInputOfMathOrRectifier (Kind k, int inputPort)
{
    // The rectifier's port is never checked, so even -1 gives true for it.
    return (k == signalMath && (inputPort == signalMathModule::a || inputPort == signalMathModule::b))
           || k == rectifier;
}

int phaseModInputIndexForKind (Kind k)
{
    // clang-format off
    switch (k)
    {
        case oscillator:          return oscillatorModule::pm;
        case wavetableOscillator: return wavetableOscillatorModule::pm;
        case simpleOscillator:    return simpleOscillatorModule::pm;
        case complexOscillator:   return complexOscillatorModule::pm;
        // -1 is no valid port, so test for it before indexing inputs.
        default:                  return -1;
    }
    // clang-format on
}

int cassetteTapeType (float tapeParameter)
{
    // Ties go to the even type: 0.5 gives 0, 1.5 gives 2.
    return roundHalfEvenInRange (tapeParameter, 0, 2);
}

float frequencyShiftHz (float knobHz, float control)
{
    // The limit applies to the sum: 4500 Hz with control 0.8 makes 5300, held to 5000.
    return std::clamp (knobHz + 1000.0f * control, -5000.0f, 5000.0f);
}

float semitonesFromKnobAndCv (float knobSemitones, float control)
{
    return std::clamp (knobSemitones + 12.0f * control, -24.0f, 24.0f);
}

int qualityModeFromParam (float modeParameter)
{
    // The higher threshold must be tested first, since 1.5 also passes 0.5. NaN fails both and
    // gives 0.
    if (modeParameter >= 1.5f)
        return 2;
    return modeParameter >= 0.5f ? 1 : 0;
}

int displayPointCount (int renderQuality)
{
    return renderQuality == 0 ? 24 : 64;
}
} // namespace nodewharf
