/*
 * Converts module records to and from "MODULE" XML elements, one module at a time. Reading fills a
 * local record, refuses or limits bad numbers, lets the convertLegacy functions handle older
 * forms, and appends the record to the patch as its last step, so a refused element adds no
 * module. The read context is shared across modules: it gathers notes on older forms and holds the
 * embedded wavetables, decoded on demand. Writing mirrors this and adds each embedded wavetable to
 * the document root through its own context. Both directions rely on the same attribute names and
 * defaults, so change them together.
 */
#include "document/ModuleXml.h"

#include "assets/FactoryWavetables.h"
#include "assets/SampleReferences.h"
#include "assets/WavetableXml.h"
#include "catalogue/ExternalModuleTypes.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ExternalModuleXml.h"
#include "document/ModuleGeometry.h"
#include "document/PatchXmlText.h"
#include "document/RecordHelpers.h"
#include "framework/platform/RegularFile.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int maxLabelLength = 128;
constexpr int maxRelativePathLength = 8192;
constexpr int defaultFontSize = 18, minFontSize = 10, maxFontSize = 48;
constexpr float defaultPadSize = 244.0f, minPadSize = 196.0f, maxPadSize = 772.0f;
// A file without sizes was written before the module could be resized.
constexpr float shaperReadWidth = 352.0f, shaperReadHeight = 474.0f;
constexpr float hostReadWidth = 448.0f, hostReadHeight = 330.0f;
constexpr float oldHostMinimumWidth = 320.0f;
constexpr int defaultHostBufferSize = 64;
constexpr int formantRows = 2, formantColumns = 3;

// Used when the "inputs" attribute is missing: these three mixer kinds then read as four inputs
// whatever their base count is.
int defaultInputCount (Kind k)
{
    return k == kind::quadMixer || k == kind::cvMixer || k == kind::stereoQuadMixer ? 4 : baseInputCount (k);
}

// A missing "LFO" child is accepted and leaves the record's waveform as it was. Once the child
// exists, each point must be present. A gap refuses the module, and the points copied before it do
// not matter because the caller drops the record.
juce::String readLfoElement (const juce::XmlElement& element, ModuleRecord& module)
{
    const auto* lfo = element.getChildByName ("LFO");
    if (lfo == nullptr)
        return {};

    module.lfoLoopStart = lfo->getIntAttribute ("start", 0);
    module.lfoLoopEnd = lfo->getIntAttribute ("end", lfoPointCount - 1);
    module.lfoPreset = lfo->getIntAttribute ("preset", -1);
    for (int i = 0; i < lfoPointCount; ++i)
    {
        const auto name = "p" + juce::String (i);
        if (! lfo->hasAttribute (name))
            return "Incomplete LFO waveform.";
        module.lfoPoints[(size_t) i] = getRealAttribute (*lfo, name, 0.0);
    }
    return {};
}

void writeLfoElement (juce::XmlElement& element, const ModuleRecord& module)
{
    auto* lfo = element.createNewChildElement ("LFO");
    lfo->setAttribute ("start", module.lfoLoopStart);
    lfo->setAttribute ("end", module.lfoLoopEnd);
    lfo->setAttribute ("preset", module.lfoPreset);
    for (int i = 0; i < lfoPointCount; ++i)
        setRealAttribute (*lfo, "p" + juce::String (i), module.lfoPoints[(size_t) i]);
}

juce::String formantAttributeName (int row, int column)
{
    return "formant" + juce::String (row) + juce::String (column);
}

// Chooses between the two stored paths. The stored samplePath stands without further tests when
// there is no patch folder, when the relative path is not valid, or when samplePath is a sample
// library reference.
void readSampleReference (const juce::XmlElement& element, ModuleRecord& module, const juce::File& baseFolder)
{
    module.samplePath = element.getStringAttribute ("samplePath");

    const auto relative = element.getStringAttribute ("relativeSamplePath");
    if (baseFolder == juce::File() || ! isValidRelativeSamplePath (relative)
        || isValidSampleLibraryReference (module.samplePath))
        return;

    // The relative path names no ".." segment, so the candidate stays inside the patch's folder.
    const auto candidate = baseFolder.getChildFile (relative);
    const auto isFile = [] (const juce::File& file)
    { return file != juce::File() && torvel::regularFileSize (file).has_value(); };

    // A file found under the patch's folder wins, so a folder moved together with its samples
    // still works. The candidate is also taken when neither path leads to a file; samplePath is
    // kept when it alone does.
    if (isFile (candidate) || ! isFile (resolveSampleReference (module.samplePath, getSampleLibraryFolder())))
        module.samplePath = candidate.getFullPathName();
}

