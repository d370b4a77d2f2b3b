#pragma once

#include "document/ModuleXml.h"

namespace nodewharf
{
// The patch file and clipboard format: a "Nodewharf" element tree (schema 1) holding one document state.
// Patch and preset files, the processor state, saved groups and the clipboard all carry it. The reader and
// the writer are free functions over values: re-entrant, for the message thread or a host's state thread.

/** Allocates. Reads a whole document into `state`: "" on success, when `state` is replaced as a whole, else
    the user-facing message, when `state` is left untouched. With `loadSamples` the sample modules' files are
    decoded. `baseFolder` is the folder of the file that holds the patch, or an empty File. */
juce::String readPatchXml (const juce::XmlElement& root, DocumentState& state, bool loadSamples,
                           const juce::File& baseFolder);

/** Allocates; takes each hosted plug-in's saved state. The root element of `state`. `baseFolder` is the full
    path of the folder the patch is saved into, or empty; it only decides whether relative sample paths are
    written. */
std::unique_ptr<juce::XmlElement> writePatchXml (const DocumentState& state, const juce::String& baseFolder);

/** Allocates. Reads a "GRAPH" (or older "SNAPSHOT") element into `patch`, which is first reset to an empty
    patch. "" or the refusal message. */
juce::String readPatchGraph (const juce::XmlElement& graph, Patch& patch, WavetableAssets& assets,
                             const juce::File& baseFolder);

/** Allocates. Fills a "GRAPH" element; appends the wavetables that modules use for the first time to `root`
    and numbers them in `assetIds`. */
void writePatchGraph (juce::XmlElement& graph, const Patch& patch, juce::XmlElement& root,
                      WavetableAssetIds& assetIds, const juce::String& baseFolder);

/** Allocates. Reads the children of one "PARAMETER_SNAPSHOT" into `snapshot`; "" or the refusal message. */
juce::String readParameterSnapshot (const juce::XmlElement& element, SnapshotParameters& snapshot);

/** Any thread. The file input a cable into a quad mixer or stereo quad mixer uses for a module input. */
int quadMixerInputFileIndex (Kind kind, int input);
} // namespace nodewharf
