#pragma once

#include "catalogue/ModuleDescriptor.h"
#include "document/PatchLimits.h"
#include "dsp/AdsrEnvelope.h"
#include "dsp/AdvancedLfo.h"
#include "dsp/CvShaper.h"
#include "dsp/DahdEnvelope.h"
#include "dsp/EnvelopeCurve.h"
#include "dsp/RandomModule.h"
#include "dsp/Slew.h"
#include "dsp/SlopePair.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace nodewharf
{
/** The advanced LFO's shape preset that draws a random shape every cycle. */
constexpr int32_t lfoRandomShape = 6;

/** An advanced LFO's drawn curve as the renderer reads it. */
struct LfoCurve
{
    std::array<float, lfoPointCount> points {};
    int32_t loopStart = 0;
    int32_t loopEnd = lfoPointCount - 1;
    int32_t shape = 0;
};

/** Random module (kind 18). */
struct RandomSettings
{
    float rate = 0.0f, glide = 0.0f, amount = 0.0f, offset = 0.0f;
    int32_t motion = 0, loop = 0;
    float mutation = 0.0f;
    int32_t seed = 0;
};

/** LFO (kind 5): the phase in cycles (0..1), and the offset that a reset gives a tempo-synced phase. */
struct LfoPhase
{
    double phase = 0.0;
    double syncOffset = 0.0;
};

/** LFO (kind 5): the phase increment of the last rate, divided again only when the rate moves. */
struct LfoStep
{
    double rate = std::numeric_limits<double>::quiet_NaN();
    double increment = 0.0;
};

/** What the compile step and the rate set-up work out for the envelopes and modulators, kept in their
    records (`RuntimeModule::modulators`). */
struct ModulatorRecordFields
{
    /** LFO. */
    LfoStep lfoStep;
    /** ADSR and DAHD: the curve tables of the segments, shared by the voices and by later programs while
        the curve parameters stay. */
    std::shared_ptr<const fennick::EnvelopeCurveSet> envelopeCurves;
    /** Advanced LFO. */
    LfoCurve lfoCurve;
    /** Slew: the parameter entries of its descriptor, and rise, fall and shape as control positions 0..1. */
    const std::vector<ParameterSpec>* slewSpecs = nullptr;
    std::array<float, 3> slewPositions {};
    RandomSettings randomSettings;
    /** CV shaper, not bypassed: Linear preset and bipolar range. */
    bool cvShaperIsLinear = false;
    bool cvShaperBipolar = false;
    /** CV shaper, neither bypassed nor Linear: the curve of its points. */
    CvShaperCurve cvShaperCurve;
};

/** Slew (kind 38): the sides of the input it moves, and whether the input carried a pair, which restarts
    both when it changes. */
struct SlewSides
{
    SlewState left, right;
    bool stereo = false;
};

/** What an envelope or modulator voice keeps in its processing state (`GraphEngine::Runtime::modulators`). */
struct ModulatorStateFields
{
    /** ADSR (kind 4): its core, at the engine rate, with the module's times pushed once per block. */
    AdsrState adsr;
    /** DAHD (kind 33): stage lengths pushed once per block. */
    DahdState dahd;
    /** LFO (kind 5). */
    LfoPhase lfo;
    /** Random (kind 18). */
    RandomModuleState random;
    /** Advanced LFO (kind 19). */
    AdvancedLfoVoice advancedLfo;
    /** Slope pair (kind 24). */
    SlopePairState slopePair;
    /** Slew (kind 38). */
    SlewSides slew;
};
} // namespace nodewharf
