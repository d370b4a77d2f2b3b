/*
 * Runs the percussion, pad, gesture and MIDI kernels together for 8192 samples at three rates and
 * counts heap allocations meanwhile. Everything that may allocate is built before the counter
 * starts; from then on the loop only ticks, presses and declares notes. Most outputs go into one
 * sum, which must end finite.
 */
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/BouncePad.h"
#include "dsp/GateButtonPulse.h"
#include "dsp/GeigerCounter.h"
#include "dsp/MidiOutNotes.h"
#include "dsp/MotionSensor.h"
#include "dsp/PadPulses.h"
#include "dsp/PercussionVoice.h"
#include "dsp/PinSequencer.h"
#include "engine/graph/GateButton.h"
#include "engine/graph/MidiNoteTracker.h"
#include "engine/graph/PadEventRing.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

using namespace nodewharf;

// The drum voices, the DIGITIMER, the geiger counter, the pads, buttons, bounce pad, motion and MIDI out
// kernels: once prepared (the heap-held states made first, as the compile step makes them), no tick, press
// or note declaration reaches the heap.
TEST (PercussionAndGestureAllocation, PreparedKernelsTickWithoutAllocating)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        std::array<PercussionState, 4> drums;
        const Kind kinds[] = { kind::kick, kind::snare, kind::tinware, kind::clapper };
        for (size_t k = 0; k < 4; ++k)
            percussionPrepare (drums[k], rate, kinds[k], 17);
        const PercussionParameters drumParameters { 100.0f, 0.2f, 3.0f, 0.5f, 0.5f, 0.75f };

        std::array<float, pinSequencer4030Module::paramCount> pinParameters {};
        // 1 is a plain starting value for all the parameters; those that need something else are
        // set after it.
        pinParameters.fill (1.0f);
        pinParameters[pinSequencer4030Module::width] = 0.5f;
        for (int lane = 0; lane < 4; ++lane)
        {
            pinParameters[(size_t) pinSequencer4030Module::timeParam (lane)] = 10.0f;
            pinParameters[(size_t) pinSequencer4030Module::pulseParam (lane)] = (float) (3 + lane);
        }
        PinSequencerState pins;
        pinSequencerPrepare (pins, rate, 4030u);
        // The tempo call reads the parameter array, so the times and pulses above must be filled
        // in first.
        pins.setTempo (pinParameters.data(), 120.0);

        // The counter and the ring live on the heap, so they have to exist before the allocation
        // count begins.
        auto geiger = std::make_unique<GeigerCounter>();
        geigerCounterPrepare (*geiger, rate, 1);
        std::array<float, geigerCounterModule::paramCount> geigerParameters {};
        geigerParameters.fill (1.0f);
        geigerParameters[geigerCounterModule::tone] = 1800.0f;
        geigerParameters[geigerCounterModule::decay] = 0.05f;
        GeigerBlockSettings geigerBlock;
        geigerBlock.rateHz = 200.0;

        auto ring = std::make_unique<PadEventRing> (16);
        PadPulses pads;
        padPulsesPrepare (pads, rate, 16);
        auto button = std::make_shared<GateButton>();
        button->mode = gateButtonMode::trigger;
        GateButtonPulse buttonPulse;
        BouncePad puck;
        bouncePadPrepare (puck, rate);
        // The gesture gives the puck a speed, so the loop ticks one that is moving and not one at
        // rest.
        puck.applyGesture (0.5f, 0.5f, 5.0f, -4.0f, 0);
        std::array<double, 6> motion {};
        std::array<float, motionModule::paramCount> motionParameters {};
        motionParameters[motionModule::depth] = 1.0f;
        MidiNoteTracker tracker;
        tracker.resetBudget();
        // Both inputs hold the same pitch with their gates high, so the tracker has to deal with a
        // note wanted twice.
        const float gates[] = { 1.0f, 1.0f }, velocities[] = { 0.8f, 0.5f }, pitches[] = { 60.0f, 60.0f };

        // Its place matters: declared any earlier, it would also count the allocations of the
        // setup above. Each rate gets a new one.
        test::AllocationCounter allocations;
        float sum = 0.0f;
        for (int i = 0; i < 8192; ++i)
        {
            const bool hit = i % 700 == 0;
            // A hit comes every 700 samples, twelve in all, while the third flag is high for 99
            // samples from 2901 and again from 5901, so strikes and held inputs both occur.
            for (auto& drum : drums)
                sum += percussionTick (drum, hit, i % 1100 == 0, i % 3000 > 2900, 0.9f, drumParameters,
                                       percussionFaceTrigger::none)
                           .out;
            sum += pinSequencerTick (pins, pinParameters.data(), i == 5000, false,
                                     false)[pinSequencer4030Module::mix];
            GeigerInputs in;
            in.trigHigh = hit;
            sum += geigerCounterTick (*geiger, geigerParameters.data(), geigerBlock, in, nullptr).out;

            if (i % 500 == 0)
            {
                // The pad index follows i, so presses at 0, 500, 1000 and 1500 reach pads 0, 4, 8
                // and 12. They are never released, so the gate stays up.
                ring->setGate (i % 16, true, 40.0f);
                button->setGate (true);
                // The button goes down and up between two ticks. Its gate is low again when the
                // tick reads it, so only pressCount still tells of the press.
                button->setGate (false);
            }
            sum += padsTick<PadEvent> (pads, *ring).gate;
            sum += gateButtonsTick (buttonPulse, button->mode, button->holdLength, button->gate.load(),
                                    button->pressCount)
                       ? 1.0f
                       : 0.0f;
            sum += puck.tick (0.3f, -0.2f, 0.9999, 0.85f).bounce;
            // The readings are default ones, so this covers the path through the outputs and the
            // smoothing, not the values.
            const auto targets =
                readMotionSensorOutputs (kind::motion, motionParameters.data(), MotionReadings {});
            motionSmoothingStep (motion, targets, 6, 0.01);
            // Wanted notes are declared anew on every tick, so the previous tick's are cleared
            // first.
            tracker.clearWanted();
            sum += (float) midiOutTick (tracker, 1.0f, gates, velocities, pitches, 2);
        }
        EXPECT_EQ (allocations.count(), 0u);
        // A NaN or an infinity added at any sample stays in the sum to the end, so one check
        // covers all the outputs added.
        EXPECT_TRUE (std::isfinite (sum));
    }
}
