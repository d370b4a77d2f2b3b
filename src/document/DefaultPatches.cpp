/*
 * Builds module records from the catalogue's defaults and assembles them into the two starting
 * patches. Both patches follow the same order: modules with fixed ids first, then cables that
 * refer to those ids by the catalogue's socket indexes. The instrument patch adds macros last,
 * because they point at modules and parameters by the same ids and indexes.
 */
#include "document/DefaultPatches.h"

#include "assets/FactoryWavetables.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/RecordHelpers.h"

namespace nodewharf
{
namespace
{
// Replaces whatever targets the slot had with this single one. `value` is the macro's own
// position; the module's stored parameter value is not touched. `slot` counts from 0 and must lie
// within the macro array, as it is not checked.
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
    // This kind starts on a table of its own; every other kind keeps the record's initial
    // `builtinWavetable`.
    if (kind == kind::wavetableFilter)
        module.builtinWavetable = (int32_t) WavetableBank::talkbox;
    module.id = id;
    module.x = position.x;
    module.y = position.y;

    // The kind must be in the catalogue, because the descriptor is used without a null check. The
    // loop ends at the shorter of the two lists, so values beyond the last parameter stay as the
    // record initialises them.
    const auto& parameters = findModuleDescriptor (kind, 0, false)->parameters;
    for (size_t i = 0; i < parameters.size() && i < module.values.size(); ++i)
        module.values[i] = parameters[i].defaultValue;
    return module;
}

Patch makeDefaultInstrumentPatch()
{
    enum Id : int32_t
    {
        // The ids run on from 1 to 8 in this order, and the cables and macros below rely on them.
        midiIn = 1,
        oscillator,
        filter,
        vca,
        lfo,
        envelope,
        echo,
        output
    };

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

    // The sound runs from oscillator through filter, VCA and echo, while the envelope drives the
    // VCA and the LFO the filter frequency. The path uses left sockets only, so the echo's left
    // output feeds both sides of the output.
    patch.cables = {
        makeCable (midiIn, midiInModule::note, oscillator, oscillatorModule::pitch),
        makeCable (midiIn, midiInModule::gate, envelope, adsrModule::gate),
        makeCable (oscillator, oscillatorModule::out, filter, multimodeFilterModule::left),
        makeCable (filter, multimodeFilterModule::leftOut, vca, vcaModule::left),
        makeCable (envelope, adsrModule::envelope, vca, vcaModule::cv),
        makeCable (lfo, lfoModule::mix, filter, multimodeFilterModule::freq),
        makeCable (vca, vcaModule::leftOut, echo, tapeEchoModule::left),
        makeCable (echo, tapeEchoModule::leftOut, output, outputModule::left),
        makeCable (echo, tapeEchoModule::leftOut, output, outputModule::right),
    };

    const auto& cutoff = findModuleDescriptor (kind::filter)->parameters[multimodeFilterModule::cutoff];
    // 2400 is in the cutoff's own units and has to be converted to a 0..1 position; the two values
    // below are given as positions directly.
    assignMacro (patch, 0, filter, multimodeFilterModule::cutoff, cutoff.convertTo0to1 (2400.0f));
    assignMacro (patch, 1, filter, multimodeFilterModule::resonance, 0.28f);
    assignMacro (patch, 2, echo, tapeEchoModule::mix, 0.25f);

    // Must follow the assignments, or slot 0 would still count as empty.
    patch.initialEmptyMacro = findFirstEmptyMacroSlot (patch);
    return patch;
}

Patch makeDefaultEffectPatch()
{
    enum Id : int32_t
    {
        input = 1,
        output
    };

    Patch patch;
    patch.modules = { makeModuleRecord (kind::audioInput, input, { 0, 0 }),
                      makeModuleRecord (kind::output, output, { 416, 0 }) };
    // Index 1 is the output module, by its place in the list above.
    patch.modules[1].values[outputModule::level] = 0.0f; // 0 dB: the effect passes its input unchanged

    patch.cables = { makeCable (input, audioInputModule::leftOut, output, outputModule::left),
                     makeCable (input, audioInputModule::rightOut, output, outputModule::right) };
    return patch;
}
} // namespace nodewharf
