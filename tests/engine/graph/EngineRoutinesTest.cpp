/*
 * Checks the echo time in seconds, free and synced to the tempo, against its limits.
 */
#include "engine/graph/EngineRoutines.h"

#include "catalogue/entries/TapEchoIndexes.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
TEST (EngineRoutines, TapEchoTimeStaysInItsRange)
{
    struct Case
    {
        const char* what;
        float sync, time, division, modulation;
        float expected;
    };
    // Modulation 0.5 doubles the free time of 1 s, and 5.0 or -5.0 runs into a limit. At 120 bpm a
    // beat lasts 0.5 s, so 8/1 is 32 beats or 16 s, which the 4 s limit of the free mode does not
    // cut.
    const Case cases[] = {
        { "free, pushed up to the 4 s limit", 0.0f, 1.0f, 0.0f, 5.0f, 4.0f },
        { "free, pushed down to the 20 ms limit", 0.0f, 1.0f, 0.0f, -5.0f, 0.02f },
        { "free, an octave up", 0.0f, 1.0f, 0.0f, 0.5f, 2.0f },
        { "synced quarter note at 120 bpm", 1.0f, 1.0f, 8.0f, 0.0f, 0.5f },
        { "synced 8/1 at 120 bpm stays below 32 s", 1.0f, 1.0f, 0.0f, 0.0f, 16.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ParameterValues values {};
        values[tapEchoModule::time] = c.time;
        values[tapEchoModule::sync] = c.sync;
        values[tapEchoModule::division] = c.division;
        EXPECT_NEAR (tapEchoTimeSeconds (values, 120.0, c.modulation), c.expected, 1.0e-5);
    }
}
} // namespace
} // namespace nodewharf
