#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the modules through which a patch meets the outside
// world (see InputOutputEntries.cpp). A socket is its index in the descriptor's list and a parameter its
// value slot, so every number here is stored in patches; never change one. A display value is shown on the
// control that the input of the same index modulates.

/** MIDI In (kind 0). */
namespace midiInModule
{
constexpr int inputCount = 0;

enum Output
{
    note,
    gate,
    velocity,
    pressure,
    slide,
    glide,
    lift,
    modulation,
    trigger
};
constexpr int outputCount = 9;

enum Param
{
    octave,
    channel,
    legato,
    keyPriority
};
constexpr int paramCount = 4;
} // namespace midiInModule

/** Audio Output (kind 9). */
namespace outputModule
{
enum Input
{
    left,
    right,
    levelCv,
    panCv
};
constexpr int inputCount = 4;

constexpr int outputCount = 0;

enum Param
{
    level,
    pan,
    /** Effect edition only. */
    mix
};
constexpr int paramCount = 2;
/** The effect edition's output has Mix too. */
constexpr int effectParamCount = 3;

/** The level in dB (floored at -60) and the pan, each with its CV. */
enum Display
{
    levelShown = levelCv,
    panShown = panCv
};
constexpr int displayCount = 4;
} // namespace outputModule

/** Audio Input (kind 61). */
namespace audioInputModule
{
constexpr int inputCount = 0;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    gain
};
constexpr int paramCount = 1;
} // namespace audioInputModule

/** Sidechain Input (kind 62). */
namespace sidechainInputModule
{
constexpr int inputCount = 0;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    gain
};
constexpr int paramCount = 1;
} // namespace sidechainInputModule

/** Audio Multi Out (kind 75): bus k's pair on inputs 2k and 2k + 1 (bus 0 the main output), then LEVEL and
    PAN. */
namespace multiOutModule
{
constexpr int busCount = 9;
constexpr int busLeft (int bus)
{
    return 2 * bus;
}
constexpr int busRight (int bus)
{
    return 2 * bus + 1;
}
enum Input
{
    levelCv = 2 * busCount,
    panCv
};
constexpr int inputCount = 2 * busCount + 2;

constexpr int outputCount = 0;

enum Param
{
    level,
    pan
};
constexpr int paramCount = 2;

/** The level in dB (floored at -60) and the pan, each with its CV. */
enum Display
{
    levelShown = levelCv,
    panShown = panCv
};
constexpr int displayCount = inputCount;
} // namespace multiOutModule

/** MIDI Out (kind 79). */
namespace midiOutModule
{
enum Input
{
    pitch,
    gate,
    velocity
};
constexpr int inputCount = 3;

constexpr int outputCount = 0;

enum Param
{
    channel
};
constexpr int paramCount = 1;

/** The number of notes sent on the sample. */
enum Display
{
    noteCountShown
};
constexpr int displayCount = 1;
} // namespace midiOutModule
} // namespace nodewharf
