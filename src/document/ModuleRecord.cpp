/*
 * Sets a new module's non-trivial defaults and answers questions about its inputs, ports and pads.
 * Port questions go through the module's descriptor, so indexes are checked against that list
 * rather than against the kind.
 */
#include "document/ModuleRecord.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "document/RecordHelpers.h"
#include "document/ShapeTable.h"

namespace nodewharf
{
ModuleRecord::ModuleRecord()
{
    // 0 is a valid controller number, so unassigned entries need -1.
    midiCC.fill (-1);

    // A new advanced LFO starts on the sine preset: one period, point 127 closing it at 0.
    fillShapeTable (lfoPoints, shape::sine);
}

int ModuleRecord::getInputCount() const
{
    return extraInputs + baseInputCount (kind);
}

const PortSpec* ModuleRecord::getPortSpec (const SocketRef& socket) const
{
    const auto* descriptor = getModuleDescriptor (*this);
    const auto& ports = socket.isOutput ? descriptor->outputs : descriptor->inputs;
    if (socket.port < 0 || (size_t) socket.port >= ports.size())
        return nullptr;
    // Points into the descriptor's own list, so it must not outlive that list.
    return &ports[(size_t) socket.port];
}

int ModuleRecord::getPadCount() const
{
    return kind == kind::gateButtons ? buttons : padCountForKind (kind);
}

bool ModuleRecord::isMeterableOutput (int outputIndex) const
{
    const auto& outputs = getModuleDescriptor (*this)->outputs;
    if (outputIndex < 0 || (size_t) outputIndex >= outputs.size())
        return false;

    // Matches by substring, so a name such as "NOTE 3" is excluded too.
    const auto& name = outputs[(size_t) outputIndex].name;
    if (name.contains ("NOTE") || name.contains ("PITCH"))
        return false;

    // The per-pad outputs that follow the shared NOTE, GATE and TRIG.
    using padsLayout::firstPadNote;
    if (isPadsKind (kind) && outputIndex >= firstPadNote && outputIndex < firstPadNote + getPadCount())
        return false;
    return true;
}
} // namespace nodewharf
