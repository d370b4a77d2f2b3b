#pragma once

#include <cstdint>
#include <vector>

namespace nodewharf
{
/** One frame of a chirp section's line: lane 0 runs from the driven end of the spring to the far end, lane 1
    back. */
struct ChirpFrame
{
    float lane0 = 0.0f;
    float lane1 = 0.0f;
};

/** Stages of the cascade of each kind of section. */
constexpr int lowChirpStages = 48;
constexpr int highChirpStages = 12;
/** The longest stretched unit delay: enough for a stretch of about 30.3 at 192 kHz. */
constexpr int maxChirpSlots = 32;

/** The dispersive element of a spring: a two-lane loop of a cascade of stretched first-order all-passes and
    a fractional delay line, reflected with damping at both ends, so each echo comes back as a chirp. Sized
    in prepare; plain otherwise. */
struct ChirpSection
{
    /** `slots` rings of stage states, each stage and lane side by side (stage-major, lane-minor), the ring
        stretching every stage's unit delay to `slots` samples. */
    std::vector<float> cascade;
    /** One first-order all-pass state per stage and lane, used only when `fractional`. */
    std::vector<float> fractionalState;
    int32_t stages = 0;
    int64_t slotIndex = 0;
    int64_t slots = 1;
    float thiranCoefficient = 0.0f;
    /** The stretch K: each stage's delay in samples. */
    float stretch = 1.0f;
    /** The cascade's group delay at the reference frequency, samples. */
    float groupDelay = 0.0f;
    /** Cosine of the stretched delay's phase at the reference frequency. */
    float phaseCos = 1.0f;
    bool fractional = false;

    std::vector<ChirpFrame> line;
    int64_t writePosition = 0;
    /** Frames written so far, at most the line's length. */
    int64_t filled = 0;
    /** One-pole states of the two lanes' reads. */
    float dampA = 0.0f;
    float dampB = 0.0f;
    /** What goes back into the tank from the driven end. */
    float reflection = 0.0f;
};

/** What one section is given for one sample: the forward input, the read delay in samples (at least 1), the
    all-pass coefficient, the reflection gain, the damping pole and the damping blend. */
struct ChirpInput
{
    // No member initialisers: the tank builds these every sample, and zeroing arrays of them costs more than
    // the rest of its bookkeeping.
    float x;
    float delay;
    float coefficient;
    float reflectionGain;
    float dampingPole;
    float dampingBlend;
};

/** Message thread; allocates a line of `lineLength` frames and the cascade for a stretch `stretch` (1..31)
    at `sampleRate`, and clears everything. */
void prepareLowSection (ChirpSection& section, int64_t lineLength, double stretch, double sampleRate);
void prepareHighSection (ChirpSection& section, int64_t lineLength, double stretch, double sampleRate);

/** Audio thread. Zero the cascade and fractional states and the ring position. */
void clearLowCascade (ChirpSection& section) noexcept;
void clearHighCascade (ChirpSection& section) noexcept;

/** Audio thread. Forgets the line and the end states too: the section as prepared. */
void clearChirpSection (ChirpSection& section) noexcept;

/** Audio thread; never allocates. One sample of one spring's section: returns the far end's output and
    stores the section's `reflection`. */
float processLowSection (ChirpSection& section, const ChirpInput& in) noexcept;
float processHighSection (ChirpSection& section, const ChirpInput& in) noexcept;

/** Audio thread. Two springs' sections at once, each giving what a single call gives up to rounding. */
struct ChirpPairOutput
{
    float first, second;
};
ChirpPairOutput processLowSectionPair (ChirpSection& first, const ChirpInput& inFirst, ChirpSection& second,
                                       const ChirpInput& inSecond) noexcept;
ChirpPairOutput processHighSectionPair (ChirpSection& first, const ChirpInput& inFirst, ChirpSection& second,
                                        const ChirpInput& inSecond) noexcept;
} // namespace nodewharf
