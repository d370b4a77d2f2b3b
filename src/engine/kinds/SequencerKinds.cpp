#include "engine/kinds/SequencerKinds.h"

#include "catalogue/entries/SequencerIndexes.h"
#include "dsp/Rounding.h"

#include <cmath>

namespace nodewharf
{
void applySequencerSettings (RuntimeModule& module, const KindSetup& setup)
{
    // The three sequencers keep their length, and the two with one their direction, at the same index.
    using stepSequencerModule::length, stepSequencerModule::direction;
    static_assert ((int) euclideanModule::length == length && (int) patternBuilderModule::length == length
                   && (int) patternBuilderModule::direction == direction);

    const auto& record = setup.record;
    const auto& v = record.values;
    auto& sequencer = module.sequencers;
    sequencer.sequencerSteps = captureSequencerSteps (record);
    sequencer.stepCount = roundedValue (v[length]);
    sequencer.stepDirection = record.kind == kind::euclidean ? 0 : roundedValue (v[direction]);
    if (record.kind == kind::stepSequencer)
        for (int k = 0; k < stepSequencerModule::stepCount; ++k)
            if (v[(size_t) stepSequencerModule::gateParam (k)] > 0.5f)
                sequencer.stepGateMask |= 1u << k;
}

void updatePatternBuilderForSampleRate (RuntimeModule& module, double fs, double) noexcept
{
    const auto& v = module.values;
    module.sequencers.patternStep = (double) v[patternBuilderModule::rate] / fs;
    module.sequencers.patternGlideLength = std::llrint ((double) v[patternBuilderModule::glide] * fs);
}

void reportSequencerSteps (const RuntimeModule& module, ValueReport& report) noexcept
{
    const auto& steps = module.sequencers.sequencerSteps;
    report.moduleId = module.moduleId;
    report.patternId = steps.stepRevision[0];
    report.patternVersion = steps.stepRevision[1];
    for (size_t s = 0; s < 32; ++s)
        report.values[s] = steps.steps[s];
}
} // namespace nodewharf
