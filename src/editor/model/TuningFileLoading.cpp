#include "editor/model/TuningFileLoading.h"

#include "assets/ScalaTuning.h"
#include "editor/model/ScalaFiles.h"
#include "framework/platform/RegularFile.h"

namespace nodewharf::ui
{
namespace
{
/** Valid UTF-8 as such; anything else one character per byte. */
juce::String textOf (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = (int) bytes.getSize();
    if (juce::CharPointer_UTF8::isValidString (data, size))
        return juce::String::fromUTF8 (data, size);

    juce::String text;
    text.preallocateBytes (bytes.getSize() * 2);
    for (int i = 0; i < size; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (unsigned char) data[i]);
    return text;
}
} // namespace

juce::String prepareTuningFile (const juce::URL& url, bool import, const juce::File& scalaFolder,
                                TuningSettings& settings)
{
    // Only files on this machine: a chooser gives nothing else, and a URL's own text keeps its escapes.
    if (! url.isLocalFile())
        return "Could not read the tuning file.";
    const auto file = url.getLocalFile();
    // A FIFO or a device chosen or listed as a tuning file is refused unopened: reading it could block.
    juce::MemoryBlock bytes;
    if (const auto refusal = torvel::readRegularFile (file, maxTuningFileBytes, bytes);
        refusal != torvel::FileRefusal::none)
        return refusal == torvel::FileRefusal::tooLarge ? "Tuning files must be smaller than 1 MB."
                                                        : "Could not read the tuning file.";
    if (bytes.isEmpty())
        return "The tuning file is empty.";

    auto next = settings;
    const auto text = textOf (bytes);
    const auto name = file.getFileName();
    const auto isScale = name.endsWithIgnoreCase (".scl");
    if (name.endsWithIgnoreCase (".kbm"))
    {
        if (next.sclText.isEmpty())
            return "Load a Scala scale first.";
        next.kbmText = text;
        next.mappingName = name;
    }
    else if (isScale)
    {
        next.sclText = text;
        next.scaleName = name;
        next.kbmText = {};
        next.mappingName = {};
    }
    else
        return "Choose a Scala .scl or .kbm file.";

    next.enabled = true;
    next.mtsEsp = false;

    TuningTable table {};
    fillTwelveTetTable (table);
    if (const auto error = buildTuningTable (next, table); error.isNotEmpty())
        return error;

    if (import && isScale)
    {
        juce::File stored;
        if (const auto error = installScalaFile (scalaFolder, name, bytes, stored); error.isNotEmpty())
            return error;
        next.scaleName = stored.getFileName();
    }

    settings = std::move (next);
    return {};
}
} // namespace nodewharf::ui
