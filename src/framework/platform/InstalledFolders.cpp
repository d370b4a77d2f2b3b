/*
 * Finds an edition's factory bank by testing folders on disk: the environment override alone when
 * it is set, otherwise two places around the binary that contains this code. A bank counts only
 * when its folder exists, and callers recognise a failed lookup by the empty File.
 */
#include "framework/platform/InstalledFolders.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>

namespace torvel
{
namespace
{
juce::File folderOrNone (const juce::File& folder)
{
    return folder.isDirectory() ? folder : juce::File();
}
} // namespace

juce::File runningModuleFile()
{
    // The address of this very function makes the loader name the module it was linked into, which
    // for a plug-in is its library and not the host.
    Dl_info info {};
    if (::dladdr (reinterpret_cast<void*> (&runningModuleFile), &info) == 0)
        return {};

    const juce::String name (juce::CharPointer_UTF8 (info.dli_fname != nullptr ? info.dli_fname : ""));
    if (! juce::File::isAbsolutePath (name))
        return juce::File::getSpecialLocation (juce::File::hostApplicationPath);

    // A module loaded through a symbolic link keeps what it carries beside the real file.
    char resolved[PATH_MAX];
    if (::realpath (name.toRawUTF8(), resolved) != nullptr)
        return juce::File (juce::CharPointer_UTF8 (resolved));
    return juce::File (name);
}

juce::File factoryPresetsFolderBeside (const juce::File& moduleFile, const juce::String& editionProductName)
{
    // With an empty edition name the folder of all banks would pass for one bank.
    if (moduleFile == juce::File() || editionProductName.isEmpty())
        return {};

    const auto folder = moduleFile.getParentDirectory();
    // For `/p/X.vst3/Contents/arch/X.so` this tries `Contents/arch` first, then
    // `Contents/Resources`.
    for (const auto& candidate :
         { folder.getChildFile (factoryPresetsFolderName),
           folder.getSiblingFile ("Resources").getChildFile (factoryPresetsFolderName) })
        if (auto bank = folderOrNone (candidate.getChildFile (editionProductName)); bank != juce::File())
            return bank;
    return {};
}

juce::File factoryPresetsFolder (const juce::String& editionProductName)
{
    // An override that is set but not absolute finds nothing: a relative path would depend on the working folder.
    if (const auto* overridden = std::getenv (factoryPresetsFolderVariable); overridden != nullptr)
    {
        const auto path = juce::String (juce::CharPointer_UTF8 (overridden));
        return path.startsWithChar ('/') && editionProductName.isNotEmpty()
                   ? folderOrNone (juce::File (path).getChildFile (editionProductName))
                   : juce::File();
    }
    return factoryPresetsFolderBeside (runningModuleFile(), editionProductName);
}
} // namespace torvel
