/*
 * Runs sines, bursts and steady levels through the frequency shifter, the pitch shifter, the pitch
 * relay and the resonator, and checks pitch, delay, level, bypass and what their faces show.
 * EffectRig and AlignmentRig build common patches on top of ArmRig; other tests cable their own.
 * In each case settings and cables come first, then start(), then rendering by blocks through bus
 * or the harness, or sample by sample through step() when two module outputs must be compared at
 * the same moment. Spectral checks skip the beginning of a render, where latency and settling
 * would blur the peak.
 */
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "dsp/ClockRatios.h"
#include "dsp/QualityPitchShifter.h"
#include "engine/support/ArmRig.h"
#include "engine/support/SignalChecks.h"

#include <cmath>
#include <utility>
#include <vector>

namespace nodewharf
{
namespace
{
using test::ArmRig;

/** Gain in dB of `signal` over `reference` from sample `from` on. */
double gainDb (const std::vector<float>& signal, const std::vector<float>& reference, size_t from)
{
    // Both signals are measured from the same sample, so a start-up phase can be left out of both.
    // Twice the level gives 6.02 dB, equal levels give 0. The reference must not be silent over
    // that range.
    return 20.0 * std::log10 (test::rms (signal, from) / test::rms (reference, from));
}

/** The samples of `signal` from `from` on. */
std::vector<float> tail (const std::vector<float>& signal, size_t from)
{
    // The position must not be greater than the length of the signal; at exactly the length the
    // result is empty.
    return { signal.begin() + (long) from, signal.end() };
}

/** A module of kind `k` fed on L by a sine at `hz`, its L output on the main bus's left channel. */
struct EffectRig : ArmRig
{
    int32_t source = 0, effect = 0, output = 0;

    EffectRig (Kind k, float hz)
    {
        // An LFO running at audio rate serves as the sine source, so the input is one clean
        // partial at a known frequency.
        source = addLfo (hz);
        effect = patch.add (k);
        output = patch.add (kind::output);
        patch.connect (source, lfoModule::mix, effect, 0);
        patch.connect (effect, 0, output, outputModule::left);
    }

