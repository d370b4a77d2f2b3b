/*
 * Pins down the small functions that derive numbers from a module's kind or its control values:
 * delay lengths, control indices, scale masks, mixer layouts and panel sizes. They are called
 * directly, without a document or a window. Many cases sit at a limit or pass NaN, because a
 * usable number is expected for those as well.
 */
#include "catalogue/KindTraits.h"

#include "catalogue/entries/NoteUtilityIndexes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nodewharf;

TEST (KindTraits, ValueHelpers)
{
    // The value is rounded and held between 0 and 3 before it becomes an exponent: -0.4 gives 2^0
    // = 1, 2.5 rounds to 2 and gives 4, and 3.5 rounds to 4, is held at 3 and gives 8.
    EXPECT_EQ (choiceToPowerOfTwo (-0.4f), 1.0);
    EXPECT_EQ (choiceToPowerOfTwo (-3.0f), 1.0);
    EXPECT_EQ (choiceToPowerOfTwo (1.0f), 2.0);
    EXPECT_EQ (choiceToPowerOfTwo (2.5f), 4.0) << "ties round to even";
    EXPECT_EQ (choiceToPowerOfTwo (3.5f), 8.0);
    EXPECT_EQ (choiceToPowerOfTwo (7.0f), 8.0);
    EXPECT_EQ (choiceToPowerOfTwo (std::numeric_limits<float>::quiet_NaN()), 1.0);

    // Octave 0 is note 60 and each octave adds 12. Twelve times the largest float would overflow
    // to infinity, so the input has to be limited before it is multiplied.
    EXPECT_EQ (noteFromOctaves (0.0f), 60.0f);
    EXPECT_EQ (noteFromOctaves (1.0f), 72.0f);
    EXPECT_EQ (noteFromOctaves (-1.0f), 48.0f);
    EXPECT_TRUE (std::isfinite (noteFromOctaves (std::numeric_limits<float>::max())));
}

