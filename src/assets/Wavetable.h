#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace nodewharf
{
/** Samples in one single-cycle frame of every wavetable. */
constexpr int wavetableFrameSize = 2048;
/** Most frames a wavetable may hold. */
constexpr int wavetableMaxFrames = 256;
/** Most characters in a wavetable's name. */
constexpr int wavetableMaxNameLength = 120;
/** Band-limited copies per frame: level 0 is the richest, level 10 the poorest. */
constexpr int wavetableLevelCount = 11;
/** Taps of the filter kernel that every frame carries. */
constexpr int wavetableKernelSize = 64;

/** One band-limited copy of every frame. Frame f occupies `length` + 4 floats from f * (length + 4): the
    cycle's last sample, the `length` cycle samples, then the cycle's first three samples again, so that a
    4-point read never wraps. */
struct WavetableLevel
{
    std::vector<float> samples;
    /** Samples in one cycle at this level: 2048 down to 64. */
    int32_t length = 0;
};

/** A frame position (frame `index`, blended `fraction` of the way to the next frame) or a level position
    (level `index`, blended towards the next level). */
struct FractionalIndex
{
    int32_t index = 0;
    float fraction = 0.0f;
};

/** The immutable sound asset of the wavetable oscillator and wavetable filter: a name and 1 to 256 frames
    of 2048 samples, with the band-limited levels and filter kernels that playback reads. Always held as a
    shared pointer to a constant object; nothing changes it after construction, so any thread may read it. */
struct Wavetable
{
    /** Message thread; allocates and runs every spectral computation. `frames` holds whole frames (at least
        one); the readers validate before they call this. */
    Wavetable (juce::String tableName, std::vector<float> frames);

    /** Number of frames: the sample count / 2048. */
    int getFrameCount() const noexcept { return (int) (samples.size() / (size_t) wavetableFrameSize); }

    /** Display name; the built-in tables carry their display name. */
    juce::String name;
    /** Every frame one after the other, 2048 samples each. */
    std::vector<float> samples;
    /** Band-limited levels 0 (richest) to 10 (poorest). */
    std::array<WavetableLevel, wavetableLevelCount> levels;
    /** One minimum-phase kernel per frame, in frame order, with a peak gain of 1 (all zeros for silence). */
    std::vector<std::array<float, wavetableKernelSize>> filterKernels;
};

/** The shared form in which every holder keeps a wavetable. */
using WavetablePtr = std::shared_ptr<const Wavetable>;

/** Any thread. Divides every sample by the largest magnitude when that exceeds 1 (never scales up) and
    answers true; answers false and changes nothing when any sample is infinite or NaN. */
bool normalizePeak (std::vector<float>& samples) noexcept;

/** Any thread; allocates. The samples as little-endian 32-bit floats one after the other: the byte form in
    which a table's samples are stored and hashed. */
juce::MemoryBlock littleEndianFloatBytes (const std::vector<float>& samples);

/** Audio thread safe; no allocation. Catmull-Rom read of one level at `phase` (0 <= phase < 1), blended
    towards the next frame by the frame fraction. The caller keeps the indices in range: the frame below
    frameCount - 1 when its fraction is not 0, the level in 0..10. */
inline float readWavetableLevel (const Wavetable& table, double phase, FractionalIndex frame,
                                 int level) noexcept
{
    const auto& l = table.levels[(size_t) level];
    const int length = l.length;
    const double position = length * phase;
    const int i = (int) position;
    const float t = (float) (position - i);

    const float* r = l.samples.data() + (size_t) frame.index * (size_t) (length + 4) + (size_t) i;
    float p0 = r[0], p1 = r[1], p2 = r[2], p3 = r[3];
    if (frame.fraction != 0.0f)
    {
        const float* n = r + length + 4;
        const float f = frame.fraction;
        p0 += (n[0] - p0) * f;
        p1 += (n[1] - p1) * f;
        p2 += (n[2] - p2) * f;
        p3 += (n[3] - p3) * f;
    }
    const float a = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3, b = 3.0f * (p1 - p2) + p3 - p0;
    return p1 + 0.5f * t * ((p2 - p0) + t * (a + t * b));
}

/** Audio thread safe; no allocation. `readWavetableLevel` at the level index, blended towards the next level
    when the level fraction is not 0 (then the level index must lie in 0..9). */
inline float readWavetableSample (const Wavetable& table, double phase, FractionalIndex frame,
                                  FractionalIndex level) noexcept
{
    const float a = readWavetableLevel (table, phase, frame, level.index);
    if (level.fraction == 0.0f)
        return a;
    const float b = readWavetableLevel (table, phase, frame, level.index + 1);
    return a + (b - a) * level.fraction;
}

/** Any thread. Reads at a position 0..1 across the frames and a level 0..10; both are clamped first and a
    NaN becomes 0. `phase` must lie in 0..1. */
float readWavetable (const Wavetable& table, double phase, float position, float level) noexcept;

/** Any thread. The level position for a phase increment in cycles per sample: 0 at or below 1/4096 (and for
    NaN), 10 at or above 0.25, else log2 (4096 * increment), so one octave moves one level. */
float selectWavetableLevel (double increment) noexcept;

/** Any thread. Frame index and fraction of (frameCount - 1) * position, with the position clamped to 0..1
    (NaN gives 0). */
FractionalIndex wavetableFramePosition (const Wavetable& table, float position) noexcept;

/** Any thread. Level index and fraction of a level position clamped to 0..10 (NaN gives 0). */
FractionalIndex splitLevelPosition (float level) noexcept;
} // namespace nodewharf
