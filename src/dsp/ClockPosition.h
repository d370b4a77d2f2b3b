#pragma once

#include <cmath>

namespace nodewharf
{
/** The musical position of one sample, for a module that follows the tempo: the renderer makes one per
    sample from the host's song position or its own beat counter, and the clocked kernels (sequencers,
    arpeggiator, clock utility, synced modulators and effects) turn it into steps, pulses or phases.
    Plain and copyable. */
struct ClockPosition
{
    /** Position in steps (or cycles): beats divided by `stepBeats`. */
    double position = 0.0;
    /** The host position jumped, its transport started or its position just became valid; reported on the
        first sample of a block only. */
    bool restart = false;
    /** Beats (quarter notes) per step, from the module's division; above 0. */
    double stepBeats = 1.0;
    /** The position comes from the engine's own beat counter, not from the host. */
    bool internal = true;
};

/** Any thread. The position of `beats` in steps of `stepBeats` beats. A step length that is not finite or
    not above 0 counts as one beat, and beats that are not finite as 0, so the kernels never see a NaN. */
inline ClockPosition clockPositionAt (double beats, double stepBeats, bool internal, bool restart) noexcept
{
    ClockPosition p;
    p.stepBeats = std::isfinite (stepBeats) && stepBeats > 0.0 ? stepBeats : 1.0;
    p.position = std::isfinite (beats) ? beats / p.stepBeats : 0.0;
    p.internal = internal;
    p.restart = restart;
    return p;
}
} // namespace nodewharf
