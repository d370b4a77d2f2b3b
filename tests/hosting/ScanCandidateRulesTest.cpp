/*
 * Holds the rules for scan candidates to tables of paths and small files built on the spot. The
 * path check gets plain strings whose files need not exist, the header check reads hand-made
 * Windows images, and checkScanCandidate is compared with the reason it returns, which is empty
 * for a candidate that passes. peImage makes the bytes and writeFile stores them and hands back
 * the file, so a table row creates its own input while the table is being filled. The temporary
 * folder must therefore be declared before the table and outlive the loop over it.
 */
#include "hosting/ScanCandidateRules.h"
#include "hosting/support/ScanTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
/** A file with the DOS stub's "MZ", the header offset at 60 and, at that offset, the signature and the
    optional-header magic (24 bytes after it). `size` is at least 64. */
juce::MemoryBlock peImage (int optionalMagic, int headerOffset = 64, int size = 90,
                           const char* signature = "PE\0\0")
{
    // The zeroed block is large enough for both magic bytes even when `size` is smaller, and is
    // cut to `size` only at the end. With offset 66 and size 91 it starts as 92 bytes, the magic
    // goes to 90 and 91, and the cut then takes away its high byte.
    juce::MemoryBlock image ((size_t) juce::jmax (size, headerOffset + 26), true);
    auto* bytes = static_cast<char*> (image.getData());
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // The offset field is four bytes, little-endian. Only its low byte is written and the zero
    // fill supplies the others, so `headerOffset` must stay below 256.
    bytes[60] = (char) headerOffset;
    std::memcpy (bytes + headerOffset, signature, 4);
    // The magic is stored low byte first: 0x10b becomes 0x0b, then 0x01.
    bytes[headerOffset + 24] = (char) (optionalMagic & 0xff);
    bytes[headerOffset + 25] = (char) (optionalMagic >> 8);
    image.setSize ((size_t) size);
    return image;
}

// Replaces what the file held before, so one name can serve a whole table in turn.
juce::File writeFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}
} // namespace

