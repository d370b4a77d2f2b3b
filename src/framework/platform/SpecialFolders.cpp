#include "framework/platform/SpecialFolders.h"

namespace torvel
{
namespace
{
juce::File absoluteFolderFromVariable (const char* name)
{
    const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
    return juce::File::isAbsolutePath (value) ? juce::File (value) : juce::File();
}
} // namespace

juce::File userApplicationDataFolder()
{
    if (auto overridden = absoluteFolderFromVariable (userDataFolderVariable); overridden != juce::File())
        return overridden;
    if (auto xdg = absoluteFolderFromVariable ("XDG_DATA_HOME"); xdg != juce::File())
        return xdg;
    if (auto home = absoluteFolderFromVariable ("HOME"); home != juce::File())
        return home.getChildFile (".local/share");
    return {};
}

juce::File sharedDocumentsFolder()
{
    if (auto overridden = absoluteFolderFromVariable (sharedDataFolderVariable); overridden != juce::File())
        return overridden;
    return userApplicationDataFolder();
}
} // namespace torvel