// An empty result means there is no usable relative form; the writer then leaves out
// "relativeSamplePath" and stores samplePath alone.
juce::String relativeSamplePathFor (const juce::String& reference, const juce::String& baseFolder)
{
    if (baseFolder.isEmpty() || isValidSampleLibraryReference (reference))
        return {};

    const auto file = resolveSampleReference (reference, getSampleLibraryFolder());
    if (file == juce::File())
        return {};

    // Slashes give the stored text one form on all platforms. When no relative path exists, as
    // between two Windows drives, JUCE returns the full path, which the test below drops for its
    // colon or leading slash.
    const auto relative = file.getRelativePathFrom (juce::File (baseFolder)).replaceCharacter ('\\', '/');
    if (relative.isEmpty() || relative.length() > maxRelativePathLength || relative.startsWithChar ('/')
        || relative.startsWithChar ('~') || relative.containsAnyOf ("\\:"))
        return {};
    return relative;
}

juce::String readWavetableReference (const juce::XmlElement& element, ModuleRecord& module,
                                     WavetableAssets& assets)
{
    // The fallback is the id of the table the record already holds, so a missing "table" attribute
    // keeps the default and still passes the lookup.
    const auto tableId =
        element.getStringAttribute ("table", getFactoryWavetableInfo (module.builtinWavetable).id);
    const auto bank = findWavetableBankById (tableId);
    if (! bank)
        return "Unknown built-in wavetable.";
    module.builtinWavetable = (int32_t) *bank;

    // The built-in table is set before this point, so a module with an embedded table keeps both,
    // just as the writer stores them.
    if (! element.hasAttribute ("tableAsset"))
        return {};

    const auto found = assets.find (element.getIntAttribute ("tableAsset"));
    if (found == assets.end())
        return "Missing wavetable in patch.";

    // Each asset is decoded at most once per read, and only when a module names it.
    auto& asset = found->second;
    if (! asset.decodeTried)
    {
        // Set before decoding, so a table that fails is not parsed again for the next module
        // naming it; that module gets the same refusal from the null pointer.
        asset.decodeTried = true;
        asset.decoded = readWavetableXml (*asset.element);
    }
    if (asset.decoded == nullptr)
        return "Invalid wavetable in patch.";
    // Modules naming the same asset share one decoded object. The writer identifies tables by
    // address, so this sharing also makes it store the table once.
    module.wavetable = asset.decoded;
    return {};
}

// Returns the table's asset id and, on first sight of the table, also writes its "WAVETABLE"
// element. Tables are compared by address, so two equal copies in separate objects become two
// assets.
int32_t wavetableAssetId (const Wavetable& table, ModuleWriteContext& context)
{
    const auto found = context.assetIds.find (&table);
    if (found != context.assetIds.end())
        return found->second;

    // Take the size before the insertion below: an empty map gives id 1, and a map of two gives id
    // 3. Ids stay unique as long as no entry is removed.
    const auto id = (int32_t) context.assetIds.size() + 1;
    context.assetIds.emplace (&table, id);

    auto* asset = context.root.createNewChildElement ("WAVETABLE");
    asset->setAttribute ("id", id);
    writeWavetableXml (*asset, table);
    return id;
}

// The caller must have checked that an "EXTERNAL" child exists, because the first one is used
// without a null test. The record comes by value and is moved into the patch on success.
juce::String readExternalModuleElement (const juce::XmlElement& element, ModuleRecord module, Patch& patch)
{
    const auto type = element.getStringAttribute ("type");
    const auto* first = element.getChildByName ("EXTERNAL");
    // Exactly one "EXTERNAL" child is accepted; a second one makes the pointer null and so takes
    // the same refusal as unreadable data.
    module.external = first->getNextElementWithTagName ("EXTERNAL") == nullptr
                          ? readExternalModule (type, *first)
                          : nullptr;
    if (module.external == nullptr)
        return "Invalid external module data for " + type;

    module.bypassed = element.getBoolAttribute ("bypassed");
    module.minimized = element.getBoolAttribute ("minimized");
    module.voiceMode = element.getIntAttribute ("voiceMode");
    patch.modules.push_back (std::move (module));
    return {};
}

