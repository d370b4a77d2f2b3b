#include "standalone/StandaloneSettingsFile.h"

#include "framework/platform/WholeFileWrite.h"
#include "framework/settings/UnreadableFiles.h"

namespace nodewharf
{
namespace
{
// JUCE's settings class stores each value as the "val" attribute of a "VALUE" element, or as its child
// element when the value is XML. Stored in the settings file; never change.
constexpr const char* valueAttribute = "val";
constexpr const char* settingsRootTag = "PROPERTIES";

// A value that is XML: the audio device set-up, about a kilobyte.
constexpr torvel::XmlBounds valueBounds {
    1024 * 1024, 64, 1024, 1024, 16 * 1024 * 1024, 16 * 1024 * 1024,
};

// JUCE's settings class parses every value that looks like XML, when its file is read and each time it is
// saved, with its unchecked parser.
bool valuesAreBounded (const juce::XmlElement& root)
{
    for (const auto* value : root.getChildIterator())
        if (const auto text = value->getStringAttribute (valueAttribute);
            text.trimStart().startsWithChar ('<'))
        {
            auto refusal = torvel::XmlRefusal::none;
            if (torvel::parseBoundedXml (text, valueBounds, refusal) == nullptr)
                return false;
        }
    return true;
}
} // namespace

void keepUnreadableSettingsFileAside (const juce::File& file)
{
    // A few values, one of them the state: a handful of nodes, however long the text.
    static constexpr torvel::XmlBounds bounds {
        maxStandaloneSettingsBytes, 64, 1024, 1024, 16 * 1024 * 1024, 64 * 1024 * 1024,
    };
    if (! file.exists() || file.isDirectory())
        return;
    auto refusal = torvel::XmlRefusal::none;
    const auto root = torvel::readBoundedXmlFile (file, bounds, refusal);
    if (root == nullptr || ! valuesAreBounded (*root))
        torvel::keepUnreadableFileAside (file);
}

juce::Result saveStandaloneSettingsFile (juce::PropertiesFile& settings)
{
    // Under the settings' lock throughout, so that no change made meanwhile is marked saved.
    const juce::ScopedLock sl (settings.getLock());
    const auto file = settings.getFile();
    if (file == juce::File())
        return juce::Result::fail ("the settings file has no name");
    file.getParentDirectory().createDirectory();
    const auto written = torvel::writeWholeFile (file, *settings.createXml (settingsRootTag), {});
    if (written.wasOk())
        settings.setNeedsToBeSaved (false);
    return written;
}

torvel::XmlTree readXmlSetting (const juce::PropertySet& settings, const juce::String& key)
{
    auto refusal = torvel::XmlRefusal::none;
    return torvel::parseBoundedXml (settings.getValue (key), valueBounds, refusal);
}
} // namespace nodewharf
