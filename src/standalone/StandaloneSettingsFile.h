#pragma once

#include "framework/xml/BoundedXml.h"

#include <juce_data_structures/juce_data_structures.h>

namespace nodewharf
{
// The standalone program's settings file is read by JUCE's settings class, which parses it unchecked (and
// first tries it as a compressed binary file); these keep what it reads within bounds.

/** Largest settings file that is read: it holds the processor state, a patch text of at most
    `maxPatchTextBytes` in Base64. */
constexpr juce::int64 maxStandaloneSettingsBytes = 384 * 1024 * 1024;

/** Message thread, before JUCE's settings class reads `file`. What stands there is kept aside as "*.unreadable"
    (`torvel::keepUnreadableFileAside`) unless it is a settings file this program could have written: a
    regular file of at most `maxStandaloneSettingsBytes` holding XML within the bounds of a settings file
    (64 levels, 1024 names), whose values that look like XML are within the bounds of `readXmlSetting`. So a
    FIFO, a device, a compressed file or a text nested past the parser's stack gives the defaults instead of
    blocking or crashing the start, or the save at its end. A missing file or a folder is left alone. */
void keepUnreadableSettingsFileAside (const juce::File& file);

/** Message thread. Writes `settings` to its file as JUCE's settings class lays it out (each value as the "val"
    attribute of a "VALUE" element), whole or not at all (`torvel::writeWholeFile`), and marks it saved when
    that worked. JUCE's own save checks none of its writes: the program never lets it save. */
juce::Result saveStandaloneSettingsFile (juce::PropertiesFile& settings);

/** Any thread. The value of `key` as an XML element read within the bounds of a settings value (1 MiB, 64
    levels, 1024 names), or null when it is absent or refused. JUCE's `getXmlValue` parses it unchecked. */
torvel::XmlTree readXmlSetting (const juce::PropertySet& settings, const juce::String& key);
} // namespace nodewharf
