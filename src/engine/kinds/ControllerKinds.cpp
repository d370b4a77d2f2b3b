#include "engine/kinds/ControllerKinds.h"

#include "catalogue/entries/PadsMotionIndexes.h"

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
} // namespace nodewharf