// Limits the sizes of resizable kinds other than the Host module, whose size the caller reads.
// Other kinds pass through unchanged.
juce::String readSizes (const juce::XmlElement& element, ModuleRecord& module)
{
    switch (module.kind)
    {
        case kind::bouncePad:
        {
            const auto size = getRealAttribute (element, "padSize", defaultPadSize);
            // Must come before the limiting: comparisons with NaN are false, so jlimit would let
            // NaN through. Finite sizes are never refused, just limited: 100 becomes 196 and 900
            // becomes 772.
            if (! std::isfinite (size))
                return "Invalid Bounce Pad size.";
            module.padSize = juce::jlimit (minPadSize, maxPadSize, size);
            break;
        }
        case kind::cvShaper:
        {
            const auto width = getRealAttribute (element, "shaperWidth", shaperReadWidth);
            const auto height = getRealAttribute (element, "shaperHeight", shaperReadHeight);
            if (! std::isfinite (width) || ! std::isfinite (height))
                return "Invalid CV Shaper size.";
            const auto& limits = cvShaperSizeLimits;
            module.shaperWidth = juce::jlimit (limits.minWidth, limits.maxWidth, width);
            module.shaperHeight = juce::jlimit (limits.minHeight, limits.maxHeight, height);
            break;
        }
        case kind::text:
        {
            module.notes = element.getStringAttribute ("notes");
            module.notesFontSize = juce::jlimit (minFontSize, maxFontSize,
                                                 element.getIntAttribute ("notesFontSize", defaultFontSize));
            // The fallback is the size already in the record, so a file without these attributes
            // keeps the default size.
            const auto width = getRealAttribute (element, "textWidth", module.textWidth);
            const auto height = getRealAttribute (element, "textHeight", module.textHeight);
            if (! std::isfinite (width) || ! std::isfinite (height))
                return "Invalid Text module size.";
            module.textWidth = juce::jlimit (textSizeLimits.minWidth, textSizeLimits.maxWidth, width);
            module.textHeight = juce::jlimit (textSizeLimits.minHeight, textSizeLimits.maxHeight, height);
            break;
        }
        default:
            break;
    }
    return {};
}
} // namespace

SnapshotKeyText readSnapshotKey (const juce::XmlElement& element)
{
    // A module without a key is legal and yields the zero key, which the writer in turn leaves
    // out.
    if (! element.hasAttribute ("snapshotKey"))
        return { {}, true };

    const auto text = element.getStringAttribute ("snapshotKey");
    SnapshotKeyText result;
    if (text.length() != 32)
        return result;

    juce::MemoryBlock bytes;
    bytes.loadFromHexString (text);
    // The hex parser skips characters that are not hex digits, so 32 characters with strays among
    // them give too few bytes. This test also keeps the copy below within the parsed data.
    if (bytes.getSize() != result.key.size())
        return result;
    std::memcpy (result.key.data(), bytes.getData(), result.key.size());

    // Converting back and comparing enforces one spelling: upper-case digits parse well but come
    // back in lower case and are refused. The zero key is refused because it stands for "no key".
    result.valid = result.key != SnapshotKey {} && snapshotKeyToText (result.key) == text;
    return result;
}

juce::String snapshotKeyToText (const SnapshotKey& key)
{
    // Group size 0 puts no spaces between the bytes; the reader's length and equality tests depend
    // on that.
    return juce::String::toHexString (key.data(), (int) key.size(), 0);
}

juce::String sanitiseSingleLine (const juce::String& text)
{
    // Characters are replaced position by position, so both lists need the same length. The second
    // trim matters when the cut falls just after a space: if character 128 is a space, 127 remain.
    return text.replaceCharacters ("\n\r\t", "   ").trim().substring (0, maxLabelLength).trimEnd();
}

juce::String parameterAttributeName (Kind kind, int parameterIndex, const ParameterSpec& spec)
{
    // Tilt: the manual axes, which older files stored as "x" and "y".
    if (kind == kind::tilt && parameterIndex == tiltModule::x)
        return "manualX";
    if (kind == kind::tilt && parameterIndex == tiltModule::y)
        return "manualY";
    return spec.id;
}

