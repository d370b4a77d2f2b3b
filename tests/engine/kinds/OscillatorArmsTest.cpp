/*
 * Plays single sound sources into an output module and measures what arrives on the main bus:
 * pitch from zero crossings or a spectral peak, level, duty cycle and the brightness of noise. A
 * test builds a TestPatch, sets knobs, cables the source with addOutputFrom, hands the patch to
 * the rig with prepare and renders with bus, which returns the samples of one channel. Knobs and
 * cables have to be in place before prepare. Where a held note steers pitch, width or level, a
 * short block with the note-on is rendered first and discarded, so the measured block has the note
 * down from its first sample.
 */
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
// MIDI note 60 in equal temperament with A4 at 440 Hz: 440 * 2^(-9/12).
constexpr double middleC = 261.6255653;

/** An output module at 0 dB whose left and right inputs take output `port` of module `source`. */
int32_t addOutputFrom (test::TestPatch& patch, int32_t source, int port, int rightPort = -1)
{
    const auto output = patch.add (kind::output);
    // At 0 dB the output adds no gain of its own, so the levels expected below, such as 0.4, are
    // those of the source.
    patch.module (output).values[outputModule::level] = 0.0f;
    patch.connect (source, port, output, outputModule::left);
    // Port 0 is a real port, so a negative rightPort stands for "the same as left". The complex
    // oscillator test passes 1 and 4 to put two different outputs on the two channels.
    patch.connect (source, rightPort < 0 ? port : rightPort, output, outputModule::right);
    return output;
}

/** Fraction of the samples above 0. */
double dutyCycle (const std::vector<float>& signal)
{
    // A sample of exactly 0 counts as low. The signal must not be empty, or the division below is
    // 0 by 0.
    const auto high = std::count_if (signal.begin(), signal.end(), [] (float v) { return v > 0.0f; });
    return (double) high / (double) signal.size();
}

/** RMS of the first difference over RMS of the signal: about sqrt 2 for white noise, less the darker. */
double brightness (const std::vector<float>& signal)
{
    // Both sums start at sample 1, since sample 0 has no predecessor. For independent samples the
    // squared difference averages twice the squared level, hence sqrt 2. A silent signal gives 0 /
    // 0, a NaN, which fails both comparisons in the noise test instead of passing as very dark.
    double level = 0.0, change = 0.0;
    for (size_t n = 1; n < signal.size(); ++n)
    {
        level += (double) signal[n] * signal[n];
        change += (double) (signal[n] - signal[n - 1]) * (signal[n] - signal[n - 1]);
    }
    return std::sqrt (change / level);
}

class OscillatorArmsTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each TEST_F, so tests do not share a rig. The cases
    // looped over inside one test do, and each loads its own patch with prepare.
    test::ArmRig rig;
};

