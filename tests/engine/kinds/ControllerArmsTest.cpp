/*
 * Runs controller modules (pads, gate buttons, bounce pad, tilt, motion and MIDI Out) inside small
 * patches and checks their outputs sample by sample. A rig builds the patch, the test sets
 * parameters in it, and start() brings it to the engine; later edits need apply() before they are
 * heard. Presses and puck gestures skip the patch and are posted straight to the engine, which
 * answers whether the module took them. Outputs are read after each step or after a run, and
 * pulses are measured by counting samples above 0.5.
 */
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "dsp/GateButtonPulse.h"
#include "engine/support/ArmRig.h"

#include <cmath>
#include <functional>
#include <optional>

namespace nodewharf
{
namespace
{
using test::ArmRig;
using test::TimedMidi;

/** 5 ms at the rigs' 48 kHz: the pads', buttons' and bounce pad's pulses. */
constexpr int pulseSamples = 240;

/** How often `values` rises above 0.5, and for how many of its samples it stays there. */
struct PulseCount
{
    int rises = 0, high = 0;
};

// Counts a signal that is high at its first sample as a rise, since the state before it is taken
// as low. The values 0, 1, 1, 0, 1 give 2 rises and 3 high samples. Pulses that touch merge into
// one rise, so the rise count also shows whether there was a gap between them.
PulseCount countPulses (const std::vector<float>& values)
{
    PulseCount count;
    bool was = false;
    for (const auto v : values)
    {
        const bool on = v > 0.5f;
        count.rises += on && ! was ? 1 : 0;
        count.high += on ? 1 : 0;
        was = on;
    }
    return count;
}

/** One controller module alone in a patch. */
struct ControllerRig : ArmRig
{
    int32_t id = 0;

    explicit ControllerRig (Kind k) { id = patch.add (k); }

    // Refers to the value in the patch, not in the running engine: writing to it has no effect on
    // the output until start() or apply().
    float& parameter (int index) { return patch.module (id).values[(size_t) index]; }

