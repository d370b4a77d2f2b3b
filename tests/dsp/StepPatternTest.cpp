/*
 * Checks the step pattern's hit placement, its two triggered random fills and the copy from the
 * editor. The fills keep their trigger level and serial in the pattern while the caller owns the
 * random state, so the tests pass a low level between two fills. The copy compares key, serial and
 * source values to decide whether a fill in use survives.
 */
#include "dsp/StepPattern.h"
#include "dsp/Xorshift32.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nodewharf;

namespace
{
std::vector<int> hits (int steps, int k, int rotation)
{
    std::vector<int> on;
    for (int s = 0; s < steps; ++s)
        if (euclideanHit (s, steps, k, rotation))
            on.push_back (s);
    return on;
}

std::array<float, maxPatternSteps> valuesFrom (float first)
{
    // Neighbouring entries differ by 1, so two arrays with different first values differ in every
    // entry, and comparing entry 0 shows which one was copied.
    std::array<float, maxPatternSteps> v {};
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = first + (float) i;
    return v;
}
} // namespace

TEST (StepPattern, EuclideanTables)
{
    struct Case
    {
        const char* what;
        int steps, hits, rotation;
        std::vector<int> expect;
    };
    // Unrotated hit i lies at i * steps / hits, rounded up: for 5 over 16 that is 0, 3.2, 6.4, 9.6
    // and 12.8, giving 0, 4, 7, 10 and 13. Rotation is added afterwards and wraps: 3 over 8 turned
    // by 2 gives 2, 5 and 8, and 8 becomes 0.
    const Case cases[] = {
        { "3 over 8", 8, 3, 0, { 0, 3, 6 } },
        { "5 over 16", 16, 5, 0, { 0, 4, 7, 10, 13 } },
        { "rotation moves the hits later", 8, 3, 2, { 0, 2, 5 } },
        { "negative rotation moves them earlier", 8, 3, -1, { 2, 5, 7 } },
        { "a rotation beyond the length wraps", 8, 3, 10, { 0, 2, 5 } },
        { "no hits", 8, 0, 0, {} },
        { "hits beyond the steps fill them", 4, 9, 0, { 0, 1, 2, 3 } },
        { "negative hits count 0", 4, -3, 0, {} },
        { "one step", 1, 1, 5, { 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (hits (std::max (c.steps, 1), c.hits, c.rotation), c.expect);
    }
    // A length of 0 must still give an answer, so the wrap cannot divide by the raw step count.
    EXPECT_TRUE (euclideanHit (0, 0, 1, 0));
    EXPECT_TRUE (euclideanHit (20, 16, 5, 0)) << "a step past the length wraps like step 4";
}

TEST (StepPattern, NoteFillsDrawWholeNotesAroundLocks)
{
    StepPattern pattern;
    pattern.values = valuesFrom (0.5f);
    pattern.locks[3] = true;
    uint32_t random = 12345;
    const uint32_t start = random;

    EXPECT_TRUE (pattern.randomizeOnTrigger (true, random, 32));
    EXPECT_EQ (pattern.randomSerial, 1u);
    // The replay starts from the same state and repeats the draws in step order. The locked step
    // skips its draw as well, so 31 draws must bring both states to the same value at the end.
    uint32_t replay = start;
    for (int i = 0; i < 32; ++i)
    {
        if (i == 3)
        {
            EXPECT_EQ (pattern.values[3], 3.5f) << "a locked step keeps its note";
            continue;
        }
        // The remainder by 73 is 0 to 72, which puts the notes at 24 to 96 inclusive.
        EXPECT_EQ (pattern.values[(size_t) i], (float) (24 + xorshift32 (replay) % 73));
        EXPECT_GE (pattern.values[(size_t) i], 24.0f);
        EXPECT_LE (pattern.values[(size_t) i], 96.0f);
    }
    EXPECT_EQ (random, replay);

    EXPECT_FALSE (pattern.randomizeOnTrigger (true, random, 32)) << "held high: no new fill";
    // The low level arms the trigger again; without this call the next high would count as still
    // held.
    EXPECT_FALSE (pattern.randomizeOnTrigger (false, random, 32));
    pattern.locks.fill (true);
    EXPECT_TRUE (pattern.randomizeOnTrigger (true, random, 32))
        << "a fill with every step locked still counts";
    EXPECT_EQ (pattern.randomSerial, 2u);
}

TEST (StepPattern, CvFillsReportOnlyChanges)
{
    StepPattern pattern;
    uint32_t random = 99;
    EXPECT_TRUE (pattern.randomizeCvOnTrigger (true, random, 16));
    for (int i = 0; i < 32; ++i)
    {
        const auto v = pattern.values[(size_t) i];
        if (i < 16)
        {
            EXPECT_GE (v, -1.0f);
            EXPECT_LT (v, 1.0f);
        }
        else
            EXPECT_EQ (v, 0.0f) << "steps past the count stay";
    }
    EXPECT_EQ (pattern.randomSerial, 1u);

    pattern.randomizeCvOnTrigger (false, random, 16);
    // With the trigger armed again, the locks alone explain the false result. Unlike a note fill,
    // a CV fill that changes nothing leaves the serial as it was.
    pattern.locks.fill (true);
    EXPECT_FALSE (pattern.randomizeCvOnTrigger (true, random, 16)) << "every step locked: no change";
    EXPECT_EQ (pattern.randomSerial, 1u);

    // A zero state would draw zeros forever; the generator starts it again instead.
    StepPattern fromZero;
    uint32_t zero = 0;
    fromZero.randomizeCvOnTrigger (true, zero, 16);
    EXPECT_NE (zero, 0u);
    EXPECT_NE (fromZero.values[0], fromZero.values[1]);
}

TEST (StepPattern, CopyFromTheEditor)
{
    struct Case
    {
        const char* what;
        bool valid;
        uint64_t key, serial;
        float sourceFirst, editorFirst;
        uint64_t editorKey, editorSerial;
        float expectFirst;
        uint64_t expectSerial;
    };
    // The pattern in use holds 100.., adopted from the editor's `sourceFirst`.., under `key`.
    const Case cases[] = {
        { "first copy takes everything", false, 0, 0, 0.0f, 60.0f, 7, 0, 60.0f, 0 },
        { "a new key takes everything", true, 7, 3, 60.0f, 60.0f, 8, 0, 60.0f, 0 },
        { "same key, unchanged editor: the fill stays", true, 7, 3, 60.0f, 60.0f, 7, 0, 100.0f, 3 },
        { "same key, edited steps: the edit wins", true, 7, 3, 60.0f, 61.0f, 7, 0, 61.0f, 0 },
        { "same key, adopted fill: the values in use stay", true, 7, 3, 60.0f, 61.0f, 7, 3, 100.0f, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StepPattern pattern;
        pattern.valid = c.valid;
        pattern.patternKey = c.key;
        pattern.randomSerial = c.serial;
        pattern.values = valuesFrom (100.0f);
        pattern.sourceValues = valuesFrom (c.sourceFirst);
        std::array<bool, maxPatternSteps> locks {};
        locks[5] = true;

        copySequencePatternIfChanged (pattern, { c.editorKey, c.editorSerial }, valuesFrom (c.editorFirst),
                                      locks);
        EXPECT_EQ (pattern.values[0], c.expectFirst);
        EXPECT_EQ (pattern.randomSerial, c.expectSerial);
        // Key and source values follow the editor even when the values in use stay, so the next
        // copy compares against what the editor held last.
        EXPECT_EQ (pattern.patternKey, c.editorKey);
        EXPECT_EQ (pattern.sourceValues, valuesFrom (c.editorFirst));
        EXPECT_TRUE (pattern.locks[5]) << "locks always follow the editor";
        EXPECT_TRUE (pattern.valid);
    }
}
