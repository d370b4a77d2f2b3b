#include "browser/model/SavedGroupFile.h"

#include "assets/SampleReferences.h"
#include "catalogue/KindTraits.h"
#include "document/PatchXml.h"
#include "framework/platform/RegularFile.h"
#include "framework/platform/WholeFileWrite.h"

#include <juce_cryptography/juce_cryptography.h>

#include <map>
#include <set>

namespace nodewharf
{
namespace
{
constexpr int digestLength = 32;
const char* const rootTag = "NodewharfSavedGroup";
constexpr int fileVersion = 1;

const char* const cannotOpen = "Could not open the saved group.";
const char* const tooLarge = "The saved group is too large.";
const char* const notAGroup = "This is not a supported Nodewharf saved group.";
const char* const invalidReference = "Invalid sample reference in the saved group.";
const char* const invalidSample = "Invalid or oversized sample in the saved group.";
const char* const cannotWriteSample = "Could not write the sample included with the saved group";

using SampleTable = std::map<juce::String, SampleDataPtr>;

bool isSampleModuleWithPath (const ModuleRecord& module)
{
    return usesSampleKind (module.kind) && module.samplePath.isNotEmpty();
}

/** The bytes of a local regular file within the bound. */
juce::String readGroupBytes (const juce::URL& source, juce::MemoryBlock& data)
{
    // Only local files: a group names no server to contact, and a device or FIFO would block the read.
    if (! source.isLocalFile())
        return cannotOpen;
    const auto refusal = torvel::readRegularFile (source.getLocalFile(), kMaxSavedGroupFileBytes, data);
    if (refusal == torvel::FileRefusal::tooLarge)
        return tooLarge;
    return refusal == torvel::FileRefusal::none ? juce::String() : juce::String (cannotOpen);
}

juce::String digestText (const juce::MemoryBlock& data)
{
    return juce::MD5 (data).toHexString();
}

/** Checks one "SAMPLE" element against the group and the running budget; on success `decoded` holds its
    bytes. */
juce::String checkSampleElement (const juce::XmlElement& element, const SampleTable& table,
                                 std::set<juce::String>& seen, juce::int64 total, juce::String& reference,
                                 juce::MemoryBlock& decoded)
{
    const auto name = element.getStringAttribute ("name");
    reference = sampleLibraryPrefix + name;
    if (name.length() <= digestLength + 1 || name[digestLength] != '-'
        || ! isValidSampleLibraryReference (reference) || table.count (reference) == 0
        || ! seen.insert (reference).second)
        return invalidReference;

    // The text length is checked before decoding, so an oversized sample is refused unread.
    const auto text = element.getAllSubText();
    const auto remaining = kMaxEmbeddedSampleBytes - total;
    if ((juce::int64) text.length() > ((remaining + 2) / 3) * 4)
        return invalidSample;

    juce::MemoryOutputStream stream (256);
    if (! juce::Base64::convertFromBase64 (stream, text) || stream.getDataSize() == 0
        || (juce::int64) stream.getDataSize() > remaining)
        return invalidSample;
    decoded = stream.getMemoryBlock();
    if (digestText (decoded) != name.substring (0, digestLength))
        return invalidSample;
    return {};
}

/** Puts one checked sample into the library (or reuses the file of the same content there) and decodes it
    into `entry`. */
juce::String extractSample (const juce::String& reference, const juce::MemoryBlock& data,
                            const juce::File& samplesFolder, SampleDataPtr& entry)
{
    // An unknown library folder must never become the working folder.
    if (samplesFolder == juce::File())
        return juce::String (cannotWriteSample) + ".";
    if (! samplesFolder.isDirectory())
        if (const auto made = samplesFolder.createDirectory(); made.failed())
            return made.getErrorMessage();

    const auto target = resolveSampleReference (reference, samplesFolder);
    const auto digest =
        reference.fromFirstOccurrenceOf (sampleLibraryPrefix, false, false).substring (0, digestLength);
    auto refusal = torvel::FileRefusal::none;
    if (auto existing = torvel::openRegularFile (target, maxSampleFileBytes, refusal);
        existing != nullptr && juce::MD5 (*existing).toHexString() == digest)
        return loadSampleFile (target, entry, true);

    // What is there under the sample's name is not the sample: it is replaced.
    if (const auto written = torvel::writeWholeFile (target, data.getData(), data.getSize());
        written.failed())
        return juce::String (cannotWriteSample) + ": " + written.getErrorMessage() + ".";
    if (auto error = loadSampleFile (target, entry, true); error.isNotEmpty())
    {
        // Bytes that do not decode are no sample to keep in the library.
        target.deleteFile();
        return error;
    }
    return {};
}
} // namespace

std::unique_ptr<juce::XmlElement> makeSavedGroupXml (const Patch& patch)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    root->setAttribute ("version", fileVersion);
    DocumentState state;
    state.patch = patch;
    root->addChildElement (writePatchXml (state, {}).release());
    return root;
}

