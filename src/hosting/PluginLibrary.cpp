#include "hosting/PluginLibrary.h"

#include "hosting/PluginHostLog.h"

namespace nodewharf
{
juce::File pluginLibraryFile()
{
    const auto folder = pluginHostDataFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile ("plugins.xml");
}

std::optional<juce::PluginDescription> findInPluginLibrary (const juce::PluginDescription& description)
{
    const auto file = pluginLibraryFile();
    if (! file.existsAsFile())
        return std::nullopt;
    const auto xml = juce::XmlDocument::parse (file);
    if (xml == nullptr)
        return std::nullopt;

    juce::KnownPluginList known;
    known.recreateFromXml (*xml);
    std::optional<juce::PluginDescription> found;
    for (const auto& entry : known.getTypes())
    {
        if (entry.pluginFormatName != description.pluginFormatName || entry.uniqueId != description.uniqueId)
            continue;
        if (entry.fileOrIdentifier == description.fileOrIdentifier)
            return entry;
        if (! found.has_value())
            found = entry;
    }
    return found;
}
} // namespace nodewharf
