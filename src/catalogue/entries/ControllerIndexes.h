#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the XY mixer, the visualizer, the host, the text, the MPE
// controls, the bounce pad and the snapshot switch (see ControllerEntries.cpp). A socket is its index in the
// descriptor's list and a parameter its value slot, so every number here is stored in patches; never change
// one. A display value is shown on the control that the input of the same index modulates; a readout is one
// of the eight values a face reads besides them.

/** XY Mixer (kind 28): inputs A to D at the corners. */
namespace xyMixerModule
{
enum Input
{
    inputA,
    inputB,
    inputC,
    inputD,
    cvX,
    cvY
};
constexpr int inputCount = 6;

enum Output
{
    mixOut,
    xOut,
    yOut
};
constexpr int outputCount = 3;

enum Param
{
    mixX,
    mixY,
    level,
    law,
    trimA,
    trimB,
    trimC,
    trimD
};
constexpr int paramCount = 8;

/** The X and Y positions with their CVs. */
enum Display
{
    xShown = cvX,
    yShown = cvY
};
constexpr int displayCount = 6;

/** The position, the blend law, the master level, then the weight of each corner. */
enum Readout
{
    xReadout,
    yReadout,
    lawReadout,
    levelReadout,
    firstWeightReadout
};
constexpr int weightReadout (int corner)
{
    return firstWeightReadout + corner;
}
constexpr int readoutCount = firstWeightReadout + 4;
} // namespace xyMixerModule

/** Visualizer (kind 40): six inputs, A to F. */
namespace visualizerModule
{
constexpr int channelCount = 6;
constexpr int channelInput (int channel)
{
    return channel;
}
constexpr int inputCount = channelCount;

constexpr int outputCount = 0;

enum Param
{
    gain,
    mode,
    span,
    motion,
    detail,
    palette,
    glow,
    hold,
    spectrumStyle
};
constexpr int paramCount = 9;
} // namespace visualizerModule

/** Host (kind 64): stereo audio, pitch and gate, a sidechain and eight assignable CV inputs. */
namespace hostModule
{
enum Input
{
    left,
    right,
    pitch,
    gate,
    sidechainLeft,
    sidechainRight,
    firstCv
};
constexpr int cvCount = 8;
constexpr int cvInput (int n)
{
    return firstCv + n;
}
constexpr int inputCount = firstCv + cvCount;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

constexpr int paramCount = 0;
} // namespace hostModule

/** Text (kind 74): no sockets and no parameters. */
namespace textModule
{
constexpr int inputCount = 0;
constexpr int outputCount = 0;
constexpr int paramCount = 0;
} // namespace textModule

/** MPE Controls (kind 88): each output is its depth times the note's value. */
namespace mpeControlsModule
{
constexpr int inputCount = 0;

enum Output
{
    strike,
    glide,
    slide,
    press,
    lift
};
constexpr int outputCount = 5;

/** The depth of the output of the same index. */
enum Param
{
    strikeDepth,
    glideDepth,
    slideDepth,
    pressDepth,
    liftDepth
};
constexpr int paramCount = 5;
} // namespace mpeControlsModule

/** Bounce Pad (kind 95). */
namespace bouncePadModule
{
enum Input
{
    xForce,
    yForce
};
constexpr int inputCount = 2;

enum Output
{
    xOut,
    yOut,
    bounceOut
};
constexpr int outputCount = 3;

enum Param
{
    friction,
    bounce
};
constexpr int paramCount = 2;
} // namespace bouncePadModule

/** Snapshot Switch (kind 102): one trigger per snapshot slot, with SELECT between the fourth and the fifth.
 */
namespace snapshotSwitchModule
{
constexpr int triggerCount = 64;
enum Input
{
    select = 4
};
/** The trigger input of snapshot slot `slot` (from 0). */
constexpr int triggerInput (int slot)
{
    return slot < select ? slot : slot + 1;
}
/** The snapshot slot that trigger input `input` (not `select`) fires. */
constexpr int triggerSlot (int input)
{
    return input < select ? input : input - 1;
}
constexpr int inputCount = triggerCount + 1;

constexpr int outputCount = 0;

enum Param
{
    morphTime
};
constexpr int paramCount = 1;
} // namespace snapshotSwitchModule
} // namespace nodewharf
