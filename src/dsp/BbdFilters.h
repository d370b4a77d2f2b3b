#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nodewharf
{
/** One topology-preserving state-variable section, per channel: the bucket-brigade line's clock-tracking
    low-pass sections. Sized by its owner's prepare; no allocation afterwards. */
struct TptSvfSection
{
    /** Output of `process` by `type`. */
    enum Type
    {
        lowPass,
        bandPass,
        bandPassUnity,
        highPass,
        allOutputs,
        notch
    };

    float g = 0.0f;
    float h = 0.0f;
    float damping = 0.0f;
    float gPlusDamping = 0.0f;
    std::vector<float> state1, state2;
    double sampleRate = 44100.0;
    int32_t type = lowPass;
    float cutoff = 1000.0f;
    float resonance = 0.70710677f;

    TptSvfSection();

    /** Message thread; allocates. `channels` states cleared, coefficients for the rate and the cutoff. */
    void prepare (double rate, int channels);
    /** Audio thread. Sets the cutoff to `hz` with its precomputed tangent `gw`; the states keep their values. */
    void setCutoff (float hz, float gw) noexcept;
    /** Audio thread. One sample of `channel`. */
    float process (int channel, float x) noexcept;
    /** Audio thread. Both states of every channel to 0. */
    void clear() noexcept;
};

/** The coefficients of an `IirFilter`, already divided by a0: a1 .. aM and b0 .. bM. */
struct IirDesign
{
    std::vector<float> denominator, numerator;
};

/** A filter of any order in transposed direct form II, designed from a type code, a frequency, a Q and a
    linear gain: the bucket-brigade line's output shelf. */
struct IirFilter
{
    /** Design types. */
    enum Type
    {
        firstOrderLowPass,
        firstOrderHighPass,
        firstOrderAllPass,
        lowPass,
        bandPass,
        highPass,
        allPass,
        notch,
        peak,
        lowShelf,
        highShelf,
        tilt
    };

    double sampleRate = 44100.0;
    bool enabled = false;
    bool dirty = true;
    int32_t type = lowShelf;
    float frequency = 1000.0f;
    float q = 0.70710677f;
    float gain = 1.0f;
    bool customCoefficients = false;
    std::vector<float> feedback, feedforward;
    std::vector<std::vector<float>> channelStates;

    /** Message thread; allocates. Every channel state to `value`. */
    void reset (float value);
    /** Message thread; allocates. Coefficients from type, frequency, q and gain (a type outside 0..11 gives a
        filter that outputs 0). */
    void design();
    /** Message thread; allocates. Takes the coefficients and fits every channel state to the order, keeping
        existing values. */
    void applyDesign (const IirDesign& d);
    /** Audio thread (once designed). One sample of `channel`; 0 while not enabled. */
    float process (int channel, float x) noexcept;
};

inline float TptSvfSection::process (int channel, float x) noexcept
{
    float& s1 = state1[(size_t) channel];
    float& s2 = state2[(size_t) channel];
    const float hp = (x - gPlusDamping * s1 - s2) * h;
    const float bp = g * hp + s1;
    s1 = g * hp + bp;
    const float lp = g * bp + s2;
    s2 = g * bp + lp;
    switch (type)
    {
        case bandPass:
            return bp;
        case bandPassUnity:
            return bp * damping;
        case highPass:
            return hp;
        case allOutputs:
            return bp * damping + hp + lp;
        case notch:
            return lp + hp;
        default:
            return lp;
    }
}
} // namespace nodewharf
