/*
 * Runs four audio kernels side by side for 24000 samples at two sample rates and counts heap
 * allocations meanwhile. Preparation may allocate, so all states are built first and the counter
 * is created after them. The settings change every 2000 samples, which takes each kernel through
 * its modes while it is sounding.
 */
#include "dsp/FrequencyShifter.h"
#include "dsp/PitchRelay.h"
#include "dsp/PitchShifter.h"
#include "dsp/Resonator.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace nodewharf;

// Once prepared, these kernels never reach the heap, whatever their settings do: transpositions and formant
// switches, reversed slices, every resonator material in turn with Swirl and Transient, a reset.
TEST (ShifterAndResonatorAllocation, PreparedKernelsRunWithoutAllocating)
{
    for (const double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        FrequencyShifterState frequencyShifter;
        frequencyShifterPrepare (frequencyShifter, rate);
        PitchRelayState relay;
        pitchRelayPrepare (relay, rate, 7u);
        auto resonator = std::make_unique<ResonatorState>();
        resonatorPrepare (*resonator, rate);
        std::array<std::unique_ptr<PitchShifterState>, 3> shifters;
        for (uint32_t mode = 0; mode < 3; ++mode)
        {
            shifters[mode] = std::make_unique<PitchShifterState>();
            pitchShifterPrepare (*shifters[mode], rate, mode, nullptr);
        }

        // Moving this above the prepare calls would count their allocations too and fail the test.
        test::AllocationCounter allocations;
        for (int i = 0; i < 24000; ++i)
        {
            // The sine is on for 3000 samples and then silent for 3000, so the kernels also run
            // through onsets and decaying tails.
            const float in = 0.3f * std::sin (0.05f * (float) i) * (i % 6000 < 3000 ? 1.0f : 0.0f);
            // phase runs from 0 to 11. The frequency shift thus goes from -200 to 240, the
            // transposition from -12 to 10, and the resonator material through 0 to 8 and back to
            // 0.
            const int phase = i / 2000;
            frequencyShifterTick (frequencyShifter, in, -in, { (float) (phase * 40 - 200), 0.6f, 1.0f }, 0.0f,
                                  0.0f);
            PitchRelaySettings relaySettings;
            relaySettings.reverse = phase % 2 == 1;
            relaySettings.drift = 3.0f;
            pitchRelayTick (relay, in, in, relaySettings);
            for (auto& shifter : shifters)
            {
                pitchShifterTick (*shifter, in, in, (float) (phase - 6) * 2.0f, phase % 3 == 1, 0.7f,
                                  phase % 3 == 2 ? 4.0f : 0.0f);
                // Sample 17000 lies in the middle of phase 8, so the reset meets a shifter that is
                // busy.
                if (i == 17000)
                    pitchShifterReset (*shifter);
            }
            ResonatorParameters parameters;
            parameters.material = phase % 9;
            parameters.swirl = phase % 2 == 0;
            parameters.transient = phase % 4 == 3;
            parameters.density = (float) (i % 1000) / 1000.0f;
            float left = in, right = in;
            resonatorProcessBlock (*resonator, &left, &right, parameters, 1);
        }
        EXPECT_EQ (allocations.count(), 0u);
    }
}
