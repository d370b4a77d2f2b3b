#pragma once

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/DocumentState.h"
#include "document/Patch.h"
#include "document/RecordHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nodewharf::test
{
/** Builds small patches for the engine tests: modules with their catalogue defaults, distinct ids and
    tokens, placed apart on the canvas. */
struct TestPatch
{
    Patch patch;

    /** Adds a module of `kind` and returns its id (ids count from 1). */
    int32_t add (Kind k)
    {
        ModuleRecord module;
        module.kind = k;
        module.id = (int32_t) patch.modules.size() + 1;
        module.instanceToken = 1000 + (uint64_t) module.id;
        module.x = 400.0f * (float) module.id;
        const auto& parameters = getModuleDescriptor (module)->parameters;
        for (size_t i = 0; i < parameters.size(); ++i)
            module.values[i] = parameters[i].defaultValue;
        patch.modules.push_back (module);
        return module.id;
    }

    /** Adds a cable from output `fromPort` of `from` to input `toPort` of `to`. */
    void connect (int32_t from, int fromPort, int32_t to, int toPort, bool feedback = false)
    {
        CableRecord cable;
        cable.from = { from, fromPort, true };
        cable.to = { to, toPort, false };
        cable.feedback = feedback;
        patch.cables.push_back (cable);
    }

    ModuleRecord& module (int32_t id) { return *findModuleById (patch, id); }
};

/** The index of the input, output or parameter of `k` that the catalogue names `name` (a parameter by its
    id); a failure and 0 when there is none. */
inline int inputOf (Kind k, const juce::String& name)
{
    const auto& inputs = findModuleDescriptor (k)->inputs;
    for (size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i].name == name)
            return (int) i;
    ADD_FAILURE() << "kind " << k << " has no input " << name;
    return 0;
}

inline int outputOf (Kind k, const juce::String& name)
{
    const auto& outputs = findModuleDescriptor (k)->outputs;
    for (size_t i = 0; i < outputs.size(); ++i)
        if (outputs[i].name == name)
            return (int) i;
    ADD_FAILURE() << "kind " << k << " has no output " << name;
    return 0;
}

inline size_t parameterOf (Kind k, const juce::String& id)
{
    const auto& parameters = findModuleDescriptor (k)->parameters;
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id)
            return i;
    ADD_FAILURE() << "kind " << k << " has no parameter " << id;
    return 0;
}

/** A TestPatch wired and set by the catalogue's names, so that a patch reads as its wiring. */
struct NamedPatch
{
    TestPatch patch;

    /** Adds a module of `k` with some parameters changed from their defaults. */
    int32_t add (Kind k, std::initializer_list<std::pair<const char*, float>> values = {})
    {
        const auto id = patch.add (k);
        for (const auto& [parameter, value] : values)
            set (id, parameter, value);
        return id;
    }

    void set (int32_t id, const char* parameter, float value)
    {
        auto& module = patch.module (id);
        module.values[parameterOf (module.kind, parameter)] = value;
    }

    void connect (int32_t from, const char* output, int32_t to, const char* input, bool feedback = false)
    {
        patch.connect (from, outputOf (patch.module (from).kind, output), to,
                       inputOf (patch.module (to).kind, input), feedback);
    }

    DocumentState document() const
    {
        DocumentState state;
        state.patch = patch.patch;
        return state;
    }
};

/** One kind played by a held note: MIDI In plays an oscillator; the kind's gate inputs take the note's
    gate, its note inputs the note and its other inputs the oscillator; its first two outputs go to an
    output module. */
struct OneKindPatch
{
    TestPatch patch;
    int32_t midi = 0, source = 0, module = 0, output = 0;
};

inline OneKindPatch makeOneKindPatch (Kind k)
{
    OneKindPatch p;
    auto& patch = p.patch;
    p.midi = patch.add (kind::midi);
    p.source = patch.add (kind::oscillator);
    p.module = patch.add (k);
    p.output = patch.add (kind::output);
    patch.connect (p.midi, midiInModule::note, p.source, oscillatorModule::pitch);
    const auto* descriptor = getModuleDescriptor (patch.module (p.module));
    for (size_t input = 0; input < descriptor->inputs.size(); ++input)
    {
        const auto& socket = descriptor->inputs[input];
        if (socket.signal == Signal::gate)
            patch.connect (p.midi, midiInModule::gate, p.module, (int) input);
        else if (socket.isNote)
            patch.connect (p.midi, midiInModule::note, p.module, (int) input);
        else
            patch.connect (p.source, oscillatorModule::out, p.module, (int) input);
    }
    for (int port = 0; port < std::min (2, (int) descriptor->outputs.size()); ++port)
        patch.connect (p.module, port, p.output, port);
    return p;
}
} // namespace nodewharf::test