TEST (ScanCandidateRules, Vst3SupportLibraries)
{
    struct Case
    {
        const char* path;
        bool support;
    };
    // Both kinds of slash and any letter case count. What matters is a library below a folder
    // named vst3 or ending in .vst3: "vst3x" is neither, and the bundle itself is no support
    // library.
    const Case cases[] = {
        { "C:\\Program Files\\Common Files\\VST3\\Synth.vst3\\Contents\\x86_64-win\\helper.dll", true },
        { "/home/me/plugins/vst3/any/depth/lib.DLL", true },
        { "/usr/lib/vst3/Synth.vst3/Contents/x86_64-linux/Synth.so", true },
        { "/opt/Stuff.VST3/Contents/aarch64-linux/Stuff.so", true },
        { "/usr/lib/vst/Synth.so", false },
        { "C:\\VstPlugins\\Synth.dll", false },
        { "/usr/lib/vst3/Synth.vst3", false },
        { "/usr/lib/vst3x/Synth.so", false },
        { "/plugins/Synth.vst3", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isVst3SupportDll (c.path), c.support) << c.path;
}

TEST (ScanCandidateRules, WindowsImageHeaders)
{
    TemporaryFolder folder;
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool pe32;
    };
    // Valid apart from its first byte, so nothing else in it can be the reason for a refusal.
    auto noMz = peImage (0x10b);
    static_cast<char*> (noMz.getData())[0] = 'N';
    // The last byte needed is the magic's second, at offset + 25: 66 + 26 = 92 bytes are enough
    // and 91 are not. An offset of 20 is refused although a complete header lies there.
    const Case cases[] = {
        { "a 32-bit image", peImage (0x10b), true },
        { "a 64-bit image", peImage (0x20b), false },
        { "the header 26 bytes before the end", peImage (0x10b, 66, 92), true },
        { "the header 25 bytes before the end", peImage (0x10b, 66, 91), false },
        { "the header inside the first 64 bytes", peImage (0x10b, 20, 64), false },
        { "shorter than 64 bytes", peImage (0x10b, 20, 63), false },
        { "no MZ", noMz, false },
        { "no PE signature", peImage (0x10b, 64, 90, "PX\0\0"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isPe32Image (writeFile (folder / "image.dll", c.bytes)), c.pe32) << c.what;
    EXPECT_FALSE (isPe32Image (folder / "missing.dll"));
}

TEST (ScanCandidateRules, CandidateChecks)
{
    TemporaryFolder folder;
    // The literal is split after \x7f because the E of "ELF" would otherwise be read as another
    // hex digit. The fifth byte gives the class, 1 for 32-bit and 2 for 64-bit, and the length is
    // passed because the data contains zeros.
    const juce::MemoryBlock elf32 ("\x7f"
                                   "ELF\x01\x01\x01\0\0\0\0\0\0\0\0\0",
                                   16);
    const juce::MemoryBlock elf64 ("\x7f"
                                   "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                                   16);
    // Makes only the binary folders, with no library in them. An empty list creates nothing, so
    // that path does not exist on disk.
    const auto bundle = [&] (const char* name, std::initializer_list<const char*> binaryFolders)
    {
        const auto root = folder / name;
        for (auto* binaryFolder : binaryFolders)
            root.getChildFile ("Contents").getChildFile (binaryFolder).createDirectory();
        return root.getFullPathName();
    };
    // Opening a FIFO for reading waits for a writer that never comes; loading one waits the same.
    const auto fifo = [&] (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        return file.getFullPathName();
    };
    const auto folderNamed = [&] (const char* name)
    {
        (folder / name).createDirectory();
        return (folder / name).getFullPathName();
    };
    // The folder is a 64-bit one, so the bundle cannot be refused for its architecture and the
    // FIFO inside has to be what is noticed.
    const auto bundleWithFifo = bundle ("Fifo.vst3", { "x86_64-linux" });
    fifo (juce::File (bundleWithFifo).getChildFile ("Contents/x86_64-linux/Fifo.so"));

    struct Case
    {
        const char* what;
        juce::String file;
        juce::String reason;
    };
    // A 32-bit folder leads to a refusal only when no other architecture stands beside it. The
    // bytes of a library are judged by its extension as well: the same 32-bit ELF is refused as
    // old.so and passes as old.bin.
    const Case cases[] = {
        { "a support library", "/usr/lib/vst3/A.vst3/Contents/x86_64-linux/A.so", vst3SupportDllReason },
        { "a 32-bit Windows bundle", bundle ("W32.vst3", { "x86-win" }), windows32BundleReason },
        { "the same with arm64", bundle ("Arm.vst3", { "x86-win", "arm64-win" }), {} },
        { "a 32-bit Linux bundle", bundle ("L32.vst3", { "i386-linux" }), linux32BundleReason },
        { "a 64-bit Linux bundle", bundle ("L64.vst3", { "i386-linux", "x86_64-linux" }), {} },
        { "Windows 32 and Linux 64", bundle ("Mixed.vst3", { "x86-win", "x86_64-linux" }), {} },
        { "an empty bundle", bundle ("Empty.vst3", {}), {} },
        { "a 32-bit Windows library", writeFile (folder / "old.dll", peImage (0x10b)).getFullPathName(),
          windows32BinaryReason },
        { "a 64-bit Windows library", writeFile (folder / "new.DLL", peImage (0x20b)).getFullPathName(), {} },
        { "a 32-bit Linux library", writeFile (folder / "old.so", elf32).getFullPathName(),
          linux32BinaryReason },
        { "a 64-bit Linux library", writeFile (folder / "new.so", elf64).getFullPathName(), {} },
        { "a 32-bit ELF named otherwise", writeFile (folder / "old.bin", elf32).getFullPathName(), {} },
        { "a missing file", (folder / "missing.so").getFullPathName(), {} },
        { "a FIFO named as a library", fifo (folder / "pipe.so"), notRegularFileReason },
        { "a FIFO named as a Windows library", fifo (folder / "pipe.dll"), notRegularFileReason },
        { "a folder named as a library", folderNamed ("folder.so"), notRegularFileReason },
        { "a bundle whose library is a FIFO", bundleWithFifo, notRegularFileReason },
    };
    for (const auto& c : cases)
        EXPECT_EQ (checkScanCandidate (c.file), c.reason) << c.what;
}
