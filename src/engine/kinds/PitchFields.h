#pragma once

#include "dsp/FrequencyShifter.h"
#include "dsp/PitchRelay.h"
#include "dsp/PitchShifter.h"
#include "dsp/Resonator.h"

#include <cstdint>
#include <memory>

namespace nodewharf
{
/** Resonator (kind 41). */
struct ResonatorSettings
{
    int32_t material = 0;
    float size = 0.0f, density = 0.0f, brightness = 0.0f, mix = 0.0f;
    bool valid = false;
    bool transientOnly = false;
    bool chorus = false;
};

/** What the rate set-up works out for the pitch effects and the resonator, kept in their records
    (`RuntimeModule::pitch`). */
struct PitchRecordFields
{
    ResonatorSettings resonatorSettings;
};

/** Pitch relay (kind 83): the input and wet energy summed towards the face's next history entries. */
struct PitchRelayLevels
{
    float input = 0.0f;
    float wet = 0.0f;
};

/** What a pitch effect or resonator voice keeps in its processing state (`GraphEngine::Runtime::pitch`);
    each kernel state is made only while its module is not bypassed. */
struct PitchStateFields
{
    /** Resonator (kind 41). */
    std::unique_ptr<ResonatorState> resonator;
    /** Frequency shifter (kind 80). */
    std::unique_ptr<FrequencyShifterState> frequencyShifter;
    /** Pitch shifter (kind 81), prepared for the quality mode it was made with. */
    std::unique_ptr<PitchShifterState> pitchShifter;
    /** Pitch relay (kind 83). */
    std::unique_ptr<PitchRelayState> pitchRelay;
    PitchRelayLevels relayLevels;
};
} // namespace nodewharf
