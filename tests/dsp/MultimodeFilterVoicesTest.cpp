/*
 * Checks that the vectorised filter code matches the scalar code bit for bit, first for one span
 * of lanes, then for whole voices over many blocks. The first test fills a `Span`, copies it, lets
 * a lane runner work on the original and steps the copy through `scalarStages`. The second keeps
 * two equal sets of `MultimodeFilter`, one processed together and one voice by voice, on the same
 * signals. Filter memory carries over from row to row and block to block, so both sides must see
 * the same samples, settings and restarts in the same order.
 */
#include "dsp/FastMath.h"
#include "dsp/MultimodeFilterVoices.h"
#include "dsp/SvfLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::multimodeResponse;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

/** `resonantSvfTick` and the filter's result check on one lane, as the scalar filter runs them. */
float scalarStages (const svfLanes::Span& s, int lane, int row, SvfMemory& first, SvfMemory& second)
{
    // Held coefficients sit in row 0 for the whole span, otherwise each row brings its own. `at`
    // is fixed once per call, so both stages read the same row.
    const auto coefficients = [&, at = s.heldCoefficients ? 0 : row] (const svfLanes::StageColumns& c)
    {
        return ResonantSvfCoefficients { c.g[at][lane], c.a1[at][lane], c.k[at][lane], c.boost[at][lane],
                                         c.boostScale[at][lane] };
    };
    // Kinds other than 0, 1 and 2 fall through to the notch, which is how kind 3 selects it. With
    // two stages, the chosen output of the first is the input of the second, and both give the
    // same kind.
    const auto pick = [&] (const SvfOutputs& o) {
        return s.outputKind == 0 ? o.low : s.outputKind == 1 ? o.high : s.outputKind == 2 ? o.band : o.notch;
    };

    // The flag is a float holding 1 or 0, so 0.5 separates the two. The check comes before the
    // ticks because a NaN taken into the memory would feed back into later samples.
    if (s.inputFinite[row][lane] < 0.5f)
    {
        first = second = {};
        return 0.0f;
    }
    float y = pick (resonantSvfTick (first, coefficients (s.first), s.input[row][lane]));
    if (s.twoStages)
        y = pick (resonantSvfTick (second, coefficients (s.second), y));
    // A finite input can still overflow inside a stage, so the result needs a check of its own. It
    // is made once, after the last stage that runs, and clears both memories so that the next row
    // starts from silence.
    if (! std::isfinite (y))
    {
        first = second = {};
        return 0.0f;
    }
    return y;
}

// Compares the bytes, because `==` would accept 0.0 against -0.0 and would reject a NaN against
// the same NaN.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}
} // namespace

