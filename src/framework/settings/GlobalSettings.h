#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace torvel
{
/** The framework's store for what lives outside a host's project: the maker's folder tree and two XML
    settings files, this product's ("Nodewharf.qss") and the one shared by all of the maker's products
    ("Quillsound.qss"). It knows no keys: callers pass a key and a default.

    Each instance keeps its own copy of both files, loaded at first use and replaced only by a reload or a
    save. A save never writes that copy back blindly: under a lock shared by every process of the user, it
    re-reads the file, applies the keys this instance set since its last load, and replaces the file. So
    writers in several instances or processes never lose each other's keys; the one that saves last wins only
    for a key that both set.

    Folders on Linux: the base folder is the maker's folder in the shared documents folder, the settings files
    live in the maker's folder of the user's configuration folder (see SpecialFolders.h). When either root is
    unknown its look-ups return an empty File, nothing is created, reads give defaults and saves fail.

    One instance is not thread-safe: use it from one thread (the message thread for every writer of this
    system). Look-ups create missing folders as a side effect. */
class GlobalSettings
{
public:
    /** Leaves both files unloaded. */
    GlobalSettings();
    ~GlobalSettings();

    GlobalSettings (const GlobalSettings&) = delete;
    GlobalSettings& operator= (const GlobalSettings&) = delete;

    /** The product's name as files use it ("Nodewharf"), the same in both editions. */
    const juce::String& getProductName() const noexcept { return productName; }

    /** The maker's base folder, shared by both editions; created when missing. */
    juce::File getBaseFolder() const;
    /** The folder of the settings files; created when missing. */
    juce::File getSettingsFolder() const;
    /** base/Temp, for files that may be deleted at any time; created when missing. */
    juce::File getTempFolder() const;
    /** Temp/News, for the notification cache; created when missing. */
    juce::File getNewsFolder() const;
    /** Full path of this product's settings file, the same in both editions (creates its folder). */
    juce::String getSettingsFile() const;
    /** Full path of the settings file shared by all of the maker's products (creates its folder). */
    juce::String getMakerSettingsFile() const;
    /** Full path of the notification cache file (creates its folder). */
    juce::String getNotificationFile() const;
    /** The presets root of one edition: base + "/Presets/" + `editionProductName`, a plain folder name
        ("Nodewharf" or "NodewharfFX": edition code passes `nodewharf::editionProductName`). Created when
        missing. */
    juce::File getPresetsFolder (const juce::String& editionProductName) const;

    /** Re-reads the product file from disk, dropping keys set but not yet saved. Never null. */
    juce::XmlElement* reload();
    /** The key's value as an int, or `defaultValue` when absent. Loads the file only at first use. */
    int getInt (const juce::String& key, int defaultValue);
    /** True when the value's first non-blank character is 1, t, T, y or Y; `defaultValue` when absent. */
    bool getBool (const juce::String& key, bool defaultValue);
    /** The key's value as a double, or `defaultValue` when absent. */
    double getDouble (const juce::String& key, double defaultValue);
    /** The key's text, or `defaultValue` when absent. */
    juce::String getString (const juce::String& key, const juce::String& defaultValue);
    /** Sets the key to the decimal text of `value`; saves when `saveNow`. */
    void setInt (const juce::String& key, int value, bool saveNow);
    /** Sets the key to JUCE's text of a double ("1.0", "0.25", "1.0e6"); saves when `saveNow`. */
    void setDouble (const juce::String& key, double value, bool saveNow);
    /** Sets the key to `value` and saves. */
    void setString (const juce::String& key, const juce::String& value);
    /** Merges the keys set since the last load into the file on disk (see the class comment); afterwards
        this instance holds what was written. A file that could not be read (not XML, past the bounds of a
        settings file, or no regular file: a FIFO, a device) is first renamed aside with the suffix
        ".unreadable" (and left as it is when that fails). Returns false when the file could not be written;
        the keys then stay pending. */
    bool save();

    /** Re-reads the maker-wide file from disk, dropping keys set but not yet saved. Never null. */
    juce::XmlElement* reloadMakerSettings();
    /** A maker-wide key as a bool (the rule of `getBool`), false when absent. */
    bool getMakerBool (const juce::String& key);
    /** Sets a maker-wide key to the decimal text of `value`, without saving. */
    void setMakerInt (const juce::String& key, int value);
    /** Merges the maker-wide keys set since the last load into that file, as `save` does. */
    void saveMakerSettings();

private:
    // One settings file: the loaded element and the keys set on it since it was loaded.
    struct Document
    {
        std::unique_ptr<juce::XmlElement> element;
        juce::XmlElement changes { "CHANGES" };
    };

    juce::XmlElement& product();
    juce::XmlElement& maker();
    void setProductAttribute (const juce::String& key, const juce::String& text);

    juce::String productName;
    juce::String makerName;
    Document productSettings;
    Document makerSettings;
};
} // namespace torvel
