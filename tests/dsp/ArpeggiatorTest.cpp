/*
 * Plays held MIDI notes through an arpeggiator and checks the notes, gates, velocities and
 * channels that come out. Helpers send raw MIDI bytes that change the held notes, while the tick
 * advances the clock and writes the output slots, so keys are pressed before the steps that should
 * play them. Hold and the channel filter go in through applySettings, the other settings with the
 * tick. Without a clock position the tick runs freely at 100 samples per step; the bar tests pass
 * a position and the beat count.
 */
#include "dsp/Arpeggiator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double fs = 48000.0;
constexpr int samplesPerStep = 100;
constexpr int c4 = 60, e4 = 64, g4 = 67;

ArpeggiatorSettings settingsFor (int direction, int order, int octaves = 1, int voices = 1)
{
    ArpeggiatorSettings s;
    s.sampleRate = fs;
    s.rateHz = fs / samplesPerStep;
    s.direction = direction;
    s.order = order;
    s.octaves = octaves;
    s.voices = voices;
    s.gateWidth = 0.5f;
    return s;
}

void press (ArpeggiatorState& a, int note, int channel = 1, int velocity = 100)
{
    // Channels count from 1 here but from 0 in the low four bits of the status byte: channel 5
    // sends 0x94.
    a.handleMidi ((uint8_t) (0x90 | (channel - 1)), (uint8_t) note, (uint8_t) velocity);
}

void release (ArpeggiatorState& a, int note, int channel = 1)
{
    a.handleMidi ((uint8_t) (0x80 | (channel - 1)), (uint8_t) note, 0);
}

void controlChange (ArpeggiatorState& a, int number, int value, int channel = 1)
{
    a.handleMidi ((uint8_t) (0xB0 | (channel - 1)), (uint8_t) number, (uint8_t) value);
}

/** The note of `slot` at the start of each of `steps` steps (-1 while its gate is off). */
std::vector<int> playSteps (ArpeggiatorState& a, const ArpeggiatorSettings& s, int steps, int slot = 0)
{
    std::vector<int> notes;
    for (int i = 0; i < steps * samplesPerStep; ++i)
    {
        arpeggiatorTick (a, s, false, false, nullptr, 0.0);
        // Reads on the second tick of a step, well within the 50 samples that a gate width of 0.5
        // keeps open. Whole steps are played, so a further call on the same state goes on with the
        // next step.
        if (i % samplesPerStep == 1)
        {
            const auto& out = a.outputs[(size_t) slot];
            notes.push_back (out.gate && a.clock.gate ? (int) out.note : -1);
        }
    }
    return notes;
}

std::unique_ptr<ArpeggiatorState> heldChord (std::initializer_list<int> notes)
{
    auto a = std::make_unique<ArpeggiatorState>();
    for (const auto n : notes)
        press (*a, n);
    return a;
}
} // namespace

