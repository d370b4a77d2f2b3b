/*
 * Lists the Scala folder's tuning files and installs new ones. Installing makes the name legal,
 * checks it, creates the folder, looks for an identical file and only then writes, so a refused
 * name touches nothing on disk. `storedFile` is set only on success; after an error it keeps its
 * earlier value.
 */
#include "editor/model/ScalaFiles.h"

#include "framework/platform/FolderWalk.h"
#include "framework/platform/RegularFile.h"
#include "framework/platform/WholeFileWrite.h"
#include "kit/model/ListOrders.h"

namespace nodewharf::ui
{
namespace
{
const char* const scalaExtension = ".scl";
const char* const notAScalaFile = "Choose a Scala .scl file.";
const char* const copyFailed = "Could not copy the Scala file into the Scala folder";

/** A name for a file directly inside the folder: no separators, and nothing that names a folder. */
juce::String legalChildName (const juce::String& fileName)
{
    // Separators become underscores first, so "a/b.scl" turns into "a_b.scl" rather than a path.
    const auto legal = juce::File::createLegalFileName (fileName.replaceCharacters ("/\\", "__"));
    // These two would name the folder itself or its parent; the caller refuses the empty name.
    return legal == "." || legal == ".." ? juce::String() : legal;
}
} // namespace

std::vector<juce::File> listScalaFiles (const juce::File& folder)
{
    std::vector<juce::File> files;
    for (const auto& file : torvel::listUserFolder (folder, false))
        if (file.hasFileExtension (scalaExtension) && torvel::regularFileSize (file))
            files.push_back (file);
    sortScalaFiles (files);
    return files;
}

juce::String installScalaFile (const juce::File& scalaFolder, const juce::String& fileName,
                               const juce::MemoryBlock& data, juce::File& storedFile)
{
    const auto name = legalChildName (fileName);
    if (name.isEmpty())
        return notAScalaFile;
    auto target = scalaFolder.getChildFile (name);
    if (! target.hasFileExtension (scalaExtension))
        return notAScalaFile;

    // Also succeeds when the folder is already there.
    if (const auto created = scalaFolder.createDirectory(); created.failed())
        return created.getErrorMessage();

    if (target.exists())
    {
        // Read no more than the new file holds: anything larger differs anyway, and the name may be a link to
        // a device or a FIFO.
        juce::MemoryBlock existing;
        // A file that can't be read counts as different, so the new data goes under another name
        // and the old file stays.
        if (torvel::readRegularFile (target, (juce::int64) data.getSize(), existing)
                == torvel::FileRefusal::none
            && existing == data)
        {
            storedFile = target;
            return {};
        }
        const auto base = target.getFileNameWithoutExtension();
        // Tries numbers from 2 until a name is free: with "tune.scl" taken it tries "tune
        // (2).scl", then "tune (3).scl". The extension is written in lower case, even for
        // "tune.SCL".
        for (int number = 2; target.exists(); ++number)
            target = scalaFolder.getChildFile (base + " (" + juce::String (number) + ")" + scalaExtension);
    }

    if (const auto written = torvel::writeWholeFile (target, data.getData(), data.getSize());
        written.failed())
        return juce::String (copyFailed) + ": " + written.getErrorMessage() + ".";
    storedFile = target;
    return {};
}
} // namespace nodewharf::ui
