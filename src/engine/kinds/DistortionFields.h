#pragma once

#include "dsp/Decimator.h"
#include "dsp/Diode.h"
#include "dsp/Waveshaper.h"
#include "engine/kinds/EffectOutputGain.h"
#include "engine/kinds/LevelHistorySums.h"

#include <memory>

namespace nodewharf
{
/** What the rate set-up works out for the distortions, kept in their records (`RuntimeModule::distortion`). */
struct DistortionRecordFields
{
    /** Waveshaper (kind 16): drive and fold before their CVs. */
    WaveshaperSettings waveshaperSettings;
};

/** What a distortion voice keeps in its processing state (`GraphEngine::Runtime::distortion`); each kernel
    state is made only while the module is not bypassed. */
struct DistortionStateFields
{
    /** Waveshaper (kind 16). */
    std::unique_ptr<WaveshaperState> waveshaper;
    /** Decimator (kind 20). */
    std::unique_ptr<DecimatorState> decimator;
    /** Diode (kind 65). */
    std::unique_ptr<DiodeState> diode;
    /** The waveshaper's output level. */
    EffectOutputGain outputGain;
    /** The decimator's face: its input and output levels. */
    LevelHistorySums levels;
};
} // namespace nodewharf
