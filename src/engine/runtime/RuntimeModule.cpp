#include "engine/runtime/RuntimeModule.h"

#include "dsp/Rounding.h"

namespace nodewharf
{
namespace
{
bool hasBit (uint64_t mask, int bit)
{
    return bit >= 0 && bit < 64 && ((mask >> bit) & 1u) != 0;
}

bool hasCables (const RuntimeModule& module, int port)
{
    return port >= 0 && (uint64_t) port < module.inputCount && !inputCableList (module, port).cables.empty();
}

uint64_t mixerPairs (const RuntimeModule& module, uint64_t paired)
{
    bool anyLeft = false, anyRight = false;
    for (const auto& layout : module.mixerChannelLayouts)
    {
        const bool left = hasBit (paired, layout.input);
        const bool right = layout.rightInput >= 0 && hasCables (module, layout.rightInput)
                               ? hasBit (paired, layout.rightInput)
                               : left;
        anyLeft = anyLeft || left;
        anyRight = anyRight || right;
    }
    return (anyLeft ? 1u : 0u) | (anyRight && module.kind != kind::mixer ? 2u : 0u);
}

uint64_t cvMixerPairs (const RuntimeModule& module, uint64_t paired)
{
    const uint64_t inputs = paired & ((1ull << inPlaceInputCount) - 1);
    if (module.bypassed || inputs == 0)
        return 0;
    if (!module.submixes)
        return 0b11;
    uint64_t outputs = 0b11;
    if (hasBit (paired, 2) || hasBit (paired, 3))
        outputs |= 1u << 3;
    if (hasBit (paired, 0) || hasBit (paired, 1))
        outputs |= 1u << 2;
    return outputs;
}

uint64_t switchPairs (const RuntimeModule& module, uint64_t paired)
{
    const int selectable = module.bypassed ? 1 : roundHalfEvenInRange (module.values[0], 1, 16);
    for (int i = 0; i < selectable; ++i)
        if (hasBit (paired, i < 4 ? i : i + 3))
            return 1;
    return 0;
}
} // namespace

bool RuntimeModule::sameInputTopology (const RuntimeModule& a, const RuntimeModule& b)
{
    if (a.kind != b.kind || a.inputCount != b.inputCount)
        return false;
    for (uint64_t port = 0; port < a.inputCount; ++port)
        if (!CableList::sameTopology (inputCableList (a, (int) port), inputCableList (b, (int) port)))
            return false;
    return true;
}

uint64_t RuntimeModule::stereoOutputMask (const RuntimeModule& module, uint64_t paired)
{
    const auto k = module.kind;
    if (module.bypassed && (k == kind::quantizer || k == kind::midiRange || k == kind::midiTranspose) &&
        hasCables (module, 0))
        return paired & 1u;

    switch (k)
    {
        case kind::vca:
            if (!hasCables (module, 2))
                return hasBit (paired, 0) ? 0b11 : 0;
            return (hasBit (paired, 0) ? 1u : 0u) | (hasBit (paired, 2) ? 2u : 0u);
        case kind::mixer:
        case kind::quadMixer:
        case kind::stereoMixer:
        case kind::stereoQuadMixer:
            return mixerPairs (module, paired);
        case kind::slopePair:
            return module.bypassed ? 0 : 0b111;
        case kind::cvMixer:
            return cvMixerPairs (module, paired);
        case kind::xyMixer:
            return (paired & 0b1111) != 0 ? 1 : 0;
        case kind::vintageScope:
        case kind::slew:
            return paired & 1u;
        case kind::sampleHold:
            return module.bypassed && !hasBit (paired, 0) ? 0 : 1;
        case kind::sequentialSwitch:
            return switchPairs (module, paired);
        case kind::signalMath:
            return hasBit (paired, 0) || (!module.bypassed && hasBit (paired, 1)) ? 1 : 0;
        case kind::rectifier:
            return hasBit (paired, 0) && (module.bypassed || module.values[0] < 4.0f) ? 1 : 0;
        case kind::passiveMixer:
            return paired != 0 ? 1 : 0;
        case kind::cvShaper:
            return module.bypassed && hasBit (paired, 0) ? 1 : 0;
        default:
            return 0;
    }
}

uint64_t fixedPairedOutputMask (Kind k, const ModuleDescriptor& descriptor)
{
    if (k != kind::midi && k != kind::arpeggiator && k != kind::midiTranspose)
        return 0;
    uint64_t mask = 0;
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
        const auto& x = a.cables[i];
        const auto& y = b.cables[i];
        if (x.sourceModuleId != y.sourceModuleId || x.sourcePortByte != y.sourcePortByte ||
            x.sourceVoiceByte != y.sourceVoiceByte || x.sourceInstanceToken != y.sourceInstanceToken)
            return false;
    }
    return true;
}
} // namespace nodewharf