TEST_F (OscillatorArmsTest, AnUnpatchedOscillatorPlaysMiddleCAtFourTenths)
{
    struct WaveCase
    {
        const char* what;
        float wave;
    };
    const WaveCase cases[] = { { "sine", 0.0f }, { "triangle", 1.0f }, { "saw", 2.0f }, { "square", 3.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto osc = patch.add (kind::oscillator);
        patch.module (osc).values[oscillatorModule::wave] = c.wave;
        addOutputFrom (patch, osc, 0);
        rig.prepare (patch.patch);
        const auto left = rig.bus (0, 1 << 16);

        EXPECT_NEAR (test::crossingFrequency (left, rig.rate), middleC, 0.05);
        EXPECT_NEAR (test::peakOf (left), 0.4f, 0.02f);
        // Only for the sine is the fundamental as high as the peak. A square of peak 0.4 has a
        // fundamental of 0.4 * 4 / pi, about 0.51, and a saw one of 0.4 * 2 / pi, about 0.25, so
        // the spectral amplitude is not compared for the other shapes.
        if (c.wave == 0.0f)
        {
            const auto peak = test::spectralPeak (left, rig.rate);
            EXPECT_NEAR (peak.hz, middleC, 0.05);
            EXPECT_NEAR (peak.amplitude, 0.4, 0.002);
        }
    }
}

TEST_F (OscillatorArmsTest, PitchFollowsItsInputsTuneAndFineWithinItsLimits)
{
    struct PitchCase
    {
        const char* what;
        int key;
        float tune, fine;
        bool velocityToFm;
        double expectHz;
    };
    // Key 57 is 220 Hz, which 12 semitones of Tune or an FM input of 1 double to 440. Fine counts
    // in cents: 50 give 440 * 2^(0.5 / 12), about 452.9 Hz. In the last case key 127 is 12544 Hz
    // and Tune alone takes it to about 50 kHz, far past the limit of 0.45 * 48000 = 21600 Hz.
    const PitchCase cases[] = {
        { "a played A4", 69, 0.0f, 0.0f, false, 440.0 },
        { "an octave of Tune", 57, 12.0f, 0.0f, false, 440.0 },
        { "half a semitone of Fine", 69, 0.0f, 50.0f, false, 440.0 * std::exp2 (0.5 / 12.0) },
        { "FM at 1 adds an octave", 57, 0.0f, 0.0f, true, 440.0 },
        { "a note far above the range plays at 0.45 of the rate", 127, 24.0f, 0.0f, false, 0.45 * 48000.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto midi = patch.add (kind::midi);
        patch.module (midi).values[midiInModule::octave] = c.key == 127 ? 24.0f : 0.0f;
        const auto osc = patch.add (kind::oscillator);
        auto& values = patch.module (osc).values;
        values[oscillatorModule::wave] = 0.0f;
        values[oscillatorModule::tune] = c.tune;
        values[oscillatorModule::fine] = c.fine;
        patch.connect (midi, midiInModule::note, osc, oscillatorModule::pitch);
        if (c.velocityToFm)
            patch.connect (midi, midiInModule::velocity, osc, oscillatorModule::fm);
        addOutputFrom (patch, osc, 0);
        rig.prepare (patch.patch);

        // The note is played at velocity 127 because the FM case needs its VEL output at exactly
        // 1. This block is thrown away; the next call measures the held note.
        rig.bus (0, 256, { { 0, juce::MidiMessage::noteOn (1, c.key, (juce::uint8) 127) } });
        const auto peak = test::spectralPeak (rig.bus (0, 1 << 16), rig.rate);
        EXPECT_NEAR (peak.hz, c.expectHz, 0.05);
        EXPECT_NEAR (peak.amplitude, 0.4, 0.005);
    }
}

TEST_F (OscillatorArmsTest, PulseWidthFollowsWidthAndPwmWithinItsLimits)
{
    struct WidthCase
    {
        const char* what;
        float width, pwm;
        bool velocityToPwm;
        double expectDuty;
    };
    // The duty is width + 0.45 * depth * PWM input, held at 0.95. With velocity 127 as an input of
    // 1: 0.3 + 0.45 = 0.75, and 0.9 + 0.45 = 1.35 is cut to 0.95. The first case has full depth
    // but no cable, so depth by itself must add nothing.
    const WidthCase cases[] = {
        { "the Width knob alone", 0.3f, 1.0f, false, 0.3 },
        { "PWM adds 0.45 at full depth", 0.3f, 1.0f, true, 0.75 },
        { "held at 0.95 above", 0.9f, 1.0f, true, 0.95 },
        { "PWM at no depth changes nothing", 0.4f, 0.0f, true, 0.4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto midi = patch.add (kind::midi);
        const auto osc = patch.add (kind::oscillator);
        auto& values = patch.module (osc).values;
        values[oscillatorModule::wave] = 3.0f;
        values[oscillatorModule::width] = c.width;
        values[oscillatorModule::pwmDepth] = c.pwm;
        if (c.velocityToPwm)
            patch.connect (midi, midiInModule::velocity, osc, oscillatorModule::pwm);
        addOutputFrom (patch, osc, 0);
        rig.prepare (patch.patch);

        rig.bus (0, 256, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127) } });
        // One second holds about 262 cycles, so the unfinished cycle at the end shifts the
        // measured duty by less than 0.004, well inside the tolerance of 0.01.
        EXPECT_NEAR (dutyCycle (rig.bus (0, 48000)), c.expectDuty, 0.01);
    }
}

