#pragma once

#include "document/DocumentState.h"
#include "presets/PresetMetadata.h"

#include <vector>

namespace nodewharf::factory
{
/** One preset of a factory bank: where it goes in the bank ("Basses/Round Bass", no extension), its patch
    and what the browser shows of it. */
struct FactoryPreset
{
    juce::String path;
    DocumentState state;
    torvel::PresetMetadata metadata;
};

/** A file that presets of the bank refer to (a sample), by its path in the bank. */
struct FactoryFile
{
    juce::String path;
    juce::MemoryBlock data;
};

/** The presets of one edition's bank and the files they use. */
struct FactoryBank
{
    std::vector<FactoryPreset> presets;
    std::vector<FactoryFile> files;
};

/** One macro target: a parameter of a module swept between two values in its own units. */
struct MacroSweep
{
    int32_t module;
    int32_t parameter;
    float from, to;
};

/** Builds one preset's patch in the words of the catalogue: modules by kind with their values, cables by
    socket index, named macros, a note on the canvas, and a layout in rows. */
class PresetBuilder
{
public:
    PresetBuilder() = default;
    /** Goes on from a patch made elsewhere (an edition's own patch). */
    explicit PresetBuilder (Patch start);

    /** A module of the kind at its catalogue defaults, then `values` (parameter index, value in its units).
        Returns its id. */
    int32_t add (Kind kind, std::initializer_list<std::pair<int, float>> values = {});
    /** Sets parameter values of a module added before. */
    void set (int32_t module, std::initializer_list<std::pair<int, float>> values);
    ModuleRecord& module (int32_t id);

    void cable (int32_t from, int output, int32_t to, int input);
    /** The next free macro slot, named, driving the sweeps; its position is where the first target's value
        lies between `from` and `to`, and every other target is set to its value at that position. */
    void macro (const juce::String& name, std::vector<MacroSweep> sweeps);
    /** A Text module with the preset's description, placed first. */
    void note (const juce::String& text);

    /** Places the modules row after row, each row left to right, 32 canvas units apart; the note's row comes
        first. Modules left out stay where they are. */
    void arrange (const std::vector<std::vector<int32_t>>& rows);

    /** The document state: the patch with `voices` and `bpm`, its view as `fitFirstStartView` sets it. */
    DocumentState finish (int voices = 1, float bpm = 120.0f);

private:
    Patch patch;
    int32_t nextId = 1;
    int32_t noteId = 0;
};

/** Sets the view of `state` to what F gives its patch in the standalone window at its first size, so that a
    preset opens with its modules fitted there. */
void fitFirstStartView (DocumentState& state);
} // namespace nodewharf::factory
