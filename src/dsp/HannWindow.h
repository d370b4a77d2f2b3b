#pragma once

#include <array>

namespace nodewharf
{
/** Points of one Hann window, without the guard point. */
constexpr int hannWindowSize = 2048;

/** The process-wide Hann window of the grain envelopes: entry i = 0.5 - 0.5 cos (2 pi i / 2048), entries 0
    and 2048 exactly 0. Built once under a thread-safe first-use initialisation; read-only afterwards. Call it
    once on the message thread before the audio thread needs it. */
const std::array<float, hannWindowSize + 1>& sharedHannWindow();

/** Audio thread. The window at `position` (0..2048) by linear interpolation; 0 outside. */
float hannWindowAt (const std::array<float, hannWindowSize + 1>& window, double position) noexcept;
} // namespace nodewharf
