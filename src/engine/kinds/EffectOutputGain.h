#pragma once

#include "dsp/DecibelGain.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace nodewharf
{
/** The 20 ms output-level ramp of the levelled effects (tap echo, waveshaper, phaser, flanger), kept in
    the processing state so that a level edit glides instead of stepping. */
struct EffectOutputGain
{
    juce::SmoothedValue<float> ramp;
    bool pushed = false;

    /** Compile step, a new processing state: the ramp at the state's rate, waiting for its first push. */
    void prepare (double sampleRate) noexcept
    {
        ramp.reset (sampleRate, 0.02);
        pushed = false;
    }

    /** Audio thread, block start: heads for `gain`; the first push lands on it at once. */
    void push (float gain) noexcept
    {
        if (pushed)
            ramp.setTargetValue (gain);
        else
            ramp.setCurrentAndTargetValue (gain);
        pushed = true;
    }

    /** Audio thread, per sample: the next gain; while a snapshot morph moves the level (`morphing`), the
        ramp jumps to the gain of the morphed `levelDb`. */
    forcedinline float next (bool morphing, float levelDb) noexcept
    {
        if (morphing)
            ramp.setCurrentAndTargetValue (gainAboveFloor (levelDb));
        return ramp.getNextValue();
    }
};
} // namespace nodewharf
