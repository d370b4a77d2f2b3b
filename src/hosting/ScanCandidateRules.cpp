#include "hosting/ScanCandidateRules.h"

#include "framework/platform/RegularFile.h"

#include <limits>

namespace nodewharf
{
const juce::String vst3SupportDllReason ("VST3 support DLL");
const juce::String windows32BundleReason ("32-bit Windows bundle");
const juce::String windows32BinaryReason ("32-bit Windows binary");
const juce::String linux32BundleReason ("32-bit Linux bundle");
const juce::String linux32BinaryReason ("32-bit Linux binary");
const juce::String notRegularFileReason ("not a regular file");

namespace
{
// Binary folders inside a VST3 bundle's "Contents".
const char* const binaryFolders64[] = { "x86_64-win", "arm64-win", "x86_64-linux", "aarch64-linux" };
constexpr const char* windows32Folder = "x86-win";
constexpr const char* linux32Folder = "i386-linux";
#if defined(__aarch64__)
constexpr const char* processorFolder = "aarch64";
#else
constexpr const char* processorFolder = "x86_64";
#endif

constexpr juce::int64 peMinimumSize = 64;
constexpr int peHeaderOffsetPosition = 60;
constexpr int peOptionalMagicOffset = 24;
constexpr int peSizeAfterHeader = 26; // the header must leave room for its optional magic
constexpr int pe32OptionalMagic = 0x10b;

constexpr int elfIdentSize = 16;
constexpr int elfClassPosition = 4;
constexpr int elfClass32 = 1;
// Only a binary's first bytes are read, so a library of any size is looked at.
constexpr auto anySize = std::numeric_limits<juce::int64>::max();

// True for a path that exists as something other than a regular file: a FIFO, socket or device blocks or
// never ends when opened for reading or loaded, and a folder is no library.
bool existsAsOtherThanRegularFile (const juce::File& file)
{
    return file.exists() && ! torvel::regularFileSize (file);
}

juce::String bundleReason (const juce::File& bundle)
{
    const auto contents = bundle.getChildFile ("Contents");
    // The library that the format loads from the bundle on this system.
    const auto library = contents.getChildFile (juce::String (processorFolder) + "-linux")
                             .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    if (existsAsOtherThanRegularFile (library))
        return notRegularFileReason;
    for (const auto* name : binaryFolders64)
        if (contents.getChildFile (name).isDirectory())
            return {};
    if (contents.getChildFile (windows32Folder).isDirectory())
        return windows32BundleReason;
    if (contents.getChildFile (linux32Folder).isDirectory())
        return linux32BundleReason;
    return {};
}
} // namespace

bool isVst3SupportDll (const juce::String& path)
{
    const auto normalised = path.replaceCharacter ('\\', '/');
    if (! normalised.endsWithIgnoreCase (".dll") && ! normalised.endsWithIgnoreCase (".so"))
        return false;

    auto segments = juce::StringArray::fromTokens (normalised, "/", {});
    segments.remove (segments.size() - 1);
    for (const auto& segment : segments)
        if (segment.equalsIgnoreCase ("VST3") || segment.endsWithIgnoreCase (".vst3"))
            return true;
    return false;
}

bool isPe32Image (const juce::File& file)
{
    auto refusal = torvel::FileRefusal::none;
    const auto stream = torvel::openRegularFile (file, anySize, refusal);
    if (stream == nullptr || stream->getTotalLength() < peMinimumSize)
        return false;
    auto& input = *stream;
    const auto size = input.getTotalLength();

    char mz[2] {};
    if (input.read (mz, 2) != 2 || mz[0] != 'M' || mz[1] != 'Z')
        return false;

    input.setPosition (peHeaderOffsetPosition);
    const auto headerOffset = (juce::int64) (juce::uint32) input.readInt();
    if (headerOffset < peMinimumSize || headerOffset > size - peSizeAfterHeader)
        return false;

    input.setPosition (headerOffset);
    char signature[4] {};
    if (input.read (signature, 4) != 4 || signature[0] != 'P' || signature[1] != 'E' || signature[2] != 0
        || signature[3] != 0)
        return false;

    input.setPosition (headerOffset + peOptionalMagicOffset);
    return (input.readShort() & 0xffff) == pe32OptionalMagic;
}

bool isElf32Image (const juce::File& file)
{
    auto refusal = torvel::FileRefusal::none;
    const auto input = torvel::openRegularFile (file, anySize, refusal);
    unsigned char ident[elfIdentSize] {};
    if (input == nullptr || input->read (ident, elfIdentSize) != elfIdentSize)
        return false;
    return ident[0] == 0x7f && ident[1] == 'E' && ident[2] == 'L' && ident[3] == 'F'
           && ident[elfClassPosition] == elfClass32;
}

juce::String checkScanCandidate (const juce::String& fileOrIdentifier)
{
    if (isVst3SupportDll (fileOrIdentifier))
        return vst3SupportDllReason;

    const auto file = juce::File::createFileWithoutCheckingPath (fileOrIdentifier);
    if (file.isDirectory() && file.hasFileExtension ("vst3"))
        return bundleReason (file);
    // Nothing below opens a file, nor does a probe load one, unless it is a regular file.
    if (existsAsOtherThanRegularFile (file))
        return notRegularFileReason;

    if ((file.hasFileExtension ("dll") || file.hasFileExtension ("vst3")) && isPe32Image (file))
        return windows32BinaryReason;
    if (file.hasFileExtension ("so") && isElf32Image (file))
        return linux32BinaryReason;
    return {};
}
} // namespace nodewharf
