#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the VCA, the clock and logic utilities and the other
// signal tools (see SignalToolEntries.cpp). A socket is its index in the descriptor's list and a parameter
// its value slot, so every number here is stored in patches; never change one. A display value is shown on
// the control that the input of the same index modulates; a readout is one of the eight values a face reads
// besides them.

/** VCA (kind 3). */
namespace vcaModule
{
enum Input
{
    left,
    cv,
    right
};
constexpr int inputCount = 3;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    gain,
    response,
    gainUnit
};
constexpr int paramCount = 3;
} // namespace vcaModule

/** Arpeggiator (kind 44). */
namespace arpeggiatorModule
{
enum Input
{
    clock,
    reset
};
constexpr int inputCount = 2;

enum Output
{
    note,
    gate,
    velocityOut,
    clockOut
};
constexpr int outputCount = 4;

enum Param
{
    rate,
    direction,
    octaves,
    order,
    velocity,
    width,
    hold,
    barReset,
    channel,
    sync,
    division,
    run,
    host
};
constexpr int paramCount = 13;

/** Its display scalars: how many notes its table holds and the note its first voice plays. */
enum DisplayScalar
{
    heldNotesShown,
    noteShown
};
} // namespace arpeggiatorModule

/** Clock Utilities (kind 49). */
namespace clockUtilityModule
{
enum Input
{
    clock,
    reset
};
constexpr int inputCount = 2;

enum Output
{
    out,
    byTwo,
    byFour,
    byEight
};
constexpr int outputCount = 4;

enum Param
{
    rate,
    ratio,
    swing,
    chance,
    delay,
    width,
    sync,
    division,
    host,
    run
};
constexpr int paramCount = 10;
} // namespace clockUtilityModule

/** Logic / Comparator (kind 50). */
namespace logicComparatorModule
{
enum Input
{
    a,
    b
};
constexpr int inputCount = 2;

enum Output
{
    gate,
    comparison,
    rise,
    fall
};
constexpr int outputCount = 4;

enum Param
{
    operation,
    threshold,
    hysteresis
};
constexpr int paramCount = 3;

/** The values at A and B. */
enum Readout
{
    aReadout,
    bReadout
};
constexpr int readoutCount = 2;
} // namespace logicComparatorModule

/** Sample & Hold (kind 51). */
namespace sampleHoldModule
{
enum Input
{
    input,
    clock,
    reset
};
constexpr int inputCount = 3;

enum Output
{
    hold,
    trigger
};
constexpr int outputCount = 2;

enum Param
{
    mode,
    initial,
    edge
};
constexpr int paramCount = 3;

/** The value at IN. */
enum Display
{
    inputShown = input
};
constexpr int displayCount = 1;
} // namespace sampleHoldModule

/** MIDI Transpose (kind 55). */
namespace midiTransposeModule
{
enum Input
{
    note
};
constexpr int inputCount = 1;

enum Output
{
    noteOut
};
constexpr int outputCount = 1;

enum Param
{
    transpose
};
constexpr int paramCount = 1;

/** The incoming note. */
enum Display
{
    noteShown = note
};
constexpr int displayCount = 1;
} // namespace midiTransposeModule

/** Signal Math (kind 77). */
namespace signalMathModule
{
enum Input
{
    a,
    b
};
constexpr int inputCount = 2;

enum Output
{
    out
};
constexpr int outputCount = 1;

enum Param
{
    operation,
    constant,
    attenuator
};
constexpr int paramCount = 3;

/** A, and B (or Constant B while B is open) after the attenuator. */
enum Readout
{
    aReadout,
    bReadout
};
constexpr int readoutCount = 2;
} // namespace signalMathModule

/** Rectifier (kind 78). */
namespace rectifierModule
{
enum Input
{
    input
};
constexpr int inputCount = 1;

enum Output
{
    out
};
constexpr int outputCount = 1;

enum Param
{
    mode
};
constexpr int paramCount = 1;

/** The value at IN. */
enum Display
{
    inputShown = input
};
constexpr int displayCount = 1;
} // namespace rectifierModule
} // namespace nodewharf
