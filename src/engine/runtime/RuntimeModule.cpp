#include "engine/runtime/RuntimeModule.h"

#include "catalogue/entries/KindIndexes.h"
#include "dsp/Rounding.h"

namespace nodewharf
{
namespace
{
bool hasBit (uint64_t mask, int bit)
{
    return bit >= 0 && bit < 64 && ((mask >> bit) & 1u) != 0;
}

/** The mask bit of socket `index`. */
constexpr uint64_t bitOf (int index)
{
    return 1ull << index;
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
    // The mono mixer's one output sits where the others' left output does.
    static_assert ((int) mixerModule::out == quadMixerModule::leftOut);
    return (anyLeft ? bitOf (quadMixerModule::leftOut) : 0u)
           | (anyRight && module.kind != kind::mixer ? bitOf (quadMixerModule::rightOut) : 0u);
}

uint64_t cvMixerPairs (const RuntimeModule& module, uint64_t paired)
{
    using namespace cvMixerModule;
    const uint64_t inputs = paired & ((1ull << inPlaceInputCount) - 1);
    if (module.bypassed || inputs == 0)
        return 0;
    uint64_t outputs = bitOf (sum) | bitOf (inv);
    if (!module.submixes)
        return outputs;
    if (hasBit (paired, channelInput (2)) || hasBit (paired, channelInput (3)))
        outputs |= bitOf (cPlusD);
    if (hasBit (paired, channelInput (0)) || hasBit (paired, channelInput (1)))
        outputs |= bitOf (aPlusB);
    return outputs;
}

uint64_t switchPairs (const RuntimeModule& module, uint64_t paired)
{
    using namespace sequentialSwitchModule;
    const int selectable = module.bypassed ? 1 : roundHalfEvenInRange (module.values[steps], 1, maxInputs);
    for (int i = 0; i < selectable; ++i)
        if (hasBit (paired, signalInput (i)))
            return bitOf (out);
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
    // A bypassed note module passes its note input to its note output.
    static_assert ((int) midiRangeModule::note == quantizerModule::input
                   && (int) midiTransposeModule::note == quantizerModule::input
                   && (int) midiRangeModule::noteOut == quantizerModule::note
                   && (int) midiTransposeModule::noteOut == quantizerModule::note);
    if (module.bypassed && (k == kind::quantizer || k == kind::midiRange || k == kind::midiTranspose) &&
        hasCables (module, quantizerModule::input))
        return hasBit (paired, quantizerModule::input) ? bitOf (quantizerModule::note) : 0;

    switch (k)
    {
        case kind::vca:
        {
            using namespace vcaModule;
            if (!hasCables (module, right))
                return hasBit (paired, left) ? bitOf (leftOut) | bitOf (rightOut) : 0;
            return (hasBit (paired, left) ? bitOf (leftOut) : 0u)
                   | (hasBit (paired, right) ? bitOf (rightOut) : 0u);
        }
        case kind::mixer:
        case kind::quadMixer:
        case kind::stereoMixer:
        case kind::stereoQuadMixer:
            return mixerPairs (module, paired);
        case kind::slopePair:
        {
            using namespace slopePairModule;
            return module.bypassed ? 0 : bitOf (a) | bitOf (b) | bitOf (comb);
        }
        case kind::cvMixer:
            return cvMixerPairs (module, paired);
        case kind::xyMixer:
        {
            using namespace xyMixerModule;
            const auto corners = bitOf (inputA) | bitOf (inputB) | bitOf (inputC) | bitOf (inputD);
            return (paired & corners) != 0 ? bitOf (mixOut) : 0;
        }
        case kind::vintageScope:
            return hasBit (paired, vintageScopeModule::y) ? bitOf (vintageScopeModule::through) : 0;
        case kind::slew:
            return hasBit (paired, slewModule::input) ? bitOf (slewModule::out) : 0;
        case kind::sampleHold:
        {
            using namespace sampleHoldModule;
            return module.bypassed && !hasBit (paired, input) ? 0 : bitOf (hold);
        }
        case kind::sequentialSwitch:
            return switchPairs (module, paired);
        case kind::signalMath:
        {
            using namespace signalMathModule;
            return hasBit (paired, a) || (!module.bypassed && hasBit (paired, b)) ? bitOf (out) : 0;
        }
        case kind::rectifier:
        {
            // The modes from "To Unipolar" on give a plain control value.
            using namespace rectifierModule;
            const bool pairs = hasBit (paired, input) && (module.bypassed || module.values[mode] < 4.0f);
            return pairs ? bitOf (out) : 0;
        }
        case kind::passiveMixer:
            return paired != 0 ? bitOf (passiveMixerModule::out) : 0;
        case kind::cvShaper:
            return module.bypassed && hasBit (paired, cvShaperModule::input) ? bitOf (cvShaperModule::out)
                                                                             : 0;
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
