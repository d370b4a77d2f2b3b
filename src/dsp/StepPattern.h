#pragma once

#include <array>
#include <cstdint>

namespace nodewharf
{
/** Most steps a sequencer pattern holds. */
constexpr int maxPatternSteps = 32;

/** The step values a sequencer plays (notes, or CV for the pattern builder), the runtime's copy of the
    editor's steps: one per module state. Random fills change the values in use; the editor's values come in
    through `copySequencePatternIfChanged`. Plain and copyable; audio thread after the compile step. */
struct StepPattern
{
    /** The module record's two pattern words: its pattern key, and the serial that every random fill
        increments. */
    uint64_t patternKey = 0;
    uint64_t randomSerial = 0;
    /** The values in use, and the steps that random fills leave alone. */
    std::array<float, maxPatternSteps> values {};
    std::array<bool, maxPatternSteps> locks {};
    /** The editor's values last adopted. */
    std::array<float, maxPatternSteps> sourceValues {};
    /** The record has been filled at least once. */
    bool valid = false;
    /** RANDOM level on the previous call. */
    bool lastRandom = false;

    /** Audio thread. Step and euclidean sequencers: on a rising `level` every unlocked step below `count` gets
        a whole note 24..96 drawn from `randomState`, and `randomSerial` counts the fill. True on every fill,
        even when every step is locked. */
    bool randomizeOnTrigger (bool level, uint32_t& randomState, int count) noexcept;

    /** Audio thread. Pattern builder: on a rising `level` every unlocked step below `count` (the step count)
        gets a CV -1..+1 (just below) drawn from `randomState`; true, and `randomSerial` counted, only when a
        value changed. */
    bool randomizeCvOnTrigger (bool level, uint32_t& randomState, int count) noexcept;
};

/** Audio thread, at every block start. Adopts the editor's pattern (its two pattern words, step values and
    locks, as the compile step captured them): a pattern with the same key keeps its values in use (random
    fills included) unless the editor's values changed while no fill was adopted; a new key takes
    everything. */
void copySequencePatternIfChanged (StepPattern& pattern, const std::array<uint64_t, 2>& words,
                                   const std::array<float, maxPatternSteps>& values,
                                   const std::array<bool, maxPatternSteps>& locks) noexcept;

/** Any thread. Whether step `step` of a euclidean pattern of `steps` steps (limited to 1..32) with `hits`
    hits (limited to 0..steps) sounds, the pattern moved `rotation` steps later. */
bool euclideanHit (int step, int steps, int hits, int rotation) noexcept;
} // namespace nodewharf
