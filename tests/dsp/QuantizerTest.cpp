/*
 * Tests a pitch quantizer as a pure function that snaps one pitch to a scale, and as a stateful
 * tick that adds transposition, a cached note and a trigger pulse on each note change. The state
 * remembers the last pitch and the running pulse, so ticks must run in sample order on one state.
 * The block call has to give the same notes and triggers as the ticks.
 */
#include "dsp/Quantizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;

namespace
{
// Bit n stands for the note n semitones above the root: 0xAB5 sets bits 0, 2, 4, 5, 7, 9 and 11.
constexpr uint32_t major = 0xAB5, minorPentatonic = 0x4A9, chromatic = 0xFFF;
}

TEST (Quantizer, SnapsToTheScale)
{
    using namespace quantizerRounding;
    struct Case
    {
        const char* what;
        float pitch;
        int root;
        uint32_t mask;
        int rounding;
        float expect;
    };
    // The root is taken modulo 12, so -10 acts as 2. In A minor pentatonic 70.4 lies between 69
    // and 72, 1.4 and 1.6 away, so 69 wins. Only the low 12 bits of the mask count, so 0xF000 acts
    // as an empty mask and the pitch passes unrounded.
    const Case cases[] = {
        { "C major, 61.5 is nearer D", 61.5f, 0, major, nearest, 62.0f },
        { "61 exactly is a tie, which goes down", 61.0f, 0, major, nearest, 60.0f },
        { "Down", 61.9f, 0, major, down, 60.0f },
        { "Up", 60.1f, 0, major, up, 62.0f },
        { "a scale note stays", 64.0f, 0, major, up, 64.0f },
        { "the root moves the scale: D major has F#", 65.6f, 2, major, nearest, 66.0f },
        { "a root below 0 wraps", 65.6f, -10, major, nearest, 66.0f },
        { "minor pentatonic on A across the octave", 70.4f, 9, minorPentatonic, nearest, 69.0f },
        { "negative pitches", -3.2f, 0, major, nearest, -3.0f },
        { "chromatic rounds to the nearest semitone", 60.6f, 0, chromatic, nearest, 61.0f },
        { "mask 0 passes through", 61.37f, 0, 0, nearest, 61.37f },
        { "bits above 12 are ignored", 61.37f, 0, 0xF000, nearest, 61.37f },
        { "NaN gives 60", std::numeric_limits<float>::quiet_NaN(), 0, major, nearest, 60.0f },
        { "infinity gives 60", std::numeric_limits<float>::infinity(), 0, major, nearest, 60.0f },
        { "a huge pitch is limited", 1.0e20f, 0, chromatic, nearest, 10000.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (quantizeToScale (c.pitch, c.root, c.mask, c.rounding), c.expect);
    }
}

TEST (Quantizer, TriggersOnEveryNewNoteAndOnlyWithACable)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        QuantizerState s;
        QuantizerSettings settings;
        settings.sampleRate = rate;
        settings.transpose = 12.0f;
        // The pulse lasts 1 ms rounded to whole samples: 44, 48 and 96 at the three rates.
        const int pulse = (int) std::lround (rate * 0.001);

        // A slow sweep from 60 to 65 in C major: 60, 62, 64, 65 (plus 12), each change a pulse.
        int triggers = 0, rises = 0;
        float last = 0.0f;
        std::vector<float> notes;
        for (int i = 0; i < 5000; ++i)
        {
            // The pitch rises by 0.001 per sample, so the note changes shortly after samples 1000,
            // 3000 and 4500. The closest changes, and the end of the run, are at least about 500
            // samples away, so each pulse finishes and the total is exactly 4 * pulse.
            const auto out = quantizerTick (s, settings, 60.0f + 5.0f * (float) i / 5000.0f, true);
            triggers += out.trigger > 0.0f;
            rises += out.trigger > last;
            last = out.trigger;
            if (notes.empty() || notes.back() != out.note)
                notes.push_back (out.note);
        }
        EXPECT_EQ (notes, (std::vector<float> { 72, 74, 76, 77 }));
        EXPECT_EQ (rises, 4) << "once on connecting, then on each change";
        EXPECT_EQ (triggers, 4 * pulse);

        // Notes that change without a cable must not fire, nor leave a pulse pending.
        QuantizerState open;
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ (quantizerTick (open, settings, 60.0f + (float) i, false).trigger, 0.0f);
        EXPECT_EQ (quantizerTick (open, settings, 60.0f, true).trigger, 1.0f) << "a new cable fires once";
    }
}

TEST (Quantizer, CacheHoldsUntilThePitchOrTheParametersChange)
{
    QuantizerState s;
    QuantizerSettings settings;
    EXPECT_EQ (quantizerTick (s, settings, 60.8f, true).note, 60.0f);
    settings.mask = chromatic;
    // The tick compares only the pitch, so a new mask has no effect while the pitch stands still.
    // Code that changes the scale must also invalidate the cache.
    EXPECT_EQ (quantizerTick (s, settings, 60.8f, true).note, 60.0f) << "same pitch: the cached note";
    // NaN compares unequal to every number, so the next tick is forced to quantize again: 60.8
    // becomes 61 in the chromatic scale.
    s.cachedPitch = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (quantizerTick (s, settings, 60.8f, true).note, 61.0f);
}

TEST (Quantizer, BlockEqualsSamples)
{
    std::vector<float> pitch (777);
    // The sine covers more than one full cycle between 24 and 72, so notes change both upwards and
    // downwards.
    for (size_t i = 0; i < pitch.size(); ++i)
        pitch[i] = 48.0f + 24.0f * std::sin (0.01f * (float) i);
    QuantizerSettings settings;
    settings.sampleRate = 48000.0;
    // Two separate states, so that neither path can draw on the other's cache or pulse.
    QuantizerState a, b;
    std::vector<float> note (pitch.size()), trigger (pitch.size());
    quantizerProcessBlock (a, settings, pitch.data(), true, note.data(), trigger.data(), (int) pitch.size());
    for (size_t i = 0; i < pitch.size(); ++i)
    {
        const auto out = quantizerTick (b, settings, pitch[i], true);
        ASSERT_EQ (note[i], out.note);
        ASSERT_EQ (trigger[i], out.trigger);
    }
}
