/*
 * Checks two conversions behind live faces: a linear level to a number of lit LEDs, and the choice
 * between a block's live values and a module's knobs.
 */
#include "canvas/display/LiveFaceValues.h"

#include "document/DefaultPatches.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
TEST (LiveFaceValues, LedSteps)
{
    struct Case
    {
        const char* what;
        float level;
        int steps;
    };
    // The 60 dB below full scale are spread over 22 steps and rounded up: -30 dB gives 30 / 60 *
    // 22 = 11, and 0.0011, about -59.2 dB, gives 0.3 and so 1.
    const Case cases[] = {
        { "silence", 0.0f, 0 },    { "-60 dB", 0.001f, 0 }, { "just above -60 dB", 0.0011f, 1 },
        { "-30 dB", 0.0316f, 11 }, { "0 dB", 1.0f, 22 },    { "above 0 dB", 8.0f, 22 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (levelToLedSteps (c.level), c.steps);
    }
}

TEST (LiveFaceValues, TheComplexOscillatorShowsItsLiveWavesOrItsKnobs)
{
    auto module = makeModuleRecord (kind::complexOscillator, 1, {});
    module.values[1] = 0.1f;
    module.values[2] = 0.2f;
    module.values[3] = 0.3f;
    ModuleDisplaySnapshot block;
    block.moduleId = module.id;
    // Live step values 3 to 5 stand in for controls 1 to 3.
    block.stepValues[3] = 0.7f;
    block.stepValues[4] = 0.8f;
    block.stepValues[5] = 0.9f;
    EXPECT_EQ (complexOscillatorLiveValues (module, block, true),
               (std::array<float, 3> { 0.7f, 0.8f, 0.9f }));
    EXPECT_EQ (complexOscillatorLiveValues (module, block, false),
               (std::array<float, 3> { 0.1f, 0.2f, 0.3f }));
}
} // namespace
} // namespace nodewharf
