#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the modules modelled on test instruments (see
// TestEquipmentEntries.cpp). A socket is its index in the descriptor's list and a parameter its value slot,
// so every number here is stored in patches; never change one. A display value is shown on the control that
// the input of the same index modulates; a readout is one of the eight values a face reads besides them.

/** Trio Generator 203 (kind 29). */
namespace trioAg203Module
{
enum Input
{
    pitch,
    fm,
    gate
};
constexpr int inputCount = 3;

enum Output
{
    out
};
constexpr int outputCount = 1;

enum Param
{
    dial,
    range,
    wave,
    amplitude,
    attenuator
};
constexpr int paramCount = 5;

/** The dial frequency, without the octave factor. */
enum Display
{
    dialShown = fm
};
constexpr int displayCount = 2;

/** The frequency the generator plays. */
enum Readout
{
    frequencyReadout
};
constexpr int readoutCount = 1;
} // namespace trioAg203Module

/** Analyzer 2107 (kind 30). */
namespace bk2107Module
{
enum Input
{
    input,
    freq
};
constexpr int inputCount = 2;

enum Output
{
    out
};
constexpr int outputCount = 1;

enum Param
{
    frequency,
    selectivity,
    function,
    inputGain,
    outputGain,
    meterGain
};
constexpr int paramCount = 6;

enum Display
{
    frequencyShown = freq
};
constexpr int displayCount = 2;

/** The tuned frequency and the meter's RMS level. */
enum Readout
{
    frequencyReadout,
    meterReadout
};
constexpr int readoutCount = 2;
} // namespace bk2107Module

/** Filter 3550 (kind 31). */
namespace krohnHite3550Module
{
enum Input
{
    left,
    highpassCv,
    lowpassCv,
    right
};
constexpr int inputCount = 4;

enum Output
{
    leftOut,
    rightOut
};
constexpr int outputCount = 2;

enum Param
{
    highpass,
    lowpass,
    function,
    response,
    level
};
constexpr int paramCount = 5;

/** The two section frequencies. */
enum Display
{
    highpassShown = highpassCv,
    lowpassShown = lowpassCv
};
constexpr int displayCount = 3;

/** The two section frequencies. */
enum Readout
{
    highpassReadout,
    lowpassReadout
};
constexpr int readoutCount = 2;
} // namespace krohnHite3550Module

/** Scope 2 (kind 32). */
namespace vintageScopeModule
{
enum Input
{
    y,
    x,
    trigger
};
constexpr int inputCount = 3;

enum Output
{
    through
};
constexpr int outputCount = 1;

enum Param
{
    sweep,
    gain,
    brilliance,
    mode,
    coupling,
    triggerLevel,
    hold
};
constexpr int paramCount = 7;

/** 1 while TRIG is patched. */
enum Readout
{
    triggerPatchedReadout
};
constexpr int readoutCount = 1;
} // namespace vintageScopeModule

/** Noise Generator 1405 (kind 35). */
namespace bk1405Module
{
enum Input
{
    external,
    compressorIn,
    stopIn
};
constexpr int inputCount = 3;

enum Output
{
    out,
    generator,
    gainReduction
};
constexpr int outputCount = 3;

enum Param
{
    mode,
    reference,
    speed,
    level,
    stop
};
constexpr int paramCount = 5;

/** The servo's gain reduction in dB. */
enum Readout
{
    gainReductionReadout = 1
};
constexpr int readoutCount = 2;
} // namespace bk1405Module

/** Sine-Random 1024 (kind 36). */
namespace bk1024Module
{
enum Input
{
    pitch,
    fm,
    reset,
    compressorIn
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
    bandwidth,
    increment,
    level,
    attenuator,
    reference,
    speed,
    stop
};
constexpr int paramCount = 8;

enum Display
{
    frequencyShown = fm
};
constexpr int displayCount = 2;

/** The frequency, ENV and the servo's gain reduction in dB. */
enum Readout
{
    frequencyReadout,
    envelopeReadout,
    gainReductionReadout
};
constexpr int readoutCount = 3;
} // namespace bk1024Module

/** Wave Analyzer 3581A (kind 37). */
namespace hp3581aModule
{
enum Input
{
    input,
    pitch,
    fm,
    trigger,
    reset,
    afcIn
};
constexpr int inputCount = 6;

enum Output
{
    band,
    track,
    envelope,
    sweep,
    cycle,
    relayOut
};
constexpr int outputCount = 6;

enum Param
{
    frequency,
    bandwidth,
    range,
    smoothing,
    scale,
    level,
    tracking,
    sweepMode,
    span,
    sweepTime,
    vernier,
    afc,
    retrace,
    relay
};
constexpr int paramCount = 14;

/** The tuned frequency. */
enum Display
{
    frequencyShown = fm
};
constexpr int displayCount = 3;

/** The tuned frequency, ENV, the sweep position (0..1) and the AFC-locked, sweeping and AFC-on lamps (1 or
    0). */
enum Readout
{
    frequencyReadout,
    envelopeReadout,
    sweepPositionReadout,
    afcLockedReadout,
    sweepingReadout,
    afcOnReadout
};
constexpr int readoutCount = 6;
} // namespace hp3581aModule

/** Lock-In 124A (kind 39). */
namespace par124aModule
{
enum Input
{
    input,
    reference,
    freq
};
constexpr int inputCount = 3;

enum Output
{
    monitor,
    mix,
    dc,
    referenceOut
};
constexpr int outputCount = 4;

enum Param
{
    frequency,
    gain,
    q,
    mode,
    phase,
    time,
    slope,
    level
};
constexpr int paramCount = 8;

/** The reference frequency in use. */
enum Display
{
    frequencyShown = freq
};
constexpr int displayCount = 3;

/** The reference frequency in use, DC and the overload and locked lamps (1 or 0). */
enum Readout
{
    frequencyReadout,
    dcReadout,
    overloadReadout,
    lockedReadout
};
constexpr int readoutCount = 4;
} // namespace par124aModule

/** Geiger Counter (kind 57). */
namespace geigerCounterModule
{
enum Input
{
    clock,
    trigger,
    reset,
    activityCv,
    toneCv,
    accent
};
constexpr int inputCount = 6;

enum Output
{
    triggerOut,
    envelope,
    velocity,
    out
};
constexpr int outputCount = 4;

enum Param
{
    rate,
    activity,
    style,
    sound,
    tone,
    decay,
    chaos,
    level,
    run,
    sync,
    division,
    host
};
constexpr int paramCount = 12;

enum Display
{
    activityShown = activityCv,
    toneShown = toneCv
};
constexpr int displayCount = 5;

/** The click level, the lamp, the needle and the range multiplier. */
enum Readout
{
    countReadout,
    lampReadout,
    needleReadout,
    rangeReadout
};
constexpr int readoutCount = 4;
} // namespace geigerCounterModule
} // namespace nodewharf
