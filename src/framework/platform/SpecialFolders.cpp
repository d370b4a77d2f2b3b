#include "framework/platform/SpecialFolders.h"

namespace torvel
{
namespace
{
juce::File absoluteFolderFromVariable (const char* name)
{
    // Only a path from the root: juce::File would expand a leading "~" through HOME (into itself when HOME
    // is "~"), and the desktop's rules count such a value as relative.
    const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
    return value.startsWithChar ('/') ? juce::File (value) : juce::File();
}

// The XDG rule: the override, else the XDG variable, else the given folder under the home folder.
juce::File xdgFolder (const char* overrideVariable, const char* xdgVariable, const char* underHome)
{
    if (auto overridden = absoluteFolderFromVariable (overrideVariable); overridden != juce::File())
        return overridden;
    if (auto xdg = absoluteFolderFromVariable (xdgVariable); xdg != juce::File())
        return xdg;
    if (auto home = absoluteFolderFromVariable ("HOME"); home != juce::File())
        return home.getChildFile (underHome);
    return {};
}
} // namespace

juce::File userApplicationDataFolder()
{
    return xdgFolder (userDataFolderVariable, "XDG_DATA_HOME", ".local/share");
}

juce::File sharedDocumentsFolder()
{
    if (auto overridden = absoluteFolderFromVariable (sharedDataFolderVariable); overridden != juce::File())
        return overridden;
    return userApplicationDataFolder();
}

juce::File userConfigurationFolder()
{
    return xdgFolder (userConfigFolderVariable, "XDG_CONFIG_HOME", ".config");
}
} // namespace torvel
