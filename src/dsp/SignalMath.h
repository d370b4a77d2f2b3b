#pragma once

#include "dsp/CableSample.h"

namespace nodewharf
{
/** Operations of Signal Math, in the order of its choices. Stored in patches; never change. */
namespace signalMathOps
{
constexpr int multiply = 0;
constexpr int add = 1;
constexpr int subtract = 2;
constexpr int divide = 3;
constexpr int minimum = 4;
constexpr int maximum = 5;
} // namespace signalMathOps

/** Modes of the Rectifier, in the order of its choices. Stored in patches; never change. */
namespace rectifierModes
{
constexpr int fullWave = 0;
constexpr int positiveHalf = 1;
constexpr int negativeHalf = 2;
constexpr int invert = 3;
constexpr int toUnipolar = 4;
constexpr int toBipolar = 5;
} // namespace rectifierModes

/** a op b (`signalMathOps`): a division by less than 1e-12 in magnitude gives 0, and the arithmetic results
    are limited to the float range; unknown operations give 0. Pure; audio thread. */
float signalMathOp (float a, float b, int operation) noexcept;

/** One Rectifier mode (`rectifierModes`) on a value; unknown modes give 0. Pure; audio thread. */
float rectifierOp (float x, int mode) noexcept;

/** Signal Math's output from A and the (already attenuated) B: stereo when either is. Minimum and maximum of
    stereo or note-valued operands pick the whole sample whose right side (the note / 127 companion of a
    note cable) is smaller or larger, A on a tie; otherwise each side is combined. Audio thread. */
CableSample signalMathTick (const CableSample& a, const CableSample& b, int operation) noexcept;

/** The Rectifier's output for a patched IN: the first four modes shape both sides and keep the stereo flag;
    the unipolar and bipolar conversions read the right side (value / 127 on a note cable) and give a mono
    value. Audio thread. */
CableSample rectifierTick (const CableSample& in, int mode) noexcept;
} // namespace nodewharf
