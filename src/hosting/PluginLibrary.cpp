/*
 * Locates, parses and searches the saved list of known plug-ins. Each lookup reads the file afresh
 * into a list of its own, so nothing is kept between calls, and an unreadable file gives the same
 * empty result as a missing match.
 */
#include "hosting/PluginLibrary.h"

#include "framework/xml/BoundedXml.h"
#include "hosting/PluginHostLog.h"

namespace nodewharf
{
juce::File pluginLibraryFile()
{
    const auto folder = pluginHostDataFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile ("plugins.xml");
}

bool readPluginLibraryFile (const juce::File& file, juce::KnownPluginList& list)
{
    // A PLUGIN element as JUCE writes it takes about half a kilobyte.
    static constexpr torvel::XmlBounds bounds {
        32 * 1024 * 1024, 64, 1024, 1024, 64 * 1024 * 1024, 256 * 1024 * 1024,
    };
    auto refusal = torvel::XmlRefusal::none;
    const auto xml = torvel::readBoundedXmlFile (file, bounds, refusal);
    // Tested before the list is touched, so a refused file leaves it unchanged; exactly 8192
    // children still pass.
    if (xml == nullptr || xml->getNumChildElements() > maxPluginLibraryEntries)
        return false;
    list.recreateFromXml (*xml);
    return true;
}

std::optional<juce::PluginDescription> findInPluginLibrary (const juce::PluginDescription& description)
{
    juce::KnownPluginList known;
    if (! readPluginLibraryFile (pluginLibraryFile(), known))
        return std::nullopt;
    std::optional<juce::PluginDescription> found;
    for (const auto& entry : known.getTypes())
    {
        if (entry.pluginFormatName != description.pluginFormatName || entry.uniqueId != description.uniqueId)
            continue;
        if (entry.fileOrIdentifier == description.fileOrIdentifier)
            return entry;
        // The first entry with the right format and id is the fallback, while the loop goes on
        // looking for one with the same file.
        if (! found.has_value())
            found = entry;
    }
    return found;
}
} // namespace nodewharf
