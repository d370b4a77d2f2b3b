/*
 * Compares the input cabling of two records and derives the mask of note outputs from the
 * catalogue.
 */
#include "engine/runtime/RuntimeModule.h"

namespace nodewharf
{
bool RuntimeModule::sameInputTopology (const RuntimeModule& a, const RuntimeModule& b)
{
    if (a.kind != b.kind || a.inputCount != b.inputCount)
        return false;
    // Kind and input count already match here, so one port range serves both records.
    for (uint64_t port = 0; port < a.inputCount; ++port)
        if (! CableList::sameTopology (inputCableList (a, (int) port), inputCableList (b, (int) port)))
            return false;
    return true;
}

uint64_t fixedPairedOutputMask (const ModuleDescriptor& descriptor)
{
    uint64_t mask = 0;
    // Outputs past `maxModuleOutputs` are ignored, which also keeps the shift below 64 bits.
    for (size_t o = 0; o < descriptor.outputs.size() && o < (size_t) maxModuleOutputs; ++o)
        if (descriptor.outputs[o].isNote)
            mask |= 1ull << o;
    return mask;
}

bool CableList::sameTopology (const CableList& a, const CableList& b) noexcept
{
    if (a.cables.size() != b.cables.size())
        return false;
    for (size_t i = 0; i < a.cables.size(); ++i)
    {
        // Lists are compared position by position: the same cables in another order count as a
        // different topology.
        const auto& x = a.cables[i];
        const auto& y = b.cables[i];
        if (x.sourceModuleId != y.sourceModuleId || x.sourcePortByte != y.sourcePortByte
            || x.sourceVoiceByte != y.sourceVoiceByte || x.sourceInstanceToken != y.sourceInstanceToken)
            return false;
    }
    return true;
}
} // namespace nodewharf
