/*
 * Finds the photo of a preset bank's folder and saves a newly chosen one. lookUp sorts the
 * folder's image files, returns the first that decodes and keeps good and failed results in
 * entries, from which dropFolder removes those of one folder. storeBankPhoto writes into the
 * bank's folder without touching the cache, so lookUp notices the new file by its time and size.
 * Both read through readRegularFile under the same byte limit and shrink the picture with
 * limitBankPhotoSize.
 */
#include "presets/BankPhotos.h"

#include "framework/platform/FolderWalk.h"
#include "framework/platform/RegularFile.h"
#include "framework/platform/WholeFileWrite.h"
#include "kit/model/ListOrders.h"
#include "presets/PresetArchives.h"

namespace torvel
{
namespace
{
// The extension has to be one that isPhotoCandidate accepts, or lookUp would not find the stored
// photo.
const char* const bankPhotoName = "bank.png";

bool isPhotoCandidate (const juce::File& file)
{
    return file.hasFileExtension ("png;jpg;jpeg");
}
} // namespace

juce::Image limitBankPhotoSize (const juce::Image& picture)
{
    const auto longer = juce::jmax (picture.getWidth(), picture.getHeight());
    if (! picture.isValid() || longer <= maximumBankPhotoSide)
        return picture;
    const auto scale = (double) maximumBankPhotoSide / longer;
    // A very thin picture can round to 0, hence the floor of 1: if the limit were 1000, 4000 x 1
    // would scale by 0.25 to 1000 x 1.
    const auto width = juce::jmax (1, juce::roundToInt (picture.getWidth() * scale));
    const auto height = juce::jmax (1, juce::roundToInt (picture.getHeight() * scale));
    return picture.rescaled (width, height, juce::Graphics::highResamplingQuality);
}

juce::Image BankPhotoCache::lookUp (const juce::File& folder)
{
    if (! folder.isDirectory())
        return {};
    std::vector<juce::File> candidates;
    for (const auto& file : listUserFolder (folder, false))
        if (isPhotoCandidate (file))
            candidates.push_back (file);
    nodewharf::ui::sortBankPhotoCandidates (candidates);

    for (const auto& file : candidates)
    {
        const auto size = file.getSize();
        if (size < 1 || size > maximumBankPhotoBytes)
            continue;
        const auto time = file.getLastModificationTime().toMilliseconds();
        const auto path = file.getFullPathName();
        auto found = std::find_if (entries.begin(), entries.end(),
                                   [&path] (const Entry& e) { return e.path == path; });
        // Time and size stand in for the content; when either differs, the file is read again and
        // its entry overwritten.
        if (found != entries.end() && found->modificationTime == time && found->fileSize == size)
        {
            if (found->image.isValid())
                return found->image;
            // An entry without an image records an earlier failure, so a broken file is not read
            // on each call but only after it changes.
            continue;
        }
        // Read only as the regular file its size promised: a FIFO or device put in its place would block.
        juce::MemoryBlock bytes;
        const auto image =
            torvel::readRegularFile (file, maximumBankPhotoBytes, bytes) == torvel::FileRefusal::none
                ? limitBankPhotoSize (juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize()))
                : juce::Image();
        if (found == entries.end())
            found = entries.insert (entries.end(), Entry { path, time, size, image });
        else
            *found = Entry { path, time, size, image };
        if (image.isValid())
            return image;
    }
    return {};
}

void BankPhotoCache::dropFolder (const juce::File& folder)
{
    // Compares the direct parent, so entries for files in subfolders stay.
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [&folder] (const Entry& e)
                                   { return juce::File (e.path).getParentDirectory() == folder; }),
                   entries.end());
}

// Returns an empty string on success, otherwise a message for the user.
juce::String storeBankPhoto (const juce::File& bankFolder, const juce::File& chosen)
{
    juce::MemoryBlock bytes;
    const auto refusal = torvel::readRegularFile (chosen, maximumBankPhotoBytes, bytes);
    // The message spells out the limit, so it has to change together with maximumBankPhotoBytes.
    if (refusal == torvel::FileRefusal::tooLarge)
        return "Choose a photo smaller than 20 MB";
    if (refusal != torvel::FileRefusal::none)
        return "Could not read the selected photo";
    // Decoding comes before any writing, so a bad choice leaves the old photo in place, and chosen
    // may even be the bank's current photo.
    const auto picture =
        limitBankPhotoSize (juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize()));
    if (! picture.isValid())
        return "Choose a valid PNG or JPEG photo";

    const auto target = bankFolder.getChildFile (bankPhotoName);
    const auto written = writeWholeFile (target,
                                         [&picture] (juce::OutputStream& out)
                                         {
                                             // A chosen JPEG is encoded as PNG too, to match the
                                             // target's name.
                                             juce::PNGImageFormat png;
                                             return png.writeImageToStream (picture, out);
                                         });
    if (written.failed())
        return "Could not save the bank photo: " + written.getErrorMessage();
    return {};
}
} // namespace torvel
