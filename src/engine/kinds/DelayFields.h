#pragma once

#include "dsp/DigitalDelay.h"
#include "dsp/FeedbackDelay.h"
#include "dsp/TapeEcho.h"

#include <array>
#include <cstdint>
#include <memory>

namespace nodewharf
{
/** Tap echo (kind 15): the time in seconds (synced or free, already limited) and the tap layout. */
struct TapEchoSettings
{
    float time = 0.0f, tail = 0.0f, tone = 0.0f, mix = 0.0f;
    int32_t taps = 0;
    bool pingPong = false;
    bool pendulum = false;
    std::array<float, 16> tapLevels {};
    std::array<bool, 16> tapPanInverted {};
};

/** What the rate set-up works out for the delays, kept in their records (`RuntimeModule::delays`). */
struct DelayRecordFields
{
    TapEchoSettings tapEchoSettings;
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
};
} // namespace nodewharf
