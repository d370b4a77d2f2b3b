#pragma once

namespace nodewharf
{
/** The input and output magnitudes summed towards the face's next level-history entry (LevelHistory.h). */
struct LevelHistorySums
{
    float input = 0.0f, output = 0.0f;
};
} // namespace nodewharf
