/*
 * Converts a whole document to and from an XML tree. Writing runs from `writePatchXml` through
 * `writePatchGraph`, which turns the input numbers of the mixer and wake filter kinds into the
 * file's numbers. Reading goes the other way: `readPatchXml` checks the root, lists the
 * wavetables, lets `readPatchGraph` build and validate the graph, then reads the snapshots against
 * it. Older forms are converted after the graph's elements have been read, because the conversions
 * search the finished lists. When reading fails, a message is returned and the caller's document
 * stays as it was.
 */
#include "document/PatchXml.h"

#include "assets/SampleData.h"
#include "assets/SampleReferences.h"
#include "assets/TuningState.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/MacroXml.h"
#include "document/PatchValidation.h"
#include "document/PatchXmlText.h"
#include "document/RecordHelpers.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace nodewharf
{
namespace
{
constexpr int schema = 1;
constexpr const char* formatVersion = "0.1.0";
constexpr int maxWavetableAssetId = 8320;
constexpr int maxGroupMembers = 128;
constexpr int maxSnapshotModules = 128;
constexpr int maxSnapshotNameLength = 64;
constexpr int maxSnapshotParameterId = 128;
constexpr int defaultMorphMaxMs = 5000, writtenMorphMaxMs = 60000, maxSnapshotFadeMs = 5000;
constexpr double minZoom = 0.1, maxZoom = 2.0, maxPan = 200000.0;
// The longest text that 64 slot numbers can need: 64 items of two characters and 63 commas, 64 * 2
// + 63 = 191. It bounds the work before the text is split.
constexpr int maxMacroOrderText = 191;

// The advanced mixers' files number the sockets of four channels by role: the channel inputs (left and right
// in turn for the stereo form), then the level CVs, then the pan CVs.
constexpr int fileChannels = 4;

// Indexed by the module's input number and holding the file's number, worked out at compile time.
// Channel 1, counting from 0, files its input as 1, its level CV as 4 + 1 = 5 and its pan CV as 8
// + 1 = 9.
constexpr std::array<int, quadMixerModule::inputCount (fileChannels)> quadMixerFileInputs = []
{
    using namespace quadMixerModule;
    std::array<int, inputCount (fileChannels)> file {};
    for (int j = 0; j < fileChannels; ++j)
    {
        file[(size_t) channelInput (j)] = j;
        file[(size_t) levelCv (j)] = fileChannels + j;
        file[(size_t) panCv (j)] = 2 * fileChannels + j;
    }
    return file;
}();

// The same table for the stereo form. Channel 1 files its left input as 2, its right input as 3,
// its level CV as 8 + 1 = 9 and its pan CV as 12 + 1 = 13.
constexpr std::array<int, stereoQuadMixerModule::inputCount (fileChannels)> stereoQuadMixerFileInputs = []
{
    using namespace stereoQuadMixerModule;
    std::array<int, inputCount (fileChannels)> file {};
    for (int j = 0; j < fileChannels; ++j)
    {
        file[(size_t) leftInput (j)] = 2 * j;
        file[(size_t) rightInput (j)] = 2 * j + 1;
        file[(size_t) levelCv (j)] = 2 * fileChannels + j;
        file[(size_t) panCv (j)] = 3 * fileChannels + j;
    }
    return file;
}();

// Inverts `quadMixerInputFileIndex` by trying the inputs in turn. Both kinds use the length of the
// stereo table; beyond its own table the mono kind maps an input to itself, so the extra steps
// change nothing. A number that matches no input is returned as it is, for `validatePatch` to
// judge.
int quadMixerModuleInput (Kind kind, int fileInput)
{
    for (int input = 0; input < (int) stereoQuadMixerFileInputs.size(); ++input)
        if (quadMixerInputFileIndex (kind, input) == fileInput)
            return input;
    return fileInput;
}

// The wake filter's file numbers input 0 twice (0 and 1) and input 5 twice (6 and 7).
constexpr int wakeFileLeft = 0, wakeFileLeftTwin = 1, wakeFileLast = 6, wakeFileLastTwin = 7;

// Of each pair of twin numbers only the first is written: input 0 becomes 0, input 1 becomes 2 and
// input 5 becomes 6. The numbers 1 and 7 are understood when reading but not produced here.
int wakeFilterFileInput (int input)
{
    return input == wakeFilterModule::left ? wakeFileLeft : input + 1;
}

bool isIntoWakeFilter (const Patch& patch, const CableRecord& cable)
{
    const auto* target = findModuleById (patch, cable.to.moduleId);
    return target != nullptr && target->kind == kind::wakeFilter;
}

// Brings cables into wake filters from the file's numbers to the module's. Duplicates have to go
// before the renumbering: an output cabled to both twins would otherwise end up with two cables
// between the same sockets, which `validatePatch` refuses.
void mergeWakeFilterInputs (Patch& patch)
{
    if (std::none_of (patch.modules.begin(), patch.modules.end(),
                      [] (auto& m) { return m.kind == kind::wakeFilter; }))
        return;

    struct Feed
    {
        SocketRef from;
        int32_t target, input;
        bool operator<(const Feed& o) const
        {
            return std::tie (from.moduleId, from.port, target, input)
                   < std::tie (o.from.moduleId, o.from.port, o.target, o.input);
        }
    };
    std::set<Feed> feeds;
    for (auto& cable : patch.cables)
        if (isIntoWakeFilter (patch, cable)
            && (cable.to.port == wakeFileLeft || cable.to.port == wakeFileLast))
            feeds.insert ({ cable.from, cable.to.moduleId, cable.to.port });

    // A cable to 1 is dropped when the same output also feeds 0 of that module, and one to 7 when
    // it also feeds 6. A cable to a twin alone stays and is renumbered below.
    const auto isDuplicate = [&] (const CableRecord& cable)
    {
        if (! isIntoWakeFilter (patch, cable))
            return false;
        const auto twin = cable.to.port == wakeFileLeftTwin   ? wakeFileLeft
                          : cable.to.port == wakeFileLastTwin ? wakeFileLast
                                                              : -1;
        return twin >= 0 && feeds.count ({ cable.from, cable.to.moduleId, twin }) > 0;
    };
    auto& cables = patch.cables;
    cables.erase (std::remove_if (cables.begin(), cables.end(), isDuplicate), cables.end());

    // 0 and 1 give input 0, 2 to 6 give 1 to 5, and 7 gives 5; other numbers stay unchanged. This
    // must run once per patch, since a second pass would shift 2 to 1 and then to 0.
    for (auto& cable : patch.cables)
    {
        if (! isIntoWakeFilter (patch, cable))
            continue;
        auto& input = cable.to.port;
        if (input == wakeFileLeftTwin)
            input = wakeFilterModule::left;
        else if (input > wakeFileLeftTwin && input <= wakeFileLast)
            input -= 1;
        else if (input == wakeFileLastTwin)
            input = wakeFilterModule::right;
    }
}

void writeGroup (juce::XmlElement& graph, const ModuleGroup& group)
{
    auto& e = *graph.createNewChildElement ("GROUP");
    e.setAttribute ("id", group.id);
    setRealAttribute (e, "x", group.x);
    setRealAttribute (e, "y", group.y);
    setRealAttribute (e, "width", group.width);
    setRealAttribute (e, "height", group.height);
    e.setAttribute ("title", group.title);
    e.setAttribute ("colour", group.colour);
    for (auto member : group.members)
        e.createNewChildElement ("MEMBER")->setAttribute ("module", member);
}

// Caps the counts while reading and takes the rest as it stands. A missing id or member reads as
// 0, which `checkGroups` later refuses, because ids start at 1.
juce::String readGroup (const juce::XmlElement& e, Patch& patch)
{
    if ((int) patch.groups.size() >= maxModules)
        return "Too many module groups.";

    ModuleGroup group;
    group.id = e.getIntAttribute ("id");
    group.x = getRealAttribute (e, "x", 0.0);
    group.y = getRealAttribute (e, "y", 0.0);
    group.width = getRealAttribute (e, "width", 0.0);
    group.height = getRealAttribute (e, "height", 0.0);
    group.title = e.getStringAttribute ("title");
    group.colour = e.getIntAttribute ("colour");
    for (auto* member : e.getChildWithTagNameIterator ("MEMBER"))
    {
        if ((int) group.members.size() >= maxGroupMembers)
            return "Too many group members.";
        group.members.push_back (member->getIntAttribute ("module"));
    }
    patch.groups.push_back (std::move (group));
    return {};
}

void writeCable (juce::XmlElement& graph, const Patch& patch, const CableRecord& cable)
{
    // The file's number depends on the kind of the target, so the module has to be looked up. If
    // it is not found, the number is written unchanged.
    auto input = cable.to.port;
    if (const auto* target = findModuleById (patch, cable.to.moduleId))
    {
        if (target->kind == kind::quadMixer || target->kind == kind::stereoQuadMixer)
            input = quadMixerInputFileIndex (target->kind, input);
        else if (target->kind == kind::wakeFilter)
            input = wakeFilterFileInput (input);
    }

    auto& e = *graph.createNewChildElement ("CABLE");
    e.setAttribute ("from", cable.from.moduleId);
    e.setAttribute ("out", cable.from.port);
    e.setAttribute ("to", cable.to.moduleId);
    e.setAttribute ("in", input);
    if (cable.feedback)
        e.setAttribute ("feedback", "1");
}

// The input is still the file's number here. It cannot be converted yet, because a cable may stand
// before its target module in the file; `readPatchGraph` does it once the modules are known.
CableRecord readCable (const juce::XmlElement& e)
{
    return { { e.getIntAttribute ("from"), e.getIntAttribute ("out"), true },
             { e.getIntAttribute ("to"), e.getIntAttribute ("in"), false },
             e.getBoolAttribute ("feedback") };
}

// A cv-mixer whose submix outputs are in use has them, whatever its "submixes" said.
void markUsedSubmixes (Patch& patch)
{
    const auto isSubmix = [] (int port)
    { return port == cvMixerModule::aPlusB || port == cvMixerModule::cPlusD; };

    // Only turns `submixes` on, never off. It searches both cables and meters, so it has to run
    // after all of them have been read.
    for (auto& module : patch.modules)
    {
        if (module.kind != kind::cvMixer)
            continue;
        const auto id = module.id;
        const bool cabled = std::any_of (patch.cables.begin(), patch.cables.end(),
                                         [&] (auto& cable)
                                         { return cable.from.moduleId == id && isSubmix (cable.from.port); });
        const bool metered =
            std::any_of (patch.performanceElements.begin(), patch.performanceElements.end(),
                         [&] (auto& element)
                         {
                             return element.sourceModule == id
                                    && (isSubmix (element.sourcePort) || isSubmix (element.sourceRightPort));
                         });
        if (cabled || metered)
            module.submixes = true;
    }
}

bool isIdentityOrder (const std::array<int32_t, macroSlotCount>& order)
{
    for (int i = 0; i < macroSlotCount; ++i)
        if (order[(size_t) i] != i)
            return false;
    return true;
}

// Checks the form of the text only. Repeated slots, or a number such as 99, pass here and are
// refused by the permutation test in `validatePatch`. On failure `order` may already be partly
// overwritten.
juce::String readMacroOrder (const juce::String& text, std::array<int32_t, macroSlotCount>& order)
{
    if (text.length() > maxMacroOrderText)
        return "Invalid macro order.";

    juce::StringArray items;
    items.addTokens (text, ",", {});
    if (items.size() != macroSlotCount)
        return "Invalid macro order.";

    for (int i = 0; i < macroSlotCount; ++i)
    {
        // `07` reads as 7, whose text differs, and an empty item reads as 0, whose text differs
        // too; both are refused.
        const auto& item = items[i];
        // Only the canonical decimal text of each number, so that the file reads back as it was written.
        if (item.length() > 2 || juce::String (item.getIntValue()) != item)
            return "Invalid macro order.";
        order[(size_t) i] = item.getIntValue();
    }
    return {};
}

juce::String joinMacroOrder (const std::array<int32_t, macroSlotCount>& order)
{
    juce::StringArray items;
    for (auto slot : order)
        items.add (juce::String (slot));
    return items.joinIntoString (",");
}

void writeParameterSnapshot (juce::XmlElement& root, int slot, const SnapshotParameters& snapshot,
                             const juce::String& name)
{
    auto& e = *root.createNewChildElement ("PARAMETER_SNAPSHOT");
    e.setAttribute ("slot", slot);
    if (name.isNotEmpty())
        e.setAttribute ("name", name);

    for (auto& [macroSlot, position] : snapshot.macroPositions)
    {
        auto* child = e.createNewChildElement ("MACRO_POSITION");
        child->setAttribute ("slot", macroSlot);
        setRealAttribute (*child, "value", position);
    }
    for (auto& [key, parameters] : snapshot.moduleParameters)
    {
        auto* child = e.createNewChildElement ("MODULE_PARAMETERS");
        child->setAttribute ("snapshotKey", snapshotKeyToText (key));
        // The prefix keeps parameter ids apart from `snapshotKey`, which stands in the same
        // attribute list.
        for (auto& [id, value] : parameters)
            setRealAttribute (*child, "p_" + id, value);
    }
}

juce::String readModuleParameters (const juce::XmlElement& e, SnapshotParameters& snapshot)
{
    // The default key is refused because several modules may hold it, so parameters stored under
    // it could not be tied to one module.
    const auto key = readSnapshotKey (e);
    if (! key.valid || key.key == SnapshotKey {}
        || (int) snapshot.moduleParameters.size() >= maxSnapshotModules)
        return "Invalid snapshot module identity.";

    // The key and 1 to 96 parameters.
    const auto attributes = e.getNumAttributes();
    if (snapshot.moduleParameters.count (key.key) > 0 || attributes < 2
        || attributes > maxParameterValues + 1)
        return "Invalid snapshot module parameters.";

    // If a later attribute fails, this entry stays partly filled. `readSnapshotChild` then drops
    // the whole snapshot.
    auto& parameters = snapshot.moduleParameters[key.key];
    for (int i = 0; i < attributes; ++i)
    {
        const auto name = e.getAttributeName (i);
        if (name == "snapshotKey")
            continue;

        const auto id = name.substring (2);
        if (! name.startsWith ("p_") || id.isEmpty() || id.length() > maxSnapshotParameterId)
            return "Invalid snapshot parameter ID.";
        const auto value = parseFloatText (e.getAttributeValue (i));
        if (! value)
            return "Invalid snapshot parameter value.";
        parameters.emplace (id, *value);
    }
    return {};
}

juce::String readMacroPosition (const juce::XmlElement& e, SnapshotParameters& snapshot)
{
    // A missing slot reads as -1 and is refused; with the usual default of 0 it would pass for the
    // first macro.
    const auto slot = e.getIntAttribute ("slot", -1);
    const auto value = parseWholeNumber (e.getStringAttribute ("value"));
    // The range is written as a negated acceptance, so NaN is refused as well.
    if (slot < 0 || slot >= macroSlotCount || snapshot.macroPositions.count (slot) > 0 || ! value
        || ! (*value >= 0.0 && *value <= 1.0))
        return "Invalid snapshot macro position.";
    snapshot.macroPositions.emplace (slot, (float) *value);
    return {};
}

// Modules that name the same reference end up sharing one decoded sample. Kinds that use no
// sample, and modules without a path, are passed over.
void loadPatchSamples (Patch& patch)
{
    const auto library = getSampleLibraryFolder();
    std::map<juce::String, std::shared_ptr<const SampleData>> decoded;

    for (auto& module : patch.modules)
    {
        if (! usesSampleKind (module.kind) || module.samplePath.isEmpty())
            continue;

        // Each distinct reference is decoded once; a failure is remembered too and leaves the module silent.
        auto found = decoded.find (module.samplePath);
        if (found == decoded.end())
        {
            SampleDataPtr sample;
            const auto file = resolveSampleReference (module.samplePath, library);
            if (file != juce::File())
                loadSampleFile (file, sample, true);
            found = decoded.emplace (module.samplePath, sample).first;
        }
        module.sample = found->second;
    }
}

juce::String readSnapshotChild (const juce::XmlElement& e, DocumentState& read, WavetableAssets& assets,
                                std::set<int>& slotsFilled)
{
    // Tested separately because a missing attribute would read as 0, a valid slot.
    if (! e.hasAttribute ("slot"))
        return "Invalid snapshot slot.";
    const auto slot = e.getIntAttribute ("slot");
    // Inserting into the set also catches a slot that an earlier element has claimed, whichever of
    // the two forms it had.
    if (slot < 0 || slot >= snapshotSlotCount || ! slotsFilled.insert (slot).second)
        return "Invalid snapshot slot.";

    auto snapshot = std::make_shared<SnapshotParameters>();
    if (e.hasTagName ("SNAPSHOT"))
    {
        // The older form kept a whole graph per snapshot.
        Patch graph;
        // The old graph goes into a scratch patch and through the same conversions and validation
        // as the main one, so a faulty snapshot graph fails the whole document. Only the
        // parameters captured from it are kept.
        if (auto error = readPatchGraph (e, graph, assets, {}); error.isNotEmpty())
            return error;
        captureLegacySnapshot (graph, read.patch, *snapshot);
    }
    else
    {
        if (auto error = readParameterSnapshot (e, *snapshot); error.isNotEmpty())
            return error;
        // Consults the main patch, which is why the graph must be read before the snapshots.
        if (auto error = convertLegacySnapshotFormants (read.patch, *snapshot); error.isNotEmpty())
            return error;
    }

    read.snapshots[(size_t) slot] = std::move (snapshot);
    const auto name = e.getStringAttribute ("name");
    // The cut comes before the trim, so the name may end up shorter than 64: two leading spaces
    // before 64 letters leave 62 letters.
    read.snapshotNames[(size_t) slot] = name.substring (0, maxSnapshotNameLength).trim();
    return {};
}
} // namespace

// The tables cover four channels. Inputs outside them, and the inputs of other kinds, keep their
// own number in the file.
int quadMixerInputFileIndex (Kind kind, int input)
{
    if (kind == kind::quadMixer && input >= 0 && input < (int) quadMixerFileInputs.size())
        return quadMixerFileInputs[(size_t) input];
    if (kind == kind::stereoQuadMixer && input >= 0 && input < (int) stereoQuadMixerFileInputs.size())
        return stereoQuadMixerFileInputs[(size_t) input];
    return input;
}

std::unique_ptr<juce::XmlElement> writePatchXml (const DocumentState& state, const juce::String& baseFolder)
{
    auto root = std::make_unique<juce::XmlElement> ("Nodewharf");
    root->setAttribute ("schema", schema);
    root->setAttribute ("version", formatVersion);
    setRealAttribute (*root, "zoom", state.zoom);
    setRealAttribute (*root, "panX", state.panX);
    setRealAttribute (*root, "panY", state.panY);
    root->setAttribute ("snapshot", state.currentSnapshot);

    // The graph goes first; the wavetables it uses follow it as the modules name them.
    auto* graph = root->createNewChildElement ("GRAPH");
    WavetableAssetIds assetIds;
    writePatchGraph (*graph, state.patch, *root, assetIds, baseFolder);

    // Empty slots are not written, so the elements carry their slot number instead of relying on
    // their position.
    for (int slot = 0; slot < snapshotSlotCount; ++slot)
        if (const auto& snapshot = state.snapshots[(size_t) slot])
            writeParameterSnapshot (*root, slot, *snapshot, state.snapshotNames[(size_t) slot]);
    return root;
}

void writePatchGraph (juce::XmlElement& graph, const Patch& patch, juce::XmlElement& root,
                      WavetableAssetIds& assetIds, const juce::String& baseFolder)
{
    // Settings the tuning state refuses are written as its defaults.
    TuningState tuning;
    tuning.apply (patch.tuning);
    tuning.writeXml (graph);

    setRealAttribute (graph, "bpm", patch.bpm);
    // Written only when it is off, since the reader takes a missing attribute as on.
    if (! patch.hostLatencyCompensation)
        graph.setAttribute ("hostLatencyCompensation", "0");
    graph.setAttribute ("voices", patch.voices);
    graph.setAttribute ("initialEmptyMacro", patch.initialEmptyMacro);
    // The range has to be named in the file: without the attribute the reader assumes 5000, not
    // the 60000 in use here.
    if (std::any_of (patch.modules.begin(), patch.modules.end(),
                     [] (auto& m) { return m.kind == kind::snapshotSwitch; }))
        graph.setAttribute ("snapshotMorphMaxMs", writtenMorphMaxMs);
    // The plain order 0 to 63 is left out; on reading, the order of a fresh `Patch` then stands.
    if (! isIdentityOrder (patch.macroOrder))
        graph.setAttribute ("macroOrder", joinMacroOrder (patch.macroOrder));

    ModuleWriteContext context { root, assetIds, baseFolder };
    for (auto& module : patch.modules)
        writeModuleElement (graph, module, context);
    for (auto& group : patch.groups)
        writeGroup (graph, group);
    for (auto& cable : patch.cables)
        writeCable (graph, patch, cable);
    for (auto& element : patch.performanceElements)
        writePerformanceElement (graph, element);
    for (int slot = 0; slot < macroSlotCount; ++slot)
        writeMacroElement (graph, patch, slot);
}

// Reads the elements first, in whatever order they stand, then converts older forms, then
// validates, so that the validation sees the module's own input numbers. After an error `patch`
// may be half filled; the callers here therefore pass one they can discard.
juce::String readPatchGraph (const juce::XmlElement& graph, Patch& patch, WavetableAssets& assets,
                             const juce::File& baseFolder)
{
    patch = Patch();

    TuningState tuning;
    if (auto error = tuning.readXml (graph); error.isNotEmpty())
        return error;
    patch.tuning = tuning.getSettings();

    ModuleReadContext context { assets, baseFolder, 0, defaultMorphMaxMs, {} };
    patch.bpm = getRealAttribute (graph, "bpm", 120.0);
    // The fade is brought into 0 to 5000, while the morph maximum below is passed on as it was
    // read.
    context.snapshotFadeMs = juce::jlimit (0, maxSnapshotFadeMs, graph.getIntAttribute ("snapshotFadeMs", 0));
    context.snapshotMorphMaxMs = graph.getIntAttribute ("snapshotMorphMaxMs", defaultMorphMaxMs);
    patch.hostLatencyCompensation = graph.getBoolAttribute ("hostLatencyCompensation", true);
    patch.voices = graph.getIntAttribute ("voices", 1);

    std::set<int> macroSlotsRead;
    // The counts are tested before an element is added, so an oversized file stops at its 129th
    // module or 257th cable instead of being read to the end. Tags not named here are skipped
    // without an error.
    for (auto* child : graph.getChildIterator())
    {
        juce::String error;
        if (child->hasTagName ("MODULE"))
            error = (int) patch.modules.size() >= maxModules ? "Too many modules."
                                                             : readModuleElement (*child, patch, context);
        else if (child->hasTagName ("GROUP"))
            error = readGroup (*child, patch);
        else if (child->hasTagName ("CABLE"))
        {
            if ((int) patch.cables.size() >= maxCables)
                error = "Too many cables.";
            else
                patch.cables.push_back (readCable (*child));
        }
        else if (child->hasTagName ("UI_ELEMENT"))
            error = readPerformanceElement (*child, patch);
        else if (child->hasTagName ("MACRO"))
            error = readMacroElement (*child, patch, macroSlotsRead);

        if (error.isNotEmpty())
            return error;
    }

    // Stands outside the loop below because it removes cables from the list that the loop walks.
    mergeWakeFilterInputs (patch);

    for (auto& cable : patch.cables)
    {
        const auto* target = findModuleById (patch, cable.to.moduleId);
        // Left as it is, because `checkCables` refuses a cable whose target does not exist.
        if (target == nullptr)
            continue;
        if (target->kind == kind::quadMixer || target->kind == kind::stereoQuadMixer)
            cable.to.port = quadMixerModuleInput (target->kind, cable.to.port);
        if (auto error = convertLegacyMultiOutInput (cable, context.notes); error.isNotEmpty())
            return error;
    }

    growGroupsForOlderSizes (patch, context.notes);
    markUsedSubmixes (patch);

    if (auto error = convertMacroTargets (patch, context.notes, context.snapshotMorphMaxMs);
        error.isNotEmpty())
        return error;

    // The fallback searches the patch's macros, so it has to wait until they have been read and
    // their targets converted.
    patch.initialEmptyMacro = graph.hasAttribute ("initialEmptyMacro")
                                  ? graph.getIntAttribute ("initialEmptyMacro")
                                  : findFirstEmptyMacroSlot (patch);

    if (graph.hasAttribute ("macroOrder"))
        if (auto error = readMacroOrder (graph.getStringAttribute ("macroOrder"), patch.macroOrder);
            error.isNotEmpty())
            return error;

    // The readers above mostly limit counts and text forms. The rules that span records, such as
    // unique ids, existing targets and feedback loops, are applied here.
    return validatePatch (patch);
}

// Adds to `snapshot` without clearing it, and entries already there count as duplicates, so it
// should be given an empty one. Its two kinds of children may be mixed, and other tags are
// skipped.
juce::String readParameterSnapshot (const juce::XmlElement& element, SnapshotParameters& snapshot)
{
    for (auto* child : element.getChildIterator())
    {
        juce::String error;
        if (child->hasTagName ("MODULE_PARAMETERS"))
            error = readModuleParameters (*child, snapshot);
        else if (child->hasTagName ("MACRO_POSITION"))
            error = readMacroPosition (*child, snapshot);
        if (error.isNotEmpty())
            return error;
    }
    return {};
}

juce::String readPatchXml (const juce::XmlElement& root, DocumentState& state, bool loadSamples,
                           const juce::File& baseFolder)
{
    // The tag is compared exactly: JUCE's own tag test ignores letter case.
    if (root.getTagName() != "Nodewharf" || root.getIntAttribute ("schema") != schema)
        return "This is not a supported Nodewharf patch.";

    const auto* graph = root.getChildByName ("GRAPH");
    if (graph == nullptr)
        return "The patch has no graph.";

    // The wavetables are only listed by id at this point, each pointing to its element inside
    // `root`. The list serves the main graph and the older snapshots alike, so it lives until both
    // have been read.
    WavetableAssets assets;
    for (auto* asset : root.getChildWithTagNameIterator ("WAVETABLE"))
    {
        const auto id = asset->getIntAttribute ("id", 0);
        if (id < 1 || id > maxWavetableAssetId
            || ! assets.emplace (id, WavetableAsset { asset, nullptr, false }).second)
            return "Invalid wavetable asset ID.";
    }

    DocumentState read;
    if (auto error = readPatchGraph (*graph, read.patch, assets, baseFolder); error.isNotEmpty())
        return error;

    const auto zoom = root.getDoubleAttribute ("zoom", 1.0);
    const auto panY = root.getDoubleAttribute ("panY", 24.0);
    const auto panX = root.getDoubleAttribute ("panX", 32.0);
    // The finite tests are needed because this condition looks for bad values: NaN makes each
    // range comparison false and would otherwise pass. The values are tested as doubles, before
    // they are narrowed to float.
    if (! std::isfinite (zoom) || ! std::isfinite (panX) || ! std::isfinite (panY) || zoom < minZoom
        || zoom > maxZoom || std::abs (panX) > maxPan || std::abs (panY) > maxPan)
        return "Invalid canvas view.";
    read.zoom = (float) zoom;
    read.panX = (float) panX;
    read.panY = (float) panY;

    std::set<int> slotsFilled;
    for (auto* child : root.getChildIterator())
        if (child->hasTagName ("PARAMETER_SNAPSHOT") || child->hasTagName ("SNAPSHOT"))
            if (auto error = readSnapshotChild (*child, read, assets, slotsFilled); error.isNotEmpty())
                return error;

    const auto current = root.getIntAttribute ("snapshot", -1);
    if (current < -1 || current >= snapshotSlotCount)
        return "Invalid selected snapshot.";
    // Selecting an empty slot is no error: `snapshot="5"` with nothing stored in slot 5 becomes
    // -1. This can only be decided after the snapshots have been read.
    read.currentSnapshot = current >= 0 && read.snapshots[(size_t) current] != nullptr ? current : -1;

    // Decoding waits until the whole document has been accepted, so a refused file costs no sample
    // loading.
    if (loadSamples)
        loadPatchSamples (read.patch);

    // The only write to the caller's document. The steps before it work on `read`, so an error
    // return leaves `state` untouched.
    state = std::move (read);
    return {};
}
} // namespace nodewharf
