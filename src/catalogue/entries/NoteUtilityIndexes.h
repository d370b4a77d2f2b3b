#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the Quantizer and MIDI Range (see NoteUtilityEntries.cpp).
// A socket is its index in the descriptor's list and a parameter its value slot, so every number here is
// stored in patches; never change one. Pitch classes count from C = 0.

/** Quantizer (kind 48). */
namespace quantizerModule
{
enum Input
{
    input
};
constexpr int inputCount = 1;

enum Output
{
    note,
    trigger
};
constexpr int outputCount = 2;

constexpr int pitchClassCount = 12;
/** `inputMode` is the "input" parameter: whether IN carries notes or CV. */
enum Param
{
    root,
    scale,
    transpose,
    rounding,
    inputMode,
    span,
    firstNote
};
constexpr int noteParam (int pitchClass)
{
    return firstNote + pitchClass;
}
constexpr int paramCount = firstNote + pitchClassCount;
/** Values of `scale` below this are preset scales, whose notes come from the scale's mask; the custom scale
    reads its own note parameters. */
constexpr float customScaleFrom = 7.5f;

/** The pitch at IN. */
enum Display
{
    inputShown = input
};
constexpr int displayCount = 1;
} // namespace quantizerModule

/** MIDI Range (kind 53). */
namespace midiRangeModule
{
enum Input
{
    note,
    gate,
    velocity
};
constexpr int inputCount = 3;

enum Output
{
    noteOut,
    gateOut,
    velocityOut
};
constexpr int outputCount = 3;

constexpr int keyCount = 12;
enum Param
{
    noteMin,
    noteMax,
    transpose,
    velocityMin,
    velocityMax,
    mode,
    firstKey,
    selection = firstKey + keyCount
};
constexpr int keyParam (int pitchClass)
{
    return firstKey + pitchClass;
}
constexpr int paramCount = selection + 1;
} // namespace midiRangeModule
} // namespace nodewharf