    // Returns whether the engine accepted the press, which the bypass test relies on. The press
    // shows at the outputs from the next step.
    bool press (int pad, bool pressed = true) { return engine.setPadGate (id, pad, pressed, std::nullopt); }
};

TEST (ControllerArms, APadPressPlaysItsNoteWithAPulseAndHoldsTheGateUntilItsRelease)
{
    struct PadsCase
    {
        Kind k;
        int padCount;
    };
    for (const auto& c :
         { PadsCase { kind::pads, 16 }, PadsCase { kind::pads4, 4 }, PadsCase { kind::pads8, 8 } })
    {
        SCOPED_TRACE (c.k);
        ControllerRig rig (c.k);
        // The highest pad is pressed, so a wrong pad count in the output layout would show, and
        // pad 0 serves as the one that must stay quiet.
        const auto last = c.padCount - 1;
        rig.parameter (padsLayout::noteParam (last)) = 69.0f;
        rig.start();
        rig.step();
        EXPECT_EQ (rig.value (rig.id, padsLayout::note), 60.0f) << "middle C before any press";
        EXPECT_EQ (rig.value (rig.id, padsLayout::gate), 0.0f);

        ASSERT_TRUE (rig.press (last));
        std::vector<float> note, gate, trigger, padTrigger, otherTrigger;
        // Longer than the 240-sample pulse, so the trigger is seen to fall while the gate, still
        // held, stays high for all 400.
        for (int i = 0; i < 400; ++i)
        {
            rig.step();
            note.push_back (rig.value (rig.id, padsLayout::note));
            gate.push_back (rig.value (rig.id, padsLayout::gate));
            trigger.push_back (rig.value (rig.id, padsLayout::trigger));
            padTrigger.push_back (rig.value (rig.id, padsLayout::padTriggerOutput (last, c.padCount)));
            otherTrigger.push_back (rig.value (rig.id, padsLayout::padTriggerOutput (0, c.padCount)));
        }
        EXPECT_EQ (note.front(), 69.0f) << "the pad's note from the first sample";
        EXPECT_EQ (rig.value (rig.id, padsLayout::padNoteOutput (last)), 69.0f);
        // A pad's own note output shows its note without a press; this is pad 0's default.
        EXPECT_EQ (rig.value (rig.id, padsLayout::padNoteOutput (0)), 36.0f);
        EXPECT_EQ (trigger.front(), 1.0f);
        EXPECT_EQ (countPulses (trigger).high, pulseSamples);
        EXPECT_EQ (countPulses (padTrigger).high, pulseSamples);
        EXPECT_EQ (countPulses (otherTrigger).high, 0);
        EXPECT_EQ (countPulses (gate).high, 400) << "held past its pulse";

        ASSERT_TRUE (rig.press (last, false));
        rig.step();
        EXPECT_EQ (rig.value (rig.id, padsLayout::gate), 0.0f);
        EXPECT_EQ (rig.value (rig.id, padsLayout::note), 69.0f) << "the last note stays";
    }
}

TEST (ControllerArms, APadWhoseNoteTheTuningLeavesOutGivesNoGateOrTrigger)
{
    // A just pentatonic scale on the white keys: C sharp has no frequency.
    ControllerRig rig (kind::pads4);
    // Keys 60, 62, 64, 67 and 69 take the scale's degrees 0 to 4, and an x in the map leaves a key
    // out. The map fixes key 69 at 440 Hz.
    rig.patch.patch.tuning.enabled = true;
    rig.patch.patch.tuning.sclText = "! pentatonic.scl\nJust pentatonic\n 5\n!\n9/8\n5/4\n3/2\n5/3\n2/1\n";
    rig.patch.patch.tuning.kbmText =
        "! map\n12\n0\n127\n60\n69\n440.0\n5\n0\nx\n1\nx\n2\nx\nx\n3\nx\n4\nx\nx\n";
    rig.parameter (padsLayout::noteParam (0)) = 61.0f;
    rig.parameter (padsLayout::noteParam (1)) = 60.0f;
    rig.start();
    rig.step();

    struct TuningCase
    {
        int pad;
        float gate;
    };
    for (const auto& c : { TuningCase { 0, 0.0f }, TuningCase { 1, 1.0f } })
    {
        SCOPED_TRACE (c.pad);
        // The engine takes the press even for the pad without a frequency; the silence shows only
        // at the outputs.
        ASSERT_TRUE (rig.press (c.pad));
        rig.step();
        EXPECT_EQ (rig.value (rig.id, padsLayout::gate), c.gate);
        EXPECT_EQ (rig.value (rig.id, padsLayout::trigger), c.gate);
        EXPECT_EQ (rig.value (rig.id, padsLayout::padTriggerOutput (c.pad, 4)), c.gate);
        ASSERT_TRUE (rig.press (c.pad, false));
        // Outlasts the 240-sample pulse, so nothing from one pad's press is still high when the
        // next pad is checked.
        rig.run (300);
    }
    // Pad 1 was pressed last and its note stays after the release. Key 69 is degree 4, a ratio of
    // 5/3, so key 60 sounds at 440 / (5/3) = 264 Hz. Against the usual 261.63 Hz that is about
    // 0.156 of a semitone up, so the output is near 60.156.
    EXPECT_NEAR (rig.value (rig.id, padsLayout::note), 60.0 + 12.0 * std::log2 (264.0 / 261.6255653), 1e-4)
        << "the mapped note as the scale tunes it";
}

TEST (ControllerArms, EachGateButtonModeShapesThePressesItIsGiven)
{
    /** A post before the sample `at`. */
    struct Post
    {
        int at;
        bool pressed;
    };
    struct ModeCase
    {
        const char* what;
        int mode;
        std::vector<Post> posts;
        // In the toggle row the button is on from sample 0 up to the second press at 300, hence
        // 300 high samples; its releases at 10 and 310 change nothing. In the momentary row the
        // release comes before sample 100, which leaves samples 0 to 99 high.
        PulseCount expected;
    };
    const ModeCase cases[] = {
        { "momentary: high while held",
          gateButtonMode::momentary,
          { { 0, true }, { 100, false } },
          { 1, 100 } },
        { "momentary: a click inside a sample still gives one",
          gateButtonMode::momentary,
          { { 0, true }, { 0, false } },
          { 1, 1 } },
        { "toggle: on at a press, off at the next",
          gateButtonMode::toggle,
          { { 0, true }, { 10, false }, { 300, true }, { 310, false } },
          { 1, 300 } },
        { "trigger: one pulse however long the press",
          gateButtonMode::trigger,
          { { 0, true } },
          { 1, pulseSamples } },
        { "trigger: three queued presses give three pulses",
          gateButtonMode::trigger,
          { { 0, true }, { 0, false }, { 0, true }, { 0, false }, { 0, true } },
          { 3, 3 * pulseSamples } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ControllerRig rig (kind::gateButtons);
        rig.parameter (gateButtonsModule::modeParam (1)) = (float) c.mode;
        rig.start();
        std::vector<float> gate, other;
        // Long enough for the three queued pulses, which take 720 samples plus the low gaps that
        // keep them apart as three rises.
        for (int i = 0; i < 800; ++i)
        {
            // Posts for the same sample go out in list order before the step, so several presses
            // and releases can queue up within one sample.
            for (const auto& post : c.posts)
                if (post.at == i)
                {
                    EXPECT_TRUE (rig.press (1, post.pressed));
                }
            rig.step();
            gate.push_back (rig.value (rig.id, gateButtonsModule::buttonOutput (1)));
            other.push_back (rig.value (rig.id, gateButtonsModule::buttonOutput (0)));
        }
        const auto counted = countPulses (gate);
        EXPECT_EQ (counted.rises, c.expected.rises);
        EXPECT_EQ (counted.high, c.expected.high);
        EXPECT_EQ (countPulses (other).high, 0) << "the other buttons stay low";
    }
}

TEST (ControllerArms, ChangingAButtonsModeResetsItAndOtherEditsKeepIt)
{
    ControllerRig rig (kind::gateButtons);
    rig.parameter (gateButtonsModule::modeParam (0)) = (float) gateButtonMode::toggle;
    rig.start();
    ASSERT_TRUE (rig.press (0));
    // In toggle mode the release does not switch the button off, so it stays on through the edits
    // that follow.
    ASSERT_TRUE (rig.press (0, false));
    rig.run (4);
    ASSERT_EQ (rig.value (rig.id, 0), 1.0f);

    rig.parameter (gateButtonsModule::modeParam (1)) = (float) gateButtonMode::trigger;
    rig.apply();
    rig.run (4);
    EXPECT_EQ (rig.value (rig.id, 0), 1.0f) << "another button's mode leaves it on";

    // The mode goes away and comes back with no sample run between the two edits. The button ends
    // in the mode it began with, so comparing modes at the next sample would miss the change; the
    // reset has to happen as each edit is applied.
    rig.parameter (gateButtonsModule::modeParam (0)) = (float) gateButtonMode::trigger;
    rig.apply();
    rig.parameter (gateButtonsModule::modeParam (0)) = (float) gateButtonMode::toggle;
    rig.apply();
    rig.run (4);
    EXPECT_EQ (rig.value (rig.id, 0), 0.0f) << "a new mode starts it afresh";
}

/** A bounce pad whose X FORCE is a steady `force` (none when 0). */
struct BouncePadRig : ControllerRig
{
    explicit BouncePadRig (float force = 0.0f)
        : ControllerRig (kind::bouncePad)
    {
        // With no force the input stays unpatched rather than fed with 0.
        if (force != 0.0f)
            patch.connect (addConstant (force), signalMathModule::out, id, bouncePadModule::xForce);
    }

    // Sends the module's current instance token along, which the engine checks before it takes the
    // gesture. The record gives the position x and y, then the speed along each, then 1 while the
    // puck is held or 0 when it is let go.
    bool throwPuck (BouncePadGesture::Record puck)
    {
        return engine.postBouncePadGesture (id, patch.module (id).instanceToken, puck);
    }
};

TEST (ControllerArms, AThrownPuckBouncesOffTheWallWithTheBouncesShareOfItsSpeed)
{
    using namespace bouncePadModule;
    BouncePadRig rig;
    // Without friction the speed changes only at the wall, so the slopes before and after it can
    // be compared with exact numbers.
    rig.parameter (friction) = 0.0f;
    rig.parameter (bounce) = 0.85f;
    rig.start();
    rig.step();
    EXPECT_EQ (rig.value (rig.id, xOut), 0.5f);
    EXPECT_EQ (rig.value (rig.id, yOut), 0.5f);

    // At 2 pad widths per second from 0.9 it meets the right wall after 0.05 s.
    ASSERT_TRUE (rig.throwPuck ({ 0.9f, 0.25f, 2.0f, 0.0f, 0 }));
    std::vector<float> x, bounces;
    for (int i = 0; i < 4000; ++i)
    {
        rig.step();
        x.push_back (rig.value (rig.id, xOut));
        bounces.push_back (rig.value (rig.id, bounceOut));
    }
    EXPECT_EQ (rig.value (rig.id, yOut), 0.25f);
    // The largest x marks the sample of the bounce: 0.1 pad widths at 2 per second take 0.05 s, or
    // 2400 samples at 48 kHz.
    const auto wall = (size_t) (std::max_element (x.begin(), x.end()) - x.begin());
    EXPECT_NEAR ((double) wall, 0.05 * rig.rate, 2.0);
    // The rise over 1000 samples, scaled to pad widths per second. Both samples lie before the
    // wall at about 2400, and those of the next check lie after it, where 2 * 0.85 = 1.7 with the
    // direction reversed.
    EXPECT_NEAR ((x[1000] - x[0]) * rig.rate / 1000.0, 2.0, 1e-3) << "friction 0 keeps the speed";
    EXPECT_NEAR ((x[3999] - x[2999]) * rig.rate / 1000.0, -1.7, 1e-3) << "back at 0.85 of it";
    const auto counted = countPulses (bounces);
    EXPECT_EQ (counted.rises, 1);
    EXPECT_EQ (counted.high, pulseSamples);
}

TEST (ControllerArms, AHeldPuckStaysWhereTheFacePutItDespiteItsForce)
{
    using namespace bouncePadModule;
    BouncePadRig rig (1.0f);
    rig.start();
    ASSERT_TRUE (rig.throwPuck ({ 0.3f, 0.7f, 0.0f, 0.0f, 1 }));
    // The force is patched throughout; only the held flag keeps the puck in place, as the same
    // record with the flag at 0 shows below.
    rig.run (2000);
    EXPECT_EQ (rig.value (rig.id, xOut), 0.3f);
    EXPECT_EQ (rig.value (rig.id, yOut), 0.7f);

    ASSERT_TRUE (rig.throwPuck ({ 0.3f, 0.7f, 0.0f, 0.0f, 0 }));
    rig.run (2000);
    EXPECT_GT (rig.value (rig.id, xOut), 0.3f) << "let go, the force moves it";
    EXPECT_FALSE (rig.engine.postBouncePadGesture (rig.id, 1, {})) << "an old token reaches nothing";
}

TEST (ControllerArms, TiltAndMotionGlideTowardsTheirManualValuesTimesDepth)
{
    struct MotionCase
    {
        const char* what;
        Kind k;
        int output;
        float depth, smoothingMs, manual;
        /** Samples after the manual value moved from 0, and the output then. */
        int samples;
        // The glide is exponential: after t it has covered 1 - exp (-t / smoothing) of the way.
        // For 30 ms, 1440 samples at 48 kHz are one smoothing time, so 0.5 reaches about 0.316.
        // For 10 ms they are three, so -0.8 reaches about -0.760. Depth multiplies the target
        // first and the result is limited: 2 * 0.6 = 1.2 is held at 1.
        double expected;
    };
    const MotionCase cases[] = {
        { "tilt X after one smoothing time", kind::tilt, tiltModule::xOut, 1.0f, 30.0f, 0.5f, 1440,
          0.5 * (1.0 - std::exp (-1.0)) },
        { "tilt Z after three", kind::tilt, tiltModule::zOut, 1.0f, 10.0f, -0.8f, 1440,
          -0.8 * (1.0 - std::exp (-3.0)) },
        { "no smoothing jumps at once", kind::tilt, tiltModule::yOut, 1.0f, 0.0f, 0.4f, 1, 0.4 },
        { "depth 2 of 0.6 is held at 1", kind::tilt, tiltModule::xOut, 2.0f, 0.0f, 0.6f, 1, 1.0 },
        { "motion gyro Z", kind::motion, motionModule::gyroZOut, 0.5f, 20.0f, 0.6f, 960,
          0.3 * (1.0 - std::exp (-1.0)) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ControllerRig rig (c.k);
        // These two indexes are used for the motion module as well, so the test needs both kinds
        // to keep depth and smoothing at the same places.
        rig.parameter (tiltModule::depth) = c.depth;
        rig.parameter (tiltModule::smoothing) = c.smoothingMs;
        rig.start();
        // Runs with the manual value still at 0 so that the module has started there. Set before
        // the start, the value would be output at once, without a glide to measure.
        rig.run (10);
        ASSERT_EQ (rig.value (rig.id, c.output), 0.0f);

        const auto manual =
            c.k == kind::tilt ? tiltModule::manualParam (c.output) : motionModule::manualParam (c.output);
        rig.parameter (manual) = c.manual;
        rig.apply();
        rig.run (c.samples);
        EXPECT_NEAR (rig.value (rig.id, c.output), c.expected, 2e-3);
    }
}

TEST (ControllerArms, TiltStartsAtItsManualValueAndStaysStillOnADeviceWithoutReadings)
{
    ControllerRig manual (kind::tilt);
    manual.parameter (tiltModule::x) = 0.5f;
    manual.start();
    manual.step();
    EXPECT_EQ (manual.value (manual.id, tiltModule::xOut), 0.5f) << "a new module does not glide";

    ControllerRig device (kind::motion);
    device.parameter (motionModule::source) = (float) motionSource::device;
    // The manual value is set to show that it is ignored while the source is the device.
    device.parameter (motionModule::accelX) = 0.5f;
    device.start();
    device.run (100);
    EXPECT_EQ (device.value (device.id, motionModule::accelXOut), 0.0f);
}

/** MIDI In into a MIDI Out module of a patch of `voices`, with VEL patched when `velocity`. */
struct MidiOutRig : ArmRig
{
    int32_t midi = 0, out = 0;

    MidiOutRig (bool gate, bool velocity, int voices = 1)
    {
        patch.patch.voices = voices;
        midi = patch.add (kind::midi);
        out = patch.add (kind::midiOut);
        // The pitch is patched in every case; gate and velocity are left to the case, since an
        // unpatched input has its own rule.
        patch.connect (midi, midiInModule::note, out, midiOutModule::pitch);
        if (gate)
            patch.connect (midi, midiInModule::gate, out, midiOutModule::gate);
        if (velocity)
            patch.connect (midi, midiInModule::velocity, out, midiOutModule::velocity);
    }

    /** The MIDI output of one block of `samples` with `in` as its input. */
    std::vector<juce::MidiMessageMetadata> play (const TimedMidi& in, int samples)
    {
        // Removes the events of the previous block, which would otherwise be played again.
        harness.midiIn.clear();
        for (const auto& [at, message] : in)
            harness.midiIn.addEvent (message, at);
        harness.render (engine, samples);
        // These entries point into the bytes of the harness's MIDI buffer instead of owning them,
        // so read them before that buffer changes.
        return { harness.midiOut.begin(), harness.midiOut.end() };
    }
};

TEST (ControllerArms, MidiOutSendsTheNotesItsGateHoldsWithTheirVelocity)
{
    struct MidiOutCase
    {
        const char* what;
        bool gate, velocity, bypassed;
        int voices;
        TimedMidi in;
        /** The note-on expected, none for silence: sample, key, velocity. */
        std::optional<std::array<int, 3>> noteOn;
    };
    const auto on = [] (int channel, int key, int velocity)
    { return juce::MidiMessage::noteOn (channel, key, (juce::uint8) velocity); };
    const MidiOutCase cases[] = {
        { "an unpatched VEL sends 102",
          true,
          false,
          false,
          1,
          { { 37, on (1, 64, 20) } },
          { { 37, 64, 102 } } },
        { "VEL sends the note's velocity",
          true,
          true,
          false,
          1,
          { { 5, on (1, 64, 90) } },
          { { 5, 64, 90 } } },
        { "two voices on one note send the higher velocity",
          true,
          true,
          false,
          2,
          { { 9, on (1, 62, 40) }, { 9, on (2, 62, 110) } },
          { { 9, 62, 110 } } },
        { "an unpatched GATE sends nothing", false, true, false, 1, { { 5, on (1, 64, 90) } }, std::nullopt },
        { "bypassed it sends nothing", true, true, true, 1, { { 5, on (1, 64, 90) } }, std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MidiOutRig rig (c.gate, c.velocity, c.voices);
        rig.patch.module (rig.out).bypassed = c.bypassed;
        rig.start();
        // A first block without notes; what it sends is dropped, so only the second block's output
        // is checked.
        rig.play ({}, 64);
        const auto sent = rig.play (c.in, 256);
        if (! c.noteOn)
        {
            EXPECT_TRUE (sent.empty());
            continue;
        }
        // Stops here on a wrong count, because front() of an empty vector is undefined.
        ASSERT_EQ (sent.size(), 1u);
        const auto message = sent.front().getMessage();
        EXPECT_TRUE (message.isNoteOn());
        EXPECT_EQ (message.getChannel(), 1);
        EXPECT_EQ (sent.front().samplePosition, (*c.noteOn)[0]);
        EXPECT_EQ (message.getNoteNumber(), (*c.noteOn)[1]);
        EXPECT_EQ (message.getVelocity(), (*c.noteOn)[2]);
    }
}

TEST (ControllerArms, EachControllersBypassRule)
{
    struct BypassCase
    {
        const char* what;
        Kind k;
        /** Sets the module up before the compile. */
        std::function<void (ControllerRig&)> setUp;
        /** After the compile: posts what the face would, and says whether the module took it. */
        std::function<bool (ControllerRig&)> post;
    };
    const BypassCase cases[] = {
        { "pads put out nothing and take no press", kind::pads, [] (ControllerRig&) {},
          [] (ControllerRig& rig) { return rig.press (0); } },
        { "gate buttons stay low and take no press", kind::gateButtons, [] (ControllerRig&) {},
          [] (ControllerRig& rig) { return rig.press (0); } },
        { "a bounce pad has no puck to move or post to", kind::bouncePad,
          [] (ControllerRig& rig) {
              rig.patch.connect (rig.addConstant (1.0f), signalMathModule::out, rig.id,
                                 bouncePadModule::xForce);
          },
          [] (ControllerRig& rig)
          { return rig.engine.postBouncePadGesture (rig.id, rig.patch.module (rig.id).instanceToken, {}); } },
        { "tilt does not move to its manual value", kind::tilt,
          [] (ControllerRig& rig) { rig.parameter (tiltModule::x) = 0.5f; },
          [] (ControllerRig&) { return false; } },
        { "motion neither", kind::motion,
          [] (ControllerRig& rig) { rig.parameter (motionModule::accelX) = 0.5f; },
          [] (ControllerRig&) { return false; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ControllerRig rig (c.k);
        c.setUp (rig);
        // Set before the start, so the module is bypassed from its first sample. The bounce pad
        // case shows what that means: its outputs are 0, not the 0.5 of a resting puck.
        rig.patch.module (rig.id).bypassed = true;
        rig.start();
        EXPECT_FALSE (c.post (rig));
        // Longer than a pulse; the outputs are then checked as they stand after the last sample.
        rig.run (300);
        for (const auto v : rig.entry (rig.id).outputValue)
            EXPECT_EQ (v, 0.0f);
    }
}
} // namespace
} // namespace nodewharf
