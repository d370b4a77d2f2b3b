#pragma once

#include "dsp/Chorus.h"
#include "dsp/EnvelopeFollower.h"
#include "dsp/Flanger.h"
#include "dsp/Phaser.h"
#include "dsp/RingModulator.h"
#include "engine/kinds/EffectOutputGain.h"
#include "engine/kinds/LevelHistorySums.h"

#include <memory>

namespace nodewharf
{
/** What the rate set-up works out for the modulation effects, kept in their records
    (`RuntimeModule::modulationEffects`). */
struct ModulationEffectRecordFields
{
    /** Phaser (kind 17): rate, depth and feedback before their CVs. */
    PhaserSettings phaserSettings;
};

/** What a modulation-effect voice keeps in its processing state (`GraphEngine::Runtime::modulationEffects`);
    each kernel state is made only while the module is not bypassed. */
struct ModulationEffectStateFields
{
    /** Phaser (kind 17). */
    std::unique_ptr<PhaserState> phaser;
    /** Ring modulator (kind 22). */
    std::unique_ptr<RingModulatorState> ringModulator;
    /** Envelope follower (kind 23). */
    std::unique_ptr<EnvelopeFollowerState> envelopeFollower;
    /** Flanger (kind 42). */
    std::unique_ptr<FlangerState> flanger;
    /** Chorus (kind 67). */
    std::unique_ptr<ChorusState> chorus;
    /** The phaser's or the flanger's output level. */
    EffectOutputGain outputGain;
    /** The ring modulator's or the envelope follower's face: its input and output levels. */
    LevelHistorySums levels;
};
} // namespace nodewharf
