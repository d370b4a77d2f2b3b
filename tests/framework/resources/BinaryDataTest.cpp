/*
 * Checks the data compiled into the program against tables written out here: which resources exist
 * and in what order, how they are looked up by identifier, and whether their contents are usable.
 * The first test compares addresses and sizes for the complete list; the later ones fetch
 * resources by name through one helper and examine them by kind. Tunings are rebuilt as text and
 * compared byte for byte, while images, vector drawings and fonts are decoded with JUCE. Adding,
 * removing or reordering a resource means changing the list here as well.
 */
#include "framework/resources/BinaryData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// One expected resource. The macro below fills it from a single identifier: corner_svg gives the
// string "corner_svg", the array BinaryData::corner_svg and the constant
// BinaryData::corner_svgSize, so a resource that is no longer compiled in stops the build.
struct Entry
{
    const char* identifier;
    // The name on disk, which cannot be worked back from the identifier: "chevron-left.svg" loses
    // its dash and becomes chevronleft_svg, and "15edo.scl" gains a leading underscore because an
    // identifier cannot start with a digit.
    const char* fileName;
    // Compared as an address, so a look-up must return this very array and not an equal copy.
    const char* data;
    int size;
};

// clang-format off
#define NODEWHARF_RESOURCE(identifier, fileName) \
    { #identifier, fileName, BinaryData::identifier, BinaryData::identifier##Size }
// clang-format on

// The look-up lists in the order callers walk them.
const Entry resourcesInOrder[] = {
    NODEWHARF_RESOURCE (_15edo_scl, "15edo.scl"),
    NODEWHARF_RESOURCE (_17edo_scl, "17edo.scl"),
    NODEWHARF_RESOURCE (_19edo_scl, "19edo.scl"),
    NODEWHARF_RESOURCE (_31edo_scl, "31edo.scl"),
    NODEWHARF_RESOURCE (_7edo_scl, "7edo.scl"),
    NODEWHARF_RESOURCE (_9edo_scl, "9edo.scl"),
    NODEWHARF_RESOURCE (bihexany_scl, "bihexany.scl"),
    NODEWHARF_RESOURCE (harmonics_16_to_32_scl, "harmonics_16_to_32.scl"),
    NODEWHARF_RESOURCE (just_7_limit_scl, "just_7_limit.scl"),
    NODEWHARF_RESOURCE (meta_slendro_scl, "meta_slendro.scl"),
    NODEWHARF_RESOURCE (pure_5_limit_scl, "pure_5_limit.scl"),
    NODEWHARF_RESOURCE (septimal_lattice_scl, "septimal_lattice.scl"),
    NODEWHARF_RESOURCE (bell_off_2x_png, "bell_off_2x.png"),
    NODEWHARF_RESOURCE (bell_on_2x_png, "bell_on_2x.png"),
    NODEWHARF_RESOURCE (bypass_off_2x_png, "bypass_off_2x.png"),
    NODEWHARF_RESOURCE (bypass_on_2x_png, "bypass_on_2x.png"),
    NODEWHARF_RESOURCE (delete_off_2x_png, "delete_off_2x.png"),
    NODEWHARF_RESOURCE (delete_on_2x_png, "delete_on_2x.png"),
    NODEWHARF_RESOURCE (lock_on_2x_png, "lock_on_2x.png"),
    NODEWHARF_RESOURCE (midi_on_2x_png, "midi_on_2x.png"),
    NODEWHARF_RESOURCE (more_off_2x_png, "more_off_2x.png"),
    NODEWHARF_RESOURCE (more_on_2x_png, "more_on_2x.png"),
    NODEWHARF_RESOURCE (next_off_2x_png, "next_off_2x.png"),
    NODEWHARF_RESOURCE (next_on_2x_png, "next_on_2x.png"),
    NODEWHARF_RESOURCE (prev_off_2x_png, "prev_off_2x.png"),
    NODEWHARF_RESOURCE (prev_on_2x_png, "prev_on_2x.png"),
    NODEWHARF_RESOURCE (random_off_2x_png, "random_off_2x.png"),
    NODEWHARF_RESOURCE (random_on_2x_png, "random_on_2x.png"),
    NODEWHARF_RESOURCE (redo_off_png, "redo_off.png"),
    NODEWHARF_RESOURCE (redo_on_png, "redo_on.png"),
    NODEWHARF_RESOURCE (save_off_2x_png, "save_off_2x.png"),
    NODEWHARF_RESOURCE (save_on_2x_png, "save_on_2x.png"),
    NODEWHARF_RESOURCE (undo_off_png, "undo_off.png"),
    NODEWHARF_RESOURCE (undo_on_png, "undo_on.png"),
    NODEWHARF_RESOURCE (OpenSansBold_ttf, "OpenSans-Bold.ttf"),
    NODEWHARF_RESOURCE (OpenSansRegular_ttf, "OpenSans-Regular.ttf"),
    NODEWHARF_RESOURCE (lock_png, "lock.png"),
    NODEWHARF_RESOURCE (unlock_png, "unlock.png"),
    NODEWHARF_RESOURCE (quillsoundlogo_svg, "quillsound-logo.svg"),
    NODEWHARF_RESOURCE (discord_svg, "discord.svg"),
    NODEWHARF_RESOURCE (chevronleft_svg, "chevron-left.svg"),
    NODEWHARF_RESOURCE (chevronright_svg, "chevron-right.svg"),
    NODEWHARF_RESOURCE (instagram_svg, "instagram.svg"),
    NODEWHARF_RESOURCE (twitter_svg, "twitter.svg"),
    NODEWHARF_RESOURCE (facebook_svg, "facebook.svg"),
    NODEWHARF_RESOURCE (youtube_svg, "youtube.svg"),
    NODEWHARF_RESOURCE (corner_svg, "corner.svg"),
    NODEWHARF_RESOURCE (download_svg, "download.svg"),
    NODEWHARF_RESOURCE (locksolid_svg, "lock-solid.svg"),
    NODEWHARF_RESOURCE (mehblank_svg, "meh-blank.svg"),
    NODEWHARF_RESOURCE (newspaper_svg, "newspaper.svg"),
    NODEWHARF_RESOURCE (unlocksolid_svg, "unlock-solid.svg"),
};

#undef NODEWHARF_RESOURCE

// Looks for one pixel that is more than about half opaque and stops at the first. An image that
// decodes but is blank or very faint gives false, and so does an invalid one, whose width and
// height are 0.
bool hasVisiblePixels (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
                return true;

    return false;
}

// Fetches a resource as bytes. The length comes from the look-up and not from a terminating zero,
// so PNG and font data with zero bytes inside arrive whole. An unknown identifier gives an empty
// string, which then fails the caller's own checks.
std::string resourceText (const char* identifier)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (identifier, size);
    return data == nullptr ? std::string() : std::string (data, (size_t) size);
}

