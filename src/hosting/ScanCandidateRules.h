#pragma once

#include <juce_core/juce_core.h>

namespace nodewharf
{
// Which found files may be probed. The worker refuses the files these rules reject before any of their code
// is loaded; the scan thread and the plug-in list use `isVst3SupportDll` to keep support libraries of VST3
// plug-ins out of their lists. Pure functions of the path and the file's first bytes; any thread.

/** Rejection reasons of `checkScanCandidate`. Written to the log; never change. */
extern const juce::String vst3SupportDllReason;  // "VST3 support DLL"
extern const juce::String windows32BundleReason; // "32-bit Windows bundle"
extern const juce::String windows32BinaryReason; // "32-bit Windows binary"
extern const juce::String linux32BundleReason;   // "32-bit Linux bundle"
extern const juce::String linux32BinaryReason;   // "32-bit Linux binary"
extern const juce::String notRegularFileReason;  // "not a regular file"

/** True for a ".dll" or ".so" (letter case ignored) that lies inside a folder named "VST3" or inside a
    ".vst3" bundle: such a library belongs to a VST3 plug-in and is not a VST2 plug-in. Backslashes count as
    separators. */
bool isVst3SupportDll (const juce::String& path);

/** True when the file is a 32-bit Windows executable image (PE header with a 32-bit optional header). */
bool isPe32Image (const juce::File& file);

/** True when the file is a 32-bit ELF object. */
bool isElf32Image (const juce::File& file);

/** The reason the worker refuses to probe a file, empty when it may be probed: a VST3 support library, a
    ".vst3" bundle that carries only 32-bit binaries (Windows "x86-win" or Linux "i386-linux", and no 64-bit
    folder of either system) or whose library for this system exists as something other than a regular file,
    anything else that exists as other than a regular file (a FIFO, socket, device or folder: opening or
    loading it can block for ever), or a ".dll", ".vst3" or ".so" file that is a 32-bit image. Opens nothing
    but regular files. */
juce::String checkScanCandidate (const juce::String& fileOrIdentifier);
} // namespace nodewharf
