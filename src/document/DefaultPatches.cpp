#include "document/DefaultPatches.h"

#include "assets/FactoryWavetables.h"
#include "catalogue/ModuleCatalogue.h"
#include "document/RecordHelpers.h"

namespace nodewharf
{
namespace
{
void assignMacro (Patch& patch, int slot, int32_t moduleId, int32_t parameter, float value)
{
    MacroTarget target;
    target.moduleId = moduleId;
    target.parameterIndex = parameter;
    patch.macros[(size_t) slot].targets = { target };
    patch.macros[(size_t) slot].value = value;
}
} // namespace

ModuleRecord makeModuleRecord (Kind kind, int32_t id, juce::Point<float> position)
{
    ModuleRecord module;
    module.kind = kind;
    if (kind == kind::wavetableFilter)
        module.builtinWavetable = (int32_t) WavetableBank::talkbox;
    module.id = id;
    module.x = position.x;
    module.y = position.y;

    const auto& parameters = findModuleDescriptor (kind, 0, false)->parameters;
    for (size_t i = 0; i < parameters.size() && i < module.values.size(); ++i)
        module.values[i] = parameters[i].defaultValue;
    return module;
}

Patch makeDefaultInstrumentPatch()
{
    enum Id : int32_t { midiIn = 1, oscillator, filter, vca, lfo, envelope, echo, output };

    Patch patch;
    patch.modules = {
        makeModuleRecord (kind::midi, midiIn, { 0, 0 }),
        makeModuleRecord (kind::oscillator, oscillator, { 416, 0 }),
        makeModuleRecord (kind::filter, filter, { 832, 0 }),
        makeModuleRecord (kind::vca, vca, { 1248, 0 }),
        makeModuleRecord (kind::lfo, lfo, { 0, 560 }),
        makeModuleRecord (kind::adsr, envelope, { 432, 560 }),
        makeModuleRecord (kind::echo, echo, { 960, 560 }),
        makeModuleRecord (kind::output, output, { 1456, 560 }),
    };

    patch.cables = {
        makeCable (midiIn, 0, oscillator, 0),  // NOTE -> PITCH
        makeCable (midiIn, 1, envelope, 0),    // GATE -> GATE
        makeCable (oscillator, 0, filter, 0),  // OUT -> L
        makeCable (filter, 0, vca, 0),         // L -> L
        makeCable (envelope, 0, vca, 1),       // ENV -> CV
        makeCable (lfo, 0, filter, 1),         // MIX -> FREQ
        makeCable (vca, 0, echo, 0),           // L -> L
        makeCable (echo, 0, output, 0),        // L -> L
        makeCable (echo, 0, output, 1),        // L -> R
    };

    const auto& cutoff = findModuleDescriptor (kind::filter)->parameters[0];
    assignMacro (patch, 0, filter, 0, cutoff.convertTo0to1 (2400.0f));
    assignMacro (patch, 1, filter, 1, 0.28f);
    assignMacro (patch, 2, echo, 2, 0.25f);

    patch.initialEmptyMacro = findFirstEmptyMacroSlot (patch);
    return patch;
}

Patch makeDefaultEffectPatch()
{
    enum Id : int32_t { input = 1, output };

    Patch patch;
    patch.modules = { makeModuleRecord (kind::audioInput, input, { 0, 0 }),
                      makeModuleRecord (kind::output, output, { 416, 0 }) };
    patch.modules[1].values[0] = 0.0f; // level 0 dB: the effect passes its input unchanged

    patch.cables = { makeCable (input, 0, output, 0), makeCable (input, 1, output, 1) };
    return patch;
}
} // namespace nodewharf