// A Scala file as the factory tunings lay it out: CRLF line ends, a final line break.
std::string scalaFile (const std::vector<std::string>& lines)
{
    // An empty entry becomes a bare CRLF, which is how a tuning without a description keeps its
    // description line.
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// Builds the file for an octave cut into equal steps: a name comment, an empty description, the
// number of notes, then the pitches. The unison is not listed and the octave closes the list, so
// 15 notes give 14 values in cents plus "2/1".
std::string equalDivisions (int notes)
{
    const auto name = std::to_string (notes) + "edo.scl";
    std::vector<std::string> lines { "! " + name, "!", "", " " + std::to_string (notes), "!" };

    for (int k = 1; k < notes; ++k)
    {
        char cents[32];
        // 1200.0 keeps the division in floating point. For 7 notes the first step is 1200 / 7,
        // written " 171.42857"; integer division would give 171. The longest value used here, "
        // 1161.29032" for the 30th of 31 steps, fits the buffer easily.
        std::snprintf (cents, sizeof (cents), " %.5f", k * 1200.0 / notes);
        lines.push_back (cents);
    }

    // The octave is written as a ratio and not as 1200.00000 cents, which is why the loop stops
    // one step short.
    lines.push_back (" 2/1");
    return scalaFile (lines);
}

// The note count in the header is fixed at 12 and not taken from the list, so callers have to pass
// exactly twelve pitches, ending with the octave.
std::string twelveNotes (const std::string& name, const std::string& description,
                         const std::vector<std::string>& pitches)
{
    std::vector<std::string> lines { "! " + name, "!", description, " 12", "!" };
    for (const auto& pitch : pitches)
        lines.push_back (" " + pitch);
    return scalaFile (lines);
}
} // namespace