// The order of steps matters: values are read before the legacy conversions, and those before the
// later fields. On refusal the patch is unchanged, though notes already taken stay in the context.
juce::String readModuleElement (const juce::XmlElement& element, Patch& patch, ModuleReadContext& context)
{
    const auto type = element.getStringAttribute ("type");
    const auto id = element.getIntAttribute ("id");
    const auto key = readSnapshotKey (element);
    if (! key.valid)
        return "Invalid snapshot module identity.";
    const auto y = getRealAttribute (element, "y", 0.0);
    const auto x = getRealAttribute (element, "x", 0.0);
    const auto label = sanitiseSingleLine (element.getStringAttribute ("customLabel"));

    // Handled before the catalogue lookup, so an external module's type is judged by
    // readExternalModule and not refused as unknown.
    if (element.getChildByName ("EXTERNAL") != nullptr)
    {
        auto module = makeModuleRecord (kind::externalModule, id, { x, y });
        module.snapshotKey = key.key;
        module.customLabel = label;
        return readExternalModuleElement (element, std::move (module), patch);
    }

    const auto* found = findModuleDescriptorById (type);
    if (found == nullptr)
        return "Unknown module: " + type;

    auto module = makeModuleRecord (found->kind, id, { x, y });
    module.snapshotKey = key.key;
    module.customLabel = label;
    const auto k = module.kind;

    if (k == kind::gateButtons)
    {
        module.buttons = element.getIntAttribute ("buttons", 4);
        if (module.buttons < 1 || module.buttons > 8)
            return "Invalid gate button count.";
    }

    if (hasVariableInputCount (k))
    {
        // Remembers that the count was assumed and not stored, which the record alone could not
        // show afterwards.
        if (isMixerKind (k) && ! element.hasAttribute ("inputs"))
            context.notes.mixerWithoutInputs.insert (id);

        const auto inputs = element.getIntAttribute ("inputs", defaultInputCount (k));
        if (isAdvancedMixerKind (k) && inputs > 4 && ! element.hasAttribute ("master"))
            context.notes.wideQuadMixerWithoutMaster.insert (id);
        if (inputs < baseInputCount (k) || inputs > maximumInputCount (k))
            return "Invalid module input count.";

        // The file holds the total and the record holds the surplus over the base count. With a
        // base of 2, a stored 5 would become 3 extra inputs.
        module.extraInputs = inputs - baseInputCount (k);
        if (k == kind::cvMixer)
            module.submixes = element.getBoolAttribute ("submixes");
    }

    if (k == kind::samplePlayer)
        module.filteredPlayback = element.getBoolAttribute ("filteredPlayback");

    const auto& parameters = getModuleDescriptor (module)->parameters;
    for (size_t i = 0; i < parameters.size() && i < module.values.size(); ++i)
    {
        const auto& spec = parameters[i];
        // A snapshot switch parameter missing from the file takes the graph's fade time instead of
        // the catalogue default.
        const auto fallback =
            k == kind::snapshotSwitch ? (double) context.snapshotFadeMs : (double) spec.defaultValue;
        // For the snapshot switch rule below, take a snapshotMorphMaxMs of 120000: a stored 90000
        // above spec.max is lowered to spec.max, while 150000 exceeds even the file's own limit
        // and stays as read.
        auto value = getRealAttribute (element, parameterAttributeName (k, (int) i, spec), fallback);

        // Morph times beyond today's maximum were once allowed; keep them at the maximum.
        if (k == kind::snapshotSwitch && context.snapshotMorphMaxMs > 60000 && value > spec.max
            && value <= (float) context.snapshotMorphMaxMs)
            value = spec.max;
        module.values[i] = value;
    }

    // Taken from the type text, because the record carries the catalogue kind and not the name
    // used in the file.
    const bool isEddyFilter = type == "eddy-filter";
    if (auto error = convertLegacyModule (element, module, isEddyFilter, context.notes); error.isNotEmpty())
        return error;
    if (k == kind::advancedLfo)
        if (auto error = readLfoElement (element, module); error.isNotEmpty())
            return error;

    for (size_t i = 0; i < parameters.size() && i < module.values.size(); ++i)
    {
        module.locked[i] = element.getBoolAttribute ("lock_" + parameters[i].id);
        // -1 means no controller; the writer leaves such entries out.
        module.midiCC[i] = element.getIntAttribute ("cc_" + parameters[i].id, -1);
    }

    if (k == kind::pitchShifter)
    {
        // Needs the controllers read in the loop above. Without one on the mode parameter the flag
        // is left alone; with one, a module noted as having two modes is binary even without the
        // attribute.
        if (module.midiCC[(size_t) pitchShifterModule::mode] >= 0)
            module.binaryModeCC = context.notes.pitchShifterTwoModes.count (id) > 0
                                  || element.getBoolAttribute ("binaryModeCC");
        if (auto error = convertLegacyFormants (element, module, context.notes); error.isNotEmpty())
            return error;
    }

    if (k == kind::midi)
        if (auto error = convertLegacyMidiArticulation (element, module, context.notes); error.isNotEmpty())
            return error;

    module.bypassed = element.getBoolAttribute ("bypassed");
    if (k == kind::chorus)
        if (auto error = convertLegacyChorus (element, module, context.notes); error.isNotEmpty())
            return error;

    module.minimized = element.getBoolAttribute ("minimized");
    if (k == kind::visualizer)
    {
        // The visualizer is never minimized; older files used that flag for its graph-only form.
        if (module.minimized)
            context.notes.visualizerMinimized.insert (id);
        // Read the flag before it is cleared below: a stored minimized="1" ends up as graph-only
        // and not minimized.
        module.visualizerGraphOnly = module.minimized || element.getBoolAttribute ("visualizerGraphOnly");
        module.minimized = false;
    }

    if (auto error = readSizes (element, module); error.isNotEmpty())
        return error;

    if (isPadsKind (k))
        module.padNotesLocked = element.getBoolAttribute ("padNotesLocked");
    if (k == kind::graphicEq)
        module.eqSliders = element.getBoolAttribute ("eqSliders");

    if (k == kind::host)
    {
        const auto width = getRealAttribute (element, "hostWidth", hostReadWidth);
        const auto height = getRealAttribute (element, "hostHeight", hostReadHeight);
        if (! std::isfinite (width) || ! std::isfinite (height))
            return "Invalid Host size.";
        module.hostWidth = juce::jlimit (hostSizeLimits.minWidth, hostSizeLimits.maxWidth, width);
        module.hostHeight = juce::jlimit (hostSizeLimits.minHeight, hostSizeLimits.maxHeight, height);

        const auto bufferSize = element.getIntAttribute ("hostBufferSize", defaultHostBufferSize);
        // Sizes other than 16 and 32 fall back to 64, so a stored 128 is accepted and read as 64.
        module.hostBufferSize = bufferSize == 16 || bufferSize == 32 ? bufferSize : defaultHostBufferSize;

        // Tests the width as stored, since hostWidth has already been raised to the minimum. The
        // noted width is at least 320: a stored 300 under the minimum is noted as 320.
        if (width < hostSizeLimits.minWidth)
            context.notes.hostOldWidth[id] = std::max (width, oldHostMinimumWidth);

        if (const auto* hosted = element.getChildByName ("HOSTED_PLUGIN"))
            if (auto error = readHostedPluginElement (*hosted, module); error.isNotEmpty())
                return error;
    }

    module.voiceMode = element.getIntAttribute ("voiceMode", 0);

    if (usesSampleKind (k))
        readSampleReference (element, module, context.baseFolder);

    if (usesWavetableKind (k))
        if (auto error = readWavetableReference (element, module, context.assets); error.isNotEmpty())
            return error;

    if (k == kind::filter)
        for (int row = 0; row < formantRows; ++row)
            for (int column = 0; column < formantColumns; ++column)
            {
                auto& formant = module.formants[(size_t) row][(size_t) column];
                // The current value serves as the fallback, so a missing attribute keeps the
                // record's default formant.
                formant = getRealAttribute (element, formantAttributeName (row, column), formant);
            }

    if (k == kind::pads && element.hasAttribute ("velocity") && ! element.hasAttribute ("outputs"))
        context.notes.padsWithVelocity.insert (id);

    patch.modules.push_back (std::move (module));
    return {};
}

