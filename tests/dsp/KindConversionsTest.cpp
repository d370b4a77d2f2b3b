/*
 * Checks the small functions that sort module kinds into families and turn raw values into modes,
 * frequencies, semitones and bit masks. They are called directly on constants, without set-up, and
 * many of the values sit at a border: a neighbouring kind, a half, a limit or NaN.
 */
#include "dsp/KindConversions.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

using namespace nodewharf;

TEST (KindConversions, FamiliesLeaveOutTheirNeighbours)
{
    EXPECT_TRUE (isSignalToolKind (kind::midiTranspose));
    EXPECT_FALSE (isSignalToolKind (kind::randomNotes));
    EXPECT_TRUE (isMidiRangeFamilyKind (kind::randomNotes));
    EXPECT_FALSE (isMidiRangeFamilyKind (kind::midiTranspose));
    EXPECT_TRUE (isPercussionKind (kind::clapper));
    EXPECT_FALSE (isMixerFaceGroupKind (kind::mixer));
    EXPECT_FALSE (isMixerFaceGroupKind (kind::stereoMixer));
    EXPECT_TRUE (isMixerFaceGroupKind (kind::stereoQuadMixer));
    EXPECT_TRUE (isSpectrumDisplayKind (kind::brevo));
    EXPECT_FALSE (isSpectrumDisplayKind (kind::ladderFilter));
    EXPECT_TRUE (isSmallEffectGroupKind (kind::envelopeFollower));
    EXPECT_FALSE (isSmallEffectGroupKind (kind::slopePair));
}

TEST (KindConversions, SignalInputsAndPhaseModulationInputs)
{
    EXPECT_TRUE (isSignalInputOfMathOrRectifier (kind::signalMath, 1));
    EXPECT_FALSE (isSignalInputOfMathOrRectifier (kind::signalMath, 2));
    EXPECT_TRUE (isSignalInputOfMathOrRectifier (kind::rectifier, 5));
    EXPECT_FALSE (isSignalInputOfMathOrRectifier (kind::mixer, 0));

    EXPECT_EQ (phaseModInputIndexForKind (kind::oscillator), 4);
    EXPECT_EQ (phaseModInputIndexForKind (kind::wavetableOscillator), 4);
    EXPECT_EQ (phaseModInputIndexForKind (kind::simpleOscillator), 2);
    EXPECT_EQ (phaseModInputIndexForKind (kind::complexOscillator), 8);
    // -1 means that the kind has no such input, so callers must test for it before using the
    // result as an index.
    EXPECT_EQ (phaseModInputIndexForKind (kind::filter), -1);
}

TEST (KindConversions, ParameterConversions)
{
    struct TapeCase
    {
        float value;
        int type;
    };
    // Halves go to the even neighbour: 0.5 gives 0 while 1.5 gives 2. Results are held to 0..2,
    // and NaN counts as 0.
    const TapeCase tapes[] = { { 0.5f, 0 },  { 1.5f, 2 }, { 1.4f, 1 },
                               { -3.0f, 0 }, { 7.0f, 2 }, { std::numeric_limits<float>::quiet_NaN(), 0 } };
    for (const auto& c : tapes)
        EXPECT_EQ (cassetteTapeType (c.value), c.type) << c.value;

    // One unit of CV is worth 1000 Hz: 100 + 0.25 * 1000 = 350, while 4500 + 1000 = 5500 is held
    // to 5000.
    EXPECT_EQ (frequencyShiftHz (4500.0f, 1.0f), 5000.0f);
    EXPECT_EQ (frequencyShiftHz (4500.0f, -20.0f), -5000.0f);
    EXPECT_EQ (frequencyShiftHz (100.0f, 0.25f), 350.0f);
    // Here a unit is 12 semitones: 7 + 6 = 13, and -20 - 12 = -32 is held to -24.
    EXPECT_EQ (semitonesFromKnobAndCv (7.0f, 0.5f), 13.0f);
    EXPECT_EQ (semitonesFromKnobAndCv (-20.0f, -1.0f), -24.0f);

    // Unlike the tape type, 0.5 rounds up here.
    EXPECT_EQ (qualityModeFromParam (0.49f), 0);
    EXPECT_EQ (qualityModeFromParam (0.5f), 1);
    EXPECT_EQ (qualityModeFromParam (1.5f), 2);
    EXPECT_EQ (displayPointCount (0), 24);
    EXPECT_EQ (displayPointCount (2), 64);
}

TEST (KindConversions, HostCvMaskIgnoresInputsFromEightOn)
{
    struct Assignment
    {
        int32_t input;
        bool bipolar;
    };
    const std::map<int, Assignment> assignments {
        { 11, { 0, false } }, { 12, { 3, true } }, { 13, { 9, false } }, { 14, { 3, false } }
    };
    // Input n sets bit n: inputs 0 and 3 give 1 + 8 = 9. Input 3 occurs twice but sets one bit,
    // and input 9 is dropped.
    EXPECT_EQ (hostCvInputMask (assignments), 9u);

    const std::map<int, int> indices { { 1, 7 }, { 2, -1 }, { 3, 8 } };
    EXPECT_EQ (hostCvInputMask (indices), 0x80u);
    EXPECT_EQ (hostCvInputMask (std::map<int, int>()), 0u);
}
