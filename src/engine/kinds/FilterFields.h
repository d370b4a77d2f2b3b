#pragma once

#include "dsp/MultimodeFilter.h"
#include "dsp/ToneKernels.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

namespace nodewharf
{
/** What the compile step works out for the filters and equalisers, kept in their records
    (`RuntimeModule::filters`). */
struct FilterRecordFields
{
    /** Filter. */
    MultimodeFilterSettings filterSettings;
    /** Parametric EQ: bit n when CV input n (module input 2 + n) has a cable. */
    uint32_t parametricEqCvMask = 0;
    /** Drops VCF: its six values are in both channels; every morph update clears it. */
    bool wakeSettingsApplied = false;
    /** Wavetable filter: the position whose frame the kernel holds (NaN: none yet). */
    float wavetableFilterPosition = std::numeric_limits<float>::quiet_NaN();
};

/** Limiter display: the largest input peak and gain reduction since the last history entry, and the
    reductions of the last entries, whose maximum the meter holds. */
struct LimiterDisplay
{
    float inputPeak = 0.0f;
    float reduction = 0.0f;
    std::array<float, 12> recentReductions {};
    int32_t recentPosition = 0;
    int32_t analysisSamples = 0;
};

/** Two channel states of a kernel that has no right-follows-left rule of its own: while R is unpatched both
    would see the same input and stay alike, so only the left one runs; the right one starts as its copy when
    R is patched. */
template <typename Channel>
struct FollowingPair
{
    std::array<Channel, 2> channels;
    bool stereo = false;
};

/** Sums of |input| and |output| over the samples towards the next level history entry. */
struct LevelSums
{
    float input = 0.0f;
    float output = 0.0f;
};

/** What a filter voice keeps in its processing state (`GraphEngine::Runtime::filters`). */
struct FilterStateFields
{
    /** Filter (kind 2): the left and right channel kernels. */
    std::unique_ptr<MultimodeFilterPair> multimodeFilter;
    /** Bass Mono (kind 98), made while not bypassed. */
    std::unique_ptr<BassMonoState> bassMono;
    /** 10-band EQ (kind 92), made while not bypassed. */
    std::unique_ptr<GraphicEqState> graphicEq;
    /** 4-band parametric EQ (kind 99), made while not bypassed. */
    std::unique_ptr<ParametricEqState> parametricEq;
    /** Brevo (kind 100), made while not bypassed. */
    std::unique_ptr<BrevoState> brevo;
    /** Limiter (kind 96), made while not bypassed, and what its face shows. */
    std::unique_ptr<LimiterState> limiter;
    LimiterDisplay limiterDisplay;
    /** All-pass filter (kind 91), made while not bypassed. */
    std::unique_ptr<AllPassFilterState> allPass;
    /** Quad peak filter (kind 13), made while not bypassed. */
    std::unique_ptr<QuadPeakState> quadPeak;
    /** Comb resonator (kind 14), made while not bypassed: one channel per side. */
    std::unique_ptr<FollowingPair<CombChannel>> comb;
    /** Ladder filter (kind 82), made while not bypassed. */
    std::unique_ptr<LadderFilter> ladder;
    /** Iron VCF (kind 25), made while not bypassed. */
    std::unique_ptr<IronVcfPair> iron;
    LevelSums levelSums;
    /** Drops VCF (kind 85), made while not bypassed: one channel per side. */
    std::unique_ptr<FollowingPair<DropsVcfChannel>> wake;
    /** Wavetable filter (kind 86), made while not bypassed and the module has a wavetable. */
    std::unique_ptr<WavetableFilter> wavetableFilter;
    /** Cassette (kind 105), made while not bypassed. */
    std::unique_ptr<CassetteState> cassette;
};
} // namespace nodewharf