void writeModuleElement (juce::XmlElement& graph, const ModuleRecord& module, ModuleWriteContext& context)
{
    auto& e = *graph.createNewChildElement ("MODULE");
    const auto k = module.kind;
    // Dereferenced just for catalogue modules: an external one supplies its own type id and
    // returns before the parameters.
    const auto* descriptor = getModuleDescriptor (module);

    e.setAttribute ("id", module.id);
    if (module.snapshotKey != SnapshotKey {})
        e.setAttribute ("snapshotKey", snapshotKeyToText (module.snapshotKey));
    e.setAttribute ("type", module.external != nullptr ? module.external->typeId : descriptor->id);
    setRealAttribute (e, "x", module.x);
    setRealAttribute (e, "y", module.y);
    if (module.customLabel.isNotEmpty())
        e.setAttribute ("customLabel", module.customLabel);
    e.setAttribute ("bypassed", module.bypassed ? "1" : "0");
    if (k == kind::cvMixer && module.submixes)
        e.setAttribute ("submixes", "1");
    if (k == kind::samplePlayer)
        e.setAttribute ("filteredPlayback", module.filteredPlayback ? "1" : "0");
    e.setAttribute ("minimized", module.minimized ? "1" : "0");
    if (k == kind::visualizer && module.visualizerGraphOnly)
        e.setAttribute ("visualizerGraphOnly", "1");
    if (k == kind::graphicEq && module.eqSliders)
        e.setAttribute ("eqSliders", "1");
    // The default is left out and the reader fills it in from the same constant, so changing that
    // constant would resize pads in existing files.
    if (k == kind::bouncePad && module.padSize != defaultPadSize)
        setRealAttribute (e, "padSize", module.padSize);
    // Written even at the default size, because the reader takes missing sizes as 352 by 474.
    if (k == kind::cvShaper)
    {
        setRealAttribute (e, "shaperWidth", module.shaperWidth);
        setRealAttribute (e, "shaperHeight", module.shaperHeight);
    }

    if (module.external != nullptr)
    {
        if (module.voiceMode != 0)
            e.setAttribute ("voiceMode", module.voiceMode);
        writeExternalModule (e, *module.external);
        return;
    }

    if (hasVariableInputCount (k))
        e.setAttribute ("inputs", module.getInputCount());
    if (k == kind::text)
    {
        if (module.notes.isNotEmpty())
            e.setAttribute ("notes", module.notes);
        if (module.notesFontSize != defaultFontSize)
            e.setAttribute ("notesFontSize", module.notesFontSize);
        setRealAttribute (e, "textWidth", module.textWidth);
        setRealAttribute (e, "textHeight", module.textHeight);
    }
    if (k == kind::gateButtons)
        e.setAttribute ("buttons", module.buttons);
    if (isPadsKind (k) && module.padNotesLocked)
        e.setAttribute ("padNotesLocked", "1");
    if (k == kind::host)
    {
        setRealAttribute (e, "hostWidth", module.hostWidth);
        setRealAttribute (e, "hostHeight", module.hostHeight);
        if (module.hostBufferSize != defaultHostBufferSize)
            e.setAttribute ("hostBufferSize", module.hostBufferSize);
        writeHostedPluginElement (e, module);
    }
    e.setAttribute ("voiceMode", module.voiceMode);

    // Markers of the current form: a file without them is read in an older form.
    if (k == kind::pinSequencer4030)
        e.setAttribute ("pulsePalette", 2);
    if (k == kind::trioAg203)
    {
        e.setAttribute ("octaveTuning", "1");
        e.setAttribute ("subHzTuning", "1");
    }
    if (k == kind::geigerCounter)
        e.setAttribute ("twoStyles", "1");
    if (k == kind::chorus || k == kind::pitchShifter)
        e.setAttribute ("threeModes", "1");
    if (k == kind::pitchShifter && module.binaryModeCC)
        e.setAttribute ("binaryModeCC", "1");

    if (usesSampleKind (k) && module.samplePath.isNotEmpty())
    {
        e.setAttribute ("samplePath", module.samplePath);
        const auto relative = relativeSamplePathFor (module.samplePath, context.baseFolder);
        if (relative.isNotEmpty())
            e.setAttribute ("relativeSamplePath", relative);
    }

    if (usesWavetableKind (k))
    {
        // The id is stored and not the index, matching the reader's lookup by id.
        e.setAttribute ("table", getFactoryWavetableInfo (module.builtinWavetable).id);
        if (module.wavetable != nullptr)
            e.setAttribute ("tableAsset", wavetableAssetId (*module.wavetable, context));
    }

    const auto& parameters = descriptor->parameters;
    for (size_t i = 0; i < parameters.size() && i < module.values.size(); ++i)
    {
        const auto& spec = parameters[i];
        // The name must come from the same function as in the reader, or a tilt module's axes
        // would overwrite the position in "x" and "y".
        setRealAttribute (e, parameterAttributeName (k, (int) i, spec), module.values[i]);
        if (module.locked[i])
            e.setAttribute ("lock_" + spec.id, "1");
        if (module.midiCC[i] >= 0)
            e.setAttribute ("cc_" + spec.id, module.midiCC[i]);
    }

    if (k == kind::advancedLfo)
        writeLfoElement (e, module);

    if (k == kind::filter)
        for (int row = 0; row < formantRows; ++row)
            for (int column = 0; column < formantColumns; ++column)
                setRealAttribute (e, formantAttributeName (row, column),
                                  module.formants[(size_t) row][(size_t) column]);
}
} // namespace nodewharf
