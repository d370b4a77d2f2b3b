#include "framework/settings/GlobalSettings.h"

#include "framework/platform/ResolveFolder.h"
#include "framework/platform/SpecialFolders.h"
#include "framework/platform/WholeFileWrite.h"
#include "framework/settings/SettingsFileLock.h"
#include "framework/settings/SortXmlAttributes.h"
#include "framework/settings/UnreadableFiles.h"
#include "framework/xml/BoundedXml.h"

namespace torvel
{
namespace
{
// The names of the product and the maker as they are spelled; file and element names drop the spaces.
constexpr const char* productDisplayName = "Nodewharf";
constexpr const char* makerDisplayName = "Quillsound";

// Stored on disk by every product of the maker; never change.
constexpr const char* makerSettingsFileName = "Quillsound.qss";
constexpr const char* makerSettingsRootName = "QUILLSOUND_GLOBAL_SETTINGS";
constexpr const char* settingsFileExtension = ".qss";
constexpr const char* productRootSuffix = "_GLOBAL_SETTINGS";

// A child of a folder that may be unknown: juce::File would turn an empty parent into the root.
juce::File childOf (const juce::File& folder, const juce::String& name)
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}

// Settings files hold a few dozen keys; a file far past these bounds is no settings file of ours and is
// treated as unreadable rather than handed to the parser.
const XmlBounds settingsBounds {
    1024 * 1024, 64, 1024, 1024, 16 * 1024 * 1024, 64 * 1024 * 1024,
};

struct LoadedFile
{
    std::unique_ptr<juce::XmlElement> element;
    bool unreadable = false; // something is there that is not a settings file: set it aside before a save
};

LoadedFile loadSettingsFile (const juce::String& path, const juce::String& rootName)
{
    LoadedFile loaded;

    if (path.isNotEmpty())
    {
        const juce::File file (path);

        if (! file.exists())
            file.create(); // an existing folder of that name is left alone

        auto refusal = XmlRefusal::none;
        if (const auto parsed = readBoundedXmlFile (file, settingsBounds, refusal))
            loaded.element = sortXmlAttributes (*parsed);
        else if (refusal == XmlRefusal::notOpened)
            loaded.unreadable = file.exists() && ! file.isDirectory(); // a FIFO, a device, a socket
        else
            loaded.unreadable = file.getSize() > 0;
    }

    if (loaded.element == nullptr)
        loaded.element = std::make_unique<juce::XmlElement> (rootName);

    return loaded;
}

// Read, merge and replace under the lock, so that keys another instance saved meanwhile survive.
bool mergeAndSave (const juce::String& path, const juce::String& rootName,
                   std::unique_ptr<juce::XmlElement>& element, juce::XmlElement& changes)
{
    if (path.isEmpty())
        return false;

    const juce::File file (path);
    const SettingsFileLock lock (file);

    auto current = loadSettingsFile (path, rootName);

    if (current.unreadable && ! keepUnreadableFileAside (file))
        return false;

    for (int i = 0; i < changes.getNumAttributes(); ++i)
        current.element->setAttribute (changes.getAttributeName (i), changes.getAttributeValue (i));

    const auto written = writeWholeFile (file, *current.element, {}).wasOk();
    element = std::move (current.element);

    if (written)
        changes.removeAllAttributes();

    return written;
}
} // namespace

GlobalSettings::GlobalSettings()
    : productName (juce::String (productDisplayName).removeCharacters (" "))
    , makerName (juce::String (makerDisplayName).removeCharacters (" "))
{
}

GlobalSettings::~GlobalSettings() = default;

juce::File GlobalSettings::getBaseFolder() const
{
    return resolveFolder (childOf (sharedDocumentsFolder(), makerName));
}

juce::File GlobalSettings::getSettingsFolder() const
{
    return resolveFolder (childOf (userConfigurationFolder(), makerName));
}

juce::File GlobalSettings::getTempFolder() const
{
    return resolveFolder (childOf (getBaseFolder(), "Temp"));
}

juce::File GlobalSettings::getNewsFolder() const
{
    return resolveFolder (childOf (getTempFolder(), "News"));
}

juce::String GlobalSettings::getSettingsFile() const
{
    return childOf (getSettingsFolder(), productName + settingsFileExtension).getFullPathName();
}

juce::String GlobalSettings::getMakerSettingsFile() const
{
    return childOf (getSettingsFolder(), makerSettingsFileName).getFullPathName();
}

juce::String GlobalSettings::getNotificationFile() const
{
    return childOf (getNewsFolder(), productName + ".qsn").getFullPathName();
}

juce::File GlobalSettings::getPresetsFolder (const juce::String& editionProductName) const
{
    const auto base = getBaseFolder();

    if (base == juce::File())
        return {};

    return resolveFolder (juce::File (base.getFullPathName() + "/Presets/" + editionProductName));
}

juce::XmlElement* GlobalSettings::reload()
{
    productSettings.element = loadSettingsFile (getSettingsFile(), productName + productRootSuffix).element;
    productSettings.changes.removeAllAttributes();
    return productSettings.element.get();
}

juce::XmlElement& GlobalSettings::product()
{
    if (productSettings.element == nullptr)
        reload();

    return *productSettings.element;
}

int GlobalSettings::getInt (const juce::String& key, int defaultValue)
{
    return product().getIntAttribute (key, defaultValue);
}

bool GlobalSettings::getBool (const juce::String& key, bool defaultValue)
{
    return product().getBoolAttribute (key, defaultValue);
}

double GlobalSettings::getDouble (const juce::String& key, double defaultValue)
{
    return product().getDoubleAttribute (key, defaultValue);
}

juce::String GlobalSettings::getString (const juce::String& key, const juce::String& defaultValue)
{
    return product().getStringAttribute (key, defaultValue);
}

void GlobalSettings::setProductAttribute (const juce::String& key, const juce::String& text)
{
    product().setAttribute (key, text);
    productSettings.changes.setAttribute (key, text);
}

void GlobalSettings::setInt (const juce::String& key, int value, bool saveNow)
{
    setProductAttribute (key, juce::String (value));

    if (saveNow)
        save();
}

void GlobalSettings::setDouble (const juce::String& key, double value, bool saveNow)
{
    // The element's own double setter gives the text JUCE writes for a double; copy that text.
    product().setAttribute (key, value);
    setProductAttribute (key, product().getStringAttribute (key));

    if (saveNow)
        save();
}

void GlobalSettings::setString (const juce::String& key, const juce::String& value)
{
    setProductAttribute (key, value);
    save();
}

bool GlobalSettings::save()
{
    return mergeAndSave (getSettingsFile(), productName + productRootSuffix, productSettings.element,
                         productSettings.changes);
}

juce::XmlElement* GlobalSettings::reloadMakerSettings()
{
    makerSettings.element = loadSettingsFile (getMakerSettingsFile(), makerSettingsRootName).element;
    makerSettings.changes.removeAllAttributes();
    return makerSettings.element.get();
}

juce::XmlElement& GlobalSettings::maker()
{
    if (makerSettings.element == nullptr)
        reloadMakerSettings();

    return *makerSettings.element;
}

bool GlobalSettings::getMakerBool (const juce::String& key)
{
    return maker().getBoolAttribute (key, false);
}

void GlobalSettings::setMakerInt (const juce::String& key, int value)
{
    maker().setAttribute (key, value);
    makerSettings.changes.setAttribute (key, value);
}

void GlobalSettings::saveMakerSettings()
{
    mergeAndSave (getMakerSettingsFile(), makerSettingsRootName, makerSettings.element,
                  makerSettings.changes);
}
} // namespace torvel
