/*
 * Runs a two-lane delay line whose input passes through a chain of all-pass stages, which delays
 * frequencies by different amounts. For each sample readEnds fetches and damps both lanes' delayed
 * ends, StagePairs carries the new input and lane 1's feedback through the stages, and writeLine
 * stores the result and advances the ring positions. Preparing sizes the buffers; the pair calls
 * interleave two independent sections and give each the same steps as a single call.
 */
#include "dsp/ChirpSection.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

void prepareSection (ChirpSection& s, int stages, int64_t lineLength, double stretch, double sampleRate)
{
    // A non-finite stretch falls back to 1.
    const double k = std::isfinite (stretch) ? std::clamp (stretch, 1.0, (double) maxChirpSlots - 1.0) : 1.0;
    s.stages = stages;
    s.stretch = (float) k;

    // One sample is held back from the whole slots so that the Thiran all-pass supplies a delay e
    // from 1 up to 2. For a stretch of 4.5, slots is 3, e is 1.5 and the coefficient is (1 - 1.5)
    // / (1 + 1.5) = -0.2.
    double slots = std::floor (k) - 1.0;
    const double e = k - slots;
    s.fractional = std::abs (e - 1.0) > 1.0e-5;
    const double o = (1.0 - e) / (1.0 + e);
    s.thiranCoefficient = (float) o;

    // Delay and phase are evaluated at one reference frequency: 1000 Hz, or a tenth of the rate
    // when that is lower.
    const double w = twoPi * std::min (0.1 * sampleRate, 1000.0) / sampleRate;
    double perStage = 0.0, phase = 0.0;
    if (s.fractional)
    {
        // The first term is the all-pass's group delay at w. With a coefficient of -0.2 it is 0.96
        // / 0.64 = 1.5 at very low frequency, which restores the 4.5 with the 3 slots.
        perStage = (1.0 - o * o) / (1.0 + 2.0 * o * std::cos (w) + o * o) + slots;
        phase = std::atan2 (-std::sin (w), std::cos (w) + o)
                - std::atan2 (-o * std::sin (w), 1.0 + o * std::cos (w)) - slots * w;
    }
    else
    {
        // A whole stretch needs no all-pass, so the sample held back returns to the slots.
        slots = std::floor (k);
        perStage = slots;
        phase = -slots * w;
    }
    s.slots = (int64_t) slots;
    s.groupDelay = (float) (perStage * stages);
    s.phaseCos = (float) std::cos (phase);

    // Laid out by slot, then stage, then lane, so one slot's values for two neighbouring stages
    // are four adjacent floats and load as one vector.
    s.cascade.assign ((size_t) (s.slots * stages * 2), 0.0f);
    s.fractionalState.assign ((size_t) stages * 2, 0.0f);
    // Interpolation reads two neighbouring frames, hence the minimum of 2.
    s.line.assign ((size_t) std::max<int64_t> (lineLength, 2), ChirpFrame {});
    clearChirpSection (s);
}

void clearCascade (ChirpSection& s) noexcept
{
    std::fill (s.cascade.begin(), s.cascade.end(), 0.0f);
    std::fill (s.fractionalState.begin(), s.fractionalState.end(), 0.0f);
    s.slotIndex = 0;
}

/** The section's two reads at the input's delay, damped; sets the reflection and returns lane 1's input. */
struct EndValues
{
    float r0, u1;
};

EndValues readEnds (ChirpSection& s, const ChirpInput& in) noexcept
{
    const auto j = (int64_t) in.delay;
    const float f = in.delay - (float) j;
    float r0 = 0.0f, r1 = 0.0f;
    // Frames beyond those written since the last clear count as silence. filled cannot exceed the
    // length, so one wrap is enough for the index below.
    if (j <= s.filled)
    {
        const auto length = (int64_t) s.line.size();
        // writePosition is the next frame to write, so a delay of 1 is the newest. With length
        // 100, position 3 and delay 5.25 the index is -2, wrapped to 98, and frame 97 gets weight
        // 0.25.
        auto i = s.writePosition - j;
        if (i < 0)
            i += length;
        const auto near = s.line[(size_t) i];
        const auto older = j < s.filled ? s.line[(size_t) (i == 0 ? length - 1 : i - 1)] : ChirpFrame {};
        r0 = near.lane0 + (older.lane0 - near.lane0) * f;
        r1 = near.lane1 + (older.lane1 - near.lane1) * f;
    }
    const float p = in.dampingPole, h = in.dampingBlend, g = in.reflectionGain;
    // A pole of 0 leaves the signal undamped, a larger one dulls it; the blend h then chooses
    // between the raw and damped value.
    s.dampA = r0 + (s.dampA - r0) * p;
    s.dampB = r1 + (s.dampB - r1) * p;
    // Lane 1's end is only stored here, with its sign inverted. Lane 0's input is in.x as given,
    // so feeding the reflection back is up to the caller.
    s.reflection = -g * (r1 + (s.dampB - r1) * h);
    return { r0, g * (r0 + (s.dampA - r0) * h) };
}

