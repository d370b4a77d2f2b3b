#pragma once

#include "dsp/BbdEcho.h"
#include "dsp/DigitalDelay.h"
#include "dsp/FeedbackDelay.h"
#include "dsp/TapEcho.h"
#include "dsp/TapeEcho.h"
#include "engine/kinds/EffectOutputGain.h"

#include <memory>

namespace nodewharf
{
/** What the rate set-up works out for the delays, kept in their records (`RuntimeModule::delays`). */
struct DelayRecordFields
{
    /** Tap echo (kind 15): its settings, the time and tail as the block start set them. */
    TapEchoSettings tapEchoSettings;
    /** Tap echo: no morph runs and TIME and TAIL have no cable, so the settings hold for the block. */
    bool tapEchoBlockConst = true;
};

/** What a delay voice keeps in its processing state (`GraphEngine::Runtime::delays`). */
struct DelayStateFields
{
    /** Tape echo (kind 8), made while not bypassed. */
    std::unique_ptr<TapeEchoState> tapeEcho;
    /** Feedback delay (kind 76), made while not bypassed and input L or R has a cable. */
    std::unique_ptr<FeedbackDelayState> feedbackDelay;
    /** Digital delay (kind 90), made while not bypassed. */
    std::unique_ptr<DigitalDelayState> digitalDelay;
    /** Tap echo (kind 15), made while not bypassed; its history is 32 MiB or more. */
    std::unique_ptr<TapEchoState> tapEcho;
    /** BBD echo (kind 66), made while not bypassed. */
    std::unique_ptr<BbdEchoState> bbdEcho;
    /** The tap echo's output level. */
    EffectOutputGain outputGain;
};
} // namespace nodewharf
