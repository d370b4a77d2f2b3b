#pragma once

#include "assets/Wavetable.h"

#include <optional>

namespace nodewharf
{
/** The 18 built-in wavetables. A module record keeps the value as its built-in table index and the patch
    stores it by the row's id. Stored in patches; never change the values. */
enum class WavetableBank : int32_t
{
    basic = 0,
    pulse,
    harmonics,
    formants,
    folded,
    phase,
    talkbox,
    choir,
    glassVowels,
    throat,
    nasal,
    vowelOrbit,
    organ,
    reed,
    bentSaw,
    sync,
    alloy,
    bitSteps,
};

/** Number of built-in wavetables. */
constexpr int factoryWavetableCount = 18;

/** One built-in wavetable: its bank (equal to the row number), patch id, display name, browser category
    (0 "Classic", 1 "Vowels", 2 "Digital") and frame count. */
struct FactoryWavetableInfo
{
    WavetableBank bank;
    /** Stored in patches as the module's "table"; never change. */
    const char* id;
    const char* displayName;
    int category;
    int frameCount;
};

/** The built-in wavetables in bank order. */
extern const FactoryWavetableInfo kFactoryWavetables[factoryWavetableCount];

/** Three formant centres of one vowel, in harmonic numbers. */
struct VowelFormants
{
    double f1, f2, f3;
};

/** The nine vowels that the vowel banks visit. */
extern const VowelFormants kVowelFormants[9];

/** How one vowel bank (6 to 11) sweeps: five vowels visited along the table, the Gaussian widths and gains
    of the three formants, an amplitude added to harmonic 1 and the spread of the harmonics' phases. */
struct VowelSweep
{
    int vowels[5];
    double widths[3];
    double gains[3];
    double fundamentalBoost;
    double phaseSpread;
};

/** One row per vowel bank, row = bank - 6. */
extern const VowelSweep kVowelSweeps[6];

/** Any thread. The row of a built-in table; an index outside 0..17 (from a patch or host state) gives
    row 0, "Basic Shapes". */
const FactoryWavetableInfo& getFactoryWavetableInfo (int bankIndex) noexcept;

/** Any thread. The bank whose patch id is `id` (exact case), or nothing. */
std::optional<WavetableBank> findWavetableBankById (const juce::String& id);

/** Any thread. One sample of a non-vowel built-in bank at phase `p` 0..1 of frame `frameIndex`, whose
    position along the table is `t` 0..1. Unknown banks give 0. */
float generateFactorySample (WavetableBank bank, int frameIndex, double p, double t) noexcept;

/** Any thread. Zeroes `output` and adds the harmonics of a vowel frame at position `t` 0..1, `count`
    samples per cycle. */
void generateVowelFrame (const VowelSweep& sweep, double t, float* output, int count) noexcept;

/** Any thread. Frame `frameIndex` of a built-in table at `count` samples per cycle (2048 for tables, 64 for
    previews), before normalisation. */
void generateFactoryFrame (const FactoryWavetableInfo& row, int frameIndex, float* output,
                           int count) noexcept;

/** Message thread; allocates. Builds a built-in table: every frame generated, then peak-normalised together. */
WavetablePtr makeFactoryWavetable (const FactoryWavetableInfo& row);

/** Any thread. The middle frame (frameCount / 2) of a built-in table at 64 samples, not normalised: the
    browser's preview. An index outside 0..17 gives bank 0. */
std::array<float, 64> makeFactoryPreview (WavetableBank bank) noexcept;

/** Any thread. The built-in table of `bank`, built once on first use (concurrent first calls build it once;
    a failed build is tried again on the next call) and kept until the process ends. A value outside 0..17
    gives bank 0. */
const WavetablePtr& getBuiltInWavetable (WavetableBank bank);

/** Any thread. The table a wavetable module plays: its own table `moduleTable` when it has one (the result
    then refers to that argument), else the built-in table of `builtInIndex`, range-checked as above. */
const WavetablePtr& getFactoryWavetable (const WavetablePtr& moduleTable, int builtInIndex);
} // namespace nodewharf
