/*
 * Tests the small calculations that turn knobs, modulation and snapshot requests into the values a
 * renderer uses. The conversions keep their last result in a MemoSlot keyed by the modulation, so
 * a test that wants a new calculation must hand over an empty slot. The block forms of the filter
 * cutoff have to agree bit for bit with the single-value form. The remaining tests cover state
 * carried from call to call: the ramp towards a parameter's target, and the choice of one snapshot
 * among competing requests.
 */
#include "dsp/FastMathBlocks.h"
#include "dsp/FilterCutoff.h"
#include "engine/midi/ParameterConversions.h"
#include "engine/midi/ParameterSmoother.h"
#include "engine/midi/SnapshotRequests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace nodewharf
{
namespace
{
TEST (ParameterConversions, AnswerFromTheCacheUntilTheModulationChanges)
{
    MemoSlot slot;
    // A cv of 0.25 raises the cutoff by one octave, from 1000 to 2000 Hz.
    EXPECT_DOUBLE_EQ (filterCutoffHz (slot, 1000.0f, 0.25f, 48000.0), 2000.0);
    // The knob part counts again only with a new key, so a different knob with the same cv is not seen...
    EXPECT_DOUBLE_EQ (filterCutoffHz (slot, 500.0f, 0.25f, 48000.0), 2000.0);
    // ...until the renderer empties the key, as it does on every sample of a snapshot morph.
    slot.key = std::numeric_limits<float>::quiet_NaN();
    // NaN compares unequal to every number and to itself, so the cached result cannot match and
    // the new knob counts: 500 Hz doubled is 1000.
    EXPECT_DOUBLE_EQ (filterCutoffHz (slot, 500.0f, 0.25f, 48000.0), 1000.0);
}

TEST (ParameterConversions, Limits)
{
    struct LimitCase
    {
        const char* what;
        double value, expected;
    };
    MemoSlot s;
    // Empties the one shared slot before each use, as the cases would otherwise answer from each
    // other's results. Sharing works because the list is evaluated in order and each case stores a
    // plain number.
    const auto fresh = [&s]() -> MemoSlot&
    {
        s = {};
        return s;
    };
    const SyncSource free;
    const SyncSource synced { true, 8.0f, 120.0 };
    // The expected values follow from the inputs: 0.45 * 32000 = 14400 Hz, 2^12 = 4096 Hz, and a
    // beat at 120 BPM lasts 0.5 s, or 2 Hz as a rate. Comb pitch 48 is an octave below 60 and
    // halves 440 to 220. For the all-pass, 0.001 s at 44100 Hz is 44.1 samples, cut to 44.
    const LimitCase cases[] = {
        { "cutoff at most 0.45 fs", filterCutoffHz (fresh(), 20000.0f, 1.0f, 32000.0), 14400.0 },
        { "cutoff at least 20 Hz", filterCutoffHz (fresh(), 20.0f, -3.0f, 48000.0), 20.0 },
        { "LFO cv limited to 12 octaves", lfoRateHz (fresh(), 1.0f, 10.0f), 4096.0 },
        { "free echo at most 2 s", echoTimeSeconds (fresh(), 1.5f, 1.0f, free), 2.0 },
        { "synced echo: a beat at 120 BPM", echoTimeSeconds (fresh(), 1.5f, 0.0f, synced), 0.5 },
        { "comb at most 2000 Hz", combResonatorHz (fresh(), 1000.0f, 84.0f), 2000.0 },
        { "comb an octave down", combResonatorHz (fresh(), 440.0f, 48.0f), 220.0 },
        { "tap echo free at least 20 ms", tapEchoTime (fresh(), 0.01f, 0.0f, free), 0.02 },
        { "phaser synced: one beat at 120 BPM", sweepRateHz (fresh(), 1.0f, 0.0f, synced), 2.0 },
        { "random free at least 0.02 Hz", randomRateHz (fresh(), 0.001f, 0.0f, free), 0.02 },
        { "decimator at most fs", modulatorFrequencyHz (fresh(), kind::decimator, 1e6f, 0.0f, 48000.0, free),
          48000.0 },
        { "ring modulator at most 0.45 fs",
          modulatorFrequencyHz (fresh(), kind::ringModulator, 1e6f, 0.0f, 48000.0, free), 21600.0 },
        { "diffuser at least 0.2 Hz", diffuserRateHz (fresh(), 0.01f, 0.0f), 0.2 },
        { "diode -100 dB is silence", diodeGain (fresh(), -100.0f), 0.0 },
        { "diode -20 dB", diodeGain (fresh(), -20.0f), 0.1 },
        { "BBD echo at least 20 ms", bbdEchoTimeMs (fresh(), 1.0f, 0.0f, free), 20.0 },
        { "all-pass in whole samples", allPassDelaySamples (fresh(), 0.001f, 0.0f, 44100.0), 44.0 },
        { "digital delay at least one sample", digitalDelaySamples (fresh(), 0.0f, 0.0f, 100.0, free), 1.0 },
        { "cassette at most 4", cassetteRatio (fresh(), 3.0f, 1.0f), 4.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The tolerance grows with the expected value but is at least 1e-9, so results near 0 are
        // not held to a vanishing margin.
        EXPECT_NEAR (c.value, c.expected, 1e-9 * std::max (1.0, c.expected));
    }
}

TEST (ParameterConversions, FilterCutoffsOverASpanAreTheOnesOfEachCv)
{
    struct CutoffCase
    {
        float knob;
        double rate;
    };
    // Includes a knob of 7.5 Hz, below the 20 Hz floor, and low rates whose upper limit is reached
    // early: 0.45 * 8000 = 3600 Hz.
    const CutoffCase cases[] = {
        { 20.0f, 44100.0 }, { 440.0f, 48000.0 }, { 1234.5f, 96000.0 }, { 20000.0f, 32000.0 }, { 7.5f, 8000.0 }
    };
    // Every 2^-13 from -3 to 3 (past both limits), then the CVs no LFO gives.
    std::vector<float> cvs;
    // The small offset, which varies with n % 7, moves most values off the exact grid, so rounding
    // is tested as well.
    for (int n = -3 * 8192; n <= 3 * 8192; ++n)
        cvs.push_back ((float) n / 8192.0f + 1.0e-5f * (float) (n % 7));
    // Signed zeros, a denormal, huge values, infinities and NaN are where vector minimum and
    // maximum operations can differ from ordinary comparisons.
    for (const float odd :
         { 0.0f, -0.0f, 1.0e-40f, 1.0e30f, -1.0e30f, std::numeric_limits<float>::infinity(),
           -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
        cvs.push_back (odd);

    using Block = void (*) (float, const float*, double, float*, int) noexcept;
    std::vector<std::pair<const char*, Block>> forms = { { "SSE2", filterCutoffHzBlockSse2 },
                                                         { "chosen", filterCutoffHzBlock } };
    // The AVX2 form may run just where the processor has those instructions; elsewhere calling it
    // would stop the test program.
    if (fastmath::processorHasAvx2())
        forms.emplace_back ("AVX2", filterCutoffHzBlockAvx2);

    for (const auto& [form, block] : forms)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (form);
            SCOPED_TRACE (c.knob);
            // Counts that leave each tail after the lanes' rows.
            for (const size_t count :
                 { cvs.size(), cvs.size() - 1, cvs.size() - 2, cvs.size() - 3, size_t { 3 } })
            {
                // The sweep has 49153 values and the odd ones add 8, so the full count is 49161.
                // Against rows of four, the four long counts leave 1, 0, 3 and 2 values over. A
                // count of 3 does not fill a single row.
                std::vector<float> hz (count);
                block (c.knob, cvs.data(), c.rate, hz.data(), (int) count);
                for (size_t i = 0; i < count; ++i)
                {
                    // A new slot for each value forces a full calculation; a reused one could
                    // return the result of the previous cv.
                    MemoSlot fresh;
                    const auto expected = (float) filterCutoffHz (fresh, c.knob, cvs[i], c.rate);
                    // Compares the bytes because == would reject two equal NaNs and accept 0 for
                    // -0.
                    ASSERT_EQ (0, std::memcmp (&expected, &hz[i], sizeof expected))
                        << "cv " << cvs[i] << ": " << expected << " against " << hz[i];
                }
            }
        }
}

TEST (ParameterConversions, SimpleOscillatorKeepsItsShapeUntilThePitchChanges)
{
    MemoSlot slot;
    double shape = -1.0;
    // Pitch 69 is 440 Hz, and 440 / 44000 gives an increment of 0.01 cycles per sample.
    EXPECT_NEAR (simpleOscillatorIncrement (slot, 69.0f, 44000.0, shape), 0.01, 1e-12);
    // The shape rises half as fast as the pitch: 9 semitones above 60 give 2^(9/24), about 1.297,
    // where the frequency itself would rise by 2^(9/12).
    EXPECT_NEAR (shape, 0.3125 * std::exp2 (9.0 / 24.0) / 44000.0, 1e-15);
    // The shape is a positive number, so -1 can survive only if the call does not write it. A
    // caller must therefore keep the shape along with the slot.
    shape = -1.0;
    simpleOscillatorIncrement (slot, 69.0f, 44000.0, shape);
    EXPECT_EQ (shape, -1.0) << "a cached pitch leaves the stored shape alone";
}

TEST (ParameterSmoother, RampsToEachNewValueAndJumpsWhileMorphing)
{
    ParameterRamp ramp;
    EXPECT_EQ (smoothedParameter (ramp, 1.0f, 4, false), 1.0f) << "the first call jumps";
    // The step is fixed when the target changes: (3 - 1) / 4 = 0.5 for each of the four calls.
    EXPECT_EQ (smoothedParameter (ramp, 3.0f, 4, false), 1.5f);
    EXPECT_EQ (smoothedParameter (ramp, 3.0f, 4, false), 2.0f);
    EXPECT_EQ (smoothedParameter (ramp, 3.0f, 4, false), 2.5f);
    EXPECT_EQ (smoothedParameter (ramp, 3.0f, 4, false), 3.0f) << "and lands exactly on the target";
    EXPECT_EQ (smoothedParameter (ramp, 3.0f, 4, false), 3.0f);
    // The last argument skips the ramp, so a value that already moves with the morph does not lag
    // behind it.
    EXPECT_EQ (smoothedParameter (ramp, 0.1f, 4, true), 0.1f) << "a morphed value is followed at once";
}

// Requests may arrive in any order. The later sample is compared first, then gate before CV, and
// last the lower index.
TEST (SnapshotRequests, WhichRequestABlockKeeps)
{
    struct Request
    {
        int32_t snapshot, type, sample;
    };
    struct RequestCase
    {
        const char* what;
        std::vector<Request> requests;
        int32_t snapshot, type;
    };
    using namespace snapshotRequest;
    // In the case of one type, 2 replaces 4 and then holds against 3, so both outcomes of the
    // index rule are run through.
    const RequestCase cases[] = {
        { "the latest sample wins", { { 1, gate, 3 }, { 2, cvSelection, 7 } }, 2, cvSelection },
        { "an earlier sample loses", { { 2, cvSelection, 7 }, { 1, gate, 3 } }, 2, cvSelection },
        { "a gate beats a CV in the same sample", { { 2, cvSelection, 5 }, { 3, gate, 5 } }, 3, gate },
        { "a CV never replaces a gate of the same sample",
          { { 3, gate, 5 }, { 1, cvSelection, 5 } },
          3,
          gate },
        { "the lower index wins among one type",
          { { 4, gate, 5 }, { 2, gate, 5 }, { 3, gate, 5 } },
          2,
          gate },
        { "a snapshot that is not there is ignored", { { 9, gate, 5 } }, -1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SnapshotRequestSlot slot;
        slot.armed = true;
        // Bits 0 to 4 mark the snapshots that exist, so a request for 9 is ignored and the slot
        // keeps its starting values of -1 and 0.
        slot.mask = 0b11111;
        for (const auto& r : c.requests)
            slot.request (r.snapshot, r.type, r.sample, 7, 70);
        EXPECT_EQ (slot.snapshot, c.snapshot);
        EXPECT_EQ (slot.type, c.type);
    }

    SnapshotRequestSlot disarmed;
    // Snapshot 0 is present in the mask, so the missing `armed` flag alone must turn the request
    // away.
    disarmed.mask = 1;
    disarmed.request (0, snapshotRequest::gate, 0, 7, 70);
    EXPECT_EQ (disarmed.snapshot, -1);
}

TEST (SnapshotRequests, CvSelectionHoldsWithinItsHysteresis)
{
    EXPECT_EQ (selectSnapshotEntry (0.52f, 2, 0), 0) << "0.52 between two snapshots keeps the first";
    EXPECT_EQ (selectSnapshotEntry (0.52f, 2, 1), 1) << "and the second";
    EXPECT_EQ (selectSnapshotEntry (0.52f, 2, -1), 1) << "with none chosen yet it rounds";
    EXPECT_EQ (selectSnapshotEntry (0.9f, 2, 0), 1);
    EXPECT_EQ (selectSnapshotEntry (2.0f, 5, 0), 4) << "limited to 1";
    EXPECT_EQ (selectSnapshotEntry (0.5f, 0, 0), -1);
}
} // namespace
} // namespace nodewharf
