#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the percussion voices (see PercussionEntries.cpp). A socket
// is its index in the descriptor's list and a parameter its value slot, so every number here is stored in
// patches; never change one. A display value is shown on the control that the input of the same index
// modulates.

/** Kick (kind 45). */
namespace kickModule
{
enum Input
{
    trigger,
    accent,
    pitch,
    decayCv
};
constexpr int inputCount = 4;

enum Output
{
    out,
    envelope
};
constexpr int outputCount = 2;

enum Param
{
    frequency,
    decay,
    sweep,
    click,
    drive,
    level
};
constexpr int paramCount = 6;

/** The tune in Hz as PITCH moves it, and the decay in seconds. */
enum Display
{
    frequencyShown = pitch,
    decayShown = decayCv
};
constexpr int displayCount = 4;
} // namespace kickModule

/** Snare (kind 46). */
namespace snareModule
{
enum Input
{
    trigger,
    accent,
    pitch,
    decayCv
};
constexpr int inputCount = 4;

enum Output
{
    out,
    envelope
};
constexpr int outputCount = 2;

enum Param
{
    frequency,
    decay,
    snappy,
    tone,
    body,
    level
};
constexpr int paramCount = 6;

/** The tune in Hz as PITCH moves it, and the decay in seconds. */
enum Display
{
    frequencyShown = pitch,
    decayShown = decayCv
};
constexpr int displayCount = 4;
} // namespace snareModule

/** Tinware (kind 47): DECAY moves the closed decay. */
namespace tinwareModule
{
enum Input
{
    closed,
    open,
    choke,
    accent,
    colorCv,
    decayCv
};
constexpr int inputCount = 6;

enum Output
{
    out,
    envelope
};
constexpr int outputCount = 2;

enum Param
{
    decay,
    openDecay,
    color,
    tone,
    noise,
    level
};
constexpr int paramCount = 6;

/** The colour, and the closed decay in seconds. */
enum Display
{
    colorShown = colorCv,
    decayShown = decayCv
};
constexpr int displayCount = 6;
} // namespace tinwareModule

/** Clapper (kind 63). */
namespace clapperModule
{
enum Input
{
    trigger,
    accent,
    pitch,
    decayCv
};
constexpr int inputCount = 4;

enum Output
{
    out,
    envelope
};
constexpr int outputCount = 2;

enum Param
{
    frequency,
    decay,
    repeats,
    spacing,
    width,
    level
};
constexpr int paramCount = 6;

/** The tune in Hz as PITCH moves it, and the decay in seconds. */
enum Display
{
    frequencyShown = pitch,
    decayShown = decayCv
};
constexpr int displayCount = 4;
} // namespace clapperModule
} // namespace nodewharf
