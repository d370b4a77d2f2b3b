/*
 * Works out how many voices each module runs with by flooding polyphony through the patch. Modules
 * that are polyphonic by themselves are collected first; the walk then follows cables from output
 * to input and marks each Auto-mode target that follows voices, which becomes a starting point in
 * its turn. With 4 voices, a midi module feeding an Auto-mode module outside the exclusion list,
 * which feeds an echo, gives 4, 4 and 1, and nothing spreads on from the echo.
 */
#include "document/VoiceCounts.h"

#include "catalogue/entries/SignalToolIndexes.h"
#include "document/RecordHelpers.h"

#include <algorithm>
#include <optional>

namespace nodewharf
{
namespace
{
using namespace kind;

constexpr int32_t autoVoiceMode = 0;
constexpr int32_t polyVoiceMode = 2;
// The order is compared as a float, so the threshold sits between two whole values: 1 stays
// single-voiced and 2 makes the arpeggiator a voice source.
constexpr float chordOrderThreshold = 1.5f;

// Modules that run once whatever the patch voices are.
bool isAlwaysSingleVoice (Kind k)
{
    return isKindOneOf (k, { externalModule, audioInput, sidechainInput, host, multiOut, midiOut,
                             snapshotSwitch, output, tilt, motion, bouncePad });
}

bool isVoiceSource (const ModuleRecord& module)
{
    // This test comes first, so Poly mode has no effect on these kinds.
    if (isAlwaysSingleVoice (module.kind))
        return false;
    if (module.voiceMode == polyVoiceMode)
        return true;
    if (module.voiceMode != autoVoiceMode)
        return false;
    return module.kind == midi || module.kind == mpeControls
           || (module.kind == arpeggiator
               && module.values[(size_t) arpeggiatorModule::order] > chordOrderThreshold);
}

// Auto-mode modules that take on the voices of what feeds them; effects, clocks, sequencers and controllers
// run once.
bool moduleFollowsVoices (const ModuleRecord& module)
{
    if (module.voiceMode != autoVoiceMode || module.getPadCount() > 0)
        return false;
    // This is an exclusion list: a kind that is not named here follows voices in Auto mode.
    return ! isKindOneOf (module.kind, { externalModule, visualizer,   host,           multiOut,
                                         feedbackDelay,  midiOut,      snapshotSwitch, lfo,
                                         echo,           output,       advancedLfo,    vintageScope,
                                         stepSequencer,  euclidean,    decimator,      diffuser,
                                         ringModulator,  clockUtility, randomNotes,    pinSequencer4030,
                                         geigerCounter,  tilt,         motion,         bouncePad,
                                         patternBuilder, tapEcho,      waveshaper,     phaser,
                                         resonator,      flanger,      springReverb,   diode,
                                         bbdEcho,        chorus,       roomReverb,     frequencyShifter,
                                         pitchShifter,   pitchRelay,   digitalDelay,   allPassFilter,
                                         graphicEq,      limiter,      granularFx,     imager,
                                         parametricEq,   brevo,        hallReverb,     cassette });
}
} // namespace

ModuleVoiceCounts computeModuleVoiceCounts (const Patch& patch)
{
    ModuleVoiceCounts counts;
    counts.fill (1);
    if (patch.voices == 1)
        return counts;

    const auto moduleCount = std::min (patch.modules.size(), (size_t) maxModules);
    std::vector<size_t> sources;
    for (size_t j = 0; j < moduleCount; ++j)
    {
        if (isVoiceSource (patch.modules[j]))
        {
            counts[j] = patch.voices;
            sources.push_back (j);
        }
    }

    if (sources.empty() || sources.size() == moduleCount || patch.cables.empty())
        return counts;

    const auto indexOf = [&] (int32_t id) -> std::optional<size_t>
    {
        // Only the counted modules are searched, so an index found here always fits `counts`.
        for (size_t j = 0; j < moduleCount; ++j)
            if (patch.modules[j].id == id)
                return j;
        return std::nullopt;
    };

    // The list grows while it is walked: each newly polyphonic module spreads in its turn.
    for (size_t s = 0; s < sources.size(); ++s)
    {
        const auto sourceId = patch.modules[sources[s]].id;
        for (auto& cable : patch.cables)
        {
            if (cable.from.moduleId != sourceId)
                continue;
            const auto target = indexOf (cable.to.moduleId);
            // A count of 1 also marks a module as not yet visited, which works because the patch
            // voices differ from 1 here. Each module enters the list at most once, so cables in a
            // loop cannot keep the walk going.
            if (target && counts[*target] == 1 && moduleFollowsVoices (patch.modules[*target]))
            {
                counts[*target] = patch.voices;
                sources.push_back (*target);
            }
        }
    }
    return counts;
}
} // namespace nodewharf
