#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace torvel
{
// Bank photos: the picture a bank folder holds ("bank.png" first), decoded once per file stamp and held at
// most 768 pixels on its longer side, and the photo the user installs as "bank.png". Headless; message
// thread.

/** Picture files outside 1 byte .. 20 MB are passed over. */
constexpr juce::int64 maximumBankPhotoBytes = 20 * 1024 * 1024;
/** The longer side a photo is scaled down to. */
constexpr int maximumBankPhotoSide = 768;

/** The photos decoded so far, keyed by file, time and size; failures are kept too, so no file is decoded
    twice. */
class BankPhotoCache
{
public:
    /** The photo of the bank folder `folder`: its first picture by `sortBankPhotoCandidates` that decodes, or
        an invalid image. */
    juce::Image lookUp (const juce::File& folder);
    /** Forgets the pictures of `folder`, after a new photo went in. */
    void dropFolder (const juce::File& folder);
    int size() const noexcept { return (int) entries.size(); }

private:
    struct Entry
    {
        juce::String path;
        juce::int64 modificationTime = 0, fileSize = 0;
        juce::Image image;
    };
    std::vector<Entry> entries;
};

/** A picture scaled so that its longer side is at most 768, at high quality; itself when it is smaller. */
juce::Image limitBankPhotoSize (const juce::Image& picture);

/** Stores the picture in `chosen` as the PNG "bank.png" of `bankFolder`, through a temporary file; "" or the
    message ("Could not read the selected photo", "Choose a photo smaller than 20 MB", "Choose a valid PNG or
    JPEG photo", "Could not save the bank photo", "Could not replace the bank photo"). */
juce::String storeBankPhoto (const juce::File& bankFolder, const juce::File& chosen);
} // namespace torvel