void writeLine (ChirpSection& s, __m128 u) noexcept
{
    const auto length = (int64_t) s.line.size();
    auto& frame = s.line[(size_t) s.writePosition];
    frame.lane0 = _mm_cvtss_f32 (u);
    frame.lane1 = _mm_cvtss_f32 (_mm_shuffle_ps (u, u, _MM_SHUFFLE (1, 1, 1, 1)));
    s.filled = std::min (length, s.filled + 1);
    s.writePosition = s.writePosition + 1 == length ? 0 : s.writePosition + 1;
    // Each slot is read and then overwritten once per turn of the ring, which gives every stage
    // its delay of `slots` samples. This must run after the cascade, whose slot pointer comes from
    // the old index.
    s.slotIndex = s.slotIndex + 1 == s.slots ? 0 : s.slotIndex + 1;
}

/** Two consecutive stages of both lanes in one vector [stage a lane 0, a 1, b 0, b 1]: the second stage's
    output is written from the first stage's input, y_b = c^2 u + (c v_a + v_b), so the chain from stage to
    stage is one multiply and one add per two stages. */
struct StagePairs
{
    float* slot;
    float* fractionalState;
    // _mm_set_ps lists the highest element first, so in memory order cLow is [0, 0, c, c] and
    // cSquared is [c, c, c^2, c^2].
    __m128 c, cLow, cSquared, o;
    __m128 u;

    StagePairs (ChirpSection& s, float coefficient, float x, float u1) noexcept
        : slot (s.cascade.data() + s.slotIndex * s.stages * 2)
        , fractionalState (s.fractionalState.data())
        , c (_mm_set1_ps (coefficient))
        , cLow (_mm_set_ps (coefficient, coefficient, 0.0f, 0.0f))
        , cSquared (
              _mm_set_ps (coefficient * coefficient, coefficient * coefficient, coefficient, coefficient))
        , o (_mm_set1_ps (s.thiranCoefficient))
        , u (_mm_set_ps (u1, x, u1, x))
    {
    }

    template <bool fractional>
    void step (int stage) noexcept
    {
        __m128 v = _mm_loadu_ps (slot + 2 * stage);
        if constexpr (fractional)
        {
            // The all-pass acts on the value leaving the slot, adding the fractional part of the
            // delay before the stage uses it.
            const __m128 state = _mm_loadu_ps (fractionalState + 2 * stage);
            const __m128 z = _mm_add_ps (_mm_mul_ps (o, v), state);
            _mm_storeu_ps (fractionalState + 2 * stage, _mm_sub_ps (v, _mm_mul_ps (o, z)));
            v = z;
        }
        // Only the second stage receives c times the first stage's delayed value; the zeros in
        // cLow leave the first unchanged.
        const __m128 w = _mm_add_ps (v, _mm_mul_ps (cLow, _mm_movelh_ps (v, v)));
        const __m128 y = _mm_add_ps (_mm_mul_ps (cSquared, u), w);
        // Each stage stores its own input minus c times its output: u for the first, the first's
        // output for the second. With c = 0.5, u = 1 and empty slots the outputs are 0.5 and 0.25,
        // and 0.75 and 0.375 are stored.
        _mm_storeu_ps (slot + 2 * stage, _mm_sub_ps (_mm_movelh_ps (u, y), _mm_mul_ps (c, y)));
        // The second stage's output, copied to both halves, is the input of the next pair.
        u = _mm_movehl_ps (y, y);
    }
};

