#include "engine/kinds/TestEquipmentKinds.h"

namespace nodewharf
{
void publishVisualizerSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishStandardWords (p);
    p.slot.scopeValid = 1;
}
} // namespace nodewharf