    // A reference into the patch, meant to be changed between construction and start().
    ParameterValues& values() { return patch.module (effect).values; }
};

TEST (PitchArms, ShiftersMoveASineWhereTheirSettingsSay)
{
    struct ShiftCase
    {
        const char* what;
        Kind kind;
        int parameter;
        float value;
        float mode;
        double expectedHz;
    };
    constexpr auto semitone = 1.0594630943592953;
    // The frequency shifter adds hertz: 1000 + 250 = 1250 and 1000 - 400 = 600. The pitch shifter
    // multiplies by 2^(semitones / 12): 7 up is about 1498.3 Hz, 5 down about 749.2 Hz. The three
    // pitch shifter cases use modes 0, 1 and 2 in turn.
    const ShiftCase cases[] = {
        { "frequency shifter up by its hertz", kind::frequencyShifter, frequencyShifterModule::shift, 250.0f,
          0.0f, 1250.0 },
        { "frequency shifter down by its hertz", kind::frequencyShifter, frequencyShifterModule::shift,
          -400.0f, 0.0f, 600.0 },
        { "Live pitch shifter a fifth up", kind::pitchShifter, pitchShifterModule::transpose, 7.0f, 0.0f,
          1000.0 * std::pow (semitone, 7.0) },
        { "Quality pitch shifter an octave up", kind::pitchShifter, pitchShifterModule::transpose, 12.0f,
          1.0f, 2000.0 },
        { "Balanced pitch shifter a fourth down", kind::pitchShifter, pitchShifterModule::transpose, -5.0f,
          2.0f, 1000.0 * std::pow (semitone, -5.0) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EffectRig rig (c.kind, 1000.0f);
        rig.values()[(size_t) c.parameter] = c.value;
        // The two kinds keep their mix at different indexes. Full mix takes the unshifted 1000 Hz
        // out of the output, where it could otherwise win as the spectral peak.
        if (c.kind == kind::pitchShifter)
        {
            rig.values()[pitchShifterModule::mode] = c.mode;
            rig.values()[pitchShifterModule::mix] = 1.0f;
        }
        else
            rig.values()[frequencyShifterModule::mix] = 1.0f;
        rig.start();
        // The first 9600 samples, 0.2 s, are dropped. That leaves 32768 samples, 2 to the 15th,
        // which matches the 15 passed to the peak search.
        const auto peak = test::spectralPeak (tail (rig.bus (0, 9600 + 32768), 9600), rig.rate, 15);
        EXPECT_NEAR (peak.hz, c.expectedHz, 1.0);
        EXPECT_GT (peak.amplitude, 0.3);
    }
}

TEST (PitchArms, ThePitchShiftersCvAndFineMoveItsPitch)
{
    // FINE at 1 with fine 50 cents is held at 100 cents: exactly one semitone up; TRANSPOSE 0.25 three more.
    EffectRig rig (kind::pitchShifter, 1000.0f);
    rig.values()[pitchShifterModule::fine] = 50.0f;
    rig.values()[pitchShifterModule::mix] = 1.0f;
    // An input of 1 on FINE would add to the knob's 50 cents and go past 100, where the sum is
    // held.
    rig.patch.connect (rig.addConstant (1.0f), signalMathModule::out, rig.effect, pitchShifterModule::fineCv);
    rig.patch.connect (rig.addConstant (0.25f), signalMathModule::out, rig.effect,
                       pitchShifterModule::transposeCv);
    rig.start();
    const auto peak = test::spectralPeak (tail (rig.bus (0, 9600 + 32768), 9600), rig.rate, 15);
    // One semitone from FINE and three from TRANSPOSE make four: 1000 * 2^(4 / 12), about 1259.9
    // Hz.
    EXPECT_NEAR (peak.hz, 1000.0 * std::pow (2.0, 4.0 / 12.0), 1.0);
}

/** A sine on two paths to the main bus: through a pitch shifter at transpose 0 and mix 0.5 to the left
    channel, straight to the right one. */
struct AlignmentRig : ArmRig
{
    int32_t source = 0, shifter = 0;

    AlignmentRig (float hz, float mode)
    {
        source = addLfo (hz);
        shifter = patch.add (kind::pitchShifter);
        const auto output = patch.add (kind::output);
        patch.module (shifter).values[pitchShifterModule::mode] = mode;
        // Half dry and half shifted, so a time offset between the two inside the module would show
        // as a loss of level on the left channel.
        patch.module (shifter).values[pitchShifterModule::mix] = 0.5f;
        patch.connect (source, lfoModule::mix, shifter, pitchShifterModule::left);
        patch.connect (shifter, pitchShifterModule::leftOut, output, outputModule::left);
        // The straight path has no latency of its own. It lines up with the shifted one only if
        // the engine delays it by the shifter's latency.
        patch.connect (source, lfoModule::mix, output, outputModule::right);
    }
};

TEST (PitchArms, TheShiftersLatencyIsReportedAndTheOtherPathsMeetIt)
{
    struct ModeCase
    {
        const char* what;
        float mode, nextMode;
    };
    // Across the rows each mode is once the starting mode and once the mode switched to while the
    // engine runs.
    const ModeCase cases[] = {
        { "Live, then Quality", 0.0f, 1.0f },
        { "Quality, then Balanced", 1.0f, 2.0f },
        { "Balanced, then Live", 2.0f, 0.0f },
    };
    // Two frequencies per row, because an offset of a whole number of periods is invisible to a
    // single sine. 310 Hz repeats every 154.8 samples and 1130 Hz every 42.5, so an offset that
    // hides at one shows at the other unless both periods fit it.
    for (const auto& c : cases)
        for (const float hz : { 310.0f, 1130.0f })
        {
            SCOPED_TRACE (c.what);
            SCOPED_TRACE (hz);
            AlignmentRig rig (hz, c.mode);
            rig.start();
            for (const auto mode : { c.mode, c.nextMode })
            {
                SCOPED_TRACE (mode);
                // The first pass uses the mode the rig was started with. The second changes it in
                // the patch, and apply() hands the change to the engine that is already running.
                if (mode != c.mode)
                {
                    rig.patch.module (rig.shifter).values[pitchShifterModule::mode] = mode;
                    rig.apply();
                }
                const auto latency = pitchShifterLatency (rig.rate, (int) mode);
                std::vector<float> left, right, sum;
                // At least three times 9600 samples plus the latency are rendered, and the
                // measurement starts after the latency and two times 9600. So at least 9600
                // samples remain after any change of mode has settled.
                for (int start = 0; start < 3 * 9600 + latency; start += 256)
                {
                    // Left and right are taken from the same block. Two separate bus calls would
                    // be two renders, and adding their samples would say nothing about alignment.
                    rig.harness.render (rig.engine, 256);
                    for (int i = 0; i < 256; ++i)
                    {
                        left.push_back (rig.harness.main.getSample (0, i));
                        right.push_back (rig.harness.main.getSample (1, i));
                        sum.push_back (left.back() + right.back());
                    }
                }
                EXPECT_EQ (rig.engine.getCurrentGraph()->compensation.latency, latency);
                const auto from = (size_t) (latency + 2 * 9600);
                EXPECT_NEAR (gainDb (left, right, from), 0.0, 0.3) << "no comb filter inside the shifter";
                // Two equal sines that coincide add up to twice the level, 6.02 dB. A shift of
                // half a period would cancel them instead.
                EXPECT_NEAR (gainDb (sum, right, from), 6.02, 0.3)
                    << "the straight path meets the shifted one";
            }
        }
}

TEST (PitchArms, PitchRelayEchoesAreEachTransposedOnceMore)
{
    // A 100 ms burst of 1 kHz (a sine through a VCA opened by a held note), echoed every 300 ms an octave up.
    ArmRig rig;
    const auto midi = rig.patch.add (kind::midi);
    const auto sine = rig.addLfo (1000.0f);
    const auto vca = rig.patch.add (kind::vca);
    const auto relay = rig.patch.add (kind::pitchRelay);
    const auto output = rig.patch.add (kind::output);
    rig.patch.connect (sine, lfoModule::mix, vca, vcaModule::left);
    // The gate opens the VCA while the note is held, which cuts the steady sine down to a burst
    // from sample 0 to sample 4800.
    rig.patch.connect (midi, midiInModule::gate, vca, vcaModule::cv);
    rig.patch.connect (vca, vcaModule::leftOut, relay, pitchRelayModule::left);
    rig.patch.connect (relay, pitchRelayModule::leftOut, output, outputModule::left);
    auto& v = rig.patch.module (relay).values;
    v[pitchRelayModule::time] = 0.3f;
    v[pitchRelayModule::transpose] = 12.0f;
    v[pitchRelayModule::fine] = 0.0f;
    v[pitchRelayModule::drift] = 0.0f;
    // Each repeat is fed back through the transposition, so echo n is n octaves up: 2, 4 and 8
    // kHz. A feedback of 0.7 keeps the third one loud enough to measure.
    v[pitchRelayModule::feedback] = 0.7f;
    v[pitchRelayModule::mix] = 1.0f;
    rig.start();
    const test::TimedMidi notes { { 0, juce::MidiMessage::noteOn (1, 60, 1.0f) },
                                  { 4800, juce::MidiMessage::noteOff (1, 60) } };
    const auto out = rig.bus (0, 48000, notes);

    // The burst ends at 4800 and the first echo is due at 14400, so this range lies in the gap.
    // With the mix at 1 the burst itself must not be heard either.
    EXPECT_LT (test::peakOf ({ out.begin() + 5000, out.begin() + 10000 }), 1e-6f) << "silence until the echo";
    for (const auto& [echo, hz] :
         { std::pair { 1, 2000.0 }, std::pair { 2, 4000.0 }, std::pair { 3, 8000.0 } })
    {
        SCOPED_TRACE (echo);
        // Echoes come every 0.3 * 48000 = 14400 samples. The extra 1200 skip the onset of the echo
        // and leave 3600 of its 4800 samples, more than the 2048, 2 to the 11th, that go with the
        // 11 passed below.
        const auto at = (size_t) (echo * 14400 + 1200);
        const auto peak = test::spectralPeak (tail (out, at), rig.rate, 11);
        EXPECT_NEAR (peak.hz, hz, 0.01 * hz);
        EXPECT_GT (peak.amplitude, 0.05);
    }
}

TEST (PitchArms, PitchRelayAtTransposeZeroIsAPureDelay)
{
    // A square's falling edge arrives the delay time later, free or synced to the tempo.
    for (const bool synced : { false, true })
    {
        SCOPED_TRACE (synced ? "synced" : "free");
        ArmRig rig;
        // A square of 1 Hz is high for its first half second, so its first falling edge comes at
        // about sample 24000, long after the start.
        const auto square = rig.addLfo (1.0f, 3.0f);
        const auto relay = rig.patch.add (kind::pitchRelay);
        auto& v = rig.patch.module (relay).values;
        v[pitchRelayModule::time] = 0.25f;
        v[pitchRelayModule::transpose] = 0.0f;
        v[pitchRelayModule::fine] = 0.0f;
        v[pitchRelayModule::drift] = 0.0f;
        // No feedback, so the edge comes back once and nothing later overlaps it.
        v[pitchRelayModule::feedback] = 0.0f;
        v[pitchRelayModule::mix] = 1.0f;
        v[pitchRelayModule::sync] = synced ? 1.0f : 0.0f;
        rig.patch.patch.bpm = 120.0f;
        rig.patch.connect (square, lfoModule::mix, relay, pitchRelayModule::left);
        rig.start();
        // At 120 beats per minute a beat is 0.5 s, and the division left at its default gives the
        // multiple of it. When free, the time is the 0.25 s set above, 12000 samples.
        const auto seconds =
            synced ? 0.5 * clockRatioForIndex (clockRatioIndex (v[pitchRelayModule::division], 0.0f, true))
                   : 0.25;

        std::vector<float> in, out;
        // Long enough for the input's edge at about 24000, the delay, and 2400 samples to spare.
        // Stepping one sample at a time gives both signals the same index.
        for (int i = 0; i < 24000 + (int) (seconds * rig.rate) + 2400; ++i)
        {
            rig.step();
            in.push_back (rig.value (square));
            out.push_back (rig.value (relay, pitchRelayModule::leftOut));
        }
        // Index of the first negative sample from a given position on, or -1 if there is none.
        const auto falls = [] (const std::vector<float>& signal, size_t from)
        {
            for (size_t i = from; i < signal.size(); ++i)
                if (signal[i] < 0.0f)
                    return (long) i;
            return -1L;
        };
        const auto inEdge = falls (in, 0);
        // Ends the test on -1, no edge found, and on 0, a square that starts low. The cast to
        // size_t below would turn -1 into a huge position.
        ASSERT_GT (inEdge, 0);
        // The search starts at the input's edge. If the output did not fall at all, the result of
        // -1 would put the difference far below the expected delay, so the check fails.
        EXPECT_NEAR ((double) (falls (out, (size_t) inEdge) - inEdge), seconds * rig.rate, 2.0);
    }
}
TEST (PitchArms, EveryResonatorBodyRingsOnAfterABurst)
{
    // A 2 ms burst of 1 kHz (a sine through a VCA opened by a short note) into each body at its defaults.
    for (int body = 0; body < 9; ++body)
    {
        SCOPED_TRACE (body);
        ArmRig rig;
        const auto midi = rig.patch.add (kind::midi);
        const auto sine = rig.addLfo (1000.0f);
        const auto vca = rig.patch.add (kind::vca);
        const auto resonator = rig.patch.add (kind::resonator);
        const auto output = rig.patch.add (kind::output);
        // The body is chosen by the value of the material knob, so the loop counter is passed to
        // it directly.
        rig.patch.module (resonator).values[resonatorModule::material] = (float) body;
        rig.patch.module (resonator).values[resonatorModule::mix] = 1.0f;
        rig.patch.connect (sine, lfoModule::mix, vca, vcaModule::left);
        rig.patch.connect (midi, midiInModule::gate, vca, vcaModule::cv);
        rig.patch.connect (vca, vcaModule::leftOut, resonator, resonatorModule::left);
        rig.patch.connect (resonator, resonatorModule::leftOut, output, outputModule::left);
        rig.start();
        // 96 samples at 48 kHz are the 2 ms of the burst.
        const test::TimedMidi notes { { 0, juce::MidiMessage::noteOn (1, 60, 1.0f) },
                                      { 96, juce::MidiMessage::noteOff (1, 60) } };
        const auto out = rig.bus (0, 9600, notes);
        // From 50 to 100 ms after the start, when the input has long been silent; what sounds here
        // is the body itself. With the mix at 1 the dry burst plays no part in the output.
        const std::vector<float> ringing (out.begin() + 2400, out.begin() + 4800);
        EXPECT_GT (test::rms (ringing), 1e-4) << "the body rings 50 ms after the burst";
        // A loose ceiling that catches a body whose ringing grows instead of dying away.
        EXPECT_LT (test::peakOf (out), 4.0f);
    }
}

TEST (PitchArms, ResonatorAtMixZeroPassesItsInputAtItsLevel)
{
    struct LevelCase
    {
        float levelDb, gain;
    };
    // The gain is 10^(dB / 20): -6 dB gives 0.501 and -24 dB gives 0.0631.
    const LevelCase cases[] = { { 0.0f, 1.0f }, { -6.0f, 0.5011872f }, { -24.0f, 0.06309573f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.levelDb);
        ArmRig rig;
        const auto sine = rig.addLfo (300.0f);
        const auto resonator = rig.patch.add (kind::resonator);
        rig.patch.module (resonator).values[resonatorModule::mix] = 0.0f;
        rig.patch.module (resonator).values[resonatorModule::level] = c.levelDb;
        rig.patch.connect (sine, lfoModule::mix, resonator, resonatorModule::left);
        rig.start();
        rig.run (2000);
        for (int i = 0; i < 64; ++i)
        {
            rig.step();
            // The right output is read although the cable goes to the left input, so this also
            // checks that the left signal stands in for a missing right one. Input and output are
            // compared within the same step, which leaves no room for a delay.
            EXPECT_NEAR (rig.value (resonator, resonatorModule::rightOut), c.gain * rig.value (sine), 1e-5f);
        }
    }
}

TEST (PitchArms, BypassedKindsPassBothChannels)
{
    for (const Kind k : { kind::resonator, kind::frequencyShifter, kind::pitchShifter, kind::pitchRelay })
    {
        SCOPED_TRACE (k);
        ArmRig rig;
        const auto effect = rig.patch.add (k);
        rig.patch.module (effect).bypassed = true;
        // The channels get different levels of opposite sign, so swapping or mixing them would
        // change the result. Ports 0 and 1 are left and right for all four kinds.
        rig.patch.connect (rig.addConstant (0.3f), signalMathModule::out, effect, 0);
        rig.patch.connect (rig.addConstant (-0.7f), signalMathModule::out, effect, 1);
        rig.start();
        rig.run (2);
        EXPECT_EQ (rig.value (effect, 0), 0.3f);
        EXPECT_EQ (rig.value (effect, 1), -0.7f);
        const auto& states = rig.state (effect).pitch;
        // Every kind is checked against all four pointers, so a state built for the wrong kind
        // would fail as well.
        EXPECT_TRUE (states.resonator == nullptr && states.frequencyShifter == nullptr
                     && states.pitchShifter == nullptr && states.pitchRelay == nullptr)
            << "no kernel state while bypassed";
    }
}
TEST (PitchArms, TheFacesShowTheEffectiveSettings)
{
    struct ShownCase
    {
        const char* what;
        Kind kind;
        std::vector<std::pair<int, float>> settings;
        int cvInput;
        float cv;
        bool readout; // a display scalar, else the display value of an input
        int index;
        float expected;
    };
    using namespace frequencyShifterModule;
    namespace shifter = pitchShifterModule;
    namespace relay = pitchRelayModule;
    namespace resonator = resonatorModule;
    // Each row sets knobs, feeds one CV input and names the shown value. In numbers: shift 100 +
    // 0.2 * 1000 = 300 Hz; transpose 3 + 12 * 1 = 15 semitones; pitch 3 + 50 / 100 = 3.5; formant
    // shift 2 + 12 * 0.5 = 8; relay time 0.5 * 2^1 = 1 s, while 3 * 2 = 6 s is held at 4. The
    // latency of 48 ms is 2304 samples at 48 kHz. Rows with empty settings leave the knobs at
    // their defaults and drive the input past the limit.
    const ShownCase cases[] = {
        { "shift with its CV in Hz",
          kind::frequencyShifter,
          { { shift, 100.0f } },
          shiftCv,
          0.2f,
          false,
          shiftShown,
          300.0f },
        { "and as the readout",
          kind::frequencyShifter,
          { { shift, 100.0f } },
          shiftCv,
          0.2f,
          true,
          shiftReadout,
          300.0f },
        { "regeneration held at 0.95", kind::frequencyShifter, {}, regenCv, 2.0f, false, regenShown, 0.95f },
        { "transpose with its CV",
          kind::pitchShifter,
          { { shifter::transpose, 3.0f } },
          shifter::transposeCv,
          1.0f,
          false,
          shifter::transposeShown,
          15.0f },
        { "the pitch with fine",
          kind::pitchShifter,
          { { shifter::transpose, 3.0f }, { shifter::fine, 50.0f } },
          shifter::transposeCv,
          0.0f,
          true,
          shifter::pitchReadout,
          3.5f },
        { "Quality's latency in ms",
          kind::pitchShifter,
          { { shifter::mode, 1.0f } },
          shifter::mixCv,
          0.0f,
          true,
          shifter::latencyReadout,
          48.0f },
        { "formants off: no shift in use",
          kind::pitchShifter,
          { { shifter::formantShift, 2.0f } },
          shifter::shiftCv,
          0.5f,
          false,
          shifter::formantShiftShown,
          0.0f },
        { "formants tracked: the shift with its CV",
          kind::pitchShifter,
          { { shifter::formantMode, 1.0f }, { shifter::formantShift, 2.0f } },
          shifter::shiftCv,
          0.5f,
          false,
          shifter::formantShiftShown,
          8.0f },
        { "relay time doubled by TIME",
          kind::pitchRelay,
          { { relay::time, 0.5f } },
          relay::timeCv,
          1.0f,
          true,
          relay::timeReadout,
          1.0f },
        { "relay time held at 4 s",
          kind::pitchRelay,
          { { relay::time, 3.0f } },
          relay::timeCv,
          1.0f,
          false,
          relay::timeShown,
          4.0f },
        { "relay regeneration held at 0.95",
          kind::pitchRelay,
          {},
          relay::regenCv,
          1.0f,
          true,
          relay::regenReadout,
          0.95f },
        { "resonator size with its CV",
          kind::resonator,
          { { resonator::size, 0.5f } },
          resonator::sizeCv,
          0.25f,
          false,
          resonator::sizeShown,
          0.75f },
        { "resonator density held at 1",
          kind::resonator,
          {},
          resonator::densityCv,
          2.0f,
          true,
          resonator::densityReadout,
          1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto effect = rig.patch.add (c.kind);
        for (const auto& [parameter, value] : c.settings)
            rig.patch.module (effect).values[(size_t) parameter] = value;
        rig.patch.connect (rig.addLfo (200.0f), lfoModule::mix, effect, 0);
        // The CV cable is made even when the value is 0, so those rows also show that an input of
        // 0 adds nothing.
        rig.patch.connect (rig.addConstant (c.cv), signalMathModule::out, effect, c.cvInput);
        auto& exchange = rig.harness.withExchange();
        rig.start();
        rig.harness.render (rig.engine, 16);
        // Slots belong to the modules of the started graph, so the index is looked up after
        // start().
        const auto& slot = exchange.slots[rig.entry (effect).slot];
        // Readouts and the shown values of inputs lie in two separate arrays, so an index has a
        // meaning only together with the readout flag.
        const auto shown =
            c.readout ? slot.displayScalars[c.index].load() : slot.displayValues[(size_t) c.index].load();
        EXPECT_NEAR (shown, c.expected, 1e-5f);
    }
}

TEST (PitchArms, ThePitchShiftersMixAndFormantRules)
{
    // At mix 0 a spectral mode plays its input exactly its latency late.
    {
        EffectRig rig (kind::pitchShifter, 700.0f);
        rig.values()[pitchShifterModule::mode] = 2.0f;
        // A transposition that must not be heard: at mix 0 it may change nothing in the comparison
        // below.
        rig.values()[pitchShifterModule::transpose] = 7.0f;
        rig.values()[pitchShifterModule::mix] = 0.0f;
        rig.start();
        const auto latency = (size_t) pitchShifterLatency (rig.rate, 2);
        std::vector<float> in, out;
        for (size_t i = 0; i < latency + 600; ++i)
        {
            rig.step();
            in.push_back (rig.value (rig.source));
            out.push_back (rig.value (rig.effect, pitchShifterModule::leftOut));
        }
        // The comparison starts at the latency, since i - latency would wrap below 0 before it,
        // and covers 600 samples. It is exact because the dry path should copy samples, not
        // process them. The assertion stops at the first difference instead of reporting hundreds.
        for (size_t i = latency; i < out.size(); ++i)
            ASSERT_EQ (out[i], in[i - latency]) << i;
    }
    // With formants off neither the formant shift nor its CV changes anything.
    std::vector<float> renders[2];
    // The first pass is the reference; the second adds the formant shift and a CV on it. Each has
    // a rig of its own, so neither starts with state left by the other.
    for (int shifted = 0; shifted < 2; ++shifted)
    {
        EffectRig rig (kind::pitchShifter, 700.0f);
        rig.values()[pitchShifterModule::transpose] = 5.0f;
        if (shifted == 1)
        {
            rig.values()[pitchShifterModule::formantShift] = 7.0f;
            rig.patch.connect (rig.addConstant (0.5f), signalMathModule::out, rig.effect,
                               pitchShifterModule::shiftCv);
        }
        rig.start();
        renders[shifted] = rig.bus (0, 4096);
    }
    // Compares all 4096 samples for exact equality, so even a tiny influence of the formant
    // settings fails.
    EXPECT_EQ (renders[0], renders[1]);
}
TEST (PitchArms, TheShiftersSpectrumShowsTheirInputsAndOutputs)
{
    for (const Kind k : { kind::frequencyShifter, kind::pitchShifter })
    {
        SCOPED_TRACE (k);
        EffectRig rig (k, 700.0f);
        // A constant on the right input keeps the two channels apart, so a ring filled from the
        // wrong channel would be noticed.
        rig.patch.connect (rig.addConstant (-0.25f), signalMathModule::out, rig.effect, 1);
        rig.values()[0] = 7.0f; // a shift in Hz, or a transposition
        auto& exchange = rig.harness.withExchange();
        rig.start();
        rig.harness.render (rig.engine, 64);
        const auto& rings = exchange.scopeInputs[rig.entry (rig.effect).slot];
        // The order matches the rings: left and right input, then left and right output. These are
        // the values of the last sample rendered, which is why they are compared with sample 63 of
        // a block of 64.
        const float expected[] = { rig.value (rig.source), -0.25f, rig.value (rig.effect, 0),
                                   rig.value (rig.effect, 1) };
        for (size_t r = 0; r < 4; ++r)
        {
            SCOPED_TRACE (r);
            // The count is asserted first, because sample 63 holds the end of the block only if
            // all 64 were published.
            ASSERT_EQ (rings[r].publishedCount.load(), 64);
            EXPECT_EQ (rings[r].samples[63].load(), expected[r]);
        }
    }
}
TEST (PitchArms, ANewNoteStartsThePitchShifterAfresh)
{
    // Two voices of a polyphonic Quality shifter at mix 0 play their oscillators their latency late. Three notes in a
    // row: the third plays on a voice that played before, which starts with a silent dry path, so nothing
    // of the old note comes out.
    ArmRig rig;
    const auto midi = rig.patch.add (kind::midi);
    const auto oscillator = rig.patch.add (kind::oscillator);
    const auto shifter = rig.patch.add (kind::pitchShifter);
    rig.patch.module (shifter).values[pitchShifterModule::mode] = 1.0f;
    rig.patch.module (shifter).values[pitchShifterModule::mix] = 0.0f;
    rig.patch.connect (midi, midiInModule::note, oscillator, oscillatorModule::pitch);
    rig.patch.connect (oscillator, 0, shifter, pitchShifterModule::left);
    rig.patch.module (shifter).voiceMode = 2; // polyphonic, as an effect is not by itself
    rig.patch.patch.voices = 2;
    rig.start();
    const auto latency = pitchShifterLatency (rig.rate, 1);
    test::TimedMidi notes;
    // Notes 60, 62 and 64 start at 0, 9600 and 19200 and are held for 4800 samples each. With two
    // voices the third note has to reuse one of them.
    for (int n = 0; n < 3; ++n)
    {
        notes.push_back ({ 9600 * n, juce::MidiMessage::noteOn (1, 60 + 2 * n, 1.0f) });
        notes.push_back ({ 9600 * n + 4800, juce::MidiMessage::noteOff (1, 60 + 2 * n) });
    }
    std::vector<float> voices[2];
    // Runs until 2400 samples after the third note has come through the latency.
    for (int i = 0; i < 19200 + latency + 2400; ++i)
    {
        // One sample is rendered per step, so the buffer is emptied each time and an event sits at
        // position 0. Left in place, a note would be played again at every step.
        rig.harness.midiIn.clear();
        for (const auto& [at, message] : notes)
            if (at == i)
                rig.harness.midiIn.addEvent (message, 0);
        rig.step();
        // The voices are recorded separately, since in a mix the old note of one voice could not
        // be told from the new note of the other.
        for (int v = 0; v < 2; ++v)
            voices[v].push_back (rig.value (shifter, pitchShifterModule::leftOut, v));
    }
    // The voice that takes the third note is the one whose shifter was silent then.
    const auto quiet = [&] (const std::vector<float>& out) {
        return test::peakOf ({ out.begin() + 19200, out.begin() + 19200 + latency });
    };
    // Which voice takes the third note is not assumed. The quieter one is picked and then held to
    // exact silence, so if both voices let old sound through, the check fails.
    const auto& third = quiet (voices[0]) <= quiet (voices[1]) ? voices[0] : voices[1];
    // The first note is expected on voice 0, from the end of the latency until its note-off at
    // 4800.
    EXPECT_GT (test::rms ({ voices[0].begin() + latency, voices[0].begin() + 4800 }), 0.05)
        << "the first note";
    EXPECT_EQ (quiet (third), 0.0f) << "nothing of the old note";
    EXPECT_GT (test::rms (third, (size_t) (19200 + latency)), 0.05) << "the third note";
}
TEST (PitchArms, ThePitchRelaysHistoriesShowItsInputAndItsEchoes)
{
    // A steady 0.5 on both channels: the input history reads 0.5 at once, the wet one only once the first
    // repeat has come round.
    ArmRig rig;
    const auto relay = rig.patch.add (kind::pitchRelay);
    auto& v = rig.patch.module (relay).values;
    // 0.05 s is 2400 samples. The first render of 960 ends before the repeat arrives; the second
    // brings the total to 5760, well after it.
    v[pitchRelayModule::time] = 0.05f;
    v[pitchRelayModule::transpose] = 0.0f;
    // Without feedback the wet signal is a single repeat at 0.5. With feedback the steady level
    // would build up on itself and go past it.
    v[pitchRelayModule::feedback] = 0.0f;
    rig.patch.connect (rig.addConstant (0.5f), signalMathModule::out, relay, pitchRelayModule::left);
    auto& exchange = rig.harness.withExchange();
    rig.start();
    const auto& slot = [&]() -> const DisplaySlot& { return exchange.slots[rig.entry (relay).slot]; };
    rig.harness.render (rig.engine, 960);
    EXPECT_NEAR (slot().historyA[47].load(), 0.5f, 1e-6f);
    EXPECT_EQ (slot().historyB[47].load(), 0.0f) << "nothing has come back after 20 ms";
    rig.harness.render (rig.engine, 4800);
    EXPECT_NEAR (slot().historyB[47].load(), 0.5f, 1e-3f) << "the repeat of a steady level";
}
} // namespace
} // namespace nodewharf
