#include "engine/kinds/TestEquipmentKinds.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "engine/kinds/OutputPairs.h"

namespace nodewharf
{
void publishVisualizerSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishStandardWords (p);
    p.slot.scopeValid = 1;
}

uint64_t vintageScopePairs (const RuntimeModule&, uint64_t paired) noexcept
{
    return hasBit (paired, vintageScopeModule::y) ? bitOf (vintageScopeModule::through) : 0;
}

bool visualizerKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept
{
    return RuntimeModule::sameInputTopology (old, module);
}
} // namespace nodewharf
