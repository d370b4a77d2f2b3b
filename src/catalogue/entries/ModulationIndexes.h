#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the envelopes, LFOs and other modulation sources (see
// ModulationEntries.cpp). A socket is its index in the descriptor's list and a parameter its value slot, so
// every number here is stored in patches; never change one. A display value is shown on the control that
// the input of the same index modulates.

/** ADSR Envelope (kind 4). */
namespace adsrModule
{
enum Input
{
    gate,
    amount
};
constexpr int inputCount = 2;

enum Output
{
    envelope
};
constexpr int outputCount = 1;

enum Param
{
    attack,
    decay,
    sustain,
    release,
    attackCurve,
    decayCurve,
    releaseCurve,
    level
};
constexpr int paramCount = 8;

/** The effective amount, Amount plus AMOUNT. */
enum Display
{
    amountShown = amount
};
constexpr int displayCount = 2;
} // namespace adsrModule

/** LFO (kind 5). */
namespace lfoModule
{
enum Input
{
    reset,
    rateCv,
    amountCv,
    offsetCv
};
constexpr int inputCount = 4;

enum Output
{
    mix,
    positive,
    negative
};
constexpr int outputCount = 3;

enum Param
{
    rate,
    depth,
    wave,
    sync,
    division,
    offset
};
constexpr int paramCount = 6;

/** The rate in Hz, or the division index while synced; the amount; the offset. */
enum Display
{
    rateShown = rateCv,
    amountShown = amountCv,
    offsetShown = offsetCv
};
constexpr int displayCount = 4;
} // namespace lfoModule

/** Random (kind 18). */
namespace randomModule
{
enum Input
{
    clock,
    reset,
    hold,
    rateCv
};
constexpr int inputCount = 4;

enum Output
{
    step,
    flow,
    trigger
};
constexpr int outputCount = 3;

enum Param
{
    rate,
    glide,
    amount,
    offset,
    motion,
    loop,
    mutation,
    seed,
    sync,
    division
};
constexpr int paramCount = 10;

/** The rate in Hz, or the division index while synced. */
enum Display
{
    rateShown = rateCv
};
constexpr int displayCount = 4;
} // namespace randomModule

/** Advanced LFO (kind 19). */
namespace advancedLfoModule
{
enum Input
{
    gate,
    reset,
    rateCv,
    amountCv,
    offsetCv
};
constexpr int inputCount = 5;

enum Output
{
    mix,
    positive,
    negative
};
constexpr int outputCount = 3;

enum Param
{
    rate,
    amount,
    keyReset,
    sync,
    division,
    delay,
    offset
};
constexpr int paramCount = 7;

/** The rate in Hz, or the division index while synced; the amount; the offset. */
enum Display
{
    rateShown = rateCv,
    amountShown = amountCv,
    offsetShown = offsetCv
};
constexpr int displayCount = 5;
} // namespace advancedLfoModule

/** Envelope Follower (kind 23). */
namespace envelopeFollowerModule
{
enum Input
{
    left,
    right
};
constexpr int inputCount = 2;

enum Output
{
    envelope,
    inverted,
    gate,
    trigger
};
constexpr int outputCount = 4;

enum Param
{
    attack,
    release,
    gain,
    threshold,
    amount,
    mode
};
constexpr int paramCount = 6;
} // namespace envelopeFollowerModule

/** Slope Pair (kind 24). */
namespace slopePairModule
{
enum Input
{
    inA,
    triggerA,
    inB,
    triggerB,
    speed,
    hold
};
constexpr int inputCount = 6;

enum Output
{
    a,
    b,
    comb,
    endB
};
constexpr int outputCount = 4;

enum Param
{
    rate,
    riseA,
    curveA,
    levelA,
    ratioB,
    riseB,
    curveB,
    levelB,
    modeA,
    modeB,
    link,
    combine,
    sync,
    division
};
constexpr int paramCount = 14;

/** Rate A in Hz as SPEED moves it, or the division index while synced. */
enum Display
{
    rateShown = speed
};
constexpr int displayCount = 5;
} // namespace slopePairModule

/** DAHD Envelope (kind 33). */
namespace dahdModule
{
enum Input
{
    trigger
};
constexpr int inputCount = 1;

enum Output
{
    envelope
};
constexpr int outputCount = 1;

enum Param
{
    attack,
    hold,
    decay,
    attackCurve,
    decayCurve,
    delay
};
constexpr int paramCount = 6;
} // namespace dahdModule

/** Slew / Glide (kind 38). */
namespace slewModule
{
enum Input
{
    input,
    upCv,
    downCv
};
constexpr int inputCount = 3;

enum Output
{
    out
};
constexpr int outputCount = 1;

enum Param
{
    time,
    up,
    down,
    timing
};
constexpr int paramCount = 4;

/** The parameter that control `control` edits: while `timing` (`timingValue`) is off, `time`, `up` and `down`
    are one control, `time`. */
constexpr int editedParameter (int control, float timingValue)
{
    return control >= time && control <= down && timingValue < 0.5f ? time : control;
}

/** The rise and fall times as UP and DOWN move them. */
enum Display
{
    riseShown = upCv,
    fallShown = downCv
};
constexpr int displayCount = 3;
} // namespace slewModule
} // namespace nodewharf
