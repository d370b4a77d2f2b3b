/*
 * Shifts a stereo signal in frequency by single-sideband modulation at twice the sample rate, with
 * left and right in the two lanes of one SSE2 register. The single-frame and block calls share one
 * tick: it smooths the targets, steps the oscillator twice, sends the input plus the previous
 * feedback up, through the phase network and modulator and down again, then stores new feedback
 * for the next sample. All filter memory sits in the state, so one state serves one signal.
 * frequencyShifterPrepare has to run first, because it sets the sine table pointer and the
 * coefficients.
 */
#include "dsp/FrequencyShifter.h"

#include "dsp/SampleRate.h"
#include "dsp/Smoothing.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace nodewharf
{
namespace
{
/** Half-band pair: even positions form branch 0, odd positions branch 1. */
constexpr double halfBand[12] = {
    0.024388383731296, 0.09302242146796,  0.194029987625265, 0.312318050871736,
    0.433855675727187, 0.548379093159427, 0.650124972769371, 0.737198546150415,
    0.810418671775866, 0.872234992057129, 0.925979700943193, 0.975497791832325
};

/** Phase-difference network: even positions form chain 1 (in phase), odd positions chain 2 (quadrature). */
constexpr double phaseDifference[20] = {
    0.051311737399715, 0.185700765843451, 0.358779032503896, 0.528352216081284, 0.670126094053599,
    0.777301528947392, 0.853213484051401, 0.904767577856639, 0.938847090725265, 0.960990406472054,
    0.975221766072431, 0.98430562767722,  0.990079707621637, 0.993741849276152, 0.996063759381948,
    0.997539548697485, 0.998485216103351, 0.999104036239002, 0.999529309096469, 0.999852131765349
};

// Counts per branch or chain; the coefficient tables interleave two of them. The state arrays are
// sized to match (2 x 6 x 2 = 24 and 2 x 2 x 10 x 2 = 80), so they have to change together.
constexpr int sections = 6;
constexpr int chainSections = 10;

/** Streams of the doubled-rate signal through the phase-difference network, each a (left, right) pair. */
enum Stream
{
    streamA,
    streamB
};

/** Six half-band sections of one branch, (c + z^-1) / (1 + c z^-1) each, on a (left, right) pair. */
__m128d halfBandBranch (__m128d x, double* memory, int branch) noexcept
{
    for (int i = 0; i < sections; ++i)
    {
        const __m128d c = _mm_set1_pd (halfBand[2 * i + branch]);
        double* m = memory + 2 * i;
        // Unaligned access, since an array of double promises only 8-byte alignment.
        const __m128d y = _mm_add_pd (_mm_mul_pd (c, x), _mm_loadu_pd (m));
        // Storing x - c y lets one value per lane carry both the input and the output history of
        // the section.
        _mm_storeu_pd (m, _mm_sub_pd (x, _mm_mul_pd (c, y)));
        x = y;
    }
    return x;
}

/** Ten phase-difference sections of one chain, (c - z^-1) / (1 - c z^-1) each, on a (left, right) pair. */
__m128d phaseChain (__m128d x, double* memory, int chain) noexcept
{
    for (int i = 0; i < chainSections; ++i)
    {
        const __m128d c = _mm_set1_pd (phaseDifference[2 * i + chain]);
        double* m = memory + 2 * i;
        const __m128d y = _mm_add_pd (_mm_mul_pd (c, x), _mm_loadu_pd (m));
        _mm_storeu_pd (m, _mm_sub_pd (_mm_mul_pd (c, y), x));
        x = y;
    }
    return x;
}

double* upsampler (FrequencyShifterState& s, int branch) noexcept
{
    return s.upsamplerState.data() + branch * 2 * sections;
}

double* downsampler (FrequencyShifterState& s, int branch) noexcept
{
    return s.downsamplerState.data() + branch * 2 * sections;
}

// The streams need separate memory, as each runs through the same coefficients within one tick.
// Stream B, chain 1 starts at 40 + 20 = 60 and ends at 79, the last element.
double* chainMemory (FrequencyShifterState& s, Stream stream, int chain) noexcept
{
    return s.hilbertState.data() + (int) stream * 4 * chainSections + chain * 2 * chainSections;
}

void oscillatorStep (FrequencyShifterState& s, float& sine, float& cosine) noexcept
{
    const auto& table = *s.sineTable;
    const double b = s.oscillatorPhase * sineTableSize;
    const auto i = (int) b;
    const auto f = (float) (b - i);
    // Adding 1 to a tiny negative phase can round to exactly 1.0; the modulo then maps the index
    // back to 0. The table's extra last element keeps i0 + 1 in range.
    const auto i0 = (size_t) (i % sineTableSize);
    const auto i1 = (size_t) ((i + sineTableSize / 4) % sineTableSize);

    // The values returned belong to the phase before this advance. One wrap is enough because the
    // increment is held to 0.225 cycles either way.
    s.oscillatorPhase += s.oscillatorIncrement;
    if (s.oscillatorPhase >= 1.0)
        s.oscillatorPhase -= 1.0;
    else if (s.oscillatorPhase < 0.0)
        s.oscillatorPhase += 1.0;

    sine = table[i0] + (table[i0 + 1] - table[i0]) * f;
    cosine = table[i1] + (table[i1 + 1] - table[i1]) * f;
}

/** The feedback path of one channel: a 5 Hz DC blocker, then a soft limit that keeps it below 4. */
float feedbackSample (float shifted, float& lastInput, float& lastOutput, float pole) noexcept
{
    const float d = shifted - lastInput + pole * lastOutput;
    lastInput = shifted;
    // The value before limiting is kept, so the DC blocker itself stays linear.
    lastOutput = d;
    // Continuous at 1 and approaching 4: d = 5 gives 5 / 2 = 2.5, and d = -5 gives -2.5.
    return std::abs (d) > 1.0f ? d / ((std::abs (d) - 1.0f) * 0.25f + 1.0f) : d;
}

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

inline StereoFrame tick (FrequencyShifterState& s, float inL, float inR,
                         const FrequencyShifterTargets& targets, float shiftOffset,
                         float feedbackOffset) noexcept
{
    // A NaN let through here would stay in the recursive filter memories.
    inL = finiteOrZero (inL);
    inR = finiteOrZero (inR);

    if (! s.started)
    {
        s.smoothedShift = targets.shift;
        s.smoothedFeedback = targets.feedback;
        s.smoothedMix = targets.mix;
    }
    s.smoothedShift = smoothTowardWithSnap (s.smoothedShift, targets.shift, s.smoothingCoefficient);
    s.smoothedFeedback = smoothTowardWithSnap (s.smoothedFeedback, targets.feedback, s.smoothingCoefficient);
    s.smoothedMix = smoothTowardWithSnap (s.smoothedMix, targets.mix, s.smoothingCoefficient);

    // A broken control value would otherwise stick in the oscillator or the loop.
    const float fb = finiteOrZero (std::clamp (s.smoothedFeedback + feedbackOffset, -0.95f, 0.95f));
    const float sh = finiteOrZero (s.smoothedShift + shiftOffset);

    // With neither shift nor regeneration the wet share fades out, leaving the dry signal without
    // the filters' phase shift.
    const float activeTarget = (sh != 0.0f || fb != 0.0f) ? 1.0f : 0.0f;
    s.activeGain =
        s.started ? smoothTowardWithSnap (s.activeGain, activeTarget, s.smoothingCoefficient) : activeTarget;
    s.started = true;
    const float wet = s.smoothedMix * s.activeGain;

    // The division only when the shift moves.
    if (sh != s.lastShift)
    {
        // For example, 96 Hz at a 48 kHz sample rate gives 96 / 96000 = 0.001 cycles per
        // doubled-rate step.
        s.oscillatorIncrement = std::clamp ((double) sh / s.twiceSampleRate, -0.225, 0.225);
        s.lastShift = sh;
    }

    float s1 = 0.0f, c1 = 1.0f, s2 = 0.0f, c2 = 1.0f;
    // At rest the defaults equal sine and cosine of phase 0. If the shift returns to 0 at another
    // phase, the oscillator is still read there, so the output does not jump.
    if (! (sh == 0.0f && s.oscillatorPhase == 0.0))
    {
        oscillatorStep (s, s1, c1);
        oscillatorStep (s, s2, c2);
    }
    // The phase restarts only once the wet share is gone, when the jump cannot be heard.
    if (s.activeGain == 0.0f)
        s.oscillatorPhase = 0.0;

    // The limits bound the loop input to 0.95 x 4 + 32 = 35.8. The dry share below uses the input
    // before this clamp.
    const double xL = (double) fb * s.feedbackLeft + std::clamp (inL, -32.0f, 32.0f);
    const double xR = (double) fb * s.feedbackRight + std::clamp (inR, -32.0f, 32.0f);

    // Left and right run side by side in the two lanes of each step, exactly as two scalar chains would.
    const __m128d x = _mm_set_pd (xR, xL);
    // Each branch sees every input sample and yields one of the two doubled-rate samples, so no
    // filter has to run at the doubled rate.
    const __m128d upA = halfBandBranch (x, upsampler (s, 0), 0);
    const __m128d upB = halfBandBranch (x, upsampler (s, 1), 1);
    const __m128d iA = phaseChain (upA, chainMemory (s, streamA, 0), 0);
    const __m128d qA = phaseChain (upA, chainMemory (s, streamA, 1), 1);
    const __m128d iB = phaseChain (upB, chainMemory (s, streamB, 0), 0);
    const __m128d qB = phaseChain (upB, chainMemory (s, streamB, 1), 1);

    // The quadrature chain is used one doubled-rate step late, which squares its phase with the other.
    const __m128d lastQuadrature = _mm_set_pd (s.lastQuadratureRight, s.lastQuadratureLeft);
    // In phase times cosine minus quadrature times sine keeps one sideband. A negative shift turns
    // the oscillator backwards, which flips the sine and selects the other.
    const __m128d yA = _mm_sub_pd (_mm_mul_pd (iA, _mm_set1_pd ((double) c1)),
                                   _mm_mul_pd (lastQuadrature, _mm_set1_pd ((double) s1)));
    const __m128d yB =
        _mm_sub_pd (_mm_mul_pd (iB, _mm_set1_pd ((double) c2)), _mm_mul_pd (qA, _mm_set1_pd ((double) s2)));
    alignas (16) double quadrature[2];
    // Only stream B's quadrature has to outlive the tick; stream A's was already used for yB.
    _mm_store_pd (quadrature, qB);
    s.lastQuadratureLeft = quadrature[0];
    s.lastQuadratureRight = quadrature[1];

    alignas (16) double shifted[2];
    // The branches swap streams compared with the way up: the earlier sample A takes branch 1, the
    // one with the extra doubled-rate delay. Each branch passes DC at gain 1, so their sum needs
    // the factor 0.5.
    _mm_store_pd (shifted,
                  _mm_mul_pd (_mm_set1_pd (0.5), _mm_add_pd (halfBandBranch (yA, downsampler (s, 1), 1),
                                                             halfBandBranch (yB, downsampler (s, 0), 0))));
    const auto shiftedL = (float) shifted[0];
    const auto shiftedR = (float) shifted[1];

    s.feedbackLeft = feedbackSample (shiftedL, s.dcLastInputLeft, s.dcLastOutputLeft, s.dcPole);
    s.feedbackRight = feedbackSample (shiftedR, s.dcLastInputRight, s.dcLastOutputRight, s.dcPole);

    // The filters and feedback have already run, so their memories are current when the wet share
    // returns.
    if (wet == 0.0f)
        return { inL, inR };
    return { (1.0f - wet) * inL + wet * shiftedL, (1.0f - wet) * inR + wet * shiftedR };
}
} // namespace

void frequencyShifterPrepare (FrequencyShifterState& state, double sampleRate)
{
    const double fs = validSampleRate (sampleRate);
    // Comes before the assignments below, which it would otherwise wipe.
    state = FrequencyShifterState {};
    state.twiceSampleRate = 2.0 * fs;
    state.smoothingCoefficient = onePoleCoefficient (fs, 0.003);
    // The exponent is 2 pi x 5 Hz / fs, so at 48 kHz the pole is about 0.99935.
    state.dcPole = (float) std::exp (-31.41592653589793 / fs);
    state.sineTable = &sharedSineTable();
}

StereoFrame frequencyShifterTick (FrequencyShifterState& state, float inL, float inR,
                                  const FrequencyShifterTargets& targets, float shiftOffset,
                                  float feedbackOffset) noexcept
{
    return tick (state, inL, inR, targets, shiftOffset, feedbackOffset);
}

void frequencyShifterProcessBlock (FrequencyShifterState& state, const float* inL, const float* inR,
                                   const FrequencyShifterTargets& targets, float shiftOffset,
                                   float feedbackOffset, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // Both inputs of a frame are read before either output is written, which is what allows
        // processing in place.
        const auto frame = tick (state, inL[i], inR[i], targets, shiftOffset, feedbackOffset);
        outL[i] = frame.left;
        outR[i] = frame.right;
    }
}
} // namespace nodewharf
