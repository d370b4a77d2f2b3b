/*
 * Advances up to maxPhaseVoices oscillator phases together and compares them, bit for bit, with a
 * plain loop that steps one voice at a time. Both the phases written per sample and the phase left
 * for the next block have to match.
 */
#include "dsp/VoicePhases.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <random>

namespace nodewharf
{
namespace
{
// Every count of voices, increments from the smallest to the largest an oscillator takes, sums that land on 1
// exactly and just below, and a voice whose increment is not finite: each phase the scalar steps' bits.
TEST (VoicePhasesTest, VoicesSideBySideStepAsOneByOne)
{
    // Being odd, 131 leaves a remainder for any code that steps samples in groups of two, four or
    // eight.
    constexpr int length = 131;
    std::mt19937 random (7);
    std::uniform_real_distribution<double> any (1.0e-6, 0.45);
    for (int voices = 1; voices <= maxPhaseVoices; ++voices)
    {
        SCOPED_TRACE (testing::Message() << voices << " voices");
        std::array<std::array<double, length>, maxPhaseVoices> increments {}, lanes {}, alone {};
        std::array<double, maxPhaseVoices> start {}, phase {};
        std::array<const double*, maxPhaseVoices> in {};
        std::array<double*, maxPhaseVoices> out {};
        for (int v = 0; v < voices; ++v)
        {
            for (int i = 0; i < length; ++i)
                increments[(size_t) v][(size_t) i] = v % 4 == 1 ? 0.25 : (v % 4 == 2 ? 0.45 : any (random));
            if (v == 5)
                increments[(size_t) v][60] = std::numeric_limits<double>::quiet_NaN();
            if (v == 6)
                increments[(size_t) v][30] = 1.7;
            // Voice 1 starts just below 0.75 and steps by 0.25, so its first sum lands just below
            // 1 and must not wrap.
            start[(size_t) v] = v % 3 == 0 ? 0.0 : std::nextafter (1.0, 0.0) - 0.25 * (double) (v % 2);
            in[(size_t) v] = increments[(size_t) v].data();
            out[(size_t) v] = lanes[(size_t) v].data();
        }
        phase = start;
        advanceVoicePhases (phase.data(), in.data(), out.data(), voices, length);
        for (int v = 0; v < voices; ++v)
        {
            auto p = start[(size_t) v];
            for (int i = 0; i < length; ++i)
            {
                // The phase is stored before it advances, so the first output is the start phase
                // itself.
                alone[(size_t) v][(size_t) i] = p;
                p = wrapPhase (p + increments[(size_t) v][(size_t) i], 1.0);
            }
            // Bytes are compared because a NaN never equals itself and would fail an ordinary
            // comparison.
            EXPECT_EQ (
                std::memcmp (lanes[(size_t) v].data(), alone[(size_t) v].data(), sizeof (double) * length), 0)
                << "voice " << v;
            EXPECT_EQ (std::memcmp (&phase[(size_t) v], &p, sizeof p), 0) << "voice " << v << "'s next phase";
        }
    }
}
} // namespace
} // namespace nodewharf