TEST (MultimodeFilterVoices, EveryLaneRoundsAsTheScalarStages)
{
    // Seeded coefficients around every branch: boost off and on, above and below the damping, silent stages
    // that get seeded, inputs loud enough to overflow, and non-finite inputs.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    using LaneRun = void (*) (svfLanes::Span&) noexcept;
    // The AVX2 runner joins the list only after the processor check, since running instructions
    // the processor lacks would end the whole test program.
    std::vector<std::pair<const char*, LaneRun>> runs { { "SSE2", svfLanes::runSse2 } };
    if (fastmath::processorHasAvx2())
        runs.push_back ({ "AVX2", svfLanes::runAvx2 });

    for (const auto& [name, run] : runs)
        for (const int outputKind : { 0, 1, 2, 3 })
            for (const bool twoStages : { false, true })
                for (const bool held : { false, true })
                {
                    // Held: the coefficients of row 0 serve every row, whatever the other rows hold.
                    SCOPED_TRACE (testing::Message() << name << ", output " << outputKind << ", two stages "
                                                     << twoStages << ", held " << held);
                    svfLanes::Span span;
                    // The NaN at row 20 is reached only if the span has more than 20 rows, and the
                    // check of `cleared[3]` at the end depends on it.
                    span.length = svfLanes::span;
                    span.outputKind = outputKind;
                    span.twoStages = twoStages;
                    span.heldCoefficients = held;
                    for (int row = 0; row < span.length; ++row)
                        for (int lane = 0; lane < svfLanes::width; ++lane)
                        {
                            // Lanes 1 and 5 stay silent, lane 3 gets a NaN, lane 6 overflows its stage.
                            float x = (unit (random) - 0.5f) * 2.0f;
                            if (lane == 1 || lane == 5)
                                x = 0.0f;
                            else if (lane == 3 && row == 20)
                                x = notANumber;
                            else if (lane == 6)
                                x = 3.0e38f;
                            span.input[row][lane] = x;
                            // Lane 6 counts as finite here, as 3.0e38 is below the float maximum
                            // of about 3.4e38. It passes the input check, so its clearing has to
                            // come from the check on the result.
                            span.inputFinite[row][lane] = std::isfinite (span.input[row][lane]) ? 1.0f : 0.0f;
                            for (auto* stage : { &span.first, &span.second })
                            {
                                // Low and high resonance alternate by lane, so a choice made for a
                                // whole row instead of lane by lane would show as a mismatch.
                                const float resonance = lane % 2 == 0 ? 0.5f : 0.9f + 0.1f * unit (random);
                                // C++ leaves open which argument draws from `random` first, so
                                // another compiler may produce other coefficients. The comparison
                                // does not mind, as both sides read the same stored values.
                                const auto c =
                                    computeResonantSvfCoefficients (48000.0, 50.0f + 15000.0f * unit (random),
                                                                    0.3f + 7.0f * unit (random), resonance);
                                stage->g[row][lane] = c.g;
                                stage->a1[row][lane] = c.a1;
                                stage->k[row][lane] = c.k;
                                stage->boost[row][lane] = c.boost;
                                stage->boostScale[row][lane] = c.boostScale;
                            }
                        }
                    SvfMemory first[svfLanes::width], second[svfLanes::width];
                    for (int lane = 0; lane < svfLanes::width; ++lane)
                    {
                        // Lane 6 starts near the negative end of the float range while its input
                        // is near the positive end. The distance between them, 6.0e38, no longer
                        // fits in a float.
                        first[lane] = lane == 6 ? SvfMemory { -3.0e38f, -3.0e38f }
                                                : SvfMemory { 0.1f * (float) lane, -0.05f };
                        second[lane] = { lane == 1 ? 0.0f : 0.02f, 0.0f };
                        span.memory[svfLanes::firstS1][lane] = first[lane].s1;
                        span.memory[svfLanes::firstS2][lane] = first[lane].s2;
                        span.memory[svfLanes::secondS1][lane] = second[lane].s1;
                        span.memory[svfLanes::secondS2][lane] = second[lane].s2;
                        span.cleared[lane] = 0.0f;
                    }

                    // The copy must be taken before `run`, which writes outputs and memories into
                    // `span`. The scalar side reads its inputs and coefficients from the copy and
                    // keeps its memories in `first` and `second`.
                    auto expected = span;
                    run (span);
                    for (int lane = 0; lane < svfLanes::width; ++lane)
                    {
                        // Rows go in ascending order inside one lane, because each call leaves in
                        // `first` and `second` the memory that the next row needs.
                        for (int row = 0; row < span.length; ++row)
                        {
                            const float y = scalarStages (expected, lane, row, first[lane], second[lane]);
                            ASSERT_TRUE (sameBits (span.output[row][lane], y))
                                << "lane " << lane << ", row " << row;
                        }
                        // The memory left at the end counts as well as the output: the next span
                        // would start from it, so a difference here would be heard only later.
                        EXPECT_TRUE (sameBits (span.memory[svfLanes::firstS1][lane], first[lane].s1)) << lane;
                        EXPECT_TRUE (sameBits (span.memory[svfLanes::firstS2][lane], first[lane].s2)) << lane;
                        if (twoStages)
                        {
                            EXPECT_TRUE (sameBits (span.memory[svfLanes::secondS2][lane], second[lane].s2))
                                << lane;
                        }
                    }
                    // `cleared` was zero before the run, so a 1 comes from the runner. Lane 0 has
                    // inputs between -1 and 1 and has to stay at 0, which shows that clearing one
                    // lane leaves its neighbours alone.
                    EXPECT_EQ (span.cleared[3], 1.0f) << "the non-finite input cleared its lane";
                    EXPECT_EQ (span.cleared[6], 1.0f) << "the overflowing stage cleared its lane";
                    EXPECT_EQ (span.cleared[0], 0.0f);
                }
}