juce::String readSavedGroup (const juce::URL& source, SavedGroupContents& out, bool writeSamples,
                             const juce::File& samplesFolder)
{
    juce::MemoryBlock bytes;
    if (auto error = readGroupBytes (source, bytes); error.isNotEmpty())
        return error;

    // The patch file's bounded parser: no document type, limited depth, names and attributes. The bytes go
    // once they are text, before the tree is built beside it.
    auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    bytes.reset();
    juce::String parseError;
    auto root = parsePatchXmlText (text, parseError);
    text = {};
    if (root == nullptr || ! root->hasTagName (rootTag) || root->getIntAttribute ("version") != fileVersion)
        return notAGroup;

    const auto* patchElement = root->getChildByName ("Nodewharf");
    if (patchElement == nullptr || patchElement->getChildByName ("SNAPSHOT") != nullptr)
        return "The saved group must contain a single module selection.";

    DocumentState state;
    if (auto error = readPatchXml (*patchElement, state, false, {}); error.isNotEmpty())
        return error;
    auto& patch = state.patch;
    if (patch.modules.empty())
        return "The saved group contains no modules.";

    SampleTable table;
    for (const auto& module : patch.modules)
        if (isSampleModuleWithPath (module))
            table.emplace (module.samplePath, nullptr);

    std::set<juce::String> supplied;
    juce::int64 total = 0;
    for (auto* element : root->getChildWithTagNameIterator ("SAMPLE"))
    {
        juce::String reference;
        juce::MemoryBlock decoded;
        if (auto error = checkSampleElement (*element, table, supplied, total, reference, decoded);
            error.isNotEmpty())
            return error;
        total += (juce::int64) decoded.getSize();
        if (writeSamples)
            if (auto error = extractSample (reference, decoded, samplesFolder, table[reference]);
                error.isNotEmpty())
                return error;
    }

    if (writeSamples)
    {
        // Samples the group does not carry are looked for where their paths point; a missing one stays
        // missing, as in a patch.
        for (auto& [path, sample] : table)
            if (supplied.count (path) == 0)
                loadSampleFile (resolveSampleReference (path, samplesFolder), sample, true);
        for (auto& module : patch.modules)
            if (isSampleModuleWithPath (module))
                module.sample = table[module.samplePath];
    }

    out.root = std::move (root);
    out.patch = std::move (patch);
    return {};
}

juce::String writeSavedGroupFile (const juce::File& target, const juce::XmlElement& element)
{
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        if (const auto made = folder.createDirectory(); made.failed())
            return made.getErrorMessage();

    // Measured before the write, so that a group too large to read back never replaces the one there.
    juce::MemoryOutputStream text;
    element.writeTo (text, {});
    if ((juce::int64) text.getDataSize() > kMaxSavedGroupFileBytes)
        return tooLarge;
    if (const auto written = torvel::writeWholeFile (target, text.getData(), text.getDataSize());
        written.failed())
        return "Could not write " + target.getFileName() + ": " + written.getErrorMessage() + ".";
    return {};
}
} // namespace nodewharf
