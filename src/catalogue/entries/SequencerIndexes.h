#pragma once

namespace nodewharf
{
// Named sockets, parameters and display values of the step sequencers (see SequencerEntries.cpp). A socket is
// its index in the descriptor's list and a parameter its value slot, so every number here is stored in
// patches; never change one. Steps and lanes count from 0. A display value is shown on the control that the
// input of the same index modulates; a readout is one of the eight values a face reads besides them.

/** Step Sequencer (kind 10): the notes and gates of the first eight steps sit ahead of the tempo controls,
    those of steps 9 to 32 behind them. */
namespace stepSequencerModule
{
enum Input
{
    clock,
    reset,
    random,
    pitch
};
constexpr int inputCount = 4;

enum Output
{
    note,
    gate,
    clockOut
};
constexpr int outputCount = 3;

constexpr int stepCount = 32;
/** The steps whose note and gate come before Sync and Rate. */
constexpr int leadingSteps = 8;

enum Param
{
    rate,
    length,
    direction,
    width,
    run,
    firstLeadingNote,
    firstLeadingGate = firstLeadingNote + leadingSteps,
    sync = firstLeadingGate + leadingSteps,
    division,
    firstTrailingNote,
    firstTrailingGate = firstTrailingNote + stepCount - leadingSteps,
    host = firstTrailingGate + stepCount - leadingSteps
};
constexpr int noteParam (int step)
{
    return step < leadingSteps ? firstLeadingNote + step : firstTrailingNote + step - leadingSteps;
}
constexpr int gateParam (int step)
{
    return step < leadingSteps ? firstLeadingGate + step : firstTrailingGate + step - leadingSteps;
}
constexpr int paramCount = host + 1;
} // namespace stepSequencerModule

/** Euclidean Sequencer (kind 11). */
namespace euclideanModule
{
enum Input
{
    clock,
    reset,
    random,
    hitsCv,
    rotateCv,
    pitch
};
constexpr int inputCount = 6;

enum Output
{
    gate,
    clockOut,
    cycle,
    note
};
constexpr int outputCount = 4;

constexpr int stepCount = 32;
enum Param
{
    rate,
    length,
    hits,
    rotate,
    width,
    run,
    sync,
    division,
    firstNote,
    host = firstNote + stepCount
};
constexpr int noteParam (int step)
{
    return firstNote + step;
}
constexpr int paramCount = host + 1;

/** The hits and the rotation as HITS and OFFSET move them. */
enum Display
{
    hitsShown = hitsCv,
    rotateShown = rotateCv
};
constexpr int displayCount = 5;
} // namespace euclideanModule

/** Random Notes (kind 54): MIDI Range's controls behind a rate of its own, then its clock settings. */
namespace randomNotesModule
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
    velocity,
    clockOut
};
constexpr int outputCount = 4;

/** The keys of the twelve pitch classes, from C. */
constexpr int keyCount = 12;
enum Param
{
    rate,
    noteMin,
    noteMax,
    transpose,
    velocityMin,
    velocityMax,
    mode,
    firstKey,
    selection = firstKey + keyCount,
    width,
    run,
    seed,
    sync,
    division,
    host,
    silence
};
constexpr int keyParam (int pitchClass)
{
    return firstKey + pitchClass;
}
constexpr int paramCount = silence + 1;
} // namespace randomNotesModule

/** DIGITIMER (kind 56): four lanes of sixteen pins. */
namespace pinSequencer4030Module
{
enum Input
{
    reset
};
constexpr int inputCount = 1;

constexpr int laneCount = 4;
constexpr int pinsPerLane = 16;

/** Lane A's output is 0; MIX follows lane D's. */
constexpr int laneOutput (int lane)
{
    return lane;
}
enum Output
{
    mix = laneCount
};
constexpr int outputCount = laneCount + 1;

enum Param
{
    firstTime,
    run = firstTime + laneCount,
    width,
    firstPin,
    firstPulse = firstPin + laneCount * pinsPerLane,
    firstSync = firstPulse + laneCount,
    firstDivision = firstSync + laneCount,
    firstLevel = firstDivision + laneCount
};
constexpr int timeParam (int lane)
{
    return firstTime + lane;
}
constexpr int pinParam (int lane, int pin)
{
    return firstPin + lane * pinsPerLane + pin;
}
constexpr int pulseParam (int lane)
{
    return firstPulse + lane;
}
constexpr int syncParam (int lane)
{
    return firstSync + lane;
}
constexpr int divisionParam (int lane)
{
    return firstDivision + lane;
}
constexpr int levelParam (int lane)
{
    return firstLevel + lane;
}
constexpr int paramCount = firstLevel + laneCount;

/** The two integer words of each lane. */
constexpr int laneFirstWordReadout (int lane)
{
    return lane;
}
constexpr int laneSecondWordReadout (int lane)
{
    return laneCount + lane;
}
constexpr int readoutCount = 2 * laneCount;
} // namespace pinSequencer4030Module

/** Pattern (kind 101): sixteen CV steps. */
namespace patternBuilderModule
{
enum Input
{
    clock,
    reset,
    random
};
constexpr int inputCount = 3;

enum Output
{
    cv,
    clockOut
};
constexpr int outputCount = 2;

constexpr int stepCount = 16;
enum Param
{
    rate,
    length,
    direction,
    run,
    sync,
    division,
    host,
    firstStep,
    glide = firstStep + stepCount,
    offset
};
constexpr int stepParam (int step)
{
    return firstStep + step;
}
constexpr int paramCount = offset + 1;
} // namespace patternBuilderModule
} // namespace nodewharf
