#include "engine/kinds/FilterKinds.h"

#include "catalogue/entries/ToneIndexes.h"
#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
void applyMultimodeFilterSettings (RuntimeModule& module, const KindSetup& setup)
{
    const auto& record = setup.record;
    module.filters.filterSettings =
        MultimodeFilter::settingsFromModule (record.values.data(), record.formants);
}

void applyParametricEqSettings (RuntimeModule& module, const KindSetup& setup)
{
    using namespace parametricEqModule;
    module.patchedInputs = setup.patchedInputsFrom (firstBandCv);
    for (int band = 0; band < bandCount; ++band)
        if (setup.isPatched (bandCv (band, bandGain)))
            module.filters.gainCvBands |= 1 << band;
}

void setUpMultimodeFilterState (GraphEngine::Runtime& state, const RuntimeModule&, double sampleRate)
{
    auto& pair = state.filters.multimodeFilter;
    pair = std::make_unique<MultimodeFilterPair>();
    multimodeFilterPairPrepare (*pair, sampleRate);
}
} // namespace nodewharf