TEST (MultimodeFilterVoices, EachVoiceGetsWhatItsOwnBlockGives)
{
    struct VoicesCase
    {
        const char* what;
        int response;
        int voices;
        int blockLength;
        /** Cutoff and resonance stand still between a few steps, each step followed by its glide. */
        bool held;
        /** Every voice has the same cutoffs, as where one source sweeps them all. */
        bool alike;
    };
    const VoicesCase cases[] = {
        { "eight voices, low pass 12", lowPass12, 8, 64, false, false },
        { "eight voices swept alike, low pass 24", lowPass24, 8, 32, false, true },
        { "six voices swept alike, band pass 12, odd blocks", bandPass12, 6, 45, false, true },
        { "five voices, band pass 24, odd blocks", bandPass24, 5, 37, false, false },
        { "eleven voices, notch 24, long blocks", notch24, 11, 300, false, false },
        { "three voices, high pass 12, one-sample blocks", highPass12, 3, 1, false, false },
        { "formants run alone", formant1, 4, 64, false, false },
        { "eight voices, held controls, low pass 24", lowPass24, 8, 64, true, false },
        { "three voices, held controls, notch 12, odd blocks", notch12, 3, 29, true, false },
        { "four voices, held controls, band pass 12, one-sample blocks", bandPass12, 4, 1, true, false },
    };
    // Most block lengths do not divide 3000, so those cases end on a short block: with 64 samples,
    // 46 full blocks leave 56.
    constexpr int frames = 3000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto voices = (size_t) c.voices;
        std::vector<std::vector<float>> input (voices), cutoff (voices), resonance (voices), output (voices);
        // `lanes` is processed together and `alone` voice by voice. Whatever is done to a filter
        // in one set has to be done to its twin, or their memories drift apart.
        std::vector<MultimodeFilter> lanes (voices), alone (voices);
        std::mt19937 random (11);
        std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
        for (size_t v = 0; v < voices; ++v)
        {
            multimodeFilterPrepare (lanes[v], 48000.0);
            multimodeFilterPrepare (alone[v], 48000.0);
            for (int n = 0; n < frames; ++n)
            {
                input[v].push_back (v == 2 && n % 700 == 13 ? notANumber : 0.5f * unit (random));
                // The sweep factor runs between 1/8 and 8. The highest cutoff is that of the
                // eleventh voice, 2200 Hz times 8 or 17600 Hz, still below half the sample rate.
                const float swept = std::exp2 (3.0f * (float) std::sin (n / (200.0 + 30.0 * v)));
                // The voices step at different times, so that some glide while others hold.
                const int step = n - 40 * (int) v;
                // Example for the fourth voice, whose steps come 120 samples late: with held
                // controls, 800 Hz rises to 2400 Hz at sample 920 and falls to 400 Hz at sample
                // 2320.
                const float stepped = step < 800 ? 1.0f : step < 2200 ? 3.0f : 0.5f;
                cutoff[v].push_back (200.0f * (float) (c.alike ? 1 : v + 1) * (c.held ? stepped : swept));
                const float r = v % 3 == 0 ? 0.97f : 0.2f + 0.05f * (float) v;
                resonance[v].push_back (c.held && step >= 2200 ? 0.5f * r : r);
            }
            // A voice whose input goes silent with full resonance rings from the seed.
            if (v == 1)
                std::fill (input[v].begin() + 1000, input[v].begin() + 1500, 0.0f);
            // Sized up front, because the blocks write through pointers into this buffer.
            output[v].resize (frames);
        }

        std::vector<MultimodeFilter*> pointers;
        std::vector<const float*> in, hz, r;
        std::vector<float*> out;
        for (size_t v = 0; v < voices; ++v)
            pointers.push_back (&lanes[v]);
        for (int start = 0; start < frames; start += c.blockLength)
        {
            const int length = std::min (c.blockLength, frames - start);
            // Between blocks a voice restarts, and halfway the response changes, so some voices crossfade.
            MultimodeFilterSettings settings;
            // The change falls on the first block that starts at or after sample 1500, which is
            // 1536 for blocks of 64. Cases that already use `lowPass24` keep one response
            // throughout.
            settings.mode = start < frames / 2 ? c.response : lowPass24;
            // With blocks of 64 the last voice restarts at sample 640, while the others carry on
            // with their memories.
            if (start / c.blockLength == 10)
            {
                multimodeFilterPrepare (lanes[voices - 1], 48000.0);
                multimodeFilterPrepare (alone[voices - 1], 48000.0);
            }
            in.clear();
            hz.clear();
            r.clear();
            out.clear();
            for (size_t v = 0; v < voices; ++v)
            {
                in.push_back (input[v].data() + start);
                hz.push_back (cutoff[v].data() + start);
                r.push_back (resonance[v].data() + start);
                out.push_back (output[v].data() + start);
            }
            multimodeFilterVoicesProcessBlock (pointers.data(), c.voices, in.data(), hz.data(), r.data(),
                                               settings, out.data(), length);

            std::vector<float> expected ((size_t) length);
            for (size_t v = 0; v < voices; ++v)
            {
                // `expected` is reused for each voice, so the comparison has to follow at once,
                // before the next voice overwrites it.
                multimodeFilterProcessBlock (alone[v], in[v], hz[v], r[v], settings, expected.data(), length);
                for (int k = 0; k < length; ++k)
                    ASSERT_TRUE (sameBits (out[v][k], expected[(size_t) k]))
                        << "voice " << v << ", sample " << start + k;
            }
        }
    }
}
