#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <optional>

namespace nodewharf
{
/** The host transport of one block, filled by block processing. */
struct RenderTransport
{
    /** Beats per minute; used when finite and above 0, else the program's patch tempo. */
    double bpm = 0.0;
    /** Host position in quarter notes at the block start. */
    double ppqPosition = 0.0;
    /** The host transport drives the position. */
    bool followHost = false;
    bool ppqValid = false;
    bool isPlaying = true;
    double beatsPerBar = 4.0;
    int32_t numerator = 4;
    int32_t denominator = 4;
    /** Further values the host may give (bar start in quarter notes, time in seconds). */
    std::array<std::optional<double>, 2> hostValues {};
    /** The host renders faster than real time. */
    bool offline = false;
};

/** Host audio around the patch for one block. Channel pointers are null where the host has no channel. */
struct RenderIo
{
    std::array<const float*, 2> mainInput {};
    std::array<const float*, 2> sidechainInput {};
    /** False: every sample written to a host bus is clamped to -1..+1. */
    bool noClip = false;
    /** Effect edition: blends the main output with the dry input (1 all processed). */
    juce::SmoothedValue<float>* mixRamp = nullptr;
    /** Scales what multi-out modules meter; null reads as 1. */
    juce::SmoothedValue<float>* gainRamp = nullptr;
};

/** Outputs 2 to 9: a left and a right channel pointer each, null when that bus or channel is inactive. */
using AuxiliaryOutputs = std::array<std::array<float*, 2>, 8>;

/** What a snapshot-switch module may recall, and what it asked for in the block. */
struct SnapshotSwitchIo
{
    /** In: bit n when snapshot slot n holds a snapshot. */
    uint64_t availableMask = 0;
    /** In: recalls are allowed. */
    bool allowed = false;
    /** Out: the snapshot to recall, -1 for none, with the module that asked and its instance token. */
    int32_t requestedSnapshot = -1;
    int32_t requestingModuleId = 0;
    uint64_t requestingToken = 0;
    /** Out: 1 a gate input asked, 2 the CV selection. */
    int32_t requestType = 0;
};
} // namespace nodewharf