TEST_F (OscillatorArmsTest, HardSyncRestartsThePhaseOnItsRisingEdgeOnly)
{
    test::TestPatch patch;
    const auto midi = patch.add (kind::midi);
    const auto osc = patch.add (kind::oscillator);
    patch.module (osc).values[oscillatorModule::wave] = 0.0f;
    patch.connect (midi, midiInModule::gate, osc, oscillatorModule::sync); // GATE into SYNC
    addOutputFrom (patch, osc, 0);
    rig.prepare (patch.patch);

    constexpr int attack = 1000;
    const auto left = rig.bus (0, 4000, { { attack, juce::MidiMessage::noteOn (1, 60, 0.8f) } }, 64);
    // The oscillator starts at phase 0, so sample n can be predicted exactly. The same curve,
    // moved to start at the note, predicts the signal after the restart.
    const auto sine = [this] (int n) { return 0.4 * std::sin (2.0 * M_PI * middleC * n / rig.rate); };
    double beforeError = 0.0, afterError = 0.0;
    // At sample 1000 the free-running sine is 5.45 cycles in, almost half a cycle away from a
    // restarted one. A missed restart would therefore show as an error of nearly 0.8 in the second
    // loop, and an extra restart would leave the predicted curve in either loop.
    for (int n = 0; n < attack; ++n)
        beforeError = std::max (beforeError, std::abs (left[(size_t) n] - sine (n)));
    for (int n = attack; n < (int) left.size(); ++n)
        afterError = std::max (afterError, std::abs (left[(size_t) n] - sine (n - attack)));
    EXPECT_LT (beforeError, 2e-3) << "a gate of exactly 0 is low: no reset before the note";
    EXPECT_LT (afterError, 2e-3) << "one restart at the gate's edge, none while it stays high";
}

TEST_F (OscillatorArmsTest, ASimpleOscillatorComputesOnlyTheShapesItIsAskedFor)
{
    test::TestPatch patch;
    const auto osc = patch.add (kind::simpleOscillator);
    addOutputFrom (patch, osc, 2); // SAW
    rig.prepare (patch.patch);

    const auto saw = rig.bus (0, 1 << 14);
    EXPECT_NEAR (test::crossingFrequency (saw, rig.rate), middleC, 0.1);
    EXPECT_NEAR (test::peakOf (saw), 0.4f, 0.02f);
    // The pointer is used again after the later bus calls. That works because no prepare comes
    // between them to load another patch.
    const auto* record = test::findEntry (rig.engine.getCurrentGraph(), osc);
    // Exact comparison with 0 is meant: a shape that is computed at all would leave some other
    // value here, while one that is skipped keeps its initial 0.
    for (const int unread : { 0, 1, 3 })
    {
        SCOPED_TRACE (unread);
        EXPECT_EQ (record->outputValue[(size_t) unread], 0.0f) << "no cable and no face: never computed";
    }

    // A shown face publishes on the block's last sample, which computes every shape.
    auto& exchange = rig.harness.withExchange();
    exchange.displayEnabled.store (true);
    rig.bus (0, 256);
    rig.bus (0, 256);
    for (const int shape : { 0, 1, 3 })
    {
        SCOPED_TRACE (shape);
        EXPECT_NE (record->outputValue[(size_t) shape], 0.0f);
        EXPECT_LE (std::abs (record->outputValue[(size_t) shape]), 0.41f);
    }
}

TEST_F (OscillatorArmsTest, NoiseColoursAndLevel)
{
    struct ColourCase
    {
        const char* what;
        float colour;
        double brightLow, brightHigh;
    };
    // The knob is rounded to the nearest colour with halves going up, so 0.5 and 1.5 sit right on
    // the switching points. The three brightness ranges do not overlap, so a wrong colour cannot
    // pass as its neighbour; white is expected near 1.41.
    const ColourCase cases[] = {
        { "white", 0.0f, 1.3, 1.5 },
        { "0.5 selects pink", 0.5f, 0.3, 0.9 },
        { "1.5 selects brown", 1.5f, 0.0, 0.15 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto noise = patch.add (kind::noise);
        patch.module (noise).values[noiseModule::colour] = c.colour;
        patch.module (noise).values[noiseModule::level] = 0.5f;
        addOutputFrom (patch, noise, 0);
        rig.prepare (patch.patch);

        const auto signal = rig.bus (0, 48000);
        const auto b = brightness (signal);
        EXPECT_GT (b, c.brightLow);
        EXPECT_LT (b, c.brightHigh);
        EXPECT_GT (test::peakOf (signal), 0.05f);
        EXPECT_LE (test::peakOf (signal), 0.5f) << "never above its level";
    }
}

TEST_F (OscillatorArmsTest, NoiseFollowsItsLevelInputWithinZeroToOne)
{
    struct LevelCase
    {
        const char* what;
        // Used as the velocity of a note 60, not as a note number.
        int key;
        float expectPeakBelow;
    };
    // MIDI In's VEL feeds LEVEL: velocity 127 is 1, velocity 32 about a quarter.
    const LevelCase cases[] = { { "full velocity keeps the knob's level", 127, 0.5f },
                                { "a soft note a quarter of it", 32, 0.13f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto midi = patch.add (kind::midi);
        const auto noise = patch.add (kind::noise);
        patch.module (noise).values[noiseModule::level] = 0.5f;
        patch.connect (midi, midiInModule::velocity, noise, noiseModule::levelCv);
        addOutputFrom (patch, noise, 0);
        rig.prepare (patch.patch);
        rig.bus (0, 512, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) c.key) } });
        const auto signal = rig.bus (0, 48000);
        EXPECT_LE (test::peakOf (signal), c.expectPeakBelow);
        // The knob's 0.5 is multiplied by velocity / 127. Velocity 32 gives 0.5 * 0.252 = 0.126,
        // just under the bound of 0.13; the floor of 0.8 times the bound, 0.104, shows that the
        // input scales the noise and does not mute it.
        EXPECT_GT (test::peakOf (signal), c.expectPeakBelow * 0.8f);
    }
}

