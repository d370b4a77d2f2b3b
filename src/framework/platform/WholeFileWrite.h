#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace torvel
{
/** Any thread; touches the disk. Makes `target` hold exactly what `write` puts into the stream, or leaves it
    as it was. The bytes go into a new file beside the target (unnamed while it is written, where the file
    system has unnamed files), every write is checked and the file synced, and only then is it renamed over
    the target; on any failure the temporary file is removed and the old file is untouched. A target that is a
    link to a regular file is written where the link points; any other link, a FIFO or a socket is replaced,
    never opened; a folder or a device is refused. A new file gets the permissions a new file gets; a
    replaced one keeps its own.

    `write` answers false to give up, which fails the write with "it could not be put into words". The
    result's message is the system's reason, as a phrase to follow a colon ("No space left on device"). */
juce::Result writeWholeFile (const juce::File& target,
                             const std::function<bool (juce::OutputStream&)>& write);

/** Any thread; touches the disk. `writeWholeFile` of `size` bytes from `data`. */
juce::Result writeWholeFile (const juce::File& target, const void* data, size_t size);

/** Any thread; touches the disk. `writeWholeFile` of the XML text of `element` in `format`. */
juce::Result writeWholeFile (const juce::File& target, const juce::XmlElement& element,
                             const juce::XmlElement::TextFormat& format);

/** True for the name of a temporary file of a write that never ended: the checked write's own, and those
    that JUCE's temporary files left before it beside a target whose name matches one of `juceTemporaryTargets`
    (wildcards: "Nodewharf.settings", "*.qsp"), named after the target with "_temp" and eight hexadecimal
    digits before its extension. */
bool isLeftoverTemporaryName (const juce::String& fileName, const juce::StringArray& juceTemporaryTargets);

/** Any thread; touches the disk, so never the message thread. Removes, in `folder` and the folders inside
    it down to `depth` levels below it (links to folders are not entered), the temporary files that a killed
    write left (`isLeftoverTemporaryName`): the checked write's own that no running write holds, and JUCE's
    that nothing changed for some minutes. Gives the number removed. */
int removeLeftoverTemporaries (const juce::File& folder, int depth,
                               const juce::StringArray& juceTemporaryTargets);
} // namespace torvel