template <int stages, bool fractional>
float processOne (ChirpSection& s, const ChirpInput& in) noexcept
{
    const auto ends = readEnds (s, in);
    StagePairs cascade (s, in.coefficient, in.x, ends.u1);
    // Stages go by twos and each step touches four floats, so the count must be even.
    for (int stage = 0; stage < stages; stage += 2)
        cascade.step<fractional> (stage);
    writeLine (s, cascade.u);
    return ends.r0;
}

/** Both springs' cascades in one loop, so that the two chains of dependent stages overlap. */
template <int stages, bool firstFractional, bool secondFractional>
ChirpPairOutput processTwo (ChirpSection& a, const ChirpInput& inA, ChirpSection& b,
                            const ChirpInput& inB) noexcept
{
    const auto endsA = readEnds (a, inA);
    const auto endsB = readEnds (b, inB);
    StagePairs cascadeA (a, inA.coefficient, inA.x, endsA.u1);
    StagePairs cascadeB (b, inB.coefficient, inB.x, endsB.u1);
    for (int stage = 0; stage < stages; stage += 2)
    {
        cascadeA.step<firstFractional> (stage);
        cascadeB.step<secondFractional> (stage);
    }
    writeLine (a, cascadeA.u);
    writeLine (b, cascadeB.u);
    return { endsA.r0, endsB.r0 };
}

/** Every section of one kind has the same number of stages; a fixed count lets the loop unroll. */
template <int stages>
float processSection (ChirpSection& s, const ChirpInput& in) noexcept
{
    return s.fractional ? processOne<stages, true> (s, in) : processOne<stages, false> (s, in);
}

template <int stages>
ChirpPairOutput processPair (ChirpSection& a, const ChirpInput& inA, ChirpSection& b,
                             const ChirpInput& inB) noexcept
{
    if (a.fractional)
        return b.fractional ? processTwo<stages, true, true> (a, inA, b, inB)
                            : processTwo<stages, true, false> (a, inA, b, inB);
    if (b.fractional)
    {
        // Swapping the arguments reuses the <true, false> instantiation; the outputs are swapped
        // back to keep the caller's order.
        const auto swapped = processTwo<stages, true, false> (b, inB, a, inA);
        return { swapped.second, swapped.first };
    }
    return processTwo<stages, false, false> (a, inA, b, inB);
}
} // namespace

void prepareLowSection (ChirpSection& section, int64_t lineLength, double stretch, double sampleRate)
{
    // The stage count stored here sets the buffer layout, while the processing loop uses a
    // compile-time count. A section prepared as low must therefore be processed as low.
    prepareSection (section, lowChirpStages, lineLength, stretch, sampleRate);
}

void prepareHighSection (ChirpSection& section, int64_t lineLength, double stretch, double sampleRate)
{
    prepareSection (section, highChirpStages, lineLength, stretch, sampleRate);
}

void clearLowCascade (ChirpSection& section) noexcept
{
    // The line, its positions and the dampers stay as they are, so sound already in the line
    // continues.
    clearCascade (section);
}

void clearHighCascade (ChirpSection& section) noexcept
{
    clearCascade (section);
}

void clearChirpSection (ChirpSection& section) noexcept
{
    clearCascade (section);
    section.writePosition = 0;
    // Setting filled to 0 makes readEnds treat old frames as silence, so the line need not be
    // overwritten.
    section.filled = 0;
    section.dampA = section.dampB = section.reflection = 0.0f;
}

float processLowSection (ChirpSection& section, const ChirpInput& in) noexcept
{
    return processSection<lowChirpStages> (section, in);
}

float processHighSection (ChirpSection& section, const ChirpInput& in) noexcept
{
    return processSection<highChirpStages> (section, in);
}

ChirpPairOutput processLowSectionPair (ChirpSection& first, const ChirpInput& inFirst, ChirpSection& second,
                                       const ChirpInput& inSecond) noexcept
{
    return processPair<lowChirpStages> (first, inFirst, second, inSecond);
}

ChirpPairOutput processHighSectionPair (ChirpSection& first, const ChirpInput& inFirst, ChirpSection& second,
                                        const ChirpInput& inSecond) noexcept
{
    // The two sections must be distinct objects: both are read before either is written back.
    return processPair<highChirpStages> (first, inFirst, second, inSecond);
}
} // namespace nodewharf
