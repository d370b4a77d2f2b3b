#pragma once

#include "catalogue/entries/CountedIndexes.h"
#include "dsp/CvMixer.h"
#include "dsp/MixerChannel.h"
#include "dsp/XyMixer.h"

#include <cstdint>
#include <vector>

namespace nodewharf
{
/** VCA (kind 3): the input and output levels summed towards the face's next history entry. */
struct VcaLevels
{
    float input = 0.0f;
    float output = 0.0f;
};

/** What the compile step works out for the VCA and the mixers, kept in their records
    (`RuntimeModule::mixers`). */
struct MixerRecordFields
{
    /** Mixers: one layout per channel. */
    std::vector<MixerChannelLayout> mixerChannelLayouts;
    int32_t cvMixerInputCount = 0;
};

/** What a VCA or mixer voice keeps in its processing state (`GraphEngine::Runtime::mixers`). */
struct MixerStateFields
{
    VcaLevels vca;
    /** Mixers (kinds 7, 26, 59, 60), prepared while not bypassed. */
    MixerState mixer;
    /** CV mixer (kind 27), prepared while not bypassed. */
    CvMixerState cvMixer;
    /** XY mixer (kind 28), prepared while not bypassed. */
    XyMixerState xyMixer;
};
} // namespace nodewharf
