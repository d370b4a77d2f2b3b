/*
 * Runs the test-equipment kernels side by side for 12000 samples at three sample rates and
 * requires that none of them allocates while ticking. For each rate the states are created and
 * prepared first, since that stage may use the heap, and only then does the allocation counter
 * start. Inside the loop the input, gates and some mode parameters keep changing, so that branches
 * taken only after a change of setting are covered too. The kernels do not feed one another; they
 * share just the test signal and the gate.
 */
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/Analyzer2107.h"
#include "dsp/Filter3550.h"
#include "dsp/LockInAmplifier.h"
#include "dsp/NoiseGenerator1405.h"
#include "dsp/SineRandom1024.h"
#include "dsp/TrioGenerator.h"
#include "dsp/VintageScope.h"
#include "dsp/WaveAnalyzer3581.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

using namespace nodewharf;

namespace
{
/** Parameter arrays that keep every path busy: the square, pink noise under the servo, a noise band, the
    rejection notch, band reject in Low Q, the scope's time base, a repeat sweep with AFC, the band-pass
    amplifier in 12 dB/oct. */
struct TestEquipmentParameters
{
    std::array<float, trioAg203Module::paramCount> trio { 440.0f, 1.0f, 1.0f, 0.5f, 1.0f };
    std::array<float, bk1405Module::paramCount> noise { 2.0f, -12.0f, 4.0f, 0.7f, 0.0f };
    std::array<float, bk1024Module::paramCount> sineRandom { 440.0f, 3.0f,   5.0f, 0.5f,
                                                             0.0f,   -12.0f, 3.0f, 0.0f };
    std::array<float, bk2107Module::paramCount> analyzer { 1000.0f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f };
    std::array<float, krohnHite3550Module::paramCount> filter { 200.0f, 2000.0f, 3.0f, 1.0f, 0.0f };
    std::array<float, vintageScopeModule::paramCount> scope { 0.001f, 1.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.0f };
    std::array<float, hp3581aModule::paramCount> waveAnalyzer {
        440.0f, 3.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f, 1.0f, 1000.0f, 0.1f, 0.0f, 1.0f, 1.0f, 0.25f
    };
    std::array<float, par124aModule::paramCount> lockIn {
        440.0f, 0.0f, 10.0f, 1.0f, 0.0f, 0.1f, 1.0f, -6.0f
    };
};
} // namespace

// Once prepared, the test-equipment kernels never reach the heap, whatever their inputs and settings do.
TEST (TestEquipmentAllocation, PreparedKernelsTickWithoutAllocating)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        TrioGeneratorState trio;
        trioGeneratorPrepare (trio, rate);
        auto noise = std::make_unique<NoiseGenerator1405State>();
        noiseGenerator1405Prepare (*noise, rate, 1405u);
        auto sineRandom = std::make_unique<SineRandom1024State>();
        sineRandom1024Prepare (*sineRandom, rate, 1024u);
        auto analyzer = std::make_unique<Analyzer2107State>();
        analyzer2107Prepare (*analyzer, rate);
        auto filter = std::make_unique<Filter3550Pair>();
        filter3550PairPrepare (*filter, rate);
        auto scope = std::make_unique<VintageScopeState>();
        vintageScopePrepare (*scope, rate);
        auto waveAnalyzer = std::make_unique<WaveAnalyzer3581State>();
        waveAnalyzer3581Prepare (*waveAnalyzer, rate);
        auto lockIn = std::make_unique<LockIn124State>();
        lockInAmplifierPrepare (*lockIn, rate);
        // Made anew for each rate, because the loop below overwrites the bandwidth and function
        // entries.
        TestEquipmentParameters v;

        // Has to come after the preparation above, whose make_unique calls would otherwise be
        // counted.
        test::AllocationCounter allocations;
        for (int i = 0; i < 12000; ++i)
        {
            const float x = 0.4f * std::sin (0.03f * (float) i);
            // The gate is open for 500 samples and closed for the next 500, so the kernels that
            // take it see 12 openings and 12 closings per rate, counting the open start.
            const bool gate = (i / 500) % 2 == 0;
            // Selects each bandwidth from 0 to 5 for 2000 samples, which takes exactly the 12000
            // samples of the loop.
            v.sineRandom[bk1024Module::bandwidth] = (float) ((i / 2000) % 6);
            // Selects each function from 0 to 3 for 3000 samples. Both selectors change together
            // at sample 6000.
            v.filter[krohnHite3550Module::function] = (float) ((i / 3000) % 4);
            trioGeneratorTick (trio, v.trio.data(), 60.0f, 0.01f, gate);
            noiseGenerator1405Tick (*noise, x, 0.0f, false, gate, v.noise.data());
            sineRandom1024Tick (*sineRandom, 60.0f, 0.0f, gate, 0.0f, false, v.sineRandom.data());
            analyzer2107Tick (*analyzer, x, v.analyzer.data(), 0.1f);
            // Stereo is switched on half way through the run, so the switch itself falls under the
            // count and must not allocate either.
            if (i == 6000)
                filter->enableStereo();
            filter3550Tick (filter->left, x, v.filter.data(), 0.0f, 0.0f);
            filter3550Tick (filter->right, -x, v.filter.data(), 0.0f, 0.0f);
            vintageScopeTick (*scope, x, -x, false, false, v.scope.data());
            // The second flag turns on after sample 6000, so both of its states are run within one
            // count.
            waveAnalyzer3581Tick (*waveAnalyzer, x, 60.0f, 0.0f, v.waveAnalyzer.data(),
                                  { gate, i > 6000, false, false });
            lockInAmplifierTick (*lockIn, x, x, i > 4000, 0.0f, v.lockIn.data());
        }
        EXPECT_EQ (allocations.count(), 0u);
    }
}
