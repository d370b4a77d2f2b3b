#include "document/edits/ParameterWrites.h"

#include "document/RecordHelpers.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int slewTime = 0, slewUp = 1, slewDown = 2, slewTiming = 3;

constexpr int quantizerScale = 1, quantizerFirstNote = 6, quantizerNoteCount = 12;
constexpr float quantizerCustomScale = 8.0f;
// Scales 0..7 are presets; anything from 7.5 up shows as the custom scale.
constexpr float quantizerPresetLimit = 7.5f;
} // namespace

void applyParameterValue (Kind kind, ParameterValues& values, int index, float value)
{
    if (index < 0 || index >= maxParameterValues)
        return;

    if (kind == kind::slew && index == slewTiming && value != values[slewTiming])
    {
        if (value > 0.5f)
            values[slewUp] = values[slewDown] = values[slewTime];
        else
            values[slewTime] = values[slewUp];
    }

    // A note switch turned on a preset scale starts a custom scale from the preset's notes.
    if (kind == kind::quantizer && index >= quantizerFirstNote
        && values[quantizerScale] < quantizerPresetLimit)
    {
        const auto mask = scaleNoteMask ((int) std::lround (values[quantizerScale]), 0);
        for (int n = 0; n < quantizerNoteCount; ++n)
            values[(size_t) (quantizerFirstNote + n)] = (mask >> n) & 1u ? 1.0f : 0.0f;
        values[quantizerScale] = quantizerCustomScale;
    }

    values[(size_t) index] = value;
}

float limitSampleBounds (Kind kind, const ParameterValues& values, int index, float value)
{
    if (kind != kind::samplePlayer)
        return value;
    if (index == samplePlayerStart)
        return std::min (value, std::max (values[samplePlayerEnd] - sampleBoundsGap, 0.0f));
    if (index == samplePlayerEnd)
        return std::max (std::min (values[samplePlayerStart] + sampleBoundsGap, 1.0f),
                         std::min (value, 1.0f));
    return value;
}
} // namespace nodewharf
