#include "engine/kinds/ControllerKinds.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"

#include <cmath>

namespace nodewharf
{
void applyMidiOutSettings (RuntimeModule&, const KindSetup& setup)
{
    if (! setup.record.bypassed)
        setup.graph.hasMidiOutput = true;
}

void applyMotionSettings (RuntimeModule& module, const KindSetup& setup)
{
    static_assert ((int) motionModule::source == tiltModule::source);
    const auto& record = setup.record;
    module.controllers.motionOutputCount =
        record.kind == kind::tilt ? tiltModule::outputCount : motionModule::outputCount;
    if (! record.bypassed && record.values[tiltModule::source] == 0.0f)
        setup.graph.motionSensorsWanted = true;
}

void updateBouncePadForSampleRate (RuntimeModule& module, double fs, double) noexcept
{
    module.controllers.bounceDecay = std::exp (-7.0 * (double) module.values[bouncePadModule::friction] / fs);
}

void updateMotionForSampleRate (RuntimeModule& module, double fs, double) noexcept
{
    static_assert ((int) motionModule::smoothing == tiltModule::smoothing);
    const auto n = (double) module.values[tiltModule::smoothing] * fs * 0.001;
    module.controllers.motionSmoothing = n > 0.0 ? (float) (1.0 - std::exp (-1.0 / n)) : 1.0f;
}
} // namespace nodewharf
