/*
 * Mixes control inputs into a sum, its inverse and two optional pair sums, one sample at a time.
 * The left pass advances the smoothers and leaves the gains, the input count and the stereo flags
 * in the state. The right pass only reads that state, so it has to follow the left pass of the
 * same sample and gets identical gains without smoothing twice.
 */
#include "dsp/CvMixer.h"

#include "catalogue/entries/CountedIndexes.h"
#include "dsp/Smoothing.h"

#include <algorithm>
#include <limits>

namespace nodewharf
{
namespace
{
constexpr float monoLimit = 128.0f;
constexpr int offsetParameter = 2;
constexpr int masterParameter = 3;

// Offset and master occupy parameters 2 and 3, between the second and third amounts: input 1 reads
// parameter 1, input 2 reads parameter 4.
int amountParameter (int input)
{
    return input < 2 ? input : input + 2;
}

float limited (float value, bool stereo)
{
    const float limit = stereo ? std::numeric_limits<float>::max() : monoLimit;
    return std::clamp (value, -limit, limit);
}

bool hasBit (int32_t bits, int bit)
{
    return (bits & (1 << bit)) != 0;
}
} // namespace

void cvMixerPrepare (CvMixerState& state, double sampleRate)
{
    state = {};
    state.k = onePoleCoefficient (sampleRate, 0.005);
}

std::array<float, 4> cvMixerInputs (CvMixerState& s, const float* inputsLeft, const float* parameters,
                                    uint32_t stereoBits, int count, bool submix) noexcept
{
    using namespace cvMixerModule;
    count = std::clamp (count, 0, maxCvMixerInputs);

    const float offsetTarget = parameters[offsetParameter];
    const float masterTarget = parameters[masterParameter];
    s.offset = s.initialised ? smoothTowardWithSnap (s.offset, offsetTarget, s.k) : offsetTarget;
    s.master = s.initialised ? smoothTowardWithSnap (s.master, masterTarget, s.k) : masterTarget;

    s.stereoInputs = 0;
    float total = s.master * s.offset;
    for (int i = 0; i < count; ++i)
    {
        const float target = parameters[amountParameter (i)];
        auto& amount = s.amount[(size_t) i];
        // `activeInputs` still holds the previous sample's count here. Going from 2 to 4 inputs,
        // inputs 2 and 3 take their amounts at once instead of gliding from stale values.
        amount = s.initialised && i < s.activeInputs ? smoothTowardWithSnap (amount, target, s.k) : target;

        s.contribution[(size_t) i] = amount * inputsLeft[i] * s.master;
        total += s.contribution[(size_t) i];
        // Tests the smoothed gains, not their targets, so an input being faded out keeps its
        // outputs stereo until its gain is exactly 0.
        if ((stereoBits & (1u << i)) != 0 && amount != 0.0f && s.master != 0.0f)
            s.stereoInputs |= 1 << i;
    }
    // The pair sums read slots 0..3 whatever the count is, so dropped inputs must be zeroed, and
    // before `activeInputs` is overwritten.
    for (int i = count; i < s.activeInputs; ++i)
        s.contribution[(size_t) i] = 0.0f;
    s.activeInputs = count;
    s.initialised = true;

    s.outputStereo = 0;
    if (s.stereoInputs != 0)
        s.outputStereo |= (1 << sum) | (1 << inv);
    if (submix && (hasBit (s.stereoInputs, 0) || hasBit (s.stereoInputs, 1)))
        s.outputStereo |= 1 << aPlusB;
    if (submix && (hasBit (s.stereoInputs, 2) || hasBit (s.stereoInputs, 3)))
        s.outputStereo |= 1 << cPlusD;

    std::array<float, 4> out {};
    out[sum] = limited (total, hasBit (s.outputStereo, sum));
    out[inv] = -out[sum];
    if (submix)
    {
        out[aPlusB] = limited (s.contribution[0] + s.contribution[1], hasBit (s.outputStereo, aPlusB));
        out[cPlusD] = limited (s.contribution[2] + s.contribution[3], hasBit (s.outputStereo, cPlusD));
    }
    return out;
}

std::array<float, 4> cvMixerApplyGains (const CvMixerState& s, const float* inputsRight, bool submix) noexcept
{
    using namespace cvMixerModule;
    // Zero filled, so the pair sums below stay valid with fewer than four inputs. The offset
    // enters the main sum on both sides but no pair sum.
    std::array<float, maxCvMixerInputs> right {};
    float total = s.master * s.offset;
    for (int i = 0; i < s.activeInputs; ++i)
    {
        right[(size_t) i] = s.master * s.amount[(size_t) i] * inputsRight[i];
        total += right[(size_t) i];
    }

    std::array<float, 4> out {};
    out[sum] = limited (total, false);
    out[inv] = -out[sum];
    if (submix)
    {
        out[aPlusB] = limited (right[0] + right[1], false);
        out[cPlusD] = limited (right[2] + right[3], false);
    }
    return out;
}
} // namespace nodewharf