TEST (KindTraits, FeedbackDelayTimeInSamplesStaysBetweenOneSampleAndTwoSeconds)
{
    struct Case
    {
        const char* what;
        double rate;
        float time, count, inSamples;
        double samples;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The limit of two seconds follows the rate, 2 * 48000 = 96000, and holds for counts too.
    // Unlike choiceToPowerOfTwo(), a count of 2.5 rounds up to 3. With a rate of 0 or NaN even a
    // count of 50 ends at one sample.
    const Case cases[] = {
        { "seconds", 48000.0, 0.5f, 0.0f, 0.0f, 24000.0 },
        { "seconds capped at two", 48000.0, 3.0f, 0.0f, 0.0f, 96000.0 },
        { "at least one sample", 48000.0, 0.0f, 0.0f, 0.0f, 1.0 },
        { "count rounds half away", 48000.0, 0.0f, 2.5f, 1.0f, 3.0 },
        { "count below one", 48000.0, 0.0f, 0.4f, 1.0f, 1.0 },
        { "count capped at two seconds", 48000.0, 0.0f, 200000.0f, 1.0f, 96000.0 },
        { "NaN time", 48000.0, nan, 0.0f, 0.0f, 1.0 },
        { "NaN count", 48000.0, 0.0f, nan, 1.0f, 1.0 },
        { "no sample rate", 0.0, 1.0f, 0.0f, 0.0f, 1.0 },
        { "NaN sample rate", std::numeric_limits<double>::quiet_NaN(), 1.0f, 50.0f, 1.0f, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The function reads its controls by index: time at 0, count at 2 and the switch between
        // them at 3.
        const float values[] = { c.time, 0.0f, c.count, c.inSamples };
        EXPECT_EQ (delayTimeInSamples (c.rate, values), c.samples);
    }
}

TEST (KindTraits, ControlIndicesAndSockets)
{
    EXPECT_FALSE (isFeedbackDelayInput (kind::feedbackDelay, -1));
    EXPECT_TRUE (isFeedbackDelayInput (kind::feedbackDelay, 1));
    EXPECT_FALSE (isFeedbackDelayInput (kind::feedbackDelay, 2));
    EXPECT_FALSE (isFeedbackDelayInput (kind::echo, 0));

    EXPECT_EQ (syncControlIndex (kind::stepSequencer), 21);
    EXPECT_EQ (syncControlIndex (kind::euclidean), 6);
    EXPECT_EQ (syncControlIndex (kind::tapEcho), 24);
    // -1 means that the kind has no such control, so a caller must test for it before using the
    // result as an index.
    EXPECT_EQ (syncControlIndex (kind::vca), -1);
    EXPECT_EQ (hostPositionControlIndex (kind::stepSequencer), 71);
    EXPECT_EQ (hostPositionControlIndex (kind::euclidean), 40);
    EXPECT_EQ (runControlIndex (kind::randomNotes), 21);
    EXPECT_EQ (runControlIndex (kind::filter), -1);

    EXPECT_EQ (baseInputCount (kind::sequentialSwitch), 4);
    EXPECT_EQ (baseInputCount (kind::mixer), 2);
    EXPECT_EQ (maximumInputCount (kind::passiveMixer), 16);
    EXPECT_EQ (maximumInputCount (kind::cvMixer), 8);
    EXPECT_EQ (padCountForKind (kind::pads), 16);
    EXPECT_EQ (padCountForKind (kind::pads8), 8);
    EXPECT_EQ (padCountForKind (kind::gateButtons), 0);

    EXPECT_FALSE (usesDryMix (kind::springReverb));
    EXPECT_FALSE (usesDryMix (kind::echo));
    EXPECT_TRUE (usesDryMix (kind::pitchRelay));
}

TEST (KindTraits, ScaleMaskFromNoteSwitches)
{
    float values[20] = {};
    EXPECT_EQ (scaleMaskFromControls (values, 0), 0u);
    values[midiRangeModule::selection] = 1.0f;
    EXPECT_EQ (scaleMaskFromControls (values, 0), 0u) << "an empty mask stays empty when inverted";
    values[midiRangeModule::keyParam (0)] = 1.0f;
    // Inverting acts on the twelve note bits: key 0 sets bit 0, and 0xFFF without that bit is
    // 0xFFE. With no key set the result is 0 and not 0xFFF.
    EXPECT_EQ (scaleMaskFromControls (values, 0), 0xFFEu);
    values[midiRangeModule::selection] = 0.0f;
    EXPECT_EQ (scaleMaskFromControls (values, 0), 1u);
    EXPECT_EQ (scaleMaskFromControls (values, 1), 0u) << "random notes read one index further on";
}

TEST (KindTraits, MixerLayoutsAndWidths)
{
    // The fields are the two audio inputs, the CV and pan inputs, then the level and pan
    // parameters, with -1 where the kind has none. Channel 2 follows the base block of 8 inputs
    // and 5 parameters, so it gets inputs 8 to 11 and parameters 5 and 6.
    EXPECT_EQ (mixerControlLayout (kind::stereoQuadMixer, 2, 2), (MixerChannelLayout { 8, 9, 10, 11, 5, 6 }));
    EXPECT_EQ (mixerControlLayout (kind::mixer, 1, 2), (MixerChannelLayout { 1, -1, 3, -1, 1, -1 }));
    EXPECT_EQ (mixerControlLayout (kind::quadMixer, 0, 2), (MixerChannelLayout { 0, -1, 2, 4, 0, 2 }));
    // Channel 3 skips 6 base inputs and the 3 of channel 2, so it starts at 9.
    EXPECT_EQ (mixerControlLayout (kind::stereoMixer, 3, 2), (MixerChannelLayout { 9, 10, 11, -1, 3, -1 }));

    struct Case
    {
        Kind kind;
        int channelWidth, twoChannelPanel;
    };
    // Each panel is 156 wide plus its channels: 156 + 2 * 96 = 348 for the plain mixer.
    const Case cases[] = {
        { kind::mixer, 96, 348 },        { kind::quadMixer, 140, 436 },       { kind::cvMixer, 140, 436 },
        { kind::stereoMixer, 140, 436 }, { kind::stereoQuadMixer, 184, 524 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        EXPECT_EQ (mixerChannelWidth (c.kind), c.channelWidth);
        EXPECT_EQ (mixerPanelWidth (c.kind, 2), c.twoChannelPanel);
    }
    EXPECT_EQ (mixerPanelWidth (kind::stereoQuadMixer, 8), 156 + 8 * 184);
}

TEST (KindTraits, PanelScalesAndMinimizedHeights)
{
    // The scale turns face units into canvas units: at 1.08, a point 100 into the face lies 108
    // from the module's corner. The wavetable browser's window test relies on this factor to find
    // its click target.
    EXPECT_EQ (moduleScaleForKind (kind::hp3581a), 1.08f);
    EXPECT_EQ (moduleScaleForKind (kind::geigerCounter), 1.08f);
    EXPECT_EQ (moduleScaleForKind (kind::euclidean), 0.92f);
    EXPECT_EQ (moduleScaleForKind (kind::oscillator), 1.0f);

    EXPECT_EQ (minimizedPanelHeight (kind::pads4), 254);
    EXPECT_EQ (minimizedPanelHeight (kind::host), 150);
    EXPECT_EQ (minimizedPanelHeight (kind::text), 31);
    EXPECT_EQ (minimizedPanelHeight (kind::midi), 194);
    EXPECT_EQ (minimizedPanelHeight (kind::visualizer), 122);
}
