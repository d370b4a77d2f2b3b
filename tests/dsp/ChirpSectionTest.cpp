/*
 * Checks the dispersive delay sections of a spring model against closed formulas and against
 * ReferenceSection, a slow scalar version of the same algorithm. A section is prepared once for a
 * line length, stretch and rate, then processed a sample at a time. A signal crosses a cascade of
 * stretched all-pass stages, enters a delay line and is read back; part of it returns through a
 * second lane. What comes back ends up in the section's reflection field, which the caller must
 * add to the next input, so most loops read reflection just before each call.
 */
#include "dsp/ChirpSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double rate = 48000.0;
constexpr int64_t lineLength = 4000;

std::vector<float> seededNoise (size_t length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> values (-0.5f, 0.5f);
    std::vector<float> out (length);
    for (auto& x : out)
        x = values (random);
    return out;
}

/** The section sample by sample, one stage and lane at a time, in double precision: the plain reading of the
    algorithm that the vector forms must agree with. */
struct ReferenceSection
{
    int stages = 0;
    // The cascade is a ring of slots, one per sample. Each slot is read and rewritten every
    // `slots` samples, and that is what delays a stage by this whole number of samples.
    int64_t slots = 1, slotIndex = 0;
    double o = 0.0;
    bool fractional = false;
    std::vector<double> cascade, fractionalState;
    std::vector<std::array<double, 2>> line;
    int64_t writePosition = 0, filled = 0;
    double dampA = 0.0, dampB = 0.0, reflection = 0.0;

    // Takes the layout and the Thiran coefficient from a prepared section and starts with silent
    // memories. It therefore checks the processing; whether the prepared values are right is left
    // to the two tests on preparation.
    explicit ReferenceSection (const ChirpSection& prepared)
        : stages (prepared.stages)
        , slots (prepared.slots)
        , o (prepared.thiranCoefficient)
        , fractional (prepared.fractional)
        , cascade ((size_t) (prepared.slots * prepared.stages * 2), 0.0)
        , fractionalState ((size_t) prepared.stages * 2, 0.0)
        , line (prepared.line.size(), { 0.0, 0.0 })
    {
    }

    // One tick: read the line, damp the two ends, run both lanes through the current slot, then
    // write the line. Reading comes before writing, so an age of 1 is the previous sample. The
    // delay must be at least 1, as an age of 0 would reach the entry about to be overwritten.
    double process (const ChirpInput& in)
    {
        const auto j = (int64_t) in.delay;
        const double f = in.delay - (double) j;
        const auto length = (int64_t) line.size();
        const auto frame = [&] (int64_t age) -> std::array<double, 2>
        {
            // Ages not yet written count as silence, so the line's contents need no clearing as
            // long as filled starts at 0.
            if (age > filled)
                return { 0.0, 0.0 };
            // Adding length keeps the index from going negative: with length 4000, writePosition 5
            // and age 10 it is 3995.
            return line[(size_t) ((writePosition - age + length) % length)];
        };
        const auto near = frame (j);
        const auto older = j + 1 > filled ? std::array<double, 2> { 0.0, 0.0 } : frame (j + 1);
        // Linear interpolation between neighbouring ages: a delay of 700.5 takes half of age 700
        // and half of age 701.
        const double r0 = near[0] + (older[0] - near[0]) * f;
        const double r1 = near[1] + (older[1] - near[1]) * f;
        // A one-pole low-pass per lane: a pole of 0 follows the read at once, and a pole near 1
        // follows slowly. The blend below then goes from the plain read at 0 to the damped one at
        // 1.
        dampA = r0 + (dampA - r0) * in.dampingPole;
        dampB = r1 + (dampB - r1) * in.dampingPole;
        // The second lane's end returns with its sign turned. It is only stored here; the caller
        // adds it to x, so it enters the cascade one sample later.
        reflection = -in.reflectionGain * (r1 + (dampB - r1) * in.dampingBlend);

        // Lane 0 carries the input and lane 1 the reflected end of lane 0. Both pass the same
        // stages with the same coefficient but have separate memories, interleaved as 2 * stage +
        // lane.
        double u[2] = { in.x, in.reflectionGain * (r0 + (dampA - r0) * in.dampingBlend) };
        double* slot = cascade.data() + slotIndex * stages * 2;
        for (int stage = 0; stage < stages; ++stage)
            for (int lane = 0; lane < 2; ++lane)
            {
                const size_t k = (size_t) (2 * stage + lane);
                double v = slot[k];
                if (fractional)
                {
                    // A first-order all-pass that adds the fractional part of the stretch. Its
                    // delay at low frequencies is (1 - o) / (1 + o) samples: o = -0.2 gives 1.2 /
                    // 0.8 = 1.5.
                    const double z = o * v + fractionalState[k];
                    fractionalState[k] = v - o * z;
                    v = z;
                }
                // The stage is the all-pass (c + D) / (1 + c D), where D is the stretched delay.
                // The slot must be written after y is known, because the stored value feeds y
                // back.
                const double y = in.coefficient * u[lane] + v;
                slot[k] = u[lane] - in.coefficient * y;
                u[lane] = y;
            }
        slotIndex = (slotIndex + 1) % slots;
        line[(size_t) writePosition] = { u[0], u[1] };
        filled = std::min (length, filled + 1);
        writePosition = (writePosition + 1) % length;
        return r0;
    }
};

