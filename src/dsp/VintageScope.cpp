/*
 * Records two signals into fixed-length traces, as an oscilloscope does, and publishes each only
 * once it is full. A tick applies the coupling, checks hold and changed settings, then either
 * waits for a trigger or adds points to the capture. The samples kept at its end serve the next
 * tick for both edge detection and interpolation.
 */
#include "dsp/VintageScope.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
namespace p = vintageScopeModule;

constexpr double divisions = 10.0;
// 256 points span 255 gaps, so the last point falls exactly at the trace's end.
constexpr int lastPoint = VintageScopeState::tracePoints - 1;

void restartCapture (VintageScopeState& state) noexcept
{
    // Leaves the published trace alone; the point index is reset when the next capture begins.
    state.capturing = false;
    state.waitCount = 0.0;
    state.position = 0.0;
}
} // namespace

void vintageScopeInit (VintageScopeState& state) noexcept
{
    state = VintageScopeState {};
}

void vintageScopePrepare (VintageScopeState& state, double sampleRate) noexcept
{
    vintageScopeInit (state);
    state.sampleRate = validSampleRate (sampleRate);
    state.dcCoefficient = 1.0 - std::exp (-juce::MathConstants<double>::twoPi * 2.0 / state.sampleRate);
}

void vintageScopeTick (VintageScopeState& state, float y, float x, bool triggerPatched, bool triggerHigh,
                       const float* parameters) noexcept
{
    // The followers run under either coupling and during hold, so they are already settled when AC
    // is switched in.
    state.dcY += (y - state.dcY) * state.dcCoefficient;
    state.dcX += (x - state.dcX) * state.dcCoefficient;
    const float coupling = parameters[p::coupling];
    if (coupling <= 0.5f)
    {
        y -= (float) state.dcY;
        x -= (float) state.dcX;
    }

    // Hold freezes only a finished trace: without one, capturing goes on until there is something
    // to show.
    if (parameters[p::hold] > 0.5f && state.hasTrace)
    {
        restartCapture (state);
    }
    else
    {
        // `sweep` is seconds per division: 0.001 at 48000 Hz gives 480 samples.
        const double samplesPerTrace = std::max (1.0, parameters[p::sweep] * divisions * state.sampleRate);
        const bool xy = parameters[p::mode] > 0.5f;
        const float level = parameters[p::triggerLevel];
        if (samplesPerTrace != state.lastSamplesPerTrace || xy != state.lastXY
            || coupling != state.lastCoupling || level != state.lastTriggerLevel)
        {
            state.lastSamplesPerTrace = samplesPerTrace;
            state.lastXY = xy;
            state.lastCoupling = coupling;
            state.lastTriggerLevel = level;
            restartCapture (state);
            state.hasTrace = false;
        }

        // With a cable in TRIG the level is ignored.
        const bool trigger =
            triggerPatched ? triggerHigh && ! state.previousTrig : state.previousY <= level && y > level;
        bool record = true;
        if (! state.capturing)
        {
            if (! xy && ! trigger)
            {
                // A 480-sample trace starts untriggered on the 960th waiting sample.
                state.waitCount += 1.0;
                // After twice the trace length without a trigger the scope runs free.
                record = state.waitCount >= 2.0 * samplesPerTrace;
            }
            if (record)
            {
                state.capturing = true;
                state.position = 0.0;
                // From -0.2 to 0.6 through level 0 this gives 0.75: the crossing lies three
                // quarters of a sample back. The trigger condition guarantees y > previousY, so
                // the divisor is not zero.
                if (! xy && ! triggerPatched && trigger)
                    state.position = (state.previousY - level) / (y - state.previousY) + 1.0f;
                state.pointIndex = 0;
                state.waitCount = 0.0;
            }
        }

        if (record)
        {
            const double step = samplesPerTrace / lastPoint;
            // Short traces can take several points from one sample, long ones none from many.
            while (state.pointIndex < VintageScopeState::tracePoints
                   && state.position >= state.pointIndex * step)
            {
                // Weight of the current sample against the previous one; in the example above
                // point 0 gets 0.25, which lands on the level.
                const auto w =
                    (float) std::clamp (state.pointIndex * step - (state.position - 1.0), 0.0, 1.0);
                const auto i = (size_t) state.pointIndex;
                state.captureY[i] = state.previousY + (y - state.previousY) * w;
                state.captureX[i] = state.previousX + (x - state.previousX) * w;
                ++state.pointIndex;
            }
            state.position += 1.0;
            if (state.pointIndex == VintageScopeState::tracePoints)
            {
                state.traceX = state.captureX;
                state.traceY = state.captureY;
                state.hasTrace = true;
                state.capturing = false;
            }
        }
    }

    // Stored after coupling, so the next crossing test and interpolation compare like with like.
    state.previousY = y;
    state.previousX = x;
    state.previousTrig = triggerHigh;
}

void vintageScopeProcessBlock (VintageScopeState& state, const float* y, const float* x, bool triggerPatched,
                               const bool* triggerHigh, const float* parameters, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        vintageScopeTick (state, y[i], x[i], triggerPatched, triggerHigh[i], parameters);
}
} // namespace nodewharf
