#pragma once

#include "dsp/SamplePlayer.h"
#include "engine/midi/GrainScheduling.h"

#include <memory>

namespace nodewharf
{
/** What a voice of a sample or grain module keeps in its processing state (`GraphEngine::Runtime::samples`). */
struct SampleStateFields
{
    /** Sample player (kind 12): where it plays, kept while the engine keeps the voice's state. */
    SamplePlayerState samplePlayer;
    /** Granular FX (kind 97), made while not bypassed. */
    std::unique_ptr<GranularFx> granularFx;
    /** Granular oscillator (kind 72), made while not bypassed and no sample is missing. */
    std::unique_ptr<GranularOscillator> granularOscillator;
};
} // namespace nodewharf
