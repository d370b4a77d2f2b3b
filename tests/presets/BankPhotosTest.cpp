/*
 * Tests the picture chosen for a bank, the storing of a new one, and the reading and writing of
 * the favourites file, all with files made on the spot in a `PresetTree`. Test pictures differ in
 * width, so a width is enough to tell which file was loaded.
 */
#include "presets/BankPhotos.h"
#include "presets/PresetFavorites.h"

#include "presets/PresetTestTree.h"

#include <gtest/gtest.h>

using nodewharf::test::PresetTree;
using namespace torvel;

namespace
{
void writePicture (const juce::File& file, int width, int height, juce::Colour colour)
{
    juce::Image picture (juce::Image::RGB, width, height, false);
    picture.clear (picture.getBounds(), colour);
    // A `FileOutputStream` opens an existing file at its end, so without this the new picture
    // would follow the old bytes.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (file.hasFileExtension ("png"))
        juce::PNGImageFormat().writeImageToStream (picture, out);
    else
        juce::JPEGImageFormat().writeImageToStream (picture, out);
}
} // namespace

TEST (BankPhotos, TheBanksPictureIsChosenByNameAndUnreadableOnesArePassedOver)
{
    PresetTree tree;
    const auto bank = tree.root.getChildFile ("Mine");
    bank.createDirectory();
    // One cache serves the whole test, so each later lookup must notice what has changed in the
    // folder since the one before.
    BankPhotoCache cache;
    EXPECT_FALSE (cache.lookUp (bank).isValid());

    writePicture (bank.getChildFile ("cover.jpg"), 20, 10, juce::Colours::red);
    // Both pictures are present now; the wider one shows that "bank" wins over "cover" and that
    // capitals in the name do not matter.
    writePicture (bank.getChildFile ("Bank.JPG"), 30, 10, juce::Colours::blue);
    EXPECT_EQ (cache.lookUp (bank).getWidth(), 30);
    // An empty "bank.png" is passed over; a picture there wins once it holds one.
    bank.getChildFile ("bank.png").create();
    EXPECT_EQ (cache.lookUp (bank).getWidth(), 30);
    writePicture (bank.getChildFile ("bank.png"), 40, 10, juce::Colours::green);
    // Moves the time clearly past that of the empty file, which may have been written within the
    // same tick of the file system's clock.
    bank.getChildFile ("bank.png")
        .setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    EXPECT_EQ (cache.lookUp (bank).getWidth(), 40);
}

TEST (BankPhotos, AChosenPhotoIsCheckedScaledAndStoredAsBankPng)
{
    PresetTree tree;
    const auto bank = tree.root.getChildFile ("Mine");
    bank.createDirectory();
    const auto big = tree.base.getChildFile ("big.png");
    writePicture (big, 4000, 3000, juce::Colours::orange);
    EXPECT_EQ (storeBankPhoto (bank, big), "");
    const auto stored = juce::ImageFileFormat::loadFrom (bank.getChildFile ("bank.png"));
    // The proportions are kept: 4000 by 3000 times 0.192 is 768 by 576.
    EXPECT_EQ (stored.getBounds(), juce::Rectangle<int> (0, 0, 768, 576));

    const auto text = tree.base.getChildFile ("text.png");
    // The name ends in png, so only the content can give it away.
    text.replaceWithText ("not a picture");
    const auto huge = tree.base.getChildFile ("huge.png");
    {
        // Writing one byte at 25 MiB yields a file of 26,214,401 bytes without producing the data.
        // It is no picture either, so the expected message also shows that size is judged first.
        // The block closes the stream before the file is used.
        juce::FileOutputStream out (huge);
        out.setPosition (25 * 1024 * 1024);
        out.writeByte (1);
    }
    struct Case
    {
        const char* what;
        juce::File chosen;
        const char* refusal;
    };
    const Case cases[] = {
        { "not a picture", text, "Choose a valid PNG or JPEG photo" },
        { "over 20 MB", huge, "Choose a photo smaller than 20 MB" },
        { "missing", tree.base.getChildFile ("gone.png"), "Could not read the selected photo" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (storeBankPhoto (bank, c.chosen), c.refusal);
        // A refused photo must leave the one stored earlier untouched.
        EXPECT_EQ (juce::ImageFileFormat::loadFrom (bank.getChildFile ("bank.png")).getWidth(), 768);
    }
}

TEST (PresetFavorites, TheFileKeepsEachKeyOnceAndReadsOnlyPresetPaths)
{
    PresetTree tree;
    const auto file = tree.base.getChildFile ("Nodewharf.fav");
    // The root's name is ignored and "preset" matches in either case, but the attribute must be
    // "path" in lower case. So c.qsp and d.qsp drop out, and the second a.qsp is a duplicate.
    file.replaceWithText ("<Anything><Preset path=\"a.qsp\"/><preset path=\"b.qsp\"/><Preset path=\"a.qsp\"/>"
                          "<Preset PATH=\"c.qsp\"/><Other path=\"d.qsp\"/></Anything>");
    EXPECT_EQ (readFavoritesFile (file), juce::StringArray ({ "a.qsp", "b.qsp" }));
    EXPECT_TRUE (writeFavoritesFile (file, { "Mine/Pads/Warm Pad.qsp" }));
    // Pins the root element and the CRLF line ending, which reading back alone would not reveal.
    EXPECT_TRUE (file.loadFileAsString().contains ("<QuillsoundPresetFavorites>\r\n"));
    EXPECT_EQ (readFavoritesFile (file), juce::StringArray ({ "Mine/Pads/Warm Pad.qsp" }));
    EXPECT_TRUE (readFavoritesFile (tree.base.getChildFile ("missing.fav")).isEmpty());
}
