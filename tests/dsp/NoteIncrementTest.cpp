#include "dsp/FastMathBlocks.h"
#include "dsp/NoteIncrement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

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

// The block form must give every note the scalar form's bits: runs of neighbouring floats around octaves
// (exact powers of two, where the doubles below are closer), at the clamps, and at rates that push the
// clamps in, on each kind of lanes and through the one the processor picks.
TEST (NoteIncrement, TheBlockFormGivesEveryNoteTheScalarBits)
{
    struct Case
    {
        const char* what;
        float from;
        int count;
        double rate;
    };
    const Case cases[] = {
        { "up from A 440", 69.0f, 4099, 48000.0 },
        { "down from A 220, below an octave", 57.0f, -4099, 44100.0 },
        { "up from the bottom note, held to 1e-6 at a high rate", -60.0f, 2049, 384000.0 },
        { "down from the top note, held to 0.45", 160.0f, -2049, 48000.0 },
        { "down from 0, through -0", 0.0f, -1025, 96000.0 },
        { "a rate of 0 holds every note to 0.45", 20.0f, 7, 0.0 },
        { "a NaN rate gives NaN", 20.0f, 7, std::numeric_limits<double>::quiet_NaN() },
    };
    using Block = void (*) (const float*, double, double*, int) noexcept;
    std::vector<std::pair<const char*, Block>> forms = { { "SSE2", carrierIncrementBlockSse2 },
                                                         { "chosen", carrierIncrementBlock } };
    if (fastmath::processorHasAvx2())
        forms.emplace_back ("AVX2", carrierIncrementBlockAvx2);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<float> notes;
        for (auto note = c.from; (int) notes.size() < std::abs (c.count);
             note = std::nextafter (note, c.count > 0 ? 1000.0f : -1000.0f))
            notes.push_back (note);
        for (const auto& [name, block] : forms)
        {
            SCOPED_TRACE (name);
            // Every length from one lane to a few vectors and a ragged end, then the whole run.
            for (const auto length : { 1, 2, 3, 5, 8, (int) notes.size() })
            {
                std::vector<double> increments ((size_t) length, -1.0);
                block (notes.data(), c.rate, increments.data(), length);
                int differing = 0;
                for (int k = 0; k < length; ++k)
                {
                    const auto want = carrierIncrement (notes[(size_t) k], c.rate);
                    if (std::memcmp (&want, &increments[(size_t) k], sizeof want) != 0 && ++differing <= 3)
                        ADD_FAILURE() << "note " << notes[(size_t) k] << ": " << increments[(size_t) k]
                                      << " instead of " << want;
                }
                EXPECT_EQ (differing, 0) << "of " << length;
            }
        }
    }
}
