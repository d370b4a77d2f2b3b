/*
 * Runs a one-shot envelope by counting samples through delay, attack, hold and decay. Times are
 * converted to whole sample counts beforehand, and each stage copies its length on entry. A tick
 * first handles the trigger, then advances the count and computes the output, and last chooses the
 * stage for the next tick.
 */
#include "dsp/DahdEnvelope.h"

#include "dsp/Rounding.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
using fennick::envelopeCurveShape;

namespace
{
int64_t nearestSamples (float seconds, double sampleRate)
{
    const double samples = (double) seconds * sampleRate;
    // The clamp keeps the value within what int64_t can hold before the cast. A product that is
    // not finite becomes 0, which the caller raises to 1 where the stage needs a sample.
    return std::isfinite (samples) ? (int64_t) roundHalfEven (std::clamp (samples, -1.0e15, 1.0e15)) : 0;
}
} // namespace

void dahdPrepare (DahdState& s, double sampleRate)
{
    s.sampleRate = sampleRate >= 1.0 ? sampleRate : 1.0;
    dahdReset (s);
}

void dahdSetTimes (DahdState& s, float attack, float hold, float decay, float delay) noexcept
{
    s.attackSamples = std::max<int64_t> (1, nearestSamples (attack, s.sampleRate));
    // A tiny positive hold must not vanish: 0.00001 s at 44100 Hz is 0.441 samples and rounds to
    // 0, so it is raised to 1.
    s.holdSamples = hold > 0.0f ? std::max<int64_t> (1, nearestSamples (hold, s.sampleRate)) : 0;
    s.decaySamples = std::max<int64_t> (1, nearestSamples (decay, s.sampleRate));
    s.delaySamples = delay > 0.0f ? std::max<int64_t> (1, nearestSamples (delay, s.sampleRate)) : 0;
}

void dahdReset (DahdState& s) noexcept
{
    s.stage = dahdStages::idle;
    s.elapsed = 0;
    s.output = 0.0f;
    s.startLevel = 0.0f;
    // Forgetting the trigger means that one still high after a reset counts as rising and starts
    // the envelope again.
    s.triggerWasHigh = false;
}

float dahdTick (DahdState& s, bool triggerHigh, bool retrigger, const fennick::EnvelopeCurveSet* curves,
                const float* bends) noexcept
{
    if (triggerHigh && (! s.triggerWasHigh || retrigger))
    {
        s.startLevel = s.output;
        s.elapsed = 0;
        if (s.delaySamples > 0)
        {
            s.stage = dahdStages::delay;
            s.stageLength = s.delaySamples;
        }
        else
        {
            s.stage = dahdStages::attack;
            s.stageLength = s.attackSamples;
        }
    }

    s.triggerWasHigh = triggerHigh;
    if (s.stage == dahdStages::idle)
        return 0.0f;

    // Counting comes before the output, so progress ends at exactly 1: a 4-sample attack uses
    // 0.25, 0.5, 0.75 and 1.
    ++s.elapsed;

    if (s.stage == dahdStages::delay)
    {
        // The output holds where it stood, so a retrigger restarts without a jump.
        if (s.elapsed >= s.stageLength)
        {
            s.stage = dahdStages::attack;
            s.elapsed = 0;
            s.stageLength = s.attackSamples;
        }
        // The tick that ends the delay still returns the held level; the attack's first sample
        // comes on the next tick.
        return s.output;
    }

    if (s.stage == dahdStages::hold)
    {
        s.output = 1.0f;
    }
    else
    {
        const auto f = (float) ((double) s.elapsed / (double) s.stageLength);
        if (s.stage == dahdStages::attack)
            s.output = s.startLevel + (1.0f - s.startLevel) * envelopeCurveShape (curves, bends, 0, f);
        else
            s.output = 1.0f - envelopeCurveShape (curves, bends, 1, f);
    }

    // Switching after the output is computed lets the stage's last sample be heard. A hold of 0
    // samples goes straight from attack to decay.
    if (s.elapsed >= s.stageLength)
    {
        s.elapsed = 0;
        if (s.stage == dahdStages::attack)
        {
            s.stage = s.holdSamples > 0 ? dahdStages::hold : dahdStages::decay;
            s.stageLength = s.holdSamples > 0 ? s.holdSamples : s.decaySamples;
        }
        else if (s.stage == dahdStages::hold)
        {
            s.stage = dahdStages::decay;
            s.stageLength = s.decaySamples;
        }
        else
        {
            s.stage = dahdStages::idle;
            // Sets an exact 0 whatever the curve ended on, so a later start does not rise from a
            // residue.
            s.output = 0.0f;
        }
    }
    return s.output;
}
} // namespace nodewharf
