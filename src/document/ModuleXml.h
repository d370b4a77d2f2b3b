#pragma once

#include "document/LegacyPatchForms.h"

namespace nodewharf
{
/** Read side table of the embedded wavetables: asset id to its element and, once a module names it, the
    decoded table. */
struct WavetableAsset
{
    const juce::XmlElement* element = nullptr;
    std::shared_ptr<const Wavetable> decoded;
    bool decodeTried = false;
};

using WavetableAssets = std::map<int32_t, WavetableAsset>;

/** Write side table: each distinct wavetable object to its asset id 1, 2, 3 ... */
using WavetableAssetIds = std::map<const Wavetable*, int32_t>;

/** What reading one "MODULE" needs from the graph being read. */
struct ModuleReadContext
{
    WavetableAssets& assets;
    /** The folder of the patch file, or an empty File. */
    juce::File baseFolder;
    /** The graph's "snapshotFadeMs", limited to 0..5000. */
    int snapshotFadeMs = 0;
    /** The graph's "snapshotMorphMaxMs". */
    int snapshotMorphMaxMs = 5000;
    LegacyNotes notes;
};

/** What writing one "MODULE" needs from the document being written. */
struct ModuleWriteContext
{
    /** The root that receives new "WAVETABLE" assets. */
    juce::XmlElement& root;
    WavetableAssetIds& assetIds;
    /** Full path of the folder the patch is saved into, or empty. */
    juce::String baseFolder;
};

/** Any thread. Reads one "MODULE" element and appends its record to `patch`; "" or the refusal message. */
juce::String readModuleElement (const juce::XmlElement& element, Patch& patch, ModuleReadContext& context);

/** Message or state thread: reads a hosted plug-in's saved state. Appends a "MODULE" element for the record. */
void writeModuleElement (juce::XmlElement& graph, const ModuleRecord& module, ModuleWriteContext& context);

/** A module's snapshot key as read from its "snapshotKey" attribute. */
struct SnapshotKeyText
{
    SnapshotKey key {};
    bool valid = false;
};

/** Any thread. Without the attribute, the zero key (valid); otherwise 32 lower-case hexadecimal digits that
    are not all zero. */
SnapshotKeyText readSnapshotKey (const juce::XmlElement& element);

/** Any thread. The key as 32 lower-case hexadecimal digits, byte 0 first. */
juce::String snapshotKeyToText (const SnapshotKey& key);

/** Any thread. Line feeds, carriage returns and tabs become spaces; trimmed, cut to 128 characters and
    trimmed at the end again. Module labels and macro names pass through it. */
juce::String sanitiseSingleLine (const juce::String& text);

/** Any thread. The attribute of a parameter: its id, except "manualX" and "manualY" for the tilt module's
    parameters 3 and 4, which would collide with the position. */
juce::String parameterAttributeName (Kind kind, int parameterIndex, const ParameterSpec& spec);
} // namespace nodewharf