TEST_F (OscillatorArmsTest, AnUnpatchedComplexOscillatorPlaysItsCarrierAndModulator)
{
    test::TestPatch patch;
    const auto osc = patch.add (kind::complexOscillator);
    addOutputFrom (patch, osc, 1, 4); // SIN left, CV MOD right
    rig.prepare (patch.patch);

    const auto sine = rig.bus (0, 1 << 16);
    const auto peak = test::spectralPeak (sine, rig.rate);
    EXPECT_NEAR (peak.hz, middleC, 0.05);
    EXPECT_NEAR (peak.amplitude, 0.4, 0.002);

    // Each bus call returns one channel of a new render, so the patch is loaded again before the
    // right channel is measured.
    rig.prepare (patch.patch);
    const auto mod = rig.bus (1, 1 << 16);
    EXPECT_NEAR (test::peakOf (mod), 1.0f, 0.01f) << "CV MOD spans -1..1";
    EXPECT_NEAR (test::crossingFrequency (mod, rig.rate), middleC / 2.0, 0.05) << "Mod Tune -12";

    // OUT, folded by the modulator an octave below, has its partials on that octave's harmonics only.
    test::TestPatch alone;
    const auto single = alone.add (kind::complexOscillator);
    addOutputFrom (alone, single, 0);
    rig.prepare (alone.patch);
    const auto out = rig.bus (0, 1 << 16);
    EXPECT_GT (test::amplitudeAt (out, out.size(), middleC, rig.rate), 0.03);
    // The harmonics of the modulator's 130.8 Hz lie at 130.8, 261.6, 392.4 Hz and so on. 200 Hz
    // falls between the first two, so energy there would mean a partial off the series.
    EXPECT_LT (test::amplitudeAt (out, out.size(), 200.0, rig.rate), 0.002);
    EXPECT_LE (test::peakOf (out), 0.8f);
}

TEST_F (OscillatorArmsTest, AnUnpatchedWavetableOscillatorPlaysMiddleC)
{
    test::TestPatch patch;
    const auto osc = patch.add (kind::wavetableOscillator);
    addOutputFrom (patch, osc, 0);
    rig.prepare (patch.patch);

    const auto left = rig.bus (0, 1 << 16);
    const auto peak = test::spectralPeak (left, rig.rate);
    EXPECT_NEAR (peak.hz, middleC, 0.05);
    // The fundamental gets a floor instead of an exact amplitude, and the peak check below bounds
    // the level from above.
    EXPECT_GT (peak.amplitude, 0.2);
    EXPECT_LE (test::peakOf (left), 0.41f);
}

TEST_F (OscillatorArmsTest, BypassedSourcesAreSilent)
{
    for (const Kind k : { kind::oscillator, kind::simpleOscillator, kind::noise, kind::complexOscillator,
                          kind::wavetableOscillator })
    {
        SCOPED_TRACE (k);
        test::TestPatch patch;
        const auto source = patch.add (k);
        patch.module (source).bypassed = true;
        addOutputFrom (patch, source, 0);
        rig.prepare (patch.patch);
        // Bypass must give exact zeros, not just a low level, so no tolerance is allowed.
        EXPECT_EQ (test::peakOf (rig.bus (0, 2048)), 0.0f);
    }
}
} // namespace
} // namespace nodewharf
