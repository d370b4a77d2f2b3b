#include "dsp/NoteIncrement.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nodewharf;

TEST (NoteIncrement, NotesGiveTheirFrequenciesAndCarriersStayInRange)
{
    struct Case
    {
        const char* what;
        float note;
        double rate, expectFree, expectCarrier;
    };
    const Case cases[] = {
        { "A 440 at 48 kHz", 69.0f, 48000.0, 440.0 / 48000.0, 440.0 / 48000.0 },
        { "an octave up", 81.0f, 44100.0, 880.0 / 44100.0, 880.0 / 44100.0 },
        { "middle C", 60.0f, 48000.0, 261.6255653 / 48000.0, 261.6255653 / 48000.0 },
        { "the top note is held to 0.45", 160.0f, 48000.0, 440.0 * std::exp2 (91.0 / 12.0) / 48000.0, 0.45 },
        { "the bottom note at a high rate is held to 1e-6", -60.0f, 384000.0,
          440.0 * std::exp2 (-129.0 / 12.0) / 384000.0, 1.0e-6 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (noteIncrement (c.note, c.rate), c.expectFree, c.expectFree * 1e-9);
        EXPECT_NEAR (carrierIncrement (c.note, c.rate), c.expectCarrier, c.expectCarrier * 1e-9);
    }
}

TEST (NoteIncrement, CachesRecomputeOnlyWhenTheNoteMoves)
{
    NoteIncrementCache carrier, modulator;
    EXPECT_DOUBLE_EQ (cachedCarrierIncrement (carrier, 160.0f, 48000.0), 0.45);
    EXPECT_GT (cachedModulatorIncrement (modulator, 160.0f, 48000.0), 0.45);

    // Same note: the stored increment stands, whatever else the call says.
    EXPECT_DOUBLE_EQ (cachedCarrierIncrement (carrier, 160.0f, 96000.0), 0.45);
    EXPECT_DOUBLE_EQ (cachedCarrierIncrement (carrier, 69.0f, 96000.0), 440.0 / 96000.0);

    // The engine's invalidation after a parameter change.
    carrier.note = floatQuietNaN();
    EXPECT_DOUBLE_EQ (cachedCarrierIncrement (carrier, 69.0f, 48000.0), 440.0 / 48000.0);
}
