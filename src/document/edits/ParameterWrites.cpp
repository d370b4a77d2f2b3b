/*
 * Writes one parameter into a module's value array together with the other values that must follow
 * it, and limits a Sample Player's start and end against each other. applyParameterValue changes
 * the array in place, while limitSampleBounds only returns the value, which still has to be
 * written.
 */
#include "document/edits/ParameterWrites.h"

#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/RecordHelpers.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float quantizerCustomScale = 8.0f;
// Scales 0..7 are presets; anything from 7.5 up shows as the custom scale.
} // namespace

void applyParameterValue (Kind kind, ParameterValues& values, int index, float value)
{
    if (index < 0 || index >= maxParameterValues)
        return;

    // The old mode is still stored here, so writing the same mode again copies nothing and
    // separate up and down times survive.
    if (kind == kind::slew && index == slewModule::timing && value != values[slewModule::timing])
    {
        if (value > 0.5f)
            values[slewModule::up] = values[slewModule::down] = values[slewModule::time];
        else
            values[slewModule::time] = values[slewModule::up];
    }

    // A note switch turned on a preset scale starts a custom scale from the preset's notes.
    if (kind == kind::quantizer && index >= quantizerModule::firstNote
        && values[quantizerModule::scale] < quantizerModule::customScaleFrom)
    {
        // Bit n of the mask is switch n: binary 101 turns on switches 0 and 2. The switch being
        // written gets its own value last.
        const auto mask = scaleNoteMask ((int) std::lround (values[quantizerModule::scale]), 0);
        for (int n = 0; n < quantizerModule::pitchClassCount; ++n)
            values[(size_t) quantizerModule::noteParam (n)] = (mask >> n) & 1u ? 1.0f : 0.0f;
        values[quantizerModule::scale] = quantizerCustomScale;
    }

    values[(size_t) index] = value;
}

float limitSampleBounds (Kind kind, const ParameterValues& values, int index, float value)
{
    if (kind != kind::samplePlayer)
        return value;
    if (index == samplePlayerModule::start)
        return std::min (value, std::max (values[samplePlayerModule::end] - sampleBoundsGap, 0.0f));
    // With start 0.5, an end of 0.2 is raised to just above 0.5; with start 1.0 the end is 1.0.
    if (index == samplePlayerModule::end)
        return std::max (std::min (values[samplePlayerModule::start] + sampleBoundsGap, 1.0f),
                         std::min (value, 1.0f));
    return value;
}
} // namespace nodewharf
