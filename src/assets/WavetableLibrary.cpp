/*
 * Ties a wavetable file's name to its content: the name starts with a hash of the samples, and the
 * rest is the table's name made legal. Building a name and reading it back must agree, because
 * listing accepts a file only when its display name parses. Importing writes under the built name,
 * and the folder merge compares names alone, so files with equal samples but different names stay
 * separate entries. An empty File stands for an unknown folder and is passed along until a caller
 * can fall back or report it.
 */
#include "assets/WavetableLibrary.h"

#include "assets/WavetableFiles.h"
#include "framework/platform/FolderWalk.h"
#include "framework/platform/RegularFile.h"
#include "framework/platform/SpecialFolders.h"
#include "framework/platform/WholeFileWrite.h"

#include <juce_cryptography/juce_cryptography.h>

namespace nodewharf
{
namespace
{
constexpr int hashDigits = 32;
// Together with 32 digits, the dash and ".wav" this bounds a file name to 32 + 1 + 176 + 4 = 213
// bytes.
constexpr size_t maxLegalNameBytes = 176;

juce::File childOf (const juce::File& root, const char* path)
{
    return root == juce::File() ? juce::File() : root.getChildFile (path);
}

juce::String samplesHash (const std::vector<float>& samples)
{
    return juce::MD5 (littleEndianFloatBytes (samples)).toHexString();
}

juce::String legalLibraryName (const juce::String& name)
{
    auto legal = juce::File::createLegalFileName (name).trim();
    // Dropping whole characters never splits a UTF-8 sequence: 60 three-byte characters (180
    // bytes) lose two and end at 174.
    while (legal.getNumBytesAsUTF8() > maxLegalNameBytes)
        legal = legal.dropLastCharacters (1);
    // The cut can leave a space at the end that the first trim could not see.
    legal = legal.trimEnd();
    if (legal.isEmpty() || legal == "." || legal == "..")
        return "Imported Wavetable";
    return legal;
}

// True when the file at `target` reads back as exactly these samples.
bool holdsSamples (const juce::File& target, const std::vector<float>& samples)
{
    juce::String error;
    const auto in = openWavetableFile (target, "unopened", error);
    WavetablePtr existing;
    // The order matters: the stream is dereferenced only when it opened, and the table only after
    // loading gave no message.
    return in != nullptr && loadWavetableFile (*in, {}, existing, wavetableImportAuto).isEmpty()
           && existing->samples == samples;
}

// Copies a legacy library file whole or not at all, so a reader never sees half a file; only a regular file
// the library could read is copied.
void copyLegacyFile (const juce::File& legacy, const juce::File& target)
{
    juce::MemoryBlock bytes;
    if (torvel::readRegularFile (legacy, maxWavetableFileBytes, bytes) != torvel::FileRefusal::none)
        return;
    torvel::writeWholeFile (target, bytes.getData(), bytes.getSize());
}
} // namespace

juce::File getSharedWavetableFolder()
{
    return childOf (torvel::sharedDocumentsFolder(), "Quillsound/Wavetables");
}

juce::File getUserWavetableFolder()
{
    return childOf (torvel::userApplicationDataFolder(), "Quillsound/Nodewharf/Wavetables");
}

juce::String makeLibraryWavetableFileName (const Wavetable& table)
{
    return samplesHash (table.samples) + "-" + legalLibraryName (table.name) + ".wav";
}

juce::File makeLibraryWavetableFile (const juce::File& folder, const Wavetable& table)
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (makeLibraryWavetableFileName (table));
}

juce::String getWavetableDisplayName (const juce::File& file)
{
    const auto name = file.getFileNameWithoutExtension();
    // At least one character must follow the dash, so the shortest accepted name has 34.
    // Upper-case digits are refused, matching what the hash produces.
    if (name.length() > hashDigits + 1 && name[hashDigits] == '-'
        && name.substring (0, hashDigits).containsOnly ("0123456789abcdef"))
        return name.substring (hashDigits + 1);
    return {};
}

juce::Array<juce::File> listLibraryWavetables (const juce::File& folder)
{
    juce::Array<juce::File> files;
    if (folder == juce::File() || ! folder.isDirectory())
        return files;
    // A FIFO, device or socket of a library name is no wavetable: reading it would block or never end.
    for (const auto& file : torvel::listUserFolder (folder, false, "*.wav"))
        if (! file.isHidden() && getWavetableDisplayName (file).isNotEmpty()
            && torvel::regularFileSize (file))
            files.add (file);
    return files;
}

juce::Array<juce::File> listLibraryFolder (const juce::File& folder, const juce::File& legacyFolder)
{
    auto result = listLibraryWavetables (folder);
    if (legacyFolder == juce::File() || legacyFolder == folder)
        return result;

    for (const auto& legacy : listLibraryWavetables (legacyFolder))
    {
        const auto target =
            folder == juce::File() ? juce::File() : folder.getChildFile (legacy.getFileName());
        if (target != juce::File() && result.contains (target))
            continue;
        // An existing target is never overwritten here, even one the listing rejected, such as a
        // hidden file.
        if (target != juce::File() && ! target.exists() && folder.createDirectory().wasOk())
            copyLegacyFile (legacy, target);
        // The copy reports nothing, so the target itself is looked at again; without a regular
        // file there the legacy one is listed.
        result.add (target != juce::File() && torvel::regularFileSize (target) ? target : legacy);
    }
    return result;
}

juce::String importWavetableToLibrary (const juce::File& folder, const Wavetable& table)
{
    const auto target = makeLibraryWavetableFile (folder, table);
    if (target == juce::File() || ! folder.createDirectory().wasOk())
        return "Could not open the imported wavetable library.";
    // The name promises these samples; a damaged or foreign file under it is replaced, not trusted.
    if (target.existsAsFile() && holdsSamples (target, table.samples))
        return {};

    auto error = writeLibraryWavetable (target, table);
    // A write without a message still has to leave a file behind to count as saved.
    if (error.isEmpty() && ! target.existsAsFile())
        error = "Could not save the wavetable WAV.";
    return error;
}
} // namespace nodewharf
