#pragma once

#include <array>
#include <cstdint>

namespace nodewharf
{
/** Coefficients of one polyphase halfband stage: two parallel chains of first-order all-pass sections, the
    direct path on the even phase and the delayed path on the odd one. Slot 2i holds the direct path's i-th
    coefficient, slot 2i + 1 the delayed path's coefficient i + 1 (its first element, a pure one-sample delay,
    is not stored), so an odd count ends on a direct section. Plain value. */
struct HalfbandDesign
{
    static constexpr int maxSections = 7;

    std::array<float, maxSections> coefficients {};
    /** Sections in use: direct-path coefficients plus delayed-path elements, less one. */
    int32_t count = 0;
};

/** The memories of one stage and channel: one per section in slot order, then, for a down stage, the
    delayed path's output held from the previous pair. Zero when the owning kernel is prepared. */
struct HalfbandStageState
{
    static constexpr int heldSlot = HalfbandDesign::maxSections;

    std::array<float, HalfbandDesign::maxSections + 1> memory {};
};

/** Entries of the shared design table. */
constexpr int halfbandDesignCount = 8;
using HalfbandDesigns = std::array<HalfbandDesign, halfbandDesignCount>;

/** The entry of the up stage that doubles from 2^stage to 2^(stage + 1) times the base rate (stage 0..3):
    the first one, whose images lie closest to the audio band, is the steepest. */
constexpr int halfbandUpDesign (int stage)
{
    return stage;
}

/** The entry of the down stage that halves from 2^octave to 2^(octave - 1) times the base rate
    (octave 1..4). */
constexpr int halfbandDownDesign (int octave)
{
    return 3 + octave;
}

/** Message thread; allocates while it designs. The stage JUCE's polyphase all-pass halfband method designs
    for a transition width (normalised to the higher rate) and a stop-band level in dB. A design with more
    sections than a stage holds keeps the first seven. */
HalfbandDesign designHalfband (float transitionWidth, float stopBandDb);

/** The process-wide design table, built on the first call (thread-safe) and read-only afterwards: the
    kernels that oversample take it when they are prepared, so the audio thread never builds it. */
const HalfbandDesigns& halfbandDesigns();

/** Audio thread; never allocates, locks or throws. Doubles the rate: each of the `n` input samples gives
    two output samples, the direct path's then the delayed path's. Memories that fall to 1e-8 or below are
    then set to 0, so tails end in exact zeros. */
void halfbandUp (const HalfbandDesign& design, HalfbandStageState& state, const float* input, float* output,
                 int n) noexcept;

/** Audio thread; never allocates, locks or throws. Halves the rate: each of the `n` pairs of input samples
    (2n inputs) gives one output sample, the mean of the direct path's output and the delayed path's output
    of the previous pair. Memories snap to 0 as in `halfbandUp`. */
void halfbandDown (const HalfbandDesign& design, HalfbandStageState& state, const float* input, float* output,
                   int n) noexcept;
} // namespace nodewharf
