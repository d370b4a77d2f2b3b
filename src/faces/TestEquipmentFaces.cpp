#include "faces/TestEquipmentFaces.h"

#include "faces/InstrumentPanelKit.h"

namespace nodewharf
{
namespace
{
void paintInstrumentFront (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState&)
{
    paintInstrumentLegends (g, module);
}
} // namespace

const KindFace testEquipmentFaces::instrument = []
{
    KindFace face;
    face.ownsBody = true;
    face.paintElements = paintInstrumentFront;
    return face;
}();
} // namespace nodewharf
