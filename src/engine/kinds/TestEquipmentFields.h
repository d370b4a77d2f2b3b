#pragma once

#include "dsp/Analyzer2107.h"
#include "dsp/Filter3550.h"
#include "dsp/GeigerCounter.h"
#include "dsp/LockInAmplifier.h"
#include "dsp/NoiseGenerator1405.h"
#include "dsp/PinSequencer.h"
#include "dsp/SineRandom1024.h"
#include "dsp/TrioGenerator.h"
#include "dsp/VintageScope.h"
#include "dsp/WaveAnalyzer3581.h"

#include <array>
#include <memory>

namespace nodewharf
{
/** The visualizer's own captures of its six inputs, one ring of 128 values each, taken every `period`
    samples while its face is shown. */
struct VisualizerCapture
{
    static constexpr int ringLength = 128;
    static constexpr int ringCount = 6;
    /** Ring k at [k * ringLength, (k + 1) * ringLength). */
    std::array<float, ringLength * ringCount> rings {};
    /** Where the next capture goes in every ring. */
    int32_t position = 0;
    /** Samples counted towards the next capture, and the samples between captures (at least 1). */
    double counter = 0.0;
    double period = 1.0;
};

/** What a test-instrument voice keeps in its processing state (`GraphEngine::Runtime::testEquipment`). The
    instruments' kernels are made only while the module is not bypassed. */
struct TestEquipmentStateFields
{
    /** Geiger counter (kind 57): made with every state, so its streams restart only with a new one. */
    std::unique_ptr<GeigerCounter> geiger;
    /** Pin sequencer (kind 56): made with every state; its lanes' timing comes with each tempo hand-over. */
    std::unique_ptr<PinSequencerState> pinSequencer;
    /** Trio Generator 203 (kind 29). */
    std::unique_ptr<TrioGeneratorState> trio;
    /** Analyzer 2107 (kind 30). */
    std::unique_ptr<Analyzer2107State> analyzer;
    /** Filter 3550 (kind 31): the left channel and the right one that R brings to life. */
    std::unique_ptr<Filter3550Pair> filter3550;
    /** Scope 2 (kind 32). */
    std::unique_ptr<VintageScopeState> scope;
    /** Noise Generator 1405 (kind 35). */
    std::unique_ptr<NoiseGenerator1405State> noise1405;
    /** Sine-Random 1024 (kind 36). */
    std::unique_ptr<SineRandom1024State> sineRandom;
    /** Wave Analyzer 3581A (kind 37). */
    std::unique_ptr<WaveAnalyzer3581State> waveAnalyzer;
    /** Lock-In 124A (kind 39). */
    std::unique_ptr<LockIn124State> lockIn;
    /** Visualizer (kind 40): made with every state; bypassed it captures nothing. */
    std::unique_ptr<VisualizerCapture> visualizer;
};
} // namespace nodewharf