TEST (BinaryData, ListsHoldEveryResourceInOrder)
{
    constexpr int count = (int) std::size (resourcesInOrder);
    // Has to stop the test on a mismatch: the loop below indexes the program's lists with the
    // count taken from this table and could run past their end.
    ASSERT_EQ (BinaryData::namedResourceListSize, count);

    for (int i = 0; i < count; ++i)
    {
        const auto& entry = resourcesInOrder[i];
        SCOPED_TRACE (entry.identifier);
        EXPECT_STREQ (BinaryData::namedResourceList[i], entry.identifier);
        EXPECT_STREQ (BinaryData::originalFilenames[i], entry.fileName);

        // Starts at a value that no resource can have, so a look-up that fails to set the size is
        // noticed.
        int size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (entry.identifier, size), entry.data);
        EXPECT_EQ (size, entry.size);
        EXPECT_GT (size, 0);
        // The extra byte lies just past the reported size. It lets text resources be read as C
        // strings and is not part of the count.
        EXPECT_EQ (entry.data[size], 0) << "a zero byte follows the counted bytes";
    }
}

TEST (BinaryData, LookUpFindsNothingButIdentifiers)
{
    struct Case
    {
        const char* what;
        const char* name;
    };
    // The fifth name guards the step after the hash. With a hash that multiplies by 31 and adds
    // the next character, "co" gives 99 * 31 + 111 = 3180 and "dP" gives 100 * 31 + 80 = 3180; the
    // rest is equal, so only comparing the full names tells the two apart.
    const Case cases[] = {
        { "null", nullptr },
        { "empty", "" },
        { "a file name", "corner.svg" },
        { "a file name with a dash", "OpenSans-Bold.ttf" },
        { "same hash as corner_svg", "dPrner_svg" },
        { "a prefix", "corner_sv" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Any value but 0 would do here: a failed look-up has to reset the size itself, so that a
        // caller who looks only at the size does not read through the null pointer.
        int size = 99;
        EXPECT_EQ (BinaryData::getNamedResource (c.name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST (BinaryData, CornerIsAnSvgOf342Bytes)
{
    const auto corner = resourceText ("corner_svg");
    EXPECT_EQ (corner.size(), 342u);
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with". An XML declaration or a comment in front would fail it.
    EXPECT_EQ (corner.rfind ("<svg", 0), 0u);
}

TEST (BinaryData, FactoryTuningsAreByteExact)
{
    struct Case
    {
        const char* identifier;
        std::string expected;
        // The expected length in bytes, or -1 where none is given and the text comparison stands
        // alone.
        int bytes;
    };
    // Small differences in layout are part of the data. The bihexany file has no space before its
    // numbers and no "!" line after its name, so it does not go through twelveNotes. The
    // meta-slendro description ends in 43 spaces, which count towards its 176 bytes: 88 for the
    // header lines and 88 for the pitches.
    const Case cases[] = {
        { "_15edo_scl", equalDivisions (15), 201 },
        { "_17edo_scl", equalDivisions (17), 225 },
        { "_19edo_scl", equalDivisions (19), 250 },
        { "_31edo_scl", equalDivisions (31), 395 },
        { "_7edo_scl", equalDivisions (7), 103 },
        { "_9edo_scl", equalDivisions (9), 127 },
        { "bihexany_scl",
          scalaFile ({ "! bihexany.scl", "Hole around [0, 1/2, 1/2, 1/2]", "12", "!", "35/33", "7/6", "5/4",
                       "14/11", "15/11", "3/2", "35/22", "5/3", "7/4", "20/11", "21/11", "2" }),
          125 },
        { "harmonics_16_to_32_scl",
          twelveNotes ("harmonics_16_to_32.scl", "Harmonics 16 to 32",
                       { "17/16", "9/8", "19/16", "5/4", "21/16", "11/8", "3/2", "13/8", "27/16", "7/4",
                         "15/8", "2/1" }),
          -1 },
        { "just_7_limit_scl",
          twelveNotes (
              "just_7_limit.scl", "7-limit just intonation",
              { "21/20", "9/8", "7/6", "5/4", "4/3", "7/5", "3/2", "14/9", "5/3", "7/4", "15/8", "2/1" }),
          -1 },
        { "meta_slendro_scl",
          twelveNotes ("meta_slendro.scl", "Meta-slendro" + std::string (43, ' '),
                       { "65/64", "9/8", "37/32", "151/128", "5/4", "21/16", "43/32", "3/2", "49/32", "7/4",
                         "57/32", "2/1" }),
          176 },
        { "pure_5_limit_scl",
          twelveNotes (
              "pure_5_limit.scl", "5-limit just chromatic scale",
              { "16/15", "9/8", "6/5", "5/4", "4/3", "64/45", "3/2", "8/5", "5/3", "16/9", "15/8", "2/1" }),
          -1 },
        { "septimal_lattice_scl",
          twelveNotes ("septimal_lattice.scl", "Lattice of fifths and septimal sevenths",
                       { "567/512", "9/8", "147/128", "21/16", "1323/1024", "189/128", "3/2", "49/32", "7/4",
                         "441/256", "63/32", "2/1" }),
          -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.identifier);
        const auto text = resourceText (c.identifier);
        EXPECT_EQ (text, c.expected);

        // The length is a figure written down separately from the text builders. For 15 notes, 26
        // bytes of header, 169 of cents and 6 for the octave line make 201.
        if (c.bytes >= 0)
        {
            EXPECT_EQ ((int) text.size(), c.bytes);
        }
    }

    // Literal pieces of one file, independent of equalDivisions, which built the expected texts
    // above: a step is 1200 / 15 = 80 cents and the 14th is 1120, directly followed by the octave.
    // They also pin the CRLF line ends.
    const auto fifteen = resourceText ("_15edo_scl");
    EXPECT_NE (fifteen.find ("\r\n 80.00000\r\n 160.00000\r\n"), std::string::npos);
    EXPECT_NE (fifteen.find ("\r\n 1120.00000\r\n 2/1\r\n"), std::string::npos);
}

TEST (BinaryData, ImagesHaveTheirSizes)
{
    struct PngCase
    {
        const char* identifier;
        int width, height;
    };
    // Sizes are in the file's own pixels; for the "2x" files that is the stored size, with no
    // halving for display.
    const PngCase pngs[] = {
        { "bell_off_2x_png", 40, 40 },  { "bell_on_2x_png", 40, 40 },    { "bypass_off_2x_png", 40, 40 },
        { "bypass_on_2x_png", 40, 40 }, { "delete_off_2x_png", 62, 50 }, { "delete_on_2x_png", 62, 50 },
        { "lock_on_2x_png", 40, 40 },   { "midi_on_2x_png", 40, 40 },    { "more_off_2x_png", 40, 40 },
        { "more_on_2x_png", 40, 40 },   { "next_off_2x_png", 42, 24 },   { "next_on_2x_png", 42, 24 },
        { "prev_off_2x_png", 42, 24 },  { "prev_on_2x_png", 42, 24 },    { "random_off_2x_png", 62, 50 },
        { "random_on_2x_png", 62, 50 }, { "redo_off_png", 50, 50 },      { "redo_on_png", 50, 50 },
        { "save_off_2x_png", 62, 50 },  { "save_on_2x_png", 62, 50 },    { "undo_off_png", 50, 50 },
        { "undo_on_png", 50, 50 },      { "lock_png", 64, 64 },          { "unlock_png", 64, 64 },
    };

    for (const auto& c : pngs)
    {
        SCOPED_TRACE (c.identifier);
        // The bytes are kept in a named variable because the decoder is given only a pointer and a
        // length.
        const auto bytes = resourceText (c.identifier);
        const auto image = juce::ImageFileFormat::loadFrom (bytes.data(), bytes.size());
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
        // Size alone would also pass for a picture that is entirely transparent.
        EXPECT_TRUE (hasVisiblePixels (image));
    }

    // Both pictures of a pair have the same size, so the table above would not notice one stored
    // under both names. Two failed look-ups would both give an empty string and fail here as well.
    EXPECT_NE (resourceText ("bell_off_2x_png"), resourceText ("bell_on_2x_png")) << "on and off differ";
    EXPECT_NE (resourceText ("lock_png"), resourceText ("unlock_png"));
}

TEST (BinaryData, VectorImagesHaveTheirViewBoxesAndDraw)
{
    struct SvgCase
    {
        const char* identifier;
        const char* viewBox;
    };
    const SvgCase svgs[] = {
        { "quillsoundlogo_svg", "0 0 1500 1500" }, { "discord_svg", "0 0 640 512" },
        { "chevronleft_svg", "0 0 320 512" },      { "chevronright_svg", "0 0 320 512" },
        { "instagram_svg", "0 0 448 512" },        { "twitter_svg", "0 0 512 512" },
        { "facebook_svg", "0 0 512 512" },         { "youtube_svg", "0 0 576 512" },
        { "corner_svg", "0 0 512 512" },           { "download_svg", "0 0 512 512" },
        { "locksolid_svg", "0 0 448 512" },        { "mehblank_svg", "0 0 496 512" },
        { "newspaper_svg", "0 0 576 512" },        { "unlocksolid_svg", "0 0 448 512" },
    };

    for (const auto& c : svgs)
    {
        SCOPED_TRACE (c.identifier);
        // parseXML returns null for text that is not well formed, so the check that follows has to
        // come before the pointer is used.
        const auto svg = juce::parseXML (juce::String (resourceText (c.identifier)));
        ASSERT_NE (svg, nullptr);
        EXPECT_EQ (svg->getTagName(), "svg");
        // Compared as text, so even different spacing within the attribute counts as a change.
        EXPECT_EQ (svg->getStringAttribute ("viewBox"), c.viewBox);

        const auto drawable = juce::Drawable::createFromSVG (*svg);
        ASSERT_NE (drawable, nullptr);
        // A drawing can be created from an SVG in which no shape was understood. Empty bounds
        // reveal that, where a null check alone would not.
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());
    }
}

TEST (BinaryData, FontsAreOpenSans)
{
    struct FontCase
    {
        const char* identifier;
        const char* style;
    };
    const FontCase fonts[] = { { "OpenSansBold_ttf", "Bold" }, { "OpenSansRegular_ttf", "Regular" } };

    for (const auto& c : fonts)
    {
        SCOPED_TRACE (c.identifier);
        const auto bytes = resourceText (c.identifier);
        // The typeface is made from the embedded bytes, so the result does not depend on Open Sans
        // being installed on the machine.
        const auto typeface = juce::Typeface::createSystemTypefaceFor (bytes.data(), bytes.size());
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Open Sans");
        // Both files share the family name "Open Sans", so the style is what shows that Bold and
        // Regular have not been swapped.
        EXPECT_EQ (typeface->getStyle(), c.style);
    }
}