// Adds the reflection left by the previous call to the new sample, which closes the loop around
// the spring. The remaining values are fixed, so tests differ in signal and delay alone.
ChirpInput inputAt (float x, float delay, float reflection = 0.0f)
{
    return { x + reflection, delay, 0.62f, 0.9f, 0.45f, 0.3f };
}
} // namespace

// A fractional stretch K keeps a fraction between 1 and 2 for the Thiran all-pass and gives the
// rest to slots. For 6.99 that is 5 slots and 1.99, so the coefficient is (1 - 1.99) / (1 + 1.99)
// = -0.3311.
TEST (ChirpSection, PrepareSplitsTheStretchIntoSlotsAndAFraction)
{
    struct Case
    {
        const char* what;
        bool low;
        double stretch;
        int64_t slots;
        bool fractional;
        float thiran;
    };
    const Case cases[] = {
        { "the high section's unit delay", false, 1.0, 1, false, 0.0f },
        { "a whole stretch takes all its slots", true, 7.0, 7, false, 0.0f },
        { "within 1e-5 of a whole stretch counts as whole", true, 7.000005, 7, false, 0.0f },
        { "half-way: one slot less and a fraction of 1.5", true, 7.5, 6, true, -0.2f },
        { "just below a whole stretch: a fraction near 2", true, 6.99, 5, true, -0.3311037f },
        { "just above: a fraction just above 1", true, 7.01, 6, true, -0.0049751f },
        { "the largest stretch at 192 kHz", true, 30.3, 29, true, -0.1304348f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ChirpSection section;
        if (c.low)
            prepareLowSection (section, lineLength, c.stretch, rate);
        else
            prepareHighSection (section, lineLength, c.stretch, rate);
        EXPECT_EQ (section.slots, c.slots);
        EXPECT_EQ (section.fractional, c.fractional);
        if (c.fractional)
        {
            EXPECT_NEAR (section.thiranCoefficient, c.thiran, 1.0e-6);
        }
        EXPECT_EQ (section.line.size(), (size_t) lineLength);
        EXPECT_EQ (section.filled, 0);
    }
}

TEST (ChirpSection, GroupDelayAndPhaseAtTheReferenceFrequency)
{
    // 1 kHz above a 10 kHz rate, a tenth of the rate below.
    struct Case
    {
        const char* what;
        double stretch, sampleRate, groupDelay, phaseCos;
    };
    const double w48 = 2.0 * M_PI * 1000.0 / 48000.0, w8 = 2.0 * M_PI * 800.0 / 8000.0;
    // The coefficient for a fraction of 1.5, which is -0.2. The stretch of 7.5 is then 6 whole
    // slots plus this all-pass.
    const double o = (1.0 - 1.5) / (1.0 + 1.5);
    // At 1 kHz the all-pass delays by 0.96 / 0.6434, about 1.492 samples, slightly under its
    // low-frequency 1.5. The expected group delay is therefore (1.492 + 6) x 48, about 359.6, and
    // not 7.5 x 48 = 360.
    const double fractionDelay = (1.0 - o * o) / (1.0 + 2.0 * o * std::cos (w48) + o * o);
    // The phase of (o + 1/z) / (1 + o/z) at w: the angle of the numerator less that of the
    // denominator. The six whole slots take off another 6w in the table below.
    const double fractionPhase = std::atan2 (-std::sin (w48), std::cos (w48) + o)
                                 - std::atan2 (-o * std::sin (w48), 1.0 + o * std::cos (w48));
    const Case cases[] = {
        { "whole stretch at 48 kHz", 7.0, 48000.0, 7.0 * 48, std::cos (7.0 * w48) },
        { "whole stretch at 8 kHz", 3.0, 8000.0, 3.0 * 48, std::cos (3.0 * w8) },
        { "fractional stretch", 7.5, 48000.0, (fractionDelay + 6.0) * 48,
          std::cos (fractionPhase - 6.0 * w48) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ChirpSection section;
        prepareLowSection (section, lineLength, c.stretch, c.sampleRate);
        EXPECT_NEAR (section.groupDelay, c.groupDelay, 1.0e-3);
        EXPECT_NEAR (section.phaseCos, c.phaseCos, 1.0e-6);
    }
    ChirpSection high;
    prepareHighSection (high, lineLength, 1.0, 48000.0);
    EXPECT_EQ (high.groupDelay, 12.0f);
}

// Each form runs on its own reflection, so differences feed back and may build up over the 12000
// samples; the largest must still stay below 1e-4. The input is three times the length of the
// line, so wrapping is covered too.
TEST (ChirpSection, VectorFormsAgreeWithThePlainAlgorithm)
{
    struct Case
    {
        const char* what;
        bool low;
        double stretch;
    };
    const Case cases[] = {
        { "low, fractional", true, 7.5 },
        { "low, whole", true, 7.0 },
        { "high, the plain all-pass cascade", false, 1.0 },
    };
    const auto input = seededNoise (12000, 3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ChirpSection section;
        c.low ? prepareLowSection (section, lineLength, c.stretch, rate)
              : prepareHighSection (section, lineLength, c.stretch, rate);
        ReferenceSection reference (section);
        double worst = 0.0;
        for (size_t n = 0; n < input.size(); ++n)
        {
            // A delay that sweeps over its fraction, read while the line is still filling.
            const float delay = 900.0f + 300.0f * std::sin (0.0007f * (float) n);
            // The reflection is read before the section is processed, so it is the one from the
            // previous sample. The reference gets its own, rounded to float as the section's input
            // is.
            const auto in = inputAt (input[n], delay, section.reflection);
            const auto inReference = inputAt (input[n], delay, (float) reference.reflection);
            const float out = c.low ? processLowSection (section, in) : processHighSection (section, in);
            worst = std::max (worst, std::abs (out - reference.process (inReference)));
        }
        EXPECT_LT (worst, 1.0e-4);
    }
}

TEST (ChirpSection, APairGivesEachSpringWhatASingleCallGives)
{
    struct Case
    {
        const char* what;
        double firstStretch, secondStretch;
    };
    // The pair must handle two springs of which one, both or neither has a fraction, so all four
    // combinations are run. High sections use a stretch of 1 throughout, which makes the four
    // cases alike for them.
    const Case cases[] = {
        { "both fractional", 7.5, 7.2 },
        { "first fractional", 7.5, 7.0 },
        { "second fractional", 7.0, 7.5 },
        { "neither", 7.0, 6.0 },
    };
    const auto left = seededNoise (8000, 5), right = seededNoise (8000, 6);
    for (const bool low : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            SCOPED_TRACE (low ? "low sections" : "high sections");
            ChirpSection a, b, singleA, singleB;
            const double firstStretch = low ? c.firstStretch : 1.0,
                         secondStretch = low ? c.secondStretch : 1.0;
            const auto prepare = low ? prepareLowSection : prepareHighSection;
            prepare (a, lineLength, firstStretch, rate);
            prepare (singleA, lineLength, firstStretch, rate);
            prepare (b, lineLength, secondStretch, rate);
            prepare (singleB, lineLength, secondStretch, rate);
            float worst = 0.0f;
            for (size_t n = 0; n < left.size(); ++n)
            {
                // The two delays differ in their whole and fractional parts, so a pair that used
                // one read position or one interpolation weight for both springs would drift from
                // the single calls.
                const auto pair = low ? processLowSectionPair (a, inputAt (left[n], 700.5f, a.reflection), b,
                                                               inputAt (right[n], 811.25f, b.reflection))
                                      : processHighSectionPair (a, inputAt (left[n], 700.5f, a.reflection), b,
                                                                inputAt (right[n], 811.25f, b.reflection));
                const auto process = low ? processLowSection : processHighSection;
                const float first = process (singleA, inputAt (left[n], 700.5f, singleA.reflection));
                const float second = process (singleB, inputAt (right[n], 811.25f, singleB.reflection));
                worst = std::max ({ worst, std::abs (pair.first - first), std::abs (pair.second - second) });
            }
            EXPECT_LT (worst, 1.0e-5f);
        }
}

TEST (ChirpSection, CoefficientZeroLeavesTheStretchedDelays)
{
    // With c = 0 each stage is its stretched delay: an impulse arrives after M x K samples plus the read.
    // The fractional all-pass spreads the arrival, but its centre of mass stays at the low-frequency delay.
    struct Case
    {
        const char* what;
        bool low;
        double stretch;
    };
    const Case cases[] = {
        { "high, K = 1", false, 1.0 },
        { "low, whole K", true, 4.0 },
        { "low, fractional K", true, 4.4 },
    };
    const int read = 10;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ChirpSection section;
        c.low ? prepareLowSection (section, lineLength, c.stretch, rate)
              : prepareHighSection (section, lineLength, c.stretch, rate);
        // The total low-frequency delay: every stage contributes its stretch and the line adds the
        // read of 10 samples.
        const double expected = (c.low ? lowChirpStages : highChirpStages) * c.stretch + read;
        double sum = 0.0, moment = 0.0;
        int first = -1;
        for (int n = 0; n < 1500; ++n)
        {
            // With the coefficient and all later inputs at 0, a single impulse passes lane 0 once
            // and nothing is reflected.
            const ChirpInput in { n == 0 ? 1.0f : 0.0f, (float) read, 0.0f, 0.0f, 0.0f, 0.0f };
            const float out = c.low ? processLowSection (section, in) : processHighSection (section, in);
            if (out != 0.0f && first < 0)
                first = n;
            sum += out;
            // Moment divided by sum is the centre of mass of the response, which equals its group
            // delay at DC. Unlike the first arrival, it also works when the fraction smears the
            // impulse.
            moment += (double) n * out;
        }
        EXPECT_NEAR (moment / sum, expected, 0.02);
        // With a fraction, part of the impulse comes out of each stage after the whole slots
        // alone, so the first non-zero sample arrives before the centre. The exact first sample is
        // checked for whole stretches only.
        if (! section.fractional)
        {
            EXPECT_EQ (first, (int) expected);
        }
    }
}

// The used section runs 6000 samples first, so its line of 4000 has wrapped and is full. After the
// clear it must match a fresh one bit for bit, reflections included.
TEST (ChirpSection, AfterAClearItSoundsAsPrepared)
{
    const auto input = seededNoise (6000, 9);
    ChirpSection used, fresh;
    prepareLowSection (used, lineLength, 7.5, rate);
    prepareLowSection (fresh, lineLength, 7.5, rate);
    for (size_t n = 0; n < input.size(); ++n)
        processLowSection (used, inputAt (input[n], 1200.0f, used.reflection));
    clearChirpSection (used);

    // Reads beyond what has been written since are 0, however much the line held.
    const float delay = 1500.25f;
    for (size_t n = 0; n < input.size(); ++n)
    {
        const float a = processLowSection (used, inputAt (input[n], delay, used.reflection));
        const float b = processLowSection (fresh, inputAt (input[n], delay, fresh.reflection));
        ASSERT_EQ (a, b) << "sample " << n;
        // At sample n the line holds n new entries, and a delay of 1500.25 reads ages 1500 and
        // 1501. Up to sample 1499 both are unwritten, so the output is exactly 0.
        if (n < 1500)
        {
            ASSERT_EQ (a, 0.0f) << "sample " << n;
        }
    }
    // A reflection other than 0 shows that the loop was active during the comparison, so the
    // equality above covers the returning wave as well.
    EXPECT_NE (used.reflection, 0.0f);

    // Clearing the cascade alone resets the slot index and the stage memories. The line keeps its
    // fill, which stopped at 4000 although 6000 samples were written.
    clearLowCascade (used);
    EXPECT_EQ (used.slotIndex, 0);
    for (const float v : used.cascade)
        ASSERT_EQ (v, 0.0f);
    for (const float v : used.fractionalState)
        ASSERT_EQ (v, 0.0f);
    // The line and the end states are the owner's to clear.
    EXPECT_EQ (used.filled, lineLength);
}

TEST (ChirpSection, HigherFrequenciesArriveLater)
{
    // Each stretched all-pass delays w by K (1 - c^2) / (1 + 2 c cos Kw + c^2): little at DC, most at the
    // spring's corner fs / 2K. The group delay is measured from the phase of the impulse response.
    const double stretch = 7.0, c = 0.62;
    const int read = 10;
    ChirpSection section;
    // With K = 7 the corner is 48000 / 14, about 3429 Hz. One stage delays 200 Hz by about 1.7
    // samples and 3300 Hz by about 28, so the three test frequencies are well apart.
    prepareLowSection (section, lineLength, stretch, rate);
    std::vector<double> response (32768);
    for (size_t n = 0; n < response.size(); ++n)
    {
        const ChirpInput in { n == 0 ? 1.0f : 0.0f, (float) read, (float) c, 0.0f, 0.0f, 0.0f };
        response[n] = processLowSection (section, in);
    }
    // The phase of the response at one frequency, from a direct Fourier sum. It lies between -pi
    // and pi, so differences of two such phases need unwrapping.
    const auto phaseAt = [&] (double hz)
    {
        const double w = 2.0 * M_PI * hz / rate;
        double re = 0.0, im = 0.0;
        for (size_t n = 0; n < response.size(); ++n)
        {
            re += response[n] * std::cos (w * (double) n);
            im -= response[n] * std::sin (w * (double) n);
        }
        return std::atan2 (im, re);
    };

    struct Case
    {
        const char* what;
        double hz;
    };
    const Case cases[] = { { "low", 200.0 }, { "middle", 1500.0 }, { "near the corner", 3300.0 } };
    double previous = 0.0;
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        const double w = 2.0 * M_PI * k.hz / rate, dw = 2.0 * M_PI * 1.0 / rate;
        double difference = phaseAt (k.hz + 0.5) - phaseAt (k.hz - 0.5);
        // Brings the difference back into -pi to pi. The two frequencies are 1 Hz apart, so this
        // is unambiguous for delays below 24000 samples, half the rate.
        difference = std::remainder (difference, 2.0 * M_PI);
        const double measured = -difference / dw;
        const double expected =
            read
            + lowChirpStages * stretch * (1.0 - c * c) / (1.0 + 2.0 * c * std::cos (stretch * w) + c * c);
        EXPECT_NEAR (measured, expected, 0.01 * expected);
        EXPECT_GT (measured, previous);
        previous = measured;
    }
}
