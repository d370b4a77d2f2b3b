#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace nodewharf
{
/** The Swirl oscillator's harmonics: entry k - 1 holds sin k theta and cos k theta for k = 1..4. */
struct SwirlHarmonics
{
    std::array<float, 4> sin {};
    std::array<float, 4> cos {};
};

/** The resonator's spring material: four long feedback lines, each read through 64 first-order all-passes
    that smear its echoes into chirps, mixed by an orthogonal rotation, plus eight decaying resonators driven
    by the network's own output. The all-pass chain is stored stage-major, four lines to a stage, so one stage
    is one four-lane step. */
struct ResonatorSpringsState
{
    static constexpr int lineCount = 4;
    static constexpr int stageCount = 64;
    static constexpr int resonatorCount = 8;

    struct Line
    {
        std::vector<float> samples;
        int32_t writePos = 0;
        float damped = 0.0f, low = 0.0f;
    };
    struct Resonator
    {
        float re = 0.0f, im = 0.0f;
        float r = 0.0f, cosW = 1.0f, sinW = 0.0f, inputGain = 0.0f, outputGain = 0.0f;
    };

    std::array<Line, lineCount> lines;
    /** Stage j of line i at index 4 j + i. */
    std::array<float, stageCount * lineCount> allpassState {};
    std::array<float, stageCount * lineCount> allpassCoefficient {};
    std::array<Resonator, resonatorCount> resonators;
    /** Equal-power pans of the resonators, and sine and cosine of each line's modulation phase offset. */
    std::array<float, resonatorCount> panLeft {}, panRight {};
    std::array<float, lineCount> offsetSin {}, offsetCos {};

    double sampleRate = 44100.0;
    float inputLowpass = 0.0f, lineDamping = 0.0f, outputLowpass = 0.0f;
    /** One-poles at 115, 48 and 52 Hz; the resonator drive's envelope (3.5 ms rise, 190 ms fall). */
    float c115 = 0.0f, c48 = 0.0f, c52 = 0.0f, envelopeRise = 0.0f, envelopeFall = 0.0f;
    float sizeFactor = 1.0f;
    float rotationCos = 1.0f, rotationSin = 0.0f;
    std::array<float, lineCount> inputGain {};
    std::array<float, lineCount> delay {};
    std::array<float, lineCount> feedback {};
    /** Size, density and brightness the line coefficients were made for. */
    float madeForSize = 0.0f, madeForDensity = 0.0f, madeForBrightness = 0.0f;
    bool coefficientsValid = false;
    /** The resonators' decays and gains, and 2^((0.55 - size) 0.72), with what they were made for. */
    float sizeShift = 1.0f;
    float resonatorsMadeForSize = 0.0f, resonatorsMadeForDensity = 0.0f, resonatorsMadeForBrightness = 0.0f;
    bool resonatorDecaysValid = false;
    int32_t coefficientCountdown = 0;
    int32_t resonatorCountdown = 0;

    float inputA = 0.0f, inputB = 0.0f;
    float outputLow = 0.0f, low52 = 0.0f, envelope = 0.0f;
};

/** Message thread; allocates four lines of max(16, nearest(0.32 x rate) + 4) samples. A rate that is not
    finite or not above 0 counts as 44100. Computes the fixed coefficients and clears. */
void resonatorSpringsPrepare (ResonatorSpringsState& state, double sampleRate);

/** Audio thread. Silence everywhere and both countdowns at 0, so the next sample computes every
    coefficient. */
void resonatorSpringsClear (ResonatorSpringsState& state) noexcept;

/** Audio thread; never allocates, locks or throws. One sample of the network for the mono excitation `e`,
    the smoothed size, density and brightness (0..1), the Swirl amount and the Swirl oscillator's harmonics.
    Writes the stereo output before the resonator's soft clip. */
void resonatorSpringsProcess (ResonatorSpringsState& state, float e, float size, float density,
                              float brightness, float swirl, const SwirlHarmonics& harmonics, float& left,
                              float& right) noexcept;
} // namespace nodewharf
