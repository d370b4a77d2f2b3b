#pragma once

#include <juce_core/juce_core.h>

namespace torvel
{
// What the program carries with it, found beside its own binary, so that an installed program and one in a
// build folder find their own copy. Any thread; nothing is created here.

/** Environment variable that replaces the folder of the editions' factory banks (the tests set it). */
constexpr const char* factoryPresetsFolderVariable = "NODEWHARF_FACTORY_PRESETS_DIR";

/** The name of the folder that holds one factory bank per edition, each in a folder named after the
    edition ("Nodewharf", "NodewharfFX"). */
constexpr const char* factoryPresetsFolderName = "Nodewharf Presets";

/** The file of the binary this code runs in (the program, or the plug-in's library inside its bundle),
    through `dladdr`, with symbolic links resolved. When the loader knows it only by a relative name, which
    it does for the program itself, the program's own path. */
juce::File runningModuleFile();

/** The edition's factory bank for a binary at `moduleFile`: in "Nodewharf Presets" beside it, else in the
    "Resources" folder of the bundle it lies in (a VST3 keeps its library in `Contents/<architecture>`). An
    empty File when neither is a folder. */
juce::File factoryPresetsFolderBeside (const juce::File& moduleFile, const juce::String& editionProductName);

/** The edition's factory bank: below the override folder when the variable holds an absolute path, else
    beside the running binary (`factoryPresetsFolderBeside`). An empty File when there is none. The program
    never changes what is in it. */
juce::File factoryPresetsFolder (const juce::String& editionProductName);
} // namespace torvel