TEST (Arpeggiator, OrdersAndDirections)
{
    using namespace arpeggiatorDirection;
    using namespace arpeggiatorOrder;
    struct Case
    {
        const char* what;
        int direction, order, octaves;
        // The keys are pressed in this order, so the first two cases differ just in whether pitch
        // or press order rules.
        std::vector<int> notes;
        std::vector<int> expect;
    };
    // A range repeats the chord 12 semitones higher per octave, and a note past 127 drops by an
    // octave: 100 in range 4 gives 100, 112, 124 and 136, which folds to 124. Up & Down does not
    // repeat its end notes, so three notes cycle in four steps.
    const Case cases[] = {
        { "Pitch, Up", up, pitch, 1, { g4, c4, e4 }, { c4, e4, g4, c4, e4 } },
        { "Play, Up", up, play, 1, { g4, c4, e4 }, { g4, c4, e4, g4, c4 } },
        { "Down starts lowest, then descends from the top",
          down,
          pitch,
          1,
          { g4, c4, e4 },
          { c4, g4, e4, c4, g4 } },
        { "Up & Down", upDown, pitch, 1, { c4, e4, g4 }, { c4, e4, g4, e4, c4, e4, g4 } },
        { "one note repeats", upDown, pitch, 1, { e4 }, { e4, e4, e4 } },
        { "Range 2 plays six steps",
          up,
          pitch,
          2,
          { c4, e4, g4 },
          { c4, e4, g4, c4 + 12, e4 + 12, g4 + 12, c4 } },
        { "notes past 127 fold into 116..127", up, pitch, 2, { 120, 125 }, { 120, 125, 120, 125 } },
        { "Range 4", up, pitch, 4, { 100 }, { 100, 112, 124, 124 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto a = std::make_unique<ArpeggiatorState>();
        for (const auto n : c.notes)
            press (*a, n);
        EXPECT_EQ (playSteps (*a, settingsFor (c.direction, c.order, c.octaves), (int) c.expect.size()),
                   c.expect);
    }
}

TEST (Arpeggiator, RandomDirectionStaysWithinTheHeldNotes)
{
    auto a = heldChord ({ c4, e4, g4 });
    const auto notes =
        playSteps (*a, settingsFor (arpeggiatorDirection::random, arpeggiatorOrder::pitch, 2), 200);
    int distinct[128] = {};
    for (const auto n : notes)
    {
        // A closed gate, -1, fails here as well and so cannot reach the array index below.
        ASSERT_TRUE (n == c4 || n == e4 || n == g4 || n == c4 + 12 || n == e4 + 12 || n == g4 + 12) << n;
        distinct[n] = 1;
    }
    // With even, independent draws, a given one of the six notes would be missed in 200 steps with
    // a chance of (5/6)^200, about 1e-16.
    EXPECT_EQ (distinct[c4] + distinct[e4] + distinct[g4] + distinct[c4 + 12] + distinct[e4 + 12]
                   + distinct[g4 + 12],
               6);
}

TEST (Arpeggiator, ChordsSpreadOverTheVoices)
{
    auto three = heldChord ({ g4, c4, e4 });
    const auto s = settingsFor (arpeggiatorDirection::up, arpeggiatorOrder::chord, 2, 3);
    // By the last tick the second step's gate time is over, yet the slots keep their notes, so
    // these can still be read.
    for (int i = 0; i < 2 * samplesPerStep; ++i)
        arpeggiatorTick (*three, s, false, false, nullptr, 0.0);
    EXPECT_EQ (three->outputs[0].note, (float) c4 + 12.0f) << "the second step plays the upper octave";
    EXPECT_EQ (three->outputs[1].note, (float) e4 + 12.0f);
    EXPECT_EQ (three->outputs[2].note, (float) g4 + 12.0f);
    EXPECT_FALSE (three->outputs[3].gate);

    auto one = heldChord ({ g4, c4, e4 });
    const auto played =
        playSteps (*one, settingsFor (arpeggiatorDirection::up, arpeggiatorOrder::chord, 1, 1), 3);
    EXPECT_EQ (played, (std::vector<int> { c4, c4, c4 })) << "with one voice only the lowest note";
    EXPECT_FALSE (one->outputs[1].gate);
}

TEST (Arpeggiator, SameKeyOnTwoChannelsPlaysOnceWithTheLaterChannel)
{
    auto a = std::make_unique<ArpeggiatorState>();
    press (*a, c4, 1);
    press (*a, c4, 5);
    press (*a, e4, 2);
    const auto s = settingsFor (arpeggiatorDirection::up, arpeggiatorOrder::pitch);
    EXPECT_EQ (playSteps (*a, s, 3), (std::vector<int> { c4, e4, c4 }));
    // The third step is back on c4, so this is the channel of the merged key: 5, which was pressed
    // after 1.
    EXPECT_EQ (a->outputs[0].channel, 5);
}

TEST (Arpeggiator, HoldSustainAndSilencing)
{
    const auto s = settingsFor (arpeggiatorDirection::up, arpeggiatorOrder::pitch);

    // Hold: releasing every key keeps the chord; the next press replaces it.
    auto held = heldChord ({ c4, e4 });
    held->applySettings (true, 0);
    release (*held, c4);
    release (*held, e4);
    EXPECT_EQ (playSteps (*held, s, 3), (std::vector<int> { c4, e4, c4 }));
    // No key is down any more, so this press begins a new chord instead of joining c4 and e4.
    press (*held, g4);
    EXPECT_EQ (playSteps (*held, s, 2), (std::vector<int> { g4, g4 }));
    // Turning Hold off drops the latched notes whose keys are up.
    release (*held, g4);
    held->applySettings (false, 0);
    EXPECT_EQ (held->heldCount, 0);
    EXPECT_EQ (playSteps (*held, s, 1), (std::vector<int> { -1 }));

    // Sustain keeps released notes until the pedal goes up, or controller 121.
    for (const int up : { 0, 121 })
    {
        SCOPED_TRACE (up);
        auto pedal = heldChord ({ c4, e4 });
        controlChange (*pedal, 64, 127);
        release (*pedal, c4);
        release (*pedal, e4);
        EXPECT_EQ (pedal->heldCount, 2);
        // Here 0 stands for the pedal going up, controller 64 at value 0, while 121 is sent as a
        // controller number of its own.
        controlChange (*pedal, up == 0 ? 64 : up, 0);
        EXPECT_EQ (pedal->heldCount, 0);
    }

    // Controllers 120 and 123 silence the outputs at once and empty the channel.
    for (const int silence : { 120, 123 })
    {
        SCOPED_TRACE (silence);
        auto a = heldChord ({ c4, e4 });
        playSteps (*a, s, 1);
        ASSERT_TRUE (a->outputs[0].gate);
        controlChange (*a, silence, 0);
        // No tick runs in between, so the gate has to drop while the message is handled.
        EXPECT_FALSE (a->outputs[0].gate);
        EXPECT_EQ (a->heldCount, 0);
    }
}

TEST (Arpeggiator, ChannelFilterAndReset)
{
    auto a = std::make_unique<ArpeggiatorState>();
    a->applySettings (false, 3);
    press (*a, c4, 1);
    EXPECT_EQ (a->heldCount, 0) << "another channel is ignored";
    press (*a, e4, 3);
    EXPECT_EQ (a->heldCount, 1);
    // A release on channel 3 would no longer match the new filter, so a note kept from before
    // could stay held.
    a->applySettings (false, 4);
    EXPECT_EQ (a->heldCount, 0) << "a new filter resets";
    EXPECT_EQ (a->channelFilter, 4);

    press (*a, g4, 4);
    a->reset();
    EXPECT_EQ (a->heldCount, 0);
    EXPECT_EQ (a->clock.step, -1);
    EXPECT_FALSE (a->outputs[0].gate);
    EXPECT_EQ (a->outputs[0].note, 60.0f);
}

TEST (Arpeggiator, VelocityEachOrLast)
{
    auto a = std::make_unique<ArpeggiatorState>();
    press (*a, c4, 1, 127);
    press (*a, e4, 1, 64);
    auto s = settingsFor (arpeggiatorDirection::up, arpeggiatorOrder::pitch);
    playSteps (*a, s, 1);
    // The first step plays c4 at its own velocity, 127 / 127 = 1, though e4 at 64 was pressed
    // last.
    EXPECT_FLOAT_EQ (a->outputs[0].velocity, 1.0f);
    s.velocityEach = false;
    playSteps (*a, s, 1);
    EXPECT_FLOAT_EQ (a->outputs[0].velocity, 64.0f / 127.0f);
}

TEST (Arpeggiator, ResetRestartsTheSequence)
{
    auto a = heldChord ({ c4, e4, g4 });
    const auto s = settingsFor (arpeggiatorDirection::up, arpeggiatorOrder::pitch);
    EXPECT_EQ (playSteps (*a, s, 2), (std::vector<int> { c4, e4 }));
    // RESET restarts the clock on the same sample and the sequence from its first note.
    arpeggiatorTick (*a, s, false, true, nullptr, 0.0);
    EXPECT_EQ (a->outputs[0].note, (float) c4);
    // The reset tick already used one sample of the first step, so playSteps reads the third tick
    // of a step here, where the gate is still open.
    EXPECT_EQ (playSteps (*a, s, 2), (std::vector<int> { c4, e4 }));
}

TEST (Arpeggiator, BarResetStartsEveryBarOnAWholeStep)
{
    struct Case
    {
        const char* what;
        double stepBeats;
        int barReset;
        bool restartsEveryBar;
    };
    // Five notes never divide a bar of 16 sixteenths or of 5 1/3 dotted eighths: only the reset brings the
    // first note back at each bar line.
    const Case cases[] = {
        { "1/16, one bar", 0.25, 1, true },
        { "1/8D, one bar", 0.75, 1, true },
        { "1/16, two bars", 0.25, 2, true },
        { "1/16, off", 0.25, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto a = heldChord ({ c4, e4, g4, 72, 76 });
        auto s = settingsFor (arpeggiatorDirection::up, arpeggiatorOrder::pitch);
        s.barReset = c.barReset;
        const double beatsPerSample = 0.001;
        // Bar reset n spans 2^(n-1) bars of four beats: 1 gives 4 beats and 2 gives 8. With the
        // reset off, 4 beats serve to find the bar lines.
        const auto periodBeats = 4.0 * (c.barReset > 0 ? 1 << (c.barReset - 1) : 1);
        int bars = 0, firstNotes = 0;
        // Starting at beat 0.5 and running for four periods crosses four lines, at beats 4, 8, 12
        // and 16 for one bar.
        for (int i = 0; i < (int) (4.0 * periodBeats / beatsPerSample); ++i)
        {
            const double beats = 0.5 + i * beatsPerSample;
            const auto p = clockPositionAt (beats, c.stepBeats, true, false);
            arpeggiatorTick (*a, s, false, false, &p, beats);
            // The 1e-9 keeps a beat that rounding left just below a bar line from being counted
            // one sample late.
            if (std::floor (beats / periodBeats + 1e-9)
                != std::floor ((beats - beatsPerSample) / periodBeats + 1e-9))
            {
                ++bars;
                firstNotes += a->outputs[0].note == (float) c4;
                // Without the reset a dotted eighth would be a third done at beat 4, with a phase
                // near 0.33.
                EXPECT_NEAR (a->clock.phase, 0.0, 1e-6) << "the bar starts on a whole step";
            }
        }
        EXPECT_EQ (bars, 4);
        // Sixteen steps per bar move a five-note sequence on by one note, so without the reset c4
        // cannot fall on four bar lines running.
        if (c.restartsEveryBar)
            EXPECT_EQ (firstNotes, 4);
        else
            EXPECT_LT (firstNotes, 4);
    }

    // Dotted eighths: just before the bar line the position is 5 1/3 steps, at it 6.
    auto a = heldChord ({ c4, e4 });
    auto s = settingsFor (arpeggiatorDirection::up, arpeggiatorOrder::pitch);
    s.barReset = 1;
    const auto before = clockPositionAt (3.999, 0.75, true, false);
    arpeggiatorTick (*a, s, false, false, &before, 3.999);
    EXPECT_EQ (a->clock.lastStepIndex, 5);
    const auto at = clockPositionAt (4.0, 0.75, true, false);
    arpeggiatorTick (*a, s, false, false, &at, 4.0);
    // The bar line cuts step 5 short after a third, and the new step still takes the next whole
    // index.
    EXPECT_EQ (a->clock.lastStepIndex, 6);
    EXPECT_EQ (a->outputs[0].note, (float) c4) << "the bar line restarts the arpeggio";
}
